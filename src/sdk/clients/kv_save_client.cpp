#include "sdk/clients/kv_save_client.h"

#include "engine/reflect/type.h"

namespace sdk::tamsett {

ENGINE_DESCRIBE(SetStringArgs) {
  type.Field("key", &SetStringArgs::Key);
  type.Field("value", &SetStringArgs::Value);
}

ENGINE_DESCRIBE(QueryStringArgs) { type.Field("key", &QueryStringArgs::Key); }

ENGINE_DESCRIBE(StringSaveValue) {
  type.Field("value", &StringSaveValue::Value);
  type.Field("updateTime", &StringSaveValue::UpdateTime);
}

ENGINE_DESCRIBE(BooleanSaveValue) {
  type.Field("value", &BooleanSaveValue::Value);
  type.Field("updateTime", &BooleanSaveValue::UpdateTime);
}

Task<void> KVSaveClient::SetStringAsync(SetStringArgs body, engine::CancellationToken cancellationToken) {
  return CallWith<void>({.method = "POST", .path = "/KVSave/SetString", .hasReply = false}, body,
                        cancellationToken);
}

Task<StringSaveValue> KVSaveClient::GetStringAsync(QueryStringArgs body,
                                                   engine::CancellationToken cancellationToken) {
  return CallWith<StringSaveValue>({.method = "POST", .path = "/KVSave/GetString"}, body, cancellationToken);
}

Task<BooleanSaveValue> KVSaveClient::HasKeyAsync(QueryStringArgs body,
                                                 engine::CancellationToken cancellationToken) {
  return CallWith<BooleanSaveValue>({.method = "POST", .path = "/KVSave/HasKey"}, body, cancellationToken);
}

Task<void> KVSaveClient::SetStringAsync(std::optional<std::string> key, std::optional<std::string> value,
                                        std::optional<std::string> authorization) {
  return CallWith<void>({.method = "POST",
                         .path = "/KVSave/SetString",
                         .hasReply = false,
                         .authorization = std::move(authorization)},
                        SetStringArgs{.Key = std::move(key), .Value = std::move(value)});
}

Task<StringSaveValue> KVSaveClient::GetStringAsync(std::optional<std::string> key,
                                                   std::optional<std::string> authorization) {
  return CallWith<StringSaveValue>(
      {.method = "POST", .path = "/KVSave/GetString", .authorization = std::move(authorization)},
      QueryStringArgs{.Key = std::move(key)});
}

Task<BooleanSaveValue> KVSaveClient::HasKeyAsync(std::optional<std::string> key) {
  return HasKeyAsync(QueryStringArgs{.Key = std::move(key)});
}

Task<StringSaveValue> KVSaveClient::GetStringOrDefaultAsync(std::optional<std::string> key,
                                                            std::optional<std::string> defaultValue,
                                                            std::optional<std::string> authorization) {
  try {
    co_return co_await GetStringAsync(std::move(key), std::move(authorization));
  } catch (const ApiException& error) {
    if (!error.Result || error.Result->Error != static_cast<int>(KvSaveErrorCodes::KEY_NOT_EXIST)) throw;
  }
  co_return StringSaveValue{.Value = std::move(defaultValue), .UpdateTime = {}};
}

}  // namespace sdk::tamsett
