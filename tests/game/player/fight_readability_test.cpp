// A fight in the dark keeps its monsters in sight: each carries a faint light of its own, the lock's brackets
// frame the locked monster rather than cover it, and blows swung at nothing do not run the hero off.
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/input/devices/game_test_input_device.h"
#include "game/input/input_controller.h"
#include "game/level/generation/map/map_data.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/level_play.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/roles/views/enemy.h"
#include "game/ui/run/hud/target_cursor.h"
#include "game/ui/ui_index.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

class FightReadability : public LevelPlay {
 protected:
  // How far the hero's blows, four in a row, carry her.
  static float StepsOfFourBlows(PlayerEntity& hero) {
    GameTestInputDevice& input = Game::Input().GetGameTestInputDevice();
    const Vec2 from = hero.Position2D();
    for (int blow = 0; blow < 4; ++blow) {
      input.ClickCmd(InputCmd::Attack, 0.05f, 0.05f);
      StepSeconds(0.35f);
    }
    StepSeconds(0.6f);
    return Distance(hero.Position2D(), from);
  }
};

TEST_F(FightReadability, MonstersAreLitFramedByTheLockAndBlowsAtNothingStepShort) {
  const LevelGeneratorNew* level = Generate(101, 3, {2, 1});
  ASSERT_TRUE(level);
  PlayerEntity& hero = Deref(AloneOnTheLevel());
  StepSeconds(0.5f);
  const float atNothing = StepsOfFourBlows(hero);
  EXPECT_LT(atNothing, 0.3f) << "four blows at nothing step a little";

  const std::vector<Ref<EnemyEntity>> crowd = SpawnCrowd(*level, 1);
  ASSERT_EQ(crowd.size(), 1u);
  EnemyEntity& monster = Deref(crowd.front().Get());
  StepSeconds(0.3f);
  const SpriteRenderer* light = monster.PrefabInstance().roleLightSprite.Get();
  ASSERT_TRUE(light) << "the monster has a light of its own";
  EXPECT_TRUE(light->Object().IsActive());
  EXPECT_GT(light->size.x, 2 * monster.Size());

  // With the monster a few paces ahead the blows lock it, frame it and carry the hero to it.
  const Vec2 toMonster = Normalized(monster.Position2D() - hero.Position2D());
  hero.SetPosition(monster.Position2D() - toMonster * 3.f);
  hero.FaceDirection(toMonster, {.immediate = true});
  StepSeconds(0.05f);
  const Vec2 from = hero.Position2D();
  Game::Input().GetGameTestInputDevice().ClickCmd(InputCmd::Attack, 0.05f, 0.05f);
  StepSeconds(0.1f);
  ASSERT_EQ(hero.lockingTarget.Get(), &monster);
  const TargetCursor& cursor = Deref(Deref(UIIndex::Instance()).lockingEffect.Get());
  ASSERT_TRUE(cursor.Object().IsActive());
  const Camera& camera = Deref(Camera::Main());
  const Vec2 middle(camera.WorldToScreenPoint(monster.Position()));
  const Vec2 edge(camera.WorldToScreenPoint(monster.Position() + Vec3(1.5f * monster.Size(), 0, 0)));
  const Bounds brackets = Deref(cursor.GetComponent<UIRect>()).WorldBounds();
  EXPECT_LT(Distance(Vec2(brackets.center), middle), 2.f) << "centred on the monster";
  EXPECT_GT(brackets.extents.x, Distance(middle, edge)) << "standing outside its body";
  StepSeconds(0.25f);
  StepsOfFourBlows(hero);
  EXPECT_GT(Distance(hero.Position2D(), from), 2 * atNothing) << "the blows close in on a target in reach";
}

}  // namespace
}  // namespace game
