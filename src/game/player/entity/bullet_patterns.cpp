// The shapes in which a skill casts its bullets: how many, around which pivot, facing and aimed where.
#include "game/combat/bullets/bullet_entity.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/skill_state.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/run_context.h"
#include "game/foundation/types/skill_hint_types.h"
#include "game/level/objects/map/map_render_controller.h"
#include "game/player/player_ammunition.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_entity.h"
#include "game/player/player_lock_on.h"
#include "game/player/player_skill_run.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/battle/destroyable_entity.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

// Works out where a skill's bullets start, which way they face and whom they aim at, then creates
// them. SkillCastBullet checks the price and the skill's actions and chooses between a chain, a
// timed series and a single volley; a volley goes through CastSkillBullet, which asks
// GenSkillBulletPosAndAngles for a pattern and creates one bullet per entry. Positions in a
// pattern are offsets from the hero until CastSkillBullet adds the hero's position. The shapes
// that seek targets are filled in by PlaceAtTargets, which can share its per-target counts with
// the caller through targetUses.
constexpr Vec2 kUp{0, 1};
constexpr float kAimAheadShare = 0.6f;  // of the search range, when nothing is locked
constexpr float kViewMargin = 2;

// A vector of length 1e-5 or less becomes zero, so a target at the hero's own position causes no
// division by zero.
Vec2 Unit(Vec2 v) {
  const float length = Length(v);
  return length <= 1e-5f ? Vec2(0) : v / length;
}

float PlaneDistance(const RenderEntity& a, Vec2 b) { return Length(a.Position2D() - b); }

}  // namespace

