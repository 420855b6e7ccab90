/*
 * Queues scene loads and destructions as they are asked for and does the work later, in
 * CarryOutLoad and CarryOutDestruction. The state sits in the variables below; transforms add and
 * remove themselves in the list of roots through MutableRoots. Find, FindWithTag and the component
 * searches all walk those roots through Search. A load resolves its asset, unloads the old scene,
 * then copies in the new one, while Reset drops everything, kept objects included.
 */
#include "engine/scene/scenes.h"

#include "engine/assets/assets.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/scene/template.h"

namespace engine {
namespace {

// One of the two references is set when it is queued. An entry with both empty has been carried
// out and waits to be erased.
struct Destruction {
  Ref<SceneObject> object;
  Ref<Component> component;
  float time = 0;
};

std::vector<Transform*> roots;
std::vector<Destruction> destructions;
std::optional<std::string> requested;
std::string current;
int generation = 0;

// At clock time 12 a delay of 3 gives 15. A delay of zero or less gives 0, so the next pass takes
// it.
float DueTime(float delay) { return delay > 0 ? Clock::Time() + delay : 0; }

}  // namespace

void Destroy(SceneObject* object, float delay) {
  if (object) destructions.push_back({.object = object, .time = DueTime(delay)});
}

void Destroy(Component* component, float delay) {
  if (component) destructions.push_back({.component = component, .time = DueTime(delay)});
}

void Scenes::Load(std::string name) { requested = std::move(name); }
bool Scenes::IsLoading() { return requested.has_value(); }
const std::string& Scenes::Current() { return current; }
int Scenes::Generation() { return generation; }
std::vector<Transform*>& Scenes::MutableRoots() { return roots; }

Event<const std::string&>& Scenes::OnUnloaded() {
  // Made on first use, so code that subscribes during static initialisation finds it ready.
  static Event<const std::string&> event;
  return event;
}

Event<const std::string&>& Scenes::OnLoaded() {
  static Event<const std::string&> event;
  return event;
}

void Scenes::KeepAcrossLoads(SceneObject& object) {
  object.transform->SetParent(nullptr);
  // Set after SetParent, which overwrites this flag when it detaches the object.
  object.keptAcrossLoads = true;
}

void Scenes::ReturnToScene(SceneObject& object) { object.keptAcrossLoads = false; }

SceneObject* Scenes::Find(std::string_view name) {
  return Search(false, [&](const SceneObject& each) { return each.name == name; });
}

SceneObject* Scenes::FindWithTag(std::string_view tag) {
  return Search(false, [&](const SceneObject& each) { return each.tag == tag; });
}

SceneObject* Scenes::Search(bool includeInactive, SceneObject::Test test) {
  const SceneObject* last = nullptr;
  // The test only answers yes or no, so each object is noted before it is tested; when the search
  // stops, the last one noted is the match.
  const auto remembering = [&](const SceneObject& each) { return test(*(last = &each)); };
  for (const Transform* root : roots) {
    const SceneObject& object = root->Object();
    if ((includeInactive || object.active) && object.SearchDown(includeInactive, remembering)) {
      return const_cast<SceneObject*>(last);
    }
  }
  return nullptr;
}

void Scenes::CarryOutLoad() {
  if (!requested) return;
  // Taken out before the work starts, so a Load called from a hook or handler below stays queued
  // instead of being wiped.
  const std::string name = *std::exchange(requested, std::nullopt);
  const auto* scene = Assets::Load<Template>("Scenes/" + name + ".scene");
  // Checked before anything is unloaded: a failed load drops the request but leaves the present
  // scene running.
  if (!scene) return LogError("the scene '{}' cannot be loaded", name);

  if (!current.empty()) {
    Unload(/*includingKept=*/false);
    // Handlers still get the old name here, since current changes only afterwards.
    Guarded("unloading a scene", [] { OnUnloaded()(current); });
  }
  current = name;
  Clock::state.levelLoadTime = Clock::state.time;

  // Copied as one tree under an inactive holder, so that references between its roots hold.
  SceneObject& holder = SceneObject::Create("Loading");
  holder.SetActive(false);
  // A copy of the list, because the holder is destroyed before the last loop needs the pointers.
  const std::vector<Transform*> newRoots =
      Instantiate(*scene, {.parent = holder.transform}).transform->Children();
  for (Transform* root : newRoots) root->Object().BecomeSceneRoot();
  DestroyImmediately(&holder);
  for (Transform* root : newRoots) root->Object().RunActivationHooks();
  Guarded("loading a scene", [] { OnLoaded()(current); });
}

void Scenes::Unload(bool includingKept) {
  const auto isLeaving = [&](const Transform* root) {
    return !root->Parent() && !root->IsExpired() && (includingKept || !root->Object().keptAcrossLoads);
  };
  // All hooks run before anything goes; again if they made new objects.
  while (std::ranges::any_of(roots, isLeaving)) {
    std::vector<Transform*> leaving;
    // Hooks can add or remove roots, so the loop walks a copy and isLeaving is asked again for
    // each.
    for (Transform* root : std::vector(roots)) {
      if (!isLeaving(root)) continue;
      leaving.push_back(root);
      root->Object().EndComponents();
    }
    for (Transform* root : leaving) {
      if (!root->IsExpired()) root->Object().Release();
    }
    std::erase_if(roots, [](const Transform* root) { return root->IsExpired(); });
  }
  ++generation;
}

void Scenes::CarryOutDestruction() {
  // By index: a destruction hook may ask for more.
  for (size_t i = 0; i < destructions.size(); ++i) {
    if (destructions[i].time > Clock::Time()) continue;
    // Taken out by value first: a hook that queues another destruction can make the vector move
    // its elements, and a reference into it would dangle.
    const Destruction due = std::exchange(destructions[i], {});
    DestroyImmediately(due.object.Get());
    DestroyImmediately(due.component.Get());
  }
  std::erase_if(destructions, [](const Destruction& each) { return !each.object && !each.component; });
}

void Scenes::Reset() {
  Unload(/*includingKept=*/true);
  // Cleared after the unload, whose hooks may have queued more.
  destructions.clear();
  requested.reset();
  current.clear();
}

}  // namespace engine
