// Objects that are asked for one by one: those that the level's parameters name, and what stands in side
// rooms.

#include "engine/physics/physics.h"
#include "game/data/data_manager.h"
#include "game/data/rows/level_rows.h"
#include "game/data/settings/chapter_setting.h"
#include "game/devtools/debug_settings.h"
#include "game/flow/game_controller.h"
#include "game/flow/session_player_info.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/resources/resource_manager.h"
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
constexpr int kDestroyableGroupPercent = 70;

bool IsNamedProp(const LevelSettingElement& setting, const std::string& name) {
  return (setting.options & (Option::Prefab | Option::Room)) == Option::Prefab && setting.str == name;
}

// Some objects appear only for a player who has their talent.
bool IsUnlocked(const PrefabInfo& prefab) {
  const Template* source = ResourceManager::GetResourceGO(prefab);
  const auto* lock = source ? source->Root().GetComponent<MetaUnlockObject>() : nullptr;
  return !lock || Deref(GameController::MyPlayerInfo()).HasTalentByMetaType(lock->unlockType);
}

const WeightPrefab* GetRandomDestroyablePrefab(const ChapterSetting& chapter) {
  const bool isGroup =
      Random::Range(0, 100) < kDestroyableGroupPercent && !chapter.destroyablePrefabsGroup.empty();
  return CommonFunctions::RandomWeightElement(isGroup ? chapter.destroyablePrefabsGroup
                                                      : chapter.destroyablePrefabs);
}

}  // namespace

LevelGeneratorNew::FloorObject LevelGeneratorNew::Footprint(const PrefabInfo& prefab) {
  const PrefabMeasure measure = CalcAndRecordPrefabSize(prefab);
  const Vec2 cells = measure.size / map->tileSize;
  return {.prefab = prefab,
          .cells = IntVector2::MaxXY({CeilToInt(cells.x), CeilToInt(cells.y)}, {1, 1}),
          .isBlock = measure.isBlock};
}

LevelGeneratorNew::FloorObject LevelGeneratorNew::Footprint(const LevelSettingElement& setting) {
  const bool rotate = HasAnyFlag(setting.options, Option::RandomRotate90) && Random::Range(0, 100) > 50;
  FloorObject object = Footprint(Interactable(setting.str));
  if (rotate) std::swap(object.cells.x, object.cells.y);
  object.rotate = rotate;
  object.isBlock = HasAnyFlag(setting.options, Option::Block);
  return object;
}

RenderEntity* LevelGeneratorNew::GenSomething(IntVector2 centerPoint, FloorObject object) {
  RenderEntity* entity = GetEntity(ObjectsManager::Instance()->CreateObject(
      object.prefab, ToVec3(map->PointToCenterPosition(centerPoint))));
  if (!entity) return nullptr;
  if (object.rotate) entity->SetAngle(entity->Angle() + (Random::Range(0, 100) <= 50 ? -90.0f : 90.0f));

  CellBox covered = CellBox::Around(centerPoint, object.cells / 2);
  if (entity->IsLargeObject) {
    covered = map->CellsBetween(entity->GetWorldRange().Min(), entity->GetWorldRange().Max());
    object.cells = covered.Size();
  }
  entitiesByObjectLayer[LevelGenObjectLayer::FloorObject].emplace_back(entity);
  GetLayerGenSpaceData(LevelGenObjectLayer::FloorObject).AddUsedPointsSquare(covered);
  map->AddFlagToSquareFromCenter(
      centerPoint, object.cells.x, object.cells.y,
      object.isBlock ? TileFlag::AnyObj | TileFlag::StaticBlockObj : TileFlag::AnyObj);
  if (object.isBlock) {
    for (IntVector2 cell : covered) SetStaticObjectAtPoint(cell);
  }
  return entity;
}

// Null when there is no room for it.
RenderEntity* LevelGeneratorNew::FindSpaceAndGenSomething(const FloorObject& object, int spacing) {
  const int margin = CalcAndRecordPrefabSize(object.prefab).isBlock ? kObstacleMargin : 2 * spacing;
  LayerGenSpace& space = GetLayerGenSpaceData(LevelGenObjectLayer::FloorObject);
  space.SortList();
  const std::optional<IntVector2> point =
      space.TryGetRandomPointForSpace((std::max(object.cells.x, object.cells.y) + margin) / 2);
  if (!point) return nullptr;
  // The layer does not know of everything that holds a cell, such as the rows along the walls.
  for (IntVector2 cell : CellBox::Around(*point, object.cells / 2)) {
    if (spacing > 0 && (!map->IsValidPoint(cell) || map->HasFlagAnyObj(cell))) return nullptr;
  }
  return GenSomething(*point, object);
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
    hasGenned.insert(setting);
    if (!IsUnlocked(Interactable(setting->str))) continue;
    for (IntVector2 point : points) {
      auto* portal = dynamic_cast<PortalEntity*>(GenSomething(point, Footprint(*setting)));
      if (portal && DebugSettings::Instance().showWholeMiniMapAtStart)
        Deref(MapRenderController::Current()).AddMiniMapPortal(*portal);
    }
  }
}

