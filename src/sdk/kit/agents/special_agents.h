// The channels' platform features, each variant forwarding what its channel offers, and the native agent
// that carries the host activity's own requests and findings.
#pragma once

#include <string>

#include "sdk/kit/agents/agent_kinds.h"

namespace sdk {

class AndroidSpecialAgent final : public BaseSpecialAgent {
  ENGINE_CLASS(AndroidSpecialAgent)

  void callPrivacyAgree() override;
  bool callCanShowExitDialog() override;
  std::string callGetChannelId() override;
  void callCheckUpdate() override;
  void callReview() override;
  void callCustomerService(const std::string& extra) override;
};

class Game4399SpecialAgent final : public BaseSpecialAgent {
  ENGINE_CLASS(Game4399SpecialAgent)

  void callCheckUpdate() override;
};

class GooglePlaySpecialAgent final : public BaseSpecialAgent {
  ENGINE_CLASS(GooglePlaySpecialAgent)

  void callReview() override;
};

class iOSSpecialAgent final : public BaseSpecialAgent {
  ENGINE_CLASS(iOSSpecialAgent)
};

// On the root object "NativeAgent", which the hub places beside itself for the host's activity to address.
class BaseNativeAgent : public SdkAgent {
  ENGINE_CLASS(BaseNativeAgent)

  static constexpr std::string_view kScreenShotClass = "com.velkarosdk.sdkbridge.util.ScreenShotUtil";

  virtual void recvOnCreate(const std::string&) {}
  virtual void showExitDialog(const std::string& extra);
  // Quits at once, whatever the extra says.
  virtual void recvConfirmExit(const std::string& extra);
  virtual void toast(const std::string& message);
  // Starts the host's screenshot detector. The host's refusal goes on to the caller.
  virtual void InitScreenShotUtil(bool needRequestPermission);

  std::string getAndroidID();
  std::string getDeviceId() { return {}; }
  void recvScreenShotNoPermission(const std::string& extra);
  void recvDetectScreenShot(const std::string& path);
  void recvMediaChange(const std::string& url);

  bool ReceiveHostMessage(std::string_view message, const std::string& text) override;

 private:
  engine::HostValue CallActivity(std::string_view method, std::vector<engine::HostValue> args);
};

}  // namespace sdk
