/*
 * Checks the one-line file helpers against real files: reading takes the first line without its
 * ending, writing replaces the whole file with one line and CR LF. Each test works in its own
 * temporary folder, made by SetUp and deleted by TearDown, so counting the folder's entries shows
 * whether a write left anything extra.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = fs::temp_directory_path() / "crunchtime-files.XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so it needs the string's own writable
    // buffer.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    // A test may leave the folder read-only, and then an ordinary user could not remove its
    // entries.
    chmod(dir.c_str(), 0700);
    fs::remove_all(dir);
  }
  std::string path(const char* name) const { return (dir / name).string(); }
  static void put(const std::string& p, std::string_view bytes) {
    std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  }
  static std::string get(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir;
};

// Writes as an ordinary user even when the tests run as root, who could
// write into any folder: a child process drops to "nobody" first.
bool write_unprivileged(const std::string& p, const std::string& line) {
  if (geteuid() != 0) return plat::write_line_file(p, line);
  pid_t pid = fork();
  if (pid == 0) {
    // The group goes first: once the user id is dropped, the process may no longer change its
    // group. Exit code 2 means the drop failed, 1 a successful write, 0 a refused one.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    _exit(plat::write_line_file(p, line) ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "could not drop privileges";
  return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

}  // namespace

TEST_F(Files, FirstLineEndsAtByte10Byte0OrTheEnd) {
  using namespace std::string_literals;
  struct Case {
    std::string bytes, line;
  };
  // A CR is dropped wherever it stands and ends nothing, so 1\r2\r3\r reads as 123. The literal
  // with the zero byte is split because \034 would be one octal escape.
  const Case cases[] = {
      {"1234\r\n", "1234"},
      {"12\n34\n", "12"},
      {"12\0"s
       "34",
       "12"},
      {"1234", "1234"},
      {"1\r2\r3\r", "123"},
      {"\r\n99", ""},
      {"", ""},
      {"\xff\x80 -7", "\xff\x80 -7"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(plat::first_line(k.bytes), k.line);
    put(path("f.txt"), k.bytes);
    std::string line = "stale";
    ASSERT_TRUE(plat::read_first_line(path("f.txt"), &line));
    EXPECT_EQ(line, k.line);
  }
  std::string line = "kept";
  EXPECT_FALSE(plat::read_first_line(path("missing.txt"), &line));
  EXPECT_EQ(line, "kept");
}

TEST_F(Files, WriteReplacesTheFileWithLineAndCrLf) {
  put(path("h.txt"), "999999999 and a much longer old line\r\nsecond\r\n");
  ASSERT_TRUE(plat::write_line_file(path("h.txt"), "1234"));
  EXPECT_EQ(get(path("h.txt")), "1234\r\n");
  ASSERT_TRUE(plat::write_line_file(path("new.txt"), "-5"));
  EXPECT_EQ(get(path("new.txt")), "-5\r\n");
  // Nothing but the two files is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST_F(Files, UnwritableFolderLeavesTheOldFile) {
  put(path("h.txt"), "77\r\n");
  // Mode 0555 bars new entries but still lets another user enter the folder, which mkdtemp's 0700
  // would not.
  ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
  EXPECT_FALSE(write_unprivileged(path("h.txt"), "1234"));
  chmod(dir.c_str(), 0700);
  EXPECT_EQ(get(path("h.txt")), "77\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  EXPECT_FALSE(plat::write_line_file(path("no/such/folder.txt"), "1"));
}
