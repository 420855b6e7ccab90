/*
 * Turns prefabs, views and saved records into registered entities, and walks each through the
 * phases Constructed, Inited, LateInited and Started. The creators differ in where the view and
 * the first pose come from, but all end in InitEntity, which stores the request in createStatus
 * and runs FSM_InitEntity. That run may stop early, for a late load or an inactive entity, and
 * ContinueInitEntity resumes it from the phase reached. FinishCreation clears createStatus once
 * the view is mounted and the start hooks have run.
 */
#include "game/foundation/panel_host.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

// Reads createStatus unchecked, so it may be called only while creation is under way. The pointer
// is borrowed from the record, which the caller must keep alive; it is null without a record or
// when the record has no status.
const RenderObjectStatus* SavedStatusOf(const RenderEntity& entity) {
  const auto& data = entity.createStatus->data;
  return data ? data->status.get() : nullptr;
}

}  // namespace

RenderObject* ObjectsManager::CreateObject(const PrefabInfo& prefab, Vec3 position,
                                           const ObjectCreation& how) {
  if (!prefab.IsSet()) return nullptr;
  // The fallback takes only the prefab and position; the rotation, parent and setting in `how`
  // have no part in it.
  if (!pool) {
    LogWarning("CreateUnmanagedObject {} {}", prefab.prefab.Address(), prefab.resName);
    return CreateUnmanagedObject(prefab, position);
  }
  RenderObject* view = AcquireRenderObject(prefab);
  if (!view) return nullptr;
  // The pose is set before the entity is made, because AdoptEntityOf copies it from the transform.
  view->GetTransform().SetPosition(position);
  if (how.rotation) view->GetTransform().SetRotation(*how.rotation);
  CreateEntityFromObject(view, how.subOfObj, false, nullptr, static_cast<CreateSetting>(how.setting));
  return view;
}

RenderObject* ObjectsManager::CreateUnmanagedObject(const PrefabInfo& prefab, Vec3 position) {
  RenderObject* view = AcquireRenderObject(prefab);
  if (!view) return nullptr;
  view->GetTransform().SetPosition(position);
  // CreateEntityFromObject returns null only for a null view, which is ruled out above.
  CreateEntityFromObject(view, nullptr, false, nullptr, CreateSetting::KeepMount)->SetAsSpecialObject();
  return view;
}

SceneObject* ObjectsManager::CreateUiObject(const AssetRef<Template>& prefab, Vec3 uiPosition, UILayer layer,
                                            Transform* root) {
  return CreateUIObject(PrefabInfo(prefab), uiPosition, layer, /*isSub=*/false, root);
}

SceneObject* ObjectsManager::CreateUiObject(ResType resType, std::string resName, Vec3 uiPosition,
                                            UILayer layer, Transform* root) {
  return CreateUIObject(PrefabInfo(resType, std::move(resName)), uiPosition, layer, /*isSub=*/false, root);
}

SceneObject* ObjectsManager::CreateUIObject(const PrefabInfo& prefab, Vec3 uiPosition, UILayer layer,
                                            bool /*isSub*/, Transform* root) {
  if (!root) root = Deref(PanelHost::Current()).GetRoot(layer);
  RenderObject* view = AcquireRenderObject(prefab);
  if (!view) return nullptr;
  Transform& transform = view->GetTransform();
  // The parent comes first, since the scale and position below are relative to it: under an
  // unrotated, unscaled root at (100, 50), a uiPosition of (10, 5) lands at (110, 55).
  transform.SetParent(root, /*keepWorldPose=*/false);
  transform.SetLocalScale(Vec3(1));
  transform.SetLocalPosition(uiPosition);
  // The external setting makes FinishCreation leave the entity out of the active sets, so it is
  // listed in uiObjects.
  uiObjects.emplace_back(
      CreateEntityFromObject(view, nullptr, true, nullptr, CreateSetting::CreateObject_External));
  return &view->Object();
}

