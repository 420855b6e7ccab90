#pragma once

#include "engine/platform/gamepad.h"
#include "game/prelude.h"

namespace game {

// What a profile file holds, in the file's order.
struct CustomInputDeviceProfileSerialization {
  std::string Name;
  GamepadDeviceStyle deviceStyle = GamepadDeviceStyle::Unknown;
  std::vector<GamepadControlMapping> ButtonMappings;
  std::vector<GamepadControlMapping> AnalogMappings;
};

// The player's own profile for a pad that the system does not know. It is edited in passes, and stored as a
// JSON file named after the pad.
class CustomInputDeviceProfile : public GamepadProfile {
 public:
  void Init(std::string deviceName, GamepadDeviceStyle deviceStyle);
  void SetStyle(GamepadDeviceStyle deviceStyle) { style = deviceStyle; }

  // A manual pass starts from the present mappings, a step-by-step one from none.
  void BeginMapping(bool isManual);
  // `source` is a raw button with sign 0, or a raw analog with the sign of the half that moved.
  void AddMapping(GamepadControl target, GamepadControl source, int sign);
  void AddAnalogMapping(const GamepadControlMapping& mapping);
  void EndMapping();

  std::string SerializeToString() const;
  // Throws DataError for a damaged text.
  void DeserializeFromString(std::string_view json);

  // The working lists of the open pass.
  std::vector<GamepadControlMapping> tempMappings;
  std::vector<GamepadControlMapping> tempAnalogMappings;
};

}  // namespace game
