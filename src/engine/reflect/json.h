// JSON in and out of described values. docs/formats/data.md says how each kind of value is written.
// To look inside a Json yourself, include <nlohmann/json.hpp>; it is slow to compile, so do that rarely.
#pragma once

#include <stdexcept>

#include "engine/reflect/value_of.h"

namespace engine {

class Component;
class SceneObject;

// Where "type" names an object's class, a field of that name is written like this.
inline constexpr std::string_view kFieldNamedType = "type_";

// One line: the file, the member and what was expected.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct JsonOptions {
  std::string source{};  // The file's name, for errors.
  bool allowUnknownMembers = false;
  SceneObject* scope = nullptr;  // Where the paths of references to scene objects start.
};

// All readers throw DataError. Members that the JSON does not name keep their values. Comments are allowed.
Json ParseJson(std::string_view text, std::string_view source);
void CheckJsonSyntax(std::string_view text, std::string_view source);
void ReadJsonValue(const Json& json, void* value, const ValueInfo& info, const JsonOptions& options);
void ReadJsonText(std::string_view text, void* value, const ValueInfo& info, const JsonOptions& options);
// Skips the member "type", which named the object's class.
void ReadJsonObject(const Json& json, Described& object, const JsonOptions& options);

Json WriteJsonValue(const void* value, const ValueInfo& info);
std::string WriteJsonText(const void* value, const ValueInfo& info, bool indent);

template <class T>
void FromJson(std::string_view text, T& value, const JsonOptions& options = {}) {
  ReadJsonText(text, &value, kValueOf<T>, options);
}

template <class T>
T FromJson(std::string_view text, const JsonOptions& options = {}) {
  T value{};
  FromJson(text, value, options);
  return value;
}

// For FromJson hooks, which get a piece of a document.
template <class T>
void ReadJson(const Json& json, T& value, const JsonOptions& options = {}) {
  ReadJsonValue(json, &value, kValueOf<T>, options);
}

template <class T>
std::string ToJson(const T& value, bool indent = false) {
  return WriteJsonText(&value, kValueOf<T>, indent);
}

}  // namespace engine
