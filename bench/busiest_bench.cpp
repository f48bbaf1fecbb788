// The busiest frame the game draws: the study with its four items, a full
// feed, the hover label, the alert and the "Do what?" menu. Ours is one
// frame() on the headless backend; beside it the same primitives in the same
// order through SDL2's own software renderer on a 640 x 480 surface, and the
// whole-frame fill (BM_WholeFrameFill) as the unit. Compare the times.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "busiest_scene.h"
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
  for (auto _ : state) {
    refresh_feed();
    plat::canvas().pixels();
    if (!frame()) state.SkipWithError("loop ended");
    const draw::Canvas& c = plat::canvas();
    const plat::RowBand band = k == 1
                                   ? shown.copy(c, screen.data(), size_t(w) * 4, w, h)
                                   : shown.copy_scaled(c, screen.data(), size_t(w) * 4, w, h, fit);
    benchmark::DoNotOptimize(band);
  }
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

struct SdlScene {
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

  void color(uint8_t red, uint8_t green, uint8_t blue) {
    SDL_SetRenderDrawColor(r, red, green, blue, 255);
    col = {red, green, blue, 255};
  }

  void text(std::string_view s, float x, float y) {
    SDL_SetTextureColorMod(atlas, col.r, col.g, col.b);
    int pen = int(std::floor(x));
    const int top = int(std::floor(y));
    for (unsigned char ch : s) {
      if (ch < 32 || ch > 127) continue;
      if (ch != ' ') {
        const SDL_Rect src{(ch - 32) % 16 * 8, (ch - 32) / 16 * 16, 8, 16};
        const SDL_Rect dst{pen, top, 8, 16};
        SDL_RenderCopy(r, atlas, &src, &dst);
      }
      pen += 8;
    }
  }

  // Outline first, left, right, above and below, then the text.
  void text_outlined(std::string_view s, float x, float y, uint8_t r0, uint8_t g0, uint8_t b0) {
    const SDL_Color was = col;
    color(r0, g0, b0);
    text(s, x - 1, y);
    text(s, x + 1, y);
    text(s, x, y - 1);
    text(s, x, y + 1);
    color(was.r, was.g, was.b);
    text(s, x, y);
  }

  void image(const draw::Image& img, float x, float y, float scale, int frame) {
    for (auto& [key, p] : pictures) {
      if (key != &img) continue;
      SDL_SetTextureColorMod(p.tex, col.r, col.g, col.b);
      const SDL_Rect src{frame % p.per_row * img.cell_w, frame / p.per_row * img.cell_h, img.cell_w,
                         img.cell_h};
      const SDL_FRect dst{x, y, float(img.cell_w) * scale, float(img.cell_h) * scale};
      SDL_RenderCopyF(r, p.tex, &src, &dst);
    }
  }

  void rect(int x, int y, int w, int h) {
    const SDL_Rect box{x, y, w, h};
    SDL_RenderFillRect(r, &box);
  }

  void line(float x0, float y0, float x1, float y1) { SDL_RenderDrawLineF(r, x0, y0, x1, y1); }

