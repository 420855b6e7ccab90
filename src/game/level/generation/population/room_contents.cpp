// Objects that are asked for one by one: those that the level's parameters name, and what stands in side
// rooms.

#include "engine/physics/physics.h"
#include "game/data/data_manager.h"
#include "game/data/records/session_player_info.h"
#include "game/data/rows/level_rows.h"
#include "game/data/settings/chapter_setting.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/run_control.h"
#include "game/foundation/run_session.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/generation/population/item_distribution.h"
#include "game/level/objects/interactables/meta_unlock_object.h"
#include "game/level/objects/interactables/npc_entity.h"
#include "game/level/objects/interactables/portal_entity.h"
#include "game/level/objects/items/select_from_two_entity.h"
#include "game/level/objects/map/map_render_controller.h"
#include "game/level/objects/scenery/decorate_big_entity.h"
#include "game/level/objects/scenery/high_decorate_entity.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

using Option = LevelSettingOption;

// Cells added to the sides of an obstacle when room is sought for it, so that there is a way around it.
constexpr int kObstacleMargin = 4;
// Compared with a roll from 0 to 100 in GetRandomDestroyablePrefab. The remaining 30 percent goes
// to single breakables.
constexpr int kDestroyableGroupPercent = 70;

// Both bits are masked and Prefab alone must remain, so an entry that also carries Room does not
// match even under the right name. Block is not looked at, so obstacles match too.
bool IsNamedProp(const LevelSettingElement& setting, const std::string& name) {
  return (setting.options & (Option::Prefab | Option::Room)) == Option::Prefab && setting.str == name;
}

// Some objects appear only for a player who has their talent.
bool IsUnlocked(const PrefabInfo& prefab) {
  // The lock is read from the template, so nothing has to be created to find out. A prefab without
  // a template or without a lock counts as unlocked, and the player's data is needed only when
  // there is a lock.
  const Template* source = ResourceManager::GetResourceGO(prefab);
  const auto* lock = source ? source->Root().GetComponent<MetaUnlockObject>() : nullptr;
  return !lock || Deref(RunSession::Current().LocalPlayerInfo()).HasTalentByMetaType(lock->unlockType);
}

}  // namespace

// Rounds up, so a partly covered cell counts whole, and gives at least one cell each way. On tiles
// of size 1, a prefab of 2.3 x 0.4 takes 3 x 1 cells.
IntVector2 LevelGeneratorNew::CellsOf(Vec2 size) const {
  const Vec2 cells = size / map->tileSize;
  return IntVector2::MaxXY({CeilToInt(cells.x), CeilToInt(cells.y)}, {1, 1});
}

// The turn is rolled here, once, and the cells are swapped to suit: 3 x 2 becomes 2 x 3. Callers
// must hand on `cells` and `rotate` from the same result, or the object would stand across cells
// that were not reserved for it.
LevelGeneratorNew::FloorObject LevelGeneratorNew::Footprint(const LevelSettingElement& setting) {
  const bool rotate = HasAnyFlag(setting.options, Option::RandomRotate90) && Random::Range(0, 100) > 50;
  const PrefabInfo prefab = Interactable(setting.str);
  FloorObject object{.cells = CellsOf(CalcAndRecordPrefabSize(prefab)), .rotate = rotate};
  object.isBlock = MeasuredBlocking(prefab);
  if (rotate) std::swap(object.cells.x, object.cells.y);
  return object;
}

