/*
 * Starts the hub on the first input stage of a build with a distribution, creates its agents from
 * the build configuration and carries calls and messages between the game and the host. Creation
 * runs through OnCreate: the hub registers itself, asks for the host's activity, makes the agents,
 * then places the native agent object. Linking waits for two flags, one set when the game's agents
 * exist and one when the host reports its own; whichever comes second triggers linking and then
 * the SDK start. Calls to the activity's methods pass through CallActivity, which turns a failure
 * into a log line and an empty value.
 */
#include "sdk/kit/agents/agent_hub.h"

#include <fmt/format.h>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/reflect/type.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/transform.h"
#include "sdk/kit/agents/main_thread_dispatcher.h"
#include "sdk/kit/agents/special_agents.h"
#include "sdk/kit/config/sdk_config_manager.h"
#include "sdk/kit/util/reflection_util.h"
#include "sdk/kit/util/throttle_utils.h"

namespace sdk {
namespace {

engine::Ref<AgentHub>& TheHub() {
  static engine::Ref<AgentHub> hub;
  return hub;
}

// Until a thread is recorded this holds a default id, which equals that of no running thread, so
// even the main thread would be taken for a foreign one.
std::thread::id& MainThread() {
  static std::thread::id thread;
  return thread;
}

// Returns the first reference that still points to an agent, in configuration order, or null when
// the list is empty or all its agents are gone.
template <class Kind>
Kind* FirstAlive(const std::vector<engine::Ref<Kind>>& kind) {
  for (const engine::Ref<Kind>& agent : kind) {
    if (agent) return agent.Get();
  }
  return nullptr;
}

// Starts the hub before the first scene, for a build that has a distribution; without one the game plays
// offline and nothing here runs.
class AgentHubStart final : public engine::System {
 public:
  void Run(engine::Stage stage) override {
    // The stage test comes first so that its short circuit leaves started untouched in other
    // stages; otherwise an earlier stage would use up the single start. The flag is spent even
    // when there is no distribution.
    if (stage != engine::Stage::Input || std::exchange(started, true)) return;
    if (SdkConfigManager::HasDistribution()) AgentHub::CreateHubOnStart();
  }

