#include <gmock/gmock.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/host/host_screens.h"
#include "engine/platform/gamepad.h"
#include "engine/platform/gamepad_hardware.h"
#include "engine/ui/ui_events.h"
#include "game/foundation/types/options_data.h"
#include "game/input/controller/action_record.h"
#include "game/input/devices/gamepad_device.h"
#include "game/input/input_controller.h"
#include "game/input/options/options.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/menu_test.h"

namespace game {
namespace {

class OnePress : public MenuTest {
 protected:
  // Frames, over a held press and a little after it, in which the command went down.
  static int DownFrames(InputCmd cmd, const std::function<void(bool)>& press) {
    const InputController& input = *InputController::Instance();
    int downs = 0;
    press(true);
    for (int i = 0; i < 8; ++i) Step(), downs += input.GetCmdDown(cmd);
    press(false);
    for (int i = 0; i < 4; ++i) Step(), downs += input.GetCmdDown(cmd);
    return downs;
  }
};

// A record asked to write itself down tells each press by its time and each release with the press's
// length; the controller never asks.
TEST(CommandRecord, WritesItsPressAndReleaseOnlyWhenAsked) {
  std::vector<std::string> logged;
  const engine::ListenerId listener = engine::OnLog().Subscribe(
      [&](engine::LogLevel, std::string_view message) { logged.emplace_back(message); });
  ActionRecord record;
  record.Update(1.0, true, false);
  record.Update(2.0, false, false);
  EXPECT_TRUE(logged.empty());
  record.Update(3.25, true, false, /*log=*/true);
  record.Update(3.5, true, false, /*log=*/true);
  record.Update(4.0, false, false, /*log=*/true);
  engine::OnLog().Unsubscribe(listener);
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_THAT(logged[0], testing::EndsWith(" IsTurnActive 3.25"));
  EXPECT_THAT(logged[1], testing::EndsWith(" IsTurnDeactive 4.00 0.7500"));
  EXPECT_EQ(record.TurnDeactiveTimePoint(), 4.0);
  EXPECT_FALSE(record.ConsumedTurnDeactive());
  EXPECT_FLOAT_EQ(record.StayDeactiveTime(), 0);
}

// In play, one press of a key, of the mouse button or of a pad's button drives its action once.
TEST_F(OnePress, FromKeyboardMouseAndGamepadDrivesOneAction) {
  InputController& input = *InputController::Instance();
  input.ChangeInputSet(InputSet::Game);
  Step(2);
  EXPECT_EQ(DownFrames(InputCmd::Roll, [](bool down) { InjectInput::Key(KeyCode::Space, down); }), 1);
  // The mouse button attacks only while no button of the interface holds the focus.
  UIEvents::Select(nullptr);
  EXPECT_EQ(DownFrames(InputCmd::Attack, [](bool down) { InjectInput::Key(KeyCode::Mouse0, down); }), 1);

  auto pad = std::make_shared<SimulatedGamepad>();
  Gamepads::Plug(pad);
  Step(2);
  EXPECT_EQ(DownFrames(InputCmd::Attack,
                       [&](bool down) { pad->values[GamepadControl::Action3] = down ? 1.f : 0.f; }),
            1);
  EXPECT_TRUE(input.IsUsingGamepadDevice());
}

// A pad that was in use and then unplugged hands over to the keyboard, and is no longer told to shake.
TEST_F(OnePress, AnUnpluggedPadHandsOverAndNoLongerShakes) {
  InputController& input = *InputController::Instance();
  input.ChangeInputSet(InputSet::Game);
  auto pad = std::make_shared<SimulatedGamepad>();
  Gamepads::Plug(pad);
  Step(2);
  DownFrames(InputCmd::Attack, [&](bool down) { pad->values[GamepadControl::Action3] = down ? 1.f : 0.f; });
  ASSERT_TRUE(input.IsUsingGamepadDevice());
  input.TryVibrate(1);
  EXPECT_GT(pad->motors.x, 0);

  Gamepads::Unplug(*pad);
  Step(2);
  pad->motors = {};
  input.TryVibrate(1);
  input.TryStopVibration();
  EXPECT_EQ(pad->motors, Vec2(0));
  EXPECT_FALSE(dynamic_cast<const GamepadDevice*>(input.LastInputDevice())) << "the keyboard takes over";
  // On a desktop the on-screen controls are no device to hand over to: the hints name the keyboard's keys
  // at once, not the buttons of a pad that is gone.
  EXPECT_EQ(input.CurrentPhysicalDeviceType(), InputDeviceType::KeyBoard);
  EXPECT_FALSE(input.ShouldShowJoystickHint());
}

// The pad in use shakes by the player's option: a third of the asked strength at the lowest level, never
// less than a faint 0.05 once asked, nothing at all with the option off.
TEST_F(OnePress, APadShakesByThePlayersOption) {
  InputController& input = *InputController::Instance();
  input.ChangeInputSet(InputSet::Game);
  auto pad = std::make_shared<SimulatedGamepad>();
  Gamepads::Plug(pad);
  Step(2);
  DownFrames(InputCmd::Attack, [&](bool down) { pad->values[GamepadControl::Action3] = down ? 1.f : 0.f; });
  ASSERT_TRUE(input.IsUsingGamepadDevice());
  struct Case {
    int level;
    float asked, felt;
  };
  for (const Case& each : {Case{1, 1, 1.f / 3}, Case{1, 0.01f, 0.05f}, Case{3, 0.5f, 0.5f},
                           Case{2, 2, 2.f / 3}, Case{1, 0, 0}, Case{0, 1, -1}}) {
    SCOPED_TRACE(testing::Message() << each.level << " " << each.asked);
    UserDataManager::Options().SetValue(Options::Item::JoystickVibrate, each.level);
    pad->motors = Vec2(-1);
    input.TryVibrate(each.asked);
    EXPECT_NEAR(pad->motors.x, each.felt, 1e-4f);
    EXPECT_NEAR(pad->motors.y, each.felt, 1e-4f);
  }
}

// A hold completed by a click on its hint may end itself and start other listeners as it runs: it runs once,
// and the listeners it started wait for their own commands.
TEST_F(OnePress, AHoldCompletedAtOnceMayEndItselfAndStartOthers) {
  InputController& input = *InputController::Instance();
  input.ChangeInputSet(InputSet::Game);
  const Referable owner;
  int held = 0, others = 0;
  input.StartListenToCmd(
      InputSet::Game, InputCmd::Interact, &owner,
      [&] {
        ++held;
        input.EndListenToCmd(InputSet::Game, InputCmd::Interact, &owner, CmdListenerType::Hold);
        for (const InputCmd cmd : {InputCmd::Map, InputCmd::ZoomIn, InputCmd::ZoomOut, InputCmd::SwitchLock})
          input.StartListenToCmd(InputSet::Game, cmd, &owner, [&] { ++others; }, {}, CmdListenerType::Hold);
        input.StartListenToCmd(
            InputSet::Game, InputCmd::Interact, &owner, [&] { ++others; }, {}, CmdListenerType::Hold);
      },
      {}, CmdListenerType::Hold);
  input.InvokeHoldInstant(InputCmd::Interact);
  EXPECT_EQ(held, 1);
  EXPECT_EQ(others, 0);
  input.InvokeHoldInstant(InputCmd::Interact);
  EXPECT_EQ(others, 1);
}

// A key with both a press and a hold listener: a short tap fires the press on its release; held, the hold
// fills from 0.2 s and fires at 0.7 s, its press still unused while it runs and used up after it.
TEST_F(OnePress, ATapFiresThePressAndAHoldFiresLateSeeingItsPress) {
  InputController& input = *InputController::Instance();
  input.ChangeInputSet(InputSet::Game);
  Step(2);
  const Referable owner;
  int taps = 0;
  std::vector<float> heldAt;
  bool pressSeen = false;
  input.StartListenToCmd(InputSet::Game, InputCmd::Roll, &owner, [&] { ++taps; }, {}, CmdListenerType::Down);
  input.StartListenToCmd(
      InputSet::Game, InputCmd::Roll, &owner,
      [&] {
        heldAt.push_back(static_cast<float>(Clock::RealTime()));
        pressSeen = input.GetCmdDownTime(InputCmd::Roll) >= 0;
      },
      {}, CmdListenerType::Hold);

  InjectInput::Key(KeyCode::Space, true);
  StepSeconds(0.1f);
  InjectInput::Key(KeyCode::Space, false);
  Step(2);
  EXPECT_EQ(taps, 1);
  EXPECT_TRUE(heldAt.empty());

  InjectInput::Key(KeyCode::Space, true);
  Step();
  const auto pressed = static_cast<float>(Clock::RealTime());
  StepSeconds(1);
  InjectInput::Key(KeyCode::Space, false);
  Step(2);
  EXPECT_EQ(taps, 1) << "a hold is no tap";
  ASSERT_EQ(heldAt.size(), 1u);
  EXPECT_NEAR(heldAt[0] - pressed, 0.7f, 0.05f);
  EXPECT_TRUE(pressSeen) << "the hold's press was used up before its listener ran";
  EXPECT_EQ(input.GetCmdDownTime(InputCmd::Roll), -1);
  input.EndListenToCmd(InputSet::Game, InputCmd::Roll, &owner, CmdListenerType::Down);
  input.EndListenToCmd(InputSet::Game, InputCmd::Roll, &owner, CmdListenerType::Hold);
}

// When the set changes (a panel closes), a press in the first sample of the new set is born consumed, whether
// it was held through the change or begins in that very frame; a press a frame later acts.
TEST_F(OnePress, APressInTheFirstFrameOfANewSetIsSilentAndALaterOneActs) {
  InputController& input = *InputController::Instance();
  enum class When { HeldBefore, InTheFirstFrame, AFrameLater };
  for (const When when : {When::HeldBefore, When::InTheFirstFrame, When::AFrameLater}) {
    SCOPED_TRACE(static_cast<int>(when));
    input.ChangeInputSet(InputSet::UI);
    Step(2);
    if (when == When::HeldBefore) InjectInput::Key(KeyCode::Space, true), Step();
    input.ChangeInputSet(InputSet::Game);
    if (when == When::AFrameLater) Step();
    EXPECT_EQ(DownFrames(InputCmd::Roll, [](bool down) { InjectInput::Key(KeyCode::Space, down); }),
              when == When::AFrameLater ? 1 : 0);
  }
}

// A panel that opens because another device took over (its hints change, a message asks about the pad)
// does not hear the press that made the change, held on into it.
TEST_F(OnePress, APressThatOpensAPanelByChangingTheDeviceIsNotThePanels) {
  InputController& input = *InputController::Instance();
  input.ChangeInputSet(InputSet::Game);
  auto pad = std::make_shared<SimulatedGamepad>();
  Gamepads::Plug(pad);
  Step(2);
  InjectInput::Key(KeyCode::Space, true);
  Step(2);
  InjectInput::Key(KeyCode::Space, false);
  Step(2);
  ASSERT_FALSE(input.IsUsingGamepadDevice());
  int opened = 0;
  const engine::ListenerId opener = input.OnInputDeviceChanged.Subscribe([&] {
    if (input.CurrentSet() == InputSet::Game) input.ChangeInputSet(InputSet::UI), ++opened;
  });
  EXPECT_EQ(DownFrames(InputCmd::Confirm,
                       [&](bool down) { pad->values[GamepadControl::Action1] = down ? 1.f : 0.f; }),
            0);
  input.OnInputDeviceChanged.Unsubscribe(opener);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(input.IsUsingGamepadDevice());
}

// The pointer shows once the mouse moves and stays while it rests; a pad taken up leaves it three seconds
// before it hides, unless the mouse moves again in between.
TEST_F(OnePress, ThePointerRestsShownAndHidesThreeSecondsAfterAPadTakesOver) {
  InputController& input = *InputController::Instance();
  input.ChangeInputSet(InputSet::Game);
  auto pad = std::make_shared<SimulatedGamepad>();
  Gamepads::Plug(pad);
  Step(2);
  const auto padPress = [&] {
    pad->values[GamepadControl::Action3] = 1;
    Step(2);
    pad->values[GamepadControl::Action3] = 0;
    Step();
  };
  for (const bool mouseInBetween : {false, true}) {
    SCOPED_TRACE(mouseInBetween ? "the mouse moved again" : "the pad alone");
    InjectInput::MouseMove({mouseInBetween ? 200.f : 100.f, 100});
    Step(2);
    EXPECT_TRUE(input.IsUsingMouse());
    StepSeconds(3.5f);
    EXPECT_TRUE(input.IsUsingMouse()) << "resting, and still shown";
    Step(2);
    padPress();
    ASSERT_TRUE(input.IsUsingGamepadDevice());
    EXPECT_FALSE(input.IsUsingMouse());
    EXPECT_TRUE(input.IsUsingMouseRecent()) << "shown a while after the pad took over";
    StepSeconds(2);
    if (mouseInBetween) InjectInput::MouseMove({140, 120}), Step();
    StepSeconds(1.5f);
    EXPECT_EQ(input.IsUsingMouseRecent(), mouseInBetween);
    EXPECT_EQ(input.IsUsingMouse(), mouseInBetween);
  }
}

// A tip or panel that opens while the hero walks: an arrow still held once it closes walks her on at once,
// with no new press; one let go while it showed leaves her standing.
TEST_F(OnePress, AMoveKeyHeldThroughAPanelWalksOnAndOneLetGoDoesNotStick) {
  InputController& input = *InputController::Instance();
  for (const bool letGo : {false, true}) {
    SCOPED_TRACE(letGo ? "let go while the panel showed" : "held through the panel");
    input.ChangeInputSet(InputSet::Game);
    Step(2);
    InjectInput::Key(KeyCode::RightArrow, true);
    Step(2);
    ASSERT_GT(input.GetAxisL().x, 0);
    input.ChangeInputSet(InputSet::UI);
    Step(3);
    if (letGo) InjectInput::Key(KeyCode::RightArrow, false), Step(2);
    input.ChangeInputSet(InputSet::Game);
    for (int i = 0; i < 3; ++i) {
      Step();
      EXPECT_EQ(input.GetAxisL().x > 0, !letGo) << "frame " << i << " after the panel closed";
    }
    InjectInput::Key(KeyCode::RightArrow, false);
    Step(2);
    EXPECT_EQ(input.GetAxisL(), Vec2());
  }
}

// The host's ad card over a menu has the keys and pads to itself, as a phone's ad would: the menu hears
// neither the press that closes the card, held past its closing, nor an arrow pressed while it shows; the
// first press after it acts again.
TEST_F(OnePress, TheHostsAdCardKeepsEveryPressItTakesFromTheGame) {
  InputController& input = *InputController::Instance();
  input.ChangeInputSet(InputSet::UI);
  auto pad = std::make_shared<SimulatedGamepad>();
  Gamepads::Plug(pad);
  Step(2);
  const auto key = [](KeyCode code) { return [code](bool down) { InjectInput::Key(code, down); }; };
  const auto button = [&](GamepadControl control) {
    return [&pad, control](bool down) { pad->values[control] = down ? 1.f : 0.f; };
  };
  struct Case {
    const char* name;
    InputCmd cmd;
    std::function<void(bool)> press;
  };
  const Case closers[] = {{"Enter", InputCmd::Confirm, key(KeyCode::Return)},
                          {"Esc", InputCmd::Cancel, key(KeyCode::Escape)},
                          {"the pad's A", InputCmd::Confirm, button(GamepadControl::Action1)}};
  for (const Case& closer : closers) {
    SCOPED_TRACE(closer.name);
    int closed = 0;
    ASSERT_TRUE(HostAdCard::Show({}, [&closed] { ++closed; }));
    Step(2);
    int heard = 0;
    InjectInput::Key(KeyCode::DownArrow, true);
    for (int i = 0; i < 4; ++i) Step(), heard += input.GetAxisDown(InputCmd::SystemAxis);
    InjectInput::Key(KeyCode::DownArrow, false);
    Step(2);
    EXPECT_EQ(heard, 0) << "an arrow under the card";
    EXPECT_EQ(closed, 0);
    // Frames in which the menu finds the command held, and in which it sees it let go.
    const auto pressFor = [&](int frames) -> std::pair<int, int> {
      int held = 0, ups = 0;
      closer.press(true);
      for (int i = 0; i < frames + 4; ++i) {
        if (i == frames) closer.press(false);
        Step();
        held += input.GetCmdPressDownOrPressing(closer.cmd);
        ups += input.GetCmdUp(closer.cmd);
      }
      return {held, ups};
    };
    EXPECT_EQ(pressFor(8), std::pair(0, 0)) << "the press that closed the card, and its release after";
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Scenes::FindComponent<HostAdCard>());
    EXPECT_EQ(pressFor(8).first, 8) << "the next press is the menu's";
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A pad profile that does not read lies in the data folder from the start: it is logged and skipped.
class StoredControls : public OnePress {
 protected:
  void Configure(ApplicationConfig& config) override {
    std::ofstream(config.dataDir / "CustomGamepadBroken.dat") << "\x01not a profile";
    listener = OnLog().Subscribe([this](LogLevel level, std::string_view message) {
      if (level == LogLevel::Warning && message.find("CustomGamepadBroken.dat") != message.npos) ++skipped;
    });
  }
  void TearDown() override {
    OnLog().Unsubscribe(listener);
    OnePress::TearDown();
  }

  ListenerId listener{};
  int skipped = 0;
};

// A rebinding and an option come back at the next start of the game.
TEST_F(StoredControls, ARebindingAndAnOptionAreReadBackAndADamagedPadProfileIsSkipped) {
  EXPECT_EQ(skipped, 1);
  InputController& input = *InputController::Instance();
  const InputBindingTarget roll{{InputSet::Game, InputCmd::Roll, CmdAxisDirection::None}};
  input.SetKeyboardCmdBinding(roll, KeyCode::K, /*includeConjugate=*/false);
  input.SaveBindings();
  const bool fog = UserDataManager::Options().GetBool(Options::Item::Fog);
  UserDataManager::Options().SetBool(Options::Item::Fog, !fog);
  ASSERT_TRUE(UserDataManager::SaveOptions());

  RestartGame();
  InputController& restarted = *InputController::Instance();
  EXPECT_EQ(restarted.GetKeyboardCmdBinding(roll), KeyCode::K);
  EXPECT_EQ(UserDataManager::Options().GetBool(Options::Item::Fog), !fog);
  restarted.ChangeInputSet(InputSet::Game);
  Step(2);
  EXPECT_EQ(DownFrames(InputCmd::Roll, [](bool down) { InjectInput::Key(KeyCode::K, down); }), 1);
}

}  // namespace
}  // namespace game
