#include "sdk/accounts/account_sdk_controller.h"

#include "engine/core/unwritten.h"

#pragma clang diagnostic ignored "-Wunused-parameter"  // Bodies still to come.

namespace sdk::accounts {

UiParent AccountSdkController::ShowLoadingTransformParent() {
  engine::Unwritten("AccountSdkController::ShowLoadingTransformParent");
}
void AccountSdkController::SetShowLoadingTransformParent(UiParent parent) {
  engine::Unwritten("AccountSdkController::SetShowLoadingTransformParent");
}
UiParent AccountSdkController::ShowLoadingCloudSaveParent() {
  engine::Unwritten("AccountSdkController::ShowLoadingCloudSaveParent");
}
void AccountSdkController::SetShowLoadingCloudSaveParent(UiParent parent) {
  engine::Unwritten("AccountSdkController::SetShowLoadingCloudSaveParent");
}
std::pair<bool, UniversalSdkType> AccountSdkController::CheckAccountValid(const std::string& str,
                                                                          std::string& checkResult) {
  engine::Unwritten("AccountSdkController::CheckAccountValid");
}
bool AccountSdkController::CheckLoginPasswordValid(const std::string& str, std::string& checkResult) {
  engine::Unwritten("AccountSdkController::CheckLoginPasswordValid");
}
engine::Task<ResultPair> AccountSdkController::BaseLogin(std::string account, std::string password,
                                                         ExceptionCallback exp,
                                                         bool needSetChangeSvrMaxCount) {
  engine::Unwritten("AccountSdkController::BaseLogin");
}
engine::Task<ResultPair> AccountSdkController::DefaultLogin() {
  engine::Unwritten("AccountSdkController::DefaultLogin");
}
engine::Task<ResultPair> AccountSdkController::EmailOrPhoneLogin(std::string account, std::string password) {
  engine::Unwritten("AccountSdkController::EmailOrPhoneLogin");
}
ResultPair AccountSdkController::LogoutAll() { engine::Unwritten("AccountSdkController::LogoutAll"); }
void AccountSdkController::ExternalLogout() { engine::Unwritten("AccountSdkController::ExternalLogout"); }
engine::Task<ResultPair> AccountSdkController::BaseRegeiste(std::string account, std::string code,
                                                            std::string password, std::string confirmPassword,
                                                            ExceptionCallback exp) {
  engine::Unwritten("AccountSdkController::BaseRegeiste");
}
engine::Task<ResultPair> AccountSdkController::CommonRegiste(std::string registeAccount,
                                                             std::string verificationCode,
                                                             std::string password,
                                                             std::string confirmPassword) {
  engine::Unwritten("AccountSdkController::CommonRegiste");
}
engine::Task<ResultPair> AccountSdkController::EmailRegiste(std::string email, std::string verificationCode,
                                                            std::string password,
                                                            std::string confirmPassword) {
  engine::Unwritten("AccountSdkController::EmailRegiste");
}
engine::Task<ResultPair> AccountSdkController::PhoneRegiste(std::string phoneNumber,
                                                            std::string verificationCode,
                                                            std::string password,
                                                            std::string confirmPassword) {
  engine::Unwritten("AccountSdkController::PhoneRegiste");
}
engine::Task<ResultPair> AccountSdkController::ChannelUidRegiste() {
  engine::Unwritten("AccountSdkController::ChannelUidRegiste");
}
engine::Task<ResultPair> AccountSdkController::UnbindMac() {
  engine::Unwritten("AccountSdkController::UnbindMac");
}
engine::Task<ResultPair> AccountSdkController::SendSmsCode(std::string phoneNumber) {
  engine::Unwritten("AccountSdkController::SendSmsCode");
}
engine::Task<ResultPair> AccountSdkController::SendEmailCode(std::string email) {
  engine::Unwritten("AccountSdkController::SendEmailCode");
}
engine::Task<ResultPair> AccountSdkController::VerifySmsCode(std::string phoneNumber, std::string smsCode) {
  engine::Unwritten("AccountSdkController::VerifySmsCode");
}
engine::Task<ResultPair> AccountSdkController::BaseChangePassword(std::string account,
                                                                  std::string newpassword,
                                                                  std::string smsCode,
                                                                  ExceptionCallback exp) {
  engine::Unwritten("AccountSdkController::BaseChangePassword");
}
engine::Task<ResultPair> AccountSdkController::CommonChangePassword(std::string account,
                                                                    std::string newpassword,
                                                                    std::string confirmPassword,
                                                                    std::string smdCode) {
  engine::Unwritten("AccountSdkController::CommonChangePassword");
}
engine::Task<ResultPair> AccountSdkController::EmailChangePassword(std::string account,
                                                                   std::string newpassword,
                                                                   std::string confirmPassword) {
  engine::Unwritten("AccountSdkController::EmailChangePassword");
}
engine::Task<ResultPair> AccountSdkController::PhoneChangePassword(std::string account,
                                                                   std::string newpassword,
                                                                   std::string confirmPassword,
                                                                   std::string smsCode) {
  engine::Unwritten("AccountSdkController::PhoneChangePassword");
}
engine::Task<ResultPair> AccountSdkController::EmailAccountBindPhone(std::string phone, std::string password,
                                                                     std::string code) {
  engine::Unwritten("AccountSdkController::EmailAccountBindPhone");
}
engine::Task<ResultPair> AccountSdkController::BaseChangeAccount(std::string newAccount, std::string password,
                                                                 std::string code, ExceptionCallback exp) {
  engine::Unwritten("AccountSdkController::BaseChangeAccount");
}
engine::Task<ResultPair> AccountSdkController::CommonChangeAccount(std::string newAccount,
                                                                   std::string password, std::string code,
                                                                   std::string confirmNewAccount) {
  engine::Unwritten("AccountSdkController::CommonChangeAccount");
}
engine::Task<ResultPair> AccountSdkController::EmailChangeAccount(std::string newAccount,
                                                                  std::string password, std::string code) {
  engine::Unwritten("AccountSdkController::EmailChangeAccount");
}
engine::Task<ResultPair> AccountSdkController::PhoneChangeAccount(std::string newAccount,
                                                                  std::string password, std::string code) {
  engine::Unwritten("AccountSdkController::PhoneChangeAccount");
}
PasswordAuthService& AccountSdkController::Agent() { engine::Unwritten("AccountSdkController::Agent"); }
float (*AccountSdkController::RandomFraction)() = nullptr;

}  // namespace sdk::accounts
