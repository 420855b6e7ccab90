#include "sdk/transport/privacy/privacy_config.h"

#include "engine/assets/assets.h"
#include "engine/reflect/type.h"

namespace sdk {

ENGINE_DESCRIBE(PrivacyConfig) {
  type.Base<engine::Asset>();
  ENGINE_FIELDS(PrivacyDistroId, PrivacyGateWay, GameId);
}

const PrivacyConfig* PrivacyConfig::Load() {
  // Data assets are packaged under their name with the ".asset" ending.
  return engine::Assets::Load<PrivacyConfig>(std::string(kResource) + ".asset");
}

}  // namespace sdk
