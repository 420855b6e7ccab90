#pragma once

#include "game/prelude.h"

namespace game {

class BattleEntity;
class BulletEntity;
class EffectStatus;
class SkillState;

struct AttackHitRecord {
  float time = 0;  // engine time
  Vec2 pos{0};
  Ref<BattleEntity> target;
  bool spreaded = false;  // What stood near it has been hit too.
};

// What made a bullet. A plain shot has none of these.
struct BulletOrigin {
  std::shared_ptr<SkillState> fromSkill{};
  Ref<EffectStatus> fromEffect{};
  Ref<BulletEntity> fromBullet{};
};

// What a hero remembers of one bullet, until it has ended and its hits have spread.
struct BulletInfo : BulletOrigin {
  Ref<BulletEntity> bullet;
  int id = 0;
  float createTime = 0;               // level time
  int fromAttackId = 0;               // 0 for none
  std::vector<AttackHitRecord> hits;  // newest last
  bool objDestroyed = false;
};

// One bullet of a pattern.
struct BulletGenningInfo {
  Vec3 pos{0};  // from the centre of the cast
  Vec3 angle{0};
  Ref<BattleEntity> target{};
  Ref<EffectStatus> fromEffect{};  // The effect that added it to the pattern.
  float powerRatio = 0;
};

}  // namespace game
