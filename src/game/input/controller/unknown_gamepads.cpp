/*
 * Lets a player map the raw buttons and analogs of a gamepad onto other controls, and keeps the
 * result in a file named after the pad. Loading fills customProfiles from those files, and
 * ReBindCustomDevices passes copies to the gamepads. An editing pass starts with
 * BeginUnknownMappingForCurrentDevice, which chooses mappingDeviceProfile; without one no wait
 * begins and nothing is saved or deleted. BeginUnknownMapping then waits for one target at a time,
 * CheckMapping looks for the raw control that moved, and EndMapping reports the outcome. Saving or
 * deleting closes the pass and hands the changed list over again.
 */
#include "engine/core/application.h"
#include "engine/reflect/json.h"
#include "game/foundation/events/statistics_events.h"
#include "game/foundation/helpers/scene_helpers.h"
#include "game/foundation/panel_host.h"
#include "game/input/bindings/custom_input_device_profile.h"
#include "game/input/devices/gamepad_device.h"
#include "game/input/input_controller.h"
#include "game/ui/panels/ui_panel.h"
#include "generated/ml_key.h"

namespace game {
namespace {

// Every file of the data folder that matches is read as a profile; a profile is written under the pattern
// with its pad's name in place of the star.
constexpr std::string_view kFilePattern = "CustomGamepad*.dat";
constexpr std::string_view kFilePrefix = kFilePattern.substr(0, kFilePattern.find('*'));
constexpr std::string_view kFileSuffix = kFilePattern.substr(kFilePattern.find('*') + 1);
constexpr std::string_view kNotInFileNames = "\"<>|:*?\\/";
// An analog must jump by this much in one frame, which one that merely rests off centre never does.
constexpr float kMappingJump = 0.4f;

// The set sorts the paths, so profiles load in the same order however the system lists the folder.
// A folder that cannot be opened gives an empty set.
std::set<Path> ProfileFiles() {
  std::set<Path> files;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(Application::Config().dataDir, ignored)) {
    const std::string name = entry.path().filename();
    if (name.starts_with(kFilePrefix) && name.ends_with(kFileSuffix)) files.insert(entry.path());
  }
  return files;
}

GamepadDeviceStyle DeviceStyleOf(GamepadStyle style) {
  if (style == GamepadStyle::Ns) return GamepadDeviceStyle::NintendoSwitch;
  return style == GamepadStyle::Ps ? GamepadDeviceStyle::PlayStation5 : GamepadDeviceStyle::XboxOne;
}

// Buttons are tried before analogs, so a press that also moves an analog in the same frame binds
// the button. Within each kind the highest index wins. An unbound result means that nothing moved.
SignedControl<GamepadControl> MovedRawControl(const Gamepad& pad) {
  for (int i = pad.RawButtonCount(); i-- > 0;) {
    if (pad.Get(GamepadControl::Button0 + i).WentDown()) return {GamepadControl::Button0 + i};
  }
  for (int i = pad.RawAnalogCount(); i-- > 0;) {
    const Gamepad::Control& analog = pad.Get(GamepadControl::Analog0 + i);
    const int sign = analog.value > 0 ? 1 : -1;
    // Measures the change away from zero, on the side where the analog is now. Going from 0.1 to
    // 0.6 gives 0.5 and binds the positive half; springing back from 1 to 0.3 gives -0.7 and binds
    // nothing.
    const float jump = (analog.value - analog.lastValue) * static_cast<float>(sign);
    if (analog.IsPressed() && (sign > 0 ? jump >= kMappingJump : jump > kMappingJump))
      return {GamepadControl::Analog0 + i, sign};
  }
  return {};
}

}  // namespace

std::string InputController::GetFileNameForDeviceMapping(std::string_view deviceName) {
  std::string name(deviceName);
  // Taking the character as unsigned keeps the bytes of non-ASCII names, which as negative values
  // would count as below the space. "Pad: A" becomes "CustomGamepadPadA.dat".
  std::erase_if(
      name, [](unsigned char c) { return c <= ' ' || kNotInFileNames.find(c) != std::string_view::npos; });
  return fmt::format("{}{}{}", kFilePrefix, name, kFileSuffix);
}

