// A clickable picture standing in a room.
#pragma once

#include <memory>
#include <string>

#include "draw/draw.h"
#include "state/game_state.h"

// What an item without an action of its own reports.
constexpr const char* kNoHandlerText = "This doesn't have a click event handler";

struct TItem {
  float x = 0;
  float y = 0;
  const draw::Image* gfx = nullptr;
  std::string label;
  std::string clicklabel;
  int clicktime = 0;
  int active = 0;
  int enabled = 0;
  TRoom* room = nullptr;
  TAction action = nullptr;
  draw::ScaledFrame scaled;  // the picture as last drawn

  static std::unique_ptr<TItem> Create(float x, float y, const draw::Image* gfx,
                                       const std::string& label, TRoom* room);
  virtual ~TItem() = default;
  // Hit-tests the pointer: names the item under it; 1 when it was clicked
  // (what a click does is the rules': click_item).
  virtual int update(int view_x, int view_y, float zoom);
  virtual int draw(int view_x, int view_y, float zoom);

  // Where the pointer test places the picture: its top-left corner in
  // whole window pixels and its scale, for a view offset and zoom.
  struct Place {
    float x, y, scale;
  };
  Place hit_place(int view_x, int view_y, float zoom) const;
};

int default_action();
