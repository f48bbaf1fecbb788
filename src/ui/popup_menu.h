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
  virtual int update();
  virtual int draw();
};
