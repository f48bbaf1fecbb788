// gfxgen: draws the game's pictures and writes them as BMP files.
//   gfxgen DIR           every picture of the item table (src/state/items.def) into DIR
//   gfxgen --icons DIR   the menu icon, crunchtime-SIZE.png, into DIR (the
//                        web page's two sizes too)
//   gfxgen --sheet FILE  every picture at play scale with its label, as a PNG
// Every strip is two cells side by side: cell 0 is the item at rest, cell 1
// its other state. Output depends on nothing but this code.
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "paint.h"
#include "sheet.h"

namespace gfx {
namespace {

// ---------------------------------------------------------------- palette

namespace pal {
constexpr Tone wood{0x8b5a2b, 0xa97142, 0x5c3a1a};
constexpr Tone wood_top{0xa97142, 0xc48a57, 0x8b5a2b};
constexpr Tone metal{0x9aa3ad, 0xc4cbd3, 0x6b727c};
constexpr Tone metal_dark{0x4a5059, 0x6b727c, 0x2c3038};
constexpr Tone screen_off{0x1b1f24, 0x3a424d, 0x1b1f24};
constexpr Tone screen_on{0x3fa7ff, 0x8fd0ff, 0x2a7fd0};
constexpr Rgb code = 0xb8f5b0;
constexpr Tone white{0xe8e4d8, 0xffffff, 0xb9b3a3};
constexpr Tone blanket{0x3c6ea8, 0x5b8fcc, 0x284d7a};
constexpr Tone skin{0xf1c27d, 0xffdca6, 0xc9955a};
constexpr Tone hair{0x3a7bff, 0x7aa8ff, 0x2150b8};
constexpr Tone hoodie{0xe0a040, 0xf4c470, 0xa8702a};
constexpr Tone jeans = blanket;
constexpr Tone fabric{0x2f7f7a, 0x4fa8a1, 0x1f5753};
constexpr Tone cactus{0x3e8e41, 0x66b866, 0x2a6430};
constexpr Tone cactus_pale{0xc4c463, 0xe4e29a, 0x8e8c3c};  // light enough for the dark floor
constexpr Tone clay{0xc0642f, 0xe08a52, 0x8a4220};
constexpr Tone red{0xc03a2a, 0xe0614d, 0x8a2a1f};
constexpr Tone crust = hoodie;
constexpr Tone cardboard{0xd9bb84, 0xeed6a6, 0xa88a58};
constexpr Tone grey_hair{0xc8c8d0, 0xececf2, 0x94949e};
constexpr Tone cardigan{0x8e5aa8, 0xb07ccc, 0x63407a};
constexpr Tone skirt{0x5e6b8a, 0x7d8bad, 0x434d66};
constexpr Tone lamp{0xffe066, 0xfff4b8, 0xd4b030};
constexpr Tone flower{0xff7aa8, 0xffb3cc, 0xc8507a};
constexpr Rgb soil = 0x3b2a1e;
constexpr Rgb glint = 0xffffff;
}  // namespace pal

// ---------------------------------------------------------------- people

enum class Eyes { open, closed, down };

void eyes(Cell& c, int cx, int y, Eyes e) {
  switch (e) {
    case Eyes::open:
      c.rect_fill(cx - 7, y, 3, 5, kInk);
      c.rect_fill(cx + 4, y, 3, 5, kInk);
      c.dot(cx - 6, y + 1, pal::glint);
      c.dot(cx + 5, y + 1, pal::glint);
      break;
    case Eyes::closed:
      c.rect_fill(cx - 8, y + 3, 5, 1, kInk);
      c.rect_fill(cx + 3, y + 3, 5, 1, kInk);
      c.dot(cx - 8, y + 2, kInk);
      c.dot(cx + 7, y + 2, kInk);
      break;
    case Eyes::down:
      c.rect_fill(cx - 7, y + 3, 4, 2, kInk);
      c.rect_fill(cx + 3, y + 3, 4, 2, kInk);
      break;
  }
}

enum class Mood { calm, sad, glad };

// The narrator's head, seen from the front and a little above: blue mop
// with spikes, face below the fringe. (cx, hy) is the skull's centre.
void narrator_head(Cell& c, int cx, int hy, Eyes e, Mood mood = Mood::calm) {
  const bool sad = mood == Mood::sad;
  Mask back = c.circle(cx, hy, 19) |
              c.poly({cx - 16., hy - 6., cx - 13., hy - 26., cx - 4., hy - 15.}) |
              c.poly({cx - 7., hy - 16., cx + 1., hy - 29., cx + 6., hy - 16.}) |
              c.poly({cx + 3., hy - 15., cx + 15., hy - 24., cx + 16., hy - 6.}) |
              c.poly({cx - 17., hy - 2., cx - 24., hy + 4., cx - 18., hy + 8.}) |
              c.poly({cx + 17., hy - 2., cx + 24., hy + 3., cx + 18., hy + 8.});
  Mask fringe = c.poly({cx - 17., hy - 4., cx + 17., hy - 4., cx + 16., hy + 5., cx + 11.,
                        hy + 1.,  cx + 7., hy + 7.,  cx + 2., hy + 1.,  cx - 3., hy + 7.,
                        cx - 8.,  hy + 1., cx - 13., hy + 6., cx - 17., hy + 2.});
  int fy = sad ? 4 : 0;  // looking down shows more hair, less face
  // only below the fringe's top, so no sliver of face shows above it
  Mask face = (c.ellipse(cx, hy + 8 + fy, 14.5, 13 - fy) - fringe.shifted(0, fy)) &
              c.rect(cx - 20, hy + fy, 40, 40);
  c.part(back | fringe.shifted(0, fy), pal::hair);
  c.part(face, pal::skin);
  eyes(c, cx, hy + 9 + fy, sad ? Eyes::down : e);
  switch (mood) {
    case Mood::calm:
      c.rect_fill(cx - 2, hy + 17, 5, 1, kInk);
      break;
    case Mood::sad:
      c.rect_fill(cx - 2, hy + 17 + fy, 5, 1, kInk);
      c.dot(cx - 3, hy + 18 + fy, kInk);
      c.dot(cx + 3, hy + 18 + fy, kInk);
      break;
    case Mood::glad:
      c.rect_fill(cx - 3, hy + 16, 7, 3, kInk);
      c.rect_fill(cx - 2, hy + 16, 5, 1, pal::glint);
      break;
  }
}

// Arm from the shoulder through the given points; a hand at the end.
void arm(Cell& c, std::initializer_list<double> path, const Tone& sleeve, double r = 5) {
  std::vector<double> p(path);
  c.part(c.stroke(path, r), sleeve, {1, 1, 1});
  c.part(c.circle(p[p.size() - 2], p[p.size() - 1], r - 0.5), pal::skin, {1, 1, 1});
}

enum class Pose { stand, slump, wave_up, wave_out };

// The narrator on his feet, three-quarter view from above and the front.
// `top` is the top of the hair spikes; the feet end about 102 lower.
void narrator_standing(Cell& c, int cx, int top, Pose pose) {
  bool slump = pose == Pose::slump;
  int sy = top + (slump ? 46 : 42);  // shoulder line
  int hip = top + 74;
  for (int s : {-1, 1}) {
    c.part(c.stroke({cx + s * 7., double(hip), cx + s * 7., hip + 20.}, 6), pal::jeans);
    c.part(c.ellipse(cx + s * 8., hip + 25., 7.5, 4.5), pal::white, {1, 1, 1});
  }
  double half = slump ? 14 : 16;
  Mask torso = c.rrect(cx - half, sy, 2 * half, hip + 4 - sy, 9);
  c.part(torso, pal::hoodie);
  c.rect_fill(cx - 8, hip - 12, 17, 1, pal::hoodie.dark);  // pocket
  c.rect_fill(cx - 4, sy + 4, 1, 9, pal::white.base);      // hood strings
  c.rect_fill(cx + 4, sy + 4, 1, 9, pal::white.base);
  double l = cx - half + 1, r = cx + half - 1;
  switch (pose) {
    case Pose::stand:
      arm(c, {l, sy + 6., l - 4, sy + 28.}, pal::hoodie);
      arm(c, {r, sy + 6., r + 4, sy + 28.}, pal::hoodie);
      break;
    case Pose::slump:
      arm(c, {l, sy + 6., l - 1, sy + 30.}, pal::hoodie);
      arm(c, {r, sy + 6., r + 1, sy + 30.}, pal::hoodie);
      break;
    case Pose::wave_up:
      arm(c, {l, sy + 6., l - 4, sy + 28.}, pal::hoodie);
      arm(c, {r, sy + 6., r + 12, sy - 4., r + 16, sy - 22.}, pal::hoodie);
      break;
    case Pose::wave_out:
      arm(c, {l, sy + 6., l - 4, sy + 28.}, pal::hoodie);
      arm(c, {r, sy + 6., r + 14, sy - 2., r + 28, sy - 14.}, pal::hoodie);
      break;
  }
  Mood mood = slump ? Mood::sad : pose == Pose::stand ? Mood::calm : Mood::glad;
  narrator_head(c, cx, top + (slump ? 30 : 22), Eyes::open, mood);
}

// Mom: grey bun, glasses, cardigan over a blouse, skirt.
void mom_head(Cell& c, int cx, int hy) {
  Mask back = c.circle(cx, hy, 18) | c.circle(cx, hy - 19, 8.5);
  Mask fringe = c.poly({cx - 17., hy - 8., cx + 17., hy - 8., cx + 16., hy + 3., cx + 6., hy - 1.,
                        cx - 6., hy + 1., cx - 16., hy + 4.});
  c.part(back | fringe, pal::grey_hair);
  c.part((c.ellipse(cx, hy + 7, 14.5, 13) - fringe) & c.rect(cx - 20, hy - 3, 40, 40), pal::skin);
  // glasses
  for (int s : {-1, 1}) {
    int gx = cx + (s < 0 ? -10 : 3);
    c.rect_fill(gx, hy + 6, 7, 1, kInk);
    c.rect_fill(gx, hy + 12, 7, 1, kInk);
    c.rect_fill(gx, hy + 6, 1, 7, kInk);
    c.rect_fill(gx + 6, hy + 6, 1, 7, kInk);
    c.rect_fill(gx + 3, hy + 9, 2, 2, kInk);
  }
  c.rect_fill(cx - 3, hy + 9, 6, 1, kInk);
  c.rect_fill(cx - 2, hy + 17, 5, 1, pal::red.dark);
  c.dot(cx - 3, hy + 16, pal::red.dark);
  c.dot(cx + 3, hy + 16, pal::red.dark);
}

void mom_torso(Cell& c, int cx, int sy, int h) {
  c.part(c.rrect(cx - 17, sy, 34, h, 9), pal::cardigan);
  c.part(c.poly({cx - 5., sy + 1., cx + 5., sy + 1., cx + 2., sy + h - 3., cx - 2., sy + h - 3.}),
         pal::white, {1, 1, 0});
  for (int k = 0; k < 3; ++k) c.rect_fill(cx - 8, sy + 8 + k * 8, 2, 2, pal::cardigan.dark);
}

// ---------------------------------------------------------------- pictures

// Status panel portrait: head and shoulders, unscaled on a bright panel.
void draw_me(Cell& c, int state) {
  const int cx = 32;
  // shoulders and chest in the hoodie
  Mask body = c.rrect(2, 84, 60, 60, 16);
  c.part(body, pal::hoodie);
  c.part(c.poly({20., 84., 44., 84., 38., 98., 26., 98.}), pal::hoodie, {1, 1, 0});  // hood rim
  c.part(c.rrect(26, 86, 12, 10, 4), pal::skin, {1, 0, 1});                          // neck
  c.rect_fill(25, 98, 2, 16, pal::white.base);
  c.rect_fill(37, 98, 2, 16, pal::white.base);
  c.part(c.circle(26, 115, 2.5), pal::white, {1, 0, 0});
  c.part(c.circle(38, 115, 2.5), pal::white, {1, 0, 0});
  // big head for the panel
  const int hy = 48;
  Mask back = c.circle(cx, hy, 27) | c.poly({7., 44., 12., 12., 22., 26.}) |
              c.poly({18., 24., 30., 4., 38., 22.}) | c.poly({33., 22., 50., 8., 52., 32.}) |
              c.poly({50., 36., 62., 42., 55., 56.}) | c.poly({12., 40., 2., 48., 9., 58.});
  Mask fringe = c.poly({6.,  40., 58., 40., 57., 54., 50., 46., 44., 56.,
                        37., 46., 30., 55., 23., 46., 16., 55., 8.,  48.});
  Mask face = c.ellipse(cx, 62, 22, 20) - fringe;
  c.part(back | fringe, pal::hair, {1, 3, 3});
  c.part(c.ellipse(9, 64, 4, 6) | c.ellipse(55, 64, 4, 6), pal::skin, {1, 1, 1});  // ears
  c.part(face, pal::skin, {1, 2, 3});
  for (int ex : {19, 39}) {
    c.part(c.ellipse(ex + 3, 63, 5, 5.5), pal::white, {1, 0, 0});
    c.rect_fill(ex + 2, 61, 3, 5, kInk);
    c.dot(ex + 3, 62, pal::glint);
    if (state == 1) {
      // mid-blink: the lids half down over the pupils, so he looks
      // sleepy-eyed for a moment rather than asleep
      c.fill(c.ellipse(ex + 3, 63, 6, 6.5) & c.rect(ex - 4, 56, 16, 7), pal::skin.base);
      c.rect_fill(ex - 2, 62, 11, 2, kInk);
      c.dot(ex - 2, 61, kInk);
      c.dot(ex + 8, 61, kInk);
    }
  }
  c.rect_fill(18, 56, 8, 2, pal::hair.dark);  // brows
  c.rect_fill(38, 56, 8, 2, pal::hair.dark);
  c.rect_fill(27, 74, 10, 2, kInk);  // a tired half smile
  c.dot(37, 73, kInk);
  c.part(c.ellipse(cx, 69, 2.5, 2), pal::skin, {0, 0, 1});  // nose
}

void draw_me2(Cell& c, int state) {
  narrator_standing(c, 27, 6, state ? Pose::slump : Pose::stand);
  if (state) {
    // a small rain cloud: hurt self esteem
    Mask cloud =
        c.circle(18, 10, 6) | c.circle(28, 7, 7.5) | c.circle(38, 10, 6) | c.rrect(13, 9, 30, 8, 4);
    c.part(cloud, pal::metal, {1, 1, 2});
    for (int k = 0; k < 3; ++k)
      c.part(c.stroke({17. + k * 10, 20., 15. + k * 10, 24.}, 1), pal::screen_on, {0, 0, 0});
  }
}

void draw_me3(Cell& c, int state) {
  narrator_standing(c, 32, 6, state ? Pose::wave_out : Pose::wave_up);
}

// Desk from above with the monitor facing the chair.
void draw_table(Cell& c, int state) {
  // legs, front edge and top
  c.part(c.rect(6, 100, 12, 20) | c.rect(170, 100, 12, 20), pal::wood, {1, 1, 1});
  c.part(c.rrect(2, 94, 184, 16, 3), pal::wood, {1, 1, 2});
  Mask top = c.rrect(2, 16, 184, 84, 4);
  c.part(top, pal::wood_top, {1, 2, 2});
  for (int y : {36, 58, 80}) c.rect_fill(8, y, 174, 1, pal::wood_top.dark);  // grain
  // papers and the mug
  c.part(c.rect(14, 26, 34, 26), pal::white, {1, 1, 1});
  c.part(c.rect(20, 22, 34, 26), pal::white, {1, 1, 1});
  for (int k = 0; k < 4; ++k) c.rect_fill(25, 28 + k * 5, 22 - (k % 2) * 6, 1, pal::metal.dark);
  c.part(c.rrect(174, 52, 9, 14, 4), pal::red, {1, 0, 0});  // handle
  c.part(c.rrect(160, 44, 20, 26, 5), pal::red);
  c.part(c.ellipse(170, 49, 8, 3.5), pal::wood, {1, 0, 0});  // coffee
  // keyboard and mouse
  c.part(c.rrect(62, 72, 80, 20, 3), pal::metal, {1, 1, 2});
  for (int row = 0; row < 3; ++row)
    for (int k = 0; k < 12; ++k)
      c.rect_fill(66 + k * 6 + (row % 2) * 2, 75 + row * 5, 4, 3, pal::metal.light);
  c.rect_fill(80, 86, 40, 3, pal::metal.light);  // space bar
  c.part(c.ellipse(156, 84, 6, 8), pal::metal, {1, 1, 1});
  // monitor: stand, then the screen standing up from the desk's back
  c.part(c.ellipse(104, 66, 18, 6), pal::metal_dark, {1, 1, 1});
  c.part(c.rect(98, 50, 12, 16), pal::metal_dark, {1, 1, 1});
  Mask monitor = c.rrect(50, 2, 108, 56, 4);
  if (state) c.part(monitor.grown(3) - c.rect(0, 50, 188, 20), pal::screen_on, {0, 0, 0});  // glow
  c.part(monitor, pal::metal_dark, {1, 1, 2});
  Mask screen = c.rect(56, 7, 96, 44);
  if (state == 0) {
    c.part(screen, pal::screen_off, {1, 0, 0});
    c.fill(c.poly({120., 8., 130., 8., 108., 50., 98., 50.}), 0x262b33);  // glass sheen
  } else {
    c.part(screen, pal::screen_on, {1, 0, 0});
    static const int kLines[][2] = {{0, 40}, {6, 52}, {6, 30}, {12, 44}, {6, 22}, {0, 14}};
    for (int k = 0; k < 6; ++k)
      c.rect_fill(62 + kLines[k][0], 11 + k * 7, kLines[k][1], 3, pal::code);
    c.rect_fill(62, 53 - 8, 4, 3, pal::white.light);  // cursor
  }
}

// Office chair from above: star base, seat, armrests, backrest at the
// bottom (it faces the desk above it).
void chair_base(Cell& c) {
  const double cx = 64, cy = 64;
  // five legs, one pointing back under the backrest, none into the desk
  static const double kLegs[5][2] = {
      {0, 1}, {0.951, 0.309}, {0.588, -0.809}, {-0.588, -0.809}, {-0.951, 0.309}};
  for (const auto& d : kLegs) {
    c.part(c.stroke({cx, cy, cx + d[0] * 52, cy + d[1] * 52}, 4.5), pal::metal_dark, {1, 1, 1});
    c.part(c.circle(cx + d[0] * 54, cy + d[1] * 54, 6), pal::metal_dark, {1, 1, 1});
  }
}

void draw_chair(Cell& c, int state) {
  chair_base(c);
  c.part(c.rrect(30, 26, 68, 66, 18), pal::red, {1, 3, 3});
  c.part(c.rrect(24, 44, 10, 40, 5) | c.rrect(94, 44, 10, 40, 5), pal::metal_dark, {1, 1, 1});
  if (state == 0) {
    c.part(c.rrect(30, 90, 68, 22, 10), pal::red, {1, 2, 3});
    return;
  }
  // the narrator seated, seen from behind, hands on the keyboard
  c.part(c.ellipse(64, 80, 32, 18), pal::hoodie, {1, 2, 3});
  arm(c, {38., 74., 30., 50., 46., 16.}, pal::hoodie, 6.5);
  arm(c, {90., 74., 98., 50., 82., 16.}, pal::hoodie, 6.5);
  c.part(c.rrect(30, 90, 68, 22, 10), pal::red, {1, 2, 3});
  c.part(c.ellipse(64, 92, 13, 6), pal::hoodie, {1, 1, 1});  // hood
  Mask head = c.circle(64, 70, 17) | c.poly({50., 74., 56., 92., 62., 80.}) |
              c.poly({78., 74., 72., 92., 66., 80.}) | c.poly({58., 80., 64., 94., 70., 80.}) |
              c.poly({48., 62., 40., 54., 52., 58.}) | c.poly({80., 62., 88., 54., 76., 58.}) |
              c.poly({56., 56., 58., 46., 64., 54.});
  c.part(c.ellipse(46, 68, 4, 6) | c.ellipse(82, 68, 4, 6), pal::skin, {1, 1, 1});  // ears
  c.part(head, pal::hair, {1, 3, 3});
}

void z_mark(Cell& c, double x, double y, double s) {
  double r = s / 7 + 1;
  c.part(c.stroke({x, y, x + s, y, x, y + s, x + s, y + s}, r + 1), Tone{kInk, kInk, kInk},
         {0, 0, 0});
  c.part(c.stroke({x, y, x + s, y, x, y + s, x + s, y + s}, r), pal::white, {0, 0, 0});
}

// Bed from above, headboard on the left.
void draw_bed(Cell& c, int state) {
  c.part(c.rrect(4, 104, 376, 20, 4), pal::wood, {1, 1, 2});  // side of the frame
  c.part(c.rrect(4, 8, 376, 104, 6), pal::wood, {1, 2, 2});
  c.part(c.rrect(2, 2, 20, 124, 6), pal::wood, {1, 2, 3});  // headboard
  c.part(c.rrect(22, 12, 352, 94, 8), pal::white);          // mattress
  if (state == 0) {
    c.part(c.rrect(30, 22, 70, 74, 16), pal::white, {1, 3, 3});  // pillow
    c.rect_fill(44, 58, 40, 1, pal::white.dark);
    Mask blanket = c.rrect(150, 8, 226, 104, 8);
    c.part(blanket, pal::blanket, {1, 2, 3});
    c.part(c.rrect(150, 8, 34, 104, 6), pal::blanket, {1, 3, 2});  // folded back
    c.part(c.rrect(124, 14, 28, 92, 4), pal::white, {1, 1, 2});    // sheet turned down
    for (int x : {230, 290, 350}) c.rect_fill(x, 12, 2, 96, pal::blanket.dark);  // quilting
    return;
  }
  // asleep, tucked in to the chin: as the picture books draw it, his face
  // looks up out of the pillow, the blanket with his shape runs on
  c.part(c.rrect(24, 14, 96, 100, 20), pal::white, {1, 3, 3});  // pillow
  Mask blanket = c.rrect(112, 8, 264, 104, 10);
  c.part(blanket, pal::blanket, {2, 2, 3});
  Mask body = c.ellipse(186, 59, 64, 40) | c.rrect(220, 36, 110, 46, 22) | c.circle(338, 46, 12) |
              c.circle(338, 72, 12);
  c.part(body, pal::blanket, {1, 3, 3});  // the shape of him under it
  for (int x : {290, 350}) c.rect_fill(x, 12, 2, 96, pal::blanket.dark);  // quilting
  c.part(c.rrect(106, 10, 24, 100, 6), pal::white, {2, 2, 2});            // sheet turned down
  const double k = 1.45, side = 64 * k;
  Strip head("head", int(side), int(side), 1);
  Cell hc(head.canvas, 0, 0, int(side), int(side), k, 0, 0);
  narrator_head(hc, 32, 34, Eyes::closed);
  hc.part(hc.ellipse(32.5, 50.5, 2.5, 2), Tone{kInk, kInk, kInk}, {0, 0, 0});  // snoring mouth
  hc.fill(hc.ellipse(20, 47, 3, 1.5) | hc.ellipse(45, 47, 3, 1.5), 0xf0a070);  // warm cheeks
  for (int y = 0; y < hc.height(); ++y)
    for (int x = 0; x < hc.width(); ++x)
      if (Rgb p = hc.at(x, y); p != kMask) c.dot(22 + x, 12 + y, p);
  z_mark(c, 150, 26, 16);
  z_mark(c, 178, 12, 22);
  z_mark(c, 214, 2, 30);
}

// Wall intercom on the hall's right wall (right side of the cell): a dark
// handset hung on its white plate, a curly cord, a speaker grille, the
// door button and the call lamp.
void draw_doorphone(Cell& c, int state) {
  const Style bold{2, 2, 3};
  c.part(c.rrect(44, 8, 78, 112, 9), pal::white, bold);            // the plate on the wall
  c.part(c.rrect(90, 46, 24, 22, 4), pal::metal_dark, {1, 1, 1});  // speaker grille
  for (int k = 0; k < 4; ++k) c.rect_fill(93, 50 + k * 4, 18, 2, pal::screen_off.base);
  // door button with a key
  c.part(c.circle(102, 90, 10), pal::cactus, {2, 2, 2});
  c.part(c.circle(99, 90, 3.5), pal::white, {1, 0, 0});
  c.rect_fill(102, 89, 7, 3, pal::white.base);
  c.rect_fill(106, 92, 2, 2, pal::white.base);
  // the curly cord from the handset's foot
  c.part(c.stroke({65., 100., 58., 105., 68., 108., 58., 111., 68., 114., 60., 117.}, 1.6),
         pal::metal_dark, {1, 0, 0});
  // the handset on its hook: ear cup, grip, mouth cup
  Mask handset =
      c.rrect(50, 14, 30, 20, 8) | c.rrect(57, 26, 16, 66, 6) | c.rrect(50, 82, 30, 20, 8);
  c.part(handset, pal::metal_dark, bold);
  for (int k = 0; k < 3; ++k) c.rect_fill(57, 19 + k * 4, 16, 2, kInk);  // earpiece holes
  c.rect_fill(61, 34, 2, 46, pal::metal_dark.light);                     // shine on the grip
  if (state == 0) {
    c.part(c.circle(102, 26, 6), pal::red, {1, 1, 1});  // call lamp, off
    c.fill(c.circle(102, 26, 3), pal::red.dark);
    return;
  }
  // lit: the lamp glows and rings
  c.part(c.circle(102, 26, 8), pal::lamp, {1, 2, 0});
  for (int s : {-1, 1}) {
    double x = 102 + s * 16;
    c.part(c.stroke({x, 16., x + s * 4, 26., x, 36.}, 2.5), pal::lamp, {1, 0, 0});
  }
}

void draw_mom(Cell& c, int state) {
  const int cx = 60, top = 12, sy = top + 42;
  for (int s : {-1, 1}) {
    c.part(c.stroke({cx + s * 6., sy + 44., cx + s * 6., sy + 54.}, 4), pal::skin, {1, 1, 1});
    c.part(c.ellipse(cx + s * 7., sy + 58., 7, 4.5), pal::wood, {1, 1, 1});
  }
  c.part(c.poly({cx - 15., sy + 26., cx + 15., sy + 26., cx + 20., sy + 48., cx - 20., sy + 48.}),
         pal::skirt);
  mom_torso(c, cx, sy, 32);
  if (state == 0) {  // hands folded in front
    c.part(c.stroke({cx - 16., sy + 6., cx - 16., sy + 22., cx - 4., sy + 26.}, 5), pal::cardigan,
           {1, 1, 1});
    c.part(c.stroke({cx + 16., sy + 6., cx + 16., sy + 22., cx + 4., sy + 26.}, 5), pal::cardigan,
           {1, 1, 1});
    c.part(c.ellipse(cx, sy + 27., 7, 4.5), pal::skin, {1, 1, 1});
  } else {  // arms open for a hug
    arm(c, {cx - 16., sy + 6., cx - 30., sy - 2., cx - 40., sy - 12.}, pal::cardigan);
    arm(c, {cx + 16., sy + 6., cx + 30., sy - 2., cx + 40., sy - 12.}, pal::cardigan);
  }
  mom_head(c, cx, top + 22);
}

// Kettle on its electric base, a little from above; spout to the left.
void draw_kettle(Cell& c, int state) {
  c.part(c.ellipse(34, 54, 26, 8), pal::metal_dark, {1, 1, 2});  // base
  c.part(c.stroke({20., 34., 24., 14., 44., 14., 48., 34.}, 3), pal::metal_dark, {1, 1, 1});
  c.part(c.stroke({18., 44., 6., 26.}, 4.5), pal::metal, {1, 1, 2});  // spout
  Mask body = c.poly({12., 50., 56., 50., 50., 30., 18., 30.}) | c.ellipse(34, 31, 16, 7) |
              c.ellipse(34, 49, 22, 6);
  c.part(body, pal::metal, {1, 3, 3});
  c.part(c.ellipse(34, 30, 10, 4), pal::metal, {1, 1, 1});  // lid
  c.part(c.circle(34, 25, 3.5), pal::metal_dark, {1, 1, 0});
  if (state == 0) {
    c.part(c.rrect(28, 55, 12, 5, 2), pal::screen_off, {1, 0, 0});
    return;
  }
  c.part(c.rrect(22, 54, 24, 7, 3), pal::red, {1, 2, 0});  // the red light
  c.rect_fill(25, 56, 3, 1, pal::glint);
  Mask steam = c.circle(7, 17, 6) | c.circle(12, 8, 7) | c.circle(22, 6, 5.5);
  c.part(steam, pal::white, {1, 1, 2});
}

// Tall fridge, a little from above: the top, then the front with the
// freezer on top. Narrow and upright, so it never reads as a cupboard.
void draw_fridge(Cell& c, int state) {
  const double x0 = 26, x1 = 64, top = 1, front = 8, foot = 55;  // front face x0..x1
  const Style bold{2, 2, 3};
  Mask body = c.rrect(x0, top, x1 - x0, foot - top, 4);
  c.part(body, pal::white, bold);
  c.part(c.rect(x0 + 2, top + 2, x1 - x0 - 4, front - top - 2), pal::metal, {0, 1, 1});  // top
  c.part(c.rect(x0 + 3, foot - 6, x1 - x0 - 6, 4), pal::metal_dark, {0, 0, 0});          // vent
  for (double x = x0 + 5; x < x1 - 5; x += 4) c.rect_fill(int(x), int(foot - 5), 2, 2, kInk);
  if (state == 0) {
    c.part(c.rrect(x0 + 2, front, x1 - x0 - 4, 14, 2), pal::white, {1, 1, 2});  // freezer
    c.part(c.rrect(x0 + 2, front + 14, x1 - x0 - 4, foot - front - 20, 2), pal::white, {1, 1, 2});
    // long handles on the opening side
    c.part(c.rrect(x1 - 9, front + 4, 4, 8, 2), pal::metal_dark, {1, 1, 0});
    c.part(c.rrect(x1 - 9, front + 17, 4, 16, 2), pal::metal_dark, {1, 1, 0});
    // magnets and a note
    c.part(c.circle(x0 + 8, front + 21, 3), pal::red, {1, 1, 0});
    c.part(c.rect(x0 + 13, front + 19, 11, 12), pal::lamp, {1, 1, 0});
    c.rect_fill(int(x0 + 15), int(front + 23), 7, 1, pal::metal.dark);
    c.rect_fill(int(x0 + 15), int(front + 26), 5, 1, pal::metal.dark);
    c.part(c.circle(x0 + 18, front + 19, 2), pal::screen_on, {1, 0, 0});
    c.part(c.rrect(x0 + 6, front + 32, 7, 5, 1), pal::cactus, {1, 1, 0});
    return;
  }
  // doors swung open to the right: the lit inside, shelves and food
  c.part(c.rect(x0 + 2, front, x1 - x0 - 4, 14), Tone{0xcfe9ff, 0xffffff, 0x9cc4e4}, {1, 0, 2});
  c.part(c.rect(x0 + 2, front + 14, x1 - x0 - 4, foot - front - 20), pal::lamp, {1, 0, 3});
  c.rect_fill(int(x0 + 4), int(front + 5), 30, 2, pal::white.light);           // ice tray
  c.rect_fill(int(x0 + 3), int(front + 28), x1 - x0 - 6, 2, pal::white.base);  // shelf
  c.part(c.rrect(x0 + 5, front + 16, 7, 12, 1), pal::white, {1, 1, 1});        // milk
  c.rect_fill(int(x0 + 6), int(front + 20), 5, 3, pal::blanket.base);
  c.part(c.circle(x0 + 18, front + 24, 3.5), pal::red, {1, 1, 1});         // tomato
  c.part(c.rrect(x0 + 25, front + 16, 5, 12, 2), pal::cactus, {1, 1, 1});  // bottle
  c.part(c.poly({x0 + 22, front + 40, x0 + 34, front + 40, x0 + 34, front + 33}), pal::hoodie,
         {1, 1, 0});                                                    // cheese
  c.part(c.rrect(x0 + 5, front + 32, 14, 8, 2), pal::clay, {1, 1, 1});  // leftovers
  // the doors, seen edge-on from the hinge side
  c.part(c.poly({x1 - 1, top + 1., x1 + 22, top + 7., x1 + 22, front + 18., x1 - 1, front + 13.}),
         pal::white, {2, 1, 2});
  c.part(c.poly({x1 - 1, front + 14., x1 + 22, front + 20., x1 + 22, foot + 0., x1 - 1, foot - 4.}),
         pal::white, {2, 1, 2});
  for (double y : {front + 27., front + 36.}) {  // door shelves with bottles
    c.rect_fill(int(x1 + 3), int(y), 16, 2, pal::white.dark);
    c.part(c.rrect(x1 + 5, y - 7, 4, 7, 1), pal::red, {1, 0, 0});
    c.part(c.rrect(x1 + 11, y - 8, 4, 8, 1), pal::screen_on, {1, 0, 0});
  }
}

// Spines: pale ticks standing out of both sides of a column, so the
// outline itself looks prickly.
void spines(Cell& c, double xl, double xr, double y0, double y1) {
  for (double y = y0; y <= y1; y += 4) {
    c.rect_fill(int(xl) - 2, int(y), 2, 1, 0xfff6d0);
    c.rect_fill(int(xr) + 1, int(y) + 2, 2, 1, 0xfff6d0);
  }
}

// Jerry: a cactus with two arms in a clay pot, filling the cell. Cell 0
// wilted (pale, leaning, arms gone limp), cell 1 upright and green with a
// flower.
void draw_plant(Cell& c, int state) {
  const Style bold{2, 1, 2};
  if (state == 0) {
    const Tone pale = pal::cactus_pale;
    c.part(c.stroke({13., 33., 6., 32., 4., 24., 1., 21.}, 3.5), pale, bold);
    c.part(c.stroke({23., 28., 30., 27., 32., 19., 35., 17.}, 3.5), pale, bold);
    c.part(c.stroke({18., 44., 18., 22., 20., 14., 25., 10.}, 6), pale, bold);
    c.rect_fill(16, 22, 1, 20, pale.dark);  // ribs
    c.rect_fill(20, 24, 1, 18, pale.dark);
    c.fill(c.circle(25, 10, 2), 0x8a5a2b);  // a brown tip
    spines(c, 12, 24, 24, 40);
  } else {
    c.part(c.stroke({13., 33., 5., 33., 5., 19.}, 4), pal::cactus, bold);
    c.part(c.stroke({23., 27., 31., 27., 31., 13.}, 4), pal::cactus, bold);
    c.part(c.stroke({18., 44., 18., 11.}, 6.5), pal::cactus, bold);
    c.rect_fill(16, 13, 1, 30, pal::cactus.dark);  // ribs
    c.rect_fill(20, 13, 1, 30, pal::cactus.dark);
    spines(c, 12, 24, 14, 40);
    c.part(c.circle(18, 7, 4.5) | c.circle(13, 9, 3) | c.circle(23, 9, 3), pal::flower, {1, 1, 1});
    c.part(c.circle(18, 8, 1.8), pal::lamp, {0, 0, 0});
  }
  c.part(c.poly({5., 45., 31., 45., 28., 60., 8., 60.}), pal::clay, bold);
  c.part(c.rrect(2, 40, 32, 8, 2), pal::clay, {2, 1, 1});  // rim
  c.rect_fill(5, 42, 26, 2, pal::soil);
}

// Sofa against the wall, seat facing down towards the TV.
void draw_sofa(Cell& c, int state) {
  c.part(c.rrect(4, 4, 190, 46, 12), pal::fabric, {1, 3, 3});   // backrest
  c.part(c.rrect(20, 40, 158, 74, 6), pal::fabric, {1, 2, 3});  // seat base
  for (int k = 0; k < 3; ++k)
    c.part(c.rrect(30 + k * 46, 44, 46, 52, 8), pal::fabric, {1, 3, 3});  // cushions
  c.part(c.rrect(4, 30, 28, 86, 10) | c.rrect(166, 30, 28, 86, 10), pal::fabric, {1, 3, 3});
  if (state == 0) {
    c.part(c.rrect(36, 16, 30, 28, 8), pal::hoodie, {1, 2, 2});  // throw pillows
    c.part(c.rrect(132, 16, 30, 28, 8), pal::hoodie, {1, 2, 2});
    return;
  }
  // Mom seated in the middle, hands on her lap
  const int cx = 99, dy = 5;  // low enough that her bun stays in the picture
  for (int s : {-1, 1}) {
    c.part(c.stroke({cx + s * 8., 92. + dy, cx + s * 8., 104. + dy}, 4), pal::skin, {1, 1, 1});
    c.part(c.ellipse(cx + s * 9., 108. + dy, 7, 4.5), pal::wood, {1, 1, 1});
  }
  c.part(c.rrect(cx - 21, 68 + dy, 42, 28, 9), pal::skirt);  // lap
  mom_torso(c, cx, 42 + dy, 30);
  c.part(c.stroke({cx - 17., 48. + dy, cx - 19., 66. + dy, cx - 6., 76. + dy}, 5), pal::cardigan,
         {1, 1, 1});
  c.part(c.stroke({cx + 17., 48. + dy, cx + 19., 66. + dy, cx + 6., 76. + dy}, 5), pal::cardigan,
         {1, 1, 1});
  c.part(c.ellipse(cx, 77 + dy, 7, 4.5), pal::skin, {1, 1, 1});
  mom_head(c, cx, 22 + dy);
  c.part(c.rrect(132, 16, 30, 28, 8), pal::hoodie, {1, 2, 2});
}

// Low living-room table; cell 1 holds an open pizza box.
void draw_table2(Cell& c, int state) {
  c.part(c.rect(16, 96, 10, 16) | c.rect(172, 96, 10, 16), pal::wood, {1, 1, 1});
  c.part(c.rrect(8, 84, 182, 16, 4), pal::wood, {1, 1, 2});
  Mask top = c.rrect(8, 18, 182, 72, 6);
  c.part(top, pal::wood_top, {1, 2, 2});
  for (int y : {38, 60}) c.rect_fill(14, y, 170, 1, pal::wood_top.dark);
  if (state == 0) {
    c.part(c.rrect(24, 28, 30, 20, 3), pal::blanket, {1, 1, 1});  // a magazine
    c.rect_fill(28, 33, 18, 2, pal::white.base);
    return;
  }
  // open box: lid standing up behind, pizza in the base
  c.part(c.poly({58., 4., 140., 4., 146., 30., 52., 30.}), pal::cardboard, {1, 2, 2});
  c.fill(c.poly({64., 9., 134., 9., 138., 26., 60., 26.}), pal::cardboard.light);
  c.part(c.rect(52, 28, 94, 60), pal::cardboard, {1, 2, 3});
  // centred on a pixel so the cuts come out one pixel wide
  const double px = 99.5, py = 58.5;
  Mask pizza = c.circle(px, py, 26);
  Mask gone = c.poly({px, py, px + 32, py, px + 32, py + 32});  // one slice eaten
  c.part(pizza - gone, pal::crust, {1, 2, 2});
  c.part(c.circle(px, py, 21) - gone.grown(2), Tone{0xd85a32, 0xe8803e, 0xb04a2a}, {0, 0, 0});
  c.fill(c.circle(px, py, 19) - gone.grown(3), pal::hoodie.light);  // cheese
  for (auto [x, y] : {std::pair{-10, -10}, {4, -14}, {-13, 4}, {-4, 12}, {12, -5}})
    c.part(c.circle(px + x, py + y, 3.5), pal::red, {1, 1, 0});
  // cuts between the slices
  Mask cuts = c.stroke({px - 26, py, px + 26, py}, 0.5) |
              c.stroke({px, py - 26, px, py + 26}, 0.5) |
              c.stroke({px - 19, py - 19, px + 19, py + 19}, 0.5) |
              c.stroke({px - 19, py + 19, px + 19, py - 19}, 0.5);
  c.fill(cuts & (pizza - gone).grown(0) & c.circle(px, py, 25), pal::crust.dark);
}

// TV on a low cabinet, screen towards the viewer.
void draw_tv(Cell& c, int state) {
  c.part(c.rrect(10, 70, 178, 44, 4), pal::wood, {1, 2, 3});  // cabinet
  c.part(c.rect(10, 70, 178, 10), pal::wood_top, {1, 1, 0});
  c.part(c.rrect(20, 84, 76, 24, 2) | c.rrect(102, 84, 76, 24, 2), pal::wood, {1, 1, 2});
  c.rect_fill(88, 94, 4, 4, pal::metal.light);
  c.rect_fill(106, 94, 4, 4, pal::metal.light);
  c.part(c.rrect(80, 64, 38, 10, 2), pal::metal_dark, {1, 1, 1});  // foot
  c.part(c.rrect(22, 2, 154, 68, 4), pal::metal_dark, {1, 1, 2});  // frame
  Mask screen = c.rect(28, 7, 142, 56);
  if (state == 0) {
    c.part(screen, pal::screen_off, {1, 0, 0});
    c.fill(c.poly({110., 8., 124., 8., 96., 62., 82., 62.}), 0x262b33);
    c.fill(c.poly({130., 8., 136., 8., 108., 62., 102., 62.}), 0x262b33);
    c.rect_fill(160, 65, 3, 2, pal::red.dark);  // standby
    return;
  }
  // a sunny cartoon on the screen
  c.part(screen, pal::screen_on, {1, 0, 0});
  c.fill(screen & c.ellipse(60, 74, 60, 30), pal::cactus.light);
  c.fill(screen & c.ellipse(140, 78, 56, 28), pal::cactus.base);
  c.part(c.circle(136, 24, 9), pal::lamp, {0, 0, 0});
  c.part(c.ellipse(54, 20, 14, 5) | c.ellipse(66, 17, 9, 5), pal::white, {0, 0, 0});
  c.rect_fill(160, 65, 3, 2, pal::cactus.light);
}

// The pointer's hit shape: the tip is the top-left pixel.
void draw_cursor(Cell& c, int) {
  static const char* kRows[] = {
      "#.......", "##......", "#o#.....", "#oo#....",
      "#ooo#...", "#o###...", "##......", "#.......",
  };
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      char ch = kRows[y][x];
      if (ch != '.') c.dot(x, y, ch == '#' ? kInk : pal::glint);
    }
}

// ---------------------------------------------------------------- table

struct Picture {
  const char* name;
  int w, h, cells;
  void (*draw)(Cell&, int);
};

// The game's item table names each picture's file, cell size and routine.
const Picture kPictures[] = {
#define PICTURE(global, file, w, h, cells, draw) {file, w, h, cells, draw},
#define ITEM(global, file, w, h, x, y, room, label, action, clicklabel, enabled, draw) \
  {file, w, h, 2, draw},
#include "state/items.def"
#undef PICTURE
#undef ITEM
};

// ---------------------------------------------------------------- icon

// The menu icon is the portrait's head and shoulders on a clear square. It
// is drawn from the portrait's art at the largest size, and the smaller
// sizes average its pixels, so they keep the outline and the eyes.
constexpr int kIconSizes[] = {128, 64, 32};
constexpr double kIconArtX = -14, kIconArtY = 4, kIconArtSide = 92;  // art square

// 0xAARRGGBB pixels of the largest icon.
std::vector<uint32_t> draw_icon(int side) {
  draw::Canvas canvas(side, side);
  canvas.set_clear_color(0xFF, 0x00, 0xFF);
  canvas.cls();
  Cell cell(canvas, 0, 0, side, side, side / kIconArtSide, kIconArtX, kIconArtY);
  draw_me(cell, 0);
  std::vector<uint32_t> argb(size_t(side) * side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      Rgb p = canvas.pixel(x, y);
      argb[size_t(y) * side + x] = p == kMask ? 0 : 0xFF000000 | p;
    }
  return argb;
}

// Each pixel of the result averages a k x k block, weighted by alpha so
// that the clear pixels lend no colour to the edge.
std::vector<uint32_t> shrink(const std::vector<uint32_t>& src, int side, int k) {
  const int out = side / k;
  std::vector<uint32_t> dst(size_t(out) * out);
  for (int y = 0; y < out; ++y)
    for (int x = 0; x < out; ++x) {
      uint32_t sum[4] = {};  // alpha-weighted r, g, b, then alpha
      for (int v = 0; v < k; ++v)
        for (int u = 0; u < k; ++u) {
          uint32_t p = src[size_t(y * k + v) * side + x * k + u], a = p >> 24;
          for (int c = 0; c < 3; ++c) sum[c] += ((p >> (16 - 8 * c)) & 0xFF) * a;
          sum[3] += a;
        }
      uint32_t px = (sum[3] + k * k / 2) / (k * k) << 24;
      if (sum[3] > 0)
        for (int c = 0; c < 3; ++c) px |= (sum[c] + sum[3] / 2) / sum[3] << (16 - 8 * c);
      dst[size_t(y) * out + x] = px;
    }
  return dst;
}

// The web page's icons, from art drawn at a size both divide.
constexpr int kWebIconSizes[] = {512, 192};
constexpr int kWebIconArt = 1536;

int write_icons(const std::string& dir, int big, const int* sizes, int count) {
  const std::vector<uint32_t> art = draw_icon(big);
  int failed = 0;
  for (int i = 0; i < count; ++i) {
    const int size = sizes[i];
    std::string path = dir + "/crunchtime-" + std::to_string(size) + ".png";
    if (!write_file(path, encode_png(shrink(art, big, big / size), size, size))) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      failed = 1;
    }
  }
  return failed;
}

