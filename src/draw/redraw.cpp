/*
 * Each primitive arrives with its own colour, while the canvas draws with colours and a scale set
 * beforehand. So every method first sets that state, then makes the drawing call.
 */
#include "draw/redraw.h"

namespace draw {

void Redraw::pen(uint32_t color) {
  c_.set_color(int(color >> 16 & 0xFF), int(color >> 8 & 0xFF), int(color & 0xFF));
}
void Redraw::cls(uint32_t clear) {
  c_.set_clear_color(int(clear >> 16 & 0xFF), int(clear >> 8 & 0xFF), int(clear & 0xFF));
  c_.cls();
}
void Redraw::rect(uint32_t color, float x, float y, float w, float h) {
  pen(color);
  c_.rect(x, y, w, h);
}
void Redraw::line(uint32_t color, float x0, float y0, float x1, float y1) {
  pen(color);
  c_.line(x0, y0, x1, y1);
}
void Redraw::poly(uint32_t color, const float* xy, int count) {
  pen(color);
  c_.poly(xy, count);
}
void Redraw::text(uint32_t color, std::string_view s, float x, float y) {
  pen(color);
  c_.text(s, x, y);
}
void Redraw::text_outlined(uint32_t color, std::string_view s, float x, float y, uint32_t outline) {
  pen(color);
  c_.text_outlined(s, x, y, outline);
}
void Redraw::image(uint32_t color, const Image& img, float x, float y, float sx, float sy,
                   int frame) {
  pen(color);
  c_.set_scale(sx, sy);
  // The map makes a frame the first time it meets a picture's address; later draws of that picture
  // reuse it.
  if (keep_)
    c_.image(img, x, y, frame, kept_[&img]);
  else
    c_.image(img, x, y, frame);
  // The scale stays set on the canvas, so it goes back to 1.
  c_.set_scale(1, 1);
}

}  // namespace draw
