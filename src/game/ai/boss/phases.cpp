// A boss's phases: entering one dresses the boss for it, and its changes lead on by health, by state, by
// attack or by animation event. A health change waits for the hurt that it starts to wear off.

#include "engine/core/clock.h"
#include "engine/render/material.h"
#include "game/ai/boss/ai_commander_boss.h"
#include "game/ai/commander/ai_context.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/effects/effect_status.h"
#include "game/foundation/collection_extension.h"
#include "game/foundation/run_session.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/sprite/object_sprite.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

// Keeps the boss's current phase and moves it on. SetPhase is the hub: it looks up the phase's
// setting, dresses the boss for it and works out the health at which the next change is due.
// OnCalcTakingDamage stops a blow at that health, CheckHurtFreeze then notes the pending change,
// and OnEffectRemoving enters it as the hurt leaves. TryChangePhase and EnterSplit reach SetPhase
// by other conditions.
constexpr float kWaitScaleMin = 0.5f;
constexpr float kWaitScaleMax = 1.5f;
constexpr float kLastWaitScaleMax = 1.0f;

// May be null, so callers check before reading it.
const DifficultySettings* Difficulty() {
  const RunSession& session = RunSession::Current();
  return session.CurrentDifficulty();
}

}  // namespace

void AiCommanderBoss::SetPhase(BossPhase newPhase) {
  LogInfo("{} SetPhase {}", gameObject ? gameObject->name : std::string(), EnumName(newPhase));
  // Stored before the lookup: for None, or a phase without a setting, the previous setting and
  // health threshold stay in force.
  phase = newPhase;
  if (newPhase == BossPhase::None) return;
  const size_t* found = FindValue(phaseDict, newPhase);
  if (!found || *found >= phases.size()) return;
  // Points into the phases vector, as hpToChangePhaseTo does too, so that vector must not be
  // resized while a phase is active.
  currentPhaseSetting = &phases[*found];
  DressForPhase(*currentPhaseSetting);
  CalcPhaseChangeHp();
}

void AiCommanderBoss::DressForPhase(const BossPhaseSetting& setting) {
  SkeletonSprite* skeleton = role ? role->GetSkeletonSprite() : nullptr;
  if (skeleton) skeleton->animationPrefix = setting.animationPrefix;
  // None leaves the current weapon alone. Otherwise the weapon's animation prefix replaces the one
  // just set from the phase.
  if (setting.weaponType != WeaponType::None) {
    SetCurrentWeapon(setting.weaponType);
    if (currentWeaponSetting && skeleton) skeleton->animationPrefix = currentWeaponSetting->animationPrefix;
    if (role && currentWeaponSetting && !currentWeaponSetting->animationUp.empty()) {
      role->PlayAnimation(ObjectAnimation::WeaponUp,
                          {.loop = AnimationLoop::Keep, .name = currentWeaponSetting->animationUp});
    } else if (role) {
      role->ClearAnimation(ObjectAnimation::WeaponUp);
    }
  }
  if (skeleton && !setting.skin.empty()) {
    // role needs no check here, since a skeleton is only found through it.
    if (role->HaveProperty(ObjectPropertyKey::SetSkinButDontResetSlots)) {
      skeleton->SetSkinNameInMiddle(setting.skin);
    } else {
      skeleton->SetSkinName(setting.skin);
    }
  }
  if (skeleton && setting.material) skeleton->SetMaterial(setting.material);
  if (!role) return;
  for (int passive : setting.passives) role->AddEffect(passive, {.level = 0});
  role->StartRoutine(
      SetObjectsActiveInTime(setting.showingObjs, setting.showingObjsInTime, /*random=*/true, true));
  role->StartRoutine(
      SetObjectsActiveInTime(setting.hideingObjs, setting.showingObjsInTime, /*random=*/true, false));
  if (setting.attackTrailAsset) role->InitAttackTrails({}, setting.attackTrailAsset);
  if (setting.isInvincible) role->RemoveAllNegativeEffects();
}

