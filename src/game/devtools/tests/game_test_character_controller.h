#pragma once

#include <memory>

#include "game/devtools/tests/game_test_arguments.h"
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

  // The arguments' bot switches (the second exit, the range, the pair, its own way, the boss reports) go
  // beyond its plain play; all are off unless asked for.
  void OnGameStart(const GameTestArguments& arguments = {});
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
  void UpdateBossLevelWithoutBosses();
  // Times the fight from the first sight of a living boss, and logs its figures once every boss is down: the
  // line that tools/game_test/bosses.sh tallies when the content is tuned.
  void WatchBossFight();
  void NoteBossDamage(int dealt);
  void UpdateTriggerRoom(const TriggerRoom& room);
  ExtraRoomSpecialType ExitType() const;
  const ExitPointEntity* ExitDoor() const;
  void UpdateGoToExitPoint();
  // Steps up to a door within reach, or cuts down its seal stone; answers whether there was either to do.
  bool UpdateReachTheDoor(const ExitPointEntity& door);

  void UpdateGoToTargetPositionLong(Vec2 target);
  void UpdateGoToTargetPosition(Vec2 target);
  void UpdateGoToAttack(Vec2 target);
  // Circles the target at a bow's distance, aiming at it, and shoots.
  void UpdateKeepRange(Vec2 target);
  void UpdateRandomMove();
  // The axis at the normalised direction, or at none when it is too short to have one.
  void Steer(Vec2 towards);

  // Without `force` only when enemies are near.
  void UpdateDoAttack(bool force);
  std::shared_ptr<SkillState> GetCmdSkill(InputCmd cmd) const;
  InputCmd GetAvailableSkillCmd() const;
  bool IsPaired() const;
  bool IsNearEnemies() const;
  // Hands the fight to the other hero when a player would; answers whether it did.
  bool TrySwitch();
  // A solid breakable just ahead of where it walks.
  bool IsBreakableAhead() const;

  GameTestInputDevice* input = nullptr;
  bool takesSpecialRoad = false;
  bool keepsRange = false;
  bool playsThePair = false;
  bool clearsTheWay = false;
  bool reportsBossFights = false;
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
