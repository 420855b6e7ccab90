// What a hero's being struck shows costs nothing to make once a fight is under way: the floating numbers and
// the hurt effects are made again in the storage of those that have ended.
#include "game/effects/effect_status.h"
#include "game/flow/game_controller.h"
#include "game/level/level_play.h"
#include "game/player/player_entity.h"
#include "game/ui/run/hud/float_text_entity.h"
#include "game/world/manager/objects_manager.h"
#include "support/allocations.h"

namespace game {
namespace {

using engine::CountAllocations;
using FightFeedback = LevelPlay;

// A blow every few frames, each with its number, its flash, and a hurt that takes the place of the one
// before, as a hero gets who is struck over and over.
TEST_F(FightFeedback, NumbersAndHurtEffectsAllocateNothingOnceWarm) {
  ASSERT_TRUE(Generate(102, 1));
  PlayerEntity* hero = AloneOnTheLevel();
  ASSERT_TRUE(hero);
  GameController& controller = Deref(GameController::Instance());
  ObjectsManager& objects = Deref(ObjectsManager::Instance());
  std::vector<int> textIds;
  const auto blow = [&] {
    controller.ShowFloatText("-12", FloatTextStyle::DamagePlayer, hero->Position2D());
    hero->ShowHurtFlash(12, {});
    hero->AddHurtEffect({.level = 1});
  };
  const auto lastTextId = [&] {
    int id = kNoObjectId;
    for (RenderEntity* entity : objects.GetActiveObjects(RenderObjectType::Effect)) {
      if (dynamic_cast<FloatTextEntity*>(entity)) id = std::max(id, entity->id);
    }
    return id;
  };

  constexpr int kBlows = 80;
  constexpr int kFramesApart = 6;  // Each holds the game still for a moment.
  int warming = 0;
  int warm = 0;
  for (int blows = 0; blows < kBlows; ++blows) {
    const int made = CountAllocations(blow);
    (blows < kBlows / 2 ? warming : warm) += made;
    textIds.push_back(lastTextId());
    Step(kFramesApart);
  }
  EXPECT_GT(warming, 0);
  EXPECT_EQ(warm, 0);
  // Each number is new to the level, numbered after the one before, as a text made afresh would be.
  EXPECT_TRUE(std::ranges::is_sorted(textIds));
  EXPECT_EQ(std::ranges::adjacent_find(textIds), textIds.end());
  EXPECT_EQ(objects.GetActiveObject(textIds.front()), nullptr);
  EXPECT_NE(objects.GetActiveObject(textIds.back()), nullptr);
}

}  // namespace
}  // namespace game
