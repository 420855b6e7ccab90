/*
 * Fits the enabled canvases to the screen, lays them out, draws them and finds what lies under the
 * pointer. UISystem updates the UI events in one stage and in the Layout stage fits each canvas
 * before laying it out, so that layout works with the current size. DrawOverlay and HitTest share
 * the walk in EachGraphic, which hands fading, pointer blocking and clipping down the tree; hits
 * therefore come in drawing order.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/reflect/type.h"
#include "engine/render/batch.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/graphics/painter.h"
#include "engine/ui/layout/layout_pass.h"
#include "engine/ui/ui_events.h"

namespace engine {
namespace {

std::vector<Canvas*> canvases;

// What the groups and masks above an object make of it.
struct Inherited {
  float alpha = 1;
  bool blocksPointer = true;
  std::optional<Rect> clip;  // screen pixels
};

Rect Overlap(const std::optional<Rect>& outer, const Bounds& inner) {
  const Vec2 min = outer ? glm::max(outer->Min(), inner.Min()) : inner.Min();
  const Vec2 max = outer ? glm::min(outer->Max(), inner.Max()) : inner.Max();
  // Rectangles that don't meet give an empty one instead of a negative size: 0 to 100 against 150
  // to 200 gives 150 to 150.
  return Rect::FromMinMax(min, glm::max(min, max));
}

// Visits the enabled graphics of a tree in the order in which they are drawn.
template <class Visit>
void EachGraphic(const Transform& node, Inherited state, const Visit& visit) {
  if (UIRect* rect = node.GetComponent<UIRect>()) {
    bool clips = false;
    // Groups are gathered before any graphic is visited, so a group also affects graphics on its
    // own object, whatever their order. Alphas multiply: 0.5 within 0.5 shows 0.25.
    for (UIComponent* part : rect->Parts()) {
      clips = clips || typeid(*part) == typeid(ClipMask);
      if (typeid(*part) != typeid(CanvasGroup)) continue;
      const auto& group = static_cast<const CanvasGroup&>(*part);
      state.alpha *= group.alpha;
      state.blocksPointer = state.blocksPointer && group.blocksPointer;
    }
    for (UIComponent* part : rect->Parts()) {
      if (auto* graphic = dynamic_cast<Graphic*>(part)) visit(*graphic, state);
    }
    // Comes after the object's own graphics, so a mask clips its descendants but not itself. The
    // state is passed by value, which keeps it from siblings.
    if (clips) state.clip = Overlap(state.clip, rect->WorldBounds());
  }
  for (const Transform* child : node.Children()) {
    if (child->Object().ActiveSelf()) EachGraphic(*child, state, visit);
  }
}

// Delivers the pointer before the frame's hooks, and lays the canvases out after them.
class UISystem final : public System {
 public:
  void Run(Stage stage) override {
    if (stage == Stage::UiEvents) UIEvents::Update();
    if (stage != Stage::Layout) return;
    for (size_t i = 0; i < Canvas::All().size(); ++i) {
      Canvas& canvas = *Canvas::All()[i];
      canvas.FitScreen();
      layout.Run(canvas.GetRect());
    }
  }

 private:
  LayoutPass layout;
};

}  // namespace

ENGINE_SYSTEM(UISystem, 40);

ENGINE_DESCRIBE(Canvas) {
  type.Base<UIComponent>();
  ENGINE_FIELDS(sortingOrder);
}

ENGINE_DESCRIBE(CanvasScaler) {
  type.Base<Component>();
  ENGINE_FIELDS(referenceResolution, screenMatchMode, matchWidthOrHeight);
}

float CanvasScaler::ScaleFor(Vec2 pixels) const {
  // The lower bound of 1 keeps a zero resolution from dividing by zero.
  const Vec2 ratio = pixels / glm::max(referenceResolution, Vec2(1));
  if (screenMatchMode == ScreenMatchMode::Expand) return std::min(ratio.x, ratio.y);
  const float match = std::clamp(matchWidthOrHeight, 0.f, 1.f);
  // Ratios of 1 and 4 at a match of 0.5 give 2, their geometric mean, where a plain blend would
  // give 2.5.
  return std::exp2(std::lerp(std::log2(ratio.x), std::log2(ratio.y), match));
}

ENGINE_DESCRIBE(CanvasGroup) {
  type.Base<UIComponent>();
  ENGINE_FIELDS(alpha, interactable, blocksPointer);
}

ENGINE_DESCRIBE(ClipMask) { type.Base<UIComponent>(); }

const std::vector<Canvas*>& Canvas::All() {
  // sortingOrder is a public field that can change at any time, so the order is checked on each
  // read. The stable sort keeps canvases of equal order as they were.
  if (!std::ranges::is_sorted(canvases, {}, &Canvas::sortingOrder)) {
    std::ranges::stable_sort(canvases, {}, &Canvas::sortingOrder);
  }
  return canvases;
}

void Canvas::OnEnable() {
  UIComponent::OnEnable();
  canvases.push_back(this);
  Graphics::AddOverlay(*this);
  FitScreen();
}

void Canvas::OnDisable() {
  UIComponent::OnDisable();
  std::erase(canvases, this);
  Graphics::RemoveOverlay(*this);
}

void Canvas::FitScreen() {
  // A window without a size keeps the last good one, so the scale does not fall to zero and the
  // division below holds.
  if (const Vec2i screen = Graphics::ScreenSize(); screen.x > 0 && screen.y > 0) pixelSize = screen;
  const auto* scaler = GetComponent<CanvasScaler>();
  scaleFactor = scaler ? scaler->ScaleFor(pixelSize) : 1;
  if (GetTransform().LocalScale().x != scaleFactor) GetTransform().SetLocalScale(Vec3(scaleFactor));
  UIRect& rect = GetRect();
  rect.SetSizeDelta(pixelSize / scaleFactor);
  // The position is in screen pixels, outside the canvas's own scale. On a screen of 3840 by 2160
  // at scale 2, the size is 1920 by 1080 units and a centred pivot goes to (1920, 1080).
  rect.SetAnchoredPosition(pixelSize * rect.Pivot());
}

void Canvas::HitTest(Vec2 point, std::vector<SceneObject*>& hits) const {
  EachGraphic(GetTransform(), {}, [&](Graphic& graphic, const Inherited& state) {
    // Alpha plays no part, so a fully faded graphic still takes the pointer unless blocking is
    // off.
    if (!graphic.blocksPointer || !state.blocksPointer || (state.clip && !state.clip->Contains(point)))
      return;
    UIRect& rect = graphic.GetRect();
    // Tested in the graphic's own space, so rotation and scale are accounted for, while the clip
    // above is in screen pixels.
    if (rect.LocalBounds().Contains(rect.ScreenToLocal(point))) hits.push_back(&graphic.Object());
  });
}

void Canvas::DrawOverlay(Batch& batch) {
  batch.SetMaterial(nullptr);
  EachGraphic(GetTransform(), {}, [&](Graphic& graphic, const Inherited& state) {
    Color color = graphic.ShownColor();
    color.a *= state.alpha;
    const float scale = std::abs(graphic.GetTransform().WorldScale().y);
    // Written as a negation so that NaN is skipped as well as zero; the division below needs a
    // positive scale.
    if (color.a <= 0 || !(scale > 0)) return;
    batch.SetClip(state.clip);
    batch.BeginPiece(&graphic);
    batch.SetTransform(graphic.GetTransform().WorldMatrix());
    // At a scale of 2 the painter gets 0.5, the length of one screen pixel in the graphic's units.
    Painter painter(batch, color, 1 / scale);
    graphic.Paint(painter);
  });
  // Clip and transform stay set in the batch, so they are reset for whatever is drawn next.
  batch.SetClip(std::nullopt);
  batch.ResetTransform();
}

}  // namespace engine
