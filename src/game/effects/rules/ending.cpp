// How effects run out and are removed. A removed effect stops counting at once, but stays registered until
// its looks have faded.

#include "game/effects/effect_status_manager.h"
#include "game/effects/obj_passive_controller.h"
#include "game/effects/rules/surroundings.h"
#include "game/world/battle/battle_entity.h"
#include "game/world/manager/object_collections.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

using enum EffectParameter;

// The killing hit may add its effects after the death.
constexpr int kChecksAfterDeath = 2;

// Which types death takes away. EndsWithDeath applies this just to timed effects, so one without a
// limit stays, whatever its type.
constexpr std::array EffectTypeRemovingOnDie = {EffectTypeNew::Damage,       EffectTypeNew::Stun,
                                                EffectTypeNew::AddAttribute, EffectTypeNew::Frozen,
                                                EffectTypeNew::Imprison,     EffectTypeNew::Elite};

bool EndsWithDeath(const EffectStatus& status) {
  return status.timeMax > 0 && std::ranges::count(EffectTypeRemovingOnDie, status.data->type) > 0;
}

// A timeMax of 0 or less means no limit.
bool HasTimedOut(const EffectStatus& status) { return status.timeMax > 0 && status.time >= status.timeMax; }

void GainCharges(EffectStatus& status, const EffectConditionNode& condition) {
  // A period of 0 would divide by zero below.
  if (condition.value1 <= 0) return;
  EffectConditionSavedNode& charges = status.GetSavedValues(EffectConditionType::ChargeOverTime);
  const float now = effects::SessionTime();
  // Counts from the later of the last trigger or start and the last gain, so a trigger restarts
  // the wait. With a period of 5 and a start at 10, the first charge comes at 15 and the next at
  // 20.
  const int gained =
      TruncateToInt((now - std::max(status.lastTriggeredOrStartTime, charges.float2)) / condition.value1);
  if (gained < 1) return;
  // The sum is made in double so that a large count cannot overflow an int before value2 caps it.
  charges.int1 =
      TruncateToInt(std::min<double>(static_cast<double>(charges.int1) + gained, condition.value2));
  // Moved to now even when the cap let nothing in, so waiting at full charge does not build up a
  // reserve.
  charges.float2 = now;
}

}  // namespace

void ObjPassiveController::FrameUpdate() {
  BeginFrame();
  processActionDepth = 0;
  // The frames after a death count as work too, because CheckRemoving has to count them down even
  // when no effect is left yet.
  if (effectStatuses.empty() && effectEnding.empty() && stepsWaiting == 0 && checkingAfterDieFrames == 0)
    return;
  // Time moves first, then effects fire, and removal comes last. An effect that reaches its end in
  // this frame is thus still active for its last tick, on which CheckCycle relies.
  UpdatePassiveStatus();
  ProcessEffects(EffectTiming::Update);
  CheckWaitingSteps();
  CheckRemoving();
}

void ObjPassiveController::UpdatePassiveStatus() {
  tobeRemove.clear();
  // A copy, since the statuses may change under the walk; borrowed, so that a frame allocates nothing.
  PoolListHandle<Ref<EffectStatus>> walked;
  walked.AddRange(effectStatuses);
  for (EffectStatus* status : walked) {
    status->time += Clock::DeltaTime();
    status->timeReal += Clock::DeltaTime();
    status->ForgetLostSummons();
    UpdateConditionTimers(*status);
    if (status->data->HasParam(VfxStrengthByCondition)) UpdateVfxStrength(*status);
  }
  CheckToBeRemoveList();
}

void ObjPassiveController::UpdateConditionTimers(EffectStatus& status) {
  if (EffectConditionSavedNode* lasting =
          status.conditionsSavedValues.Find(EffectConditionType::ContinueTime)) {
    // The timers run before the conditions are asked in the same frame, so the newest mark is
    // usually one frame old. Without that allowance the time would never grow.
    if (lasting->lastSetFrame >= Clock::FrameCount() - 1) {
      lasting->float1 += Clock::DeltaTime();
    } else if (std::exchange(lasting->float1, 0) > 0 &&
               status.data->HasParam(RemoveLinkEffectWhileNotEffect)) {
      RemoveEffectFromSource(EffectSourceType::Effect, status.uniqueID);
    }
  }
  for (const EffectConditionNode& condition : status.data->conditions) {
    if (condition.type == EffectConditionType::ChargeOverTime) GainCharges(status, condition);
  }
}

// A PermanentStatus does not end here by time, triggers or death; it goes through a direct
// removal. Having used up its triggers does not end an effect that is still at work or one that
// can recharge.
bool ObjPassiveController::ShouldEnd(const EffectStatus& status) const {
  if (status.HasParam(PermanentStatus)) return false;
  const EffectDataNew& data = *status.data;
  const bool isSpent = status.HasUsedUpTriggers() && !status.effecting && !data.HasParam(Recharge);
  // The value is read as a whole number, so a shield is broken once less than 1 is left. One
  // without an EffectValue cannot break this way.
  const bool isBrokenShield =
      data.type == EffectTypeNew::Shield && data.HasParam(EffectValue) && status.GetInt(EffectValue) < 1;
  return HasTimedOut(status) || isSpent || isBrokenShield ||
         (checkingAfterDieFrames > 0 && EndsWithDeath(status));
}

