#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/files.h"

namespace engine {

// One line of the catalogue, which the packager writes.
struct AssetEntry {
  ENGINE_RECORD(AssetEntry)

  std::string address;
  std::string id;                   // 32 hexadecimal digits that follow from the address. Saves store it.
  std::string loader;               // The name of its AssetLoader.
  std::string file;                 // Under the content folder. Several assets may share one.
  std::vector<std::string> labels;  // Its pack, and the label of its class.

  bool HasLabel(std::string_view label) const;
};

// Teaches the catalogue one class of packaged file: define one at namespace scope in a .cpp file.
// `load` throws when the file is broken.
struct AssetLoader {
  using Load = std::unique_ptr<Asset> (*)(const AssetEntry& entry);
  // Runs once the asset is listed as loaded, so that what it reads may refer back to it.
  using Fill = void (*)(Asset& asset, const AssetEntry& entry);

  AssetLoader(std::string_view name, Load load, Fill fill = nullptr);
};

// The catalogue of the packaged content. Assets load when first asked for and are never unloaded.
class Assets {
 public:
  static constexpr const char* kCatalogueFile = "catalogue.json";

  // Null, silently, when there is no such asset or it is no T. A broken one is logged once and is null too.
  template <class T = Asset>
  static T* Load(std::string_view address) {
    return dynamic_cast<T*>(LoadAny(address));
  }
  static Asset* LoadAny(std::string_view address);
  // Null unless it has been loaded already; it loads nothing.
  static Asset* IfLoaded(std::string_view address);
  // Throws DataError for a missing or broken asset.
  static Asset& Require(std::string_view address);

  static bool Exists(std::string_view address) { return Find(address) != nullptr; }
  static const AssetEntry* Find(std::string_view address);
  static const AssetEntry* FindById(std::string_view id);
  // The assets at a path, which is an address without its ending: "Sprites/Coin" finds "Sprites/Coin.png".
  // A part of a sheet ("Sheet.png[1]") is found only by its whole address.
  static std::span<const AssetEntry* const> FindAtPath(std::string_view path);
  // Those that have every one of the labels, by address.
  static std::vector<const AssetEntry*> WithLabels(std::initializer_list<std::string_view> labels);
  static std::span<const AssetEntry> All();
  static std::string IdOf(std::string_view address);

  // For loaders. Throws DataError when the file cannot be read.
  static std::string ReadPackagedFile(std::string_view file);
  static Path PackagedPath(std::string_view file);

  // For tests: puts an asset at an address, in place of any that the catalogue has there.
  static Asset& Add(std::string address, std::unique_ptr<Asset> asset, std::vector<std::string> labels = {});

  // Gives the memory that freed assets' parts and ended scenes left behind back to the system. The assets
  // themselves stay: a plain pointer to one may be kept for the life of the program.
  static void UnloadUnused();

  // For the application. Open starts reading the catalogue, which every look-up waits for; FinishOpening
  // waits too, and throws StartupError when the content is missing or damaged.
  static void Open(const Path& contentDir);
  static void FinishOpening();
  static void Close();
};

}  // namespace engine
