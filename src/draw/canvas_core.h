// Inside the canvas: its pixels, the drawing state and what makes drawing
// fast. Private to the drawing library; callers see draw/draw.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "draw/cover.h"
#include "draw/draw.h"
#include "draw/recorder.h"

namespace draw::detail {

// Allocates zeroed memory through calloc, which takes fresh pages from the
// system already zero: a large buffer costs no pass of writes until it is
// first drawn on. Elements made without a value are left as that zero.
template <class T>
struct ZeroedAllocator {
  using value_type = T;
  ZeroedAllocator() = default;
  template <class U>
  ZeroedAllocator(const ZeroedAllocator<U>&) {}
  T* allocate(size_t n) {
    if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, size_t) { std::free(p); }
  template <class U>
  void construct(U*) {}
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
  template <class U>
  bool operator==(const ZeroedAllocator<U>&) const {
    return true;
  }
};

// What a ScaledFrame keeps: the colours of every covered pixel of the
// picture as painted at its place, and the runs they form.
struct KeptFrame {
  // Covered pixels [x, x + n) of row y, within the box.
  struct Run {
    int y, x, n;
  };
  const Image* img = nullptr;
  const uint32_t* data = nullptr;
  int frame = -1;
  uint32_t color = 0;
  float x = 0, y = 0, sx = 0, sy = 0;
  int x0 = 0, y0 = 0, w = 0, h = 0;  // the covered box on the canvas
  std::vector<uint32_t> painted;     // w * h, row after row
  std::vector<Run> runs;
};

// Canvas's own workings. Each public primitive records (rect) and, unless
// only recording, draws (draw_rect); drawing reads the current drawing state.
class CanvasCore {
 public:
  CanvasCore(int width, int height)
      : w_(width),
        h_(height),
        clip_x1_(width),
        clip_y1_(height),
        px_(size_t(width) * size_t(height)) {}

  uint64_t end_record();
  void draw_recorded();

  void cls();
  void rect(float x, float y, float w, float h);
  void line(float x0, float y0, float x1, float y1);
  void poly(const float* xy, int count);
  void text(std::string_view s, float x, float y);
  void text_outlined(std::string_view s, float x, float y, uint32_t outline);
  void image(const Image& img, float x, float y, int frame);
  void image(const Image& img, float x, float y, int frame, ScaledFrame& keep);

  // While the recorded list is drawn, each primitive leaves out what
  // rectangles later in the list paint over whole (cover_).
  bool rect_box(float x, float y, float w, float h, int* box) const;
  void draw_cls();
  void draw_rect(float x, float y, float w, float h);
  void draw_line(float x0, float y0, float x1, float y1);
  void draw_poly(const float* xy, int count);
  void draw_text(std::string_view s, float x, float y);
  void draw_outlined(std::string_view s, float x, float y, uint32_t outline);
  void draw_image(const Image& img, float x, float y, int frame);
  void draw_image(const Image& img, float x, float y, int frame, ScaledFrame& keep);

  // text_outlined in one pass over rows of ink; false when the text is not
  // wholly inside the frame, and nothing is drawn.
  bool outlined_in_one_pass(std::string_view s, float x, float y, uint32_t outline);

  DrawState state() const { return {clear_, color_, sx_, sy_}; }
  void set_state(const DrawState& s) {
    clear_ = s.clear;
    color_ = s.color;
    sx_ = s.sx;
    sy_ = s.sy;
  }

  // An area (x0, y0, x1, y1), pixels [x0, x1) x [y0, y1).
  struct Area {
    int x0, y0, x1, y1;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
  };
  // What a replay draws: the box around the primitives that differ from
  // the last replay's, when nothing else drew in between; else all.
  Area damaged(size_t first) const;
  // The box a primitive may write; the whole frame when unknown.
  Area box_of(const Recorder& r, const Op& op) const;
  // The box outside which the canvas is what it was at `version`.
  Area changed_since(uint64_t version) const;

  int w_, h_;
  // Every primitive draws only [clip_x0_, clip_x1_) x [clip_y0_, clip_y1_),
  // each pixel there exactly as it would drawing the whole frame.
  int clip_x0_ = 0, clip_x1_, clip_y0_ = 0, clip_y1_;
  Cover cover_;
  Recorder rec_;
  // The last replay's primitives from its clear on, and the version it left.
  Recorder last_;
  uint64_t last_version_ = ~0ull;
  // The rows each of the last replays drew, from the version before it to
  // the one after, for the screens that show the canvas.
  struct Drawn {
    uint64_t from, to;
    Area area;
  };
  static constexpr int kDrawnKept = 8;
  Drawn drawn_[kDrawnKept] = {};
  int drawn_next_ = 0;
  std::vector<uint32_t, ZeroedAllocator<uint32_t>> px_;
  uint64_t version_ = 0;
  uint32_t clear_ = 0x000000;
  uint32_t color_ = 0xFFFFFF;
  float sx_ = 1.0f, sy_ = 1.0f;
};

}  // namespace draw::detail
