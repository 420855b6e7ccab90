/*
 * Drives a role's weapon trails from animation events. OnTrailEvent turns an event into a start,
 * prepare, keep, hit or end call on the trail with that number and render type. Main trails live
 * in swordTrailsDict, as a list per render type indexed by number, and GetTrail creates one when
 * the slot holds no live trail. Passive effects can add delayed sub-trails, which subTrailsDict
 * keeps under the same type and number so that hits and endings reach them too. The damage type
 * chosen by TryTriggerDamageType stays on the role and decides the asset suffix of trails created
 * afterwards.
 */
#include "engine/animation/keyframes.h"
#include "game/combat/trails/sword_trail_auto_entity.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/settings/attack_trails.h"
#include "game/effects/passive_controller.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/game_functions.h"
#include "game/roles/role/role_entity.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

using RenderType = SwordTrailRenderType;

constexpr float kFirstSubTrailDelay = 0.05f;
constexpr float kSubTrailInterval = 0.1f;
constexpr std::array kElements{DamageType::Fire, DamageType::Ice, DamageType::Lightning};

// Picks among three things by the render type; every type but these two counts as a slash.
template <class T>
const T& ByType(RenderType type, const T& slash, const T& stab, const T& punch) {
  return type == RenderType::Stab ? stab : type == RenderType::Punch ? punch : slash;
}

bool IsAlive(const SwordTrailAutoEntity* trail) { return trail && !trail->IsTrash(); }

// A missing or unreadable number means trail 0.
int TrailNumber(const AnimationEventInfo& event) { return ParseInt(event.Word(1)).value_or(0); }

}  // namespace

// Does nothing for a role without a skeleton sprite: the suffix and assets are not stored either.
// The punch asset is not set here.
void RoleEntity::InitAttackTrails(std::string suffix, AssetRef<Template> trailAsset,
                                  AssetRef<Template> stabAsset) {
  SkeletonSprite* sprite = GetSkeletonSprite();
  if (!sprite) return;
  attackTrailSuffix = std::move(suffix);
  attackTrailAsset = std::move(trailAsset);
  attackStabAsset = std::move(stabAsset);
  sprite->FindAndCreateAttackTrailPoints();
}

// Looks up the recorded frames for this trail number in the animation now playing. The result
// points into attackTrailsData, so it must not outlive that data; null means the swing carries no
// recorded frames.
const SkeletonAttackTrailFrames* RoleEntity::GetCurrentAniTrailData(int num) const {
  if (!attackTrailsData || DebugSettings::Instance().disablePreAttackTrail) return nullptr;
  const auto& list = attackTrailsData->list;
  const auto animation = std::ranges::find(list, GetSpriteController()->GetCurrentAnimationName(),
                                           &SkeletonAttackTrailsInAnimation::animationName);
  if (animation == list.end()) return nullptr;
  const auto trail = std::ranges::find(animation->trails, num, &SkeletonAttackTrailFrames::num);
  return trail == animation->trails.end() ? nullptr : &*trail;
}

// A trashed trail counts as absent even while its slot still refers to it, which lets GetTrail
// build a replacement in the same slot.
SwordTrailAutoEntity* RoleEntity::FindTrail(int num, RenderType renderType) const {
  const Trails* trails = swordTrailsDict.Find(renderType);
  return trails && num >= 0 && num < std::ssize(*trails) && IsAlive((*trails)[num]) ? (*trails)[num].Get()
                                                                                    : nullptr;
}

