#pragma once

#include "game/foundation/types/effect_types.h"
#include "game/prelude.h"

namespace game {

class EffectStatus;
struct ItemData;
class SkillState;

// One reason why an effect is on an entity. The effect ends when its last source is taken away.
struct EffectSource {
  ENGINE_RECORD(EffectSource)

  EffectSource() = default;
  EffectSource(EffectSourceType type, int id, int roleId = 0, int level = 1, int stack = 1)
      : sourceType(type), sourceId(id), sourceRoleId(roleId), level(level), stack(stack) {}
  EffectSource(const ItemData& equipment, int level, int roleId);
  EffectSource(const SkillState& skill, int roleId);
  EffectSource(const EffectStatus& effect, int roleId);

  bool Is(EffectSourceType type, int id) const { return sourceType == type && sourceId == id; }

  EffectSourceType sourceType = EffectSourceType::None;
  int sourceId = 0;
  int sourceRoleId = 0;  // The object id of the role that caused it, or 0.
  int level = 1;
  int stack = 1;
};

}  // namespace game
