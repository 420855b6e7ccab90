#pragma once

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace engine {

// An exclusive hold on a file, which two processes cannot have at once. The system lets go of it when the
// process ends, however it ends, so a killed game never leaves its folder locked.
class FileLock {
 public:
  enum class Outcome : uint8_t { Held, HeldElsewhere, Failed };

  // Makes the file and its folders as needed.
  explicit FileLock(const std::filesystem::path& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  Outcome Result() const { return outcome; }
  // Why it failed.
  std::error_code Error() const { return error; }

 private:
  int descriptor = -1;
  Outcome outcome = Outcome::Failed;
  std::error_code error;
};

}  // namespace engine
