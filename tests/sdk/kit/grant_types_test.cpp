#include "sdk/kit/config/grant_types.h"

#include <gtest/gtest.h>

#include "engine/reflect/json.h"
#include "sdk/kit/config/game_config.h"
#include "sdk/kit/util/json_util.h"

namespace sdk {
namespace {

GameConfig Read(std::string_view json) {
  return engine::FromJson<GameConfig>(json, {.allowUnknownMembers = true});
}

TEST(GrantTypes, MapToUniversalTypes) {
  const GameConfig config = Read(R"({"distro": {"grantTypes": [
      {"type": "Password", "allowLogin": 2}, {"type": "TapTap"}, {"type": "FaceBook"}, {"type": "Sms"},
      {"type": "AppleGameCenter"}, {"type": "taptap"}, {"type": "Nothing"}, {"type": "Password", "allowLogin": 1},
      {"type": "HuaWeiOVS"}, {"type": "Guest"}]}})");
  using enum UniversalSdkType;
  EXPECT_EQ(config.GetAllGrantTypeKey(), (std::vector{Email, TapTap, FaceBook, Unknown, Unknown, Unknown,
                                                      Unknown, Phone, HuaWeiOVS, Guest}));
  EXPECT_EQ(config.GetDefaultGrantTypeKey(), Email);
  EXPECT_EQ(int(UniversalSdkType::FaceBook), 29);
}

TEST(GrantTypes, ChosenByTheirTypeAlone) {
  // A member naming a class is only an unknown member: "type" decides.
  const GameConfig config = Read(R"({"distro": {"grantTypes": [
      {"type": "Guest", "$type": "PasswordAuthGrantType"}, {"type": "Password", "forceLogin": true}]}})");
  const GrantTypeList& list = *config.Distro.GrantTypes;
  EXPECT_NE(dynamic_cast<const NativeAuthGrantType*>(list[0].get()), nullptr);
  const PasswordAuthGrantType* password = GrantTypesExtension::GetPasswordAuth(config.Distro.GrantTypes);
  ASSERT_NE(password, nullptr);
  EXPECT_EQ(password, list[1].get());
  EXPECT_TRUE(password->ForceLogin);
}

TEST(GrantTypes, AbsentListGivesNone) {
  const GameConfig config = Read(R"({"distro": {"id": "7"}})");
  EXPECT_EQ(GrantTypesExtension::GetPasswordAuth(config.Distro.GrantTypes), nullptr);
  EXPECT_EQ(config.GetAllGrantTypeKey(), std::nullopt);
  EXPECT_EQ(config.GetDefaultGrantTypeKey(), UniversalSdkType::Unknown);
  EXPECT_EQ(JsonUtil::ParseJson<GameConfig>(R"({"distro": {"grantTypes": null}})")->Distro.GrantTypes,
            std::nullopt);
  const GameConfig withoutPassword = Read(R"({"distro": {"grantTypes": [{"type": "Guest"}]}})");
  EXPECT_EQ(GrantTypesExtension::GetPasswordAuth(withoutPassword.Distro.GrantTypes), nullptr);
}

}  // namespace
}  // namespace sdk
