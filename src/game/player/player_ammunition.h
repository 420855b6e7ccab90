// What a hero keeps of the shots it has fired and has yet to fire: the magazine, the bullets still flying and
// what they hit, the laser, nocked shots and the routines that cast a skill's bullets over time; and the
// steps of shooting that only the hero's own bullets take. It is given at its making the hero and the two
// records it asks, the attacks' (whose attack a bullet joins) and the lock's (what a link aims at);
// everything else asks it through its methods.
#pragma once

#include "game/player/bullet_info.h"
#include "game/player/player_entity.h"
#include "game/prelude.h"

namespace game {

class BulletEntity;
struct BulletInfoSaveData;
struct PlayerAttackState;
struct PlayerLockOn;
class ManualEmitParticleEntity;
class PlayerBulletBar;
class RenderEntity;

class PlayerAmmunition {
 public:
  using SkillPtr = PlayerEntity::SkillPtr;
  using Blow = PlayerEntity::Blow;
  using TargetUses = PlayerEntity::TargetUses;
  using BulletsInfo = OrderedMap<Ref<BulletEntity>, BulletInfo>;

  PlayerAmmunition(PlayerEntity& hero, PlayerAttackState& attackState, PlayerLockOn& lockOn)
      : hero(hero), attackState(attackState), lockOn(lockOn) {}

  // The magazine (see PlayerEntity::BulletAmount, TryReloadBullet, CheckBulletRecover)
  int BulletAmount() const;
  void SetBulletAmount(int amount);
  void SpendBullets(int cost) { SetBulletAmount(BulletAmount() - cost); }
  bool TryReloadBullet(int amount);
  void CheckBulletRecover();
  void UpdateBulletBar();
  void CheckBulletBarActive();
  void CreateBulletBar();

  // The laser: one beam, held while the attack is, that costs MP each half second.
  bool IsLaserEnd() const { return isLaserEnd; }
  // A laser attack starts with its beam still to come.
  void RearmLaser() { isLaserEnd = false; }
  void LaserTick(float dt, const OneWeaponTypeSetting& weapon);
  void EndLaser();
  // The attack's own shot: its cost in shots and the weapon's MP, then its pattern, whose middle bullet
  // is a laser's beam.
  void ShootAttackBullets(const OneWeaponTypeSetting* weapon, int cost);

  // The bullets still flying, each with what made it and what it hit.
  const BulletsInfo& AllBulletsInfo() const { return bulletsInfo; }
  bool HasBulletInfo(const Ref<BulletEntity>& bullet) const { return bulletsInfo.contains(bullet); }
  // Null for a bullet that is not this hero's.
  const BulletInfo* FindBulletInfo(BulletEntity* bullet) const;
  void RecordBullet(BulletEntity& bullet, const BulletOrigin& origin);
  void RecordBulletHit(BulletEntity* bullet, BattleEntity& target);
  // A bullet of the saved run, back in the level, with the record it had.
  void RestoreBulletInfo(BulletEntity& bullet, const BulletInfoSaveData& saved);
  void OnBulletEndDestroy(BulletEntity& bullet);
  bool TryRemoveBulletInfo(BulletEntity& bullet);
  void CheckBulletSpread();
  void SpreadFrom(BulletEntity* bullet, int attackId, const std::vector<Vec2>& points,
                  const std::vector<const BattleEntity*>& direct,
                  const std::vector<Ref<EffectStatus>>& spreads, float radius);

  // Nocked shots: their look at the skeleton's points, some only once the charge has reached its step.
  void CreateBulletReady(int index);
  void CreateBulletReadyOnCharged(int index) { bulletReadysToCreateOnCharged.push_back(index); }
  void TryCreateBulletReadyOnCharged();
  void TryEndBulletReady(int index);

  // A skill's casts over time. The routines run on the hero; the skill's end stops the shooting and the
  // repeats.
  void StartSkillShooting(Routine shooting);
  void StartSkillRepeatCast(Routine repeating);
  void StartSkillBulletGoing(Routine going);
  void StopSkillCasting();
  // Makes a skill's bullets ahead, to be launched later; the second state's action pays the MP.
  bool SkillCreateBullet(const SkillPtr& skillState, const SkillPtr& mpState, float time);
  // Making a skill's bullets takes no steps of its own yet: the cast makes them.
  void SkillCreateBulletProcess(const SkillPtr& /*skillState*/) {}
  void KeepReadyBullet(BulletEntity* bullet);
  std::vector<Ref<BulletEntity>> TakeReadyBullets() { return std::exchange(readyBullets, {}); }
  // The emitter that stands in for the skill's bullets while its cast runs, if its shots are particles.
  void StartSkillManualEmit(const SkillPtr& skillState);
  // False when the cast has no emitter, and shoots bullets instead.
  bool EmitSkillParticle(const SkillDataNew& skill, Vec3 at, Vec3 offset, BattleEntity* target);
  void EndCastLoop(const SkillDataNew& skill);
  void ShowCircleRangeHint(Vec3 centre, float time, float radius);

  // Steps of shooting
  // Whether the blow may break an enemy bullet, before parrying and reflecting are counted.
  bool MayBreakBullet(Blow blow, bool force);
  void PlaceAtTargets(const SkillState& skill, std::vector<BulletGenningInfo>& pattern,
                      TargetUses* targetUses, SkillShapeType shape, Vec2 origin, float radius);
  std::vector<Vec2> FloorPointsNear(float range);
  void PlayCastSound(BulletEntity& bullet, bool createOnly);
  // A link with nothing to link to takes what the lock finds for it.
  BattleEntity* FindLinkTarget(BulletEntity& bullet);

 private:
  PlayerEntity& hero;
  PlayerAttackState& attackState;
  PlayerLockOn& lockOn;

  float _bulletAmount = 0;
  float _lastTimeUsedBullet = 0;
  float bulletToRecover = 0;
  Ref<PlayerBulletBar> bulletBar;
  BulletsInfo bulletsInfo;
  bool dontWaitBulletSpread = false;
  Ref<BulletEntity> laserBullet;
  bool isLaserEnd = false;
  float laserTime = 0;
  std::vector<Ref<BulletEntity>> readyBullets;  // Made, but not yet launched.
  Ref<ManualEmitParticleEntity> currentSkillManualEmit;
  std::vector<Ref<RenderEntity>> bulletReadys;  // The look of a nocked shot, by point.
  std::vector<int> bulletReadysToCreateOnCharged;
  RoutineHandle skillShootingCoroutine;
  RoutineHandle skillCreatingBulletCoroutine;  // made ahead, to be launched later
  RoutineHandle skillBulletGoingCoroutine;     // launches those; it outlives the skill
  RoutineHandle skillRepeatCastCoroutine;
};

}  // namespace game