int write_icons(const std::string& dir) {
  return write_icons(dir, kIconSizes[0], kIconSizes, int(std::size(kIconSizes))) |
         write_icons(dir, kWebIconArt, kWebIconSizes, int(std::size(kWebIconSizes)));
}

}  // namespace
}  // namespace gfx

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--icons") return gfx::write_icons(argv[2]);
  bool sheet = argc == 3 && std::string(argv[1]) == "--sheet";
  if (argc != 2 && !sheet) {
    std::fprintf(stderr, "usage: %s OUT_DIR | --icons OUT_DIR | --sheet OUT_PNG\n", argv[0]);
    return 2;
  }
  std::vector<gfx::Strip> strips;
  for (const auto& p : gfx::kPictures) {
    strips.emplace_back(p.name, p.w, p.h, p.cells);
    for (int i = 0; i < p.cells; ++i) {
      gfx::Cell cell = strips.back().cell(i);
      p.draw(cell, i);
    }
  }
  if (sheet) {
    if (gfx::write_sheet(strips, argv[2])) return 0;
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  int failed = 0;
  for (const auto& s : strips) {
    std::string path = std::string(argv[1]) + "/" + s.name + ".bmp";
    if (!gfx::write_file(path, gfx::encode_bmp(s.canvas))) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      failed = 1;
    }
  }
  return failed;
}
