// Placeholder glyphs (a box per printable code) until the real font lands.
#include "platform/platform.h"

namespace plat {

const uint8_t* glyph(int code) {
  static const uint8_t kBox[16] = {0,    0,    0x7E, 0x42, 0x42, 0x42, 0x42, 0x42,
                                   0x42, 0x42, 0x42, 0x42, 0x7E, 0,    0,    0};
  static const uint8_t kBlank[16] = {};
  if (code < 32 || code > 127) return nullptr;
  return code == 32 ? kBlank : kBox;
}

}  // namespace plat
