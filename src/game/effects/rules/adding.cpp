// How an effect lands on an entity: boosts, merging, stacking, levels and enhancements.

#include "game/data/records/role_data.h"
#include "game/effects/effect_status_manager.h"
#include "game/effects/obj_passive_controller.h"
#include "game/effects/rules/surroundings.h"
#include "game/roles/role/role_entity.h"

namespace game {
namespace {

using enum EffectParameter;

// The role whose own effects may strengthen an adding.
struct Adder {
  // Null when the owner is no role or the role found has no data; ApplyBoosts then does nothing
  // and AddEffect gathers no enhancers from it.
  ObjPassiveController* engine = nullptr;
  // Picks the timing under which the boosts fire, and tells AddEffect that the adder's enhancers
  // are not the owner's own, which it has gathered already.
  bool isOtherRole = false;
};

// Takes the role named by the source when it exists and is not the owner. With no source, an id
// below 1, the owner's own id or a role that is no longer found, the owner stands in for it,
// provided it is a role itself.
Adder FindAdder(BattleEntity& owner, const EffectAdding& adding) {
  const int roleId = adding.source ? adding.source->sourceRoleId : 0;
  RoleEntity* other = roleId >= 1 && roleId != owner.id ? effects::FindObject<RoleEntity>(roleId) : nullptr;
  RoleEntity* role = other ? other : dynamic_cast<RoleEntity*>(&owner);
  return {role && role->data ? role->data->rolePassiveController.Get() : nullptr, other != nullptr};
}

void ApplyBoosts(const Adder& adder, BattleEntity& owner, const EffectDataNew& data, EffectAdding& adding) {
  if (!adder.engine) return;
  // Asked first, so that an adding nobody boosts does not create the throwaway status below.
  if (!adder.engine->HaveEffect(EffectTypeNew::EnhanceAddEffectStack) &&
      !adder.engine->HaveEffect(EffectTypeNew::EnhanceAddEffectTime)) {
    return;
  }
  // Boosts meant for effects put on somebody else are asked for under their own timing, so they do
  // not answer when a role adds an effect to itself.
  const EffectTiming timing = adder.isOtherRole ? EffectTiming::AddingEffectToTarget : EffectTiming::None;
  // The level 0 status merely tells conditions which definition is being added. It is not
  // registered, and is not the status that AddEffect goes on to use.
  const EffectContext context{.target = &owner,
                              .fromEffect = &EffectStatusManager::Instance().Create(data, 0)};
  adding.stack += TruncateToInt(adder.engine->TryTriggerAllEffectsByType(
      EffectTypeNew::EnhanceAddEffectStack, EffectParameterAgent::EffectValueAgent(), timing, context));

  auto agents = EffectParameterAgent::EffectRatioAndValueAgents();
  if (adder.engine->TryTriggerAllEffectsByType(EffectTypeNew::EnhanceAddEffectTime, agents, timing,
                                               context)) {
    // A negative timeMult means that none was asked for, so it counts as 1. A boost of 1.5 gives
    // 1.5 then, and 3 when the request asked for 2; multiplying -1 would leave it unset and lose
    // the boost.
    adding.timeMult = agents[0].outputValue * (adding.timeMult >= 0 ? adding.timeMult : 1);
  }
}

// An adding without a source still gets an entry, of type None, so the status does not start with
// an empty list. A source stack of 0 means not given and takes that of the adding, which in
// AddEffect already holds the boosts.
EffectSource SourceOf(const EffectAdding& adding) {
  EffectSource source = adding.source.value_or(EffectSource(EffectSourceType::None, 0, 0, adding.level));
  if (source.stack == 0) source.stack = adding.stack;
  return source;
}

// The status is not registered yet. AddEffect may still refuse it, or use it just to carry its
// times and sources into an existing one.
EffectStatus& CreateStatus(const EffectDataNew& data, const EffectAdding& adding) {
  EffectStatus& status = EffectStatusManager::Instance().Create(data, adding.level);
  // CheckCycle, HasLasted and GainCharges all measure from this moment until it is moved.
  status.lastTriggeredOrStartTime = effects::SessionTime();
  // Into the room that a status made again keeps.
  if (adding.copySources) {
    status.effectSources = *adding.copySources;
  } else {
    status.effectSources.assign(1, SourceOf(adding));
  }
  return status;
}

// Notes a definition in the chain of addings for as long as it lives.
class ChainLink {
 public:
  // Keeps a reference to the chain, so the chain must outlive the link.
  ChainLink(std::vector<const EffectDataNew*>& chain, const EffectDataNew* data) : chain(chain) {
    chain.push_back(data);
  }
  // A copy would pop the chain a second time when it is destroyed.
  ChainLink(const ChainLink&) = delete;
  // Removes the last entry, whichever it is, so links must end in the reverse order of their
  // making, as local variables do.
  ~ChainLink() { chain.pop_back(); }

