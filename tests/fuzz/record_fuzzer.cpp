// Feeds arbitrary bytes to the record reader, as every type that is saved. The first two bytes pick the type.
// `record_fuzzer -seed_saves SAVES CORPUS` makes an input of each file that the game saved under SAVES, and
// writes them to CORPUS to fuzz from.
#include <cstring>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/reflect/record.h"
#include "game/data/data_manager.h"

namespace {

std::vector<const engine::TypeInfo*> savedTypes;

// The record of each of the player's files, by the file's name.
const std::pair<std::string_view, std::string_view> kRecordOfFile[] = {{"Options", "OptionsData"},
                                                                       {"UserSaveData", "SaveData"},
                                                                       {"IAP", "IapUserData"},
                                                                       {"Statistics", "StatisticsData"},
                                                                       {"Game", "MainGameSaveData"}};

// A stored file is a digest, a version, the header record and the file's record.
constexpr size_t kContainerSize = 16 + 4;

int SeedFromSaves(const engine::Path& saves, const engine::Path& corpus) {
  std::filesystem::create_directories(corpus);
  int written = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(saves)) {
    if (entry.path().extension() != ".save") continue;
    const std::string stem = entry.path().stem().string();
    const auto* known =
        std::ranges::find(kRecordOfFile, stem, &std::pair<std::string_view, std::string_view>::first);
    const std::optional<engine::Bytes> bytes = engine::ReadFile(entry.path());
    if (known == std::end(kRecordOfFile) || !bytes || bytes->size() <= kContainerSize) continue;
    const auto type = std::ranges::find(savedTypes, known->second, &engine::TypeInfo::name);
    if (type == savedTypes.end()) continue;
    try {
      engine::RecordReader in(std::span(*bytes).subspan(kContainerSize));
      in.Skip();
      const std::span<const uint8_t> record = in.ReadRaw();
      const auto index = static_cast<uint16_t>(type - savedTypes.begin());
      engine::Bytes input{static_cast<uint8_t>(index), static_cast<uint8_t>(index >> 8)};
      input.insert(input.end(), record.begin(), record.end());
      const std::string name = fmt::format(
          "{}-{:016x}", stem,
          std::hash<std::string_view>()({reinterpret_cast<const char*>(input.data()), input.size()}));
      if (!engine::WriteFileAtomically(corpus / name, input)) ++written;
    } catch (const std::exception& error) {
      std::fprintf(stderr, "record_fuzzer: %s is no save: %s\n", entry.path().c_str(), error.what());
    }
  }
  std::fprintf(stderr, "record_fuzzer: %d inputs written to %s\n", written, corpus.c_str());
  return written > 0 ? 0 : 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const engine::Path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  engine::Application::Start(
      {.dataDir = folder / "fuzz-data", .contentDir = folder / "content", .headless = true, .seed = 1});
  try {
    game::DataManager::Instance();  // Records look their definitions up as they are read.
  } catch (const std::exception& error) {
    // Without the registry those lookups throw, which the reads below count as refusals.
    std::fprintf(stderr, "record_fuzzer: reading without the design tables: %s\n", error.what());
  }
  std::atexit(engine::Application::Stop);
  for (const engine::TypeInfo* type : engine::TypeInfo::All()) {
    const bool isSaved = !type->fieldsByKey.empty() || type->hasNamedKeys || type->readRecord;
    if (isSaved && type->create) savedTypes.push_back(type);
  }
  if (*argc == 4 && std::strcmp((*argv)[1], "-seed_saves") == 0)
    std::exit(SeedFromSaves((*argv)[2], (*argv)[3]));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const engine::TypeInfo& type = *savedTypes[(data[0] | data[1] << 8) % savedTypes.size()];
  try {
    engine::RecordReader({data + 2, size - 2}).ReadRecord(type.createShared().get(), type);
  } catch (const std::exception&) {
    // Refusing is fine; crashing, hanging or allocating without bound is not.
  }
  return 0;
}
