// Loads every packaged asset with the game's own types, so that an unknown member or a dangling reference
// fails the build and not a run.
#include "engine/assets/assets.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    fmt::print(stderr, "usage: content_check PACKAGED_FOLDER\n");
    return 2;
  }
  std::set<std::string> errors;
  const auto check = [&](auto step) {
    try {
      step();
    } catch (const std::exception& error) {
      errors.insert(error.what());
    }
  };
  check([&] { engine::Assets::Open(argv[1]); });
  for (const engine::AssetEntry& entry : engine::Assets::All())
    check([&] { engine::Assets::Require(entry.address); });
  for (const std::string& error : errors) fmt::print(stderr, "error: {}\n", error);
  engine::Assets::Close();
  engine::FreeEndedObjects();
  return errors.empty() ? 0 : 1;
}
