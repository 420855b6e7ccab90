#pragma once

#include <typeinfo>

#include "engine/core/function_ref.h"
#include "engine/core/grid.h"
#include "game/foundation/singleton.h"
#include "game/world/entity/persistent_render_object_data.h"
#include "game/world/entity/render_entity.h"
#include "game/world/manager/object_collections.h"
#include "game/world/manager/object_pool.h"

namespace game {

class EnemyEntity;
class NearIndex;
enum class UILayer : int;

// How an object is made from a template, besides where.
struct ObjectCreation {
  RenderEntity* subOfObj = nullptr;  // It becomes a sub-entity of this one.
  CreateObjectSetting setting = CreateObjectSetting::Default;
  std::optional<Quat> rotation{};
};

struct EntityCreation {
  RenderEntity* parent = nullptr;
  CreateEntitySetting setting = CreateEntitySetting::Default;
  std::optional<Quat> rotation{};
};

// Owns every object of the level: it creates, numbers, updates, destroys and saves the entities, and lends
// views to those near the camera. The others sleep in the cells of a grid, where they cost nothing.
//
// There is one for the whole run. Each level calls PreInit, Init once its size is known, creates its objects,
// and calls CheckCellStatus as it starts; OnBeforeAcrossLevel ends it.
class ObjectsManager final : public SingletonComponentAlter<ObjectsManager> {
  ENGINE_CLASS(ObjectsManager)

  using GameSaveData = ObjectsSaveData;
  using Record = std::shared_ptr<PersistentRenderObjectData>;

  static constexpr int DefaultPreparePrefabCellCount = 4;
  static constexpr int PrepareSubPrefabMultiply = 2;
  // A view comes within this distance of the camera's rectangle, and goes beyond the sum of the two.
  static constexpr float ViewExtension = 2;
  static constexpr float ObjectPoolBufferDistance = 2;

  // Levels

  ObjectsManager();
  ~ObjectsManager() override;

  void PreInit();
  // The level's size in world units. A cell size that is not positive stays as it is.
  void Init(float width, float height, float cellWidth = 0, float cellHeight = 0, bool isPreInit = false);
  void OnGraphicsSettingsUpdated();
  // At the end of a run: the manager goes with the present scene.
  void OnDiscardLevel();

  // Creation. Everything answers null, with a line in the log, for a template that does not exist; an empty
  // asset reference gives null silently. A PrefabInfo converts from an asset reference and from a ResDefine.

  RenderObject* CreateObject(const PrefabInfo& prefab, Vec3 position, const ObjectCreation& how = {});
  RenderObject* CreateObject(ResType type, std::string name, Vec3 position, const ObjectCreation& how = {}) {
    return CreateObject(PrefabInfo(type, std::move(name)), position, how);
  }
  template <class View>
  View* CreateObject(const PrefabInfo& prefab, Vec3 position, const ObjectCreation& how = {}) {
    return dynamic_cast<View*>(CreateObject(prefab, position, how));
  }
  // Never saved, stored or pooled.
  RenderObject* CreateUnmanagedObject(const PrefabInfo& prefab, Vec3 position);
  // Under `root`, or else under the layer's. It gets none of the per-frame hooks. `isSub` changes nothing.
  SceneObject* CreateUIObject(const PrefabInfo& prefab, Vec3 uiPosition, UILayer layer, bool isSub = false,
                              Transform* root = nullptr);
  SceneObject* CreateUiObject(const AssetRef<Template>& prefab, Vec3 uiPosition, UILayer layer,
                              Transform* root = nullptr);
  SceneObject* CreateUiObject(ResType resType, std::string resName, Vec3 uiPosition, UILayer layer,
                              Transform* root = nullptr);

