/*
 * Decides which entities have a view, from where the camera looks. A managed entity is filed
 * either as active, as asleep in a grid cell, or as asleep outside the grid, and its filing
 * remembers the cells so that it can be taken out again. The pooling check first recovers sleepers
 * that reach into the view, then stores active ones that have left it; the cell-status check
 * instead mounts whole cells as they come into play. Init must have built the grids before
 * anything can sleep in a cell.
 */
#include "game/foundation/game_functions.h"
#include "game/foundation/run_context.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

// Caps each side of the grid. With cells of 20, a level 30000 wide would need 1500 columns and
// gets 1024, and every position from 20480 on falls into column 1023.
constexpr int kMostCellsAcross = 1024;

// Both ends are included, so equal points give one visit; a min above max on either axis gives
// none.
void ForEachPoint(IntVector2 min, IntVector2 max, FunctionRef<void(IntVector2)> visit) {
  for (int y = min.y; y <= max.y; ++y) {
    for (int x = min.x; x <= max.x; ++x) visit({x, y});
  }
}

// Mounting and storing run hooks that change the lists.
PoolListHandle<RenderEntity*> CopyOf(const std::vector<Ref<RenderEntity>>& entities) {
  PoolListHandle<RenderEntity*> copy;
  for (RenderEntity* entity : entities) {
    if (entity) copy->push_back(entity);
  }
  return copy;
}

}  // namespace

void ObjectsManager::Init(float width, float height, float cellWidth, float cellHeight, bool isPreInit) {
  if (cellWidth > 0) unitWidth = cellWidth;
  if (cellHeight > 0) unitHeight = cellHeight;
  // Rounded up so that a partial cell at the edge counts: 205 / 20 gives 11 columns. A level of no
  // size still gets one cell, which keeps the clamping of points valid.
  const int columns = Clamp(CeilToInt(width / unitWidth), 1, kMostCellsAcross);
  const int rows = Clamp(CeilToInt(height / unitHeight), 1, kMostCellsAcross);
  LogInfo("{} {}", unitWidth, unitHeight);
  LogInfo("{} {}", columns, rows);

  if (isPreInit) {
    for (EntitySet& set : activeObjectsByType) set.Clear();
    sleepObjects.clear();
    visibleRects.clear();
  }
  cellActive = Grid<bool>(columns, rows, false);
  sleepObjectsByCell = Grid<CellList>(columns, rows);
  savedLargeObjectsRef = Grid<CellList>(columns, rows);
  for (RenderEntity* entity : RegisteredEntities()) {
    // The remembered cell belongs to the old grid, so it is cleared before the entity is filed
    // again; otherwise LeaveSleep would look for it in the new lists at an old point.
    const bool wasInCell = std::exchange(entity->filing.sleepCell, std::nullopt).has_value();
    if (entity->IsManaged && (wasInCell || !entity->IsMounted()))
      AddSleepEntityToSet(*entity, /*addToCell=*/true);
  }
  hasLoadAllObjects = true;
}

IntVector2 ObjectsManager::PositionToCellPoint(Vec2 position) const {
  if (unitWidth == 0 || unitHeight == 0 || cellActive.empty()) return {};
  // With cells of 20, (45, 19) gives cell (2, 0). Positions outside the level go to the nearest
  // edge cell, so every entity has one.
  return ClampPoint({TruncateToInt(position.x / unitWidth), TruncateToInt(position.y / unitHeight)});
}

IntVector2 ObjectsManager::ClampPoint(IntVector2 point) const {
  // Needs a grid that is not empty, as the upper bounds would otherwise be -1.
  return {Clamp(point.x, 0, cellActive.Width() - 1), Clamp(point.y, 0, cellActive.Height() - 1)};
}

Vec3 ObjectsManager::PointToCenterPosition(IntVector2 point) const {
  // The middle of the cell: with cells of 20, (2, 0) gives (50, 10).
  return ToVec3((point.ToVector2() + 0.5f) * Vec2(unitWidth, unitHeight));
}

