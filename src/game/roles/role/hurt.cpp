/*
 * Decides how hard a received hit staggers a role and plays the result. CheckHurtFreeze weighs the
 * hit against the role's FreezeData and the GameConst table, keeps a gauge in the role data and
 * passes a request to AddHurtEffect, which replaces the running Hurt effect unless that one
 * outranks the new one. The animation methods choose a sprite animation by hit direction or at
 * random, and ContinueHurtChain goes on from there when a part of it ends. The shake methods punch
 * the sprite's transform and leave the role's position alone.
 */
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/records/role_data.h"
#include "game/data/rows/role_rows.h"
#include "game/data/settings/game_const.h"
#include "game/effects/passive_controller.h"
#include "game/roles/role/role_entity.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

// Indexed by hurt level through GetHurtId, so the order matters: kStrongHurtLevel, 2, lands on
// EnemyHurtL.
constexpr std::array HurtsEffectId{EffectId::EnemyHurtS, EffectId::EnemyHurtM, EffectId::EnemyHurtL,
                                   EffectId::EnemyHurtParried, EffectId::BossHurtPhaseChange};
constexpr int kStrongHurtLevel = 2;
constexpr float kDefaultHurtTime = 0.5f;
// A longer hurt goes on in the Stun animation.
constexpr float kLongestHurtAnimation = 0.5f;
constexpr float kFrightenSpeed = 5;

constexpr std::array hurtDirectionsStr{"Front", "Right", "Back", "Left"};
constexpr int kHurtVariants = 10;

constexpr float kShakePeriod = 0.05f;
constexpr float kShakeScale = 0.1f;
constexpr float kShakeDistance = 0.3f;
constexpr int kShakeVibrato = 30;

// Where each sector of hurtDirectionsStr begins, going round; the last one wraps past 180.
constexpr std::array hurtAngles{-45.f, 45.f, 135.f, -135.f};

// An index into hurtDirectionsStr, or none. A bound belongs to the earlier sector.
std::optional<size_t> SectorOf(float degrees) {
  // The bound 45 gives sector 0 because lower indexes are tried first. From 135 to -135 lower
  // exceeds upper, so the test accepts either side of the wrap: 170 and -170 both give sector 2.
  // Only NaN gets past the loop.
  for (size_t i = 0; i < hurtAngles.size(); ++i) {
    const float lower = hurtAngles[i];
    const float upper = hurtAngles[(i + 1) % hurtAngles.size()];
    if (lower < upper ? lower <= degrees && degrees <= upper : degrees >= lower || degrees <= upper) return i;
  }
  return std::nullopt;
}

}  // namespace

const FreezeData& RoleEntity::Freeze() const {
  // Static, so the returned reference stays valid for a role without data or without a freeze
  // record; the getters below then read default values.
  static const FreezeData none;
  return data && data->freeze ? *data->freeze : none;
}

int RoleEntity::FreezeDefence() const { return Freeze().freezeDefence; }
int RoleEntity::FreezeAttack() const { return Freeze().freezeAttack; }
int RoleEntity::FreezeDefendLevel() const { return Freeze().freezeDefendLevel; }
float RoleEntity::FreezeInterval() const { return Freeze().freezeInterval; }
float RoleEntity::FreezeAnti() const { return Freeze().freezeAnti; }
float RoleEntity::FreezeTime() const { return Freeze().freezeTime; }
int RoleEntity::FreezeLevel() const { return Freeze().freezeLevel; }

// Each failed roll makes the next one likelier.
bool RoleEntity::RollFreezeResist() {
  // A role without resistance leaves before data is touched. Otherwise the threshold grows by
  // FreezeAnti per call: at 0.2 it stands at 0.2, 0.4, 0.6 and so on until a roll falls below it.
  if (FreezeAnti() <= 0) return false;
  data->FreezeAntiAccumulate += FreezeAnti();
  if (Random::Value() >= data->FreezeAntiAccumulate) return false;
  data->FreezeAntiAccumulate = 0;
  return true;
}

