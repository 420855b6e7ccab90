// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "game/foundation/diagnostics/bug_tracing.h"
#include "game/foundation/diagnostics/fps_tracer.h"
#include "game/prelude.h"

namespace game {

using engine::Unwritten;

}  // namespace game
