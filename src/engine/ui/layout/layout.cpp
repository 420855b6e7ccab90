/*
 * Measures and places the children of rows, columns and grids, and lets an object fit its own size
 * to its content or to an aspect ratio. Each axis is handled separately. Groups add up the sizes
 * already measured for their children, then divide the length their own rectangle has on that
 * axis, so children must be measured before their group and the group sized before it arranges
 * them. Insets are counted from the left or the top.
 */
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
    // One component that ignores layout is enough to leave the whole child out.
    if (std::ranges::none_of(child->Parts(), &UIComponent::IgnoresLayout)) items.push_back(child);
  }
  return items;
}

float LayoutGroup::Lean(int axis) const {
  const Vec2 point = AlignmentPoint(alignment);
  // Alignment points count upwards but insets count from the top, so y is turned round: the top
  // gives 0.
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
  // Gaps lie only between items: a total padding of 10 and a spacing of 5 make 20 for three items.
  // Without items the count of gaps is held at 0 instead of -1.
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
    // Across the line the items lie side by side, so the largest one decides and spacing plays no
    // part.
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
  // Between the two totals, items grow in step: with a minimum of 100, a preferred size of 200 and
  // a room of 150, each gets half of its own difference. Padding and spacing are in both totals,
  // so they cancel out and the items fill the room exactly.
  const float towardsPreferred = InverseLerp(total.minimum, total.preferred, room);
  const float spare = std::max(room - total.preferred, 0.f);
  // A spare length of 60 over a total flexibility of 3 gives an item 20 for each unit of its own.
  const float share = total.flexible > 0 ? spare / total.flexible : 0;

  // Flexible items use up the spare room, so alignment shifts the line only when there are none.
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
  ENGINE_FIELDS(cellSize, spacing, columns, rows, startCorner, startAxis);
}

int GridLayout::FitAlong(int axis) const {
  // A row has one gap fewer than cells, so one more spacing makes the division come out even: a
  // room of 320 with cells of 100 and gaps of 10 gives 330 / 110 = 3.
  const float room = GetRect().Size()[axis] - padding.Total(axis) + spacing[axis];
  // The small addend keeps a cell that fits exactly from being lost to rounding. At least one cell
  // is returned, however little room there is.
  return std::max(FloorToInt(room / std::max(cellSize[axis] + spacing[axis], 1.f) + 0.001f), 1);
}

Vec2i GridLayout::CellCounts() {
  const int count = static_cast<int>(Items().size());
  // Division rounded up: 7 items in lines of 3 need 3 lines, and no items need none.
  const auto across = [&](int along) { return along > 0 ? (count + along - 1) / along : 0; };
  // A set column count wins over a row count.
  if (columns > 0) return {columns, across(columns)};
  if (rows > 0) return {across(rows), rows};
  if (startAxis == GridAxis::Horizontal) {
    const int perRow = FitAlong(kAxisX);
    return {perRow, across(perRow)};
  }
  const int perColumn = FitAlong(kAxisY);
  return {across(perColumn), perColumn};
}

float GridLayout::Span(int axis, int cells) const {
  // The counterpart of FitAlong: 3 cells of 100 with gaps of 10 span 320. No cells span 0, not a
  // negative gap.
  return cells > 0 ? static_cast<float>(cells) * (cellSize[axis] + spacing[axis]) - spacing[axis] : 0;
}

LayoutSizes GridLayout::Measure(int axis) {
  int cells = 0;
  if (axis == kAxisX) {
    // A grid that wraps by its width asks for no more than one column of room.
    const bool wrapsByWidth = columns <= 0 && rows <= 0 && startAxis == GridAxis::Horizontal;
    cells = wrapsByWidth ? 1 : CellCounts().x;
  } else {
    // When the grid wraps by its width, this count comes from the rectangle's present width, which
    // therefore has to be final before the height is measured.
    cells = CellCounts().y;
  }
  const float length = Span(axis, cells) + padding.Total(axis);
  return {length, length, -1};
}

void GridLayout::ArrangeChildren(int axis) {
  const auto& cells = Items();
  const int count = static_cast<int>(cells.size());
  // CellCounts calls Items again and refills the vector behind `cells`; the reference still holds,
  // with the same children in it.
  const Vec2i counts = CellCounts();
  // Has to make the same choice as CellCounts, or items would be numbered along the wrong axis.
  const bool byRows = columns > 0 || (rows <= 0 && startAxis == GridAxis::Horizontal);
  // The lines actually used: a single short line is as long as its items.
  const Vec2i used =
      byRows ? Vec2i(std::min(count, counts.x), counts.y) : Vec2i(counts.x, std::min(count, counts.y));
  const float spare = GetRect().Size()[axis] - padding.Total(axis) - Span(axis, used[axis]);
  const float start = padding.Leading(axis) + spare * Lean(axis);
  const bool flipped = axis == kAxisX
                           ? (startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight)
                           : (startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight);
  for (int i = 0; i < count; ++i) {
    // With 3 columns, item 4 lands in column 1 of row 1, counting from 0.
    const Vec2i place = byRows ? Vec2i(i % std::max(counts.x, 1), i / std::max(counts.x, 1))
                               : Vec2i(i / std::max(counts.y, 1), i % std::max(counts.y, 1));
    // Mirrors within the lines in use, not the full count: with 3 in use, the first item goes to
    // step 2.
    const int step = flipped ? used[axis] - 1 - place[axis] : place[axis];
    cells[i]->Place(axis, start + static_cast<float>(step) * (cellSize[axis] + spacing[axis]),
                    cellSize[axis]);
  }
}

ENGINE_DESCRIBE(ContentFitter) {
  type.Base<UIComponent>();
  ENGINE_FIELDS(width, height);
}

void ContentFitter::FitSelf(int axis) {
  // Takes the object's own measured size, so measuring this axis must come first.
  if (axis == kAxisX ? width : height) GetRect().SetSize(axis, GetRect().Measured(axis).preferred);
}

ENGINE_DESCRIBE(AspectFitter) {
  type.Base<UIComponent>();
  ENGINE_FIELDS(mode, ratio);
}

void AspectFitter::FitSelf(int) {
  UIRect& rect = GetRect();
  // Written this way round to turn away NaN as well as zero and negative ratios, before the
  // division below.
  if (!(ratio > 0)) return;
  float width = mode == AspectMode::HeightControlsWidth ? rect.Size().y * ratio : rect.Size().x;
  // Relies on the two parent modes being last in the enum. Without a parent, the object keeps its
  // width and only the height follows.
  if (const UIRect* parent = mode >= AspectMode::FitInParent ? rect.ParentRect() : nullptr) {
    const Vec2 room = parent->Size();
    // In a parent of 200 by 100 with a ratio of 1.5, fitting gives 150 by 100 and covering gives
    // 200 by about 133.
    width =
        mode == AspectMode::FitInParent ? std::min(room.x, room.y * ratio) : std::max(room.x, room.y * ratio);
  }
  // The side that controls the other is never written, so it keeps the size set elsewhere.
  if (mode != AspectMode::WidthControlsHeight) rect.SetSize(kAxisX, width);
  if (mode != AspectMode::HeightControlsWidth) rect.SetSize(kAxisY, width / ratio);
}

}  // namespace engine
