// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "game/foundation/diagnostics/bug_tracing.h"
#include "game/foundation/diagnostics/fps_tracer.h"
#include "game/prelude.h"

namespace game {

using engine::Unwritten;

auto CrashReportHelper::Init() -> void { Unwritten("CrashReportHelper::Init"); }
auto CrashReportHelper::SetScene(int) -> void { Unwritten("CrashReportHelper::SetScene"); }
auto CrashReportHelper::SetUserId(std::string) -> void { Unwritten("CrashReportHelper::SetUserId"); }
auto FPSTracer::Update() -> void { Unwritten("FPSTracer::Update"); }

}  // namespace game
