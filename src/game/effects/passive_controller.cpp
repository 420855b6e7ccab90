/*
 * Extends the general effect engine to a role: hurts, stuns and freezing act on its body, healing
 * restores its health and mana, and effects can be tied to its attack actions. The overrides do
 * the role's part and leave the rest to the base engine. SetCurrentAction and ClearAction report
 * which action runs, and the condition checks read that to decide what may fire. A hurt that stuns
 * marks its status, and its removal reads that mark.
 */
#include "game/effects/passive_controller.h"

#include "game/data/records/role_data.h"
#include "game/roles/role/role_entity.h"
#include "game/world/sprite/material_effect_processor.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

using enum EffectParameter;

constexpr float kLongestHurtShake = 0.2f;
constexpr float kHurtBlendTime = 0.3f;

// Pays out what a RecoverHpDelay effect has queued in `savedInt`.
Routine HealOverTime(Ref<RoleEntity> role, Ref<EffectStatus> status) {
  const float interval = status->GetFloat(TimeValue2);
  const int step = status->GetInt(EffectValue);
  co_await Seconds(status->GetFloat(TimeValue1));
  // Both references are asked again after each wait, since either may have gone meanwhile. What is
  // queued during a wait is paid by the same loop: with a step of 5 and 12 queued it pays 5, 5 and
  // 2. A step below 1 pays nothing.
  while (role && status && !role->IsDead() && step >= 1 && status->savedInt > 0) {
    const int healed = std::min(step, status->savedInt);
    status->savedInt -= healed;
    role->SetHp(role->Hp() + healed);
    co_await Seconds(interval);
  }
}

}  // namespace

void PassiveController::Init(RoleEntity& owner, std::shared_ptr<RoleData> data) {
  role = &owner;
  roleData = std::move(data);
  ObjPassiveController::Init(owner);
  if (roleData) roleData->rolePassiveController = this;
}

void PassiveController::InitMatProcessor() {
  ObjPassiveController::InitMatProcessor();
  if (matProcessor) matProcessor->SetDefaultColor(Color::White());
}

std::shared_ptr<ObjPassiveControllerData> PassiveController::CreateData() const {
  return std::make_shared<RolePassiveControllerData>();
}

void PassiveController::BeginFrame() {
  // SetCurrentAction calls this before it stamps the frame; otherwise actions of an earlier frame
  // would pass as recent ones.
  if (recentActionTypesFrame != Clock::FrameCount()) recentActionTypes.clear();
}

EffectStatus* PassiveController::AddEffect(const EffectDataNew* data, const EffectAdding& adding) {
  return data && Resists(*data) ? nullptr : ObjPassiveController::AddEffect(data, adding);
}

bool PassiveController::Resists(const EffectDataNew& data) const {
  if (data.type == EffectTypeNew::Stun || data.type == EffectTypeNew::Frozen) {
    // Strictly above, unlike the test for hurts below: at HurtAndParry itself a stun still lands,
    // while a hurt of that subtype is refused.
    return role->GetUnInteruptableLevel() > EffectSubType::HurtAndParry;
  }
  if (data.type != EffectTypeNew::Hurt || data.subType == EffectSubType::HurtFlash) return false;
  const auto changesPhase = [](const EffectStatus* hurt) {
    return hurt && hurt->data->subType == EffectSubType::HurtChangePhase;
  };
  const EffectList* hurts = FindEffectsByType(EffectTypeNew::Hurt);
  return role->GetUnInteruptableLevel() >= data.subType ||
         (hurts && std::ranges::any_of(*hurts, changesPhase));
}

void PassiveController::ProcessEffectAddingBehaviours(EffectStatus& status) {
  ObjPassiveController::ProcessEffectAddingBehaviours(status);
  if (status.data->type == EffectTypeNew::Hurt) ApplyHurtEffect(status);
  // Others (the frost on the floor) tell a frozen character by its flag.
  if (status.data->type == EffectTypeNew::Frozen) role->AddDynamicFlag(ObjectDynamicFlag::Frozen);
  if (role->IsDead()) return;
  if (status.data->type == EffectTypeNew::Frozen) PauseAnimationFor(status);
  if (status.data->type == EffectTypeNew::Stun) role->GotoStun();
}

void PassiveController::ProcessEffectRemovingBahaviours(EffectStatus& status) {
  ObjPassiveController::ProcessEffectRemovingBahaviours(status);
  if (status.data->type == EffectTypeNew::RecoverHpDelay) status.routine.Stop();
  if (status.data->type == EffectTypeNew::Hurt) ProcessRemovingHurtBahaviours(status);
  if (status.data->type == EffectTypeNew::Frozen && !HaveEffect(EffectTypeNew::Frozen))
    role->RemoveDynamicFlag(ObjectDynamicFlag::Frozen);
}

