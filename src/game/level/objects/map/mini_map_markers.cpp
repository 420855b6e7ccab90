// What moves over the mini-map: markers, which are parts of its template, and icons, which are level objects.

#include "engine/render/line_renderer.h"
#include "engine/render/tile_map.h"
#include "game/data/records/item_data.h"
#include "game/effects/summon_unit.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/run_context.h"
#include "game/foundation/run_control.h"
#include "game/level/objects/interactables/portal_entity.h"
#include "game/level/objects/interactables/treasure_box_entity.h"
#include "game/level/objects/items/item_entity.h"
#include "game/level/objects/map/map_render_controller.h"
#include "game/level/objects/map/mini_map.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

constexpr Color kOpenedBoxColor{0.5f, 0.5f, 0.5f, 0.5f};

PlayerEntity* LocalHero() {
  const RunContext* run = RunContext::Current();
  return run ? run->Hero() : nullptr;
}

// The one test by which markers are made, moved and removed. It accepts null, so callers can pass
// an empty slot.
bool IsOnStage(const EnemyEntity* unit) {
  return unit && !unit->IsTrash() && !unit->IsDead() && unit->IsMounted();
}

// The copy becomes a sibling of its template, in the same space. It is switched on explicitly,
// because a template such as the main summon marker may be off.
SceneObject* CopyMarker(const SceneObject& marker) {
  SceneObject& copy = Instantiate(marker, {.parent = marker.GetTransform().Parent()});
  copy.SetActive(true);
  return &copy;
}

}  // namespace

// A scale of 0.7 brings the longer side from 350 to 245 hundredths of a cell.
const OrderedMap<Usage, float> MapRenderController::MiniMapItemScale{{Usage::PowerUpSpecific, 0.7f}};

RenderEntity* MapRenderController::AddMiniMapSprite(const Sprite* sprite, Vec2 worldPosition, float scale) {
  if (!miniTilemap || sprite == nullptr) return nullptr;
  RenderObject& view = Deref(ObjectsManager::Instance()->CreateObject(
      ResType::PrefabUndefined, "MiniMapItem", {}, {.setting = CreateObjectSetting::KeepMount}));
  view.entity->DontSaveSelf = true;
  view.entity->poolTiming = PoolTiming::OnDestroy | PoolTiming::OnDisable;
  view.spriteController->SetSprite(sprite);
  view.spriteController->SetColor(Color::White());

  Transform& transform = view.GetTransform();
  // Fits the longer side, so icons match in size whatever their sprites' resolution: 50 by 25
  // pixels gives 350 / 50 = 7, and 100 by 100 gives 3.5.
  const float fit = miniMapItemSize / std::max(sprite->pixelSize.x, sprite->pixelSize.y);
  // The parent is set before the scale and position, which are worked out for the tile map's
  // space.
  transform.SetParent(&miniTilemap->GetTransform());
  transform.SetLocalScale(Vec3((scale > 0 ? scale : 1) * fit * miniTilemap->CellSize().x));
  UpdateMiniPointPos(worldPosition, transform);
  return view.entity;
}

// Answers the icon that the object has afterwards, if any.
RenderEntity* MapRenderController::AddIconFor(RenderEntity& entity, const Sprite* sprite, float scale) {
  // An existing icon comes back unchanged and the sprite passed in is ignored; callers that need a
  // new picture set it themselves.
  if (RenderEntity* icon = itemMiniMapDict.GetOr(entity.id)) return icon;
  RenderEntity* icon = AddMiniMapSprite(sprite, entity.Position2D(), scale);
  // A failed attempt is not recorded, so a later call can try again.
  if (icon) itemMiniMapDict[entity.id] = icon;
  return icon;
}

void MapRenderController::AddMiniMapItem(ItemEntity& item) {
  // Leaving early for a known item also avoids looking up its sprite and logging the error again.
  if (!miniTilemap || itemMiniMapDict.GetOr(item.id)) return;
  const Sprite* sprite = item.data->GetDropSprite();
  if (sprite == nullptr) return LogError("{}.DropSprite = null", item.ToString());
  const float* scale = MiniMapItemScale.Find(item.data->usage);
  // Usages outside the table pass 0, which AddMiniMapSprite turns into the usual size.
  AddIconFor(item, sprite, scale ? *scale : 0);
}

void MapRenderController::RemoveMiniMapItem(const RenderEntity& item) {
  if (!miniTilemap) return;
  if (RenderEntity* icon = itemMiniMapDict.GetOr(item.id)) icon->DestroyThis();
  // The entry goes even when its icon is already gone, so the same id can get a new icon later.
  itemMiniMapDict.erase(item.id);
}

void MapRenderController::AddMiniMapTreasure(TreasureBoxEntity& box) {
  // A box that already has an icon is left alone here; UpdateMiniMapTreasure is the call that
  // refreshes one.
  if (!miniTilemap || itemMiniMapDict.GetOr(box.id)) return;
  if (RenderEntity* icon = AddIconFor(box, box.GetCurrentSprite())) UpdateMiniMapTresureSprite(*icon, box);
}

