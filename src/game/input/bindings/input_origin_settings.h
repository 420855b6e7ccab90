#pragma once

#include "engine/platform/gamepad_control.h"
#include "engine/platform/key_code.h"
#include "game/foundation/types/input_cmd.h"

namespace game {

// A stick or the d-pad, taken as a whole.
ENGINE_ENUM(MetaControlType, None, LeftStick, RightStick, DPad);

// The names and icons of gamepad controls, for each family of pads and for all of them in common.
class InputOriginSettings final : public Asset {
  ENGINE_CLASS(InputOriginSettings)

  struct Look {
    ENGINE_RECORD(Look)
    std::string name;
    AssetRef<Sprite> icon;
    AssetRef<Sprite> iconL;
  };
  struct Origin : Look {
    ENGINE_RECORD(Origin)
    GamepadControl gamepadOrigin = GamepadControl::None;
  };
  struct MetaOrigin : Look {
    ENGINE_RECORD(MetaOrigin)
    MetaControlType metaControlType = MetaControlType::None;
  };

  // Loaded when first asked for.
  static const InputOriginSettings& Instance();
  // Throws DataError for a control that is listed twice. Loading runs it.
  void Init() const;

  static InputOriginInfo GetKeyboardInputOriginInfo(KeyCode key);
  static GamepadStyle InputDeviceStyleToGamepadStyle(GamepadDeviceStyle style);
  std::optional<InputOriginInfo> TryGetGamepadOriginInfo(GamepadStyle style, GamepadControl control,
                                                         int sign = 0) const;
  std::optional<InputOriginInfo> TryGetGamepadOriginInfo(GamepadDeviceStyle style, GamepadControl control,
                                                         int sign = 0) const;
  std::optional<InputOriginInfo> TryGetMetaOriginInfo(MetaControlType type) const;
  bool IsRoundSprite(const Sprite* sprite) const;
  // No icon is a platform overlay's glyph, to be drawn differently.
  static bool IsSteamIcon(const Sprite* /*sprite*/) { return false; }

  std::vector<Origin> xboxSettings;
  std::vector<Origin> psSettings;
  std::vector<Origin> nsSettings;
  std::vector<Origin> commonSettings;  // Analog0 and Button0 stand for every raw analog and button.
  std::vector<MetaOrigin> metaSettings;
  std::vector<AssetRef<Sprite>> roundSprites;
};

namespace KeyCodeExtension {
std::string GetSimpleName(KeyCode key);
std::string GetIconName(KeyCode key);
// Null for a key that is shown by its name on a blank cap.
const Sprite* GetSprite(KeyCode key);
constexpr bool IsValidToBindCmd(KeyCode key) { return IsKeyboardKeyCode(key) || IsMouseKeyCode(key); }
}  // namespace KeyCodeExtension

}  // namespace game
