#pragma once

#include "engine/text/text_layout.h"
#include "engine/ui/ui_rect.h"

namespace engine {

struct Padding {
  ENGINE_RECORD(Padding)

  float Leading(int axis) const { return axis == kAxisX ? left : top; }
  float Total(int axis) const { return axis == kAxisX ? left + right : top + bottom; }

  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
};

// States an object's layout sizes, over those of its graphic or group. A negative value states nothing.
class LayoutElement final : public UIComponent {
  ENGINE_CLASS(LayoutElement)

  LayoutSizes Measure(int axis) override { return {minimum[axis], preferred[axis], flexible[axis]}; }
  int LayoutPriority() const override { return 1; }
  bool IgnoresLayout() const override { return ignoreLayout; }

  Vec2 minimum{-1};
  Vec2 preferred{-1};
  Vec2 flexible{-1};
  bool ignoreLayout = false;
};

// The base of components that place their children.
class LayoutGroup : public UIComponent {
  ENGINE_CLASS(LayoutGroup)

  Padding padding;
  Alignment alignment = Alignment::TopLeft;

 protected:
  // The active children that do not ignore layout; good until the next call.
  const std::vector<UIRect*>& Items();
  // How far along an axis the items are pushed when there is room: 0 to the left or top, 1 to the other end.
  float Lean(int axis) const;

 private:
  std::vector<UIRect*> items;
};

// Puts its children one after another. Each gets its minimum, then its preferred size as far as there is
// room, then a share of the rest by its flexible size. A child that states no size keeps the one it has.
class LineLayout : public LayoutGroup {
  ENGINE_CLASS(LineLayout)

  LayoutSizes Measure(int axis) override;
  void ArrangeChildren(int axis) override;

  float spacing = 0;
  bool stretch = false;  // children span the whole line crosswise

 protected:
  virtual int MainAxis() const { return kAxisX; }

 private:
  LayoutSizes MeasureAlong();
  void ArrangeAlong();
  void ArrangeAcross(int axis);
};

class RowLayout final : public LineLayout {
  ENGINE_CLASS(RowLayout)
};

class ColumnLayout final : public LineLayout {
  ENGINE_CLASS(ColumnLayout)

 protected:
  int MainAxis() const override { return kAxisY; }
};

ENGINE_ENUM(GridCorner, UpperLeft, UpperRight, LowerLeft, LowerRight);
ENGINE_ENUM(GridAxis, Horizontal, Vertical);

// Fills lines of equal cells from a corner: rows from the top left, unless told otherwise.
class GridLayout final : public LayoutGroup {
  ENGINE_CLASS(GridLayout)

  LayoutSizes Measure(int axis) override;
  void ArrangeChildren(int axis) override;

  Vec2 cellSize{100};
  Vec2 spacing{0};
  // At most one of the two is set; with neither, as many cells as fit go along the start axis.
  int columns = 0;
  int rows = 0;
  GridCorner startCorner = GridCorner::UpperLeft;
  GridAxis startAxis = GridAxis::Horizontal;

  // The columns and rows that the items take.
  Vec2i CellCounts();

 private:
  int FitAlong(int axis) const;
  float Span(int axis, int cells) const;
};

// Sizes its object to the preferred size of its content.
class ContentFitter final : public UIComponent {
  ENGINE_CLASS(ContentFitter)

  void FitSelf(int axis) override;

  bool width = false;
  bool height = false;
};

ENGINE_ENUM(AspectMode, WidthControlsHeight, HeightControlsWidth, FitInParent, CoverParent);

// Keeps its object's width at `ratio` times its height.
class AspectFitter final : public UIComponent {
  ENGINE_CLASS(AspectFitter)

  void FitSelf(int axis) override;

  AspectMode mode = AspectMode::FitInParent;
  float ratio = 1;
};

}  // namespace engine
