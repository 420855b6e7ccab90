// A thrust's wave leaves the weapon from where the weapon is.
#include "game/combat/trails/sword_trail_auto_entity.h"
#include "game/world/manager/objects_manager.h"
#include "support/engine_test.h"

namespace game {
namespace {

using TrailWave = engine::EngineTest;

// A wave sent off from a thrust before the weapon's recording has ended still starts at the weapon, however
// far from the middle of the world that stands.
TEST_F(TrailWave, AThrustsWaveSentOffEarlyStartsAtTheWeapon) {
  ObjectsManager::TryCreateInstance();
  const Vec2 at(6, 4);
  SceneObject& pivot = Spawn(R"({"position": [6, 4], "children": [{"name": "blade", "children": [
      {"name": "tip", "position": [0, 1.2]}, {"name": "base", "position": [0, 0.2]},
      {"name": "side", "position": [0.15, 0.2]}]}]})");
  Transform& blade = Deref(pivot.GetTransform().Find("blade"));
  std::vector<Ref<Transform>> points;
  for (Transform* point : blade.Children()) points.emplace_back(point);
  auto* trail = GetEntity<SwordTrailAutoEntity>(
      ObjectsManager::Instance()->CreateObject(PrefabInfo(ResType::PrefabSkillEffect, "AttackStab"), {}));
  ASSERT_TRUE(trail);
  const Ref<SwordTrailAutoEntity> kept(trail);
  trail->SetRoot(&pivot.GetTransform());
  trail->SetPoints(points, &pivot.GetTransform());
  trail->SetWave(2, 0.5f);
  trail->StartTrail({.totalTime = 0.3f, .shape = SwordTrailShape::Stab});
  Step(3);
  trail->RemoveFromParent();
  trail->SetWaveMoveable();
  Step(10);
  ASSERT_TRUE(kept && !kept->IsTrash());
  EXPECT_LT(Distance(kept->Position2D(), at), 4)
      << "the wave started at " << kept->Position2D().x << ", " << kept->Position2D().y;
}

}  // namespace
}  // namespace game