bool ObjectsManager::IsRectVisible(const Rect& rect, float viewExtension) const {
  // False for everything while visibleRects is empty, thus before the first pooling check.
  return std::ranges::any_of(
      visibleRects, [&](const Rect& visible) { return visible.Grown(viewExtension).Overlaps(rect); });
}

bool ObjectsManager::ShouldHideByOptions(const RenderEntity& entity) const {
  return entity.ObjectType == RenderObjectType::Fog && !enableFog;
}

bool ObjectsManager::CheckLargeObjectActive(const RenderEntity& entity) const {
  if (cellActive.empty()) return false;
  const Rect range = entity.GetWorldRange();
  bool active = false;
  // One cell in play among those its range touches is enough, since a large entity may reach into
  // view from a cell that is not.
  ForEachPoint(PositionToCellPoint(range.Min()), PositionToCellPoint(range.Max()),
               [&](IntVector2 point) { active |= cellActive[point]; });
  return active;
}

void ObjectsManager::LeaveSleep(RenderEntity& entity) {
  if (!sleepObjects.empty()) sleepObjects.erase(&entity);
  RenderEntity::Filing& filing = entity.filing;
  // Uses the cells noted when it was filed, not its present position, as it may have moved since.
  // Clearing sleepCell also tells a walk under way that this entity sleeps no more.
  const std::optional<IntVector2> cell = std::exchange(filing.sleepCell, std::nullopt);
  if (!cell) return;
  const auto leave = [&](IntVector2 point, Grid<CellList>& lists) {
    if (lists.Contains(point.x, point.y)) std::erase(lists[point], &entity);
  };
  leave(*cell, sleepObjectsByCell);
  // Equal points mean that it was never entered in the lists of large entities.
  if (filing.minPoint == filing.maxPoint) return;
  ForEachPoint(filing.minPoint, filing.maxPoint,
               [&](IntVector2 point) { leave(point, savedLargeObjectsRef); });
}

void ObjectsManager::AddActiveEntityToSet(RenderEntity& entity) {
  LeaveSleep(entity);
  ActiveSet(entity.ObjectType).Add(entity);
  entity.IsManaged = true;
  CheckObjectTypeTooMany(entity.ObjectType);
}

void ObjectsManager::AddSleepEntityToSet(RenderEntity& entity, bool addToCell) {
  RemoveEntityFromSet(entity);
  // RemoveEntityFromSet has just cleared this.
  entity.IsManaged = true;
  if (cellActive.empty() || (!addToCell && entity.IsMounted())) {
    // The scan of the view reads only the cells, so what lies here is not brought back by it.
    sleepObjects.insert(&entity);
    return;
  }
  RenderEntity::Filing& filing = entity.filing;
  // All three points start equal, which LeaveSleep reads as "in one cell only".
  filing.sleepCell = filing.minPoint = filing.maxPoint = PositionToCellPoint(entity.Position2D());
  sleepObjectsByCell[*filing.sleepCell].emplace_back(&entity);
  if (!entity.IsLargeObject) return;

  const Rect range = entity.GetWorldRange();
  filing.minPoint = PositionToCellPoint(range.Min());
  filing.maxPoint = PositionToCellPoint(range.Max());
  if (filing.minPoint == filing.maxPoint) return;
  // A range from x 30 to 70 within row 0 is entered in columns 1, 2 and 3, so the entity is found
  // whichever of them comes into view first. It is in the list of its own cell as well.
  ForEachPoint(filing.minPoint, filing.maxPoint,
               [&](IntVector2 point) { savedLargeObjectsRef[point].emplace_back(&entity); });
}

void ObjectsManager::RemoveEntityFromSet(RenderEntity& entity) {
  EntitySet::Remove(entity);
  LeaveSleep(entity);
  entity.IsManaged = false;
}

void ObjectsManager::TryRegisterEntityToSet(RenderEntity& entity, bool autoUnmountObj) {
  if (!entity.IsMounted()) {
    // When the store test answers true, the entity has already been put to sleep, and adding it to
    // the active set would undo that.
    AddSleepEntityToSet(entity);
  } else if (!autoUnmountObj || !CheckShouldStoreEntity(entity)) {
    AddActiveEntityToSet(entity);
  }
}

