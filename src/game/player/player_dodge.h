// What a hero's dodge keeps between frames: the roll under way, its attack area, the perfect-dodge window and
// how its length is stretched for a held roll or cut for a tapped one.
#pragma once

#include "game/data/definitions/skill_data.h"
#include "game/prelude.h"

namespace game {

class AttackArea;
class RenderEntity;
class SkillState;

struct PlayerDodge {
  SkillRef usingRollSkill;
  std::shared_ptr<SkillState> usingRollSkillState;
  Ref<AttackArea> rollAttackArea;
  Ref<RenderEntity> perfectRollDetector;
  bool isCurrentPerfectRollDetecting = false;
  float lastRollStartTimePoint = 0;
  float rollAnimationLongAddTime =
      0;  // How much longer than its animation a held roll lasts, and a tapped one.
  float rollAnimationShortAddTime = 0;
  float rollAnimationOriginalTime = 0;
  bool currentRollIsShort = false;
  bool isInRollPreEnd = false;
  bool isInRollPost = false;
  bool isRollBlinking = false;
  bool isRollAnimationLooping = false;
};

}  // namespace game
