// The drawing library's public face: pictures, the software frame, the
// font and the collision layers. Plain memory and arithmetic; all it asks
// of the system is a picture file's bytes (draw/file_reader.h). It knows no
// window, browser or event, so the picture tool and the tests use it alone.
// The platform layer meets it in one place: platform/context.cpp owns the
// one canvas and collision layers, and a backend's show() takes the
// finished canvas. What makes drawing fast (record and replay, skipping
// covered pixels, the vector kernels) stays inside src/draw/, behind
// draw/canvas_core.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace draw {

// The game's screen, and so the size of a frame unless told otherwise.
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;

// ---------------------------------------------------------------- pictures

// A picture strip cut into equal cells. Pixels are premultiplied ARGB
// (alpha in the top byte); transparent pixels are all zero, so bilinear
// sampling never bleeds the mask colour into an edge.
struct Image {
  int cell_w = 0;
  int cell_h = 0;
  int cells = 0;
  std::vector<uint32_t> px;  // cells * cell_w * cell_h, cell after cell

  const uint32_t* cell(int i) const { return px.data() + size_t(i) * cell_w * cell_h; }
};

// Decodes a BMP held in memory (bmp.h), applies the mask colour
// and cuts `cells` cells of cell_w x cell_h, left to right then top to
// bottom. cells == 0 means one cell of the whole picture. Returns null and
// sets *error when the bytes are not a picture or hold too few cells.
std::unique_ptr<Image> decode_image(const void* data, size_t size, int cell_w, int cell_h,
                                    int cells, std::string* error);
// The same from a file in the working folder; the error names the file.
std::unique_ptr<Image> load_image(const std::string& path, int cell_w, int cell_h, int cells,
                                  std::string* error);
std::unique_ptr<Image> load_image(const std::string& path, std::string* error);

// Pixels of exactly this colour load as transparent. Default 255, 0, 255.
void set_mask_color(int r, int g, int b);

// ---------------------------------------------------------------- canvas

namespace detail {
class CanvasCore;
struct KeptFrame;
}  // namespace detail

// A picture frame as one drawing painted it onto the canvas, kept by
// whoever draws the same picture in the same place frame after frame (an
// item standing in a room). Drawing with it again at the same place,
// scale, frame and colour copies what it keeps instead of sampling again,
// with the same pixels. The picture must not change while it is kept.
class ScaledFrame {
 public:
  ScaledFrame();
  ~ScaledFrame();
  ScaledFrame(const ScaledFrame& other);
  ScaledFrame& operator=(const ScaledFrame& other);

 private:
  friend class detail::CanvasCore;
  std::unique_ptr<detail::KeptFrame> kept_;  // made at the first drawing
};

// Another renderer's side of a recorded frame (Canvas::replay): each
// primitive with the colour it read (0x00RRGGBB; the clear colour for
// cls), and pictures with the scale. The benchmarks draw the game's own
// frame through other renderers with it.
class Primitives {
 public:
  virtual ~Primitives() = default;
  virtual void cls(uint32_t clear) = 0;
  virtual void rect(uint32_t color, float x, float y, float w, float h) = 0;
  virtual void line(uint32_t color, float x0, float y0, float x1, float y1) = 0;
  virtual void poly(uint32_t color, const float* xy, int count) = 0;
  virtual void text(uint32_t color, std::string_view s, float x, float y) = 0;
  virtual void text_outlined(uint32_t color, std::string_view s, float x, float y,
                             uint32_t outline) = 0;
  virtual void image(uint32_t color, const Image& img, float x, float y, float sx, float sy,
                     int frame) = 0;
};

// A software frame with the drawing state of the game: clear colour,
// drawing colour and a scale that applies to pictures and collision tests.
// Every primitive clips to the frame and accepts any float, including
// infinities and NaN: what cannot be placed sensibly is not drawn.
class Canvas {
 public:
  Canvas(int width = kWindowWidth, int height = kWindowHeight);
  ~Canvas();
  Canvas(const Canvas& other);
  Canvas& operator=(const Canvas& other);

