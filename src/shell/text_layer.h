// The game's words as text, and a way to act on them: what the browser
// shows beside the canvas for phones and screen readers. Acting goes
// through the game's own input, as a click or key at a spot that hits.
#pragma once

#include <string>

// What the canvas says now, as one JSON object: the room and its things,
// the rooms one can step into, the panel, the feed, the alert, the menu,
// the name under the pointer, the end screen and the score line.
std::string text_state();

enum class TextAct {
  kItem = 0,     // index into `items`
  kRoom = 1,     // index into `rooms`
  kMenu = 2,     // the open menu's entry
  kDismiss = 3,  // a click anywhere: an alert away, the end screen quits
  kAgain = 4,    // R on the end screen
};

// Queues the input that does it; false when there is nothing to act on.
// An item or room out of sight is brought into view first.
bool text_act(TextAct act, int index);
