// Ad consent: the flow of the consent SDK, run once before ads are requested where the law asks for it, and
// two privacy states that the host keeps (data collection under the GDPR, and limited data use for the
// social network's SDK). The consent SDK is a platform that the build installs; without one the flow
// answers at once that ads may be requested.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/host.h"

namespace sdk {

// What the wrapper uses of a consent SDK. Answers may come on any thread.
class ConsentSdk {
 public:
  struct FormError {
    int code = 0;
    std::string message;
  };
  virtual ~ConsentSdk() = default;
  virtual void RequestConsentInfoUpdate(std::function<void(std::optional<FormError>)> answered) = 0;
  virtual bool CanRequestAds() = 0;
  virtual void LoadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> dismissed) = 0;
  virtual bool PrivacyOptionsRequired() = 0;
};

class ConsentWrapper {
 public:
  // Whether the build lists the consent SDK; read anew each time.
  static bool Enable();
  // Starts the flow once; the handler hears "true" or "false" (may ads be requested), perhaps twice.
  static void Init(std::function<void(const std::string&)> onInit);
  static bool CanRequestAds();

  static bool IsFormOptionRequired();
  // The build's consent SDK; none on the desktop.
  static void Install(std::shared_ptr<ConsentSdk> sdk);
  // For tests: forgets the flow.
  static void Reset();
};

// The host's stored privacy states: -1 leaves the SDK's default (also on every failure), 0 and 1 as told.
class ConsentBridge {
 public:
  static constexpr std::string_view kNativeClass = "com.velkaro.sdk.consent.ConsentNative";
  static int GetGDPRState();
  static int GetMetaLDUState();

 private:
  // The native consent class, kept once it is usable; none, asked again at the next read, when it is not.
  static std::optional<engine::HostTarget> getWrapper();
  static int ReadState(std::string_view method);

  static inline std::optional<engine::HostTarget> m_wrapper;
};

class TrackingAuthorizationWrapper {
 public:
  // Only iOS asks for the advertising identifier; elsewhere this logs.
  static void RequestIDFA();
};

}  // namespace sdk
