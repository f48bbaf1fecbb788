// What the real backends share, so that each backend file holds only what
// differs between systems: the keys and buttons the game reads by each
// system's name for them, the buttons held down, and the rows of a frame
// that changed since the last one went out. The clock is shared too: the
// Backend base keeps time with monotonic_ticks() unless told otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace draw {
class Canvas;
}  // namespace draw

namespace plat {

// The physical keys the game reads, as each system names them: the USB
// usage (SDL's scancodes), the PC scan code (set 1, the 0xE0 prefix as
// 0x100: Windows' key messages) and the page's KeyboardEvent.code. By
// physical key, the keypad's keys keep their codes whatever the num lock
// says. The page's own controls use some keys too: those are the game's
// there only while the game has the focus.
struct KeyName {
  int key;
  int usb;
  int pc;
  const char* dom;
  bool page_uses = false;
};
inline constexpr KeyName kKeyNames[] = {
    {kKeyEscape, 0x29, 0x001, "Escape"},
    {kKeyTab, 0x2B, 0x00F, "Tab", true},
    {kKeyEnter, 0x28, 0x01C, "Enter", true},
    {kKeyEnter, 0x58, 0x11C, "NumpadEnter", true},
    {kKeySpace, 0x2C, 0x039, "Space", true},
    {kKeyLeft, 0x50, 0x14B, "ArrowLeft", true},
    {kKeyUp, 0x52, 0x148, "ArrowUp", true},
    {kKeyRight, 0x4F, 0x14D, "ArrowRight", true},
    {kKeyDown, 0x51, 0x150, "ArrowDown", true},
    {kKeyPageUp, 0x4B, 0x149, "PageUp"},
    {kKeyPageDown, 0x4E, 0x151, "PageDown"},
    {kKeyPadPlus, 0x57, 0x04E, "NumpadAdd"},
    {kKeyPadMinus, 0x56, 0x04A, "NumpadSubtract"},
    {kKeyH, 0x0B, 0x023, "KeyH"},
    {kKeyM, 0x10, 0x032, "KeyM"},
    {kKeyN, 0x11, 0x031, "KeyN"},
    {kKeyR, 0x15, 0x013, "KeyR"},
    {kKeyF1, 0x3A, 0x03B, "F1"},
};
// The game's code of a key, or 0 for a key the game does not read.
int key_from_usb(int usage);
int key_from_pc_scan(int scan);
int key_from_dom(std::string_view code);
// Whether the page's own controls use the key (see KeyName::page_uses).
bool page_uses_key(int key);

// The game's code of a mouse button numbered as the page numbers them
// (0 left, 1 middle, 2 right; X11 and SDL count the same from 1), or 0.
int button_from_dom(int index);

// The mouse buttons held down. While any is, a backend keeps the pointer
// reporting outside the window, so a drag that leaves it goes on.
class HeldButtons {
 public:
  void set(int button, bool down) {
    if (button <= 0 || button >= 32) return;
    bits_ = down ? bits_ | 1u << button : bits_ & ~(1u << button);
  }
  bool held(int button) const { return button > 0 && button < 32 && (bits_ >> button & 1); }
  bool any() const { return bits_ != 0; }
  void clear() { bits_ = 0; }

 private:
  uint32_t bits_ = 0;
};

// Rows [first, last) of a frame.
struct RowBand {
  int first = 0;
  int last = 0;
  // Of those rows, the columns that may differ: a blink sends the
  // portrait's box, not the window's width.
  int left = 0;
  int right = 0;
  bool empty() const { return first >= last || left >= right; }
};

// Where the 640 x 480 game sits on a screen of w x h device pixels: the
// largest whole scale that fits (at least 1), centred.
struct Fit {
  int scale = 1;
  int x = 0, y = 0;
  static Fit of(int w, int h);
  bool plain() const { return scale == 1 && x == 0 && y == 0; }
  // A device position to the game's (outside the game: beyond its edge).
  int game_x(int dx) const { return floor_div(dx - x, scale); }
  int game_y(int dy) const { return floor_div(dy - y, scale); }
  static int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
};

// What a backend last sent to the screen, to send only what changed: a
// frame nothing was drawn on since is skipped whole, and of the rest only
// the band of rows that differ from what the screen holds goes out.
class ShownFrame {
 public:
  // The screen lost what it showed (exposed, resized, a new surface): the
  // next frame goes out whole.
  void lose() { whole_ = true; }
  // Nothing drawn since the last frame went out, and the screen has it.
  bool unchanged(const draw::Canvas& frame) const;
  // How the screen holds a pixel: as the frame does (0x00RRGGBB words), or
  // as the bytes R, G, B, 255 (a page's ImageData).
  enum class PixelFormat { kXrgb, kRgba };
  // Copies the top-left w x h of the frame to `dst` (rows `pitch` bytes
  // apart), which holds the last frame sent; returns the rows that differ.
  RowBand copy(const draw::Canvas& frame, void* dst, size_t pitch, int w, int h,
               PixelFormat format = PixelFormat::kXrgb);
  // The frame went out whole by other means (a converting copy).
  void sent(const draw::Canvas& frame);
  // The frame at k x k device pixels a game pixel (nearest neighbour), its
  // top-left at (ox, oy) of `dst`, a dw x dh screen of 32-bit pixels; what
  // lies around it black. Only the rows that changed since the last frame
  // are scaled; returns the device rows written.
  RowBand copy_scaled(const draw::Canvas& frame, void* dst, size_t pitch, int dw, int dh,
                      const Fit& fit);

 private:
  bool whole_ = true;
  uint64_t version_ = 0;
  std::vector<uint32_t> last_;  // the frame last scaled, at one pixel a pixel
};

// The desktop's scale for a window, in percent: GDK_SCALE when set to a
// whole number, else the Xft.dpi resource string's dots per inch over 96;
// at least 100. `resources` may be null. The window is this much of
// 640 x 480; the game in it is shown at the largest whole scale that fits.
int desktop_scale_percent(const char* gdk_scale, const char* resources);

}  // namespace plat
