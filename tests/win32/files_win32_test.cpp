// The files on Windows: what the POSIX build gets from open() flags, modes
// and flock, the Windows build gets from handles, share modes and
// LockFileEx. The same promises, checked with Windows' own means.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "draw/draw.h"
#include "platform/platform.h"
#include "platform/win32_text.h"
#include "rules/rules_fixture.h"
#include "scratch_dir.h"

namespace fs = std::filesystem;

namespace {

class WinFiles : public ::testing::Test {
 protected:
  void SetUp() override { scratch_.enter("win32-files"); }
  void TearDown() override { scratch_.leave(); }
  static void put(const std::string& p, std::string_view bytes) {
    std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  }
  static std::string get(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  ScratchDir scratch_;
};

// Holds a file open the way another program may: sharing nothing.
HANDLE hold_exclusively(const char* name) {
  return CreateFileA(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

TEST_F(WinFiles, OnlyFilesOnADiskAreRead) {
  std::string line = "kept";
  EXPECT_EQ(plat::read_line_file("highscore.txt", &line), plat::LineRead::kMissing);
  fs::create_directory("folder.txt");
  EXPECT_EQ(plat::read_line_file("folder.txt", &line), plat::LineRead::kUnreadable);
  EXPECT_EQ(plat::read_line_file("NUL", &line), plat::LineRead::kUnreadable);
  EXPECT_EQ(plat::read_line_file("CON", &line), plat::LineRead::kUnreadable);
  EXPECT_EQ(line, "kept");
  put("highscore.txt", std::string("1234\r\n") + std::string(100000, 'x'));
  EXPECT_EQ(plat::read_line_file("highscore.txt", &line), plat::LineRead::kRead);
  EXPECT_EQ(line, "1234");
}

TEST_F(WinFiles, WritesThroughAFreshTemporaryAndRemovesStaleOnes) {
  put("highscore.txt.tmp", "stale");
  put("highscore.txt.tmpab12cd", "stale");
  fs::create_directory("highscore.txt.tmpfolder");  // not ours to remove: left
  ASSERT_TRUE(plat::write_line_file("highscore.txt", "4321"));
  EXPECT_EQ(get("highscore.txt"), "4321\r\n");
  EXPECT_FALSE(fs::exists("highscore.txt.tmp"));
  EXPECT_FALSE(fs::exists("highscore.txt.tmpab12cd"));
  EXPECT_TRUE(fs::is_directory("highscore.txt.tmpfolder"));
  fs::remove("highscore.txt.tmpfolder");
  for (const fs::directory_entry& e : fs::directory_iterator("."))
    EXPECT_TRUE(e.path().filename() == "highscore.txt" ||
                e.path().filename() == "highscore.txt.lock")
        << e.path();
  // The lock file that stays says what it is for.
  EXPECT_NE(get("highscore.txt.lock").find("highscore.txt"), std::string::npos);
}

TEST_F(WinFiles, ReplaceDecidesFromTheLineReadUnderTheLock) {
  put("highscore.txt", "500\r\n");
  std::string seen = "none";
  auto lower = [&](const std::string* old) {
    seen = old ? *old : "no file";
    return false;
  };
  EXPECT_FALSE(plat::write_line_file("highscore.txt", "400", lower));
  EXPECT_EQ(seen, "500");
  EXPECT_EQ(get("highscore.txt"), "500\r\n");
  fs::remove("highscore.txt");
  EXPECT_TRUE(plat::write_line_file("highscore.txt", "400", [&](const std::string* old) {
    seen = old ? *old : "no file";
    return true;
  }));
  EXPECT_EQ(seen, "no file");
  EXPECT_EQ(get("highscore.txt"), "400\r\n");
}

// A file that is there but cannot be read (another program holds it, or it
// may not be replaced) is left exactly as it is.
TEST_F(WinFiles, AFileThatCannotBeReadOrReplacedIsKept) {
  put("highscore.txt", "900\r\n");
  HANDLE held = hold_exclusively("highscore.txt");
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::string line;
  EXPECT_EQ(plat::read_line_file("highscore.txt", &line), plat::LineRead::kUnreadable);
  bool asked = false;
  EXPECT_FALSE(plat::write_line_file("highscore.txt", "1000", [&](const std::string*) {
    asked = true;
    return true;
  }));
  EXPECT_FALSE(asked);
  CloseHandle(held);
  EXPECT_EQ(get("highscore.txt"), "900\r\n");

  ASSERT_TRUE(SetFileAttributesA("highscore.txt", FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(plat::write_line_file("highscore.txt", "1000"));
  SetFileAttributesA("highscore.txt", FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(get("highscore.txt"), "900\r\n");
  fs::remove("highscore.txt");
  fs::create_directory("highscore.txt");
  EXPECT_FALSE(plat::write_line_file("highscore.txt", "1000"));
  EXPECT_TRUE(fs::is_directory("highscore.txt"));
}

// A writer waits for the lock another holds, and writes once it is free.
TEST_F(WinFiles, WritersTakeTurnsUnderTheLockFile) {
  HANDLE lock = CreateFileA("highscore.txt.lock", GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  OVERLAPPED at{};
  ASSERT_TRUE(LockFileEx(lock, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at));
  std::thread other([&] {
    put("highscore.txt", "700\r\n");  // the other game's win, written while it holds the lock
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    OVERLAPPED again{};
    UnlockFileEx(lock, 0, 1, 0, &again);
  });
  const auto start = std::chrono::steady_clock::now();
  std::string seen;
  const bool wrote = plat::write_line_file("highscore.txt", "600", [&](const std::string* old) {
    seen = old ? *old : "no file";
    return false;  // 600 does not beat what the other game kept
  });
  other.join();
  CloseHandle(lock);
  EXPECT_FALSE(wrote);
  EXPECT_EQ(seen, "700");
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
  EXPECT_EQ(get("highscore.txt"), "700\r\n");
}

TEST_F(WinFiles, PicturesAreReadOnlyFromRegularFiles) {
  const fs::path table = scratch_.home() / "gfx" / "table.bmp";
  std::string error;
  EXPECT_NE(draw::load_image(table.string(), &error), nullptr) << error;
  struct Case {
    const char* name;
    const char* why;
  };
  fs::create_directory("folder.bmp");
  put("cut.bmp", get(table.string()).substr(0, 60));
  const Case cases[] = {
      {"missing.bmp", "No such file or directory"},
      {"folder.bmp", "not a regular file"},
      {"NUL", "not a regular file"},
      {"cut.bmp", "truncated"},
  };
  const std::string here = fs::current_path().string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    error.clear();
    EXPECT_EQ(draw::load_image(c.name, &error), nullptr);
    EXPECT_EQ(error.rfind(std::string(c.name) + " in ", 0), 0u) << error;
    EXPECT_NE(error.find(here), std::string::npos) << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
}

// The program's own folder, set as the program sets it, with a path past
// MAX_PATH: relative names are taken from it, and messages name it.
TEST_F(WinFiles, RelativeNamesAreTakenFromTheProgramsFolder) {
  const std::wstring here = fs::current_path().wstring();
  std::wstring deep = here;
  for (wchar_t c : {L'a', L'b', L'c', L'd', L'e'}) {
    deep += L'\\' + std::wstring(60, c);
    ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + deep).c_str(), nullptr));
  }
  ASSERT_GT(deep.size(), size_t(MAX_PATH));
  plat::set_base_folder(deep);
  EXPECT_TRUE(plat::write_line_file("highscore.txt", "77"));
  EXPECT_TRUE(plat::write_line_file("highscore.txt", "78"));
  std::string line, error;
  EXPECT_EQ(plat::read_line_file("highscore.txt", &line), plat::LineRead::kRead);
  EXPECT_EQ(line, "78");
  EXPECT_EQ(draw::load_image("gfx/none.bmp", &error), nullptr);
  EXPECT_EQ(error, "gfx/none.bmp in " + plat::narrow(deep) + ": No such file or directory");
  plat::set_base_folder(L"");
  EXPECT_FALSE(fs::exists("highscore.txt"));
  // What the plain form cannot reach is removed through the long one.
  for (const wchar_t* name : {L"highscore.txt", L"highscore.txt.lock"})
    EXPECT_TRUE(DeleteFileW((L"\\\\?\\" + deep + L'\\' + name).c_str()));
  for (; deep != here; deep.resize(deep.rfind(L'\\')))
    EXPECT_TRUE(RemoveDirectoryW((L"\\\\?\\" + deep).c_str()));
}

// Another game holds the lock past the wait: the win is not written, and
// the feed says so. Once the lock is free the next better score is kept.
using WinEnding = RulesTest;
TEST_F(WinEnding, AScoreTheLockKeptOutIsSaidNotKept) {
  std::ofstream(kHighscoreFile, std::ios::binary) << "300\r\n";
  HANDLE lock = CreateFileA("highscore.txt.lock", GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  OVERLAPPED at{};
  ASSERT_TRUE(LockFileEx(lock, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at));
  hiscore = 300;
  score = 400;
  hours_left = 0;
  economy = 0;
  finish_game();
  CloseHandle(lock);
  EXPECT_EQ(alert_text, "SCORE: 400");
  EXPECT_EQ(last_message(), kScoreNotKeptText);
  auto bytes = [](const char* name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(bytes(kHighscoreFile), "300\r\n");

  score = 500;
  finish_game();
  EXPECT_EQ(bytes(kHighscoreFile), "500\r\n");
  EXPECT_EQ(message_count, 1);
}