  int width() const;
  int height() const;
  // Writing through this counts as drawing (see version()).
  uint32_t* pixels();
  const uint32_t* pixels() const;
  // 0x00RRGGBB; out-of-range coordinates give 0.
  uint32_t pixel(int x, int y) const;

  // Grows with every drawing call, so a caller can tell whether the frame
  // changed since it last looked without comparing pixels.
  uint64_t version() const;
  // The box (x0, y0, x1, y1) outside which the frame is what it was at
  // `version` (a version it had): the whole frame when that is not known.
  void changed_since(uint64_t version, int box[4]) const;

  // Between these two calls each primitive folds what it draws with (its
  // arguments, the colour and scale it reads, the picture and cell) into a
  // hash, and draws only if `draw`. Pictures never change once loaded, so
  // two runs of drawing code with equal hashes draw the same pixels. A run
  // that does not draw leaves the drawing state as it found it, and keeps
  // its primitives, with their arguments, for draw_recorded().
  void begin_record(bool draw);
  uint64_t end_record();
  // Draws what the last run that did not draw recorded, exactly as a drawing
  // run of the same code would have, and leaves the drawing state as that
  // run would. The pictures and kept frames it named must still be there.
  // Where the frame holds the last recorded run drawn and nothing else drew
  // since, only the rows where the two runs differ are drawn.
  void draw_recorded();
  // Hands what that run recorded, every primitive in order, to `to`.
  void replay(Primitives& to) const;

  void set_clear_color(int r, int g, int b);
  void cls();
  void set_color(int r, int g, int b);
  uint32_t color() const;
  void set_scale(float sx, float sy);

  void rect(float x, float y, float w, float h);
  // One pixel wide, both end pixels included.
  void line(float x0, float y0, float x1, float y1);
  // Filled convex polygon from a flat x, y list of `count` floats.
  void poly(const float* xy, int count);
  // 8 x 16 glyphs for codes 32..127; set pixels take the drawing colour.
  void text(std::string_view s, float x, float y);
  // Text in the drawing colour over a one-pixel outline in `outline`
  // (0x00RRGGBB), drawn left, right, above and below it first.
  void text_outlined(std::string_view s, float x, float y, uint32_t outline);
  // Frame `frame` of `img` with its top-left corner at (x, y), scaled by the
  // current scale with bilinear filtering; texels under half alpha skipped,
  // the rest drawn opaque and multiplied by the drawing colour.
  void image(const Image& img, float x, float y, int frame);
  // The same, reusing `keep` when it holds this very placement and
  // refilling it when not.
  void image(const Image& img, float x, float y, int frame, ScaledFrame& keep);

 private:
  // The pixels, the drawing state and what makes drawing fast
  // (draw/canvas_core.h).
  std::unique_ptr<detail::CanvasCore> core_;
};

// The glyph rows of a character: 16 bytes, bit 7 is the leftmost pixel.
// Null for codes outside 32..127.
const uint8_t* glyph(int code);

// ---------------------------------------------------------------- collision

// 32 layers the size of the window. A picture placed on screen marks the
// pixels that drawing it would draw; a test asks whether any such pixel of
// another picture is already marked. Clearing costs what was written.
class CollisionLayers {
 public:
  static constexpr int kLayers = 32;
  CollisionLayers(int width = kWindowWidth, int height = kWindowHeight);
  ~CollisionLayers();
  void clear();
  void write(int layer, const Image& img, int frame, float x, float y, float sx, float sy);
  bool test(int layer, const Image& img, int frame, float x, float y, float sx, float sy) const;
  // Changes with every clear and write and is never that of other layers:
  // a caller that kept it knows the marks are still what it left.
  uint64_t version() const { return version_; }

 private:
  struct Layer;
  int w_, h_;
  std::vector<std::unique_ptr<Layer>> layers_;
  uint32_t written_ = 0;  // bit i: layer i holds marks
  uint64_t version_;
};

// Float to int by truncation toward zero, saturating; NaN gives 0. The game
// converts view offsets and positions that may be infinite or NaN (the zoom
// has no bound), where a plain cast would be undefined behaviour.
int trunc_to_int(float v);

}  // namespace draw