std::vector<BulletGenningInfo> PlayerEntity::GenSkillBulletPosAndAngles(SkillPtr skill,
                                                                        TargetUses* targetUses, bool isAttack,
                                                                        int count, int shootPosIndex) {
  // Without a skill the character's basic shoot skill is used at level 1, so the code below can
  // rely on a state.
  if (!skill) {
    skill = std::make_shared<SkillState>();
    const DataManager& design = DataManager::Instance();
    skill->Init(design.GetSkill(design.BasicShootSkill(realCharacterId)), 1, AttackActionType::None);
  }
  const SkillDataNew* data = skill->Data();
  const auto has = [data](SkillParameter key) { return data && data->HasParam(key); };
  // A count of 0 means "as the skill says", and 1 if the skill says nothing.
  if (count == 0) count = has(SkillParameter::CountCast) ? skill->GetInt(SkillParameter::CountCast) : 1;
  auto shape = has(SkillParameter::CastShape)
                   ? static_cast<SkillShapeType>(skill->GetInt(SkillParameter::CastShape))
                   : SkillShapeType::None;
  float spread = skill->GetFloat(SkillParameter::RangeAngle);

  // Extra bullets: each effect's first bullet, in the order they were counted.
  std::vector<std::pair<int, Ref<EffectStatus>>> extras;
  const SkillDataNew* using_ = usingSkillState ? usingSkillState->Data() : nullptr;
  if (isAttack || (using_ && using_->HasFlag(SkillFlag::UseSpecialEnergy))) {
    for (EffectStatus* extra : Effects().TryTriggerAllEffectsByType(EffectTypeNew::AttackExtraBullet)) {
      if (!extra) continue;
      // Stores the index at which this effect's bullets begin. With 3 bullets, an effect adding 2
      // is noted at 3 and raises the count to 5; a second one adding 1 is noted at 5 and makes it
      // 6.
      extras.emplace_back(count, extra);
      const int added = extra->GetInt(EffectParameter::EffectValue);
      count += added;
      // The fan widens with each added bullet: a spread of 30 and an effect adding 2 bullets at 10
      // each give 50.
      spread += extra->GetFloat(EffectParameter::OptionValue1) * static_cast<float>(added);
      // Several bullets without a shape would lie on top of each other, so they are spread as a
      // fan.
      if (shape == SkillShapeType::None) shape = SkillShapeType::Fan;
    }
  }
  std::vector<BulletGenningInfo> pattern(std::max(count, 0));
  if (pattern.empty()) return pattern;

  const auto pivot = has(SkillParameter::CastPivot)
                         ? static_cast<SkillPivotType>(skill->GetInt(SkillParameter::CastPivot))
                         : SkillPivotType::Self;
  const Vec2 self = Position2D();
  const Vec2 facing = Direction();
  Vec3 baseAngles = EulerAngles();
  // Two offsets build the place: origin leads from the hero to the pivot, base from the pivot to
  // the bullet.
  Vec2 origin{0};
  Vec2 base{0};
  switch (pivot) {
    case SkillPivotType::ShootPoint:
    case SkillPivotType::ShootPointDir: {
      Transform& point = GetShootPosTrans(shootPosIndex);
      origin = Vec2(point.Position()) - self;
      if (pivot == SkillPivotType::ShootPointDir) baseAngles = ToEuler(point.Rotation());
      break;
    }
    case SkillPivotType::Target: {
      Vec2 aim;
      // A point picked for the skill is honoured only if its hint allows any position and a
      // selection was really made; otherwise the locked enemy is next.
      if (has(SkillParameter::HintPivot) &&
          skill->GetInt(SkillParameter::HintPivot) == static_cast<int>(SkillPivotType::Any) &&
          skillRun->isSkillTargetSelected) {
        aim = currentSkillTargetPos;
      } else if (lockOn->lockingEnemy) {
        aim = lockOn->lockingEnemy->Position2D();
      } else {
        // With nothing locked the aim lies ahead of the hero: a search range of 10 gives a point 6
        // away, which is then kept inside the view.
        aim = self + facing * skill->GetFloat(SkillParameter::RangeFindTarget) * kAimAheadShare;
        if (const MapRenderController* map = MapRenderController::Current())
          aim = map->ClampPosInView(aim, kViewMargin);
      }
      // Points from the target back to the hero, so a single bullet stops short of its aim. With
      // the hero at (0, 0), the aim at (10, 0) and a reach of 2, base is (-2, 0), origin is (10,
      // 0) and the bullet starts at (8, 0).
      base = Unit(self - aim) * skill->GetFloat(SkillParameter::RangeReachTarget);
      origin = aim - self;
      break;
    }
    case SkillPivotType::Self: base = Vec2(GetShootPosTrans(0).Position()) - self; break;
    default: break;
  }
  if ((shape == SkillShapeType::Ring || shape == SkillShapeType::Circle) && pivot != SkillPivotType::Target &&
      has(SkillParameter::RangeRadius)) {
    // Starts straight up, since a ring is made by rotating this one vector in equal steps.
    base = Vec2(0, skill->GetFloat(SkillParameter::RangeRadius));
  }

  // Has to be handled apart from the shapes below: a fan's step divides by count - 1, which would
  // be zero here.
  if (count == 1) {
    pattern[0] = {
        .pos = Vec3(origin + base, 0), .angle = baseAngles, .target = lockOn->lockingTarget, .powerRatio = 1};
  } else if (shape == SkillShapeType::ToTarget || shape == SkillShapeType::AtTarget) {
    ammo->PlaceAtTargets(*skill, pattern, targetUses, shape, origin, Length(base));
  } else {
    // A fan includes both edges, so 4 bullets over 60 degrees are 20 apart, at -30, -10, 10 and 30
    // from the facing. Other shapes divide the full circle: 6 bullets are 60 apart, and the minus
    // sign sets the turning direction.
    const float step = shape == SkillShapeType::Fan ? spread / static_cast<float>(count - 1)
                                                    : -360.f / static_cast<float>(count);
    // Replaces the base found from the pivot. For a fan it is a pure direction, the first edge,
    // and gives the bullets their angle.
    if (shape == SkillShapeType::Fan) base = Rotated(facing, -spread / 2);
    const Vec2 shootOffset = Vec2(GetShootPosTrans(0).Position()) - self;
    const float radius = skill->GetFloat(SkillParameter::RangeRadius);
    const float wide = skill->GetFloat(SkillParameter::RangeWide);
    const float longRange = skill->GetFloat(SkillParameter::RangeLong);
    const bool inward = pivot == SkillPivotType::Target;
    for (int i = 0; i < count; ++i) {
      BulletGenningInfo& entry = pattern[i];
      const Vec2 turned = Rotated(base, step * static_cast<float>(i));
      switch (shape) {
        case SkillShapeType::Ring:
        case SkillShapeType::Fan:
          if (inward) {
            entry.pos = Vec3(turned, 0);
            // The offset is negated so that the bullet faces against it, inward instead of
            // outward.
            entry.angle = Vec3(0, 0, SignedAngle(kUp, -turned));
            entry.target = lockOn->lockingEnemy.Get();
          } else {
            // Bullets of a ring start on the ring itself, while those of a fan all leave from the
            // same shoot point.
            entry.pos = Vec3(shape == SkillShapeType::Ring ? turned : shootOffset, 0);
            entry.angle = Vec3(baseAngles.x, baseAngles.y, SignedAngle(kUp, turned));
          }
          break;
        case SkillShapeType::Circle: {
          Vec2 point;
          // Draws points from the enclosing square until one falls within the circle, which
          // spreads them evenly over its area. A radius of 0 ends at the first draw.
          do {
            point.x = Random::Range(-radius, radius);
            point.y = Random::Range(-radius, radius);
          } while (Length(point) > radius);
          entry.pos = Vec3(point, 0);
          entry.angle = Vec3(baseAngles.x, baseAngles.y, SignedAngle(kUp, point));
          break;
        }
        case SkillShapeType::Box: {
          const float width = wide / static_cast<float>(count);
          const Vec2 side = Rotated(facing, -90);
          // Places the bullets in the middle of equal lanes, centred on the base: 4 bullets over a
          // width of 8 have lanes of 2 and stand at -3, -1, 1 and 3.
          Vec2 at = base + side * width * (static_cast<float>(i) - static_cast<float>(count - 1) / 2);
          if (has(SkillParameter::CastRandom)) {
            // Sideways the shift stays within half a lane, so neighbours do not change places;
            // lengthwise it covers the whole range on both sides.
            const float across = Random::Range(-width / 2, width / 2);
            const float along = Random::Range(-longRange, longRange);
            at += Vec2(Rotation() * Vec3(across, along, 0));
          }
          entry.pos = Vec3(at, 0);
          entry.angle = baseAngles;
          break;
        }
        default:
          entry.pos = Vec3(base, 0);
          entry.angle = baseAngles;
          break;
      }
    }
  }

  if (skill->GetFloat(SkillParameter::RandomBullets) > 0) {
    for (int k = 0; k + 1 < count; ++k) {
      const int j = Random::Range(k, count);
      std::swap(pattern[k].pos, pattern[j].pos);
      std::swap(pattern[k].angle, pattern[j].angle);
    }
  }
  // Runs after the shuffle, so the tags stay on the tail of the list whatever places those bullets
  // were given. Each effect owns the entries up to the start of the next effect, the last one
  // those up to count.
  for (size_t e = 0; e < extras.size(); ++e) {
    const int end = e + 1 < extras.size() ? extras[e + 1].first : count;
    for (int i = extras[e].first; i < end; ++i) pattern[i].fromEffect = extras[e].second;
  }
  return pattern;
}

