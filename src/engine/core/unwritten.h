#pragma once

namespace engine {

// The body of a function that still waits for other work. Throws.
[[noreturn]] void Unwritten(const char* what);

}  // namespace engine
