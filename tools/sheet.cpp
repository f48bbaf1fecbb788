#include "sheet.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace gfx {
namespace {

// What the game shows around a picture: the floor of the selected room,
// the panel behind the portrait, and the starting zoom.
constexpr int kFloor[3] = {25, 55, 40};
constexpr int kPanel[3] = {0, 255, 155};
constexpr float kZoom = 1.4f;
constexpr int kSheetW = 640;  // the window's width, for a sense of size
constexpr int kPad = 8, kGap = 6, kLabelH = 18;

// Items carry the label pointing at them shows; the other pictures none.
struct Entry {
  const char* file;
  const char* label;
};

const Entry kEntries[] = {
#define PICTURE(global, file, w, h, cells, draw) {file, nullptr},
#define ITEM(global, file, w, h, x, y, room, label, action, clicklabel, enabled, draw) \
  {file, label},
#include "state/items.def"
#undef PICTURE
#undef ITEM
};

struct Tile {
  std::unique_ptr<draw::Image> img;
  bool item;
  const char* label;
  float scale;
  int w, h;  // the tile's box, label included
  int x = 0, y = 0;
};

// ------------------------------------------------------------ compression

class BitWriter {
 public:
  std::vector<uint8_t> out;
  void put(uint32_t bits, int n) {  // least significant bit first
    for (int i = 0; i < n; ++i) {
      if (used_ == 0) out.push_back(0);
      out.back() |= uint8_t(((bits >> i) & 1) << used_);
      used_ = (used_ + 1) & 7;
    }
  }
  void put_code(uint32_t code, int n) {  // Huffman codes go most significant bit first
    for (int i = n - 1; i >= 0; --i) put((code >> i) & 1, 1);
  }

 private:
  int used_ = 0;
};

void fixed_literal(BitWriter& bw, int v) {
  if (v < 144)
    bw.put_code(0x30 + v, 8);
  else if (v < 256)
    bw.put_code(0x190 + v - 144, 9);
  else if (v < 280)
    bw.put_code(v - 256, 7);
  else
    bw.put_code(0xC0 + v - 280, 8);
}

constexpr int kLenBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                            31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLenExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistBase[] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                             33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                             1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};

// One fixed-code deflate block with greedy matches from hash chains: plenty
// for flat-coloured pictures, and the same bytes on every machine.
std::vector<uint8_t> deflate(const std::vector<uint8_t>& in) {
  constexpr int kWindow = 32768, kMaxLen = 258, kChain = 32, kHashBits = 15;
  std::vector<int> head(1 << kHashBits, -1), prev(in.size(), -1);
  auto hash = [&](size_t i) {
    return ((in[i] << 10) ^ (in[i + 1] << 5) ^ in[i + 2]) & ((1 << kHashBits) - 1);
  };
  auto insert = [&](size_t i) {
    if (i + 2 >= in.size()) return;
    int h = hash(i);
    prev[i] = head[h];
    head[h] = int(i);
  };
  BitWriter bw;
  bw.put(1, 1);  // the last block
  bw.put(1, 2);  // fixed codes
  for (size_t i = 0; i < in.size();) {
    int best = 0, dist = 0;
    if (i + 2 < in.size()) {
      int cand = head[hash(i)];
      for (int k = 0; k < kChain && cand >= 0 && int(i) - cand <= kWindow; ++k) {
        int n = 0, limit = int(std::min<size_t>(kMaxLen, in.size() - i));
        while (n < limit && in[cand + n] == in[i + n]) ++n;
        if (n > best) best = n, dist = int(i) - cand;
        if (n == limit) break;
        cand = prev[cand];
      }
    }
    if (best < 3) {
      fixed_literal(bw, in[i]);
      insert(i++);
      continue;
    }
    int lc = 28;
    while (kLenBase[lc] > best) --lc;
    fixed_literal(bw, 257 + lc);
    bw.put(uint32_t(best - kLenBase[lc]), kLenExtra[lc]);
    int dc = 29;
    while (kDistBase[dc] > dist) --dc;
    bw.put_code(uint32_t(dc), 5);
    bw.put(uint32_t(dist - kDistBase[dc]), dc < 4 ? 0 : dc / 2 - 1);
    for (int k = 0; k < best; ++k) insert(i++);
  }
  fixed_literal(bw, 256);
  return bw.out;
}

}  // namespace

