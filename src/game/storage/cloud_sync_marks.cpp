#include "game/storage/cloud_sync_marks.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/crypto.h"
#include "engine/core/exchange_id.h"
#include "engine/core/log.h"
#include "engine/reflect/outside_json.h"
#include "game/storage/game_file.h"

namespace game::CloudSyncMarks {
namespace {

using Json = nlohmann::json;

// Sends go out a few seconds apart at the most, and each answer clears those before it: more than a few
// unanswered ones are from a service long away, and the oldest are the least likely to be the cloud's.
constexpr size_t kUnansweredKept = 8;

GameFilePath DeviceFile() { return GameFilePath::FromCommonLocalStorage("CloudDevice", ".json"); }

GameFilePath FileOf(uint64_t account) {
  return GameFilePath::FromPersistent(fmt::format("{}/CloudSync", account), ".json");
}

// A file that cannot be read knows of nothing: the next start asks where copies differ.
Json Read(uint64_t account) {
  const GameFilePath file = FileOf(account);
  if (!GameFile::CheckFileExist(file)) return Json::object();
  const std::optional<Bytes> bytes = GameFile::TryReadBytes(file);
  // Anyone may have written the file: nested deep enough, its first copy would overflow the stack.
  Json marks = bytes ? engine::ParseOutsideJson(
                           std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()))
                     : Json();
  if (marks.is_object() && marks.contains("files") && marks["files"].is_object()) return marks;
  LogWarning("The marks of the cloud's copies could not be read; differing copies are asked about");
  return Json::object();
}

// A mark that could not be written costs a question at a later start, never a copy.
void Write(uint64_t account, const Json& marks) {
  const std::string text = marks.dump(1);
  if (!GameFile::TryWriteBytes(FileOf(account), {reinterpret_cast<const uint8_t*>(text.data()), text.size()}))
    LogWarning("The marks of the cloud's copies could not be written");
}

std::string SyncedOf(const Json& entry) {
  const auto found = entry.find("synced");
  return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

Json& EntryOf(Json& marks, const std::string& key) {
  Json& entry = marks["files"][key];
  if (!entry.is_object()) entry = Json::object();
  if (!entry.value("sent", Json()).is_array()) entry["sent"] = Json::array();
  return entry;
}

}  // namespace

std::string ThisDevice() {
  // Held for the data folder that it names: a program (a test among them) may start on another.
  static Path heldFor;
  static std::string held;
  static bool kept = false;
  const Path file = DeviceFile().GetPath();
  if (held.empty() || heldFor != file) {
    heldFor = file;
    held.clear();
    if (const std::optional<Bytes> bytes = GameFile::TryReadBytes(DeviceFile())) {
      const Json read = Json::parse(bytes->begin(), bytes->end(), nullptr, false);
      if (read.is_object() && read.value("device", Json()).is_string())
        held = read["device"].get<std::string>();
    }
    kept = !held.empty();
    if (!kept && GameFile::CheckFileExist(DeviceFile()))
      LogWarning("The name of this device among the account's could not be read; it takes a new one");
    if (!kept) held = engine::NewExchangeId();
  }
  // Until it is kept it is written again at each save, so that it is once the disk has room.
  if (!kept) {
    const std::string text = Json{{"device", held}}.dump();
    kept =
        GameFile::TryWriteBytes(DeviceFile(), {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  }
  return held;
}

std::string Digest(std::optional<std::span<const uint8_t>> bytes) {
  return bytes ? engine::ToHex(engine::Sha256(*bytes)) : "none";
}

bool IsOwn(uint64_t account, const std::string& key, const std::string& digest) {
  if (account == 0) return false;
  Json marks = Read(account);
  const Json& entry = EntryOf(marks, key);
  if (SyncedOf(entry) == digest) return true;
  return std::ranges::find(entry["sent"], Json(digest)) != entry["sent"].end();
}

bool IsSynced(uint64_t account, const std::string& key, const std::string& digest) {
  if (account == 0) return false;
  Json marks = Read(account);
  return SyncedOf(EntryOf(marks, key)) == digest;
}

void MarkSent(uint64_t account, const std::string& key, const std::string& digest) {
  if (account == 0) return;
  Json marks = Read(account);
  Json& sent = EntryOf(marks, key)["sent"];
  if (std::ranges::find(sent, Json(digest)) != sent.end()) return;
  sent.push_back(digest);
  if (sent.size() > kUnansweredKept) sent.erase(sent.begin());
  Write(account, marks);
}

void MarkSynced(uint64_t account, const std::string& key, const std::string& digest) {
  if (account == 0) return;
  Json marks = Read(account);
  Json& entry = EntryOf(marks, key);
  // What was sent before the copy now held alike can no longer be the cloud's.
  Json& sent = entry["sent"];
  const Json before = sent;
  const auto answered = std::ranges::find(sent, Json(digest));
  if (answered == sent.end())
    sent = Json::array();
  else
    sent.erase(sent.begin(), answered + 1);
  if (SyncedOf(entry) == digest && sent == before) return;
  entry["synced"] = digest;
  Write(account, marks);
}

}  // namespace game::CloudSyncMarks
