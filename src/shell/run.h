// The whole program on a backend.
#pragma once

#include <functional>
#include <memory>

#include "platform/platform.h"

// Start-up, then the game's frames as the backend runs them (a loop of its
// own, or the page's calls), with the run kept where the system keeps one.
// Returns the process exit status: 1 when start-up failed (the error line
// and box given), else 0. `ready`, if any, runs once the platform is up and
// before the game starts (the window tests set calm chance there).
int run_game(std::unique_ptr<plat::Backend> backend, const std::function<void()>& ready = {});
