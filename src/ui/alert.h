// The modal notice box.
#pragma once

#include <string>

struct TAlert {
  static int show(const std::string& text);
  static int hide();
  static int draw();
};

extern std::string alert_text;
extern int alert_shown;

void reset_alert();
