// The password-account operations against the user service: sign-in with an e-mail address or phone number,
// sign-out, registration by e-mail or phone, sending and checking codes, binding a phone to an e-mail
// account, password resets and changing the account's phone or address. Each completes with (success,
// message), the message already in the player's language; no failure of an exchange escapes to the caller.
// The flows hold the one instance and throttle the player's clicks before they call it.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/task.h"
#include "sdk/accounts/common_ui_util.h"

namespace sdk::accounts {

// (success, the text for the player; empty when there is nothing to say).
using ResultPair = std::pair<bool, std::string>;
// Accepted by the operations and never called.
using ExceptionCallback = std::function<void(std::exception_ptr)>;

class PasswordAuthService {
 public:
  // Registers the click throttles of the account actions.
  PasswordAuthService();

  UiParent ShowLoadingTransformParent;
  UiParent ShowLoadingCloudSaveParent;

  // `activeCall`: the player started it, so the sign-in events are raised and the bind-phone warning shown.
  engine::Task<ResultPair> BaseLogin(std::string account, std::string password, ExceptionCallback exp,
                                     bool activeCall);
  ResultPair Logout();
  engine::Task<ResultPair> BaseRegister(std::string account, std::string code, std::string password,
                                        ExceptionCallback exp);
  engine::Task<ResultPair> RegisterByEmail(std::string email, std::string password, ExceptionCallback exp);
  engine::Task<ResultPair> RegisterByPhone(std::string phone, std::string code, std::string password,
                                           ExceptionCallback exp);
  engine::Task<ResultPair> SendSmsCode(std::string phoneNumber, ExceptionCallback exp);
  engine::Task<ResultPair> SendEmailVerificationCode(std::string email, ExceptionCallback exp);
  engine::Task<ResultPair> VerifySmsCode(std::string phone, std::string code, ExceptionCallback exp);
  engine::Task<ResultPair> EmailAccountBindPhone(std::string phone, std::string password, std::string code,
                                                 ExceptionCallback exp);
  engine::Task<ResultPair> ResetPasswordByEmail(std::string account, std::string newPassword,
                                                ExceptionCallback exp);
  engine::Task<ResultPair> ResetPasswordByPhone(std::string account, std::string newPassword,
                                                std::string smsCode, ExceptionCallback exp);
  engine::Task<ResultPair> BaseChangeAccount(std::string newAccount, std::string password, std::string code,
                                             ExceptionCallback exp);

  // The text of the key, ":" and the unknown-error text.
  static std::string SuffixedText(std::string_view key, std::string_view fallback);
  static std::string UnknownErrorText();
};

// A localised account text by term, with its built-in default.
std::string AccountText(std::string_view key, std::string_view fallback);

}  // namespace sdk::accounts
