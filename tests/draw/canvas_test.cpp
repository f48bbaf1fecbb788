/*
 * Draws shapes, texts and pictures on small canvases and compares the pixels with hand-worked
 * results or with a plainer way of drawing the same thing. The first tests pin down single
 * primitives and their clipping. The middle ones record a frame and hold its hash, its deferred
 * drawing, its partial redraw and its replay against direct drawing; a recording runs
 * begin_record, the drawing, end_record, then draw_recorded or replay. The random tests share
 * Scene, whose kept frames carry over from one drawing to the next. The rest cover the font,
 * extreme numbers, kept scaled frames, outlined text and float truncation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "draw/draw.h"
#include "draw/redraw.h"

namespace {

// A new canvas draws in white, which the tests that set no colour rely on.
constexpr uint32_t kInk = 0xFFFFFF;

// The set pixels of a canvas as "x,y" strings, for readable failures.
std::set<std::string> inked(const draw::Canvas& c, uint32_t ink = kInk) {
  std::set<std::string> out;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (c.pixel(x, y) == ink) out.insert(std::to_string(x) + "," + std::to_string(y));
  return out;
}

int count_inked(const draw::Canvas& c, uint32_t ink = kInk) {
  int n = 0;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) n += c.pixel(x, y) == ink;
  return n;
}

TEST(Canvas, RectCoversItsPixelsAndClips) {
  draw::Canvas c(16, 12);
  c.rect(2, 3, 4, 5);
  // Columns 2..5 and rows 3..7 make 4 x 5 = 20 pixels; column 6 and row 8 are already outside.
  EXPECT_EQ(count_inked(c), 20);
  EXPECT_EQ(c.pixel(2, 3), kInk);
  EXPECT_EQ(c.pixel(5, 7), kInk);
  EXPECT_EQ(c.pixel(6, 7), 0u);
  EXPECT_EQ(c.pixel(5, 8), 0u);
  EXPECT_EQ(c.pixel(1, 3), 0u);

  draw::Canvas d(16, 12);
  d.rect(-5, -5, 8, 7);  // only x 0..2, y 0..1 visible
  EXPECT_EQ(count_inked(d), 6);
  // Only columns 14..15 and rows 10..11 are in the frame: 4 pixels, none shared with the 6 above.
  d.rect(14, 10, 100, 100);
  EXPECT_EQ(count_inked(d), 6 + 4);

  draw::Canvas e(16, 12);
  // A zero or negative width draws nothing, not a mirrored rectangle.
  e.rect(3, 3, 0, 5);
  e.rect(3, 3, -4, 5);
  EXPECT_EQ(count_inked(e), 0);
}

TEST(Canvas, LineIncludesBothEnds) {
  draw::Canvas c(16, 12);
  c.line(1, 2, 5, 2);
  c.line(8, 1, 8, 4);
  c.line(10, 10, 13, 7);
  EXPECT_EQ(inked(c), (std::set<std::string>{"1,2", "2,2", "3,2", "4,2", "5,2", "8,1", "8,2", "8,3",
                                             "8,4", "10,10", "11,9", "12,8", "13,7"}));
  draw::Canvas d(16, 12);
  // A line without length still sets its one pixel.
  d.line(4, 4, 4, 4);
  EXPECT_EQ(inked(d), std::set<std::string>{"4,4"});
}

// Every slope in both directions steps through the pixels of the classic
// error-term walk that takes a diagonal step when both axes are due.
TEST(Canvas, SlantedLinesStepLikeTheErrorTermWalk) {
  const int starts[][2] = {{0, 0}, {31, 23}, {63, 47}, {7, 40}};
  for (const auto& a : starts)
    for (int by = 0; by < 48; by += 2)
      for (int bx = 0; bx < 64; bx += 3) {
        std::set<std::string> want;
        int x = a[0], y = a[1];
        const int sx = x < bx ? 1 : -1, sy = y < by ? 1 : -1;
        // ey is kept negative, so err starts as the difference of the two distances. From (0, 0)
        // to (3, 2), ex = 3, ey = -2 and err = 1: the walk steps diagonally to (1, 1), sideways to
        // (2, 1), then diagonally to (3, 2).
        const int ex = std::abs(bx - x), ey = -std::abs(by - y);
        for (int err = ex + ey;;) {
          want.insert(std::to_string(x) + "," + std::to_string(y));
          if (x == bx && y == by) break;
          // Taken once before either step, so both tests judge the same error and both may fire,
          // which is the diagonal step.
          const int e2 = 2 * err;
          if (e2 >= ey) err += ey, x += sx;
          if (e2 <= ex) err += ex, y += sy;
        }
        draw::Canvas c(64, 48);
        c.line(float(a[0]), float(a[1]), float(bx), float(by));
        ASSERT_EQ(inked(c), want) << a[0] << "," << a[1] << " to " << bx << "," << by;
      }
}

TEST(Canvas, LineClipsFarOutside) {
  draw::Canvas c(16, 12);
  c.line(-1000, 5, 1000, 5);
  EXPECT_EQ(count_inked(c), 16);
  // These ends do not fit in an int, yet the row must still fill from edge to edge.
  c.line(-1e30f, 7, 3e30f, 7);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(c.pixel(x, 7), kInk) << x;

  draw::Canvas d(16, 12);
  d.line(-1000, -1000, 1000, 1000);  // the diagonal through the frame
  for (int i = 0; i < 12; ++i) EXPECT_EQ(d.pixel(i, i), kInk) << i;
  // The frame is 12 rows high, so the diagonal leaves through the bottom after 12 pixels.
  EXPECT_EQ(count_inked(d), 12);

  draw::Canvas e(16, 12);
  e.line(-50, -10, 100, -3);  // above
  e.line(20, 0, 30, 11);      // right of it
  // Left of the frame and below it for its whole length.
  e.line(-1e30f, 1e30f, -1e29f, 3e30f);
  EXPECT_EQ(count_inked(e), 0);
}

TEST(Canvas, PolygonFillsCentresAndNeedsThreePoints) {
  draw::Canvas c(16, 12);
  const float square[] = {2, 2, 6, 2, 6, 5, 2, 5};
  // The count is of floats, not points. Pixel centres 2.5 to 5.5 across and 2.5 to 4.5 down lie
  // inside, so 4 x 3 = 12 are set.
  c.poly(square, 8);
  EXPECT_EQ(count_inked(c), 12);
  EXPECT_EQ(c.pixel(2, 2), kInk);
  EXPECT_EQ(c.pixel(5, 4), kInk);
  EXPECT_EQ(c.pixel(6, 4), 0u);

  draw::Canvas d(16, 12);
  const float tri[] = {0, 0, 16, 0, 0, 12};
  d.poly(tri, 4);  // two points only
  // The fifth number is an x without its y, so there are still only two points.
  d.poly(tri, 5);
  d.poly(nullptr, 6);
  EXPECT_EQ(count_inked(d), 0);
  d.poly(tri, 6);
  // The triangle's area is 96; the lower bound leaves room for how pixels along the slanted edge
  // fall.
  EXPECT_GT(count_inked(d), 80);
  EXPECT_EQ(d.pixel(15, 11), 0u);
}

TEST(Canvas, TextSetsInkOnlyAndSkipsUnknownCodes) {
  draw::Canvas c(64, 20);
  c.set_clear_color(10, 20, 30);
  c.cls();
  c.text("H", 3, 2);
  const uint8_t* g = draw::glyph('H');
  ASSERT_NE(g, nullptr);
  for (int r = 0; r < 16; ++r)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(c.pixel(3 + x, 2 + r), (g[r] & (0x80 >> x)) ? kInk : 0x0A141Eu) << x << "," << r;

  // Codes outside 32..127 are skipped without moving the pen.
  draw::Canvas a(64, 20), b(64, 20);
  a.text("AB", 1, 1);
  // The literal is split because a hex escape takes in every hex digit after it: \x01A would be
  // one character. Of the 6 characters, four must be skipped.
  b.text(std::string("\x01"
                     "A\x80\xff"
                     "B\x1f",
                     6),
         1, 1);
  EXPECT_EQ(inked(a), inked(b));
  EXPECT_GT(count_inked(a), 10);
}

TEST(Canvas, TextOutlinedIsTheTextOverItsFourNeighbours) {
  draw::Canvas by_hand(64, 32), outlined(64, 32);
  by_hand.set_color(0, 0, 255);
  // The four shifted copies go down first, so the text itself wins wherever they overlap.
  for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
    by_hand.text("Hi!", 10.f + dx, 8.f + dy);
  by_hand.set_color(0, 255, 0);
  by_hand.text("Hi!", 10, 8);
  outlined.set_color(0, 255, 0);
  outlined.text_outlined("Hi!", 10, 8, 0x0000FF);
  EXPECT_EQ(inked(outlined, 0x0000FF), inked(by_hand, 0x0000FF));
  EXPECT_EQ(inked(outlined, 0x00FF00), inked(by_hand, 0x00FF00));
  // The outline colour must not stay behind as the drawing colour.
  EXPECT_EQ(outlined.color(), 0x00FF00u);
}

// What a frame's drawing would draw, folded into a hash: the same drawing
// gives the same hash, any change to what it draws gives another, and a
// dry run leaves the canvas as it was.
TEST(Canvas, RecordingHashesWhatTheDrawingWouldDraw) {
  draw::Image img;
  img.cell_w = img.cell_h = 2;
  img.cells = 2;
  img.px.assign(8, 0xFFFFFFFF);
  // Its pixels equal those of img, so the hash has to depend on which image is drawn and not just
  // on what it looks like.
  draw::Image other = img;
  struct Scene {
    int red = 9;
    float x = 3, scale = 1;
    std::string text = "ab";
    // Must be set before the scene is drawn, since the drawing dereferences it.
    const draw::Image* picture = nullptr;
    int cell = 0;
    int clear = 0;
  };
  auto draw = [](draw::Canvas& c, const Scene& s) {
    c.set_clear_color(s.clear, 0, 0);
    c.cls();
    c.set_color(s.red, 20, 30);
    c.rect(s.x, 1, 4, 4);
    c.line(0, 0, s.x, 9);
    const float tri[] = {0, 0, s.x, 0, 0, 5};
    c.poly(tri, 6);
    c.text(s.text, s.x, 2);
    c.set_scale(s.scale, s.scale);
    c.image(*s.picture, s.x, 4, s.cell);
    c.set_scale(1, 1);
  };
  auto record = [&](const Scene& s) {
    // A new canvas each time, so nothing from an earlier scene can reach the hash.
    draw::Canvas c(32, 24);
    c.begin_record(false);
    draw(c, s);
    return c.end_record();
  };
  Scene base;
  base.picture = &img;
  const uint64_t h = record(base);
  EXPECT_EQ(record(base), h);
  // Each copy differs from the base in one field, so a failure names the one change the hash
  // missed.
  std::vector<Scene> changed(7, base);
  changed[0].red = 10;
  changed[1].x = 3.5f;
  changed[2].scale = 2;
  changed[3].text = "ac";
  changed[4].picture = &other;
  changed[5].cell = 1;
  changed[6].clear = 1;
  for (size_t i = 0; i < changed.size(); ++i) EXPECT_NE(record(changed[i]), h) << "change " << i;

  draw::Canvas c(32, 24);
  // A colour the drawing does not use, so the check after the dry run can tell that it was put
  // back.
  c.set_color(1, 2, 3);
  const uint64_t version = c.version();
  c.begin_record(false);
  draw(c, base);
  EXPECT_EQ(c.end_record(), h);
  EXPECT_EQ(c.version(), version);
  EXPECT_EQ(count_inked(c, 0), 32 * 24);
  EXPECT_EQ(c.color(), 0x010203u);  // a dry run leaves the drawing state too
  // With true the primitives reach the canvas while they are recorded, and the hash must not
  // depend on that.
  c.begin_record(true);
  draw(c, base);
  EXPECT_EQ(c.end_record(), h);
  EXPECT_NE(c.version(), version);
  // (4, 2) lies in the rectangle, columns 3..6 and rows 1..4, whose colour is 9, 20, 30.
  EXPECT_EQ(c.pixel(4, 2), 0x09141Eu);
}

// The recorded list drawn gives what drawing as it goes gives, pixel for
// pixel, however later rectangles cover what came before: whole, in part,
// overlapping one another, past the edges. Random scenes of every primitive.
// A scene of random primitives, as the game draws them: a clear, then
// rectangles (often big enough to hide what came before), lines, polygons,
// texts, outlined texts and scaled pictures, some kept.
struct Step {
  int kind;
  // Two points, (a, b) and (c, d); texts and pictures use only the first.
  float a, b, c, d;
  int rgb;
};

// Makes random steps and draws a list of them on a given canvas. The fixed seed repeats the same
// run on each start of a build. The kept frames belong to the scene and not to a canvas, so direct
// and recorded drawings take turns with the same ones.
struct Scene {
  std::mt19937 rng{7};
  draw::Image img;
  draw::ScaledFrame kept[4];
  Scene() {
    img.cell_w = img.cell_h = 4;
    img.cells = 1;
    img.px.assign(16, 0xFF808080);
  }
  float coord(int lo, int hi) {
    return float(std::uniform_int_distribution<int>(lo, hi)(rng)) + (rng() % 4 == 0 ? 0.5f : 0.0f);
  }
  Step step() {
    // Kinds run from 0 to 8, one for each case in draw. The coordinates reach past every edge of
    // the 100 x 70 canvases, so clipping is exercised too.
    return {int(rng() % 9),  coord(-20, 110), coord(-20, 80),
            coord(-20, 110), coord(-20, 80),  int(rng() % 0x1000000)};
  }
  void draw(draw::Canvas& c, const std::vector<Step>& steps) {
    c.set_clear_color(10, 20, 30);
    c.cls();
    // Counts the kept pictures of this drawing. A fifth one takes the first frame again, usually
    // at another place, so a frame must cope with being reused within one scene.
    int k = 0;
    for (const Step& s : steps) {
      c.set_color(s.rgb >> 16, s.rgb >> 8 & 0xFF, s.rgb & 0xFF);
      switch (s.kind) {
        case 0:
        case 1:
          // The 8 added keeps the size positive even when both points coincide.
          c.rect(s.a, s.b, std::abs(s.c - s.a) + 8, std::abs(s.d - s.b) + 8);
          break;
        case 2:
          c.line(s.a, s.b, s.c, s.d);
          break;
        case 3:
          c.line(s.a, s.b, s.a, s.d);
          c.line(s.a, s.b, s.c, s.b);
          break;
        case 4: {
          const float tri[] = {s.a, s.b, s.c, s.b + 5, s.a + 9, s.d};
          c.poly(tri, 6);
          break;
        }
        case 5:
          c.text("Wall of text", s.a, s.b);
          break;
        case 6:
          // An odd rgb takes the short text. The long one has 35 characters of 8 pixels, 280 in
          // all, so it runs past the right edge. Flipping every colour bit makes the outline
          // differ from the text.
          c.text_outlined(s.rgb % 2 ? "feed line" : "a much longer feed line, past 64 px", s.a, s.b,
                          uint32_t(s.rgb) ^ 0xFFFFFF);
          break;
        case 7:
          c.set_scale(3, 3);
          c.image(img, s.a, s.b, 0);
          c.set_scale(1, 1);
          break;
        case 8:
          c.set_scale(2.5f, 1.5f);
          c.image(img, s.a, s.b, 0, kept[k++ % 4]);
          c.set_scale(1, 1);
          break;
      }
    }
  }
};

// ASSERT leaves only this helper, so a scene that differs reports its first wrong pixel and the
// caller goes on to the next.
void expect_same(const draw::Canvas& got, const draw::Canvas& want, int scene) {
  for (int y = 0; y < want.height(); ++y)
    for (int x = 0; x < want.width(); ++x)
      ASSERT_EQ(got.pixel(x, y), want.pixel(x, y))
          << "scene " << scene << ": pixel " << x << "," << y;
}

TEST(Canvas, RecordedDrawingMatchesDrawingAsItGoes) {
  Scene scene;
  for (int i = 0; i < 300; ++i) {
    std::vector<Step> steps;
    const int n = 4 + int(scene.rng() % 20);
    for (int k = 0; k < n; ++k) steps.push_back(scene.step());
    draw::Canvas direct(100, 70), recorded(100, 70);
    scene.draw(direct, steps);
    recorded.begin_record(false);
    scene.draw(recorded, steps);
    recorded.end_record();
    // The first pixels are set here, as the recording was begun with false.
    recorded.draw_recorded();
    expect_same(recorded, direct, i);
  }
}

// Frame after frame on one canvas, as the game draws: a few primitives
// change, appear or go, and only the rows where they differ are drawn again.
// Every frame must be what drawing it whole gives, and the box the canvas
// names as changed must hold every pixel that changed.
TEST(Canvas, DrawingOnlyTheChangedRowsMatchesDrawingWhole) {
  Scene scene;
  std::vector<Step> steps;
  for (int k = 0; k < 16; ++k) steps.push_back(scene.step());
  draw::Canvas recorded(100, 70);
  // Starts blank like `recorded`, so the first frame has a valid predecessor to compare with.
  draw::Canvas before(100, 70);
  for (int i = 0; i < 600; ++i) {
    // 0 removes a step, 1 inserts one, 2 to 5 shift one and 5 also recolours it; 6 and 7 repeat
    // the frame. When the list is too short to remove from or too long to add to, 0 and 1 shift a
    // step instead.
    const int change = int(scene.rng() % 8);
    if (change == 0 && steps.size() > 4) {
      steps.erase(steps.begin() + ptrdiff_t(scene.rng() % steps.size()));
    } else if (change == 1 && steps.size() < 30) {
      steps.insert(steps.begin() + ptrdiff_t(scene.rng() % steps.size()), scene.step());
    } else if (change < 6) {
      Step& s = steps[scene.rng() % steps.size()];
      // The inner cast makes the subtraction signed, giving -3 to 3.
      const float dy = float(int(scene.rng() % 7) - 3);
      // Both points move together, so the shape keeps its size and only its rows change.
      s.b += dy, s.d += dy;
      if (change == 5) s.rgb = int(scene.rng() % 0x1000000);
    }  // else: the same frame again
    // Read before the frame is drawn, so that changed_since covers exactly this frame.
    const uint64_t was = recorded.version();
    recorded.begin_record(false);
    scene.draw(recorded, steps);
    recorded.end_record();
    recorded.draw_recorded();
    draw::Canvas direct(100, 70);
    scene.draw(direct, steps);
    expect_same(recorded, direct, i);
    int box[4];
    recorded.changed_since(was, box);
    for (int y = 0; y < 70; ++y) {
      for (int x = 0; x < 100; ++x) {
        // The box is left, top, right, bottom, with right and bottom just outside it.
        if (x >= box[0] && x < box[2] && y >= box[1] && y < box[3]) continue;
        ASSERT_EQ(recorded.pixel(x, y), before.pixel(x, y))
            << "frame " << i << ": pixel " << x << "," << y << " changed outside the box";
      }
    }
    before = recorded;
  }
}

TEST(Canvas, ReplayHandsOnEveryRecordedPrimitiveWithWhatItRead) {
  draw::Image img;
  img.cell_w = img.cell_h = 4;
  img.cells = 2;
  img.px.assign(32, 0xFF808080);
  // Cell 0 stays grey and cell 1 turns green, so a replay that lost the cell number would show.
  std::fill(img.px.begin() + 16, img.px.end(), 0xFF20C040);
  draw::ScaledFrame keep;
  auto scene = [&](draw::Canvas& c) {
    c.set_clear_color(10, 20, 30);
    c.cls();
    c.set_color(200, 0, 0);
    c.rect(2, 3, 40, 20);
    c.set_color(0, 200, 0);
    c.line(0, 0, 99, 69);
    c.set_color(0, 0, 200);
    const float tri[] = {50, 10, 90, 30, 60, 60};
    c.poly(tri, 6);
    c.set_color(255, 255, 0);
    c.text("Score", 5, 40);
    c.set_color(0, 255, 255);
    c.text_outlined("feed", 40, 45, 0x102030);
    c.set_scale(3, 2);
    c.image(img, 70, 5, 1);
    c.set_scale(2.5f, 2.5f);
    c.image(img, 10, 55, 0, keep);
    // A replay that used the final state instead of the state at each call would clear with this
    // colour.
    c.set_clear_color(40, 50, 60);  // read by no primitive after it
  };
  draw::Canvas direct(100, 70), recorded(100, 70), replayed(100, 70);
  scene(direct);
  recorded.begin_record(false);
  scene(recorded);
  recorded.end_record();
  draw::Redraw redraw(replayed);
  recorded.replay(redraw);
  int differ = 0;
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 100; ++x) differ += replayed.pixel(x, y) != direct.pixel(x, y);
  EXPECT_EQ(differ, 0);
  // Recording without drawing left the canvas as it was.
  EXPECT_EQ(recorded.pixel(50, 30), 0u);
}

TEST(Font, CoversPrintableCodesWithDistinctGlyphs) {
  EXPECT_EQ(draw::glyph(31), nullptr);
  EXPECT_EQ(draw::glyph(128), nullptr);
  EXPECT_EQ(draw::glyph(-1), nullptr);
  const uint8_t* space = draw::glyph(' ');
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(space, space + 16), std::vector<uint8_t>(16, 0));
  std::set<std::vector<uint8_t>> seen;
  for (int code = 33; code <= 127; ++code) {
    const uint8_t* g = draw::glyph(code);
    ASSERT_NE(g, nullptr) << code;
    std::vector<uint8_t> rows(g, g + 16);
    EXPECT_NE(rows, std::vector<uint8_t>(16, 0)) << "blank glyph " << code;
    // insert reports false for rows already in the set, so two codes sharing one shape fail here.
    EXPECT_TRUE(seen.insert(rows).second) << "duplicate glyph " << code;
  }
}

TEST(Canvas, EveryPrimitiveIsSafeWithWildNumbers) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // 2147483648 is one past the largest int, and -2147483904 is the first float below the smallest
  // one.
  const float wild[] = {nan, inf, -inf, 3e38f, -3e38f, 2147483648.0f, -2147483904.0f, 1e-30f};
  draw::Image img;
  img.cell_w = img.cell_h = 2;
  img.cells = 1;
  img.px.assign(4, 0xFF00FF00);
  draw::Canvas c(32, 24);
  for (float v : wild) {
    // Puts the wild value in each position in turn. Positions 2 and 3 also serve as the scale,
    // which is why it is reset after the picture. Nothing is compared here; the calls only have to
    // return.
    for (int slot = 0; slot < 4; ++slot) {
      float a[4] = {4, 5, 20, 15};
      a[slot] = v;
      c.rect(a[0], a[1], a[2], a[3]);
      c.line(a[0], a[1], a[2], a[3]);
      float tri[6] = {a[0], a[1], a[2], a[3], 10, 20};
      c.poly(tri, 6);
      c.text("Hi", a[0], a[1]);
      c.set_scale(a[2], a[3]);
      c.image(img, a[0], a[1], 0);
      c.set_scale(1, 1);
    }
  }
  // Nothing is drawn from a NaN or infinite number.
  draw::Canvas d(32, 24);
  for (float v : {nan, inf, -inf}) {
    d.rect(v, 0, 5, 5);
    d.rect(0, 0, v, 5);
    d.line(v, 0, 5, 5);
    d.text("Hi", 0, v);
    float tri[6] = {0, 0, v, 20, 10, 20};
    d.poly(tri, 6);
    d.set_scale(v, 1);
    d.image(img, 0, 0, 0);
    d.set_scale(1, 1);
    d.image(img, v, 0, 0);
  }
  EXPECT_EQ(count_inked(d), 0);
  // The picture's own colour is counted as well, because the count above sees white only.
  EXPECT_EQ(count_inked(d, 0x00FF00), 0);
}

// A kept frame draws exactly what a fresh resampling draws, through a run
// of placements that each change something the kept rows depend on (one
// keeper for all, as an item keeps one), and when drawn again unchanged.
TEST(Canvas, KeptScaledFrameDrawsTheSamePixelsAsResampling) {
  draw::Image img;
  img.cell_w = 9;
  img.cell_h = 7;
  img.cells = 2;
  img.px.resize(size_t(2 * 9 * 7));
  uint32_t seed = 12345;
  for (uint32_t& t : img.px) {
    seed = seed * 1103515245u + 12345u;
    // A set top bit gives full alpha; otherwise the shift leaves 0 to 63.
    const uint32_t a = seed >> 24 & 0x80 ? 0xFF : seed >> 25;  // opaque, half and below
    const uint32_t c = (seed >> 4 & 0xFF) * a / 255;
    // Each channel is scaled by a / 255, so none exceeds the alpha. With a = 51 and c = 20, green
    // is 10 and blue is 235 * 51 / 255 = 47.
    t = a << 24 | c << 16 | (c / 2) << 8 | (255 - c) * a / 255;
  }
  struct Case {
    float x, y, scale;
    int frame;
    uint32_t color;
  };
  // Neighbouring rows change the cell, the colour, the position or the scale, some of them several
  // at once. The last two are equal, so the second can be drawn from the rows already kept.
  const Case cases[] = {
      {3.3f, 2.6f, 1.4f, 0, 0xFFFFFF},    {3.3f, 2.6f, 1.4f, 1, 0xFFFFFF},
      {3.3f, 2.6f, 1.4f, 1, 0x80C040},    {3.8f, 2.6f, 1.4f, 1, 0xFFFFFF},
      {3.8f, 2.6f, 0.7f, 1, 0xFFFFFF},    {-4.2f, -3.1f, 2.8f, 0, 0xFFFFFF},
      {30.5f, 20.25f, 2.8f, 0, 0xFFFFFF}, {5, 5, 1, 0, 0xFFFFFF},
      {1.5f, 1.5f, 11.2f, 1, 0xFFFFFF},   {1.5f, 1.5f, 11.2f, 1, 0xFFFFFF},
  };
  draw::ScaledFrame keep;
  for (const Case& k : cases) {
    draw::Canvas fresh(40, 30), kept(40, 30);
    for (draw::Canvas* c : {&fresh, &kept}) {
      c->set_clear_color(10, 20, 30);
      c->cls();
      c->set_color(int(k.color >> 16), int(k.color >> 8 & 0xFF), int(k.color & 0xFF));
      c->set_scale(k.scale, k.scale);
    }
    fresh.image(img, k.x, k.y, k.frame);
    kept.image(img, k.x, k.y, k.frame, keep);
    int drawn = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        ASSERT_EQ(kept.pixel(x, y), fresh.pixel(x, y))
            << "at " << x << "," << y << " for " << k.x << "," << k.y << " x" << k.scale;
        // Counts pixels off the background, so a case that drew nothing on either canvas cannot
        // pass.
        drawn += fresh.pixel(x, y) != 0x0A141E;
      }
    EXPECT_GT(drawn, 0) << k.x << "," << k.y << " x" << k.scale;
  }
}

// Outlined text gives what its five plain texts give, wherever it lands:
// wholly inside, against every edge and past it, at fractional positions,
// with characters the font lacks, across several words of bits.
TEST(Canvas, OutlinedTextMatchesItsFivePlainTexts) {
  // 70 characters of 8 pixels are 560 wide: at x = 40 the line ends exactly at the right edge of
  // the 600-pixel canvas.
  const std::string long_line(70, 'W');
  const std::string texts[] = {"",
                               " ",
                               "Hi",
                               "g|_\x7f~",
                               "ab\x01"
                               "c\xff"
                               "d",
                               long_line};
  const float spots[][2] = {{1, 1},       {0, 5},    {-3, 5},     {5, 0},    {5, -4},
                            {2.5f, 3.7f}, {40, 28},  {47.5f, 30}, {55, 25},  {-0.5f, -0.5f},
                            {20, 40},     {583, 10}, {590, 10},   {599, 10}, {37, 8}};
  for (const std::string& s : texts) {
    for (const auto& at : spots) {
      draw::Canvas want(600, 44), got(600, 44);
      for (draw::Canvas* c : {&want, &got}) {
        // Not black, so a missing outline pixel can be told from the background.
        c->set_clear_color(20, 40, 60);
        c->cls();
        c->set_color(0, 255, 0);
      }
      const float x = at[0], y = at[1];
      // Outline first, text last: the reverse order would let black cover the green where they
      // meet.
      want.set_color(0, 0, 0);
      want.text(s, x - 1, y);
      want.text(s, x + 1, y);
      want.text(s, x, y - 1);
      want.text(s, x, y + 1);
      want.set_color(0, 255, 0);
      want.text(s, x, y);
      got.text_outlined(s, x, y, 0x000000);
      EXPECT_EQ(got.color(), 0x00FF00u);
      for (int py = 0; py < 44; ++py)
        for (int px = 0; px < 600; ++px)
          ASSERT_EQ(got.pixel(px, py), want.pixel(px, py))
              << "\"" << s << "\" at " << x << "," << y << ": pixel " << px << "," << py;
    }
  }
}

TEST(Canvas, TruncToIntSaturates) {
  EXPECT_EQ(draw::trunc_to_int(-2.7f), -2);
  EXPECT_EQ(draw::trunc_to_int(2.7f), 2);
  EXPECT_EQ(draw::trunc_to_int(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(draw::trunc_to_int(1e20f), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int literal.
  EXPECT_EQ(draw::trunc_to_int(-1e20f), -2147483647 - 1);
  EXPECT_EQ(draw::trunc_to_int(-std::numeric_limits<float>::infinity()), -2147483647 - 1);
}

}  // namespace
