/*
 * Turns the registered entities into nested records and back, and carries marked entities from one
 * level into the next. Saving starts at the top-level entities and descends into their
 * sub-entities; loading acquires a view for each record and builds the entity around it. For the
 * carry-over, an entity is marked first, then the level is emptied around it, then it is recovered
 * and registered anew, and its closing hook runs last.
 */
#include "game/world/manager/objects_manager.h"

namespace game {

ObjectsManager::GameSaveData ObjectsManager::GetGameSaveData() {
  GameSaveData saved{.currentObjectId = currentObjectId};
  for (RenderEntity* entity : RegisteredEntities()) {
    // Sub-entities are skipped because their parent's record holds them in subData; listing them
    // here too would save them twice.
    if (!entity->IsManaged || entity->IsSubObject()) continue;
    if (Record record = TryGetRenderObjectData(entity)) saved.objects.push_back(std::move(record));
  }
  return saved;
}

ObjectsManager::Record ObjectsManager::TryGetRenderObjectData(RenderEntity* entity) {
  // Whatever is on its way out is told, also when it would not have been saved anyway.
  if (!entity || entity->IsTrash()) {
    LogWarning("Skip invalid object {}", entity ? entity->ToString() : "");
    return nullptr;
  }
  if (entity->DontSave()) return nullptr;
  // One that has not started yet hands back the record it is being created from, so saving in the
  // middle of a load does not replace it with a half-built state.
  if (!entity->IsStarted() && entity->createStatus) {
    const Record& source = entity->createStatus->data;
    if (source && !source->useForPremadeObject) return source;
  }

  auto record = std::make_shared<PersistentRenderObjectData>();
  entity->ExportBasicData(*record);
  record->status = entity->GetSaveStatus();
  if (!entity->HaveSubEntity()) return record;
  // Emplaced before the loop, so it is present but empty when none of the sub-entities is saved.
  record->subData.emplace();
  for (RenderEntity* sub : std::vector(entity->subEntities)) {
    if (Record subRecord = TryGetRenderObjectData(sub)) record->subData->push_back(std::move(subRecord));
  }
  return record;
}

void ObjectsManager::LoadGameSaveData(const GameSaveData& loadData) {
  CheckCellStatus(/*force=*/false);
  hasLoadAllObjects = false;
  // Set before the records are created, so that any id drawn while they load continues from the
  // saved counter.
  currentObjectId = loadData.currentObjectId;
  for (const Record& record : loadData.objects) CreateObjectFromData(record);
  hasLoadAllObjects = true;
}

RenderEntity* ObjectsManager::CreateObjectFromData(const Record& data, RenderEntity* parent) {
  RenderObject* view = data && data->prefabInfo ? AcquireRenderObject(*data->prefabInfo) : nullptr;
  if (!view) return nullptr;
  return CreateEntityFromObject(view, parent, false, data, CreateSetting::CreateObject_TryStoreOnNextCreate);
}

void ObjectsManager::LateLoadGameSaveData() {
  // The queue is emptied before the walk, so what a resumed creation queues waits for the next
  // call.
  for (RenderEntity* entity : std::exchange(toCallLateLoadEntities, {})) {
    ContinueInitEntity(*entity);
  }
}

// What the heroes carried in (their summons) is already registered by then, and their records list it: it is
// no part of the level's template, so it is saved as it would be anywhere else.
void ObjectsManager::DontSaveCurrentObjects() {
  for (RenderEntity* entity : RegisteredEntities()) {
    if (!acrossLevelObjects.contains(entity)) entity->DontSaveSelf = true;
  }
}

void ObjectsManager::MarkAsAcrossLevelObject(RenderEntity& entity) {
  if (acrossLevelObjects.contains(&entity)) {
    return LogInfo("The entity {} has been marked as across level object", entity.ToString());
  }
  if (entity.IsTrash()) return;
  entity.OnBeforeAcrossLevel();
  // Unmounted with its data saved, since the view stays behind and TryRecoverEntity applies the
  // status to another one.
  if (entity.IsMounted()) entity.UnMountObj(/*saveData=*/true);
  RemoveEntityFromSet(entity);
  acrossLevelObjects.insert(&entity);
}

void ObjectsManager::OnBeforeAcrossLevel() {
  for (RenderEntity* entity : RegisteredEntities()) {
    if (entity->IsDestroyed() || acrossLevelObjects.contains(entity)) continue;
    entity->ClearMount();
    Guarded(entity->TypeName(), [&] { entity->OnBeforeDestroyed(); });
    // Set only after the hook, which therefore still sees the entity in its former phase.
    entity->Phase = RenderObjectPhase::Destroyed;
  }
  // This also forgets the ids of the carried entities, which is why LoadAcrossLeveObject registers
  // them again.
  idToObject.clear();
  parkedIdKeys.clear();
  for (EntitySet& set : activeObjectsByType) set.Clear();
  sleepObjects.clear();
  for (CellList& sleeping : sleepObjectsByCell) sleeping.clear();
  for (CellList& large : savedLargeObjectsRef) large.clear();
  destroyingObjects.clear();
  uiObjects.clear();
}

void ObjectsManager::LoadAcrossLeveObject() {
  // Walks a copy and leaves the set filled, so DontSaveCurrentObjects can still tell the carried
  // entities apart until LateLoadAcrossLeveObject empties it.
  for (RenderEntity* entity : std::vector(acrossLevelObjects.begin(), acrossLevelObjects.end())) {
    TryRecoverEntity(*entity);
    RegisterEntity(*entity);
  }
}

void ObjectsManager::LateLoadAcrossLeveObject() {
  for (RenderEntity* entity : std::exchange(acrossLevelObjects, {})) {
    entity->OnAfterAcrossLevel();
  }
}

}  // namespace game
