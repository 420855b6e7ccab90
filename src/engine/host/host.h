// The bridge to the phone's host application and the native channel agents that it embeds. The game calls
// methods by name on host classes and objects; the host answers later with named messages, each carrying one
// text, addressed to a scene object by its path. On the desktop a stand-in of our own plays the host
// (desktop_host.h), so that every call really goes somewhere and tests can script the answers.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// A handle to an object of the host. The default one is none.
struct HostObject {
  uint32_t id = 0;

  explicit operator bool() const { return id != 0; }
  bool operator==(const HostObject&) const = default;
};

// What travels across the bridge: nothing, a flag, a whole number, a number, a text, an object, or a list of
// texts handed over as one argument.
using HostValue =
    std::variant<std::monostate, bool, int64_t, double, std::string, HostObject, std::vector<std::string>>;

// The receiver of a call: an object's instance members, or, without one, the static members of a class.
struct HostTarget {
  HostObject object{};
  std::string className{};

  static HostTarget Of(HostObject object) { return {.object = object}; }
  static HostTarget Class(std::string name) { return {.className = std::move(name)}; }
};

enum class HostAccess { Call, GetField, SetField };

// One call as the host received it, for tests and logs.
struct HostCall {
  HostTarget target;
  std::string method;
  std::vector<HostValue> args;
  HostAccess access = HostAccess::Call;
};

// An answer of the host: the message `message` with `text`, sent to the scene object at `path` ("AgentHub",
// "AgentHub/AndroidAccountAgent_0").
struct HostAnswer {
  std::string path;
  std::string message;
  std::string text;
};

// The class of the host's application, whose static field "currentActivity" is the activity.
inline constexpr std::string_view kHostPlayerClass = "engine.host.HostPlayer";

// Answers texts, flags and numbers as the values they hold, and their type's default otherwise.
std::string HostText(const HostValue& value);
bool HostFlag(const HostValue& value);
int64_t HostInteger(const HostValue& value);
HostObject HostObjectOf(const HostValue& value);

class Host {
 public:
  virtual ~Host() = default;

  // The installed host, which is the desktop stand-in unless something else was installed.
  static Host& Get();
  // Replaces the installed host; for tests and for a platform that has a real one.
  static void Install(std::unique_ptr<Host> host);

  // Calls a method, or reads or writes a field (the one argument is the value), on the target. Throws
  // HostError when the host has no such class or member: callers that must not fail catch it.
  virtual HostValue Call(const HostTarget& target, std::string_view method, std::vector<HostValue> args,
                         HostAccess access = HostAccess::Call) = 0;
  // The object is no longer used by the game.
  virtual void Release(HostObject) {}

  // A thread other than the main one must be attached before it calls the host. Attach answers whether it
  // attached, so that the caller knows to detach again.
  virtual bool AttachCurrentThread() { return false; }
  virtual void DetachCurrentThread() {}

  // From any thread. Delivered on the main thread at the start of a later frame, in the order sent, to the
  // first HostReceiver of the object at the path; with a delay, no sooner than that many seconds of
  // unscaled time from now. One sent to an object that does not exist is dropped, unless it is kept until
  // that object is there, as the host's word to a hub that the game makes later.
  static void Send(HostAnswer answer, float delaySeconds = 0, bool keepUntilReceived = false);
  // For tests that drive the delivery themselves; the frame loop calls it.
  static void DeliverAnswers();
};

class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The host has no class of that name: an SDK that this build lacks.
class HostClassMissing : public HostError {
 public:
  explicit HostClassMissing(std::string_view className)
      : HostError(std::string("no class ") + std::string(className)) {}
};

// A component that takes the host's messages for its object. Answers false for a message it does not know.
class HostReceiver {
 public:
  virtual ~HostReceiver() = default;
  virtual bool ReceiveHostMessage(std::string_view message, const std::string& text) = 0;
};

}  // namespace engine