RenderEntity* ObjectsManager::CreateEntity(std::unique_ptr<RenderEntity> made, const PrefabInfo& prefab,
                                           Vec3 position, const EntityCreation& how) {
  // Checked before Adopt, so a prefab that cannot be resolved leaves nothing registered, and
  // `made` is freed on return.
  if (!made || !GetPrefabInstance(prefab)) return nullptr;
  RenderEntity& entity = Adopt(std::move(made));
  entity.prefabInfo = prefab;
  entity.MoveTo(position);
  if (how.rotation) entity.SetRotation(*how.rotation);
  // The request carries no view. FinishCreation acquires one from entity.prefabInfo, which must
  // therefore be set by now.
  return InitEntity(entity, {.parent = how.parent,
                             .setting = static_cast<CreateSetting>(how.setting),
                             .dontSetParentTransform = true});
}

RenderEntity* ObjectsManager::CreateEntityFromData(const Record& data, CreateEntitySetting setting) {
  if (!data || !data->prefabInfo) {
    LogError("CreateEntityFromData prefabInfo = null");
    return nullptr;
  }
  std::unique_ptr<RenderEntity> made = RenderEntity::New(RenderEntity::GetTypeByName(data->entityTypeName));
  if (!made) LogError("'{}' is no entity class", data->entityTypeName);
  if (!made || !GetPrefabInstance(*data->prefabInfo)) return nullptr;
  RenderEntity& entity = Adopt(std::move(made));
  entity.prefabInfo = *data->prefabInfo;
  // The rest of the record is applied later: its basic data in BeginCreation, its status through
  // Init and LateInit.
  return InitEntity(entity, {.data = data, .setting = static_cast<CreateSetting>(setting)});
}

RenderEntity& ObjectsManager::AdoptEntityOf(RenderObject& view) {
  RenderEntity& entity = Adopt(view.CreateEntity());
  entity.prefabInfo = view.prefabInfo;
  entity.position = view.GetTransform().Position();
  entity.rotation = view.GetTransform().Rotation();
  entity.localScale = view.GetTransform().LocalScale();
  return entity;
}

RenderEntity* ObjectsManager::CreateEntityFromObject(RenderObject* view, RenderEntity* parent,
                                                     bool dontSetParentTransform, const Record& data,
                                                     CreateSetting setting) {
  if (!view) {
    LogWarning("creating entity from null obj");
    return nullptr;
  }
  // Filled by position, so the order must match the fields of CreateRenderEntityFSMStatus.
  return InitEntity(AdoptEntityOf(*view), {view, parent, data, setting, dontSetParentTransform});
}

RenderEntity* ObjectsManager::CreateEntityFromPremadeObject(RenderObject* view, RenderEntity* parent,
                                                            bool dontSetParentTransform,
                                                            std::shared_ptr<RenderObjectStatus> status,
                                                            CreateObjectSetting setting) {
  Record data;
  if (status) {
    data = std::make_shared<PersistentRenderObjectData>();
    // The record only carries the status. This flag makes BeginCreation skip ImportBasicData, so
    // the record's unset fields are not imported over what AdoptEntityOf took from the view.
    data->useForPremadeObject = true;
    data->status = std::move(status);
  }
  return CreateEntityFromObject(view, parent, dontSetParentTransform, data,
                                static_cast<CreateSetting>(setting));
}

RenderEntity* ObjectsManager::CreateSubEntity(RenderEntity& parent, int subObjectIndex, const Record& data) {
  // The part's view already exists inside the parent's, so the parent must have its view by now
  // and nothing is acquired here.
  RenderObject* view = parent.obj->prefabSubObjects.at(subObjectIndex);
  if (!view) return nullptr;
  return InitEntity(AdoptEntityOf(*view), {.obj = view,
                                           .parent = &parent,
                                           .data = data,
                                           .dontSetParentTransform = true,
                                           .subObjectIndex = subObjectIndex});
}

RenderEntity* ObjectsManager::InitEntity(RenderEntity& entity, CreateRenderEntityFSMStatus status) {
  // Copied out because `status` is moved from below, and FinishCreation resets createStatus before
  // the setting is needed again.
  const CreateSetting setting = status.setting;
  if (setting == CreateSetting::KeepMount) entity.KeepMount = true;
  entity.createStatus.emplace(std::move(status));
  FSM_InitEntity(entity);
  // An entity that was parked, left inactive or ended is returned as well, so a non-null result
  // does not mean a started one. The settings below take effect only when creation finishes within
  // this call.
  if (entity.Phase != RenderObjectPhase::Started) return &entity;

  if (setting == CreateSetting::CreateObject_TryStoreOnNextCreate && pool) pool->SetAsToStoreEntity(entity);
  if (setting == CreateSetting::CreateObject_TryStoreAfterCreate) CheckShouldStoreEntity(entity);
  if (setting == CreateSetting::CreateEntity_MountAfterCreate && !entity.IsMounted())
    CheckShouldRecoverEntity(entity);
  return &entity;
}

