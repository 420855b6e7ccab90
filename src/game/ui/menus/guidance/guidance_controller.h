#pragma once

#include "game/foundation/types/input_cmd.h"
#include "game/ui/menus/guidance/ui_guidance_controller.h"

namespace game {

class EnemyEntity;
class LogicBounds;

// One hall of the tutorial: what it asks of the player, and the fence that opens when that is done.
struct GuidanceLesson {
  ENGINE_RECORD(GuidanceLesson)
  ENGINE_NESTED_ENUM(GoalType, Reach, Press, Defeat);

  struct Goal {
    ENGINE_RECORD(Goal)

    std::string key;  // its text is "guidance/goal/<key>"
    GoalType type = GoalType::Reach;
    InputCmd cmd = InputCmd::None;  // to press
    float holdTime = 0;
    Ref<Transform> place;  // to reach, or where to press
  };

  struct Spawn {
    ENGINE_RECORD(Spawn)

    int monsterId = 0;
    Ref<Transform> place;
  };

  Ref<LogicBounds> hall;  // the lesson begins when the player is inside
  UIGuidanceKey highlight = UIGuidanceKey::None;
  std::vector<Goal> goals;
  std::vector<Spawn> spawns;
  Ref<LogicBounds> fence;
};

// Runs the tutorial level: a row of halls, each with one lesson, and the way out.
class GuidanceController final : public Component {
  ENGINE_CLASS(GuidanceController)

  // Null outside the tutorial.
  static GuidanceController* Instance();

  void Init();
  void OnPlayerDied();
  void TryShowGuidanceGoal(bool show);
  // Counts the current goal as reached.
  void DebugNextStep() { stepsToSkip = 1; }
  // Counts the whole lesson as learned.
  void DebugPopBlock() { stepsToSkip = kIntMax; }

  std::vector<GuidanceLesson> lessons;
  // The generator's parts of the level map that hold the fences.
  int layerWall1ID = 0;
  int layerWall2ID = 0;
  int layerColliderID = 0;

 protected:
  void OnCreate() override;

 private:
  Routine Run();
  Routine Teach(const GuidanceLesson* lesson);
  bool IsReached(const GuidanceLesson::Goal& goal) const;
  void SpawnEnemies(const GuidanceLesson& lesson);
  void SetFence(const LogicBounds* fence, bool isUp) const;
  void PointAt(const Component* place) const;

  std::vector<Ref<EnemyEntity>> enemies;
  Vec2 respawnPoint{};
  int stepsToSkip = 0;
  float lessonBegan = 0;  // level time
};

}  // namespace game
