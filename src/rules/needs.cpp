// Placeholder until the rules land.
#include "rules/needs.h"

int hours_left = 48, progress = 0, self_esteem = 0, fatigue = 0, caffeine = 0, starvation = 0,
    economy = 0, score = 0, hiscore = 0, asleep = 0, hours_slept = 0, standing = 1;
std::vector<std::string> panel_lines;
const std::array<std::vector<std::string>, 7> panel_texts{};

void reset_rules() {}
void draw_starting_needs() {}
int pass_hours(int) {
  return 0;
}
void work_hours(int) {}
void fall_asleep() {}
int sleep_step() {
  return 0;
}
void set_panel_text(int) {}
