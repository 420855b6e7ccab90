// The UI is a tree of scene objects under a Canvas. Each has a UIRect, which places it relative to its parent
// and drives its Transform; world space under a canvas is screen pixels, with the origin bottom left.
//
// Every frame the active tree is laid out in four passes (measure x, arrange x, measure y, arrange y) and
// drawn in tree order. There are no dirty flags to forget: write a field, and the next picture shows it.
#pragma once

#include "engine/scene/scene_object.h"

namespace engine {

class Canvas;
class UIComponent;

// A place in the parent, which sets anchors and pivot together. The bands and Fill stretch with the parent.
ENGINE_ENUM(Dock, None, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight, Fill,
            TopBand, MiddleBand, BottomBand, LeftBand, CenterBand, RightBand);

// Indices of a Vec2, for layout code that treats both axes alike.
inline constexpr int kAxisX = 0;
inline constexpr int kAxisY = 1;

// What something asks of a layout along one axis. A negative value states nothing.
struct LayoutSizes {
  float minimum = -1;
  float preferred = -1;
  float flexible = -1;
};

// The rectangle of a UI object. Moving its Transform by hand moves the rectangle too.
class UIRect final : public Component {
  ENGINE_CLASS(UIRect)

  // The object's rectangle, added when it has none.
  static UIRect& Of(SceneObject& object);
  static UIRect& Of(const Component& component);

  Vec2 AnchorMin() const { return anchorMin; }
  Vec2 AnchorMax() const { return anchorMax; }
  Vec2 Pivot() const { return pivot; }
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 point);
  void SetDock(Dock place);
  // Covers the parent exactly.
  void Stretch();

  // From the anchors to the pivot.
  Vec2 AnchoredPosition();
  void SetAnchoredPosition(Vec2 point);
  // How much larger the rectangle is than the span of its anchors.
  Vec2 SizeDelta() const { return sizeDelta; }
  void SetSizeDelta(Vec2 delta);
  // From the lower anchor to the lower left corner, and from the upper anchor to the upper right corner.
  Vec2 OffsetMin();
  Vec2 OffsetMax();
  void SetOffsets(Vec2 min, Vec2 max);

  Vec2 Size() const;
  void SetSize(int axis, float length);
  // Puts the rectangle `inset` from the parent's left or top edge.
  void Place(int axis, float inset, float length);

  // Around the pivot, in the object's own space.
  Bounds LocalBounds() const;
  // In screen pixels.
  Bounds WorldBounds();
  // The box around this rectangle in the space of another.
  Bounds BoundsIn(UIRect& other);
  Vec2 ScreenToLocal(Vec2 point);

  UIRect* ParentRect() const;
  Canvas* GetCanvas() const;

  // Lays out this rectangle and all below it now, for code that must read the result in the same frame.
  void RebuildLayout();
  // What the last layout measured; never negative.
  const LayoutSizes& Measured(int axis) const { return measured[axis]; }
  // The rectangles of the active children, in order. Good only during a layout.
  const std::vector<UIRect*>& ActiveChildren() const { return activeChildren; }
  // The enabled UI components of this object.
  const std::vector<UIComponent*>& Parts() const { return parts; }

  // Brings the Transform up to date, taking over any move that was made on it.
  void Sync();

 protected:
  void OnCreate() override;

 private:
  friend class UIComponent;
  friend class LayoutPass;

  void ApplyDock(Dock place);
  void Resize(Vec2 delta);
  void AdoptMove();
  void Drive();
  void DriveTree();
  Vec2 AnchorPoint() const;

  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0};
  Vec2 sizeDelta{0};

  std::optional<Vec2> driven;  // the local position last given to the Transform
  Ref<Transform> drivenParent;
  Vec2 designedSize{-1};  // the size before any group changed it
  Vec2 reportedSize{-1};
  LayoutSizes measured[2];
  std::vector<UIRect*> activeChildren;
  std::vector<UIComponent*> parts;
};

// A component of a UI object, which may take part in layout. Overrides of OnEnable and OnDisable call these.
class UIComponent : public Component {
  ENGINE_CLASS(UIComponent)

  UIRect& GetRect() const;

  // The sizes this component asks for; the children have been measured.
  virtual LayoutSizes Measure(int /*axis*/) { return {}; }
  // Of two components that state a size, the higher priority wins; else the larger size.
  virtual int LayoutPriority() const { return 0; }
  // Parent groups leave the object where it is.
  virtual bool IgnoresLayout() const { return false; }
  // Sizes the object itself, before its children are arranged.
  virtual void FitSelf(int /*axis*/) {}
  virtual void ArrangeChildren(int /*axis*/) {}
  // Runs after the layout of a frame in which the rectangle's size changed.
  virtual void OnRectResized() {}
  // Runs after every layout.
  virtual void OnLaidOut() {}

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  mutable Ref<UIRect> rect;
};

}  // namespace engine
