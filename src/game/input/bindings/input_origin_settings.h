#pragma once

#include "engine/core/ordered_map.h"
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
  // Builds the look-ups from the lists. Throws DataError for a control that is listed twice. Loading runs it.
  void Init();

  static InputOriginInfo GetKeyboardInputOriginInfo(KeyCode key);
  static GamepadStyle InputDeviceStyleToGamepadStyle(GamepadDeviceStyle style);
  std::optional<InputOriginInfo> TryGetGamepadOriginInfo(GamepadStyle style, GamepadControl control,
                                                         int sign = 0) const;
  std::optional<InputOriginInfo> TryGetGamepadOriginInfo(GamepadDeviceStyle style, GamepadControl control,
                                                         int sign = 0) const;
  std::optional<InputOriginInfo> TryGetMetaOriginInfo(MetaControlType type) const;
  bool IsRoundSprite(const Sprite* sprite) const;
  // Glyphs of a store's overlay would be drawn by the overlay itself; this game ships none.
  static bool IsSteamIcon(const Sprite* /*sprite*/) { return false; }

  std::vector<Origin> xboxSettings;
  std::vector<Origin> psSettings;
  std::vector<Origin> nsSettings;
  std::vector<Origin> commonSettings;  // Analog0 and Button0 stand for every raw analog and button.
  std::vector<MetaOrigin> metaSettings;
  std::vector<AssetRef<Sprite>> roundSprites;

  OrderedMap<GamepadControl, Origin> xboxOriginsDict;
  OrderedMap<GamepadControl, Origin> psOriginsDict;
  OrderedMap<GamepadControl, Origin> nsOriginsDict;
  OrderedMap<GamepadControl, Origin> commonOriginsDict;
  OrderedMap<MetaControlType, MetaOrigin> metaOriginsDict;
  OrderedSet<std::string> roundSpriteSet;  // by their addresses
};

// A designer's table of the buttons of some families of pads, each with its handle, name and icon. Nothing
// reads it in play.
class GamepadIconSetting final : public Asset {
  ENGINE_CLASS(GamepadIconSetting)

  struct GamepadButtonIcon {
    ENGINE_RECORD(GamepadButtonIcon)
    GamepadControl target = GamepadControl::None;
    std::string handle;
    std::string name;
    AssetRef<Sprite> icon;
  };

  std::vector<GamepadDeviceStyle> deviceStyles;
  std::vector<GamepadButtonIcon> list;
};

namespace KeyCodeExtension {
std::string GetSimpleName(KeyCode key);
std::string GetIconName(KeyCode key);
// Null for a key that is shown by its name on a blank cap.
const Sprite* GetSprite(KeyCode key);
// Only a key with an icon can be bound.
bool IsValidToBindCmd(KeyCode key);
}  // namespace KeyCodeExtension

}  // namespace game
