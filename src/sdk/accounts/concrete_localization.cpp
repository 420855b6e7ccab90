#include "sdk/accounts/concrete_localization.h"

#include "engine/core/unwritten.h"

namespace sdk::accounts {

std::string ConcreteLocalization::CurrentLanguage() const { engine::Unwritten("the account term table"); }
void ConcreteLocalization::SetCurrentLanguage(const std::string&) {
  engine::Unwritten("the account term table");
}
std::string ConcreteLocalization::GetNetLocalization(const std::string&, const std::string&,
                                                     const std::string&) {
  engine::Unwritten("the account term table");
}
std::string ConcreteLocalization::GetErrorCodeLocalization(LegacyErrCode, const std::string&) {
  engine::Unwritten("the account term table");
}
void ConcreteLocalization::InjectEvent() { engine::Unwritten("the account term table"); }
void ConcreteLocalization::RemoveEvent() { engine::Unwritten("the account term table"); }
void ConcreteLocalization::LocalizeEvent() { engine::Unwritten("the account term table"); }
bool ConcreteLocalization::HasLanguage(const std::string&) { engine::Unwritten("the account term table"); }
std::optional<std::string> ConcreteLocalization::Term(const std::string&, const std::string&) {
  engine::Unwritten("the account term table");
}

}  // namespace sdk::accounts
