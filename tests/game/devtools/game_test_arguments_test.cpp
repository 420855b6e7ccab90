/*
 * Checks the tools around an unattended test run: how its arguments are parsed and catalogued, how
 * its status passes through shared memory, and how its log flattens structured values. Arguments
 * go out through ToCommandArgs and back in through TryParseFromCommandArgs. A status is encoded as
 * a record at the start of a named block, which a reader opens by process id and decodes with
 * ReadStatus. The block tests use this process's own id, so they share one system-wide name and
 * must each leave it free.
 */
#include "game/devtools/tests/game_test_arguments.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "engine/reflect/record.h"
#include "game/devtools/tests/easy_log_writer.h"
#include "game/devtools/tests/game_test_manager.h"
#include "game/devtools/tests/game_test_status.h"
#include "support/engine_test.h"

namespace game {
namespace {

using GameTestTools = EngineTest;

std::optional<GameTestArguments> Parse(std::vector<std::string> args) {
  return GameTestArguments::TryParseFromCommandArgs(args);
}

TEST_F(GameTestTools, ArgumentsComeFromAFileBeforeTheCommandLine) {
  const GameTestArguments given{.working_directory = "W", .loop_times = 3, .enable_hurt = true};
  const std::string path = "testArgsPath:" + (DataDir() / "args.json").string();
  // No args.json exists yet, so the command line's own values come back whole. This check has to
  // precede the write below.
  EXPECT_EQ(Parse({given.ToCommandArgs(), path}), given);
  ASSERT_FALSE(WriteFileAtomically(DataDir() / "args.json", R"({"loop_id": 2, "unknown": 1})"));
  // The path carries the file's loop_id 2 and not the W given on the command line: the file stands
  // in for those arguments. Its unknown member is passed over.
  EXPECT_EQ(Parse({given.ToCommandArgs(), path})->LogFilePath(), DataDir() / "tester/test_0000-0(2)/log.txt");
  // No arguments at all means that no test was asked for, which is not an error. Malformed ones
  // throw instead.
  EXPECT_EQ(Parse({}), std::nullopt);
  for (const char* bad : {"testArgs:null", "testArgs:{", R"(testArgs:{"batch_guid": "../.."})"}) {
    EXPECT_ANY_THROW(Parse({bad})) << bad;
  }
}

TEST_F(GameTestTools, TheCatalogueOffersEachArgumentWithItsChoices) {
  using Choice = GameTestArguments::ArgumentDefine::Choice;
  const auto& list = GameTestArguments::ArgDefineList();
  ASSERT_EQ(list.size(), 35u);
  EXPECT_EQ(list.front().name, "batch_guid");
  // Equal sizes show that no two arguments share a name, since a shared one would leave the
  // dictionary shorter than the list.
  EXPECT_EQ(GameTestArguments::ArgDefineDict().size(), 35u);
  const auto define = [](const char* name) { return *GameTestArguments::ArgDefineDict().at(name); };
  EXPECT_EQ(define("test_game_save").options, (std::vector<Choice>{{"True", true}, {"False", false}}));
  EXPECT_EQ(define("test_game_save").defaultValue, "true");
  EXPECT_EQ(define("test_game_save").displayName, "随机存读档");
  EXPECT_EQ(define("take_special_road").defaultValue, "false")
      << "a run ends where a player's first one does";
  EXPECT_EQ(define("keep_range").defaultValue, "false") << "every hero closes in, as the bot always has";
  for (const char* plain :
       {"play_the_pair", "clear_the_way", "report_boss_fights", "report_gold", "settle_before_quit"})
    EXPECT_EQ(define(plain).defaultValue, "false") << "the bot plays its plain way unless asked";
  for (const char* hyper : {"loop_times", "screen_width", "start_level_id"}) {
    EXPECT_TRUE(define(hyper).isHyper && !define(hyper).isSystem) << hyper;
    EXPECT_FALSE(define(hyper).options) << hyper;
  }
  EXPECT_EQ(define("game_mode").options,
            (std::vector<Choice>{{"Classic", static_cast<int>(GameMode::Classic)},
                                 {"Intense", static_cast<int>(GameMode::Intense)}}));
  EXPECT_TRUE(define("working_directory").isSystem);
  EXPECT_EQ(define("working_directory").defaultValue, "null");
  for (const char* listed : {"character_id", "partner_id", "difficulty_id"}) {
    // Takes its own copy, because define returns a temporary that ends with this statement and a
    // reference into it would dangle.
    const auto choices = define(listed).options.value();
    ASSERT_GE(choices.size(), 2u) << listed;
    EXPECT_EQ(choices.back(), (Choice{"Random", -1})) << listed;
  }
}

TEST_F(GameTestTools, TheStatusCanBeReadWhileItsBlockLasts) {
  const std::string name = GameTestManager::GetMemoryFileName(getpid());
  // Another process can find the block from the process id alone, so the spelling is pinned here.
  EXPECT_EQ(name, fmt::format("VKMR_tester_status_memory_{}", getpid()));
  EXPECT_EQ(GameTestManager::GetMutexName(7), "Global\\VKMR_tester_mutex_7");
  const auto read = [&](std::optional<Bytes>& buffer) {
    const auto block = SharedMemoryBlock::OpenForReading(name);
    return GameTestManager::ReadStatus(block.value().View(), "", buffer);
  };
  shm_unlink(("/" + name).c_str());  // one left under this id by a killed process
  {
    const SharedMemoryBlock shared = SharedMemoryBlock::Create(name, GameTestManager::MemoryFileCapacity);
    EXPECT_THROW(SharedMemoryBlock::Create(name, GameTestManager::MemoryFileCapacity), std::system_error);
    std::optional<Bytes> buffer;
    EXPECT_FALSE(read(buffer));  // nothing published yet
    // Even a read that finds no status sizes the caller's buffer to the full block, and the next
    // read is handed the same buffer.
    EXPECT_EQ(buffer.value().size(), GameTestManager::MemoryFileCapacity);

    // A longer record first: the shorter one over it still reads whole.
    for (const GameTestStatus& status : {GameTestStatus{.currentLevelId = 101, .errorCount = 300},
                                         GameTestStatus{.currentLevelId = 102, .errorCount = 1}}) {
      // Only the new record's bytes are overwritten. The tail of the longer one stays behind it,
      // so decoding has to stop at the record's own end.
      std::ranges::copy(EncodeRecord(status), shared.View().begin());
    }
    EXPECT_EQ(read(buffer).value().currentLevelId, 102);
    // A buffer that holds only part of the record, as a reader that caught it half written sees it.
    std::optional<Bytes> shortBuffer(Bytes(EncodeRecord(GameTestStatus{.currentLevelId = 102}).size() - 1));
    // One byte short gives no status rather than a throw, so a reader can just try again.
    EXPECT_FALSE(read(shortBuffer));
  }
  EXPECT_FALSE(SharedMemoryBlock::OpenForReading(name));
}

// A process killed in its test leaves its block behind, and process ids come round again: the next test
// that gets the same id must still start, publishing its own status over nothing of the old one's.
TEST_F(GameTestTools, AStatusBlockLeftByAKilledProcessUnderThisIdKeepsNoTestFromStarting) {
  const std::string name = GameTestManager::GetMemoryFileName(getpid());
  const Bytes stale = EncodeRecord(GameTestStatus{.currentLevelId = 999, .loopedTimes = 9, .errorCount = 42});
  {
    // Made as the killed process made it, and never removed.
    shm_unlink(("/" + name).c_str());
    // O_EXCL makes this fail if the name still exists, so the block is certain to be the one
    // filled here.
    const int fd = shm_open(("/" + name).c_str(), O_CREAT | O_EXCL | O_RDWR, 0600);
    ASSERT_GE(fd, 0);
    // A new shared memory object has length zero and needs its size set.
    ASSERT_EQ(ftruncate(fd, GameTestManager::MemoryFileCapacity), 0);
    ASSERT_EQ(write(fd, stale.data(), stale.size()), static_cast<ssize_t>(stale.size()));
    // Closing the descriptor leaves the named object in place; only shm_unlink removes the name.
    close(fd);
  }
  std::shared_ptr<GameTestManager> manager;
  ASSERT_NO_THROW(manager = std::make_shared<GameTestManager>(
                      GameTestArguments{.working_directory = (DataDir() / "test").string()}));
  std::optional<Bytes> buffer;
  const auto block = SharedMemoryBlock::OpenForReading(name);
  // No frame has been stepped, so the constructor itself must have published this status. The
  // stale record would show level 999 and 42 errors.
  const GameTestStatus published = GameTestManager::ReadStatus(block.value().View(), "", buffer).value();
  EXPECT_EQ(published.currentLevelId, GameTestStatus{}.currentLevelId);
  EXPECT_EQ(published.errorCount, 0);
  // Destroying the manager removes the name even though the reader above still holds the block
  // open.
  manager.reset();
  EXPECT_FALSE(SharedMemoryBlock::OpenForReading(name));
}

TEST_F(GameTestTools, StructuredValuesAreFlattened) {
  EasyLogWriter writer(DataDir() / "event.txt");
  writer.WriteProperty("properties", ReportProperties{{"a", 1}, {"b", std::vector<std::string>{"x", "y"}}});
  writer.WriteElementEnd();
  // The writer is still open here, so the text must have reached the file by the element's end.
  // Members join with a dot, list items take an index from 0, and the element closes with a blank
  // line.
  EXPECT_EQ(ReadTextFile(DataDir() / "event.txt"),
            "\xEF\xBB\xBF@properties.a: 1\n@properties.b[0]: x\n@properties.b[1]: y\n\n");
}

}  // namespace
}  // namespace game