// Appends to customProfiles without emptying it first, so a second call would list the profiles
// twice. One that fails to parse is never added, and the files after it still load.
void InputController::LoadCustomProfiles() {
  for (const Path& file : ProfileFiles()) {
    try {
      auto profile = std::make_shared<CustomInputDeviceProfile>();
      profile->DeserializeFromString(ReadTextFile(file).value_or(""));
      customProfiles.push_back(std::move(profile));
    } catch (const DataError& error) {
      LogWarning("Skipping the gamepad profile {}: {}", file.string(), error.what());
    }
  }
  ReBindCustomDevices();
}

// Our gamepads always take profiles, so they are handed over at once.
void InputController::ReBindCustomDevices() {
  std::vector<GamepadProfile> profiles;
  // These are copies: a later edit to a profile reaches the gamepads only through another call of
  // this method.
  for (const auto& profile : customProfiles) profiles.push_back(*profile);
  Gamepads::SetCustomProfiles(std::move(profiles));
  addedCustomProfiles = true;
}

// Empties the gamepads' list only. customProfiles stays as it is, so ReBindCustomDevices brings
// the profiles back.
void InputController::UnsetCustomDevices() { Gamepads::SetCustomProfiles({}); }
void InputController::UnsetKnownDevice(const Gamepad& pad) { Gamepads::TreatAsUnknown(pad); }

bool InputController::HaveUnknownGamepad() const {
  const GamepadDevice* pad = GetGamepadDevice();
  return pad && !pad->device->IsKnown();
}

// On false `onReturn` is neither kept nor called, so the caller has to go on by itself.
bool InputController::TryShowUnknownGamepadMessage(std::function<void()> onReturn) {
  if (hasShowedUnknownGamepadMessage || !HaveUnknownGamepad()) return false;
  onShowUnknownGamepadMessageReturn = std::move(onReturn);
  hasShowedUnknownGamepadMessage = true;
  PanelHost::Current()->ShowConfirmDialogML(MLKey::ui_options_unknownGamepad_unknowHint,
                                            [this](bool yes) { OnConfirmMapUnknownGamepad(yes); });
  return true;
}

// A no runs the stored callback at once; a yes leaves it to OnGamepadMappingReturn, when the panel
// closes.
void InputController::OnConfirmMapUnknownGamepad(bool yes) {
  if (!yes) {
    if (onShowUnknownGamepadMessageReturn) onShowUnknownGamepadMessageReturn();
    return;
  }
  UIPanel& panel = Deref(PanelHost::Current()->GetPanel(PanelType::GamepadMapping));
  panel.OnCloseCallback = [this](UIPanel* closed) { OnGamepadMappingReturn(closed); };
  panel.PushAndPause(/*dontResumeDirectly=*/true, /*showPlayingUI=*/false);
}

void InputController::OnGamepadMappingReturn(UIPanel* panel) {
  // The hook belongs to this one opening. Left in place, it would run the stored callback again
  // whenever the panel closes after being opened some other way.
  if (panel) panel->OnCloseCallback = nullptr;
  // Copied first: the callback may offer again.
  if (const std::function<void()> onReturn = onShowUnknownGamepadMessageReturn) onReturn();
}

void InputController::BeginUnknownMappingForCurrentDevice(GamepadStyle style, const Gamepad& pad,
                                                          bool isManual) {
  std::string name = pad.Name();
  // The quotes are stripped before any comparison, because profiles are stored and looked up under
  // the bare name.
  if (name.starts_with('"')) name.erase(0, 1);
  if (name.ends_with('"')) name.pop_back();
  // A pass on the same pad goes on with the profile already in hand; otherwise a stored one is
  // taken up, and only then is a new one made.
  if (!mappingDeviceProfile || mappingDeviceProfile->name != name) {
    const auto stored = std::ranges::find(customProfiles, name, &GamepadProfile::name);
    if (stored != customProfiles.end()) {
      // Shares the stored object, so edits change the entry in customProfiles too.
      mappingDeviceProfile = *stored;
    } else {
      mappingDeviceProfile = std::make_shared<CustomInputDeviceProfile>();
      mappingDeviceProfile->Init(name, DeviceStyleOf(style));
    }
  }
  // Also replaces the style of a profile that was stored or already in hand.
  mappingDeviceProfile->SetStyle(DeviceStyleOf(style));
  mappingDeviceProfile->BeginMapping(isManual);
}

