/*
 * Holds the process-wide table behind the templates of EventSystem, which reduce a handler to a
 * type index and an untyped pointer before calling in here. The signature checks in these
 * functions are what make the cast back in Broadcast valid. An entry lives while it has handlers
 * and goes with its last one, which frees the event to take another signature.
 */
#include "sdk/accounts/event_system.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace sdk::accounts {
// While this is null, a main-thread broadcast to an event with handlers throws LoomException;
// direct broadcasts do not need it.
std::shared_ptr<ILoom> EventSystem::loom;

// A removed entry is dropped from the table and freed.
std::map<uint32_t, std::unique_ptr<EventSystem::Entry>>& EventSystem::mEventTable() {
  static std::map<uint32_t, std::unique_ptr<Entry>> table;
  return table;
}

EventSystem::Entry& EventSystem::AddEntry(uint32_t key, std::type_index type, const std::string& typeName) {
  std::unique_ptr<Entry>& entry = mEventTable()[key];
  if (!entry) entry = std::make_unique<Entry>();
  // The type is compared before it is overwritten, so a refused listener leaves the entry as it
  // was.
  if (!entry->handlers.empty() && entry->type != type) {
    throw ListenerException(
        fmt::format("Attempting to add listener with inconsistent signature for event type {0}. Current "
                    "listeners have type "
                    "{1} and listener being added has type {2}",
                    key, entry->typeName, typeName));
  }
  entry->type = type;
  entry->typeName = typeName;
  return *entry;
}

void EventSystem::RemoveEntry(uint32_t key, std::type_index type, const std::string& typeName,
                              const void* handler) {
  const auto found = mEventTable().find(key);
  if (found == mEventTable().end()) {
    throw ListenerException(fmt::format(
        "Attempting to remove listener for type \"{0}\" but Messenger doesn't know about this event type.",
        key));
  }
  Entry& entry = *found->second;
  if (entry.handlers.empty()) {
    throw ListenerException(fmt::format(
        "Attempting to remove listener with for event type \"{0}\" but current listener is null.", key));
  }
  if (entry.type != type) {
    throw ListenerException(
        fmt::format("Attempting to remove listener with inconsistent signature for event type {0}. Current "
                    "listeners have "
                    "type {1} and listener being removed has type {2}",
                    key, entry.typeName, typeName));
  }
  // The search runs from the back, so a handler added twice loses its latest registration: A, B, A
  // becomes A, B. A handler that is not in the list is ignored without an error.
  const auto last = std::find_if(entry.handlers.rbegin(), entry.handlers.rend(),
                                 [&](const std::shared_ptr<const void>& h) { return h.get() == handler; });
  // A reverse iterator's base() lies one element further on, hence the step before converting.
  if (last != entry.handlers.rend()) entry.handlers.erase(std::next(last).base());
  if (entry.handlers.empty()) mEventTable().erase(found);
}

// The result points into the table and is outdated by the next change to the entry; Broadcast
// copies the list before calling anyone, so handlers may add or remove listeners.
const std::vector<std::shared_ptr<const void>>* EventSystem::Handlers(uint32_t key, std::type_index type) {
  const auto found = mEventTable().find(key);
  if (found == mEventTable().end()) return nullptr;
  if (found->second->handlers.empty() || found->second->type != type) {
    throw BroadcastException(fmt::format(
        "Broadcasting message \"{0}\" but listeners have a different signature than the broadcaster.", key));
  }
  return &found->second->handlers;
}

void EventSystem::Clear() { mEventTable().clear(); }

}  // namespace sdk::accounts
