// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "engine/reflect/type.h"
#include "game/foundation/components/small_components.h"

namespace game {

using engine::Unwritten;

// The argument stays unnamed because the body never reads it; isFlash is not assigned here.
auto ImageFlash::SetFlash(bool) -> void { Unwritten("ImageFlash::SetFlash"); }
auto ImageFlash::OnStart() -> void { Unwritten("ImageFlash::OnStart"); }
auto ImageFlash::OnFrame() -> void { Unwritten("ImageFlash::OnFrame"); }

ENGINE_DESCRIBE(Flash) {
  type.Base<Component>();
  ENGINE_FIELDS(flashTime, isFade, onTime);
}
// The timing fields come in through the Flash base, so only the switch is added here.
ENGINE_DESCRIBE(ImageFlash) {
  type.Base<Flash>();
  ENGINE_FIELDS(isFlash);
}

}  // namespace game