// Gives each entry a target in three rounds: enemies and breakable bullets first, then destroyable
// objects, then a random direction for what is left. Expects a pattern already sized to the bullet
// count and overwrites its entries.
void PlayerAmmunition::PlaceAtTargets(const SkillState& skill, std::vector<BulletGenningInfo>& pattern,
                                      TargetUses* targetUses, SkillShapeType shape, Vec2 origin,
                                      float radius) {
  const SkillDataNew* data = skill.Data();
  const auto has = [data](SkillParameter key) { return data && data->HasParam(key); };
  const float range = skill.GetFloat(SkillParameter::RangeFindTarget);
  const Vec3 self = hero.Position();
  const OneWeaponTypeSetting* weapon = hero.CurrentWeaponSetting();
  // A weapon that destroys bullets makes every active bullet in range a candidate; otherwise a
  // bullet needs the DestroyByAttack flag.
  const bool breaksAll = weapon && weapon->isDestroyBullet;

  std::vector<BattleEntity*> candidates;
  for (BulletEntity* bullet :
       GameFunctions::GetObjectsNearExactly<BulletEntity>(RenderObjectType::Bullet, self, range, hero.team)) {
    if (bullet->IsBattleActive() &&
        (breaksAll || bullet->HaveStaticFlag(BulletStaticFlag::DestroyByAttack))) {
      candidates.push_back(bullet);
    }
  }
  for (EnemyEntity* enemy :
       GameFunctions::GetObjectsNearExactly<EnemyEntity>(RenderObjectType::Enemy, self, range, hero.team)) {
    candidates.push_back(enemy);
  }
  const int count = static_cast<int>(pattern.size());
  const int perTarget =
      has(SkillParameter::MaxCastPerTarget) ? skill.GetInt(SkillParameter::MaxCastPerTarget) : 1;
  const int wanted = has(SkillParameter::CountTarget) ? skill.GetInt(SkillParameter::CountTarget) : count;
  const bool randomly = data && data->HasFlag(SkillFlag::RandomFindTarget);
  const auto nearestFirst = [&](BattleEntity* a, BattleEntity* b) {
    return PlaneDistance(*a, self) < PlaneDistance(*b, self);
  };
  // The list is cut only when it is too long, so a short one keeps its order, with bullets ahead
  // of enemies.
  if (static_cast<int>(candidates.size()) > wanted) {
    if (has(SkillParameter::RandomFindTargetsAfterNumber) || !randomly)
      std::ranges::stable_sort(candidates, nearestFirst);
    if (randomly) {
      // The nearest few are kept and the rest is drawn by lot. With 5 candidates, 3 wanted and 2
      // kept, the two nearest stay and one of the other three is drawn. Without the parameter
      // nothing is kept, the list is not sorted and the draw covers all of them.
      const int kept = std::min(static_cast<int>(candidates.size()),
                                has(SkillParameter::RandomFindTargetsAfterNumber)
                                    ? skill.GetInt(SkillParameter::RandomFindTargetsAfterNumber)
                                    : 0);
      std::vector<BattleEntity*> rest(candidates.begin() + kept, candidates.end());
      // More kept than wanted leaves no random draw, not a negative one.
      std::vector<BattleEntity*> drawn = CommonFunctions::RandomElements(rest, std::max(0, wanted - kept));
      candidates.resize(kept);
      candidates.insert(candidates.end(), drawn.begin(), drawn.end());
    } else {
      candidates.resize(wanted);
    }
  }

  std::vector<DestroyableEntity*> objects;
  // Objects get the bullets that the candidates cannot absorb: 10 bullets, 3 candidates and 2 per
  // target leave 4. At 0 or less no objects are searched for.
  const int spare = count - static_cast<int>(candidates.size()) * perTarget;
  if (spare >= 1) {
    objects = GameFunctions::GetDestroyableNearExactly(self, range);
    if (static_cast<int>(objects.size()) > spare) {
      if (randomly || has(SkillParameter::RandomFindObject)) {
        objects = CommonFunctions::RandomElements(objects, spare);
      } else {
        std::ranges::stable_sort(
            objects, [&](DestroyableEntity* a, DestroyableEntity* b) { return nearestFirst(a, b); });
        objects.resize(spare);
      }
    }
  }

  const auto faceTo = [&](BulletGenningInfo& entry, BattleEntity& target) {
    entry.target = &target;
    // The angle is measured from the hero's position to the target, with straight up as zero.
    entry.angle = Vec3(0, 0, SignedAngle(kUp, target.Position2D() - Vec2(self)));
  };
  size_t cursor = 0;
  size_t nextObject = 0;
  bool candidatesUsedUp = candidates.empty();
  std::vector<Vec2> floorPoints;
  bool floorPointsListed = false;
  for (BulletGenningInfo& entry : pattern) {
    entry = {};
    if (!candidatesUsedUp) {
      BattleEntity* taken = nullptr;
      for (size_t j = 0; j < candidates.size() && !taken; ++j) {
        // The search resumes after the last target taken and wraps around, so bullets are dealt
        // out in turn: targets A, B and C get A, B, C, A and so on.
        const size_t index = (cursor + j) % candidates.size();
        if (!targetUses) {
          taken = candidates[index];
        } else if (int& uses = (*targetUses)[Ref<BattleEntity>(candidates[index])]; uses < perTarget) {
          ++uses;
          taken = candidates[index];
        }
        if (taken) cursor = (index + 1) % candidates.size();
      }
      if (taken) {
        faceTo(entry, *taken);
      } else {
        // A full round found no target below its limit, so later entries skip the search.
        candidatesUsedUp = true;
      }
    }
    // Each object takes one bullet at most, as nextObject only moves forward.
    if (!entry.target && nextObject < objects.size()) faceTo(entry, *objects[nextObject++]);
    if (!entry.target) {
      entry.angle = Vec3(0, 0, Random::Range(0.f, 360.f));
      if (shape == SkillShapeType::AtTarget) {
        // The points are gathered when the first bullet without a target needs them, and once per
        // call, even if the list comes out empty.
        if (!floorPointsListed) {
          floorPointsListed = true;
          floorPoints = FloorPointsNear(range);
        }
        // With no floor point left the bullet falls at the hero, not at the world's origin.
        Vec2 offset{0};
        if (!floorPoints.empty()) {
          const int drawn = Random::Range(0, static_cast<int>(floorPoints.size()));
          offset = floorPoints[drawn] - Vec2(self);
          // A drawn point is removed, so two bullets of one call do not fall on the same cell.
          floorPoints.erase(floorPoints.begin() + drawn);
        }
        entry.pos = Vec3(offset, 0);
      } else {
        entry.pos = Vec3(origin + radius * Rotated(kUp, Random::Range(0.f, 360.f)), 0);
      }
    } else if (shape == SkillShapeType::ToTarget) {
      // The bullet starts on a circle around origin, on the side of its target. With origin at (0,
      // 0), a radius of 2 and a target 5 to the right of the hero, the offset is (2, 0).
      entry.pos = Vec3(origin + radius * Unit(entry.target->Position2D() - Vec2(self) - origin), 0);
    }
  }
}

