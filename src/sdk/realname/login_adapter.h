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

  // Set by the anti-addiction client when it is made, so that a sign-out can record the last play.
  AntiAddictionClient* antiAddictionClient = nullptr;

 private:
  void RegistCallback();
};

}  // namespace sdk::realname