  // The entity first; its view is taken from the pool as it mounts.
  RenderEntity* CreateEntity(std::unique_ptr<RenderEntity> entity, const PrefabInfo& prefab, Vec3 position,
                             const EntityCreation& how = {});
  template <class Entity>
  Entity* CreateEntity(const PrefabInfo& prefab, Vec3 position, const EntityCreation& how = {}) {
    return static_cast<Entity*>(CreateEntity(std::make_unique<Entity>(), prefab, position, how));
  }
  // The same for a kind that a fight makes and ends by the dozen, such as floating numbers: it is made again
  // in the storage of an ended one that no Ref holds any more, which keeps its Ref slot and its entry among
  // the ids. It is numbered, made and ended as any other.
  template <class Entity>
  Entity* CreateReusedEntity(const PrefabInfo& prefab, Vec3 position, const EntityCreation& how = {}) {
    return static_cast<Entity*>(CreateEntity(MakeReused<Entity>(), prefab, position, how));
  }
  // The new entity that CreateReusedEntity starts from, for a view that makes its own, such as a bullet's.
  // One made again keeps the room of the ended one's name.
  template <class Entity>
  std::unique_ptr<Entity> MakeReused() {
    Spare spare = TakeSpare(typeid(Entity));
    std::unique_ptr<Entity> made;
    if (spare.entity) {
      std::string nameRoom = spare.entity->TakeNameRoom();
      made.reset(&MakeAgainInPlace(static_cast<Entity&>(*spare.entity.release())));
      static_cast<RenderEntity&>(*made).UseNameRoom(std::move(nameRoom));
    } else {
      made = std::make_unique<Entity>();
    }
    made->filing.reused = true;
    made->filing.parkedIdKey = spare.parkedIdKey;
    return made;
  }
  RenderEntity* CreateEntityFromData(const Record& data,
                                     CreateEntitySetting setting = CreateEntitySetting::Default);

  // For a view that exists already.
  RenderEntity* CreateEntityFromObject(RenderObject* view, RenderEntity* parent = nullptr,
                                       bool dontSetParentTransform = false, const Record& data = nullptr,
                                       CreateSetting setting = CreateSetting::None);
  RenderEntity* CreateEntityFromPremadeObject(RenderObject* view, RenderEntity* parent,
                                              bool dontSetParentTransform,
                                              std::shared_ptr<RenderObjectStatus> status = nullptr,
                                              CreateObjectSetting setting = CreateObjectSetting::Default);

  // For one of the views that are part of the parent's template.
  RenderEntity* CreateSubEntity(RenderEntity& parent, int subObjectIndex, const Record& data);

  // Takes over an entity made elsewhere, without initialising it.
  RenderEntity& Adopt(std::unique_ptr<RenderEntity> entity);
  // Gives an entity of this manager a chosen id, below 102, and keeps it out of saves and the pool.
  void RegisterSpecialObject(RenderEntity& entity, bool addToSet, int newId = kNoObjectId);
  // Resumes a creation that stopped before the entity had started.
  void ContinueInitEntity(RenderEntity& entity);
  void CheckEntitiesStart();
  int GetNextObjectId() { return ++currentObjectId; }
  Transform* GetObjectTypeRoot(RenderObjectType type) const;

  // Destruction

  void OnDestroyRenderObject(RenderEntity& entity, bool immediately);
  void RealDestroyRenderObject(RenderEntity& entity);
  // Keeps bodies off traps and from piling up.
  void OnEnemyDied(EnemyEntity& enemy);

  // Queries

  // Null for -1. An id that is not registered is an error.
  RenderEntity* GetObject(int id) const;
  template <class T>
  T* GetObject(int id) const {
    return dynamic_cast<T*>(GetObject(id));
  }
  // Null, silently, when it is unknown or trash.
  RenderEntity* GetActiveObject(int id) const;
  template <class T>
  T* GetActiveObject(int id) const {
    return dynamic_cast<T*>(GetActiveObject(id));
  }
  static int ObjectToSavedID(const RenderEntity* entity) { return entity ? entity->id : kNoObjectId; }
  template <class T>
  static T* SavedIDToObject(int id) {
    return Instance()->GetObject<T>(id);
  }

  ObjectTypesCollection GetActiveObjects(RenderObjectType type) const { return GetActiveObjects({&type, 1}); }
  ObjectTypesCollection GetActiveObjects(RenderObjectType type1, RenderObjectType type2) const;
  ObjectTypesCollection GetActiveObjects(std::span<const RenderObjectType> types) const;
  NearObjects GetObjectsNearExactly(RenderObjectType type, Vec3 position, float range,
                                    PoolVarient variant = PoolVarient::All, bool includeHide = false) const;
  // The same entities in the same order, for a visit that moves, makes and destroys nothing: inside a hook
  // pass it gathers them from the index at once, in place of a walk that merges its buckets as it goes.
  void ForEachNearExactly(RenderObjectType type, Vec3 position, float range, PoolVarient variant,
                          FunctionRef<void(RenderEntity&)> visit) const;
  // A type's active entities, in their slots, for a caller that keeps a view of its own over them during a
  // hook pass. The pass's number is 0 outside a pass, and never the same for two passes of any managers.
  const EntitySet& ActiveObjectsOf(RenderObjectType type) const {
    return activeObjectsByType.at(static_cast<size_t>(type));
  }
  uint64_t HookPass() const;
  // These three answer copies. None includes what sleeps in the cells.
  std::vector<RenderEntity*> GetObjects(RenderObjectType type, bool includeStored = false) const;
  std::vector<RenderEntity*> GetAllActiveEntities() const;
  std::vector<RenderEntity*> GetAllLivingObjectsToTmp() const;
  // Every registered entity that is not trash, wherever it is, in the order of registration.
  std::vector<RenderEntity*> GetRegisteredObjects() const;
  // The same without a copy, for a visit that registers and destroys nothing.
  void ForEachRegisteredObject(FunctionRef<void(RenderEntity&)> visit) const;
  // Whether that walk would visit it.
  bool IsRegistered(const RenderEntity& entity) const {
    return !entity.IsTrash() && idToObject.GetOr(entity.id) == &entity;
  }

