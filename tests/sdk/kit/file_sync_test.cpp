#include "sdk/kit/util/file_sync.h"

#include <gmock/gmock.h>

#include "engine/core/crypto.h"
#include "engine/core/log.h"
#include "sdk/kit/util/file_util.h"
#include "support/engine_test.h"
#include "support/service_peer.h"

namespace sdk {
namespace {

using Result = FileSync::FileSyncResult;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

std::string Md5(std::string_view text) {
  return engine::ToHex(engine::Md5({reinterpret_cast<const uint8_t*>(text.data()), text.size()}), false);
}

class FileSyncTest : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    peer = std::make_unique<service_peer::ScopedPeer>();
  }
  void TearDown() override {
    peer.reset();
    EngineTest::TearDown();
  }

  std::string Remote() const { return "http://127.0.0.1:" + std::to_string((*peer)->HttpPort()) + "/files/"; }
  engine::Path Served(std::string_view path) const { return peer->Folder() / "files" / "levels" / path; }
  static engine::Path Local(std::string_view path) { return FileSync::kClientRootDir() / "levels" / path; }

  static void Write(const engine::Path& path, std::string_view text) {
    ASSERT_FALSE(engine::WriteFileAtomically(path, text));
  }
  void Serve(std::string_view path, std::string_view text) { Write(Served(path), text); }
  void ServeManifest(std::string_view json) { Serve("manifest.json", json); }

  FileSync::SyncResult Sync() { return FileSync::SyncFileWithServer(Remote(), "levels").get(); }

  // The files that were asked for, other than the manifest.
  std::vector<std::string> Fetched() const {
    std::vector<std::string> paths;
    for (const auto& request : (*peer)->Requests()) {
      if (!request.path.ends_with("manifest.json")) paths.push_back(request.path);
    }
    return paths;
  }

  std::unique_ptr<service_peer::ScopedPeer> peer;
};

TEST_F(FileSyncTest, AFolderIsMirroredAndAnUnchangedOneIsNotFetchedAgain) {
  Serve("a.txt", "first level");
  Serve("sub/b.txt", "second level");
  Serve("sub/c.txt", "third level");
  ServeManifest(R"({"files": [{"path": "a.txt", "md5": ")" + Md5("first level") +
                R"("}, {"path": "sub/b.txt", "md5": ")" + Md5("second level") +
                R"("}, {"path": "sub\\c.txt", "md5": ")" + engine::ToHex(engine::Md5(engine::Bytes{}), true) +
                R"("}]})");
  Write(Local("sub/b.txt"), "second level");
  Write(Local("stale.txt"), "gone");
  Write(Local("sub/deeper/manifest.json"), "kept");

  const FileSync::SyncResult first = Sync();
  EXPECT_THAT(first, ElementsAre(Pair(Local("a.txt").string(), Result::Downloaded),
                                 Pair(Local("sub/b.txt").string(), Result::UpToDate),
                                 Pair(Local("sub/c.txt").string(), Result::Downloaded)));
  EXPECT_TRUE(FileSync::IsSyncSuccessful(first));
  EXPECT_EQ(FileUtil::ReadFile(Local("a.txt")), "first level");
  // A backslash in the manifest is a separator, for the file's place and for its address alike.
  EXPECT_EQ(FileUtil::ReadFile(Local("sub/c.txt")), "third level");
  EXPECT_FALSE(FileUtil::Exists(Local("stale.txt")));
  EXPECT_TRUE(FileUtil::Exists(Local("sub/deeper/manifest.json")));
  // The downloads run at once, so they arrive in any order.
  EXPECT_THAT(Fetched(), testing::UnorderedElementsAre("/files/levels/a.txt", "/files/levels/sub/c.txt"));

  // The manifest is asked for with its digest as the ETag, and nothing that matches is fetched.
  (*peer)->ClearRequests();
  Serve("sub/c.txt", "third level");
  EXPECT_THAT(FileSync::Refresh(Remote(), "levels").get(), ElementsAre(Local("sub/c.txt").string()));
  const auto requests = (*peer)->Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests[0].Header("If-None-Match"), FileUtil::GetMD5HashFromFile(Local("manifest.json")));
  EXPECT_THAT(Fetched(), ElementsAre("/files/levels/sub/c.txt"));
}

