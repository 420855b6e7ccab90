#pragma once

#include "game/foundation/types/bullet_types.h"
#include "game/world/battle/battle_object_status.h"

namespace game {

class BulletSpeedController;

// The state of a bullet that a saved run keeps. Entities are named by their object ids, 0 for none.
class BulletStatusData final : public BattleObjectStatusData {
  ENGINE_CLASS(BulletStatusData)

  BulletStatusData() = default;
  BulletStatusData(const BulletStatusData&) = default;
  BulletStatusData& operator=(const BulletStatusData&) = default;
  // A record started afresh takes a new one's parts without copying their tables.
  BulletStatusData(BulletStatusData&&) = default;
  BulletStatusData& operator=(BulletStatusData&&) = default;
  // Leaves the room of its hit list to a later bullet's first hit.
  ~BulletStatusData() override;

  // An empty list for a bullet's first hit, with the room of one that has gone when there is one, so that
  // bullets' hits do not allocate once a fight is under way.
  static std::vector<int> TakeHitList();
  // Starts it afresh, as a new one, in its own storage: its hit list goes back to the spares, and its speed
  // controller, when nothing else holds it, is made again in place and handed to `spareController`.
  void Restart(std::shared_ptr<BulletSpeedController>& spareController);

  // What a flight or a fade reads in every frame lies together, in 52 bytes after the base's; the
  // saved form goes by the keys, not by this order.
  std::shared_ptr<BulletSpeedController> speedController;
  BulletState state = BulletState::None;
  float currentSpeed = 0;
  float flyTime = 0;          // Of this flight; it runs only for a bullet with a time limit.
  float passedDistance = 0;   // Over all its flights.
  float currentFadeTime = 0;  // left
  float rotateSpeed = 0;      // Degrees a second that it spins after being struck down.
  bool hasFixedTargetPos = false;
  bool isDestroyBySomething = false;
  bool hasTarget = false;
  Vec2 direction{0};

  int casterId = 0;
  int lastHitObjId = 0;
  int targetId = 0;
  Vec3 startPosition{0};
  Vec2 lastPos{0};
  Vec3 targetPos{0};

  int hitCount = 0;
  std::optional<std::vector<int>> visitedEnemyIds;
  bool hasHitPosition = false;
  Vec2 hitPosition{0};  // Where a ray ended.

  bool hasExploded = false;
  bool hasCalledDestroyed = false;

 private:
  void GiveBackHitList();
};

}  // namespace game
