#pragma once

#include "engine/core/function_ref.h"

namespace engine {

// How many times the program allocated while `work` ran. Every test program counts through this one
// replacement of operator new.
int CountAllocations(FunctionRef<void()> work);

}  // namespace engine
