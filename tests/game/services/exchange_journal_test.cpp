// The journal of exchanges as a start finds it on the disk, and the once-only payment that clears it.
#include "game/services/bridge/exchange_journal.h"

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "engine/core/files.h"
#include "engine/core/preferences.h"
#include "engine/core/protected_store.h"
#include "game/services/bridge/analytics_helper.h"
#include "game/services/save_copies.h"
#include "game/storage/game_file.h"
#include "game/storage/records/iap_user_data.h"
#include "game/storage/records/save_data.h"
#include "game/storage/storage_file.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/menu_test.h"

namespace game {
namespace {

class ExchangeJournalTest : public MenuTest {
 protected:
  Path File() const { return DataDir() / "journal-under-test.json"; }
};

TEST_F(ExchangeJournalTest, AnotherStartReadsWhatWasWrittenInItsOrder) {
  {
    ExchangeJournal journal(File());
    ASSERT_TRUE(journal.Record({"run-1", ExchangeKind::RunEnd, "7", R"({"levelId": 304})"}));
    ASSERT_TRUE(journal.Record({"grant-1", ExchangeKind::GrantClaim, "7", R"({"of": "mail"})"}));
    ASSERT_TRUE(journal.Record({"gift-1", ExchangeKind::GiftCode, "8", R"({"code": "X"})"}));
    ASSERT_TRUE(journal.Update("grant-1", R"({"of": "gift"})"));
  }
  ExchangeJournal again(File());
  const std::vector<PendingExchange> mine = again.Outstanding("7");
  ASSERT_EQ(mine.size(), 2u);
  EXPECT_EQ(mine[0].id, "run-1");
  EXPECT_EQ(mine[0].kind, ExchangeKind::RunEnd);
  EXPECT_EQ(mine[0].request, R"({"levelId": 304})");
  EXPECT_EQ(mine[1].kind, ExchangeKind::GrantClaim);
  EXPECT_EQ(mine[1].request, R"({"of": "gift"})");
  EXPECT_EQ(again.Outstanding("8").size(), 1u) << "another account's entries are kept apart";
  again.Clear("run-1");
  EXPECT_EQ(ExchangeJournal(File()).Outstanding("7").size(), 1u);

  // Only a hand damages it, since it is written whole; what it held is then dropped, and said so, but the
  // damaged file is kept aside, never written over by the next exchange nor by a second damaged one.
  const std::string damaged[] = {R"({"exchanges": [{"id": "x", "kind": "Nope"}]})", "{\"exchanges\": [{\"id",
                                 R"({"exchanges": [{"id": "x", "kind": "RunEnd", "request": "{\"isWin"}]})"};
  for (const std::string& text : damaged) {
    ASSERT_FALSE(WriteFileAtomically(File(), std::string_view(text)));
    ExpectError("does not read");
    ExchangeJournal reread(File());
    EXPECT_TRUE(reread.Empty());
    ASSERT_TRUE(reread.Record({"run-2", ExchangeKind::RunEnd, "7", "{}"}));
    EXPECT_EQ(ExchangeJournal(File()).Outstanding("7").size(), 1u);
  }
  EXPECT_EQ(ReadTextFile(Path(File()) += ".unreadable"), damaged[0]);
  EXPECT_EQ(ReadTextFile(Path(File()) += ".unreadable-2"), damaged[1]);
  EXPECT_EQ(ReadTextFile(Path(File()) += ".unreadable-3"), damaged[2]);
}

// A disk that refuses: what is owed whatever the disk does is held, and goes to the disk with the first write
// that succeeds; what can be refused is forgotten. A start's reading of the disk keeps what the disk lacks.
TEST_F(ExchangeJournalTest, WhatTheDiskRefusesIsHeldOrForgottenAndReachesTheDiskLater) {
  // A file where the journal's folder should be refuses every write, until it makes way for the folder.
  const Path folder = DataDir() / "refusing";
  ASSERT_FALSE(WriteFileAtomically(folder, std::string_view("not a folder")));
  const Path file = folder / "journal.json";
  ExchangeJournal journal(file);
  ExpectError("The journal of online exchanges cannot be written");
  EXPECT_FALSE(journal.Record({"purchase-1", ExchangeKind::Purchase, "7", "{}"}));
  EXPECT_FALSE(journal.Find("purchase-1")) << "refused, and never sent";
  EXPECT_FALSE(journal.Hold({"run-1", ExchangeKind::RunEnd, "7", "{}"}));
  ASSERT_TRUE(journal.Find("run-1")) << "owed, and held";
  EXPECT_FALSE(journal.IsRecorded("run-1"));
  EXPECT_TRUE(journal.IsUnsaved());
  journal.Reload();
  EXPECT_TRUE(journal.Find("run-1")) << "the disk holds less than the journal";
  EXPECT_FALSE(journal.RetryUnsaved());

  std::filesystem::remove(folder);
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(journal.RetryUnsaved());
  EXPECT_TRUE(journal.IsRecorded("run-1"));
  EXPECT_FALSE(journal.IsUnsaved());
  const std::vector<PendingExchange> read = ExchangeJournal(file).Outstanding("7");
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].id, "run-1");
}

