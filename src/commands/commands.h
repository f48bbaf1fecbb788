// The layer between the input and the game. The mouse, a finger and the
// keys all come through here, and the frame acts on what it says: the point
// the game is aimed at, whether that point was clicked, and how far the
// keys pan. The world and the menus answer what lies under a point; none
// of them reads the pointer.
#pragma once

#include <vector>

#include "platform/platform.h"

// What a click could act on now.
struct Target {
  enum Kind { kNone, kItem, kRoom, kMenuRow, kAlertOk, kEndScreen };
  Kind kind = kNone;
  int index = 0;  // in `items`, in `rooms`, or the menu's row
  bool operator==(const Target&) const = default;
};

// One row of the keys' table: the keys, as How to play and the README
// name them, and what they do.
struct KeyUse {
  const char* keys;
  const char* does;
};
extern const KeyUse kKeyUses[];
extern const int kKeyUseCount;

// The frame's aim: where the game looks this frame and how many clicks
// land there.
struct Aim {
  int x = 0, y = 0;
  int click = 0;
  // The keys chose the point (a selection), not the pointer.
  bool by_keys = false;
};

// Reads the frame's pointer, buttons and keys (after How to play had its
// turn): Tab and Shift+Tab step the selection through targets_now(), and
// so do Down and Up in a menu; Enter or Space clicks the selection; the
// arrows pan the view a step each (held: at the system's repeat). The
// pointer leads again once it moves or clicks.
Aim take_aim(plat::Input& in);

// Everything a click could act on now, in the order Tab visits it: the
// things of the current room, then the rooms he could step into; a menu's
// rows; the alert's OK; the end screen.
std::vector<Target> targets_now();

// A window point where a left click acts on the target and on nothing
// else, in the part of the window the apartment shows when one is there.
// False when no such point is in the window.
bool point_of(const Target& t, int* x, int* y);

// The same, for a thing or room out of sight moving the view to it first
// (as a new selection does). The page's words click through this too.
bool reach(const Target& t, int* x, int* y);

// The selection's mark: corners around it, drawn while the keys lead.
void draw_selection();

// A new run: no selection, the pointer leads.
void reset_commands();

// The selection, for the tests: kNone while the pointer leads.
Target selected();