int RoleEntity::CheckHurtFreeze(int /*damage*/, const DamageInfo& hit) {
  const GameConst& rules = *DataManager::Instance().gameConst;
  // The order counts: a stunned role returns before RollFreezeResist, so hits during a stun do not
  // raise its threshold.
  if (IsInStun() || RollFreezeResist() || rules.FreezeLevelResists.empty()) return 0;
  // Equal levels meet in row 1. A hit one level stronger falls in row 0, a defence of 3 against a
  // hit of 1 in row 3, and the clamp keeps wider gaps on the first or last row.
  const int rowIndex =
      Clamp(FreezeDefendLevel() - hit.freezeLevel + 1, 0, std::ssize(rules.FreezeLevelResists) - 1);
  const auto& row = rules.FreezeLevelResists[rowIndex];
  // A defended hit brings no time, so it adds nothing to the gauge and can cause a hurt only if
  // the gauge was already full and waiting for the interval.
  const float freezeTime = hit.isDefend ? 0 : hit.freezeTime;
  int level = row.HurtLevel;
  float time = freezeTime * row.ResistMult;

  // Light hits fill a gauge that ends in a strong hurt, unless the last one was too recent.
  if (row.AccumulateMult > 0) {
    data->FreezeAccumulate += freezeTime * row.AccumulateMult;
    // At a relativeTimeScale of 0.5 an interval of 2 takes 4 seconds of Clock time. A full gauge
    // is kept while it is too soon, so a later hit can release it.
    const bool tooSoon = (Clock::Time() - data->LastFreezeTime) * relativeTimeScale < FreezeInterval();
    if (data->FreezeAccumulate >= rules.FreezeResistAccumulateCapacity && !tooSoon) {
      level = kStrongHurtLevel;
      // The capacity is also the shortest time of this hurt: with a capacity of 1 and a time of
      // 0.3 the hurt lasts 1 second.
      time = std::max(rules.FreezeResistAccumulateCapacity, time);
    }
  }
  if (level < 1 || time <= 0) return level;
  // A level 1 hurt leaves gauge and interval alone, so light hits keep adding up; a stronger one
  // restarts both, whether it came from the table or from the gauge.
  if (level != 1) {
    data->FreezeAccumulate = 0;
    data->LastFreezeTime = Clock::Time();
  }
  AddHurtEffect({.timeHurt = time,
                 .isDefend = hit.isDefend,
                 .level = level,
                 .isDying = Hp() < 1,
                 .attacker = hit.attacker});
  return level;
}

EffectId RoleEntity::GetHurtId(int level) const {
  return HurtsEffectId[Clamp(level, 0, std::ssize(HurtsEffectId) - 1)];
}

void RoleEntity::AddHurtEffect(const HurtRequest& hurt) {
  if (IsDead()) return;
  // A time of 0 picks the lightest entry whatever level was asked for, and the AddEffect call
  // below then uses kDefaultHurtTime.
  const EffectId id = GetHurtId(hurt.timeHurt == 0 ? 0 : hurt.level);
  if (const EffectDataNew* effect = DataManager::Instance().GetEffectNew(id)) {
    // A list kept from the last hurt, so that a hurt allocates none; one that comes while this one removes
    // its predecessors finds it taken and makes its own.
    static thread_local EffectList spare;
    EffectList current = std::move(spare);
    current.clear();
    if (const ObjPassiveController* effects = GetPassiveController())
      effects->FindEffectsByType(EffectTypeNew::Hurt, current);
    // A running hurt wins if its subtype comes later in EffectSubType, so the order of that enum
    // is part of the rule. At equal rank the new hurt replaces it, except that a HurtPause holds
    // against another HurtPause.
    const auto prevails = [&](const Ref<EffectStatus>& status) {
      const EffectSubType kind = status->data->subType;
      return kind > effect->subType || (kind == effect->subType && kind == EffectSubType::HurtPause);
    };
    const bool kept = std::ranges::any_of(current, prevails);
    if (!kept) {
      for (const Ref<EffectStatus>& status : current) RemoveEffect(*status);
    }
    // Emptied before it goes back, so that spare holds no references to effects between hurts.
    current.clear();
    spare = std::move(current);
    if (kept) return;
  }
  AddEffect(id, {.level = 0, .timeOverride = hurt.timeHurt == 0 ? kDefaultHurtTime : hurt.timeHurt});
}

void RoleEntity::AddDefendHurtEffect() { AddEffect(EffectId::EnemyHurtDefend); }

void RoleEntity::HurtProtect() {
  if (GetPropertyFloat(ObjectPropertyKey::TimeInvincible) > 0) AddEffect(EffectId::RoleHurtProtect);
}