bool ObjectsManager::CheckShouldStoreEntity(RenderEntity& entity) {
  if (!entity.IsMounted()) {
    LogWarning("CheckShouldRecoverEntity already unmounted");
    return false;
  }
  if (!entity.IsActive() || entity.Phase != RenderObjectPhase::Started || !entity.PoolObjectOutOfView())
    return false;
  // The margin adds to the one already in visibleRects. With the camera's edge at x 100, an entity
  // comes back once its range reaches 102 but is stored only when it lies beyond 104, so one
  // moving along the edge does not flicker between the two.
  if (!ShouldHideByOptions(entity) && IsRectVisible(entity.GetWorldRange(), ObjectPoolBufferDistance))
    return false;

  // Its view must stay, so it is only deactivated; CheckShouldRecoverEntity later activates it
  // again without a mount.
  if (entity.KeepMount) {
    if (entity.KeepActive || entity.IsSubObject()) return false;
    entity.SetActive(false, /*dontPool=*/true);
    return true;
  }
  if (!MayStoreWithItsFamily(entity)) return false;
  StoreEntity(entity);
  return true;
}

bool ObjectsManager::MayStoreWithItsFamily(const RenderEntity& entity) const {
  // A sub-entity goes alone only if its parent allows that; otherwise StoreEntity takes it along
  // with the parent. A parent that does allow it must wait until all its sub-entities are
  // unmounted.
  if (entity.ParentEntity) return entity.ParentEntity->EnableSubEntityIndividualPooling;
  return entity.IsSubEntityAllReady() &&
         (!entity.EnableSubEntityIndividualPooling || entity.IsSubEntityAllUnMounted());
}

void ObjectsManager::StoreEntity(RenderEntity& entity) {
  if (!entity.IsMounted()) return;
  for (RenderEntity* sub : CopyOf(entity.subEntities)) {
    if (!sub->IsDestroyed()) StoreEntity(*sub);
  }
  if (!entity.IsMounted()) return;  // The last of its sub-entities took it along.

  // Held before the unmount, because the view is still to be hidden or pooled after it.
  RenderObject& view = *entity.obj;
  entity.UnMountObj(/*saveData=*/true);
  // Must follow the unmount: while mounted, the entity would be filed in sleepObjects instead of a
  // cell.
  AddSleepEntityToSet(entity);
  // This view is part of the parent's own, so it is hidden in place and not given to the pool.
  if (entity.IsFromParentSubObject()) {
    view.Object().SetActive(false);
    view.Object().name = entity.Name() + "_hide";
  } else {
    PoolObject(view);
  }

  RenderEntity* parent = entity.ParentEntity;
  // The parent was refused as long as one sub-entity had a view, so the last one to lose its view
  // asks again for it.
  if (parent && parent->EnableSubEntityIndividualPooling && parent->IsMounted() &&
      parent->IsSubEntityAllUnMounted()) {
    CheckShouldStoreEntity(*parent);
  }
}

bool ObjectsManager::CheckShouldRecoverEntity(RenderEntity& entity) {
  if (entity.IsMounted() && entity.IsActive()) {
    LogWarning("CheckShouldRecoverEntity already mounted & active");
    return false;
  }
  if (entity.IsTrash() || ShouldHideByOptions(entity) || !IsRectVisible(entity.GetWorldRange())) return false;
  // Such a sub-entity comes back when TryRecoverEntity recovers its parent.
  if (entity.ParentEntity && !entity.ParentEntity->EnableSubEntityIndividualPooling) return false;
  if (!entity.IsMounted()) return TryRecoverEntity(entity);
  entity.SetActive(true);
  return true;
}

bool ObjectsManager::CheckObjectShouldChangeActiving(RenderEntity& entity) {
  // A mounted but inactive entity goes to the store test, which refuses it, so nothing changes
  // here.
  return entity.IsMounted() ? CheckShouldStoreEntity(entity) : CheckShouldRecoverEntity(entity);
}

