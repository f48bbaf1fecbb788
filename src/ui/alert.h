// The modal notice box.
#pragma once

#include <string>

struct TAlert {
  static int show(const std::string& text);
  static int hide();
  static int draw();
};