void LevelGeneratorNew::GenBlockingPrefabs(int numOfPoints) {
  constexpr Option kBlockingProp = Option::Prefab | Option::Block;
  for (const LevelSettingElement* setting : OtherSettings()) {
    if ((setting->options & (kBlockingProp | Option::Room)) != kBlockingProp || hasGenned.contains(setting))
      continue;
    if (!IsUnlocked(Interactable(setting->str))) continue;
    for (int count = setting->GetRateResult(numOfPoints); count > 0; --count)
      FindSpaceAndGenSomething(Footprint(*setting));
  }
}

// A prop that the physics moves stands only on cells that nothing holds yet: one that stood in another, in a
// row of them or in a breakable wall, would be shoved aside once the level runs.
void LevelGeneratorNew::GenBlockingDestroyable(int genNum) {
  for (int i = 0; i < genNum; ++i) {
    if (const WeightPrefab* picked = GetRandomDestroyablePrefab(*chapterSetting))
      FindSpaceAndGenSomething(Footprint(PrefabInfo(picked->prefab)), /*spacing=*/1);
  }
}

// Loose items and goods appear later, once the level's items have been shared out.
void LevelGeneratorNew::GenThingsForRoom() {
  for (const auto& room : treasureRooms) {
    if (RandomTreasureRoomIsBox()) {
      GenOneTreasure({.position = map->PointToCenterPosition(room->center)});
    } else {
      itemGroupGenning.push_back(
          std::make_shared<ItemGroup>(ItemGroupType::TreasureRoom, DataManager::DropIdRoom));
      itemGroupGenning.back()->points = {room->center};
    }
  }
  for (const auto& room : shopRooms) {
    room->itemGroup = itemGroupGenning.emplace_back(
        std::make_shared<ItemGroup>(ItemGroupType::Shop, DataManager::DropIdShop));
    room->itemGroup->points = ShopPlaces(room->center);
  }
  for (const auto& room : prefabRooms) GenPrefabRoom(*room);
}

void LevelGeneratorNew::GenPrefabRoom(ExtraRoomData& room) {
  const ExtraRoomSettingForGen& setting = room.setting;
  const std::string name = setting.specialType == ExtraRoomSpecialType::Npc
                               ? fmt::format("Npc{}", static_cast<NpcType>(setting.extraValue))
                               : Deref(setting.roomSettingElement).str;
  const RenderObject* view = ObjectsManager::Instance()->CreateObject(
      Interactable(name), ToVec3(map->PointToCenterPosition(room.center)));
  // An NPC is a special object, left out of the level's saved objects by default; this one
  // belongs to the level, so it is saved with it and comes back on a resume.
  if (auto* npc = GetEntity<NPCEntity>(view)) npc->DontSaveSelf = false;
  auto* stand = GetEntity<SelectFromTwoEntity>(view);
  if (!stand) return;
  room.itemGroup = stand->itemGroupGenning =
      std::make_shared<ItemGroup>(ItemGroupType::SelectOfThree, DataManager::DropIdSelectFromThree);
  room.itemGroup->source = stand;
  itemGroupGenning.push_back(room.itemGroup);
}

void LevelGeneratorNew::GenHighObjects() {
  const LevelSettingElement* setting = FindSetting(LevelSettingID::DecorateHighObj);
  const Transform* holder = GameController::Instance()->highRenderersRoot;
  auto* root = holder ? holder->GetComponent<HighRenderersRoot>() : nullptr;
  if (!setting || !root || chapterSetting->decorateHighObjects.empty()) return;

  for (int count = setting->GetRateResult(static_cast<int>(outWallForFix.size())); count > 0; --count) {
    const Vec3 position = ToVec3(map->PointToCenterPosition(CommonFunctions::RandomElement(outWallForFix)));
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
  const CellBox cells = CellsOf(decoration);
  const bool wasBlock = decoration.IsBlock();
  decoration.DestroyThis(/*immediately=*/true);
  Physics::SyncTransforms();
  for (IntVector2 cell : cells) {
    if (wasBlock && map->IsValidPoint(cell) && !IsCellSolid(cell))
      map->RemoveFlag(cell, TileFlag::StaticBlockObj);
  }
}

}  // namespace game
