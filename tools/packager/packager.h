// The packager turns content/ into what the game loads. Each kind of source has a step in this folder.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/function_ref.h"

namespace packager {

using engine::Path;

// A file under content/assets/<pack>/.
struct Source {
  std::string ReadText() const;

  Path path;
  std::string pack;  // Its label, such as "L_Common".
  std::string name;  // Its path below the pack's folder, such as "Sprites/Icons/key.svg".
};

// The folder being written. Whatever throws ends the build with its message.
class Package {
 public:
  // The slow results go into `cacheDir`, each under `identity` and its input: the identity names all that
  // made them but their inputs, so that every checkout whose packager would make the same can share the
  // folder.
  Package(Path sourceDir, Path outputDir, Path cacheDir, std::string identity);

  const Path& SourceDir() const { return sourceDir; }
  const Path& OutputDir() const { return outputDir; }

  // The sources with that ending which no earlier step took, by name.
  std::vector<Source> Take(std::string_view ending);

  // Leaves the file alone when it already holds these bytes.
  void Write(const std::string& file, std::string_view bytes);
  // For slow work: calls `make` only when `input`, all that the result depends on, is not as it was last
  // time.
  std::string Cached(std::string_view input, engine::FunctionRef<std::string()> make);

  // Enters an asset in the catalogue. `loader` names its engine::AssetLoader.
  void Add(std::string address, std::string loader, std::string file, std::vector<std::string> labels);

  // Takes what no step took as plain files, and writes the catalogue. The cache then keeps only the latest
  // results that fit in `cacheLimit` bytes.
  void Finish(std::uintmax_t cacheLimit);

 private:
  Path sourceDir;
  Path outputDir;
  Path cacheDir;
  std::string identity;
  std::vector<Source> sources;
  std::vector<engine::AssetEntry> entries;
};

// Define one at namespace scope. Steps run by name.
struct Step {
  Step(const char* name, void (*run)(Package&));
};

}  // namespace packager
