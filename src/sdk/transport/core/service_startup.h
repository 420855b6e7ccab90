// The online start-up as the game's bridge runs it, in one place: the transport's settings from the
// distribution, the facade's bootstrap, the integrations in their order, the server time (the device's
// after 5 s) and the consent. A refusal in the host's consent dialog, at any point of it, ends the start-up
// as failed. Without a distribution nothing of this runs and the game stays offline.
#pragma once

#include <string>

#include "engine/core/clock.h"
#include "sdk/transport/core/velkaro_service.h"
#include "sdk/transport/privacy/privacy_view_manager.h"

namespace sdk {

struct ServiceStartupOutcome {
  bool ok = false;
  std::string failure;  // Why not, for the log; never a credential.
  engine::DateTime serverTime{};
  bool deviceTime = false;  // The server did not tell its time in time.
  PrivacyResult consent;
};

class ServiceStartup {
 public:
  static constexpr double kServerTimeLimitSeconds = 5;

  // Reads "serviceSettings.json" of the streaming assets, once, before the first transport: the pins,
  // the endpoint and the real-name deployment. False when the file is missing or does not read.
  static bool InstallSettings();
  static Task<ServiceStartupOutcome> Run();
  // While Run has not ended; a refusal of the privacy policy then fails the start-up, which ends the program.
  static bool InProgress() { return running > 0; }
  // The server time, or the device's once the limit has passed.
  static Task<std::pair<engine::DateTime, bool>> ServerTimeOrDevice(VelkaroServiceCore* core,
                                                                    double limitSeconds);

 private:
  static inline int running = 0;
};

}  // namespace sdk
