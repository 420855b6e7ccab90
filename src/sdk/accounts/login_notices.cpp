#include "sdk/accounts/login_notices.h"

#include "engine/core/unwritten.h"

namespace sdk::accounts {

std::pair<bool, std::string> GenericLoginResultExtensions::ShowUINotification(
    const LoginGenericResult&, const std::optional<std::string>&) {
  engine::Unwritten("login notices");
}
std::string GenericLoginResultExtensions::BanReason(const LoginFailure&) {
  engine::Unwritten("login notices");
}
void GenericLoginResultExtensions::Reactivate(std::optional<std::string>) {
  engine::Unwritten("reactivation");
}

}  // namespace sdk::accounts
