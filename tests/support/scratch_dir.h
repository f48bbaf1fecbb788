// A fresh folder for a test to work in, so files the game writes in its
// working folder ("highscore.txt") are the test's own.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

class ScratchDir {
 public:
  // Makes PARENT/crunchtime-NAME-XXXXXX and works in it from now on.
  void enter(const std::string& name,
             const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
    home_ = std::filesystem::current_path();
    std::string pattern = (parent / ("crunchtime-" + name + "-XXXXXX")).string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
    dir_ = pattern;
    std::filesystem::current_path(dir_);
  }
  // Back to the folder of before; the scratch folder goes, even one a test
  // made read-only.
  void leave() {
    if (dir_.empty()) return;
    std::filesystem::current_path(home_);
    chmod(dir_.c_str(), 0755);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    dir_.clear();
  }
  const std::filesystem::path& path() const { return dir_; }
  // The folder the test ran from (the repo root, where gfx/ is).
  const std::filesystem::path& home() const { return home_; }

 private:
  std::filesystem::path home_, dir_;
};
