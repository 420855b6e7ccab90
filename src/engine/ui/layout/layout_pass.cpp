/*
 * Flattens the active rectangles under a root into a list with parents ahead of their children,
 * then settles x completely before y, so that a height can follow from a width already assigned.
 * Each axis is measured backwards through the list, children first, and arranged forwards, parents
 * first. Reports wait until both axes are done.
 */
#include "engine/ui/layout/layout_pass.h"

#include "engine/core/log.h"

namespace engine {
namespace {

// One size as the components of an object state it between them.
class StatedSize {
 public:
  // The higher priority replaces, an equal one keeps the larger value. Offers of 5 and 8 at
  // priority 0, then 3 at priority 1, end at 3.
  void Offer(float value, int priority) {
    if (value < 0 || priority < bestPriority) return;
    best = priority > bestPriority ? value : std::max(best, value);
    bestPriority = priority;
  }
  float Or(float fallback) const { return bestPriority == kIntMin ? fallback : best; }

 private:
  float best = 0;
  int bestPriority = kIntMin;
};

// A part may switch others on or off.
void EachPart(const UIRect& rect, auto visit) {
  // The size is read again each round, because a visit that changes the list could leave iterators
  // dangling.
  for (size_t i = 0; i < rect.Parts().size(); ++i) visit(*rect.Parts()[i]);
}

}  // namespace

void LayoutPass::Run(UIRect& root) {
  rects.clear();
  Gather(root.GetTransform(), nullptr);
  for (const int axis : {kAxisX, kAxisY}) {
    for (size_t i = rects.size(); i-- > 0;) Measure(*rects[i], axis);
    for (UIRect* rect : rects) Arrange(*rect, axis);
  }
  for (UIRect* rect : rects) Guarded("UI layout", [rect] { Report(*rect); });
}

void LayoutPass::Gather(const Transform& node, UIRect* parent) {
  UIRect* rect = node.GetComponent<UIRect>();
  if (rect) {
    rect->activeChildren.clear();
    rects.push_back(rect);
    if (parent) parent->activeChildren.push_back(rect);
  }
  for (const Transform* child : node.Children()) {
    if (child->Object().ActiveSelf()) Gather(*child, rect);
  }
}

void LayoutPass::Measure(UIRect& rect, int axis) {
  StatedSize minimum, preferred, flexible;
  EachPart(rect, [&](UIComponent& part) {
    const LayoutSizes sizes = part.Measure(axis);
    minimum.Offer(sizes.minimum, part.LayoutPriority());
    preferred.Offer(sizes.preferred, part.LayoutPriority());
    flexible.Offer(sizes.flexible, part.LayoutPriority());
  });
  // An object that states nothing asks for the size that it was given by hand.
  float& own = rect.designedSize[axis];
  // The first measurement remembers sizeDelta, so that a size which a group assigns later is not
  // taken for the object's own wish. SetSizeDelta puts -1 back.
  if (own < 0) own = std::max(rect.sizeDelta[axis], 0.f);
  const float least = minimum.Or(0);
  // A minimum of 40 with a preferred size of 30 gives 40 for both.
  rect.measured[axis] = {least, std::max(least, preferred.Or(own)), flexible.Or(0)};
}

void LayoutPass::Arrange(UIRect& rect, int axis) {
  EachPart(rect, [axis](UIComponent& part) { part.FitSelf(axis); });
  EachPart(rect, [axis](UIComponent& part) { part.ArrangeChildren(axis); });
}

void LayoutPass::Report(UIRect& rect) {
  rect.Sync();
  if (rect.parts.empty()) return;
  const Vec2 size = rect.Size();
  if (std::exchange(rect.reportedSize, size) != size)
    EachPart(rect, [](UIComponent& part) { part.OnRectResized(); });
  EachPart(rect, [](UIComponent& part) { part.OnLaidOut(); });
}

}  // namespace engine
