// A recorded frame drawn again on a canvas through the calls the game makes
// (Canvas::replay hands it the primitives): for the tests that hold a replay
// to the frame, and the benchmarks that time our canvas beside others.
#pragma once

#include <map>

#include "draw/draw.h"

namespace draw {

class Redraw final : public Primitives {
 public:
  // With `keep_pictures`, each picture keeps its scaled frame, as the
  // game's items do.
  explicit Redraw(Canvas& canvas, bool keep_pictures = false) : c_(canvas), keep_(keep_pictures) {}

  void cls(uint32_t clear) override;
  void rect(uint32_t color, float x, float y, float w, float h) override;
  void line(uint32_t color, float x0, float y0, float x1, float y1) override;
  void poly(uint32_t color, const float* xy, int count) override;
  void text(uint32_t color, std::string_view s, float x, float y) override;
  void text_outlined(uint32_t color, std::string_view s, float x, float y,
                     uint32_t outline) override;
  void image(uint32_t color, const Image& img, float x, float y, float sx, float sy,
             int frame) override;

 private:
  void pen(uint32_t color);
  Canvas& c_;
  bool keep_;
  std::map<const Image*, ScaledFrame> kept_;
};

}  // namespace draw