void InputController::BeginUnknownMapping(GamepadControl target, MappingCallback onComplete,
                                          MappingConflictCallback onConflict) {
  if (!mappingDeviceProfile) return;
  if (allKeyCodes.empty()) allKeyCodes = EnumValues<KeyCode>();
  // Beginning again during a wait replaces the target and both callbacks; the earlier onComplete
  // is not told.
  mappingTarget = target;
  onMappingComplete = std::move(onComplete);
  onMappingConflict = std::move(onConflict);
  isWaitingMapping = true;
}

void InputController::SetGamepadMapping(GamepadControl target, GamepadControl source, int analogSign) {
  if (mappingDeviceProfile) mappingDeviceProfile->AddMapping(target, source, analogSign);
}

// Meant to be called only during a wait: the mapping is written to mappingTarget before EndMapping
// looks at isWaitingMapping. It listens to the active pad, and without one it does nothing.
void InputController::CheckMapping() {
  const std::shared_ptr<Gamepad> pad = Gamepads::Active();
  const SignedControl<GamepadControl> source = pad ? MovedRawControl(*pad) : SignedControl<GamepadControl>();
  if (!source.IsBound()) return;
  SetGamepadMapping(mappingTarget, source.control, source.sign);
  EndMapping(RebindResult::Succeed);
}

void InputController::EndMapping(RebindResult result) {
  if (!isWaitingMapping) return;
  // The control just captured is still held; without this its press could also fire a command.
  if (result == RebindResult::Succeed) ClearAllStatuses(true);
  if (const MappingCallback onComplete = onMappingComplete) onComplete(mappingTarget, result);
  isWaitingMapping = false;
  onMappingComplete = {};
  onMappingConflict = {};
}

// Needs a profile in hand, which both callers check. The one being edited may itself be among
// those erased; mappingDeviceProfile keeps it alive.
void InputController::FinishMappingPass() {
  mappingDeviceProfile->EndMapping();
  std::erase_if(customProfiles,
                [&](const auto& profile) { return profile->name == mappingDeviceProfile->name; });
}

void InputController::EndUnknownMappingForCurrentDevice() {
  if (!mappingDeviceProfile) return;
  FinishMappingPass();
  // The erase in FinishMappingPass followed by this append leaves one entry for the name, with the
  // newest mappings. The profile also stays in hand for further edits.
  customProfiles.push_back(mappingDeviceProfile);
  ReBindCustomDevices();
  CommonFunctions::WriteFileToPersistantPath(mappingDeviceProfile->SerializeToString(),
                                             GetFileNameForDeviceMapping(mappingDeviceProfile->name));
}

void InputController::DeleteCurrentDeviceMapping(const Gamepad* /*currentDevice*/) {
  if (!mappingDeviceProfile) return;
  FinishMappingPass();
  ReBindCustomDevices();
  CommonFunctions::DeleteFileInPersistantPath(GetFileNameForDeviceMapping(mappingDeviceProfile->name));
  // Comes last, since the file name is made from the profile's name.
  mappingDeviceProfile.reset();
}

void InputController::TryReportMappingInfo() const {
  if (!mappingDeviceProfile) return;
  std::vector<std::string> texts;
  for (const auto* list : {&mappingDeviceProfile->buttonMappings, &mappingDeviceProfile->analogMappings}) {
    for (const GamepadControlMapping& each : *list) {
      const bool isNegativeHalf = each.sourceRange == GamepadControlMapping::Range::ZeroToMinusOne;
      // Written as target, source type and index, with a minus for the negative half: target 5
      // driven by the negative half of index 2 of type 1 gives "5$1$-2".
      texts.push_back(fmt::format("{}${}${}", static_cast<int>(each.target),
                                  static_cast<int>(each.source.type),
                                  isNegativeHalf ? -each.source.index : each.source.index));
    }
  }
  OnStatisticsNotice(ReportNotice{"gamepad_map",
                                  {{"gamepad_name", mappingDeviceProfile->name},
                                   {"gamepad_mapping", texts},
                                   {"gamepad_style", EnumText(mappingDeviceProfile->style)}}});
}

}  // namespace game
