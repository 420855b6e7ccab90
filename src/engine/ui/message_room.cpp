/*
 * Carries a message's row between the screen and a rectangle's space, and keeps the function that
 * names the current row. Both conversions sync the rectangle first, since they read its Transform.
 */
#include "engine/ui/message_room.h"

#include <algorithm>

#include "engine/scene/transform.h"
#include "engine/ui/ui_rect.h"

namespace engine {
namespace {

std::function<std::optional<MessageRoom>()>& Finder() {
  static std::function<std::optional<MessageRoom>()> finder;
  return finder;
}

template <class Map>
MessageRoom Mapped(const MessageRoom& room, const Map& map) {
  // A mapping that mirrors x swaps the two ends, so left and right are sorted again below.
  const Vec2 from = map(Vec2{room.left, room.edge}), to = map(Vec2{room.right, room.edge});
  return {.left = std::min(from.x, to.x),
          .right = std::max(from.x, to.x),
          .middle = map(Vec2{room.middle, room.edge}).x,
          .edge = from.y,
          .hangs = room.hangs};
}

}  // namespace

MessageRoom MessageRoom::In(UIRect& space) const {
  space.Sync();
  return Mapped(*this, [&space](Vec2 point) { return space.ScreenToLocal(point); });
}

MessageRoom MessageRoom::OnScreen(UIRect& space) const {
  space.Sync();
  return Mapped(*this, [&space](Vec2 point) { return space.GetTransform().TransformPoint(point); });
}

float MessageRoom::MiddleFor(float width) const {
  const float half = width / 2;
  // In a room from 0 to 100 with its middle at 90, a width of 40 gives 80. A width of 120 does not
  // fit: both bounds become 60, and the message overhangs on the right.
  return std::clamp(middle, left + half, std::max(left + half, right - half));
}

std::optional<MessageRoom> MessageRoom::Now() { return Finder() ? Finder()() : std::nullopt; }

void MessageRoom::SetFinder(std::function<std::optional<MessageRoom>()> finder) {
  Finder() = std::move(finder);
}

}  // namespace engine
