#pragma once

#include <type_traits>
#include <typeinfo>

#include "game/foundation/int_vector2.h"
#include "game/prelude.h"
#include "game/world/entity/entity_types.h"
#include "game/world/entity/render_object.h"
#include "game/world/entity/render_object_status.h"

namespace engine {
class Collider;
}

namespace game {

class EntitySet;
struct PersistentRenderObjectData;

// What the object manager remembers about an entity from the start of its creation until it has started.
struct CreateRenderEntityFSMStatus {
  Ref<RenderObject> obj;  // Empty: a view is taken from the pool when one is needed.
  Ref<RenderEntity> parent;
  std::shared_ptr<PersistentRenderObjectData> data;
  CreateSetting setting = CreateSetting::None;
  bool dontSetParentTransform = false;
  int subObjectIndex = -1;
};

// The logic half of a level object. It lasts as long as the object does and keeps its own transform, while a
// view is mounted on it only when it is near the camera; so a level holds far more objects than it shows.
//
// The object manager owns every entity. A destroyed one stays readable for as long as a Ref holds it.
// A subclass is described like any class, which lets saves name it.
class RenderEntity : public Referable, public Described {
  ENGINE_CLASS(RenderEntity)

  RenderEntity();
  RenderEntity(const RenderEntity&) = delete;
  ~RenderEntity() override;

  // Both answer null for what is not an entity class.
  static const TypeInfo* GetTypeByName(std::string_view name);
  static std::unique_ptr<RenderEntity> New(const TypeInfo* entityClass);

  // Identity

  void SetId(int value);
  void SetName(std::string value);
  void SetNameSuffix(std::string_view suffix);
  // Such as "Barrel-205".
  const std::string& Name() const { return entityFullName; }
  virtual std::string ToString() const;

  // Pooling and saving

  void SetPoolLevel(PoolLevel level);
  bool GetPoolTimingFlag(PoolTiming flag) const { return HasAnyFlag(poolTiming, flag); }
  void SetPoolTimingFlag(PoolTiming flag, bool value) {
    value ? poolTiming |= flag : poolTiming &= ~flag;
    RejoinWalks();
  }
  bool PoolObjectOnDestroy() const { return GetPoolTimingFlag(PoolTiming::OnDestroy); }
  bool PoolObjectOnDisable() const { return GetPoolTimingFlag(PoolTiming::OnDisable); }
  virtual bool PoolObjectOutOfView() const { return GetPoolTimingFlag(PoolTiming::OutOfView); }
  void SetPoolObjectOnDestroy(bool value) { SetPoolTimingFlag(PoolTiming::OnDestroy, value); }
  void SetPoolObjectOnDisable(bool value) { SetPoolTimingFlag(PoolTiming::OnDisable, value); }
  virtual void SetPoolObjectOutOfView(bool value) { SetPoolTimingFlag(PoolTiming::OutOfView, value); }
  // Its own flag, or an ancestor's.
  bool DontSave() const { return DontSaveSelf || (ParentEntity && ParentEntity->DontSave()); }
  // Never saved and never pooled.
  void SetAsSpecialObject();
  // Hidden objects are skipped by queries unless asked for.
  virtual bool IsHide() const { return false; }

  // Life

  void SetPhase(RenderObjectPhase value) { Phase = value; }
  bool IsStarted() const { return Phase > RenderObjectPhase::LateInited; }
  bool IsDestroying() const { return Phase == RenderObjectPhase::Destroying; }
  bool IsDestroyed() const { return Phase == RenderObjectPhase::Destroyed; }
  bool IsTrash() const { return IsDestroying() || IsDestroyed(); }

  bool IsActive() const { return isActive; }
  // Sets the flag alone, without telling the manager or the view.
  void SetActiveFlag(bool value) {
    isActive = value;
    RejoinWalks();
  }
  virtual void SetActive(bool active, bool dontPool = false);
  // At once, or else at the start of the manager's next frame. A second request is ignored.
  virtual void DestroyThis(bool immediately = false);

  // The view

