#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "game/foundation/types/flow_types.h"
#include "game/foundation/types/skill_types.h"
#include "game/prelude.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace game {

class AttackArea;
class BattleEntity;
class BulletEntity;
class EnemyEntity;
struct HitEffectSetting;

// All the feedback that one hit asks for.
struct HitFeedback {
  Vec2 pos{};
  HitEffectActionType actionType = HitEffectActionType::Default;
  HitEffectDamageType damageType = HitEffectDamageType::Default;
  HitEffectActionType hitStopType = HitEffectActionType::Default;  // Default: as the action type.
  int damage = 0;
  bool flash = false;
  bool timeSlow = false;
  bool shake = false;
  bool isRange = false;
  Color hue = Color::Clear();  // Clear: the effect's own colours.
  bool isLaterHit = false;
  bool isForceKill = false;
  HitEffectActionType hitTextType = HitEffectActionType::Default;  // Default: as the action type.
  bool dontShowVfx = false;
};

// A shake of the screen: one of the three sizes, the constant one, one for a time, or the end of it.
struct ShakeNotice {
  enum class Kind { S, M, L, Constant, ForTime, ForTimeUnscale, Stop };
  Kind kind = Kind::M;
  float time = 0;  // Seconds, for the two that last a time.
};

// `time` is in real seconds, and negative for "until ended".
struct TimeSlowNotice {
  TimeSlowType type = TimeSlowType::None;
  float scale = 1;
  float time = 0;
  TimeSlowMode mode = TimeSlowMode::Default;
  bool ignorePlayerTeam = false;
};

struct TimeSlowEndNotice {
  TimeSlowType type = TimeSlowType::None;
};

struct FlashNotice {
  FlashColorType type = FlashColorType::Hit;
  float power = 1;
};

struct VibrationNotice {
  float power = 0;
  float time = 0;
};

// The text is read while the notice is heard, so a temporary may be given.
struct FloatTextNotice {
  const std::string& content;
  FloatTextStyle style = FloatTextStyle::Normal;
  Vec2 position{};
  const Sprite* icon = nullptr;
};

struct HitTextNotice {
  Vec2 pos{};
  HitEffectActionType actionType = HitEffectActionType::Default;
  int damage = 0;
};

struct BloodStainNotice {
  EnemyEntity* enemy = nullptr;  // never null
};

// The pause that a ranged hit asks for after its hit effect.
struct RangeHitPauseNotice {
  const HitEffectSetting* hitSetting = nullptr;
  bool isShake = false;
  bool isLaterHit = false;
  BulletEntity* bullet = nullptr;
  AttackArea* attackArea = nullptr;
  BattleEntity* damageReceiver = nullptr;
};

// Blood thrown from a struck enemy, along the blow.
struct BloodSplashNotice {
  EnemyEntity* enemy = nullptr;  // never null
  Vec2 direction{};
  bool isS = false;
};

// What a blow, a landing, a death or a dodge asks the screen, the clock and the pad to show. Whoever fights
// raises it; the run's controller hears it at once, in the order raised, and shows it as the level's looks
// say. Without a level in play nobody hears.
using FightFeedbackNotice =
    std::variant<HitFeedback, ShakeNotice, TimeSlowNotice, TimeSlowEndNotice, FlashNotice, VibrationNotice,
                 FloatTextNotice, HitTextNotice, BloodStainNotice, RangeHitPauseNotice, BloodSplashNotice>;
inline Event<const FightFeedbackNotice&> OnFightFeedback;

}  // namespace game