// The other overloads that reserve cells end here. A given `prefab` wins over the setting's name,
// so `setting` may be null only when `prefab` is set. `width` and `height` are expected already
// swapped when `rotate` is true. Whether the cells are free is not checked; that is up to the
// caller.
RenderEntity* LevelGeneratorNew::GenSomething(IntVector2 centerPoint, int width, int height, bool rotate,
                                              const LevelSettingElement* setting,
                                              const AssetRef<Template>& prefab, bool isBlock) {
  auto& floorObjects = entitiesByObjectLayer[LevelGenObjectLayer::FloorObject];
  const PrefabInfo source = prefab ? PrefabInfo(prefab) : Interactable(Deref(setting).str);
  RenderEntity* entity = GetEntity(ObjectsManager::Instance()->CreateObject(
      source, ToVec3(map->PointToCenterPosition(centerPoint)), {.setting = CreateObjectSetting::Default}));
  if (rotate) {
    // A quarter turn either way covers the same swapped footprint, so the direction can be rolled
    // freely.
    const float turn = Random::Range(0, 100) <= 50 ? -90.0f : 90.0f;
    if (entity) entity->SetAngle(entity->Angle() + turn);
  }

  CellBox covered = CellBox::Around(centerPoint, IntVector2{width / 2, height / 2});
  if (entity) {
    // A large object is measured as it really stands, after the turn. Width and height are
    // replaced along with the box, so that the flags set below cover the same size as the cells
    // taken from the layer space.
    if (entity->IsLargeObject) {
      covered = map->CellsBetween(entity->GetWorldRange().Min(), entity->GetWorldRange().Max());
      width = covered.Size().x;
      height = covered.Size().y;
    }
    floorObjects.emplace_back(entity);
  }
  // The cells are recorded twice because two kinds of search read them: FindSpaceAndGenSomething
  // asks the layer space, while the passes that draw random cells ask the map's flags. Both
  // records are made even when no entity came out of the creation.
  Deref(GetLayerGenSpaceData(LevelGenObjectLayer::FloorObject)).AddUsedPointsSquare(covered.min, covered.max);
  map->AddFlagToSquareFromCenter(centerPoint, width, height,
                                 isBlock ? TileFlag::AnyObj | TileFlag::StaticBlockObj : TileFlag::AnyObj);
  if (isBlock) {
    for (IntVector2 cell : covered) {
      // The box may reach past the edge of the map, and such cells are passed over.
      if (map->IsValidPoint(cell)) SetStaticObjectAtPoint(cell);
    }
  }
  return entity;
}

// For a point already chosen: the object goes there without any search for room. The setting's
// Block option, not the measured `isBlock`, decides which flags the cells get.
RenderEntity* LevelGeneratorNew::GenSomething(IntVector2 centerPoint, const LevelSettingElement& setting) {
  const FloorObject object = Footprint(setting);
  RenderEntity* entity = GenSomething(centerPoint, object.cells.x, object.cells.y, object.rotate, &setting,
                                      {}, HasAnyFlag(setting.options, Option::Block));
  // The cast of a null entity is null as well, so a failed creation needs no test of its own.
  auto* portal = dynamic_cast<PortalEntity*>(entity);
  if (portal && DebugSettings::Instance().showWholeMiniMapAtStart)
    Deref(MapRenderController::Current()).AddMiniMapPortal(*portal);
  return entity;
}

// Only creates the object. It reserves no cells and adds nothing to the floor objects, so the
// caller flags the cell first, as GenPropsAfterEnemies does. An empty name creates nothing.
void LevelGeneratorNew::GenSomething(Vec3 position, IntVector2 /*point*/,
                                     const LevelSettingElement& setting) {
  if (!setting.str.empty()) ResourceManager::CreateFromPrefab(Interactable(setting.str), position);
}

RenderEntity* LevelGeneratorNew::FindSpaceAndGenSomething(const LevelSettingElement& setting) {
  const FloorObject object = Footprint(setting);
  // The margin is added to the whole width and height: an obstacle of 2 x 1 cells looks for 6 x 5
  // free ones. It serves the search alone, as the object is then placed and recorded with its own
  // size. Null is returned when no such room is left.
  const int margin = object.isBlock ? kObstacleMargin : 0;
  LayerGenSpace& space = Deref(GetLayerGenSpaceData(LevelGenObjectLayer::FloorObject));
  space.SortList();
  IntVector2 point;
  if (!space.TryGetRandomPointForSpace(object.cells.x + margin, object.cells.y + margin, point))
    return nullptr;
  return GenSomething(point, object.cells.x, object.cells.y, object.rotate, &setting, {},
                      HasAnyFlag(setting.options, Option::Block));
}

