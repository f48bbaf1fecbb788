// The program entry: the real window, start-up and the frame loop.
#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "shell/game.h"

namespace {

// What start-up allocates next (the frame, the pictures and the bytes they
// load from, some 3.5 MB) goes on 2 MB pages where the system gives them to
// whoever asks: as 4 KB pages it took some 700 page faults, over a tenth of
// the CPU time to the first frame. The heap is grown past the next 2 MB
// boundary plus that room and marked; what lies below the boundary stays
// taken, so the next allocations start at it. Memory never touched costs
// nothing, and a system without such pages ignores the mark.
void heap_on_large_pages() {
  constexpr uintptr_t kLarge = uintptr_t(2) << 20, kRoom = uintptr_t(4) << 20;
  char* block = static_cast<char*>(std::malloc(kLarge + kRoom));
  if (!block) return;
  const uintptr_t from = (uintptr_t(block) + kLarge - 1) & ~(kLarge - 1);
  madvise(reinterpret_cast<void*>(from), kRoom, MADV_HUGEPAGE);
  // Shrunk in place; the rest goes back to the top of the heap.
  const size_t below = from - uintptr_t(block);
  static void* const kept = std::realloc(block, below > 64 ? below - 64 : 1);
  (void)kept;
}

}  // namespace

int main() {
  // A descriptor 0 to 2 the caller closed would go to the next file opened,
  // the display connection say, and an error message would land in it.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && open("/dev/null", O_RDWR) != fd) return 1;
  }
  // Nothing of start-up is mapped on its own or given back to the system:
  // it all stays on the heap, on the pages below.
  mallopt(M_MMAP_THRESHOLD, 8 << 20);
  mallopt(M_TRIM_THRESHOLD, 16 << 20);
  heap_on_large_pages();
  return run_game(plat::make_sdl_backend());
}
