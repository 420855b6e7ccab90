// What a hero keeps of the shots it has fired and has yet to fire: the magazine, the bullets still flying and
// what they hit, the laser, nocked shots and the routines that cast a skill's bullets over time.
#pragma once

#include "game/player/bullet_info.h"
#include "game/prelude.h"

namespace game {

class BulletEntity;
class ManualEmitParticleEntity;
class PlayerBulletBar;
class RenderEntity;

struct PlayerAmmunition {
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
};

}  // namespace game
