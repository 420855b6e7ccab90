// The beginnings of per-feature checks and of a passive-effect test tool: their records hold data, and a
// skill check only gets as far as choosing its hero.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace game {

class GameController;

namespace Scripts::Developing {

struct TestItem {
  int id = 0;
  std::string name;
  std::string description;
};

struct TestState {
  virtual ~TestState() = default;
  int type = 0;
  float value1 = 0;
};
struct TestState_Hp : TestState {
  int hp = 0;
};
struct TestState_Passive : TestState {
  std::vector<int> ids;
};

struct TestAction {
  virtual ~TestAction() = default;
};
struct TestAction_Attack : TestAction {
  int type = 0;
  int v = 0;
};
struct TestAction_WalkTo : TestAction {};
struct TestAction_RecordIntValue : TestAction {};

struct TestCondition {
  virtual ~TestCondition() = default;
};
struct TestCondition_ValueDifference : TestCondition {
  float d = 0;
};
struct TestCondition_MoveDistance : TestCondition {
  float distance = 0;
};

struct PassiveTestTool {};

}  // namespace Scripts::Developing

namespace Quarn::Test {

class UnitTestTaskBase {
 public:
  virtual ~UnitTestTaskBase() = default;
};

class GameUnitTestManager {};

// One check of a feature in a running level: set the level up, run, and put it back.
class GameUnitTestTaskBase {
 public:
  virtual ~GameUnitTestTaskBase() = default;
  virtual void SetInitialState(GameController& level) = 0;
  virtual void Run(GameController& level) = 0;
  virtual void ClearState(GameController& level) = 0;
};

// Only its hero is chosen; the check itself was never written.
class SkillUnitTestTask final : public GameUnitTestTaskBase {
 public:
  void SetInitialState(GameController& level) override;
  void Run(GameController& level) override;
  void ClearState(GameController& level) override;

  int characterId = 0;
  int skillId = 0;
};

}  // namespace Quarn::Test

}  // namespace game
