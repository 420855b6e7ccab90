#include "engine/core/unwritten.h"
#include "sdk/accounts/account_sdk.h"

namespace sdk::accounts {

void AccountSdk::BindPhone() { engine::Unwritten("the phone binding page"); }
void AccountSdk::BindEmail() { engine::Unwritten("the e-mail binding page"); }
void AccountSdk::LogOff() { engine::Unwritten("the account deletion page"); }
std::string AccountSdk::GetLogOffURL() { engine::Unwritten("the account deletion address"); }

}  // namespace sdk::accounts
