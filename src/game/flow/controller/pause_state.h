// What the counted pause keeps while the game stands still: how many asked for it, and the bubble it hid.
#pragma once

#include "game/prelude.h"

namespace game {

class BubbleEntity;

struct PauseState {
  int pauseCount = 0;
  Ref<BubbleEntity> bubbleHideBeforePause;
};

}  // namespace game
