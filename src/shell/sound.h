// The sound: each event the rules emit (rules/happenings.h) played as its
// cue, unless the player turned sound off with M. That choice is kept in
// sound.txt beside the best score (the page's storage in the browser).
#pragma once

#include "rules/happenings.h"
#include "sound/sound.h"

constexpr const char* kSoundFile = "sound.txt";
// What the feed says when M turns sound on or off.
constexpr const char* kSoundOnText = "Sound on";
constexpr const char* kSoundOffText = "Sound off (M turns it on again)";

// The cue each event plays.
snd::Cue cue_of(GameEvent e);

// At start-up: the cues are had and whether sound is on is read.
void start_sound();
// M: sound off or on again, said in the feed and kept.
void toggle_sound();
bool sound_on();
// Once a frame: what the rules emitted since, each cue at most once a
// frame (hours passing together tick once), unless sound is off.
void play_events();
