// What a hero keeps of the shots it has fired and has yet to fire: the magazine, the bullets still flying and
// what they hit, the laser, nocked shots and the routines that cast a skill's bullets over time; and the
// steps of shooting that only the hero's own bullets take. It is given at its making the hero and the two
// records it asks, the attacks' (whose attack a bullet joins) and the lock's (what a link aims at).
#pragma once

#include "game/player/bullet_info.h"
#include "game/player/player_entity.h"
#include "game/prelude.h"

namespace game {

class BulletEntity;
struct PlayerAttackState;
struct PlayerLockOn;
class ManualEmitParticleEntity;
class PlayerBulletBar;
class RenderEntity;

struct PlayerAmmunition {
  PlayerAmmunition(PlayerEntity& hero, PlayerAttackState& attackState, PlayerLockOn& lockOn)
      : hero(hero), attackState(attackState), lockOn(lockOn) {}

  using SkillPtr = PlayerEntity::SkillPtr;
  using Blow = PlayerEntity::Blow;
  using TargetUses = PlayerEntity::TargetUses;

  float _bulletAmount = 0;
  float _lastTimeUsedBullet = 0;
  float bulletToRecover = 0;
  Ref<PlayerBulletBar> bulletBar;
  OrderedMap<Ref<BulletEntity>, BulletInfo> bulletsInfo;
  bool dontWaitBulletSpread = false;
  Ref<BulletEntity> laserBullet;
  bool isLaserEnd = false;
  float laserTime = 0;
  std::vector<Ref<BulletEntity>> readyBullets;  // Made, but not yet launched.
  // Stands in for the bullets of a skill whose shots are particles, while its cast runs.
  Ref<ManualEmitParticleEntity> currentSkillManualEmit;
  std::vector<Ref<RenderEntity>> bulletReadys;  // The look of a nocked shot, by point.
  std::vector<int> bulletReadysToCreateOnCharged;
  RoutineHandle skillShootingCoroutine;
  RoutineHandle skillCreatingBulletCoroutine;  // made ahead, to be launched later
  RoutineHandle skillBulletGoingCoroutine;     // launches those; it outlives the skill
  RoutineHandle skillRepeatCastCoroutine;

  void CreateBulletReady(int index);
  void TryCreateBulletReadyOnCharged();
  // Makes a skill's bullets ahead, to be launched later; the second state's action pays the MP.
  bool SkillCreateBullet(const SkillPtr& skillState, const SkillPtr& mpState, float time);
  // Making a skill's bullets takes no steps of its own yet: the cast makes them.
  void SkillCreateBulletProcess(const SkillPtr& /*skillState*/) {}
  void CreateBulletBar();
  void SpreadFrom(BulletEntity* bullet, int attackId, const std::vector<Vec2>& points,
                  const std::vector<const BattleEntity*>& direct,
                  const std::vector<Ref<EffectStatus>>& spreads, float radius);
  // Whether the blow may break an enemy bullet, before parrying and reflecting are counted.
  bool MayBreakBullet(Blow blow, bool force);
  void PlaceAtTargets(const SkillState& skill, std::vector<BulletGenningInfo>& pattern,
                      TargetUses* targetUses, SkillShapeType shape, Vec2 origin, float radius);
  std::vector<Vec2> FloorPointsNear(float range);
  void EndCastLoop(const SkillDataNew& skill);
  void ShowCircleRangeHint(Vec3 centre, float time, float radius);
  void RecordBullet(BulletEntity& bullet, const BulletOrigin& origin);
  void PlayCastSound(BulletEntity& bullet, bool createOnly);
  // A link with nothing to link to takes what the lock finds for it.
  BattleEntity* FindLinkTarget(BulletEntity& bullet);
  void SetBulletAmount(int amount);
  // Null for a bullet that is not this hero's.
  const BulletInfo* FindBulletInfo(BulletEntity* bullet) const;
  void EmitSkillParticle(ManualEmitParticleEntity& emitter, const SkillDataNew& skill, Vec3 at, Vec3 offset,
                         BattleEntity* target);

  PlayerEntity& hero;
  PlayerAttackState& attackState;
  PlayerLockOn& lockOn;
};

}  // namespace game