// A live trail in the slot is returned as it is, so prefix and suffix matter just when a new one
// is built. To change the look of an existing trail, end it first, as PrepareTrail does.
SwordTrailAutoEntity* RoleEntity::GetTrail(int num, RenderType renderType, std::string_view prefix,
                                           const std::optional<std::string>& suffix) {
  if (SwordTrailAutoEntity* existing = FindTrail(num, renderType)) return existing;
  SkeletonSprite* sprite = GetSkeletonSprite();
  if (!sprite) return nullptr;
  sprite->FindAndCreateAttackTrailPoints();
  const auto& points =
      ByType(renderType, sprite->attackTrailList, sprite->attackStabList, sprite->attackPunchList);
  const auto& offsets =
      ByType(renderType, sprite->attackTrailOffset, sprite->attackStabOffset, sprite->attackPunchOffset);
  if (!points || num < 0 || num >= std::ssize(*points)) return nullptr;

  if (prefix.empty())
    prefix = ByType<std::string_view>(renderType, "AttackTrail", "AttackStab", "AttackPunch");
  // With no prefix given and a suffix of "X", a slash is named "AttackTrailX", and the entity for
  // number 0 becomes "AttackTrailX_0". The name also selects the prefab, unless an asset was set
  // for this kind of trail.
  const std::string name = std::string(prefix) + suffix.value_or(attackTrailSuffix);
  const AssetRef<Template>& asset = ByType(renderType, attackTrailAsset, attackStabAsset, attackPunchAsset);
  // Offsets are optional: a missing list, a short list or an empty entry falls back to the
  // sprite's own transform.
  Transform* root = offsets && num < std::ssize(*offsets) && (*offsets)[num] ? (*offsets)[num].Get()
                                                                             : &sprite->GetTransform();
  auto* trail = GetEntity<SwordTrailAutoEntity>(ObjectsManager::Instance()->CreateObject(
      asset ? PrefabInfo(asset) : PrefabInfo(ResType::PrefabSkillEffect, name), root->Position()));
  if (!trail) return nullptr;
  trail->SetRoot(root);
  trail->SetName(fmt::format("{}_{}", name, num));
  trail->SetPoints((*points)[num], sprite->attackTrailPivot);

  Trails& trails = swordTrailsDict[renderType];
  // Numbers may arrive out of order. Starting number 2 on an empty list makes three slots, and
  // FindTrail reports 0 and 1 as absent until they are filled.
  if (num >= std::ssize(trails)) trails.resize(num + 1);
  trails[num] = trail;
  return trail;
}

TrailBoost RoleEntity::CheckAttackTrailScale(SwordTrailAutoEntity&) {
  PassiveController* engine = GetPassiveController();
  return engine ? engine->OnStartingTrail() : TrailBoost();
}

SwordTrailAutoEntity* RoleEntity::StartTrail(const TrailStart& start) {
  const RenderType renderType = SwordTrailShapeExtension::ToRenderTypeWithDefault(start.shape);
  SwordTrailAutoEntity* trail = GetTrail(start.num, renderType, start.prefix, start.suffix);
  if (!trail) return nullptr;
  OnStartingTrailOnAnimation(*trail, start.fromAnimation);
  const TrailBoost boost = CheckAttackTrailScale(*trail);
  // The range has to be scaled before the swing starts and before the clones are taken from this
  // trail.
  if (boost.scale != 1) trail->SetRangeScale(boost.scale, /*reset=*/false);
  const TrailSwing swing{start.totalTime,   start.shape,          start.keepTime,
                         start.currentTime, start.animationSpeed, GetCurrentAniTrailData(start.num)};
  trail->StartTrail(swing);
  if (boost.subTrails.empty()) return trail;

  Trails subTrails;
  for (const TrailWave& wave : boost.subTrails) {
    SwordTrailAutoEntity* sub = trail->CloneTrail();
    if (!sub) continue;
    // A ratio of zero or less counts as unset and leaves the power unchanged at 1.
    sub->PowerRatio = wave.powerRatio > 0 ? wave.powerRatio : 1;
    sub->IsSub = true;
    sub->SetWave(wave.wave, wave.extraTime);
    sub->StartTrail(swing);
    // Sub-trails swing along with the main one but stay hidden until ReleaseSubTrails lets them
    // go.
    sub->SetVisable(false);
    subTrails.emplace_back(sub);
  }
  // The dictionary gets a copy and the routine takes the original. Ending the main trail erases
  // the dictionary entry, yet the routine still holds its own list to release.
  GetCurrentSubTrails(start.num, renderType) = subTrails;
  StartRoutine(ReleaseSubTrails(std::move(subTrails)));
  return trail;
}

// Takes the list by value because the coroutine outlives the caller's locals. Three sub-trails are
// released at about 0.05, 0.15 and 0.25 seconds; a dead one is skipped but still uses up its
// interval, so the later ones keep their timing.
Routine RoleEntity::ReleaseSubTrails(Trails subTrails) {
  co_await Seconds(kFirstSubTrailDelay);
  for (const Ref<SwordTrailAutoEntity>& sub : subTrails) {
    if (IsAlive(sub)) {
      sub->RemoveFromParent();
      sub->SetVisable(true);
      sub->SetWaveMoveable();
      sub->SetEnableCollision(true);
    }
    co_await Seconds(kSubTrailInterval);
  }
}

