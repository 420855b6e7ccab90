// A hero's swing is a weapon trail that is both the slash that shows and the area that hits. Trails started
// under an upper-body skill belong to that skill and outlive the attack beneath it.
#include "engine/physics/collider.h"
#include "engine/scene/layers.h"
#include "game/combat/trails/sword_trail_auto_entity.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/skill_state.h"
#include "game/data/settings/attack_trails.h"
#include "game/effects/passive_controller.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/fx/beams/lightning_trail_particle.h"
#include "game/player/player_animation_events.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_entity.h"
#include "game/roles/role/role_entity.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

constexpr std::string_view PlayerAttackLayer = "PlayerAttack";
constexpr float kTrailHitDuration = 0.045f;

// Matches by identity. CheckAttackTrailScale and EndAllTrails both use it to tell an upper-body
// skill's trails from those of the attack.
bool IsSkillUp(const std::vector<Ref<SwordTrailAutoEntity>>& skillUp, const SwordTrailAutoEntity* trail) {
  return std::ranges::any_of(skillUp,
                             [&](const Ref<SwordTrailAutoEntity>& held) { return held.Get() == trail; });
}

}  // namespace

// An empty list gives 0, a mask without layers, and a layer named twice changes nothing because
// the bits are ORed.
LayerMask PlayerEntity::MaskOf(std::span<const std::string_view> layers) {
  LayerMask mask = 0;
  for (std::string_view layer : layers) mask |= Layers::Bit(Layers::IndexOf(layer));
  return mask;
}

// Binds a trail's hits to the hero. The callbacks hold their own Ref and test it at each call, so
// with the hero gone a hit passes through and the damage type falls back to Melee. The scene
// object's layer is set only when the trail is mounted, the collision in either case.
void PlayerAnimationEvents::SetUpTrailCollision(SwordTrailAutoEntity& trail, bool laterHit) {
  if (trail.IsMounted()) trail.mountedSceneObject->SetLayer(Layers::IndexOf(PlayerAttackLayer));
  trail.SetCollideWithlayers(
      PlayerAttackLayer, PlayerEntity::AttackingColliderLayers,
      [self = Ref(&hero)](AttackArea& area, Collider& other) {
        return self ? self->OnAttackAreaHitCollider(area, other) : DamageResult::Pass;
      },
      [self = Ref(&hero)](AttackArea& area) {
        return self ? self->OnGetWeaponDamageType(area) : DamageType::Melee;
      },
      laterHit, kTrailHitDuration);
}

SwordTrailAutoEntity* PlayerEntity::StartTrail(const TrailStart& start) {
  TrailStart plain = start;
  // The base class starts the trail without the later hit; the caller's real value goes in through
  // SetUpTrailCollision below.
  plain.laterHit = false;
  SwordTrailAutoEntity* trail = RoleEntity::StartTrail(plain);
  if (!trail) return nullptr;
  animationEvents->SetUpTrailCollision(*trail, start.laterHit);
  // The waves beside a swing only show; the swing itself hits.
  const SwordTrailRenderType renderType = SwordTrailShapeExtension::ToRenderTypeWithDefault(start.shape);
  // The waves are found under the same number and render type as the swing, so the shape has to be
  // resolved to a render type first.
  if (Trails* subs = TryGetCurrentSubTrails(start.num, renderType)) {
    for (const Ref<SwordTrailAutoEntity>& sub : *subs) {
      if (!sub) continue;
      animationEvents->SetUpTrailCollision(*sub, start.laterHit);
      // Switched off after the set-up, so that whatever the set-up leaves, the wave ends up
      // without collision.
      sub->SetEnableCollision(false);
    }
  }
  return trail;
}

// Ends the trail that holds this number and render type before asking for one, and does so through
// the override below, which also takes it off the upper-body list. The collision is in place
// before the trail prepares itself.
SwordTrailAutoEntity* PlayerEntity::PrepareTrail(int num, SwordTrailRenderType renderType,
                                                 const std::optional<std::string>& suffix) {
  EndTrail(num, renderType);
  SwordTrailAutoEntity* trail = GetTrail(num, renderType, {}, suffix);
  if (!trail) return nullptr;
  animationEvents->SetUpTrailCollision(*trail, /*laterHit=*/false);
  trail->PrepareTrail();
  return trail;
}

// The base class does the ending. An ended trail must leave skillUpTrails too, or EndAllTrails
// would go on sparing it and CheckAttackTrailScale would go on giving it the upper skill's scale.
SwordTrailAutoEntity* PlayerEntity::EndTrail(int num, SwordTrailRenderType renderType) {
  SwordTrailAutoEntity* trail = RoleEntity::EndTrail(num, renderType);
  if (trail)
    std::erase_if(attackState->skillUpTrails,
                  [&](const Ref<SwordTrailAutoEntity>& held) { return held.Get() == trail; });
  return trail;
}

// The slots are emptied first: ending a trail can still hit, and the hit can start another.
void PlayerEntity::EndAllTrails(bool includeSkillUp) {
  std::vector<SwordTrailAutoEntity*> ending;
  for (auto& [renderType, trails] : swordTrailsDict) {
    for (Ref<SwordTrailAutoEntity>& slot : trails) {
      // Unless includeSkillUp is set, an upper-body skill's trails keep their slots and go on
      // running.
      if (!slot || (!includeSkillUp && IsSkillUp(attackState->skillUpTrails, slot.Get()))) continue;
      ending.push_back(slot.Get());
      slot = nullptr;
    }
  }
  // Runs over the local list, so a trail started by a hit during this loop goes into the emptied
  // slots without disturbing the iteration, and is not itself ended.
  for (SwordTrailAutoEntity* trail : ending) trail->EndTrail(/*force=*/false);
}

