#include "engine/core/protected_store.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "support/engine_test.h"

namespace engine {
namespace {

using ProtectedStoreTest = EngineTest;

// Texts that appear nowhere else, so that finding one anywhere is a leak.
constexpr std::string_view kSessionKey = "SdkStateCache#g-4417";
constexpr std::string_view kSession = "session-c2f1-9d0e-7a7b";
constexpr std::string_view kPasswordKey = "LastLoginSuccessPassword#g-4417";
constexpr std::string_view kPassword = "pw-Lantern-3305!";

mode_t ModeOf(const Path& path) {
  struct stat status{};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 0777;
}

ino_t InodeOf(const Path& path) {
  struct stat status{};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status.st_ino;
}

// Every file of the folder but `except` that holds `text`.
std::vector<Path> FilesHolding(const Path& folder, std::string_view text, const Path& except) {
  std::vector<Path> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path() == except) continue;
    if (ReadTextFile(entry.path()).value_or("").find(text) != std::string::npos)
      found.push_back(entry.path());
  }
  return found;
}

TEST_F(ProtectedStoreTest, KeepsItsSecretsInAPrivateFileReplacedWholeOnEveryChange) {
  std::vector<std::string> logged;
  const ListenerId listener =
      OnLog().Subscribe([&](LogLevel, std::string_view message) { logged.emplace_back(message); });
  ProtectedStore& store = ProtectedStore::Main();
  EXPECT_FALSE(std::filesystem::exists(store.File()));  // Nothing is made until it is used.
  ASSERT_TRUE(store.Set(kSessionKey, kSession));
  const ino_t first = InodeOf(store.File());
  ASSERT_TRUE(store.Set(kPasswordKey, kPassword));

  EXPECT_EQ(ModeOf(store.File()), 0600u);
  EXPECT_EQ(ModeOf(store.File().parent_path()), 0700u);
  EXPECT_NE(InodeOf(store.File()), first);  // Renamed into place, never written over.
  EXPECT_FALSE(std::filesystem::exists(Path(store.File()) += ".tmp"));

  // Another store on the same folder, as after a restart, reads what was kept.
  ProtectedStore again(store.File().parent_path());
  EXPECT_EQ(again.Get(kSessionKey), kSession);
  EXPECT_EQ(again.Get(kPasswordKey), kPassword);
  EXPECT_FALSE(again.Has("LastLoginSuccessAccount#g-4417"));

  ASSERT_TRUE(Preferences::Save());
  for (const std::string_view secret : {kSessionKey, kSession, kPasswordKey, kPassword}) {
    EXPECT_THAT(FilesHolding(DataDir(), secret, store.File()), testing::IsEmpty()) << secret;
  }

  ASSERT_TRUE(again.Remove(kPasswordKey));
  EXPECT_THAT(*ReadTextFile(store.File()), testing::Not(testing::HasSubstr(kPassword)));
  ASSERT_TRUE(again.RemoveAll());
  EXPECT_EQ(ProtectedStore(store.File().parent_path()).Get(kSessionKey), std::nullopt);
  OnLog().Unsubscribe(listener);
  for (const std::string& line : logged) {
    for (const std::string_view secret : {kSession, kPassword})
      EXPECT_THAT(line, testing::Not(testing::HasSubstr(secret)));
  }
}

TEST_F(ProtectedStoreTest, NarrowsAFolderThatOthersCouldReadAndSetsADamagedFileAside) {
  const Path folder = DataDir() / "elsewhere";
  std::filesystem::create_directories(folder);
  chmod(folder.c_str(), 0755);
  ASSERT_FALSE(WriteFileAtomically(folder / "store.json", std::string_view("{\"SdkStateCache#g-9\": ")));

  ExpectError("damaged");
  ProtectedStore store(folder);
  EXPECT_FALSE(store.Has("SdkStateCache#g-9"));
  ASSERT_TRUE(store.Set("questionnaire_q-51_token-77", "1"));
  EXPECT_EQ(ModeOf(folder), 0700u);
  EXPECT_EQ(ModeOf(folder / "store.json"), 0600u);
  EXPECT_EQ(ProtectedStore(folder).Get("questionnaire_q-51_token-77"), "1");
}

}  // namespace
}  // namespace engine
