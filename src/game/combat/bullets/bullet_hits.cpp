// What a bullet does when it touches something: hitting, going through, chaining, and being blocked.

#include "game/combat/bullets/bullet_support.h"
#include "game/foundation/events/fight_feedback.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/run_context.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"

namespace game {

using namespace bullets;

namespace {

// TryGoThrough compares this with the number of hits so far, so "endless" still means that hit 999
// no longer flies on.
constexpr int kEndlessPiercing = 999;
// Candidates at this deviation or more are out, so by default the search covers the half plane
// ahead.
constexpr float kPiercingAimAngle = 90;
constexpr float kPiercingAimRange = 10;
constexpr float kChainDistanceWeight = 2;
constexpr float kStruckDownSpeed = 10;
constexpr float kFastestSpin = 3600;  // degrees a second
constexpr float kGlanceScatter = 60;  // degrees either way

// How many victims a bullet may pass, and how it looks for the next.
struct Piercing {
  // Compared with a hitCount that already includes the present hit. With 2, the first hit goes
  // through (1 < 2) and the second does not.
  int count = 0;
  float aimAngle = kPiercingAimAngle;  // 0: any way. Negative: it takes no new target.
  // Handed to Go as dontReset.
  bool keepFlight = true;
};

struct Chaining {
  float radius = 0;
  float angle = 0;  // 0: any way.
};

// The candidate with the lowest score; those without one are out.
BattleEntity* Best(std::span<BattleEntity* const> candidates,
                   FunctionRef<std::optional<float>(const BattleEntity&)> score) {
  // Stays null when there are no candidates or when the score rejects them all, and callers take
  // null as "no next target".
  BattleEntity* best = nullptr;
  float lowest = kInfinity;
  for (BattleEntity* candidate : candidates) {
    const std::optional<float> own = score(*candidate);
    // The comparison is not strict, so of two equal scores the earlier candidate stays.
    if (!own || *own >= lowest) continue;
    best = candidate;
    lowest = *own;
  }
  return best;
}

}  // namespace

// Sorts a touch by what was touched. Pass means that the touch did not count, and CheckRayCast
// relies on it: a ray flies on past whatever answers Pass.
DamageResult BulletEntity::HitCollider(Collider* collider) {
  if (!collider) return DamageResult::Pass;
  // Comes before the switch, so a bomb ignores walls and other bullets here.
  if (HaveStaticFlag(Flag::Bomb)) return HitAsBomb(*collider);
  switch (GameFunctions::GetSceneObjectType(collider)) {
    case SceneObjectType::Player:
    case SceneObjectType::Enemy:
    case SceneObjectType::Object: return HitBody(*collider);
    case SceneObjectType::PlayerBullet:
    case SceneObjectType::EnemyBullet: return HitBullet(*collider);
    case SceneObjectType::Wall: return collider->isTrigger ? DamageResult::Pass : HitWall();
    default: return DamageResult::Pass;
  }
}

// A bomb hurts by its explosion. Before that a hero can only knock it away.
DamageResult BulletEntity::HitAsBomb(Collider& collider) {
  const SceneObjectType kind = GameFunctions::GetSceneObjectType(&collider);
  if (kind == SceneObjectType::Object) return CallOnAndAfterHitCollider(GetAttackArea(), collider);
  auto* player = kind == SceneObjectType::Player ? FindEntityInParent<PlayerEntity>(&collider) : nullptr;
  if (!player) return DamageResult::Pass;
  int damage = 0;
  const DamageResult result = player->TryDefendOrParry(mountedSceneObject, GetAttackArea(), damage);
  // A parry hands the bomb to the other side, while a plain defence takes BlockBy's broken branch.
  // Other answers leave the bomb as it was.
  if (result == DamageResult::Defend || result == DamageResult::Parry) {
    BlockBy(&collider.Object(), /*isParry=*/result == DamageResult::Parry,
            /*changeForce=*/result == DamageResult::Parry);
  }
  return result;
}

// Applies the damage first and then decides what becomes of the bullet: counted and perhaps sent
// on, blocked, or left alone. Ending it is put off to the bottom, so that the state written before
// is there when it goes.
DamageResult BulletEntity::HitBody(Collider& collider) {
  auto* victim = FindEntityInParent<BattleEntity>(&collider);
  if (HitType() == BulletHitType::TargetCollide) {
    // With a living target, this kind of bullet passes through everybody else. Once the target is
    // dead or gone it may hit whoever comes first, and after one counted hit it passes through the
    // rest.
    const bool hasTarget = Target && !Target->IsTrash() && !Target->IsDead();
    if (hasTarget ? Target != victim : StatusData().hitCount > 0) return DamageResult::Pass;
  }
  const DamageResult result = CallOnAndAfterHitCollider(GetAttackArea(), collider);
  // The handlers may have done away with the bullet, in which case nothing below may count the hit
  // or launch it again.
  if (IsTrash()) return result;

  bool ends = false;
  if (result == DamageResult::Receive) {
    ends = CountHit(victim, collider);
  } else if (result == DamageResult::Parry || result == DamageResult::Defend) {
    // Found for a parry alone. If the parrying object does not belong to a player, this stays
    // null, changeForce is false, and BlockBy treats the parry like a plain block.
    auto* parrier = result == DamageResult::Parry ? FindEntityInParent<PlayerEntity>(&collider) : nullptr;
    BlockBy(&collider.Object(), /*isParry=*/result == DamageResult::Parry, /*changeForce=*/parrier, Vec2(0),
            parrier ? parrier->TryFindDirectionToReflectBullet(*this) : Vec2(0));
    ends = HaveStaticFlag(Flag::DestroyByAttack);
  }
  // Only now: a guard that ends the bullet at once has not been its victim when it bursts.
  if (GetPropertyInt(Key::SplitNum) > 0) lastHitObj = victim;
  if (ends) DestroyBullet();
  return result;
}

// Answers whether the bullet ends with this hit. A ray always may, since a clone flies on for it.
bool BulletEntity::CountHit(BattleEntity* victim, Collider& collider) {
  BulletStatusData& data = StatusData();
  // Raised before the tests below, which therefore see the present hit included. The damage
  // handler has run by now, so during a bullet's n-th hit GetCurrentDamage saw n - 1.
  ++data.hitCount;
  // The list is fetched at the first hit. Until then HasVisited takes the missing list as nobody
  // visited.
  if (!data.visitedEnemyIds) data.visitedEnemyIds = BulletStatusData::TakeHitList();
  // A collider without a fighter behind it uses up a hit but leaves no id.
  if (victim) data.visitedEnemyIds->push_back(victim->id);
  // One that hits while it fades must not be launched again.
  if (State == BulletState::Destroying) return false;
  const bool destroyOnHit = HaveStaticFlag(Flag::DestroyOnHit);
  // Going through has precedence. Because of the short circuit, TryChain does not trigger a bounce
  // effect for a hit that already flies on.
  const bool fliesOn = TryGoThrough(victim, destroyOnHit) || TryChain(collider);
  // Without DestroyOnHit no hit ends the bullet. With it, a bullet allowed 3 hits survives hits 1
  // and 2 and ends at the third, whereas a ray ends at each of them.
  return destroyOnHit && (!fliesOn || Type() == BulletType::Ray);
}

// Without the flag another bullet is treated as an ordinary victim for the handlers, but the hit
// is not counted. With the flag it is struck down, and the answer Pass lets this bullet fly on.
DamageResult BulletEntity::HitBullet(Collider& collider) {
  if (!HaveStaticFlag(Flag::DestroyOtherBullet)) return CallOnAndAfterHitCollider(GetAttackArea(), collider);
  auto* other = FindEntityInParent<BulletEntity>(&collider);
  if (other && other->IsBattleActive()) other->DestroyBulletBy(Position2D(), kStruckDownSpeed);
  if (other && GetLastHitEnemies()) GetLastHitEnemies()->erase(other);
  return DamageResult::Pass;
}

DamageResult BulletEntity::HitWall() {
  // The event and the shake come before the flag test, so they also happen for a bullet that
  // survives the wall.
  Raise(OnHitWall, *this);
  if (HaveStaticFlag(Flag::ShakeOnWall)) OnFightFeedback(ShakeNotice{ShakeNotice::Kind::M});
  if (!HaveStaticFlag(Flag::DestroyOnWall)) return DamageResult::Pass;
  AudioManager::PlayRandomSfx(View().audioHit, Position2D());
  if (const SceneObject* tip = GetPropertyGameObject(Key::GameObjectTipPos)) {
    // The glance needs a point to bounce from. With a map it is the centre of the cell that holds
    // the tip. Without one it is a point ahead of the tip, which makes the normal face straight
    // back.
    const Vec2 point = tip->GetTransform().Position2D();
    const MapData* map = effects::Map();
    DestroyBulletBy(
        map ? Vec2(map->PointToCenterPosition(map->PositionToPoint(point))) : point + GetDirection(), 0);
  } else {
    DestroyBullet();
  }
  return DamageResult::Receive;
}

// Runs the bullet's own handler or, failing that, the damage of the effect it came from. The
// effect way leaves the answer at Pass, so HitBody counts no hit for it. With neither,
// AfterHitCollider is not raised.
DamageResult BulletEntity::CallOnAndAfterHitCollider(AttackArea* area, Collider& collider) {
  DamageResult result = DamageResult::Pass;
  if (OnHitCollider) {
    // Called through a temporary and not through the member, so a handler that replaces
    // OnHitCollider does not destroy the callable that is running.
    result = HitHandler(OnHitCollider)(area, *this, collider);
    if (result != DamageResult::None && result != DamageResult::Pass) ShowHit(area, collider);
  } else if (fromEffect) {
    ProcessDamageFromEffect(area, collider);
  } else {
    return result;
  }
  Raise(AfterHitCollider, area, *this, collider, result);
  return result;
}

// Plays the sound and spawns the hit prefab at the area's hitting position if it has one,
// otherwise at the collider.
void BulletEntity::ShowHit(const AttackArea* area, Collider& collider) {
  AudioManager::PlayRandomSfx(View().audioHit, Position2D());
  const Vec3 point =
      area && area->HasHittingPos ? ToVec3(area->HittingPos) : collider.GetTransform().Position();
  auto* bullet =
      dynamic_cast<BulletEntity*>(effects::Spawn(GetPropertyAssetReference(Key::GameObjectHitPrefab), point));
  // A prefab that is not a bullet is a mere effect and needs nothing more. A bullet gets its team
  // and handlers before Go, so that it does not start without them.
  if (!bullet) return;
  PassHandlersTo(*bullet);
  bullet->Go();
}

// The other bullet fights for this one's caster. What it does itself on a hit still happens, first; the
// answer of this bullet's handler is the one that counts.
void BulletEntity::PassHandlersTo(BulletEntity& other) const {
  // Must go first for a bullet that changes side, since SetTeam drops its target.
  other.SetTeam(team);
  if (!other.OnHitCollider) {
    other.OnHitCollider = OnHitCollider;
  } else if (OnHitCollider) {
    // Both handlers are copied into the closure, so they still work when this bullet has ended.
    // They are called with the other bullet, not with this one.
    other.OnHitCollider = [own = other.OnHitCollider, passed = OnHitCollider](
                              AttackArea* area, BulletEntity& bullet, Collider& collider) {
      own(area, bullet, collider);
      return passed(area, bullet, collider);
    };
  }
  if (!other.OnHitWall) {
    other.OnHitWall = OnHitWall;
  } else if (OnHitWall) {
    other.OnHitWall = [own = other.OnHitWall, passed = OnHitWall](BulletEntity& bullet) {
      own(bullet);
      passed(bullet);
    };
  }
  other.fromEffect = fromEffect;
}

void BulletEntity::ProcessDamageFromEffect(AttackArea* area, Collider& collider) {
  using enum EffectParameter;
  auto* victim = FindEntityInParent<BattleEntity>(&collider);
  if (!area || !victim || !fromEffect->data->HavePower()) return;
  // Crosses the two sources: the effect's value times the area's ratio, plus the effect's ratio
  // times the area's value. Value 10 with area ratio 1.5, and ratio 0.5 with area value 8, give 15
  // + 4 = 19. A sum below 1 is cut to 0 and does no damage at all.
  int damage = TruncateToInt(fromEffect->GetFloat(PowerValue) * area->powerRatio +
                             fromEffect->GetFloat(PowerRatio) * static_cast<float>(area->powerValue));
  if (damage <= 0) return;
  const DamageResult result = victim->TakeDamage(damage, {.freezeTime = fromEffect->GetFloat(FreezeTime),
                                                          .freezeLevel = fromEffect->GetInt(FreezeLevel),
                                                          .attackArea = area,
                                                          .fromEffect = fromEffect});
  auto* enemy = dynamic_cast<EnemyEntity*>(victim);
  const RunContext* run = RunContext::Current();
  PlayerEntity* player = run ? run->Hero() : nullptr;
  // The hero's hit effects are shown for bullets of the player team that hurt an enemy, and need a
  // running game with a hero in it.
  if (result == DamageResult::Pass || team != Team::Player || !enemy || !player) return;
  player->ShowVfxSfxOnHitEnemy(enemy, enemy->Position(), {.result = result, .damage = damage}, {area, this});
}

// Compares ids, so it does not matter whether earlier victims still exist.
bool BulletEntity::HasVisited(const BattleEntity& entity) const {
  const auto& visited = StatusData().visitedEnemyIds;
  return visited && std::ranges::count(*visited, entity.id) > 0;
}

// Answers true when the bullet may fly on past this victim, even if no new target was found, and
// has then already launched it again.
bool BulletEntity::TryGoThrough(const BattleEntity* victim, bool isToBeDestroyed) {
  using enum EffectParameter;
  // A bullet that would end with the hit, and a ray, get 0 and so need an effect to go through.
  // Others pass freely.
  Piercing piercing{.count = isToBeDestroyed || Type() == BulletType::Ray ? 0 : kEndlessPiercing};
  if (const EffectStatus* through =
          CheckPassiveController().FindOneEffectByType(EffectTypeNew::BulletThrough)) {
    // The effect replaces the defaults entirely and comes before tracePassive, so the two counts
    // do not add up.
    piercing = {through->GetInt(Count), through->GetFloat(OptionValue2), false};
  } else if (tracePassive) {
    piercing = {tracePassive->GetInt(Count), -1, true};
  }
  if (StatusData().hitCount >= piercing.count) return false;

  BattleEntity* next = nullptr;
  // A bullet that had no target does not get one here. It just keeps its way.
  if (piercing.aimAngle >= 0 && Target) {
    const Vec2 from = victim ? victim->Position2D() : GetHitPoint();
    // The smallest turn wins, whatever the distance within range: an enemy 20 degrees off and 9
    // away is preferred to one 50 degrees off and 2 away.
    next = Best(effects::EnemiesNear(*this, ToVec3(from), kPiercingAimRange), [&](const BattleEntity& enemy) {
      const float deviation = engine::Angle(GetDirection(), enemy.Position2D() - from);
      const bool isOut = HasVisited(enemy) || (piercing.aimAngle > 0 && deviation >= piercing.aimAngle);
      return isOut ? std::nullopt : std::optional(deviation);
    });
  }
  if (Type() == BulletType::Ray) {
    // A ray cannot be launched again itself, so a clone takes over. It keeps the direction even
    // when a next target was found.
    FlyOnTo(next, GetDirection());
  } else {
    // Whatever it was doing, it flies on from the victim, one coming back included.
    Target = next;
    Go(/*dontReset=*/piercing.keepFlight);
  }
  return true;
}

// Unlike going through, chaining needs somebody to jump to. Without a next enemy it answers false
// and the hit may end the bullet.
bool BulletEntity::TryChain(Collider& collider) {
  using enum EffectParameter;
  if (GameFunctions::GetSceneObjectType(&collider) != SceneObjectType::Enemy) return false;
  Chaining chaining{.radius = GetPropertyFloat(Key::ChainRange)};
  // The bullet's own chain count is used up first, then the bounce effect. Both are measured
  // against the total of hits: with ChainCount 2 and a bounce Count of 4, hit 1 chains by itself,
  // hits 2 and 3 by the effect, and hit 4 stops.
  if (StatusData().hitCount >= GetPropertyInt(Key::ChainCount)) {
    const EffectStatus* bounce =
        CheckPassiveController().TryTriggerOneEffectByType(EffectTypeNew::BulletBounce);
    if (!bounce || StatusData().hitCount >= bounce->GetInt(Count)) return false;
    chaining = {bounce->GetFloat(Radius), bounce->GetFloat(OptionValue2)};
  }

  const Vec3 from = collider.GetTransform().Position();
  BattleEntity* next =
      Best(effects::EnemiesNear(*this, from, chaining.radius), [&](const BattleEntity& enemy) {
        // Distance and turn are both brought to shares of their limits so that they can be added.
        // With radius 10 and angle 90, an enemy 5 away straight ahead scores 2 * 0.5 + 0 = 1, and
        // one 2 away at 81 degrees scores 0.4 + 0.9 = 1.3, so the farther one is taken. A limit of
        // 0 drops its term and avoids the division.
        const float farness = chaining.radius > 0 ? Distance(from, enemy.Position()) / chaining.radius : 0;
        const float turn = chaining.angle > 0
                               ? engine::Angle(GetDirection(), Vec2(enemy.Position() - from)) / chaining.angle
                               : 0;
        return HasVisited(enemy) || turn > 1 ? std::nullopt
                                             : std::optional(kChainDistanceWeight * farness + turn);
      });
  if (next) FlyOnTo(next, Normalized(next->Position2D() - GetHitPoint()));
  return next != nullptr;
}

void BulletEntity::FlyOnTo(BattleEntity* next, Vec2 direction) {
  // CheckRayCast destroys a ray at the end of its cast, so the rest of the way needs a new bullet
  // that starts at the hit point.
  BulletEntity* flier = Type() == BulletType::Ray ? GenCloneBullet(ToVec3(GetHitPoint()), next) : this;
  if (!flier) return;
  flier->Target = next;
  flier->SetDirection(direction);
  flier->Go();
}

BulletEntity* BulletEntity::GenCloneBullet(Vec3 position, BattleEntity* target) {
  BulletEntity* clone = Spawn(prefabInfo, position);
  if (!clone) return nullptr;
  CheckPassiveController().CopyTo(clone->CheckPassiveController());
  clone->Init({.position = position,
               .team = team,
               .target = target,
               .caster = Caster,
               .fromBullet = this,
               .isClone = true});
  // Carried over after Init, so that the clone goes on counting where this bullet stands and does
  // not hit the same enemies again.
  clone->StatusData().hitCount = StatusData().hitCount;
  clone->StatusData().visitedEnemyIds = StatusData().visitedEnemyIds;
  Adopt(*clone);
  return clone;
}

void BulletEntity::BlockBy(SceneObject* blocker, bool /*isParry*/, bool changeForce, Vec2 pos, Vec2 blockTo) {
  // A blocker's own position replaces the one passed in, which matters only for callers without a
  // blocker.
  if (blocker) pos = blocker->GetTransform().Position2D();
  if (HaveStaticFlag(Flag::ContinueAfterParry)) {
    // Such a bullet is merely turned: it keeps its team and target and is not marked as broken.
    if (Rebound(pos, blockTo)) SetSpeed();
    return;
  }
  if (!changeForce) {
    IsBroken = true;
    // A thrown weapon is not destroyed but falls through to the rebound. DestroyBulletBy sends
    // thrown weapons back here, so this test also keeps the two from calling each other forever.
    if (!HaveStaticFlag(Flag::ThrowedWeapon)) return blocker ? DestroyBulletBy(pos, 0) : DestroyBullet();
  } else if (team == Team::Player || team == Team::Enemy) {
    // SetTeam drops the old target, and the warning has to be looked at again because it depends
    // on the team.
    SetTeam(GameFunctions::GetOppositeTeam(team));
    CheckCreateOrDestroyWarning();
  }
  if (!Rebound(pos, blockTo)) return;
  Target = nullptr;
  Go();
  // A weapon that was knocked aside hits nobody on its way.
  if (!changeForce && IsMounted()) mountedSceneObject->SetLayer(Layers::IndexOf("ObjectBlock"));
}

// Turns it away from a point, or along `blockTo`. One that has no speed of its own stays as it is.
bool BulletEntity::Rebound(Vec2 from, Vec2 blockTo) {
  if (GetPropertyInt(Key::Speed) == 0) return false;
  const Vec2 away = Position2D() - from;
  // Straight away from the blocker, unless a direction to reflect into was given.
  float bearing = BearingOf(away);
  if (State == BulletState::FlyBack) {
    GoState(BulletState::Fly);
    // One on its way back leaves halfway between "away" and its present direction. If the two are
    // 40 degrees apart, it turns 20 from "away".
    bearing += SignedAngle(away, GetDirection()) / 2;
  }
  SetDirection(Approximately(blockTo, Vec2(0)) ? FromBearing(bearing) : Normalized(blockTo));
  return true;
}

void BulletEntity::DestroyBulletBy(Vec2 otherPos, float speed) {
  // A second blow must not give a fading bullet a new glance or end it twice.
  if (State == BulletState::Destroying) return;
  if (HaveStaticFlag(Flag::ThrowedWeapon))
    return BlockBy(nullptr, /*isParry=*/true, /*changeForce=*/false, otherPos);
  const SceneObject* tip = GetPropertyGameObject(Key::GameObjectTipPos);
  // Without a tip there is no point of contact to bounce from, so the bullet just ends where it
  // is.
  if (tip && !HaveProperty(Key::DontDestroyRotate)) {
    const Vec2 velocity = GetVelocity();
    const Vec2 normal = Normalized(tip->GetTransform().Position2D() - otherPos);
    Vec2 glance = Rotated(Reflect(velocity, normal), Random::Range(-kGlanceScatter, kGlanceScatter));
    // A speed of 0 means that the bullet keeps the speed it had, since reflecting and rotating
    // leave the length alone.
    if (speed != 0) glance = Normalized(glance) * speed;
    SetVelocity(glance);
    speedController->SetDrag(DragType::Default);
    // It tumbles now, and no longer points the way that it moves.
    speedController->KeepFaceToDirection = false;
    // The squarer the blow, the faster the spin: 3600 head-on, 1800 when the flight is 60 degrees
    // off the normal, 0 when it grazes. The sign follows the side to which the bullet was thrown.
    StatusData().rotateSpeed =
        std::abs(Dot(Normalized(velocity), normal)) * kFastestSpin * Sign(Cross(velocity, glance));
    StatusData().isDestroyBySomething = true;
  }
  DestroyBullet();
}

// Damage for the next hit after what the earlier hits cost. Going through is looked up first and
// bouncing only in its absence, so the losses of both do not stack.
int BulletEntity::GetCurrentDamage(int damage) const {
  using enum EffectParameter;
  float dealt = static_cast<float>(damage) * TryGetPropertyFloat(Key::PowerRatio).value_or(1);
  const ObjPassiveController* engine = GetPassiveController();
  const EffectStatus* falloff = engine ? engine->FindOneEffectByType(EffectTypeNew::BulletThrough) : nullptr;
  if (engine && !falloff) falloff = engine->FindOneEffectByType(EffectTypeNew::BulletBounce);
  if (falloff) {
    const bool appliesOnce = falloff->GetFloat(OptionValue1) > 0;
    // With a base of 100, a loss of 10, a ratio of 0.5 and 2 hits behind it, the result is (100 -
    // 20) * 0.25 = 20. If the loss applies once, it is (100 - 10) * 0.5 = 45. Before the first hit
    // nothing is lost.
    const auto hits =
        static_cast<float>(appliesOnce ? std::min(StatusData().hitCount, 1) : StatusData().hitCount);
    dealt -= std::max(falloff->GetFloat(PowerValue), 0.0f) * hits;
    if (falloff->HasParam(PowerRatio)) dealt *= std::pow(falloff->GetFloat(PowerRatio), hits);
  }
  // The flat loss can exceed the damage, hence the floor at 0.
  return std::max(TruncateToInt(dealt), 0);
}

// A flat amount, untouched by the PowerRatio and the losses in GetCurrentDamage.
int BulletEntity::GetExtraDamage() const { return TruncateToInt(GetPropertyFloat(Key::PowerValue)); }

}  // namespace game
