/*
 * Ends objects in two stages, so that a Ref learns of the end at once while the memory lasts until
 * the frame is over. Objects rest in a Graveyard while Refs hold them, then become spares or move
 * to the doomed list, which FreeEndedObjects empties.
 */
#include "engine/core/ref.h"

#include <atomic>

#include "engine/core/event.h"

namespace engine {
namespace {

// Both outlive the statics that may use them on the way out.
std::vector<Graveyard*>& Graveyards() {
  static auto* all = new std::vector<Graveyard*>;
  return *all;
}

std::vector<std::unique_ptr<Referable>>& Doomed() {
  static auto* doomed = new std::vector<std::unique_ptr<Referable>>;
  return *doomed;
}

}  // namespace

void ThrowNullReference() { throw NullReference(); }

ListenerId NextListenerId() {
  static std::atomic<uint32_t> last{0};
  // fetch_add answers the old value, so ids start at 1.
  return ListenerId{last.fetch_add(1, std::memory_order_relaxed) + 1};
}

Referable::~Referable() {
  if (!slot) return;
  // Refs that remain now read null through the slot, and the last of them deletes it.
  slot->object = nullptr;
  if (--slot->count == 0) delete slot;
}

// The count of 1 is the object's own share, which its destructor gives back.
RefSlot* Referable::CreateSlot() const { return slot = new RefSlot{const_cast<Referable*>(this), 1}; }

void FreeBetweenFrames(std::unique_ptr<Referable> object) { Doomed().push_back(std::move(object)); }

Graveyard::Graveyard() { Graveyards().push_back(this); }

Graveyard::~Graveyard() {
  Clear();
  std::erase(Graveyards(), this);
}

void Graveyard::Add(std::unique_ptr<Referable> ended) { resting.push_back(std::move(ended)); }

size_t Graveyard::Size() const { return resting.size(); }

void Graveyard::KeepSpares(size_t most, void (*forget)(Referable&)) {
  mostSpares = most;
  forgetSpare = forget;
  spares.reserve(most);
}

std::unique_ptr<Referable> Graveyard::TakeSpare() {
  if (spares.empty()) return nullptr;
  std::unique_ptr<Referable> spare = std::move(spares.back());
  spares.pop_back();
  return spare;
}

void Graveyard::Clear() {
  for (auto& ended : resting) {
    // The memory outlives this call, so Refs must be cut here and not left to the destructor.
    ended->ExpireRefs();
    FreeBetweenFrames(std::move(ended));
  }
  resting.clear();
  for (auto& spare : spares) FreeBetweenFrames(std::move(spare));
  spares.clear();
}

// Most of what rests is still held, and asking each waits on memory: those a few places ahead are asked for
// early.
void Graveyard::ReleaseUnheld() {
  constexpr size_t kFetchAhead = 4;
  for (size_t i = 0; i < resting.size(); ++i) {
    if (i + kFetchAhead < resting.size()) __builtin_prefetch(resting[i + kFetchAhead].get());
    if (resting[i]->HasRefs()) continue;
    // The limit is 0 until KeepSpares sets it together with `forgetSpare`, so the function is not
    // called before then.
    if (spares.size() < mostSpares) {
      forgetSpare(*resting[i]);
      spares.push_back(std::move(resting[i]));
    } else {
      FreeBetweenFrames(std::move(resting[i]));
    }
  }
  // Moving out left null pointers behind; removing them in one go keeps the loop's indices valid.
  std::erase(resting, nullptr);
}

void FreeEndedObjects() {
  // Comes first, so that what the graveyards let go is freed in this same call.
  for (Graveyard* graveyard : Graveyards()) graveyard->ReleaseUnheld();
  // A destructor may doom more.
  for (size_t i = 0; i < Doomed().size(); ++i) Doomed()[i].reset();
  Doomed().clear();
}

}  // namespace engine
