// A long body turns by bending as well as by turning its root.
#include <string>

#include "engine/assets/assets.h"
#include "engine/scene/template.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/manager/objects_manager.h"
#include "support/engine_test.h"

namespace game {
namespace {

using BendingTurn = engine::EngineTest;

// A bending role without a part of its own that points measures its turn from its root, which points at
// the target: a target on its right is a quarter turn clockwise, not a quarter turn the other way.
TEST_F(BendingTurn, ABodyWithoutAPointingPartTurnsTowardsItsTarget) {
  Assets::Add("Monster/Chapter1/TestBender.prefab", Template::FromJson(R"({
    "name": "TestBender", "base": "Monster/Chapter1/Monster101.prefab",
    "components": [{"type": "Enemy", "numberProperties": [
      ["DragMax", 1500], ["DragInRecover", 800], ["DragInSlide", 600], ["MoveSpeed", 420], ["TurnSpeed", 72000],
      ["TurnAngleToFace", 1], ["AnimationTurnAngle", 4500]]}]})"),
              {"L_Dung", "L_GO"});
  ObjectsManager::TryCreateInstance();
  RenderObject* view = ObjectsManager::Instance()->CreateObject(
      PrefabInfo(AssetRef<Template>("Monster/Chapter1/TestBender.prefab")), Vec3(0));
  EnemyEntity& role = Deref(Deref(view).entity.As<EnemyEntity>());
  RenderObject* other =
      ObjectsManager::Instance()->CreateObject(ResType::Monster, "Chapter1/Monster101", Vec3(5, 0, 0));
  EnemyEntity& target = Deref(Deref(other).entity.As<EnemyEntity>());
  Step(2);
  ASSERT_TRUE(role.HaveProperty(ObjectPropertyKey::TurnAngleToFace));
  ASSERT_EQ(role.GetPropertyGameObject(ObjectPropertyKey::GoTurnAngleDirection), nullptr);
  role.SetRootDirection({0, 1});
  EXPECT_NEAR(role.CalcAngleDiffToFaceTarget(&target), -90, 0.5f);
}

}  // namespace
}  // namespace game