bool ObjectsManager::TryRecoverEntity(RenderEntity& entity) {
  if (entity.IsDestroyed()) return false;
  if (!entity.IsStarted()) {
    ContinueInitEntity(entity);
    return entity.IsMounted();
  }
  // The parent comes first, since the view may be a part of the parent's. Mounting the parent can
  // recover this entity too, hence the second look at IsMounted.
  if (entity.ParentEntity) entity.ParentEntity->EnsureMounted();
  if (entity.IsMounted()) return true;

  RenderObject* view =
      entity.IsFromParentSubObject() ? entity.GetParentSubObject() : AcquireRenderObject(entity.prefabInfo);
  if (!view) return false;
  entity.MountObj(*view, /*applyStatus=*/true);
  // Mounting runs hooks, and one of them may have destroyed the entity.
  if (entity.IsDestroyed()) return false;
  AddActiveEntityToSet(entity);

  // Sub-entities that are pooled individually are left to come back one by one, as each reaches
  // the view.
  if (entity.EnableSubEntityIndividualPooling) return true;
  for (RenderEntity* sub : CopyOf(entity.subEntities)) {
    if (!sub->IsMounted() && (sub->IsStarted() || sub->IsActive())) TryRecoverEntity(*sub);
  }
  return true;
}

void ObjectsManager::CheckObjectsPooling() {
  visibleRects.clear();
  // Set before both steps, as their visibility tests read it.
  visibleRects.push_back(GameFunctions::GetViewRect().Grown(ViewExtension));
  RecoverEntitiesInView();
  StoreEntitiesOutOfView();
}

void ObjectsManager::RecoverEntitiesInView() {
  if (cellActive.empty()) return;
  // Taken while it is walked, so that a remount that comes back here finds a list of its own.
  std::vector<RenderEntity*> walked = std::move(tempObjectList);
  for (const Rect& visible : visibleRects) {
    // Wider than the rectangle that decides, because an entity is filed by its position while its
    // range may reach into view from a neighbouring cell.
    const Rect scanned = visible.Grown(viewSizeAdd);
    ForEachPoint(
        PositionToCellPoint(scanned.Min()), PositionToCellPoint(scanned.Max()), [&](IntVector2 point) {
          for (Grid<CellList>* lists : {&sleepObjectsByCell, &savedLargeObjectsRef}) {
            // Gathered before any is recovered, as recovering takes entities out of the very list
            // being read.
            walked.clear();
            for (RenderEntity* entity : (*lists)[point])
              if (entity) walked.push_back(entity);
            for (RenderEntity* entity : walked) {
              // An entity recovered earlier in this walk, for instance along with its parent, has
              // no cell any more and is passed over.
              if (entity->filing.sleepCell)
                Guarded([entity] { return entity->TypeName(); }, [&] { CheckShouldRecoverEntity(*entity); });
            }
          }
        });
  }
  walked.clear();
  // Gives the buffer back, so the next check reuses its room.
  tempObjectList = std::move(walked);
}

// One whose pool timing keeps it in play out of view, and whose view stays, has nothing here wherever it
// goes, and leaves the walk; the options hide fog, so fog never leaves it.
void ObjectsManager::StoreEntitiesOutOfView() {
  for (RenderEntity* entity : AllActiveObjects().Leaving(EntityWalk::OutOfView)) {
    // The scene object is gone though the entity still counts as mounted; there is no view to
    // pool, so only the bookkeeping is undone.
    if (!entity->mountedSceneObject) {
      entity->ClearMount();
      RemoveEntityFromSet(*entity);
      continue;
    }
    // A cheap first test: while its position is in view the entity stays, and only otherwise is
    // its whole range compared.
    if (!IsPointVisible(entity->Position2D()) || ShouldHideByOptions(*entity)) {
      Guarded([entity] { return entity->TypeName(); }, [&] { CheckShouldStoreEntity(*entity); });
    }
    if (entity->OutOfViewByFlag && !entity->GetPoolTimingFlag(PoolTiming::OutOfView) &&
        entity->ObjectType != RenderObjectType::Fog) {
      entity->LeaveWalk(EntityWalk::OutOfView);
    }
  }
}

void ObjectsManager::CheckLivingObjects() {
  for (RenderEntity* entity : AllActiveObjects()) CheckShouldStoreEntity(*entity);
}

