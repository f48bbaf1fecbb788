// Recording a frame's drawing: each primitive folds what it draws with into
// a hash, and a run that does not draw keeps the primitives to draw later
// (draw/replay.cpp), so an unchanged frame costs no drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "draw/draw.h"

namespace draw::detail {

// Each primitive's tag keeps, say, a rect from hashing like a line.
enum Tag : uint8_t { kTagCls = 1, kTagRect, kTagLine, kTagPoly, kTagText, kTagImage, kTagOutlined };

// One recorded primitive with the state it read.
struct Op {
  Tag tag;
  uint32_t color;  // the clear colour for cls
  uint32_t extra;  // outline colour, picture cell or poly's count
  uint32_t n;      // bytes of text, or floats of points, kept
  float sx, sy;
  float a, b, c, d;
  const Image* img;
  ScaledFrame* keep;
  size_t at;  // its text in text, or its points in xy
};

// What a primitive reads besides its arguments.
struct DrawState {
  uint32_t clear, color;
  float sx, sy;
};

struct Recorder {
  bool on = false;   // between begin_record and end_record
  bool dry = false;  // and not drawing
  uint64_t hash = 0;
  DrawState saved{}, ended{};
  std::vector<Op> ops;
  std::string text;
  std::vector<float> xy;

  void begin(bool draw, const DrawState& now) {
    on = true;
    dry = !draw;
    hash = 0xcbf29ce484222325ull;
    saved = now;
    ops.clear();
    text.clear();
    xy.clear();
  }
  // A word at a time: rotate, mix in, multiply. Each step is a bijection of
  // the hash, so runs that differ in one word never hash alike.
  void fold_word(uint64_t w) { hash = ((hash << 5 | hash >> 59) ^ w) * 0x517cc1b727220a95ull; }
  void fold_bytes(const void* p, size_t n);
  // Appends the op when recording without drawing; true when the caller
  // should go on and draw.
  bool record(const Op& op);
  // The kept primitives, in order, to another renderer.
  void replay(Primitives& to) const;
};

}  // namespace draw::detail
