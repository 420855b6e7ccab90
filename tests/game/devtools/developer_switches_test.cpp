// Developer switches that change what a level in play shows, each toggled over the running level as the
// inspector does.
#include "engine/particles/particle_system.h"
#include "engine/scene/scenes.h"
#include "engine/ui/graphics/label.h"
#include "game/flow/game_controller.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/level/level_play.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/ui/run/hud/show_fps.h"

namespace game {
namespace {

using DeveloperSwitches = LevelPlay;

TEST_F(DeveloperSwitches, TheFrameRateShowsInTheCornerWhileAsked) {
  ASSERT_TRUE(Generate(101, 3));
  const std::vector<ShowFps*> counters = Scenes::FindComponents<ShowFps>();
  ASSERT_EQ(counters.size(), 1u);
  const engine::Label& label = Deref(counters.front()->GetComponent<engine::Label>());
  StepSeconds(1);
  EXPECT_EQ(label.Text(), "");
  DebugSettings::Instance().forceShowFps = true;
  StepSeconds(1);
  EXPECT_EQ(label.Text(), "60 FPS") << "the headless clock runs at 60 frames a second";
  DebugSettings::Instance().forceShowFps = false;
  Step();
  EXPECT_EQ(label.Text(), "");
}

// Splashes made while the colours are set take them, two for each splash; once they are not, a splash from
// the pool has its own colours again.
TEST_F(DeveloperSwitches, BloodSplashesTakeTheDevelopersColoursWhileSet) {
  const LevelGeneratorNew* level = Generate(101, 3);
  ASSERT_TRUE(level);
  const std::vector<Ref<EnemyEntity>> crowd = SpawnCrowd(*level, 1);
  ASSERT_FALSE(crowd.empty());
  GameController& game = Deref(GameController::Instance());
  DebugSettings& settings = DebugSettings::Instance();
  settings.bloodSplashColor1 = {0, 1, 0, 1};
  settings.bloodSplashColor2 = {0, 0, 1, 1};
  const auto splash = [&] {
    const std::vector<engine::ParticleSystem*> before = Scenes::FindComponents<engine::ParticleSystem>();
    game.ShowBloodSplash(*crowd.front(), {1, 0}, /*isS=*/false);
    for (engine::ParticleSystem* particles : Scenes::FindComponents<engine::ParticleSystem>()) {
      if (std::ranges::find(before, particles) == before.end()) return particles;
    }
    return static_cast<engine::ParticleSystem*>(nullptr);
  };
  const engine::ParticleSystem* plain = splash();
  ASSERT_TRUE(plain);
  const Color own = plain->color;
  EXPECT_NE(own, settings.bloodSplashColor1);

  settings.setBloodSplashColor = true;
  const engine::ParticleSystem* tinted = splash();
  ASSERT_TRUE(tinted);
  EXPECT_EQ(tinted->color, settings.bloodSplashColor1);
  EXPECT_EQ(tinted->otherColor, settings.bloodSplashColor2);

  settings.setBloodSplashColor = false;
  StepSeconds(2);  // the splashes end and go back to the pool
  const engine::ParticleSystem* again = splash();
  ASSERT_TRUE(again);
  EXPECT_EQ(again, tinted) << "the tinted splash came back from the pool";
  EXPECT_EQ(again->color, own);
  EXPECT_FALSE(again->otherColor);
}

}  // namespace
}  // namespace game
