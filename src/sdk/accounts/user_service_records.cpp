#include "sdk/accounts/user_service_records.h"

#include <cctype>

#include "engine/reflect/type.h"

namespace sdk::user_auth {
namespace {

// The kit's identity types travel by name, while the rest of the record keeps numbers.
std::string TypeName(UniversalSdkType type) {
  const std::string_view name = engine::EnumName(type);
  return name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name);
}

UniversalSdkType TypeFrom(const std::string& text) {
  const engine::EnumInfo& info = DescribeEnum(UniversalSdkType{});
  if (const std::optional<int> value = info.Parse(text)) return static_cast<UniversalSdkType>(*value);
  auto lower = [](std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  const std::string wanted = lower(text);
  for (int value = 0; value < 64; ++value) {
    const std::string_view name = info.NameOf(value);
    if (!name.empty() && lower(name) == wanted) return static_cast<UniversalSdkType>(value);
  }
  return UniversalSdkType::Unknown;
}

template <class Record>
void TypeByName(engine::Type<Record>& type, std::string_view name, UniversalSdkType Record::* member) {
  type.Property(
      name, [member](const Record& r) { return TypeName(r.*member); },
      [member](Record& r, std::string text) { r.*member = TypeFrom(text); });
}

}  // namespace

ENGINE_DESCRIBE(LoginArgs) {
  TypeByName(type, "loginType", &LoginArgs::LoginType);
  type.Field("account", &LoginArgs::Account);
  type.Field("password", &LoginArgs::Password);
  type.Field("credential", &LoginArgs::Credential);
}

ENGINE_DESCRIBE(PasswordLogin) {
  type.Field("loginType", &PasswordLogin::LoginType);
  type.Field("account", &PasswordLogin::Account);
  type.Field("password", &PasswordLogin::Password);
}

ENGINE_DESCRIBE(GooglePlayLoginArgs) {
  type.Field("token", &GooglePlayLoginArgs::Token);
  type.Field("uid", &GooglePlayLoginArgs::Uid);
  type.Field("email", &GooglePlayLoginArgs::Email);
}

ENGINE_DESCRIBE(AppleLogin) { type.Field("identityToken", &AppleLogin::IdentityToken); }

ENGINE_DESCRIBE(RegisterByPhoneArgs) {
  type.Field("phone", &RegisterByPhoneArgs::Phone);
  type.Field("password", &RegisterByPhoneArgs::Password);
  type.Field("verification_code", &RegisterByPhoneArgs::Verification_code);
}

ENGINE_DESCRIBE(RegisterByEmailArgs) {
  type.Field("email", &RegisterByEmailArgs::Email);
  type.Field("password", &RegisterByEmailArgs::Password);
}

ENGINE_DESCRIBE(SendVerificationCodeArgs) {
  type.Field("type", &SendVerificationCodeArgs::Type);
  type.Field("account", &SendVerificationCodeArgs::Account);
}

ENGINE_DESCRIBE(VerifyCodeArgs) {
  type.Field("account", &VerifyCodeArgs::Account);
  type.Field("code", &VerifyCodeArgs::Code);
}

ENGINE_DESCRIBE(ResetPasswordByEmailArgs) {
  type.Field("email", &ResetPasswordByEmailArgs::Email);
  type.Field("password", &ResetPasswordByEmailArgs::Password);
}

ENGINE_DESCRIBE(ResetPasswordByPhoneArgs) {
  type.Field("phone", &ResetPasswordByPhoneArgs::Phone);
  type.Field("password", &ResetPasswordByPhoneArgs::Password);
  type.Field("code", &ResetPasswordByPhoneArgs::Code);
}

ENGINE_DESCRIBE(CancelDeactivationRequestArgs) {
  type.Field("deactivationToken", &CancelDeactivationRequestArgs::DeactivationToken);
}

ENGINE_DESCRIBE(GetUserProfileWhereInput) {
  type.Property(
      "grantTypes",
      [](const GetUserProfileWhereInput& r) {
        std::optional<std::vector<std::string>> names;
        if (r.GrantTypes) {
          names.emplace();
          for (UniversalSdkType t : *r.GrantTypes) names->push_back(TypeName(t));
        }
        return names;
      },
      [](GetUserProfileWhereInput& r, std::optional<std::vector<std::string>> names) {
        r.GrantTypes.reset();
        if (!names) return;
        r.GrantTypes.emplace();
        for (const std::string& name : *names) r.GrantTypes->push_back(TypeFrom(name));
      });
}

ENGINE_DESCRIBE(PasswordAuthUpdateInput) {
  type.Field("phone", &PasswordAuthUpdateInput::Phone);
  type.Field("email", &PasswordAuthUpdateInput::Email);
  type.Field("password", &PasswordAuthUpdateInput::Password);
}

ENGINE_DESCRIBE(DoubleCheckOption) {
  type.Field("password", &DoubleCheckOption::Password);
  type.Field("verificationBy", &DoubleCheckOption::VerificationBy);
  type.Field("verificationCode", &DoubleCheckOption::VerificationCode);
}

ENGINE_DESCRIBE(EditUserProfileArgs) {
  type.Field("updateInput", &EditUserProfileArgs::UpdateInput);
  type.Field("doubleCheck", &EditUserProfileArgs::DoubleCheck);
}

ENGINE_DESCRIBE(InspectArgs) {
  TypeByName(type, "inspectType", &InspectArgs::InspectType);
  type.Field("credential", &InspectArgs::Credential);
}

ENGINE_DESCRIBE(BindArgs) {
  TypeByName(type, "bindType", &BindArgs::BindType);
  type.Field("credential", &BindArgs::Credential);
}

ENGINE_DESCRIBE(SessionInfoLite) {
  type.Field("uid", &SessionInfoLite::Uid);
  type.Field("token", &SessionInfoLite::Token);
  type.Field("expire", &SessionInfoLite::Expire);
}

ENGINE_DESCRIBE(AppleGameCenterProfile) {
  type.Field("playerId", &AppleGameCenterProfile::PlayerId);
  type.Field("teamPlayId", &AppleGameCenterProfile::TeamPlayerId);
}

ENGINE_DESCRIBE(GooglePlayProfile) { type.Field("openId", &GooglePlayProfile::OpenId); }
ENGINE_DESCRIBE(AppleProfile) { type.Field("sub", &AppleProfile::Sub); }

ENGINE_DESCRIBE(BilibiliProfile) {
  type.Field("openId", &BilibiliProfile::OpenId);
  type.Field("username", &BilibiliProfile::Username);
}

ENGINE_DESCRIBE(ShangYouProfile) { type.Field("shangYouUid", &ShangYouProfile::ShangYouUid); }

ENGINE_DESCRIBE(UserProfile) {
  type.Field("appleGameCenter", &UserProfile::AppleGameCenter);
  type.Field("id", &UserProfile::Id);
  type.Field("createdAt", &UserProfile::CreatedAt);
  type.Field("deactivatedAt", &UserProfile::DeactivatedAt);
  type.Field("accountName", &UserProfile::AccountName);
  type.Field("email", &UserProfile::Email);
  type.Field("phone", &UserProfile::Phone);
  type.Field("isEmailValidated", &UserProfile::IsEmailValidated);
  type.Field("googlePlay", &UserProfile::GooglePlay);
  type.Field("apple", &UserProfile::Apple);
  type.Field("bilibili", &UserProfile::Bilibili);
  type.Field("shangYou", &UserProfile::ShangYou);
}

ENGINE_DESCRIBE(NativeUserInfo) {
  TypeByName(type, "type", &NativeUserInfo::Type);
  type.Field("id", &NativeUserInfo::Id);
  type.Field("name", &NativeUserInfo::Name);
  type.Field("extra", &NativeUserInfo::Extra);
}

ENGINE_DESCRIBE(Player) {
  type.Field("id", &Player::Id);
  type.Field("status", &Player::Status);
  type.Field("betaAccess", &Player::BetaAccess);
}

ENGINE_DESCRIBE(LegacyGateway) {
  type.Field("host", &LegacyGateway::Host);
  type.Field("token", &LegacyGateway::Token);
}

ENGINE_DESCRIBE(LoginReply) {
  type.Field("session", &LoginReply::Session);
  type.Field("user", &LoginReply::User);
  type.Field("nativeUser", &LoginReply::NativeUser);
  type.Field("player", &LoginReply::Player);
  type.Field("isNewUser", &LoginReply::IsNewUser);
  type.Field("legacyGateway", &LoginReply::LegacyGateway);
}

ENGINE_DESCRIBE(InspectResult) { type.Field("ok", &InspectResult::Ok); }
ENGINE_DESCRIBE(LogoutReply) {}

}  // namespace sdk::user_auth
