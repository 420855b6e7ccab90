#pragma once

#include "game/foundation/types/ml_string.h"
#include "game/prelude.h"

namespace game {

// Keeps its object's world label, upright, at a text while the hero the player leads stands within reach of
// it, and empty otherwise: a word on what a thing wants, shown only to the hero at it, in the language of the
// moment.
class NearbyWords final : public Component {
  ENGINE_CLASS(NearbyWords)

 public:
  MLString text;
  float reach = 2.5f;  // world units

 private:
  void OnFrame() override;
  void OnDisable() override;

  std::string shown;
};

}  // namespace game
