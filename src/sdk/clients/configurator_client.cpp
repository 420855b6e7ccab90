#include "sdk/clients/configurator_client.h"

#include "engine/reflect/type.h"

namespace sdk {

ENGINE_DESCRIBE(ConfigurationInfo) {
  type.Field("gameVersion", &ConfigurationInfo::GameVersion);
  type.Field("configurations", &ConfigurationInfo::Configurations);
}

Task<ConfigurationInfo> ConfiguratorClient::ConfigurationsPostAsync(
    engine::CancellationToken cancellationToken) {
  return Call<ConfigurationInfo>({.method = "POST", .path = "/Configurator/Configurations"},
                                 cancellationToken);
}

Task<ConfigurationInfo> ConfiguratorClient::ConfigurationsGetAsync(
    engine::CancellationToken cancellationToken) {
  return Call<ConfigurationInfo>({.method = "GET", .path = "/Configurator/Configurations"},
                                 cancellationToken);
}

}  // namespace sdk