SwordTrailAutoEntity* RoleEntity::PrepareTrail(int num, RenderType renderType,
                                               const std::optional<std::string>& suffix) {
  // Ending first empties the slot, so GetTrail below builds a fresh trail with the current suffix
  // in place of returning the old one.
  EndTrail(num, renderType);
  SwordTrailAutoEntity* trail = GetTrail(num, renderType, {}, suffix);
  if (trail) trail->PrepareTrail();
  return trail;
}

// Sub-trails are enabled even when the main trail is gone, so a null result does not mean that
// nothing was enabled.
SwordTrailAutoEntity* RoleEntity::TrailEnableHit(int num, RenderType renderType,
                                                 HitEffectActionType hitType) {
  SwordTrailAutoEntity* trail = FindTrail(num, renderType);
  if (trail) trail->EnableHit(hitType);
  for (SwordTrailAutoEntity* sub : subTrailsDict.GetOr({renderType, num})) {
    if (IsAlive(sub)) sub->EnableHit(hitType);
  }
  return trail;
}

void RoleEntity::KeepTrailFromNow(int num, RenderType renderType) {
  if (SwordTrailAutoEntity* trail = FindTrail(num, renderType)) trail->KeepTrailFromNow();
}

// Returns the trail it ended, although the slot no longer holds it; null means there was no live
// trail to end.
SwordTrailAutoEntity* RoleEntity::EndTrail(int num, RenderType renderType) {
  SwordTrailAutoEntity* trail = FindTrail(num, renderType);
  if (!trail) return nullptr;
  // Ending it can still hit something, and the hit can come back here.
  swordTrailsDict[renderType][num] = nullptr;
  trail->EndTrail();
  TryEndCurrentSubTrails(num, renderType);
  return trail;
}

void RoleEntity::EndMainTrails() {
  for (const auto& [renderType, trails] : swordTrailsDict) {
    // EndTrail empties slots without shrinking the list, so the numbers stay in line while this
    // runs.
    for (int num = 0; num < std::ssize(trails); ++num) EndTrail(num, renderType);
  }
}

RoleEntity::Trails& RoleEntity::GetCurrentSubTrails(int num, RenderType renderType) {
  return subTrailsDict[{renderType, num}];
}

RoleEntity::Trails* RoleEntity::TryGetCurrentSubTrails(int num, RenderType renderType) {
  return subTrailsDict.Find({renderType, num});
}

void RoleEntity::TryEndCurrentSubTrails(int num, RenderType renderType) {
  // Works on a copy with the entry already erased, so the loop does not depend on the dictionary
  // while the records end.
  const Trails subTrails = subTrailsDict.GetOr({renderType, num});
  subTrailsDict.erase({renderType, num});
  for (SwordTrailAutoEntity* sub : subTrails) {
    if (IsAlive(sub)) sub->EndRecord();
  }
}

SwordTrailShape RoleEntity::AttackTrailEventStr2ToShape(std::string_view word) const {
  if (word == "C") return SwordTrailShape::Clockwise;
  if (word == "CC") return SwordTrailShape::Counterclockwise;
  if (word == "SC") return SwordTrailShape::StraightC;
  if (word == "SCC") return SwordTrailShape::StraightCC;
  return SwordTrailShape::None;
}

