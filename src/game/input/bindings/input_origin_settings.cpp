/*
 * Finds the names and icons that stand for keyboard keys and gamepad controls. Init runs after the
 * asset has loaded and turns its lists into dictionaries. Gamepad look-ups try the table of the
 * pad's family and then the common one. Keyboard looks do not use those tables: a text comes from
 * a list of exceptions, then from rules for symbols and digits, then from the enum's own text, and
 * the icon text names the sprite.
 */
#include "game/input/bindings/input_origin_settings.h"

#include "engine/reflect/json.h"
#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "game/foundation/resources/resource_manager.h"

namespace game {
namespace {

using Origin = InputOriginSettings::Origin;

// A control listed twice is a fault of the data.
template <class Key, class Entry>
void BuildDict(OrderedMap<Key, Entry>& dict, const std::vector<Entry>& entries, Key Entry::* member) {
  // Cleared first, so that a second Init does not report the entries of the first as duplicates.
  dict.clear();
  for (const Entry& entry : entries) {
    if (!dict.try_emplace(entry.*member, entry).second)
      throw DataError(fmt::format("{} is listed twice", entry.*member));
  }
}

// The order is the control's enum number, which places it among the entries of the gamepad group.
InputOriginInfo InfoOf(const InputOriginSettings::Look& look, int order, std::string extra = {}) {
  return {look.name, look.icon.Get(), look.iconL.Get(), InputOriginInfo::DeviceOrder_Gamepad,
          order,     std::move(extra)};
}

struct KeyNames {
  KeyCode key;
  std::string_view simple{};  // Empty: by the general rule.
  std::string_view icon{};
};

// The two texts fall back separately: Space has a special name, but its icon follows the general
// rule. The keypad's period, divide and minus share the icons of the same symbols, at places 10,
// 11 and 1 of kSymbolsWithIcons. S12 and S13 continue past its end, so lengthening that string
// would make them clash.
constexpr KeyNames kKeyNames[] = {
    {KeyCode::None, "[?]"},
    {KeyCode::Backspace, "Back", "Back"},
    {KeyCode::Return, "Enter", "Enter"},
    {KeyCode::Escape, "Esc", "Esc"},
    {KeyCode::Space, "︺"},
    {KeyCode::Delete, "Del", "Del"},
    {KeyCode::Insert, "Ins", "Ins"},
    {KeyCode::PageUp, "PgUp", "PgUp"},
    {KeyCode::PageDown, "PgDn", "PgDn"},
    {KeyCode::CapsLock, "Caps", "Caps"},
    {KeyCode::RightShift, "ShiftR", "ShiftR"},
    {KeyCode::LeftShift, "Shift", "Shift"},
    {KeyCode::RightControl, "CtrlR", "CtrlR"},
    {KeyCode::LeftControl, "Ctrl", "Ctrl"},
    {KeyCode::UpArrow, "↑", "Up"},
    {KeyCode::DownArrow, "↓", "Down"},
    {KeyCode::RightArrow, "→", "Right"},
    {KeyCode::LeftArrow, "←", "Left"},
    {KeyCode::KeypadPeriod, "(Pad).", "S10"},
    {KeyCode::KeypadDivide, "(Pad)/", "S11"},
    {KeyCode::KeypadMultiply, "(Pad)*", "S12"},
    {KeyCode::KeypadMinus, "(Pad)-", "S1"},
    {KeyCode::KeypadPlus, "(Pad)+", "S13"},
    {KeyCode::KeypadEnter, "(Pad)Enter", "Enter"},
    {KeyCode::KeypadEquals, "(Pad)="},
};

// The icon of the symbol at place n is "Sn".
constexpr std::string_view kSymbolsWithIcons = "`-=[]\\;:',./";

KeyNames NamesOf(KeyCode key) {
  const auto found = std::ranges::find(kKeyNames, key, &KeyNames::key);
  // An unlisted key comes back with both texts empty, which sends the callers on to the general
  // rules.
  return found == std::end(kKeyNames) ? KeyNames{key} : *found;
}

std::optional<std::string> DigitName(KeyCode key) {
  const int code = static_cast<int>(key);
  // Relies on the digit codes being consecutive. Alpha7 gives "7" and Keypad7 gives "Num7", so the
  // two stay distinct.
  if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9)
    return std::to_string(code - static_cast<int>(KeyCode::Alpha0));
  if (key >= KeyCode::Keypad0 && key <= KeyCode::Keypad9)
    return fmt::format("Num{}", code - static_cast<int>(KeyCode::Keypad0));
  return std::nullopt;
}

bool IsSymbol(KeyCode key) {
  // Codes in this range are read as ASCII characters. The range test comes first, which also keeps
  // the argument within what ispunct accepts.
  return key > KeyCode::Space && key <= KeyCode::Tilde && std::ispunct(static_cast<int>(key));
}

}  // namespace

