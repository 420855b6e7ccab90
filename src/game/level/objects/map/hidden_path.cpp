#include "game/level/objects/map/hidden_path.h"

#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/reflect/type.h"
#include "engine/render/mesh_renderer.h"
#include "game/foundation/game_functions.h"
#include "game/world/battle/destroyable_entity.h"

namespace game {
namespace {

void ShowCover(SceneObject* cover, bool active, float alpha) {
  if (cover == nullptr) return;
  cover->SetActive(active);
  Deref(cover->GetComponent<MeshRenderer>()).properties.SetColor("_Color", Color::Black().WithAlpha(alpha));
}

}  // namespace

ENGINE_DESCRIBE(HiddenPath) { type.Base<Component>(); }

void HiddenPath::OnStart() { hasRelatedWall = static_cast<bool>(relatedWall); }

void HiddenPath::DisableCols() {
  for (Collider* collider : Object().GetComponents<Collider>()) collider->SetEnabled(false);
}

void HiddenPath::OnContact(const Contact& contact) {
  if (contact.phase != ContactPhase::Stay) return;
  if (GameFunctions::GetSceneObjectType(contact.other) == SceneObjectType::Player) PlayerEnter();
}

void HiddenPath::OnFixedStep() {
  continueOutFrame = std::exchange(isPlayerIn, false) ? 0 : continueOutFrame + 1;
}

bool HiddenPath::IsOpen() const {
  return hasRelatedWall ? !relatedWall || relatedWall->IsDead() : continueOutFrame <= 1;
}

void HiddenPath::OnFrame() {
  const bool open = IsOpen();
  alpha = MoveTowards(alpha, open ? 0 : 1, Clock::DeltaTime() / FadeDuration);
  const bool covered = !open || alpha > 0;
  ShowCover(sightBlockFade, covered, alpha);
  // While the passage opens, the upright cover is gone by half way.
  ShowCover(sightBlockNotFade, covered, open ? Clamp01(2 * alpha - 1) : alpha);
}

}  // namespace game
