// What the service packages keep on the device: a key-value cache scoped to one game configuration, over a
// storage front whose agents a host may replace. The entries that hold a secret (the remembered password,
// the session, the questionnaire markers whose key holds the token, and the guest id that signs a guest in)
// live only in the protected store, key and value; every other entry lives in the preferences.
#pragma once

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/ordered_map.h"
#include "engine/reflect/json.h"
#include "sdk/transport/core/singleton.h"

namespace sdk {

// Whether a cache key (tag + "#" + configuration id) belongs in the protected store.
bool IsProtectedCacheKey(std::string_view key);

class IDataAgent {
 public:
  virtual ~IDataAgent() = default;
  virtual bool HasKey(const std::string& key) = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual int GetInt(const std::string& key, int default_value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual std::string GetString(const std::string& key, const std::string& default_value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual float GetFloat(const std::string& key, float default_value) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void Save() = 0;
  // Every key, the protected ones included.
  virtual void DeleteData() = 0;
};

class IFileAgent {
 public:
  virtual ~IFileAgent() = default;
  virtual std::string InternalPersistentPath() = 0;
  virtual void WriteFile(const std::string& path, const std::string& contents) = 0;
  virtual std::string ReadFile(const std::string& path) = 0;
  virtual void WriteByte(const std::string& path, const std::vector<uint8_t>& contents) = 0;
  virtual std::vector<uint8_t> ReadByte(const std::string& path) = 0;
  virtual bool Exists(const std::string& path) = 0;
  virtual void DeleteFile(const std::string& path) = 0;
};

class IJson {
 public:
  virtual ~IJson() = default;
  virtual std::string ToJson(const void* data, const engine::ValueInfo& info, bool isPretty) = 0;
  virtual void ParseJson(const std::string& json, void* value, const engine::ValueInfo& info) = 0;
  virtual void SaveJson(const void* data, const engine::ValueInfo& info, const std::string& filePath,
                        bool isPretty) = 0;
  // False, changing nothing, for a file that is missing or empty.
  virtual bool LoadJson(const std::string& filePath, void* value, const engine::ValueInfo& info) = 0;
};

// The default agent of both kinds: keys in the preferences, the protected ones in the protected store, and
// files on the file system. Text is refused inside the streaming assets, bytes anywhere outside the data
// folder; both after the path is made whole, so ".." and a sibling folder with the same prefix stay out.
class ConcreteDataFileAgent final : public IDataAgent, public IFileAgent {
 public:
  bool HasKey(const std::string& key) override;
  void SetInt(const std::string& key, int value) override;
  int GetInt(const std::string& key, int default_value) override;
  void SetString(const std::string& key, const std::string& value) override;
  std::string GetString(const std::string& key, const std::string& default_value) override;
  void SetFloat(const std::string& key, float value) override;
  float GetFloat(const std::string& key, float default_value) override;
  void DeleteKey(const std::string& key) override;
  void Save() override;
  void DeleteData() override;

  std::string InternalPersistentPath() override;
  void WriteFile(const std::string& path, const std::string& contents) override;
  std::string ReadFile(const std::string& path) override;
  void WriteByte(const std::string& path, const std::vector<uint8_t>& contents) override;
  std::vector<uint8_t> ReadByte(const std::string& path) override;
  bool Exists(const std::string& path) override;
  void DeleteFile(const std::string& path) override;
};

class ConcreteJson final : public IJson {
 public:
  std::string ToJson(const void* data, const engine::ValueInfo& info, bool isPretty) override;
  void ParseJson(const std::string& json, void* value, const engine::ValueInfo& info) override;
  void SaveJson(const void* data, const engine::ValueInfo& info, const std::string& filePath,
                bool isPretty) override;
  bool LoadJson(const std::string& filePath, void* value, const engine::ValueInfo& info) override;
};

class JsonHelper : public Singleton<JsonHelper> {
 public:
  void Inject(std::shared_ptr<IJson> adapter) { json = std::move(adapter); }

  template <class T>
  std::string ToJson(const T& data, bool isPretty) {
    return ToJson(&data, engine::kValueOf<T>, isPretty);
  }
  // None for the empty text; a text that does not parse throws.
  template <class T>
  std::optional<T> ParseJson(const std::string& text) {
    std::optional<T> value(std::in_place);
    if (!ParseJson(text, &*value, engine::kValueOf<T>)) value.reset();
    return value;
  }
  template <class T>
  void SaveJson(const T& data, const std::string& filePath, bool isPretty) {
    SaveJson(&data, engine::kValueOf<T>, filePath, isPretty);
  }
  template <class T>
  std::optional<T> LoadJson(const std::string& filePath) {
    std::optional<T> value(std::in_place);
    if (!LoadJson(filePath, &*value, engine::kValueOf<T>)) value.reset();
    return value;
  }

  std::string ToJson(const void* data, const engine::ValueInfo& info, bool isPretty);
  bool ParseJson(const std::string& text, void* value, const engine::ValueInfo& info);
  void SaveJson(const void* data, const engine::ValueInfo& info, const std::string& filePath, bool isPretty);
  bool LoadJson(const std::string& filePath, void* value, const engine::ValueInfo& info);

 private:
  friend class Singleton<JsonHelper>;
  JsonHelper() = default;
  std::shared_ptr<IJson> json;
};

void LogJsonFailure(std::string_view what);

struct ConcreteJsonExtension {
  // Parses the text as T, or logs why not and answers the default.
  template <class T>
  static T ToJsonOrDefault(const std::string& json, T defaultValue) {
    try {
      if (auto value = JsonHelper::Instance().ParseJson<T>(json)) return std::move(*value);
    } catch (const std::exception& error) {
      LogJsonFailure(error.what());
    }
    return defaultValue;
  }
};

// The storage front. Init must come first; the service core does it when it is made.
class DataHelper : public Singleton<DataHelper>, public InitEx<IDataAgent, IFileAgent> {
 public:
  void Init(std::shared_ptr<IDataAgent> dataAgent, std::shared_ptr<IFileAgent> fileAgent,
            bool force) override;

  bool HasKey(const std::string& key) { return dataAgent->HasKey(key); }
  void SetInt(const std::string& key, int value) { dataAgent->SetInt(key, value); }
  int GetInt(const std::string& key, int default_value) { return dataAgent->GetInt(key, default_value); }
  void SetString(const std::string& key, const std::string& value) { dataAgent->SetString(key, value); }
  std::string GetString(const std::string& key, const std::string& default_value) {
    return dataAgent->GetString(key, default_value);
  }
  void SetFloat(const std::string& key, float value) { dataAgent->SetFloat(key, value); }
  float GetFloat(const std::string& key, float default_value) {
    return dataAgent->GetFloat(key, default_value);
  }
  // None when the key holds nothing.
  template <class T>
  std::optional<T> GetObject(const std::string& key) {
    const std::string text = GetString(key, "");
    if (text.empty()) return std::nullopt;
    return JsonHelper::Instance().ParseJson<T>(text);
  }
  template <class T>
  void SetObject(const std::string& key, const T& value) {
    SetString(key, JsonHelper::Instance().ToJson(value, true));
  }
  void DeleteKey(const std::string& key) { dataAgent->DeleteKey(key); }
  void Save() { dataAgent->Save(); }
  void DeleteData() { dataAgent->DeleteData(); }

  std::string InternalPersistentPath() { return fileAgent->InternalPersistentPath(); }
  void WriteFile(const std::string& path, const std::string& contents) {
    fileAgent->WriteFile(path, contents);
  }
  std::string ReadFile(const std::string& path) { return fileAgent->ReadFile(path); }
  void WriteByte(const std::string& path, const std::vector<uint8_t>& contents) {
    fileAgent->WriteByte(path, contents);
  }
  std::vector<uint8_t> ReadByte(const std::string& path) { return fileAgent->ReadByte(path); }
  template <class T>
  void WriteObject(const T& obj, const std::string& path) {
    WriteFile(path, JsonHelper::Instance().ToJson(obj, true));
  }
  template <class T>
  std::optional<T> ReadObject(const std::string& path) {
    const std::string text = ReadFile(path);
    if (text.empty()) return std::nullopt;
    return JsonHelper::Instance().ParseJson<T>(text);
  }
  bool Exists(const std::string& path) { return fileAgent->Exists(path); }
  void DeleteFile(const std::string& path) { fileAgent->DeleteFile(path); }

 private:
  friend class Singleton<DataHelper>;
  DataHelper() = default;

  std::shared_ptr<IDataAgent> dataAgent;
  std::shared_ptr<IFileAgent> fileAgent;
};

// The service cache: every entry under tag + "#" + CacheId.
class SdkCache {
 public:
  explicit SdkCache(std::string cacheId) : CacheId(std::move(cacheId)) {}

  std::string GetString(const std::string& tag) { return GetString(tag, ""); }
  std::string GetString(const std::string& tag, const std::string& defaultValue);
  void SetString(const std::string& tag, const std::string& value);
  void Delete(const std::string& tag);
  template <class T>
  std::optional<T> GetObject(const std::string& tag) {
    return DataHelper::Instance().GetObject<T>(KeyOf(tag));
  }
  template <class T>
  void SaveObject(const std::string& tag, const T& t) {
    DataHelper::Instance().SetObject(KeyOf(tag), t);
  }

  std::string LastLoginSuccessAccount() { return GetString("LastLoginSuccessAccount"); }
  void SetLastLoginSuccessAccount(const std::string& value) { SetString("LastLoginSuccessAccount", value); }
  std::string LastLoginSuccessPassword() { return GetString("LastLoginSuccessPassword"); }
  void SetLastLoginSuccessPassword(const std::string& value) { SetString("LastLoginSuccessPassword", value); }
  // Loaded once; a fresh device gets an empty list, saved at once.
  std::vector<std::string>& UsedAccounts();
  void SetUsedAccounts(std::vector<std::string> accounts);
  void SaveUsedAccounts();

  std::string KeyOf(const std::string& tag) const { return tag + "#" + CacheId; }

  std::string CacheId;

 private:
  std::optional<std::vector<std::string>> usedAccounts;
};

// The service core's JSON converters. Numbers that JavaScript cannot hold go as digit strings; maps keyed
// by numbers or enumerations read and write their keys in the invariant form, whatever the device's locale.
struct LongToStringConverter {
  static std::string Write(int64_t value) { return "\"" + std::to_string(value) + "\""; }
};
using ValueToStringConverter = LongToStringConverter;

class NumericDictionaryConverter {
 public:
  // Throws engine::DataError "failed to parse json property {0} into {1}" for a key that is no such number.
  template <class Key>
  static Key ParseKey(std::string_view text);
  template <class Key>
  static std::string WriteKey(Key key);

  using LongValueTypeDictionary = std::map<std::string, int64_t>;
  using IntValueTypeDictionary = std::map<std::string, int>;

 private:
  [[noreturn]] static void Refuse(std::string_view text, std::string_view typeName);
};

template <class Key>
Key NumericDictionaryConverter::ParseKey(std::string_view text) {
  if constexpr (engine::NamedEnum<Key>) {
    for (const Key member : engine::EnumValues<Key>()) {
      const std::string_view name = engine::EnumName(member);
      if (name.size() == text.size() &&
          std::equal(name.begin(), name.end(), text.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
          }))
        return member;
    }
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc() && end == text.data() + text.size()) return static_cast<Key>(number);
    Refuse(text, DescribeEnum(Key{}).name);
  } else if constexpr (std::is_same_v<Key, bool>) {
    if (text == "true" || text == "True") return true;
    if (text == "false" || text == "False") return false;
    Refuse(text, "bool");
  } else {
    // from_chars reads the invariant form only: "1.5" is one and a half under every locale.
    Key key{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), key);
    if (error != std::errc() || end != text.data() + text.size() || sizeof(Key) == 1)
      Refuse(text, typeid(Key).name());
    return key;
  }
}

template <class Key>
std::string NumericDictionaryConverter::WriteKey(Key key) {
  if constexpr (engine::NamedEnum<Key>) {
    return std::string(engine::EnumName(key));
  } else if constexpr (std::is_same_v<Key, bool>) {
    return key ? "True" : "False";
  } else {
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, key);
    return std::string(text, end);
  }
}

// The service core's MD5 helpers are the kit's (sdk/kit/util/file_util.h): the same digests, once.

}  // namespace sdk
