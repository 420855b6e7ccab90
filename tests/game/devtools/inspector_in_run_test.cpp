// The inspector over a running level, where its self-drawing members show their buttons and switches.
#include "engine/imgui/immediate_gui.h"
#include "engine/render/batch.h"
#include "game/devtools/debug_settings.h"
#include "game/devtools/inspector/editable_object_drawer.h"
#include "game/ui/menu_test.h"

namespace game {
namespace {

using InspectorInARun = MenuTest;

TEST_F(InspectorInARun, DrawsEveryMemberOverTheLevelAndPassesTheKeysOnOnceClosed) {
  StartARun();
  DebugSettings::Instance().developerTools = true;
  Tap(KeyCode::BackQuote);
  ASSERT_TRUE(DebugInspector::IsOpen());
  StepSeconds(1);
  Batch batch;
  ImmediateGui::DrawInto(batch);
  EXPECT_GT(batch.Indices().size(), 300u);
  DebugInspector::Toggle();
  Step();
  EXPECT_FALSE(ImmediateGui::HasKeyboard());
  Tap(KeyCode::BackQuote);
  EXPECT_TRUE(DebugInspector::IsOpen()) << "the key opens it again";
}

TEST_F(InspectorInARun, APlayersStartHasNoInspectorKey) {
  StartARun();
  Tap(KeyCode::BackQuote);
  EXPECT_FALSE(DebugInspector::IsOpen());
}

}  // namespace
}  // namespace game
