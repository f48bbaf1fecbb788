// A fresh folder for a test to work in, so files the game writes in its
// working folder ("highscore.txt") are the test's own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

class ScratchDir {
 public:
  // Makes PARENT/crunchtime-NAME-XXXXXX and works in it from now on.
  void enter(const std::string& name,
             const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
    home_ = std::filesystem::current_path();
    std::mt19937_64 pick(std::random_device{}());
    for (int attempt = 0; attempt < 100 && dir_.empty(); ++attempt) {
      std::filesystem::path p =
          parent / ("crunchtime-" + name + "-" + std::to_string(pick() % 1000000));
      std::error_code ec;
      if (std::filesystem::create_directory(p, ec)) dir_ = p;
    }
    ASSERT_FALSE(dir_.empty()) << "no scratch folder in " << parent;
    std::filesystem::current_path(dir_);
  }
  // Back to the folder of before; the scratch folder goes, even one a test
  // made read-only.
  void leave() {
    if (dir_.empty()) return;
    std::filesystem::current_path(home_);
    std::error_code ec;
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(dir_, ec);
    dir_.clear();
  }
  // gfx/ here: a link to the one of the folder of before, or a copy where
  // no link can be made (Windows without the privilege).
  void link_pictures() {
    std::error_code ec;
    std::filesystem::create_directory_symlink(home_ / "gfx", "gfx", ec);
    if (ec) std::filesystem::copy(home_ / "gfx", "gfx", std::filesystem::copy_options::recursive);
  }
  const std::filesystem::path& path() const { return dir_; }
  // The folder the test ran from (the repo root, where gfx/ is).
  const std::filesystem::path& home() const { return home_; }

 private:
  std::filesystem::path home_, dir_;
};