  // A convex polygon as a triangle fan.
  void poly(const std::vector<float>& xy) {
    thread_local std::vector<SDL_Vertex> v;
    thread_local std::vector<int> idx;
    v.clear();
    idx.clear();
    for (size_t k = 0; k + 1 < xy.size(); k += 2) v.push_back({{xy[k], xy[k + 1]}, col, {0, 0}});
    for (int i = 1; i + 1 < int(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
    SDL_RenderGeometry(r, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
  }

  void clear() {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
  }
  void flush() { SDL_RenderFlush(r); }

 private:
  SDL_Color col{255, 255, 255, 255};
};

// The frame loop's drawing of the busiest scene, primitive for primitive,
// from the game state, into any target with these calls. The benchmarks
// replay it through SDL's renderer and through our canvas; ours must match
// the game's own drawing pixel for pixel (checked before timing).
template <class Target>
void draw_busiest(Target& t, bool hover) {
  t.clear();
  const int vx = draw::trunc_to_int(view_x), vy = draw::trunc_to_int(view_y);
  std::vector<float> poly_xy;
  for (TRoom* room : rooms) {
    if (!room) continue;
    poly_xy.resize(room->coords.size());
    for (size_t k = 0; k < poly_xy.size(); ++k)
      poly_xy[k] = (room->coords[k] + float(k % 2 ? vy : vx)) * zoom;
    t.color(uint8_t(room->red), uint8_t(room->green), uint8_t(room->blue));
    t.poly(poly_xy);
    t.color(120, 205, 255);
    const size_t n = poly_xy.size();
    for (size_t i = 0; i + 1 < n; i += 2)
      t.line(poly_xy[i], poly_xy[i + 1], poly_xy[(i + 2) % n], poly_xy[(i + 3) % n]);
  }
  t.color(200, 235, 255);
  for (const std::vector<float>& o : wall_outlines) {
    const size_t n = o.size() / 2;
    for (size_t k = 0; k < n; ++k) {
      const size_t m = (k + 1) % n;
      t.line((o[2 * k] + view_x) * zoom, (o[2 * k + 1] + view_y) * zoom, (o[2 * m] + view_x) * zoom,
             (o[2 * m + 1] + view_y) * zoom);
    }
  }
  for (TItem* item : items) {
    if (!item || item->room != current_room || !item->enabled) continue;
    t.color(255, 255, 255);
    t.image(*item->gfx, (float(vx) + item->x) * zoom, (float(vy) + item->y) * zoom, 0.5f * zoom,
            item->active);
  }
  t.text("Score: " + std::to_string(score) + ", Hiscore: " + std::to_string(hiscore), 10, 465);

  t.color(0, 255, 155);
  t.rect(400, 0, 640, 480);
  t.color(255, 255, 255);
  t.image(*portrait_image, 570, 320, 1, portrait_frame(plat::millisecs()));
  t.color(0, 0, 0);
  float y = 20;
  for (const std::string& l : panel_lines) {
    t.text(l, 410, y);
    y += 20;
  }
  t.text("STATS", 420, 300);
  t.text("Economy: DKR " + std::to_string(economy), 420, 320);
  t.text("Caffeine: " + std::to_string(caffeine) + "%", 420, 340);
  t.text("Fatigue: " + std::to_string(fatigue) + "%", 420, 360);
  t.text("Starvation: " + std::to_string(starvation) + "%", 420, 380);
  t.text("Self esteem: " + std::to_string(self_esteem) + "%", 420, 400);
  t.text("Progress: " + std::to_string(progress) + "%", 420, 420);
  t.text("TIME LEFT: " + std::to_string(hours_left) + " Hours", 420, 450);

  const std::string label = hover ? item_bed->label : std::string();
  t.color(255, 255, 255);
  t.text_outlined(label, mouse_x, mouse_y - 20, 0, 0, 0);

  for (int i = 0; i < message_count; ++i) {
    t.color(0, 255, 0);
    t.text_outlined(messages[size_t(i)].message, 10, float(20 + 20 * i), 0, 0, 0);
  }

  t.color(0, 0, 0);
  t.rect(160, 120, 320, 180);
  t.rect(280, 370, 80, 40);
  t.color(255, 0, 0);
  t.text(alert_text, 250, 180);
  t.line(160, 120, 160, 300);
  t.line(160, 300, 480, 300);
  t.line(480, 120, 480, 300);
  t.line(160, 120, 480, 120);
  t.text("OK", 320, 390);
  t.line(280, 370, 280, 410);
  t.line(360, 370, 360, 410);
  t.line(280, 410, 360, 410);
  t.line(280, 370, 360, 370);

  t.color(255, 255, 255);
  t.rect(20, 47, 240, 28);
  t.color(255, 0, 0);
  t.text(active_menu->title, 50, 50);
  int i = 0;
  for (const auto& entry : active_menu->list) {
    const float top = float(80 + 50 * i);
    const std::string row = " - " + entry->label;
    t.color(255, 0, 0);
    t.rect(50, int(top) - 3, 240, 58);
    t.color(255, 255, 255);
    if (i == active_menu->hovered)
      t.text_outlined(row, 55, top, 255, 255, 255);
    else
      t.text(row, 55, top);
    ++i;
  }
}

// Primitives sorted into the kinds of work the frame does.
enum Kind : unsigned { kClear = 1, kPictures = 2, kText = 4, kShapes = 8, kAll = 15 };

// Passes on only the primitives of the chosen kinds (colours always).
template <class Target>
struct Only {
  Target& t;
  unsigned kinds;
  void clear() {
    if (kinds & kClear) t.clear();
  }
  void color(uint8_t r, uint8_t g, uint8_t b) { t.color(r, g, b); }
  void text(std::string_view s, float x, float y) {
    if (kinds & kText) t.text(s, x, y);
  }
  void text_outlined(std::string_view s, float x, float y, uint8_t r, uint8_t g, uint8_t b) {
    if (kinds & kText) t.text_outlined(s, x, y, r, g, b);
  }
  void image(const draw::Image& img, float x, float y, float scale, int frame) {
    if (kinds & kPictures) t.image(img, x, y, scale, frame);
  }
  void rect(int x, int y, int w, int h) {
    if (kinds & kShapes) t.rect(x, y, w, h);
  }
  void line(float x0, float y0, float x1, float y1) {
    if (kinds & kShapes) t.line(x0, y0, x1, y1);
  }
  void poly(const std::vector<float>& xy) {
    if (kinds & kShapes) t.poly(xy);
  }
};

// Our canvas behind the same calls.
struct OurScene {
  draw::Canvas& c;
  void clear() {
    c.set_clear_color(0, 0, 0);
    c.cls();
  }
  void color(uint8_t r, uint8_t g, uint8_t b) { c.set_color(r, g, b); }
  void text(std::string_view s, float x, float y) { c.text(s, x, y); }
  void text_outlined(std::string_view s, float x, float y, uint8_t r, uint8_t g, uint8_t b) {
    c.text_outlined(s, x, y, uint32_t(r) << 16 | uint32_t(g) << 8 | b);
  }
  // Each picture keeps its scaled frame, as the game's items do.
  void image(const draw::Image& img, float x, float y, float scale, int frame) {
    c.set_scale(scale, scale);
    c.image(img, x, y, frame, kept[&img]);
    c.set_scale(1, 1);
  }
  void rect(int x, int y, int w, int h) { c.rect(float(x), float(y), float(w), float(h)); }
  void line(float x0, float y0, float x1, float y1) { c.line(x0, y0, x1, y1); }
  void poly(const std::vector<float>& xy) { c.poly(xy.data(), int(xy.size())); }

  std::map<const draw::Image*, draw::ScaledFrame> kept;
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
      const bool hover = state.range(0) != 0;
      for (auto _ : state) {
        draw_busiest(sdl, hover);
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
  draw::Canvas& c = plat::canvas();
  OurScene ours{c, {}};
  draw_busiest(ours, true);
  bool same = true;
  for (int y = 0; y < c.height() && same; ++y)
    for (int x = 0; x < c.width() && same; ++x) same = c.pixel(x, y) == game.pixel(x, y);
  if (!same) {
    state.SkipWithError("the replay through our canvas differs from the game's drawing");
  } else {
    Only<OurScene> only{ours, unsigned(state.range(0))};
    for (auto _ : state) {
      draw_busiest(only, true);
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
      Only<SdlScene> only{sdl, unsigned(state.range(0))};
      for (auto _ : state) {
        draw_busiest(only, true);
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
