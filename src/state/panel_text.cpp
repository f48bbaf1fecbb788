#include "state/panel_text.h"

#include "state/game_state.h"

const std::array<std::vector<std::string>, kPanelRows> panel_texts = {{
    {"MY APARTMENT", "This is my home. I'm the", "blue haired guy. I must make ",
     "a game in 48 hours.", "Failure is not an option.", "", "(Use the mouse)"},
    {"I FELL ASLEEP...", "Try clicking to awake me.", "As much as is needed..."},
    {"FATIGUE", "WOW I'm tired.", "Can't focus anymore"},
    {"HUNGRY", "Could go for somethind edible", "My stomach is distracting"},
    {"SAD", "I are teh sad", "Lost my motivation"},
    {"WE BEAT THE GAME :3", "Yay.", "Have some score and stuff."},
    {"DEADLINE REACHED", "Game over"},
}};

void set_panel_text(int row) {
  if (row < 0 || row >= kPanelRows) return;
  // An ended run keeps its row: the hours after a lost deadline may still
  // wake him, put him back to sleep or end a work order, and the score
  // alert of a win wakes him. Only a win replaces "DEADLINE REACHED".
  if ((deadline_reached || game_won) && row != kPanelWon) return;
  panel_lines = panel_texts[size_t(row)];
}
