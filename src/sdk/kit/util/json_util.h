// JSON files of the kit's records, plain and encrypted. Writing is always indented; reading never lets the
// text choose a class. A record that these helpers take is marked serializable in its description:
//
//   type.Annotate(sdk::Serializable{});
#pragma once

#include <optional>
#include <string>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/reflect/value_of.h"

namespace sdk {

struct Serializable {};

class JsonUtil {
 public:
  static bool IsSerializable(const engine::ValueInfo& info);

  // The indented JSON; the empty text, logged, for a type that is not serializable. The flag is ignored.
  static std::string ToJson(const void* data, const engine::ValueInfo& info, bool isPretty = true);
  template <class T>
  static std::string ToJson(const T& data, bool isPretty = true) {
    return ToJson(&data, engine::kValueOf<T>, isPretty);
  }

  // Fills `into` over its defaults; false, logged, for a type that is not serializable. Parse errors throw
  // engine::DataError.
  static bool ParseJson(std::string_view json, void* into, const engine::ValueInfo& info);
  template <class T>
  static std::optional<T> ParseJson(std::string_view json) {
    T value{};
    if (!ParseJson(json, &value, engine::kValueOf<T>)) return std::nullopt;
    return value;
  }

  // Nothing is written, and false answered, when the record cannot be turned into JSON.
  static bool SaveJson(const void* data, const engine::ValueInfo& info, const engine::Path& filePath);
  template <class T>
  static bool SaveJson(const T& data, const engine::Path& filePath) {
    return SaveJson(&data, engine::kValueOf<T>, filePath);
  }
  // None, logged, for an empty file. A missing file throws std::system_error, as reading it would.
  template <class T>
  static std::optional<T> LoadJson(const engine::Path& filePath) {
    T value{};
    if (!LoadJson(filePath, &value, engine::kValueOf<T>)) return std::nullopt;
    return value;
  }
  static bool LoadJson(const engine::Path& filePath, void* into, const engine::ValueInfo& info);

  static bool SaveJsonWithCrypt(const void* data, const engine::ValueInfo& info, const engine::Path& filePath,
                                std::string_view secret);
  template <class T>
  static bool SaveJsonWithCrypt(const T& data, const engine::Path& filePath, std::string_view secret) {
    return SaveJsonWithCrypt(&data, engine::kValueOf<T>, filePath, secret);
  }
  // Never throws. The by-type form logs every failure; the typed form is silent for a missing file.
  static bool LoadJsonWithCrypt(const engine::Path& filePath, void* into, const engine::ValueInfo& info,
                                std::string_view secret, bool quietWhenMissing = false);
  template <class T>
  static std::optional<T> LoadJsonWithCrypt(const engine::Path& filePath, std::string_view secret) {
    T value{};
    if (!LoadJsonWithCrypt(filePath, &value, engine::kValueOf<T>, secret, /*quietWhenMissing=*/true)) {
      return std::nullopt;
    }
    return value;
  }
};

// The name of T with its namespaces, joined by dots as the files have always been named: "sdk.kitrecord".
template <class T>
std::string QualifiedTypeName() {
  // The compiler spells the type out in the signature: "... [T = sdk::KitRecord]", or "[with T = ...; ...]".
  const std::string_view signature = __PRETTY_FUNCTION__;
  const size_t start = signature.find("T = ") + 4;
  const std::string_view name = signature.substr(start, signature.find_first_of(";]", start) - start);
  std::string dotted;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name.compare(i, 2, "::") == 0) {
      dotted += '.';
      ++i;
    } else {
      dotted += name[i];
    }
  }
  return dotted;
}

// The type name is lowered here.
std::string SerializedDataBasePath(std::string_view typeName);
std::string SerializedDataIndexedPath(const std::string& path, int index);

// One record per type, kept for the process, in "<internal folder>/<namespace.type in lower case>.data", or
// with an index before the ending.
template <class T>
class SerializedData {
 public:
  static const std::string& Path() {
    if (State().path.empty()) State().path = SerializedDataBasePath(QualifiedTypeName<T>());
    return State().path;
  }
  static std::string GetPath(int index) { return SerializedDataIndexedPath(Path(), index); }
  static T& data() {
    if (!State().data) Load(State().currentIndex);
    return *State().data;
  }
  static void Load(int index) {
    State().currentIndex = index;
    State().data.reset();
    try {
      State().data = JsonUtil::LoadJson<T>(GetPath(index));
    } catch (const std::exception& error) {
      engine::LogError("{}", error.what());
    }
    if (!State().data) {
      engine::LogError("Load Data {} Fail, Create New. ", T::StaticType().name);
      State().data.emplace();
    }
  }
  static void Save(int index = -1) {
    JsonUtil::SaveJson(data(), GetPath(index < 0 ? State().currentIndex : index));
  }

 private:
  struct Held {
    int currentIndex = -1;
    std::string path;
    std::optional<T> data;
  };
  static Held& State() {
    static Held held;
    return held;
  }
};

}  // namespace sdk
