#pragma once

#include "game/combat/attack_range_warning.h"
#include "game/foundation/types/ai_state.h"
#include "game/foundation/types/animation_types.h"
#include "game/foundation/types/audio_use_type.h"
#include "game/foundation/types/effect_types.h"
#include "game/prelude.h"

namespace game {

ENGINE_ENUM(AttackType, None = 0, Attack = 1, Shoot = 2, Cast = 3, Summon = 4, SubAttack = 5, Hook = 6,
            Eat = 7, Dash = 8, Explode = 9);

ENGINE_ENUM(SubAttackType, None = 0, Boss1Dash = 101, Combo = 201, UltraSkill = 202, NormalSkill = 203);

// Where the bullets of one shot are placed.
ENGINE_ENUM(AttackShootType, Default = 0, Surround = 1, Line = 2, CameraBound = 3, Target = 4, Fan = 5,
            LineAvg = 6, LineGap = 7);

// What an attack needs besides range and cooldown. The weapon is missing while it is thrown.
ENGINE_ENUM(AttackCondition, None = 0, HaveWeapon = 1, NoWeapon = 2, Manual = 3);

// One attack of a monster, as its template describes it. The AI chooses among these and acts them out.
struct AttackSetting {
  ENGINE_RECORD(AttackSetting)

  // What this attack makes of the monster's attack value.
  int DamageFor(int attack) const;

  bool enable = true;
  std::string comment;
  AttackType type = AttackType::None;
  SubAttackType subType = SubAttackType::None;

  // When it can be used
  std::vector<BossPhase> phases;  // Empty: in all.
  AttackCondition condition = AttackCondition::None;
  float range = 0;  // between the two bodies' edges
  float minRange = 0;
  bool isIgnoreWall = false;
  float cd = 0;
  int count = 0;  // Uses within one cooldown; 0 allows one.
  float startCd = 0;

  // What it does to whom it hits
  float powerMult = 0;  // 0 leaves the attack value; negative deals nothing.
  int powerAddValue = 0;
  int effectIdToTarget = 0;
  int effectLvToTarget = 0;
  bool catchTarget = false;

  // The monster meanwhile
  int effectId = 0;
  EffectSubType unInteruptableLevel = EffectSubType::None;  // Hurts up to this kind do not stop it.
  bool isIgnoreRoleBlock = false;
  bool isIgnorePush = false;
  bool isThrowWeapon = false;
  bool specialChangeAttack = false;
  float loopTime = 0;
  std::optional<AttackRangeWarning> attackRangeWarning;

  // Animation and sound
  std::string animationStart;
  std::string animation;
  std::string animationEnd;
  AnimationLoop animationLoop = AnimationLoop::Default;
  std::vector<std::string> animationsOther;
  float animationSpeed = 1;
  bool ignoreSubAnimation = false;
  AudioUseType audioType = AudioUseType::None;
  AudioUseType audioTypeStart = AudioUseType::None;
  AudioUseType audioTypeHit = AudioUseType::None;

  // Moving and turning
  float speed = 0;  // Negative: that of the AI's attack state.
  bool keepSpeed = false;
  bool moveAttacking = false;
  float rangeFindTarget = 0;  // How far from the target a sprint ends.
  float rotateSpeed = 0;
  float rotateStartSpeed = 0;
  float rotateAcc = 0;
  bool rotateLocking = false;
  float rotateLockingAngle = 0;
  bool disableTurnAngle = false;
  bool enableTurnAngle = false;
  bool canChangeDirection = false;

  // Shooting, casting and summoning
  AssetRef<Template> bullet;
  std::vector<AssetRef<Template>> prefabs;
  std::vector<Ref<Transform>> castPos;
  AttackShootType shootType = AttackShootType::Default;
  SkillPivotType shootPiovt = SkillPivotType::Self;
  int shootCount = 0;
  int shootCountEachTime = 0;
  int shootReadyCount = 0;  // Shown ahead of the shots; negative prepares none.
  float shootTime = 0;      // The shots are spread over it.
  float fanAngle = 0;
  float angle = 0;  // Shots stay within half of it of the aim.
  float pauseAfterHitPlayer = 0;
  bool holdBullet = false;
  bool isBulletAlignRelative = false;
  bool isShootPosDirection = false;
  bool isShootTransDirection = false;
  bool isShootTargetDirection = false;
  bool keepRoutineAfterEnd = false;
  std::vector<int> summonIds;
  int summonMax = 0;

  // Notes for designers, which no code reads.
  bool showAdvanced = false;
  bool isSideAction = false;
  float rotateDelay = 0;
  int stopAfterHitPlayerTimes = 0;
  std::vector<int> subAnimationIds;
};

}  // namespace game
