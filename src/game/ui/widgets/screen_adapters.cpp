/*
 * Adapts the interface and the world's picture to the shape of the screen. The rectangle
 * components turn the safe area into anchors, offsets or a reference resolution whenever their
 * layout changes, and they guard against the changes they cause themselves. The camera component
 * polls the screen size each frame instead and publishes its viewport to the shaders. The last two
 * components merely switch objects on or off at start.
 */
#include "game/ui/widgets/screen_adapters.h"

#include "engine/reflect/type.h"
#include "engine/render/batch.h"
#include "engine/ui/canvas.h"
#include "game/foundation/common_functions.h"
#include "game/ui/show.h"

namespace game {
namespace {

// A shape this close to a limit counts as allowed, so small rounding differences do not trim the
// rectangle.
constexpr float kRatioTolerance = 0.01f;

bool HasArea(Vec2 size) { return size.x > 0 && size.y > 0; }

Vec2 ScreenSize() { return Graphics::ScreenSize(); }

// The safe area as shares of the screen; none while either has no size.
std::optional<Rect> SafeShare() {
  const Rect safe = CommonFunctions::GetScreenSafeArea();
  if (!HasArea(ScreenSize()) || !HasArea(safe.Size())) return std::nullopt;
  // On a screen 2400 wide, a safe area from 120 to 2400 becomes the share from 0.05 to 1.
  return Rect::FromMinMax(safe.Min() / ScreenSize(), safe.Max() / ScreenSize());
}

// A root canvas's rectangle is the screen's, which the canvas itself sets.
void FitToSafeArea(UIRect& rect, const Rect& share) {
  if (rect.ParentRect()) rect.SetAnchors(share.Min(), share.Max());
}

}  // namespace

ENGINE_DESCRIBE(CanvasScalerExtendSafeArea) {
  type.Base<UIComponent>();
  ENGINE_FIELDS(targetRes);
}

void CanvasScalerExtendSafeArea::OnRectResized() {
  auto* scaler = GetComponent<CanvasScaler>();
  const std::optional<Rect> safe = SafeShare();
  if (!scaler || !safe) return;
  FitToSafeArea(GetRect(), *safe);
  for (const int axis : {kAxisX, kAxisY}) {
    // The canvas covers the whole screen, so its resolution has to exceed the target by the unsafe
    // share. For a target of 1920 and a safe share of 0.9, 1920 / 0.9 is rounded up to 2134.
    if (targetRes[axis] >= 1)
      scaler->referenceResolution[axis] = std::ceil(static_cast<float>(targetRes[axis]) / safe->Size()[axis]);
  }
}

ENGINE_DESCRIBE(ExtendSafeArea) {
  type.Base<UIComponent>();
  ENGINE_FIELDS(extendTo);
}

void ExtendSafeArea::OnRectResized() {
  // World scale turns screen pixels into the rectangle's own units; at zero there is no such
  // conversion, and the divisions below would fail.
  const float scale = GetTransform().WorldScale().x;
  if (isAdapting || extendTo == None || scale == 0) return;
  // The offsets set here change the size again.
  isAdapting = true;
  const Rect safe = CommonFunctions::GetScreenSafeArea();
  // Offsets count from the parent's edges, so reaching outwards is negative at the minimum side
  // and positive at the maximum side. With a safe area starting at x = 120 and a scale of 1.5, the
  // left offset is -80.
  const Vec2 before = -safe.Min() / scale;
  const Vec2 after = (ScreenSize() - safe.Max()) / scale;
  const Vec2 min = GetRect().OffsetMin();
  const Vec2 max = GetRect().OffsetMax();
  // A side whose flag is not set keeps the offset it has.
  GetRect().SetOffsets({extendTo & Left ? before.x : min.x, extendTo & Down ? before.y : min.y},
                       {extendTo & Right ? after.x : max.x, extendTo & Up ? after.y : max.y});
  isAdapting = false;
}

ENGINE_DESCRIBE(LongScreenAdapter) {
  type.Base<UIComponent>();
  ENGINE_FIELDS(CheckSafeArea, CheckRatio, RatioMinX, RatioMinY, RatioMaxX, RatioMaxY);
}

void LongScreenAdapter::Adapt() {
  // Setting the anchors can lay the rectangle out again and lead back here.
  if (_adapting) return;
  _adapting = true;
  if (CheckSafeArea) {
    if (const std::optional<Rect> safe = SafeShare()) FitToSafeArea(GetRect(), *safe);
  }
  if (CheckRatio && RatioMinY != 0) {
    // Without the safe area the limit starts from the whole parent, not from the anchors cut last
    // time, so the rectangle can widen again. With it, the step above has just renewed the
    // anchors.
    const Rect anchors =
        CheckSafeArea ? Rect::FromMinMax(GetRect().AnchorMin(), GetRect().AnchorMax()) : Rect{0, 0, 1, 1};
    if (const std::optional<Rect> limited = LimitRatio(anchors))
      GetRect().SetAnchors(limited->Min(), limited->Max());
  }
  _adapting = false;
}

// Cuts the excess equally from both ends of one axis, as a share of the parent. In a 2400 x 1080
// parent with full anchors and a 16:9 limit, the allowed width is 1920, so cut.x is 480 / 2400 / 2
// = 0.1 and the anchors run from 0.1 to 0.9. A shape within the limits comes back unchanged.
std::optional<Rect> LongScreenAdapter::LimitRatio(const Rect& anchors) const {
  const Vec2 parent = GetRect().ParentRect() ? GetRect().ParentRect()->Size() : Vec2(0);
  const Vec2 size = parent * anchors.Size();
  if (!HasArea(size)) return std::nullopt;
  const float narrowest = RatioMinX / RatioMinY;
  const float widest = RatioMaxX / RatioMaxY;
  Vec2 cut(0);
  if (size.x / size.y < narrowest - kRatioTolerance) {
    cut.y = (size.y - size.x / narrowest) / parent.y / 2;
  } else if (size.x / size.y > widest + kRatioTolerance) {
    cut.x = (size.x - size.y * widest) / parent.x / 2;
  }
  return Rect::FromMinMax(anchors.Min() + cut, anchors.Max() - cut);
}

ENGINE_DESCRIBE(CameraAdapter) {
  type.Base<Component>();
  ENGINE_FIELDS(targetAspectX, targetAspectY);
}

void CameraAdapter::OnFrame() {
  if (!HasArea(ScreenSize()) || !HasArea({targetAspectX, targetAspectY})) return;
  const Vec2i screen = Graphics::ScreenSize();
  // The view is worked out again only when the screen size changes; a new target aspect alone does
  // not trigger it.
  if (screen == Vec2i(ScreenSizeX, ScreenSizeY)) return;
  ScreenSizeX = screen.x;
  ScreenSizeY = screen.y;
  // Above 1 the screen is wider than the target. For 2400 x 1080 against 16:9 the ratio is 1.25,
  // so the view is 0.8 wide and starts at x = 0.1. Below 1 the height shrinks instead.
  const float ratio = ScreenSize().x / ScreenSize().y / (targetAspectX / targetAspectY);
  view = Rect::FromCenter(Vec2(0.5f), ratio < 1 ? Vec2(1, ratio) : Vec2(1 / ratio, 1));
  ShaderGlobals::SetVector("_CameraViewport", {view.x, view.y, view.width, view.height});
}

void CameraAdapter::DrawOverlay(Batch& batch) {
  const Vec2 screen = ScreenSize();
  // The view is centred, so one bar size serves both ends. When it fills the screen, the bars have
  // no height.
  const Vec2 bar = view.x > 0 ? Vec2(view.x * screen.x, screen.y) : Vec2(screen.x, view.y * screen.y);
  batch.SetMaterial(nullptr);
  batch.AddSprite(Sprite::White(), Vec2(0), bar, Color::Black());
  batch.AddSprite(Sprite::White(), screen - bar, screen, Color::Black());
}

ENGINE_DESCRIBE(PlatformObjects) {
  type.Base<Component>();
  ENGINE_FIELDS(showOnPC, showOnMobile, initWhenCreated);
}

void PlatformObjects::OnCreate() {
  // Without the flag, the objects stay as the scene has them until someone calls Init.
  if (initWhenCreated) Init();
}

void PlatformObjects::Init() {
  if (std::exchange(inited, true)) return;
  // Showing comes before hiding, so an object in both lists ends up hidden.
  for (SceneObject* object : GetShowObjects()) Show(object, true);
  for (SceneObject* object : GetHideObjects()) Show(object, false);
}

const std::vector<Ref<SceneObject>>& PlatformObjects::GetShowObjects() const {
  return CommonFunctions::IsIOSorAndroid() ? showOnMobile : showOnPC;
}

const std::vector<Ref<SceneObject>>& PlatformObjects::GetHideObjects() const {
  return CommonFunctions::IsIOSorAndroid() ? showOnPC : showOnMobile;
}

ENGINE_DESCRIBE(HideOnBuild) { type.Base<Component>(); }

void HideOnBuild::OnCreate() { Object().SetActive(false); }

}  // namespace game