  // Streaming

  IntVector2 PositionToCellPoint(Vec2 position) const;
  IntVector2 ClampPoint(IntVector2 point) const;
  Vec3 PointToCenterPosition(IntVector2 point) const;
  bool IsRectVisible(const Rect& rect, float viewExtension = 0) const;
  bool IsPointVisible(Vec2 point) const {
    return std::ranges::any_of(visibleRects, [&](const Rect& rect) { return rect.Contains(point); });
  }
  bool ShouldHideByOptions(const RenderEntity& entity) const;
  bool CheckLargeObjectActive(const RenderEntity& entity) const;

  void AddActiveEntityToSet(RenderEntity& entity);
  void AddSleepEntityToSet(RenderEntity& entity, bool addToCell = false);
  void RemoveEntityFromSet(RenderEntity& entity);
  void TryRegisterEntityToSet(RenderEntity& entity, bool autoUnmountObj);

  // The three tests answer whether they changed anything.
  bool CheckShouldStoreEntity(RenderEntity& entity);
  bool CheckShouldRecoverEntity(RenderEntity& entity);
  bool CheckObjectShouldChangeActiving(RenderEntity& entity);
  void StoreEntity(RenderEntity& entity);
  // Answers whether it is mounted afterwards.
  bool TryRecoverEntity(RenderEntity& entity);
  void CheckObjectsPooling();
  void CheckLivingObjects();
  // Mounts all that lies in the cells around the view.
  void CheckCellStatus(bool force);
  void SetCellActive(int column, int row, bool active, bool force);

  void OnEntitySetActive(RenderEntity& entity);
  void OnEntitySetDeactive(RenderEntity& entity, bool dontPool);
  void OnEntityEnsureMounted(RenderEntity& entity);
  // Keeps the near queries' index up to date with a moved entity.
  void OnEntityMoved(const RenderEntity& entity);

  // Views

  RenderObject* AcquireRenderObject(const PrefabInfo& prefab, bool usePool = true);
  bool PoolObject(RenderObject& view, bool resetParentTransform = true);
  // A shared inactive instance, for reading a template's settings.
  RenderObject* GetPrefabInstance(const PrefabInfo& prefab);
  void PrepareObject(const PrefabInfo& prefab, int amount);
  // Fills the pool, over several frames, with what the fullest `level` cells would need.
  Routine PrepareObjects(int level = -1);
  OrderedMap<PrefabInfo, int> CountNeedPreparePrefabs(int level) const;

  // Saving. A level is restored by Init, LoadGameSaveData, loading its effects, and LateLoadGameSaveData.

  GameSaveData GetGameSaveData();
  // Null for an entity that is not saved.
  Record TryGetRenderObjectData(RenderEntity* entity);
  void LoadGameSaveData(const GameSaveData& loadData);
  void LateLoadGameSaveData();
  RenderEntity* CreateObjectFromData(const Record& data, RenderEntity* parent = nullptr);
  void DontSaveCurrentObjects();

  // Carrying entities into the next level, in calling order.

  void MarkAsAcrossLevelObject(RenderEntity& entity);
  void OnBeforeAcrossLevel();
  void LoadAcrossLeveObject();
  void LateLoadAcrossLeveObject();

  // For developers

  void DebugShowOrHideObjectType(RenderObjectType type, bool show);
  void Clear();

  void OnDestroy() override;
  void OnFixedStep() override;
  void OnFrame() override;
  void OnLateFrame() override;

  float unitWidth = 20;  // of a cell
  float unitHeight = 20;
  float viewSizeAdd = 2.56f;  // The margin around the view within which cells are scanned.

  int currentObjectId = 101;
  bool hasLoadAllObjects = false;
  bool enableFog = true;
  OrderedSet<RenderObjectType> debugHideObjectTypes;

