/*
 * Works out a rectangle's size and local position from its anchors, pivot, offset and size delta,
 * and writes the position to the Transform. The setters that change size, anchors or pivot first
 * adopt any move made on the Transform, then change their fields, then drive the rectangle and
 * those below it. Sizes are not stored but computed up through the parents as far as anchors
 * stretch. UI components enlist with their object's rectangle while they are enabled.
 */
#include "engine/ui/ui_rect.h"

#include "engine/reflect/type.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout/layout_pass.h"

namespace engine {
namespace {

// The box around `local` after it has gone through `map`.
Bounds MapBounds(const Bounds& local, auto map) {
  // All four corners go through the map, since under a rotation any of them may be the outermost.
  Bounds mapped{map(local.Min()), {}};
  mapped.Encapsulate(map(local.Max()));
  mapped.Encapsulate(map(Vec2(local.Min().x, local.Max().y)));
  mapped.Encapsulate(map(Vec2(local.Max().x, local.Min().y)));
  return mapped;
}

}  // namespace

ENGINE_DESCRIBE(UIRect) {
  type.Base<Component>();
  // The anchors do not remember which dock set them, so this reads as None, which ApplyDock
  // ignores when it is written back.
  type.Property("dock", [](UIRect&) { return Dock::None; }, &UIRect::ApplyDock);
  ENGINE_FIELDS(anchorMin, anchorMax, pivot);
  type.Field("position", &UIRect::anchoredPosition);
  type.Field("size", &UIRect::sizeDelta);
  // Fills the parent but for margins: left, top, right, bottom.
  type.Property(
      "inset", [](UIRect&) { return std::optional<Vec4>(); },
      [](UIRect& rect, std::optional<Vec4> inset) {
        if (!inset) return;
        rect.ApplyDock(Dock::Fill);
        // Fill has put the pivot in the middle. Margins of 10, 20, 30 and 40 give a size delta of
        // (-40, -60) and a position of (-10, 10).
        rect.sizeDelta = -Vec2(inset->x + inset->z, inset->y + inset->w);
        rect.anchoredPosition = Vec2(inset->x - inset->z, inset->w - inset->y) * 0.5f;
      });
}

UIRect& UIRect::Of(SceneObject& object) { return object.GetOrAddComponent<UIRect>(); }

UIRect& UIRect::Of(const Component& component) { return Of(component.Object()); }

void UIRect::OnCreate() { Sync(); }

// Changes only the fields; SetDock drives the Transforms afterwards.
void UIRect::ApplyDock(Dock place) {
  const auto step = [place](Dock first) { return static_cast<int>(place) - static_cast<int>(first); };
  const auto half = [](int count) { return static_cast<float>(count) * 0.5f; };
  if (place == Dock::None) return;
  if (place < Dock::Fill) {
    // The first nine docks form a grid of three columns, read from the top left. Right is step 5:
    // column 2 gives x = 1, row 1 gives y = 0.5.
    anchorMin = anchorMax = {half(step(Dock::TopLeft) % 3), 1 - half(step(Dock::TopLeft) / 3)};
  } else {
    anchorMin = Vec2(0);
    anchorMax = Vec2(1);
    if (place >= Dock::LeftBand) {
      // Narrows the full span to a line on one axis: RightBand is step 2, so both x anchors become
      // 1 while y still runs from 0 to 1.
      anchorMin.x = anchorMax.x = half(step(Dock::LeftBand));
    } else if (place >= Dock::TopBand) {
      anchorMin.y = anchorMax.y = 1 - half(step(Dock::TopBand));
    }
  }
  pivot = (anchorMin + anchorMax) * 0.5f;
}

void UIRect::SetDock(Dock place) {
  AdoptMove();
  ApplyDock(place);
  DriveTree();
}

void UIRect::Stretch() {
  SetDock(Dock::Fill);
  // Docking leaves the size delta and position as they were, so they are zeroed here.
  SetOffsets(Vec2(0), Vec2(0));
}

void UIRect::SetAnchors(Vec2 min, Vec2 max) {
  AdoptMove();
  if (anchorMin == min && anchorMax == max) return;
  anchorMin = min;
  anchorMax = max;
  DriveTree();
}

void UIRect::SetPivot(Vec2 point) {
  AdoptMove();
  if (std::exchange(pivot, point) != point) DriveTree();
}

Vec2 UIRect::AnchoredPosition() {
  AdoptMove();
  return anchoredPosition;
}

void UIRect::SetAnchoredPosition(Vec2 point) {
  // No move is adopted first, because the new position replaces it. Children need no driving:
  // their positions are local and the size is unchanged.
  anchoredPosition = point;
  Drive();
}

void UIRect::SetSizeDelta(Vec2 delta) {
  for (const int axis : {kAxisX, kAxisY}) {
    // A size set from outside becomes the new designed size at the next measurement. Place goes
    // through Resize instead, which keeps the old one.
    if (delta[axis] != sizeDelta[axis]) designedSize[axis] = -1;
  }
  Resize(delta);
}

void UIRect::Resize(Vec2 delta) {
  AdoptMove();
  if (std::exchange(sizeDelta, delta) != delta) DriveTree();
}

Vec2 UIRect::OffsetMin() { return AnchoredPosition() - sizeDelta * pivot; }

Vec2 UIRect::OffsetMax() { return OffsetMin() + sizeDelta; }

void UIRect::SetOffsets(Vec2 min, Vec2 max) {
  // The size goes first, since the position is computed from the new sizeDelta.
  SetSizeDelta(max - min);
  SetAnchoredPosition(min + sizeDelta * pivot);
}

Vec2 UIRect::Size() const {
  const UIRect* parent = anchorMin == anchorMax ? nullptr : ParentRect();
  // In a parent 200 wide, anchors at 0.25 and 0.75 with a delta of 20 give 120. Equal anchors need
  // no parent, which ends the recursion early.
  return parent ? sizeDelta + parent->Size() * (anchorMax - anchorMin) : sizeDelta;
}

void UIRect::SetSize(int axis, float length) {
  Vec2 delta = sizeDelta;
  // Takes off what the anchors contribute: if they span 100, a length of 150 needs a delta of 50.
  delta[axis] = length - (Size() - sizeDelta)[axis];
  SetSizeDelta(delta);
}

void UIRect::Place(int axis, float inset, float length) {
  Vec2 min = anchorMin;
  Vec2 max = anchorMax;
  // The origin is at the bottom, so the top edge is anchor 1 and the inset below counts downwards.
  min[axis] = max[axis] = axis == kAxisX ? 0 : 1;
  SetAnchors(min, max);
  Vec2 delta = sizeDelta;
  delta[axis] = length;
  Resize(delta);
  Vec2 point = anchoredPosition;
  // An inset of 10 and a length of 50 with a centred pivot give 35 on x and -35 on y.
  point[axis] = axis == kAxisX ? inset + length * pivot.x : -inset - length * (1 - pivot.y);
  SetAnchoredPosition(point);
}

Bounds UIRect::LocalBounds() const {
  const Vec2 size = Size();
  return {(Vec2(0.5f) - pivot) * size, size * 0.5f};
}

Bounds UIRect::WorldBounds() {
  Sync();
  return MapBounds(LocalBounds(), [this](Vec2 point) { return GetTransform().TransformPoint(point); });
}

Bounds UIRect::BoundsIn(UIRect& other) {
  other.Sync();
  // This boxes the screen box, not the rectangle itself, so the result can be larger than a tight
  // fit when either is rotated.
  return MapBounds(WorldBounds(), [&](Vec2 point) { return other.ScreenToLocal(point); });
}

Vec2 UIRect::ScreenToLocal(Vec2 point) { return GetTransform().InverseTransformPoint(point); }

UIRect* UIRect::ParentRect() const {
  const Transform* parent = GetTransform().Parent();
  return parent ? parent->GetComponent<UIRect>() : nullptr;
}

Canvas* UIRect::GetCanvas() const { return GetComponentInParent<Canvas>(/*includeInactive=*/true); }

void UIRect::RebuildLayout() { LayoutPass().Run(*this); }

Vec2 UIRect::AnchorPoint() const {
  const UIRect* parent = ParentRect();
  // Local positions count from the parent's pivot. In a parent 200 wide with a centred pivot,
  // anchors at 1 give x = 100.
  return parent ? (anchorMin + (anchorMax - anchorMin) * pivot - parent->pivot) * parent->Size() : Vec2(0);
}

void UIRect::AdoptMove() {
  const Vec2 actual = GetTransform().LocalPosition2D();
  // Nothing is adopted before the first Drive, so a new rectangle's fields win over the
  // Transform's initial position.
  if (!driven || *driven == actual) return;
  const bool sameParent = drivenParent == GetTransform().Parent();
  // Under the same parent the difference is added. After a change of parent the old anchor point
  // means nothing, so the offset is derived anew from where the object now is. A position that is
  // not finite is left out, and the next Drive overwrites it.
  if (IsFinite(actual))
    anchoredPosition = sameParent ? anchoredPosition + actual - *driven : actual - AnchorPoint();
  // Recorded even when no Drive follows, as in AnchoredPosition, so that the same move is not
  // added twice.
  driven = actual;
  drivenParent = GetTransform().Parent();
}

void UIRect::Drive() {
  Transform& transform = GetTransform();
  driven = AnchorPoint() + anchoredPosition;
  drivenParent = transform.Parent();
  if (transform.LocalPosition2D() != *driven) transform.SetLocalPosition(*driven);
}

void UIRect::DriveTree() {
  Sync();
  for (const Transform* child : GetTransform().Children()) {
    if (UIRect* rect = child->GetComponent<UIRect>()) rect->DriveTree();
  }
}

void UIRect::Sync() {
  AdoptMove();
  Drive();
}

ENGINE_DESCRIBE(UIComponent) { type.Base<Component>(); }

UIRect& UIComponent::GetRect() const {
  if (!rect) rect = &UIRect::Of(*this);
  return *rect;
}

void UIComponent::OnEnable() {
  GetRect().parts.push_back(this);
  // No real size matches this, so the next layout calls OnRectResized and the newly enabled part
  // learns the size.
  rect->reportedSize = Vec2(-1);
}

void UIComponent::OnDisable() {
  if (rect) std::erase(rect->parts, this);
}

}  // namespace engine
