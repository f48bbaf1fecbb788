// The timed feed of lines at the top left.
#pragma once

#include <string>

#include "state/game_state.h"

// Posts, ages and draws the lines of `messages`.
struct TMessage {
  static int add_message(const std::string& text);
  static int handle_messages();
  static int draw_messages();
};

constexpr int kMessageLifetime = 7000;
