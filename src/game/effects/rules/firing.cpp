// How effects answer an event: the batch, the trigger test, the chance roll and delayed steps.

#include "game/effects/effect_status_manager.h"
#include "game/effects/obj_passive_controller.h"
#include "game/effects/rules/surroundings.h"
#include "game/roles/role/role_entity.h"
#include "game/world/manager/object_collections.h"

namespace game {
namespace {

// Where an effect's type stands in a batch, lowest first: a shield takes only what the other effects of the
// batch let through. Types not listed stand at 0.
constexpr std::array<std::pair<EffectTypeNew, int>, 1> EffectTypeProcessOrder = {
    {{EffectTypeNew::Shield, 10}}};

// Falls back to 0 for types outside the table, so a batch with no listed type keeps the order in
// which GatherBatch collected it.
int ProcessOrderOf(const EffectStatus* status) {
  for (const auto& [type, order] : EffectTypeProcessOrder) {
    if (status->data->type == type) return order;
  }
  return 0;
}

// True as soon as one Equip source has another id, even if the given equipment is also a source:
// with sources Equip 5 and Equip 7, asking about item 5 gives true. An effect with no Equip source
// gives false, so GatherBatch keeps it whatever item is being checked.
bool ComesFromOtherEquipment(const EffectStatus& status, const ItemData& equipment) {
  return std::ranges::any_of(status.effectSources, [&](const EffectSource& source) {
    return source.sourceType == EffectSourceType::Equip && source.sourceId != equipment.UniqueID();
  });
}

// The same event, told again as caused by an effect that it triggered.
EffectContext CausedBy(EffectStatus& status, EffectContext context) {
  // The context came in by value, so the caller's own event stays unmarked. The mark has two
  // readers: GatherBatch leaves this effect out of the batch that it caused, and ProcessEffects
  // uses it to stop chains.
  context.fromEffect = &status;
  return context;
}

}  // namespace

// Runs one event through the effects that listen for it, in three stages: collect and order the
// batch, process each effect against one shared power, then tell the remaining effects which of
// them triggered. The two out parameters hold the neutral values 1 and 0 if the method returns
// early.
void ObjPassiveController::ProcessEffects(EffectTiming timing, float& powerRatio, int& powerValue,
                                          const EffectContext& context) {
  powerRatio = 1;
  powerValue = 0;
  // Before the batch is gathered, so effects held for this attack are already free when the ending
  // event is processed.
  if (timing == EffectTiming::AttackEnd || timing == EffectTiming::SkillEnd) ReleaseAttack(context.reserved);
  // Echoes go one level deep. An effect that itself listens for TriggeredEffect causes no further
  // echo; otherwise two such effects could set each other off without end. An echo without a cause
  // is dropped as well.
  if (timing == EffectTiming::TriggeredEffect &&
      (!context.fromEffect || context.fromEffect->data->timing == EffectTiming::TriggeredEffect)) {
    return;
  }

  // Written back only at the end: the batches nested below use the same scratch fields.
  EffectPower power;
  // Borrowed, and a nested batch borrows its own.
  PoolListHandle<EffectStatus*> batch;
  // Doubles as the record of exclusive groups already taken and as the list of effects to echo
  // after the loop.
  PoolListHandle<EffectStatus*> triggered;
  GatherBatch(timing, context, batch.List());
  for (EffectStatus* status : batch) {
    const ProcessExclusively group = status->data->exclusive;
    const auto isOfGroup = [group](const EffectStatus* other) { return other->data->exclusive == group; };
    // A group is taken by an effect that triggered, not by one that was merely tried. If the first
    // of three effects in a group fails its chance roll, the second still gets its turn, and once
    // that one triggers the third is skipped.
    if (group != ProcessExclusively::None && std::ranges::any_of(triggered.List(), isOfGroup)) continue;
    // The same power goes to each effect in turn, so a later one sees what the earlier ones made
    // of it. This is why the order of the batch matters. The flag keeps ProcessOneEffect from
    // sending its own echo per target; the loop below sends one per effect instead.
    if (ProcessOneEffect(*status, timing, power, context, /*isInProcessingBatch=*/true))
      triggered->push_back(status);
  }

  // Sent after the whole batch, so reactions cannot come between two effects of the same event.
  // The echo keeps the target and the other details but not the bullet.
  EffectContext echo = context;
  echo.attackBullet = nullptr;
  for (EffectStatus* status : triggered)
    ProcessEffects(EffectTiming::TriggeredEffect, CausedBy(*status, echo));
  powerRatio = power.ratio;
  powerValue = power.value;
}

// For callers that have no use for the resulting power. The results land in the shared scratch
// fields, which a nested call through this overload overwrites.
void ObjPassiveController::ProcessEffects(EffectTiming timing, const EffectContext& context) {
  ProcessEffects(timing, TmpProcessPassives1, TmpProcessPassives2, context);
}

// Appends to the given list and does not clear it, so the caller must pass an empty one. Null
// entries of the index are dropped here, which lets ProcessEffects dereference the batch without a
// test.
void ObjPassiveController::GatherBatch(EffectTiming timing, const EffectContext& context,
                                       std::vector<EffectStatus*>& batch) const {
  const auto gather = [&](const EffectList& list) {
    for (EffectStatus* status : list) {
      if (!status || status == context.fromEffect) continue;
      if (!context.checkEquip || !ComesFromOtherEquipment(*status, *context.checkEquip))
        batch.push_back(status);
    }
  };
  const auto gatherUnder = [&](AttackActionType action) {
    const auto listed = effectByTimingAndAction.find({timing, action});
    if (listed != effectByTimingAndAction.end()) gather(listed->second);
  };
  if (context.action == AttackActionType::None) {
    // Whatever actions they list.
    if (const auto timed = effectByTiming.find(timing); timed != effectByTiming.end()) gather(timed->second);
  } else {
    // Effects listed for this action come first, then those listed under None, which apply to
    // whatever action is taken. Among effects of equal process order that sequence is kept.
    gatherUnder(context.action);
    gatherUnder(AttackActionType::None);
  }
  // Effects that ProcessOneEffect registered when the attack or skill started join in here, when
  // its damage is calculated. The key is the attack id carried in context.reserved.
  const auto registered = effectForAttackId.find(context.reserved);
  if (timing == EffectTiming::CalcDamage && registered != effectForAttackId.end()) gather(registered->second);
  // In place and keeping the index order among equals: a batch is short, and the library's stable sort
  // borrows a buffer each time.
  for (size_t i = 1; i < batch.size(); ++i) {
    // Insertion sort. The strict comparison stops at an equal order, which keeps equals in
    // sequence: orders 0, 10, 0 become 0, 0, 10 with the first 0 still in front.
    EffectStatus* status = batch[i];
    size_t j = i;
    for (; j > 0 && ProcessOrderOf(batch[j - 1]) > ProcessOrderOf(status); --j) batch[j] = batch[j - 1];
    batch[j] = status;
  }
}

// Extracting takes the whole entry out of the map before its effects are touched. An id for which
// nothing was registered is simply ignored.
void ObjPassiveController::ReleaseAttack(int attackId) {
  const auto registered = effectForAttackId.extract(attackId);
  if (!registered) return;
  for (EffectStatus* status : registered.mapped()) status->effecting = false;
}

// Tests the trigger first, then either registers the effect for later hits or applies it to its
// targets. Returns true when the effect triggered, even if PassiveAction did nothing for a target.
bool ObjPassiveController::ProcessOneEffect(EffectStatus& status, EffectTiming timing, EffectPower& power,
                                            const EffectContext& context, bool isInProcessingBatch) {
  const float conditionEffectRatio = TryTriggerEffect(status, timing, context);
  if (conditionEffectRatio == 0) return false;
  // Only with a nonzero attack id, since that id is the key under which GatherBatch finds the
  // effect again. The CalcDamage batch sends it through the trigger test once more. The entry and
  // the flag last until ReleaseAttack.
  if ((timing == EffectTiming::SkillStart || timing == EffectTiming::AttackStart) && context.reserved != 0) {
    // It acts later, on each hit of that attack.
    effectForAttackId[context.reserved].emplace_back(&status);
    status.effecting = true;
    return true;
  }

  std::vector<BattleEntity*> targets = GetTargets(status, context.target);
  // An empty list means that the search found nobody or that the target type has no list of its
  // own. The effect then acts once on the event's target, which may be null. RandomEnemy gives up
  // instead, unless its data carries TargetCanBeNull.
  if (targets.empty()) {
    if (status.data->target == EffectTargetType::RandomEnemy &&
        !status.data->HasParam(EffectParameter::TargetCanBeNull)) {
      return false;
    }
    targets.push_back(context.target);
  }
  for (BattleEntity* target : targets) {
    if (PassiveAction({status, target, context, conditionEffectRatio, power})) {
      if (target) TellCasters(status, *target, power);
      // Outside a batch nobody else sends the echo, so it goes out here, once per target acted on
      // and with that target in place of the event's own.
      if (!isInProcessingBatch) {
        EffectContext echo = CausedBy(status, context);
        echo.target = target;
        ProcessEffects(EffectTiming::TriggeredEffect, echo);
      }
    }
    TrySyncPassive(status, target);
  }
  return true;
}

// For an effect processed on its own, such as a delayed step. It runs as CurrentEffectEnding
// whatever timing is passed. Power starts from the scratch fields and is written back after
// processing, so a nested call cannot change the value halfway through.
bool ObjPassiveController::ProcessOneEffect(EffectStatus& status, EffectTiming /*timing*/) {
  EffectPower power{_tmpPowerRatio, _tmpPowerValue};
  const bool triggered = ProcessOneEffect(status, EffectTiming::CurrentEffectEnding, power);
  _tmpPowerRatio = power.ratio;
  _tmpPowerValue = power.value;
  return triggered;
}

void ObjPassiveController::TellCasters(EffectStatus& status, BattleEntity& target, EffectPower power) {
  // Walks a copy of the sources, because the caster's handler receives the effect itself and could
  // change the list during the loop.
  for (const EffectSource& source : std::vector(status.effectSources)) {
    RoleEntity* caster = effects::FindActiveRole(source.sourceRoleId);
    if (caster) caster->OnCastedEffectProcessed(status, &target, power);
  }
}

// Returns the strength from 0 to 1, where 0 means not triggered. The tests run in order:
// condition, graded strength, chance, triggers left. With checkOnly there is no chance roll and no
// trigger is recorded, but ConditionInt and ConditionRatio are still updated.
float ObjPassiveController::TryTriggerEffect(EffectStatus& status, EffectTiming timing,
                                             const EffectContext& context, bool checkOnly) {
  ConditionStrength strength;
  if (!CheckPassiveCondition(status, timing, context, checkOnly)) return 0;
  if (!CheckPassiveRatio(status, context.target, strength, context.reserved)) return 0;
  status.ConditionInt = strength.conditionEffectIntValue;
  status.ConditionRatio = strength.conditionEffectRatio;
  if ((!checkOnly && !TryTriggerChance(status)) || status.HasUsedUpTriggers()) return 0;
  if (!checkOnly) {
    status.currentEffectRatio = strength.conditionEffectRatio;
    OnTriggerEffect(status);
  }
  return strength.conditionEffectRatio;
}

void ObjPassiveController::OnTriggerEffect(EffectStatus& status) { status.RecordTriggerEvent(-1); }

// One roll can change the chance of the next ones for a while. With Chance 0.2,
// ChanceAfterNotTrigger 0.5 and a duration of 3, a failure at time 10 makes rolls up to time 13
// use 0.5. Rolls made with a changed chance return early, so they neither extend the period nor
// set a new chance.
bool ObjPassiveController::TryTriggerChance(EffectStatus& status) {
  using enum EffectParameter;
  if (!status.data->HasParam(Chance)) return true;
  if (status.chanceChangeTime > 0) {
    if (status.chanceChangeTime < effects::LevelTime()) status.chanceChangeTime = 0;
    return Random::Value() < status.changedChance;
  }
  const bool success = Random::Value() < status.GetFloat(Chance);
  const EffectParameter nextChance = success ? ChanceAfterTrigger : ChanceAfterNotTrigger;
  // Without a parameter for this outcome the plain Chance stays in force.
  if (status.data->HasParam(nextChance)) {
    status.changedChance = status.GetFloat(nextChance);
    status.chanceChangeTime = effects::LevelTime() + status.GetFloat(ChanceChangeDuration);
  }
  return success;
}

EffectList ObjPassiveController::TryTriggerAllEffectsByType(EffectTypeNew type, EffectTiming timing,
                                                            const EffectContext& context) {
  EffectList triggered, candidates;
  // A copy of the index entry, so the loop stays valid if triggering an effect changes the index.
  FindEffectsByType(type, candidates);
  for (EffectStatus* status : candidates) {
    if (TryTriggerEffect(*status, timing, context) > 0) triggered.emplace_back(status);
  }
  return triggered;
}

float ObjPassiveController::TryTriggerAllEffectsByType(EffectTypeNew type, EffectParameterAgent agent,
                                                       EffectTiming timing, const EffectContext& context) {
  // The agent is this method's own copy, seen as a span of one. If no effect supplies the
  // parameter, the result is its initValue.
  TryTriggerAllEffectsByType(type, std::span(&agent, 1), timing, context);
  return agent.outputValue;
}

// Folds the parameters of the triggering effects into the agents. Each effect is triggered once
// however many agents read from it, so asking for two values costs one chance roll and one
// recorded trigger. True means that at least one agent took a value.
bool ObjPassiveController::TryTriggerAllEffectsByType(EffectTypeNew type,
                                                      std::span<EffectParameterAgent> agents,
                                                      EffectTiming timing, const EffectContext& context) {
  for (EffectParameterAgent& agent : agents) agent.outputValue = agent.initValue;
  bool tookValue = false;
  EffectList candidates;
  FindEffectsByType(type, candidates);
  for (EffectStatus* status : candidates) {
    // An effect with no timing of its own answers whatever timing is asked for.
    if (status->data->timing != EffectTiming::None && status->data->timing != timing) continue;
    if (TryTriggerEffect(*status, timing, context) <= 0) continue;
    for (EffectParameterAgent& agent : agents) {
      if (!status->HasParam(agent.parameter)) continue;
      // The running value goes in first. With an initValue of 1 and a function that multiplies,
      // two effects of 0.5 give 0.5 and then 0.25.
      agent.outputValue = agent.calcValueFunc(agent.outputValue, status->GetFloat(agent.parameter));
      tookValue = true;
    }
  }
  return tookValue;
}

// Tries the candidates best first and stops at the first that triggers, so those behind it are
// neither rolled nor recorded. Sorting is stable, and without a sort parameter the index order
// decides.
EffectStatus* ObjPassiveController::TryTriggerTopEffectByType(EffectTypeNew type, EffectParameter sortParam,
                                                              bool isLess, bool checkOnly,
                                                              EffectTiming timing,
                                                              const EffectContext& context) {
  EffectList candidates;
  FindEffectsByType(type, candidates);
  if (sortParam != EffectParameter::None)
    std::ranges::stable_sort(candidates, EffectStatusComparer::GetInstance(sortParam, isLess));
  for (EffectStatus* status : candidates) {
    if (TryTriggerEffect(*status, timing, context, checkOnly) > 0) return status;
  }
  return nullptr;
}

EffectStatus* ObjPassiveController::CheckCanTriggerTopEffectByType(EffectTypeNew type,
                                                                   EffectParameter sortParam, bool isLess) {
  return TryTriggerTopEffectByType(type, sortParam, isLess, /*checkOnly=*/true);
}

EffectStatus* ObjPassiveController::TryTriggerOneEffectByType(EffectTypeNew type) {
  return TryTriggerTopEffectByType(type, EffectParameter::None);
}

void ObjPassiveController::AddLaterProcessStep(EffectStatus& status, const EffectDataNew* nextStep,
                                               float afterTime) {
  // The last step of a chain has no successor, so callers may pass null.
  if (!nextStep) return;
  // Only the wait is stored. The new effect is created when the step comes due, with the level
  // that the status has at that moment.
  effectNextStep.push_back({&status, nextStep, afterTime});
  // Mirrors the size of the list and must be refreshed wherever the list grows or shrinks, as
  // CheckWaitingSteps does after erasing.
  stepsWaiting = static_cast<uint32_t>(effectNextStep.size());
}

// A step that comes due may schedule the next: that one is counted down in the same walk, so a chain of
// steps without pauses runs in one frame.
void ObjPassiveController::CheckWaitingSteps() {
  for (size_t i = 0; i < effectNextStep.size();) {
    EffectNextStepStatus& step = effectNextStep[i];
    step.afterTime -= Clock::DeltaTime();
    if (step.afterTime > 0) {
      ++i;
      continue;
    }
    // A copy, because processing may add a step, and growing the vector would leave the reference
    // above dangling.
    const EffectNextStepStatus due = step;
    ProcessOneEffect(EffectStatusManager::Instance().Create(*due.nextStep, due.status->level),
                     EffectTiming::CurrentEffectEnding);
    // Processing only ever adds steps, behind this one.
    effectNextStep.erase(effectNextStep.begin() + static_cast<std::ptrdiff_t>(i));
    stepsWaiting = static_cast<uint32_t>(effectNextStep.size());
  }
}

}  // namespace game