std::vector<uint8_t> encode_png_rgb(const uint32_t* rgb, int w, int h) {
  // Each row takes the filter (none, sub or up) with the smallest sum of
  // bytes read as signed: the usual cheap guess at what compresses best.
  const size_t stride = size_t(w) * 3;
  std::vector<uint8_t> raw, row(stride), above(stride, 0), trial(stride);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c)
        row[size_t(x) * 3 + c] = uint8_t(rgb[size_t(y) * w + x] >> (16 - 8 * c));
    int best_type = 0;
    long best_cost = -1;
    std::vector<uint8_t> best_row;
    for (int type = 0; type < 3; ++type) {
      long cost = 0;
      for (size_t i = 0; i < stride; ++i) {
        uint8_t pred = type == 1 ? (i >= 3 ? row[i - 3] : 0) : type == 2 ? above[i] : 0;
        trial[i] = uint8_t(row[i] - pred);
        cost += trial[i] < 128 ? trial[i] : 256 - trial[i];
      }
      if (best_cost < 0 || cost < best_cost) best_cost = cost, best_type = type, best_row = trial;
    }
    raw.push_back(uint8_t(best_type));
    raw.insert(raw.end(), best_row.begin(), best_row.end());
    above = row;
  }
  return png_file(w, h, 2, raw, deflate(raw));  // RGB
}

bool write_sheet(const std::vector<Strip>& strips, const std::string& path) {
  std::vector<Tile> tiles;
  for (const Strip& s : strips) {
    const Entry* e = nullptr;
    for (const Entry& x : kEntries)
      if (s.name == x.file) e = &x;
    if (!e || s.cells != 2) continue;  // the pointer's shape is never drawn
    // through the game's own reader, so the sheet shows what it loads
    std::vector<uint8_t> bmp = encode_bmp(s.canvas);
    std::string err;
    const bool item = e->label != nullptr;  // else the portrait, drawn unscaled
    Tile t{draw::decode_image(bmp.data(), bmp.size(), s.cw, s.ch, 2, &err),
           item,
           item ? e->label : "The panel's portrait",
           item ? 0.5f * kZoom : 1.0f,
           0,
           0};
    if (!t.img) return false;
    int pic_w = int(s.cw * t.scale) * 2 + kGap, pic_h = int(s.ch * t.scale);
    t.w = std::max<int>(pic_w, int(std::strlen(t.label)) * 8) + 2 * kPad;
    t.h = pic_h + kLabelH + 2 * kPad;
    tiles.push_back(std::move(t));
  }
  // rows filled left to right
  int x = 0, y = 0, row_h = 0;
  for (Tile& t : tiles) {
    if (x > 0 && x + t.w > kSheetW) x = 0, y += row_h, row_h = 0;
    t.x = x, t.y = y;
    x += t.w;
    row_h = std::max(row_h, t.h);
  }
  draw::Canvas cv(kSheetW, y + row_h);
  cv.set_clear_color(0, 0, 0);
  cv.cls();
  for (const Tile& t : tiles) {
    const int* bg = t.item ? kFloor : kPanel;
    cv.set_color(bg[0], bg[1], bg[2]);
    int pic_w = int(t.img->cell_w * t.scale), pic_h = int(t.img->cell_h * t.scale);
    int left = t.x + (t.w - (2 * pic_w + kGap)) / 2;
    cv.rect(float(t.x + 2), float(t.y + 2), float(t.w - 4), float(t.h - 4 - kLabelH));
    cv.set_color(255, 255, 255);
    cv.set_scale(t.scale, t.scale);
    for (int f = 0; f < 2; ++f)
      cv.image(*t.img, float(left + f * (pic_w + kGap)), float(t.y + kPad), f);
    cv.set_scale(1, 1);
    float lx = float(t.x + (t.w - int(std::strlen(t.label)) * 8) / 2);
    cv.text_outlined(t.label, lx, float(t.y + kPad + pic_h + 4), 0x000000);
  }
  std::vector<uint32_t> px(cv.pixels(), cv.pixels() + size_t(cv.width()) * cv.height());
  return write_file(path, encode_png_rgb(px.data(), cv.width(), cv.height()));
}

}  // namespace gfx
