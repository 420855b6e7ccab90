#include "sdk/kit/config/grant_types.h"

#include <nlohmann/json.hpp>

#include "engine/reflect/json.h"
#include "engine/reflect/type.h"

namespace sdk {
namespace {

using engine::Json;

// An enumeration that the file writes by number.
template <class Owner, class E>
void ByNumber(engine::Type<Owner>& type, std::string_view name, E Owner::* member) {
  type.Property(
      name, [member](const Owner& owner) { return static_cast<int>(owner.*member); },
      [member](Owner& owner, int value) { owner.*member = static_cast<E>(value); });
}

std::shared_ptr<IGrantType> ReadGrantType(const Json& json) {
  const auto type = json.is_object() ? json.find("type") : json.end();
  const bool isPassword = type != json.end() && type->is_string() && type->get<std::string>() == "Password";
  std::shared_ptr<IGrantType> grantType;
  const engine::JsonOptions options{.allowUnknownMembers = true};
  if (isPassword) {
    auto password = std::make_shared<PasswordAuthGrantType>();
    engine::ReadJson(json, *password, options);
    grantType = password;
  } else {
    auto native = std::make_shared<NativeAuthGrantType>();
    engine::ReadJson(json, *native, options);
    grantType = native;
  }
  return grantType;
}

Json WriteGrantType(const IGrantType& grantType) {
  const engine::TypeInfo& type = grantType.GetType();
  return engine::WriteJsonValue(type.WholeObject(grantType), &type == &PasswordAuthGrantType::StaticType()
                                                                 ? engine::kValueOf<PasswordAuthGrantType>
                                                                 : engine::kValueOf<NativeAuthGrantType>);
}

}  // namespace

ENGINE_DESCRIBE(IGrantType) { type.Field("type", &IGrantType::Type); }

ENGINE_DESCRIBE(NativeAuthGrantType) { type.Base<IGrantType>(); }

ENGINE_DESCRIBE(AllowRegister) {
  ByNumber(type, "accountType", &AllowRegister::AccountType);
  type.Field("disabled", &AllowRegister::Disabled);
  type.Field("disabledWarning", &AllowRegister::DisabledWarning);
}

ENGINE_DESCRIBE(PasswordAuthGrantType) {
  type.Base<IGrantType>();
  ByNumber(type, "allowLogin", &PasswordAuthGrantType::AllowLogin);
  type.Field("forceLogin", &PasswordAuthGrantType::ForceLogin);
  type.Field("allowRegister", &PasswordAuthGrantType::AllowRegister);
}

ENGINE_DESCRIBE(GrantTypeConverter) {
  ENGINE_FIELD(list);
  type.FromJson([](GrantTypeConverter& converter, const Json& json) {
    converter.list.reset();
    if (json.is_null()) return true;
    if (!json.is_array()) throw std::runtime_error("expected an array of grant types");
    converter.list.emplace();
    for (const Json& each : json) converter.list->push_back(ReadGrantType(each));
    return true;
  });
  type.ToJson([](const GrantTypeConverter& converter, Json& json) {
    if (!converter.list) {
      json = nullptr;
      return;
    }
    json = Json::array();
    for (const auto& grantType : *converter.list) {
      json.push_back(grantType ? WriteGrantType(*grantType) : Json());
    }
  });
}

ENGINE_DESCRIBE(ProfileField) {
  ByNumber(type, "editable", &ProfileField::Editable);
  type.Field("required", &ProfileField::Required);
  type.Field("channelAllowed", &ProfileField::ChannelAllowed);
}

ENGINE_DESCRIBE(IPasswordAuthSdkConfigProfiles) {
  type.Field("phone", &IPasswordAuthSdkConfigProfiles::Phone);
  type.Field("email", &IPasswordAuthSdkConfigProfiles::Email);
  type.Field("password", &IPasswordAuthSdkConfigProfiles::Password);
}

ENGINE_DESCRIBE(Profiles) {
  type.Base<IPasswordAuthSdkConfigProfiles>();
  type.Field("google", &Profiles::Google);
  type.Field("apple", &Profiles::Apple);
  type.Field("logout", &Profiles::LogOut);
  type.Field("vn_logo", &Profiles::VNLogo);
}

const PasswordAuthGrantType* GrantTypesExtension::GetPasswordAuth(
    const std::optional<GrantTypeList>& grantTypes) {
  if (!grantTypes) return nullptr;
  for (const auto& grantType : *grantTypes) {
    if (grantType && IsPasswordAuth(*grantType))
      return dynamic_cast<const PasswordAuthGrantType*>(grantType.get());
  }
  return nullptr;
}

UniversalSdkType ToUniversalSdkType(LoginType loginType) {
  switch (loginType) {
    case LoginType::Sms:
    case LoginType::AppleGameCenter: return UniversalSdkType::Unknown;
    case LoginType::FaceBook: return UniversalSdkType::FaceBook;
    case LoginType::HuaWeiOVS: return UniversalSdkType::HuaWeiOVS;
    default: {
      // Below FaceBook the two share names and numbers.
      const int number = static_cast<int>(loginType);
      return DescribeEnum(UniversalSdkType{}).NameOf(number).empty() ? UniversalSdkType::Unknown
                                                                     : static_cast<UniversalSdkType>(number);
    }
  }
}

UniversalSdkType GetSdkTypeFromGrantType(const IGrantType* grantType) {
  if (!grantType) return UniversalSdkType::Unknown;
  if (GrantTypesExtension::IsPasswordAuth(*grantType)) {
    const auto* password = dynamic_cast<const PasswordAuthGrantType*>(grantType);
    if (!password) return UniversalSdkType::Unknown;
    switch (password->AllowLogin) {
      case PasswordAuthAccountType::Email:
      case PasswordAuthAccountType::PhoneAndEmail: return UniversalSdkType::Email;
      case PasswordAuthAccountType::Phone: return UniversalSdkType::Phone;
    }
    return UniversalSdkType::Unknown;
  }
  // Letter case counts, and a number is no name.
  for (const engine::EnumInfo::Member& member : DescribeEnum(LoginType{}).members) {
    if (member.name == grantType->Type) return ToUniversalSdkType(static_cast<LoginType>(member.value));
  }
  return UniversalSdkType::Unknown;
}

}  // namespace sdk
