#pragma once

#include "game/foundation/types/map_types.h"
#include "game/prelude.h"

namespace game {

// The lights of a chapter.
struct LightSetting {
  ENGINE_RECORD(LightSetting)
  Color mainLight = Color::White();
  float mainLightSize = 1;
  bool usePlayerLight = true;
  Color playerLight = Color::White();
  float playerLightSize = 1;
  bool useEnemyLight = false;
  Color enemyLight = Color::White();
  float enemyLightSize = 1;

  // The ranges from which each decorative light draws its size, hue, saturation, value and alpha.
  float subLightMinSize = 1;
  float subLightMaxSize = 3;
  float subLightMinH = 0;
  float subLightMaxH = 1;
  float subLightMinS = 0.1f;
  float subLightMaxS = 0.3f;
  float subLightMinV = 1;
  float subLightMaxV = 1;
  float subLightMinA = 0.5f;
  float subLightMaxA = 1;
};

// Where one layer of the map is drawn.
struct MapLayerZ {
  ENGINE_RECORD(MapLayerZ)
  MapLayer layer = MapLayer::Floor;
  float z = 0;
  std::string sortingLayer;
  int sortingOrder = 0;
};

}  // namespace game