TEST_F(ExchangeJournalTest, AnExchangeIsPaidOnceAcrossAStartOfTheGame) {
  ExchangeJournal& journal = ExchangeJournal::Instance();
  ASSERT_TRUE(journal.Record({"purchase-1", ExchangeKind::Purchase, "", "{}"}));
  const int diamonds = UserDataManager::UserData().m_diamond;
  const auto pay = [] { UserDataManager::UserData().AddDiamond(5, CurrencyChangeSource::IAP); };
  EXPECT_TRUE(journal.ApplyOnce("purchase-1", pay));
  EXPECT_FALSE(journal.Find("purchase-1")) << "cleared once the progress was saved";
  EXPECT_FALSE(journal.ApplyOnce("purchase-1", pay)) << "a second answer pays nothing";

  // The progress on the disk holds the payment and its mark together.
  UserDataManager::UnloadAccountData();
  bool loaded = false;
  [](bool& done) -> Task<> { done = co_await UserDataManager::LoadSaveData(/*fromMenu=*/false); }(loaded);
  ASSERT_TRUE(StepUntil([&] { return loaded; }));
  EXPECT_EQ(UserDataManager::UserData().m_diamond, diamonds + 5);
  EXPECT_THAT(UserDataManager::UserData().appliedExchanges, testing::Contains("purchase-1"));
  ASSERT_TRUE(journal.Record({"purchase-1", ExchangeKind::Purchase, "", "{}"}));
  EXPECT_FALSE(journal.ApplyOnce("purchase-1", pay)) << "an entry whose answer was applied is only cleared";
  EXPECT_TRUE(journal.Empty());
  EXPECT_EQ(UserDataManager::UserData().m_diamond, diamonds + 5);
}

// A disk that takes the small journal but not the progress: a second answer of an exchange paid in this game
// pays nothing, and leaves the entry until the progress that holds the payment is on the disk, or a game
// killed in between would have neither.
TEST_F(ExchangeJournalTest, AnEntryPaidInThisGameStaysUntilTheProgressHoldingThePaymentIsSaved) {
  ExchangeJournal& journal = ExchangeJournal::Instance();
  ASSERT_TRUE(journal.Record({"purchase-1", ExchangeKind::Purchase, "", "{}"}));
  const auto journalSize = static_cast<rlim_t>(std::filesystem::file_size(journal.File()));
  const int diamonds = UserDataManager::UserData().m_diamond;
  const auto pay = [] { UserDataManager::UserData().AddDiamond(5, CurrencyChangeSource::IAP); };

  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  signal(SIGXFSZ, SIG_IGN);
  ExpectError("Unable to write file");
  const rlimit small{.rlim_cur = journalSize, .rlim_max = limit.rlim_max};
  setrlimit(RLIMIT_FSIZE, &small);
  const bool paid = journal.ApplyOnce("purchase-1", pay);
  const bool leftAfterPaying = journal.Find("purchase-1") != nullptr;
  const bool paidAgain = journal.ApplyOnce("purchase-1", pay);
  const bool leftAfterSecondAnswer = journal.Find("purchase-1") != nullptr;
  setrlimit(RLIMIT_FSIZE, &limit);

  EXPECT_TRUE(paid);
  EXPECT_FALSE(paidAgain);
  EXPECT_EQ(UserDataManager::UserData().m_diamond, diamonds + 5);
  EXPECT_TRUE(leftAfterPaying) << "the progress on the disk was not paid";
  EXPECT_TRUE(leftAfterSecondAnswer) << "the progress on the disk was still not paid";
  ASSERT_TRUE(ExchangeJournal(journal.File()).Find("purchase-1")) << "a killed game's next start owes it";

  EXPECT_FALSE(journal.ApplyOnce("purchase-1", pay));
  EXPECT_FALSE(journal.Find("purchase-1")) << "the disk takes the progress now, and the entry goes";
  EXPECT_EQ(UserDataManager::UserData().m_diamond, diamonds + 5);
}

