#include "engine/reflect/json.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/ml_key_extension.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/types/language.h"
#include "game/input/bindings/custom_input_device_profile.h"
#include "game/input/bindings/input_setting.h"
#include "game/input/devices/game_test_input_device.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "game/ui/menu_test.h"

namespace game {
namespace {

// A slot packs its suite and its kind of device into one byte, each kept when the other changes; two slots
// are the same whatever the device.
TEST(Bindings, ASlotPacksItsSuiteAndDeviceIntoOneByte) {
  const InputCmdTarget roll = InputCmdTarget::GameButton(InputCmd::Roll);
  struct Case {
    int suite;
    bool keyboard;
    uint8_t info;
  };
  for (const Case& test : {Case{0, true, 1}, Case{1, true, 2}, Case{0, false, 17}, Case{1, false, 18}}) {
    InputBindingTarget slot{roll, test.suite, test.keyboard};
    EXPECT_EQ(slot.infoValue, test.info);
    EXPECT_EQ(slot.suiteIndex(), test.suite);
    EXPECT_EQ(slot.isKeyboard(), test.keyboard);
    slot.SetSuiteIndex(1 - test.suite);
    EXPECT_EQ(slot.isKeyboard(), test.keyboard);
    slot.SetIsKeyboard(!test.keyboard);
    EXPECT_EQ(slot.suiteIndex(), 1 - test.suite);
  }
  const InputBindingTarget keys{roll, 1, true}, pad{roll, 1, false};
  EXPECT_EQ(keys, pad);
  EXPECT_EQ(std::hash<InputBindingTarget>()(keys), std::hash<InputBindingTarget>()(pad));
  EXPECT_NE(keys, (InputBindingTarget{roll, 0, true}));
}

TEST(Bindings, AListNamesThePrimaryAndTheSecondaryControl) {
  const auto pair = FromJson<Binding<KeyCode>>(R"(["Return", "Space"])");
  EXPECT_EQ(pair.primaryKey, KeyCode::Return);
  EXPECT_EQ(pair.secondaryKey, KeyCode::Space);

  const auto lone = FromJson<Binding<KeyCode>>(R"("F")");
  EXPECT_EQ(lone.primaryKey, KeyCode::F);
  EXPECT_EQ(lone.secondaryKey, KeyCode::None);

  const auto pad = FromJson<Binding<GamepadControl>>(R"(["LeftStickDown", "DPadDown", 1])");
  EXPECT_EQ(pad.primaryKey, GamepadControl::LeftStickDown);
  EXPECT_EQ(pad.secondaryKey, GamepadControl::DPadDown);
  EXPECT_EQ(pad.primarySign, 1);
}

// A slot that the set lacks reads as unbound; a write fills only its own suite and direction; a copy for
// the player shares nothing with its preset and never takes a preset's id.
TEST(Bindings, LookupsWritesAndCopiesOfASet) {
  GamepadSetting preset;
  preset.id = 3;
  const InputCmdTarget roll = InputCmdTarget::GameButton(InputCmd::Roll);
  const InputCmdTarget up = InputCmdTarget::GameAxis(InputCmd::AxisLeft, CmdAxisDirection::Up);
  for (const int suite : {0, 1, 2}) EXPECT_FALSE(preset.GetCmdBinding(suite, roll).IsBound());

  preset.SetCmdBinding(1, roll, {GamepadControl::Action2, 0});
  EXPECT_EQ(preset.GetCmdBinding(1, roll).control, GamepadControl::Action2);
  EXPECT_FALSE(preset.GetCmdBinding(0, roll).IsBound());
  preset.SetCmdBinding(0, up, {GamepadControl::LeftStickUp, 0});
  preset.SetCmdBinding(1, up, {GamepadControl::LeftStickX, 1});
  EXPECT_EQ(preset.GetCmdBinding(0, up).control, GamepadControl::LeftStickUp);
  EXPECT_EQ(preset.GetCmdBinding(1, up), (SignedControl<GamepadControl>{GamepadControl::LeftStickX, 1}));
  EXPECT_FALSE(
      preset.GetCmdBinding(0, {InputSet::Game, InputCmd::AxisLeft, CmdAxisDirection::Down}).IsBound());
  EXPECT_FALSE(preset.GetCmdBinding(0, {InputSet::Game, InputCmd::AxisLeft}).IsBound()) << "no direction";
  preset.SetCmdBinding(2, InputCmdTarget::GameButton(InputCmd::Map), {GamepadControl::Action3, 0});
  ASSERT_EQ(preset.game.buttons.size(), 2u) << "an entry is added even for a suite that is not written";
  EXPECT_FALSE(preset.game.buttons[1].binding.GetSuiteValue(0).IsBound());

  for (const auto& [given, expected] : {std::pair(5, -5), std::pair(-7, -7)})
    EXPECT_EQ(preset.Clone({}, given)->id, expected) << given;
  const std::shared_ptr<GamepadSetting> mine = preset.Clone({}, 0);
  EXPECT_LT(mine->id, 0);
  mine->SetCmdBinding(0, up, {GamepadControl::DPadUp, 0});
  mine->SetCmdBinding(1, roll, {GamepadControl::Action4, 0});
  EXPECT_EQ(preset.GetCmdBinding(0, up).control, GamepadControl::LeftStickUp);
  EXPECT_EQ(preset.GetCmdBinding(1, roll).control, GamepadControl::Action2);
}

// An older custom set takes over the commands that the preset gained, except one whose preset control it
// already uses for something else; what it had stays as it was.
TEST(Bindings, AnOlderCustomSetTakesOverOnlyTheCommandsItCanBind) {
  InputSetBinding<KeyCode> custom, preset;
  custom.buttons = {{InputCmd::Roll, {KeyCode::K}}, {InputCmd::Attack, {KeyCode::J, KeyCode::L}}};
  preset.buttons = {{InputCmd::Roll, {KeyCode::Space}},
                    {InputCmd::ZoomIn, {KeyCode::Equals}},
                    {InputCmd::ZoomOut, {KeyCode::L}}};
  preset.axes = {{InputCmd::AxisLeft}};
  custom.MigrateTo(preset);
  ASSERT_EQ(custom.buttons.size(), 3u);
  EXPECT_EQ(custom.Find(InputCmd::Roll, {})->primaryKey, KeyCode::K);
  EXPECT_EQ(custom.Find(InputCmd::ZoomIn, {})->primaryKey, KeyCode::Equals);
  EXPECT_FALSE(custom.Find(InputCmd::ZoomOut, {})) << "its key is the secondary key of the attack";
  EXPECT_EQ(custom.axes.size(), 1u);
}

// A pad profile reads missing or empty lists as empty and throws only the data error that its loader skips;
// a manual pass starts from what the profile holds, however often the panel was opened without a change.
TEST(PadProfile, ReadsSparseFilesAndAManualPassKeepsTheStoredMappings) {
  CustomInputDeviceProfile profile;
  profile.DeserializeFromString(R"({"Name": "pad", "ButtonMappings": null})");
  EXPECT_TRUE(profile.buttonMappings.empty() && profile.analogMappings.empty());
  for (const char* damaged : {"", "\x01", R"({"Name": 3})", R"({"Name": "pad", "ButtonMappings": [5]})"})
    EXPECT_THROW(CustomInputDeviceProfile().DeserializeFromString(damaged), DataError) << damaged;

  profile.BeginMapping(/*isManual=*/false);
  profile.AddMapping(GamepadControl::Action1, GamepadControl::Button0 + 3, 0);
  profile.EndMapping();
  profile.BeginMapping(/*isManual=*/true);
  profile.BeginMapping(/*isManual=*/true);
  profile.AddMapping(GamepadControl::Action2, GamepadControl::Button0 + 4, 0);
  profile.EndMapping();
  ASSERT_EQ(profile.buttonMappings.size() + profile.analogMappings.size(), 2u);
}

using DefaultBindings = MenuTest;

TEST_F(DefaultBindings, EveryKeyOfAPairDrivesItsCommandAndIsNamed) {
  const InputController& input = *InputController::Instance();
  EXPECT_EQ(input.GetCmdBindingDescription(InputCmd::Confirm, CmdAxisDirection::None, InputSet::UI),
            "Enter/︺");
  EXPECT_EQ(input.GetCmdBindingDescription(InputCmd::SystemAxis, CmdAxisDirection::Down, InputSet::UI),
            "↓/S");
  const KeyCode attack =
      input.GetKeyboardCmdBinding({{InputSet::Game, InputCmd::Attack, CmdAxisDirection::None}});
  EXPECT_TRUE(attack == KeyCode::Mouse0 || attack == KeyCode::J) << static_cast<int>(attack);
}

// While the scripted test's hands are the device in use, a command is described by its own name; the first
// key pressed after it names keys again.
TEST_F(DefaultBindings, TheScriptedHandsNameTheCommandAndAKeyTakesTheHintsBack) {
  InputController& input = *InputController::Instance();
  input.ChangeInputSet(InputSet::Game);
  Step(2);
  input.GetGameTestInputDevice().ClickCmd(InputCmd::Attack, 0.1f, 0.1f);
  Step(2);
  EXPECT_EQ(input.GetCmdBindingDescription(InputCmd::Attack, CmdAxisDirection::None, InputSet::Game),
            "Attack");
  StepSeconds(0.5f);
  InjectInput::Key(KeyCode::Space, true);
  Step(2);
  InjectInput::Key(KeyCode::Space, false);
  EXPECT_EQ(input.GetCmdBindingDescription(InputCmd::Roll, CmdAxisDirection::None, InputSet::Game), "︺");
}

// Turning aiming off makes a custom layout of the one in use, and turning it on again keeps that custom
// layout, now aiming again.
TEST_F(DefaultBindings, AimingTurnedBackStaysTheCustomLayout) {
  InputController& input = *InputController::Instance();
  input.ResetBindings(true, false);
  ASSERT_EQ(input.UsingKeyboardPresetIndex(), 1);
  ASSERT_TRUE(input.CurrentKeyboardSetting().mouseControlDirection);
  input.SetMouseControlDirection(false);
  EXPECT_EQ(input.UsingKeyboardPresetIndex(), 0) << "custom: the mouse still attacks, but aims no more";
  EXPECT_FALSE(input.CurrentKeyboardSetting().mouseControlDirection);
  const int customId = input.CurrentKeyboardSetting().id;
  input.SetMouseControlDirection(true);
  EXPECT_EQ(input.UsingKeyboardPresetIndex(), 0);
  EXPECT_EQ(input.CurrentKeyboardSetting().id, customId) << "the same custom layout";
  EXPECT_TRUE(input.CurrentKeyboardSetting().mouseControlDirection);
  EXPECT_TRUE(UserDataManager::Options().inputBindings) << "the choice is saved";
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The menus' own letter keys are keys that the layout also plays with, so that a hint never names a key the
// layout at hand leaves idle: the hero choice's runes are on the second key for interacting.
TEST_F(DefaultBindings, TheMenusLetterKeysAreKeysOfTheLayoutInUse) {
  InputController& input = *InputController::Instance();
  const InputSetting& presets =
      Deref(ResourceManager::GetResource<InputSetting>(ResType::SettingsAsset, "DefaultInputSetting"));
  for (const auto& preset : presets.keyboardPresets) {
    SCOPED_TRACE(preset->name.Value());
    const auto played = [&](KeyCode key) {
      return std::ranges::any_of(preset->game.buttons, [key](const auto& b) { return b.binding.Uses(key); });
    };
    for (const InputCmd cmd : {InputCmd::Action1, InputCmd::Action2}) {
      const Binding<KeyCode>* binding = preset->ui.Find(cmd, CmdAxisDirection::None);
      ASSERT_TRUE(binding);
      EXPECT_TRUE(played(binding->primaryKey))
          << "command " << static_cast<int>(cmd) << " is on a key idle in play";
    }
  }
  input.ResetBindings(true, false);
}

// The guide's page on the pair names the key that calls the partner in, as the layout in use binds it.
TEST_F(DefaultBindings, TheGuideNamesTheAssistKeyOfTheLayoutInUse) {
  InputController& input = *InputController::Instance();
  for (const int layout : {0, 1}) {
    input.SetKeyboardSettingById(layout);
    const std::string key = RichTextConverter::ConvertInputCmd(InputCmd::Support, {}, /*showLabel=*/false);
    for (const Language* language : {Language::En(), Language::Sc()}) {
      SCOPED_TRACE(fmt::format("layout {} {}", layout, language->shortKey));
      MultiLanguage::Instance()->SetLanguage(language);
      const std::string page = RichTextConverter::Convert(
          MultiLanguage::Instance()
              ->Query(MLKeyExtension::GetMLKey_guidance_book_x_cx("basics/pair", 1))
              .value());
      EXPECT_NE(page.find(key), std::string::npos) << page;
    }
  }
  MultiLanguage::Instance()->SetLanguage(Language::En());
  input.ResetBindings(true, false);
}

}  // namespace
}  // namespace game