void ObjectsManager::CheckCellStatus(bool force) {
  // A view from x 30 to 70 grows to 27.44 to 72.56, which with cells of 20 puts columns 1 to 3 in
  // play.
  const Rect around = GameFunctions::GetViewRect().Grown(viewSizeAdd);
  const IntVector2 min = PositionToCellPoint(around.Min());
  const IntVector2 max = PositionToCellPoint(around.Max());
  currentActiveCells.clear();
  for (int column = 0; column < cellActive.Width(); ++column) {
    for (int row = 0; row < cellActive.Height(); ++row) {
      const bool inside = column >= min.x && column <= max.x && row >= min.y && row <= max.y;
      if (inside) currentActiveCells.push_back({column, row});
      // Cells outside are visited too, so that those the view has left are switched off and count
      // as changed when it returns.
      SetCellActive(column, row, inside, force);
    }
  }
}

void ObjectsManager::SetCellActive(int column, int row, bool active, bool force) {
  const RunContext* run = RunContext::Current();
  // Outside a normal level every cell counts as in play, so everything asleep in the cells is
  // mounted wherever the camera is.
  active |= run && !run->NormalLevel();
  // The new state is stored in any case. Only a cell that comes into play, or one in play when
  // forced, mounts its sleepers; switching a cell off stores nothing, which is left to the pooling
  // check.
  if ((std::exchange(cellActive(column, row), active) == active && !force) || !active) return;
  for (Grid<CellList>* lists : {&sleepObjectsByCell, &savedLargeObjectsRef}) {
    for (RenderEntity* entity : CopyOf((*lists)(column, row))) {
      // One that sleeps with its view is left for RecoverEntitiesInView to activate.
      if (!entity->IsMounted()) TryRecoverEntity(*entity);
    }
  }
}

void ObjectsManager::OnEntitySetActive(RenderEntity& entity) {
  // Its creation had stopped before the start, and activation resumes it instead of running the
  // hooks of a started entity.
  if (entity.Phase == RenderObjectPhase::LateInited) return ContinueInitEntity(entity);
  if (entity.Phase != RenderObjectPhase::Started) return;
  entity.OnActivated();
  if (entity.IsMounted()) {
    entity.mountedSceneObject->SetActive(true);
  } else if (!TryRecoverEntity(entity)) {
    // With no view to be had, it is not entered among the active ones.
    return;
  }
  AddActiveEntityToSet(entity);
}

void ObjectsManager::OnEntitySetDeactive(RenderEntity& entity, bool dontPool) {
  if (entity.Phase != RenderObjectPhase::Started) return;
  entity.OnDeactivated();
  // OnDeactivated may have destroyed it, and it must not be filed again then.
  if (entity.IsDestroyed()) return;
  // The view never puts such a one out of play, so it does not bring it back either: a hero standing aside
  // stays out until its own code calls it in.
  if (!entity.PoolObjectOutOfView()) {
    if (entity.IsMounted()) entity.mountedSceneObject->SetActive(false);
    RemoveEntityFromSet(entity);
    return;
  }
  if (!dontPool && entity.PoolObjectOnDisable() && !entity.KeepMount) {
    StoreEntity(entity);
    // StoreEntity has just filed it in a cell, where the next scan would bring it back into play
    // although it was disabled on purpose. Outside the sets it waits to be activated.
    RemoveEntityFromSet(entity);
    return;
  }
  if (entity.IsMounted()) entity.mountedSceneObject->SetActive(false);
  // Still mounted, so the cell has to be asked for; there the scan of the view finds it and
  // activates it again.
  AddSleepEntityToSet(entity, /*addToCell=*/true);
}

void ObjectsManager::OnEntityEnsureMounted(RenderEntity& entity) {
  if (entity.IsMounted()) return;
  // An entity in an earlier phase cannot be mounted from here. While a save is loading that is
  // expected and passes silently; afterwards it is logged as an error.
  if (entity.Phase > RenderObjectPhase::Inited) {
    TryRecoverEntity(entity);
  } else if (hasLoadAllObjects) {
    LogError("LateInit must be performed by ObjectsManager");
  }
}

}  // namespace game
