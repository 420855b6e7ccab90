#include "game/ui/run/hud/target_cursor.h"

#include "engine/animation/animator.h"
#include "engine/reflect/type.h"
#include "game/ui/run/hud/status_bar.h"

namespace game {

ENGINE_DESCRIBE(TargetCursor) { type.Base<Component>(); }

void TargetCursor::ShowAtWorldPos(Vec3 position, bool replay) {
  worldPosition = position;
  Object().SetActive(true);
  if (auto* animator = replay ? GetComponent<Animator>() : nullptr) animator->Restart("CloseIn");
  PlaceOverWorldPoint(GetTransform(), worldPosition);
}

void TargetCursor::OnLateFrame() { PlaceOverWorldPoint(GetTransform(), worldPosition); }

}  // namespace game
