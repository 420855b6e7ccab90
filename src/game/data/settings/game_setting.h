#pragma once

#include "engine/core/curve.h"
#include "game/data/settings/light_setting.h"
#include "game/foundation/types/option_value.h"

namespace engine {
class Shader;
}  // namespace engine

namespace game {

struct BloodColorSetting {
  ENGINE_RECORD(BloodColorSetting)
  Options::BloodColor type = Options::BloodColor::Red;
  Color color;
};

// Where the game's links lead. An empty one opens nothing.
struct LinkSettings {
  ENGINE_RECORD(LinkSettings)
  std::string discord;
  std::string qqGroup;
  std::string bugReport;
  std::string bugReportChinese;
  std::string survey;
  std::string surveyChinese;
};

// How the game looks and sounds, apart from any one chapter.
struct GameSetting : Asset {
  ENGINE_CLASS(GameSetting)

  struct ObjRendering {
    ENGINE_RECORD(ObjRendering)
    AssetRef<Shader> shader;
    Color color;
    int sortingOrder = 0;
  };

  struct RoleShadowRendering : ObjRendering {
    ENGINE_RECORD(RoleShadowRendering)
    Color deadColor;
    float deadOffset = 0;
  };

  struct RoleTrailRendering : ObjRendering {
    ENGINE_RECORD(RoleTrailRendering)
    Gradient gradient;
  };

  float globalLightScale = 1;
  LightSetting defaultLightSetting;
  bool disableShaderLight = false;
  bool disableAllLightAndShadow = false;
  bool disableShaderBlood = false;

  // The first entry of each list serves for an option that has none.
  Color deadBloodColor{1, 0, 0, 1};
  std::vector<BloodColorSetting> splashColors1;
  std::vector<BloodColorSetting> splashColors2;
  std::vector<BloodColorSetting> deadColors;

  bool showEnemyHp = false;
  bool showDamageNumber = false;
  // When more bodies than this lie within the radius, one of them fades after the delay.
  float clearEnemyBodyRadius = 4;
  int clearEnemyBodyMaxDensity = 3;
  float clearEnemyBodyDelay = 10;
  bool enableGhost = false;
  float ghostTimeMin = 20;
  float ghostTimeMax = 70;

  AssetRef<Shader> roleShadowShader;
  Color roleShadowColor;
  int roleShadowSortingOrder = 0;
  Color roleDeadShadowColor;
  float roleDeadShadowOffset = 0;
  RoleShadowRendering roleShadowRender;
  RoleTrailRendering roleTrailRender;

  // One kind of sound plays this often at most within that many real seconds.
  int audioRepeatsLimitCount = 3;
  float audioRepeatsLimitInTime = 0.1f;

  std::vector<MapLayerZ> mapLayerZs;  // For chapters without their own.
  std::vector<Vec2i> screenRatios;
  std::vector<Color> characterNameColors;  // By character id - 1.
  int saveBackupCountMax = 3;
  LinkSettings links;
};

}  // namespace game
