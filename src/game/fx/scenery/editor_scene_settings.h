#pragma once

namespace game {

// Applies the developer's switches for light and blood to the shaders.
class EditorSceneSettings {
 public:
  static void UpdateLightSettings();
};

}  // namespace game