// Returns true when the event is one of the trail events, whether or not a matching trail exists;
// false leaves it to the caller.
bool RoleEntity::OnTrailEvent(const AnimationEventInfo& event) {
  const int num = TrailNumber(event);
  // A rapier answers the same events with a curve.
  const auto slash = [&] { return FindTrail(num, RenderType::Fan) ? RenderType::Fan : RenderType::Bezier; };
  switch (event.eventType) {
    case AnimationEvent::AttackTrail:
      StartTrailFromEvent(event, AttackTrailEventStr2ToShape(event.Word(2)), AnimationEvent::AttackTrailEnd);
      return true;
    case AnimationEvent::AttackStab:
      StartTrailFromEvent(event, SwordTrailShape::Stab, AnimationEvent::AttackStabEnd);
      return true;
    case AnimationEvent::AttackPunch:
      StartTrailFromEvent(event, SwordTrailShape::Punch, AnimationEvent::AttackPunchEnd);
      return true;
    case AnimationEvent::AttackTrailKeep: KeepTrailFromNow(num, slash()); return true;
    case AnimationEvent::AttackTrailHit:
      TrailEnableHit(num, slash(),
                     ParseEnum<HitEffectActionType>(event.Word(2)).value_or(HitEffectActionType::Default));
      return true;
    case AnimationEvent::AttackTrailEnd: EndTrail(num, slash()); return true;
    case AnimationEvent::AttackStabEnd: EndTrail(num, RenderType::Stab); return true;
    case AnimationEvent::AttackPunchEnd: EndTrail(num, RenderType::Punch); return true;
    case AnimationEvent::AttackStabPrepare:
      PrepareTrail(num, RenderType::Stab, TryOverrideTrailAndBulletSuffix(true, true, RenderType::Stab));
      return true;
    case AnimationEvent::AttackPunchPrepare:
      PrepareTrail(num, RenderType::Punch, TryOverrideTrailAndBulletSuffix(true, true, RenderType::Punch));
      return true;
    default: return false;
  }
}

// Reads ahead in the animation for the matching end event, so the swing knows its full length when
// it starts. A hit time is looked up for slashes alone.
void RoleEntity::StartTrailFromEvent(const AnimationEventInfo& event, SwordTrailShape shape,
                                     AnimationEvent endEvent) {
  const ObjectSprite& sprite = *GetSpriteController();
  const int num = TrailNumber(event);
  const auto timeUntil = [&](AnimationEvent type) {
    return sprite.FindNextEventTime(type, -1, 0, {std::to_string(num)});
  };
  const bool isSlash = endEvent == AnimationEvent::AttackTrailEnd;
  const float totalTime = timeUntil(endEvent);
  const float hitTime = isSlash ? timeUntil(AnimationEvent::AttackTrailHit) : 0;
  // This type goes just to the suffix lookup; StartTrail works out its own from the shape.
  const RenderType renderType = isSlash ? RenderType::Fan : SwordTrailShapeExtension::ToRenderType(shape);
  StartTrail({.num = num,
              .totalTime = totalTime,
              .shape = shape,
              .keepTime = event.eventData.floatValue / std::max(event.eventData.intValue, 1),
              .currentTime = sprite.GetCurrentAnimationTime(),
              .animationSpeed = sprite.GetAnimationSpeed(event.animation),
              .prefix = event.eventData.stringValue,
              .suffix = TryOverrideTrailAndBulletSuffix(true, true, renderType),
              .fromAnimation = event.animation,
              .laterHit = hitTime > 0 && totalTime >= hitTime});
}

// Clears the previous result first, so a call that triggers no effect leaves the type at None and
// later trails go back to the role's own suffix.
DamageType RoleEntity::TryTriggerDamageType() {
  trigerringDamageType = originalDamageType = DamageType::None;
  originalWeaponDamageRatio = triggerringWeaponDamageRatio = 0;
  const EffectStatus* effect = CheckPassiveController().TryTriggerOneEffectByType(EffectTypeNew::DamageType);
  isTrigerringDamageTypeByEffect = effect != nullptr;
  if (effect) trigerringDamageType = GameFunctions::EffectSubTypeToDamageType(effect->data->subType);
  // Magic is swapped for one of the three elements at random, so callers do not receive Magic
  // itself.
  if (trigerringDamageType == DamageType::Magic) {
    trigerringDamageType = kElements[Random::Range(0, static_cast<int>(kElements.size()))];
  }
  return trigerringDamageType;
}

// The triggered type wins over the original one when effects are allowed and it is not None.
std::optional<std::string> RoleEntity::TryOverrideTrailAndBulletSuffix(bool /*asTrigger*/,
                                                                       bool affectByEffect, RenderType) {
  const DamageType type =
      affectByEffect && trigerringDamageType != DamageType::None ? trigerringDamageType : originalDamageType;
  if (type == DamageType::None) return std::nullopt;
  std::string suffix = DataManager::Instance().GetBulletSuffixByDamageType(type);
  // An empty suffix becomes nullopt because GetTrail uses value_or: an empty string would count as
  // a value and replace the role's attackTrailSuffix with nothing.
  return suffix.empty() ? std::nullopt : std::optional(std::move(suffix));
}

}  // namespace game
