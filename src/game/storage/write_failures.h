// What the storage's own files need to know of a write that failed.
#pragma once

#include <system_error>

namespace game::GameFile {

// Why the last write that failed did so, such as a full disk; on the main thread.
std::error_code LastWriteError();
// While one lives, a failed write is not logged: for writing again what is known to have failed.
class QuietFailures {
 public:
  QuietFailures();
  ~QuietFailures();
  QuietFailures(const QuietFailures&) = delete;
  QuietFailures& operator=(const QuietFailures&) = delete;

 private:
  bool wasQuiet;
};

}  // namespace game::GameFile