 private:
  static constexpr size_t kObjectTypeCount = static_cast<size_t>(RenderObjectType::UI) + 1;

  // An ended entity kept to be made again, and the key under which its entry among the ids waits. Every one
  // that ends is kept: there are never more than were alive at once, which a fight may well end together, as
  // when a pause of the hits lets a volley's bullets run out in one frame.
  struct Spare {
    std::unique_ptr<RenderEntity> entity;
    const std::type_info* type = nullptr;
    int parkedIdKey = kNoObjectId;
    int endedFrame = 0;  // one ended in this frame may still be in use further up the stack
  };
  static constexpr size_t kSparesRoom = 256;

  using CellList = std::vector<Ref<RenderEntity>>;

  InstanceMode Mode() const override { return InstanceMode::HoldFirst; }
  void Init() override {}
  void OnUnloadScene() override { FreeLevelEntities(); }

  EntitySet& ActiveSet(RenderObjectType type) { return activeObjectsByType.at(static_cast<size_t>(type)); }
  ObjectTypesCollection AllActiveObjects() const;
  std::vector<RenderEntity*> RegisteredEntities() const;
  bool StepsRun() const;
  void RunHook(void (RenderEntity::*hook)(), EntityWalk walk = EntityWalk::None);
  void CheckDestroyingObjects();
  void CheckUiObjects();
  void CheckObjectTypeTooMany(RenderObjectType type);

  RenderEntity& AdoptEntityOf(RenderObject& view);
  RenderEntity* InitEntity(RenderEntity& entity, CreateRenderEntityFSMStatus status);
  void FSM_InitEntity(RenderEntity& entity);
  void BeginCreation(RenderEntity& entity);
  void FinishCreation(RenderEntity& entity);
  void ReleaseView(RenderEntity& entity, RenderObject& view);
  void RegisterEntity(RenderEntity& entity, int newId = kNoObjectId);
  void Unregister(RenderEntity& entity);
  std::unique_ptr<RenderEntity> Disown(RenderEntity& entity);
  Spare TakeSpare(const std::type_info& type);
  void DropSpares();
  void FreeLevelEntities();

  void LeaveSleep(RenderEntity& entity);
  void RecoverEntitiesInView();
  void StoreEntitiesOutOfView();
  bool MayStoreWithItsFamily(const RenderEntity& entity) const;
  static RenderObject& FindOrAddView(SceneObject& object);

  std::vector<std::unique_ptr<RenderEntity>> owned;
  Graveyard graveyard;
  std::vector<Spare> spares;
  OrderedMap<int, Ref<RenderEntity>> idToObject;
  int nextParkedIdKey = kNoObjectId - 1;  // Parked entries have keys that no entity has.
  std::vector<int> parkedIdKeys;          // entries of ended entities, for the next ones to take
  static constexpr size_t kMostParkedIds = 256;
  std::array<EntitySet, kObjectTypeCount> activeObjectsByType;
  OrderedSet<Ref<RenderEntity>> sleepObjects;  // asleep with their views, and in no cell
  std::vector<Ref<RenderEntity>> destroyingObjects;
  const RenderEntity* finishingQueued = nullptr;  // the one of them that is being finished
  std::vector<Ref<RenderEntity>> uiObjects;
  std::vector<Ref<RenderEntity>> toCallLateLoadEntities;
  OrderedSet<Ref<RenderEntity>> acrossLevelObjects;

  // Three grids of one size: whether a cell is in play, what sleeps in it, and the stored large entities
  // that reach into it.
  Grid<bool> cellActive;
  Grid<CellList> sleepObjectsByCell;
  Grid<CellList> savedLargeObjectsRef;
  std::vector<IntVector2> currentActiveCells;  // in view at the last cell-status check
  std::unique_ptr<NearIndex> nearIndex;
  std::vector<Rect> visibleRects;  // this frame's view, grown; empty before the first pooling check
  std::vector<RenderEntity*> tempObjectList;  // reused by the pooling check
  // The entities that the current step runs, collected before the first of them runs.
  std::vector<Ref<RenderEntity>> tmpListToLoop;
  std::vector<EnemyEntity*> tempLivingObjects;  // reused by the gathering of dead bodies

  std::optional<ObjectPool> pool;  // from PreInit on
  std::unordered_map<PrefabInfo, Ref<RenderObject>> prefabInstances;
  OrderedMap<RenderObjectType, Ref<Transform>> rootDict;
};

}  // namespace game
