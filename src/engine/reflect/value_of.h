// Builds the ValueInfo of each C++ type that a field may have.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/clock.h"
#include "engine/core/files.h"
#include "engine/core/grid.h"
#include "engine/core/maths.h"
#include "engine/core/ordered_map.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_info.h"

namespace engine {
namespace value_of {

// Declared ahead because kValueOf and Make need each other: a container's info points to kValueOf
// of its element, which runs Make again until it reaches a type without parts.
template <class T>
consteval ValueInfo Make();

}  // namespace value_of

// As an inline variable it has one address per type in the whole program, so the element and key
// pointers stay valid for good. The info of std::map<int, std::vector<float>> points to those of
// int and of the vector, and the vector's to that of float.
template <class T>
inline constexpr ValueInfo kValueOf = value_of::Make<T>();

namespace value_of {

template <class T, template <class...> class Template>
inline constexpr bool kIs = false;
template <template <class...> class Template, class... Args>
inline constexpr bool kIs<Template<Args...>, Template> = true;

// Separate from kIs because std::array takes a number as its second argument, which a template of
// types alone cannot match.
template <class T>
inline constexpr bool kIsArray = false;
template <class T, size_t N>
inline constexpr bool kIsArray<std::array<T, N>> = true;

template <class T, class... Choices>
inline constexpr bool kIsAny = (std::is_same_v<T, Choices> || ...);

// The cast is unchecked: the address must be that of a T, the same type for which the ValueInfo
// was made.
template <class T>
T& As(void* value) {
  return *static_cast<T*>(value);
}
template <class T>
const T& As(const void* value) {
  return *static_cast<const T*>(value);
}

template <class T>
consteval void DescribeElements(ValueInfo& info) {
  using Element = typename T::value_type;
  info.kind = ValueKind::List;
  info.element = &kValueOf<Element>;
  // These lambdas capture nothing, since T is fixed when the info is made. That lets a
  // compile-time constant hold them.
  info.count = [](const void* list) -> size_t { return As<T>(list).size(); };
  info.forEach = [](const void* list, ValueInfo::Visit visit) {
    for (const Element& element : As<T>(list)) visit(nullptr, &element);
  };
  if constexpr (kIsArray<T> || kIs<T, Grid>) {
    // The number of elements is fixed here, so one is filled where it lies and `clear` is not set.
    // The index is not checked: an array of 4 takes 0 to 3.
    info.add = [](void* list, size_t index, ValueInfo::Fill fill) {
      fill(nullptr, As<T>(list).begin() + index);
    };
  } else {
    info.clear = [](void* list) { As<T>(list).clear(); };
    // The index is ignored and elements go in by order of the calls. Each is filled before it is
    // inserted, because a set must see the finished value to place it.
    info.add = [](void* list, size_t, ValueInfo::Fill fill) {
      Element element{};
      fill(nullptr, &element);
      if constexpr (kIs<T, OrderedSet>) {
        As<T>(list).insert(std::move(element));
      } else {
        As<T>(list).push_back(std::move(element));
      }
    };
  }
}

template <class T>
consteval void DescribeMap(ValueInfo& info) {
  info.kind = ValueKind::Map;
  info.key = &kValueOf<typename T::key_type>;
  info.element = &kValueOf<typename T::mapped_type>;
  info.count = [](const void* map) -> size_t { return As<T>(map).size(); };
  info.forEach = [](const void* map, ValueInfo::Visit visit) {
    for (const auto& entry : As<T>(map)) visit(&entry.first, &entry.second);
  };
  info.clear = [](void* map) { As<T>(map).clear(); };
  // Key and value are both complete before the map is touched. In a std::map a repeated key keeps
  // its last value: adding (a, 1) and then (a, 2) leaves 2.
  info.add = [](void* map, size_t, ValueInfo::Fill fill) {
    typename T::key_type key{};
    typename T::mapped_type element{};
    fill(&key, &element);
    As<T>(map).insert_or_assign(key, std::move(element));
  };
}

template <class T>
consteval void DescribePair(ValueInfo& info) {
  // Both halves exist at all times, so neither `count` nor `clear` is set, and `add` overwrites
  // them in place.
  info.kind = ValueKind::Pair;
  info.key = &kValueOf<typename T::first_type>;
  info.element = &kValueOf<typename T::second_type>;
  info.forEach = [](const void* pair, ValueInfo::Visit visit) {
    visit(&As<T>(pair).first, &As<T>(pair).second);
  };
  info.add = [](void* pair, size_t, ValueInfo::Fill fill) { fill(&As<T>(pair).first, &As<T>(pair).second); };
}

template <class T>
consteval void DescribeOptional(ValueInfo& info) {
  info.kind = ValueKind::Optional;
  info.element = &kValueOf<typename T::value_type>;
  // The bool becomes 0 or 1, so an optional reads like a list of at most one element.
  info.count = [](const void* optional) -> size_t { return As<T>(optional).has_value(); };
  info.forEach = [](const void* optional, ValueInfo::Visit visit) {
    if (As<T>(optional)) visit(nullptr, &*As<T>(optional));
  };
  info.clear = [](void* optional) { As<T>(optional).reset(); };
  // A fresh value replaces the old one before it is filled, so nothing of the old one shows
  // through where `fill` leaves a member alone.
  info.add = [](void* optional, size_t, ValueInfo::Fill fill) { fill(nullptr, &As<T>(optional).emplace()); };
}

template <class T>
consteval void DescribePointer(ValueInfo& info) {
  using Target = std::remove_const_t<typename T::element_type>;
  info.kind = ValueKind::Pointer;
  // Only the function's address is taken, because this runs at compile time; the description is
  // fetched when somebody calls it.
  info.type = &Target::StaticType;
  info.target = [](const void* pointer) -> std::pair<void*, const TypeInfo*> {
    auto* target = const_cast<Target*>(As<T>(pointer).get());
    if (!target) return {};
    if constexpr (std::is_base_of_v<Described, Target>) {
      // The pointer may lead to a base inside a larger object. Its real type gives the address of
      // the whole object, which is what that type's description applies to.
      return {target->GetType().WholeObject(*target), &target->GetType()};
    } else {
      return {target, &Target::StaticType()};
    }
  };
  // Drops the old object first. Returns the whole new object, ready to be filled, or null if no
  // type is given or the new object is not a Target.
  info.reset = [](void* pointer, const TypeInfo* type) -> void* {
    As<T>(pointer).reset();
    if (!type) return nullptr;
    const auto asTarget = [&](void* object) {
      if constexpr (std::is_base_of_v<Described, Target>) {
        // Gives null when the created type does not derive from Target. The other branch cannot
        // check this, so there `type` has to match Target.
        return dynamic_cast<Target*>(type->AsDescribed(object));
      } else {
        return static_cast<Target*>(object);
      }
    };
    if constexpr (kIs<T, std::shared_ptr>) {
      const std::shared_ptr<void> object = type->createShared();
      // Shares ownership with `object` but points to its Target part, so the last owner still
      // destroys the object as the type that was created.
      As<T>(pointer) = T(object, asTarget(object.get()));
      // A shared pointer can be null and still own something; this lets go of an object of the
      // wrong type.
      if (!As<T>(pointer)) As<T>(pointer).reset();
      return As<T>(pointer) ? object.get() : nullptr;
    } else {
      void* object = type->create();
      As<T>(pointer).reset(asTarget(object));
      // After a failed cast the unique pointer holds nothing, so the new object has to be deleted
      // here.
      if (!As<T>(pointer)) delete type->AsDescribed(object);
      return As<T>(pointer) ? object : nullptr;
    }
  };
}

template <class T>
consteval ValueInfo Make() {
  // Starts as a record, and the branches change what differs. Their order matters: bool is also an
  // integral type and must be tested first.
  ValueInfo info{.kind = ValueKind::Record, .size = sizeof(T), .isTrivial = std::is_trivially_copyable_v<T>};
  if constexpr (std::is_same_v<T, bool>) {
    info.kind = ValueKind::Bool;
  } else if constexpr (std::is_integral_v<T>) {
    info.kind = ValueKind::Integer;
    info.isSigned = std::is_signed_v<T>;
  } else if constexpr (std::is_floating_point_v<T>) {
    info.kind = ValueKind::Float;
  } else if constexpr (std::is_enum_v<T>) {
    static_assert(NamedEnum<T>, "include the header that declares this enumeration with ENGINE_ENUM");
    info.kind = ValueKind::Enum;
    info.isSigned = std::is_signed_v<std::underlying_type_t<T>>;
    // The value of T{} is of no interest; its type picks the DescribeEnum overload.
    info.enumeration = []() -> const EnumInfo& { return DescribeEnum(T{}); };
  } else if constexpr (std::is_same_v<T, std::string>) {
    info.kind = ValueKind::String;
  } else if constexpr (std::is_same_v<T, Bytes>) {
    DescribeElements<T>(info);
    // Set after DescribeElements, which writes List; the element functions stay usable.
    info.kind = ValueKind::Bytes;
  } else if constexpr (kIsAny<T, Vec2, Vec3, Vec4, Rect, Bounds>) {
    info.kind = ValueKind::Floats;
  } else if constexpr (kIsAny<T, Vec2i, Vec3i>) {
    info.kind = ValueKind::Integers;
  } else if constexpr (std::is_same_v<T, Color>) {
    info.kind = ValueKind::Color;
  } else if constexpr (std::is_same_v<T, DateTime>) {
    info.kind = ValueKind::DateTime;
  } else if constexpr (kIsArray<T>) {
    DescribeElements<T>(info);
    info.fixedCount = std::tuple_size_v<T>;
  } else if constexpr (kIs<T, std::vector> || kIs<T, std::deque> || kIs<T, OrderedSet>) {
    DescribeElements<T>(info);
  } else if constexpr (kIs<T, Grid>) {
    DescribeElements<T>(info);
    info.kind = ValueKind::Grid;
    info.gridSize = [](const void* grid) { return std::pair(As<T>(grid).Width(), As<T>(grid).Height()); };
    // Assigns a new grid, so the old cells are lost even if the size is the same.
    info.resizeGrid = [](void* grid, int width, int height) { As<T>(grid) = T(width, height); };
  } else if constexpr (kIs<T, OrderedMap> || kIs<T, std::map>) {
    DescribeMap<T>(info);
  } else if constexpr (kIs<T, std::pair>) {
    DescribePair<T>(info);
  } else if constexpr (kIs<T, std::optional>) {
    DescribeOptional<T>(info);
  } else if constexpr (kIs<T, std::shared_ptr> || kIs<T, std::unique_ptr>) {
    DescribePointer<T>(info);
  } else if constexpr (kIs<T, Ref>) {
    info.kind = ValueKind::SceneRef;
    // The expression inside decltype is never run; it only yields the type that Get points to.
    info.type = &std::remove_pointer_t<decltype(T().Get())>::StaticType;
  } else if constexpr (kIs<T, AssetRef>) {
    info.kind = ValueKind::AssetRef;
    info.type = &T::Target::StaticType;
  } else if constexpr (std::is_pointer_v<T>) {
    using Target = std::remove_const_t<std::remove_pointer_t<T>>;
    static_assert(std::is_base_of_v<Asset, Target>, "only an Asset is described through a plain pointer");
    info.kind = ValueKind::AssetPointer;
    info.type = &Target::StaticType;
  } else {
    // Any other type must have a StaticType of its own, or this does not compile.
    info.type = &T::StaticType;
  }
  return info;
}

}  // namespace value_of
}  // namespace engine