// Centres of the floor cells in view within range of the hero, measured to the centre of the cell.
// The list is empty without a run or a map, which PlaceAtTargets copes with.
std::vector<Vec2> PlayerAmmunition::FloorPointsNear(float range) {
  std::vector<Vec2> points;
  RunContext* run = RunContext::Current();
  const MapData* map = run ? run->Map() : nullptr;
  if (!map) return points;
  for (const auto& near : run->GetPointsNearPlayerInView()) {
    const Vec2 centre = map->PointToCenterPosition(near.point);
    if (Length(centre - hero.Position2D()) <= range && map->IsFloor(near.point)) points.push_back(centre);
  }
  return points;
}

std::vector<BulletEntity*> PlayerEntity::CastSkillBullet(const SkillPtr& skillState, int count, bool isAttack,
                                                         int shootPosIndex) {
  std::vector<BulletEntity*> cast;
  for (const BulletGenningInfo& entry :
       GenSkillBulletPosAndAngles(skillState, nullptr, isAttack, count, shootPosIndex)) {
    // The pattern holds offsets, so the hero's position is added here.
    cast.push_back(CastOneSkillBullet(skillState, Position() + entry.pos, entry.angle, entry.target.Get(),
                                      /*createOnly=*/false, entry.fromEffect.Get()));
  }
  return cast;
}

