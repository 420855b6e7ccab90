#include "sdk/accounts/password_auth_service.h"

#include "engine/core/unwritten.h"

#pragma clang diagnostic ignored "-Wunused-parameter"  // Bodies still to come.

namespace sdk::accounts {

PasswordAuthService::PasswordAuthService() {}
engine::Task<ResultPair> PasswordAuthService::BaseLogin(std::string account, std::string password,
                                                        ExceptionCallback exp, bool activeCall) {
  engine::Unwritten("PasswordAuthService::BaseLogin");
}
ResultPair PasswordAuthService::Logout() { engine::Unwritten("PasswordAuthService::Logout"); }
engine::Task<ResultPair> PasswordAuthService::BaseRegister(std::string account, std::string code,
                                                           std::string password, ExceptionCallback exp) {
  engine::Unwritten("PasswordAuthService::BaseRegister");
}
engine::Task<ResultPair> PasswordAuthService::RegisterByEmail(std::string email, std::string password,
                                                              ExceptionCallback exp) {
  engine::Unwritten("PasswordAuthService::RegisterByEmail");
}
engine::Task<ResultPair> PasswordAuthService::RegisterByPhone(std::string phone, std::string code,
                                                              std::string password, ExceptionCallback exp) {
  engine::Unwritten("PasswordAuthService::RegisterByPhone");
}
engine::Task<ResultPair> PasswordAuthService::SendSmsCode(std::string phoneNumber, ExceptionCallback exp) {
  engine::Unwritten("PasswordAuthService::SendSmsCode");
}
engine::Task<ResultPair> PasswordAuthService::SendEmailVerificationCode(std::string email,
                                                                        ExceptionCallback exp) {
  engine::Unwritten("PasswordAuthService::SendEmailVerificationCode");
}
engine::Task<ResultPair> PasswordAuthService::VerifySmsCode(std::string phone, std::string code,
                                                            ExceptionCallback exp) {
  engine::Unwritten("PasswordAuthService::VerifySmsCode");
}
engine::Task<ResultPair> PasswordAuthService::EmailAccountBindPhone(std::string phone, std::string password,
                                                                    std::string code, ExceptionCallback exp) {
  engine::Unwritten("PasswordAuthService::EmailAccountBindPhone");
}
engine::Task<ResultPair> PasswordAuthService::ResetPasswordByEmail(std::string account,
                                                                   std::string newPassword,
                                                                   ExceptionCallback exp) {
  engine::Unwritten("PasswordAuthService::ResetPasswordByEmail");
}
engine::Task<ResultPair> PasswordAuthService::ResetPasswordByPhone(std::string account,
                                                                   std::string newPassword,
                                                                   std::string smsCode,
                                                                   ExceptionCallback exp) {
  engine::Unwritten("PasswordAuthService::ResetPasswordByPhone");
}
engine::Task<ResultPair> PasswordAuthService::BaseChangeAccount(std::string newAccount, std::string password,
                                                                std::string code, ExceptionCallback exp) {
  engine::Unwritten("PasswordAuthService::BaseChangeAccount");
}
std::string PasswordAuthService::SuffixedText(std::string_view key, std::string_view fallback) {
  engine::Unwritten("PasswordAuthService::SuffixedText");
}
std::string PasswordAuthService::UnknownErrorText() {
  engine::Unwritten("PasswordAuthService::UnknownErrorText");
}
std::string AccountText(std::string_view, std::string_view) { engine::Unwritten("AccountText"); }

}  // namespace sdk::accounts
