// A fresh folder for a test to work in, so files the game writes in its
// working folder ("highscore.txt") are the test's own.
#pragma once

#include <gtest/gtest.h>

#include "platform/scratch_folder.h"

class ScratchDir : public ScratchFolder {
 public:
  // Makes PARENT/crunchtime-NAME-XXXXXX and works in it from now on.
  void enter(const std::string& name,
             const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
    ASSERT_TRUE(ScratchFolder::enter(name, parent)) << "no scratch folder in " << parent;
  }
};
