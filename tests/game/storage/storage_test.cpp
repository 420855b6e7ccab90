/*
 * Checks what the game's save files do on disk when damaged, swapped for links or pipes, cut short
 * or reloaded, then pins file paths and the rule for a new ad day. Most storage tests plant bytes
 * or file system objects where a save belongs, call Load for its verdict, then Save and look at
 * what lies in the folder. A Load has to come before the first Save of a file object, or the Save
 * is refused. Where a test must see the disk and not memory, it reads through a second file object
 * or looks at the bytes directly.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <msgpack.hpp>

#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/types/options_data.h"
#include "game/input/bindings/input_setting.h"
#include "game/storage/cloud_sync_marks.h"
#include "game/storage/game_file.h"
#include "game/storage/records/iap_user_data.h"
#include "game/storage/records/main_game_save_data.h"
#include "game/storage/records/save_data.h"
#include "game/storage/statistics_manager.h"
#include "game/storage/storage_file.h"
#include "game/storage/user_data_manager.h"
#include "support/engine_test.h"

namespace game {
namespace {

class Storage : public EngineTest {
 protected:
  // Needs an earlier Load on the wallet, since Save answers false without one. A failed assertion
  // here returns from this helper only, so the calling test goes on.
  void SaveWallet(int diamonds) {
    wallet.data.m_premiumDiamond = diamonds;
    ASSERT_TRUE(wallet.Save());
  }

  // Builds a file as the loader expects it, the encoded header directly followed by the encoded
  // record, and seals the two together. The seal is made after the header or record is chosen, so
  // a bad owner or a bad record still passes the integrity check and reaches the check it is meant
  // for.
  static Bytes Sealed(const StorageFileHeader& header, const Bytes& record,
                      Version version = GameFile::kDataVersion) {
    Bytes payload = EncodeRecord(header);
    payload.insert(payload.end(), record.begin(), record.end());
    return GameFile::Seal(payload, version);
  }

  RecordFile<IapUserData> wallet{"IAP", StorageFile::Scope::Account};
};

TEST_F(Storage, EachKindOfDamageHasItsCodeAndItsOwnBackup) {
  const Bytes record = EncodeRecord(IapUserData{.m_premiumDiamond = 5});
  const Bytes good = Sealed({}, record);
  Bytes flipped = good;
  // Changes one bit and keeps the length, so a check of size alone would miss it.
  flipped.back() ^= 1;
  // The first three break the bytes as a whole: empty, one byte short, one bit off. The rest are
  // properly sealed and fail later, on the data version, then on a header field, then on the
  // record itself.
  const std::pair<Bytes, FileValidation> cases[] = {
      {{}, FileValidation::InvalidIntegrity},
      {{good.begin(), good.end() - 1}, FileValidation::InvalidIntegrity},
      {flipped, FileValidation::InvalidIntegrity},
      {Sealed({}, record, {2, 0, 0}), FileValidation::InvalidDataVersion},
      {Sealed({.fileVersion = 2}, record), FileValidation::InvalidFileVersion},
      {Sealed({.ownerId = 9}, record), FileValidation::InvalidOwnership},
      {Sealed({}, {0x92, 0x05, 0xc3}), FileValidation::InvalidFormat},
      {Sealed({}, {0xc0}), FileValidation::InvalidNullData}};
  for (const auto& [bytes, code] : cases) {
    ASSERT_TRUE(GameFile::TryWriteBytes(wallet.FilePath(), bytes));
    EXPECT_EQ(wallet.Load(), code);
    // From the second case on the wallet still holds the 1 saved in the round before, so a 0 shows
    // that a failed Load clears the data.
    EXPECT_EQ(wallet.data.m_premiumDiamond, 0);
    // Saving over the damaged file has to keep its bytes as a backup first; the backups are
    // gathered after the loop.
    SaveWallet(1);
  }
  // Multisets compare contents and how often each occurs, whatever the order of the files. The
  // eight cases differ, so a backup that overwrote an earlier one would leave fewer than eight.
  std::multiset<Bytes> backups, damaged;
  for (const auto& file : std::filesystem::directory_iterator(DataDir() / "0")) {
    if (Contains(file.path().string(), "IAP_backup_")) backups.insert(ReadFile(file).value());
  }
  for (const auto& [bytes, code] : cases) damaged.insert(bytes);
  EXPECT_EQ(backups, damaged);
}

// An older file is read as it stands, unless the developer asks to see what a build that no longer reads it
// would do; a newer one is never read.
TEST_F(Storage, AnOlderDataVersionIsReadUnlessTheDeveloperRefusesIt) {
  const Bytes older = Sealed({}, EncodeRecord(IapUserData{.m_premiumDiamond = 5}), {0, 9, 0});
  // Held by reference, so the assignment in the loop changes the setting that Load goes by.
  bool& refuses = DebugSettings::Instance().disableDataVersionCompat;
  for (const bool refusing : {false, true}) {
    SCOPED_TRACE(refusing);
    refuses = refusing;
    // Each round starts from 0, so a 5 afterwards can only come from the file just read.
    wallet.data = {};
    ASSERT_TRUE(GameFile::TryWriteBytes(wallet.FilePath(), older));
    EXPECT_EQ(wallet.Load(), refusing ? FileValidation::InvalidDataVersion : FileValidation::Valid);
    EXPECT_EQ(wallet.data.m_premiumDiamond, refusing ? 0 : 5);
  }
}

TEST_F(Storage, NothingIsWrittenBeforeLoadingOrOverAnUnreadableFile) {
  EXPECT_FALSE(wallet.Save());
  // A directory stands where the file should be, which gives InvalidIO and not one of the damage
  // codes.
  std::filesystem::create_directories(wallet.FilePath().GetPath());
  EXPECT_EQ(wallet.Load(), FileValidation::InvalidIO);
  ExpectError("could not be backed up");
  // What could not be read could not be backed up either, and Save refuses rather than replace it.
  EXPECT_FALSE(wallet.Save());
}

// What stands in a save's place that is no file of the game's is never followed or read: a link to a file
// elsewhere, a link to an endless device, a pipe that no one writes. Each reads as a damaged file, is moved
// aside as it is, and the save starts afresh as a file of its own.
TEST_F(Storage, ALinkOrAPipeInASavesPlaceIsDamagedMovedAsideAndNeverFollowed) {
  const Path save = wallet.FilePath().GetPath();
  const Path outside = DataDir() / "elsewhere.bin";
  wallet.Load();
  SaveWallet(1);
  // The copy is a whole, valid save. A Load that followed the link would therefore answer Valid
  // with 1 diamond, not InvalidFormat.
  std::filesystem::copy_file(save, outside);
  const Bytes outsideBytes = ReadFile(outside).value();
  // Following the second would read without end, and opening the pipe for reading would block
  // until a writer came, so a mistake with either shows as a test that hangs.
  const std::function<void()> placings[] = {[&] { std::filesystem::create_symlink(outside, save); },
                                            [&] { std::filesystem::create_symlink("/dev/zero", save); },
                                            [&] { ASSERT_EQ(mkfifo(save.c_str(), 0600), 0); }};
  for (const auto& place : placings) {
    // Removes the entry itself and not what a link points to, so the outside file survives for the
    // next round.
    std::filesystem::remove(save);
    place();
    EXPECT_EQ(wallet.Load(), FileValidation::InvalidFormat);
    SaveWallet(2);
    // symlink_status looks at the entry without following it; plain status would also accept a
    // link to a regular file.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(save)));
    EXPECT_EQ(ReadFile(outside), outsideBytes) << "nothing was written through the link";
  }
  // Counts only backups that are still links or pipes. One that had been copied through its link
  // would be a regular file and be left out.
  int setAside = 0;
  for (const auto& file : std::filesystem::directory_iterator(save.parent_path()))
    setAside += Contains(file.path().string(), "IAP_backup_") &&
                !std::filesystem::is_regular_file(file.symlink_status());
  EXPECT_EQ(setAside, 3) << "each was moved aside as it was";

  // A link left where the temporary file goes is replaced, not written through.
  std::filesystem::create_symlink(outside, Path(save) += ".tmp");
  SaveWallet(3);
  EXPECT_EQ(ReadFile(outside), outsideBytes);
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(save)));
  ASSERT_EQ(wallet.Load(), FileValidation::Valid);
  EXPECT_EQ(wallet.data.m_premiumDiamond, 3);
}

// The marks of the cloud's copies lie in the data folder like a save: nested far deeper than any marks are,
// they are forgotten like marks that do not read, at this start and every later one, and written anew.
TEST_F(Storage, CloudMarksNestedTooDeeplyAreForgottenAndWrittenAnew) {
  constexpr uint64_t kAccount = 7;
  CloudSyncMarks::MarkSynced(kAccount, "IAP", "old");
  const Path marks = GameFilePath::FromPersistent("7/CloudSync", ".json").GetPath();
  ASSERT_TRUE(std::filesystem::is_regular_file(marks));
  // The brackets balance, so the JSON is well formed and only its depth of 100,000 can be the
  // reason to refuse it.
  const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
  // False is the answer of a write that succeeded. The entry for "IAP" stays intact in front of
  // the deep value, so "old" would still count as own if any part of the file were kept.
  ASSERT_FALSE(
      WriteFileAtomically(marks, R"({"files":{"IAP":{"synced":"old","sent":[]},"x":)" + deep + "}}"));
  EXPECT_FALSE(CloudSyncMarks::IsOwn(kAccount, "IAP", "old"));
  CloudSyncMarks::MarkSynced(kAccount, "IAP", "new");
  EXPECT_TRUE(CloudSyncMarks::IsOwn(kAccount, "IAP", "new"));
  // The deep value alone takes 200,000 bytes, so a small file shows that the marks were replaced
  // and not merged.
  EXPECT_LT(std::filesystem::file_size(marks), 1000u) << "the deep value is gone from the file";
}

// An account folder that is a link would take the saves, and their narrowing to the player alone, into a
// folder elsewhere: its files read as damaged, and nothing is written there.
TEST_F(Storage, AnAccountFolderThatIsALinkTakesNoSaves) {
  wallet.Load();
  SaveWallet(1);
  const Path folder = wallet.FilePath().GetPath().parent_path();
  const Path outside = DataDir() / "outside";
  // The real folder moves away with its valid save, and a link takes its name. Paths built for the
  // account still resolve, but now lead outside.
  std::filesystem::rename(folder, outside);
  // Open to others on purpose: narrowing the folder to the player alone would change these
  // permissions and be noticed below.
  std::filesystem::permissions(outside, std::filesystem::perms(0755));
  std::filesystem::create_symlink(outside, folder);
  const auto before = std::filesystem::last_write_time(outside / "IAP.save");
  EXPECT_EQ(wallet.Load(), FileValidation::InvalidFormat);
  ExpectError("could not be backed up");
  EXPECT_FALSE(wallet.Save());
  EXPECT_EQ(std::filesystem::status(outside).permissions(), std::filesystem::perms(0755));
  EXPECT_EQ(std::filesystem::last_write_time(outside / "IAP.save"), before);
  int files = 0;
  // Only IAP.save was moved here, so a backup or a leftover temporary file would raise the count
  // above 1.
  for ([[maybe_unused]] const auto& file : std::filesystem::directory_iterator(outside)) ++files;
  EXPECT_EQ(files, 1) << "nothing was written there";
}

TEST_F(Storage, AFullDiskIsReportedLeavesTheOldFileAndKeepsTheNewOneToWriteAgain) {
  wallet.Load();
  SaveWallet(1);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  // Caps files at 10 bytes, so the write fails without filling a disk. The hard limit stays as it
  // was, because an unprivileged process could not raise it again.
  const rlimit tiny{.rlim_cur = 10, .rlim_max = limit.rlim_max};
  // Writing past the limit also raises SIGXFSZ, which by default ends the process before the write
  // can return its error.
  signal(SIGXFSZ, SIG_IGN);
  ExpectError("Unable to write file");
  setrlimit(RLIMIT_FSIZE, &tiny);
  wallet.data.m_premiumDiamond = 2;
  // The result is kept and checked only after the limit is lifted, since the limit binds the whole
  // process and would also hit files the test run itself writes.
  const bool saved = wallet.Save();
  setrlimit(RLIMIT_FSIZE, &limit);
  EXPECT_FALSE(saved);
  EXPECT_TRUE(wallet.IsUnsaved());
  EXPECT_EQ(wallet.UnsavedBecause(), std::errc::file_too_large);
  // A second object on the same path knows nothing of the wallet's unsaved 2, so it shows what the
  // disk holds.
  RecordFile<IapUserData> onDisk{"IAP", StorageFile::Scope::Account};
  EXPECT_EQ(onDisk.Load(), FileValidation::Valid);
  EXPECT_EQ(onDisk.data.m_premiumDiamond, 1);
  // A load takes what could not be written, which is newer than the disk's.
  EXPECT_EQ(wallet.Load(), FileValidation::Valid);
  EXPECT_EQ(wallet.data.m_premiumDiamond, 2);
  EXPECT_TRUE(wallet.RetryUnsaved());
  EXPECT_FALSE(wallet.IsUnsaved());
  EXPECT_EQ(onDisk.Load(), FileValidation::Valid);
  EXPECT_EQ(onDisk.data.m_premiumDiamond, 2);
}

TEST_F(Storage, AWriterKilledAtAnyMomentLeavesAWholeFile) {
  wallet.Load();
  // 20,000 entries make the file large, so that a kill has a good chance of landing in the middle
  // of a write.
  for (int i = 0; i < 20'000; ++i) wallet.data.purchasedCounts[i] = i;
  SaveWallet(1);
  for (int attempt = 0; attempt < 15; ++attempt) {
    // The child never leaves the loop below, so it runs none of the assertions; the parent gets a
    // nonzero id and skips it.
    const pid_t writer = fork();
    while (writer == 0) wallet.Save();
    // A random wait of up to about 30 milliseconds spreads the kills over different moments of a
    // save.
    usleep(Random::Range(0, 30'000));
    kill(writer, SIGKILL);
    // Waits until the writer is gone, so that nothing replaces the file while it is loaded.
    waitpid(writer, nullptr, 0);
    ASSERT_EQ(wallet.Load(), FileValidation::Valid);
  }
}

TEST_F(Storage, ARunIsAnArrayOf29ToAnotherReader) {
  RunSaveFile file;
  file.Load();
  ASSERT_TRUE(file.Save(MainGameSaveData()));
  const std::string bytes = ReadTextFile(DataDir() / "0/Game.save").value();
  // unpack moves the offset past the object it read. The first call starts at byte 20 and finds an
  // array of 4, and the second goes on from its end to the run's 29.
  size_t offset = 20;
  EXPECT_EQ(msgpack::unpack(bytes.data(), bytes.size(), offset)->via.array.size, 4u);
  EXPECT_EQ(msgpack::unpack(bytes.data(), bytes.size(), offset)->via.array.size, 29u);
  // A reset that is saved leaves a file that loads as Valid with no run in it, so having no run is
  // not treated as damage here.
  file.Reset(/*save=*/true);
  EXPECT_EQ(file.Load(), FileValidation::Valid);
  EXPECT_EQ(file.Data(), nullptr);
}

