/*
 * Runs the state of one live effect: its parameters, enhancements, sources, trigger counts,
 * display values and saved form. Parameter reads go to the definition along with the level, stack,
 * condition values and the table of enhancement entries, unless the parameter is the cached one.
 * `enhanceByEffects` is the master list of what enhancers gave; `enhanceDict` and
 * `enhanceLinkTypes` are derived from it and must be kept in step. Loading takes two passes:
 * LoadStatusData restores the status's own values, then LateLoadStatusData links it to other
 * statuses by id, which needs them all to be present.
 */
#include "game/effects/effect_status.h"

#include "game/effects/effect_status_manager.h"
#include "game/effects/rules/surroundings.h"
#include "game/roles/enemy/enemy_entity.h"

namespace game {
namespace {

// Lists are saved as nothing at all when they are empty.
template <class List, class IdOf>
std::optional<std::vector<int>> SavedIds(const List& list, IdOf idOf) {
  if (list.empty()) return std::nullopt;
  std::vector<int> ids;
  for (const auto& each : list) ids.push_back(idOf(each));
  return ids;
}

// Answers 0 when the recorded id finds no battle entity, so a source built from an old save does
// not name a missing one.
int OldSourceRoleId(const EffectStatusData& record) {
  return effects::FindObject<BattleEntity>(record.id_fromObject) ? record.id_fromObject : 0;
}

}  // namespace

// The delegated constructor sets the definition and level first, because Begin reads both.
EffectStatus::EffectStatus(const EffectDataNew& data, int level) : EffectStatus(Blank(), data, level) {
  Begin();
}

void EffectStatus::Begin() {
  materialChangeStates.resize(data->materialChanges.size());
  // Read once, from the level and stack of this moment. TryEnhance does not touch it, so a Time
  // parameter gained later shows in GetFloat but not here.
  timeMax = GetFloat(EffectParameter::Time);
}

// Clearing, rather than replacing, the vectors drops their references but leaves their capacity
// for Renew to carry over.
void EffectStatus::Forget() {
  effectSources.clear();
  subEffects.clear();
  summons.clear();
  routine = RoutineHandle();
  gameObjects.clear();
  normalVfxEntities.clear();
  icon = nullptr;
  materialChangeStates.clear();
  conditionsSavedValues.clear();
  enhanceByEffects.clear();
  enhanceDict.clear();
  enhanceLinkTypes.clear();
}

void EffectStatus::Renew(const EffectDataNew& newData, int newLevel) {
  Forget();
  // The lists are already empty; what is moved out is their storage. The assignment below resets
  // every other member to its default and would throw that storage away with the rest.
  auto sources = std::move(effectSources);
  auto subs = std::move(subEffects);
  auto kept = std::move(summons);
  auto objects = std::move(gameObjects);
  auto vfx = std::move(normalVfxEntities);
  auto changes = std::move(materialChangeStates);
  auto enhancements = std::move(enhanceByEffects);
  *this = EffectStatus(Blank(), newData, newLevel);
  effectSources = std::move(sources);
  subEffects = std::move(subs);
  summons = std::move(kept);
  gameObjects = std::move(objects);
  normalVfxEntities = std::move(vfx);
  materialChangeStates = std::move(changes);
  enhanceByEffects = std::move(enhancements);
  RecountEnhanceLinks();
  // Must come last: it sizes the material states and works out the time limit from the new
  // definition.
  Begin();
}

float EffectStatus::GetFloat(EffectParameter key) const {
  // The cached parameter answers with what is left of it, past the definition and the
  // enhancements. If a shield was filled to 50 and drained to 20, this gives 20.
  if (key == paramCached) return paramCachedValue;
  return data->GetFloat(key, level, stack, ConditionInt, ConditionRatio, /*isDescriptionValue=*/false,
                        EnhanceTable());
}

int EffectStatus::GetInt(EffectParameter key) const { return TruncateToInt(GetFloat(key)); }

bool EffectStatus::HasParam(EffectParameter key) const {
  return data->HasParam(key) || enhanceDict.contains(key);
}

// Ids are not made unique: one linked by both the definition and an enhancer appears twice.
std::vector<int> EffectStatus::FindLinkEffects(LinkEffectType type) const {
  std::vector<int> ids = data->FindLinkEffects(type);
  for (const Enhancement& enhancement : enhanceByEffects) {
    for (const LinkEffectNode& link : enhancement.enhanceLinkNodes) {
      if (link.type == type) ids.push_back(link.id);
    }
  }
  return ids;
}

bool EffectStatus::HaveLinkEffect(LinkEffectType type) const {
  return data->HaveLinkEffect(type) || enhanceLinkTypes.contains(type);
}

std::vector<int> EffectStatus::TryEnhance(EffectStatus& enhancer) {
  // An effect that is itself an enhancer cannot be enhanced, so enhancers do not build on one
  // another.
  if (data->type == EffectTypeNew::EffectEnhance) return {};
  const auto isFromEnhancer = [&](const Enhancement& each) { return each.enhancer == &enhancer; };
  // Met again, it is told again, though it gives nothing new.
  LogInfo("Enhance: '{}' -> '{}'", enhancer.data->name, data->name);
  if (std::ranges::none_of(enhanceByEffects, isFromEnhancer)) {
    Enhancement enhancement{.enhancer = &enhancer};
    TakeParameters(*enhancer.data, enhancement);
    // AsEnhance links are left out because their ids go back to the caller instead.
    // FindLinkEffects therefore does not list an enhancer's AsEnhance links as this effect's own.
    std::ranges::copy_if(enhancer.data->linkEffectNodes, std::back_inserter(enhancement.enhanceLinkNodes),
                         [](const LinkEffectNode& link) { return link.type != LinkEffectType::AsEnhance; });
    enhanceByEffects.push_back(std::move(enhancement));
    RecountEnhanceLinks();
  }
  // Answered even when the enhancer was known already, so a caller may get the same ids again.
  std::vector<int> asEnhanceEffects = enhancer.data->FindLinkEffects(LinkEffectType::AsEnhance);
  return asEnhanceEffects;
}

// An enhancer with a Count condition gives only that many entries, and only for parameters that are here
// already.
void EffectStatus::TakeParameters(const EffectDataNew& enhancer, Enhancement& enhancement) {
  // A count of -1 is no limit, as is no Count condition.
  const EffectConditionNode* limit = enhancer.FindCondition(EffectConditionType::Count);
  const int count = limit ? TruncateToInt(limit->value1) : -1;
  for (const EffectParameterFloat& entry : enhancer.parameters) {
    if (count != -1) {
      // Entries that are passed over here do not use up the count. With a count of 2 and entries
      // A, B, C, D, where only B is absent from this effect, A and C are taken and the loop stops
      // at D. Parameters received from earlier enhancers count as present, so the order of
      // enhancers matters.
      if (!HasParam(entry.key)) continue;
      if (std::ssize(enhancement.enhanceParams) == count) break;
      LogInfo("Enhance: '{}' -> '{}'[{}]", enhancer.name, data->name, entry.key);
    }
    // Without a limit, an entry may bring a parameter which the definition lacks; HasParam then
    // finds it through the table.
    enhancement.enhanceParams.push_back(entry);
    // Entries for one key add up in a list, so several enhancers can act on the same parameter.
    enhanceDict[entry.key].push_back(entry);
  }
}

// Compares enhancers by identity, and does nothing if this one gave nothing.
void EffectStatus::TryRemoveEnhance(const EffectStatus& enhancer) {
  if (std::erase_if(enhanceByEffects, [&](const Enhancement& each) { return each.enhancer == &enhancer; }) ==
      0)
    return;
  // The table does not record who gave an entry, so it is built again from the remaining
  // enhancers. This also leaves no empty keys behind, which HasParam would take for parameters.
  // What a limited enhancer took before stays as it was and is not chosen anew.
  enhanceDict.clear();
  for (const Enhancement& enhancement : enhanceByEffects) {
    for (const EffectParameterFloat& entry : enhancement.enhanceParams)
      enhanceDict[entry.key].push_back(entry);
  }
  RecountEnhanceLinks();
}

void EffectStatus::RecountEnhanceLinks() {
  // HaveLinkEffect only asks whether a type is in this map, so it must start empty: a type left at
  // zero would still be found.
  enhanceLinkTypes.clear();
  for (const Enhancement& enhancement : enhanceByEffects) {
    for (const LinkEffectNode& link : enhancement.enhanceLinkNodes) ++enhanceLinkTypes[link.type];
  }
}

bool EffectStatus::HasSource(EffectSourceType type, int id) const {
  return std::ranges::any_of(effectSources, [&](const EffectSource& source) { return source.Is(type, id); });
}

void EffectStatus::AddSource(const EffectSource& source) {
  if (!HasSource(source.sourceType, source.sourceId)) effectSources.push_back(source);
}

bool EffectStatus::HasUsedUpTriggers() const {
  const int triggerMax = GetInt(EffectParameter::TriggerMax);
  // A maximum of zero or less means no limit. With a maximum of 3, the answer turns true at the
  // third trigger.
  return triggerMax > 0 && triggerCount >= triggerMax;
}

void EffectStatus::ForgetLostSummons() {
  std::erase_if(summons,
                [](const Ref<EnemyEntity>& unit) { return !unit || unit->IsDead() || unit->IsTrash(); });
}

EffectConditionSavedNode& EffectStatus::GetSavedValues(EffectConditionType type, bool toUpdate) {
  EffectConditionSavedNode& node = conditionsSavedValues[type];
  // A node made just now has type None, so its type is set to match its key.
  node.type = type;
  if (toUpdate) node.lastSetFrame = Clock::FrameCount();
  return node;
}

void EffectStatus::RecordTriggerEvent(int actionId) {
  if (actionId > 0) {
    const int previous = std::exchange(lastTriggerActionId, actionId);
    // The first event of action 7, with no earlier action, stores 7 and returns before the count
    // or the times change; further events of action 7 do the same. OnActionEnd(7) then adds the
    // single trigger. Ids of zero or less skip this and count at once.
    if ((previous == 0 || previous == actionId) && data->HasParam(EffectParameter::EffectingWholeAction))
      return;
  }
  ++triggerCount;
  lastTriggeredTime = lastTriggeredOrStartTime = effects::SessionTime();
}

void EffectStatus::OnActionEnd(int actionId) {
  // Id 0 stands for no action, so it must not match the initial `lastTriggerActionId`.
  if (actionId != 0 && actionId == lastTriggerActionId &&
      data->HasParam(EffectParameter::EffectingWholeAction)) {
    ++triggerCount;
  }
}

int EffectStatus::GetStackValueToShow() const {
  if (data->stackType == EffectStackType::StackValue) {
    // A cached value of 37.8 shows as 37. Once it is drained to zero, the plain stack is shown.
    return paramCached != EffectParameter::None && paramCachedValue > 0 ? TruncateToInt(paramCachedValue)
                                                                        : stack;
  }
  if (!data->FindCondition(EffectConditionType::ChargeOverTime)) return stack;
  // Reads without creating a node, since this method is const and GetSavedValues would add one.
  return conditionsSavedValues.GetOr(EffectConditionType::ChargeOverTime).int1;
}

int EffectStatus::MinStackToShow() const {
  if (data->stackType == EffectStackType::StackValue) return 1;
  // A plain effect shows its number from the second stack on, while a charging one shows even a
  // charge of 0.
  return data->FindCondition(EffectConditionType::ChargeOverTime) ? 0 : 2;
}

AssetRef<Sprite> EffectStatus::GetIconForStatusUI() const {
  // Effects can be each other's source, so the walk is bounded.
  constexpr int kMostSteps = 16;
  const EffectStatus* status = this;
  for (int step = 0; status && step < kMostSteps; ++step) {
    if (status->data->icon) return status->data->icon;
    // Only the first source of type Effect is followed. If there is none, or its status is gone,
    // the walk ends without an icon.
    const auto source =
        std::ranges::find(status->effectSources, EffectSourceType::Effect, &EffectSource::sourceType);
    status = source == status->effectSources.end() ? nullptr : SavedIDToStatus(source->sourceId);
  }
  return {};
}

std::string EffectStatus::GetDesc(int atLevel, int levelOld, bool summary) const {
  // The enhancements of this status are described even when another level is asked for.
  return data->GetDesc(atLevel == 0 ? level : atLevel,
                       {.levelOld = levelOld, .enhanceDict = EnhanceTable(), .summary = summary});
}

std::string EffectStatus::ToString() const {
  return fmt::format("EffectStatus({}) level: {}  stack: {}  timeMax: {}", data->name, level, stack, timeMax);
}

EffectStatus* EffectStatus::SavedIDToStatus(int id) { return EffectStatusManager::Instance().Get(id); }

// Other objects are written as ids: a null summon becomes -1 and a null status ID_Null. The
// initializers must keep the order of the record's members, as designated initializers require.
// The fields for old saves are left at their defaults, since the source list is written even when
// empty.
EffectStatusData EffectStatus::GetStatusData() const {
  return {
      .uniqueID = uniqueID,
      .id_data = data->id,
      .level = level,
      .time = time,
      .timeMax = timeMax,
      .timeReal = timeReal,
      .stack = stack,
      .lastTriggeredTime = lastTriggeredTime,
      .triggerCount = triggerCount,
      .effecting = effecting,
      .savedFloat = savedFloat,
      .savedInt = savedInt,
      .id_summons = SavedIds(summons, [](const Ref<EnemyEntity>& unit) { return unit ? unit->id : -1; }),
      .b_showIcon = static_cast<bool>(icon),
      .pausedAnimation = pausedAnimation,
      .isStuning = isStuning,
      .materialChangeStates = materialChangeStates,
      .lastProcessMaterialTime = lastProcessMaterialTime,
      .id_subEffects = SavedIds(subEffects, StatusToSavedID),
      .id_enhanceByEffects =
          SavedIds(enhanceByEffects, [](const Enhancement& each) { return StatusToSavedID(each.enhancer); }),
      .conditionsSavedValues =
          conditionsSavedValues.empty() ? std::nullopt : std::optional(conditionsSavedValues),
      .paramCachedValue = paramCachedValue,
      .paramCached = paramCached,
      .effectSources = effectSources,
      .lastTriggeredOrStartTime = lastTriggeredOrStartTime,
  };
}

// The definition is not set from `id_data` here, so the status must already have been made with
// the right one. The time limit and material states which Begin prepared are overwritten by the
// saved ones.
void EffectStatus::LoadStatusData(const EffectStatusData& record) {
  uniqueID = record.uniqueID;
  level = record.level;
  time = record.time;
  timeMax = record.timeMax;
  timeReal = record.timeReal;
  stack = record.stack;
  lastTriggeredTime = record.lastTriggeredTime;
  lastTriggeredOrStartTime = record.lastTriggeredOrStartTime;
  triggerCount = record.triggerCount;
  effecting = record.effecting;
  savedFloat = record.savedFloat;
  savedInt = record.savedInt;
  pausedAnimation = record.pausedAnimation;
  isStuning = record.isStuning;
  materialChangeStates = record.materialChangeStates;
  lastProcessMaterialTime = record.lastProcessMaterialTime;
  conditionsSavedValues = record.conditionsSavedValues.value_or(EffectConditionMemory());
  paramCachedValue = record.paramCachedValue;
  paramCached = record.paramCached;
  for (const int id : record.id_summons.value_or(std::vector<int>())) {
    // Summons that can no longer be found are dropped.
    if (auto* unit = effects::FindObject<EnemyEntity>(id)) summons.emplace_back(unit);
  }
  if (record.effectSources) {
    effectSources = *record.effectSources;
  } else if (const auto equipment = ItemDataSavedData::ToItemData(record.fromEquip)) {
    effectSources.emplace_back(*equipment, 1, OldSourceRoleId(record));
  }
}

void EffectStatus::LateLoadStatusData(const EffectStatusData& record) {
  // Still empty when the save had neither a filled list nor usable equipment; the related effect
  // is then taken as the source, and failing that, a source of type None.
  if (effectSources.empty()) {
    const EffectStatus* parent = SavedIDToStatus(record.id_relatedEffect);
    effectSources.push_back(parent ? EffectSource(*parent, OldSourceRoleId(record))
                                   : EffectSource(EffectSourceType::None, 0, 0, record.level));
  }
  for (const int id : record.id_subEffects.value_or(std::vector<int>())) {
    if (EffectStatus* sub = SavedIDToStatus(id)) AddSubEffect(*sub);
  }
  for (const int id : record.id_enhanceByEffects.value_or(std::vector<int>())) {
    // Only enhancer ids are saved, so parameters and links are taken afresh from the enhancers'
    // definitions. Going in saved order matters to those with a Count limit. The ids TryEnhance
    // answers are not needed here.
    if (EffectStatus* enhancer = SavedIDToStatus(id)) TryEnhance(*enhancer);
  }
}

}  // namespace game
