// The high-score file against what a machine or another player may leave in
// the working folder: each case sets up the folder, then reads the best
// score and tries to keep a new one, and checks what the game saw, what the
// folder holds afterwards and that nothing outside it was written.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "proc_io.h"
#include "rules/hiscore.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string kFile = kHighscoreFile;
const std::string kTmp = kFile + ".tmp";

std::string get(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void put(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// A slow disk: while set, each fsync of this process takes this long, so a
// writer is held inside its write.
int g_fsync_delay_ms = 0;

}  // namespace

extern "C" int fsync(int fd) {
  using Fsync = int (*)(int);
  static const auto real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
  if (g_fsync_delay_ms > 0) usleep(useconds_t(g_fsync_delay_ms) * 1000);
  return real(fd);
}

namespace {

// Starts `f` in a child process, as "nobody" when `unprivileged` and we
// are root (who reads any file), under a file size limit of 0 when
// `no_fsize`.
pid_t spawn(const std::function<int()>& f, bool unprivileged, bool no_fsize) {
  pid_t pid = fork();
  if (pid == 0) {
    if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
    if (no_fsize) {
      rlimit lim{0, 0};
      if (setrlimit(RLIMIT_FSIZE, &lim) != 0) _exit(98);
    }
    _exit(f());
  }
  return pid;
}

// The child's status: its exit code, or 128 + the signal that ended it, or
// -1 when it hung and was killed.
int finish(pid_t pid) {
  int status = 0;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > give_up) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    usleep(10000);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int in_child(const std::function<int()>& f, bool unprivileged, bool no_fsize) {
  return finish(spawn(f, unprivileged, no_fsize));
}

// True once a name of the folder other than the file itself starts like
// the temporary one: a writer is inside its write.
bool writing(const fs::path& dir) {
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind(kTmp, 0) == 0) return true;
  return false;
}

class HighscoreFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_.enter("hiscore");
    base_ = scratch_.path();
    dir_ = base_ / "game";
    fs::create_directory(dir_);
    chmod(base_.c_str(), 0755);
    chmod(dir_.c_str(), 0777);  // the unprivileged cases write here too
    fs::current_path(dir_);
  }
  void TearDown() override { scratch_.leave(); }
  ScratchDir scratch_;
  fs::path base_, dir_;
};

TEST_F(HighscoreFaults, TheBestScoreIsReadSafelyAndNeverLost) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& outside)> set_up;
    int reads;              // the best score the game starts with
    const char* meanwhile;  // what another game writes before the win
    int score;              // then a won run tries to keep this one
    bool unprivileged;      // as a player who may not read a mode 000 file
    bool no_fsize;          // under `ulimit -f 0`
    const char* after;      // the file's bytes afterwards
    int slow_win = 0;       // another game keeps this score first, its fsync held 5 s
  };
  const Case cases[] = {
      {"a FIFO named like the file",
       [](const fs::path&) { ASSERT_EQ(mkfifo(kFile.c_str(), 0666), 0); }, 0, nullptr, 10, false,
       false, nullptr},
      {"a huge first line", [](const fs::path&) { put(kFile, "77" + std::string(4 << 20, '7')); },
       0, nullptr, 10, false, false, nullptr},
      {"a stale temporary file that is a FIFO",
       [](const fs::path&) { ASSERT_EQ(mkfifo(kTmp.c_str(), 0666), 0); }, 0, nullptr, 10, false,
       false, "10\r\n"},
      {"a stale temporary file linked to a file elsewhere",
       [](const fs::path& outside) {
         put(outside, "precious\n");
         ASSERT_EQ(link(outside.c_str(), kTmp.c_str()), 0);
       },
       0, nullptr, 10, false, false, "10\r\n"},
      {"a stale temporary file that is a symlink",
       [](const fs::path& outside) {
         put(outside, "precious\n");
         fs::create_symlink(outside, kTmp);
       },
       0, nullptr, 10, false, false, "10\r\n"},
      {"a stale temporary file that is a folder",
       [](const fs::path&) { fs::create_directory(kTmp); }, 0, nullptr, 10, false, false, "10\r\n"},
      {"a file that cannot be read",
       [](const fs::path&) {
         put(kFile, "99999\r\n");
         chmod(kFile.c_str(), 0);
       },
       0, nullptr, 10, true, false, "99999\r\n"},
      {"a better score kept meanwhile by another game",
       [](const fs::path&) { put(kFile, "100\r\n"); }, 100, "500\r\n", 300, false, false,
       "500\r\n"},
      {"no room for a single byte", [](const fs::path&) { put(kFile, "7\r\n"); }, 7, nullptr, 10,
       false, true, "7\r\n"},
      {"another game inside a slow write of a better score",
       [](const fs::path&) { put(kFile, "100\r\n"); }, 100, nullptr, 300, false, false, "500\r\n",
       500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    chmod(dir_.c_str(), 0777);
    fs::current_path(dir_);
    const fs::path outside = base_ / "elsewhere.txt";
    fs::remove(outside);
    c.set_up(outside);

    pid_t other = 0;
    if (c.slow_win) {
      other = spawn(
          [&] {
            g_fsync_delay_ms = 5000;
            return write_hiscore(c.slow_win) ? 0 : 1;
          },
          false, false);
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!writing(dir_) && std::chrono::steady_clock::now() < give_up) usleep(1000);
    }
    const int status = in_child(
        [&] {
          const int64_t before = bytes_read();
          if (read_hiscore() != c.reads) return 1;
          if (bytes_read() - before > 65536) return 2;
          if (c.meanwhile) put(kFile, c.meanwhile);
          write_hiscore(c.score);
          return 0;
        },
        c.unprivileged, c.no_fsize);
    EXPECT_EQ(status, 0) << "1: read the wrong score, 2: read too much, 128+: a signal, -1: hung";
    if (other) {
      EXPECT_EQ(finish(other), 0) << "the other game's win was not kept";
    }
    if (c.after) {
      chmod(kFile.c_str(), 0644);
      EXPECT_EQ(get(kFile), c.after);
    }
    if (fs::exists(outside)) {
      EXPECT_EQ(get(outside), "precious\n");
    }
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == kFile || (name == kTmp && !entry.is_regular_file())) << name << " left";
    }
  }
}

}  // namespace