// Each value is two or three bare values, so one read out of step would lose the bindings behind them.
TEST_F(Storage, OptionsOfEveryKindAndTheBindingsBehindThemOutlastAReload) {
  using Options::Item;
  RecordFile<OptionsData> options{"Options", StorageFile::Scope::Device};
  options.Load();
  options.data.SetBool(Item::Sfx, false);
  options.data.SetInt(Item::GraphicsLevel, 2);
  options.data.SetFloat(Item::BgmVolume, 0.25f);
  options.data.SetValue(Item::VirtualJoystickPos, Vec2i(3, -4));
  options.data.SetFloatArray(Item::CameraScale, {1.5f, 2});
  options.data.inputBindings =
      std::make_shared<InputSettingSave>(InputSettingSave{.usingGamepadSettingId = 7});
  ASSERT_TRUE(options.Save());
  EXPECT_TRUE(std::filesystem::exists(DataDir() / "common/Options.save"));

  RecordFile<OptionsData> reloaded{"Options", StorageFile::Scope::Device};
  ASSERT_EQ(reloaded.Load(), FileValidation::Valid);
  EXPECT_FALSE(reloaded.data.GetBool(Item::Sfx));
  // Tells a stored false from a missing value, which GetBool alone might not.
  EXPECT_TRUE(reloaded.data.HasValue(Item::Sfx));
  EXPECT_EQ(reloaded.data.GetInt(Item::GraphicsLevel), 2);
  // 0.25 and 1.5 are exact in binary, so comparing floats for equality holds.
  EXPECT_EQ(reloaded.data.GetFloat(Item::BgmVolume), 0.25f);
  EXPECT_EQ(reloaded.data.GetValue(Item::VirtualJoystickPos).Vector2IntValue(), Vec2i(3, -4));
  EXPECT_EQ(reloaded.data.GetFloatArray(Item::CameraScale), (std::vector<float>{1.5f, 2}));
  ASSERT_NE(reloaded.data.inputBindings, nullptr);
  EXPECT_EQ(reloaded.data.inputBindings->usingGamepadSettingId, 7);
}

