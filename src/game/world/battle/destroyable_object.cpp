/*
 * Makes the entity for a breakable prop's view and switches the view's colliders and shadow off
 * and on. SetStanding records what it turned off, so turning things on again touches nothing that
 * was off beforehand.
 */
#include "game/world/battle/destroyable_object.h"

#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "game/level/objects/lights/unit_shadows.h"
#include "game/world/battle/destroyable_entity.h"

namespace game {

ENGINE_DESCRIBE(DestroyableObject) {
  type.Base<BattleObject>();
  ENGINE_FIELDS(hp, hit, undestroyable, hitFlash, hurtOnContact, targetable, untagetable, hurtArea,
                randomSprites, randomRotate, randomScale, randomeScaleMin, randomScaleMax, overlapType,
                height, onHeight, dontSetLayer, dontSetSpriteLayer, hitEffectPrefab, brokenPrefab,
                endAnimation, destroyOnEnd, shake, dropRate, hitAudioType, dieAudioType, hitAudio, dieAudio,
                randomSpriteId, dontChangeSpriteLayer);
}

std::unique_ptr<RenderEntity> DestroyableObject::CreateEntity() {
  return std::make_unique<DestroyableEntity>();
}

void DestroyableObject::OnCreate() {
  BattleObject::OnCreate();
  // Taken before DestroyableEntity::Randomize can change the scale, as that multiplies this value.
  initScale = GetTransform().LocalScale();
}

std::vector<AssetRef<Template>> DestroyableObject::GetAssetReferences() const {
  std::vector assets{hitEffectPrefab, brokenPrefab};
  std::erase_if(assets, [](const auto& asset) { return !asset; });
  return assets;
}

void DestroyableObject::SetStanding(bool standing) {
  if (standing) {
    // The list is emptied as it is taken, so a second call finds nothing to do. Colliders
    // destroyed in the meantime are skipped.
    for (Collider* collider : std::exchange(disabledCols, {})) {
      if (collider) collider->SetEnabled(true);
    }
    if (hiddenShadow) std::exchange(hiddenShadow, nullptr)->SetActive(true);
    return;
  }
  for (Collider* collider : GetComponentsInChildren<Collider>()) {
    // A collider that is already off is not recorded, or standing up again would wrongly enable
    // it.
    if (!collider->IsEnabled()) continue;
    collider->SetEnabled(false);
    disabledCols.emplace_back(collider);
  }
  const auto* shadow = GetComponentInChildren<ItemShadow>();
  // A shadow on the view's own object is left alone, because deactivating that object would hide
  // the whole prop.
  if (!shadow || &shadow->Object() == &Object()) return;
  hiddenShadow = &shadow->Object();
  hiddenShadow->SetActive(false);
}

}  // namespace game