ENGINE_DESCRIBE(InputOriginSettings::Look) { ENGINE_FIELDS(name, icon, iconL); }

ENGINE_DESCRIBE(InputOriginSettings::Origin) {
  type.Base<Look>();
  ENGINE_FIELDS(gamepadOrigin);
}

ENGINE_DESCRIBE(InputOriginSettings::MetaOrigin) {
  type.Base<Look>();
  ENGINE_FIELDS(metaControlType);
}

ENGINE_DESCRIBE(GamepadIconSetting::GamepadButtonIcon) { ENGINE_FIELDS(target, handle, name, icon); }

ENGINE_DESCRIBE(GamepadIconSetting) {
  type.Base<Asset>();
  ENGINE_FIELDS(deviceStyles, list);
}

ENGINE_DESCRIBE(InputOriginSettings) {
  // The look-ups search the dictionaries and not the described lists, so they would find nothing
  // without this call.
  type.Base<Asset>().AfterLoad(&InputOriginSettings::Init);
  ENGINE_FIELDS(xboxSettings, psSettings, nsSettings, commonSettings, metaSettings, roundSprites);
}

const InputOriginSettings& InputOriginSettings::Instance() {
  return Deref(
      ResourceManager::GetResource<InputOriginSettings>(ResType::SettingsAsset, "InputOriginSettings"));
}

void InputOriginSettings::Init() {
  BuildDict(xboxOriginsDict, xboxSettings, &Origin::gamepadOrigin);
  BuildDict(psOriginsDict, psSettings, &Origin::gamepadOrigin);
  BuildDict(nsOriginsDict, nsSettings, &Origin::gamepadOrigin);
  BuildDict(commonOriginsDict, commonSettings, &Origin::gamepadOrigin);
  BuildDict(metaOriginsDict, metaSettings, &MetaOrigin::metaControlType);
  roundSpriteSet.clear();
  // Addresses are stored in place of pointers, and IsRoundSprite compares by address too.
  for (const AssetRef<Sprite>& sprite : roundSprites) roundSpriteSet.insert(sprite.Address());
}

InputOriginInfo InputOriginSettings::GetKeyboardInputOriginInfo(KeyCode key) {
  return {.description = KeyCodeExtension::GetSimpleName(key),
          .icon = KeyCodeExtension::GetSprite(key),
          .deviceOrder = InputOriginInfo::DeviceOrder_Keyboard,
          .controlOrder = static_cast<int>(key)};
}

GamepadStyle InputOriginSettings::InputDeviceStyleToGamepadStyle(GamepadDeviceStyle style) {
  using enum GamepadDeviceStyle;
  // These tests depend on the enum's order: the models of a family must stay next to each other. A
  // model outside the three ranges is Unknown and gets the common looks.
  if (style >= Xbox360 && style <= XboxSeriesX) return GamepadStyle::Xbox;
  if (style >= PlayStation3 && style <= PlayStation5) return GamepadStyle::Ps;
  if (style >= NintendoWii && style <= NintendoSwitch) return GamepadStyle::Ns;
  return GamepadStyle::Unknown;
}

