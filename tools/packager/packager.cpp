/*
 * Gathers the files of each pack folder, hands them out by their ending, and writes the results
 * and a catalogue of them to the output folder. The constructor fills a sorted list of sources,
 * Take removes from it what it returns, and Add records an entry for the catalogue. Finish has to
 * come last, as it takes the sources still left, writes the catalogue and trims the cache. Cached
 * keeps slow results as files, which Prune ranks by their write times.
 */
#include "packager/packager.h"

#include <unistd.h>

#include <fstream>
#include <thread>

#include "engine/reflect/json.h"

namespace packager {
namespace {

namespace fs = std::filesystem;

// What the game reads from its source as it stands.
struct PlainKind {
  std::string_view ending;
  std::string_view dropped;  // From the address.
  const char* loader;
  const char* label;
};

// Finish goes through these in order and Take removes what it matches, so the longer endings stand
// before ".json", and the empty one, which matches any name, comes last. "Door.prefab.json" thus
// becomes a Template at the address "Door.prefab".
constexpr PlainKind kPlainKinds[] = {
    {".prefab.json", ".json", "Template", "L_GO"},
    {".scene.json", ".json", "Template", "L_Scene"},
    {".asset.json", ".json", "Described", "L_SO"},
    {".json", ".json", "Text", "L_Text"},
    {"", "", "Text", "L_Text"},
};

void Overwrite(const Path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary);
  // Flushed here because the destructor would swallow a failed write.
  if (!file.write(bytes.data(), std::ssize(bytes)).flush())
    throw std::runtime_error("cannot write " + path.string());
}

// Removes the results used longest ago, past the first `limit` bytes of the latest. Another packager's entry
// on its way in is left alone.
void Prune(const Path& folder, std::uintmax_t limit) {
  struct Entry {
    fs::file_time_type used;
    std::uintmax_t size;
    Path path;
  };
  std::vector<Entry> entries;
  std::error_code error;
  for (const fs::directory_entry& file : fs::directory_iterator(folder, error)) {
    if (file.path().extension() == ".tmp") continue;
    std::error_code gone;
    Entry entry{file.last_write_time(gone), file.file_size(gone), file.path()};
    if (!gone) entries.push_back(std::move(entry));
  }
  std::ranges::sort(entries, std::ranges::greater{}, &Entry::used);
  std::uintmax_t kept = 0;
  for (const Entry& entry : entries) {
    kept += entry.size;
    // Removed entries still count, so nothing older than the first overflow stays: with a limit of
    // 100 and sizes 60, 50 and 10 from the newest, the total runs 60, 110, 120 and the last two
    // go.
    if (kept > limit) fs::remove(entry.path, error);
  }
}

}  // namespace

std::string Source::ReadText() const {
  std::optional<std::string> text = engine::ReadTextFile(path);
  if (!text) throw std::runtime_error("cannot read " + path.string());
  return std::move(*text);
}

Package::Package(Path sourceFolder, Path outputFolder, Path cacheFolder, std::string identityOfTheMaking)
    : sourceDir(std::move(sourceFolder)),
      outputDir(std::move(outputFolder)),
      cacheDir(std::move(cacheFolder)),
      identity(std::move(identityOfTheMaking)) {
  for (const auto& pack : fs::directory_iterator(sourceDir / "assets")) {
    for (const auto& file : fs::recursive_directory_iterator(pack)) {
      if (!file.is_regular_file()) continue;
      sources.push_back({file.path(), pack.path().filename(), file.path().lexically_relative(pack)});
    }
  }
  // Directories are listed in no set order; sorting gives the steps the same order on each run,
  // with the pack deciding between equal names.
  std::ranges::sort(sources, {}, [](const Source& source) { return std::tie(source.name, source.pack); });
}

std::vector<Source> Package::Take(std::string_view ending) {
  const auto matches = [&](const Source& source) { return source.name.ends_with(ending); };
  std::vector<Source> taken;
  std::ranges::copy_if(sources, std::back_inserter(taken), matches);
  std::erase_if(sources, matches);
  return taken;
}

void Package::Write(const std::string& file, std::string_view bytes) {
  // A missing file reads as no value, which differs even from empty bytes, so it is written.
  if (engine::ReadTextFile(outputDir / file) != bytes) Overwrite(outputDir / file, bytes);
}

std::string Package::Cached(std::string_view input, engine::FunctionRef<std::string()> make) {
  const Path path = cacheDir / engine::Assets::IdOf(identity + "\n" + std::string(input));
  if (std::optional<std::string> cached = engine::ReadTextFile(path)) {
    // Used now, so that it outlives the results that no packaging has asked for since.
    std::error_code ignored;
    fs::last_write_time(path, fs::file_time_type::clock::now(), ignored);
    return std::move(*cached);
  }
  // No lock is held, so two threads with the same input may both make it, and the later rename
  // replaces the earlier. When make throws, nothing is stored.
  std::string made = make();
  // Renamed into place, so that an interrupted build leaves no half entry; the temporary's name is this
  // process's and thread's own, as another checkout's packager may be making the same entry.
  const Path temporary = Path(path).concat(
      fmt::format(".{}-{}.tmp", ::getpid(), std::hash<std::thread::id>{}(std::this_thread::get_id())));
  Overwrite(temporary, made);
  fs::rename(temporary, path);
  return made;
}

void Package::Add(std::string address, std::string loader, std::string file,
                  std::vector<std::string> labels) {
  entries.push_back(
      {address, engine::Assets::IdOf(address), std::move(loader), std::move(file), std::move(labels)});
}

void Package::Finish(std::uintmax_t cacheLimit) {
  for (const PlainKind& kind : kPlainKinds) {
    for (const Source& source : Take(kind.ending)) {
      const std::string text = source.ReadText();
      if (source.name.ends_with(".json")) engine::CheckJsonSyntax(text, source.path.string());
      const std::string file = source.pack + "/" + source.name;
      Write(file, text);
      Add(source.name.substr(0, source.name.size() - kind.dropped.size()), kind.loader, file,
          {source.pack, kind.label});
    }
  }
  std::ranges::stable_sort(entries, {}, &engine::AssetEntry::address);
  // Addresses leave out the pack, so an "a.json" in each of two packs collides here although their
  // output files differ. Equal addresses are neighbours only after the sort.
  const auto twice = std::ranges::adjacent_find(entries, {}, &engine::AssetEntry::address);
  if (twice != entries.end()) throw std::runtime_error("two assets have the address " + twice->address);
  Overwrite(outputDir / engine::Assets::kCatalogueFile, engine::ToJson(entries));
  // Comes after the steps' work, when the results made or reused in this run have the newest
  // times.
  Prune(cacheDir, cacheLimit);
}

}  // namespace packager
