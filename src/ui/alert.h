// The modal notice box. What raising one does to the narrator is the
// rules' (raise_alert in rules/alerts.h).
#pragma once

#include <string>

struct TAlert {
  static int show(const std::string& text);
  static int hide();
  static int draw();
};
