// Writes a distribution's configuration: plain JSON in, the encrypted file that the game reads out.
//
//   distro_config [--content DIR] [--project] INPUT.json OUTPUT
//
// The keys come from the content's kit settings, the same that the game reads.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/reflect/json.h"
#include "sdk/kit/config/sdk_config_manager.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "distro_config: %s\n", message.c_str());
  return 2;
}

engine::Path DefaultContentDir() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "content";
}

template <class T>
int Convert(const engine::Path& input, const engine::Path& output, bool project) {
  const std::optional<std::string> text = engine::ReadTextFile(input);
  if (!text) return Fail(fmt::format("{}: cannot be read", input.string()));
  // Read by the rules that the game reads the written file with.
  T config{};
  sdk::JsonUtil::ParseJson(*text, &config, engine::kValueOf<T>);
  const bool written = project ? sdk::SdkConfigManager::SaveProjectConfig(config, output)
                               : sdk::SdkConfigManager::SaveConfig(config, output);
  return written ? 0 : Fail(fmt::format("{}: cannot be written", output.string()));
}

}  // namespace

int main(int argc, char** argv) {
  engine::Path contentDir = DefaultContentDir();
  bool project = false;
  std::vector<engine::Path> files;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--content" && i + 1 < argc) {
      contentDir = argv[++i];
    } else if (argument == "--project") {
      project = true;
    } else if (argument.starts_with("-")) {
      return Fail("usage: distro_config [--content DIR] [--project] INPUT.json OUTPUT");
    } else {
      files.emplace_back(argument);
    }
  }
  if (files.size() != 2) return Fail("usage: distro_config [--content DIR] [--project] INPUT.json OUTPUT");
  try {
    sdk::KitSettings::Use(sdk::KitSettings::ReadFrom(contentDir));
    return project ? Convert<sdk::ProjectConfig>(files[0], files[1], true)
                   : Convert<sdk::GameConfig>(files[0], files[1], false);
  } catch (const std::exception& error) {
    return Fail(error.what());
  }
}
