// The timed feed of lines at the top left.
#pragma once

#include <array>
#include <string>

struct TMessage {
  std::string message;
  int millisec = 0;

  static int add_message(const std::string& text);
  static int handle_messages();
  static int draw_messages();
};

constexpr int kMessageSlots = 20;
constexpr int kMessagesShown = 19;
constexpr int kMessageLifetime = 7000;

extern std::array<TMessage, kMessageSlots> messages;
extern int message_count;

void reset_messages();
