// JSON in and out of described values. docs/formats/data.md says how each kind of value is written.
// To look inside a Json yourself, include <nlohmann/json.hpp>; it is slow to compile, so do that rarely.
#pragma once

#include <optional>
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

  // The online services' rules; content keeps all of them off.
  bool ignoreCase = false;           // Member names, and enumeration names as values or keys, in any case.
  bool integersFromText = false;     // An integer may also come as a digit string, never through a double.
  bool nullOnlyForOptional = false;  // An explicit null fails a member that cannot be absent.
  bool quoteInErrors = true;         // False: errors say what was expected, never what was found.
  // A map keyed by numbers, enumerations or truth values takes only keys that read wholly as such, and
  // refuses two keys that read as the same one ("1" and "01"), where the later would overwrite the earlier.
  bool strictMapKeys = false;
};

struct JsonWriteOptions {
  bool indent = false;  // Two spaces.
  bool omitNullMembers = false;
  bool enumsAsNumbers = false;     // Also keeps values that have no name.
  bool int64AsText = false;        // Signed 64-bit integers as digit strings.
  bool numberKeysAsNames = false;  // Maps keyed by floating-point numbers as objects too.
};

// Reading what a service sent: members in any case, unknown ones ignored, absent ones left as they were,
// integers from numbers or digit strings, and nothing of the input quoted in an error.
JsonOptions ServiceJsonOptions(std::string source);
// Writing what a service reads: two spaces, null members left out, enumerations as numbers.
JsonWriteOptions ServiceJsonWriteOptions();

// All readers throw DataError. Members that the JSON does not name keep their values. Comments are allowed.
Json ParseJson(std::string_view text, std::string_view source);
void CheckJsonSyntax(std::string_view text, std::string_view source);
void ReadJsonValue(const Json& json, void* value, const ValueInfo& info, const JsonOptions& options);
void ReadJsonText(std::string_view text, void* value, const ValueInfo& info, const JsonOptions& options);
// Skips the member "type", which named the object's class.
void ReadJsonObject(const Json& json, Described& object, const JsonOptions& options);

Json WriteJsonValue(const void* value, const ValueInfo& info, const JsonWriteOptions& options = {});
std::string WriteJsonText(const void* value, const ValueInfo& info, bool indent);
std::string WriteJsonText(const void* value, const ValueInfo& info, const JsonWriteOptions& options);

// A reply body: false, changing nothing, for an empty body or the literal null. A body that does not parse
// or does not fit logs one error that names the source and never quotes the body, then throws DataError.
bool ReadJsonBody(std::string_view body, void* value, const ValueInfo& info, const JsonOptions& options);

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

template <class T>
std::string ToJson(const T& value, const JsonWriteOptions& options) {
  return WriteJsonText(&value, kValueOf<T>, options);
}

// None for an empty body or null; see ReadJsonBody.
template <class T>
std::optional<T> FromJsonBody(std::string_view body, const JsonOptions& options) {
  std::optional<T> value(std::in_place);
  if (!ReadJsonBody(body, &*value, kValueOf<T>, options)) value.reset();
  return value;
}

}  // namespace engine
