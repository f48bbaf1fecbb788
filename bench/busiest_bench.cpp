// The busiest frame the game draws: the study with its four items, a full
// feed, the hover label, the alert and the "Do what?" menu. Ours is one
// frame() on the headless backend; beside it the very primitives the
// game's draw_frame() records, in the same order, through SDL2's own
// software renderer on a 640 x 480 surface, and the whole-frame fill
// (BM_WholeFrameFill) as the unit. Compare the times.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "busiest_scene.h"
#include "draw/redraw.h"
#include "platform/backend_common.h"

namespace {

using bench::open_busiest;
using bench::refresh_feed;

void BM_Busiest_OurFrame(benchmark::State& state) {
  std::string error;
  if (!open_busiest(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    refresh_feed();
    plat::canvas().pixels();  // counts as drawing: the frame is drawn anew
    if (!frame()) state.SkipWithError("loop ended");
  }
  if (message_count != kMessagesShown || !alert_shown || !active_menu)
    state.SkipWithError("the scene fell apart");
  plat::shutdown();
}
BENCHMARK(BM_Busiest_OurFrame);

// The busiest frame and then sent to a screen at 1, 2 or 3 device pixels a
// game pixel, as the window does (only the rows that changed go).
void BM_Busiest_Shown(benchmark::State& state) {
  std::string error;
  if (!open_busiest(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const int k = int(state.range(0));
  const int w = draw::kWindowWidth * k, h = draw::kWindowHeight * k;
  std::vector<uint32_t> screen(size_t(w) * size_t(h));
  plat::ShownFrame shown;
  const plat::Fit fit = plat::Fit::of(w, h);
  // The busiest frame draws the same pixels each time: once the first is
  // out, no row differs and nothing is scaled. The rows sent say so.
  double rows = 0;
  for (auto _ : state) {
    refresh_feed();
    plat::canvas().pixels();
    if (!frame()) state.SkipWithError("loop ended");
    const draw::Canvas& c = plat::canvas();
    const plat::RowBand band = k == 1
                                   ? shown.copy(c, screen.data(), size_t(w) * 4, w, h)
                                   : shown.copy_scaled(c, screen.data(), size_t(w) * 4, w, h, fit);
    rows += band.empty() ? 0 : band.last - band.first;
    benchmark::DoNotOptimize(band);
  }
  state.counters["rows_sent"] = benchmark::Counter(rows, benchmark::Counter::kAvgIterations);
  plat::shutdown();
}
BENCHMARK(BM_Busiest_Shown)->Arg(1)->Arg(2)->Arg(3);

// The frame loop clears the hover label while the alert takes the input, so
// the real frame cannot show it beside the alert and the menu. This draws
// the whole scene with the label too, through the game's own routines.
void BM_Busiest_OurDrawWithHover(benchmark::State& state) {
  std::string error;
  if (!open_busiest(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  hover_text = item_bed->label;
  for (auto _ : state) {
    draw_frame();
    benchmark::DoNotOptimize(plat::canvas().pixels());
  }
  plat::shutdown();
}
BENCHMARK(BM_Busiest_OurDrawWithHover);

// ------------------------------------------------------------ SDL's renderer

struct SdlPicture {
  SDL_Texture* tex = nullptr;
  int per_row = 1;
};

struct SdlScene final : draw::Primitives {
  SDL_Surface* target = nullptr;
  SDL_Renderer* r = nullptr;
  SDL_Texture* atlas = nullptr;
  std::vector<std::pair<const draw::Image*, SdlPicture>> pictures;

  ~SdlScene() {
    for (auto& p : pictures) SDL_DestroyTexture(p.second.tex);
    if (atlas) SDL_DestroyTexture(atlas);
    if (r) SDL_DestroyRenderer(r);
    if (target) SDL_FreeSurface(target);
  }

  bool open(std::string* error) {
    target = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    r = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!r) {
      *error = std::string("no software renderer: ") + SDL_GetError();
      return false;
    }
    // The glyphs of our font in a 16 x 6 grid, white on transparent.
    SDL_Surface* glyphs = SDL_CreateRGBSurfaceWithFormat(0, 128, 96, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!glyphs) return false;
    for (int code = 32; code < 128; ++code) {
      const uint8_t* g = draw::glyph(code);
      const int gx = (code - 32) % 16 * 8, gy = (code - 32) / 16 * 16;
      for (int row = 0; row < 16; ++row) {
        auto* px = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(glyphs->pixels) +
                                               (gy + row) * glyphs->pitch) +
                   gx;
        for (int col = 0; col < 8; ++col) px[col] = g[row] & (0x80 >> col) ? 0xFFFFFFFF : 0;
      }
    }
    atlas = SDL_CreateTextureFromSurface(r, glyphs);
    SDL_FreeSurface(glyphs);
    if (!atlas) return false;
    SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
    // The same files the game loaded for these pictures.
    const std::pair<const draw::Image*, const char*> files[] = {
        {item_narrator->gfx, "gfx/me2.bmp"}, {item_workstation->gfx, "gfx/table.bmp"},
        {item_chair->gfx, "gfx/chair.bmp"},  {item_bed->gfx, "gfx/bed.bmp"},
        {portrait_image, "gfx/me.bmp"},
    };
    for (const auto& [img, file] : files) {
      SDL_Surface* s = SDL_LoadBMP(file);
      if (!s) {
        *error = std::string(file) + ": " + SDL_GetError();
        return false;
      }
      SDL_SetColorKey(s, SDL_TRUE, SDL_MapRGB(s->format, 255, 0, 255));
      SdlPicture p;
      p.per_row = s->w / img->cell_w;
      p.tex = SDL_CreateTextureFromSurface(r, s);
      SDL_FreeSurface(s);
      if (!p.tex) {
        *error = std::string(file) + ": " + SDL_GetError();
        return false;
      }
      SDL_SetTextureScaleMode(p.tex, SDL_ScaleModeLinear);
      pictures.emplace_back(img, p);
    }
    return true;
  }

  void cls(uint32_t clear) override {
    pen(clear);
    SDL_RenderClear(r);
  }

  void rect(uint32_t color, float x, float y, float w, float h) override {
    pen(color);
    const SDL_FRect box{x, y, w, h};
    SDL_RenderFillRectF(r, &box);
  }

  void line(uint32_t color, float x0, float y0, float x1, float y1) override {
    pen(color);
    SDL_RenderDrawLineF(r, x0, y0, x1, y1);
  }

  // A convex polygon as a triangle fan.
  void poly(uint32_t color, const float* xy, int count) override {
    pen(color);
    thread_local std::vector<SDL_Vertex> v;
    thread_local std::vector<int> idx;
    v.clear();
    idx.clear();
    for (int k = 0; xy && k + 1 < count; k += 2) v.push_back({{xy[k], xy[k + 1]}, col, {0, 0}});
    for (int i = 1; i + 1 < int(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
    SDL_RenderGeometry(r, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
  }

  void text(uint32_t color, std::string_view s, float x, float y) override {
    pen(color);
    SDL_SetTextureColorMod(atlas, col.r, col.g, col.b);
    int at = int(std::floor(x));
    const int top = int(std::floor(y));
    for (unsigned char ch : s) {
      if (ch < 32 || ch > 127) continue;
      if (ch != ' ') {
        const SDL_Rect src{(ch - 32) % 16 * 8, (ch - 32) / 16 * 16, 8, 16};
        const SDL_Rect dst{at, top, 8, 16};
        SDL_RenderCopy(r, atlas, &src, &dst);
      }
      at += 8;
    }
  }

  // Outline first, left, right, above and below, then the text.
  void text_outlined(uint32_t color, std::string_view s, float x, float y,
                     uint32_t outline) override {
    text(outline, s, x - 1, y);
    text(outline, s, x + 1, y);
    text(outline, s, x, y - 1);
    text(outline, s, x, y + 1);
    text(color, s, x, y);
  }

  void image(uint32_t color, const draw::Image& img, float x, float y, float sx, float sy,
             int frame) override {
    pen(color);
    for (auto& [key, p] : pictures) {
      if (key != &img) continue;
      SDL_SetTextureColorMod(p.tex, col.r, col.g, col.b);
      const SDL_Rect src{frame % p.per_row * img.cell_w, frame / p.per_row * img.cell_h, img.cell_w,
                         img.cell_h};
      const SDL_FRect dst{x, y, float(img.cell_w) * sx, float(img.cell_h) * sy};
      SDL_RenderCopyF(r, p.tex, &src, &dst);
    }
  }

  void flush() { SDL_RenderFlush(r); }

 private:
  void pen(uint32_t color) {
    col = {uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color), 255};
    SDL_SetRenderDrawColor(r, col.r, col.g, col.b, 255);
  }
  SDL_Color col{255, 255, 255, 255};
};

// The game's own drawing of the frame, draw_frame() as the loop runs it,
// recorded without drawing: its primitives go to other renderers through
// Canvas::replay.
const draw::Canvas& record_frame() {
  draw::Canvas& c = plat::canvas();
  c.begin_record(false);
  draw_frame();
  c.end_record();
  return c;
}

// Primitives sorted into the kinds of work the frame does.
enum Kind : unsigned { kClear = 1, kPictures = 2, kText = 4, kShapes = 8, kAll = 15 };

// Passes on only the primitives of the chosen kinds.
struct Only final : draw::Primitives {
  draw::Primitives& t;
  unsigned kinds;
  Only(draw::Primitives& to, unsigned k) : t(to), kinds(k) {}
  void cls(uint32_t clear) override {
    if (kinds & kClear) t.cls(clear);
  }
  void rect(uint32_t color, float x, float y, float w, float h) override {
    if (kinds & kShapes) t.rect(color, x, y, w, h);
  }
  void line(uint32_t color, float x0, float y0, float x1, float y1) override {
    if (kinds & kShapes) t.line(color, x0, y0, x1, y1);
  }
  void poly(uint32_t color, const float* xy, int count) override {
    if (kinds & kShapes) t.poly(color, xy, count);
  }
  void text(uint32_t color, std::string_view s, float x, float y) override {
    if (kinds & kText) t.text(color, s, x, y);
  }
  void text_outlined(uint32_t color, std::string_view s, float x, float y,
                     uint32_t outline) override {
    if (kinds & kText) t.text_outlined(color, s, x, y, outline);
  }
  void image(uint32_t color, const draw::Image& img, float x, float y, float sx, float sy,
             int frame) override {
    if (kinds & kPictures) t.image(color, img, x, y, sx, sy, frame);
  }
};

// Arg 1: with the hover label (the full list); 0: as the real frame shows it.
void BM_Busiest_SdlSoftware(benchmark::State& state) {
  std::string error;
  if (!open_busiest(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  {
    SdlScene sdl;
    if (!sdl.open(&error)) {
      state.SkipWithError(error.c_str());
    } else {
      hover_text = state.range(0) != 0 ? item_bed->label : std::string();
      for (auto _ : state) {
        record_frame().replay(sdl);
        sdl.flush();
        benchmark::DoNotOptimize(sdl.target->pixels);
      }
    }
  }
  plat::shutdown();
}
BENCHMARK(BM_Busiest_SdlSoftware)->Arg(1)->Arg(0);

}  // namespace

namespace {

const char* kind_name(unsigned kind) {
  switch (kind) {
    case kPictures:
      return "pictures";
    case kText:
      return "text";
    case kShapes:
      return "shapes";
    default:
      return "all";
  }
}

// One kind of the busiest frame's work (with the hover label), through our
// canvas and through SDL's renderer: the arg is the Kind. No clear between
// repeats, for either.
void BM_Kind_Ours(benchmark::State& state) {
  std::string error;
  if (!open_busiest(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  hover_text = item_bed->label;
  draw_frame();
  const draw::Canvas game = plat::canvas();
  const draw::Canvas& frame = record_frame();
  draw::Canvas c;
  draw::Redraw ours(c, true);
  frame.replay(ours);
  bool same = true;
  for (int y = 0; y < c.height() && same; ++y)
    for (int x = 0; x < c.width() && same; ++x) same = c.pixel(x, y) == game.pixel(x, y);
  if (!same) {
    state.SkipWithError("the replay through our canvas differs from the game's drawing");
  } else {
    Only only(ours, unsigned(state.range(0)));
    for (auto _ : state) {
      frame.replay(only);
      benchmark::DoNotOptimize(c.pixels());
    }
  }
  state.SetLabel(kind_name(unsigned(state.range(0))));
  plat::shutdown();
}
BENCHMARK(BM_Kind_Ours)->Arg(kPictures)->Arg(kText)->Arg(kShapes)->Arg(kAll);

void BM_Kind_Sdl(benchmark::State& state) {
  std::string error;
  if (!open_busiest(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  {
    SdlScene sdl;
    if (!sdl.open(&error)) {
      state.SkipWithError(error.c_str());
    } else {
      hover_text = item_bed->label;
      const draw::Canvas& frame = record_frame();
      Only only(sdl, unsigned(state.range(0)));
      for (auto _ : state) {
        frame.replay(only);
        sdl.flush();
        benchmark::DoNotOptimize(sdl.target->pixels);
      }
    }
  }
  state.SetLabel(kind_name(unsigned(state.range(0))));
  plat::shutdown();
}
BENCHMARK(BM_Kind_Sdl)->Arg(kPictures)->Arg(kText)->Arg(kShapes)->Arg(kAll);

}  // namespace
