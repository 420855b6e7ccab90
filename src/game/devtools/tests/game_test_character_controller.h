#pragma once

#include <memory>

#include "game/foundation/types/input_cmd.h"
#include "game/prelude.h"

namespace game {

class EnemyEntity;
enum class ExtraRoomSpecialType : int;
class ExitPointEntity;
class GameController;
class GameTestInputDevice;
class PathFinder;
class PlayerEntity;
class SkillState;
struct TriggerRoom;

// The bot of the automated game test. It fights what bars the way and walks to the exit, through scripted
// input alone, so the game plays for it exactly as for a person.
class GameTestCharacterController {
 public:
  GameTestCharacterController();
  ~GameTestCharacterController();

  // With `takeSpecialRoad` it leaves by a level's second exit whenever that one is open; with `keepRange` it
  // fights a boss with a bow or an orb from a few paces off.
  void OnGameStart(bool takeSpecialRoad = false, bool keepRange = false);
  void OnLevelStart(GameController& level);
  // One decision and its inputs.
  void Update();
  // A level and a game end leave the bot nothing to do.
  void OnLevelEnd() {}
  void OnGameEnd() {}

  // The nearby enemy that is farthest and hits hardest; null when there is none.
  EnemyEntity* FindTargetEnemy() const;
  // The way it is following, for a developer to see: to the enemies in a fight, else the long way on.
  void DrawDebugInfo() const;
  // How often the pair has changed hands, and the partner has been called in, since the game started.
  int Switches() const { return switches; }
  int Calls() const { return calls; }

 private:
  // Counts each call, and reports a partner who never leaves after an assist.
  void WatchPartner();
  bool UpdateBossLevel();
  // Times the fight from the first sight of a living boss, and logs its figures once every boss is down: the
  // line that tools/game_test/bosses.sh tallies when the content is tuned.
  void WatchBossFight();
  void NoteBossDamage(int dealt);
  void UpdateTriggerRoom(const TriggerRoom& room);
  ExtraRoomSpecialType ExitType() const;
  const ExitPointEntity* ExitDoor() const;
  void UpdateGoToExitPoint();

  void UpdateGoToTargetPositionLong(Vec2 target);
  void UpdateGoToTargetPosition(Vec2 target);
  void UpdateGoToAttack(Vec2 target);
  // Circles the target at a bow's distance, aiming at it, and shoots.
  void UpdateKeepRange(Vec2 target);
  void UpdateRandomMove();
  void Steer(Vec2 towards);

  // Without `force` only when enemies are near.
  void UpdateDoAttack(bool force);
  std::shared_ptr<SkillState> GetCmdSkill(InputCmd cmd) const;
  InputCmd GetAvailableSkillCmd() const;
  bool IsNearEnemies() const;
  // Hands the fight to the other hero when a player would; answers whether it did.
  bool TrySwitch();
  // A solid breakable just ahead of where it walks.
  bool IsBreakableAhead() const;

  GameTestInputDevice* input = nullptr;
  bool takesSpecialRoad = false;
  bool keepsRange = false;
  float circling = 1;  // which way round it goes; it turns back when a wall stops it
  Vec2 lastCirclingPosition{};
  float stoppedSeconds = 0;
  Ref<GameController> game;
  Ref<PlayerEntity> player;
  std::unique_ptr<PathFinder> exitPath;
  std::unique_ptr<PathFinder> fightPath;
  InputCmd nextSkillCmd = InputCmd::None;  // It attacks normally until this one is ready.
  float assistSeconds = 0;
  bool wasAssisting = false;
  bool reportedStuckPartner = false;
  float lastSwitchTime = 0;
  int switches = 0;
  int calls = 0;
  float bossFightStart = -1;  // level time; -1 before the fight
  int bossPhases = 0;         // phases entered after the first
  int lastBossPhase = 0;
  bool reportedBossFight = false;
  // The boss's damage so far at each frame of the last few seconds, to find its worst burst.
  std::vector<std::pair<float, int>> bossDamageSamples;
  int bossBurst = 0;
  float bossFellAt = -1;  // when what the boss took first reached the hero's health, as if she could fall
};

}  // namespace game
