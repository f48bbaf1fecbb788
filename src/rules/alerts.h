// Alerts as the rules raise them.
#pragma once

#include <string>

// Shows the notice box; an alert wakes him, and the feed says how long he
// slept.
void raise_alert(const std::string& text);
