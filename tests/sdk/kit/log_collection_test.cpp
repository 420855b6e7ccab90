#include <gmock/gmock.h>

#include "engine/core/crypto.h"
#include "sdk/kit/util/file_util.h"
#include "sdk/kit/util/log_collector.h"
#include "sdk/kit/util/native_util.h"
#include "support/engine_test.h"
#include "support/service_peer.h"

namespace sdk {
namespace {

using testing::HasSubstr;
using testing::Not;

class LogCollectionTest : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    peer = std::make_unique<service_peer::ScopedPeer>();
  }
  void TearDown() override {
    LogUtils::ClearLogCache();
    peer.reset();
    EngineTest::TearDown();
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string((*peer)->HttpPort()) + "/logs"; }

  std::vector<service_peer::RecordedRequest> Batches() const {
    std::vector<service_peer::RecordedRequest> batches;
    for (auto& request : (*peer)->Requests()) {
      if (request.path == "/logs") batches.push_back(request);
    }
    return batches;
  }

  // What the cache file holds, decoded.
  static std::string CacheText(const engine::Path& file = LogUtils::logPath()) {
    const std::string text = FileUtil::Exists(file) ? FileUtil::ReadFile(file) : "";
    std::string decoded;
    // One Base64 text per step, each ending in its padding or at a multiple of four.
    size_t start = 0;
    for (size_t end = 4; end <= text.size(); end += 4) {
      if (end == text.size() || text[end - 1] == '=') {
        const auto bytes = engine::Base64Decode(text.substr(start, end - start));
        if (bytes) decoded.append(bytes->begin(), bytes->end());
        start = end;
      }
    }
    return decoded;
  }

  std::unique_ptr<service_peer::ScopedPeer> peer;
};

TEST_F(LogCollectionTest, BatchesReachThePeerAndARestartSendsTheQueueToThePreviousSession) {
  LogCollector collector;
  collector.Start(Url(), "session-1");
  engine::LogInfo("the first room was cleared");
  engine::LogWarning("a torch ran out");
  collector.Label("boss");
  collector.Start(Url(), "session-2");
  collector.WaitForFlush();
  engine::LogInfo("{}", std::string(600, 'x'));
  collector.Flush();
  collector.WaitForFlush();

  const auto batches = Batches();
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0].Header("SESSION-ID"), "session-1");
  EXPECT_EQ(batches[0].Header("LOG-ID"), "1");
  EXPECT_EQ(batches[0].Header("Content-Encoding"), std::nullopt);
  EXPECT_THAT(batches[0].body, testing::MatchesRegex(R"(\[[0-9]+\] [-0-9T:]+ I the first room was cleared
\[[0-9]+\] [-0-9T:]+ W a torch ran out
\[[0-9]+\] [-0-9T:]+ L boss)"));
  EXPECT_EQ(batches[1].Header("SESSION-ID"), "session-2");
  EXPECT_EQ(batches[1].Header("LOG-ID"), "2");
  EXPECT_EQ(batches[1].Header("Content-Encoding"), "gzip");
  EXPECT_THAT(batches[1].body, HasSubstr(std::string(600, 'x')));
  EXPECT_EQ(LogCollector::Compress(std::string(499, 'a')).first, std::nullopt);
  EXPECT_EQ(LogCollector::Compress(std::string(500, 'a')).first, "gzip");
}

TEST_F(LogCollectionTest, TheServersAnswerDecidesWhetherABatchIsTriedAgain) {
  struct Case {
    service_peer::Fault fault;
    size_t attempts;
    std::string_view logged;
    bool atLeast = false;  // The HTTP client itself retries a request dropped on a reused connection once.
  };
  for (const Case& each : {
           Case{{.status = 200, .body = R"({"err": 3, "msg": "full"})"},
                1,
                "failed post to log server, err 3: full"},
           Case{{.status = 200, .body = "null", .times = 3}, 3, "log Lost"},
           Case{{.status = 503}, 1, ""},
           Case{{.drop = true, .times = 10}, 3, "log Lost", true},
       }) {
    SCOPED_TRACE(each.attempts);
    std::string lines;
    const engine::ListenerId listener =
        engine::OnLog().Subscribe([&](engine::LogLevel, std::string_view line) { lines += line; });
    (*peer)->ClearRequests();
    (*peer)->QueueFault("/logs", each.fault);
    LogCollector collector;
    collector.Start(Url(), "s");
    collector.Label("one line");
    collector.Stop();
    collector.WaitForFlush();
    engine::OnLog().Unsubscribe(listener);
    if (each.atLeast) {
      EXPECT_GE(Batches().size(), each.attempts);
    } else {
      EXPECT_EQ(Batches().size(), each.attempts);
    }
    if (each.logged.empty()) {
      EXPECT_THAT(lines, Not(HasSubstr("log Lost")));
    } else {
      EXPECT_THAT(lines, HasSubstr(each.logged));
    }
    (*peer)->ClearFaults();
  }
}

