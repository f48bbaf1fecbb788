/*
 * Keeps the notice's text and its shown flag in the shared state and paints the box with its OK
 * button. draw() does not look at alert_shown, so its caller decides when to paint.
 */
#include "ui/alert.h"

#include "draw/draw.h"
#include "platform/platform.h"
#include "state/game_state.h"

int TAlert::show(const std::string& text) {
  alert_text = text;
  alert_shown = 1;
  return 0;
}

int TAlert::hide() {
  alert_shown = 0;
  return 0;
}

int TAlert::draw() {
  draw::Canvas& c = plat::canvas();
  c.set_color(0, 0, 0);
  c.rect(160, 120, 320, 180);
  c.rect(280, 370, 80, 40);
  c.set_color(255, 0, 0);
  c.text(alert_text, 250, 180);
  c.line(160, 120, 160, 300);
  c.line(160, 300, 480, 300);
  c.line(480, 120, 480, 300);
  c.line(160, 120, 480, 120);
  c.text("OK", 320, 390);
  c.line(280, 370, 280, 410);
  c.line(360, 370, 360, 410);
  c.line(280, 410, 360, 410);
  c.line(280, 370, 360, 370);
  // Leaves the canvas white instead of red.
  c.set_color(255, 255, 255);
  return 0;
}