TEST_F(FileSyncTest, ADownloadCutHalfWayLeavesTheOldFileWhole) {
  const std::string next(4096, 'n');
  Serve("a.txt", next);
  ServeManifest(R"({"files": [{"path": "a.txt", "md5": ")" + Md5(next) + R"("}]})");
  Write(Local("a.txt"), "the old level");
  (*peer)->QueueFault("/files/levels/a.txt", {.cutAfterBytes = 2048, .times = 2});

  const FileSync::SyncResult result = Sync();
  EXPECT_THAT(result, ElementsAre(Pair(Local("a.txt").string(), Result::DownloadFailed)));
  EXPECT_FALSE(FileSync::IsSyncSuccessful(result));
  EXPECT_EQ(FileUtil::ReadFile(Local("a.txt")), "the old level");
  EXPECT_FALSE(FileUtil::Exists(Local("a.txt_2")));

  // One download alone keeps the old file too.
  (*peer)->QueueFault("/files/levels/a.txt", {.cutAfterBytes = 10});
  EXPECT_FALSE(HttpDownload::Download(Remote() + "levels/a.txt", Local("a.txt"), false));
  EXPECT_EQ(FileUtil::ReadFile(Local("a.txt")), "the old level");
  EXPECT_TRUE(HttpDownload::Download(Remote() + "levels/a.txt", Local("a.txt"), false));
  EXPECT_EQ(FileUtil::ReadFile(Local("a.txt")), next);
}

TEST_F(FileSyncTest, AManifestThatCannotBeTrustedWholeChangesNothing) {
  Serve("a.txt", "a level");
  const std::string good = R"({"path": "a.txt", "md5": ")" + Md5("a level") + R"("})";
  const std::vector<std::string> manifests = {
      "null",
      "{}",
      R"({"files": null})",
      "[1, 2]",
      "not json",
      R"({"files": [)" + good + R"(, {"path": "b.txt"}]})",
      R"({"files": [{"md5": "00"}]})",
      R"({"files": [{"path": "missing.txt", "md5": ""}]})",
      R"({"files": [)" + good + "," + good + "]}",
      R"({"files": [{"path": "sub\\a.txt", "md5": "0"}, {"path": "sub/a.txt", "md5": "1"}]})",
  };
  std::mutex logLock;
  std::vector<std::string> logged;
  const engine::ListenerId listener =
      engine::OnLog().Subscribe([&](engine::LogLevel, std::string_view message) {
        const std::scoped_lock locked(logLock);
        logged.emplace_back(message);
      });
  for (const std::string& manifest : manifests) {
    SCOPED_TRACE(manifest);
    ServeManifest(manifest);
    Write(Local("kept.txt"), "mine");
    (*peer)->ClearRequests();
    {
      const std::scoped_lock locked(logLock);
      logged.clear();
    }
    EXPECT_THAT(Sync(), IsEmpty());
    EXPECT_TRUE(FileUtil::Exists(Local("kept.txt")));
    EXPECT_THAT(Fetched(), IsEmpty());
    // The refusal is logged, and what was wrong right after it.
    const std::scoped_lock locked(logLock);
    const auto refused = std::ranges::find(logged, "[FileSync]Failed parsing manifest");
    ASSERT_NE(refused, logged.end());
    ASSERT_NE(std::next(refused), logged.end());
    EXPECT_FALSE(std::next(refused)->empty());
    EXPECT_THAT(*std::next(refused), testing::Not(testing::HasSubstr("[FileSync]")));
  }
  engine::OnLog().Unsubscribe(listener);
}

TEST_F(FileSyncTest, AnEntryOutsideTheFolderIsNeverFetched) {
  ServeManifest(R"({"files": [{"path": "../../escaped.txt", "md5": "00"}]})");
  const FileSync::SyncResult result = Sync();
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result.begin()->second, Result::DownloadFailed);
  EXPECT_THAT(Fetched(), IsEmpty());
}

TEST_F(FileSyncTest, AnUploadSendsTheFileUnderItsLastNameSafelyQuoted) {
  // Where a backslash is no separator it still ends the folder part of the name that the form carries.
  const engine::Path file = DataDir() / "upload\\report \"one\".log";
  Write(file, "crash report");
  const std::string url = "http://127.0.0.1:" + std::to_string((*peer)->HttpPort()) + "/upload";
  const std::string answer = HttpUpload::Upload(url, file.string());
  EXPECT_THAT(answer, testing::HasSubstr(R"("size":12)"));
  std::string digest = Md5("crash report");
  for (char& each : digest) each = static_cast<char>(std::toupper(static_cast<unsigned char>(each)));
  EXPECT_THAT(answer, testing::HasSubstr(digest));
  EXPECT_THAT(answer, testing::HasSubstr("report %22one%22.log"));
  EXPECT_EQ(HttpUpload::PartFileName("a\\b\\x\r\ny.txt"), "x%0D%0Ay.txt");
  EXPECT_EQ(HttpUpload::PartFileName("a/b/c.txt"), "a/b/c.txt");

  (*peer)->QueueFault("/upload", {.status = 500});
  EXPECT_THROW(HttpUpload::Upload(url, file.string()), std::exception);
}

TEST(FileSyncCombine, JoinsWithExactlyOneSlash) {
  EXPECT_EQ(FileSync::Combine("http://h/files/", "/levels"), "http://h/files/levels");
  EXPECT_EQ(FileSync::Combine("a", "b", "/c"), "a/b/c");
}

}  // namespace
}  // namespace sdk
