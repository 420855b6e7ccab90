/*
 * Defines the game's options as one table and reads, changes, checks and applies their values
 * through it. GetValue and SetValue look up an item's define and call its getter or setter, which
 * mostly go to the stored options. Setters with an effect store first and then run an apply
 * function, which reads the stored values again. ApplyScreenSettings also refetches the display's
 * modes, the same list from which the resolution and refresh rate choices are built. The rest
 * checks saved values against the table and converts settings from older numberings.
 */
#include "game/input/options/options.h"

#include <cmath>

#include "game/foundation/helpers/scene_helpers.h"
#include "game/foundation/helpers/table_strings.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/run_control.h"
#include "game/foundation/types/options_data.h"
#include "game/foundation/types/saved_options.h"
#include "game/fx/audio/audio_manager.h"
#include "game/input/options/display_helpers.h"
#include "generated/ml_key.h"

namespace game::Options {
namespace {

using Getter = ItemDefine::Getter;
using Setter = ItemDefine::Setter;
using enum MLKey;

// The default of both refresh rate items, and the single choice offered when the chosen resolution
// has no listed rates.
constexpr int kUsualRate = 60;
constexpr int kDefaultVolume = 7;
constexpr int kLockOnToggle = 1;

// A setter that stores the value and then makes it take effect.
template <void (*Apply)()>
void StoreThen(const ItemDefine& define, const ValueStruct& value) {
  // Storing has to come first: Apply is given no value and reads what it needs from the stored
  // options, so the other order would apply the previous setting.
  DefaultSetValue(define, value);
  Apply();
}

void ApplyBloodColor() {
  // Outside a level there is nothing to recolour, and the colour is just stored.
  if (RunControl* level = RunControl::Current()) level->DebugCheckSetBloodColor();
}

}  // namespace

// The items that act as they change.
void SetAudio(const ItemDefine& define, const ValueStruct& value) {
  // The sound and music switches and both volume sliders share this setter; the define tells which
  // of the four is stored.
  StoreThen<AudioManager::LoadOptions>(define, value);
}
// Changes the mode alone, straight from the given value. Unlike the three setters below, it
// neither refetches the display's modes nor touches size, rate or vertical sync.
void SetWindowMode(const ItemDefine& define, const ValueStruct& value) {
  DefaultSetValue(define, value);
  Window::SetMode(value.GetEnumValue<ScreenMode>());
}
// Applying reads resolution, refresh rate, window mode and vertical sync together, so a change to
// one of them sends all four to the window again.
void SetResolution(const ItemDefine& define, const ValueStruct& value) {
  StoreThen<ApplyScreenSettings>(define, value);
}
void SetRefreshRate(const ItemDefine& define, const ValueStruct& value) {
  StoreThen<ApplyScreenSettings>(define, value);
}
void SetVSync(const ItemDefine& define, const ValueStruct& value) {
  StoreThen<ApplyScreenSettings>(define, value);
}
void SetBloodColor(const ItemDefine& define, const ValueStruct& value) {
  StoreThen<ApplyBloodColor>(define, value);
}
// On a desktop the value is stored and nothing else happens, because the apply function checks the
// platform.
void SetMobileRefreshRate(const ItemDefine& define, const ValueStruct& value) {
  StoreThen<ApplyMobileRefreshRate>(define, value);
}

namespace {

// Looks for the exact size in the last fetched list, so before the first fetch the answer is false
// for every size.
bool DisplayOffers(Vec2i size) {
  return std::ranges::count(StandaloneHelper::ResolutionOptions(), size, &ResolutionOption::resolution) > 0;
}

}  // namespace

// The language in use, which need not be the one that was asked for.
ValueStruct GetLanguage(const ItemDefine&) {
  return ValueStruct::FromEnum(MultiLanguage::Instance()->CurrentLanguage()->enumValue);
}

// What is stored here is the wish. GetLanguage does not read it back but asks for the language in
// use, so a read after a set may give another value.
void SetLanguage(const ItemDefine& define, const ValueStruct& value) {
  MultiLanguage::Instance()->SetPreferLanguage(value.GetEnumValue<LanguageCode>());
  DefaultSetValue(define, value);
}

// This item lives in the preferences under its own key, not among the stored options, so its
// getter and setter must stay a pair; replacing one with the default would split the value over
// two places.
ValueStruct GetCloudSave(const ItemDefine& define) {
  return SavedOptions::GetPrefsBool(StoragePrefsKey::EnableCloudSave, define.defaultValue.BoolValue());
}
void SetCloudSave(const ItemDefine&, const ValueStruct& value) {
  SavedOptions::SetPrefsBool(StoragePrefsKey::EnableCloudSave, value.BoolValue());
}

namespace {

// Until the player chooses, the game is a window, and its row says so.
ValueStruct GetWindowMode(const ItemDefine& define) {
  // This deliberately departs from the table's default, FullScreenWindow. ApplyScreenSettings
  // reads the mode through this getter too, so until a choice is stored the window is also applied
  // as Windowed.
  return SavedOptions::Options().HasValue(define.item) ? DefaultGetValue(define)
                                                       : ValueStruct::FromEnum(ScreenMode::Windowed);
}

// The factories of the table. A getter or setter left out reads or writes the stored value.
ItemDefine Define(Item item, MLString name, RowType uiType, ValueStruct defaultValue, Getter get,
                  Setter set) {
  // Null getters and setters are replaced here, so a define made through this function always has
  // both.
  return {.item = item,
          .name = std::move(name),
          .uiType = uiType,
          .defaultValue = std::move(defaultValue),
          .fcGetValue = get ? get : DefaultGetValue,
          .fcSetValue = set ? set : DefaultSetValue};
}

// For values with no row of their own in the options. With neither bounds nor choices, IsInRange
// asks of them only that they are finite.
ItemDefine Simple(Item item, ValueStruct defaultValue, Getter get = nullptr, Setter set = nullptr,
                  MLString name = {}) {
  return Define(item, std::move(name), RowType::None, std::move(defaultValue), get, set);
}

ItemDefine Slider(Item item, MLKey name, ValueStruct defaultValue, ValueStruct minValue, ValueStruct maxValue,
                  Getter get = nullptr, Setter set = nullptr) {
  // The type of the minimum later decides how IsInRange compares: an int 0, as the volume sliders
  // pass, means a comparison of whole numbers with both ends allowed.
  ItemDefine define = Define(item, name, RowType::Slider, std::move(defaultValue), get, set);
  define.minValue = std::move(minValue);
  define.maxValue = std::move(maxValue);
  return define;
}

ItemDefine Bool(Item item, MLKey name, bool defaultValue, Getter get = nullptr, Setter set = nullptr,
                MLString onText = {}, MLString offText = {}) {
  ItemDefine define = Define(item, name, RowType::Toggles, defaultValue, get, set);
  // Off comes first, so the selection index equals the value: 0 is false and 1 is true.
  define.staticSelections = {{offText.IsSet() ? std::move(offText) : MLString(ui_options_off), false},
                             {onText.IsSet() ? std::move(onText) : MLString(ui_options_on), true}};
  return define;
}

// The choices come from a function because they depend on the device or the installed languages.
// The static list stays empty, so IsInRange does not reject a saved value that the present display
// does not offer.
ItemDefine OptionsDynamic(Item item, MLKey name, ValueStruct defaultValue, Getter get, Setter set,
                          Selections (*selections)()) {
  ItemDefine define = Define(item, name, RowType::DropDown, std::move(defaultValue), get, set);
  define.fcGetSelections = selections;
  return define;
}

// The list given here is also the full set of accepted values: when its values are ints, enums or
// bools, IsInRange refuses anything else that was saved.
ItemDefine OptionsStatic(Item item, MLKey name, ValueStruct defaultValue, Getter get, Setter set,
                         Selections selections) {
  ItemDefine define = Define(item, name, RowType::DropDown, std::move(defaultValue), get, set);
  define.staticSelections = std::move(selections);
  return define;
}

template <class E>
struct EnumPair {
  MLKey name;
  E value;
};

template <class E>
struct EnumTriple {
  MLKey name;
  E value;
  MLString comment;
};

// Without choices, every value of the enumeration in its order, each under a key made of the item's name and
// its own.
template <class E>
Selections EveryValueOf(Item item) {
  // The text keys are built from the names in the code, so renaming the item or one of its
  // enumerators changes the key that is looked up.
  const std::string prefix = "#ui/options/" + CommonFunctions::ConvertPascalName(EnumName(item), " ", true);
  Selections selections;
  for (const E value : EnumValues<E>()) {
    selections.push_back({prefix + CommonFunctions::ConvertPascalName(EnumName(value), " ", true),
                          ValueStruct::FromEnum(value)});
  }
  return selections;
}

// E is deduced from the default value alone, since braced rows cannot take part in deduction. The
// default therefore has to be of the enumeration itself, not a plain number.
template <class E>
ItemDefine EnumStatic(Item item, MLKey name, E defaultValue, Getter get, Setter set,
                      std::initializer_list<EnumPair<E>> pairs = {}) {
  Selections selections;
  for (const EnumPair<E>& pair : pairs) selections.push_back({pair.name, ValueStruct::FromEnum(pair.value)});
  // An empty list means the whole enumeration, not a row without choices.
  if (pairs.size() == 0) selections = EveryValueOf<E>(item);
  return OptionsStatic(item, name, ValueStruct::FromEnum(defaultValue), get, set, std::move(selections));
}

template <class E>
ItemDefine EnumStaticComment(Item item, MLKey name, E defaultValue, Getter get, Setter set,
                             std::initializer_list<EnumTriple<E>> triples = {}) {
  Selections selections;
  // A row may leave its comment empty with {}, as several in the table do.
  for (const EnumTriple<E>& triple : triples)
    selections.push_back({triple.name, ValueStruct::FromEnum(triple.value), triple.comment});
  if (triples.size() == 0) selections = EveryValueOf<E>(item);
  return OptionsStatic(item, name, ValueStruct::FromEnum(defaultValue), get, set, std::move(selections));
}

// Gives a plain function the shape of a setter, so SetValue with any value at all runs the action.
// Nothing is stored.
template <void (*Action)()>
void RunAction(const ItemDefine&, const ValueStruct&) {
  Action();
}

// A row that is an action has no value; the options screen opens the page of such an item itself.
template <void (*Action)()>
ItemDefine DoAction(Item item, MLKey name) {
  return {.item = item, .name = name, .uiType = RowType::Button, .fcSetValue = RunAction<Action>};
}

void Click() { LogWarning("Click"); }

// An item is known to GetValue and SetValue only through its entry here. The order of the choices
// in a row is the order of the selection indexes, but what gets stored is the chosen value, so
// choices can be reordered without disturbing saved options.
std::vector<ItemDefine> CreateDefines() {
  // A readable name for the null that Define turns into DefaultGetValue.
  const Getter stored = nullptr;
  return {
      Simple(Item::Sfx, true, stored, SetAudio),
      Slider(Item::SfxVolume, ui_options_sfx, kDefaultVolume, 0, SfxVolumeMax, stored, SetAudio),
      Simple(Item::Bgm, true, stored, SetAudio),
      Slider(Item::BgmVolume, ui_options_bgm, kDefaultVolume, 0, BgmVolumeMax, stored, SetAudio),

      Bool(Item::VirtualJoyDynamic, ui_options_mobile_dynamicJoystick, false),
      Simple(Item::MobileUseJoystick, true),
      Simple(Item::VirtualJoystickPos, std::string()),
      EnumStatic(Item::MobileLockTarget, ui_options_autoLockMode_t, MobileLockTargetMode::AutoLock, stored,
                 nullptr,
                 {{ui_options_autoLockMode_on, MobileLockTargetMode::AutoLock},
                  {ui_options_autoLockMode_range, MobileLockTargetMode::AutoLockRange},
                  {ui_options_autoLockMode_off, MobileLockTargetMode::Off}}),
      OptionsDynamic(Item::MobileRefreshRate, ui_options_refreshRate, kUsualRate, stored,
                     SetMobileRefreshRate, GetMobileRefreshRateOptions),
      EnumStaticComment(
          Item::SwitchLockMode, ui_options_autoLockMode_t, SwitchLockMode::Toggle, stored, nullptr,
          {{ui_options_autoLockMode_toggle, SwitchLockMode::Toggle, ui_options_autoLockMode_toggleComment},
           {ui_options_autoLockMode_hold, SwitchLockMode::Hold, ui_options_autoLockMode_holdComment}}),
      Simple(Item::LockModeStatus, ValueStruct::FromEnum(kLockOnToggle)),
      OptionsStatic(Item::JoystickVibrate, ui_options_joystickVibration, 3, stored, nullptr,
                    {{ui_options_off, 0},
                     {ui_options_graphicLevel_low, 1},
                     {ui_options_graphicLevel_medium, 2},
                     {ui_options_graphicLevel_high, 3}}),

      OptionsDynamic(Item::Language, ui_options_language, ValueStruct::FromEnum(LanguageCode::Unknown),
                     GetLanguage, SetLanguage, GetLanguageOptions),
      Bool(Item::CloudSave, ui_options_cloudSave_t, true, GetCloudSave, SetCloudSave),

      EnumStatic(Item::WindowMode, ui_options_displayMode_name, ScreenMode::FullScreenWindow, GetWindowMode,
                 SetWindowMode,
                 {{ui_options_displayMode_borderlessWindow, ScreenMode::FullScreenWindow},
                  {ui_options_displayMode_fullScreen, ScreenMode::ExclusiveFullScreen},
                  {ui_options_displayMode_window, ScreenMode::Windowed}}),
      OptionsDynamic(Item::Resolution, ui_options_resolution, Vec2i(), stored, SetResolution,
                     GetResolutionOptions),
      OptionsDynamic(Item::RefreshRate, ui_options_refreshRate, kUsualRate, stored, SetRefreshRate,
                     GetRefreshRateOptions),
      Bool(Item::VSync, ui_options_vsync, true, stored, SetVSync),

      Bool(Item::ScreenFlash, ui_options_screenFlash, true),
      Bool(Item::ScreenShake, ui_options_screenShake, true),
      Bool(Item::Bloom, ui_options_bloom, true),
      Bool(Item::DamageNumber, ui_options_damageNumber, true),
      Bool(Item::Fog, ui_options_fog, false),
      Simple(Item::HaveCheckedGraphicsPerformance, false),
      Simple(Item::MiniMapLevel, 1),
      Simple(Item::CameraScale, 1.5f),
      Simple(Item::CharacterSelectShowRune, false),
      Bool(Item::AutoSwapWeapons, ui_options_autoSwapWeapon, false),

      Bool(Item::BloodSplash, ui_options_bloodSplash, true),
      Bool(Item::BloodStain, ui_options_bloodStain, true),
      EnumStatic(Item::BloodColor, ui_options_bloodColor, BloodColor::Red, stored, SetBloodColor,
                 {{ui_options_colorRed, BloodColor::Red},
                  {ui_options_colorYellow, BloodColor::Yellow},
                  {ui_options_colorGreen, BloodColor::Green},
                  {ui_options_colorBlue, BloodColor::Blue},
                  {ui_options_colorGrey, BloodColor::Grey},
                  {ui_options_colorBlack, BloodColor::Black}}),

      EnumStaticComment(Item::UIBattleLayoutType, ui_options_ui_battleLayoutType_title,
                        BattleUILayoutType::Classic, stored, nullptr,
                        {{ui_options_ui_battleLayoutType_center, BattleUILayoutType::Center,
                          ui_options_ui_battleLayoutType_centerComment},
                         {ui_options_ui_battleLayoutType_classic, BattleUILayoutType::Classic,
                          ui_options_ui_battleLayoutType_classicComment}}),
      EnumStaticComment(Item::UIBattleLayoutAspect, ui_options_ui_battleLayoutAspect_title,
                        BattleUILayoutAspect::Restrict, stored, nullptr,
                        {{ui_options_ui_battleLayoutAspect_restrict, BattleUILayoutAspect::Restrict,
                          ui_options_ui_battleLayoutAspect_restrictComment},
                         {ui_options_ui_battleLayoutAspect_free, BattleUILayoutAspect::Free,
                          ui_options_ui_battleLayoutAspect_freeComment}}),
      EnumStaticComment(
          Item::UITextSize, ui_options_ui_textSize_title, UITextSize::Auto, stored, nullptr,
          {{ui_options_ui_textSize_auto, UITextSize::Auto, ui_options_ui_textSize_autoComment},
           {ui_options_ui_textSize_normal, UITextSize::Normal, ui_options_ui_textSize_normalComment},
           {ui_options_ui_textSize_large, UITextSize::Large, ui_options_ui_textSize_largeComment}}),
      EnumStaticComment(Item::UIItemPopup, ui_options_ui_itemPopup_title, UIItemPopupType::Brief, stored,
                        nullptr,
                        {{ui_options_ui_itemPopup_brief, UIItemPopupType::Brief, {}},
                         {ui_options_ui_itemPopup_show, UIItemPopupType::Detail, {}},
                         {ui_options_ui_itemPopup_hide, UIItemPopupType::Hide, {}},
                         {ui_options_ui_itemPopup_hideConfirm, UIItemPopupType::HideAndConfirm,
                          ui_options_ui_itemPopup_hideConfirmComment}}),
      EnumStaticComment(Item::BattlePickPotionMode, ui_options_battle_pickPotion_title, PickPotionMode::Auto,
                        stored, nullptr,
                        {{ui_options_battle_pickPotion_manual, PickPotionMode::Manual, {}},
                         {ui_options_battle_pickPotion_auto, PickPotionMode::Auto, {}},
                         {ui_options_battle_pickPotion_smart, PickPotionMode::Smart,
                          ui_options_battle_pickPotion_smartComment}}),

      DoAction<Click>(Item::OpenVirtualControlSettings, ui_options_virtualJoystickLayout),
      DoAction<Click>(Item::OpenUnknownJoystickMapping, ui_options_unknownGamepadSettings),
      DoAction<Click>(Item::OpenJoystickBinding, ui_options_gamepadBinding),
  };
}

}  // namespace

// The value goes to the setter as it is: no range is checked here, and without a setter the call
// does nothing.
void ItemDefine::SetValue(const ValueStruct& value) const {
  if (fcSetValue) fcSetValue(*this, value);
}

// Either pointer may be null when that half is not wanted. Entries are appended without clearing,
// in the same order in both vectors, and the number of choices is returned.
int ItemDefine::GetOptions(std::vector<MLString>* names, std::vector<ValueStruct>* values) const {
  const Selections selections = GetSelections();
  for (const OneSelection& selection : selections) {
    if (names) names->push_back(selection.name);
    if (values) values->push_back(selection.value);
  }
  return static_cast<int>(selections.size());
}

// The index counts from the first choice, so it fits `names` only if that vector came in empty.
// The answer is -1 when the current value is not among the choices, such as a stored rate of 75 on
// a display that lists 60 and 144.
int ItemDefine::GetSelectingIndexAndNames(std::vector<MLString>& names) const {
  std::vector<ValueStruct> values;
  GetOptions(&names, &values);
  const auto found = std::ranges::find(values, GetValue());
  return found == values.end() ? -1 : static_cast<int>(found - values.begin());
}

// An index outside the list, including the -1 of GetSelectingIndexAndNames, makes at() throw. The
// choices are gathered anew here, so an index into a dynamic list is good only while that list
// stays the same.
void ItemDefine::SetValueBySelectionIndex(int index) const { SetValue(GetSelections().at(index).value); }

namespace {

// Stays silent about an unknown item, which lets the check of saved values pass over such entries
// without a warning for each.
const ItemDefine* FindDefine(Item item) {
  static const std::vector<ItemDefine> defines = CreateDefines();
  // The map points into the vector above, which therefore has to be built first and never change
  // afterwards. Both are made on the first call and last until the program ends, so callers may
  // keep the pointers.
  static const std::unordered_map<Item, const ItemDefine*> itemToDefines = [] {
    std::unordered_map<Item, const ItemDefine*> map;
    map.reserve(defines.size() * 2);
    // If an item were listed twice, emplace would keep the first entry and ignore the later one.
    for (const ItemDefine& define : defines) map.emplace(define.item, &define);
    return map;
  }();
  const auto found = itemToDefines.find(item);
  return found != itemToDefines.end() ? found->second : nullptr;
}

// The types that a whole number can tell apart. Lists holding others, such as sizes or strings,
// are not compared through IntValue.
bool IsChoice(const ValueStruct& value) {
  return value.Type() == ValueType::Int || value.Type() == ValueType::Enum || value.Type() == ValueType::Bool;
}

}  // namespace

// Warns and returns null for an item without an entry; GetValue then answers with an empty value
// and SetValue does nothing.
const ItemDefine* GetDefine(Item item) {
  if (const ItemDefine* define = FindDefine(item)) return define;
  LogWarning("无Options.Item.{}的ItemDefine", item);
  return nullptr;
}

bool IsInRange(const ItemDefine& define, const ValueStruct& value) {
  // Not-a-number and infinity are refused before anything else, because an item without bounds,
  // such as CameraScale, would otherwise accept them further down.
  if (!std::isfinite(value.FloatValue())) return false;
  if (define.minValue.Type() == ValueType::Float)
    return value.FloatValue() >= define.minValue.FloatValue() &&
           value.FloatValue() <= define.maxValue.FloatValue();
  // A minimum without a type means that the item has no bounds, and the decision falls to its
  // choices.
  if (define.minValue.Type() != ValueType::None)
    return value.IntValue() >= define.minValue.IntValue() && value.IntValue() <= define.maxValue.IntValue();
  // Choices that the table lists are all there is; those that the device offers change with it, and their
  // getters look after them.
  const Selections& choices = define.staticSelections;
  if (choices.empty() ||
      !std::ranges::all_of(choices, [](const OneSelection& each) { return IsChoice(each.value); }))
    return true;
  // Compared by number, not by type. For JoystickVibrate, whose choices are 0 to 3, a saved 4
  // matches none and is refused.
  return std::ranges::any_of(
      choices, [&](const OneSelection& each) { return each.value.IntValue() == value.IntValue(); });
}

void ForgetValuesOutOfRange(OptionsData& options) {
  const size_t forgotten = options.values.EraseIf([](const auto& entry) {
    const ItemDefine* define = FindDefine(entry.first);
    // An entry whose item is not in the table is kept, since there is nothing to judge it by.
    if (!define || IsInRange(*define, entry.second)) return false;
    LogWarning("The option {} holds a value that it cannot take, and is back to its default", entry.first);
    return true;
  });
  // Written back only when something was dropped, so a sound set of options causes no save.
  if (forgotten > 0) SavedOptions::SaveOptions();
}

ValueStruct GetValue(Item item) {
  const ItemDefine* define = GetDefine(item);
  return define ? define->GetValue() : ValueStruct();
}

void SetValue(Item item, const ValueStruct& value) {
  if (const ItemDefine* define = GetDefine(item)) define->SetValue(value);
}

// Only the item is passed on. The default in the define is not consulted here, so what an unset
// item reads as is settled by the stored options.
ValueStruct DefaultGetValue(const ItemDefine& define) {
  return SavedOptions::Options().GetValue(define.item);
}

// Each call saves, so changing several items one after another saves once for each of them.
void DefaultSetValue(const ItemDefine& define, const ValueStruct& value) {
  SavedOptions::Options().SetValue(define.item, value);
  SavedOptions::SaveOptions();
}

void ApplyScreenSettings() {
  if (CommonFunctions::IsIOSorAndroid()) return;
  // The fetch has to precede the lookup below, which needs a filled list. It also brings the
  // resolution and refresh rate choices up to date with the display now in use.
  StandaloneHelper::TryFetchResolutionOptions();
  // The default size is 0x0, meaning that none was chosen; it skips the lookup below and is passed
  // on as it stands.
  const Vec2i size = GetValue(Item::Resolution).Vector2IntValue();
  const int refreshRate = GetValue(Item::RefreshRate).IntValue();
  // The request stands unless the lookup replaces it. With 1920x1080 at 75 stored and only 60 and
  // 144 offered for that size, 144 is applied. The stored 75 is not rewritten, so it counts again
  // on a display that has it.
  DisplayMode resolution{size, refreshRate};
  // The window's own size needs no display mode: it is on screen already.
  if (size != Vec2i() && size != Window::Size())
    StandaloneHelper::TryGetStandaloneResolution(/*allowFallback=*/true, size, refreshRate, resolution);
  StandaloneHelper::SetStandaloneResolutionInter(GetValue(Item::WindowMode).GetEnumValue<ScreenMode>(),
                                                 resolution, GetValue(Item::VSync).BoolValue() ? 1 : 0);
}

void ApplyMobileRefreshRate() {
  if (CommonFunctions::IsIOSorAndroid())
    MobileHelper::Current().SetFrameRate(GetValue(Item::MobileRefreshRate).IntValue());
}

Selections GetLanguageOptions() {
  Selections selections;
  for (const Language* language : MultiLanguage::Instance()->GetSupportSystemLanguages()) {
    // The value is the language's enumerator, so neither the marker in the name nor the order of
    // the list affects what is stored.
    selections.push_back({language->GetLocalName() + (language->IsAiTranslated() ? " [Alpha] " : ""),
                          ValueStruct::FromEnum(language->enumValue)});
  }
  return selections;
}

Selections GetResolutionOptions() {
  // A copy, because the window's own size may be inserted below and must not end up in the shared
  // list that the mode lookup reads.
  std::vector<ResolutionOption> options = StandaloneHelper::ResolutionOptions();
  // A window that was dragged to a size of its own, or a display that offers nothing, still shows what it is.
  if (!CommonFunctions::IsIOSorAndroid() && !DisplayOffers(Window::Size())) {
    // The rate of 0 leaves this entry without refresh rates; only its size and pixel count are
    // used here.
    const ResolutionOption own(Window::Size().x, Window::Size().y, 0);
    // The search relies on the list being sorted by pixels, as the fetch leaves it. A 1600x900
    // window, 1440000 pixels, lands between 1280x720 with 921600 and 1920x1080 with 2073600.
    options.insert(std::ranges::upper_bound(options, own.pixels, {}, &ResolutionOption::pixels), own);
  }
  Selections selections;
  for (const ResolutionOption& option : options) {
    selections.push_back({fmt::format("{}x{}", option.resolution.x, option.resolution.y), option.resolution});
  }
  return selections;
}

// The rates belong to the stored resolution, so this list has to be asked for again after the
// resolution changes. A size that the display does not list, 0x0 included, gets the single choice
// of 60.
Selections GetRefreshRateOptions() {
  const auto& options = StandaloneHelper::ResolutionOptions();
  const auto chosen =
      std::ranges::find(options, GetValue(Item::Resolution).Vector2IntValue(), &ResolutionOption::resolution);
  Selections selections;
  // The end check has to come first, as there is no option to look into when the size was not
  // found.
  const bool listed = chosen != options.end() && !chosen->refreshRates.empty();
  // The conditional yields a temporary vector, a copy when the size is listed, and the loop keeps
  // it alive until it ends.
  for (const int rate : listed ? chosen->refreshRates : std::vector{kUsualRate})
    selections.push_back({std::to_string(rate), rate});
  return selections;
}

Selections GetMobileRefreshRateOptions() {
  Selections selections;
  // The 0 for the system's default is shown as 30 but stored as 0. FrameRatesOf adds it only when
  // 30 itself is missing, so the label cannot appear twice: a 144 display shows 30, 36, 48, 72,
  // 144.
  for (const int rate : MobileHelper::Current().GetFrameRateOptions())
    selections.push_back({rate == 0 ? "30" : std::to_string(rate), rate});
  return selections;
}

// Spelled out instead of cast, so the old numbers do not depend on the order of ScreenMode. Any
// number other than 0 and 1, negative ones included, becomes Windowed.
ScreenMode ConvertOldFullScreenMode(int oldValue) {
  if (oldValue == 0) return ScreenMode::FullScreenWindow;
  return oldValue == 1 ? ScreenMode::ExclusiveFullScreen : ScreenMode::Windowed;
}

LanguageCode ConvertOldLanguageSetting(int oldValue) {
  using enum LanguageCode;
  // The position is the old number, so entries must not be moved or merged. Simplified Chinese
  // stands twice on purpose: 1 and 2 both lead to it, and 3 is Traditional Chinese.
  constexpr std::array kOldOrder{
      English, ChineseSimplified, ChineseSimplified, ChineseTraditional, Russian, German, French, Japanese,
      Korean,  Spanish,           Portuguese};
  // The signed size keeps the comparison with an int free of conversion to unsigned. Both -1 and
  // 11 fall outside the eleven entries and give Unknown.
  return oldValue >= 0 && oldValue < std::ssize(kOldOrder) ? kOldOrder[oldValue] : Unknown;
}

}  // namespace game::Options
