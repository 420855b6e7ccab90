/*
 * Fades two black covers in and out over a passage. Contacts mark the player as inside, the
 * physics step turns that mark into a count of steps since, and the frame update asks IsOpen and
 * moves one shared alpha towards 0 or 1. That alpha reaches the renderers through property blocks,
 * and fully faded covers are switched off.
 */
#include "game/level/objects/map/hidden_path.h"

#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/reflect/type.h"
#include "engine/render/mesh_renderer.h"
#include "game/foundation/game_functions.h"
#include "game/world/battle/destroyable_entity.h"

namespace game {
namespace {

void SwitchCover(SceneObject* cover, bool on) {
  if (cover && cover->ActiveSelf() != on) cover->SetActive(on);
}

void GiveCover(SceneObject* cover, PropertyBlock& block, Color color) {
  if (cover == nullptr) return;
  block.SetColor("_Color", color);
  Deref(cover->GetComponent<MeshRenderer>()).properties = block;
}

}  // namespace

ENGINE_DESCRIBE(HiddenPath) { type.Base<Component>(); }

void HiddenPath::OnStart() {
  property = {};
  property2 = {};
  // Remembered because the reference may be empty later, which IsOpen reads as a broken wall and
  // not as a passage without one.
  hasRelatedWall = static_cast<bool>(relatedWall);
  // The covers share the wall shadows' material, whose own colour would let the secret show through until
  // the first fade: they are black from the start.
  GiveCover(sightBlockFade, property, color);
  GiveCover(sightBlockNotFade, property2, color);
}

void HiddenPath::DisableCols() {
  for (Collider* collider : Object().GetComponents<Collider>()) collider->SetEnabled(false);
}

void HiddenPath::OnContact(const Contact& contact) {
  if (contact.phase != ContactPhase::Stay) return;
  if (GameFunctions::GetSceneObjectType(contact.other) == SceneObjectType::Player) PlayerEnter();
}

void HiddenPath::OnFixedStep() {
  // Taking the mark resets it, so contacts must set it again for each step.
  continueOutFrame = std::exchange(isPlayerIn, false) ? 0 : continueOutFrame + 1;
}

bool HiddenPath::IsOpen() const {
  // One step without contact (count 1) still counts as inside; the second closes the passage.
  return hasRelatedWall ? !relatedWall || relatedWall->IsDead() : continueOutFrame <= 1;
}

void HiddenPath::OnFrame() {
  if (IsOpen()) {
    if (alpha <= 0) {
      SwitchCover(sightBlockFade, false);
      SwitchCover(sightBlockNotFade, false);
      return;
    }
    Fade(alpha - Clock::DeltaTime() / FadeDuration);
    GiveCover(sightBlockFade, property, color);
    GiveCover(sightBlockNotFade, property2, color2);
    return;
  }
  SwitchCover(sightBlockFade, true);
  SwitchCover(sightBlockNotFade, true);
  if (alpha >= 1) return;
  Fade(alpha + Clock::DeltaTime() / FadeDuration);
  GiveCover(sightBlockFade, property, color);
  GiveCover(sightBlockNotFade, property2, color);
}

// While the passage opens, the upright cover is gone by half way.
void HiddenPath::Fade(float to) {
  alpha = Clamp01(to);
  color.a = alpha;
  // At alpha 0.75 the upright cover has 0.5, and from 0.5 down it has 0.
  color2.a = Clamp01(2 * alpha - 1);
}

}  // namespace game
