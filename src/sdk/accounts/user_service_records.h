// The records that the user service's two clients exchange: sign-in, registration, codes, password resets,
// reactivation, the profile and the linked identities. On the wire null members are left out, the core
// kit's identity types travel as their names, the service's own numberings as numbers, and 64-bit integers
// are read from numbers or digit strings. Passwords, codes, credentials and tokens are the player's secrets:
// none of them is ever logged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/described.h"
#include "sdk/kit/config/sdk_types.h"

namespace sdk::user_auth {

// The user service's own numbering of identity types; not the kit's UniversalSdkType, though it agrees with
// it up to 17.
ENGINE_ENUM(LoginType, Unknown = 0, AccountName = 1, Phone = 2, Email = 3, Carrier = 4, Sms = 5, HuLuXia = 6,
            Google = 8, AppleGameCenter = 9, Steam = 10, Guest = 11, Apple = 12, Bilibili = 13, ShangYou = 14,
            FourThreeNineNine = 15, GooglePlay = 16, TapTap = 17, LianYun233 = 18, XiaoMi = 19, HeZi4399 = 20,
            Uc = 21, Game7723 = 22, ByteDance = 23, KuaiShou = 24, BaiDu = 25);
ENGINE_ENUM(VerificationKind, Email = 1, Phone = 2);
ENGINE_ENUM(InspectErrorKind, InvalidArgument = 0, InternalError = 1, UnExpected = 2, NativeClientError = 3);
ENGINE_ENUM(LoginErrorKind, UserNotExists = 0, Ok = 200, InvalidArgument = 10000, Unauthenticated = 10001,
            FunctionNotFound = 10002, UnExpectError = 10003, PlayerHasBeenBanned = 10004,
            NetworkUnavailable = 10005, Timeout = 10006, AlreadyExists = 10007, NativeClientError = 10008,
            LoginAttemptThrottled = 10009, AccountDeactivating = 10018);
ENGINE_ENUM(RegisterErrorCode, UserAlreadyExists = 1, InvalidArgument = 2, UnExpectError = 3);
ENGINE_ENUM(ResetPasswordErrCode, UserNotExists = 1, InvalidArgument = 2, Unauthenticated = 3,
            UnExpectError = 4);
ENGINE_ENUM(SendVerificationCodeErrorCode, SendNotificationFailed = 0, InvalidArgument = 1,
            UnExpectError = 2);
ENGINE_ENUM(ValidateVerificationCodeErrorCode, SendNotificationFailed = 0, InvalidArgument = 1,
            UnExpectError = 2);
ENGINE_ENUM(UpdatePasswordAuthInfoErrorKind, None = 0, MissingVerificationCode = 1, MissingPassword = 2,
            InvalidAccountType = 3, VerificationCodeNotValid = 4, ValidateFailedPasswordNotCorrect = 5,
            ValidateFailedEmailAlreadyValidated = 6, ValidateFailedAlreadySet = 7,
            ValidateFailedAccountAlreadyTaken = 8, UnExpectError = 9);
ENGINE_ENUM(BindErrorKind, AlreadyExists = 0, NotFound = 1, Unauthenticated = 2, InvalidArgument = 3,
            UnExpected = 4);

// The one sign-in request: Account and Password for a password account, Credential (JSON text of the
// identity's proof) for a guest or a channel.
struct LoginArgs {
  ENGINE_RECORD(LoginArgs)
  UniversalSdkType LoginType = UniversalSdkType::Unknown;
  std::optional<std::string> Account;
  std::optional<std::string> Password;
  std::optional<std::string> Credential;
};

struct PasswordLogin {
  ENGINE_RECORD(PasswordLogin)
  user_auth::LoginType LoginType = user_auth::LoginType::Unknown;
  std::optional<std::string> Account;
  std::optional<std::string> Password;
};

struct GooglePlayLoginArgs {
  ENGINE_RECORD(GooglePlayLoginArgs)
  std::optional<std::string> Token;
  std::optional<std::string> Uid;
  std::optional<std::string> Email;
};

struct AppleLogin {
  ENGINE_RECORD(AppleLogin)
  std::optional<std::string> IdentityToken;
};

struct RegisterByPhoneArgs {
  ENGINE_RECORD(RegisterByPhoneArgs)
  std::optional<std::string> Phone;
  std::optional<std::string> Password;
  std::optional<std::string> Verification_code;
};

// The code that proves the address is checked before, through the verification endpoints.
struct RegisterByEmailArgs {
  ENGINE_RECORD(RegisterByEmailArgs)
  std::optional<std::string> Email;
  std::optional<std::string> Password;
};

struct SendVerificationCodeArgs {
  ENGINE_RECORD(SendVerificationCodeArgs)
  VerificationKind Type{};  // Left unset it sends 0.
  std::optional<std::string> Account;
};

struct VerifyCodeArgs {
  ENGINE_RECORD(VerifyCodeArgs)
  std::optional<std::string> Account;
  std::optional<std::string> Code;
};

struct ResetPasswordByEmailArgs {
  ENGINE_RECORD(ResetPasswordByEmailArgs)
  std::optional<std::string> Email;
  std::optional<std::string> Password;
};

struct ResetPasswordByPhoneArgs {
  ENGINE_RECORD(ResetPasswordByPhoneArgs)
  std::optional<std::string> Phone;
  std::optional<std::string> Password;
  std::optional<std::string> Code;
};

struct CancelDeactivationRequestArgs {
  ENGINE_RECORD(CancelDeactivationRequestArgs)
  std::optional<std::string> DeactivationToken;
};

struct GetUserProfileWhereInput {
  ENGINE_RECORD(GetUserProfileWhereInput)
  std::optional<std::vector<UniversalSdkType>> GrantTypes;
};

struct PasswordAuthUpdateInput {
  ENGINE_RECORD(PasswordAuthUpdateInput)
  std::optional<std::string> Phone;
  std::optional<std::string> Email;
  std::optional<std::string> Password;
};

struct DoubleCheckOption {
  ENGINE_RECORD(DoubleCheckOption)
  std::optional<std::string> Password;
  LoginType VerificationBy = LoginType::Unknown;
  std::optional<std::string> VerificationCode;
};

struct EditUserProfileArgs {
  ENGINE_RECORD(EditUserProfileArgs)
  std::optional<PasswordAuthUpdateInput> UpdateInput;
  std::optional<DoubleCheckOption> DoubleCheck;
};

struct InspectArgs {
  ENGINE_RECORD(InspectArgs)
  UniversalSdkType InspectType = UniversalSdkType::Unknown;
  std::optional<std::string> Credential;
};

struct BindArgs {
  ENGINE_RECORD(BindArgs)
  UniversalSdkType BindType = UniversalSdkType::Unknown;
  std::optional<std::string> Credential;
};

struct SessionInfoLite {
  ENGINE_RECORD(SessionInfoLite)
  int64_t Uid = 0;
  std::optional<std::string> Token;
  int64_t Expire = 0;  // Unix seconds.
};

struct AppleGameCenterProfile {
  ENGINE_RECORD(AppleGameCenterProfile)
  std::optional<std::string> PlayerId;
  std::optional<std::string> TeamPlayerId;  // "teamPlayId" on the wire.
};

struct GooglePlayProfile {
  ENGINE_RECORD(GooglePlayProfile)
  std::optional<std::string> OpenId;
};

struct AppleProfile {
  ENGINE_RECORD(AppleProfile)
  std::optional<std::string> Sub;
};

struct BilibiliProfile {
  ENGINE_RECORD(BilibiliProfile)
  std::optional<std::string> OpenId;
  std::optional<std::string> Username;
};

struct ShangYouProfile {
  ENGINE_RECORD(ShangYouProfile)
  std::optional<std::string> ShangYouUid;
};

struct UserProfile {
  ENGINE_RECORD(UserProfile)
  AppleGameCenterProfile AppleGameCenter;
  int64_t Id = 0;
  int64_t CreatedAt = 0;  // Unix seconds.
  int64_t DeactivatedAt = 0;
  std::optional<std::string> AccountName;
  std::optional<std::string> Email;
  std::optional<std::string> Phone;
  bool IsEmailValidated = false;
  std::optional<GooglePlayProfile> GooglePlay;
  std::optional<AppleProfile> Apple;
  std::optional<BilibiliProfile> Bilibili;
  std::optional<ShangYouProfile> ShangYou;
};

struct NativeUserInfo {
  ENGINE_RECORD(NativeUserInfo)
  UniversalSdkType Type = UniversalSdkType::Unknown;
  std::optional<std::string> Id;
  std::optional<std::string> Name;
  std::optional<std::string> Extra;
};

struct Player {
  ENGINE_RECORD(Player)
  int64_t Id = 0;
  std::optional<std::string> Status;
  bool BetaAccess = false;
};

struct LegacyGateway {
  ENGINE_RECORD(LegacyGateway)
  std::optional<std::string> Host;
  std::optional<std::string> Token;
};

// What a sign-in or a profile read answers. Every member may be missing on the wire: a reply is usable for a
// sign-in only when Complete says so, and for a profile read only with a user and a player.
struct LoginReply {
  ENGINE_RECORD(LoginReply)
  std::optional<SessionInfoLite> Session;
  std::optional<UserProfile> User;
  std::optional<NativeUserInfo> NativeUser;
  std::optional<user_auth::Player> Player;
  bool IsNewUser = false;
  std::optional<user_auth::LegacyGateway> LegacyGateway;

  bool HasUserAndPlayer() const { return User.has_value() && Player.has_value(); }
  bool Complete() const { return HasUserAndPlayer() && Session.has_value(); }
};

struct InspectResult {
  ENGINE_RECORD(InspectResult)
  bool Ok = false;
};

struct LogoutReply {
  ENGINE_RECORD(LogoutReply)
};

}  // namespace sdk::user_auth
