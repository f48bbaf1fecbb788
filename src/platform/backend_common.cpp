#include "platform/backend_common.h"

#include <algorithm>
#include <cstdlib>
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
    if (*k.dom && code == k.dom) return k.key;
  return 0;
}

bool page_uses_key(int key) {
  for (const KeyName& k : kKeyNames)
    if (k.key == key) return k.page_uses;
  return false;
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

bool ShownFrame::unchanged(const draw::Canvas& frame) const {
  return !whole_ && frame.version() == version_;
}

void ShownFrame::sent(const draw::Canvas& frame) {
  whole_ = false;
  version_ = frame.version();
}

namespace {

// Hands each of the frame's first h rows to put(y, row, x0, x1, whole),
// which writes out at least columns [x0, x1) of it and says whether the
// screen's row changed (with `whole`, every row is written whole); returns
// the band of rows that changed. Only what the canvas says may have changed
// since `sent_version` is looked at.
template <class PutRow>
RowBand send_rows(const draw::Canvas& frame, int h, bool whole, uint64_t sent_version,
                  PutRow&& put) {
  const uint32_t* src = frame.pixels();
  const size_t stride = size_t(frame.width());
  int box[4] = {0, 0, frame.width(), h};
  if (!whole) frame.changed_since(sent_version, box);
  const int x0 = std::clamp(box[0], 0, frame.width()), x1 = std::clamp(box[2], x0, frame.width());
  const int y0 = std::clamp(box[1], 0, h), y1 = std::clamp(box[3], y0, h);
  RowBand band{h, 0, x0, x1};
  for (int y = y0; y < y1; ++y) {
    if (!put(y, src + size_t(y) * stride, x0, x1, whole)) continue;
    band.first = std::min(band.first, y);
    band.last = y + 1;
  }
  if (whole) band = {0, h, 0, frame.width()};
  return band;
}

// 0x00RRGGBB to the bytes R, G, B, 255 (as a little-endian word).
inline uint32_t page_pixel(uint32_t p) {
  return 0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
}

}  // namespace

RowBand ShownFrame::copy(const draw::Canvas& frame, void* dst, size_t pitch, int w, int h,
                         PixelFormat format) {
  w = std::clamp(w, 0, frame.width());
  h = std::clamp(h, 0, frame.height());
  auto* out = static_cast<uint8_t*>(dst);
  RowBand band;
  if (format == PixelFormat::kXrgb) {
    band = send_rows(frame, h, whole_, version_,
                     [&](int y, const uint32_t* row, int x0, int x1, bool whole) {
                       x1 = std::min(x1, w);
                       if (x0 >= x1) return false;
                       uint32_t* to = reinterpret_cast<uint32_t*>(out + size_t(y) * pitch) + x0;
                       const size_t bytes = size_t(x1 - x0) * sizeof(uint32_t);
                       if (!whole && std::memcmp(to, row + x0, bytes) == 0) return false;
                       std::memcpy(to, row + x0, bytes);
                       return true;
                     });
  } else {
    band = send_rows(frame, h, whole_, version_,
                     [&](int y, const uint32_t* row, int x0, int x1, bool whole) {
                       x1 = std::min(x1, w);
                       auto* to = reinterpret_cast<uint32_t*>(out + size_t(y) * pitch);
                       bool changed = whole;
                       for (int x = x0; x < x1; ++x) {
                         const uint32_t v = page_pixel(row[x]);
                         changed |= to[x] != v;
                         to[x] = v;
                       }
                       return changed;
                     });
  }
  sent(frame);
  band.right = std::min(band.right, w);
  return band;
}

RowBand ShownFrame::copy_scaled(const draw::Canvas& frame, void* dst, size_t pitch, int dw, int dh,
                                const Fit& fit) {
  const int fw = frame.width(), fh = frame.height(), k = fit.scale;
  const size_t n = size_t(fw) * size_t(fh);
  if (last_.size() != n) {
    last_.assign(n, 0);
    whole_ = true;
  }
  auto* out = static_cast<uint8_t*>(dst);
  const bool whole = whole_;
  if (whole) {
    for (int y = 0; y < dh; ++y) std::memset(out + size_t(y) * pitch, 0, size_t(dw) * 4);
  }
  // The part of the scaled frame that lies on the screen.
  const int x0 = std::max(0, -fit.x), x1 = std::min(fw * k, dw - fit.x);
  // What went out is kept at one pixel a pixel: the screen holds it scaled.
  const RowBand band = send_rows(
      frame, fh, whole, version_, [&](int y, const uint32_t* row, int c0, int c1, bool all) {
        uint32_t* kept = last_.data() + size_t(y) * size_t(fw);
        const size_t bytes = size_t(std::max(0, c1 - c0)) * 4;
        if (!all && std::memcmp(kept + c0, row + c0, bytes) == 0) return false;
        std::memcpy(kept + c0, row + c0, bytes);
        const int top = fit.y + y * k;
        if (x1 <= x0) return true;
        // The first device row of the game row, then its copies below.
        int first = -1;
        for (int r = 0; r < k; ++r) {
          const int dy = top + r;
          if (dy < 0 || dy >= dh) continue;
          auto* to = reinterpret_cast<uint32_t*>(out + size_t(dy) * pitch) + fit.x;
          if (first < 0) {
            if (x0 == 0 && x1 == fw * k) {
              // All of the row on screen: each pixel k times, no division.
              uint32_t* o = to;
              for (int gx = 0; gx < fw; ++gx, o += k)
                for (int i = 0; i < k; ++i) o[i] = row[gx];
            } else {
              for (int dx = x0; dx < x1; ++dx) to[dx] = row[dx / k];
            }
            first = dy;
          } else {
            std::memcpy(to + x0,
                        reinterpret_cast<uint32_t*>(out + size_t(first) * pitch) + fit.x + x0,
                        size_t(x1 - x0) * 4);
          }
        }
        return true;
      });
  sent(frame);
  if (whole) return {0, dh, 0, dw};
  if (band.empty()) return {};
  return {std::clamp(fit.y + band.first * k, 0, dh), std::clamp(fit.y + band.last * k, 0, dh),
          std::clamp(fit.x + band.left * k, 0, dw), std::clamp(fit.x + band.right * k, 0, dw)};
}

Fit Fit::of(int w, int h) {
  Fit f;
  f.scale = std::max(1, std::min(w / draw::kWindowWidth, h / draw::kWindowHeight));
  f.x = (w - draw::kWindowWidth * f.scale) / 2;
  f.y = (h - draw::kWindowHeight * f.scale) / 2;
  return f;
}

int desktop_scale_percent(const char* gdk_scale, const char* resources) {
  if (gdk_scale && *gdk_scale) {
    char* end = nullptr;
    const long v = std::strtol(gdk_scale, &end, 10);
    if (*end == 0 && v >= 1 && v <= 16) return int(v) * 100;
  }
  if (!resources) return 100;
  // Lines "name:\tvalue"; the first Xft.dpi at a line's start counts.
  for (const char* p = resources; p && *p;) {
    if (std::strncmp(p, "Xft.dpi:", 8) == 0) {
      const double dpi = std::strtod(p + 8, nullptr);
      if (!(dpi >= 96 && dpi < 96.0 * 17)) return 100;
      return int(dpi * 100 / 96);
    }
    p = std::strchr(p, '\n');
    if (p) ++p;
  }
  return 100;
}

}  // namespace plat