RenderEntity* LevelGeneratorNew::FindSpaceAndGenSomething(const AssetRef<Template>& prefab, int spacing,
                                                          bool /*rotate*/) {
  if (!prefab) return nullptr;
  const IntVector2 cells = CellsOf(CalcAndRecordPrefabSize(prefab));
  const bool isBlock = MeasuredBlocking(PrefabInfo(prefab));
  // `spacing` is meant for each side, hence the doubling: 2 asks for 4 more cells in both
  // directions. What does not block needs no way around it and gets no margin.
  const int margin = isBlock ? 2 * spacing : 0;
  LayerGenSpace& space = Deref(GetLayerGenSpaceData(LevelGenObjectLayer::FloorObject));
  space.SortList();
  IntVector2 point;
  if (!space.TryGetRandomPointForSpace(cells.x + margin, cells.y + margin, point)) return nullptr;
  return GenSomething(point, cells.x, cells.y, /*rotate=*/false, nullptr, prefab, isBlock);
}

LevelSettingElement* LevelGeneratorNew::GetPrefabSetting(const std::string& selectPrefabName) const {
  for (LevelSettingElement* setting : OtherSettings()) {
    if (IsNamedProp(*setting, selectPrefabName)) return setting;
  }
  return nullptr;
}

void LevelGeneratorNew::GenSelectPrefabsAtPoints(const CellList& points,
                                                 const std::string& selectPrefabName) {
  for (const LevelSettingElement* setting : OtherSettings()) {
    if (!IsNamedProp(*setting, selectPrefabName)) continue;
    // Marked before the lock is tested, so a prop the player has not unlocked is still struck off.
    // Otherwise GenBlockingPrefabs or GenPropsAfterEnemies, which skip what is in `hasGenned`,
    // could strew it elsewhere.
    hasGenned.insert(setting);
    if (!IsUnlocked(Interactable(setting->str))) continue;
    for (IntVector2 point : points) GenSomething(point, *setting);
  }
}

void LevelGeneratorNew::GenBlockingPrefabs(int numOfPoints) {
  constexpr Option kBlockingProp = Option::Prefab | Option::Block;
  for (const LevelSettingElement* setting : OtherSettings()) {
    // Takes props with Block and without Room. GenPropsAfterEnemies takes those with neither, so
    // no setting is served by both passes.
    if ((setting->options & (kBlockingProp | Option::Room)) != kBlockingProp || hasGenned.contains(setting))
      continue;
    if (!IsUnlocked(Interactable(setting->str))) continue;
    const float rate = setting->GetFloat();
    // The fraction is cut off: a fixed 1 and a rate of 0.01 over 250 cells give 1 + 2 = 3.
    int count = setting->GetInt() + static_cast<int>(rate * static_cast<float>(numOfPoints));
    // A small level would round a low rate down to nothing, as 0.01 over 60 cells does. A positive
    // `floatValue` therefore yields at least one try.
    if (count <= 0) count = setting->floatValue > 0 ? 1 : 0;
    // The count is one of tries: an object that finds no room is dropped without a replacement.
    for (; count > 0; --count) FindSpaceAndGenSomething(*setting);
  }
}

void LevelGeneratorNew::GenBlockingDestroyable(int genNum) {
  constexpr int kSpacing = 2;
  // A new prefab is drawn each time. If the chapter offers none, the reference is empty and the
  // call returns at once.
  for (int i = 0; i < genNum; ++i) FindSpaceAndGenSomething(GetRandomDestroyablePrefab(), kSpacing, false);
}

AssetRef<Template> LevelGeneratorNew::GetRandomDestroyablePrefab() const {
  const ChapterSetting& chapter = *chapterSetting;
  // When the chapter has no groups, the whole draw falls to the single breakables.
  const bool isGroup =
      Random::Range(0, 100) < kDestroyableGroupPercent && !chapter.destroyablePrefabsGroup.empty();
  const WeightPrefab* picked = CommonFunctions::RandomWeightElement(isGroup ? chapter.destroyablePrefabsGroup
                                                                            : chapter.destroyablePrefabs);
  return picked ? picked->prefab : AssetRef<Template>();
}

