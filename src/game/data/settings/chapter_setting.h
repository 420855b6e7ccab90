/*
 * Holds the data that dresses a chapter's levels: weighted lists of templates, traps, scattered
 * objects, shader values, layer materials and lighting. ChapterSetting is the asset; the other
 * structs are plain records that live inside its vectors. WeightPrefab and WeightTrapSetting take
 * their weight from WeightObject, so each entry carries both what to place and its weight. Apart
 * from GetAssetReferences, which hands out templates, there is no behaviour here.
 */
#pragma once

#include "game/data/settings/level_setting.h"
#include "game/data/settings/light_setting.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/types/object_kinds.h"
#include "game/foundation/types/tile_type.h"

namespace engine {
// A forward declaration is enough, since the type is named here only as the argument of AssetRef.
class Material;
}  // namespace engine

namespace game {

ENGINE_ENUM(TrapShape, Box = 0, Random = 1);

// A kind of trap: a patch of tiles or of objects.
struct WeightTrapSetting : WeightObject {
  ENGINE_RECORD(WeightTrapSetting)
  using TrapShape = game::TrapShape;

  bool isTiles = false;
  AssetRef<Template> prefab;
  // The empty braces give the enum's zero value, whichever enumerator that is.
  TileType tileType{};
  TrapShape shape = TrapShape::Box;
  int size1 = 0;
  int size2 = 0;
  int baseSize = 0;
  int baseSize2 = 0;
  float extraSize = 0;
};

// How one further kind of object is scattered over a level.
struct LevelGenOneTypeObjectSetting {
  ENGINE_RECORD(LevelGenOneTypeObjectSetting)
  std::string name;
  // The kind, layer and timing all start at None, so an entry must set them to name any.
  LevelObjectType objectType = LevelObjectType::None;
  LevelGenObjectLayer layer = LevelGenObjectLayer::None;
  int layerAdd = 0;
  bool sameOrderWithPrev = false;
  LevelGenObjectTiming timing = LevelGenObjectTiming::None;
  int overlapMax = 0;
  int exceedWall = 0;
  bool realExceedWall = false;
  bool isBlock = false;
  bool canInExtraRoom = false;
  int spacing = 0;
  int minSize = 0;
  int randomMin = 0;
  int randomMax = 0;
  float randomMinRate = 0;
  float randomMaxRate = 0;
  float randomMinZ = 0;
  float randomMaxZ = 0;
  std::vector<AssetRef<Template>> list;
  // Unlike `list`, these entries carry a weight along with the template.
  std::vector<WeightPrefab> weightList;
};

// A global shader value that changes from section to section.
struct LevelShaderGlobalParam {
  ENGINE_RECORD(LevelShaderGlobalParam)
  std::string setPropertyName;
  float defaultValue = 0;
  std::vector<float> sectionValues;
};

struct MapLayerMaterial {
  ENGINE_RECORD(MapLayerMaterial)
  MapLayer layer = MapLayer::Floor;
  AssetRef<Material> material;
};

// What dresses the levels of a chapter, or of one of its sections.
struct ChapterSetting : Asset, IGetAssetReferences {
  ENGINE_CLASS(ChapterSetting)
  int floorTileSize = 1;
  std::vector<WeightPrefab> destroyablePrefabsGroup;
  std::vector<WeightPrefab> destroyablePrefabs;
  std::vector<WeightPrefab> destroyablePrefabsHigh;
  std::vector<WeightPrefab> destroyablePrefabsThin;
  std::vector<WeightPrefab> destroyablePrefabsBottomThin;
  std::vector<WeightPrefab> destroyablePrefabsWithLight;
  std::vector<WeightPrefab> wallDecoratePrefabs;
  std::vector<WeightTrapSetting> trapSettings;
  std::vector<WeightPrefab> decorateFloorObjects;
  std::vector<WeightPrefab> decorateHighObjects;
  std::vector<WeightPrefab> decorateLightObjects;
  std::vector<LevelGenOneTypeObjectSetting> genningSettings;
  std::vector<LevelShaderGlobalParam> levelShaderGlobalParams;
  std::vector<MapLayerZ> mapLayerZs;
  bool useDefaultLightSetting = false;
  bool overrideChatperLightSetting = false;  // In a section's asset.
  LightSetting lightSetting;
  bool lightDontOverlap = false;
  std::vector<MapLayerMaterial> mapLayerMaterials;
  bool isFloatFloor = false;
  AssetRef<Template> levelBgFollowCamera;

  // Returns a fresh vector, so callers may change it without touching the chapter. The element
  // type admits templates only, so the materials in mapLayerMaterials cannot travel through it.
  std::vector<AssetRef<Template>> GetAssetReferences() const override;
};

}  // namespace game
