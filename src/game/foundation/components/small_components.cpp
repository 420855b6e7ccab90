/*
 * Switches an object off on platforms it is not meant for, and blinks images and sprites by
 * rewriting their colour. Both blinkers take the opacity from Flash::AlphaAt, fed with the
 * unscaled time since their OnStart, which must run first because it stores the component, its
 * colour and the start time.
 */
#include "game/foundation/components/small_components.h"

#include "engine/reflect/type.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/graphics/image.h"
#include "game/foundation/helpers/scene_helpers.h"

namespace game {

ENGINE_DESCRIBE(HideOnPlatform) {
  type.Base<Component>();
  type.Field("hidePlatform", &HideOnPlatform::hidePlatform);
}

void HideOnPlatform::OnCreate() {
  const bool isPhone = CommonFunctions::IsIOSorAndroid();
  // None matches neither branch, so such an object stays active.
  const bool hides =
      isPhone ? hidePlatform == HidePlatform::Mobile || hidePlatform == HidePlatform::MobileAndEditor
              : hidePlatform == HidePlatform::Pc || hidePlatform == HidePlatform::PcAndEditor;
  if (hides) Object().SetActive(false);
}

ENGINE_DESCRIBE(Flash) {
  type.Base<Component>();
  type.Field("flashTime", &Flash::flashTime);
  type.Field("isFade", &Flash::isFade);
  type.Field("onTime", &Flash::onTime);
}

float Flash::AlphaAt(float time) const {
  // With onTime 1 and flashTime 0.5 the period is 2: a fade gives 0.5 at 1.25, 0 at 1.5 and 0.5
  // again at 1.75.
  const float period = onTime + 2 * flashTime;
  if (!(period > 0)) return 1;
  const float t = std::fmod(time, period);
  if (t <= onTime) return 1;
  if (!isFade || !(flashTime > 0)) return 0;
  if (t <= onTime + flashTime) return 1 - (t - onTime) / flashTime;
  return (t - onTime - flashTime) / flashTime;
}

ENGINE_DESCRIBE(ImageFlash) {
  type.Base<Flash>();
  type.Field("isFlash", &ImageFlash::isFlash);
}

void ImageFlash::SetFlash(bool flash) {
  isFlash = flash;
  // Before OnStart has read the image, originColor holds no colour of its own to restore.
  if (!flash && _started && image) image->color = originColor;
}

void ImageFlash::OnStart() {
  image = GetComponent<Image>();
  if (image) color = originColor = image->color;
  startTime = Clock::UnscaledTime();
  _started = true;
}

void ImageFlash::OnFrame() {
  if (!isFlash || !image) return;
  // Scales the image's own opacity, so 0.8 at half strength shows as 0.4.
  color = originColor.WithAlpha(originColor.a * AlphaAt(Clock::UnscaledTime() - startTime));
  image->color = color;
}

ENGINE_DESCRIBE(SpriteFlash) { type.Base<Flash>(); }

void SpriteFlash::OnStart() {
  sprite = GetComponent<SpriteRenderer>();
  if (sprite) color = sprite->color;
  startTime = Clock::UnscaledTime();
}

void SpriteFlash::OnFrame() {
  if (sprite) sprite->color = color.WithAlpha(AlphaAt(Clock::UnscaledTime() - startTime));
}

ENGINE_DESCRIBE(ShowPointInEditor) {
  type.Base<Component>();
  type.Field("draw", &ShowPointInEditor::draw);
  type.Field("color", &ShowPointInEditor::color);
  type.Field("size", &ShowPointInEditor::size);
}

}  // namespace game
