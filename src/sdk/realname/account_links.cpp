#include "sdk/realname/account_links.h"

#include "engine/core/unwritten.h"

namespace sdk::realname {

AccountLinks& Links() {
  // Never destroyed: the clients that hold subscriptions to its events may be torn down after it at exit.
  static AccountLinks& links = *new AccountLinks{
      .userId = []() -> std::string { engine::Unwritten("the signed-in user of the account state"); },
      .userEmail = []() -> std::string { engine::Unwritten("the signed-in user of the account state"); },
      .loginType = []() -> UniversalSdkType { engine::Unwritten("the session of the account state"); },
      .text = [](const std::string&, const std::string&, const std::string& fallback) { return fallback; },
      .showLoadingWindow = [](float) {},
      .hideLoadingWindow = [] {},
      .showMessage = [](const std::string&, float) {},
      .logoutAll = [] { engine::Unwritten("signing every account out"); },
      .quitApplication = [] { engine::Unwritten("quitting the application"); },
  };
  return links;
}

std::string NetText(const std::string& key, const std::string& fallback) {
  std::string text = Links().text(key, "", fallback);
  return text.empty() ? fallback : text;
}

std::string NetTextIn(const std::string& key, const std::string& language, const std::string& fallback) {
  std::string text = Links().text(key, language, fallback);
  return text.empty() ? fallback : text;
}

std::string CurrentUserId() { return Links().userId(); }

}  // namespace sdk::realname
