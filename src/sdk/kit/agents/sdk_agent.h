// The base of every game-side agent: a component on its own object under the hub, linked to one native agent
// of the host. Native calls on an agent that is not linked log and answer their type's default.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/host/host.h"
#include "engine/scene/component.h"
#include "sdk/kit/config/sdk_config.h"

namespace sdk {

class AgentHub;

class SdkAgent : public engine::Component, public engine::HostReceiver {
  ENGINE_CLASS(SdkAgent)

  ~SdkAgent() override;

  AgentHub& Hub() const;

  virtual bool SdkInited() const { return sdkInited; }
  virtual void SetSdkInited(bool value) { sdkInited = value; }

  // Keeps the configuration and runs Init.
  SdkAgent& Setup(std::shared_ptr<AgentConfig> config);
  virtual void Init() {}
  // Keeps the native agent and sends it "callLinkAgent" with the object's path and the SDK parameters.
  virtual void LinkAgent(engine::HostObject androidAgent);
  // "AgentHub/AndroidAccountAgent_0".
  std::string GetPath() const;
  virtual void recvSdkInitSuccess(const std::string& arg);

  bool Linked() const { return static_cast<bool>(linked); }
  // Logs when none is linked.
  engine::HostObject androidAgent() const;
  const AgentConfig* agentConfig() const { return config.get(); }

  // Calls on the native agent; nothing, or the default, while it is not linked.
  void Call(std::string_view methodName, std::vector<engine::HostValue> args = {});
  template <class R>
  R Call(std::string_view methodName, std::vector<engine::HostValue> args = {});
  void CallStatic(std::string_view methodName, std::vector<engine::HostValue> args = {});
  template <class R>
  R CallStatic(std::string_view methodName, std::vector<engine::HostValue> args = {});
  engine::HostValue Get(std::string_view fieldName);
  void Set(std::string_view fieldName, engine::HostValue value);
  engine::HostValue GetStatic(std::string_view fieldName);
  void SetStatic(std::string_view fieldName, engine::HostValue value);
  engine::HostObject GetRawObject() const { return linked; }
  // The native agent's class name; empty while unlinked.
  std::string GetRawClass() const;

  // Runs the agent's own handler of that name with one text; logs when there is none.
  void InvokeSdkMethod(std::string_view methodName, const std::string& arg);

  // The host's messages to this agent: "recvSdkInitSuccess" here; the kinds add theirs.
  bool ReceiveHostMessage(std::string_view message, const std::string& text) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

  // The class's own name, as its objects are named.
  std::string ClassName() const;

 private:
  engine::HostValue Native(engine::HostTarget target, std::string_view method,
                           std::vector<engine::HostValue> args, engine::HostAccess access);
  engine::HostTarget ClassTarget() const;

  engine::HostObject linked{};
  std::shared_ptr<AgentConfig> config;
  bool sdkInited = false;
};

template <class R>
R HostValueAs(const engine::HostValue& value);
template <>
bool HostValueAs<bool>(const engine::HostValue& value);
template <>
std::string HostValueAs<std::string>(const engine::HostValue& value);
template <>
int64_t HostValueAs<int64_t>(const engine::HostValue& value);
template <>
int HostValueAs<int>(const engine::HostValue& value);
template <>
engine::HostObject HostValueAs<engine::HostObject>(const engine::HostValue& value);
template <>
engine::HostValue HostValueAs<engine::HostValue>(const engine::HostValue& value);

template <class R>
R SdkAgent::Call(std::string_view methodName, std::vector<engine::HostValue> args) {
  if (!Linked()) return (androidAgent(), R{});
  return HostValueAs<R>(
      Native(engine::HostTarget::Of(linked), methodName, std::move(args), engine::HostAccess::Call));
}

template <class R>
R SdkAgent::CallStatic(std::string_view methodName, std::vector<engine::HostValue> args) {
  if (!Linked()) return (androidAgent(), R{});
  return HostValueAs<R>(Native(ClassTarget(), methodName, std::move(args), engine::HostAccess::Call));
}

}  // namespace sdk
