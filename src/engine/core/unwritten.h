#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// What a body throws while the work it waits for is not there yet: a call to it fails loudly, never quietly.
struct UnwrittenError : std::logic_error {
  using std::logic_error::logic_error;
};

[[noreturn]] inline void Unwritten(const char* what) {
  throw UnwrittenError(std::string("not written yet: ") + what);
}

}  // namespace engine
