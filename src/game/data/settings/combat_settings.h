#pragma once

#include "game/foundation/types/ai_state.h"
#include "game/foundation/types/power_up_types.h"
#include "game/foundation/types/skill_types.h"
#include "game/foundation/weight_object.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace game {

// How one kind of hit looks and feels.
struct HitEffectSetting {
  ENGINE_RECORD(HitEffectSetting)
  HitEffectActionType actionType = HitEffectActionType::Default;
  HitEffectDamageType damageType = HitEffectDamageType::Default;
  AssetRef<Template> asset;
  float scale = 0;
  float pauseDuration = 0;
  float pauseDurationScale = 0;  // 0 leaves the pause as it is; below 0 removes it.
  float pauseTimeScale = 0;
  float pauseTimeScaleScale = 0;
  float shakePower = 0;
  float flashPower = 0;
  float vibratePower = 0;  // 0 for `shakePower`.
};

struct HitEffectSettingList : Asset {
  ENGINE_CLASS(HitEffectSettingList)
  std::vector<HitEffectSetting> list;
};

struct GroupAiAttackSetting {
  ENGINE_RECORD(GroupAiAttackSetting)
  int attackId = 0;
  int limitCount = 0;
  float cd = 0;
};

struct GroupAiStateSetting {
  ENGINE_RECORD(GroupAiStateSetting)
  AIState state{};
  int limitCount = 0;
  float cd = 0;
};

// Together, the monsters of one kind may start each of these `limitCount` times within `cd` seconds.
struct GroupAiSetting {
  ENGINE_RECORD(GroupAiSetting)
  int monsterId = 0;  // 0 for every kind.
  std::vector<GroupAiAttackSetting> attacks;
  std::vector<GroupAiStateSetting> ais;
};

struct GroupAiSettingList : Asset {
  ENGINE_CLASS(GroupAiSettingList)
  std::vector<GroupAiSetting> list;
};

// A theme of power-ups. A weight of 0 means 100, and a negative one removes the theme.
struct EffectOneTheme : WeightObject {
  ENGINE_RECORD(EffectOneTheme)
  EffectTheme theme = EffectTheme::None;
  AssetRef<Sprite> icon;
  AssetRef<Sprite> itemSprite;
  std::vector<int> characters;  // Empty for everyone.
};

struct EffectThemesSetting : Asset {
  ENGINE_CLASS(EffectThemesSetting)
  std::vector<EffectOneTheme> themes;
};

}  // namespace game
