#pragma once

#include "game/foundation/types/damage_type.h"
#include "game/foundation/types/item_types.h"
#include "game/prelude.h"

namespace game {

ENGINE_ENUM(SkeletonAttackTrailFrameType, Pos = 0, Start = 1, End = 2, Keep = 3, Hit = 4);

struct SkeletonAttackTrailFrameData {
  ENGINE_RECORD(SkeletonAttackTrailFrameData)
  float time = 0;
  SkeletonAttackTrailFrameType type = SkeletonAttackTrailFrameType::Pos;
  std::vector<int> nodes;
  std::vector<Vec2> poses;
  Vec2 pivot{};
};

struct SkeletonAttackTrailFrames {
  ENGINE_RECORD(SkeletonAttackTrailFrames)
  int num = 0;
  std::vector<SkeletonAttackTrailFrameData> frames;
};

struct SkeletonAttackTrailsInAnimation {
  ENGINE_RECORD(SkeletonAttackTrailsInAnimation)
  std::string animationName;
  std::vector<SkeletonAttackTrailFrames> trails;
};

// The paths of a character's weapon through its attack animations, recorded ahead.
struct SkeletonAttackTrails : Asset {
  ENGINE_CLASS(SkeletonAttackTrails)
  std::vector<SkeletonAttackTrailsInAnimation> list;
};

// When the next combo step can be asked for, and when it can begin.
struct AttackTiming {
  ENGINE_RECORD(AttackTiming)
  int toNum = 0;
  float minTimeToPress = 0;
  float maxTimeToPress = 0;
  float minTimeToAction = 0;
  float maxTimeToAction = 0;
};

struct AttackTimingFromCombo {
  ENGINE_RECORD(AttackTimingFromCombo)
  DamageType damageType = DamageType::All;
  int fromNum = 0;
  std::vector<AttackTiming> toCombos;
};

// The combo timings of one character with one weapon type.
struct SkeletonPreProcessData : Asset {
  ENGINE_CLASS(SkeletonPreProcessData)
  WeaponType weaponType = WeaponType::None;
  std::vector<AttackTimingFromCombo> fromCombos;
};

}  // namespace game
