// The status panel's texts, one row per mood, and the rule for changing them.
#pragma once

#include <array>
#include <string>
#include <vector>

enum PanelRow : int {
  kPanelStart,
  kPanelAsleep,
  kPanelTired,
  kPanelHungry,
  kPanelSad,
  kPanelWon,
  kPanelDeadline,
  kPanelRows
};

extern const std::array<std::vector<std::string>, kPanelRows> panel_texts;

// Shows a row of panel_texts; other rows are ignored. Once the deadline has
// passed on a run that is not won, only the win row replaces "DEADLINE
// REACHED", so the player still sees that the run is over.
void set_panel_text(int row);
