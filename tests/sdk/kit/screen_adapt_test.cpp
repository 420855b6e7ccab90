// The screen adapters that need no picture: the animator's parameters and state, and the canvas's scale, for
// each orientation; and the kit's input manager.
#include "sdk/kit/ui/screen_adapt.h"

#include <gmock/gmock.h>

#include "engine/assets/assets.h"
#include "engine/platform/window.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "sdk/kit/ui/common_ui_utils.h"
#include "support/engine_test.h"

namespace sdk {
namespace {

class ScreenAdaptTest : public engine::EngineTest {
 protected:
  // The two steps after the change of resolution let the adapters take in the new shape before a
  // test reads their results.
  static void Resize(engine::Vec2i size) {
    engine::Window::SetResolution({.size = size}, engine::ScreenMode::Windowed);
    Step(2);
  }

  // An animator whose Blend starts at 3, with a trigger that enters a state of its own.
  static engine::SceneObject& AnimatedObject(const std::string& landscape,
                                             const std::string& portrait = "null") {
    // Doubled braces are fmt's escape for literal ones; the two single pairs take the
    // configurations as raw JSON text. With the default "null" the object has no portrait
    // configuration. Shudder lasts 30 frames and then goes on to Shut, so a test that wants to see
    // it has to look soon after the trigger.
    return Spawn(fmt::format(R"({{"name": "Door", "components": [
        {{"type": "Animator", "integers": {{"Blend": 3}}, "triggers": {{"Hit": "Shudder"}},
          "states": [{{"name": "Shut"}}, {{"name": "Shudder", "frames": 30, "next": "Shut"}}, {{"name": "Wide"}}, {{"name": "Tall"}}]}},
        {{"type": "AnimatorAdapt", "LandscapeConfig": {}, "PortraitConfig": {}}}]}})",
                             landscape, portrait));
  }
};

TEST_F(ScreenAdaptTest, TheAnimatorTakesItsParametersInOrderUntilAnEntryCannotBeRead) {
  // An empty error means that none is expected. A blend of 3 is the animator's starting value, so
  // it shows that no integer entry was applied.
  struct Case {
    std::string config, error;
    int blend;
    bool open;
    float speed;
    std::string state;
  };
  // Entries applied before a stop stay applied: in the second row Blend becomes 1, then
  // "trigger|Hit" lacks its third part, so Open stays false and the state stays Shut. In the first
  // row the trigger would lead to Shudder, but animName is applied afterwards and Wide wins. The
  // last row shows that the kind may be in capitals and that blanks around a number are accepted.
  const Case cases[] = {
      // Every kind; an unsupported one is passed over, and the state comes last.
      {R"({"animParams": ["int|Blend|0", "bool|Open|True", "trigger|Hit|whatever", "vector|Aim|1",
           "float|Speed|2.5"], "animName": "Wide"})",
       "不支持的类型：vector", 0, true, 2.5f, "Wide"},
      // Too few parts stop the configuration there: neither the later entry nor the state is applied.
      {R"({"animParams": ["int|Blend|1", "trigger|Hit", "bool|Open|true"], "animName": "Wide"})",
       "stops at \"trigger|Hit\"", 1, false, 0, "Shut"},
      // So does a value that is not of its type.
      {R"({"animParams": ["float|Speed|fast", "int|Blend|1"], "animName": "Wide"})",
       "stops at \"float|Speed|fast\"", 3, false, 0, "Shut"},
      {R"({"animParams": ["bool|Open|yes"]})", "stops at \"bool|Open|yes\"", 3, false, 0, "Shut"},
      {R"({"animParams": ["INT|Blend| 7 "]})", "", 7, false, 0, "Shut"},
  };
  for (const Case& test : cases) {
    // The expected error is announced before the object is spawned, since applying the
    // configuration is what logs it.
    if (!test.error.empty()) ExpectError(test.error);
    engine::SceneObject& object = AnimatedObject(test.config);
    auto& animator = *object.GetComponent<engine::Animator>();
    Step();
    EXPECT_EQ(animator.GetInteger("Blend"), test.blend) << test.config;
    EXPECT_EQ(animator.GetBool("Open"), test.open) << test.config;
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), test.speed) << test.config;
    // A missing state has to end the test here, because the next line dereferences it.
    ASSERT_TRUE(animator.CurrentState()) << test.config;
    EXPECT_EQ(animator.CurrentState()->name, test.state) << test.config;
    engine::Destroy(&object);
  }
}

