// A sealed exit tells the hero standing at it what opens it, and says nothing to one who is elsewhere or once
// its stone has been struck.
#include <filesystem>

#include "engine/render/graphics.h"
#include "engine/text/world_label.h"
#include "game/flow/game_controller.h"
#include "game/foundation/types/ml_string.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/level_play.h"
#include "game/level/objects/interactables/exit_point_entity.h"
#include "game/player/player_entity.h"
#include "game/world/battle/destroyable_entity.h"

namespace game {
namespace {

// The hint lives under the exit's own object as Hint/Words, so the test reads both the label's
// text and whether that object is active.
class SealedExit : public engine::Drawn<LevelPlay> {};

TEST_F(SealedExit, TellsTheHeroAtItWhatOpensIt) {
  ExitPointEntity* exit = nullptr;
  // Tries alternate between levels 102 and 103, and the seed rises after each pair: 102 with seed
  // 1, 103 with seed 1, 102 with seed 2, up to 103 with seed 6. The first exit that is locked, but
  // not by progress, ends the search.
  for (int tries = 0; tries < 12 && !exit; ++tries) {
    const LevelGeneratorNew* level = Generate(102 + tries % 2, 1 + tries / 2);
    ASSERT_TRUE(level);
    ASSERT_TRUE(StepUntil([] { return GameController::Instance()->IsGameReadyForSave; }));
    if (level->exitDoor && level->exitDoor->IsLock && !level->exitDoor->IsProgressLock)
      exit = level->exitDoor.Get();
  }
  ASSERT_TRUE(exit) << "a level of the first chapter with a sealed exit";
  PlayerEntity& hero = Deref(GameController::MyPlayer());
  hero.AddDynamicFlag(ObjectDynamicFlag::Invincible);
  Transform* words = Deref(exit->obj.Get()).GetTransform().Find("Hint/Words");
  ASSERT_TRUE(words);
  const WorldLabel& label = Deref(words->Object().GetComponent<WorldLabel>());
  const std::string expected = MLString("#game/interact/strike seal").Value();
  ASSERT_FALSE(expected.empty());
  // If the lookup gave back the bare key, the label could show that same key and the comparison
  // below would still pass, so the key is ruled out first.
  ASSERT_NE(expected, "game/interact/strike seal") << "the text is in the table";

  hero.SetPosition(exit->Position2D() + Vec2(0, -12));
  StepSeconds(0.3f);
  EXPECT_EQ(label.Text(), "") << "away from the exit";

  hero.SetPosition(exit->Position2D() + Vec2(0, -1.5f));
  StepSeconds(0.3f);
  EXPECT_TRUE(words->Object().IsActive());
  EXPECT_EQ(label.Text(), expected) << "at the exit";
  const Path folder = BuildDir() / "pictures" / "exit";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(Graphics::Screenshot().SavePng((folder / "sealed_exit.png").string()));

  // This has to be cleared before OnHit; the checks after it show that the exit records the strike
  // without the callback.
  exit->onSealStoneHit = nullptr;  // The guardians are not wanted here.
  DestroyableEntity& stone = Deref(exit->sealStone.Get());
  stone.OnHit(stone);
  StepSeconds(0.3f);
  EXPECT_TRUE(exit->HasHit);
  // Away from the exit only an empty text is asked for; after the strike the whole object must be
  // off.
  EXPECT_FALSE(words->Object().IsActive()) << "once the stone is struck";
}

}  // namespace
}  // namespace game
