// Feeds arbitrary bytes to the record reader, as every type that is saved. The first two bytes pick the type.
#include "engine/core/application.h"
#include "engine/reflect/record.h"
#include "game/data/data_manager.h"

namespace {

std::vector<const engine::TypeInfo*> savedTypes;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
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
