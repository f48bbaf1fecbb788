// The pop-up menu of actions.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "state/game_state.h"

using TCommand = int (*)();

struct TMenuItem {
  std::string label;
  TCommand command = nullptr;
};

struct TPopMenu : std::enable_shared_from_this<TPopMenu> {
  std::string title;
  std::list<std::shared_ptr<TMenuItem>> list;
  int hovered = -1;

  // Appends the set elements of entries[0..count) in order.
  static std::shared_ptr<TPopMenu> Create(const std::string& title,
                                          const std::shared_ptr<TMenuItem>* entries, int count);
  virtual ~TPopMenu() = default;
  // The point (px, py) lights the row under it; a click there runs the
  // row's command and closes the menu. The point and the click are the
  // shell's to say.
  virtual int update(int px, int py, int click);
  // The row under the window point, or -1; and a point inside row i.
  int row_at(int px, int py) const;
  static void row_point(int i, int* px, int* py);
  virtual int draw();
};