  // An entity whose view was destroyed underneath it finds out here, and destroys itself.
  bool IsMounted() const { return isMounted && (mountedSceneObject || LoseView()); }
  // Hints for walks over many entities; they change nothing.
  void PrefetchFields() const {
    __builtin_prefetch(this);
    __builtin_prefetch(&filing);
  }
  void PrefetchView() const {
    __builtin_prefetch(mountedSceneObject.Identity());
    __builtin_prefetch(mountedTransform.Identity());
    for (const void* hint : walkHints) __builtin_prefetch(hint);
  }
  // The manager's walks over every active entity pass over one that has left them without reading it. It
  // leaves a walk, while active and mounted, once it has nothing for that walk, and is back in all of them as
  // soon as its activity, its view or its pool timing changes, or whatever its class does there.
  void LeaveWalk(EntityWalk walk) const;
  void RejoinWalks() const;
  // Mounts it now if need be. `keepMount` pins the view until ReleaseMounted.
  RenderObject* EnsureMounted(bool keepMount = false);
  RenderObject* GetEnsuredObject() { return EnsureMounted(); }
  void ReleaseMounted(bool immediately = false);
  // Has the manager test now whether it should be stored or mounted.
  void UpdatePooling();
  virtual void TryReactiveWhenInView();

  // Where to read template settings, mounted or not.
  RenderObject* GetObjOrPrefabInstance() const { return obj ? obj.Get() : GetRealPrefabInstance(); }
  template <class T>
  T* GetObjOrPrefabInstance() const {
    return dynamic_cast<T*>(GetObjOrPrefabInstance());
  }
  RenderObject* GetRealPrefabInstance() const;
  // The view that is mounted, or about to be; null while `obj` may be another entity's.
  RenderObject* OwnView() const { return isMounted || createStatus ? obj.Get() : nullptr; }
  // That of its own view.
  virtual Ref<ObjectSprite> GetSpriteController() const;

  // These answer nothing while it is unmounted.
  template <class T>
  T* GetViewComponent() const {
    return IsMounted() ? mountedSceneObject->GetComponent<T>() : nullptr;
  }
  template <class T>
  T* GetViewComponentInChildren(bool includeInactive = false) const {
    return IsMounted() ? mountedSceneObject->GetComponentInChildren<T>(includeInactive) : nullptr;
  }
  template <class T>
  std::vector<T*> GetViewComponents() const {
    return IsMounted() ? mountedSceneObject->GetComponents<T>() : std::vector<T*>();
  }
  template <class T>
  std::vector<T*> GetViewComponentsInChildren(bool includeInactive = false) const {
    return IsMounted() ? mountedSceneObject->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>();
  }
  std::string_view Tag() const { return IsMounted() ? mountedSceneObject->tag : std::string_view(); }
  int Layer() const { return IsMounted() ? mountedSceneObject->Layer() : 0; }

  // The transform: the view's while mounted, and its own otherwise.

  Vec3 Position() const { return IsMounted() ? mountedTransform->Position() : position; }
  Vec2 Position2D() const { return Position(); }
  void MoveTo(Vec3 value);
  void MoveTo(Vec2 value) { MoveTo(Vec3(value, Position().z)); }
  Quat Rotation() const { return IsMounted() ? mountedTransform->Rotation() : rotation; }
  void SetRotation(Quat value);
  Vec3 EulerAngles() const { return ToEuler(Rotation()); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(FromEuler(degrees)); }
  // About z, in [0, 360).
  float Angle() const { return EulerAngles().z; }
  void SetAngle(float degrees) { SetRotation(RotationZ(degrees)); }
  Vec2 Up() const { return Rotation() * Vec3(0, 1, 0); }
  Vec3 LocalScale() const { return IsMounted() ? mountedTransform->LocalScale() : localScale; }
  void SetLocalScale(Vec3 value);
  Vec3 LossyScale() const { return IsMounted() ? mountedTransform->WorldScale() : localScale; }
  Transform* Parent() const { return IsMounted() ? mountedTransform->Parent() : nullptr; }
  // Only while mounted.
  void SetParent(Transform* parent);

  // Its extent around its position, and the same in the world.
  virtual Rect GetLocalRange() const { return {}; }
  virtual Rect GetWorldRange() const;

  // The routine runs on while the view is pooled, and dies with the entity.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& routine) { routine.Stop(); }
  static void DestroySceneObject(SceneObject* object) { Destroy(object); }

  // Sub-entities

  virtual void SetAsSubRenderObject(RenderEntity& parent, int subObjectIndex = -1);
  virtual void RemoveFromParentEntity();
  const std::vector<Ref<RenderEntity>>& GetSubEntities() const { return subEntities; }
  bool HaveSubEntity() const { return !subEntities.empty(); }
  bool IsSubObject() const { return static_cast<bool>(ParentEntity); }
  // Its view is a part of its parent's template.
  bool IsFromParentSubObject() const { return fromParentSubObjectIndex >= 0; }
  RenderObject* GetParentSubObject() const;
  bool IsSubEntityAllMounted() const;
  bool IsSubEntityAllUnMounted() const;
  bool IsSubEntityAllReady() const;
  // The first that is a T, or false and null.
  template <class T>
  bool TryGetSubEntity(T*& sub) const {
    for (const Ref<RenderEntity>& each : subEntities) {
      if ((sub = each.As<T>())) return true;
    }
    sub = nullptr;
    return false;
  }
  template <class T>
  T* GetSubEntity() const {
    T* sub = nullptr;
    TryGetSubEntity(sub);
    return sub;
  }