TEST_F(Storage, ProgressAndStatisticsOutlastAReload) {
  ASSERT_TRUE(UserDataManager::LoadSaveData(/*fromMenu=*/false).Result());
  StatisticsManager& statistics = StatisticsManager::Instance();
  statistics.CommonRecord(RecordItem::CharacterWin, 1, 200);
  statistics.CommonRecord(RecordItem::CharacterWin, 2, 200);
  statistics.OnBeforeLevelStart(GameEntryType::NewGame);
  ASSERT_TRUE(statistics.Save());
  // No save of the user data is called after this, so the 10 found after the reload was kept
  // without one.
  UserDataManager::UserData().AddDiamond(10, CurrencyChangeSource::GameDrop);
  // 11 is more than the 10 held: the payment is refused and takes nothing.
  EXPECT_FALSE(UserDataManager::UserData().PayDiamond(11, CurrencyChangeSource::InGameShop));

  ASSERT_TRUE(UserDataManager::LoadSaveData(/*fromMenu=*/false).Result());
  EXPECT_EQ(UserDataManager::UserData().m_diamond, 10);
  // An empty first key adds up all its values: one win for 1 and one for 2 under 200 give 2.
  // Naming only 1 gives 1, and 300, never recorded, gives the fallback -1.
  EXPECT_EQ(statistics.QueryInt(RecordItem::CharacterWin, {}, 200), 2);
  EXPECT_EQ(statistics.QueryInt(RecordItem::CharacterWin, 1), 1);
  EXPECT_EQ(statistics.QueryInt(RecordItem::CharacterWin, 1, 300, -1), -1);
  // The session's count does not come back with the reload, though the lasting totals do.
  EXPECT_EQ(statistics.Query(RecordItem::CharacterWin, {}, {}, RecordPeriod::Session), 0);
}

