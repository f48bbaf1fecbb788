// The busiest frame the game draws: the study with its four items, a full
// feed, the hover label, the alert and the "Do what?" menu. Ours is one
// frame() on the headless backend; beside it the same primitives in the same
// order through SDL2's own software renderer on a 640 x 480 surface, and the
// whole-frame fill (BM_WholeFrameFill) as the unit. Compare the times.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "busiest_scene.h"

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
  std::vector<std::pair<const plat::Image*, SdlPicture>> pictures;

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
      const uint8_t* g = plat::glyph(code);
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
    const std::pair<const plat::Image*, const char*> files[] = {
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

  void image(const plat::Image& img, float x, float y, float scale, int frame) {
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

  // The frame loop's drawing, primitive for primitive, from the game state.
  void draw(bool hover) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    const int vx = plat::trunc_to_int(view_x), vy = plat::trunc_to_int(view_y);
    std::vector<float> poly_xy;
    for (TRoom* room : rooms) {
      if (!room) continue;
      poly_xy.resize(room->coords.size());
      for (size_t k = 0; k < poly_xy.size(); ++k)
        poly_xy[k] = (room->coords[k] + float(k % 2 ? vy : vx)) * zoom;
      color(uint8_t(room->red), uint8_t(room->green), uint8_t(room->blue));
      poly(poly_xy);
      color(120, 205, 255);
      const size_t n = poly_xy.size();
      for (size_t i = 0; i + 1 < n; i += 2)
        line(poly_xy[i], poly_xy[i + 1], poly_xy[(i + 2) % n], poly_xy[(i + 3) % n]);
    }
    color(200, 235, 255);
    for (const std::vector<float>& o : wall_outlines) {
      const size_t n = o.size() / 2;
      for (size_t k = 0; k < n; ++k) {
        const size_t m = (k + 1) % n;
        line((o[2 * k] + view_x) * zoom, (o[2 * k + 1] + view_y) * zoom, (o[2 * m] + view_x) * zoom,
             (o[2 * m + 1] + view_y) * zoom);
      }
    }
    for (TItem* item : items) {
      if (!item || item->room != current_room || !item->enabled) continue;
      color(255, 255, 255);
      image(*item->gfx, (float(vx) + item->x) * zoom, (float(vy) + item->y) * zoom, 0.5f * zoom,
            item->active);
    }
    text("Score: " + std::to_string(score) + ", Hiscore: " + std::to_string(hiscore), 10, 465);

    color(0, 255, 155);
    rect(400, 0, 640, 480);
    color(255, 255, 255);
    image(*portrait_image, 570, 320, 1, portrait_frame(plat::millisecs()));
    color(0, 0, 0);
    float y = 20;
    for (const std::string& l : panel_lines) {
      text(l, 410, y);
      y += 20;
    }
    text("STATS", 420, 300);
    text("Economy: DKR " + std::to_string(economy), 420, 320);
    text("Caffeine: " + std::to_string(caffeine) + "%", 420, 340);
    text("Fatigue: " + std::to_string(fatigue) + "%", 420, 360);
    text("Starvation: " + std::to_string(starvation) + "%", 420, 380);
    text("Self esteem: " + std::to_string(self_esteem) + "%", 420, 400);
    text("Progress: " + std::to_string(progress) + "%", 420, 420);
    text("TIME LEFT: " + std::to_string(hours_left) + " Hours", 420, 450);

    const std::string label = hover ? item_bed->label : std::string();
    color(0, 0, 0);
    text(label, mouse_x - 1, mouse_y - 20);
    text(label, mouse_x + 1, mouse_y - 20);
    text(label, mouse_x, mouse_y - 21);
    text(label, mouse_x, mouse_y - 19);
    color(255, 255, 255);
    text(label, mouse_x, mouse_y - 20);

    for (int i = 0; i < message_count; ++i) {
      const float ty = float(20 + 20 * i);
      const std::string& m = messages[size_t(i)].message;
      color(0, 0, 0);
      text(m, 11, ty);
      text(m, 9, ty);
      text(m, 10, ty - 1);
      text(m, 10, ty + 1);
    }
    for (int i = 0; i < message_count; ++i) {
      color(0, 255, 0);
      text(messages[size_t(i)].message, 10, float(20 + 20 * i));
    }

    color(0, 0, 0);
    rect(160, 120, 320, 180);
    rect(280, 370, 80, 40);
    color(255, 0, 0);
    text(alert_text, 250, 180);
    line(160, 120, 160, 300);
    line(160, 300, 480, 300);
    line(480, 120, 480, 300);
    line(160, 120, 480, 120);
    text("OK", 320, 390);
    line(280, 370, 280, 410);
    line(360, 370, 360, 410);
    line(280, 410, 360, 410);
    line(280, 370, 360, 370);

    color(255, 255, 255);
    rect(20, 47, 240, 28);
    color(255, 0, 0);
    text(active_menu->title, 50, 50);
    int i = 0;
    for (const auto& entry : active_menu->list) {
      const float top = float(80 + 50 * i);
      const std::string t = " - " + entry->label;
      color(255, 0, 0);
      rect(50, int(top) - 3, 240, 58);
      color(255, 255, 255);
      text(t, 55, top);
      if (i == active_menu->hovered) {
        text(t, 54, top);
        text(t, 56, top);
        text(t, 55, top + 1);
        text(t, 55, top - 1);
      }
      ++i;
    }
    SDL_RenderFlush(r);
  }

 private:
  SDL_Color col{255, 255, 255, 255};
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
        sdl.draw(hover);
        benchmark::DoNotOptimize(sdl.target->pixels);
      }
    }
  }
  plat::shutdown();
}
BENCHMARK(BM_Busiest_SdlSoftware)->Arg(1)->Arg(0);

}  // namespace
