#include "game/data/records/effect_source.h"

#include "engine/reflect/type.h"
#include "game/data/records/skill_state.h"
#include "game/effects/effect_status.h"

namespace game {

ENGINE_DESCRIBE(EffectSource) {
  // Read as its constructor takes it, every element in turn, so one that a short record lacks is 0, and
  // not the level and stack of 1 that a new source starts with.
  type.BeforeRead([](EffectSource& source) { source = EffectSource(EffectSourceType::None, 0, 0, 0, 0); });
  ENGINE_FIELD(sourceType).Key(0);
  ENGINE_FIELD(sourceId).Key(1);
  ENGINE_FIELD(sourceRoleId).Key(2);
  ENGINE_FIELD(level).Key(3);
  ENGINE_FIELD(stack).Key(4);
}

EffectSource::EffectSource(const ItemData& equipment, int level, int roleId)
    : EffectSource(EffectSourceType::Equip, equipment.UniqueID(), roleId, level) {}

EffectSource::EffectSource(const SkillState& skill, int roleId)
    : EffectSource(EffectSourceType::Skill, skill.RealData() ? skill.RealData()->id : 0, roleId,
                   skill.Level()) {}

EffectSource::EffectSource(const EffectStatus& effect, int roleId)
    : EffectSource(EffectSourceType::Effect, effect.uniqueID, roleId, effect.level) {}

}  // namespace game
