// What the real-name module takes from the account package, gathered in one place: the signed-in user and
// session, the account texts by key, the package's loading window and short messages, and signing every
// account out. The real-name integration points these at the account package; tests point them at their
// own sign-in. Texts fall back to the given default, and the loading window and messages show nothing,
// until something is installed, as the package's own hooks do.
#pragma once

#include <functional>
#include <string>

#include "engine/core/event.h"
#include "sdk/kit/config/sdk_types.h"

namespace sdk::realname {

struct AccountLinks {
  // The signed-in account's user id in decimal; empty when nobody is signed in.
  std::function<std::string()> userId;
  std::function<std::string()> userEmail;
  // The kind of the current session's sign-in.
  std::function<UniversalSdkType()> loginType;
  // The text of a key in that language (the current one when empty), or the default.
  std::function<std::string(const std::string& key, const std::string& language, const std::string& fallback)>
      text;
  std::function<void(float autoCloseSeconds)> showLoadingWindow;
  std::function<void()> hideLoadingWindow;
  std::function<void(const std::string& text, float seconds)> showMessage;
  std::function<void()> logoutAll;
  std::function<void()> quitApplication;

  // Raised after every change of the game's language.
  engine::Event<> languageChanged;
  // The account events meant for this module: a sign-in's and a sign-out's outcome.
  engine::Event<bool> loginResultForRealName;
  engine::Event<bool> logoutAction;
};

AccountLinks& Links();

// The text of a key in the current language, or the default.
std::string NetText(const std::string& key, const std::string& fallback);
// The same in the named language ("Vietnamese"), whatever the current one is.
std::string NetTextIn(const std::string& key, const std::string& language, const std::string& fallback);
std::string CurrentUserId();

}  // namespace sdk::realname
