#include "ui/message_feed.h"

#include "draw/draw.h"
#include "platform/platform.h"

int TMessage::add_message(const std::string& text) {
  FeedLine line{text, plat::millisecs()};
  // Shift the shown lines one slot down; when 19 are shown the oldest lands
  // in the spare twentieth slot and is no longer shown.
  int last = message_count == kMessagesShown ? kMessagesShown - 1 : message_count - 1;
  for (int k = last; k >= 0; --k) messages[k + 1] = std::move(messages[k]);
  if (message_count < kMessagesShown) ++message_count;
  messages[0] = std::move(line);
  return 0;
}

int TMessage::handle_messages() {
  int expired = 0;
  for (int i = 0; i < message_count; ++i) {
    // Unsigned difference viewed signed: right across the clock's wrap.
    int32_t age = int32_t(uint32_t(plat::millisecs()) - uint32_t(messages[i].millisec));
    if (age > kMessageLifetime) ++expired;
  }
  message_count -= expired;
  return 0;
}

int TMessage::draw_messages() {
  draw::Canvas& c = plat::canvas();
  // Lines are 20 pixels apart: no outline reaches the next line's text.
  for (int i = 0; i < message_count; ++i) {
    c.set_color(0, 255, 0);
    c.text_outlined(messages[i].message, 10, float(20 + 20 * i), 0x000000);
  }
  return 0;
}
