// The busiest frame's cost, measured the same way in both builds; each
// build's entry (frame_cost_native.cpp, frame_cost_web.cpp) prepares its
// files and says the result where its reader looks.
#pragma once

// The median per-frame time in microseconds of kRounds rounds of kFrames
// frames, each drawn anew, printed too; a negative value when the frame
// could not be set up.
double measure_frame_cost();