void MapRenderController::UpdateMiniMapTreasure(TreasureBoxEntity& box) {
  // Makes the icon if it is missing, then applies the box's state to it, new or old.
  if (RenderEntity* icon = AddIconFor(box, box.GetCurrentSprite())) UpdateMiniMapTresureSprite(*icon, box);
}

void MapRenderController::UpdateMiniMapTresureSprite(RenderEntity& icon, TreasureBoxEntity& box) {
  icon.GetSpriteController()->SetSprite(box.GetCurrentSprite());
  // New icons start out white, so a box that is already open needs this to look opened.
  icon.GetSpriteController()->SetColor(box.IsOpen ? kOpenedBoxColor : Color::White());
}

void MapRenderController::RemoveMiniMapTreasure(const TreasureBoxEntity& box) { RemoveMiniMapItem(box); }

void MapRenderController::AddMiniMapPortal(PortalEntity& portal) {
  AddIconFor(portal, portal.Settings().activeSprite.Get());
}

void MapRenderController::SetMiniMapCommonItem(RenderEntity& entity, const Sprite* sprite) {
  // The sprite is set again because AddIconFor does not change an icon that exists.
  if (RenderEntity* icon = AddIconFor(entity, sprite)) icon->GetSpriteController()->SetSprite(sprite);
}

void MapRenderController::MoveIcons() {
  for (const auto& [id, icon] : itemMiniMapDict) {
    // Objects are looked up by id each time, so one that has left the level gives null and its
    // icon stays where it was.
    const RenderEntity* object =
        icon && icon->IsMounted() ? ObjectsManager::Instance()->GetActiveObject(id) : nullptr;
    if (object && object->IsMounted()) UpdateMiniPointPos(object->Position2D(), *icon->mountedTransform);
  }
}

void MapRenderController::ShowMiniMapPortalCursor(Vec2 worldPosition) {
  miniMapPortalCursor->SetActive(true);
  UpdateMiniPointPos(worldPosition, miniMapPortalCursor->GetTransform());
}

void MapRenderController::HideMiniMapPortalCursor() {
  if (miniMapPortalCursor) miniMapPortalCursor->SetActive(false);
}

void MapRenderController::ShowMiniMapPortalLine(Vec2 from, Vec2 to) {
  miniMapPortalLine->Object().SetActive(true);
  // The ends are worked out once, without pixel rounding; the line does not follow later movement.
  miniMapPortalLine->positions = {ToVec3(GetMiniPointPos(from)), ToVec3(GetMiniPointPos(to))};
}

void MapRenderController::HideMiniMapPortalLine() {
  if (miniMapPortalLine) miniMapPortalLine->Object().SetActive(false);
}

void MapRenderController::UpdateMarkers() {
  if (const PlayerEntity* player = LocalHero()) {
    UpdateMiniPointPos(player->Position2D(), miniMapPlayerPoint->GetTransform());
    // Stays inside this branch because it uses the hero without a test of its own.
    UpdateSummonMarkers();
  }
  UpdateEnemyMarkers();
  if (!GameFunctions::IsMultiplayer) return;
  const RunControl* run = RunControl::Current();
  const auto others = run ? run->OtherHeroes() : std::vector<PlayerEntity*>{};
  // There is one marker for other heroes, so only the first of them is shown.
  if (!others.empty())
    UpdateMiniPointPos(others.front()->Position2D(), miniMapOtherPlayerPoint->GetTransform());
}

void MapRenderController::UpdateSummonMarkers() {
  const auto& summons = LocalHero()->GetSummons();
  // The pool grows to the largest number of summons seen and does not shrink. With three markers
  // and one summon, the loop below hides the last two.
  while (miniMapSummonPoints.size() < summons.size())
    miniMapSummonPoints.emplace_back(CopyMarker(*miniMapMainSummonPoint));
  for (size_t i = 0; i < miniMapSummonPoints.size(); ++i) {
    const EnemyEntity* unit = i < summons.size() ? summons[i]->unit.Get() : nullptr;
    miniMapSummonPoints[i]->SetActive(IsOnStage(unit));
    if (IsOnStage(unit)) UpdateMiniPointPos(unit->Position2D(), miniMapSummonPoints[i]->GetTransform());
  }
}

void MapRenderController::UpdateEnemyMarkers() {
  const auto* listed = RunControl::Current()->GetCurrentShowMiniMapEnemies();
  for (size_t i = 0; listed && i < listed->size(); ++i) {
    EnemyEntity* enemy = (*listed)[i];
    // The flag matters only for getting a marker. Once an enemy has one, it keeps it until it
    // leaves the stage.
    if (IsOnStage(enemy) && enemy->HaveDynamicFlag(ObjectDynamicFlag::TriggerEnemy) &&
        !enemyPointDict.contains(enemy)) {
      enemyPointDict[enemy] = CopyMarker(*miniMapEnemyPointTemplate);
    }
  }
  for (const auto& [enemy, marker] : enemyPointDict) {
    // Markers are destroyed while the dictionary still holds them. The erase below uses the same
    // test, so it drops exactly these entries.
    IsOnStage(enemy) ? UpdateMiniPointPos(enemy->Position2D(), marker->GetTransform())
                     : Destroy(marker.Get());
  }
  enemyPointDict.EraseIf([](const auto& entry) { return !IsOnStage(entry.first); });
}

}  // namespace game
