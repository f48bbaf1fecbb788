// The high-score file survives its writer being killed at any moment: a
// child rewrites it in a tight loop and is killed at random, and every time
// the file still holds one whole score line, the old one or a new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include "rules/hiscore.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;

std::string file_bytes() {
  std::ifstream in(kHighscoreFile, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The score of a file that is exactly one line "N\r\n", else -1.
int whole_line_value(const std::string& bytes) {
  if (bytes.size() < 3 || bytes.size() > 12 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0)
    return -1;
  int v = 0;
  for (size_t i = 0; i + 2 < bytes.size(); ++i) {
    if (bytes[i] < '0' || bytes[i] > '9') return -1;
    v = v * 10 + (bytes[i] - '0');
  }
  return v;
}

// A kill leaves the page cache as it was, so how fast the disk is plays no
// part in what a kill can break. On tmpfs a write takes microseconds and
// the random kills land in every step of it (open, write, sync, rename);
// on a disk most would land in the sync.
fs::path scratch_parent() {
  std::error_code ec;
  if (fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return fs::temp_directory_path();
}

class KillWrite : public ::testing::Test {
 protected:
  void SetUp() override { scratch_.enter("kill", scratch_parent()); }
  void TearDown() override { scratch_.leave(); }
  ScratchDir scratch_;
};

TEST_F(KillWrite, FileAlwaysHoldsOneWholeLine) {
  constexpr int kKills = 1000;
  constexpr int kStride = 1000000;  // child k writes k * kStride, then counts up
  constexpr int kWaitForWriteEvery = 50;

  // Kill delays spread over a few writes, however long one takes here.
  const int kTimingWrites = 20;
  auto t0 = Clock::now();
  for (int i = 0; i < kTimingWrites; ++i) ASSERT_TRUE(write_hiscore(i));
  auto per_write = std::chrono::duration_cast<microseconds>(Clock::now() - t0) / kTimingWrites;
  const int64_t max_delay = std::clamp<int64_t>(3 * per_write.count(), 20, 4000);
  int last = kTimingWrites - 1;

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed) + ", delays up to " + std::to_string(max_delay) +
               " us");
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int64_t> delay(0, max_delay);

  int changed = 0;
  for (int k = 1; k <= kKills; ++k) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int n = k * kStride;; ++n) write_hiscore(n);
    }
    // Now and then only after a finished write, so kills between writes
    // and right after a rename are sure to come too.
    if (k % kWaitForWriteEvery == 0) {
      auto give_up = Clock::now() + std::chrono::seconds(20);
      while (whole_line_value(file_bytes()) == last && Clock::now() < give_up)
        std::this_thread::sleep_for(microseconds(50));
    }
    std::this_thread::sleep_for(microseconds(delay(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill " << k;

    std::string bytes = file_bytes();
    int v = whole_line_value(bytes);
    ASSERT_NE(v, -1) << "kill " << k << " left \"" << bytes << "\"";
    ASSERT_TRUE(v == last || (v >= k * kStride && v < (k + 1) * kStride))
        << "kill " << k << " left " << v << ", neither the old " << last << " nor a new score";
    changed += v != last;
    last = v;
  }
  EXPECT_GE(changed, kKills / kWaitForWriteEvery);
  // Nothing but the file and perhaps the last temporary cut short: each
  // writer clears what the one killed before it left.
  const std::string tmp = std::string(kHighscoreFile) + ".tmp";
  int temps = 0;
  for (const auto& entry : fs::directory_iterator(scratch_.path())) {
    std::string name = entry.path().filename().string();
    if (name == kHighscoreFile) continue;
    EXPECT_TRUE(name.rfind(tmp, 0) == 0 && name.size() == tmp.size() + 6) << name;
    ++temps;
  }
  EXPECT_LE(temps, 1);
}

}  // namespace
