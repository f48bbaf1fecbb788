/*
 * Builds a menu from its entries, finds the row under a point, runs the chosen command and paints
 * the rows. Hit test, row_point() and drawing share the constants below, so they must change
 * together. update() leaves the lit row in `hovered` for draw().
 */
#include "ui/popup_menu.h"

#include <iterator>

#include "draw/draw.h"
#include "platform/platform.h"
#include "state/game_state.h"

namespace {
constexpr int kRowTop = 80;
constexpr int kRowPitch = 50;
constexpr int kRowLeft = 50;
constexpr int kRowRight = 290;
}  // namespace

std::shared_ptr<TPopMenu> TPopMenu::Create(const std::string& title,
                                           const std::shared_ptr<TMenuItem>* entries, int count) {
  auto menu = std::make_shared<TPopMenu>();
  menu->title = title;
  for (int i = 0; i < count; ++i) {
    if (entries[i]) menu->list.push_back(entries[i]);
  }
  return menu;
}

// Rows are half-open, so neighbours never share a point: y 129 is row 0 and y 130 is row 1.
int TPopMenu::row_at(int px, int py) const {
  for (int i = 0; i < int(list.size()); ++i) {
    const int top = kRowTop + kRowPitch * i;
    if (px >= kRowLeft && px < kRowRight && py >= top && py < top + kRowPitch) return i;
  }
  return -1;
}

// The row's middle, (170, 105) for row 0; `i` is not checked against the list.
void TPopMenu::row_point(int i, int* px, int* py) {
  *px = (kRowLeft + kRowRight) / 2;
  *py = kRowTop + kRowPitch * i + kRowPitch / 2;
}

int TPopMenu::update(int px, int py, int click) {
  // A chosen entry clears active_menu, which may hold the last reference to
  // this menu; keep it alive until this call returns.
  auto keep = shared_from_this();
  const int row = row_at(px, py);
  // Off the rows the last lit row stays lit, and a click does not close the menu.
  if (row < 0) return 0;
  hovered = row;
  if (click) {
    auto entry = std::next(list.begin(), row);
    // An entry without a command just closes the menu. The reset comes after the command, so it
    // drops whatever menu active_menu holds by then.
    if ((*entry)->command) (*entry)->command();
    active_menu.reset();
  }
  return 0;
}

int TPopMenu::draw() {
  draw::Canvas& c = plat::canvas();
  c.set_color(255, 255, 255);
  c.rect(20, 47, 240, 28);
  c.set_color(255, 0, 0);
  c.text(title, 50, 50);
  int i = 0;
  for (const auto& entry : list) {
    float top = float(kRowTop + kRowPitch * i);
    std::string text = " - " + entry->label;
    c.set_color(255, 0, 0);
    // Taller than the row pitch: row 0 is painted from y 77 to 135, and row 1 then paints over it
    // from 127.
    c.rect(kRowLeft, top - 3, 240, 58);
    c.set_color(255, 255, 255);
    if (i == hovered)
      c.text_outlined(text, 55, top, 0xFFFFFF);  // bold: outlined in its own colour
    else
      c.text(text, 55, top);
    ++i;
  }
  return 0;
}
