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
  // Hit-tests the point (px, py): names the item when it is on it; 1 when
  // that point was clicked (what a click does is the rules': click_item).
  // The point and the click are the shell's to say.
  virtual int update(int view_x, int view_y, float zoom, int px, int py, int click);
  // Whether the cursor's tip at the window point (px, py) touches a pixel
  // of the picture as drawn under the view.
  bool covers(int view_x, int view_y, float zoom, int px, int py) const;
  virtual int draw(int view_x, int view_y, float zoom);

  // Where the pointer test places the picture: its top-left corner in
  // whole window pixels and its scale, for a view offset and zoom.
  struct Place {
    float x, y, scale;
  };
  Place hit_place(int view_x, int view_y, float zoom) const;
};

int default_action();
