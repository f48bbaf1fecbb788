// The run in progress as text, so that a page that is reloaded or thrown
// away by the system goes on where it stood. Written and read from the
// state's own list (state/game_state.def): a row of a new type does not
// compile until it has a writer and a reader in saved_run.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The feed's line when a kept run goes on, and when one could not be used.
constexpr const char* kRunGoesOnText = "Going on with the run kept from last time";
constexpr const char* kRunDroppedText = "The kept run could not be used: a new run";

// Whether a text is one the game itself shows (numbers in it aside).
bool is_own_text(std::string_view text);
// Whether one of them holds `part`: every literal the rules post is one.
bool own_text_holds(std::string_view part);

// What a save is tagged with: the format and the shape of this build's
// state. A save with another tag is not taken.
std::string run_build_tag();

// The run as it stands at the clock's tick `now`: ticks (the feed's lines,
// the items' clicks) are kept as ages, pointers as what they point at.
std::string save_run(uint32_t now);

// A save's head (magic, this build's tag, the checksum) on a body: how
// save_run() ends, and how the tests and the fuzz target make saves whose
// body is damaged but whose checksum is right.
std::string seal_run(const std::string& body);

// Whether the run is one to keep: not won or lost (an ended run starts
// afresh at the next load).
bool run_worth_keeping();

// Puts a saved run onto the run that start_run() has just built, its ticks
// re-based to the clock's `now`, the best score left as start_run() read
// it. On any fault (damaged, from another build, an ended run) nothing of
// it stays: a fresh run is started, *why says why, and false.
bool restore_run(const std::string& text, uint32_t now, std::string* why);
