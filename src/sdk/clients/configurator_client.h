// The remote configuration: the game's server-side settings, a JSON document carried as text together with
// the game version it belongs to. The service core parses the text into whatever its caller asks for.
#pragma once

#include "sdk/clients/service_client.h"

namespace sdk {

struct ConfigurationInfo {
  ENGINE_RECORD(ConfigurationInfo)

  std::optional<std::string> GameVersion;
  std::optional<std::string> Configurations;  // A JSON document as text, never a nested object.
};

class ConfiguratorClient final : public ServiceClient {
 public:
  ConfiguratorClient(std::optional<std::string> baseUrl, std::shared_ptr<engine::HttpClient> httpClient)
      : ServiceClient(std::move(baseUrl), std::move(httpClient), ClientFamily::Core) {}

  Task<ConfigurationInfo> ConfigurationsPostAsync(engine::CancellationToken cancellationToken = {});
  Task<ConfigurationInfo> ConfigurationsGetAsync(engine::CancellationToken cancellationToken = {});
};

}  // namespace sdk
