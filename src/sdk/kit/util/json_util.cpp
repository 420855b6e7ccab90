/*
 * Stores described records as JSON files, plain or encrypted, and builds the paths of serialized
 * data. Saving goes from record to text, then through the cipher if there is one, to FileUtil;
 * loading runs the other way. IsSerializable guards both directions, and ToJson reports a refusal
 * as an empty text, which the save methods must test. The encrypted variants turn exceptions from
 * files and ciphers into a log and false, while LoadJson lets them through.
 */
#include "sdk/kit/util/json_util.h"

#include "engine/reflect/json.h"
#include "sdk/kit/util/crypt_util.h"
#include "sdk/kit/util/file_util.h"

namespace sdk {
bool JsonUtil::IsSerializable(const engine::ValueInfo& info) {
  // The kind is tested first, so type() is called only for records.
  return info.kind == engine::ValueKind::Record && info.type().Annotation<Serializable>() != nullptr;
}

std::string JsonUtil::ToJson(const void* data, const engine::ValueInfo& info, bool) {
  if (!IsSerializable(info)) {
    // A value that is not a record may have no type to name, hence the "?".
    engine::LogError("Serialized Type should be serializable: {}", info.type ? info.type().name : "?");
    return {};
  }
  // Absent members are left out, so that what is read back is absent again.
  return engine::WriteJsonText(data, info, engine::JsonWriteOptions{.indent = true, .omitNullMembers = true});
}

bool JsonUtil::ParseJson(std::string_view json, void* into, const engine::ValueInfo& info) {
  if (!IsSerializable(info)) {
    engine::LogError("Serialized Type should be serializable");
    return false;
  }
  engine::ReadJsonText(json, into, info, engine::ServiceJsonOptions(std::string(info.type().name)));
  return true;
}

bool JsonUtil::SaveJson(const void* data, const engine::ValueInfo& info, const engine::Path& filePath) {
  const std::string json = ToJson(data, info);
  // An empty text would replace the stored record with nothing.
  if (json.empty()) return false;
  return FileUtil::WriteFile(filePath, json);
}

bool JsonUtil::LoadJson(const engine::Path& filePath, void* into, const engine::ValueInfo& info) {
  const std::string content = FileUtil::ReadFile(filePath);
  if (content.empty()) {
    engine::LogError("File content is empty:{}", filePath.string());
    return false;
  }
  return ParseJson(content, into, info);
}

bool JsonUtil::SaveJsonWithCrypt(const void* data, const engine::ValueInfo& info,
                                 const engine::Path& filePath, std::string_view secret) {
  const std::string json = ToJson(data, info);
  if (json.empty()) return false;
  try {
    // EncryptDES throws for an empty password; the handler turns that into false, and the stored
    // file is left alone because WriteFile has not been reached.
    return FileUtil::WriteFile(filePath, CryptUtil::EncryptDES(json, secret));
  } catch (const std::exception& error) {
    engine::LogError("{}: {}", filePath.string(), error.what());
    return false;
  }
}

bool JsonUtil::LoadJsonWithCrypt(const engine::Path& filePath, void* into, const engine::ValueInfo& info,
                                 std::string_view secret, bool quietWhenMissing) {
  try {
    // Only a caller that asked for quiet skips the log here; otherwise ReadFile throws for the
    // missing file and the handler below logs it.
    if (quietWhenMissing && !FileUtil::Exists(filePath)) return false;
    const std::string content = FileUtil::ReadFile(filePath);
    if (content.empty()) {
      engine::LogError("File content is empty:{}", filePath.string());
      return false;
    }
    const std::string plain = CryptUtil::DecryptDES(content, secret);
    if (plain.empty()) {
      engine::LogError("File content is empty:{}", filePath.string());
      return false;
    }
    return ParseJson(plain, into, info);
  } catch (const std::system_error& error) {
    // This handler must precede the one for std::exception, its base, which would otherwise catch
    // the error first. A quiet caller gets no log for a file it may not open, just as for a
    // missing one.
    if (quietWhenMissing && error.code() == std::errc::permission_denied) return false;
    engine::LogError("{}: {}", filePath.string(), error.what());
  } catch (const std::exception& error) {
    engine::LogError("{}: {}", filePath.string(), error.what());
  }
  return false;
}

std::string SerializedDataBasePath(std::string_view typeName) {
  std::string name(typeName);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return FileUtil::InternalPersistentPath() + "/" + name + ".data";
}

std::string SerializedDataIndexedPath(const std::string& path, int index) {
  std::string indexed = path;
  if (index >= 0) {
    // The index goes before the last dot: "/f/save.data" with 2 becomes "/f/save2.data", and 0 is
    // written too. A negative index leaves the path as it is.
    const size_t dot = indexed.rfind('.');
    indexed.insert(dot == std::string::npos ? indexed.size() : dot, std::to_string(index));
  }
  engine::LogInfo("{}", indexed);
  return indexed;
}

}  // namespace sdk
