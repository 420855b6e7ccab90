// A hero's power-ups, movement and conditions. What its effects do is in actions/hero_actions.cpp.

#include "game/effects/player_passive_controller.h"

#include "game/data/data_manager.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/inventory.h"
#include "game/data/records/power_up_status.h"
#include "game/effects/rules/surroundings.h"
#include "game/foundation/events/statistics_events.h"
#include "game/player/attack_action_status.h"
#include "game/player/player_entity.h"
#include "game/player/player_shift_controller.h"

namespace game {
namespace {

using Condition = EffectConditionType;
using Grade = std::optional<float>;  // None when the condition fails.

// A hero standing still loses a tenth of the ContinueMovedDistance tally per step rather than all
// of it at once: 5 units are about 1.74 after ten steps.
constexpr float kStandingDecay = 0.9f;  // for each physics step
// Decay by multiplying alone would keep a tally positive for a very long time, and GradeDistance
// accepts anything above 0, so tallies this small are set to 0.
constexpr float kLeastDistance = 0.01f;
// Marks a distance tally that no attack has used yet. It must differ from real action ids, or
// ClearAction would wipe the tally when an unrelated attack ends.
constexpr int kNoAction = -1;

// Effects are added and removed by this type together with the source id, so both must go through
// the same mapping. Sources other than the two Init ones count as PowerUp.
EffectSourceType SourceTypeOf(PowerUpSource source) {
  if (source == PowerUpSource::MetaInit) return EffectSourceType::Talent;
  return source == PowerUpSource::RuneInit ? EffectSourceType::Rune : EffectSourceType::PowerUp;
}

bool IsPassive(const PowerUpStatus* status) { return status && status->data && status->data->IsPassive(); }

// Decides which effects get a tally in GatherDistance. The first two kinds are graded in
// CheckPassiveRatio and the last two are spent in CheckHeroCondition; a new kind needs a place
// here and in one of those.
bool MeasuresDistance(const EffectConditionNode& node) {
  return node.type == Condition::AttackMovedDistance || node.type == Condition::ContinueMovedDistance ||
         node.type == Condition::MovedDistance || node.type == Condition::ControlMovedDistace;
}

bool IsSharedWithBackHero(EffectTiming timing) {
  using enum EffectTiming;
  return timing == AttackAction || timing == CalcDamage || timing == Hit || timing == AttackStart ||
         timing == AttackEnd;
}

// Success takes the whole tally, not just the price: with value1 at 5, a tally of 7 passes and
// drops to 0, not 2. A tally that is too short stays and keeps growing.
bool SpendDistance(EffectStatus& status, const EffectConditionNode& node) {
  float& distance = status.GetSavedValues(node.type).float1;
  if (distance < node.value1) return false;
  distance = 0;
  return true;
}

// value1 is the strength of each unit moved, and value2 the most units that count.
Grade GradeDistance(EffectStatus& status, const EffectConditionNode& node, int actionId) {
  // The tally is stamped with the action rather than cleared, so further hits of the same attack
  // are graded on the same distance; ClearAction resets an AttackMovedDistance tally when that
  // action ends. With value1 0.1 and value2 5, a tally of 8 is cut to 5 and grades 0.5.
  EffectConditionSavedNode& moved = status.GetSavedValues(node.type, /*toUpdate=*/true);
  if (moved.float1 <= 0) return std::nullopt;
  moved.float1 = std::min(moved.float1, node.value2);
  moved.int1 = actionId;
  return moved.float1 * node.value1;
}

// It grows from value1 to value2, whichever way that runs.
Grade GradeGold(int gold, const EffectConditionNode& node, int& amount) {
  // With value1 100 and value2 300, 250 gold counts 150 of a span of 200: amount 150, grade 0.75.
  // With the two swapped, the same gold counts 50 and grades 0.25.
  const float span = std::abs(node.value2 - node.value1);
  const float counted =
      std::min((static_cast<float>(gold) - node.value1) * Sign(node.value2 - node.value1), span);
  // Equal values give a span of 0, which ends here too, so the division below never has a zero
  // divisor. `amount` is left untouched on failure.
  if (counted <= 0) return std::nullopt;
  amount = TruncateToInt(counted);
  return counted / span;
}

}  // namespace

void PlayerPassiveController::Init(PlayerEntity& owner, std::shared_ptr<RoleData> data) {
  PassiveController::Init(owner, std::move(data));
  player = &owner;
}

std::shared_ptr<ObjPassiveControllerData> PlayerPassiveController::CreateData() const {
  return std::make_shared<PlayerPassiveControllerData>();
}

// effectsRecordMove refers to entries of effectStatuses, so it is rebuilt after the base has
// imported them; entries from before the import must not stay in it.
void PlayerPassiveController::ImportData(const ObjPassiveControllerData& data) {
  PassiveController::ImportData(data);
  effectsRecordMove.clear();
  for (EffectStatus* status : effectStatuses) RecordMoveOf(*status);
}

void PlayerPassiveController::ChangePowerUp(PowerUpStatus* oldStatus, PowerUpStatus* status,
                                            PowerUpSource powerUpSource) {
  const EffectSourceType sourceType = SourceTypeOf(powerUpSource);
  // When both statuses have the same id, as when only the level differs, nothing is removed and
  // the new status goes straight to AddPowerUpEffect. Otherwise the old effect's source goes
  // before the new one comes.
  if (IsPassive(oldStatus) && (!status || status->id != oldStatus->id))
    RemoveEffectFromSource(sourceType, oldStatus->SourceId());
  if (IsPassive(status)) AddPowerUpEffect(*status, sourceType);
}

void PlayerPassiveController::AddPowerUpEffect(PowerUpStatus& status, EffectSourceType sourceType) {
  const EffectSource source(sourceType, status.SourceId(), role->id, status.level);
  // AddEffect can return null, so the power-up's current effect status may be null afterwards.
  status.SetCurrentEffectStatus(AddEffect(DataManager::Instance().GetEffectPassive(status.data->dataId),
                                          {.level = status.level, .source = source}));
}

void PlayerPassiveController::FixPowerUpForOldVersion(PowerUpStatus& status, PowerUpSource powerUpSource) {
  if (!IsPassive(&status)) return;
  const EffectSourceType sourceType = SourceTypeOf(powerUpSource);
  EffectStatus* effect = FindEffect(status.data->dataId);
  if (!effect) return AddPowerUpEffect(status, sourceType);
  // A source of this type, whatever its id, means the effect needs no repair.
  if (std::ranges::count(effect->effectSources, sourceType, &EffectSource::sourceType) > 0) return;

  const auto old = std::ranges::find_if(effect->effectSources, [](const EffectSource& source) {
    return source.sourceType == EffectSourceType::None || source.sourceType == EffectSourceType::PowerUp;
  });
  // Say a rune meets an old source at level 3: that source drops to 2 and the rune is added below
  // as a source of its own. A None source at level 1 is instead taken over in place, keeping its
  // role and stack. For a PowerUp, the check above leaves only None sources to find, and they are
  // taken over at any level.
  if (old != effect->effectSources.end()) {
    if (sourceType != EffectSourceType::PowerUp && old->level > 1) {
      --old->level;  // It had counted the rune or talent in.
    } else if (old->sourceType == EffectSourceType::None) {
      *old = EffectSource(sourceType, status.id, old->sourceRoleId, status.level, old->stack);
      return;
    }
  }
  AddPowerUpEffect(status, sourceType);
}

// The refusal lasts only for the frame stored in preventDyingFrame, and callers must expect null
// from it. Null data is passed on to the base.
EffectStatus* PlayerPassiveController::AddEffect(const EffectDataNew* data, const EffectAdding& adding) {
  // The blow that a hero has just survived leaves nothing bad behind.
  if (data && preventDyingFrame == Clock::FrameCount() && data->HasMetaTag(EffectMetaTag::TempNegative))
    return nullptr;
  return PassiveController::AddEffect(data, adding);
}

void PlayerPassiveController::ProcessEffects(EffectTiming timing, float& powerRatio, int& powerValue,
                                             const EffectContext& context) {
  // The main hero's share is gathered apart, from the neutral 1 and 0, so that a kill can be
  // recognised in either result before they are merged. Without one, ratios multiply and flat
  // values add: 1.5 and 10 from the main hero with 1.2 and 5 here give 1.8 and 15.
  float mainRatio = 1;
  int mainValue = 0;
  if (mainPassiveController && IsSharedWithBackHero(timing))
    mainPassiveController->ProcessEffects(timing, mainRatio, mainValue, context);
  PassiveController::ProcessEffects(timing, powerRatio, powerValue, context);
  // A blow that either hero's effects make a kill stays one: two kills multiplied would read as a hit.
  if (EffectPower{mainRatio, mainValue}.IsKill() || EffectPower{powerRatio, powerValue}.IsKill()) {
    // Returning at once matters: the merge below would scale and shift these figures, and they
    // might no longer read as a kill.
    powerRatio = -1;
    powerValue = -1;
    return;
  }
  powerRatio *= mainRatio;
  powerValue += mainValue;
}

void PlayerPassiveController::ProcessEffectAddingBehaviours(EffectStatus& status) {
  PassiveController::ProcessEffectAddingBehaviours(status);
  RecordMoveOf(status);
  // Until GradeDistance stamps an action on it, the tally belongs to no attack, and attacks that
  // end leave it alone.
  if (status.data->FindCondition(Condition::AttackMovedDistance))
    status.GetSavedValues(Condition::AttackMovedDistance).int1 = kNoAction;
  if (status.data->type == EffectTypeNew::LessEnemy) {
    LogWarning("LessEnemy {} changes nothing in a level that is already built",
               status.GetFloat(EffectParameter::EffectRatio));
  }
}

void PlayerPassiveController::ProcessEffectRemovingBahaviours(EffectStatus& status) {
  PassiveController::ProcessEffectRemovingBahaviours(status);
  // Must happen for each removed effect, hence before the early return, or GatherDistance would go
  // on visiting a status that is gone. Erasing one that was never listed does nothing.
  std::erase(effectsRecordMove, &status);
  if (status.data->type != EffectTypeNew::Transform) return;
  player->TransformBack();
  player->GotoIdle();
}

bool PlayerPassiveController::ApplyHurtStun(EffectStatus& status) {
  // The hero's own state is asked first; if it forbids being hurt, the base is not called and the
  // stun counts as not applied.
  return player->CanBeHurtStatus() && PassiveController::ApplyHurtStun(status);
}

void PlayerPassiveController::PlayHurtAnimation(const EffectStatus& status) {
  player->PlayRandomHurtAnimation(status.GetFloat(EffectParameter::Time), status.data->reserve);
}

void PlayerPassiveController::RecordMoveOf(EffectStatus& status) {
  if (std::ranges::none_of(status.data->conditions, MeasuresDistance)) return;
  // Keeps each status in the list once. A second entry would add every step's distance twice.
  std::erase(effectsRecordMove, &status);
  effectsRecordMove.emplace_back(&status);
}

bool PlayerPassiveController::TryTriggerChance(EffectStatus& status) {
  if (!status.data->HasParam(EffectParameter::Chance)) return true;
  // A count rather than a flag, so that a roll started within another does not end the outer one.
  // Exit lowers it however the base call ends. Effects without a Chance parameter succeed without
  // being counted.
  ++TryTriggerChanceDepth;
  struct Exit {
    int& depth;
    ~Exit() { --depth; }
  } exit{TryTriggerChanceDepth};
  return PassiveController::TryTriggerChance(status);
}

void PlayerPassiveController::FixedStepUpdate() {
  CheckChargeEffect();
  const Vec2 before = std::exchange(lastPos, player->Position2D());
  // The first step only stores a position; measuring it would count the way from the initial zero
  // position to the hero as movement.
  if (!std::exchange(hasBeenRecordPos, true)) return;
  const float distance = Distance(before, lastPos);
  // Called even when the distance is 0, because standing still is what makes ContinueMovedDistance
  // tallies decay.
  GatherDistance(distance);
  if (distance == 0) return;
  OnStatisticsNotice(CountNotice(RecordItem::PlayerMoveDistance, {}, {}, distance));
  // Distance covered while speeding up is reported under both items, so the second is a part of
  // the first.
  if (player->IsSpeedingUp)
    OnStatisticsNotice(CountNotice(RecordItem::PlayerMoveDistanceAtSpeedUp, {}, {}, distance));
}

void PlayerPassiveController::GatherDistance(float distance) {
  for (EffectStatus* status : effectsRecordMove) {
    for (const EffectConditionNode& node : status->data->conditions) {
      if (!MeasuresDistance(node) ||
          (node.type == Condition::ControlMovedDistace && !player->IsControllingMove()))
        continue;
      float& moved = status->GetSavedValues(node.type).float1;
      // A positive value2 caps the tally, so with 10, a tally of 9.5 and a step of 0.8 give 10.
      // Zero or less means no cap.
      moved = std::min(moved + distance, node.value2 > 0 ? node.value2 : kInfinity);
      if (distance == 0 && node.type == Condition::ContinueMovedDistance)
        moved = moved > kLeastDistance ? moved * kStandingDecay : 0;
    }
  }
}

void PlayerPassiveController::ClearAction(int actionId) {
  // Tallies are matched by their own stamp, so they are reset even if the base then ignores the id
  // because another action is current.
  for (EffectStatus* status : effectsRecordMove) {
    EffectConditionSavedNode* moved = status->conditionsSavedValues.Find(Condition::AttackMovedDistance);
    if (!moved || moved->int1 != actionId) continue;
    LogInfo("攻击结束 MovedDistance清零");
    moved->float1 = 0;
    moved->int1 = kNoAction;
  }
  PassiveController::ClearAction(actionId);
}

// Charging turns health into attack a point at a time, and afterwards it flows back.
void PlayerPassiveController::CheckChargeEffect() {
  using enum EffectParameter;
  const bool isCharging = player->Status() == RoleState::AttackCharge;
  // Stored before the early return below, so that the previous state is right even if the effect
  // arrives in the middle of a charge.
  const bool wasCharging = std::exchange(lastPlayerStatus, player->Status()) == RoleState::AttackCharge;
  EffectStatus* status = FindOneEffectByType(EffectTypeNew::ChargeTransformHpToAtk);
  if (!status) return;
  int& converted = status->savedInt;
  float& lastChange = status->savedFloat;
  // Starting or ending a charge restarts the timer, so the first point in either direction takes a
  // full interval.
  if (isCharging != wasCharging) lastChange = effects::LevelTime();

  // Points per unit of level time. With EffectValue 4 and EffectRatio 0.5, a point goes every 0.25
  // while charging and returns every 0.5 afterwards. GetAttributeAddAndMult also reads
  // EffectRatio, as the attack gained per point.
  const float rate = status->GetFloat(EffectValue) * (isCharging ? 1 : status->GetFloat(EffectRatio));
  // OptionValue1 is the health that charging stops at: with 10, the last point is taken at 11. The
  // way back ends when no converted point is left.
  const bool hasPoint = isCharging ? player->Hp() > status->GetInt(OptionValue1) : converted >= 1;
  if (!hasPoint || effects::LevelTime() - lastChange <= 1 / rate) return;
  // At most one point moves per physics step, however high the rate. Health and `converted` change
  // by opposite amounts, which keeps the debt exact.
  const int points = isCharging ? 1 : -1;
  player->SetHp(player->Hp() - points);
  converted += points;
  lastChange = effects::LevelTime();
}

bool PlayerPassiveController::GetAttributeAddAndMult(AttributeType type, float& addBefore, float& mult,
                                                     float& addAfter) {
  const bool isModified = PassiveController::GetAttributeAddAndMult(type, addBefore, mult, addAfter);
  const EffectStatus* charge =
      type == AttributeType::Atk ? FindOneEffectByType(EffectTypeNew::ChargeTransformHpToAtk) : nullptr;
  // savedInt is the number of points that CheckChargeEffect holds converted, so 20 points at a
  // ratio of 0.5 add 10 attack. The result is true even at 0 points, as long as the effect is
  // present.
  if (charge)
    addAfter += charge->GetFloat(EffectParameter::EffectRatio) * static_cast<float>(charge->savedInt);
  return isModified || charge;
}

bool PlayerPassiveController::CheckPassiveCondition(EffectStatus& status, EffectTiming timing,
                                                    const EffectContext& context, bool ignoreAction) {
  const auto holds = [&](const EffectConditionNode& node) {
    return CheckHeroCondition(node, status, ignoreAction);
  };
  // Testing a condition can also pay its cost, so the base's test comes first, and the conditions
  // run in their listed order up to the first failure; costs listed after it are not paid.
  return PassiveController::CheckPassiveCondition(status, timing, context, ignoreAction) &&
         std::ranges::all_of(status.data->conditions, holds);
}

bool PlayerPassiveController::CheckHeroCondition(const EffectConditionNode& node, EffectStatus& status,
                                                 bool checkOnly) {
  const int amount = TruncateToInt(node.value1);
  // Null when no attack is under way, which makes both combo conditions fail.
  const auto combo = [this] {
    return player->GetCurrentAttackStatus() ? player->GetCurrentAttackStatus()->comboSetting : nullptr;
  };
  switch (node.type) {
    case Condition::WeaponType:
      return player->CurrentWeaponSetting() &&
             WeaponTypeExtension::IsWeaponType(player->CurrentWeaponSetting()->type,
                                               static_cast<WeaponType>(amount));
    case Condition::MovedDistance:
    case Condition::ControlMovedDistace: return SpendDistance(status, node);
    case Condition::IsCombo: return combo() && combo()->num == amount;
    case Condition::IsLastCombo: return combo() && !combo()->HaveAnyNextCombo();
    case Condition::RecentUniqueCombo: return player->GetRecentUsedUniqueComboCount(node.value2) >= amount;
    case Condition::IsUsingSupportSkill: return IsUsingSupportSkill();
    case Condition::IsUsingCharacterSpecial: return IsUsingCharacterSpecial();
    case Condition::IsInWeaponSecondForm: return player->isInWeaponSecondForm;
    case Condition::PetExist: return !player->GetSummons().empty();
    case Condition::ConsumeHP:
      // The threshold is value2, not the price: with value1 5 and value2 10, a hero at 10 health
      // fails, and one at 11 pays and keeps 6.
      if (static_cast<float>(player->Hp()) <= node.value2) return false;
      if (!checkOnly) player->SetHp(player->Hp() - amount);
      return true;
    case Condition::ConsumeMP: {
      // A cost set on the effect itself takes precedence over the condition's value1.
      const EffectParameter cost = EffectParameter::ConditionConsumeMP;
      return player->TryConsumeMp(status.HasParam(cost) ? status.GetInt(cost) : amount, /*showMsg=*/false,
                                  AttackActionType::None, checkOnly);
    }
    case Condition::ConsumeGold: return player->backpack && player->backpack->TryConsumeGold(amount);
    case Condition::ConsumeSp:
      // A value1 of 0 or less makes the price whatever GetSpecialEnergy returns.
      return player->TryConsumeSp(node.value1 > 0 ? node.value1 : player->GetSpecialEnergy(), checkOnly);
    // Kinds judged elsewhere, such as those CheckPassiveRatio grades, must pass here, or their
    // effects could never trigger.
    default: return true;
  }
}

bool PlayerPassiveController::IsUsingSupportSkill() const {
  // Once a main controller is set, this is the back hero's own engine and the answer is false; so
  // it is without a shifter or a back hero.
  const PlayerEntity* back =
      !mainPassiveController && player->shifter ? player->shifter->GetBackPlayer() : nullptr;
  if (!back) return false;
  LogInfo("Is using Backup Skill:{}", back->IsInBackupSkill() ? "True" : "False");
  return back->IsInBackupSkill();
}

bool PlayerPassiveController::IsUsingCharacterSpecial() const {
  const auto attack = player->GetCurrentAttackStatus();
  // The special counts either as the attack itself or as a skill that the current attack has
  // triggered.
  return attack && (attack->type == AttackActionType::CharacterSpecial ||
                    std::ranges::count(attack->triggeredSkills, player->GetCharacterSpecialSkill()) > 0);
}

bool PlayerPassiveController::CheckPassiveRatio(EffectStatus& status, BattleEntity* target,
                                                ConditionStrength& strength, int reservedInt) {
  // Set by any kind not graded in the switch, including those CheckHeroCondition handles; the base
  // then checks the whole effect as well.
  bool needsGeneralCheck = false;
  for (const EffectConditionNode& node : status.data->conditions) {
    // Starts at 1, so conditions that merely pass leave the strength as it is. What reservedInt
    // means depends on the condition: an action id for distances, an amount for potions, a source
    // for items.
    Grade grade = 1;
    switch (node.type) {
      case Condition::AttackMovedDistance:
      case Condition::ContinueMovedDistance: grade = GradeDistance(status, node, reservedInt); break;
      case Condition::ComboWaitTime:
        // Grows from 0 at value1 to 1 at value2: with 0.2 and 0.6, a wait of 0.5 grades 0.75. A
        // wait short of value1 grades 0 yet still passes; only having no wait fails.
        grade =
            player->currentComboWaitTime > 0
                ? Grade(Clamp01((player->currentComboWaitTime - node.value1) / (node.value2 - node.value1)))
                : std::nullopt;
        break;
      case Condition::PickingPotion:
        if (reservedInt < 1) grade.reset();
        strength.conditionEffectIntValue = reservedInt;
        break;
      case Condition::GoldAmount:
        grade = player->backpack ? GradeGold(player->backpack->Gold(), node, strength.conditionEffectIntValue)
                                 : std::nullopt;
        break;
      case Condition::ItemSource:
        // A value1 of 0 accepts every source.
        if (const int source = TruncateToInt(node.value1); source != 0 && source != reservedInt)
          grade.reset();
        break;
      default: needsGeneralCheck = true;
    }
    // Grades multiply, so 0.5 and 0.75 leave 0.375 of the strength. A failed condition sets it to
    // 0 and ends the check.
    strength.conditionEffectRatio = grade ? strength.conditionEffectRatio * *grade : 0;
    if (!grade) return false;
  }
  // That check also caps the ratio at 1; the kinds above may exceed it on their own.
  return !needsGeneralCheck || PassiveController::CheckPassiveRatio(status, target, strength, reservedInt);
}

}  // namespace game
