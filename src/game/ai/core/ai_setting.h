#pragma once

#include <memory>
#include <vector>

#include "engine/assets/asset.h"
#include "game/foundation/types/ai_state.h"
#include "game/prelude.h"

namespace game {

// Lets a role enter one AI state, and says how often and for how long. A role has only the behaviours that it
// has settings for, besides a few that are free to all.
struct AiSetting {
  ENGINE_RECORD(AiSetting)

  bool enable = true;
  AIState state = AIState::Idle;
  float interval = 0;  // At most `count` entries within this many seconds; 0 for no cooldown.
  int count = 0;
  float minDuration = 0;
  float maxDuration = 0;
  float speed = 0;
  int context1 = 0;  // The state decides what these two mean: see docs/ai.md.
  int context2 = 0;
  float strength = 0;
  std::vector<BossPhase> phases;  // Empty: in every phase.
};

using AiSettingPtr = std::shared_ptr<AiSetting>;

class AiSettingList final : public Asset {
  ENGINE_CLASS(AiSettingList)

 public:
  std::vector<AiSettingPtr> list;
};

}  // namespace game