void ObjPassiveController::CheckRemoving() {
  const EffectList ended = Select([this](const EffectStatus& status) { return ShouldEnd(status); });
  // Counted down after the selection, so the 2 set by OnDie gives two full passes that include the
  // effects ended by death.
  if (checkingAfterDieFrames > 0) --checkingAfterDieFrames;
  tobeRemove = ended;
  CheckToBeRemoveList();
  CheckEndingList();
}

// A removal that chooses more to remove fills the list afresh while this walk goes on over its own.
void ObjPassiveController::CheckToBeRemoveList() {
  for (EffectStatus* status : std::exchange(tobeRemove, {})) {
    if (status) ProcessEffectRemoving(*status);
  }
}

void ObjPassiveController::CheckEndingList() {
  // Most frames none has faded. Otherwise the copy goes into a list kept from the last time, which a call
  // from inside finds taken, and makes its own.
  if (std::ranges::none_of(effectEnding, [this](EffectStatus* status) { return HasFaded(*status); })) return;
  // Shared by all controllers on this thread, so it must come back empty, or it would hold on to
  // statuses of another object.
  static thread_local EffectList spare;
  EffectList ending = std::move(spare);
  ending.assign(effectEnding.begin(), effectEnding.end());
  for (EffectStatus* status : ending) {
    if (!HasFaded(*status)) continue;
    // Taken off before its end is reported, so that a call made from OnEffectRealEnd does not find
    // it waiting.
    std::erase(effectEnding, status);
    ProcessEffectRealEnd(*status);
  }
  ending.clear();
  spare = std::move(ending);
}

// Without a sprite there is nothing to wait for.
bool ObjPassiveController::HasFaded(const EffectStatus& status) const { return status.isRealEnd || !sprite; }

// Takes the status out of force at once, then parks it, ends it for good, or leaves it in
// effectEnding until it has faded. Its sub-effects are withdrawn on the way, which can lead back
// into this method for them.
void ObjPassiveController::ProcessEffectRemoving(EffectStatus& removing, bool checkStored,
                                                 bool dontUnRegister) {
  // Asking twice does no harm: a status that is no longer active is left as it is. Lists of
  // removals may therefore hold entries that an earlier removal has already dealt with.
  if (std::erase(effectStatuses, &removing) == 0) return;
  removing.IsEnd = true;
  UpdateCollectionsAfterRemoveEffect(removing);
  ProcessEffectRemovingVFX(removing);
  ProcessEffectRemovingBahaviours(removing);
  ProcessEffectVFX(removing);
  if (OnEffectRemoving) OnEffectRemoving(removing);

  if (dontUnRegister) {
    // Parked without being unregistered, so that TakeBackPermanent can bring the same status back.
    effectStatusesPermanent.emplace_back(&removing);
  } else if (HasFaded(removing)) {
    ProcessEffectRealEnd(removing);
  } else {
    effectEnding.emplace_back(&removing);
  }
  // Runs last, when the old status has left the active list, so the stored one of the same id does
  // not stand beside it.
  if (checkStored) ActivateStored(removing.data->id);
}

void ObjPassiveController::ActivateStored(int id) {
  const auto stored = std::ranges::find(effectStatusesStored, id,
                                        [](const EffectStatus* status) { return status->data->id; });
  if (stored == effectStatusesStored.end()) return;
  (*stored)->IsEnd = false;
  // Goes in directly, without AddEffect, so it gets no boosts, merging or new time and continues
  // with the values it was stored with.
  ProcessEffectAdding(**stored);
}

void ObjPassiveController::ProcessEffectRealEnd(EffectStatus& ending) {
  EffectStatusManager::Instance().Unregister(ending);
  if (OnEffectRealEnd) OnEffectRealEnd(ending);
}

void ObjPassiveController::ProcessEffectRemovingBahaviours(EffectStatus& status) {
  // Clearing the flag as it is read keeps the animation from being resumed twice for one pause.
  if (std::exchange(status.pausedAnimation, false) && sprite) sprite->ResumeAnimation(&status);
  if (status.data->timing == EffectTiming::CurrentEffectEnding)
    ProcessOneEffect(status, EffectTiming::CurrentEffectEnding);
  if (status.data->type == EffectTypeNew::SoulAbsorb) TryReleaseSoulsAbsorbed(status);
  if (status.data->type == EffectTypeNew::EffectEnhance) ProcessEnhanceRemoving(status);
  // Sub-effects lose this status as a source. One that has another source stays, at the level and
  // stack the rest give it.
  RemoveEffectFromSource(EffectSourceType::Effect, status.uniqueID);
}

