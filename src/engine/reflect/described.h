// What a header needs in order to declare described types and named enumerations. The descriptions
// themselves are written in .cpp files, with type.h.
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

struct TypeInfo;
template <class T>
class Type;

// The base of described classes that are held through a pointer to a base.
class Described {
 public:
  virtual ~Described() = default;
  virtual const TypeInfo& GetType() const = 0;
  std::string_view TypeName() const;
};

// First in a plain struct. Leaves the members that follow public; an aggregate stays one.
#define ENGINE_RECORD(Class)                     \
 public:                                         \
  using DescribedAs = Class;                     \
  static const ::engine::TypeInfo& StaticType(); \
  static void Describe(::engine::Type<Class>& type);

// First in a class derived from Described.
#define ENGINE_CLASS(Class) \
  ENGINE_RECORD(Class)      \
  const ::engine::TypeInfo& GetType() const override { return StaticType(); }

// The members of an enumeration, read from the text of its declaration.
class EnumInfo {
 public:
  struct Member {
    std::string_view name;
    int value;
  };

  // Values may use numbers, earlier members, parentheses and - ~ + << |.
  EnumInfo(std::string_view name, std::string_view declaration);

  // The first member with that value; empty when there is none.
  std::string_view NameOf(int value) const;
  // Also joins flags with '|', and falls back on the number.
  std::string ToText(int value) const;
  // A name, a number, or several joined by '|'.
  std::optional<int> Parse(std::string_view text) const;

  std::string_view name;
  std::vector<Member> members;
};

#define ENGINE_ENUM_NAMES(prefix, Name, text)           \
  prefix const ::engine::EnumInfo& DescribeEnum(Name) { \
    static const ::engine::EnumInfo info(#Name, text);  \
    return info;                                        \
  }                                                     \
  static_assert(true)

// Declares `enum class Name : int` at namespace scope, and gives it its names.
#define ENGINE_ENUM(Name, ...)           \
  enum class Name : int { __VA_ARGS__ }; \
  ENGINE_ENUM_NAMES([[maybe_unused]] inline, Name, #__VA_ARGS__)

#define ENGINE_ENUM_OF(Underlying, Name, ...)   \
  enum class Name : Underlying { __VA_ARGS__ }; \
  ENGINE_ENUM_NAMES([[maybe_unused]] inline, Name, #__VA_ARGS__)

// The same inside a class.
#define ENGINE_NESTED_ENUM(Name, ...)    \
  enum class Name : int { __VA_ARGS__ }; \
  ENGINE_ENUM_NAMES(friend, Name, #__VA_ARGS__)

// Gives an enumeration of flags its operators. At namespace scope.
#define ENGINE_FLAGS(Name)                                                   \
  constexpr Name operator|(Name a, Name b) { return Name(int(a) | int(b)); } \
  constexpr Name operator&(Name a, Name b) { return Name(int(a) & int(b)); } \
  constexpr Name operator^(Name a, Name b) { return Name(int(a) ^ int(b)); } \
  constexpr Name operator~(Name a) { return Name(~int(a)); }                 \
  constexpr Name& operator|=(Name& a, Name b) { return a = a | b; }          \
  constexpr Name& operator&=(Name& a, Name b) { return a = a & b; }          \
  static_assert(true)

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) { DescribeEnum(value); };

template <NamedEnum E>
std::string_view EnumName(E value) {
  return DescribeEnum(value).NameOf(static_cast<int>(value));
}

template <NamedEnum E>
std::string EnumText(E value) {
  return DescribeEnum(value).ToText(static_cast<int>(value));
}

template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view text) {
  const auto value = DescribeEnum(E{}).Parse(text);  // Deduced, so that only callers build the optional.
  return value ? std::optional(static_cast<E>(*value)) : std::nullopt;
}

// In the order of the declaration.
template <NamedEnum E>
std::vector<E> EnumValues() {
  std::vector<E> values;
  for (const EnumInfo::Member& member : DescribeEnum(E{}).members)
    values.push_back(static_cast<E>(member.value));
  return values;
}

template <class E>
  requires std::is_enum_v<E>
constexpr bool HasAllFlags(E value, E flags) {
  return (static_cast<int>(value) & static_cast<int>(flags)) == static_cast<int>(flags);
}

template <class E>
  requires std::is_enum_v<E>
constexpr bool HasAnyFlag(E value, E flags) {
  return (static_cast<int>(value) & static_cast<int>(flags)) != 0;
}

}  // namespace engine

// Lets fmt, and so the log, print named enumerations.
template <engine::NamedEnum E>
struct fmt::formatter<E> : fmt::formatter<std::string_view> {
  auto format(E value, fmt::format_context& context) const {
    return fmt::formatter<std::string_view>::format(engine::EnumText(value), context);
  }
};
