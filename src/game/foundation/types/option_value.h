// What an option is called and what it can hold. The options file stores all these numbers.
#pragma once

#include "game/prelude.h"

namespace game::Options {

// clang-format off
ENGINE_ENUM(Item,
    Sfx = 0, SfxVolume, Bgm, BgmVolume, GraphicsLevel, VirtualJoyDynamic, MobileUseJoystick, VirtualJoystickPos,
    VirtualJoystickScale, VirtualJoystickAlpha, LockTarget, JoystickVibrate, Resolution, WindowMode, RefreshRate, VSync,
    ScreenFlash = 31, ScreenShake, Bloom, DamageNumber, Fog,
    BloodSplash = 41, BloodStain, BloodColor,
    MiniMapLevel = 51, CameraScale, CharacterSelectShowRune,
    AutoSwapWeapons = 61,
    UIBattleLayoutType = 71, UIBattleLayoutAspect, UIItemPopup, UITextSize,
    BattlePickPotionMode = 81,
    MouseRotate = 100, SwitchLockMode = 110, LockModeStatus,
    Language = 201,
    CloudSave = 211, OpenVirtualControlSettings, OpenUnknownJoystickMapping, OpenJoystickBinding,
    MobileRefreshRate = 221, MobileLockTarget, MobileItemPopup,
    HaveCheckedGraphicsPerformance = 998, None = 999);
// clang-format on

ENGINE_ENUM(SwitchLockMode, Toggle, Hold);
// Members count up from 0 and that number is what gets saved, so add new ones at the end:
// inserting one before Grey would give a saved 3 another colour.
ENGINE_ENUM(BloodColor, Red, Green, Blue, Grey, Black, Yellow);
ENGINE_ENUM(BattleUILayoutType, Classic, Center);
ENGINE_ENUM(BattleUILayoutAspect, Restrict, Free);
ENGINE_ENUM(UIItemPopupType, Detail, BottomLeft, BottomRight, Hide, HideAndConfirm, Brief);
ENGINE_ENUM(UITextSize, Auto, Normal, Large);
ENGINE_ENUM(PickPotionMode, Manual, Auto, Smart);
ENGINE_ENUM(MobileLockTargetMode, Off, AutoLock, AutoLockRange);
ENGINE_ENUM(MobileItemPopupType, ShowBrief, ShowAll, HideAndConfirm);

// What a value means, and which of its three parts carries it.
enum class ValueType : uint8_t { None, Int, Float, String, Bool = 11, Enum, Vector2Int = 21, FloatArray };
// Names the field that carries the value, where ValueType names its meaning: true is Bool there
// and Int here, held as intValue 1.
enum class ValueSerializeType : uint8_t { None, Int, Float, String };

// One value of any option. Two are equal only when they are also of the same type.
class ValueStruct {
  ENGINE_RECORD(ValueStruct)

  ValueStruct() = default;
  // An int converts implicitly, which OptionsData::SetInt relies on. Bool and enum values also
  // come through here, so the type varies while the serialize type stays Int.
  ValueStruct(int value, ValueType type = ValueType::Int)
      : type(type), serializeType(ValueSerializeType::Int), intValue(value) {}
  // A double fits the int, float and bool constructors equally well and does not compile, so write
  // 0.5f, not 0.5.
  ValueStruct(float value, ValueType type = ValueType::Float)
      : type(type), serializeType(ValueSerializeType::Float), floatValue(value) {}
  ValueStruct(bool value) : ValueStruct(value ? 1 : 0, ValueType::Bool) {}
  ValueStruct(std::string value, ValueType type = ValueType::String);
  ValueStruct(const char*) = delete;  // It would become a bool.
  ValueStruct(Vec2i value);
  ValueStruct(const std::vector<float>& values);
  ValueStruct(ValueType type, ValueSerializeType serializeType, int intValue, float floatValue,
              std::optional<std::string> stringValue)
      : type(type),
        serializeType(serializeType),
        intValue(intValue),
        floatValue(floatValue),
        stringValue(std::move(stringValue)) {}

  template <class E>
  static ValueStruct FromEnum(E value) {
    // Only the number is kept, not which enum it came from, so the reader has to name the same E.
    return {static_cast<int>(value), ValueType::Enum};
  }
  template <class E>
  E GetEnumValue() const {
    // A plain cast that does not look at the type: a default value holds 0 and reads as the first
    // member, such as Toggle.
    return static_cast<E>(intValue);
  }

  ValueType Type() const { return type; }
  // The getters do not convert: a value built from 2.5f has an IntValue of 0 and a BoolValue of
  // false.
  int IntValue() const { return intValue; }
  float FloatValue() const { return floatValue; }
  bool BoolValue() const { return intValue != 0; }
  std::string StringValue() const { return stringValue.value_or(""); }
  // What does not read as a number gives 0.
  Vec2i Vector2IntValue() const;
  std::vector<float> FloatArrayValue() const;

  // Compares both types and all three parts, floats exactly. ValueStruct(1) differs from
  // ValueStruct(true) though both hold 1.
  bool operator==(const ValueStruct&) const = default;

 private:
  friend struct ValueStructFormatter;

  ValueType type = ValueType::None;
  ValueSerializeType serializeType = ValueSerializeType::None;
  int intValue = 0;
  float floatValue = 0;
  // Unset and empty both read as empty text through StringValue, yet they compare unequal.
  std::optional<std::string> stringValue;
};

}  // namespace game::Options