// Switched one by one, in random order with random waits that add up to about the time when asked. An empty
// list, the usual case, is done at once.
Routine AiCommanderBoss::SetObjectsActiveInTime(std::vector<Ref<SceneObject>> objects, float time,
                                                bool random, bool active) {
  if (objects.empty()) co_return;
  if (objects.size() == 1) {
    if (objects.front()) objects.front()->SetActive(active);
    co_return;
  }
  const int waitCount = static_cast<int>(objects.size()) - 1;
  std::vector<float> waits;
  for (int index = 0; index < waitCount; ++index) {
    float wait = time / static_cast<float>(waitCount);
    if (random) {
      // Five objects over 2 seconds have four waits of 0.5; random scaling makes them 0.25 to
      // 0.75, and the last at most 0.5.
      const float scaleMax = index == waitCount - 1 ? kLastWaitScaleMax : kWaitScaleMax;
      wait *= Random::Range(kWaitScaleMin, scaleMax);
    }
    waits.push_back(wait);
  }
  if (random) CommonFunctions::Shuffle(objects);
  for (size_t index = 0; index < objects.size(); ++index) {
    // Checked at its turn, because an object may have gone during the waits.
    if (objects[index]) objects[index]->SetActive(active);
    if (index < waits.size()) co_await Seconds(waits[index]);
  }
}

void AiCommanderBoss::CalcPhaseChangeHp() {
  // Zero means that health changes nothing; each early return below leaves it so.
  hpToChangePhase = 0;
  hpToChangePhaseTo = nullptr;
  if (!currentPhaseSetting || !role) return;
  float ratio = 0;
  if (const DifficultySettings* difficulty = Difficulty();
      difficulty && difficulty->bossOverrideSecondPhaseRatio) {
    ratio = difficulty->bossSecondPhaseRatio;
    // An override of exactly zero switches the change by health off.
    if (ratio == 0) return;
  }
  for (const BossPhaseChange& change : currentPhaseSetting->changes) {
    if (change.hp <= 0) continue;
    // Only the first change with a positive hp counts. Its 50 with a maximum of 1001 gives 500
    // after truncation; an override of 0.25 with a maximum of 1000 gives 250 whatever the change
    // says.
    const float share = ratio > 0 ? ratio : static_cast<float>(change.hp) / 100.0f;
    hpToChangePhase = TruncateToInt(share * static_cast<float>(role->HpMax()));
    hpToChangePhaseTo = &change;
    return;
  }
}

bool AiCommanderBoss::IsAtThreshold() const {
  return hpToChangePhase > 0 && role && role->Hp() <= hpToChangePhase;
}

bool AiCommanderBoss::TryChangePhase(const std::function<bool(const BossPhaseChange&)>& match) {
  if (!currentPhaseSetting) return false;
  const BossPhaseChange* change = currentPhaseSetting->FindChange(match);
  if (!change) return false;
  SetPhase(change->toPhase);
  // True means that a matching change was found, even if its phase has no setting.
  return true;
}

bool AiCommanderBoss::IsInPhases(const std::vector<BossPhase>& allowed) const {
  // An empty list allows every phase.
  return allowed.empty() || std::ranges::find(allowed, phase) != allowed.end();
}

int AiCommanderBoss::CheckHurtFreeze() {
  if (!IsAtThreshold()) return 0;
  // Only noted here; the phase itself changes in OnEffectRemoving.
  hurtPhaseChanging = hpToChangePhaseTo;
  try {
    role->RemoveAllNegativeEffects();
  } catch (const std::exception& error) {
    // A failure is logged and not passed on, so the caller still gets the phase-change hurt level.
    LogError("{}", error.what());
  }
  return HurtLevelPhaseChange;
}

// The first hurt to leave the boss once the threshold is reached lets the next phase in.
void AiCommanderBoss::OnEffectRemoving(EffectStatus* effect) {
  AiCommander::OnEffectRemoving(effect);
  if (!effect || !effect->data || effect->data->type != EffectTypeNew::Hurt || !hurtPhaseChanging) return;
  const BossPhase next = hurtPhaseChanging->toPhase;
  // Cleared before SetPhase, which may itself remove effects; otherwise a hurt removed there could
  // start the same change again.
  hurtPhaseChanging = nullptr;
  SetPhase(next);
}

