// The frame cost natively. Run it from the repo root (gfx/): it works in a
// scratch folder with the pictures linked in, as the benchmarks do, so the
// machine's highscore.txt is never read.
#include <cstdio>

#include "frame_cost.h"
#include "platform/scratch_folder.h"

int main() {
  ScratchFolder scratch;
  if (!scratch.enter("frame-cost")) {
    std::fprintf(stderr, "frame_cost: no scratch folder\n");
    return 1;
  }
  scratch.link_pictures();
  return measure_frame_cost() < 0 ? 1 : 0;
}