 private:
  std::vector<const EffectDataNew*>& chain;
};

}  // namespace

// Boosts come first, then the status is taken back or created, timed, merged, stacked and
// enhanced, and at last it joins the owner or updates what is there. Returns null when there is no
// definition or the owner's effects leave no time. Otherwise it returns the status that is in
// force, which after a merge is the older one.
EffectStatus* ObjPassiveController::AddEffect(const EffectDataNew* data, const EffectAdding& request) {
  if (!data) {
    LogError("An effect without a definition cannot be added to {}", battleObject->Name());
    return nullptr;
  }
  const ChainLink link(addingChain, data);
  // Copied because ApplyBoosts changes the stack and the time, while the caller's request stays as
  // it was.
  EffectAdding adding = request;
  const Adder adder = FindAdder(*battleObject, adding);
  ApplyBoosts(adder, *battleObject, *data, adding);

  EffectList enhancers = GetAddingEffectEnhances(*data, battleObject, /*isAddingToTarget=*/false);
  if (adder.engine && adder.isOtherRole) {
    std::ranges::copy(adder.engine->GetAddingEffectEnhances(*data, battleObject, /*isAddingToTarget=*/true),
                      std::back_inserter(enhancers));
  }
  std::ranges::copy(adding.additionalEnhances, std::back_inserter(enhancers));

  EffectStatus* restored = TakeBackPermanent(*data, adding);
  EffectStatus* status = restored ? restored : &CreateStatus(*data, adding);
  // Tested before Merge, so a refused adding leaves an existing status with its old time, sources
  // and stack.
  if (!StartTime(*status, adding)) {
    // A restored status has already left the parked list and is still registered, so it must be
    // let go here. A new one was never registered.
    if (restored) EffectStatusManager::Instance().Unregister(*restored);
    return nullptr;
  }
  // A restored status is itself the one to go on with, so there is nothing to merge it into.
  EffectStatus* existing = restored ? nullptr : FindEffect(data->id);
  if (existing) {
    Merge(*existing, *status, adding);
    status = existing;
  }

  // Stacking goes before enhancing because EnhanceEffect hands the target's stack on to the
  // effects it links.
  if (data->stackType == EffectStackType::StackValue) StackEffectValue(*status);
  if (data->stackType == EffectStackType::Stack) StackEffect(*status, adding.stack);
  for (EffectStatus* enhancer : enhancers) {
    if (enhancer) EnhanceEffect(*status, *enhancer);
  }

  // An existing status is already registered and listed. Sending it through ProcessEffectAdding
  // would list it twice, so just its sub-effects are refreshed.
  if (existing) {
    ProcessEffectUpdatingBehaviours(*status);
  } else {
    EffectStatusManager::Instance().Register(*status);
    ProcessEffectAdding(*status);
  }
  return status;
}

EffectStatus* ObjPassiveController::AddEffectSimple(const EffectDataNew* data, int level, float timeOverride,
                                                    float timeMult, float timeStart, int stack) {
  // The values fill the fields of EffectAdding by position, so this call depends on their order.
  // No source is given, which makes FindAdder treat the owner as the adder.
  return AddEffect(data, {level, timeOverride, timeMult, timeStart, stack});
}

// Adds an effect that comes with another. One that leads back to itself would do so without end.
EffectStatus* ObjPassiveController::AddDependent(const EffectDataNew* data, const EffectAdding& adding) {
  // If A brings B and B brings A, the chain holds A and B when A comes up again, and the answer is
  // null. A missing definition is not in the chain, so it goes on to AddEffect, which logs it.
  return std::ranges::count(addingChain, data) > 0 ? nullptr : AddEffect(data, adding);
}

EffectStatus* ObjPassiveController::TakeBackPermanent(const EffectDataNew& data, const EffectAdding& adding) {
  const auto parked = std::ranges::find(effectStatusesPermanent, &data, &EffectStatus::data);
  if (parked == effectStatusesPermanent.end()) return nullptr;
  EffectStatus* status = *parked;
  // Taken off the parked list here because ProcessEffectAdding will put it among the active ones,
  // and it must not stand in both.
  effectStatusesPermanent.erase(parked);
  status->level = adding.level;
  // It is active again, so nothing may take it for one that ends: its icon would vanish, and a cleanse pass
  // it by. It keeps its own sources; only one that lost the last of them when it was parked takes the new
  // one, or no source could ever take it away again.
  status->IsEnd = false;
  if (status->effectSources.empty()) status->AddSource(SourceOf(adding));
  return status;
}

// The owner's effects may shorten the time; answers false when they leave none of it.
bool ObjPassiveController::StartTime(EffectStatus& status, const EffectAdding& adding) {
  // A negative override means none, and the effect's own Time applies. An override of 0 counts as
  // given and makes an effect without limit, since HasTimedOut ignores a timeMax of 0.
  const float length = adding.timeOverride >= 0 ? adding.timeOverride : status.GetFloat(Time);
  status.time = adding.timeStart;
  status.timeMax = adding.timeMult >= 0 ? adding.timeMult * length : length;
  float ratio = 1;
  int value = 0;
  ProcessEffects(EffectTiming::AddEffect, ratio, value, {.fromEffect = &status});
  // A length of 10 with a timeMult of 1.5 and a ratio of 0.5 ends at 7.5.
  status.timeMax *= ratio;
  // A ratio of 0 has to refuse the effect: it would leave a timeMax of 0, which elsewhere means
  // that the effect never runs out.
  return ratio != 0;
}

// The added status lends its times and, for a wholesale copy, its sources; it is not kept
// afterwards.
void ObjPassiveController::Merge(EffectStatus& existing, const EffectStatus& added,
                                 const EffectAdding& adding) {
  const EffectSource source = SourceOf(adding);
  const auto same = std::ranges::find_if(existing.effectSources, [&](const EffectSource& each) {
    return each.Is(source.sourceType, source.sourceId);
  });
  // Sources copied wholesale leave the level as it was.
  if (adding.copySources) {
    existing.effectSources = added.effectSources;
  } else {
    if (same == existing.effectSources.end()) {
      existing.effectSources.push_back(source);
    } else {
      // The same source coming again does not get a second entry. An entry of level 2 and stack 1
      // that meets an adding of level 3 and stack 2 becomes level 3 and, for the Stack type, stack
      // 3.
      same->level = std::max(same->level, source.level);
      if (existing.data->stackType == EffectStackType::Stack) same->stack += adding.stack;
    }
    // The stack is left alone because AddEffect calls StackEffect next. Summing the sources here
    // too would count the new stack twice.
    UpdateEffectLevel(existing, /*updateStack=*/false);
  }
  // The new times replace the old ones even when they are shorter.
  existing.time = added.time;
  existing.timeMax = added.timeMax;
}

void ObjPassiveController::UpdateEffectLevel(EffectStatus& status, bool updateStack) {
  int levelSum = 0;
  int highestLevel = 0;
  int stackSum = 0;
  for (const EffectSource& source : status.effectSources) {
    levelSum += source.level;
    highestLevel = std::max(highestLevel, source.level);
    stackSum += source.stack;
  }
  if (status.data->stackType == EffectStackType::StackLevel) {
    // Levels of 2 and 3 under a levelMax of 4 give 4. A single source of level 6 lifts the ceiling
    // to 6, so one strong source is not cut down by the limit on sums.
    status.level = Clamp(levelSum, 1, std::max(status.data->levelMax, highestLevel));
    return;
  }
  // The strongest source decides, and with no sources left the level is still 1.
  status.level = std::max(highestLevel, 1);
  if (!updateStack) return;
  // Without a limit the sum stands as it is: a limit of none would leave a status that still has sources at a
  // stack of 0, and so with no strength.
  status.stack =
      status.HasParam(StackMax) ? Clamp(stackSum, 0, status.GetInt(StackMax)) : std::max(stackSum, 0);
}

void ObjPassiveController::StackEffect(EffectStatus& status, int stackAdd) {
  status.stack += stackAdd;
  if (status.data->HasParam(StackMax)) status.stack = std::min(status.stack, status.GetInt(StackMax));
  // Sub-effects that stack take the same amount as their parent. The walk goes over a copy, so a
  // change to the list on the way cannot upset it.
  for (EffectStatus* sub : EffectList(status.subEffects)) {
    if (sub && sub->data->stackType == EffectStackType::Stack) StackEffect(*sub, stackAdd);
  }
  RestartStacked(status);
}

// Each call adds one step to a cached value, up to StackMax steps: with a step of 0.1 and a
// StackMax of 5, three calls give 0.3, and a sixth leaves it at 0.5. Without a StackAppend
// parameter or a StackMax the value stands, but the time still restarts.
void ObjPassiveController::StackEffectValue(EffectStatus& status) {
  const auto step = std::ranges::find(status.data->parameters, EffectParameterCalc::StackAppend,
                                      &EffectParameterFloat::calc);
  if (step != status.data->parameters.end() && status.data->HasParam(StackMax)) {
    status.paramCachedValue =
        Clamp(status.paramCachedValue + step->value, 0, step->value * status.GetFloat(StackMax));
    // Remembered so that TryReduceStackValue can tell whether a reduction concerns the cached
    // value.
    status.paramCached = step->key;
  }
  for (EffectStatus* sub : EffectList(status.subEffects)) {
    if (sub && sub->data->stackType == EffectStackType::StackValue) StackEffectValue(*sub);
  }
  RestartStacked(status);
}

// Runs after StartTime and Merge in AddEffect, so a stacking effect begins at 0 whatever timeStart
// the adding gave, and has all its triggers again.
void ObjPassiveController::RestartStacked(EffectStatus& status) {
  status.time = 0;
  status.triggerCount = 0;
  ProcessEffectStackingingVFX(status);
}

void ObjPassiveController::TryReduceStackValue(EffectStatus& status, EffectParameter parameter,
                                               float reduce) {
  if (parameter != status.paramCached) return;
  status.paramCachedValue -= reduce;
  ProcessEffectUpdatingBehaviours(status);
}

void ObjPassiveController::ProcessEffectAdding(EffectStatus& adding) {
  // Goes first, because ProcessEffectRemoving ignores a status that is not in this list, and a
  // removal set off by the steps below would be lost.
  effectStatuses.emplace_back(&adding);
  UpdateCollectionsAfterAddEffect(adding);
  ProcessEffectAddingVFX(adding);
  ProcessEffectAddingBehaviours(adding);
}

void ObjPassiveController::ProcessEffectAddingBehaviours(EffectStatus& status) {
  switch (status.data->type) {
    case EffectTypeNew::HealTimeBack:
      // Saved as a share of the maximum, so 30 of 120 becomes 0.25. The lower bound of 1 keeps a
      // maximum of 0 from dividing by zero.
      status.savedFloat =
          static_cast<float>(battleObject->Hp()) / static_cast<float>(std::max(battleObject->HpMax(), 1));
      break;
    case EffectTypeNew::ResistControl: status.savedFloat = 1; break;
    case EffectTypeNew::EffectEnhance: ProcessEnhanceAdding(status); break;
    default: break;
  }
  // The links let StackEffect and StackEffectValue reach the sub-effects later.
  for (EffectStatus* sub : AddSubEffects(status)) status.AddSubEffect(*sub);
  if (status.data->timing == EffectTiming::CurrentEffectAdding)
    ProcessOneEffect(status, EffectTiming::CurrentEffectEnding);
  if (OnEffectAdding) OnEffectAdding(status);
}

// Adding the sub-effects again merges into them, which restarts their time.
void ObjPassiveController::ProcessEffectUpdatingBehaviours(EffectStatus& status) {
  // Callers such as TryReduceStackValue come here outside of any AddEffect, so the definition has
  // to be noted again or a sub-effect could lead back to it.
  const ChainLink link(addingChain, status.data);
  if (IsActive(&status)) AddSubEffects(status);
}

EffectList ObjPassiveController::AddSubEffects(const EffectStatus& status) {
  EffectList added;
  for (const int id : status.FindLinkEffects(LinkEffectType::Sub)) {
    const EffectDataNew* data = effects::Definition(id);
    // InheritTime is a share of the parent's time: 0.5 of 8 gives 4. The -1 leaves the override
    // unset, so the sub-effect keeps its own Time.
    const float time =
        data && data->HasParam(InheritTime) ? data->GetFloat(InheritTime, status.level) * status.timeMax : -1;
    // The source made from the parent ties the sub-effect to it: when the parent goes,
    // ProcessEffectRemovingBahaviours withdraws what it was the source of.
    EffectStatus* sub = AddDependent(
        data, {.level = status.level, .timeOverride = time, .source = GenSourceFromEffect(status)});
    if (sub) added.emplace_back(sub);
  }
  return added;
}

EffectList ObjPassiveController::GetAddingEffectEnhances(const EffectDataNew& adding,
                                                         const BattleEntity* target,
                                                         bool isAddingToTarget) const {
  EffectList enhancers;
  for (EffectStatus* enhancer : effectEnhances) {
    if (!enhancer || !adding.CanBeEnhanceBy(*enhancer->data)) continue;
    // An enhancer meant for enemies is skipped for a target that is none. With no target given,
    // this test does not apply.
    if (target && !effects::IsEnemy(target) &&
        enhancer->data->FindCondition(EffectConditionType::EnemyTarget))
      continue;
    // Enhancers for effects put on others do not touch the owner's own. The opposite is not
    // filtered: an adding to a target gets the general ones too.
    if (!isAddingToTarget && enhancer->data->timing == EffectTiming::AddingEffectToTarget) continue;
    enhancers.emplace_back(enhancer);
  }
  return enhancers;
}

void ObjPassiveController::EnhanceEffect(EffectStatus& target, EffectStatus& enhance) {
  EffectSource source = GenSourceFromEffect(enhance);
  // The linked effects follow the level of the effect being enhanced, not that of the enhancer.
  source.level = target.level;
  for (const int id : target.TryEnhance(enhance)) {
    AddDependent(effects::Definition(id), {.level = target.level, .stack = target.stack, .source = source});
  }
}

void ObjPassiveController::ProcessEnhanceAdding(EffectStatus& enhanceStatus) {
  // Listed before the early returns, so that later addings find it even when nothing already
  // present is to be enhanced.
  effectEnhances.emplace_back(&enhanceStatus);
  if (enhanceStatus.data->timing == EffectTiming::AddingEffectToTarget) return;
  if (enhanceStatus.data->FindCondition(EffectConditionType::EnemyTarget) && !effects::IsEnemy(battleObject))
    return;
  // Walks a copy because EnhanceEffect may add effects, which grows the list itself.
  for (EffectStatus* status : EffectList(effectStatuses)) {
    if (status->data->CanBeEnhanceBy(*enhanceStatus.data)) EnhanceEffect(*status, enhanceStatus);
  }
}

void ObjPassiveController::ProcessEnhanceRemoving(EffectStatus& enhanceStatus) {
  std::erase(effectEnhances, &enhanceStatus);
  for (EffectStatus* status : effectStatuses) status->TryRemoveEnhance(enhanceStatus);
  // Parked statuses are included, or one taken back later would still carry the enhancement.
  for (EffectStatus* status : effectStatusesPermanent) status->TryRemoveEnhance(enhanceStatus);
}

// Changes nothing and just answers. An active effect of the same id is judged before conflicts, so
// Exist and MaxStack win over Conflict.
AddPassiveResult ObjPassiveController::CheckAddPassive(const EffectDataNew& data) const {
  if (const EffectStatus* active = FindEffect(data.id)) {
    if (data.stackType == EffectStackType::Keep) return AddPassiveResult::Exist;
    if (data.stackType == EffectStackType::Stack && data.HasParam(StackMax) &&
        active->stack == data.GetInt(StackMax)) {
      return AddPassiveResult::MaxStack;
    }
  }
  const bool conflicts = std::ranges::any_of(data.conflictEffectIds, [this](int id) {
    const auto several = effectMultiById.find(id);
    // An entry may remain with an empty list, so finding the id in the map does not yet mean that
    // such an effect is active.
    return HaveEffectId(id) || (several != effectMultiById.end() && !several->second.empty());
  });
  return conflicts ? AddPassiveResult::Conflict : AddPassiveResult::OK;
}

}  // namespace game
