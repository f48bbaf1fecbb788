// The desktop's kept run: a file in the working folder, beside the best
// score, written as the best score is (a whole new file, then a rename).
#pragma once

#include <cstddef>
#include <string>

namespace plat {

constexpr const char* kKeptRunFile = "run.txt";
// Far above any run's size (some 5 KB): a larger file is not ours.
constexpr size_t kMaxKeptRun = 64 * 1024;

// The kept run's text; false when there is none, or it is not a regular
// file small enough to be one (such a file is the player's: left alone).
bool read_kept_run(std::string* text);
// Keeps `text`, or with null removes the kept run.
void write_kept_run(const std::string* text);

}  // namespace plat
