// The one text that says how to play (docs/how-to-play.txt, built in): the
// window's help box, the page, the README and the manual page all show it.
#pragma once

#include <string_view>

// The text as written: a title line, then lines of at most 72 characters.
std::string_view how_to_play_text();
