// The game's drawing: pictures, the software frame, the font and the
// collision layers. Plain memory and arithmetic only; it knows no window,
// browser or event, so the picture tool and the tests use it alone. The
// platform layer holds the one canvas and collision layers
// (platform/context.cpp) and hands the finished canvas to a backend to show.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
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

// A picture frame as one drawing painted it onto the canvas: the colours
// of every covered pixel and the runs they form, kept by whoever draws the
// same picture in the same place frame after frame (an item standing in a
// room). Drawing with it again at the same place, scale, frame and colour
// copies these runs instead of sampling again, with the same pixels. The
// picture must not change while it is kept.
class ScaledFrame {
 public:
  // Covered pixels [x, x + n) of row y, within the box.
  struct Run {
    int y, x, n;
  };

 private:
  friend class Canvas;
  const Image* img_ = nullptr;
  const uint32_t* data_ = nullptr;
  int frame_ = -1;
  uint32_t color_ = 0;
  float x_ = 0, y_ = 0, sx_ = 0, sy_ = 0;
  int x0_ = 0, y0_ = 0, w_ = 0, h_ = 0;  // the covered box on the canvas
  std::vector<uint32_t> painted_;        // w_ * h_, row after row
  std::vector<Run> runs_;
};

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

// A software frame with the drawing state of the game: clear colour,
// drawing colour and a scale that applies to pictures and collision tests.
// Every primitive clips to the frame and accepts any float, including
// infinities and NaN: what cannot be placed sensibly is not drawn.
class Canvas {
 public:
  Canvas(int width = kWindowWidth, int height = kWindowHeight);

  int width() const { return w_; }
  int height() const { return h_; }
  // Writing through this counts as drawing (see version()).
  uint32_t* pixels() {
    ++version_;
    return px_.data();
  }
  const uint32_t* pixels() const { return px_.data(); }
  // 0x00RRGGBB; out-of-range coordinates give 0.
  uint32_t pixel(int x, int y) const;

  // Grows with every drawing call, so a caller can tell whether the frame
  // changed since it last looked without comparing pixels.
  uint64_t version() const { return version_; }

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
  void draw_recorded();

  void set_clear_color(int r, int g, int b);
  void cls();
  void set_color(int r, int g, int b);
  uint32_t color() const { return color_; }
  void set_scale(float sx, float sy);

  void rect(float x, float y, float w, float h);
  // One pixel wide, both end pixels included.
  void line(float x0, float y0, float x1, float y1);
  // Filled convex polygon from a flat x, y list of `count` floats.
  void poly(const float* xy, int count);
  // 8 x 16 glyphs for codes 32..127; set pixels take the drawing colour.
  void text(std::string_view s, float x, float y);
  // Frame `frame` of `img` with its top-left corner at (x, y), scaled by the
  // current scale with bilinear filtering; texels under half alpha skipped,
  // the rest drawn opaque and multiplied by the drawing colour.
  void image(const Image& img, float x, float y, int frame);
  // Text in the drawing colour over a one-pixel outline in `outline`
  // (0x00RRGGBB), drawn left, right, above and below it first.
  void text_outlined(std::string_view s, float x, float y, uint32_t outline);
  // The same, reusing `keep` when it holds this very placement and
  // refilling it when not.
  void image(const Image& img, float x, float y, int frame, ScaledFrame& keep);

 private:
  // Each primitive's tag keeps, say, a rect from hashing like a line.
  enum Tag : uint8_t {
    kTagCls = 1,
    kTagRect,
    kTagLine,
    kTagPoly,
    kTagText,
    kTagImage,
    kTagOutlined
  };
  // A word at a time: rotate, mix in, multiply. Each step is a bijection of
  // the hash, so runs that differ in one word never hash alike.
  void fold_word(uint64_t w) { hash_ = ((hash_ << 5 | hash_ >> 59) ^ w) * 0x517cc1b727220a95ull; }
  static uint64_t pack(uint32_t lo, uint32_t hi) { return uint64_t(hi) << 32 | lo; }
  static uint32_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
  }
  void fold_bytes(const void* p, size_t n);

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
    size_t at;  // its text in text_, or its points in xy_
  };
  // Appends the op when recording without drawing; true when the caller
  // should go on and draw.
  bool record(const Op& op);

  // The drawing itself, from the current drawing state. While the recorded
  // list is drawn, each primitive leaves out what rectangles later in the
  // list paint over whole (cover_ below).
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

  // What later rectangles paint over: rows with the same cover share a
  // band, a run of sorted, disjoint column spans [x0, x1) in spans.
  struct Cover {
    struct Span {
      int x0, x1;
    };
    struct Band {
      uint32_t at, n;
      int y1;  // the row after the band's last
    };
    static constexpr int kMax = 16;  // rectangles at most
    bool any = false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the box around every span
    std::vector<Span> spans;
    std::vector<Band> bands;
    std::vector<uint8_t> row_band;  // a band for each row of the frame
  };
  // Sets cover_ to the union of these boxes (x0, y0, x1, y1 each), or to
  // nothing when n is 0.
  void set_cover(const std::array<int, 4>* boxes, size_t n);
  // Calls f(x0, x1) for each part of [x0, x1) on row y that no later
  // rectangle covers.
  template <class F>
  void for_uncovered(int y, int x0, int x1, F&& f) const;
  // Whether anything covers the box [x0, x1) x [y0, y1) at all / whole.
  bool cover_meets(int x0, int y0, int x1, int y1) const {
    return cover_.any && x0 < cover_.x1 && cover_.x0 < x1 && y0 < cover_.y1 && cover_.y0 < y1;
  }
  bool covers_whole(int x0, int y0, int x1, int y1) const;

  int w_, h_;
  Cover cover_;
  bool recording_ = false;
  bool dry_ = false;
  uint64_t hash_ = 0;
  struct State {
    uint32_t clear, color;
    float sx, sy;
  } saved_{}, ended_{};
  std::vector<Op> ops_;
  std::string text_;
  std::vector<float> xy_;
  std::vector<uint32_t, ZeroedAllocator<uint32_t>> px_;
  uint64_t version_ = 0;
  uint32_t clear_ = 0x000000;
  uint32_t color_ = 0xFFFFFF;
  float sx_ = 1.0f, sy_ = 1.0f;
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
