// What the account windows run: sign-in, automatic sign-in with the remembered password account, sign-out,
// registration, codes, password resets, binding a phone and changing the account's phone or address. Each
// flow checks the input, throttles repeated clicks, shows loading windows, dialogs and short messages through
// the UI hooks, and hands back (success, message).
#pragma once

#include <functional>
#include <string>

#include "sdk/accounts/password_auth_service.h"
#include "sdk/kit/config/sdk_types.h"

namespace sdk::accounts {

class AccountSdkController {
 public:
  static constexpr const char* LOGINTAG = "LoginTag";
  static constexpr const char* REGISTETAG = "RegisteTag";
  static constexpr const char* CLICKFORGETPASSWORDTAG = "ClickForgetPasswordTag";
  static constexpr const char* SENDSMSCODETAG = "SendSmsCodeTag";
  static constexpr const char* VERIFYSMSCODETAG = "VerifySMSCodeTag";
  static constexpr const char* SENDEMAILCODETAG = "SendEmailCodeTag";  // Nothing registers it.

  // The kind of account datum that the account-information window hands to its display hook.
  ENGINE_NESTED_ENUM(DataType, Email = 0, Phone = 1, DeviceId = 2, UUID = 3, CloudSaveIdentify = 4);

  // The parent of most flows' loading windows and messages (the T-parent).
  static UiParent ShowLoadingTransformParent();
  static void SetShowLoadingTransformParent(UiParent parent);
  // The parent of the code dialog, the code steps' loading windows and the reset's throttle window.
  static UiParent ShowLoadingCloudSaveParent();
  static void SetShowLoadingCloudSaveParent(UiParent parent);

  // (valid, Phone or Email). `checkResult` gets the account-invalid text, and is left alone when valid.
  static std::pair<bool, UniversalSdkType> CheckAccountValid(const std::string& str,
                                                             std::string& checkResult);
  // The sign-in rule: 6 to 32 characters, not blank. Registration uses the stricter RegexUtil rule.
  static bool CheckLoginPasswordValid(const std::string& str, std::string& checkResult);

  static engine::Task<ResultPair> BaseLogin(std::string account, std::string password, ExceptionCallback exp,
                                            bool needSetChangeSvrMaxCount);
  static engine::Task<ResultPair> DefaultLogin();
  static engine::Task<ResultPair> EmailOrPhoneLogin(std::string account, std::string password);
  // A password session's remembered password goes with it, so the login window offers another account.
  static ResultPair LogoutAll();
  // Asks first, in the package's two-button dialog; confirmed, signs out and then calls `then`.
  static void ConfirmLogout(std::function<void()> then);
  static void ExternalLogout();
  static engine::Task<ResultPair> BaseRegeiste(std::string account, std::string code, std::string password,
                                               std::string confirmPassword, ExceptionCallback exp);
  static engine::Task<ResultPair> CommonRegiste(std::string registeAccount, std::string verificationCode,
                                                std::string password, std::string confirmPassword);
  static engine::Task<ResultPair> EmailRegiste(std::string email, std::string verificationCode,
                                               std::string password, std::string confirmPassword);
  static engine::Task<ResultPair> PhoneRegiste(std::string phoneNumber, std::string verificationCode,
                                               std::string password, std::string confirmPassword);
  // Registration by a channel user id is not offered: always fails.
  static engine::Task<ResultPair> ChannelUidRegiste();
  static engine::Task<ResultPair> UnbindMac();

  // Asks the player to confirm the number in a dialog first; pending while the dialog is open.
  static engine::Task<ResultPair> SendSmsCode(std::string phoneNumber);
  static engine::Task<ResultPair> SendEmailCode(std::string email);
  static engine::Task<ResultPair> VerifySmsCode(std::string phoneNumber, std::string smsCode);
  static engine::Task<ResultPair> BaseChangePassword(std::string account, std::string newpassword,
                                                     std::string smsCode, ExceptionCallback exp);
  static engine::Task<ResultPair> CommonChangePassword(std::string account, std::string newpassword,
                                                       std::string confirmPassword, std::string smdCode);
  static engine::Task<ResultPair> EmailChangePassword(std::string account, std::string newpassword,
                                                      std::string confirmPassword);
  static engine::Task<ResultPair> PhoneChangePassword(std::string account, std::string newpassword,
                                                      std::string confirmPassword, std::string smsCode);
  static engine::Task<ResultPair> EmailAccountBindPhone(std::string phone, std::string password,
                                                        std::string code);
  static engine::Task<ResultPair> BaseChangeAccount(std::string newAccount, std::string password,
                                                    std::string code, ExceptionCallback exp);
  // `confirmNewAccount` is not used.
  static engine::Task<ResultPair> CommonChangeAccount(std::string newAccount, std::string password,
                                                      std::string code, std::string confirmNewAccount);
  static engine::Task<ResultPair> EmailChangeAccount(std::string newAccount, std::string password,
                                                     std::string code);
  static engine::Task<ResultPair> PhoneChangeAccount(std::string newAccount, std::string password,
                                                     std::string code);

  // The one service that every flow calls, made on first use.
  static PasswordAuthService& Agent();
  // A uniform draw in [0, 1) for the throttled code windows; tests fix it.
  static float (*RandomFraction)();
};

}  // namespace sdk::accounts
