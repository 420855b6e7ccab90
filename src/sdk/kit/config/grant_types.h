// The ways in which a distribution's players may sign in, and the rules of the profile page. The accounts
// package reads them to choose its sign-in and registration screens and which profile items may change.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/described.h"
#include "sdk/kit/config/sdk_types.h"

namespace sdk {

ENGINE_ENUM(PasswordAuthAccountType, Email = 0, Phone = 1, PhoneAndEmail = 2);

// The login kinds that grant types name. From FaceBook on the numbers differ from UniversalSdkType's.
ENGINE_ENUM(LoginType, Unknown = 0, AccountName = 1, Phone = 2, Email = 3, Carrier = 4, Sms = 5, HuLuXia = 6,
            Google = 8, AppleGameCenter = 9, Steam = 10, Guest = 11, Apple = 12, BiliBili = 13, ShangYou = 14,
            Game4399 = 15, GooglePlay = 16, TapTap = 17, SamSung = 18, LianYun233 = 19, MoMoYu = 20,
            KuaiShou = 21, XiaoMi = 22, UC = 23, HeZi4399 = 24, ByteDance = 25, Game7723 = 26, BaiDu = 27,
            FaceBook = 28, HuaWeiOVS = 29);

ENGINE_ENUM(EditableKind, Never = 0, Always = 1, Once = 2);

// One login way: "Password" for the service's own accounts, or the name of a LoginType. Only its "type"
// member chooses what it is read as; the JSON never names a class.
class IGrantType : public engine::Described {
  ENGINE_CLASS(IGrantType)

  std::string Type;
};

// A sign-in through a channel or platform SDK.
class NativeAuthGrantType final : public IGrantType {
  ENGINE_CLASS(NativeAuthGrantType)
};

struct AllowRegister {
  ENGINE_RECORD(AllowRegister)

  PasswordAuthAccountType AccountType = PasswordAuthAccountType::Email;  // In JSON by number.
  bool Disabled = false;
  std::string DisabledWarning;
};

// The service's own accounts: a phone number or an e-mail address with a password.
class PasswordAuthGrantType final : public IGrantType {
  ENGINE_CLASS(PasswordAuthGrantType)

  PasswordAuthGrantType() { Type = "Password"; }

  PasswordAuthAccountType AllowLogin = PasswordAuthAccountType::Email;  // In JSON by number.
  bool ForceLogin = false;
  std::optional<sdk::AllowRegister> AllowRegister;  // Absent: no registration setting.
};

using GrantTypeList = std::vector<std::shared_ptr<IGrantType>>;

// Reads a grant type by its "type" alone and writes its own members as a plain object. The distribution
// record describes its list through it.
struct GrantTypeConverter {
  ENGINE_RECORD(GrantTypeConverter)

  std::optional<GrantTypeList> list;
};

struct GrantTypesExtension {
  // The first "Password" grant type; none for a list without one, and for no list at all.
  static const PasswordAuthGrantType* GetPasswordAuth(const std::optional<GrantTypeList>& grantTypes);
  static bool IsPasswordAuth(const IGrantType& grantType) { return grantType.Type == "Password"; }
};

struct ProfileField {
  ENGINE_RECORD(ProfileField)

  EditableKind Editable = EditableKind::Never;  // In JSON by number.
  bool Required = false;
  bool ChannelAllowed = false;
};

// The items of the profile page that the password accounts share.
struct IPasswordAuthSdkConfigProfiles {
  ENGINE_RECORD(IPasswordAuthSdkConfigProfiles)

  std::optional<ProfileField> Phone;
  std::optional<ProfileField> Email;
  std::optional<ProfileField> Password;
};

struct Profiles : IPasswordAuthSdkConfigProfiles {
  ENGINE_RECORD(Profiles)

  std::optional<ProfileField> Google;
  std::optional<ProfileField> Apple;
  // These two have defaults, which a file's entry fills over.
  ProfileField LogOut{.Editable = EditableKind::Always, .Required = false, .ChannelAllowed = true};
  ProfileField VNLogo{.Editable = EditableKind::Never, .Required = false, .ChannelAllowed = false};
};

// The universal type of a login way; Unknown for none.
UniversalSdkType GetSdkTypeFromGrantType(const IGrantType* grantType);
UniversalSdkType ToUniversalSdkType(LoginType loginType);

}  // namespace sdk
