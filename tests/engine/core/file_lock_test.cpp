#include "engine/core/file_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

namespace engine {
namespace {

class FileLockTest : public testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::path(testing::TempDir()) / ("file_lock_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  static mode_t ModeOf(const std::filesystem::path& path) {
    struct stat status{};
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 0777 : 0;
  }

  std::filesystem::path folder;
};

// The lock is the player's alone like every file of the data folder, also one that an older game left wider.
TEST_F(FileLockTest, ALockIsPrivateEvenOneLeftWiderBefore) {
  const std::filesystem::path fresh = folder / "fresh.lock";
  {
    const FileLock lock(fresh);
    EXPECT_EQ(lock.Result(), FileLock::Outcome::Held);
  }
  EXPECT_EQ(ModeOf(fresh), 0600u);

  const std::filesystem::path older = folder / "older.lock";
  std::ofstream(older).put('x');
  ASSERT_EQ(chmod(older.c_str(), 0644), 0);
  const FileLock lock(older);
  EXPECT_EQ(lock.Result(), FileLock::Outcome::Held);
  EXPECT_EQ(ModeOf(older), 0600u);
}

// A pipe in the lock's place holds nothing, and opening it neither waits nor locks.
TEST_F(FileLockTest, APipeInTheLocksPlaceIsNoLock) {
  const std::filesystem::path pipe = folder / "pipe.lock";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const FileLock lock(pipe);
  EXPECT_EQ(lock.Result(), FileLock::Outcome::Failed);
}

}  // namespace
}  // namespace engine
