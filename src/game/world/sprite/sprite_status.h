#pragma once

#include "engine/assets/asset.h"
#include "game/foundation/types/animation_types.h"

namespace engine {
class Sprite;
}

namespace game {

// The saved look of a sprite controller. Each kind of controller writes and reads its own.
class SpriteStatus : public Described {
  ENGINE_CLASS(SpriteStatus)
};

class StaticSpriteStatus final : public SpriteStatus {
  ENGINE_CLASS(StaticSpriteStatus)

  AssetRef<Sprite> sprite;  // Kept in memory only.
};

class OldSpriteStatus final : public SpriteStatus {
  ENGINE_CLASS(OldSpriteStatus)

  int spriteId = 0;
};

// What one track of a skeletal sprite plays.
struct TrackAnimationStatus {
  ENGINE_RECORD(TrackAnimationStatus)

  ObjectAnimation animation = ObjectAnimation::None;
  std::string animationOriginName;  // as asked for
  std::string animationName;        // as played, with its prefix
  bool isPause = false;
  bool isLoop = false;
  float speed = 0;
  float time = 0;            // Filled in when it is saved.
  float clearBlendTime = 0;  // What is left of a running clear.
  bool isInEventLoopSection = false;
  bool isInEventLoopFrame = false;
  bool isBreakLoop = false;   // The next "Loop" event is to be passed.
  float loopStartedTime = 0;  // The level time of this play's first "Loop" event.
};

class SkeletonSpriteStatus final : public SpriteStatus {
  ENGINE_CLASS(SkeletonSpriteStatus)

  std::vector<TrackAnimationStatus> tracksStatus;
};

}  // namespace game
