// Handles that are safe to keep to things that end. A Ref points at a counted slot and the slot points at
// the object, so ending the object is one store that every Ref sees. Nothing here is thread-safe.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class Referable;

// Thrown by a read through an empty Ref. The frame loop catches and logs it; it is never control flow.
class NullReference : public std::logic_error {
 public:
  NullReference() : std::logic_error("null reference") {}
};

[[noreturn]] void ThrowNullReference();

struct RefSlot {
  Referable* object;
  uint32_t count;  // The Refs, plus one for the object while it exists.
};

// The base of everything a Ref can point at. A copy is a new identity: no Ref points at it yet.
class Referable {
 public:
  Referable() = default;
  Referable(const Referable&) {}
  Referable& operator=(const Referable&) { return *this; }
  virtual ~Referable();

  bool HasRefs() const { return slot && slot->count > 1; }
  bool IsExpired() const { return slot && !slot->object; }

  // Makes every Ref, present and future, test false, while the memory stays good until it is freed.
  void ExpireRefs() { Slot()->object = nullptr; }

 private:
  friend class AnyRef;
  template <class T>
  friend T& MakeAgainInPlace(T& object);
  RefSlot* Slot() const { return slot ? slot : CreateSlot(); }
  RefSlot* CreateSlot() const;

  mutable RefSlot* slot = nullptr;
};

// A Ref whose type is forgotten: enough to ask whether the object is still there.
class AnyRef {
 public:
  AnyRef() = default;
  explicit AnyRef(const Referable* object) : slot(object ? object->Slot() : nullptr) { Retain(); }
  AnyRef(const AnyRef& other) : slot(other.slot) { Retain(); }
  // Plain pointer moves, since every file builds these: std::exchange and std::swap cost each a template.
  AnyRef(AnyRef&& other) noexcept : slot(other.slot) { other.slot = nullptr; }
  AnyRef& operator=(AnyRef other) noexcept {
    RefSlot* const mine = slot;
    slot = other.slot;
    other.slot = mine;
    return *this;
  }
  ~AnyRef() {
    if (slot && --slot->count == 0) delete slot;
  }

  explicit operator bool() const { return slot && slot->object; }
  Referable* Target() const { return slot ? slot->object : nullptr; }

  // True when it was set to an object that has gone since; false when it never had one.
  bool IsExpired() const { return slot && !slot->object; }

  // The same for all Refs to one object, also after its end. For hashing, never for ordering.
  const void* Identity() const { return slot; }

 private:
  void Retain() {
    if (slot) ++slot->count;
  }

  RefSlot* slot = nullptr;
};

// What a member, a stored callback or a coroutine keeps in place of a pointer. T may be incomplete until
// the Ref is read, and may be an interface that a Referable implements.
template <class T>
class Ref : public AnyRef {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : AnyRef(AsReferable(object)) {}
  template <class U>
    requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>)
  Ref(const Ref<U>& other) : AnyRef(other) {}

  // Null when empty.
  T* Get() const {
    if constexpr (std::is_base_of_v<Referable, T>) {
      return static_cast<T*>(Target());
    } else {
      return dynamic_cast<T*>(Target());
    }
  }
  operator T*() const { return Get(); }
  explicit operator bool() const { return Target() != nullptr; }

  T& operator*() const { return *operator->(); }
  T* operator->() const {
    if (!Target()) ThrowNullReference();
    return Get();
  }

  // Null when empty or not a U.
  template <class U>
  U* As() const {
    return dynamic_cast<U*>(Target());
  }

  // Two Refs are equal when they were set to the same object, even if it has gone.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return Identity() == other.Identity();
  }
  template <class U>
  bool operator==(U* other) const {
    return Get() == other;
  }
  bool operator==(std::nullptr_t) const { return !Target(); }

 private:
  static const Referable* AsReferable(T* object) {
    if constexpr (std::is_base_of_v<Referable, T>) {
      return object;
    } else {
      return dynamic_cast<const Referable*>(object);
    }
  }
};

// Ends `object` and makes a new T in its storage, which keeps the slot, so that the next Ref to it allocates
// nothing. Only for an object of type T itself that no Ref holds: a Ref to the old one would find the new.
// A T with a `Kept` gives what its `Keep()` takes out of the old one to the new one's constructor, so that
// the new one has the room of the old one's parts.
template <class T>
T& MakeAgainInPlace(T& object) {
  if constexpr (!std::is_final_v<T>) {
    if (typeid(object) != typeid(T)) throw std::logic_error("an object is made again as a class it is not");
  }
  RefSlot* slot = nullptr;
  if constexpr (std::is_base_of_v<Referable, T>) {
    if (object.HasRefs()) throw std::logic_error("an object that a Ref holds is made again");
    slot = std::exchange(object.slot, nullptr);
  }
  T* made = nullptr;
  if constexpr (requires { typename T::Kept; }) {
    typename T::Kept kept = object.Keep();
    std::destroy_at(&object);
    made = std::construct_at(&object, std::move(kept));
  } else {
    std::destroy_at(&object);
    made = std::construct_at(&object);
  }
  if constexpr (std::is_base_of_v<Referable, T>) {
    made->slot = slot;
    if (slot) slot->object = made;
  }
  return *made;
}

// For a pointer that must be there: throws NullReference where `*pointer` would crash.
template <class Pointer>
decltype(auto) Deref(const Pointer& pointer) {
  if (!pointer) ThrowNullReference();
  return *pointer;
}

// Keeps the memory until the frame has ended, so that `this` and references up the stack stay good.
void FreeBetweenFrames(std::unique_ptr<Referable> object);

// Owns things that have ended but must stay readable, such as a dead shooter whose bullet is in flight.
// Each is freed between frames once its last Ref has gone.
class Graveyard {
 public:
  Graveyard();
  Graveyard(const Graveyard&) = delete;
  Graveyard& operator=(const Graveyard&) = delete;
  ~Graveyard();

  void Add(std::unique_ptr<Referable> ended);

  // Keeps up to `most` of those that no Ref holds any more, to be taken again, in place of freeing them. Each
  // is first handed to `forget`, at the time it would have been freed, to let go of what it holds.
  void KeepSpares(size_t most, void (*forget)(Referable&));
  // One kept, or null.
  std::unique_ptr<Referable> TakeSpare();

  // Gives up everything, held or not, which cuts cycles. The remaining Refs test false at once.
  void Clear();

  size_t Size() const;

 private:
  friend void FreeEndedObjects();
  void ReleaseUnheld();

  std::vector<std::unique_ptr<Referable>> resting;
  std::vector<std::unique_ptr<Referable>> spares;
  size_t mostSpares = 0;
  void (*forgetSpare)(Referable&) = nullptr;
};

// The frame loop calls this when nothing is on the stack.
void FreeEndedObjects();

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
  size_t operator()(const engine::Ref<T>& ref) const { return std::hash<const void*>()(ref.Identity()); }
};
