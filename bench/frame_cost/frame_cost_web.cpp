// The frame cost in the browser: the page's files are the pictures, and
// the result is also window.frameCostUs for scripts/web_figures.py.
#include <emscripten/emscripten.h>

#include "frame_cost.h"

int main() {
  const double median = measure_frame_cost();
  if (median < 0) return 1;
  EM_ASM({ window.frameCostUs = $0; }, median);
  return 0;
}
