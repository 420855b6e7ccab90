// The remote configuration: one JSON document per game on the configurator service. A missing member keeps
// its default: none for records and texts, 0 for numbers, false for flags.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/described.h"

namespace game {

struct HotfixConfig {
  ENGINE_RECORD(HotfixConfig)
  ENGINE_NESTED_ENUM(Kind, Ignore = 0, Force = 1, Recommend = 2);

  Kind updateKind = Kind::Ignore;
  std::optional<std::string> updateUrl;
};

struct ExchangeCodeConfig {
  ENGINE_RECORD(ExchangeCodeConfig)

  bool enable = false;
};

struct BindDeviceConfig {
  ENGINE_RECORD(BindDeviceConfig)

  int days = 0;   // before a binding may be replaced
  int count = 0;  // devices bound at once
};

struct IapConfigItem {
  ENGINE_RECORD(IapConfigItem)

  int id = 0;
  int price0 = 0;  // negative: the item is not sold
  int price1 = 0;
};

struct IapConfig {
  ENGINE_RECORD(IapConfig)

  std::optional<std::vector<IapConfigItem>> items;
};

struct DynamicConfig {
  ENGINE_RECORD(DynamicConfig)

  std::optional<ExchangeCodeConfig> exchangeCode;
  std::optional<BindDeviceConfig> deviceBinding;
  std::optional<IapConfig> iapConfig;
  int apiVersionCode = 0;  // above 0: the newer grant claims
  int characterShardsDaily = 0;
  std::optional<std::string> releasedVersion;
  std::optional<std::string> recommendUpdateVersion;  // builds up to it are asked to update
  std::optional<std::string> forceUpdateVersion;      // builds up to it must update
  std::optional<std::string> updateUrl;
};

struct RemoteConfig {
  ENGINE_RECORD(RemoteConfig)

  std::optional<DynamicConfig> Dynamic;
  // When present it decides about updates in place of the versions of Dynamic.
  std::optional<HotfixConfig> Hotfix;
};

}  // namespace game
