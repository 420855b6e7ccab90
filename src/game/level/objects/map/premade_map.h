#pragma once

#include "game/level/generation/pipeline/level_save_data.h"

namespace game {

struct ChapterSetting;
class LevelMap;
class NPC;
class NPCEntity;
class NPCStatus;

// A box marked out in a template, relative to its object's position.
class LogicBounds final : public Component {
  ENGINE_CLASS(LogicBounds)

  Bounds GetBounds() const { return {bounds.center + GetTransform().Position2D(), bounds.extents}; }

  Bounds bounds;
};

// Tells the generator how to use a map that was drawn by hand.
class PremadeMap final : public Component {
  ENGINE_CLASS(PremadeMap)

  // Keeps the camera within `cameraBounds`, whose corners are first moved by the offsets.
  void InitCameraBounds(Vec2 bottomLeftOffset = {}, Vec2 topRightOffset = {}) const;

  AssetRef<ChapterSetting> chapterSetting;
  Ref<Transform> enterPoint;  // the player starts facing along its up axis
  Ref<Transform> exitPoint;
  Ref<LogicBounds> cameraBounds;
  bool genRandomLight = false;
  bool genRandomObjs = false;
  bool fillFloor = false;
  Ref<Transform> decoratesRoot;
  Ref<Transform> lightsRoot;
  std::vector<Ref<Transform>> rootsOfAllDecorates;  // the two roots above, unless given

 private:
  void OnCreate() override;
};

// What the rest level saves in place of a list of objects.
class RestRoomData final : public LevelSaveData {
  ENGINE_CLASS(RestRoomData)

  std::shared_ptr<NPCStatus> talentNPCStatus;
  std::shared_ptr<NPCStatus> enhanceNPCStatus;
  std::shared_ptr<NPCStatus> healNPCStatus;
};

// The root of the rest level, which brings its three keepers of services to life and saves them.
class RestRoomMap final : public Component {
  ENGINE_CLASS(RestRoomMap)

  static RestRoomMap* Instance();

  // Null starts afresh.
  void Init(const RestRoomData* data);
  std::shared_ptr<RestRoomData> ExportData() const;

  Ref<LevelMap> levelMap;
  Ref<Transform> enterPoint, exitPoint;
  Ref<Transform> enhancePoint, talentPoint, healPoint;
  Ref<NPC> enhanceNPC, talentNPC, healNPC;
  Ref<NPCEntity> enhanceNPCEntity, talentNPCEntity, healNPCEntity;
  bool showedMiniMap = false;

 private:
  void OnCreate() override;
  void OnFrame() override;
};

}  // namespace game
