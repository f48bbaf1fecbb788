// Where the pictures are read from: gfx/ in the working folder, or the
// installed folder the Debian command names, so a player's folder needs
// no link to it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "scratch_dir.h"
#include "world/furnishing.h"

namespace {

// Sets CRUNCHTIME_PICTURES (unset for null) for a scope.
class PicturesEnv {
 public:
  explicit PicturesEnv(const char* value) {
    if (const char* old = std::getenv(kName)) old_ = old;
    if (value)
      setenv(kName, value, 1);
    else
      unsetenv(kName);
  }
  ~PicturesEnv() {
    if (old_)
      setenv(kName, old_->c_str(), 1);
    else
      unsetenv(kName);
  }

 private:
  static constexpr const char* kName = "CRUNCHTIME_PICTURES";
  std::optional<std::string> old_;
};

TEST(PicturesFolder, OnlyAnAbsoluteFolderReplacesGfx) {
  struct {
    const char* env;
    const char* want;
  } cases[] = {
      {nullptr, "gfx/"},
      {"", "gfx/"},
      {"other/gfx", "gfx/"},  // relative: would hang on where it started
      {"/usr/share/games/crunchtime/gfx", "/usr/share/games/crunchtime/gfx/"},
      {"/opt/pictures/", "/opt/pictures/"},
  };
  for (const auto& c : cases) {
    PicturesEnv env(c.env);
    EXPECT_EQ(plat::pictures_folder(), c.want) << (c.env ? c.env : "(unset)");
  }
}

TEST(PicturesFolder, PicturesComeFromThereWithNoGfxHere) {
  ScratchDir dir;
  dir.enter("pictures");
  std::string error;
  {
    PicturesEnv env((dir.home() / "gfx").c_str());
    EXPECT_TRUE(load_pictures(&error)) << error;
  }
  // A missing one is named by its whole path, which says where it is.
  const std::string missing = (dir.path() / "none").string();
  PicturesEnv env(missing.c_str());
  ASSERT_FALSE(load_pictures(&error));
  EXPECT_EQ(error.rfind(missing + "/me.bmp: No such file", 0), 0u) << error;
}

}  // namespace
