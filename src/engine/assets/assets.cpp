/*
 * Keeps the table of packaged assets and loads each one when it is first asked for. Open starts a
 * worker that reads the catalogue; the first look-up goes through Listed, which waits for the
 * worker and enters every line in the maps. A look-up then finds a Slot, and LoadInto runs the
 * loader registered under the name in its entry. The slot remembers the asset or the error, so
 * neither a good nor a broken file is loaded twice. Close waits for the worker and destroys all
 * the assets.
 */
#include "engine/assets/assets.h"

#include <malloc.h>

#include <future>

#include "engine/core/application.h"
#include "engine/core/crypto.h"
#include "engine/core/log.h"
#include "engine/reflect/json.h"
#include "engine/reflect/type.h"

namespace engine {
namespace {

struct Loader {
  AssetLoader::Load load;
  AssetLoader::Fill fill;
};

// Loaders register from constructors at namespace scope, and the order of those across .cpp files
// is not fixed. A static inside a function exists by its first use. The keys are views, so a
// loader's name has to outlive the map, as a literal does.
std::map<std::string_view, Loader>& Loaders() {
  static std::map<std::string_view, Loader> loaders;
  return loaders;
}

// Together with std::equal_to<>, this lets the maps be searched by a string_view without building
// a std::string.
struct TextHash : std::hash<std::string_view> {
  using is_transparent = void;
};

// With neither asset nor error the entry is still untried; an error marks it broken for good,
// until it is listed again.
struct Slot {
  AssetEntry entry;
  Asset* asset = nullptr;
  std::string error;
  bool errorLogged = false;
};

// `byId` and `byPath` point at entries inside the slots of `byAddress`. That holds because an
// unordered_map does not move its elements when it grows.
struct Catalogue {
  Path folder;
  std::vector<AssetEntry> packaged;
  std::unordered_map<std::string, Slot, TextHash, std::equal_to<>> byAddress;
  std::unordered_map<std::string, const AssetEntry*, TextHash, std::equal_to<>> byId;
  std::unordered_map<std::string, std::vector<const AssetEntry*>, TextHash, std::equal_to<>> byPath;
  std::vector<std::unique_ptr<Asset>> owned;  // Broken and replaced ones too: something may point at them.
} catalogue;

// The catalogue is read on a worker while the window opens; its first use waits for it.
std::future<std::vector<AssetEntry>> reading;
// A future gives up its exception only once, and any look-up may be the one that takes it, so it
// is kept here for FinishOpening.
std::exception_ptr unreadable;

// Runs on the worker, so it touches nothing shared and hands its result or its exception over
// through the future.
std::vector<AssetEntry> ReadCatalogue(const Path& folder) {
  const Path path = folder / Assets::kCatalogueFile;
  std::vector<AssetEntry> packaged;
  try {
    std::optional<std::string> bytes = ReadTextFile(path);
    if (!bytes) throw DataError(fmt::format("{}: cannot be read", path.string()));
    FromJson(*bytes, packaged, {.source = path.string()});
  } catch (const DataError& error) {
    throw StartupError(fmt::format("no packaged content: {}", error.what()));
  }
  return packaged;
}

Slot& List(const AssetEntry& entry);

Catalogue& Listed() {
  // get() leaves the future invalid even when it throws, so this block runs once for each Open.
  // After a failure the list is empty and look-ups find nothing.
  if (reading.valid()) {
    try {
      catalogue.packaged = reading.get();
    } catch (...) {
      unreadable = std::current_exception();
    }
    for (const AssetEntry& entry : catalogue.packaged) List(entry);
  }
  return catalogue;
}

Slot* FindSlot(std::string_view address) {
  const auto found = Listed().byAddress.find(address);
  return found == catalogue.byAddress.end() ? nullptr : &found->second;
}

// The address without its ending, or none for a part of a sheet.
std::optional<std::string_view> PathOf(std::string_view address) {
  if (address.ends_with(']')) return std::nullopt;
  const size_t dot = address.rfind('.');
  const size_t slash = address.rfind('/');
  // A dot before the last slash belongs to a folder: "v1.2/Coin" is kept whole, while
  // "Sprites/Coin.png" becomes "Sprites/Coin".
  if (dot == address.npos || (slash != address.npos && dot < slash)) return address;
  return address.substr(0, dot);
}

Slot& List(const AssetEntry& entry) {
  const auto [at, isNew] = catalogue.byAddress.try_emplace(entry.address);
  // Listing an address again clears its asset and error but keeps the slot in place, so pointers
  // to its entry stay valid. `isNew` keeps the entry from being added to its path twice.
  Slot& slot = at->second = {entry};
  catalogue.byId[entry.id] = &slot.entry;
  if (const std::optional<std::string_view> path = PathOf(entry.address); path && isNew)
    catalogue.byPath[std::string(*path)].push_back(&slot.entry);
  return slot;
}

void Keep(Slot& slot, std::unique_ptr<Asset> asset) {
  Deref(asset).address = slot.entry.address;
  asset->name = Path(slot.entry.address).stem();
  slot.asset = catalogue.owned.emplace_back(std::move(asset)).get();
}

void LoadInto(Slot& slot) {
  if (slot.asset || !slot.error.empty()) return;
  try {
    const auto loader = Loaders().find(slot.entry.loader);
    if (loader == Loaders().end()) throw std::runtime_error("there is no loader for " + slot.entry.loader);
    // Keep sets the slot's asset before `fill` runs. If A's fill loads B and B's refers back to A,
    // the second request for A returns at the top with the asset still being filled, in place of
    // loading it again.
    Keep(slot, loader->second.load(slot.entry));
    if (loader->second.fill) loader->second.fill(*slot.asset, slot.entry);
  } catch (const DataError& error) {
    slot.error = error.what();
  } catch (const std::exception& error) {
    slot.error = fmt::format("{}: {}", slot.entry.file, error.what());
  }
  // A failure in `fill` comes after Keep, so the asset has to be withdrawn from the slot; `owned`
  // still holds it for whoever took a pointer meanwhile.
  if (!slot.error.empty()) slot.asset = nullptr;
}

}  // namespace

ENGINE_DESCRIBE(Asset) {}
ENGINE_DESCRIBE(TextAsset) { type.Base<Asset>(); }
ENGINE_DESCRIBE(AssetEntry) { ENGINE_FIELDS(address, id, loader, file, labels); }

Asset* AnyAssetRef::Resolve(const TypeInfo& type) const {
  if (!loaded) {
    Asset* asset = Assets::LoadAny(address);
    // The class is checked before the pointer is kept, since AssetRef::Get casts it without a
    // check. A failure is not remembered here, so the next use asks again.
    if (asset && asset->GetType().IsA(type)) loaded = asset;
  }
  return loaded;
}

bool AssetEntry::HasLabel(std::string_view label) const {
  return std::ranges::find(labels, label) != labels.end();
}

AssetLoader::AssetLoader(std::string_view name, Load load, Fill fill) { Loaders()[name] = {load, fill}; }

Asset* Assets::LoadAny(std::string_view address) {
  Slot* slot = FindSlot(address);
  if (!slot) return nullptr;
  LoadInto(*slot);
  if (!slot->asset && !std::exchange(slot->errorLogged, true)) LogError("{}", slot->error);
  return slot->asset;
}

// While an asset's `fill` is running, this already answers that asset.
Asset* Assets::IfLoaded(std::string_view address) {
  const Slot* slot = FindSlot(address);
  return slot ? slot->asset : nullptr;
}

Asset& Assets::Require(std::string_view address) {
  Slot* slot = FindSlot(address);
  if (!slot) throw DataError(fmt::format("there is no asset \"{}\"", address));
  LoadInto(*slot);
  if (!slot->asset) throw DataError(slot->error);
  return *slot->asset;
}

const AssetEntry* Assets::Find(std::string_view address) {
  const Slot* slot = FindSlot(address);
  return slot ? &slot->entry : nullptr;
}

const AssetEntry* Assets::FindById(std::string_view id) {
  const auto found = Listed().byId.find(id);
  return found == catalogue.byId.end() ? nullptr : found->second;
}

std::span<const AssetEntry* const> Assets::FindAtPath(std::string_view path) {
  const auto found = Listed().byPath.find(path);
  if (found == catalogue.byPath.end()) return {};
  return found->second;
}

std::vector<const AssetEntry*> Assets::WithLabels(std::initializer_list<std::string_view> labels) {
  std::vector<const AssetEntry*> found;
  for (const auto& [address, slot] : Listed().byAddress) {
    const AssetEntry& entry = slot.entry;
    if (std::ranges::all_of(labels, [&](std::string_view label) { return entry.HasLabel(label); })) {
      found.push_back(&entry);
    }
  }
  // The map has no useful order; sorting makes the result the same from run to run. An empty list
  // of labels matches every asset.
  std::ranges::sort(found, {}, &AssetEntry::address);
  return found;
}

// Holds what the catalogue file listed; assets put in by Add are not among them.
std::span<const AssetEntry> Assets::All() { return Listed().packaged; }

std::string Assets::IdOf(std::string_view address) {
  if (const AssetEntry* entry = Find(address)) return entry->id;
  return ToHex(Md5(AsBytes(address)));
}

Path Assets::PackagedPath(std::string_view file) { return catalogue.folder / file; }

std::string Assets::ReadPackagedFile(std::string_view file) {
  const Path path = PackagedPath(file);
  std::optional<std::string> bytes = ReadTextFile(path);
  if (!bytes) throw DataError(fmt::format("{}: cannot be read", path.string()));
  return std::move(*bytes);
}

Asset& Assets::Add(std::string address, std::unique_ptr<Asset> asset, std::vector<std::string> labels) {
  // The packaged entries have to be listed first: entered later, one with this address would reset
  // the slot.
  Listed();
  Slot& slot = List({.address = address, .id = IdOf(address), .labels = std::move(labels)});
  Keep(slot, std::move(asset));
  return *slot.asset;
}

void Assets::Open(const Path& contentDir) {
  Close();
  catalogue.folder = contentDir;
  reading = std::async(std::launch::async, ReadCatalogue, contentDir);
}

void Assets::FinishOpening() {
  Listed();
  // The exception stays until Close, so a repeated call throws again.
  if (unreadable) std::rethrow_exception(unreadable);
}

void Assets::UnloadUnused() { malloc_trim(0); }

void Assets::Close() {
  // The worker has to end before the state is reset. Pointers to assets from before this call are
  // invalid after it.
  if (reading.valid()) reading.wait();
  reading = {};
  unreadable = nullptr;
  catalogue = {};
}

}  // namespace engine
