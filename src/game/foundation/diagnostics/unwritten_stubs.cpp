// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "game/foundation/diagnostics/fps_tracer.h"

namespace game {

using engine::Unwritten;

auto FPSTracer::Update() -> void { Unwritten("FPSTracer::Update"); }

}  // namespace game
