#include "sdk/realname/account_links.h"

#include "engine/core/application.h"
#include "engine/core/log.h"

namespace sdk::realname {

AccountLinks& Links() {
  // Never destroyed: the clients that hold subscriptions to its events may be torn down after it at exit.
  static AccountLinks& links = *new AccountLinks{
      // Until the account package installs its own, nobody is signed in.
      .userId = []() -> std::string { return ""; },
      .userEmail = []() -> std::string { return ""; },
      .loginType = [] { return UniversalSdkType::Unknown; },
      .text = [](const std::string&, const std::string&, const std::string& fallback) { return fallback; },
      .showLoadingWindow = [](float) {},
      .hideLoadingWindow = [] {},
      .showMessage = [](const std::string&, float) {},
      .logoutAll = [] { engine::LogWarning("No account package is installed to sign out of"); },
      .quitApplication = [] { engine::Application::Quit(); },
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