std::optional<InputOriginInfo> InputOriginSettings::TryGetGamepadOriginInfo(GamepadStyle style,
                                                                            GamepadControl control,
                                                                            int sign) const {
  if (style != GamepadStyle::Unknown) {
    const auto& family = style == GamepadStyle::Xbox ? xboxOriginsDict
                         : style == GamepadStyle::Ps ? psOriginsDict
                                                     : nsOriginsDict;
    // A family's own entry wins, even for a raw control, and then carries neither number nor sign.
    if (const Origin* own = family.Find(control)) return InfoOf(*own, static_cast<int>(control));
  }
  std::string extra;
  // Raw buttons share the one common entry of Button0, and the number travels in the extra text:
  // seven places after Button0 gives "7". As the control is replaced, they share its order as
  // well.
  if (IsRawButton(control)) {
    extra = std::to_string(control - GamepadControl::Button0);
    control = GamepadControl::Button0;
  } else if (IsRawAnalog(control)) {
    // The sign tells the halves of an analog apart: index 2 gives "2+", "2-", or plain "2" when
    // the sign is 0.
    extra = fmt::format("{}{}", control - GamepadControl::Analog0, sign > 0 ? "+" : sign < 0 ? "-" : "");
    control = GamepadControl::Analog0;
  }
  const Origin* common = commonOriginsDict.Find(control);
  // A control that is in neither table gives no result, which the caller has to handle.
  return common ? std::optional(InfoOf(*common, static_cast<int>(control), std::move(extra))) : std::nullopt;
}

std::optional<InputOriginInfo> InputOriginSettings::TryGetGamepadOriginInfo(GamepadDeviceStyle style,
                                                                            GamepadControl control,
                                                                            int sign) const {
  return TryGetGamepadOriginInfo(InputDeviceStyleToGamepadStyle(style), control, sign);
}

std::optional<InputOriginInfo> InputOriginSettings::TryGetMetaOriginInfo(MetaControlType type) const {
  const MetaOrigin* origin = metaOriginsDict.Find(type);
  return origin ? std::optional(InfoOf(*origin, static_cast<int>(type))) : std::nullopt;
}

bool InputOriginSettings::IsRoundSprite(const Sprite* sprite) const {
  return sprite && roundSpriteSet.contains(sprite->address);
}

std::string KeyCodeExtension::GetSimpleName(KeyCode key) {
  // The exceptions come first, so they can override any rule below.
  if (const KeyNames names = NamesOf(key); !names.simple.empty()) return std::string(names.simple);
  // The braces build a string of one character, so the semicolon key is shown as ";".
  if (IsSymbol(key)) return {static_cast<char>(key)};
  return DigitName(key).value_or(EnumText(key));
}

std::string KeyCodeExtension::GetIconName(KeyCode key) {
  if (const KeyNames names = NamesOf(key); !names.icon.empty()) return std::string(names.icon);
  // The place in the string becomes the icon's number: the semicolon is at 6 and gives "S6". A
  // symbol that is not in the string, such as "!", goes on to the enum's text.
  const size_t symbol =
      IsSymbol(key) ? kSymbolsWithIcons.find(static_cast<char>(key)) : std::string_view::npos;
  if (symbol != std::string_view::npos) return fmt::format("S{}", symbol);
  return DigitName(key).value_or(EnumText(key));
}

const Sprite* KeyCodeExtension::GetSprite(KeyCode key) {
  // PageUp, for example, looks for "KB-PgUp".
  return ResourceManager::GetSprite(ResType::KeyboardIcon, "KB-" + GetIconName(key));
}

// Having an icon is the whole test, so a bound key can be shown. Removing or renaming an icon also
// stops its key from being bound.
bool KeyCodeExtension::IsValidToBindCmd(KeyCode key) { return GetSprite(key) != nullptr; }

}  // namespace game
