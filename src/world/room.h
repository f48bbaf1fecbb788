// A named, coloured floor polygon that reacts to the pointer.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct TRoom {
  std::vector<float> coords;
  int red = 25;
  int green = 30;
  int blue = 40;
  std::string name;

  static std::unique_ptr<TRoom> Create(const std::vector<float>& coords, const std::string& name);
  virtual ~TRoom() = default;
  // Lights up when the point (px, py) is on it and names it; 1 when that
  // point was clicked (where he may go is the rules': click_room). The
  // point and the click are the shell's to say.
  virtual int update(int view_x, int view_y, float zoom, int px, int py, int click);
  // Whether the window point (px, py) lies on the floor under the view.
  bool contains(int view_x, int view_y, float zoom, int px, int py) const;
  // Selects the room.
  virtual int pick();
  virtual int draw(int view_x, int view_y, float zoom);
};

// Even-odd rule, ray toward growing x; 1 inside, else 0.
int point_in_polygon(const std::vector<float>& xy, int px, int py);