TEST_F(Storage, GachaDrawsGoOnFromTheSaveAndLeaveTheRunsGeneratorAlone) {
  // Draws inside two nested scopes, so that leaving the inner one and then the outer must still
  // bring back the run's generator.
  const auto draw = [] {
    const GachaRandomScope outer;
    const GachaRandomScope nested;
    return Random::Range(0, kIntMax);
  };
  ASSERT_TRUE(UserDataManager::LoadSaveData(/*fromMenu=*/false).Result());
  const auto runState = Random::GetState();
  const int first = draw();
  // Saved between the two draws, so the later load returns to the point just before the second and
  // must repeat it.
  ASSERT_TRUE(UserDataManager::SaveUserData());
  const int second = draw();
  ASSERT_TRUE(UserDataManager::LoadSaveData(/*fromMenu=*/false).Result());
  // Without this, a generator stuck on one number would pass the next check too.
  EXPECT_NE(first, second);
  EXPECT_EQ(draw(), second);
  EXPECT_EQ(Random::GetState(), runState);
}

TEST_F(Storage, DeletingAMissingFileWarnsAndAnswersFalse) {
  std::vector<std::string> warnings;
  const ListenerId listener = OnLog().Subscribe([&](LogLevel level, std::string_view message) {
    if (level == LogLevel::Warning) warnings.emplace_back(message);
  });
  const GameFilePath file = GameFilePath::FromPersistent("Doomed", ".dat");
  ASSERT_TRUE(GameFile::TryWriteBytes(file, Bytes{1, 2, 3}));
  EXPECT_TRUE(GameFile::TryDeleteFile(file));
  EXPECT_FALSE(GameFile::CheckFileExist(file));
  EXPECT_TRUE(warnings.empty());
  EXPECT_FALSE(GameFile::TryDeleteFile(file));
  // The listener writes into a local vector by reference, so it is removed before that vector goes
  // out of scope.
  OnLog().Unsubscribe(listener);
  EXPECT_EQ(warnings, std::vector<std::string>{
                          fmt::format("Unable to delete file '{}' (Not Exist)", file.GetPath().string())});
}

