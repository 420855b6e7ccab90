// Secrets of the device's player: the session, a remembered password, the guest id. They live in a file
// of their own, readable by the user alone, and never in the preferences or a log.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/files.h"
#include "engine/core/ordered_map.h"

namespace engine {

// Keys to texts. Every change replaces the whole file at once (0600, in a folder of its own, 0700), so a
// crash leaves the old store or the new one.
class ProtectedStore {
 public:
  // Kept in `folder`, which it makes; nothing is read or written until first used.
  explicit ProtectedStore(Path folder);

  // The store of the program's data folder; it follows the folder when a test points the program at another.
  static ProtectedStore& Main();
  // What the disk holds is read again at the next use, as another run of the program may have changed it;
  // unless a write failed, since memory then holds more than the disk.
  void Reload();

  bool Has(std::string_view key);
  std::optional<std::string> Get(std::string_view key);
  // Answer false when the file could not be written; the value is kept in memory all the same.
  bool Set(std::string_view key, std::string_view value);
  bool Remove(std::string_view key);
  bool RemoveAll();

  const Path& File() const { return file; }

 private:
  void Load();
  bool Write();

  Path folder;
  Path file;
  bool loaded = false;
  bool unwritten = false;
  OrderedMap<std::string, std::string> values;
};

}  // namespace engine
