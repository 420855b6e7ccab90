// The privacy settings that a distribution's content may carry as the data asset "PrivacyConfig". The consent
// flow takes its distribution and gateway from the distribution's configuration instead, so nothing reads it.
#pragma once

#include <string>

#include "engine/assets/asset.h"

namespace sdk {

class PrivacyConfig final : public engine::Asset {
  ENGINE_CLASS(PrivacyConfig)

 public:
  static constexpr const char* kResource = "PrivacyConfig";

  // The packaged one, or null when the content has none.
  static const PrivacyConfig* Load();

  std::string PrivacyDistroId;
  std::string PrivacyGateWay;
  std::string GameId;
};

}  // namespace sdk
