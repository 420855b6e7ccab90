// The element tree of the inspector's layout: what size each control wishes for, the groups that line their
// elements up along one axis, and the wrapping group that breaks its elements into rows. Pure geometry, so
// that a pass's tree can be measured and arranged without any GUI.
#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/maths.h"

namespace game {

using engine::Rect;

// Sizes in GUI units. A preferred size of 0 or more is fixed; a negative one is flexible, and its magnitude
// is the element's share weight (-1 is weight 1, -0.5 weight 0.5).
struct LayoutMeasure {
  static constexpr float kUnbounded = std::numeric_limits<float>::infinity();

  float minWidth = 0;
  float maxWidth = kUnbounded;
  float preferWidth = -1;
  float minHeight = 0;
  float maxHeight = kUnbounded;
  float preferHeight = -1;

  bool IsFlexibleWidth() const { return preferWidth < 0; }
  bool IsFlexibleHeight() const { return preferHeight < 0; }
  float GetMinValue(bool horizontal) const { return horizontal ? minWidth : minHeight; }
  float GetMaxValue(bool horizontal) const { return horizontal ? maxWidth : maxHeight; }
  float GetPreferValue(bool horizontal) const { return horizontal ? preferWidth : preferHeight; }

  static LayoutMeasure FixedWidth(float width) { return {.preferWidth = width}; }
  static LayoutMeasure FlexibleWidth(float min, float max) { return {.minWidth = min, .maxWidth = max}; }
  static LayoutMeasure FixedHeight(float height) { return {.preferHeight = height}; }
  static LayoutMeasure FlexibleHeight(float min, float max) { return {.minHeight = min, .maxHeight = max}; }
  static LayoutMeasure FixedSize(float width, float height) {
    return {.preferWidth = width, .preferHeight = height};
  }
};

// The same setters on a measure that exists, for chains. Bounds never make a fixed size flexible.
namespace LayoutMeasureExtension {
inline LayoutMeasure& FixedWidth(LayoutMeasure& m, float width) { return m.preferWidth = width, m; }
inline LayoutMeasure& FlexibleWidth(LayoutMeasure& m, float min, float max) {
  return m.minWidth = min, m.maxWidth = max, m;
}
inline LayoutMeasure& FixedHeight(LayoutMeasure& m, float height) { return m.preferHeight = height, m; }
inline LayoutMeasure& FlexibleHeight(LayoutMeasure& m, float min, float max) {
  return m.minHeight = min, m.maxHeight = max, m;
}
inline LayoutMeasure& FixedSize(LayoutMeasure& m, float width, float height) {
  return m.preferWidth = width, m.preferHeight = height, m;
}
}  // namespace LayoutMeasureExtension

namespace MyGUILayout {

// One recorded control. Plain elements share their measure with many others (the standard line and field),
// so measuring never writes into a plain element's measure.
class LayoutElement {
 public:
  LayoutElement(std::shared_ptr<const LayoutMeasure> measure, std::optional<std::string> name)
      : measure(std::move(measure)), name(std::move(name)) {}
  virtual ~LayoutElement() = default;

  const LayoutMeasure& Measure() const { return *measure; }
  virtual void MeasureDimension(bool /*horizontal*/, float /*sideGivenSize*/) {}
  virtual void ArrangeSubElements(Rect given) { rect = given; }
  virtual const char* ClassName() const { return "LayoutElement"; }

  Rect rect{};
  std::shared_ptr<const LayoutMeasure> measure;
  std::optional<std::string> name;
};

class LayoutGroup : public LayoutElement {
 public:
  enum class Axis { None = 0, Horizontal = 1, Vertical = 2 };

  LayoutGroup(Axis axis, std::optional<std::string> name, float space);

  void MeasureDimension(bool horizontal, float sideGivenSize) override;
  void ArrangeSubElements(Rect given) override;
  const char* ClassName() const override { return "LayoutGroup"; }

  // The group's own measure, which measuring overwrites.
  LayoutMeasure& OwnMeasure() { return *ownMeasure; }

  // Appends a child that the group owns from now on.
  LayoutElement& Add(std::unique_ptr<LayoutElement> element);
  void ClearElements() {
    elements.clear();
    owned.clear();
  }

  Axis axis;
  // In order. A wrapping group's rows list elements that the wrapping group owns.
  std::vector<LayoutElement*> elements;
  float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
  float space = 0;

 private:
  std::shared_ptr<LayoutMeasure> ownMeasure;
  std::vector<std::unique_ptr<LayoutElement>> owned;
};

const char* AxisName(LayoutGroup::Axis axis);

// Its elements wrap into rows, broken for the width given to the root's vertical measuring.
class FlexLayoutGroup final : public LayoutGroup {
 public:
  explicit FlexLayoutGroup(std::optional<std::string> name) : LayoutGroup(Axis::None, std::move(name), 0) {}

  void MeasureDimension(bool horizontal, float sideGivenSize) override;
  void ArrangeSubElements(Rect given) override;
  const char* ClassName() const override { return "FlexLayoutGroup"; }
  // Fills the rows group with horizontal groups of the elements, for that width.
  void AllocateElements(float width, LayoutGroup& rows);

  std::unique_ptr<LayoutGroup> rowsGroup;
};

// Accumulation of one child into a group's totals, along its axis and across it. The side step answers
// false when two fixed sizes differed.
void AppendGroupAxialDimension(float& min, float& max, float& prefer, float childMin, float childMax,
                               float childPrefer);
bool AppendGroupSideDimension(float& min, float& max, float& prefer, float childMin, float childMax,
                              float childPrefer);

}  // namespace MyGUILayout

}  // namespace game
