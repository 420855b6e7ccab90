/*
 * Describes the sprite statuses to the reflection layer as one tagged union, so that a reader can
 * tell the kinds apart: 0 is the static kind, 1 the skeleton kind, 2 the old kind. Fields are
 * placed by key number, so a tag or key already used in saved data has to keep its meaning.
 */
#include "game/world/sprite/sprite_status.h"

#include "engine/reflect/record.h"
#include "game/world/entity/nil_text.h"

namespace game {

ENGINE_DESCRIBE(SpriteStatus) { type.Union("SpriteStatus"); }

// A still sprite has nothing to keep: whatever value stands in its place is passed over.
ENGINE_DESCRIBE(StaticSpriteStatus) {
  type.Base<SpriteStatus>().Tag("SpriteStatus", 0);
  // The sprite reference is left out of the record, and reading one back sets nothing on the
  // status.
  type.CustomRecord([](const StaticSpriteStatus&, RecordWriter& out) { out.WriteArrayHeader(0); },
                    [](StaticSpriteStatus&, RecordReader& in) { in.Skip(); });
}

ENGINE_DESCRIBE(SkeletonSpriteStatus) {
  type.Base<SpriteStatus>().Tag("SpriteStatus", 1);
  ENGINE_FIELD(tracksStatus).Key(0);
}

ENGINE_DESCRIBE(OldSpriteStatus) {
  type.Base<SpriteStatus>().Tag("SpriteStatus", 2);
  ENGINE_FIELD(spriteId).Key(0);
}

ENGINE_DESCRIBE(TrackAnimationStatus) {
  ENGINE_FIELD(animation).Key(0);
  NilTextField(type, "animationOriginName", &TrackAnimationStatus::animationOriginName).Key(1);
  NilTextField(type, "animationName", &TrackAnimationStatus::animationName).Key(2);
  ENGINE_FIELD(isPause).Key(3);
  ENGINE_FIELD(isLoop).Key(4);
  ENGINE_FIELD(speed).Key(5);
  ENGINE_FIELD(time).Key(6);
  ENGINE_FIELD(clearBlendTime).Key(7);
  ENGINE_FIELD(isInEventLoopSection).Key(8);
  ENGINE_FIELD(isInEventLoopFrame).Key(9);
  ENGINE_FIELD(isBreakLoop).Key(10);
  ENGINE_FIELD(loopStartedTime).Key(11);
}

}  // namespace game
