/*
 * Keeps the service side's entries and files behind replaceable fronts. A cache call goes from
 * SdkCache, which adds the configuration's id to the tag, to DataHelper and on to its data agent;
 * the default agent picks the preferences or the protected store by the key's prefix alone.
 * Objects pass through JsonHelper on the way and are kept as JSON text. DataHelper needs Init and
 * JsonHelper needs Inject before either can do its work.
 */
#include "sdk/transport/core/storage.h"

#include "engine/core/preferences.h"
#include "engine/core/protected_store.h"
#include "sdk/kit/util/file_util.h"
#include "sdk/transport/core/log_helper.h"

namespace sdk {

// Most prefixes include the "#", so "GUEST_ID#7" is protected while "GUEST_ID2#7" and a bare
// "GUEST_ID" are not; "questionnaire_" matches whatever follows. The getters look in one store
// only, so changing a prefix hides entries already saved under it.
bool IsProtectedCacheKey(std::string_view key) {
  return key.starts_with("LastLoginSuccessPassword#") || key.starts_with("SdkStateCache#") ||
         key.starts_with("questionnaire_") || key.starts_with("GUEST_ID#");
}

void LogJsonFailure(std::string_view what) { LogHelper::Instance().LogError(std::string(what)); }

bool ConcreteDataFileAgent::HasKey(const std::string& key) {
  if (IsProtectedCacheKey(key)) return engine::ProtectedStore::Main().Has(key);
  return engine::Preferences::Has(key);
}

void ConcreteDataFileAgent::SetInt(const std::string& key, int value) {
  if (IsProtectedCacheKey(key)) {
    engine::ProtectedStore::Main().Set(key, std::to_string(value));
  } else {
    engine::Preferences::SetInt(key, value);
  }
}

int ConcreteDataFileAgent::GetInt(const std::string& key, int default_value) {
  if (!IsProtectedCacheKey(key)) return engine::Preferences::GetInt(key, default_value);
  const auto text = engine::ProtectedStore::Main().Get(key);
  // from_chars leaves value alone when the text holds no number or one out of range, so "abc" and
  // "99999999999" both give default_value; "12x" gives 12.
  int value = default_value;
  if (text) std::from_chars(text->data(), text->data() + text->size(), value);
  return value;
}

void ConcreteDataFileAgent::SetString(const std::string& key, const std::string& value) {
  if (IsProtectedCacheKey(key)) {
    engine::ProtectedStore::Main().Set(key, value);
  } else {
    engine::Preferences::SetString(key, value);
  }
}

std::string ConcreteDataFileAgent::GetString(const std::string& key, const std::string& default_value) {
  if (IsProtectedCacheKey(key)) return engine::ProtectedStore::Main().Get(key).value_or(default_value);
  return engine::Preferences::GetString(key, default_value);
}

void ConcreteDataFileAgent::SetFloat(const std::string& key, float value) {
  if (IsProtectedCacheKey(key)) {
    // The shortest text that reads back as the same float, with a dot under any locale: 0.1f is
    // kept as "0.1".
    engine::ProtectedStore::Main().Set(key, fmt::format("{}", value));
  } else {
    engine::Preferences::SetFloat(key, value);
  }
}

float ConcreteDataFileAgent::GetFloat(const std::string& key, float default_value) {
  if (!IsProtectedCacheKey(key)) return engine::Preferences::GetFloat(key, default_value);
  const auto text = engine::ProtectedStore::Main().Get(key);
  float value = default_value;
  if (text) std::from_chars(text->data(), text->data() + text->size(), value);
  return value;
}

void ConcreteDataFileAgent::DeleteKey(const std::string& key) {
  if (IsProtectedCacheKey(key)) {
    engine::ProtectedStore::Main().Remove(key);
  } else {
    engine::Preferences::Remove(key);
  }
}

void ConcreteDataFileAgent::Save() { engine::Preferences::Save(); }

// Clears both stores whole, so the entries of other configuration ids go too. Save comes last, so
// that what it writes is the emptied preferences.
void ConcreteDataFileAgent::DeleteData() {
  engine::Preferences::RemoveAll();
  engine::ProtectedStore::Main().RemoveAll();
  engine::Preferences::Save();
}

std::string ConcreteDataFileAgent::InternalPersistentPath() { return FileUtil::InternalPersistentPath(); }

// A refusal or a failed write is only logged; the caller gets no sign of it.
void ConcreteDataFileAgent::WriteFile(const std::string& path, const std::string& contents) {
  if (FileUtil::IsStreamingAssetPath(path)) {
    LogHelper::Instance().LogError("无法在非编辑器平台中向streamingAssetsPath写入数据");
    return;
  }
  if (const auto error = engine::WriteFileAtomically(path, contents))
    LogHelper::Instance().LogError(fmt::format("writing {} failed: {}", path, error.message()));
}

std::string ConcreteDataFileAgent::ReadFile(const std::string& path) {
  const auto text =
      FileUtil::IsPersistentPath(path) ? engine::ReadOwnTextFile(path) : engine::ReadTextFile(path);
  // Throws rather than returning "", so an empty result means an empty file, which LoadJson and
  // ReadObject treat as no value.
  if (!text) throw std::runtime_error("cannot read " + path);
  return *text;
}

void ConcreteDataFileAgent::WriteByte(const std::string& path, const std::vector<uint8_t>& contents) {
  if (!FileUtil::IsPersistentPath(path)) {
    LogHelper::Instance().LogError("无法在非编辑器平台中向persistentDataPath以外的路径写入数据");
    return;
  }
  if (const auto error = engine::WriteFileAtomically(path, contents))
    LogHelper::Instance().LogError(fmt::format("writing {} failed: {}", path, error.message()));
}

std::vector<uint8_t> ConcreteDataFileAgent::ReadByte(const std::string& path) {
  auto bytes = engine::ReadFile(path);
  if (!bytes) throw std::runtime_error("cannot read " + path);
  return std::move(*bytes);
}

bool ConcreteDataFileAgent::Exists(const std::string& path) { return std::filesystem::is_regular_file(path); }

// The error_code overload reports failures without throwing, and they are dropped here; a missing
// file is not an error to it.
void ConcreteDataFileAgent::DeleteFile(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

std::string ConcreteJson::ToJson(const void* data, const engine::ValueInfo& info, bool isPretty) {
  engine::JsonWriteOptions options = engine::ServiceJsonWriteOptions();
  options.indent = isPretty;
  return engine::WriteJsonText(data, info, options);
}

void ConcreteJson::ParseJson(const std::string& json, void* value, const engine::ValueInfo& info) {
  engine::ReadJsonText(json, value, info, engine::ServiceJsonOptions("a service cache entry"));
}

void ConcreteJson::SaveJson(const void* data, const engine::ValueInfo& info, const std::string& filePath,
                            bool isPretty) {
  // Goes through the front rather than straight to the disk, so a file agent that a host put in
  // receives this too.
  DataHelper::Instance().WriteFile(filePath, ToJson(data, info, isPretty));
}

bool ConcreteJson::LoadJson(const std::string& filePath, void* value, const engine::ValueInfo& info) {
  const std::string text = DataHelper::Instance().ReadFile(filePath);
  if (text.empty()) return false;
  ParseJson(text, value, info);
  return true;
}

std::string JsonHelper::ToJson(const void* data, const engine::ValueInfo& info, bool isPretty) {
  // Without an adapter the empty text is also what DataHelper::SetObject stores, and GetObject
  // reads it back as no entry.
  if (!json) {
    LogHelper::Instance().LogError("ToJson fail, IJson is null");
    return "";
  }
  return json->ToJson(data, info, isPretty);
}

bool JsonHelper::ParseJson(const std::string& text, void* value, const engine::ValueInfo& info) {
  if (!json) {
    LogHelper::Instance().LogError("ParseJson fail, IJson is null");
    return false;
  }
  // Empty text means no value, and the template overload turns the false into nullopt. What the
  // parser throws for malformed text passes through.
  if (text.empty()) return false;
  json->ParseJson(text, value, info);
  return true;
}

void JsonHelper::SaveJson(const void* data, const engine::ValueInfo& info, const std::string& filePath,
                          bool isPretty) {
  if (!json) {
    LogHelper::Instance().LogError("SaveJson fail, IJson is null");
    return;
  }
  json->SaveJson(data, info, filePath, isPretty);
}

bool JsonHelper::LoadJson(const std::string& filePath, void* value, const engine::ValueInfo& info) {
  if (!json) {
    LogHelper::Instance().LogError("LoadJson fail, IJson is null");
    return false;
  }
  return json->LoadJson(filePath, value, info);
}

// With force both agents are replaced together. Nothing is carried over from the old ones, and a
// list that SdkCache has already loaded stays as it was.
void DataHelper::Init(std::shared_ptr<IDataAgent> data, std::shared_ptr<IFileAgent> files, bool force) {
  if (IsInit && !force) {
    LogHelper::Instance().LogError(
        "请勿重复设置数据代理，如果需要重置代理，请将force参数改为true强制设置，重复设置数据代理可能造成当前"
        "数据状态"
        "丢失");
    return;
  }
  dataAgent = std::move(data);
  fileAgent = std::move(files);
  IsInit = true;
}

std::string SdkCache::GetString(const std::string& tag, const std::string& defaultValue) {
  return DataHelper::Instance().GetString(KeyOf(tag), defaultValue);
}

void SdkCache::SetString(const std::string& tag, const std::string& value) {
  DataHelper::Instance().SetString(KeyOf(tag), value);
}

void SdkCache::Delete(const std::string& tag) { DataHelper::Instance().DeleteKey(KeyOf(tag)); }

// Hands out the list itself, so a caller that changes it must call SaveUsedAccounts to keep the
// change. If the stored text does not parse, the exception leaves usedAccounts unset and the next
// call tries again.
std::vector<std::string>& SdkCache::UsedAccounts() {
  if (!usedAccounts) {
    usedAccounts = GetObject<std::vector<std::string>>("UsedAccounts");
    if (!usedAccounts) {
      usedAccounts.emplace();
      SaveUsedAccounts();
    }
  }
  return *usedAccounts;
}

void SdkCache::SetUsedAccounts(std::vector<std::string> accounts) {
  usedAccounts = std::move(accounts);
  SaveUsedAccounts();
}

// Writes the list held in memory, or an empty one when none has been loaded or set.
void SdkCache::SaveUsedAccounts() {
  SaveObject("UsedAccounts", usedAccounts.value_or(std::vector<std::string>{}));
}

// Never returns, so ParseKey's failing branches need no value of their own. ParseKey<int>("12x")
// ends here: from_chars stops at the x, short of the end.
void NumericDictionaryConverter::Refuse(std::string_view text, std::string_view typeName) {
  throw engine::DataError(fmt::format("failed to parse json property {0} into {1}", text, typeName));
}

}  // namespace sdk
