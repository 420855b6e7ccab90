#pragma once

#include "game/prelude.h"

namespace game {

class SpriteStatus;

// The saved state of a plain entity, and the base of every other. A derived status continues its keys, and
// takes a tag of the union "IRenderObjectStatus".
class RenderObjectStatus : public Described {
  ENGINE_CLASS(RenderObjectStatus)

  bool active = false;
  std::shared_ptr<SpriteStatus> spriteStatus;
};

using IRenderObjectStatus = RenderObjectStatus;

// For GetSaveStatus: the status that a subclass passed down, or else a new one of this class.
template <class Status>
std::shared_ptr<Status> GivenOrNew(const std::shared_ptr<RenderObjectStatus>& given) {
  auto status = std::dynamic_pointer_cast<Status>(given);
  return status ? status : std::make_shared<Status>();
}

}  // namespace game
