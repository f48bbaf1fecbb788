/*
 * Folds each primitive's values into the running hash and, on a run that does not draw, appends it
 * to ops; replay later walks ops in order and turns each back into a call. Ops reach into text and
 * xy by offset, so those buffers must stay in step with ops.
 */
#include "draw/recorder.h"

#include <cstring>
#include <string_view>

namespace draw::detail {

namespace {

uint64_t pack(uint32_t lo, uint32_t hi) {
  return uint64_t(hi) << 32 | lo;
}
uint32_t bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

}  // namespace

void Recorder::fold_bytes(const void* p, size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (; n >= 8; n -= 8, b += 8) {
    uint64_t w;
    std::memcpy(&w, b, 8);
    fold_word(w);
  }
  // The last 1 to 7 bytes are padded with zeros, so trailing zero bytes fold alike unless the
  // length is folded too.
  if (n == 0) return;
  uint64_t w = 0;
  std::memcpy(&w, b, n);
  fold_word(w);
}

bool Recorder::record(const Op& op) {
  fold_word(pack(op.tag, op.color));
  fold_word(pack(op.extra, op.n));
  fold_word(pack(bits(op.sx), bits(op.sy)));
  fold_word(pack(bits(op.a), bits(op.b)));
  fold_word(pack(bits(op.c), bits(op.d)));
  // The picture counts by its address, not its pixels.
  fold_word(uint64_t(reinterpret_cast<uintptr_t>(op.img)));
  if (!dry) return true;
  ops.push_back(op);
  return false;
}

void Recorder::replay(Primitives& to) const {
  for (const Op& op : ops) {
    switch (op.tag) {
      case kTagCls:
        to.cls(op.color);
        break;
      case kTagRect:
        to.rect(op.color, op.a, op.b, op.c, op.d);
        break;
      case kTagLine:
        to.line(op.color, op.a, op.b, op.c, op.d);
        break;
      case kTagPoly:
        // With no floats kept, the poly goes out with null points but its count unchanged.
        to.poly(op.color, op.n ? xy.data() + op.at : nullptr, int(op.extra));
        break;
      case kTagText:
        to.text(op.color, std::string_view(text).substr(op.at, op.n), op.a, op.b);
        break;
      case kTagOutlined:
        to.text_outlined(op.color, std::string_view(text).substr(op.at, op.n), op.a, op.b,
                         op.extra);
        break;
      case kTagImage:
        to.image(op.color, *op.img, op.a, op.b, op.sx, op.sy, int(op.extra));
        break;
    }
  }
}

}  // namespace draw::detail
