// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "engine/reflect/type.h"
#include "game/ai/boss/boss_entity.h"

namespace game {

using engine::Unwritten;

// Supplies definitions for BossEntity's members so that code using them links; only the defaulted
// constructor and the type description do real work.
BossEntity::BossEntity() = default;
auto BossEntity::Init(const RenderObjectStatus*) -> void { Unwritten("BossEntity::Init"); }
auto BossEntity::OnStart() -> void { Unwritten("BossEntity::OnStart"); }
// No value is returned, which holds only because Unwritten does not come back; a real body must
// return a DamageResult.
auto BossEntity::TakeDamage(int&, const DamageInfo&) -> DamageResult { Unwritten("BossEntity::TakeDamage"); }
auto BossEntity::ShowHurtFlash(int, const DamageInfo&) -> void { Unwritten("BossEntity::ShowHurtFlash"); }
auto BossEntity::Die(SceneObject*, DeadEffectType) -> void { Unwritten("BossEntity::Die"); }
auto BossEntity::CheckHurtFreeze(int, const DamageInfo&) -> int { Unwritten("BossEntity::CheckHurtFreeze"); }
auto BossEntity::GetCurrentAniTrailData(int) const -> const SkeletonAttackTrailFrames* {
  Unwritten("BossEntity::GetCurrentAniTrailData");
}
auto BossEntity::ShowHpUI() -> void { Unwritten("BossEntity::ShowHpUI"); }

// Registers EnemyEntity as the base for reflection, so it must follow the class's real
// inheritance.
ENGINE_DESCRIBE(BossEntity) { type.Base<EnemyEntity>(); }
auto BossEntity::AddEffect(const EffectDataNew*, const EffectAdding&) -> EffectStatus* {
  Unwritten("BossEntity::AddEffect");
}
auto BossEntity::BeenKnockBack(SceneObject*, const KnockBack&) -> void {
  Unwritten("BossEntity::BeenKnockBack");
}

auto BossEntity::PrefabInstance() const -> Boss& { Unwritten("BossEntity::PrefabInstance"); }

}  // namespace game