TEST_F(Storage, FilesOfEachKindLieInTheirOwnFolder) {
  EXPECT_EQ(GameFilePath::FromPersistent("1/Game", ".save").GetPath(), DataDir() / "1/Game.save");
  // The extension is appended as given; without a dot of its own it yields "Optionsjson".
  EXPECT_EQ(GameFilePath::FromCommonLocalStorage("Options", "json").GetPath(),
            DataDir() / "common/Optionsjson");
  // Without a running test, where one with the default arguments keeps its files.
  EXPECT_EQ(GameFilePath::FromTesterStorage("result", ".json").GetPath(),
            DataDir() / "tester/test_0000-0(0)/result.json");
}

// The arguments are now, the last look and the hour the day begins. From 4:00 to 6:00 on one date
// passes 5:00 and counts; from 6:00 to 4:00 on the next date does not, although midnight lies
// between.
TEST(AdPolicies, RefillAtTheFirstLookAfterTheDayBegins) {
  const auto at = [](int day, int hour) { return DateTime::From({2030, 1, day, hour}); };
  EXPECT_TRUE(AdPolicy::IsAcrossDay(at(1, 6), at(1, 4), 5));
  EXPECT_FALSE(AdPolicy::IsAcrossDay(at(2, 4), at(1, 6), 5));
  EXPECT_TRUE(AdPolicy::IsAcrossDay(at(2, 6), at(1, 6), 5));
}

}  // namespace
}  // namespace game