// A payment reaches the disk whole: while the grant runs, nothing of it is written, and a game killed between
// the writes of the progress and the wallet, each with its mark, leaves one of them paid, which a second
// answer then leaves as it stands while it pays the other.
TEST_F(ExchangeJournalTest, APaymentHalfOnTheDiskPaysItsOtherHalfAlone) {
  const auto pay = [] {
    UserDataManager::UserData().AddDiamond(5, CurrencyChangeSource::IAP);
    UserDataManager::IAP().AddPremiumDiamond(3, CurrencyChangeSource::IAP);
  };
  struct Case {
    const char* paidAlready;
    bool progressPaid, walletPaid;
  };
  for (const Case& each :
       {Case{"nothing", false, false}, Case{"the progress", true, false}, Case{"the wallet", false, true}}) {
    SCOPED_TRACE(each.paidAlready);
    ExchangeJournal& journal = ExchangeJournal::Instance();
    const std::string id = fmt::format("purchase-{}", each.paidAlready);
    ASSERT_TRUE(journal.Record({id, ExchangeKind::Purchase, "", "{}"}));
    SaveData& progress = UserDataManager::UserData();
    IapUserData& wallet = UserDataManager::IAP();
    if (each.progressPaid) progress.appliedExchanges.push_back(id);
    if (each.walletPaid) wallet.appliedExchanges.push_back(id);
    ASSERT_TRUE(UserDataManager::SaveUserData() && UserDataManager::SaveIAP());
    const int diamonds = progress.m_diamond, premium = wallet.m_premiumDiamond;
    const Path progressFile = FileOf("UserSaveData"), walletFile = FileOf("IAP");
    const std::optional<Bytes> progressBefore = ReadFile(progressFile), walletBefore = ReadFile(walletFile);
    bool writtenWhilePaying = false;
    EXPECT_TRUE(journal.ApplyOnce(id, [&] {
      pay();
      writtenWhilePaying = ReadFile(progressFile) != progressBefore || ReadFile(walletFile) != walletBefore;
    }));
    EXPECT_FALSE(writtenWhilePaying);
    EXPECT_FALSE(journal.Find(id));
    EXPECT_EQ(progress.m_diamond, diamonds + (each.progressPaid ? 0 : 5));
    EXPECT_EQ(wallet.m_premiumDiamond, premium + (each.walletPaid ? 0 : 3));
    EXPECT_THAT(progress.appliedExchanges, testing::Contains(id).Times(1));
    EXPECT_THAT(wallet.appliedExchanges, testing::Contains(id).Times(1));
    EXPECT_FALSE(journal.ApplyOnce(id, pay)) << "both paid, a second answer pays nothing";
  }
}

// A slow answer may come after its player signed out and another signed in: it pays the account whose files
// are loaded only when the exchange is that account's, and otherwise stays for its own.
TEST_F(ExchangeJournalTest, AnAnswerPaysOnlyTheAccountWhoseExchangeItIs) {
  ASSERT_EQ(UserDataManager::AccountId(), 0u);
  ExchangeJournal& journal = ExchangeJournal::Instance();
  const auto pay = [] { UserDataManager::UserData().AddDiamond(5, CurrencyChangeSource::IAP); };
  const struct {
    std::string owner;
    bool paid;
  } cases[] = {{"7", false}, {"0", true}, {"", true}};
  for (const auto& [owner, paid] : cases) {
    SCOPED_TRACE("owner " + owner);
    const std::string id = "purchase-of-" + owner;
    ASSERT_TRUE(journal.Record({id, ExchangeKind::Purchase, owner, "{}"}));
    const int diamonds = UserDataManager::UserData().m_diamond;
    EXPECT_EQ(journal.ApplyOnce(id, pay), paid);
    EXPECT_EQ(UserDataManager::UserData().m_diamond, diamonds + (paid ? 5 : 0));
    EXPECT_EQ(ExchangeJournal(journal.File()).Find(id) != nullptr, !paid) << "kept for its own account";
  }
}

