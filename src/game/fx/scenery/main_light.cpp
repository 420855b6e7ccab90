/*
 * Remembers the light created last as the shared instance, and fits its size and colours to the
 * light setting on LoadSettings. OnCreate has to come first, since it records the scale that
 * LoadSettings multiplies.
 */
#include "game/fx/scenery/main_light.h"

#include "engine/reflect/type.h"
#include "engine/render/lighting.h"
#include "engine/render/sprite_renderer.h"
#include "game/data/settings/light_setting.h"
#include "game/foundation/game_functions.h"

namespace game {
namespace {

Ref<MainLight> current;

}  // namespace

ENGINE_DESCRIBE(MainLight) { type.Base<Component>(); }

MainLight* MainLight::Instance() { return current; }

void MainLight::OnCreate() {
  current = this;
  authoredScale = GetTransform().LocalScale();
}

void MainLight::LoadSettings() {
  const LightSetting& setting = GameFunctions::GetLightSetting();
  // Multiplying the authored scale, not the present one, keeps repeated loads from adding up: a
  // size of 2 loaded twice still doubles it once.
  GetTransform().SetLocalScale(authoredScale * setting.mainLightSize);
  for (Light* light : GetComponentsInChildren<Light>()) light->color = setting.mainLight;
  for (SpriteRenderer* sprite : GetComponentsInChildren<SpriteRenderer>()) sprite->color = setting.mainLight;
}

}  // namespace game