BulletEntity* PlayerEntity::CastOneSkillBullet(const SkillPtr& skillState, Vec3 position, Vec3 angles,
                                               BattleEntity* target, bool createOnly,
                                               EffectStatus* fromEffect) {
  const SkillDataNew* skill = skillState ? skillState->Data() : nullptr;
  PrefabInfo prefab;
  // The prefab comes from the weapon's attack bullet when the skill names none. A charge skill has
  // one prefab per phase, numbered from 1: phases 0 and 1 both take the one ending in 1, phase 3
  // the one ending in 3.
  if (!skill || skill->prefab.empty()) {
    prefab = GetAttackBulletPrefabInfo(/*asTrigger=*/true, /*affectByEffect=*/true);
  } else if (skill->useType == SkillUseType::Charge) {
    prefab = PrefabInfo(ResType::PrefabSkillEffect, skill->prefab + std::to_string(std::max(chargePhase, 1)));
  } else {
    prefab = GetSkillEffectPrefabInfo(*skill).value_or(PrefabInfo());
  }
  if (currentWeaponType == WeaponType::Bow || currentWeaponType == WeaponType::CrossBow) {
    if (ObjectsManager* objects = ObjectsManager::Instance()) {
      objects->CreateObject(ResType::PrefabSkillEffect, "ArrowSkillOutEffect", position,
                            {.rotation = FromEuler(angles)});
    }
  }
  return CastBullet(prefab, position, angles, target, {.fromSkill = skillState, .fromEffect = fromEffect},
                    createOnly);
}

