/*
 * Draws the flat layers over the scene: score line, side panel, hover text, end screen and help
 * box, with the figures read from the game state. draw_frame() calls them in that order, and later
 * ones paint over earlier ones. The pen colour is shared canvas state, and draw_score_line() sets
 * none of its own, so it depends on what was drawn before it.
 */
#include "shell/panel.h"

#include <string>
#include <vector>

#include "draw/draw.h"
#include "platform/platform.h"
#include "shell/how_to_play.h"
#include "state/game_state.h"

// The clock picks the cell: with a kBlinkMs of 500, 1750 gives 750 / 500 = 1 and 2250 gives 250 /
// 500 = 0. next_timed_change() counts on the same period to wake the loop.
int portrait_frame(int millis) {
  // Taken on the unsigned tick count so a negative signed clock still
  // gives cell 0 or 1.
  return int(uint32_t(millis) % (2u * kBlinkMs) / kBlinkMs);
}

void draw_score_line() {
  plat::canvas().text(score_line(), 10, 465);
}

void draw_panel() {
  draw::Canvas& c = plat::canvas();
  c.set_color(0, 255, 155);
  c.rect(400, 0, 640, 480);
  c.set_color(255, 255, 255);
  if (portrait_image) c.image(*portrait_image, 570, 320, portrait_frame(plat::millisecs()));
  c.set_color(0, 0, 0);
  float y = 20;
  for (const std::string& line : panel_lines) {
    c.text(line, 410, y);
    y += 20;
  }
  // One row for each string of panel_stats(), in its order, so a new figure there needs a new row
  // here.
  constexpr float kRows[] = {300, 320, 340, 360, 380, 400, 420, 450};
  const std::vector<std::string> stats = panel_stats();
  for (size_t i = 0; i < stats.size(); ++i) c.text(stats[i], 420, kRows[i]);
}

std::vector<std::string> panel_stats() {
  return {"STATS",
          "Economy: DKR " + std::to_string(economy),
          "Caffeine: " + std::to_string(caffeine) + "%",
          "Fatigue: " + std::to_string(fatigue) + "%",
          "Starvation: " + std::to_string(starvation) + "%",
          "Self esteem: " + std::to_string(self_esteem) + "%",
          "Progress: " + std::to_string(progress) + "%",
          "TIME LEFT: " + std::to_string(hours_left) + " Hours"};
}

std::string score_line() {
  return "Score: " + std::to_string(score) + ", Hiscore: " + std::to_string(hiscore);
}

void draw_hover_text() {
  draw::Canvas& c = plat::canvas();
  c.set_color(255, 255, 255);
  c.text_outlined(hover_text, mouse_x, mouse_y - 20, 0x000000);
}

void draw_end_screen() {
  draw::Canvas& c = plat::canvas();
  // cls() wipes the scene already drawn this frame; the yellow stays the clear colour until
  // start_run() sets black again.
  c.set_clear_color(255, 255, 0);
  c.cls();
  c.set_color(255, 0, 127);
  c.text("THE END", 300, 240);
  c.text("(CLick to exit game)", 270, 260);
  c.text("(R to play again)", 282, 280);
}

void draw_help_box(bool new_run_asked) {
  // The text's lines are at most 72 characters: 576 pixels of the font.
  constexpr int kLine = 16, kLeft = 28, kTop = 24;
  const std::string_view text = how_to_play_text();
  int lines = 0;
  for (char ch : text) lines += ch == '\n';
  draw::Canvas& c = plat::canvas();
  // The two extra rows are a blank one and the prompt: 20 lines give 22 * 16 = 352 pixels, with
  // the prompt in the last row.
  const float h = float((lines + 2) * kLine);
  c.set_color(0, 0, 0);
  c.rect(kLeft - 8, kTop - 8, 600, h + 16);
  c.set_color(255, 210, 127);
  c.line(kLeft - 8, kTop - 8, kLeft + 592, kTop - 8);
  c.line(kLeft + 592, kTop - 8, kLeft + 592, kTop + h + 8);
  c.line(kLeft + 592, kTop + h + 8, kLeft - 8, kTop + h + 8);
  c.line(kLeft - 8, kTop + h + 8, kLeft - 8, kTop - 8);
  float y = kTop;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    c.text(text.substr(at, end - at), kLeft, y);
    c.set_color(255, 255, 255);  // the title stands out
    y += kLine;
    // Steps over the newline; an empty line still moves y down a row.
    at = end + 1;
  }
  if (new_run_asked) {
    c.set_color(255, 120, 90);
    c.text("Press N again to give up this run and start a new one.", kLeft, y + kLine);
  } else {
    c.set_color(0, 255, 155);
    c.text("Click or press a key to go on (N twice: a new run).", kLeft, y + kLine);
  }
  c.set_color(255, 255, 255);
}
