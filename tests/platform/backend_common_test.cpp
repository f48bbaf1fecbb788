#include "platform/backend_common.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "draw/draw.h"

namespace {

TEST(BackendCommon, EverySystemNamesTheSameKeys) {
  struct Case {
    int key, usb, pc;
    const char* dom;
  };
  const Case cases[] = {
      {plat::kKeyEscape, 41, 0x01, "Escape"},
      {plat::kKeyPageUp, 75, 0x149, "PageUp"},
      {plat::kKeyPageDown, 78, 0x151, "PageDown"},
      {plat::kKeyPadPlus, 87, 0x4E, "NumpadAdd"},
      {plat::kKeyPadMinus, 86, 0x4A, "NumpadSubtract"},
      {plat::kKeyF1, 58, 0x3B, "F1"},
      {plat::kKeyH, 11, 0x23, "KeyH"},
      {plat::kKeyR, 21, 0x13, "KeyR"},
      {plat::kKeyTab, 43, 0x0F, "Tab"},
      {plat::kKeyEnter, 0x58, 0x11C, "NumpadEnter"},
      {plat::kKeyLeft, 80, 0x14B, "ArrowLeft"},
      // The keypad's 9 and 3 and the main row's minus are other keys.
      {0, 0x61, 0x49, "Numpad9"},
      {0, 0x5B, 0x51, "Numpad3"},
      {0, 0x2D, 0x0C, "Minus"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dom);
    EXPECT_EQ(plat::key_from_usb(c.usb), c.key);
    EXPECT_EQ(plat::key_from_pc_scan(c.pc), c.key);
    EXPECT_EQ(plat::key_from_dom(c.dom), c.key);
  }
  // The page's buttons take these while the focus is theirs.
  EXPECT_TRUE(plat::page_uses_key(plat::kKeySpace));
  EXPECT_TRUE(plat::page_uses_key(plat::kKeyDown));
  EXPECT_FALSE(plat::page_uses_key(plat::kKeyPageUp));
  EXPECT_EQ(plat::button_from_dom(0), plat::kMouseLeft);
  EXPECT_EQ(plat::button_from_dom(1), plat::kMouseMiddle);
  EXPECT_EQ(plat::button_from_dom(2), plat::kMouseRight);
  EXPECT_EQ(plat::button_from_dom(3), 0);
  EXPECT_EQ(plat::button_from_dom(-1), 0);
}

TEST(BackendCommon, HeldButtons) {
  plat::HeldButtons held;
  held.set(plat::kMouseLeft, true);
  held.set(plat::kMouseRight, true);
  held.set(plat::kMouseLeft, false);
  EXPECT_TRUE(held.any());
  EXPECT_TRUE(held.held(plat::kMouseRight));
  EXPECT_FALSE(held.held(plat::kMouseLeft));
  held.set(0, true);  // a button the game does not know
  held.set(plat::kMouseRight, false);
  EXPECT_FALSE(held.any());
}

// The band is what a backend sends: a row left out would stay stale on
// screen, so each case checks both the band and the copy.
TEST(BackendCommon, ShownFrameSendsTheRowsThatChanged) {
  draw::Canvas c(8, 6);
  std::vector<uint32_t> screen(8 * 6, 0xDEADBEEF);
  plat::ShownFrame shown;
  auto send = [&] { return shown.copy(c, screen.data(), 8 * 4, 8, 6); };
  const draw::Canvas& shown_c = c;
  auto same = [&] { return std::memcmp(screen.data(), shown_c.pixels(), screen.size() * 4) == 0; };

  auto band = [](const plat::RowBand& b) {
    return std::vector<int>{b.first, b.last, b.left, b.right};
  };
  plat::RowBand b = send();  // the first frame goes out whole, even if equal
  EXPECT_EQ(band(b), (std::vector<int>{0, 6, 0, 8}));
  EXPECT_TRUE(same());
  EXPECT_TRUE(shown.unchanged(c));

  c.set_color(255, 0, 0);
  c.rect(2, 2, 3, 2);  // rows 2 and 3; drawn outside a replay, any column may differ
  EXPECT_FALSE(shown.unchanged(c));
  b = send();
  EXPECT_EQ(band(b), (std::vector<int>{2, 4, 0, 8}));
  EXPECT_TRUE(same());

  c.rect(2, 2, 3, 2);  // drawn, but nothing differs
  EXPECT_TRUE(send().empty());

  shown.lose();  // the window lost its contents
  EXPECT_FALSE(shown.unchanged(c));
  EXPECT_EQ(band(send()), (std::vector<int>{0, 6, 0, 8}));

  // A screen narrower than the frame: the band stays on it.
  c.rect(5, 0, 3, 1);
  b = shown.copy(c, screen.data(), 8 * 4, 6, 6);
  EXPECT_EQ(band(b), (std::vector<int>{0, 1, 0, 6}));
}

// A replay knows the box it changed: only those columns go out, at 1x and
// scaled (where a column left out would stay stale on screen).
TEST(BackendCommon, ShownFrameSendsTheColumnsAReplayChanged) {
  for (const plat::Fit fit : {plat::Fit{1, 0, 0}, plat::Fit{3, 2, 1}}) {
    draw::Canvas c(40, 30);
    const int k = fit.scale, dw = 40 * k + 2 * fit.x, dh = 30 * k + 2 * fit.y;
    std::vector<uint32_t> screen(size_t(dw) * dh, 0xDEADBEEF);
    plat::ShownFrame shown;
    auto frame = [&](int x) {
      c.begin_record(false);
      c.cls();
      c.set_color(255, 0, 0);
      c.rect(float(x), 12, 2, 2);
      c.end_record();
      c.draw_recorded();
      return fit.plain() ? shown.copy(c, screen.data(), size_t(dw) * 4, dw, dh)
                         : shown.copy_scaled(c, screen.data(), size_t(dw) * 4, dw, dh, fit);
    };
    frame(10);
    const plat::RowBand b = frame(20);
    // The rows that differ; the columns of both boxes, with the replay's margin.
    EXPECT_EQ(b.first, fit.y + 12 * k);
    EXPECT_EQ(b.last, fit.y + 14 * k);
    EXPECT_EQ(b.left, fit.x + 9 * k);
    EXPECT_EQ(b.right, fit.x + 24 * k);
    for (int y = 0; y < dh; ++y)
      for (int x = 0; x < dw; ++x) {
        const int gx = fit.game_x(x), gy = fit.game_y(y);
        if (gx < 0 || gx >= 40 || gy < 0 || gy >= 30) continue;
        ASSERT_EQ(screen[size_t(y) * dw + x], c.pixel(gx, gy)) << k << ": " << x << ", " << y;
      }
  }
}

TEST(BackendCommon, ShownFrameAsPageBytes) {
  draw::Canvas c(2, 2);
  c.set_clear_color(0x12, 0x34, 0x56);
  c.cls();
  std::vector<uint8_t> page(2 * 2 * 4);
  plat::ShownFrame shown;
  const plat::RowBand b =
      shown.copy(c, page.data(), 2 * 4, 2, 2, plat::ShownFrame::PixelFormat::kRgba);
  EXPECT_EQ(b.last - b.first, 2);
  EXPECT_EQ((std::vector<uint8_t>(page.begin(), page.begin() + 4)),
            (std::vector<uint8_t>{0x12, 0x34, 0x56, 0xFF}));
  c.set_color(0, 0, 0);
  c.rect(0, 1, 1, 1);
  const plat::RowBand second =
      shown.copy(c, page.data(), 2 * 4, 2, 2, plat::ShownFrame::PixelFormat::kRgba);
  EXPECT_EQ(second.first, 1);
  EXPECT_EQ(second.last, 2);
  EXPECT_EQ(page[8], 0);
  EXPECT_EQ(page[11], 0xFF);
}

// Scaled, every device pixel is its game pixel's and the margin is black;
// a later frame rewrites only the device rows of the game rows that changed.
TEST(BackendCommon, ShownFrameScaled) {
  draw::Canvas c(8, 6);
  c.set_clear_color(10, 20, 30);
  c.cls();
  const int dw = 8 * 3 + 5, dh = 6 * 3 + 4;  // scale 3, margins 2 | 3 and 2 | 2
  std::vector<uint32_t> screen(size_t(dw) * dh, 0xDEADBEEF);
  plat::ShownFrame shown;
  const plat::Fit fit{3, 2, 2};
  auto check = [&] {
    for (int y = 0; y < dh; ++y)
      for (int x = 0; x < dw; ++x) {
        const int gx = fit.game_x(x), gy = fit.game_y(y);
        const bool in = gx >= 0 && gx < 8 && gy >= 0 && gy < 6;
        ASSERT_EQ(screen[size_t(y) * dw + x], in ? c.pixel(gx, gy) : 0u) << x << ", " << y;
      }
  };
  auto send = [&] { return shown.copy_scaled(c, screen.data(), size_t(dw) * 4, dw, dh, fit); };
  plat::RowBand b = send();
  EXPECT_EQ(b.first, 0);
  EXPECT_EQ(b.last, dh);
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.right, dw);
  check();
  c.set_color(255, 0, 0);
  c.rect(1, 4, 2, 1);  // game row 4: device rows 14 to 16, of the game's columns
  b = send();
  EXPECT_EQ(b.first, 14);
  EXPECT_EQ(b.last, 17);
  EXPECT_EQ(b.left, 2);
  EXPECT_EQ(b.right, 26);
  check();
  EXPECT_TRUE(send().empty());
}

