// A clickable picture standing in a room.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

struct TRoom;
using TAction = int (*)();

struct TItem {
  float x = 0;
  float y = 0;
  const plat::Image* gfx = nullptr;
  std::string label;
  std::string clicklabel;
  int clicktime = 0;
  int active = 0;
  int enabled = 0;
  TRoom* room = nullptr;
  TAction action = nullptr;
  plat::ScaledFrame scaled;  // the picture as last drawn

  static std::unique_ptr<TItem> Create(float x, float y, const plat::Image* gfx,
                                       const std::string& label, TRoom* room);
  virtual ~TItem() = default;
  virtual int update(int view_x, int view_y, float zoom);
  virtual int draw(int view_x, int view_y, float zoom);
};

int default_action();

// The pointer's hit shape; never drawn.
extern const plat::Image* cursor_image;
