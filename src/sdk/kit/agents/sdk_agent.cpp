/*
 * Ties a game-side component to one native object on the host and carries traffic both ways.
 * OnCreate gives the object a name of its own among its siblings, Setup stores the configuration,
 * and LinkAgent keeps the native handle and sends it the object's path. From then on the Call, Get
 * and Set families check the link and go through Native, which turns host exceptions into log
 * lines. Messages from the host enter through ReceiveHostMessage, which derived agents extend.
 * Destruction releases the handle.
 */
#include "sdk/kit/agents/sdk_agent.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/reflect/json.h"
#include "engine/reflect/type.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "sdk/kit/agents/agent_hub.h"

namespace sdk {

ENGINE_DESCRIBE(SdkAgent) { type.Base<Component>(); }

// The primary template is declared without a body, so Call<R> with a result type that has no
// specialization here fails at link time.
template <>
bool HostValueAs<bool>(const engine::HostValue& value) {
  return engine::HostFlag(value);
}
template <>
std::string HostValueAs<std::string>(const engine::HostValue& value) {
  return engine::HostText(value);
}
template <>
int64_t HostValueAs<int64_t>(const engine::HostValue& value) {
  return engine::HostInteger(value);
}
template <>
int HostValueAs<int>(const engine::HostValue& value) {
  // Narrows the 64-bit conversion; ask for int64_t where a value may not fit an int.
  return static_cast<int>(engine::HostInteger(value));
}
template <>
engine::HostObject HostValueAs<engine::HostObject>(const engine::HostValue& value) {
  return engine::HostObjectOf(value);
}
template <>
engine::HostValue HostValueAs<engine::HostValue>(const engine::HostValue& value) {
  return value;
}

SdkAgent::~SdkAgent() = default;

AgentHub& SdkAgent::Hub() const { return AgentHub::Instance(); }

std::string SdkAgent::ClassName() const { return std::string(GetType().name); }

void SdkAgent::OnCreate() {
  // Named after its class and the first number that no sibling has taken, so that its path stays its own.
  const engine::Transform* parent = GetTransform().Parent();
  const auto taken = [&](const std::string& name) {
    if (!parent) return false;
    for (const engine::Transform* child : parent->Children()) {
      // The object may already be among its parent's children and must not block its own name.
      if (&child->Object() != &Object() && child->Object().name == name) return true;
    }
    return false;
  };
  // Takes the lowest free number: beside siblings ending in _0 and _2 the new object gets _1.
  // Without a parent nothing counts as taken, so it gets _0.
  for (int n = 0;; ++n) {
    std::string name = fmt::format("{}_{}", ClassName(), n);
    if (!taken(name)) {
      Object().name = std::move(name);
      return;
    }
  }
}

void SdkAgent::OnDestroy() {
  // The member is cleared as the handle is handed over, so anything that runs later finds the
  // agent unlinked and the handle is not released twice.
  if (linked) engine::Host::Get().Release(std::exchange(linked, {}));
}

SdkAgent& SdkAgent::Setup(std::shared_ptr<AgentConfig> agentConfig) {
  config = std::move(agentConfig);
  // Init runs after the configuration is stored, so an override can already read it.
  Init();
  return *this;
}

void SdkAgent::LinkAgent(engine::HostObject nativeAgent) {
  if (!nativeAgent) {
    engine::LogError("{} Link Failed : AndroidAgent is Null!", Object().name);
    return;
  }
  // Must come before the Call below, which sends nothing while no agent is linked.
  linked = nativeAgent;
  const bool hasParams = config && !config->sdkParams.empty();
  // The path is sent as text at this moment; renaming or moving the object later does not update
  // it. Without parameters the second argument is an empty text, not an empty JSON object.
  Call("callLinkAgent", {GetPath(), hasParams ? engine::ToJson(config->sdkParams, /*indent=*/true) : ""});
}

std::string SdkAgent::GetPath() const {
  std::vector<const std::string*> names;
  for (const engine::Transform* each = &GetTransform(); each; each = each->Parent()) {
    names.push_back(&each->Object().name);
  }
  std::string path;
  // The names were gathered from this object up to the root, so they are joined in reverse.
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    if (!path.empty()) path += '/';
    path += **name;
  }
  engine::LogInfo("{} Path Is {}", ClassName(), path);
  return path;
}

void SdkAgent::recvSdkInitSuccess(const std::string&) { SetSdkInited(true); }

engine::HostObject SdkAgent::androidAgent() const {
  if (!linked) engine::LogError("{}'s AndroidAgent not linked, but still try to access it. ", ClassName());
  return linked;
}

// The name is derived from the configuration, not asked of the linked object.
std::string SdkAgent::GetRawClass() const { return linked ? AgentHub::NativeAgentName(config.get()) : ""; }

// Callers check the link first, since the class name is empty without one.
engine::HostTarget SdkAgent::ClassTarget() const { return engine::HostTarget::Class(GetRawClass()); }

engine::HostValue SdkAgent::Native(engine::HostTarget target, std::string_view method,
                                   std::vector<engine::HostValue> args, engine::HostAccess access) {
  try {
    return engine::Host::Get().Call(target, method, std::move(args), access);
  } catch (const std::exception& error) {
    // Nothing is thrown to the game from an agent.
    engine::LogError("[MT] {} {}: {}", ClassName(), method, error.what());
    // To a caller of Get or GetStatic a failed call looks the same as an unlinked agent; the log
    // tells them apart.
    return {};
  }
}

void SdkAgent::Call(std::string_view methodName, std::vector<engine::HostValue> args) {
  if (!androidAgent()) return;
  Native(engine::HostTarget::Of(linked), methodName, std::move(args), engine::HostAccess::Call);
}

void SdkAgent::CallStatic(std::string_view methodName, std::vector<engine::HostValue> args) {
  if (!androidAgent()) return;
  Native(ClassTarget(), methodName, std::move(args), engine::HostAccess::Call);
}

engine::HostValue SdkAgent::Get(std::string_view fieldName) {
  if (!androidAgent()) return {};
  return Native(engine::HostTarget::Of(linked), fieldName, {}, engine::HostAccess::GetField);
}

void SdkAgent::Set(std::string_view fieldName, engine::HostValue value) {
  if (!androidAgent()) return;
  // The new value travels as the single argument, and the access kind marks the name as a field.
  Native(engine::HostTarget::Of(linked), fieldName, {std::move(value)}, engine::HostAccess::SetField);
}

engine::HostValue SdkAgent::GetStatic(std::string_view fieldName) {
  if (!androidAgent()) return {};
  return Native(ClassTarget(), fieldName, {}, engine::HostAccess::GetField);
}

void SdkAgent::SetStatic(std::string_view fieldName, engine::HostValue value) {
  if (!androidAgent()) return;
  Native(ClassTarget(), fieldName, {std::move(value)}, engine::HostAccess::SetField);
}

void SdkAgent::InvokeSdkMethod(std::string_view methodName, const std::string& arg) {
  // The lookup is virtual, so handlers added by a derived agent are found too.
  if (!ReceiveHostMessage(methodName, arg)) {
    engine::LogError("Method not found : {} in {}", methodName, ClassName());
  }
}

bool SdkAgent::ReceiveHostMessage(std::string_view message, const std::string& text) {
  // False tells the caller that nobody handled the message; overrides fall back to this one for
  // names they do not know.
  if (message != "recvSdkInitSuccess") return false;
  recvSdkInitSuccess(text);
  return true;
}

}  // namespace sdk
