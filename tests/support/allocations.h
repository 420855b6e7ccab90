#pragma once

#include <cstddef>

#include "engine/core/function_ref.h"

namespace engine {

// How many times the program allocated while `work` ran. Every test program counts through this one
// replacement of operator new.
int CountAllocations(FunctionRef<void()> work);

// Called with the size of each allocation that is counted, on the allocating thread, though not for what it
// allocates itself. Null stops it.
using AllocationWatcher = void (*)(std::size_t size);
void WatchAllocations(AllocationWatcher watcher);

}  // namespace engine
