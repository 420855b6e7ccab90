/*
 * Merges role data into the stored user record and renders login and user data as text. Both
 * directions walk small tables of member pointers, so a new member needs a row in each table that
 * should cover it.
 */
#include "sdk/kit/agents/sdk_callback.h"

#include <nlohmann/json.hpp>

namespace sdk {

std::string ParamLogin::ToString() const {
  std::string text = "ParamLogin";
  // The token is deliberately absent from this table.
  const std::pair<const char*, const std::string*> members[] = {
      {"name", &name}, {"uid", &uid}, {"email", &email}, {"extra", &extra}};
  for (const auto& [key, value] : members) {
    // With only name "A" and uid "7" set, the result is "ParamLogin name:A uid:7".
    if (!value->empty()) text += fmt::format(" {}:{}", key, *value);
  }
  return text;
}

UserInfo& UserInfo::SetUserInfoProperties(const UserInfoProperties& properties) {
  const std::pair<const std::string*, std::optional<std::string>*> members[] = {
      {&properties.RoleId, &RoleId},
      {&properties.RoleName, &RoleName},
      {&properties.ServerId, &ServerId},
      {&properties.ServerName, &ServerName},
      {&properties.RoleLevel, &RoleLevel}};
  for (const auto& [given, stored] : members) {
    if (!given->empty()) *stored = *given;
  }
  return *this;
}

std::string UserInfo::ToString() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  const std::pair<const char*, const std::optional<std::string>*> members[] = {
      {"UserId", &UserId},
      {"ThirdPartyUserId", &ThirdPartyUserId},
      {"UserName", &UserName},
      {"ServerId", &ServerId},
      {"ServerName", &ServerName},
      {"RoleId", &RoleId},
      {"RoleName", &RoleName},
      {"RoleLevel", &RoleLevel},
      {"Extra", &Extra}};
  // A member set to an empty text is written as "", which keeps it distinct from an absent one.
  for (const auto& [key, value] : members) json[key] = *value ? nlohmann::ordered_json(**value) : nullptr;
  return json.dump(2);
}

}  // namespace sdk
