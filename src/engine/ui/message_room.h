// Where a short message may stand over what shows now without covering anything the player needs: a row
// across the screen that the message stands on or hangs from. The game knows its screens and names the row;
// until it does there is none, and a message keeps to its own place.
#pragma once

#include <functional>
#include <optional>

namespace engine {

class UIRect;

struct MessageRoom {
  // In screen coordinates: the room across, where the message's middle goes when it fits, and the row's
  // height, which is the message's bottom when it stands on the row and its top when it hangs from it.
  float left = 0, right = 0, middle = 0;
  float edge = 0;
  bool hangs = false;

  // The room as `space` sees it, for a message placed under it; and back, for a room named in that space.
  MessageRoom In(UIRect& space) const;
  MessageRoom OnScreen(UIRect& space) const;
  // A message of this width, in the room's units: its middle, kept inside the room.
  float MiddleFor(float width) const;

  // What the game names for now; none while it names nothing.
  static std::optional<MessageRoom> Now();
  static void SetFinder(std::function<std::optional<MessageRoom>()> finder);
};

}  // namespace engine