// The animation that starts a trail decides its owner: only SkillUp puts it on the list that
// EndTrail later clears.
void PlayerEntity::OnStartingTrailOnAnimation(SwordTrailAutoEntity& trail, ObjectAnimation animation) {
  RoleEntity::OnStartingTrailOnAnimation(trail, animation);
  if (animation == ObjectAnimation::SkillUp) attackState->skillUpTrails.emplace_back(&trail);
}

// Scales the trail by the skill that owns it, or adds attack waves when no skill does. With a
// skill found, the base class's boost is returned as it is, so the combo and weapon waves below
// belong to plain attacks.
TrailBoost PlayerEntity::CheckAttackTrailScale(SwordTrailAutoEntity& trail) {
  TrailBoost boost = RoleEntity::CheckAttackTrailScale(trail);
  // The Skill state comes first, so during it even an upper-body trail takes the main skill's
  // scales. Otherwise only trails on the upper-body list get a skill.
  const SkillPtr skill = _status == RoleState::Skill                     ? usingSkillState
                         : IsSkillUp(attackState->skillUpTrails, &trail) ? usingUpperSkillState
                                                                         : nullptr;
  if (skill && skill->Data()) {
    // Each scale is applied only if the skill carries that parameter; without it the trail keeps
    // the scale it has.
    if (skill->Data()->HasParam(SkillParameter::AttackRangeScale)) {
      trail.SetRangeScale(skill->GetFloat(SkillParameter::AttackRangeScale), /*reset=*/false);
    }
    if (skill->Data()->HasParam(SkillParameter::AttackFanScale)) {
      trail.SetFanScale(skill->GetFloat(SkillParameter::AttackFanScale), /*reset=*/false);
    }
    return boost;
  }
  if (!IsAttacking()) return boost;
  // The combo's wave goes before the weapon's. With a combo wave of 0, a weapon wave of 2 and a
  // combo power of 1.5, the entry is 2, the weapon's wave time and 1.5. Without a combo the power
  // is 1.
  if (currentUsingCombo && currentUsingCombo->attackWave > 0) {
    boost.subTrails.push_back(
        {currentUsingCombo->attackWave, currentUsingCombo->attackWaveTime, currentUsingCombo->powerRatio});
  } else if (const OneWeaponTypeSetting* weapon = CurrentWeaponSetting(); weapon && weapon->attackWave > 0) {
    boost.subTrails.push_back(
        {weapon->attackWave, weapon->attackWaveTime, currentUsingCombo ? currentUsingCombo->powerRatio : 1});
  }
  return boost;
}

// For a rapier the word in the animation event is ignored and the trail is a Bezier.
SwordTrailShape PlayerEntity::AttackTrailEventStr2ToShape(std::string_view word) const {
  if (currentWeaponType == WeaponType::Rapier) return SwordTrailShape::Bezier;
  return RoleEntity::AttackTrailEventStr2ToShape(word);
}

// A weapon with an upper-body animation records its swings under that animation's name.
const SkeletonAttackTrailFrames* PlayerEntity::GetCurrentAniTrailData(int num) const {
  if (DebugSettings::Instance().disablePreAttackTrail || !attackTrailsData) return nullptr;
  const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
  // Weapons without an upper-body animation use the base class's lookup.
  if (!weapon || weapon->animationUp.empty()) return RoleEntity::GetCurrentAniTrailData(num);
  const ObjectSprite* sprite = SpriteController();
  if (!sprite) return nullptr;
  // The prefix "a_", the upper animation "swing" and a track 0 playing "walk" give
  // "$a_swing$walk". The match is exact, so a renamed animation loses its trail data and yields
  // null.
  const std::string name =
      "$" + weapon->animationPrefix + weapon->animationUp + "$" + sprite->GetCurrentAnimationName(0);
  const auto& list = attackTrailsData->list;
  const auto animation = std::ranges::find(list, name, &SkeletonAttackTrailsInAnimation::animationName);
  if (animation == list.end()) return nullptr;
  const auto trail = std::ranges::find(animation->trails, num, &SkeletonAttackTrailFrames::num);
  // Points into attackTrailsData's own list, so the result must not be kept past a change of that
  // data.
  return trail == animation->trails.end() ? nullptr : &*trail;
}

// Only writes a log line; damage goes through the callbacks bound in SetUpTrailCollision. A
// collider with no role above it is logged with an empty name.
void PlayerAnimationEvents::OnAttackTrailTrigger(SwordTrailAutoEntity& trail, Collider& collider, bool flag) {
  const RoleEntity* role = FindEntityInParent<RoleEntity>(&collider);
  LogInfo("OnAttackTrailTrigger {} {} {}", trail.Name(), role ? role->Name() : std::string(), flag);
}

void PlayerEntity::GenLightningTrailEffect(Vec2 from, Vec2 to, int /*frame*/,
                                           std::function<void()> onLightningEnd) {
  RenderEntity* effect =
      CreateEffectObject({ResType::PrefabSkillEffect, "LightningTrailEffect"}, ToVec3(from));
  if (!effect || !effect->IsMounted()) return;
  auto* lightning = effect->mountedSceneObject->GetComponentInChildren<LightningTrailParticle>();
  if (!lightning) return;
  // Set before Init, so that an end reported from within Init would still reach it. On the early
  // returns above, the callback is dropped without being called.
  lightning->OnLightningEnd = std::move(onLightningEnd);
  lightning->Init(from, to);
}

}  // namespace game
