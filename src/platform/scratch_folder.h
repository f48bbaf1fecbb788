// A fresh folder to work in, so files the game reads and writes in its
// working folder ("highscore.txt") are the caller's own and never those of
// the folder it started in. The test fixtures (scratch_dir.h) and the
// benchmarks share it.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

class ScratchFolder {
 public:
  ScratchFolder() = default;
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() { leave(); }

  // Makes PARENT/crunchtime-NAME-XXXXXX and works in it from now on; false
  // when no folder could be made there.
  bool enter(const std::string& name,
             const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
    home_ = std::filesystem::current_path();
    std::mt19937_64 pick(std::random_device{}());
    for (int attempt = 0; attempt < 100 && dir_.empty(); ++attempt) {
      std::filesystem::path p =
          parent / ("crunchtime-" + name + "-" + std::to_string(pick() % 1000000));
      std::error_code ec;
      if (std::filesystem::create_directory(p, ec)) dir_ = p;
    }
    if (dir_.empty()) return false;
    std::filesystem::current_path(dir_);
    return true;
  }
  // Back to the folder of before; the scratch folder goes, even one made
  // read-only.
  void leave() {
    if (dir_.empty()) return;
    std::filesystem::current_path(home_);
    std::error_code ec;
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(dir_, ec);
    dir_.clear();
  }
  // gfx/ and sfx/ here: links to those of the folder of before, or copies
  // where no link can be made (Windows without the privilege).
  void link_pictures() {
    for (const char* folder : {"gfx", "sfx"}) {
      std::error_code ec;
      std::filesystem::create_directory_symlink(home_ / folder, folder, ec);
      if (ec)
        std::filesystem::copy(home_ / folder, folder, std::filesystem::copy_options::recursive);
    }
  }
  const std::filesystem::path& path() const { return dir_; }
  // The folder it started from (the repo root, where gfx/ is).
  const std::filesystem::path& home() const { return home_; }

 private:
  std::filesystem::path home_, dir_;
};
