/*
 * Holds the one host and the queue of its answers. Send may be called from any thread and queues
 * an answer with a due time and the current frame. In the Input stage HostDelivery calls
 * DeliverAnswers, which takes out the answers that are ready, looks up each scene object by its
 * path and offers the message to the object's components. Get builds the desktop host on first use
 * unless Install has set another. The queue and the host have separate locks, so a host may send
 * while it is being built.
 */
#include "engine/host/host.h"

#include <deque>
#include <mutex>

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/host/desktop_host.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

struct Pending {
  HostAnswer answer;
  double due;     // Unscaled seconds.
  int sentFrame;  // Answers wait at least for the next frame.
  bool keepUntilReceived;
};

struct Bridge {
  std::mutex lock;  // Answers are sent from the host's threads too.
  std::deque<Pending> pending;
  std::mutex hostLock;  // The name-resolution worker may be the first to ask for the host.
  std::unique_ptr<Host> host;
};

Bridge& TheBridge() {
  static Bridge bridge;
  return bridge;
}

// The object at a path of names from a root down, such as "AgentHub/EmptyAccountAgent_0".
SceneObject* FindByPath(std::string_view path) {
  SceneObject* found = nullptr;
  // Each turn cuts one name off the front: "AgentHub/X" finds the root "AgentHub", then its child
  // "X". The first object of a name is taken without going back, so a second root of the same name
  // is not searched. An empty path finds nothing.
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    SceneObject* next = nullptr;
    const auto named = [&](const Transform* each) { return each->Object().name == name; };
    if (!found) {
      const auto root = std::ranges::find_if(Scenes::Roots(), named);
      if (root != Scenes::Roots().end()) next = &(*root)->Object();
    } else {
      const auto& children = found->GetTransform().Children();
      const auto child = std::ranges::find_if(children, named);
      if (child != children.end()) next = &(*child)->Object();
    }
    if (!next) return nullptr;
    found = next;
  }
  return found;
}

void Deliver(const HostAnswer& answer, SceneObject* object) {
  if (!object) {
    LogInfo("The host sent \"{}\" to \"{}\", which does not exist", answer.message, answer.path);
    return;
  }
  // Components are asked in turn until one answers true; one that answers false passes the message
  // on to the next.
  for (const auto& component : object->Components()) {
    auto* receiver = dynamic_cast<HostReceiver*>(component.get());
    if (receiver && receiver->ReceiveHostMessage(answer.message, answer.text)) return;
  }
  LogWarning("\"{}\" takes no host message \"{}\"", answer.path, answer.message);
}

class HostDelivery final : public System {
 public:
  void Run(Stage stage) override {
    if (stage == Stage::Input) Host::DeliverAnswers();
  }
  void Stop() override {
    // Even answers marked to be kept are dropped here, while the host itself stays installed.
    const std::scoped_lock locked(TheBridge().lock);
    TheBridge().pending.clear();
  }
};

ENGINE_SYSTEM(HostDelivery, 5);

}  // namespace

std::string HostText(const HostValue& value) {
  const std::string* text = std::get_if<std::string>(&value);
  return text ? *text : std::string();
}

// Does not convert: the whole number 1 answers false here, though HostInteger answers 1 for a true
// flag.
bool HostFlag(const HostValue& value) {
  const bool* flag = std::get_if<bool>(&value);
  return flag && *flag;
}

// A double or a text answers 0, even 3.0 or "3".
int64_t HostInteger(const HostValue& value) {
  if (const int64_t* number = std::get_if<int64_t>(&value)) return *number;
  if (const bool* flag = std::get_if<bool>(&value)) return *flag;
  return 0;
}

HostObject HostObjectOf(const HostValue& value) {
  const HostObject* object = std::get_if<HostObject>(&value);
  return object ? *object : HostObject{};
}

Host& Host::Get() {
  Bridge& bridge = TheBridge();
  // Held while the host is built, so that two threads asking at once get the same one. The mutex
  // is not recursive: a host's constructor must not call Get.
  const std::scoped_lock locked(bridge.hostLock);
  if (!bridge.host) {
    bridge.host = std::make_unique<DesktopHost>(
        DesktopHostSettings::OfDistribution(Application::Config().streamingAssetsDir));
  }
  return *bridge.host;
}

void Host::Install(std::unique_ptr<Host> host) {
  Bridge& bridge = TheBridge();
  const std::scoped_lock locked(bridge.hostLock);
  // This destroys the previous host, so a reference from an earlier Get must not be used
  // afterwards. After installing null, the next Get builds the desktop host.
  bridge.host = std::move(host);
}

void Host::Send(HostAnswer answer, float delaySeconds, bool keepUntilReceived) {
  Bridge& bridge = TheBridge();
  // The clock is the main thread's; a frame's worth of staleness does not matter here.
  const Pending pending{std::move(answer), Clock::UnscaledTime() + double(delaySeconds), Clock::FrameCount(),
                        keepUntilReceived};
  const std::scoped_lock locked(bridge.lock);
  bridge.pending.push_back(pending);
}

void Host::DeliverAnswers() {
  Bridge& bridge = TheBridge();
  std::vector<Pending> due;
  {
    // Covers only the sorting out. Receivers run after it is released, because one that calls Send
    // takes this same lock and would deadlock.
    const std::scoped_lock locked(bridge.lock);
    const double now = Clock::UnscaledTime();
    const int frame = Clock::FrameCount();
    for (auto each = bridge.pending.begin(); each != bridge.pending.end();) {
      // Both conditions must hold: an answer sent without delay in frame 10 waits for frame 11, so
      // a receiver's reply never joins the pass that caused it. An answer still delayed stays in
      // place and lets later ones overtake it.
      if (each->sentFrame < frame && each->due <= now) {
        due.push_back(std::move(*each));
        each = bridge.pending.erase(each);
      } else {
        ++each;
      }
    }
  }
  std::vector<Pending> kept;
  for (Pending& each : due) {
    SceneObject* object = FindByPath(each.answer.path);
    // The object is looked up at delivery, so it may have been made since the sending. A kept
    // answer retains its old frame and due time, and is therefore tried again on the next pass.
    if (!object && each.keepUntilReceived) {
      kept.push_back(std::move(each));
      continue;
    }
    Guarded("a host message", [&] { Deliver(each.answer, object); });
  }
  if (kept.empty()) return;
  // Ahead of what came later, so that the order sent holds.
  const std::scoped_lock locked(bridge.lock);
  bridge.pending.insert(bridge.pending.begin(), std::make_move_iterator(kept.begin()),
                        std::make_move_iterator(kept.end()));
}

}  // namespace engine