bool RoleEntity::CanHurtStun() const {
  // A prefab that does not set TimeStun can be stunned; only a stored value of 0 or less rules it
  // out.
  return TryGetPropertyFloat(ObjectPropertyKey::TimeStun).value_or(1) > 0;
}

void RoleEntity::RecoverHurt() {
  ObjPassiveController& engine = CheckPassiveController();
  if (EffectStatus* hurt = engine.FindOneEffectByType(EffectTypeNew::Hurt)) engine.RemoveEffect(hurt);
}

void RoleEntity::RemoveEffect(EffectStatus& status) {
  CheckPassiveController().TryFadeOutEffectOrEnd(status);
}

void RoleEntity::BeenFrighten(float seconds, SceneObject* from) {
  AddHurtEffect({.timeHurt = seconds, .level = HurtLevelFrighten, .attacker = from});
  BeenKnockBack(from, {.speed = kFrightenSpeed});
}

void RoleEntity::PlayHurtAnimation(std::string_view animation) {
  if (IsDead() || HaveEffect(EffectTypeNew::Frozen)) return;
  // On a negative result the role keeps its facing: the turn towards the attacker goes only with
  // an animation that was accepted.
  if (PlayAnimation(ObjectAnimation::Hurt, {.name = animation, .noMix = true}) < 0) return;
  if (tmpCurrentAttacker && !HaveStaticFlag(ObjectStaticFlag::NoRotate)) {
    SetRootDirection(tmpCurrentAttacker->GetTransform().Position2D() - Position2D());
  }
}

void RoleEntity::PlayRandomHurtAnimation(float seconds, std::string_view basicAnimationName) {
  const ObjectSprite* sprite = GetSpriteController();
  if (IsDead() || !sprite) return;
  std::string name(basicAnimationName);
  if (name.empty() || name == "Hurt") name = GetRandomHurtAnimation("Hurt");

  float speed = 1;
  if (sprite->HaveAnimation(name)) {
    hurtChain = {};
    // The clip is fitted to the hurt: one of 0.4 seconds plays at speed 0.5 to last 0.8.
    if (seconds > 0) speed = sprite->GetAnimationDuration(name) / seconds;
  } else if (sprite->HaveAnimation(name + "_01")) {
    hurtChain = {name + "_01", name + "_02"};
    name = hurtChain.playingHurtAnimation1;
    const float first = sprite->GetAnimationDuration(name);
    const float second = sprite->GetAnimationDuration(hurtChain.playingHurtAnimation2);
    // Only a hurt longer than both parts slows the first. With parts of 0.2 and 0.1 and a hurt of
    // 0.5, the speed is 0.2 / (0.5 - 0.1) = 0.5, so the first part takes 0.4 and leaves 0.1 for
    // the second. A hurt above kLongestHurtAnimation slows it no further, and Stun follows the
    // first part.
    if (seconds > first + second) {
      hurtChain.playingHurt2UsingStun = seconds > kLongestHurtAnimation;
      if (hurtChain.playingHurt2UsingStun) hurtChain.playingHurtAnimation3 = "Stun";
      speed = first / (std::min(seconds, kLongestHurtAnimation) - second);
    }
  } else {
    return;
  }
  PlayAnimation(ObjectAnimation::Hurt, {.name = name, .noMix = true, .speed = speed});
}

void RoleEntity::ContinueHurtChain(std::string_view finished) {
  const bool afterFirst = finished == hurtChain.playingHurtAnimation1;
  if (HaveEffect(EffectTypeNew::Stun)) {
    PlayAnimation(ObjectAnimation::Stun);
  } else if (afterFirst && hurtChain.playingHurt2UsingStun) {
    PlayAnimation(ObjectAnimation::Stun, {.loop = AnimationLoop::Loop});
  } else if (afterFirst) {
    PlayAnimation(ObjectAnimation::Hurt, {.name = hurtChain.playingHurtAnimation2});
  } else if (finished == hurtChain.playingHurtAnimation2 && !hurtChain.playingHurtAnimation3.empty()) {
    PlayAnimation(ObjectAnimation::Hurt,
                  {.loop = AnimationLoop::Loop, .name = hurtChain.playingHurtAnimation3});
  }
}

