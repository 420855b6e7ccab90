// The game's end of the bridge to the host's channel SDKs. One component on the object "AgentHub", which
// outlives scene loads: it creates an agent for every account, ad and platform-feature SDK that the
// distribution's build configuration lists, links each to its native agent once the host says they exist,
// asks the host to start the SDKs, forwards its own calls to the host's activity and turns the host's
// messages into SdkCallback events. It starts only for a build that has a distribution.
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/host/host.h"
#include "engine/scene/component.h"
#include "sdk/kit/agents/agent_kinds.h"
#include "sdk/kit/agents/sdk_callback.h"
#include "sdk/kit/config/sdk_types.h"

namespace sdk {

class VelkaroMainThreadDispatcher;
class SdkConfigBuild;

class AgentHub final : public engine::Component, public engine::HostReceiver {
  ENGINE_CLASS(AgentHub)

  static constexpr std::string_view kObjectName = "AgentHub";
  static constexpr std::string_view kNativeAgentPrefix = "com.velkaro.sdk.agent.";
  // The agents' classes by their full names, as the build configuration's tool knows them.
  static constexpr std::string_view kAgentNamespace = "Varnix.Agent.";

  ~AgentHub() override;

  // The one hub, made on first use.
  static AgentHub& Instance();
  static bool Exists();
  // The start-up hook: records the main thread, then makes the hub.
  static void CreateHubOnStart();

  static void InitMainThread();
  static void SetMainThreadId(std::thread::id thread);
  static std::thread::id mainThread();
  // False on the main thread; elsewhere attaches the thread to the host and answers whether it did.
  static bool TryAttachCurrentThreadToJvm();
  static void CallJNIWithSafeThread(const std::function<void()>& action);

  // No account agent still waits for its native SDK.
  bool Inited() const;
  BaseAccountAgent* Account() const;
  BaseAdAgent* Ad() const;
  BaseSpecialAgent* Special() const;
  BaseAccountAgent* GetAccountAgent(UniversalSdkType universalType) const;
  BaseAdAgent* GetAdAgent(UniversalSdkType universalType) const;
  template <class T>
  std::vector<T*> GetAgents() const;
  template <class T>
  std::vector<T*> GetInterfaces() const {
    return GetAgents<T>();
  }
  template <class T>
  T* GetAgent() const;
  const std::vector<engine::Ref<SdkAgent>>& Agents() const { return agents; }

  SdkCallback& Callback() { return *callback; }
  UserInfo& userInfo() { return *user; }
  void SetUserInfo(UserInfo info) { *user = std::move(info); }
  // The host's activity, asked for once.
  engine::HostObject engineActivity();
  VelkaroMainThreadDispatcher& Dispatcher() const;

  bool delayInit = false;  // Nothing reads it.
  bool engineAgentsCreated = false;
  bool androidAgentsCreated = false;

  // Calls to the host's activity.
  void callInitSdk();
  engine::HostObject GetAndroidAgent(const std::string& agentName);
  void toast(const std::string& message);
  void callEnterServer(const std::string& serverId, const std::string& serverName);
  void callCreateRole(const std::string& roleId, const std::string& roleName);
  void callEnterGame(const std::string& roleLevel, const std::string& roleName, const std::string& roleId);
  void callRoleLevelUp(const std::string& roleLevel);
  bool callCanShowExitDialog();
  std::string callGetChannelId();
  std::string callGetChannelTag();
  std::string callGetProduct();
  void callShowPrivacy();
  std::string callGetPrivacyJsonInfo(const std::string& key);
  std::string callGetProtocolsJson();
  void callInitAudioFocusAgent();
  bool callRequestAudioFocus();
  void callAbandonAudioFocus();
  void callSetGameVersion(const std::string& gameVersion);
  std::string callGetGameVersion();

  // The host's messages to "AgentHub".
  bool ReceiveHostMessage(std::string_view message, const std::string& text) override;
  void recvAndroidAgentCreated(const std::string& text);
  void recvConfigurationChanged(const std::string& text);

  void CreateAgents();
  void LinkAgentsAndInit();
  void LinkAgents();
  // The native agent that a configuration names; empty when none is to be linked.
  static std::string NativeAgentName(const AgentConfig* config);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnFixedStep() override;

  template <class Base, class Config>
  void CreateKind(const std::vector<Config>& configs, std::vector<engine::Ref<Base>>& kind);
  SdkAgent* CreateEngineAgent(std::shared_ptr<AgentConfig> config, const engine::TypeInfo& base);
  engine::HostValue CallActivity(std::string_view method, std::vector<engine::HostValue> args = {});
  void SendUserInfo(std::string_view method);
  void LinkOne(SdkAgent* agent);

  std::unique_ptr<SdkCallback> callback = std::make_unique<SdkCallback>();
  std::unique_ptr<UserInfo> user = std::make_unique<UserInfo>();
  engine::HostObject activity{};
  std::vector<engine::Ref<SdkAgent>> agents;
  std::vector<engine::Ref<BaseAccountAgent>> accountAgents;
  std::vector<engine::Ref<BaseAdAgent>> adAgents;
  std::vector<engine::Ref<BaseSpecialAgent>> specialAgents;
};

template <class T>
std::vector<T*> AgentHub::GetAgents() const {
  std::vector<T*> found;
  for (const engine::Ref<SdkAgent>& agent : agents) {
    if (T* each = agent ? dynamic_cast<T*>(agent.Get()) : nullptr) found.push_back(each);
  }
  return found;
}

template <class T>
T* AgentHub::GetAgent() const {
  for (const engine::Ref<SdkAgent>& agent : agents) {
    if (T* each = agent ? dynamic_cast<T*>(agent.Get()) : nullptr) return each;
  }
  return nullptr;
}

}  // namespace sdk
