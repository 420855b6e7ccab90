/*
 * Confines the camera to the box drawn in a handmade map, and carries the rest level's three NPCs
 * between the scene and the save. Init turns the placed NPCs into entities, handing each its saved
 * status, and ExportData later reads the statuses back from those same entities. Init therefore
 * has to run before ExportData, which otherwise yields three null statuses. The rest room
 * registers itself on creation, and the latest one created is what Instance() answers.
 */
#include "game/level/objects/map/premade_map.h"

#include "engine/camera/follow_camera.h"
#include "engine/reflect/type.h"
#include "engine/scene/scenes.h"
#include "game/data/settings/chapter_setting.h"
#include "game/level/objects/interactables/npc_entity.h"
#include "game/level/objects/map/level_map.h"
#include "game/level/objects/map/map_render_controller.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

Ref<RestRoomMap> restRoomMap;

// Null when there is no NPC, and also when the created entity is not an NPCEntity, because the
// cast then fails.
NPCEntity* BringToLife(NPC* npc, std::shared_ptr<NPCStatus> status) {
  if (npc == nullptr) return nullptr;
  return dynamic_cast<NPCEntity*>(ObjectsManager::Instance()->CreateEntityFromPremadeObject(
      npc, nullptr, /*dontSetParentTransform=*/false, std::move(status), CreateObjectSetting::KeepMount));
}

std::shared_ptr<NPCStatus> StatusOf(NPCEntity* npc) {
  return npc ? std::dynamic_pointer_cast<NPCStatus>(npc->GetSaveStatus()) : nullptr;
}

}  // namespace

ENGINE_DESCRIBE(LogicBounds) {
  type.Base<Component>();
  ENGINE_FIELD(bounds);
}

ENGINE_DESCRIBE(PremadeMap) {
  type.Base<Component>();
  ENGINE_FIELDS(chapterSetting, enterPoint, exitPoint, cameraBounds, genRandomLight, genRandomObjs, fillFloor,
                decoratesRoot, lightsRoot, rootsOfAllDecorates);
}

ENGINE_DESCRIBE(RestRoomData) {
  type.Base<LevelSaveData>().Tag("LevelSaveData", 0);
  ENGINE_FIELD(talentNPCStatus).Key(0);
  ENGINE_FIELD(enhanceNPCStatus).Key(1);
  ENGINE_FIELD(healNPCStatus).Key(2);
}

ENGINE_DESCRIBE(RestRoomMap) {
  type.Base<Component>();
  ENGINE_FIELDS(levelMap, enterPoint, exitPoint, enhancePoint, talentPoint, healPoint, enhanceNPC, talentNPC,
                healNPC);
}

void PremadeMap::OnCreate() {
  // A list filled in beforehand wins whole; the two roots are not added to it.
  if (!rootsOfAllDecorates.empty()) return;
  if (decoratesRoot) rootsOfAllDecorates.push_back(decoratesRoot);
  if (lightsRoot) rootsOfAllDecorates.push_back(lightsRoot);
}

void PremadeMap::InitCameraBounds(Vec2 bottomLeftOffset, Vec2 topRightOffset) const {
  auto* camera = Scenes::FindComponent<FollowCamera>();
  if (!cameraBounds || camera == nullptr) return;
  const Bounds box = cameraBounds->GetBounds();
  // Positive offsets move a corner right and up, so a box from (0, 0) to (20, 10) with offsets (1,
  // 1) and (-1, -1) limits the camera to (1, 1) through (19, 9).
  camera->limits = Rect::FromMinMax(box.Min() + bottomLeftOffset, box.Max() + topRightOffset);
}

RestRoomMap* RestRoomMap::Instance() { return restRoomMap; }

void RestRoomMap::OnCreate() { restRoomMap = this; }

void RestRoomMap::Init(const RestRoomData* data) {
  enhanceNPCEntity = BringToLife(enhanceNPC, data ? data->enhanceNPCStatus : nullptr);
  talentNPCEntity = BringToLife(talentNPC, data ? data->talentNPCStatus : nullptr);
  healNPCEntity = BringToLife(healNPC, data ? data->healNPCStatus : nullptr);
}

std::shared_ptr<RestRoomData> RestRoomMap::ExportData() const {
  auto data = std::make_shared<RestRoomData>();
  data->enhanceNPCStatus = StatusOf(enhanceNPCEntity);
  data->talentNPCStatus = StatusOf(talentNPCEntity);
  data->healNPCStatus = StatusOf(healNPCEntity);
  return data;
}

// Once, as soon as the map renderer is there.
void RestRoomMap::OnFrame() {
  MapRenderController* map = MapRenderController::Current();
  if (showedMiniMap || map == nullptr) return;
  map->SetAllPointVisited();
  showedMiniMap = true;
}

}  // namespace game
