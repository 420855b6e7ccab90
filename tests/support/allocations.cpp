/*
 * Both forms of operator new below run on malloc, and while CountAllocations has its flag up they
 * add to one counter that every thread shares.
 */
#include "support/allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> counting = false;
std::atomic<int> allocations = 0;
engine::AllocationWatcher watcher = nullptr;
thread_local bool watching = false;

void Count(std::size_t size) {
  ++allocations;
  // An allocation made by the watcher comes back here on the same thread; it is still counted, but
  // must not call the watcher again, or the calls would never end.
  if (!watcher || watching) return;
  watching = true;
  watcher(size);
  watching = false;
}
}  // namespace

void* operator new(std::size_t size) {
  if (counting) Count(size);
  // malloc may answer null for zero bytes, which would pass for a failure, so one is asked for.
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
// The library's temporary buffers come from the form that does not throw, and go back through the others.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (counting) Count(size);
  return std::malloc(size ? size : 1);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace engine {

int CountAllocations(FunctionRef<void()> work) {
  allocations = 0;
  counting = true;
  work();
  counting = false;
  return allocations;
}

void WatchAllocations(AllocationWatcher watch) { watcher = watch; }

}  // namespace engine