 private:
  bool started = false;
};

ENGINE_SYSTEM(AgentHubStart, 90);

// The object that the host's activity sends its own messages to (its exit confirmation, the screenshot
// finds), beside the hub and as long as it lives.
constexpr std::string_view kNativeAgentName = "NativeAgent";

engine::Ref<engine::SceneObject>& NativeAgentObject() {
  static engine::Ref<engine::SceneObject> object;
  return object;
}

// Does nothing while the object exists, so a second call makes no duplicate receiver.
void PlaceNativeAgent() {
  if (NativeAgentObject()) return;
  engine::SceneObject& object = engine::SceneObject::Create(std::string(kNativeAgentName));
  engine::Scenes::KeepAcrossLoads(object);
  object.AddComponent<BaseNativeAgent>();
  object.name = std::string(kNativeAgentName);  // an agent names its object after itself; the host's is fixed
  NativeAgentObject() = engine::Ref<engine::SceneObject>(&object);
}

}  // namespace

ENGINE_DESCRIBE(AgentHub) { type.Base<Component>(); }

AgentHub::~AgentHub() = default;

// The reference is not set here but by OnCreate while the component is being added; the return
// depends on that having happened.
AgentHub& AgentHub::Instance() {
  if (!TheHub()) {
    engine::SceneObject& object = engine::SceneObject::Create(std::string(kObjectName));
    engine::Scenes::KeepAcrossLoads(object);
    object.AddComponent<AgentHub>();
  }
  return *TheHub();
}

bool AgentHub::Exists() { return static_cast<bool>(TheHub()); }

void AgentHub::CreateHubOnStart() {
  // The thread is recorded before the hub exists, so that code run during its creation can already
  // tell the main thread from others.
  InitMainThread();
  Instance();
}

void AgentHub::InitMainThread() {
  MainThread() = std::this_thread::get_id();
  engine::LogInfo("[MT]Get MainThread Finish Current ThreadID:{}",
                  std::hash<std::thread::id>()(MainThread()));
}

void AgentHub::SetMainThreadId(std::thread::id thread) { MainThread() = thread; }

std::thread::id AgentHub::mainThread() { return MainThread(); }

// The answer tells the caller whether it owes a detach. A failed attach is logged and counts as
// false, so nothing is detached that was not attached here.
bool AgentHub::TryAttachCurrentThreadToJvm() {
  if (std::this_thread::get_id() == MainThread()) return false;
  try {
    return engine::Host::Get().AttachCurrentThread();
  } catch (const std::exception& error) {
    engine::LogWarning("[MT] attaching a thread to the host: {}", error.what());
    return false;
  }
}

void AgentHub::CallJNIWithSafeThread(const std::function<void()>& action) {
  const bool attached = TryAttachCurrentThreadToJvm();
  // The action runs on the calling thread, even when attaching failed. An empty function is
  // skipped, though the attach and detach around it still happen.
  if (action) action();
  if (attached) engine::Host::Get().DetachCurrentThread();
}

void AgentHub::OnCreate() {
  // Agents made below reach the hub through Instance, which must answer this one already.
  TheHub() = engine::Ref<AgentHub>(this);
  engine::LogInfo("[中台] 添加 VelkaroMainThreadDispatcher");
  Object().GetOrAddComponent<VelkaroMainThreadDispatcher>();
  // The host learns of the game here, and answers once its native agents exist.
  engineActivity();
  // This ends by trying to link, which goes ahead only if the host has already reported its
  // agents; otherwise its message does so later.
  CreateAgents();
  PlaceNativeAgent();
}

void AgentHub::OnDestroy() {
  // The handle belongs to this hub, so it is released whether or not this hub is the registered
  // one. The exchange empties the member first, so the handle cannot be released twice.
  if (activity) engine::Host::Get().Release(std::exchange(activity, {}));
  // A hub that is not the registered one stops here, leaving the shared reference and the native
  // agent object to the hub that owns them.
  if (TheHub().Get() != this) return;
  TheHub() = {};
  if (engine::SceneObject* native = std::exchange(NativeAgentObject(), {}).Get()) engine::Destroy(native);
}

void AgentHub::OnFixedStep() { ThrottleUtils::Update(); }

VelkaroMainThreadDispatcher& AgentHub::Dispatcher() const {
  return Object().GetOrAddComponent<VelkaroMainThreadDispatcher>();
}

// Only account agents count: an ad or special agent that is still starting does not hold the
// answer back. With no account agent in the list the answer is true.
bool AgentHub::Inited() const {
  for (const engine::Ref<SdkAgent>& agent : agents) {
    const auto* account = agent ? dynamic_cast<const BaseAccountAgent*>(agent.Get()) : nullptr;
    if (account && !account->SdkInited()) return false;
  }
  return true;
}

BaseAccountAgent* AgentHub::Account() const { return FirstAlive(accountAgents); }
BaseAdAgent* AgentHub::Ad() const { return FirstAlive(adAgents); }
BaseSpecialAgent* AgentHub::Special() const { return FirstAlive(specialAgents); }

// With several agents of one type the first configured wins. Agents without a configuration are
// passed over, and there is no fallback to the default account agent: no match gives null.
BaseAccountAgent* AgentHub::GetAccountAgent(UniversalSdkType universalType) const {
  for (const engine::Ref<BaseAccountAgent>& agent : accountAgents) {
    if (agent && agent->agentConfig() && agent->agentConfig()->universalType == universalType)
      return agent.Get();
  }
  return nullptr;
}

BaseAdAgent* AgentHub::GetAdAgent(UniversalSdkType universalType) const {
  for (const engine::Ref<BaseAdAgent>& agent : adAgents) {
    if (agent && agent->agentConfig() && agent->agentConfig()->universalType == universalType)
      return agent.Get();
  }
  return nullptr;
}

void AgentHub::CreateAgents() {
  if (engineAgentsCreated) return;
  const GameConfig* config = SdkConfigManager::gameConfig();
  static const SdkConfigBuild kDefaultBuild;
  if (!config)
    engine::LogWarning("[MT] The distribution configuration cannot be read: only the empty agents start");
  // Both choices are lasting objects, so the reference binds to one of them without copying the
  // build.
  const SdkConfigBuild& build = config ? config->Distro.BuildConfig : kDefaultBuild;
  CreateKind(build.accountAgentConfigs, accountAgents);
  CreateKind(build.adAgentConfigs, adAgents);
  CreateKind(build.specialAgentConfigs, specialAgents);
  // Must be set before the call below, which returns at once while either flag is false.
  engineAgentsCreated = true;
  LinkAgentsAndInit();
}

template <class Base, class Config>
void AgentHub::CreateKind(const std::vector<Config>& configs, std::vector<engine::Ref<Base>>& kind) {
  kind.clear();
  std::vector<std::shared_ptr<AgentConfig>> made;
  // Each agent gets its own copy of its configuration, so it does not depend on the configuration
  // manager's list staying in place.
  for (const Config& config : configs) made.push_back(std::make_shared<Config>(config));
  // The empty agent stands in only for an empty list, not for failed creations. If two ad
  // configurations are listed and one names an unknown class, one agent results; if both do, the
  // kind stays empty and Ad() returns null.
  if (made.empty()) made.push_back(AgentConfig::GetEmptyConfig<Config>());
  for (std::shared_ptr<AgentConfig>& config : made) {
    auto* agent = dynamic_cast<Base*>(CreateEngineAgent(std::move(config), Base::StaticType()));
    if (!agent) continue;
    kind.emplace_back(agent);
    // The common list also holds the agent, in the order accounts, ads, special. GetAgent<T>
    // returns its first match in that order.
    agents.emplace_back(agent);
    engine::LogInfo("Create Agent {} : {}", agent->GetType().name, agent->Object().name);
  }
}

// Builds an agent from the class name in its configuration: the name "EmptyAdAgent" is looked up
// as "Varnix.Agent.EmptyAdAgent". The agent becomes a component of a new child object of the hub.
// Returns null for a null configuration, an empty name, an unknown class or one of the wrong kind,
// and CreateKind then skips that entry.
SdkAgent* AgentHub::CreateEngineAgent(std::shared_ptr<AgentConfig> config, const engine::TypeInfo& base) {
  if (!config) {
    engine::LogError("Try Create {} with null config", base.name);
    return nullptr;
  }
  const std::string name = config->engineAgentName();
  if (name.empty()) return nullptr;
  const std::string fullName = std::string(kAgentNamespace) + name;
  const engine::TypeInfo* type = ReflectionUtil::GetTypeInAllAssembly(fullName);
  if (!type) {
    engine::LogError("Class Not Fount: {}", fullName);
    return nullptr;
  }
  // An account class listed among the ads, say, is refused here, before a scene object is made for
  // it.
  if (!type->IsA(base) || !type->create) return nullptr;
  engine::SceneObject& object = engine::SceneObject::Create(name, &GetTransform());
  std::unique_ptr<SdkAgent> created = type->Create<SdkAgent>();
  if (!created) return nullptr;
  auto& agent = static_cast<SdkAgent&>(object.AddComponent(std::move(created)));
  // The agent receives its configuration only now, so it cannot use it while it is being attached.
  agent.Setup(std::move(config));
  return &agent;
}

// Joins prefix, enumerator name and "Agent": a value named Foo gives
// "com.velkaro.sdk.agent.FooAgent". The host looks its agent up by this exact text.
std::string AgentHub::NativeAgentName(const AgentConfig* config) {
  if (!config || !config->androidAgentInfo ||
      config->androidAgentInfo->androidAgent == AndroidAgentType::None) {
    return {};
  }
  return fmt::format("{}{}Agent", kNativeAgentPrefix,
                     engine::EnumName(config->androidAgentInfo->androidAgent));
}

// Called from both sides, since the host's message may arrive before or after the game's agents
// are made. Linking precedes callInitSdk so that the agents hold their native ends when the SDKs
// start.
void AgentHub::LinkAgentsAndInit() {
  if (!androidAgentsCreated || !engineAgentsCreated) return;
  LinkAgents();
  callInitSdk();
}

void AgentHub::LinkAgents() {
  for (const auto& agent : accountAgents) LinkOne(agent.Get());
  for (const auto& agent : adAgents) LinkOne(agent.Get());
  for (const auto& agent : specialAgents) LinkOne(agent.Get());
}

void AgentHub::LinkOne(SdkAgent* agent) {
  const std::string name = agent ? NativeAgentName(agent->agentConfig()) : "";
  if (name.empty()) return;
  engine::LogInfo("Try get android agent : {}", name);
  // LinkAgent is called even when the host's lookup failed, with whatever object an empty value
  // converts to.
  agent->LinkAgent(GetAndroidAgent(name));
}

// Only a found activity is kept. After a failure the member stays empty, so the next call asks the
// host again.
engine::HostObject AgentHub::engineActivity() {
  if (!activity) {
    try {
      activity = engine::HostObjectOf(
          engine::Host::Get().Call(engine::HostTarget::Class(std::string(engine::kHostPlayerClass)),
                                   "currentActivity", {}, engine::HostAccess::GetField));
    } catch (const std::exception& error) {
      engine::LogError("[MT] The host has no activity: {}", error.what());
    }
  }
  return activity;
}

// The activity is fetched inside the try as well. No host exception leaves this method; callers
// get an empty value instead.
engine::HostValue AgentHub::CallActivity(std::string_view method, std::vector<engine::HostValue> args) {
  try {
    return engine::Host::Get().Call(engine::HostTarget::Of(engineActivity()), method, std::move(args));
  } catch (const std::exception& error) {
    engine::LogError("[MT] {}: {}", method, error.what());
    return {};
  }
}

void AgentHub::callInitSdk() {
  engine::LogInfo("callInitSdk");
  CallActivity("callInitSdk");
}

engine::HostObject AgentHub::GetAndroidAgent(const std::string& agentName) {
  return engine::HostObjectOf(CallActivity("getUnlinkAgent", {agentName}));
}

void AgentHub::toast(const std::string& message) { CallActivity("toast", {message}); }

// Sends the whole user info as text, not just the changed fields, so callers must update it before
// calling this.
void AgentHub::SendUserInfo(std::string_view method) { CallActivity(method, {user->ToString()}); }

void AgentHub::callEnterServer(const std::string& serverId, const std::string& serverName) {
  user->SetUserInfoProperties({.ServerId = serverId, .ServerName = serverName});
  SendUserInfo("callEnterServer");
}

void AgentHub::callCreateRole(const std::string& roleId, const std::string& roleName) {
  user->SetUserInfoProperties({.RoleId = roleId, .RoleName = roleName});
  SendUserInfo("callCreateRole");
}

// The order here is level, name, id, while callCreateRole takes the id first. All are strings, so
// the compiler does not notice a swap.
void AgentHub::callEnterGame(const std::string& roleLevel, const std::string& roleName,
                             const std::string& roleId) {
  user->SetUserInfoProperties({.RoleId = roleId, .RoleName = roleName, .RoleLevel = roleLevel});
  SendUserInfo("callEnterGame");
}

void AgentHub::callRoleLevelUp(const std::string& roleLevel) {
  user->SetUserInfoProperties({.RoleLevel = roleLevel});
  SendUserInfo("callRoleLevelUp");
}

bool AgentHub::callCanShowExitDialog() { return engine::HostFlag(CallActivity("callCanShowExitDialog")); }
std::string AgentHub::callGetChannelId() { return engine::HostText(CallActivity("callGetChannelId")); }
std::string AgentHub::callGetChannelTag() { return engine::HostText(CallActivity("callGetChannelTag")); }
std::string AgentHub::callGetProduct() { return engine::HostText(CallActivity("callGetProduct")); }
void AgentHub::callShowPrivacy() { CallActivity("callShowPrivacy"); }
std::string AgentHub::callGetPrivacyJsonInfo(const std::string& key) {
  return engine::HostText(CallActivity("callGetPrivacyJsonInfo", {key}));
}
std::string AgentHub::callGetProtocolsJson() {
  return engine::HostText(CallActivity("callGetProtocolsJson"));
}
void AgentHub::callInitAudioFocusAgent() { CallActivity("callInitAudioFocusAgent"); }
bool AgentHub::callRequestAudioFocus() { return engine::HostFlag(CallActivity("callRequestAudioFocus")); }
void AgentHub::callAbandonAudioFocus() { CallActivity("callAbandonAudioFocus"); }
void AgentHub::callSetGameVersion(const std::string& gameVersion) {
  CallActivity("callSetGameVersion", {gameVersion});
}
std::string AgentHub::callGetGameVersion() { return engine::HostText(CallActivity("callGetGameVersion")); }

// The message's text is not used; its arrival alone is the signal.
void AgentHub::recvAndroidAgentCreated(const std::string&) {
  androidAgentsCreated = true;
  LinkAgentsAndInit();
}

void AgentHub::recvConfigurationChanged(const std::string& text) { callback->onConfigurationChanged(text); }

// Names must match exactly, including case. False tells the caller that the hub does not know the
// message.
bool AgentHub::ReceiveHostMessage(std::string_view message, const std::string& text) {
  if (message == "recvAndroidAgentCreated") {
    recvAndroidAgentCreated(text);
  } else if (message == "recvAudioFocusResult") {
    callback->onAudioFocus(text);
  } else if (message == "recvDisAgreePrivacy") {
    callback->onDisAgreePrivacy(text);
  } else if (message == "recvCancelUpdate") {
    callback->onCancelUpdate(text);
  } else if (message == "recvConfigurationChanged") {
    recvConfigurationChanged(text);
  } else {
    return false;
  }
  return true;
}

}  // namespace sdk