void PassiveController::PauseAnimationFor(EffectStatus& status) {
  if (!sprite) return;
  sprite->PauseAnimation(&status);
  status.pausedAnimation = true;
}

void PassiveController::ApplyHurtEffect(EffectStatus& effect) {
  if (effect.data->subType >= EffectSubType::HurtPause)
    role->ShakeHurt(std::min(effect.timeMax, kLongestHurtShake), 0);
  EffectStatus* other = FindOtherEffectByType(EffectTypeNew::Hurt, &effect);
  // The older hurt goes first, because its removal can resume turning and send the role to idle,
  // which would undo the stun applied next. One whose time exceeds the new hurt's full length
  // stays: beside a new hurt of 0.5, 0.8 stays and 0.3 is removed.
  if (other && other->time <= effect.timeMax) RemoveEffect(other);
  ApplyHurtStun(effect);
}

bool PassiveController::ApplyHurtStun(EffectStatus& status) {
  const EffectSubType kind = status.data->subType;
  // A role that cannot be stunned by hurts refuses kinds up to HurtInterupt, and any role refuses
  // those up to its own level. Resists lets HurtFlash through, so a flash meets the level only
  // here, and when refused it gives no knockback either.
  if ((!role->CanHurtStun() && kind <= EffectSubType::HurtInterupt) || role->GetUnInteruptableLevel() >= kind)
    return false;
  if (kind == EffectSubType::HurtPause) {
    status.isStuning = true;
    role->PauseRotate();
    PauseAnimationFor(status);
  } else if (kind != EffectSubType::HurtFlash) {
    status.isStuning = true;
    role->StopRotate();
    PauseAnimationFor(status);
    role->HurtInterupt(&status);
    PlayHurtAnimation(status);
  }
  if (const float speed = status.GetFloat(EffectValue); speed > 0) role->KnockBackByCurrentAttacker(speed);
  return true;
}

void PassiveController::PlayHurtAnimation(const EffectStatus& status) {
  role->PlayRandomHurtAnimation(status.timeMax, status.data->reserve);
}

void PassiveController::ProcessRemovingHurtBahaviours(const EffectStatus& status) {
  if (!HaveEffect(EffectTypeNew::Frozen)) role->ResumeRotate();
  if (role->IsDead() || !status.isStuning) return;
  role->ClearAnimation(ObjectAnimation::Hurt, kHurtBlendTime);
  // A HurtPause only held the role still, so it is not sent to idle; the stronger kinds
  // interrupted it. While a stun remains, the role is left in it.
  if (status.data->subType > EffectSubType::HurtPause && !HaveEffect(EffectTypeNew::Stun)) role->GotoIdle();
}

void PassiveController::SetCurrentAction(AttackActionType actionType, int actionId) {
  BeginFrame();
  // The replaced action is noted so that effects which fire as an action ends can still match it
  // in this frame, as CheckActionMatch does.
  recentActionTypes.push_back(currentAction);
  recentActionTypesFrame = Clock::FrameCount();
  currentAction = actionType;
  currentActionId = actionId;
}

void PassiveController::ClearAction(int actionId) {
  // A late call for an action already replaced does nothing: if 8 has followed 7, ClearAction(7)
  // leaves 8 as the current one.
  if (actionId != currentActionId) return;
  currentAction = AttackActionType::None;
  currentActionId = 0;
  for (const Ref<EffectStatus>& status : effectStatuses) status->OnActionEnd(actionId);
}

bool PassiveController::CheckActionMatch(const EffectStatus& status, AttackActionType actionType) const {
  const EffectDataNew& data = *status.data;
  if (data.actions.empty() || data.timing == EffectTiming::ActionStarting) return true;
  // An action that ends has often been replaced already, earlier in the frame.
  if (data.timing == EffectTiming::ActionEnding && recentActionTypesFrame == Clock::FrameCount() &&
      std::ranges::find_first_of(data.actions, recentActionTypes) != data.actions.end()) {
    return true;
  }
  return std::ranges::count(data.actions, actionType) > 0;
}

bool PassiveController::CheckActionMatchCurrent(const EffectStatus& status, AttackActionType action) const {
  return CheckActionMatch(status, action == AttackActionType::None ? currentAction : action);
}

bool PassiveController::CheckPassiveCondition(EffectStatus& status, EffectTiming timing,
                                              const EffectContext& context, bool ignoreAction) {
  if (!ignoreAction && !CheckActionMatchCurrent(status, context.action)) return false;
  if (!ObjPassiveController::CheckPassiveCondition(status, timing, context, ignoreAction)) return false;
  // This comes last because CheckActionInterval counts the action as it asks: an effect turned
  // down above keeps its count as it was.
  return std::ranges::all_of(status.data->conditions, [&](const EffectConditionNode& node) {
    return node.type != EffectConditionType::AttackActionInterval || CheckActionInterval(status, node.value1);
  });
}

