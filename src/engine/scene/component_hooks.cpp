#include "engine/scene/component_hooks.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

// A component that leaves is nulled, so that a pass can go on; the list is tidied before the next.
struct HookList {
  struct Entry {
    Component* component;
    int order;
  };

  std::vector<Entry> entries;
  bool untidy = false;
};

std::array<HookList, 3> lists;
std::vector<Ref<Component>> waitingToStart;

}  // namespace

void ComponentHooks::Add(Component& component) {
  if (component.started) return Enlist(component);
  waitingToStart.push_back(&component);
}

void ComponentHooks::Remove(Component& component) {
  for (int hook = 0; hook < Component::kHookCount; ++hook) Delist(component, hook);
}

void ComponentHooks::RemoveForGood(Component& component, int hook) {
  component.lacksHook[hook] = true;
  Delist(component, hook);
}

void ComponentHooks::Enlist(Component& component) {
  for (int hook = 0; hook < Component::kHookCount; ++hook) {
    if (component.lacksHook[hook] || component.placeInHookList[hook] >= 0) continue;
    HookList& list = lists[hook];
    component.placeInHookList[hook] = static_cast<int>(list.entries.size());
    list.entries.push_back({&component, component.HookOrder()});
    list.untidy = true;
  }
}

void ComponentHooks::Delist(Component& component, int hook) {
  const int place = std::exchange(component.placeInHookList[hook], -1);
  if (place < 0) return;
  lists[hook].entries[place].component = nullptr;
  lists[hook].untidy = true;
}

void ComponentHooks::Tidy(int hook) {
  if (!std::exchange(lists[hook].untidy, false)) return;
  auto& entries = lists[hook].entries;
  const auto gone = [](const HookList::Entry& entry) { return !entry.component; };
  const auto firstGone = std::ranges::find_if(entries, gone);
  // The components before the first entry that moves keep their places, and are not told them again: each
  // telling reaches a component of its own, and the lists hold thousands.
  auto firstMoved = static_cast<size_t>(firstGone - entries.begin());
  entries.erase(std::remove_if(firstGone, entries.end(), gone), entries.end());
  // An insertion sort: it is stable, allocates nothing, and the list is nearly sorted.
  for (size_t i = 1; i < entries.size(); ++i) {
    size_t j = i;
    for (; j > 0 && entries[j].order < entries[j - 1].order; --j) std::swap(entries[j], entries[j - 1]);
    if (j < i) firstMoved = std::min(firstMoved, j);
  }
  for (size_t i = firstMoved; i < entries.size(); ++i)
    entries[i].component->placeInHookList[hook] = static_cast<int>(i);
}

void ComponentHooks::RunStarts() {
  // A start hook may enable more, which start in the same pass.
  for (size_t i = 0; i < waitingToStart.size(); ++i) {
    Component* component = waitingToStart[i];
    if (!component || !component->running || std::exchange(component->started, true)) continue;
    Enlist(*component);
    Call(*component, &Component::OnStart);
  }
  waitingToStart.clear();
}

void ComponentHooks::Run(int hook, void (Component::*function)()) {
  RunStarts();
  Tidy(hook);
  const auto& entries = lists[hook].entries;
  for (size_t i = 0, count = entries.size(); i < count; ++i) {
    if (Component* component = entries[i].component) Call(*component, function);
  }
}

void ComponentHooks::Call(Component& component, void (Component::*hook)()) {
  try {
    (component.*hook)();
  } catch (...) {
    LogException(fmt::format("{} on '{}'", component.TypeName(), component.Name()));
  }
}

}  // namespace engine