  // Saving

  // Null once it is trash. A subclass makes its own status (GivenOrNew), passes it down, and adds to it.
  virtual std::shared_ptr<RenderObjectStatus> GetSaveStatus(std::shared_ptr<RenderObjectStatus> saving = {});
  void ExportBasicData(PersistentRenderObjectData& data);
  void ImportBasicData(const PersistentRenderObjectData& data);

  // What the object manager calls. Creation is Init, LateInit, MountObj, OnActivated, OnStart; the status is
  // null for a new object. Destruction is OnDeactivated, OnBeforeDestroyed, OnDestroyed, and does not
  // unmount.

  virtual void Init(const RenderObjectStatus* loadingStatus);
  virtual void LateInit(const RenderObjectStatus* /*loadingStatus*/) {}
  // Override it together with LateInit, which then waits until all saved objects and effects exist.
  virtual bool RequireLateInit() const { return false; }
  virtual void MountObj(RenderObject& view, bool applyStatus);
  virtual void UnMountObj(bool saveData);
  virtual void OnStart();
  virtual void OnActivated() {}
  virtual void OnDeactivated() {}
  virtual void OnBeforeDestroyed() {}
  // Answers whether it had a view of its own to release.
  bool OnDestroyed();
  virtual void OnBeforeAcrossLevel() {}
  virtual void OnAfterAcrossLevel() {}

  // These run only while it is started, active and mounted.
  virtual void FrameUpdate() {}
  virtual void LateFrameUpdate() {}
  virtual void FixedStepUpdate() {}
  virtual void TriggerEnter(Collider& /*other*/) {}
  virtual void TriggerStay(Collider& /*other*/) {}
  virtual void TriggerExit(Collider& /*other*/) {}
  virtual void ContactEnter(const Contact&) {}
  virtual void ContactStay(const Contact&) {}
  virtual void ContactExit(const Contact&) {}

  // What the manager's walks and the near queries read of every entity, in its first line with the class's
  // table: whether it runs (its phase, activity and view), its kind and pool, and its view's transform, where
  // a mounted entity keeps its place. In a crowd each further line of an entity that a walk reads is a wait
  // on memory, and they were four.
  Ref<SceneObject> mountedSceneObject;
  Ref<Transform> mountedTransform;
  RenderObjectPhase Phase = RenderObjectPhase::Constructed;
  RenderObjectType ObjectType = RenderObjectType::Default;
  PoolVarient Varient = PoolVarient::None;
  PoolTiming poolTiming = PoolTiming::OnDestroy | PoolTiming::OnDisable | PoolTiming::OutOfView;
  bool IsManaged = false;  // In one of the manager's sets.
  bool DontSaveSelf = false;
  bool IsLargeObject = false;  // Streamed by its range and not by its position.
  bool KeepMount = false;      // Out of view it is deactivated, and keeps its view.
  bool KeepActive = false;     // With KeepMount: it is not even deactivated.
  // PoolObjectOutOfView answers by the pool timing alone, so that one whose timing leaves the view out can
  // leave the walk that stores what is out of view. Set by a class whose answer is so.
  bool OutOfViewByFlag = false;

 private:
  friend class EntitySet;
  friend class ObjectsManager;
  friend class ObjectPool;

  bool isActive = true;
  bool isMounted = false;

  // Where the manager keeps it; its set and slot first, which every hook walk reads after the visit.
  struct Filing {
    EntitySet* activeSet = nullptr;
    size_t activeSlot = 0;
    size_t ownerSlot = 0;
    std::optional<IntVector2> sleepCell;
    IntVector2 minPoint;  // the cells that it covered when it was stored
    IntVector2 maxPoint;
    bool reused = false;            // made by CreateReusedEntity, and kept when it ends
    int parkedIdKey = kNoObjectId;  // where its entry among the ids waits, once made again
    PoolPlace toStoreAt;            // the shelf that it was last set on to give up its view
  };

 public:
  // The view last mounted. Once unmounted another entity may be using it: read settings, never state.
  Ref<RenderObject> obj;
  // What its hooks read first besides itself, such as its passive controller, its speed controller and its
  // body; only ever prefetched, so one that has gone since does no harm.
  std::array<const void*, 3> walkHints{};

