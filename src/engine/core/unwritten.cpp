#include "engine/core/unwritten.h"

namespace engine {

void Unwritten(const char* what) { throw std::logic_error(fmt::format("not written yet: {}", what)); }

}  // namespace engine
