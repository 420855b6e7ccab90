// Ties the real-name module to account sign-in and sign-out: a successful sign-out records the last
// stretch of play and pauses the anti-addiction poller.
#pragma once

namespace sdk::realname {

class AntiAddictionClient;

class LoginAdapter {
 public:
  // Registers both handlers with the account events, each once.
  LoginAdapter();
  ~LoginAdapter();

  void SdkEventsOnLoginResultForRealName(bool isSuccess);
  void SdkEventsOnLogoutAction(bool isSuccess);

  // Set by the anti-addiction client while it lives, so that a sign-out can record the last play.
  AntiAddictionClient* antiAddictionClient = nullptr;

 private:
  void RegistCallback();

  // The adapter made last holds the subscriptions; an older one that goes later leaves them alone.
  unsigned loginListener = 0, logoutListener = 0;
};

}  // namespace sdk::realname
