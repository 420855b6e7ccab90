/*
 * Sets the shader keywords for light and blood to the opposite of their "disable" switches; a
 * changed switch needs another call.
 */
#include "game/fx/scenery/editor_scene_settings.h"

#include "engine/render/material.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/prelude.h"

namespace game {

void EditorSceneSettings::UpdateLightSettings() {
  ShaderGlobals::SetKeyword("LIGHT2D_ON", !DebugSettings::Instance().disableShadowAndLight);
  ShaderGlobals::SetKeyword("BLOOD_ON", !DebugSettings::Instance().disableBlood);
}

}  // namespace game