// Any hook may destroy the entity, which ends its creation there.
void ObjectsManager::FSM_InitEntity(RenderEntity& entity) {
  // The phases are tested one after another, without else, so a single call can go from
  // Constructed to Started, and a later call skips the steps already done.
  if (entity.Phase == RenderObjectPhase::Constructed) {
    BeginCreation(entity);
    if (entity.IsTrash()) return;
    entity.Phase = RenderObjectPhase::Inited;
    // Parked at Inited, so that resuming goes straight to LateInit and does not register the
    // entity or call Init twice.
    if (pool && !hasLoadAllObjects && entity.RequireLateInit()) {
      toCallLateLoadEntities.emplace_back(&entity);
      return;
    }
  }
  if (entity.Phase == RenderObjectPhase::Inited) {
    // LateInit gets a raw pointer into the record. This copy keeps the record alive even if the
    // hook ends the entity or its createStatus.
    const Record keepsStatus = entity.createStatus->data;
    entity.LateInit(SavedStatusOf(entity));
    if (entity.IsTrash()) return;
    entity.Phase = RenderObjectPhase::LateInited;
    // An inactive entity waits at LateInited with createStatus still set, which is what
    // ContinueInitEntity needs to finish it.
    if (!entity.IsActive()) {
      if (entity.obj) entity.obj->Object().SetActive(false);
      return;
    }
  }
  if (entity.Phase == RenderObjectPhase::LateInited) FinishCreation(entity);
}

void ObjectsManager::BeginCreation(RenderEntity& entity) {
  const CreateRenderEntityFSMStatus status = *entity.createStatus;
  if (!status.parent && status.obj && !status.obj->prefabInfo.IsSet()) {
    LogInfo("Set {} as special object", status.obj->Name());
    entity.SetAsSpecialObject();
  }
  entity.obj = status.obj;
  // Imported before registration, because RegisterEntity draws a new id only while the entity has
  // none.
  if (status.data && !status.data->useForPremadeObject) entity.ImportBasicData(*status.data);
  RegisterEntity(entity);
  if (status.parent && status.setting != CreateSetting::CreateObject_External) {
    entity.SetAsSubRenderObject(*status.parent, status.subObjectIndex);
  }
  entity.Init(SavedStatusOf(entity));
  // A part made while its parent is out of play, as a hero's body mounted again while the hero stands aside,
  // is out of play with it, and comes back when the parent does.
  if (entity.ParentEntity && !entity.ParentEntity->IsActive()) entity.SetActiveFlag(false);
}

void ObjectsManager::FinishCreation(RenderEntity& entity) {
  // Read now, since createStatus is gone by the time it is used.
  const bool external = entity.createStatus->setting == CreateSetting::CreateObject_External;
  RenderObject* view =
      entity.createStatus->obj ? entity.createStatus->obj.Get() : AcquireRenderObject(entity.prefabInfo);
  if (!view) return entity.DestroyThis(/*immediately=*/true);
  // A started parent may be unmounted at the moment, and is mounted before its part. One still
  // being created is left to its own creation.
  if (entity.ParentEntity && entity.ParentEntity->IsStarted()) entity.ParentEntity->EnsureMounted();

  entity.MountObj(*view, /*applyStatus=*/true);
  // Checked before each hook, as the mount or the previous hook may have destroyed the entity.
  if (!entity.IsDestroyed()) entity.OnActivated();
  if (!entity.IsDestroyed()) entity.OnStart();
  entity.createStatus.reset();
  if (entity.IsTrash()) return;

  entity.Phase = RenderObjectPhase::Started;
  if (!external) {
    AddActiveEntityToSet(entity);
  } else if (entity.IsManaged) {
    RemoveEntityFromSet(entity);
  }
}

