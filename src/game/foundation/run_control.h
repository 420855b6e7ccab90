#pragma once

#include "game/foundation/int_vector2.h"
#include "game/prelude.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

namespace game {

class BossEntity;
class BossMap;
class EnemyEntity;
class ExitPointEntity;
class ItemEntity;
class MapData;
class PanelEnhancePages;
class PlayerEntity;
class PortalEntity;
class RoleEntity;
class SkillHintEntity;
struct ExtraRoomData;
struct ItemData;
struct MainGameSaveData;
struct TriggerRoom;
struct WeightPowerUp;

// What the level's objects, its generator, the heroes and the enemies tell the run's controller, which must
// act on it at once and in order (a boss, an exit, a portal, an enemy woken or gone, the camera), and what
// they ask of it that the context leaves out. The controller that lives answers, as it does for `RunContext`;
// between levels there is none, and a caller does what it did with no controller.
class RunControl {
 public:
  static RunControl* Current() { return finder ? finder() : nullptr; }

  // ---- The heroes

  // The leading hero of each player, and those of the other players.
  virtual std::vector<PlayerEntity*> CurrentHeroes() const = 0;
  virtual std::vector<PlayerEntity*> OtherHeroes() const = 0;
  virtual void ChangeCharacterAndEquipWeapon(ItemEntity* item, std::shared_ptr<ItemData> itemData,
                                             bool dontDropOldWeapon) = 0;
  virtual void OnAddPowerUp(const WeightPowerUp& offer) = 0;
  virtual void UpdateSkillButtons() = 0;
  virtual void FollowMainPlayer() = 0;
  virtual void GenSwordWind(RoleEntity* role) = 0;
  virtual void Lose(PlayerEntity* player) = 0;
  // The hint that a skill being aimed shows; null before the level made it.
  virtual SkillHintEntity* SkillHint() const = 0;
  // The options changed in play are saved when the level ends.
  virtual void SaveOptionsAtEnd() = 0;
  // The scroll whose choice is open.
  virtual void SetPickingSkillBookItem(ItemEntity* item) = 0;

  // ---- The camera

  // What the camera follows; null before the level made it.
  virtual Transform* CameraTarget() const = 0;
  virtual void SetPlayerCameraPos(Vec2 playerPos, Vec2 cameraTargetPos, bool updateImmediately = false,
                                  bool dontSmooth = false) = 0;
  virtual void CameraTryZoomOut(float scale, float duration, bool isTemporary) = 0;
  virtual void CameraTryZoomIn(float scale, float duration, bool isTemporary) = 0;
  virtual void CameraZoomEnd(float duration) = 0;
  virtual void CheckSpriteSortingLayer(SpriteRenderer& renderer) = 0;
  virtual void DebugCheckSetBloodColor() = 0;

  // ---- The enemies and the bosses

  virtual void OnEnemyEnable(EnemyEntity* enemy) = 0;
  virtual void OnEnemyDisable(EnemyEntity* enemy) = 0;
  // The enemies that the mini map marks; null while none is listed.
  virtual const std::vector<Ref<EnemyEntity>>* GetCurrentShowMiniMapEnemies() const = 0;
  virtual void SetBoss(BossEntity* boss) = 0;
  virtual void AddBoss(BossEntity* boss) = 0;
  // The camera keeps the bosses in view from now on.
  virtual void LookAtBosses() = 0;
  virtual void ShowBossIntro() = 0;
  // The level is played without its boss.
  virtual bool NoBoss() const = 0;

  // ---- The level as it is built and left

  virtual void AdoptMap(std::shared_ptr<MapData> made) = 0;
  virtual void AdoptBossMap(BossMap* made) = 0;
  // The run's save that the level is restored from; null unless it is being restored.
  virtual const MainGameSaveData* LoadedData() const = 0;
  virtual void SetUnitLightPoint(Transform* light) = 0;
  virtual Transform* HighRenderersRoot() const = 0;
  // The light that shines on the boss as it wakes; null on a level without one.
  virtual SceneObject* BossLight() const = 0;
  // The battle room that the reward with this object id starts.
  virtual void AddTreasureBoxRoom(int treasureId, std::shared_ptr<TriggerRoom> room) = 0;
  virtual bool RoomTriggered(int treasureId, IntVector2 startPoint) = 0;
  virtual void AddExitInfo(std::shared_ptr<ExtraRoomData> room, ExitPointEntity* door, bool isLocked) = 0;
  virtual void OnExitCurrentLevel(ExitPointEntity* exit) = 0;
  virtual void AddActivePortal(PortalEntity* portal) = 0;
  virtual void TransportPlayerToPositionToFixBug(Vec2 position) = 0;
  virtual PanelEnhancePages* OpenEnhanceUI() = 0;
  virtual void NetworkRealStartGame() = 0;

 protected:
  RunControl() = default;
  ~RunControl() = default;

  using Finder = RunControl* (*)();
  static void SetFinder(Finder found) { finder = found; }

 private:
  static inline Finder finder = nullptr;
};

}  // namespace game