// Without a skill passed in, the one in use is cast, and isShootOut is set even if there is none.
// The result tells whether a cast was started; for a chain or a timed series the bullets may
// follow later.
bool PlayerEntity::SkillCastBullet(SkillPtr skillState, int castCount, bool dontConsumeMp, bool isAttack,
                                   int shootPosIndex) {
  if (!skillState) {
    skillState = usingSkillState;
    isShootOut = true;
    if (!usingSkill || !skillState) return false;
  }
  const SkillDataNew* skill = skillState->Data();
  if (!skill) return false;
  // Just active skills are charged here, and a refusal shows its message to the player.
  if (!dontConsumeMp && skill->useType == SkillUseType::Active &&
      !TryConsumeMp(skillState->MP(), /*showMsg=*/true, skillState->Action)) {
    return false;
  }
  if (!skill->HasAction(SkillActionFlag::Cast) && !skill->HasAction(SkillActionFlag::CastWeapon))
    return false;
  // The first cast may pass 0 and gets the skill's own count, or 1 if that is 0. After it, a
  // repeated cast must state a positive count, so a second call with 0 fires nothing.
  if (skillRun->hasSkillCastOut) {
    if (castCount <= 0) return false;
  } else if (castCount == 0) {
    castCount = skillState->GetInt(SkillParameter::CountCast);
    if (castCount == 0) castCount = 1;
  }
  if (skillState->GetInt(SkillParameter::CastPivot) == static_cast<int>(SkillPivotType::Chain)) {
    ammo->StartSkillShooting(ChainBulletCoroutine(lockOn->lockingEnemy, skillState, nullptr, nullptr, false));
  } else if (castCount > 1 && skillState->GetFloat(SkillParameter::DurationCast) > 0) {
    ammo->StartSkillShooting(CastSkillBulletCoroutine(skillState, 0, false, castCount));
  } else {
    CastSkillBullet(skillState, castCount, isAttack, shootPosIndex);
  }
  skillRun->hasSkillCastOut = true;
  return true;
}

void PlayerEntity::CastChargeBullet() {
  EndChargeEffect(/*ignoreAudio=*/false);
  // The charge effect is ended on every call, but once chargeShooted is set no second shot
  // follows.
  if (attackState->chargeShooted) return;
  if (Ref<ObjectSprite> sprite = GetSpriteController()) sprite->ResumeAnimation();
  // The turn is finished before the shot, because the pattern takes its direction from the hero's
  // facing.
  CompleteRotate();
  SkillCastBullet(nullptr, 0, /*dontConsumeMp=*/false, /*isAttack=*/false, 0);
  attackState->chargeShooted = true;
}

}  // namespace game