void ObjectsManager::ContinueInitEntity(RenderEntity& entity) {
  if (!entity.createStatus || entity.IsStarted()) {
    return LogWarning("不应该对已完成初始化的Entity调用了ContinueInitEntity");
  }
  if (entity.Phase <= RenderObjectPhase::Constructed) {
    return LogError("不应该对尚未开始初始化的Entity调用ContinueInitEntity");
  }
  if (entity.isMounted) return;  // Its creation is under way further up the stack.
  RenderEntity* parent = entity.ParentEntity;
  // Hands the work to the topmost unfinished ancestor. With A holding B and B holding C, all at
  // LateInited and unmounted, a call for C climbs to A and runs only A's steps here.
  if (parent && !parent->IsStarted() && !parent->isMounted) return ContinueInitEntity(*parent);
  if (parent && parent->IsStarted()) parent->EnsureMounted();
  // Mounting the parent may have finished this one, or have given it another view to be a part of.
  if (!entity.createStatus) return;
  // Both must name the same view, as FinishCreation mounts the one in createStatus.
  if (RenderObject* part = entity.GetParentSubObject()) entity.obj = entity.createStatus->obj = part;
  FSM_InitEntity(entity);
}

void ObjectsManager::CheckEntitiesStart() {
  for (RenderEntity* entity : GetAllLivingObjectsToTmp()) {
    if (!entity->IsMounted() || entity->IsStarted()) continue;
    // Only the start hook and the phase are handled here; createStatus and the active sets stay as
    // they are.
    entity->OnStart();
    if (!entity->IsTrash()) entity->Phase = RenderObjectPhase::Started;
  }
}

void ObjectsManager::RegisterEntity(RenderEntity& entity, int newId) {
  if (newId == kNoObjectId) {
    if (entity.id == kNoObjectId) {
      entity.SetId(GetNextObjectId());
    } else if (idToObject.contains(entity.id)) {
      // Only warned about: the entry is still overwritten below, so the last to register holds the
      // id.
      LogWarning("重复注册了RenderEntity: {} id: {}", entity.ToString(), entity.id);
    }
  } else if (const RenderEntity* holder = idToObject.GetOr(newId); holder && holder != &entity) {
    // The new id is refused and the entity keeps the one it had.
    LogError("RenderEntity {}与{}的id({})重复", entity.ToString(), holder->ToString(), newId);
  } else {
    // Drops the old entry only if it is this entity's own. One moving from id 7 to 12 loses entry
    // 7 and is filed under 12 below.
    if (idToObject.GetOr(entity.id) == &entity) idToObject.erase(entity.id);
    entity.SetId(newId);
  }
  // One made again takes the entry that it had, under its new id, and any other an ended one's.
  int parked = std::exchange(entity.filing.parkedIdKey, kNoObjectId);
  if (parked == kNoObjectId && !parkedIdKeys.empty() && !idToObject.contains(entity.id)) {
    parked = parkedIdKeys.back();
    parkedIdKeys.pop_back();
  }
  // With parked key 40 and new id 95, the entry at 40 moves to 95 and its value is replaced below.
  // If it cannot be moved, it is erased so that no stale key remains.
  if (parked != kNoObjectId && !idToObject.Rekey(parked, entity.id)) idToObject.erase(parked);
  idToObject[entity.id] = &entity;
  // Captures no manager but looks it up when the entity ends, so nothing happens if there is none
  // by then.
  entity.OnDestroyObject = [](RenderEntity& ended, bool immediately) {
    if (ObjectsManager* manager = ObjectsManager::Instance())
      manager->OnDestroyRenderObject(ended, immediately);
  };
}

void ObjectsManager::RegisterSpecialObject(RenderEntity& entity, bool addToSet, int newId) {
  // Comes first because it settles the id that is logged next. No phase advances and no creation
  // hook is called from here.
  RegisterEntity(entity, newId);
  LogInfo("Register special object '{}'  id: {}", entity.ToString(), entity.id);
  entity.SetAsSpecialObject();
  if (addToSet) ActiveSet(entity.ObjectType).Add(entity);
}

}  // namespace game