std::string RoleEntity::GetDirectionHurtAnimationName(std::string_view basic) {
  // The sprite is searched once and the names are kept. HurtFront_00 counts if the sprite has
  // HurtFront_00_01; it is stored without the ending because PlayRandomHurtAnimation adds _01 and
  // _02 itself.
  if (!HurtDirectionAnimationNames) {
    const ObjectSprite& sprite = *GetSpriteController();
    for (size_t sector = 0; auto& names : HurtDirectionAnimationNames.emplace()) {
      for (int variant = 0; variant < kHurtVariants; ++variant) {
        const std::string name = fmt::format("{}{}_{:02}", basic, hurtDirectionsStr[sector], variant);
        if (sprite.HaveAnimation(name + "_01")) names.push_back(name);
      }
      ++sector;
    }
  }
  const std::optional<size_t> sector = SectorOf(SignedAngle(takingDamageFromDirection, Up()));
  if (!sector) return "";
  const auto& names = (*HurtDirectionAnimationNames)[*sector];
  return names.empty() ? "" : names[Random::Range(0, static_cast<int>(names.size()))];
}

std::string RoleEntity::GetRandomHurtAnimation(std::string_view basic) {
  if (std::string directional = GetDirectionHurtAnimationName(basic); !directional.empty())
    return directional;
  // Collects Hurt, Hurt1, Hurt2 and so on up to the first gap. Number 1 alone may be absent, so
  // Hurt followed by Hurt2 is accepted, but without the bare name or its _01 form the list stays
  // empty.
  if (!HurtAnimationNames) {
    const ObjectSprite& sprite = *GetSpriteController();
    HurtAnimationNames.emplace();
    for (int number = 0;; ++number) {
      const std::string name = number == 0 ? std::string(basic) : fmt::format("{}{}", basic, number);
      if (sprite.HaveAnimation(name) || sprite.HaveAnimation(name + "_01")) {
        HurtAnimationNames->push_back(name);
      } else if (number != 1) {
        break;
      }
    }
  }
  const int count = std::ssize(*HurtAnimationNames);
  if (count == 0) {
    LogWarning("{} have no hurt animation", Name());
    return {};
  }
  // Never the same one twice in a row.
  const bool avoidLast = count >= 2 && lastRandomHurtIndex >= 0;
  int index = Random::Range(0, avoidLast ? count - 1 : count);
  if (avoidLast && index == lastRandomHurtIndex) ++index;
  lastRandomHurtIndex = index;
  return (*HurtAnimationNames)[index];
}

void RoleEntity::Shake(Vec2 direction, float seconds, int count, bool isRealTime) {
  if (!IsMounted() || !mountedSceneObject->IsActive()) return;
  StopRoutine(currentShaking);
  currentShaking = StartRoutine(ShakeRoutine(direction, seconds, count, isRealTime));
}

void RoleEntity::ShakeHurt(float seconds, int count, bool isRealTime) {
  Shake(tmpBeenHitDirection, seconds, count, isRealTime);
}

Routine RoleEntity::ShakeRoutine(Vec2 direction, float seconds, int count, bool /*isRealTime*/) {
  const ObjectSprite* sprite = GetSpriteController();
  // The sprite must sit on an object of its own, since punching the mounted object would move the
  // role itself.
  if (!sprite || mountedSceneObject == &sprite->Object()) co_return;
  direction = Approximately(direction, Vec2(0)) ? DirectionOf(Random::Looks().Range(0.f, 360.f))
                                                : Normalized(direction);
  // A count sets the length only if no seconds are given: 3 gives 2.5 * 0.05 = 0.125 seconds.
  if (count > 0 && seconds == 0) seconds = (count - 0.5f) * kShakePeriod;

  Transform& transform = sprite->GetTransform();
  const Vec3 jolt = transform.InverseTransformDirection(ToVec3(direction)) * kShakeDistance;
  punchScaleTweener.Complete();
  punchPosTweener.Complete();
  punchScaleTweener =
      Tweens::PunchScale(transform, Vec3(kShakeScale), seconds, kShakeVibrato, /*elasticity=*/0);
  punchPosTweener = Tweens::PunchPosition(transform, jolt, seconds, kShakeVibrato, /*elasticity=*/0);
  co_await NextFrame();
}

}  // namespace game