// Loose items and goods appear later, once the level's items have been shared out.
void LevelGeneratorNew::GenThingsForRoom() {
  for (const auto& room : treasureRooms) {
    if (RandomTreasureRoomIsBox()) {
      GenOneTreasure(ToVec3(map->PointToCenterPosition(room->center)), room->center, /*level=*/-1,
                     /*isHide=*/false, nullptr, /*cannotSell=*/false, /*dropId=*/0);
    } else {
      itemGroupGenning.push_back(
          std::make_shared<ItemGroup>(ItemGroupType::TreasureRoom, room, DataManager::DropIdRoom, 0));
      // The list holds a shared pointer, so the points can still be set after the group was added.
      itemGroupGenning.back()->points = {room->center};
    }
  }
  for (const auto& room : shopRooms) {
    room->itemGroup = itemGroupGenning.emplace_back(
        std::make_shared<ItemGroup>(ItemGroupType::Shop, room, DataManager::DropIdShop, 0));
    room->itemGroup->points = ShopPlaces(room->center);
  }
  for (const auto& room : prefabRooms) GenPrefabRoom(*room);
}

void LevelGeneratorNew::GenPrefabRoom(ExtraRoomData& room) {
  const ExtraRoomSettingForGen& setting = room.setting;
  std::string name;
  if (setting.specialType == ExtraRoomSpecialType::Npc) {
    const NpcType type = static_cast<NpcType>(setting.extraValue);
    // Other NPC types leave the name empty, and the room then stays without an object.
    if (type == NpcType::Enhance || type == NpcType::Heal || type == NpcType::Rune)
      name = fmt::format("Npc{}", type);
  } else if (setting.roomSettingElement) {
    name = setting.roomSettingElement->str;
  }
  if (name.empty()) return;
  const RenderObject* view = ObjectsManager::Instance()->CreateObject(
      Interactable(name), ToVec3(map->PointToCenterPosition(room.center)));
  // An NPC is a special object, left out of the level's saved objects by default; this one
  // belongs to the level, so it is saved with it and comes back on a resume.
  if (auto* npc = GetEntity<NPCEntity>(view)) npc->DontSaveSelf = false;
  auto* stand = GetEntity<SelectFromTwoEntity>(view);
  if (!stand) return;
  // The room, its stand and the list share one group, so what is later put into it through the
  // list is seen by the other two.
  room.itemGroup = stand->itemGroupGenning = std::make_shared<ItemGroup>(
      ItemGroupType::SelectOfThree, Ref<RenderEntity>(stand), DataManager::DropIdSelectFromThree, 0);
  itemGroupGenning.push_back(room.itemGroup);
}

void LevelGeneratorNew::GenHighObjects(const CellList& listOutWall) {
  const LevelSettingElement* setting = FindSetting(LevelSettingID::DecorateHighObj);
  const Transform* holder = RunControl::Current()->HighRenderersRoot();
  auto* root = holder ? holder->GetComponent<HighRenderersRoot>() : nullptr;
  // Without the setting, the holder's component or any prefab to draw from, the level simply has
  // no high decorations.
  if (!setting || !root || chapterSetting->decorateHighObjects.empty()) return;

  for (int count = setting->GetRateResult(static_cast<int>(listOutWall.size())); count > 0; --count) {
    // Cells are drawn with repeats and none is flagged, so two decorations may share one.
    const Vec3 position = ToVec3(map->PointToCenterPosition(CommonFunctions::RandomElement(listOutWall)));
    const PrefabInfo prefab(
        CommonFunctions::RandomWeightElement(chapterSetting->decorateHighObjects)->prefab);
    auto& decoration = Deref(GetEntity<HighDecorateEntity>(
        ObjectsManager::Instance()->CreateObject(prefab, position, {.setting = CreateObjectSetting::None})));
    root->AddObj(decoration, position);
    ObjectsManager::Instance()->CheckShouldStoreEntity(decoration);
  }
}

void LevelGeneratorNew::DestroyBigEntity(DecorateBigEntity& decoration) {
  decoration.EnsureMounted();
  // Cells and blocking state must be read while the decoration still exists. It is then destroyed
  // at once and the physics synced, so that its own collider does not count when the cells are
  // tested below.
  const CellBox cells = CellsOf(decoration);
  const bool wasBlock = decoration.IsBlock();
  decoration.DestroyThis(/*immediately=*/true);
  Physics::SyncTransforms();
  for (IntVector2 cell : cells) {
    // A cell that something else still fills stays blocked. Only the blocking flag is lifted;
    // AnyObj remains.
    if (wasBlock && map->IsValidPoint(cell) && !IsCellSolid(cell))
      map->RemoveFlag(cell, TileFlag::StaticBlockObj);
  }
}

}  // namespace game
