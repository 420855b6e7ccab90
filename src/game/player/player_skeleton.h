#pragma once

#include "game/foundation/types/item_types.h"
#include "game/world/entity/render_entity.h"
#include "game/world/entity/render_object.h"

namespace game {

// The view of one character's body, which a hero wears under their own view.
class PlayerSkeleton final : public RenderObject {
  ENGINE_CLASS(PlayerSkeleton)

  // Which of the bones "_ComboHint_0" to "_ComboHint_9" belong to a weapon.
  struct WeaponHintPoint {
    ENGINE_RECORD(WeaponHintPoint)
    WeaponType weapon = WeaponType::None;
    int index = 0;
    int num = 0;
  };

  std::unique_ptr<RenderEntity> CreateEntity() override;

  std::vector<WeaponHintPoint> weaponHints;
};

// The logic half of a character's body. It is pooled only when it is destroyed.
class PlayerSkeletonEntity final : public RenderEntity {
  ENGINE_CLASS(PlayerSkeletonEntity)

  PlayerSkeletonEntity() { SetPoolLevel(PoolLevel::Trash); }
};

}  // namespace game