 private:
  Filing filing;

 public:
  std::optional<CreateRenderEntityFSMStatus> createStatus;

  int id = kNoObjectId;
  PrefabInfo prefabInfo;
  // The manager's destruction, given at creation: at once, or at the start of its next frame.
  void (*OnDestroyObject)(RenderEntity& entity, bool immediately) = nullptr;
  bool EnableSubEntityIndividualPooling = false;

  Ref<RenderEntity> ParentEntity;
  int fromParentSubObjectIndex = -1;  // in the parent view's `prefabSubObjects`

 protected:
  virtual void InitSubEntities(const PersistentRenderObjectData* data);
  virtual void OnLoadedSubEntity(RenderEntity& /*sub*/) {}
  virtual void LoadSubRenderObjects(const std::vector<Ref<RenderEntity>>& /*subs*/) {}

  // Gives a new view the look that the last one had.
  void RestoreSprite();
  // The storage of the full name, emptied, for one made again in the place of this one to take over with
  // UseNameRoom: a long name then takes no new room.
  std::string TakeNameRoom();
  void UseNameRoom(std::string room);

  std::vector<Ref<RenderEntity>> subEntities;
  bool inited = false;

 private:
  bool LoseView() const;
  void ClearMount();
  void RememberTransform();
  void HideUnclaimedSubObjects();
  void PlaceUnderParent(Transform& transform, bool keepWorldPose = true) const;
  void RestoreSubEntity(const std::shared_ptr<PersistentRenderObjectData>& data);
  void GenEntityName();
  std::string GetSelfNameInter() const;

  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  Vec3 localScale{1};
  std::shared_ptr<SpriteStatus> spriteWhenUnmounted;
  std::optional<std::string> entitySelfName;
  std::string entityFullName;
};

class RenderEntityManual : public RenderEntity {
  ENGINE_CLASS(RenderEntityManual)

  void OnStart() override;
};

class RenderGroupEntity : public RenderEntity {
  ENGINE_CLASS(RenderGroupEntity)

  RenderGroupEntity() { poolTiming = PoolTiming::None; }

  void OnStart() override;
  Rect GetLocalRange() const override { return localRange; }

 private:
  Rect localRange;
};

// A cast for walks over many entities: the class's own identity answers at once for an entity of exactly T,
// and for a final T it is the whole answer. Null for null and for what is not a T.
template <class T, class From>
auto AsEntity(From* entity) -> std::conditional_t<std::is_const_v<From>, const T, T>* {
  if constexpr (std::is_base_of_v<T, std::remove_const_t<From>>) {
    return entity;
  } else {
    using Answer = std::conditional_t<std::is_const_v<From>, const T, T>;
    if (!entity) return nullptr;
    if (typeid(*entity) == typeid(T)) return static_cast<Answer*>(entity);
    if constexpr (std::is_final_v<T>) {
      return nullptr;
    } else {
      return dynamic_cast<Answer*>(entity);
    }
  }
}

// From a scene object or a component to an entity. All answer null for null, and when there is no such T.

template <class T = RenderEntity>
T* GetEntity(const SceneObject* object) {
  if (!object) return nullptr;
  for (const auto& component : object->Components()) {
    const RenderObject* view = RenderObject::Of(*component);
    if (view && view->entity) return view->entity.As<T>();
  }
  return nullptr;
}

template <class T = RenderEntity>
T* GetEntity(const Component* component) {
  return component ? GetEntity<T>(&component->Object()) : nullptr;
}

// A view component's own entity, as a T or null; the component must be there.
struct ComponentExtensions {
  template <class T = RenderEntity>
  static T* GetEntity(const Component& component) {
    return game::GetEntity<T>(&component);
  }
};

// The nearest T at or above the object.
template <class T = RenderEntity>
T* FindEntityInParent(const SceneObject* object) {
  for (const Transform* at = object ? &object->GetTransform() : nullptr; at; at = at->Parent()) {
    if (T* found = GetEntity<T>(at)) return found;
  }
  return nullptr;
}

template <class T = RenderEntity>
T* FindEntityInParent(const Component* component) {
  return component ? FindEntityInParent<T>(&component->Object()) : nullptr;
}

template <class T>
T* GetEntityOrSubEntity(const SceneObject* object) {
  RenderEntity* entity = GetEntity(object);
  if (T* found = dynamic_cast<T*>(entity)) return found;
  return entity ? entity->GetSubEntity<T>() : nullptr;
}

}  // namespace game
