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

// Shows a row of panel_texts; other rows are ignored. Once the run is won
// or the deadline has passed, only the win row is shown any more, so the
// player still sees how the run ended.
void set_panel_text(int row);
