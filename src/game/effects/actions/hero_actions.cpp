// The actions and targets that only a hero's effects have.

#include "game/combat/bullets/bullet_entity.h"
#include "game/data/data_manager.h"
#include "game/data/records/inventory.h"
#include "game/data/records/session_player_info.h"
#include "game/data/records/skill_state.h"
#include "game/effects/player_passive_controller.h"
#include "game/effects/rules/surroundings.h"
#include "game/effects/summon_unit.h"
#include "game/foundation/events/fight_feedback.h"
#include "game/foundation/events/hud_events.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/player/player_entity.h"
#include "game/player/player_shift_controller.h"
#include "game/roles/enemy/enemy_entity.h"

namespace game {
namespace {

using enum EffectParameter;

constexpr float kSurvivalTimeScale = 0.2f;
constexpr float kSurvivalSlowTime = 2;
// A ResetCoolDown effect with a Count below this changes nothing, though it still counts as acted.
constexpr int kCountToResetAll = 5;
constexpr int kNormalSkillSlot = 1;
// Turns the points of EffectValue into the fraction that FillUltraEnergy takes: 50 points are 0.5.
constexpr float kEnergyPoints = 100;  // in one use of an ultra skill

using Skills = std::vector<std::shared_ptr<SkillState>>;

// A hero may lack some skills, and their getters then answer null; this drops them so that the
// callers need no test of their own.
Skills Existing(Skills skills) {
  std::erase(skills, nullptr);
  return skills;
}

}  // namespace

// Resolves only the two pet targets and leaves the rest to the base class. The list is empty when
// there is no fitting pet, so callers must not take its front untested.
std::vector<BattleEntity*> PlayerPassiveController::GetTargets(const EffectStatus& status,
                                                               BattleEntity* currentTarget) {
  std::vector<BattleEntity*> pets;
  if (status.data->target == EffectTargetType::CurrentPet) {
    if (const SummonUnit* current = player->GetCurrentSummon(); current && current->unit)
      pets.push_back(current->unit);
  } else if (status.data->target == EffectTargetType::Pet) {
    for (const auto& summon : player->GetSummons()) {
      if (summon->unit && !summon->unit->IsDead() && !summon->unit->IsTrash()) pets.push_back(summon->unit);
    }
  } else {
    return PassiveController::GetTargets(status, currentTarget);
  }
  return pets;
}

// Sees each effect before the shared actions do. PreventDying and Cast therefore run in their hero
// form here and do not reach the base versions of the same types.
ObjPassiveController::Outcome PlayerPassiveController::Perform(const Action& action) {
  using Type = EffectTypeNew;
  const auto& [status, target, context, strength, power] = action;
  // Idle makes PassiveAction answer false and skip its closing step, so an attempt that achieved
  // nothing does not count as a trigger.
  const auto actedIf = [](bool acted) { return acted ? Outcome::Acted : Outcome::Idle; };
  switch (status.data->type) {
    case Type::Heal: HealFrontHero(status); break;
    case Type::PreventDying: PreventDying(status); break;
    case Type::RecoverHpToRecent:
      return actedIf(
          player->TryRecoverHpToLastHurt(status.GetFloat(TimeValue1), status.GetFloat(EffectRatio)) > 0);
    case Type::ResistDamageWithMp:
      power.value =
          PayDamageWithMp(TruncateToInt(status.GetFloat(EffectRatio) * static_cast<float>(context.reserved)));
      break;
    case Type::MakeMoney: MakeMoney(action); break;
    case Type::Cast: CastBullets(action); break;
    case Type::MoveTo:
      return actedIf(!target || player->TryMoveToTargetToAttack(target, status.GetFloat(EffectValue)));
    case Type::Revive: Revive(action); break;
    case Type::WaitRevive:
      // Revival is a chain of effects: this step and PlayRevive each schedule the effect behind
      // their NextStep link, so the order and the delays are set in the effect data.
      ScheduleNextStep(status);
      if (RenderEntity* glow =
              effects::Spawn({ResType::PrefabOtherEffect, "ReviveEffect"}, player->Position())) {
        glow->SetParent(player->mountedTransform);
      }
      break;
    case Type::PlayRevive:
      ScheduleNextStep(status);
      player->PlayReviveAnimation();
      break;
    case Type::ChargeFreeNext:
      player->ChargeForNextAttack(status.data->HasParam(EffectValue) ? status.GetInt(EffectValue) : -1);
      break;
    case Type::SpecialReady:
      if (const auto roll = player->GetRollSkill()) roll->ClearCD();
      break;
    case Type::ResetCoolDown:
      if (status.GetInt(Count) >= kCountToResetAll) ResetCoolDowns();
      break;
    case Type::SkillTrigger: TriggerSourceSkills(status); break;
    case Type::SkillFree: FreeRandomSkill(); break;
    case Type::MpBack: RefundMp(status, context.reserved); break;
    case Type::EpBack: RefundEp(status, context.reserved); break;
    case Type::EpRecover:
      // Both parts are fractions of one ultra use: EffectValue 25 and EffectRatio 0.5 fill 0.75.
      FillUltraEnergy(status.GetFloat(EffectValue) / kEnergyPoints + status.GetFloat(EffectRatio));
      break;
    case Type::BulletLoad: player->TryReloadBullet(status.GetInt(Count)); break;
    case Type::Copy: player->CopySelf(nullptr, &status); break;
    default: return PassiveController::Perform(action);
  }
  return Outcome::Acted;
}

// A hero in the backup place heals the one in front instead. The amount is worked out from the
// maximum health of whoever is healed, not from that of the effect's owner.
void PlayerPassiveController::HealFrontHero(const EffectStatus& status) {
  PlayerEntity* front = player->IsBackup && player->shifter ? player->shifter->GetMainPlayer() : nullptr;
  PlayerEntity& healed = front ? *front : *player;
  healed.RecoverHp(HealingOf(status, static_cast<float>(healed.HpMax())), /*showRecoverEffect=*/false);
}

void PlayerPassiveController::PreventDying(const EffectStatus& status) {
  preventDyingFrame = Clock::FrameCount();
  RemoveAllNegativeEffects();
  if (player->Hp() < 1) {
    // Health may have dropped below zero, and recovery adds to it. From -30, an EffectValue of 50
    // would reach only 20; from 0 it gives the full 50. A flat value takes precedence over a
    // ratio.
    player->SetHp(0);
    if (status.HasParam(EffectValue)) {
      player->RecoverHp(status.GetInt(EffectValue), /*showRecoverEffect=*/true);
    } else if (status.HasParam(EffectRatio)) {
      player->RecoverHpRatio(status.GetFloat(EffectRatio), /*showEffect=*/true);
    }
  }
  // The linked effects and the slow motion follow even if health was still 1 or more.
  AddLinkedEffects(status, LinkEffectType::AddToSelf, *player);
  OnFightFeedback(TimeSlowNotice{TimeSlowType::Effect, kSurvivalTimeScale, kSurvivalSlowTime});
}

// Answers how much of the amount its mana covered.
int PlayerPassiveController::PayDamageWithMp(int amount) {
  const auto pay = [this](int mp) {
    return player->TryConsumeMp(mp, /*showMsg=*/false, AttackActionType::Passive);
  };
  // The whole amount is tried first, and then whatever mana is left. An amount of 30 with 12 mana
  // covers 12, and the other 18 stay in the hit.
  if (pay(amount)) return amount;
  const int left = player->Mp();
  // If the mana would have been enough and was still refused, the refusal has another reason, so
  // nothing more is tried and the answer is 0.
  return left >= 1 && left < amount && pay(left) ? left : 0;
}

void PlayerPassiveController::MakeMoney(const Action& action) {
  // What a copy earns goes into its master's backpack. Without a master or a backpack the gold is
  // not created.
  const PlayerEntity* earner = player->IsCopy() ? player->Master() : player;
  if (!earner || !earner->backpack) return;
  const auto gold = std::make_shared<ItemData>();
  gold->type = ItemType::Currency;
  gold->usage = Usage::Gold;
  gold->value1 = action.status.GetInt(EffectValue);
  // Only the icon comes from the item data; if there is no such item the gold is added all the
  // same.
  if (const auto coin = DataManager::Instance().GetItemOfUsage(Usage::Gold)) gold->iconName = coin->iconName;
  earner->backpack->AddItem(gold);
  if (action.target) OnHudNotice(PickItemNotice{action.target->Position2D(), *gold});
}

void PlayerPassiveController::CastBullets(const Action& action) {
  if (!player->IsBattleActive()) return;
  EffectStatus& status = action.status;
  const std::vector<BattleEntity*> targets = GetTargets(status, action.target);
  // The effect's own target rule comes first, and the target of the triggering event is used when
  // that rule finds nobody.
  BattleEntity* target = targets.empty() ? action.target : targets.front();
  const AssetRef<Template> prefab = status.data->GetPrefab(EffectPrefabType::Cast);
  const BulletOrigin origin{.fromEffect = &status, .fromBullet = action.context.attackBullet};

  // A count above 1 is also what keeps the division by count - 1 below from dividing by zero.
  if (const int count = status.GetInt(Count); count > 1 && status.data->HasParam(OptionValue1)) {
    for (int i = 0; i < count; ++i) {
      // Spreads the bullets evenly over OptionValue1, centred on the aim: 3 bullets over 60 get
      // the offsets -30, 0 and 30.
      player->CastBullet(
          prefab, target, origin,
          (static_cast<float>(i) / static_cast<float>(count - 1) - 0.5f) * status.GetFloat(OptionValue1));
    }
  } else if (status.data->HasParam(CastChain)) {
    player->StartChainBullet(target, nullptr, &status);
  } else {
    player->CastBullet(prefab, target, origin);
  }
}

void PlayerPassiveController::Revive(const Action& action) {
  // Health and the linked effects are in place before Revive is called, so it starts with the
  // restored health and not with that of a dead hero.
  player->SetHp(TruncateToInt(action.status.GetFloat(EffectRatio) * static_cast<float>(player->HpMax())));
  for (BattleEntity* target : GetTargets(action.status, action.target)) {
    if (target) AddLinkedEffects(action.status, LinkEffectType::AddToTarget, *target);
  }
  player->Revive();
}

// Only the first NextStep link is followed. Without one the chain ends here.
void PlayerPassiveController::ScheduleNextStep(EffectStatus& status) {
  const std::vector<int> steps = status.FindLinkEffects(LinkEffectType::NextStep);
  if (!steps.empty())
    AddLaterProcessStep(status, effects::Definition(steps.front()), status.GetFloat(NextStepTime));
}

// Includes the roll skill, which FreeRandomSkill leaves out.
void PlayerPassiveController::ResetCoolDowns() {
  for (const auto& skill :
       Existing({player->GetNormalSkill(), player->GetSecondSkill(), player->GetUltraSkill(),
                 player->GetCharacterSpecialSkill(), player->GetRollSkill()})) {
    skill->ClearCD();
  }
}

void PlayerPassiveController::TriggerSourceSkills(const EffectStatus& status) {
  // Using a skill can change the sources of this status, hence the copy. Sources other than skills
  // are passed over.
  for (const EffectSource& source : std::vector(status.effectSources)) {
    if (source.sourceType != EffectSourceType::Skill) continue;
    player->UseSkill(kNormalSkillSlot, {.fromEffect = player->FindSkillFromSkillId(source.sourceId)});
  }
}

void PlayerPassiveController::FreeRandomSkill() {
  Skills skills = Existing({player->GetNormalSkill(), player->GetSecondSkill(), player->GetUltraSkill()});
  // A special skill that costs no mana gains nothing from a free use, so it stays out of the draw.
  if (const auto special = player->GetCharacterSpecialSkill(); special && special->MP() > 0)
    skills.push_back(special);
  if (skills.empty()) return;
  const auto skill = CommonFunctions::RandomElement(skills);
  // The cooldown goes as well, since a free use is of little help while the skill is still cooling
  // down.
  skill->ClearCD();
  skill->CurrentSubState().SetNextFreeMp(/*time=*/-1);
}

// Each action is refunded once; `savedInt` keeps the last one.
void PlayerPassiveController::RefundMp(EffectStatus& status, int actionId) {
  // For the refunds context.reserved carries the id of an attack action, not an amount of damage.
  if (actionId < 1 || actionId == status.savedInt) return;
  const bool counts = player->GetAttackActionType(actionId) == AttackActionType::NormalSkill ||
                      status.data->FindCondition(EffectConditionType::IsUsingCharacterSpecial);
  const int used = player->GetAttackStatusUsedMp(actionId);
  if (!counts || used <= 0) return;
  // Remembered only once the action has passed the tests, so one whose cost is still zero can be
  // refunded by a later call.
  status.savedInt = actionId;
  // Rounded down, but a cost of 2 or more returns at least 1. At EffectRatio 0.25 a cost of 10
  // returns 2, a cost of 3 returns 1 and a cost of 1 returns 0.
  const int refund = FloorToInt(status.GetFloat(EffectRatio) * static_cast<float>(used));
  player->RecoverMp(static_cast<float>(refund == 0 && used >= 2 ? 1 : refund), /*dontShowNumber=*/false,
                    /*showRecoverEffect=*/true);
}

// Follows RefundMp with the same savedInt guard, but for ultra skills only and without rounding,
// because energy is counted in fractions.
void PlayerPassiveController::RefundEp(EffectStatus& status, int actionId) {
  if (actionId < 1 || actionId == status.savedInt ||
      player->GetAttackActionType(actionId) != AttackActionType::UltraSkill)
    return;
  const float used = player->GetAttackStatusUsedEp(actionId);
  if (used <= 0) return;
  status.savedInt = actionId;
  FillUltraEnergy(used * status.GetFloat(EffectRatio));
}

// The energy is kept in the player info of the shifter, so a hero without a shifter or without
// that info gains none.
void PlayerPassiveController::FillUltraEnergy(float amount) {
  if (player->shifter && player->shifter->playerInfo) player->shifter->playerInfo->FillUltraEnergy(amount);
}

}  // namespace game