// Passes once in the first action, and then skips `interval` actions between passes.
bool PassiveController::CheckActionInterval(EffectStatus& status, float interval) const {
  EffectConditionSavedNode& saved = status.GetSavedValues(EffectConditionType::AttackActionInterval);
  int& skipped = saved.int1;
  int& lastActionId = saved.int2;
  // An action is judged once, so asking again within it answers false even when it passed. With an
  // interval of 2, the first action passes, the next two raise the count to 1 and 2, and the
  // fourth passes and sets it back to 0.
  if (currentActionId == 0 || currentActionId == lastActionId) return false;
  const bool passes = lastActionId == 0 || static_cast<float>(skipped) >= interval;
  skipped = passes ? 0 : skipped + 1;
  lastActionId = currentActionId;
  return passes;
}

void PassiveController::OnTriggerEffect(EffectStatus& status) { status.RecordTriggerEvent(currentActionId); }

float PassiveController::ConsumingMp(float mp, AttackActionType actionType) {
  const EffectList* reductions = FindEffectsByType(EffectTypeNew::SkillReduceMp);
  if (!reductions) return mp;
  for (EffectStatus* status : *reductions) {
    if (!status || !CheckActionMatch(*status, actionType)) continue;
    // Asking for the cost counts as a trigger, without a roll of chance. The reductions multiply:
    // 100 with a value of 0.8 and a ratio of 0.25 becomes 80 and then 60. A parameter of zero or
    // less changes nothing.
    ++status->triggerCount;
    if (status->GetFloat(EffectValue) > 0) mp *= status->GetFloat(EffectValue);
    if (status->GetFloat(EffectRatio) > 0) mp *= 1 - status->GetFloat(EffectRatio);
  }
  return mp;
}

TrailBoost PassiveController::OnStartingTrail() {
  TrailBoost boost;
  for (const EffectStatus* range : TryTriggerAllEffectsByType(EffectTypeNew::AttackRange))
    boost.scale *= range->GetFloat(EffectRatio);
  for (const EffectStatus* wave : TryTriggerAllEffectsByType(EffectTypeNew::AttackWave)) {
    boost.subTrails.push_back(
        {wave->GetFloat(EffectValue), wave->GetFloat(OptionValue1), wave->GetFloat(PowerRatio)});
  }
  return boost;
}

ObjPassiveController::Outcome PassiveController::Perform(const Action& action) {
  using Type = EffectTypeNew;
  const auto& [status, target, context, strength, power] = action;
  const float shareOfEvent = status.GetFloat(EffectRatio) * static_cast<float>(context.reserved);
  switch (status.data->type) {
    case Type::Heal: role->RecoverHp(HealingOf(status, static_cast<float>(role->HpMax()))); break;
    case Type::RecoverMp:
      role->RecoverMp(static_cast<float>(HealingOf(status, role->MpMax())),
                      /*dontShowNumber=*/status.data->FindCondition(EffectConditionType::Cycle) != nullptr);
      break;
    case Type::HealTimeBack:
      // The saved number is a share of full health: 0.8 of 1000 is 800, so a role at 650 gets 150
      // back. One already above that loses nothing.
      if (const int lost = RoundToInt(status.savedFloat * static_cast<float>(role->HpMax())) - role->Hp();
          lost > 0)
        role->RecoverHp(lost);
      break;
    case Type::RecoverHpDelay: QueueDelayedHealing(status, CeilToInt(shareOfEvent)); break;
    case Type::AbsorbDamage:
      // The whole amount of the event goes into the power, whatever share is healed. That share is
      // cut down here but rounded up for RecoverHpDelay: 12.5 heals 12 at once, or queues 13.
      power.value = context.reserved;
      role->RecoverHp(TruncateToInt(shareOfEvent), /*showRecoverEffect=*/true);
      break;
    case Type::AbsorbDamageAsMp:
      power.value = context.reserved;
      role->RecoverMp(std::trunc(shareOfEvent), /*dontShowNumber=*/false, /*showRecoverEffect=*/true);
      break;
    case Type::PreventDying: RemoveAllNegativeEffects(); [[fallthrough]];
    default: return ObjPassiveController::Perform(action);
  }
  return Outcome::Acted;
}

int PassiveController::HealingOf(const EffectStatus& status, float most) {
  return TruncateToInt(status.GetFloat(EffectValue) + status.GetFloat(EffectRatio) * most);
}

void PassiveController::QueueDelayedHealing(EffectStatus& status, int amount) {
  if (amount == 0) return;
  status.savedInt += amount;
  // A running routine finds the new amount in the queue by itself; a second one would pay from the
  // same queue alongside it. Once the routine has ended, the next healing starts with the first
  // delay again.
  if (!status.routine.IsRunning()) status.routine = role->StartRoutine(HealOverTime(role, &status));
}

}  // namespace game
