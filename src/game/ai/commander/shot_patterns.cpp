// Where the bullets of an AI's shot appear before it fires: in a fan, all round, along a line between two
// shoot points, on the outline of the camera's bounds, or on the shoot points themselves.

#include "engine/camera/follow_camera.h"
#include "game/ai/commander/ai_commander.h"
#include "game/ai/commander/ai_context.h"
#include "game/combat/attack_setting.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/data/definitions/skill_data.h"
#include "game/foundation/run_context.h"
#include "game/roles/enemy/enemy_entity.h"

namespace game {
namespace {

// Turns an attack's settings into placements, one for each bullet: an offset from the role's
// position or a transform to start from, with an optional extra turn. CreateReadyBullets has
// PlanShot plan the shot for currentAttackSetting, which must be set by then, and creates the
// bullets; CreateOneBullet places a single bullet without a plan. Offsets come from
// GetShootPointTrans, which looks in castPos, then in the role's points, then takes the
// commander's own transform. BulletAngle gives the direction of a placement.
constexpr float kSurroundScaleMin = 0.8f;
constexpr float kSurroundScaleMax = 1.2f;
constexpr float kTargetSpreadMax = 3;

// Drawn anew for each bullet: a first offset of length 2 gives radii from 1.6 to 2.4.
float RandomSurroundScale() { return Random::Range(kSurroundScaleMin, kSurroundScaleMax); }

// A point on the outline, uniform by length: top left to right, right bottom to top, bottom left to right,
// left bottom to top.
Vec2 PointOnOutline(const Rect& bounds) {
  const float perimeter = 2 * (bounds.width + bounds.height);
  // The sides are taken off one after another. With width 10 and height 6 the perimeter is 32; a
  // draw of 20 loses 10 for the top and 6 for the right, and the 4 left lie on the bottom side at
  // min.x + 4.
  float along = Random::Range(0.0f, perimeter);
  const Vec2 min = bounds.Min();
  const Vec2 max = bounds.Max();
  if (along < bounds.width) return {min.x + along, max.y};
  along -= bounds.width;
  if (along < bounds.height) return {max.x, min.y + along};
  along -= bounds.height;
  if (along < bounds.width) return {min.x + along, min.y};
  along -= bounds.width;
  return {min.x, min.y + along};
}

}  // namespace

// At least 1, because GetShootPointTrans falls back to the commander's transform when there are no
// points.
int AiCommander::GetShootPointsCount(const AttackSetting& setting) const {
  if (!setting.castPos.empty()) return static_cast<int>(setting.castPos.size());
  if (!role) return 1;
  return std::max(1, static_cast<int>(role->GetShootPoints().size()));
}

Transform* AiCommander::GetShootPointTrans(const AttackSetting& setting, int index) const {
  auto pick = [index](const std::vector<Ref<Transform>>& points) -> Transform* {
    // An index out of range uses the nearest end: with 3 points, 5 gives the last and -1 the
    // first. The list must not be empty, which both calls below check.
    return points[std::clamp(index, 0, static_cast<int>(points.size()) - 1)];
  };
  if (!setting.castPos.empty()) return pick(setting.castPos);
  if (role && !role->GetShootPoints().empty()) return pick(role->GetShootPoints());
  return transform;
}

Vec2 AiCommander::GetShootPointPos(const AttackSetting& setting, int index) const {
  const Transform* point = GetShootPointTrans(setting, index);
  return point ? Vec2(point->Position()) : Position();
}

Vec2 AiCommander::GetShootPointDirection(const AttackSetting& setting, int index) const {
  const Transform* point = GetShootPointTrans(setting, index);
  return point ? Vec2(point->Rotation() * Vec3(0, 1, 0)) : Facing();
}

// Only bullets that were made are hidden and shown, and every step of the display moves on.
void AiCommander::CreateReadyBullets(int /*createCount*/, int shootPointIndex) {
  // Set before the early returns, so that a shot without bullets leaves an empty list and not an
  // unset one.
  readyBullets.emplace();
  const AttackSettingPtr setting = currentAttackSetting;
  if (!setting) return;
  if (setting->type == AttackType::Summon && role &&
      !role->GetPropertyAssetReference(ObjectPropertyKey::PrefabSummonProjectile)) {
    return;
  }
  for (const BulletPlacement& placement : PlanShot(*setting, shootPointIndex)) {
    if (BulletEntity* bullet = CreateBullet(placement, setting)) readyBullets->emplace_back(bullet);
  }
  if (setting->shootReadyCount < 1) return;
  const int count = std::max(setting->shootCount, 1);
  // With shootCount 6 and shootReadyCount 2 the step is 3, and bullets 0 and 3 show. A ready count
  // above the shot count would divide to 0 and keep the loop below from ending, hence the minimum
  // of 1.
  const int step = std::max(1, count / setting->shootReadyCount);
  std::vector<Ref<BulletEntity>>& bullets = *readyBullets;
  for (const Ref<BulletEntity>& bullet : bullets) {
    if (bullet) bullet->Hide();
  }
  for (size_t index = 0; index < bullets.size(); index += step) {
    if (bullets[index]) bullets[index]->Show();
  }
}

// An empty plan means that there are no bullets to make ready. Offsets are relative to Position(),
// so it is subtracted from world points.
std::vector<AiCommander::BulletPlacement> AiCommander::PlanShot(const AttackSetting& setting,
                                                                int shootPointIndex) const {
  const int count = setting.shootCount >= 2 ? setting.shootCount : 1;
  const Vec2 firstOffset = GetShootPointPos(setting, 0) - Position();
  std::vector<BulletPlacement> plan;
  switch (setting.shootType) {
    case AttackShootType::Fan:
      for (int k = 0; k < count; ++k) {
        // A fanAngle of 60 with 3 bullets gives turns of -30, 0 and 30. A lone bullet goes
        // straight, as the formula would divide by zero.
        const float turn = count == 1 ? 0 : -setting.fanAngle / 2 + setting.fanAngle * k / (count - 1);
        plan.push_back({.shootPos = firstOffset, .setDirectionAngle = true, .directionAngle = turn});
      }
      return plan;
    case AttackShootType::Surround:
      for (int k = 0; k < count; ++k) {
        // Even steps round the role: 4 bullets lie at 0, 90, 180 and 270 degrees from the first
        // point's offset.
        const Vec2 around = Rotated(firstOffset, 360.0f / count * k);
        plan.push_back({.shootPos = around * RandomSurroundScale()});
      }
      return plan;
    case AttackShootType::Line:
    case AttackShootType::LineAvg:
    case AttackShootType::LineGap:
      // A line needs two ends; with a single point the plan stays empty.
      if (GetShootPointsCount(setting) >= 2) return PlanLineShot(setting, count);
      return plan;
    // CreateOneBullet places these around the target, one at a time.
    case AttackShootType::Target: return plan;
    case AttackShootType::CameraBound: {
      const RunContext* run = RunContext::Current();
      const FollowCamera* camera = run ? run->MainFollowCamera() : nullptr;
      if (!camera || !camera->limits) return plan;
      for (int k = 0; k < count; ++k)
        plan.push_back({.shootPos = PointOnOutline(*camera->limits) - Position()});
      return plan;
    }
    case AttackShootType::Default: return PlanDefaultShot(setting, shootPointIndex);
  }
  return plan;
}

std::vector<AiCommander::BulletPlacement> AiCommander::PlanLineShot(const AttackSetting& setting,
                                                                    int count) const {
  std::vector<BulletPlacement> plan;
  const Vec2 origin = Position();
  if (setting.shootType == AttackShootType::Line) {
    // Points are taken two by two as the ends of lines: 5 points make 2 lines, and the last point
    // is unused.
    const int pairs = GetShootPointsCount(setting) / 2;
    for (int k = 0; k < count; ++k) {
      // Relies on the integer Range leaving out its upper bound, so that pair runs from 0 to pairs
      // - 1.
      const int pair = Random::Range(0, pairs);
      const Vec2 from = GetShootPointPos(setting, 2 * pair);
      const Vec2 to = GetShootPointPos(setting, 2 * pair + 1);
      const float fraction = Random::Range(0.0f, 1.0f);
      // Measured from Facing, because BulletAngle adds the turn to a base angle.
      const float turn = setting.isShootTransDirection
                             ? SignedAngle(Facing(), GetShootPointDirection(setting, 2 * pair))
                             : 0;
      plan.push_back({.shootPos = from + (to - from) * fraction - origin,
                      .setDirectionAngle = true,
                      .directionAngle = turn});
    }
    return plan;
  }
  const Vec2 from = GetShootPointPos(setting, 0);
  const Vec2 to = GetShootPointPos(setting, 1);
  for (int k = 0; k < count; ++k) {
    // Four bullets lie at 0, 1/3, 2/3 and 1 of the way, ends included; a lone one goes to the
    // middle.
    const float fraction = count == 1 ? 0.5f : static_cast<float>(k) / static_cast<float>(count - 1);
    plan.push_back({.shootPos = from + (to - from) * fraction - origin});
  }
  if (setting.shootType == AttackShootType::LineGap && !plan.empty()) {
    // The gap is a bullet taken out at random: 5 become 4, and a single one leaves an empty plan.
    plan.erase(plan.begin() + Random::Range(0, static_cast<int>(plan.size())));
  }
  return plan;
}

// The number of bullets follows the points here, not shootCount. castPos goes before any pivot,
// and shootPointIndex is not applied to it.
std::vector<AiCommander::BulletPlacement> AiCommander::PlanDefaultShot(const AttackSetting& setting,
                                                                       int shootPointIndex) const {
  std::vector<BulletPlacement> plan;
  for (const Ref<Transform>& point : setting.castPos)
    plan.push_back({.shootTransform = point, .isLocal = true});
  if (!plan.empty() || !setting.castPos.empty()) return plan;
  SkillPivotType pivot = setting.shootPiovt;
  // The pivot of the skill in use overrides the setting's.
  if (usingSkill && usingSkill->HasParam(SkillParameter::CastPivot)) {
    pivot = static_cast<SkillPivotType>(usingSkill->GetInt(SkillParameter::CastPivot));
  }
  switch (pivot) {
    case SkillPivotType::Self:
    case SkillPivotType::ShootPoint: {
      if (!role) return plan;
      const std::vector<Ref<Transform>>& points = role->GetShootPoints();
      for (int index = 0; index < std::ssize(points); ++index) {
        // A negative index takes every point that exists; index 1 of 3 takes just that one.
        if (shootPointIndex >= 0 && index != shootPointIndex) continue;
        if (points[index]) plan.push_back({.shootTransform = points[index], .isLocal = true});
      }
      return plan;
    }
    case SkillPivotType::Target:
      // ForceFindTargetPos is one place that stores this position; until it is set, nothing is
      // planned.
      if (currentAttackTargetingPosSet) plan.push_back({.shootPos = currentAttackTargetingPos - Position()});
      return plan;
    case SkillPivotType::SelfBody:
      if (transform) plan.push_back({.shootTransform = transform, .isLocal = true});
      return plan;
    default: return plan;
  }
}

// With no other bullets to space out, a Surround bullet gets a random angle, and shapes without a
// case of their own use the first shoot point. The result is null without a setting, without a
// target for a Target shot, or when CreateBullet makes none.
BulletEntity* AiCommander::CreateOneBullet(const AttackSettingPtr& setting) {
  if (!setting) return nullptr;
  BulletPlacement placement;
  switch (setting->shootType) {
    case AttackShootType::Surround: {
      const Vec2 firstOffset = GetShootPointPos(*setting, 0) - Position();
      const Vec2 around = Rotated(firstOffset, Random::Range(0.0f, 360.0f));
      placement.shootPos = around * RandomSurroundScale();
      break;
    }
    case AttackShootType::Target: {
      const BattleEntity* target = Target();
      if (!target) return nullptr;
      const Vec2 spread = Rotated(Vec2(0, 1), Random::Range(0.0f, 360.0f));
      // Uniform in distance, not in area, so the bullets crowd near the target.
      const float distance = Random::Range(0.0f, kTargetSpreadMax);
      placement.shootPos = target->Position2D() + spread * distance - Position();
      break;
    }
    default: placement.shootTransform = GetShootPointTrans(*setting, 0); break;
  }
  BulletEntity* bullet = CreateBullet(placement, setting);
  // Marked only once the bullet exists, or the weapon would count as thrown with nothing in
  // flight.
  if (bullet && setting->isThrowWeapon) {
    MarkWeaponThrown();
    throwingWeapons.emplace_back(bullet);
  }
  return bullet;
}

// Degrees from the up direction, counter-clockwise.
float AiCommander::BulletAngle(const BulletPlacement& placement, const AttackSetting& setting) const {
  // A zero vector has no direction and counts as straight up.
  auto angleOf = [](Vec2 direction) {
    return LengthSquared(direction) > 0 ? SignedAngle({0, 1}, direction) : 0;
  };
  const Transform* point = placement.shootTransform;
  // The role's angle holds unless a flag below replaces it; the flags are tried in order, and the
  // first one set wins.
  float angle = role ? role->Angle() : 0;
  if (setting.isBulletAlignRelative) {
    angle = angleOf(point ? Vec2(point->Position()) - Position() : placement.shootPos);
  } else if (setting.isShootPosDirection) {
    angle = angleOf(point ? Vec2(point->Rotation() * Vec3(0, 1, 0)) : placement.shootPos);
  } else if (setting.isShootTargetDirection) {
    const BattleEntity* target = Target();
    angle = point && target ? angleOf(target->Position2D() - Vec2(point->Position()))
                            : angleOf(placement.shootPos);
  }
  // The turn goes on top of whichever base was chosen: base 90 and turn -30 give 60.
  return placement.setDirectionAngle ? angle + placement.directionAngle : angle;
}

}  // namespace game
