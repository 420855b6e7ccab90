// The actions that move roles, summon, cast bullets, gather souls and hand effects on.

#include "game/combat/bearing.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/effects/obj_passive_controller.h"
#include "game/effects/rules/surroundings.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/generated_level.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/run_context.h"
#include "game/player/player_entity.h"
#include "game/player/player_shift_controller.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/motion/speed_controller.h"

namespace game {
namespace {

using enum EffectParameter;

constexpr float kPullDragTime = 0.3f;
// Used when a pull sets no EffectRatio.
constexpr float kDefaultPullRatio = 3;
constexpr int kSummonReach = 4;  // cells
constexpr int kSummonDetour = 2;
constexpr int kSummonAttempts = 64;
constexpr float kSoulScatter = 120;  // degrees either way
constexpr float kSoulReleaseRange = 15;

// Null for what effects cannot move.
RoleEntity* Movable(const BattleEntity& owner, BattleEntity* target) {
  // The owner must be active in battle and bosses are exempt. A target that is not a role, such as
  // a bullet, fails the cast and gives null as well.
  return owner.IsBattleActive() && !effects::IsBoss(target) ? dynamic_cast<RoleEntity*>(target) : nullptr;
}

// The way from a role to what draws it: the bullet that carries the effect, or else the effect's owner.
Vec2 ToAnchor(const RoleEntity& role, const BattleEntity& owner, const BulletEntity* bullet) {
  return (bullet ? bullet->Position2D() : owner.Position2D()) - role.Position2D();
}

void Pull(const EffectStatus& status, RoleEntity& role, Vec2 way) {
  role.BeenDrag(kPullDragTime);
  const float ratio = status.data->HasParam(EffectRatio) ? status.GetFloat(EffectRatio) : kDefaultPullRatio;
  // The first part grows with distance and the second does not: 2 units away, at ratio 3 and
  // EffectValue 1, the role is drawn at a speed of 7.
  role.GetSpeedController().SetOutterVelocity(way * ratio + Normalized(way) * status.GetFloat(EffectValue));
}

// A role that cannot move is also spared the linked effects, because the test comes before them.
// The linked effects are added at level 0, whatever the level of the field. The draw grows with
// distance and shrinks with the size of the role.
void ApplyGravity(const EffectDataNew& data, RoleEntity& role, Vec2 way) {
  if (role.HaveStaticFlag(ObjectStaticFlag::NoMove)) return;
  for (const int id : data.FindLinkEffects(LinkEffectType::AddToTarget)) role.AddEffect(id, {.level = 0});
  role.GetSpeedController().SetOutterVelocity(
      way * (data.GetFloat(EffectRatio) / data.GetFloat(Radius) / role.Size() * Clock::DeltaTime()));
}

// Passes on the effect that caused this one, with its level, its stack and the first of its
// sources. A role that already has the effect is skipped, so two infected roles cannot keep
// raising each other's stack.
void Infect(const EffectStatus* cause, RoleEntity* role) {
  if (!cause || !role || role->HaveEffectId(cause->data->id)) return;
  const auto source =
      cause->effectSources.empty() ? std::nullopt : std::optional(cause->effectSources.front());
  role->AddEffect(cause->data, {.level = cause->level, .stack = cause->stack, .source = source});
}

// A floor cell close by that can be walked to without going far round; failing that, the place itself.
Vec2 FindPlaceNear(Vec2 position) {
  const RunContext* run = RunContext::Current();
  GeneratedLevel* level = GeneratedLevel::Of(run);
  const MapData* map = effects::Map();
  // Without a level or a map there are no cells to search, so the caller gets its own place back.
  if (!level || !map) return position;
  const IntVector2 home = map->PositionToPoint(position);
  for (int attempt = 0; attempt < kSummonAttempts; ++attempt) {
    const int dx = Random::Range(-kSummonReach, kSummonReach);
    const int dy = Random::Range(-kSummonReach, kSummonReach);
    const IntVector2 cell = home + IntVector2{dx, dy};
    if (cell == home || !map->IsFloor(cell)) continue;
    const int steps = level->GetShortest(cell, home);
    // A negative count means there is no way. Otherwise the path may be at most 2 steps longer
    // than the direct one: a cell at dx 3 and dy -2 may be up to 7 steps away, which keeps units
    // from appearing behind a long wall.
    if (steps >= 0 && steps <= std::abs(dx) + std::abs(dy) + kSummonDetour)
      return map->PointToCenterPosition(cell);
  }
  return position;
}

void ReleaseSouls(PlayerEntity& player, EffectStatus& release, int souls) {
  // Fires exactly one bullet for each soul. With 2 souls and 5 enemies, 3 enemies are dropped at
  // random; with 5 souls and 3 enemies, 2 empty targets are put in front.
  std::vector<BattleEntity*> targets = effects::EnemiesNear(player, player.Position(), kSoulReleaseRange);
  // Must run before the insertion below: the subtraction there is unsigned and would wrap if there
  // were still more targets than souls.
  while (std::ssize(targets) > std::max(souls, 0))
    targets.erase(targets.begin() + Random::Range(0, static_cast<int>(targets.size())));
  // Those left over fly first, at nobody.
  targets.insert(targets.begin(), std::max(souls, 0) - targets.size(), nullptr);
  for (BattleEntity* target : targets) {
    player.CastBullet(release.data->GetPrefab(EffectPrefabType::Cast), target, {.fromEffect = &release},
                      Random::Range(-180.0f, 180.0f));
  }
}

}  // namespace

// The last stop for actions that the other Perform methods do not list. Push, Pull and
// GravityField answer Acted even when their target could not be moved; only an unlisted type is
// NotHandled.
ObjPassiveController::Outcome ObjPassiveController::PerformInWorld(const Action& action) {
  using Type = EffectTypeNew;
  const auto& [status, target, context, strength, power] = action;
  RoleEntity* moved = Movable(*battleObject, target);
  switch (status.data->type) {
    case Type::Push:
      if (moved)
        moved->BeenKnockBack(battleObject->mountedSceneObject,
                             {.isForce = true, .speed = status.GetFloat(EffectValue), .showHurt = true});
      break;
    case Type::Pull:
      if (moved) Pull(status, *moved, ToAnchor(*moved, *battleObject, context.attackBullet));
      break;
    case Type::GravityField:
      if (moved) ApplyGravity(*status.data, *moved, ToAnchor(*moved, *battleObject, context.attackBullet));
      break;
    case Type::Summon: Summon(action); break;
    case Type::SoulAbsorb: AbsorbSoul(action); break;
    case Type::AddEffect:
    case Type::AddEffectTogether: AddLinkedToBoth(action); break;
    case Type::Infect: Infect(context.fromEffect, dynamic_cast<RoleEntity*>(target)); break;
    case Type::Cast: Cast(action); break;
    default: return Outcome::NotHandled;  // A state, or an answer to a query.
  }
  return Outcome::Acted;
}

// Each added effect takes the level of the one that links to it and names it as its source. That
// source is what lets TryReleaseSoulsAbsorbed remove them again.
void ObjPassiveController::AddLinkedEffects(const EffectStatus& status, LinkEffectType link,
                                            BattleEntity& receiver) {
  for (const int id : status.FindLinkEffects(link)) {
    receiver.AddEffect(id, {.level = status.level, .source = GenSourceFromEffect(status)});
  }
}

void ObjPassiveController::AddLinkedToBoth(const Action& action) {
  // Only roles and bullets receive the target's links; a null target fails both casts. The owner's
  // links are added regardless.
  if (dynamic_cast<RoleEntity*>(action.target) || dynamic_cast<BulletEntity*>(action.target)) {
    AddLinkedEffects(action.status, LinkEffectType::AddToTarget, *action.target);
  }
  AddLinkedEffects(action.status, LinkEffectType::AddToSelf, *battleObject);
  const auto* player = dynamic_cast<PlayerEntity*>(battleObject);
  // When the owner is the backup hero, its partner receives the owner's links too. It does not
  // work the other way round: effects of the hero in front stay with that hero.
  PlayerEntity* partner =
      player && player->IsBackup && player->shifter ? player->shifter->GetOtherPlayer(player) : nullptr;
  if (partner) AddLinkedEffects(action.status, LinkEffectType::AddToSelf, *partner);
}

void ObjPassiveController::Summon(const Action& action) {
  const auto& [status, target, context, strength, power] = action;
  if (!battleObject->IsBattleActive()) return;
  // Has to come before the count, or units that are gone would still fill the limit. With CountMax
  // 3 and one of three units lost, a new one may come. Without CountMax there is no limit.
  status.ForgetLostSummons();
  if (status.HasParam(CountMax) && std::ssize(status.summons) >= status.GetInt(CountMax)) return;

  const AssetRef<Template> prefab = status.data->GetPrefab(EffectPrefabType::Summon);
  EnemyEntity* unit = nullptr;
  // A listener takes over the spawning completely, including the place and the lifetime. It is
  // given a position only if the effect aims at the current target.
  if (OnEffectSummon) {
    const bool atTarget = target && status.data->target == EffectTargetType::CurrentTarget;
    unit = OnEffectSummon(prefab, status, status.GetFloat(EffectValue),
                          atTarget ? std::optional(target->Position()) : std::nullopt);
  } else if ((unit = dynamic_cast<EnemyEntity*>(effects::Spawn(prefab, battleObject->Position())))) {
    unit->SetStatusFloat(ObjectStatusKey::Duration, status.GetFloat(Time));
    const bool risesFromVictim = status.data->timing == EffectTiming::Kill;
    // A unit raised by a kill stands where the victim fell, or at the owner if no victim is known.
    // Others get a reachable floor cell near the owner.
    unit->SetPosition(risesFromVictim ? (target ? target : battleObject)->Position2D()
                                      : FindPlaceNear(battleObject->Position2D()));
  }
  // A failed spawn is not recorded, so it does not use up a place under CountMax.
  if (unit) status.summons.emplace_back(unit);
}

// The soul is a bullet of the victim's side, so that it can touch the owner.
void ObjPassiveController::AbsorbSoul(const Action& action) {
  const BattleEntity* victim = action.target;
  if (!victim) return;
  auto* soul = dynamic_cast<BulletEntity*>(
      effects::Spawn(action.status.data->GetPrefab(EffectPrefabType::Absorb), victim->Position()));
  if (!soul) return;
  // The soul sets out roughly towards the owner but up to 120 degrees to either side, so several
  // souls fan out before they arrive.
  const float bearing = BearingOf(battleObject->Position2D() - victim->Position2D()) +
                        Random::Range(-kSoulScatter, kSoulScatter);
  soul->Init({.position = victim->Position(),
              .angles = {0, 0, bearing},
              .team = victim->team,
              .target = battleObject});
  // The soul may still be flying when the owner or the effect is gone, so both are held as Ref and
  // tested on arrival. The handler is set before Go so that it is there for the first contact.
  soul->OnHitCollider = [engine = Ref(this), status = Ref(&action.status)](AttackArea*, BulletEntity&,
                                                                           Collider&) {
    if (engine && status) engine->OnSoulArrived(*status);
    return DamageResult::Receive;
  };
  soul->Go();
}

// Every soul gives its own linked effects, and a SoulAbsorbToShield effect on the owner adds its
// links on top. Those carry the level and source of the soul effect and not of the shield effect,
// so they are removed together with it.
void ObjPassiveController::OnSoulArrived(const EffectStatus& soul) {
  AddLinkedEffects(soul, LinkEffectType::AddToSelf, *battleObject);
  const EffectStatus* toShield = FindOneEffectByType(EffectTypeNew::SoulAbsorbToShield);
  if (!toShield) return;
  for (const int id : toShield->FindLinkEffects(LinkEffectType::AddToSelf)) {
    battleObject->AddEffect(id, {.level = soul.level, .source = GenSourceFromEffect(soul)});
  }
}

void ObjPassiveController::TryReleaseSoulsAbsorbed(EffectStatus& soul) {
  const std::vector<int> soulEffects = soul.FindLinkEffects(LinkEffectType::AddToSelf);
  // The stack of the first linked effect serves as the count of souls gathered so far.
  const EffectStatus* held = soulEffects.empty() ? nullptr : FindEffect(soulEffects.front());
  if (auto* player = held ? dynamic_cast<PlayerEntity*>(battleObject) : nullptr) {
    // Triggers each release effect the hero has, and each fires the full count.
    for (EffectStatus* release : TryTriggerAllEffectsByType(EffectTypeNew::SoulReleaseOnHurt))
      ReleaseSouls(*player, *release, held->stack);
  }
  // Comes last because it takes away the effects that held points to. It runs for every owner,
  // even one that released nothing.
  RemoveEffectFromSource(EffectSourceType::Effect, soul.uniqueID);
}

// Serves owners other than heroes, whose Cast is handled by PlayerPassiveController before it gets
// here.
void ObjPassiveController::Cast(const Action& action) {
  if (!battleObject->IsBattleActive()) return;
  const EffectDataNew& data = *action.status.data;
  LogInfo("Triggering Cast {} {}", data.id, data.name);
  // Unless it starts on the owner it is expected to be a Point bullet, which places itself on its target.
  const Vec3 position = data.target == EffectTargetType::Self ? battleObject->Position() : Vec3(0);
  auto* bullet =
      dynamic_cast<BulletEntity*>(effects::Spawn(data.GetPrefab(EffectPrefabType::Cast), position));
  if (!bullet) return;
  const bool atOwnSide = data.subType == EffectSubType::CastToSelfTeam;
  bullet->Init({.position = position,
                .angles = battleObject->EulerAngles(),
                .team = atOwnSide ? GameFunctions::GetOppositeTeam(battleObject->team) : battleObject->team,
                .target = atOwnSide ? battleObject : action.target,
                .caster = battleObject});

  // Shots of an enemy report their hits and follow-up bullets to that enemy, as its normal attacks
  // do. The Ref covers an enemy that dies first: its bullets then pass through. Bullets for the
  // own side, and those of other owners, carry the effect instead.
  if (const Ref<EnemyEntity> monster = atOwnSide ? nullptr : dynamic_cast<EnemyEntity*>(battleObject)) {
    bullet->OnHitCollider = [monster](AttackArea* area, BulletEntity& hitting, Collider& collider) {
      return monster ? monster->OnAttackOrBulletHitCollider(area, &hitting, collider) : DamageResult::Pass;
    };
    bullet->OnGenNewBullet = [monster](BulletEntity& old, BulletEntity& explosion) {
      if (monster) monster->OnGenNewBulletFromBullet(old, explosion);
    };
  } else {
    bullet->SetFromEffect(&action.status);
  }
  // Called only after the team, the target and the handlers are set, because the bullet may hit
  // something as soon as it moves.
  bullet->Go();
}

}  // namespace game