DamageResult AiCommanderBoss::OnCalcTakingDamage(BattleEntity* attacker, int& damage) {
  if (currentPhaseSetting && currentPhaseSetting->isInvincible) {
    damage = 0;
    // The base class is not asked, so an invincible phase answers every blow as a parry.
    return DamageResult::Parry;
  }
  if (hpToChangePhase > 0 && role) {
    const int hp = role->Hp();
    if (hp <= hpToChangePhase) {
      // With a threshold of 500, a blow of 50 at 520 health is cut to 20, landing exactly on it.
      // At 500 or below each blow becomes 1, so health cannot leap past the change.
      damage = 1;
    } else if (hp - damage < hpToChangePhase) {
      damage = std::max(1, hp - hpToChangePhase);
    }
  }
  return AiCommander::OnCalcTakingDamage(attacker, damage);
}

bool AiCommanderBoss::OnCheckAddingEffect(const EffectDataNew* effectData) {
  // Only effects tagged TempNegative can be refused; the rest pass even when the boss is
  // invincible.
  if (!effectData || !effectData->HasMetaTag(EffectMetaTag::TempNegative)) return true;
  if (currentPhaseSetting && currentPhaseSetting->isInvincible) return false;
  if (role && role->HaveDynamicFlag(ObjectDynamicFlag::Invincible)) return false;
  return !IsAtThreshold();
}

void AiCommanderBoss::SetUntouchable(bool isUntouchable) {
  if (!role) return;
  if (isUntouchable) {
    role->AddDynamicFlag(ObjectDynamicFlag::Invincible);
    // ThrowHands and StopDash set and clear this same flag, so a change to its use here concerns
    // the hands attack too.
    role->AddDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock);
  } else {
    role->RemoveDynamicFlag(ObjectDynamicFlag::Invincible);
    role->RemoveDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock);
  }
}

void AiCommanderBoss::EnterAngry(AIState state) {
  if (role) role->StopRotate();
  SetUntouchable(true);
  const AiSetting* setting = aiStatusData->currentAiSetting.get();
  // Tests the bit of value 2: a context2 of 3 is quiet, 1 or 4 is not. Quiet silences only the
  // plain angry animation, not the random one.
  const bool quiet = setting && (setting->context2 & 2) != 0;
  if (state == AIState::BossRandomAngry && sprite && sprite->HaveAnimation(ObjectAnimation::RandomAngry)) {
    PlayAnimation(ObjectAnimation::RandomAngry, true);
  } else if (sprite && sprite->HaveAnimation(ObjectAnimation::Angry) && !quiet) {
    PlayAnimation(ObjectAnimation::Angry, true);
  }
}

// The changes for a split come in pairs: the boss's own next phase, then its copy's.
void AiCommanderBoss::EnterSplit() {
  SetUntouchable(true);
  if (currentPhaseSetting) {
    std::vector<const BossPhaseChange*> pairs;
    for (const BossPhaseChange& change : currentPhaseSetting->changes) {
      if (change.ai == AIState::BossSplit) pairs.push_back(&change);
    }
    size_t first = 0;
    // With pairs A, a, B, b the leaders are A and B; choosing B gives index 2, so the boss takes B
    // and its copy b. Two or three entries use the first pair.
    if (pairs.size() >= 4) {
      std::vector<const BossPhaseChange*> leaders;
      for (size_t index = 0; index < pairs.size(); index += 2) leaders.push_back(pairs[index]);
      const BossPhaseChange* chosen = CommonFunctions::RandomWeightElement(leaders);
      first = static_cast<size_t>(std::ranges::find(pairs, chosen) - pairs.begin());
    }
    // Also false when no leader was chosen, since the search then yields the list's size; the
    // phase then stays as it is.
    if (first + 1 < pairs.size()) {
      const BossPhase own = pairs[first]->toPhase;
      splittingCreatePhase = pairs[first + 1]->toPhase;
      SetPhase(own);
    }
  }
  // Comes after SetPhase, so the new phase's animation prefix is already in place.
  if (sprite && sprite->HaveAnimation(ObjectAnimation::Split)) PlayAnimation(ObjectAnimation::Split, true);
}

}  // namespace game
