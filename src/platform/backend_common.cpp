#include "platform/backend_common.h"

#include <algorithm>
#include <cstring>

#include "draw/draw.h"

namespace plat {

int key_from_usb(int usage) {
  for (const KeyName& k : kKeyNames)
    if (k.usb == usage) return k.key;
  return 0;
}

int key_from_pc_scan(int scan) {
  for (const KeyName& k : kKeyNames)
    if (k.pc == scan) return k.key;
  return 0;
}

int key_from_dom(std::string_view code) {
  for (const KeyName& k : kKeyNames)
    if (code == k.dom) return k.key;
  return 0;
}

int button_from_dom(int index) {
  switch (index) {
    case 0:
      return kMouseLeft;
    case 1:
      return kMouseMiddle;
    case 2:
      return kMouseRight;
    default:
      return 0;
  }
}

bool ShownFrame::unchanged(const Canvas& frame) const {
  return !whole_ && frame.version() == version_;
}

void ShownFrame::sent(const Canvas& frame) {
  whole_ = false;
  version_ = frame.version();
}

RowBand ShownFrame::copy(const Canvas& frame, void* dst, size_t pitch, int w, int h) {
  w = std::clamp(w, 0, frame.width());
  h = std::clamp(h, 0, frame.height());
  const size_t row_bytes = size_t(w) * sizeof(uint32_t);
  const uint32_t* src = frame.pixels();
  RowBand band{h, 0};
  for (int y = 0; y < h; ++y) {
    auto* to = static_cast<uint8_t*>(dst) + size_t(y) * pitch;
    const uint32_t* row = src + size_t(y) * frame.width();
    if (!whole_ && std::memcmp(to, row, row_bytes) == 0) continue;
    std::memcpy(to, row, row_bytes);
    band.first = std::min(band.first, y);
    band.last = y + 1;
  }
  if (whole_) band = {0, h};
  whole_ = false;
  version_ = frame.version();
  return band;
}

RowBand ShownFrame::copy_rgba(const Canvas& frame, void* dst, size_t pitch, int w, int h) {
  w = std::clamp(w, 0, frame.width());
  h = std::clamp(h, 0, frame.height());
  const uint32_t* src = frame.pixels();
  RowBand band{h, 0};
  for (int y = 0; y < h; ++y) {
    auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst) + size_t(y) * pitch);
    const uint32_t* row = src + size_t(y) * frame.width();
    bool changed = whole_;
    for (int x = 0; x < w; ++x) {
      // 0x00RRGGBB to the bytes R, G, B, 255 (as a little-endian word).
      const uint32_t p = row[x];
      const uint32_t v = 0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
      changed |= to[x] != v;
      to[x] = v;
    }
    if (changed) {
      band.first = std::min(band.first, y);
      band.last = y + 1;
    }
  }
  if (whole_) band = {0, h};
  whole_ = false;
  version_ = frame.version();
  return band;
}

}  // namespace plat
