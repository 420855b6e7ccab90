/*
 * Sizes a tree of layout elements in two steps: measuring gathers sizes from the children upwards,
 * arranging hands out rectangles downwards. A preferred size of zero or more is fixed; a negative
 * one is a weight for sharing the free space. Both dimensions must be measured before arranging,
 * widths first, because a flex group wraps its elements into rows by their widths while it
 * measures its height.
 */
#include "game/devtools/inspector/layout_measure.h"

namespace game::MyGUILayout {

const char* AxisName(LayoutGroup::Axis axis) {
  switch (axis) {
    case LayoutGroup::Axis::Horizontal: return "Horizontal";
    case LayoutGroup::Axis::Vertical: return "Vertical";
    default: return "None";
  }
}

// `measure` and `ownMeasure` point to one object, so what the group writes through the second is
// read through the first.
LayoutGroup::LayoutGroup(Axis axis, std::optional<std::string> name, float space)
    : LayoutElement(nullptr, std::move(name)), axis(axis), space(space) {
  ownMeasure = std::make_shared<LayoutMeasure>();
  measure = ownMeasure;
  elements.reserve(8);
}

// `elements` holds plain pointers in layout order and `owned` keeps the elements alive. They are
// separate because a group may also list elements it does not own, as flex rows do.
LayoutElement& LayoutGroup::Add(std::unique_ptr<LayoutElement> element) {
  elements.push_back(element.get());
  owned.push_back(std::move(element));
  return *elements.back();
}

// A fixed child counts with its preferred size in both bounds. One flexible child makes the whole
// group flexible: fixed 100, flexible with minimum 20 and fixed 50 add 170 to `min` and leave
// `prefer` at -1.
void AppendGroupAxialDimension(float& min, float& max, float& prefer, float childMin, float childMax,
                               float childPrefer) {
  if (childPrefer < 0) {
    min += childMin;
    max += childMax;
    prefer = -1;
    return;
  }
  min += childPrefer;
  max += childPrefer;
  if (prefer != -1) prefer += childPrefer;
}

// Across the axis the bounds narrow to the largest minimum and smallest maximum, and the largest
// fixed preference wins. False means that two fixed preferences differed, as 20 and 30 do.
bool AppendGroupSideDimension(float& min, float& max, float& prefer, float childMin, float childMax,
                              float childPrefer) {
  min = std::max(min, childMin);
  max = std::min(max, childMax);
  if (childPrefer < 0) return true;
  if (prefer < 0) {
    prefer = childPrefer;
    return true;
  }
  if (prefer == childPrefer) return true;
  prefer = std::max(prefer, childPrefer);
  return false;
}

void LayoutGroup::MeasureDimension(bool horizontal, float sideGivenSize) {
  const bool along = horizontal == (axis == Axis::Horizontal);
  float margins = horizontal ? paddingLeft + paddingRight : paddingTop + paddingBottom;
  float min = 0, max = LayoutMeasure::kUnbounded, prefer = along ? 0.f : -1.f;
  for (LayoutElement* child : elements) {
    child->MeasureDimension(horizontal, sideGivenSize);
    const LayoutMeasure& m = child->Measure();
    const float childMin = m.GetMinValue(horizontal), childMax = m.GetMaxValue(horizontal),
                childPrefer = m.GetPreferValue(horizontal);
    if (along) {
      AppendGroupAxialDimension(min, max, prefer, childMin, childMax, childPrefer);
    } else {
      AppendGroupSideDimension(min, max, prefer, childMin, childMax, childPrefer);
    }
  }
  // Three children have two gaps. The test for empty keeps the unsigned count from wrapping below
  // zero.
  if (along && !elements.empty()) margins += space * static_cast<float>(elements.size() - 1);
  // Margins widen a fixed preference only. A negative one is a weight: adding 10 to -1 would turn
  // it into a fixed 9.
  LayoutMeasure& own = *ownMeasure;
  (horizontal ? own.minWidth : own.minHeight) = min + margins;
  (horizontal ? own.maxWidth : own.maxHeight) = max + margins;
  (horizontal ? own.preferWidth : own.preferHeight) = prefer >= 0 ? prefer + margins : prefer;
}

// With 300 to fill, no padding or gaps, one child fixed at 100 and two of weight 1, each share is
// 100. If the first is capped at 50, the second gets the remaining 150.
void LayoutGroup::ArrangeSubElements(Rect given) {
  rect = given;
  const bool alongX = axis == Axis::Horizontal;
  const size_t count = elements.size();
  float fixed = (alongX ? paddingLeft + paddingRight : paddingTop + paddingBottom) +
                space * static_cast<float>(count > 0 ? count - 1 : 0);
  float weights = 0;
  for (const LayoutElement* child : elements) {
    const float prefer = child->Measure().GetPreferValue(alongX);
    prefer >= 0 ? fixed += prefer : weights += -prefer;
  }
  // Negative when the fixed children do not fit; flexible children with a minimum of zero or more
  // then get that minimum.
  const float free = (alongX ? given.width : given.height) - fixed;
  // One correction: children whose share crosses a bound keep the bound, the others share what is left.
  float remaining = free, remainingWeight = weights;
  for (const LayoutElement* child : elements) {
    const LayoutMeasure& m = child->Measure();
    const float prefer = m.GetPreferValue(alongX);
    if (prefer >= 0) continue;
    const float share = free * (-prefer / weights);
    if (share > m.GetMaxValue(alongX)) {
      remaining -= m.GetMaxValue(alongX);
      remainingWeight -= -prefer;
    } else if (share < m.GetMinValue(alongX)) {
      remaining -= m.GetMinValue(alongX);
      remainingWeight -= -prefer;
    }
  }
  const Rect content{given.x + paddingLeft, given.y + paddingTop, given.width - paddingLeft - paddingRight,
                     given.height - paddingTop - paddingBottom};
  float cursor = alongX ? content.x : content.y;
  for (LayoutElement* child : elements) {
    const LayoutMeasure& m = child->Measure();
    const float prefer = m.GetPreferValue(alongX);
    float size = prefer;
    if (prefer < 0) {
      // Must repeat the tests of the pass above exactly, since `remaining` already leaves out the
      // children bounded there.
      const float share = free * (-prefer / weights);
      if (share > m.GetMaxValue(alongX)) {
        size = m.GetMaxValue(alongX);
      } else if (share < m.GetMinValue(alongX)) {
        size = m.GetMinValue(alongX);
      } else {
        size = remaining * (-prefer / remainingWeight);
      }
    }
    Rect place = content;
    if (alongX) {
      place.x = cursor;
      place.width = size;
    } else {
      place.y = cursor;
      place.height = size;
    }
    child->ArrangeSubElements(place);
    cursor += size + space;
  }
}

void FlexLayoutGroup::MeasureDimension(bool horizontal, float sideGivenSize) {
  LayoutMeasure& own = OwnMeasure();
  if (horizontal) {
    if (elements.empty()) {
      own.minWidth = 0;
      return;
    }
    own.minWidth = elements.front()->Measure().minWidth;
    float flexible = 0, all = 0;
    bool anyFlexible = false;
    for (const LayoutElement* element : elements) {
      const float prefer = element->Measure().preferWidth;
      all += prefer;
      if (prefer <= 0) {
        anyFlexible = true;
        flexible += prefer;
      }
    }
    own.preferWidth = anyFlexible ? flexible : all;
    return;
  }
  if (!rowsGroup) rowsGroup = std::make_unique<LayoutGroup>(Axis::Vertical, std::nullopt, 2);
  // The rows depend on the width, so they are rebuilt at each height measurement. Their own widths
  // need no measuring: arranging gives each row the full width.
  AllocateElements(sideGivenSize, *rowsGroup);
  rowsGroup->MeasureDimension(false, sideGivenSize);
  own.minHeight = rowsGroup->Measure().minHeight;
  own.maxHeight = rowsGroup->Measure().maxHeight;
  own.preferHeight = rowsGroup->Measure().preferHeight;
}

void FlexLayoutGroup::AllocateElements(float width, LayoutGroup& rows) {
  rows.ClearElements();
  if (elements.empty()) return;
  const std::string prefix = name.value_or("") + ".rows.";
  std::vector<LayoutElement*> row;
  float rowWidth = 0;
  const auto close = [&] {
    auto group =
        std::make_unique<LayoutGroup>(Axis::Horizontal, prefix + std::to_string(rows.elements.size()), 3);
    // Assigned directly and not through Add, so the row only refers to the elements and the flex
    // group keeps them.
    group->elements = std::move(row);
    rows.Add(std::move(group));
    row.clear();
    rowWidth = 0;
  };
  for (LayoutElement* element : elements) {
    const LayoutMeasure& m = element->Measure();
    const float elementWidth = m.preferWidth > 0 ? m.preferWidth : m.minWidth;
    const float widened = row.empty() ? elementWidth : rowWidth + 11 + elementWidth;
    // An element wider than the whole width still gets a row of its own, since an empty row is
    // never closed. At width 200, 120 followed by 100 makes two rows.
    if (!row.empty() && widened > width) {
      close();
      rowWidth = elementWidth;
    } else {
      rowWidth = widened;
    }
    row.push_back(element);
  }
  close();
}

// Uses the rows of the last height measurement without wrapping again; before the first one, only
// the rectangle is stored.
void FlexLayoutGroup::ArrangeSubElements(Rect given) {
  rect = given;
  if (rowsGroup) rowsGroup->ArrangeSubElements(given);
}

}  // namespace game::MyGUILayout