void ObjPassiveController::RemoveEffect(int id) {
  if (EffectStatus* status = FindEffect(id)) return ProcessEffectRemoving(*status);
  const auto several = effectMultiById.find(id);
  if (several == effectMultiById.end()) return;
  // Copied because each removal may change the list in the map. The walk goes from the back, so
  // the last in the list goes first.
  const EffectList statuses = several->second;
  for (auto status = statuses.rbegin(); status != statuses.rend(); ++status) {
    if (*status) ProcessEffectRemoving(**status);
  }
}

void ObjPassiveController::RemoveEffect(EffectStatus* removing, bool checkStored) {
  // A null is ignored. A status with PermanentStatus is parked instead of unregistered, so a later
  // adding can take it back.
  if (removing) ProcessEffectRemoving(*removing, checkStored, removing->data->HasParam(PermanentStatus));
}

void ObjPassiveController::RemoveEffect(EffectTypeNew type) {
  EffectList copy;
  FindEffectsByType(type, copy);
  for (EffectStatus* status : copy) RemoveEffect(status);
}

void ObjPassiveController::RemoveEffectByType(EffectTypeNew type) {
  FindEffectsByType(type, tobeRemove);
  CheckToBeRemoveList();
}

void ObjPassiveController::RemoveEffectFromSource(EffectSourceType sourceType, int sourceId) {
  for (EffectStatus* status : FindEffectsBySource(sourceType, sourceId)) {
    RemoveEffectStatusFromSource(*status, sourceType, sourceId);
  }
}

void ObjPassiveController::RemoveEffectIdFromSource(int effectId, EffectSourceType sourceType, int sourceId) {
  if (EffectStatus* status = FindEffect(effectId))
    RemoveEffectStatusFromSource(*status, sourceType, sourceId);
}

// An effect lasts as long as it has a source. Losing the last removes it, and losing another
// recomputes its level and stack from those left: with stacks of 2 and 3, losing the second leaves
// 2.
void ObjPassiveController::RemoveEffectStatusFromSource(EffectStatus& status, EffectSourceType sourceType,
                                                        int sourceId) {
  // A sub-effect marked IndividualSub outlives the effect that brought it, but it can still lose
  // sources of other types.
  if (!IsActive(&status) || (sourceType == EffectSourceType::Effect && status.data->HasParam(IndividualSub)))
    return;
  std::erase_if(status.effectSources,
                [&](const EffectSource& source) { return source.Is(sourceType, sourceId); });
  if (status.effectSources.empty()) return RemoveEffect(&status);
  UpdateEffectLevel(status, /*updateStack=*/true);
  ProcessEffectUpdatingBehaviours(status);
}

void ObjPassiveController::RemoveAllNegativeEffects() {
  for (EffectStatus* status : EffectList(effectStatuses)) {
    // The walk is over a copy, so a status may have ended through an earlier removal by the time
    // it comes up. IsEnd also passes by those already fading out.
    if (status->data->HasMetaTag(EffectMetaTag::TempNegative) && !status->IsEnd)
      RemoveEffect(status->data->id);
  }
}

// A fading effect stays in the active list and is brought to its end by the clock: at 4 of 10
// seconds its timeMax becomes 4, and the next CheckRemoving finds it timed out.
void ObjPassiveController::TryFadeOutEffectOrEnd(EffectStatus& status) {
  if (!status.data->hasEffectMaterialAfterEnd) return RemoveEffect(&status);
  status.IsEnd = true;
  status.timeMax = status.time;
}

void ObjPassiveController::AddEffectTime(EffectTypeNew type, float deltaTime) {
  EffectList ended;
  EffectList copy;
  FindEffectsByType(type, copy);
  for (EffectStatus* status : copy) {
    // Effects without a limit have no end to be moved nearer.
    if (status->timeMax <= 0) continue;
    status->time += deltaTime;
    effects::Spawn(status->data->GetPrefab(EffectPrefabType::Hit), battleObject->Position());
    // Gathered now and removed after the walk. An effect at 3 of 5 seconds ends when 2 are added,
    // without waiting for the next frame.
    if (HasTimedOut(*status)) ended.emplace_back(status);
  }
  tobeRemove = ended;
  CheckToBeRemoveList();
}

void ObjPassiveController::OnDie() {
  CheckRemovingEffectsOnDie();
  // Set after the removal above, so that timed effects which the killing hit adds afterwards are
  // caught by the next two calls of CheckRemoving.
  checkingAfterDieFrames = kChecksAfterDeath;
}

void ObjPassiveController::CheckRemovingEffectsOnDie() {
  tobeRemove = Select([](const EffectStatus& status) { return EndsWithDeath(status); });
  CheckToBeRemoveList();
}

// Being hurt releases the absorbed souls, but does not itself remove the effect.
void ObjPassiveController::OnHurt() {
  EffectList souls;
  FindEffectsByType(EffectTypeNew::SoulAbsorb, souls);
  for (EffectStatus* soul : souls) TryReleaseSoulsAbsorbed(*soul);
}

}  // namespace game
