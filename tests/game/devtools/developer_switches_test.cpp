// Developer switches that change what a level in play shows, each toggled over the running level as the
// inspector does.
#include "engine/scene/scenes.h"
#include "engine/ui/graphics/label.h"
#include "game/devtools/debug_settings.h"
#include "game/level/level_play.h"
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

}  // namespace
}  // namespace game