// A gift code is what a stranger who reads the journal could redeem: it waits in the protected store under
// its redemption, and neither the journal nor its damaged copy holds it; a journal of an earlier version that
// held it in its request gives it up at the first read.
TEST_F(ExchangeJournalTest, AGiftCodeWaitsInTheProtectedStoreAndNeverInTheJournalsFile) {
  constexpr std::string_view kCode = "LANTERN-9";
  const auto holds = [](const Path& file, std::string_view text) {
    return ReadTextFile(file).value_or("").find(text) != std::string::npos;
  };
  const Path store = ProtectedStore::Main().File();
  {
    ExchangeJournal journal(File());
    ASSERT_TRUE(journal.Record({.id = "gift-1",
                                .kind = ExchangeKind::GiftCode,
                                .owner = "7",
                                .request = "{}",
                                .secret = std::string(kCode)}));
    EXPECT_FALSE(holds(File(), kCode));
    EXPECT_TRUE(holds(store, kCode));
  }
  ExchangeJournal again(File());
  ASSERT_EQ(again.Outstanding("7").size(), 1u);
  EXPECT_EQ(again.Outstanding("7")[0].secret, kCode) << "a later start sends the code again";
  again.Clear("gift-1");
  EXPECT_FALSE(holds(store, kCode)) << "nor is it kept once its redemption is done";

  ASSERT_FALSE(WriteFileAtomically(
      File(), std::string_view(R"({"exchanges": [{"id": "gift-2", "kind": "GiftCode", "owner": "7",
                                   "request": "{\"code\": \"LANTERN-9\"}"}]})")));
  ExchangeJournal older(File());
  ASSERT_EQ(older.Outstanding("7").size(), 1u);
  EXPECT_EQ(older.Outstanding("7")[0].secret, kCode);
  EXPECT_FALSE(holds(File(), kCode)) << "moved out of the earlier version's journal";
  EXPECT_EQ(ExchangeJournal(File()).Outstanding("7")[0].secret, kCode);

  // Damaged by a hand, the journal is set aside whole: the code is not in it to be set aside with it.
  const std::string journal = ReadTextFile(File()).value_or("");
  ASSERT_FALSE(WriteFileAtomically(File(), std::string_view(journal).substr(0, journal.size() / 2)));
  ExpectError("does not read");
  EXPECT_TRUE(ExchangeJournal(File()).Empty());
  const Path aside = Path(File()) += ".unreadable";
  ASSERT_TRUE(std::filesystem::exists(aside));
  EXPECT_FALSE(holds(aside, kCode));
  EXPECT_EQ(std::filesystem::status(aside).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// The saves, the journal, the preferences and the analytics are the player's alone, whatever the umask and
// however an earlier version left them: each file 0600, and each folder that holds one 0700.
TEST_F(ExchangeJournalTest, ThePlayersFilesAreTheirsAloneWhateverTheUmask) {
  const mode_t umaskBefore = ::umask(022);
  const Path progress = UserDataManager::StorageInfos().front()->FilePath().GetPath();
  for (const Path& folder : {DataDir(), progress.parent_path()})
    std::filesystem::permissions(folder, std::filesystem::perms(0755));
  std::filesystem::permissions(progress, std::filesystem::perms(0644));
  AnalyticsHelper::Reset();
  AnalyticsHelper analytics;
  analytics.Init();

  EXPECT_TRUE(UserDataManager::SaveUserData());
  EXPECT_TRUE(UserDataManager::SaveIAP());
  EXPECT_TRUE(UserDataManager::SaveOptions());
  EXPECT_TRUE(GameFile::TryBackUp(UserDataManager::StorageInfos().front()->FilePath()));
  Preferences::SetInt("ModesUnderTest", 1);
  EXPECT_TRUE(Preferences::Save());
  ASSERT_TRUE(ExchangeJournal::Instance().Record({"run-1", ExchangeKind::RunEnd, "", "{}"}));
  analytics.RecordEvent("modes_under_test", {});
  ::umask(umaskBefore);

  const Path analyticsFile = DataDir() / AnalyticsHelper::kFileName;
  ASSERT_TRUE(std::filesystem::exists(analyticsFile));
  std::vector<Path> files{analyticsFile, ExchangeJournal::Instance().File(), DataDir() / "preferences.json"};
  for (const auto& entry : std::filesystem::recursive_directory_iterator(DataDir()))
    if (entry.path().extension() == ".save") files.push_back(entry.path());
  EXPECT_GE(files.size(), 3u + 4u) << "the progress, its backup, the wallet and the options";
  for (const Path& file : files) {
    EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0600)) << file;
    EXPECT_EQ(std::filesystem::status(file.parent_path()).permissions(), std::filesystem::perms(0700))
        << file.parent_path();
  }
  AnalyticsHelper::Reset();
}

}  // namespace
}  // namespace game
