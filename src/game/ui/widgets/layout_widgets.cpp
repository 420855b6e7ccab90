/*
 * Components that size and place the children of UI containers, each working on its own. They
 * tighten the spacing of a row, wrap a child in margins, spread children over a width, or fit a
 * background to other rectangles. The wrapper and the spreading container place their children
 * entirely in the pass for the x axis.
 */
#include "game/ui/widgets/layout_widgets.h"

#include "engine/reflect/type.h"

namespace game {

ENGINE_DESCRIBE(FlexibleLayout) {
  type.Base<Component>();
  ENGINE_FIELDS(defaultSpacing, elementSize, groupMaxSize);
}

void FlexibleLayout::OnCreate() {
  horizontalLayoutGroup = GetComponent<RowLayout>();
  verticalLayoutGroup = GetComponent<ColumnLayout>();
  isX = static_cast<bool>(horizontalLayoutGroup);
}

void FlexibleLayout::UpdateSpacing(int itemCount) {
  if (!isX) return;
  RowLayout* row = horizontalLayoutGroup.Get();
  if (!row) return;
  // Set first, so that a row of one or no items keeps the default and the division below never
  // meets zero.
  row->spacing = static_cast<float>(defaultSpacing);
  if (itemCount < 2) return;
  const float spare = static_cast<float>(groupMaxSize - itemCount * elementSize) - row->padding.Total(kAxisX);
  // With elements of 100, a limit of 500, a default of 20 and no padding, 4 items keep 20, 5 get 0
  // and 6 get -20, which makes them overlap.
  row->spacing = std::min(row->spacing, spare / static_cast<float>(itemCount - 1));
}

ENGINE_DESCRIBE(ContentWrapper) {
  type.Base<UIComponent>();
  ENGINE_FIELDS(left, right, top, down, requireMinWidth, requireMinHeight, child);
}

UIRect* ContentWrapper::Child() const {
  if (child) return child;
  const Transform* first = GetTransform().Child(0);
  return first ? first->GetComponent<UIRect>() : nullptr;
}

LayoutSizes ContentWrapper::Measure(int axis) {
  // A missing child or a negative preferred size counts as 0, which leaves the margins or the
  // required minimum.
  const float inner = Child() ? std::max(Child()->Measured(axis).preferred, 0.f) : 0;
  const float length = axis == kAxisX ? std::max(left + right + inner, requireMinWidth)
                                      : std::max(top + down + inner, requireMinHeight);
  return {length, length, 0};
}

void ContentWrapper::ArrangeChildren(int axis) {
  if (axis != kAxisX || !Child()) return;
  Child()->SetAnchors(Vec2(0), Vec2(1));
  // Offsets count from the parent's corners, so the right and top margins are negative to point
  // inward.
  Child()->SetOffsets({left, down}, {-right, -top});
}

ENGINE_DESCRIBE(HorizontalContainer) {
  type.Base<UIComponent>();
  ENGINE_FIELDS(left, right, minSpace);
}

void HorizontalContainer::ArrangeChildren(int axis) {
  const auto& children = GetRect().ActiveChildren();
  const float width = GetRect().Size().x;
  if (axis != kAxisX || children.empty() || width <= 0) return;
  float sum = 0;
  for (const UIRect* each : children) sum += each->Measured(kAxisX).preferred;

  const auto gaps = static_cast<float>(children.size() - 1);
  // A single child has no gap to divide by; -1 is below a minSpace of 0 or more, so the child gets
  // centred.
  float gap = gaps == 0 ? -1 : (width - sum - left - right) / gaps;
  float x = left;
  if (gap < minSpace) {
    gap = minSpace;
    // Too tight a row ignores the margins and spills evenly: three children of 100 in 300 with a
    // minSpace of 10 start at -10.
    x = (width - sum - gap * gaps) / 2;
  }
  for (UIRect* each : children) {
    const float own = each->Measured(kAxisX).preferred;
    // The child's middle as a share of the width, hence the check for a positive width above.
    const Vec2 anchor((x + own / 2) / width, 0.5f);
    each->SetAnchors(anchor, anchor);
    x += own + gap;
  }
}

ENGINE_DESCRIBE(PlaceHolderLayoutGroup) { type.Base<LayoutGroup>(); }

ENGINE_DESCRIBE(VerticalLayoutBgUpdater) {
  type.Base<UIComponent>();
  ENGINE_FIELDS(parent, topAnchor, topAnchorToTop, topOffset, bottomAnchor, bottomAnchorToBottom,
                bottomOffset);
}

void VerticalLayoutBgUpdater::OnStart() {
  if (!parent) parent = GetRect().ParentRect();
  FollowAnchors();
}

void VerticalLayoutBgUpdater::FollowAnchors() {
  UIRect* frame = parent.Get();
  if (!frame) return;
  const auto edge = [frame](UIRect& anchor, bool isTop) {
    const Bounds box = anchor.BoundsIn(*frame);
    return isTop ? box.Max().y : box.Min().y;
  };
  // A side without an anchor keeps its present offset.
  Vec2 min = GetRect().OffsetMin();
  Vec2 max = GetRect().OffsetMax();
  if (topAnchor) max.y = frame->LocalBounds().Max().y - edge(*topAnchor, topAnchorToTop) + topOffset;
  if (bottomAnchor)
    min.y = edge(*bottomAnchor, !bottomAnchorToBottom) - frame->LocalBounds().Min().y + bottomOffset;
  GetRect().SetOffsets(min, max);
}

}  // namespace game
