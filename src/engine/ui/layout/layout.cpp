#include "engine/ui/layout/layout.h"

#include "engine/reflect/type.h"

namespace engine {

ENGINE_DESCRIBE(Padding) { ENGINE_FIELDS(left, top, right, bottom); }

ENGINE_DESCRIBE(LayoutElement) {
  type.Base<UIComponent>();
  ENGINE_FIELDS(minimum, preferred, flexible, ignoreLayout);
}

ENGINE_DESCRIBE(LayoutGroup) {
  type.Base<UIComponent>();
  ENGINE_FIELDS(padding, alignment);
}

const std::vector<UIRect*>& LayoutGroup::Items() {
  items.clear();
  for (UIRect* child : GetRect().ActiveChildren()) {
    if (std::ranges::none_of(child->Parts(), &UIComponent::IgnoresLayout)) items.push_back(child);
  }
  return items;
}

float LayoutGroup::Lean(int axis) const {
  const Vec2 point = AlignmentPoint(alignment);
  return axis == kAxisX ? point.x : 1 - point.y;
}

ENGINE_DESCRIBE(LineLayout) {
  type.Base<LayoutGroup>();
  ENGINE_FIELDS(spacing, stretch);
}
ENGINE_DESCRIBE(RowLayout) { type.Base<LineLayout>(); }
ENGINE_DESCRIBE(ColumnLayout) { type.Base<LineLayout>(); }

LayoutSizes LineLayout::MeasureAlong() {
  const int axis = MainAxis();
  const auto& line = Items();
  const float fixed = padding.Total(axis) + spacing * std::max(static_cast<float>(line.size()) - 1, 0.f);
  LayoutSizes total{fixed, fixed, 0};
  for (const UIRect* item : line) {
    total.minimum += item->Measured(axis).minimum;
    total.preferred += item->Measured(axis).preferred;
    total.flexible += item->Measured(axis).flexible;
  }
  return total;
}

LayoutSizes LineLayout::Measure(int axis) {
  LayoutSizes total{0, 0, 0};
  if (axis == MainAxis()) {
    total = MeasureAlong();
  } else {
    for (const UIRect* item : Items()) {
      total.minimum = std::max(total.minimum, item->Measured(axis).minimum);
      total.preferred = std::max(total.preferred, item->Measured(axis).preferred);
    }
    total.minimum += padding.Total(axis);
    total.preferred += padding.Total(axis);
  }
  // A flexible child shares out the room of its own line; it does not make the line itself grow.
  return {total.minimum, total.preferred, -1};
}

void LineLayout::ArrangeChildren(int axis) {
  if (axis == MainAxis()) {
    ArrangeAlong();
  } else {
    ArrangeAcross(axis);
  }
}

void LineLayout::ArrangeAlong() {
  const int axis = MainAxis();
  const LayoutSizes total = MeasureAlong();
  const float room = GetRect().Size()[axis];
  const float towardsPreferred = InverseLerp(total.minimum, total.preferred, room);
  const float spare = std::max(room - total.preferred, 0.f);
  const float share = total.flexible > 0 ? spare / total.flexible : 0;

  float inset = padding.Leading(axis) + (total.flexible > 0 ? 0 : spare * Lean(axis));
  for (UIRect* item : Items()) {
    const LayoutSizes& sizes = item->Measured(axis);
    const float length = Lerp(sizes.minimum, sizes.preferred, towardsPreferred) + sizes.flexible * share;
    item->Place(axis, inset, length);
    inset += length + spacing;
  }
}

void LineLayout::ArrangeAcross(int axis) {
  const float room = GetRect().Size()[axis] - padding.Total(axis);
  for (UIRect* item : Items()) {
    const LayoutSizes& sizes = item->Measured(axis);
    const float length =
        Clamp(room, sizes.minimum, stretch || sizes.flexible > 0 ? kFloatMax : sizes.preferred);
    item->Place(axis, padding.Leading(axis) + (room - length) * Lean(axis), length);
  }
}

ENGINE_DESCRIBE(GridLayout) {
  type.Base<LayoutGroup>();
  ENGINE_FIELDS(cellSize, spacing, columns);
}

int GridLayout::ColumnCount() const {
  if (columns > 0) return columns;
  const float room = GetRect().Size().x - padding.Total(kAxisX) + spacing.x;
  return std::max(FloorToInt(room / std::max(cellSize.x + spacing.x, 1.f) + 0.001f), 1);
}

float GridLayout::Span(int axis, int cells) const {
  return cells > 0 ? static_cast<float>(cells) * (cellSize[axis] + spacing[axis]) - spacing[axis] : 0;
}

LayoutSizes GridLayout::Measure(int axis) {
  const int count = static_cast<int>(Items().size());
  const int cells = axis == kAxisX ? std::max(columns, 1) : (count + ColumnCount() - 1) / ColumnCount();
  const float length = Span(axis, cells) + padding.Total(axis);
  return {length, length, -1};
}

void GridLayout::ArrangeChildren(int axis) {
  const auto& cells = Items();
  const int count = static_cast<int>(cells.size());
  const int perRow = ColumnCount();
  const int used = axis == kAxisX ? std::min(count, perRow) : (count + perRow - 1) / perRow;
  const float spare = GetRect().Size()[axis] - padding.Total(axis) - Span(axis, used);
  const float start = padding.Leading(axis) + spare * Lean(axis);
  for (int i = 0; i < count; ++i) {
    const auto step = static_cast<float>(axis == kAxisX ? i % perRow : i / perRow);
    cells[i]->Place(axis, start + step * (cellSize[axis] + spacing[axis]), cellSize[axis]);
  }
}

ENGINE_DESCRIBE(ContentFitter) {
  type.Base<UIComponent>();
  ENGINE_FIELDS(width, height);
}

void ContentFitter::FitSelf(int axis) {
  if (axis == kAxisX ? width : height) GetRect().SetSize(axis, GetRect().Measured(axis).preferred);
}

ENGINE_DESCRIBE(AspectFitter) {
  type.Base<UIComponent>();
  ENGINE_FIELDS(mode, ratio);
}

void AspectFitter::FitSelf(int) {
  UIRect& rect = GetRect();
  if (!(ratio > 0)) return;
  float width = mode == AspectMode::HeightControlsWidth ? rect.Size().y * ratio : rect.Size().x;
  if (const UIRect* parent = mode >= AspectMode::FitInParent ? rect.ParentRect() : nullptr) {
    const Vec2 room = parent->Size();
    width =
        mode == AspectMode::FitInParent ? std::min(room.x, room.y * ratio) : std::max(room.x, room.y * ratio);
  }
  if (mode != AspectMode::WidthControlsHeight) rect.SetSize(kAxisX, width);
  if (mode != AspectMode::HeightControlsWidth) rect.SetSize(kAxisY, width / ratio);
}

}  // namespace engine
