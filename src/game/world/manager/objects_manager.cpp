/*
 * Owns the level's entities, files them by id and by active set, and runs their hooks at each
 * step. A frame first closes the gaps in the sets, then finishes queued destructions and settles
 * pooling, and only then runs the update hooks. Destruction deactivates an entity, releases its
 * view to the pool or the scene, and unregisters it, after which it waits among the spares for
 * reuse or goes to the graveyard. Queries are views over the active sets, and the near index
 * narrows those that ask about a place. PreInit sets up the pool and the type roots for a level,
 * and FreeLevelEntities takes down all but the carried entities.
 */
#include "game/world/manager/objects_manager.h"

#include <ranges>

#include "engine/reflect/type.h"
#include "game/data/data_manager.h"
#include "game/data/settings/game_setting.h"
#include "game/foundation/collection_extension.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/run_context.h"
#include "game/foundation/types/options_data.h"
#include "game/foundation/types/saved_options.h"
#include "game/world/manager/near_index.h"

namespace game {
namespace {

constexpr float kDefaultCellSize = 20;
constexpr int kMaxBloodStains = 10;
constexpr size_t kLoopListCapacity = 256;
constexpr size_t kWorkingListCapacity = 32;

// An entity that has not started, or is past that phase, is passed over quietly. One that has
// started but is inactive or unmounted does not belong in an active set, so it is logged as well.
bool IsRunnable(const RenderEntity& entity) {
  if (entity.Phase != RenderObjectPhase::Started) return false;
  if (!entity.IsActive()) {
    LogInfo("{} is inactive but in active list", entity.ToString());
    return false;
  }
  if (!entity.IsMounted()) {
    LogInfo("{} is unmounted but in active list", entity.ToString());
    return false;
  }
  return true;
}

}  // namespace

ENGINE_DESCRIBE(ObjectsManager) {
  type.Base<Component>();
  ENGINE_FIELDS(unitWidth, unitHeight, viewSizeAdd);
}

ObjectsManager::ObjectsManager() : nearIndex(std::make_unique<NearIndex>()) {
  tmpListToLoop.reserve(kLoopListCapacity);
  tempLivingObjects.reserve(kWorkingListCapacity);
  tempObjectList.reserve(kWorkingListCapacity);
}
ObjectsManager::~ObjectsManager() = default;

Transform* ObjectsManager::GetObjectTypeRoot(RenderObjectType type) const { return rootDict.GetOr(type); }

void ObjectsManager::PreInit() {
  // Any pool still held is destroyed here, and the new one gets a fresh id, so the places noted by
  // older views no longer match.
  pool.emplace();
  // A spare may hold a parked key of idToObject. Spares and parked keys therefore go whenever that
  // map is cleared, or a key would name an entry that is no longer there.
  DropSpares();
  spares.reserve(kSparesRoom);
  parkedIdKeys.clear();
  parkedIdKeys.reserve(kMostParkedIds);
  idToObject.clear();
  destroyingObjects.clear();
  uiObjects.clear();
  toCallLateLoadEntities.clear();

  Transform& objects = SceneObject::Create("Objects").GetTransform();
  for (RenderObjectType type : EnumValues<RenderObjectType>()) {
    rootDict[type] = &SceneObject::Create(EnumText(type), &objects).GetTransform();
  }
  // Zero counts as not set: a field left at 0 becomes 20, each side on its own.
  if (unitWidth == 0) unitWidth = kDefaultCellSize;
  if (unitHeight == 0) unitHeight = kDefaultCellSize;
  Init(unitWidth, unitHeight, 0, 0, /*isPreInit=*/true);
}

void ObjectsManager::OnGraphicsSettingsUpdated() {
  enableFog = SavedOptions::Options().GetBool(Options::Item::Fog);
}

void ObjectsManager::OnDiscardLevel() { DestroyOnUnload(); }

void ObjectsManager::OnDestroy() {
  // Emptied first, so that FreeLevelEntities finds nothing to carry over and frees every owned
  // entity.
  acrossLevelObjects.clear();
  FreeLevelEntities();
  SingletonComponentAlter::OnDestroy();
}

RenderEntity& ObjectsManager::Adopt(std::unique_ptr<RenderEntity> entity) {
  // Set before the entity goes in, while size() is still the index it will get. Disown relies on
  // this slot to find it without a search.
  entity->filing.ownerSlot = owned.size();
  return *owned.emplace_back(std::move(entity));
}

// Takes constant time by swapping with the last entry, so the order of owned is not kept: with
// five owned, disowning slot 1 puts the entity of slot 4 there. An entity that is not at its noted
// slot gives null and changes nothing.
std::unique_ptr<RenderEntity> ObjectsManager::Disown(RenderEntity& entity) {
  const size_t slot = entity.filing.ownerSlot;
  if (slot >= owned.size() || owned[slot].get() != &entity) return nullptr;
  owned.back()->filing.ownerSlot = slot;
  std::swap(owned[slot], owned.back());
  std::unique_ptr<RenderEntity> result = std::move(owned.back());
  owned.pop_back();
  return result;
}

// The last to have ended first: those of this frame wait at the end, and taking one near the end moves
// few of the others, however many a fight has left.
ObjectsManager::Spare ObjectsManager::TakeSpare(const std::type_info& type) {
  const auto free = std::ranges::find_if(spares | std::views::reverse, [&](const Spare& spare) {
    // The class must match exactly, as a derived one would have the wrong size and behaviour. One
    // that ended in this frame may still be in use further up the stack, and one with references
    // is still held elsewhere.
    return *spare.type == type && spare.endedFrame != Clock::FrameCount() && !spare.entity->HasRefs();
  });
  if (free == spares.rend()) return {};
  Spare taken = std::move(*free);
  // The base of a reverse iterator lies one past its element, so the step forward is needed to
  // erase the spare just taken and not its neighbour.
  spares.erase(std::next(free).base());
  return taken;
}

void ObjectsManager::DropSpares() {
  for (Spare& spare : spares) graveyard.Add(std::move(spare.entity));
  spares.clear();
}

// Ended or not, whatever is not carried goes with its scene. That cuts every cycle of references.
void ObjectsManager::FreeLevelEntities() {
  // The sets hold plain pointers, so they are emptied before any entity is let go.
  for (EntitySet& set : activeObjectsByType) set.Clear();
  // The exchange leaves owned empty, so Adopt can refill it with slots counted from 0 while the
  // loop walks the old list. Carried entities keep only their ownership here: their entries in the
  // sets and in the id map go with the rest.
  for (std::unique_ptr<RenderEntity>& entity : std::exchange(owned, {})) {
    if (acrossLevelObjects.contains(entity.get())) {
      Adopt(std::move(entity));
    } else {
      graveyard.Add(std::move(entity));
    }
  }
  DropSpares();
  graveyard.Clear();
  parkedIdKeys.clear();
  idToObject.clear();
  prefabInstances.clear();
  pool.reset();
}

// Only the current instance steps, and not while a run is before its game phase. With no run at
// all, the steps do go ahead.
bool ObjectsManager::StepsRun() const {
  const RunContext* run = RunContext::Current();
  return Instance() == this && !(run && run->BeforeGamePhase());
}

void ObjectsManager::OnFrame() {
  // Done even when the steps do not run, and before them, since compacting moves slots and no walk
  // may be under way.
  for (EntitySet& set : activeObjectsByType) set.Compact();
  if (!StepsRun()) return;
  // Comes before the hooks, so that an entity queued during the last frame is gone before
  // FrameUpdate runs.
  CheckDestroyingObjects();
  CheckUiObjects();
  CheckObjectsPooling();
  RunHook(&RenderEntity::FrameUpdate);
}

void ObjectsManager::OnLateFrame() {
  if (StepsRun()) RunHook(&RenderEntity::LateFrameUpdate);
}

void ObjectsManager::OnFixedStep() {
  if (StepsRun()) RunHook(&RenderEntity::FixedStepUpdate);
}

// What runs is settled before the first hook: one that an earlier hook deactivates still runs in this step,
// one made by a hook runs from the next. One that has left the walk would do nothing and is not collected.
void ObjectsManager::RunHook(void (RenderEntity::*hook)(), EntityWalk walk) {
  // The list is a member shared by all the steps, so a hook must not start another RunHook: that
  // would clear the list under this loop.
  tmpListToLoop.clear();
  for (RenderEntity* entity : AllActiveObjects().Leaving(walk)) {
    if (IsRunnable(*entity)) tmpListToLoop.emplace_back(entity);
  }
  nearIndex->BeginPass();
  for (const Ref<RenderEntity>& listed : tmpListToLoop) {
    RenderEntity* entity = listed.Get();
    if (!entity) continue;  // freed with a level that a hook ended
    Guarded([entity] { return entity->TypeName(); }, [&] { (entity->*hook)(); });
    // Refiled after each hook, not once at the end, so that later hooks of the same pass find the
    // entity near its new place.
    OnEntityMoved(*entity);
  }
  nearIndex->EndPass();
  tmpListToLoop.clear();
}

uint64_t ObjectsManager::HookPass() const { return nearIndex->LivePass(); }

void ObjectsManager::OnEntityMoved(const RenderEntity& entity) {
  nearIndex->Rebin(entity, entity.filing.activeSet, entity.filing.activeSlot);
}

void ObjectsManager::CheckDestroyingObjects() {
  // Hooks may queue more, which go in the same pass.
  for (size_t i = 0; i < destroyingObjects.size(); ++i) {
    // Walked by index, with the pointer copied out, because a hook that queues another entity may
    // reallocate the list. An entity queued twice, or destroyed at once after being queued, is
    // passed over here.
    RenderEntity* entity = destroyingObjects[i];
    if (!entity || entity->IsDestroyed()) continue;
    // Tells Unregister which entity came from the queue. Its sub-entities are not marked and count
    // as ended in this frame.
    finishingQueued = entity;
    RealDestroyRenderObject(*entity);
    finishingQueued = nullptr;
  }
  destroyingObjects.clear();
}

void ObjectsManager::CheckUiObjects() {
  // Their views went back to the pool as they were destroyed.
  std::erase_if(uiObjects, [](const Ref<RenderEntity>& entity) { return !entity || entity->IsTrash(); });
}

void ObjectsManager::OnDestroyRenderObject(RenderEntity& entity, bool immediately) {
  if (immediately) {
    RealDestroyRenderObject(entity);
  } else {
    // A queued entity stays registered and keeps its view until CheckDestroyingObjects reaches it.
    destroyingObjects.emplace_back(&entity);
  }
}

void ObjectsManager::RealDestroyRenderObject(RenderEntity& entity) {
  if (entity.IsDestroyed()) return LogWarning("Entity '{}'被重复摧毁", entity.ToString());
  Guarded(entity.TypeName(), [&] { entity.OnDeactivated(); });
  Guarded(entity.TypeName(), [&] { entity.OnBeforeDestroyed(); });
  // A sub-entity's view lies under this one's, and must not go to the pool with it.
  for (const Ref<RenderEntity>& sub : std::vector(entity.subEntities)) {
    // The loop walks a copy of the list, so a sub-entity that takes itself out of subEntities as
    // it ends does not disturb it. Those not marked as destroying are left alone.
    if (sub && sub->IsDestroying()) RealDestroyRenderObject(*sub);
  }

  // Fetched before OnDestroyed, which may let go of the view.
  RenderObject* view = entity.OwnView();
  const bool neverMounted = !entity.isMounted && !entity.IsFromParentSubObject();
  // OnDestroyed must stay the first operand. After neverMounted it would be skipped for entities
  // that were never mounted. Its answer decides whether a mounted entity's view is released; the
  // view of one never mounted is released either way.
  if ((entity.OnDestroyed() || neverMounted) && view) ReleaseView(entity, *view);
  entity.createStatus.reset();
  // Comes last, as it gives the entity away to the spares or the graveyard.
  Unregister(entity);
}

void ObjectsManager::ReleaseView(RenderEntity& entity, RenderObject& view) {
  // The pool is gone once FreeLevelEntities has run; a view released after that is destroyed with
  // its scene object.
  if (entity.PoolObjectOnDestroy() && pool) {
    PoolObject(view);
  } else {
    Destroy(&view.Object());
  }
  // A pooled view must not go on naming the entity that has ended.
  view.entity = nullptr;
  // Without a template, the view is all that it has to read its settings from.
  if (entity.prefabInfo.IsSet()) entity.obj = nullptr;
}

void ObjectsManager::Unregister(RenderEntity& entity) {
  if (pool) pool->RemoveToStoreEntity(entity);
  RemoveEntityFromSet(entity);
  const bool keep = entity.filing.reused;
  int parked = kNoObjectId;
  // Only an entry that still names this entity is touched, as the id may have been given to
  // another.
  if (idToObject.GetOr(entity.id) == &entity) {
    // The entry gets a parked key instead of being erased, so it can serve a later id. Keys count
    // down, and the value is nulled so that walks over the map pass the entry by. An entity kept
    // for reuse is parked whatever the limit; others only while fewer than kMostParkedIds keys
    // wait.
    if ((keep || parkedIdKeys.size() < kMostParkedIds) && idToObject.Rekey(entity.id, nextParkedIdKey)) {
      parked = nextParkedIdKey--;
      idToObject.at(parked) = nullptr;
    } else {
      idToObject.erase(entity.id);
    }
  }
  acrossLevelObjects.erase(&entity);
  std::unique_ptr<RenderEntity> ended = Disown(entity);
  if (ended && keep) {
    const RenderEntity& kept = *ended;
    // Gives the class the entity was made as, not RenderEntity, for TakeSpare to match. It is read
    // before the pointer is moved away.
    const std::type_info& type = typeid(kept);
    // One that ended in an earlier frame, and that the queue finishes now, is in use nowhere up the stack
    // once the queue lets go of it: the frame's shots may take it at once.
    const int endedFrame = &entity == finishingQueued ? Clock::FrameCount() - 1 : Clock::FrameCount();
    // The spare takes its parked key along. In frame 100, a queued entity is noted as ended in 99
    // and can be taken at once, while one destroyed immediately is noted as 100 and waits for
    // frame 101.
    return spares.push_back({std::move(ended), &type, parked, endedFrame});
  }
  if (parked != kNoObjectId) parkedIdKeys.push_back(parked);
  // Not deleted on the spot: an entity may destroy itself in its own hook, and RunHook still hands
  // it to OnEntityMoved afterwards.
  if (ended) graveyard.Add(std::move(ended));
}

void ObjectsManager::CheckObjectTypeTooMany(RenderObjectType type) {
  // With 13 stains the excess is 3, and three picked at random are destroyed; at 10 or fewer
  // nothing happens. Other types are not limited.
  const int excess = static_cast<int>(ActiveSet(type).size()) - kMaxBloodStains;
  if (type != RenderObjectType::BloodStain || excess <= 0) return;
  // Shuffling and destroying work on a cached copy, so the set keeps its order and may change
  // freely during the loop.
  auto stains = GetActiveObjects(type).Cache();
  CollectionExtension::Shuffle(stains.List());
  for (RenderEntity* stain : std::span(stains.List()).first(excess)) stain->DestroyThis(/*immediately=*/true);
}

RenderEntity* ObjectsManager::GetObject(int id) const {
  if (id == kNoObjectId) return nullptr;
  if (RenderEntity* entity = idToObject.GetOr(id)) return entity;
  LogError("can't find object");
  LogWarning("can't find object {}", id);
  return nullptr;
}

RenderEntity* ObjectsManager::GetActiveObject(int id) const {
  RenderEntity* entity = idToObject.GetOr(id);
  // Unlike GetObject, this stays quiet on a miss, and it turns down trash and an entity whose own
  // id differs from the key.
  return entity && entity->id == id && !entity->IsTrash() ? entity : nullptr;
}

ObjectTypesCollection ObjectsManager::GetActiveObjects(RenderObjectType type1, RenderObjectType type2) const {
  return GetActiveObjects(std::array{type1, type2});
}

ObjectTypesCollection ObjectsManager::GetActiveObjects(std::span<const RenderObjectType> types) const {
  ObjectTypesCollection collection;
  for (RenderObjectType type : types) {
    const auto index = static_cast<size_t>(type);
    // A type out of range is left out, and one given twice is walked twice. The view holds 16
    // sets; one more makes Append throw std::out_of_range.
    if (index < kObjectTypeCount) collection.Append(activeObjectsByType[index], index);
  }
  return collection;
}

ObjectTypesCollection ObjectsManager::AllActiveObjects() const {
  // Listed once and kept, so that asking for all the sets at every step builds no new vector.
  static const std::vector<RenderObjectType> types = EnumValues<RenderObjectType>();
  return GetActiveObjects(types);
}

NearObjects ObjectsManager::GetObjectsNearExactly(RenderObjectType type, Vec3 position, float range,
                                                  PoolVarient variant, bool includeHide) const {
  const auto index = static_cast<size_t>(type);
  const EntitySet* set = index < kObjectTypeCount ? &activeObjectsByType[index] : nullptr;
  // The same position and range go to both: the index picks a few buckets by them, and the
  // selector then measures each entity.
  return NearSetCollection(set, nearIndex.get(), index, position, range)
      .SelectEntity(NearObjectsSelector{position, range, variant, includeHide});
}

void ObjectsManager::ForEachNearExactly(RenderObjectType type, Vec3 position, float range,
                                        PoolVarient variant, FunctionRef<void(RenderEntity&)> visit) const {
  const auto index = static_cast<size_t>(type);
  if (index >= kObjectTypeCount) return;
  const EntitySet& set = activeObjectsByType[index];
  // Borrowed for this call, so a visit that makes a query of its own gets another list.
  PoolListHandle<uint32_t> slots;
  if (!nearIndex->SlotsNear(set, index, position, range, slots.List())) {
    // Walked whole: a cursor of the index would ask it once more.
    for (RenderEntity* entity : NearSetCollection(&set, nullptr, index, position, range)
                                    .SelectEntity(NearObjectsSelector{position, range, variant})) {
      visit(*entity);
    }
    return;
  }
  const NearObjectsSelector near{position, range, variant};
  for (uint32_t slot : slots) {
    // Slots are gathered rather than pointers and read just before each visit. An entity that an
    // earlier visit took out reads as null, since removal leaves a gap.
    RenderEntity* entity = set.At(slot);
    if (near.WhetherSelect(entity)) visit(*entity);
  }
}

std::vector<RenderEntity*> ObjectsManager::GetObjects(RenderObjectType type, bool includeStored) const {
  std::vector<RenderEntity*> found;
  const auto take = [&](RenderEntity* entity) {
    // Without includeStored, entities that are not mounted are left out, among the active ones and
    // the sleeping ones alike.
    if (entity && entity->ObjectType == type && (includeStored || entity->IsMounted()))
      found.push_back(entity);
  };
  for (RenderEntity* entity : GetActiveObjects(type)) take(entity);
  for (RenderEntity* entity : sleepObjects) take(entity);
  return found;
}

std::vector<RenderEntity*> ObjectsManager::GetAllActiveEntities() const {
  std::vector<RenderEntity*> found;
  for (RenderEntity* entity : AllActiveObjects()) {
    if (IsRunnable(*entity)) found.push_back(entity);
  }
  return found;
}

std::vector<RenderEntity*> ObjectsManager::GetRegisteredObjects() const {
  std::vector<RenderEntity*> found;
  found.reserve(idToObject.size());
  ForEachRegisteredObject([&](RenderEntity& entity) { found.push_back(&entity); });
  return found;
}

void ObjectsManager::ForEachRegisteredObject(FunctionRef<void(RenderEntity&)> visit) const {
  for (const auto& [id, entity] : idToObject) {
    // Visits run inside the walk over the map, and registering or ending an entity changes that
    // map. GetRegisteredObjects gives a list taken beforehand.
    if (entity && !entity->IsTrash()) visit(*entity);
  }
}

std::vector<RenderEntity*> ObjectsManager::GetAllLivingObjectsToTmp() const {
  std::vector<RenderEntity*> found;
  for (RenderEntity* entity : AllActiveObjects()) {
    found.push_back(entity);
    // Goes one level down: the sub-entities of a sub-entity are not followed, and a sub-entity
    // that is also in an active set is listed twice.
    std::ranges::copy_if(entity->subEntities, std::back_inserter(found),
                         [](const auto& sub) { return !!sub; });
  }
  return found;
}

std::vector<RenderEntity*> ObjectsManager::RegisteredEntities() const {
  std::vector<RenderEntity*> found;
  for (const auto& [id, entity] : idToObject) {
    // Trash is included here, unlike in GetRegisteredObjects, but the entity's own id must match
    // its key.
    if (entity && entity->id == id) found.push_back(entity);
  }
  return found;
}

void ObjectsManager::DebugShowOrHideObjectType(RenderObjectType type, bool show) {
  if (show) {
    // Taken off the list first, so that the pooling check already finds the type shown.
    debugHideObjectTypes.erase(type);
    CheckObjectsPooling();
    return;
  }
  for (RenderEntity* entity : GetActiveObjects(type)) StoreEntity(*entity);
  debugHideObjectTypes.insert(type);
}

void ObjectsManager::Clear() {
  for (RenderEntity* entity : AllActiveObjects()) {
    Destroy(entity->mountedSceneObject);
    // Removal leaves a gap, so the walk keeps its place. The owned list and the id map are not
    // touched here.
    EntitySet::Remove(*entity);
  }
  for (CellList& sleeping : sleepObjectsByCell) sleeping.clear();
}

}  // namespace game
