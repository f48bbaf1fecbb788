#include "ui/popup_menu.h"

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

int TPopMenu::update() {
  // A chosen entry clears active_menu, which may hold the last reference to
  // this menu; keep it alive until this call returns.
  auto keep = shared_from_this();
  int i = 0;
  for (const auto& entry : list) {
    int top = kRowTop + kRowPitch * i;
    int mx = plat::input().mouse_x(), my = plat::input().mouse_y();
    if (mx >= kRowLeft && mx < kRowRight && my >= top && my < top + kRowPitch) {
      hovered = i;
      if (clicked) {
        if (entry->command) entry->command();
        active_menu.reset();
      }
    }
    ++i;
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
