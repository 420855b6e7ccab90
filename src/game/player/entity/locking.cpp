// Which target the hero aims at: enemy bullets first, then enemies, then breakable props, preferring those
// inside the oval ahead of the aim and behind no wall, and else the nearest anywhere around.
#include "engine/core/application.h"
#include "engine/physics/physics.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/skill_state.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/foundation/events/hud_events.h"
#include "game/foundation/events/statistics_events.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/run_control.h"
#include "game/foundation/types/ml_string.h"
#include "game/input/input_controller.h"
#include "game/input/options/options.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_entity.h"
#include "game/player/player_lock_on.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/battle/destroyable_entity.h"
#include "game/world/manager/objects_manager.h"
#include "generated/ml_key.h"

namespace game {
namespace {

// Applied to the left stick when the hero has no facing input to aim by.
constexpr float kMoveDeadZone = 0.3f;
// Replaces the range of a skill or weapon when the search is for reflecting a bullet.
constexpr float kReflectRange = 12;
// The least reach of the second pass in CheckLockingFrom: a range of 5 is raised to 8 there, while
// a range of 12 stays 12.
constexpr float kOutsideRangeMin = 8;
// The square of kTinyDistance, so tests on squared lengths and on plain lengths agree about what
// counts as zero.
constexpr float kTinySquared = 1e-10f;
constexpr float kTinyDistance = 1e-5f;

using EnemyDistanceCompare = PlayerEntity::EnemyDistanceCompare;

// Normalising a zero vector would divide by zero, so a vector no longer than tiny yields zero.
// Callers can therefore take a zero direction to mean that there is none.
Vec2 UnitOrZero(Vec2 v, float tiny = kTinyDistance) { return Length(v) <= tiny ? Vec2(0) : Normalized(v); }

// Sorts as a stable sort by `order` would, measuring each candidate once, in a list borrowed from the pool:
// the stable sort takes a buffer of its own at each call.
template <class T>
void SortByDistance(std::vector<T*>& list, const EnemyDistanceCompare& order) {
  struct Keyed {
    bool missing;
    float distance;
    size_t place;
    T* candidate;
  };
  PoolListHandle<Keyed> keyed;
  for (size_t place = 0; place < list.size(); ++place) {
    T* candidate = list[place];
    // A candidate that is null or has no scene object cannot be measured. It gets distance 0, but
    // the missing flag is compared first and puts it at the end.
    const bool missing = !candidate || !candidate->mountedSceneObject;
    keyed->push_back(
        {missing, missing ? 0 : EnemyDistanceCompare::DistanceOf(*candidate, order.pos), place, candidate});
  }
  // The original place breaks ties, which makes an unstable sort give a stable result: distances
  // 3, missing, 3 come out as places 0, 2, 1.
  std::ranges::sort(keyed.List(), [](const Keyed& a, const Keyed& b) {
    return std::tie(a.missing, a.distance, a.place) < std::tie(b.missing, b.distance, b.place);
  });
  for (size_t place = 0; place < list.size(); ++place) list[place] = keyed.List()[place].candidate;
}

// The result of one search. At most one of the two pointers is set, since the outside pass runs
// when the inside pass found nothing; direction leads from the hero to the one set and is zero
// when there is none.
template <class T>
struct Found {
  T* inside = nullptr;
  T* outside = nullptr;
  Vec2 direction{0};
};

// The first candidate inside the aimed oval, or else the first anywhere within a wider reach; neither may
// stand behind a wall.
template <class T>
Found<T> CheckLockingFrom(PlayerEntity& hero, Vec2 controlDirection, std::vector<T*>& list,
                          FunctionRef<bool(T&)> checkValid, float range, bool isRandom,
                          std::optional<Vec2> pivot) {
  if (range == 0) range = hero.EffectTargetDistance;
  // Distances and the oval are measured from the pivot, but the ray against walls starts at the
  // hero, which must have a clear line itself.
  const Vec2 from = pivot.value_or(hero.Position2D());
  // The comparer is kept with the lock and reused by each search, so its position has to be set
  // anew before sorting.
  std::optional<EnemyDistanceCompare>& comparer = hero.lockOn->enemyDistanceComparer;
  if (!comparer) comparer.emplace();
  comparer->pos = ToVec3(from);
  const EnemyDistanceCompare& order = *comparer;
  // After a shuffle, the first candidate to pass the checks is a random pick; after the sort, it
  // is the nearest that passes.
  if (isRandom) {
    CommonFunctions::Shuffle(list);
  } else {
    SortByDistance(list, order);
  }
  const LayerMask walls = Layers::Mask({"Wall"});
  const auto behindWall = [&](T& candidate, Vec2 hurt) {
    const Vec2 way = hurt - hero.Position2D();
    // A target on the hero's own spot has no direction to cast along and cannot be behind
    // anything.
    if (LengthSquared(way) < kTinySquared) return false;
    const std::optional<CastHit> hit =
        Physics::Raycast(hero.Position2D(), Normalized(way), Length(way), walls);
    // A hit on the candidate's own object does not count, or a target that itself lies on the wall
    // layer would hide itself.
    return hit && hit->collider && &hit->collider->Object() != candidate.mountedSceneObject.Get();
  };

  Found<T> found;
  for (T* candidate : list) {
    if (!candidate) continue;
    if (Distance(from, candidate->Position2D()) > range) {
      // In a shuffled list one candidate out of range says nothing about the next, so the search
      // goes on instead of ending.
      if (isRandom) continue;
      break;
    }
    // The point of the candidate nearest the hero is tested, not its centre, so a large target
    // counts by its near side.
    const Vec2 hurt = Vec2(candidate->GetNearestHurtPos(hero.Position()));
    // The ray cast comes after these checks, so it is spent just on candidates that pass them.
    if (!checkValid(*candidate) || !hero.IsInAttackingRange(hurt, controlDirection, range, from)) continue;
    if (behindWall(*candidate, hurt)) continue;
    found.inside = candidate;
    break;
  }
  // The second pass drops the oval and keeps the validity and wall checks, so a target beside or
  // behind the hero can still be found.
  if (!found.inside) {
    const float outRange = std::max(range, kOutsideRangeMin);
    for (T* candidate : list) {
      if (!candidate) continue;
      const Vec2 hurt = Vec2(candidate->GetNearestHurtPos(hero.Position()));
      if (Distance(from, hurt) > outRange) {
        if (isRandom) continue;
        break;
      }
      if (!checkValid(*candidate) || behindWall(*candidate, hurt)) continue;
      found.outside = candidate;
      break;
    }
  }
  if (T* result = found.inside ? found.inside : found.outside) {
    found.direction = UnitOrZero(result->Position2D() - hero.Position2D());
  }
  return found;
}

}  // namespace

// Measured on the plane to the nearest hurt point, so height plays no part and a big target is as
// near as its closest side.
float PlayerEntity::EnemyDistanceCompare::DistanceOf(BattleEntity& entity, Vec3 from) {
  const Vec3 hurt = entity.GetNearestHurtPos(from);
  return Distance(Vec2(from), Vec2(hurt));
}

// Negative when a comes first. Candidates that cannot be measured go last and equal each other,
// the same rule that SortByDistance follows; distances 2 and 5 give -1.
int PlayerEntity::EnemyDistanceCompare::Compare(BattleEntity* a, BattleEntity* b) const {
  const bool aMissing = !a || !a->mountedSceneObject;
  const bool bMissing = !b || !b->mountedSceneObject;
  if (aMissing || bMissing) return aMissing == bMissing ? 0 : aMissing ? 1 : -1;
  const float da = DistanceOf(*a, pos);
  const float db = DistanceOf(*b, pos);
  return da < db ? -1 : da > db ? 1 : 0;
}

// How far to look and what may be broken, as the skill, the attack under way or the weapon asks.
struct PlayerLockOn::LockRules {
  // Zero means that no rule gave a range; CheckLockingFrom then takes the hero's
  // EffectTargetDistance.
  float range = 0;
  // Applies to bullets and enemies; props are searched in order of distance regardless.
  bool isRandom = false;
  // Lets bullets be chosen that lack the DestroyByAttack flag. Friendly ones stay excluded.
  bool destroyBullet = false;
};

// The first source that applies decides. A skill answers alone, without the weapon or the effects.
// Next come reflecting and a range given by the caller, which also return at once. Only a range
// taken from the attack or weapon is then widened by effects.
PlayerLockOn::LockRules PlayerLockOn::GetLockRules(const LockSearch& search, SkillState* skill) {
  LockRules rules;
  const OneWeaponTypeSetting* weapon = hero.CurrentWeaponSetting();
  if (skill) {
    rules.range = search.isReflectingBullet ? kReflectRange : search.range;
    // The skill's own range and flags are read just when the caller gave no range and no bullet is
    // being reflected; otherwise both flags stay false.
    if (rules.range == 0) {
      const SkillDataNew* data = skill->Data();
      if (data && data->HasParam(SkillParameter::RangeFindTarget))
        rules.range = skill->GetFloat(SkillParameter::RangeFindTarget);
      rules.isRandom = data && data->HasFlag(SkillFlag::RandomFindTarget);
      rules.destroyBullet = data && data->HasFlag(SkillFlag::DestroyBullet);
    }
    return rules;
  }
  if (search.isReflectingBullet) return {.range = kReflectRange};
  rules.range = search.range;
  if (rules.range != 0) return rules;

  if (hero._status == RoleState::AttackPre || hero._status == RoleState::AttackCharge) {
    // While winding up or charging, the step being charged counts before the current one. A step
    // without a lock range of its own falls back on the weapon's.
    Combo step =
        hero.attackState->chargePhaseCombo ? hero.attackState->chargePhaseCombo : hero.currentUsingCombo;
    rules.range = step ? step->lockRange : 0;
    if (rules.range == 0 && weapon) rules.range = weapon->lockRange;
    rules.destroyBullet = weapon && weapon->isDestroyBullet;
  }
  if (rules.range == 0) {
    // Combo data is brought up to date first, because the range comes from the step that would
    // follow. If that step has lockRange 0 and the weapon 6, the range is 6.
    hero.TryResetComboData();
    const Combo next = hero.currentComboSource ? hero.currentComboSource->nextLightCombo : nullptr;
    rules.range = next && next->lockRange != 0 ? next->lockRange : weapon ? weapon->lockRange : 0;
    rules.destroyBullet = weapon && weapon->isDestroyBullet;
  }
  PassiveController& effects = hero.Effects();
  // An effect with a Chance may not work on the attack itself, so the range must not count on it.
  // The ratio and the wave are filtered this way; the MoveTo bonus is not.
  const auto noChance = [](const EffectStatus* effect) {
    return effect && !effect->HasParam(EffectParameter::Chance);
  };
  // The order of the three effects changes the result: a range of 6 with ratio 1.5 becomes 9, a
  // wave of 8 leaves it at 9, and a move of 2 makes it 11.
  if (EffectStatus* wider =
          effects.TryTriggerTopEffectByType(EffectTypeNew::AttackRange, EffectParameter::EffectRatio);
      noChance(wider)) {
    rules.range *= wider->GetFloat(EffectParameter::EffectRatio);
  }
  if (EffectStatus* wave =
          effects.TryTriggerTopEffectByType(EffectTypeNew::AttackWave, EffectParameter::EffectValue);
      noChance(wave)) {
    rules.range = std::max(rules.range, wave->GetFloat(EffectParameter::EffectValue));
  }
  if (EffectStatus* move =
          effects.TryTriggerTopEffectByType(EffectTypeNew::MoveTo, EffectParameter::EffectValue)) {
    rules.range += move->GetFloat(EffectParameter::EffectValue);
  }
  // A wave of the current attack can raise the range but not lower it, and the step's wave goes
  // before the weapon's.
  if (hero.IsAttacking()) {
    if (hero.currentUsingCombo && hero.currentUsingCombo->attackWave > 0) {
      rules.range = std::max(rules.range, hero.currentUsingCombo->attackWave);
    } else if (weapon && weapon->attackWave > 0) {
      rules.range = std::max(rules.range, weapon->attackWave);
    }
  }
  return rules;
}

// Finds the target and, unless the search is for a bullet, stores it in the hero's lock. The
// result is a bullet or an enemy; a prop found for the hero himself is left in lockingObj while
// the return value is null. Callers that want props must read the lock, as UpdateLockingTarget
// does.
BattleEntity* PlayerEntity::CheckLocking(const LockSearch& search) {
  if (!ObjectsManager::Instance()) return nullptr;
  Vec2 aim = LengthSquared(controllFaceDirection) >= kTinySquared ? controllFaceDirection
                                                                  : GetAxisLRemoveDeadZone(kMoveDeadZone);
  // A bullet looks for its target along its own flight, whatever the hero faces.
  if (search.forBullet) aim = search.forBullet->GetDirection();
  const Vec2 pivot = search.pivot.value_or(Position2D());
  SkillState* skill = search.forUsingSkill;
  // Without a skill named by the caller, the one in use sets the rules, but only while the hero is
  // in the Skill state.
  if (!skill && _status == RoleState::Skill) skill = usingSkillState.get();
  const PlayerLockOn::LockRules rules = lockOn->GetLockRules(search, skill);

  Found<BulletEntity> bullets;
  PoolListHandle<BulletEntity*> nearBullets;
  // Bullets are gathered within the rules' range even in hold mode, whose longer reach applies to
  // enemies and props.
  GameFunctions::CollectObjectsNearExactly(nearBullets.List(), RenderObjectType::Bullet, ToVec3(pivot),
                                           rules.range, team);
  if (!nearBullets->empty()) {
    const auto valid = [&](BulletEntity& bullet) {
      if (!bullet.IsMounted() || !bullet.mountedSceneObject->IsActive()) return false;
      if (bullet.HaveStaticFlag(BulletStaticFlag::Friendly)) return false;
      return rules.destroyBullet || bullet.HaveStaticFlag(BulletStaticFlag::DestroyByAttack);
    };
    bullets = CheckLockingFrom<BulletEntity>(*this, aim, nearBullets.List(), valid, rules.range,
                                             rules.isRandom, pivot);
  }

  // Holding the lock reaches out to MaxLockRange, so that a held target is not lost for being
  // beyond the weapon's range.
  const float reach = lockOn->lockMode == LockMode::LockOn_Hold ? MaxLockRange : rules.range;
  BattleEntity* held = lockOn->lockingTarget.Get();
  // In hold mode a target that is still alive, active and not in stealth is kept, and just the
  // direction is refreshed. It must also still be the locked bullet or enemy, so a prop is not
  // held this way. A search for a bullet passes this by.
  if (held && held->IsMounted() && held->mountedSceneObject->IsActive() && !held->IsDead() &&
      !held->IsTrash() && !search.forBullet &&
      (held == lockOn->lockingBullet.Get() || held == lockOn->lockingEnemy.Get()) &&
      lockOn->lockMode == LockMode::LockOn_Hold && !held->HaveEffect(EffectTypeNew::Stealth)) {
    targetDirection = UnitOrZero(held->Position2D() - Position2D());
    return held;
  }
  targetDirection = controllMoveDirection;
  const auto validEnemy = [](EnemyEntity& enemy) {
    return enemy.IsShowing(ShowPart::Collider) && !enemy.HaveEffect(EffectTypeNew::Stealth);
  };
  PoolListHandle<EnemyEntity*> enemiesInReach;
  GameFunctions::CollectObjectsNearExactly(enemiesInReach.List(), RenderObjectType::Enemy, ToVec3(pivot),
                                           reach, team);
  const Found<EnemyEntity> enemies = CheckLockingFrom<EnemyEntity>(*this, aim, enemiesInReach.List(),
                                                                   validEnemy, reach, rules.isRandom, pivot);

  // A bullet's search returns its find without touching the lock fields. The order is the same as
  // for the hero: being inside the oval counts before kind, so an enemy inside beats a bullet
  // outside.
  if (search.forBullet) {
    if (bullets.inside) return bullets.inside;
    if (enemies.inside) return enemies.inside;
    if (bullets.outside) return bullets.outside;
    if (enemies.outside) return enemies.outside;
  } else {
    // Cleared before the choice, so that a target from an earlier search cannot survive one that
    // finds nothing.
    lockOn->isCurrentLockingForward = false;
    lockOn->lockingBullet = nullptr;
    lockOn->lockingEnemy = nullptr;
    lockOn->lockingTarget = nullptr;
    if (bullets.inside) {
      lockOn->lockingBullet = bullets.inside;
      // Set for targets inside the oval; one found by the wider pass does not count as forward.
      lockOn->isCurrentLockingForward = true;
    } else if (enemies.inside) {
      lockOn->lockingEnemy = enemies.inside;
      lockOn->isCurrentLockingForward = true;
    } else if (bullets.outside) {
      lockOn->lockingBullet = bullets.outside;
    } else if (enemies.outside) {
      lockOn->lockingEnemy = enemies.outside;
    }
    if (lockOn->lockingBullet) {
      lockOn->lockingTarget = lockOn->lockingBullet.Get();
      targetDirection = bullets.direction;
    } else if (lockOn->lockingEnemy) {
      lockOn->lockingTarget = lockOn->lockingEnemy.Get();
      targetDirection = enemies.direction;
    }
    if (lockOn->lockingTarget) return lockOn->lockingTarget.Get();
  }

  const auto validObject = [](DestroyableEntity& object) { return !object.IsUntargetable(); };
  PoolListHandle<DestroyableEntity*> objectsInReach;
  // Props belong to no side, hence the undefined team. This is reached when neither a bullet nor
  // an enemy was found.
  GameFunctions::CollectObjectsNearExactly(objectsInReach.List(), RenderObjectType::DestroyableObject,
                                           ToVec3(pivot), reach, Team::Undefined);
  const Found<DestroyableEntity> objects = CheckLockingFrom<DestroyableEntity>(
      *this, aim, objectsInReach.List(), validObject, reach, false, pivot);
  if (search.forBullet) return objects.inside ? objects.inside : objects.outside;
  lockOn->lockingObj = objects.inside ? objects.inside : objects.outside;
  if (objects.inside) lockOn->isCurrentLockingForward = true;
  // Zero when there is no prop either, and TryFaceToLockingTarget refuses to turn along a zero
  // direction.
  targetDirection = objects.direction;
  return nullptr;
}

// A target must lie both within the circle around the pivot and within the oval. The oval extends
// to twice the range, so the circle cuts off its far half: with range 10, facing up from the
// origin, (0, 15) is inside the oval but too far away.
bool PlayerEntity::IsInAttackingRange(Vec2 targetPos, Vec2 controlDirection, float range, Vec2 pivot) const {
  if (range == 0) range = EffectTargetDistance;
  // Without a direction the hero is taken to aim up, since the oval needs some facing.
  if (LengthSquared(controlDirection) < kTinySquared) controlDirection = Up();
  return Distance(pivot, targetPos) <= range && IsInFrontOval(pivot, targetPos, controlDirection, range);
}

// The oval is centred one range ahead, is two ranges long, and touches the pivot with its near
// end. For pivot (0, 0), facing (1, 0) and range 10, the centre is (10, 0); the target (4, 0) has
// the offset (-6, 0), which turns to (0, -6) and gives 0.36, so it is inside. The range divides
// below and must not be zero.
bool PlayerEntity::IsInFrontOval(Vec2 pivot, Vec2 target, Vec2 faceDirection, float range) {
  const Vec2 facing = UnitOrZero(faceDirection, 0);
  const Vec2 centre = pivot + facing * range;
  // Turn the offset so that the facing points up.
  const float degrees = engine::Angle(facing, Vec2(0, 1)) * (facing.x >= 0 ? 1.f : -1.f);
  const Vec2 offset = Rotated(target - centre, degrees);
  const float halfWidth = range * AttackRangeWidthRatio;
  const float x = offset.x / halfWidth;
  const float y = offset.y / range;
  // The edge counts as inside: a target exactly on the pivot gives y = -1 and a sum of 1.
  return x * x + y * y <= 1;
}

// Decides whether a found target is kept as the lock. The range mode locks just while the current
// weapon is ranged, so changing weapons can end a lock without a change of mode.
bool PlayerEntity::ShouldLockTarget() const {
  switch (lockOn->lockMode) {
    case LockMode::LockOn_Toggle:
    case LockMode::LockOn_Hold: return true;
    case LockMode::LockOn_Range: {
      const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
      return weapon && weapon->isRanged;
    }
    default: return false;
  }
}

// An option value outside the three known ones leaves the mode as it was.
void PlayerEntity::CheckMobileLockMode() {
  switch (static_cast<Options::MobileLockTargetMode>(
      Options::GetValue(Options::Item::MobileLockTarget).IntValue())) {
    case Options::MobileLockTargetMode::Off: lockOn->lockMode = LockMode::LockOff; break;
    case Options::MobileLockTargetMode::AutoLock: lockOn->lockMode = LockMode::LockOn_Toggle; break;
    case Options::MobileLockTargetMode::AutoLockRange: lockOn->lockMode = LockMode::LockOn_Range; break;
    default: break;
  }
}

// The mode comes first, because the search and ShouldLockTarget both read it.
void PlayerLockOn::RefreshLock() {
  UpdateLockMode();
  UpdateLockingTarget();
}

// On touch devices the mode follows the option at each call. Elsewhere the switch command either
// toggles the mode at a press or holds it for as long as it is down.
void PlayerLockOn::UpdateLockMode() {
  if (engine::Application::Config().touch) {
    hero.CheckMobileLockMode();
    return;
  }
  InputController* input = InputController::Instance();
  if (!input) return;
  const auto switching =
      static_cast<Options::SwitchLockMode>(Options::GetValue(Options::Item::SwitchLockMode).IntValue());
  if (switching == Options::SwitchLockMode::Toggle) {
    if (!input->GetCmdDown(InputCmd::SwitchLock)) return;
    // Any mode other than Toggle turns into Toggle, so a leftover Hold or Range switches on and
    // not off.
    hero.lockOn->lockMode =
        hero.lockOn->lockMode != LockMode::LockOn_Toggle ? LockMode::LockOn_Toggle : LockMode::LockOff;
    // Stored as the mode from which Init starts the next hero. The hold branch stores nothing,
    // since its mode lasts just as long as the press.
    Options::SetValue(Options::Item::LockModeStatus, static_cast<int>(hero.lockOn->lockMode));
    if (RunControl* game = RunControl::Current()) game->SaveOptionsAtEnd();
    // The press is used up, so that another reader does not act on it and toggle again.
    input->ConsumeCmd(InputCmd::SwitchLock);
    OnHudNotice(SimpleMessageMLNotice{MLString(hero.lockOn->lockMode == LockMode::LockOn_Toggle
                                                   ? MLKey::ui_message_auto_lock_on
                                                   : MLKey::ui_message_auto_lock_off)});
    OnStatisticsNotice(CountNotice(RecordItem::SystemSwitchOrHoldLock));
  } else {
    const bool holding = input->GetCmdPressDownOrPressing(InputCmd::SwitchLock);
    hero.lockOn->lockMode = holding ? LockMode::LockOn_Hold : LockMode::LockOff;
    if (holding) OnStatisticsNotice(CountNotice(RecordItem::SystemSwitchOrHoldLock));
  }
}

void PlayerLockOn::UpdateLockingTarget() {
  // During a skill a living locked enemy is kept without a new search, so the skill does not
  // change its target halfway.
  const bool keepsSkillTarget =
      hero._status == RoleState::Skill && hero.lockOn->lockingEnemy && !hero.lockOn->lockingEnemy->IsDead();
  if (!keepsSkillTarget) hero.CheckLocking();
  // CheckLocking leaves a prop in lockingObj alone, so the common target is derived again here.
  // Bullet and enemy are asked first, because lockingObj may still hold a prop from an earlier
  // search.
  hero.lockOn->lockingTarget =
      hero.lockOn->lockingBullet  ? static_cast<BattleEntity*>(hero.lockOn->lockingBullet.Get())
      : hero.lockOn->lockingEnemy ? static_cast<BattleEntity*>(hero.lockOn->lockingEnemy.Get())
                                  : static_cast<BattleEntity*>(hero.lockOn->lockingObj.Get());
  // Only the common target is dropped. The locked bullet, enemy and prop stay known to code that
  // reads them directly, such as CheckHaveValidTarget.
  if (!hero.ShouldLockTarget()) hero.lockOn->lockingTarget = nullptr;
  // The target's transform then keeps its former value, so lockingTarget has to be checked before
  // it is used.
  if (!hero.lockOn->lockingTarget) return;
  // An enemy names its own point to be targeted; bullets and props use their mounted transform.
  hero.lockOn->lockingTargetTrans = hero.lockOn->lockingTarget == hero.lockOn->lockingEnemy.Get()
                                        ? hero.lockOn->lockingEnemy->GetSelfTargetTrans()
                                        : hero.lockOn->lockingTarget->mountedTransform.Get();
}

// Reports whether the hero turned. Without a lock, without a direction, or with a prop that the
// caller does not want, it changes nothing and returns false, and the caller can try something
// else.
bool PlayerEntity::TryFaceToLockingTarget(bool immediate, bool includeObj) {
  if (!lockOn->lockingTarget) return false;
  if (lockOn->lockingTarget.Get() == static_cast<BattleEntity*>(lockOn->lockingObj.Get()) && !includeObj)
    return false;
  if (LengthSquared(targetDirection) < kTinySquared) return false;
  FaceToAttackTarget(lockOn->lockingTarget.Get(), immediate, -1);
  return true;
}

// Tries the ways of facing in order of preference and stops at the first that works: a forward
// target, the facing input, the lock for a ranged attack, the lock while standing still, and the
// movement when nothing is locked. A hero who moves with a melee weapon while something is locked
// can get false and keeps the facing it had.
bool PlayerEntity::TryFaceToControlOrLockingTarget(bool immediate) {
  if (TryFaceToForwardTarget(immediate, /*includeObj=*/true) || TryFaceToControlFaceDirection()) return true;
  const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
  // A ranged weapon can have melee steps; during such a step the lock does not override the
  // player's movement.
  const bool meleeStep = currentUsingCombo && GameFunctions::IsMeleeDamage(currentUsingCombo->damageType);
  if (weapon && weapon->isRanged && !meleeStep && TryFaceToLockingTarget(immediate, false)) return true;
  if (LengthSquared(controllMoveDirection) < kTinySquared && TryFaceToLockingTarget(immediate, false))
    return true;
  if (!lockOn->lockingTarget) return TryFaceToControlDirection(immediate);
  return false;
}

// Skills whose HintPivot is not 1 need no target and pass, and so does a null skill. For the
// others SelectTargetRole is asked merely to check; without an input controller the stick counts
// as centred.
bool PlayerEntity::CheckHaveValidTarget(const SkillPtr& skill) {
  if (!skill || skill->GetInt(SkillParameter::HintPivot) != 1) return true;
  InputController* input = InputController::Instance();
  const Vec2 stick = input ? input->GetAxisL() : Vec2(0);
  return SelectTargetRole(*skill, stick, lockOn->lockingEnemy.Get(), /*checkOnly=*/true) != nullptr;
}

}  // namespace game
