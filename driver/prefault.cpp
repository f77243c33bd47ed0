#include "driver/prefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace tks {

namespace {

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

// What a plain or framed counter touches of each, with some room; a larger
// counter takes the rest through faults.
constexpr std::uintptr_t kStackBytes = 96 * 1024;
constexpr std::uintptr_t kHeapBytes = 128 * 1024;
constexpr std::uintptr_t kPage = 4096;

void populate(std::uintptr_t from, std::uintptr_t to) {
  from &= ~(kPage - 1);
  to &= ~(kPage - 1);
  if (to > from) static_cast<void>(madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE));
}

// The frame of this function is below the caller's; the stack mapped at
// start is 128 KiB and more, so the range stays inside it.
[[gnu::noinline]] void prefault_stack() {
  volatile char here = 0;
  const auto below = reinterpret_cast<std::uintptr_t>(&here);
  populate(below - kStackBytes, below - kPage);
}

void prefault_heap() {
  // A small block comes from the start of the free top of the heap, which
  // runs up to the program break.
  void* probe = std::malloc(1);
  const auto start = reinterpret_cast<std::uintptr_t>(probe);
  const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
  std::free(probe);
  if (probe == nullptr || start >= end) return;  // an allocator that does not use the break
  populate(start + kPage, std::min(end, start + kHeapBytes));
}

}  // namespace

void prefault_visit_memory() {
  prefault_stack();
  prefault_heap();
}

}  // namespace tks