TEST_F(ScreenAdaptTest, TheTriggerFiresAndATurnAppliesThePortraitConfiguration) {
  // The landscape configuration names no state, so the trigger's own effect stays visible. The
  // third part of a trigger entry has to be there, but its text does not matter: "0" fires it
  // here.
  engine::SceneObject& object = AnimatedObject(R"({"animParams": ["trigger|Hit|0"]})",
                                               R"({"animParams": ["int|Blend|9"], "animName": "Tall"})");
  auto& animator = *object.GetComponent<engine::Animator>();
  Step();
  EXPECT_EQ(animator.CurrentState()->name, "Shudder");
  EXPECT_EQ(animator.GetInteger("Blend"), 3);
  // A width of 720 under a height of 1280 is portrait, so the second configuration replaces both
  // the integer and the running state.
  Resize({720, 1280});
  EXPECT_EQ(animator.GetInteger("Blend"), 9);
  EXPECT_EQ(animator.CurrentState()->name, "Tall");
}

// Each orientation's own listeners hear its text, once for each turn to it.
TEST_F(ScreenAdaptTest, ACallbackTellsTheListenersOfTheOrientationTurnedTo) {
  // Landscape is set before the spawn, so that the next change is a real turn. The listeners
  // subscribe after the spawn, which is why the list they fill starts with the portrait text.
  Resize({1280, 720});
  engine::SceneObject& object = Spawn(R"({"components": [{"type": "CallbackAdapt",
      "LandscapeConfig": {"param": "wide"}, "PortraitConfig": {"param": "tall"}}]})");
  CallbackAdapt& adapter = *object.GetComponent<CallbackAdapt>();
  std::vector<std::string> heard;
  adapter.LandscapeConfig->changeCallback.Subscribe(
      [&heard](const std::string& text) { heard.push_back("landscape " + text); });
  adapter.PortraitConfig->changeCallback.Subscribe(
      [&heard](const std::string& text) { heard.push_back("portrait " + text); });
  Resize({720, 1280});
  Resize({1280, 720});
  EXPECT_THAT(heard, testing::ElementsAre("portrait tall", "landscape wide"));
}

TEST_F(ScreenAdaptTest, TheCanvasMatchesTheHeightInLandscapeAndTheWidthInPortrait) {
  engine::SceneObject& object = Spawn(R"({"components": [{"type": "UIRect"}, {"type": "Canvas"},
      {"type": "CanvasScaler", "screenMatchMode": "MatchWidthOrHeight"},
      {"type": "CanvasAdapt", "LandscapeConfig": {"referenceResolution": [1920, 1080], "matchWidthOrHeight": 1},
       "PortraitConfig": {"referenceResolution": [1080, 1920], "matchWidthOrHeight": 0}}]})");
  auto& canvas = *object.GetComponent<engine::Canvas>();
  struct Case {
    engine::Vec2i screen;
    engine::Vec2 canvasSize;
  };
  // With a match of 1 the height sets the scale: at 1024x768 it is 768 / 1080 = 0.711, and the
  // canvas is 1024 / 0.711 = 1440 wide. With 0 the width sets it: at 720x1560 it is 720 / 1080 =
  // 0.667, and the canvas is 1560 / 0.667 = 2340 high.
  for (const Case& test : {Case{{1280, 720}, {1920, 1080}}, Case{{1024, 768}, {1440, 1080}},
                           Case{{720, 1280}, {1080, 1920}}, Case{{720, 1560}, {1080, 2340}}}) {
    Resize(test.screen);
    EXPECT_NEAR(canvas.GetRect().Size().x, test.canvasSize.x, 0.01f) << test.screen.x << "x" << test.screen.y;
    EXPECT_NEAR(canvas.GetRect().Size().y, test.canvasSize.y, 0.01f) << test.screen.x << "x" << test.screen.y;
  }
  CanvasAdaptConfig copied;
  // The last case leaves the screen in portrait, so the copied values have to be those of the
  // portrait configuration.
  object.GetComponent<CanvasAdapt>()->CopyProperty(copied);
  EXPECT_EQ(copied.referenceResolution, engine::Vec2(1080, 1920));
  EXPECT_EQ(copied.matchWidthOrHeight, 0);
}

TEST_F(ScreenAdaptTest, TheInputManagerIsMadeOnceAndOutlivesTheScene) {
  InputManager& manager = InputManager::Inst();
  EXPECT_EQ(&InputManager::Inst(), &manager);
  EXPECT_THAT(manager.Object().name, testing::StartsWith("(singleton) "));
  // The scene is built from an empty template, so a manager found after the load can't have come
  // from the scene itself.
  engine::Assets::Add("Scenes/empty.scene", engine::Template::FromJson("{}"));
  engine::Scenes::Load("empty");
  Step(2);
  // The same address shows that the first manager survived the load, and the count of one shows
  // that no second was made beside it.
  EXPECT_EQ(&InputManager::Inst(), &manager);
  EXPECT_EQ(engine::Scenes::FindComponents<InputManager>().size(), 1u);
}

}  // namespace
}  // namespace sdk
