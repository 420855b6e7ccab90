// The engine's life with its owner, its indexes and its saved form. The rules are in rules/, the actions in
// actions/.

#include "game/effects/obj_passive_controller.h"

#include "game/world/battle/battle_entity.h"
#include "game/world/sprite/material_effect_processor.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

std::vector<int> IdsOf(const EffectList& statuses) {
  std::vector<int> ids;
  for (const EffectStatus* status : statuses) {
    if (status) ids.push_back(status->uniqueID);
  }
  return ids;
}

EffectList StatusesOf(const std::vector<int>& ids) {
  EffectList statuses;
  for (const int id : ids) {
    if (EffectStatus* status = EffectStatus::SavedIDToStatus(id)) {
      statuses.emplace_back(status);
    } else {
      LogWarning("Load Null Effect Status");
    }
  }
  return statuses;
}

void MoveToEnd(EffectList& list, EffectStatus& status) {
  std::erase(list, &status);
  list.emplace_back(&status);
}

// The attack actions under which a status is indexed: those its definition lists, or None.
void ForEachActionListed(const EffectStatus& status, FunctionRef<void(AttackActionType)> visit) {
  const std::vector<AttackActionType>& actions = status.data->actions;
  if (actions.empty()) return visit(AttackActionType::None);
  for (size_t i = 0; i < actions.size(); ++i) {
    // A definition that lists an action twice is indexed under it once.
    if (std::find(actions.begin(), actions.begin() + i, actions[i]) == actions.begin() + i) visit(actions[i]);
  }
}

}  // namespace

ObjPassiveController::ObjPassiveController() = default;
ObjPassiveController::~ObjPassiveController() = default;

void ObjPassiveController::Init(BattleEntity& owner) {
  battleObject = &owner;
  sprite = owner.GetSpriteController();
  InitMatProcessor();
}

void ObjPassiveController::InitMatProcessor() {
  if (!sprite) return;
  const bool isNew = !matProcessor;
  if (isNew) matProcessor = std::make_unique<MaterialEffectProcessor>();
  matProcessor->Init(sprite);
  if (!isNew) return;
  // Effects that came before the first sprite have not been shown yet.
  for (EffectStatus* status : effectStatuses) matProcessor->AddEffect(*status);
  if (battleObject) battleObject->RejoinWalks();
}

void ObjPassiveController::RebindSprite() {
  Init(*battleObject);
  Reset();
}

void ObjPassiveController::UnbindSprite() {
  if (matProcessor) matProcessor->Revoking();
  sprite = nullptr;
}

// Has the material changes applied anew.
void ObjPassiveController::Reset() {
  for (EffectStatus* status : effectStatuses) {
    status->lastProcessMaterialTime = -1;
    for (MaterialChangeState& state : status->materialChangeStates) state.have = false;
  }
}

void ObjPassiveController::LateFrameUpdate() {
  if (matProcessor) matProcessor->Update();
}

bool ObjPassiveController::IsLateFrameIdle() const { return !matProcessor || matProcessor->IsIdle(); }

void ObjPassiveController::UpdateCollectionsAfterAddEffect(EffectStatus& status) {
  effectById[status.data->id] = &status;
  MoveToEnd(effectByTiming[status.data->timing], status);
  MoveToEnd(effectByType[status.data->type], status);
  // Appended unless it already stands last.
  ForEachActionListed(status, [&](AttackActionType action) {
    EffectList& listed = effectByTimingAndAction[{status.data->timing, action}];
    if (listed.empty() || listed.back() != &status) listed.push_back(&status);
  });
}

void ObjPassiveController::UpdateCollectionsAfterRemoveEffect(EffectStatus& status) {
  // An entry stays for the next effect of the kind, rather than being made again.
  if (FindEffect(status.data->id) == &status) effectById[status.data->id] = nullptr;
  std::erase(effectByTiming[status.data->timing], &status);
  std::erase(effectByType[status.data->type], &status);
  ForEachActionListed(status, [&](AttackActionType action) {
    const auto listed = effectByTimingAndAction.find({status.data->timing, action});
    if (listed != effectByTimingAndAction.end()) std::erase(listed->second, &status);
  });
}

std::shared_ptr<ObjPassiveControllerData> ObjPassiveController::CreateData() const {
  return std::make_shared<ObjPassiveControllerData>();
}

std::shared_ptr<ObjPassiveControllerData> ObjPassiveController::ExportData(
    std::shared_ptr<ObjPassiveControllerData> deriveData) const {
  const std::shared_ptr<ObjPassiveControllerData> data = deriveData ? std::move(deriveData) : CreateData();
  data->id_effectStatuses = IdsOf(effectStatuses);
  data->id_effectStatusesStored = IdsOf(effectStatusesStored);
  data->id_effectStatusesPermanent = IdsOf(effectStatusesPermanent);
  data->id_effectEnding = IdsOf(effectEnding);
  data->id_effectEnhances = IdsOf(effectEnhances);
  data->id_lastPassiveTarget = lastPassiveTarget ? lastPassiveTarget->id : -1;
  return data;
}

void ObjPassiveController::ImportData(const ObjPassiveControllerData& data) {
  effectStatuses = StatusesOf(data.id_effectStatuses);
  effectStatusesStored = StatusesOf(data.id_effectStatusesStored);
  effectStatusesPermanent = StatusesOf(data.id_effectStatusesPermanent);
  effectEnding = StatusesOf(data.id_effectEnding);
  effectEnhances = StatusesOf(data.id_effectEnhances);
  lastPassiveTarget = nullptr;
  // Their looks are not brought back, so nothing else would ever finish them.
  for (EffectStatus* status : effectEnding) status->isRealEnd = true;
  for (EffectStatus* status : EffectList(effectStatuses)) {
    status->lastProcessMaterialTime = -1;
    status->materialChangeStates.assign(status->data->materialChanges.size(), {});
    UpdateCollectionsAfterAddEffect(*status);
    ProcessEffectAddingVFX(*status);
  }
}

void ObjPassiveController::OnAfterAcrossScene() {
  for (EffectStatus* status : EffectList(effectStatuses)) {
    for (RenderEntity* entity : std::exchange(status->normalVfxEntities, {})) {
      if (entity) entity->DestroyThis();
    }
    for (SceneObject* object : std::exchange(status->gameObjects, {})) Destroy(object);
    if (matProcessor) matProcessor->RemoveEffect(*status);
    ProcessEffectAddingVFX(*status);
    // These two keep a level time, and the new level's clock starts again.
    const EffectTypeNew type = status->data->type;
    if (type == EffectTypeNew::ChargeStealAttack || type == EffectTypeNew::ChargeTransformHpToAtk)
      status->savedFloat = 0;
  }
}

void ObjPassiveController::CopyTo(ObjPassiveController& other, bool /*includeState*/) const {
  for (const EffectStatus* status : EffectList(effectStatuses)) {
    other.AddEffect(status->data, {.level = 0, .copySources = &status->effectSources});
  }
}

}  // namespace game
