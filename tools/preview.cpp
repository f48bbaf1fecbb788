// Preview sheets: the pictures as a player sees them, scaled the way the
// game scales them (bilinear on premultiplied alpha, texels under half
// alpha skipped) and placed on the floor plan. Only for looking at; the
// game never reads these files.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "paint.h"

namespace gfx {

namespace {

constexpr Rgb kFloor = 0x193728;  // a selected room: rgb 25, 55, 40

// A copy of the floor plan and the item places, for the sheets only.
const std::vector<std::vector<float>> kRooms = {
    {-152, -167, 65, -138, 50, -18, -14, 14, -171, -10},
    {63, -140, 196, -123, 171, 36, 82, 22, 52, -16},
    {-14, 12, 51, -21, 82, 28, 71, 117, -22, 106},
    {-17, 13, -26, 107, -184, 88, -172, -7},
    {-26, 105, -32, 169, -194, 154, -187, 86},
};
const std::vector<std::vector<float>> kWalls = {
    {-160, -145, -150, -142, -161, -48, -171, -49},
    {38, -23, 45, -13, 1, 11, -3, 3},
    {24, -48, 32, -94, 56, -89, 52, -45},
    {12, -116, -46, -125, -41, -155, 23, -147, 18, -116, -17, -103, -19, -105},
    {53, -17, 62, -20, 82, 9, 73, 15},
    {174, -2, 185, -94, 200, -91, 187, 0},
    {76, 50, 84, 53, 78, 95, 69, 93},
    {-20, 40, -13, 43, -19, 84, -37, 82},
    {-122, 90, -84, 95, -86, 104, -124, 96},
    {-182, 15, -172, 18, -180, 58, -190, 54},
    {-192, 113, -186, 114, -189, 128, -196, 128},
    {-177, -9, -14, 12, -16, 39, -179, 14},
    {-184, 61, -132, 68, -136, 90, -187, 86},
};
struct Place {
  const char* file;
  float x, y;
};
// In drawing order.
const Place kPlaces[] = {
    {"table", -149, -154}, {"chair", -129, -114}, {"bed", -139, -44},  {"me2", -52, -114},
    {"me3", 6, 36},        {"doorphone", 16, 56}, {"kettle", -170, 0}, {"fridge", -70, 80},
    {"plant", 160, 0},     {"sofa", 50, -150},    {"table2", 50, -90}, {"tv", 55, -15},
};

const Strip* find(const std::vector<Strip>& strips, const std::string& name) {
  for (const Strip& s : strips)
    if (s.name == name) return &s;
  return nullptr;
}

// Draws cell `cell` of the strip with its top-left at (x, y), scaled by s.
void draw_scaled(plat::Canvas& dst, const Strip& st, int cell, float x, float y, float s) {
  // A texel of the cell, or transparent outside it.
  auto texel = [&](int u, int v) {
    if (u < 0 || v < 0 || u >= st.cw || v >= st.ch) return kMask;
    return st.canvas.pixel(cell * st.cw + u, v);
  };
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  int x1 = int(std::ceil(x + st.cw * s)), y1 = int(std::ceil(y + st.ch * s));
  for (int j = std::max(y0, 0); j < std::min(y1, dst.height()); ++j)
    for (int i = std::max(x0, 0); i < std::min(x1, dst.width()); ++i) {
      double u = (i + 0.5 - x) / s - 0.5, v = (j + 0.5 - y) / s - 0.5;
      int iu = int(std::floor(u)), iv = int(std::floor(v));
      double fu = u - iu, fv = v - iv;
      double a = 0, r = 0, g = 0, b = 0;
      for (int k = 0; k < 4; ++k) {
        int tu = iu + (k & 1), tv = iv + (k >> 1);
        double wgt = ((k & 1) ? fu : 1 - fu) * ((k >> 1) ? fv : 1 - fv);
        Rgb p = texel(tu, tv);
        if (p == kMask) continue;
        a += wgt;
        r += wgt * ((p >> 16) & 255);
        g += wgt * ((p >> 8) & 255);
        b += wgt * (p & 255);
      }
      if (a < 0.5) continue;
      Rgb c =
          Rgb(std::lround(r / a)) << 16 | Rgb(std::lround(g / a)) << 8 | Rgb(std::lround(b / a));
      dst.pixels()[size_t(j) * dst.width() + i] = c;
    }
}

void save(const plat::Canvas& c, const std::string& dir, const char* name) {
  std::string path = dir + "/" + name;
  if (!write_file(path, encode_bmp(c))) std::fprintf(stderr, "cannot write %s\n", path.c_str());
}

// The apartment at `zoom` with the starting offset, every room's items in
// `state`. Sized to hold the whole plan.
void apartment(const std::vector<Strip>& strips, const std::string& dir, float zoom, int state,
               const char* name) {
  const float vx = 200, vy = 170;
  plat::Canvas c(int(std::ceil(410 * zoom)), int(std::ceil(345 * zoom)));
  c.set_clear_color(10, 12, 16);
  c.cls();
  for (const auto& room : kRooms) {
    std::vector<float> p;
    for (size_t i = 0; i < room.size(); ++i) p.push_back((room[i] + (i % 2 ? vy : vx)) * zoom);
    c.set_color(25, 55, 40);
    c.poly(p.data(), int(p.size()));
  }
  c.set_color(120, 205, 255);
  for (const auto* set : {&kRooms, &kWalls})
    for (const auto& loop : *set) {
      size_t n = loop.size();
      for (size_t i = 0; i < n; i += 2)
        c.line((loop[i] + vx) * zoom, (loop[i + 1] + vy) * zoom, (loop[(i + 2) % n] + vx) * zoom,
               (loop[(i + 3) % n] + vy) * zoom);
    }
  for (const Place& p : kPlaces) {
    const Strip* st = find(strips, p.file);
    if (st) draw_scaled(c, *st, state, (p.x + vx) * zoom, (p.y + vy) * zoom, 0.5f * zoom);
  }
  save(c, dir, name);
}

// Every strip, both cells, at scale s, in rows on the floor colour.
void sheet(const std::vector<Strip>& strips, const std::string& dir, float s, const char* name) {
  const int pad = 10, width = int(std::ceil(800 * std::max(s, 0.5f)));
  int x = pad, y = pad, row_h = 0, total_h = pad;
  struct Spot {
    const Strip* st;
    int x, y;
  };
  std::vector<Spot> spots;
  for (const Strip& st : strips) {
    int w = int(std::ceil(st.cw * s)) * st.cells + pad * (st.cells - 1);
    int h = int(std::ceil(st.ch * s));
    if (x + w > width && x > pad) {
      x = pad;
      y += row_h + pad;
      row_h = 0;
    }
    spots.push_back({&st, x, y});
    x += w + 2 * pad;
    row_h = std::max(row_h, h);
    total_h = y + row_h + pad;
  }
  plat::Canvas c(width, total_h);
  c.set_clear_color(25, 55, 40);
  c.cls();
  for (const Spot& sp : spots)
    for (int i = 0; i < sp.st->cells; ++i)
      draw_scaled(c, *sp.st, i, float(sp.x + i * (std::ceil(sp.st->cw * s) + pad)), float(sp.y), s);
  save(c, dir, name);
}

// The portrait on the status panel, both cells, as the panel shows it.
void panel(const std::vector<Strip>& strips, const std::string& dir) {
  const Strip* me = find(strips, "me");
  if (!me) return;
  plat::Canvas c(240, 160);
  c.set_clear_color(0, 255, 155);
  c.cls();
  draw_scaled(c, *me, 0, 30, 16, 1);
  draw_scaled(c, *me, 1, 140, 16, 1);
  save(c, dir, "panel.bmp");
}

}  // namespace

void write_previews(const std::vector<Strip>& strips, const std::string& dir) {
  sheet(strips, dir, 1.0f, "full.bmp");
  sheet(strips, dir, 0.7f, "scale70.bmp");
  sheet(strips, dir, 0.35f, "scale35.bmp");
  apartment(strips, dir, 1.4f, 0, "plan_start_off.bmp");
  apartment(strips, dir, 1.4f, 1, "plan_start_on.bmp");
  apartment(strips, dir, 0.7f, 0, "plan_half_off.bmp");
  apartment(strips, dir, 0.7f, 1, "plan_half_on.bmp");
  panel(strips, dir);
}

}  // namespace gfx