TEST_F(LogCollectionTest, ACacheStoppedAndStartedAgainWritesAgain) {
  LogUtils::StartLogCache(10, 1 << 20);
  engine::LogInfo("before the stop");
  ASSERT_TRUE(WaitFor([] { return CacheText().find("before the stop") != std::string::npos; }));
  LogUtils::StopLogCache();
  engine::LogInfo("while stopped");

  // The last run's file is kept aside, and the new run writes a file of its own.
  LogUtils::StartLogCache(10, 1 << 20);
  EXPECT_THAT(CacheText(LogUtils::backupPath()), HasSubstr("before the stop"));
  engine::LogInfo("after the restart");
  ASSERT_TRUE(WaitFor([] { return CacheText().find("after the restart") != std::string::npos; }));
  EXPECT_THAT(CacheText(), Not(HasSubstr("while stopped")));
  LogUtils::StopLogCache();

  // A writer that ended at its limit is stopped and started again like any other.
  LogUtils::StartLogCache(10, 40);
  engine::LogInfo("a line far too long for a limit of forty");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  LogUtils::StopLogCache();
  LogUtils::StartLogCache(10, 1 << 24);
  engine::LogInfo("written after the limit");
  EXPECT_TRUE(WaitFor([] { return CacheText().find("written after the limit") != std::string::npos; }));

  LogUtils::ClearLogCache();
  EXPECT_FALSE(FileUtil::Exists(LogUtils::logPath()));
  EXPECT_FALSE(FileUtil::Exists(LogUtils::backupPath()));
  // Neither stopping nor clearing a cache that never started waits for anything.
  LogUtils::StopLogCache();
  LogUtils::ClearLogCache();
}

TEST_F(LogCollectionTest, NoCredentialReachesThePeerOrTheCacheFile) {
  const std::string token = "eyJhbGciOi.session-token-7f3a";
  const std::string deviceId = "a1b2c3d4e5f60718";
  LogUtils::AddSecret(token);
  LogUtils::AddSecret(deviceId);
  LogUtils::StartLogCache(10, 1 << 20);
  LogCollector collector;
  collector.Start(Url(), "session-1");

  engine::LogInfo("signed in with {}", token);
  engine::LogInfo("device {} registered", deviceId);
  engine::LogInfo("Authorization: Bearer raw-bearer-9911");
  engine::LogInfo(R"(request {{"account": "hero", "password": "hunter2-secret", "deviceId": "dev-5566"}})");
  engine::LogWarning("login failed: token=tok-4455&user=hero");
  engine::LogInfo("SdkLoginDetail: detail-8877");
  // The host's device id is kept out as soon as the kit has read it.
  const std::string androidId = NativeUtil::GetAndroidID();
  ASSERT_FALSE(androidId.empty());
  engine::LogInfo("host device {}", androidId);
  collector.Stop();
  collector.WaitForFlush();
  ASSERT_TRUE(WaitFor([] { return CacheText().find("SdkLoginDetail") != std::string::npos; }));
  LogUtils::StopLogCache();

  const auto batches = Batches();
  ASSERT_EQ(batches.size(), 1u);
  const std::string cached = CacheText();
  for (const std::string& written : {batches[0].body, cached}) {
    for (const std::string_view secret :
         {std::string_view(token), std::string_view(deviceId), std::string_view("raw-bearer-9911"),
          std::string_view("hunter2-secret"), std::string_view("dev-5566"), std::string_view("tok-4455"),
          std::string_view("detail-8877"), std::string_view(androidId)}) {
      EXPECT_THAT(written, Not(HasSubstr(secret)));
    }
    // What the lines were about is still there.
    EXPECT_THAT(written, HasSubstr("signed in with ***"));
    EXPECT_THAT(written, HasSubstr("user=hero"));
  }
}

TEST(LogUtilsModules, AModuleSwitchedOffWritesNothing) {
  std::vector<std::string> lines;
  const engine::ListenerId listener =
      engine::OnLog().Subscribe([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  LogUtils::ShowLog("WebviewProxy", "opened");
  LogUtils::SetLogEnbale("WebviewProxy", false);
  LogUtils::ShowLog("WebviewProxy", "hidden");
  LogUtils::ShowLog("Other", "shown");
  engine::OnLog().Unsubscribe(listener);
  EXPECT_THAT(lines, testing::ElementsAre("[MT] WebviewProxy opened", "[MT] Other shown"));
}

}  // namespace
}  // namespace sdk