TEST(BackendCommon, FitAndDesktopScale) {
  struct Case {
    int w, h, scale, x, y;
  };
  for (const Case& c :
       {Case{640, 480, 1, 0, 0}, Case{1280, 960, 2, 0, 0}, Case{1920, 1080, 2, 320, 60},
        Case{2560, 1600, 3, 320, 80}, Case{600, 400, 1, -20, -40}, Case{960, 720, 1, 160, 120}}) {
    const plat::Fit f = plat::Fit::of(c.w, c.h);
    EXPECT_EQ(f.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_EQ(f.x, c.x) << c.w << "x" << c.h;
    EXPECT_EQ(f.y, c.y) << c.w << "x" << c.h;
  }
  const plat::Fit f{2, 10, 0};
  EXPECT_EQ(f.game_x(10), 0);
  EXPECT_EQ(f.game_x(11), 0);
  EXPECT_EQ(f.game_x(9), -1);  // left of the game, not on its edge
  EXPECT_EQ(f.game_x(1289), 639);

  struct Scale {
    const char* gdk;
    const char* resources;
    int scale;
  };
  for (const Scale& s :
       {Scale{nullptr, nullptr, 100}, Scale{"2", nullptr, 200}, Scale{"3", "Xft.dpi:\t96\n", 300},
        Scale{"x", "Xft.dpi:\t192\n", 200}, Scale{"", "Xcursor.size:\t24\nXft.dpi:\t144\n", 150},
        Scale{nullptr, "Xft.antialias:\t1\nXft.dpi:\t288\n", 300},
        Scale{nullptr, "Xft.dpi:\t-5\n", 100}, Scale{"0", "Xft.dpi: 200", 208}}) {
    EXPECT_EQ(plat::desktop_scale_percent(s.gdk, s.resources), s.scale)
        << (s.gdk ? s.gdk : "-") << " " << (s.resources ? s.resources : "-");
  }
}

}  // namespace
