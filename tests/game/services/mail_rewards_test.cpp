// The bridge's mails, grants, gift codes and announcements against the service peer over TLS. What it
// proves is what a player counts on: every reward kind arrives, and arrives once, whatever answer was lost
// on the way; refused codes say why; announcements are fetched no more often than they must be.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "engine/ui/controls/text_field.h"
#include "engine/ui/graphics/label.h"
#include "game/data/records/rune_data.h"
#include "game/devtools/debug_action.h"
#include "game/flow/game.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/types/language.h"
#include "game/foundation/types/ml_string.h"
#include "game/services/bridge/exchange_journal.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/rewards/service_items.h"
#include "game/services/screens/panel_announcements.h"
#include "game/services/screens/panel_change_log.h"
#include "game/services/screens/panel_exchange_code.h"
#include "game/services/screens/panel_mails.h"
#include "game/storage/records/iap_user_data.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/menu_test.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/panels/dialogs.h"
#include "game/ui/panels/tab_and_page.h"
#include "game/ui/run/panels/cards.h"
#include "game/ui/run/panels/panel_level_up_confirm.h"
#include "game/ui/widgets/menu_tab.h"
#include "generated/ml_key.h"
#include "sdk/clients/game_service_records.h"
#include "sdk/transport/core/link_texts.h"
#include "sdk/transport/core/velkaro_service.h"
#include "sdk/transport/rpc/rpc_client.h"
#include "support/service_peer.h"

namespace game {
namespace {

using service_peer::Chain;

constexpr std::string_view kUser = "keeper";
constexpr std::string_view kRewards = "0d000000-0000-4000-8000-000000000001";
constexpr std::string_view kShards = "0d000000-0000-4000-8000-000000000002";
constexpr std::string_view kLetter = "0d000000-0000-4000-8000-000000000003";

// What the account holds of each reward kind.
struct Holdings {
  int diamonds, premium, talents, runes, shards;
  bool operator==(const Holdings&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Holdings& h) {
    return out << h.diamonds << " diamonds, " << h.premium << " premium, " << h.talents << " talents, "
               << h.runes << " runes, " << h.shards << " shards";
  }
};

class MailRewards : public MenuTest {
 protected:
  static void SetUpTestSuite() { peer = std::make_unique<service_peer::ScopedPeer>(); }
  static void TearDownTestSuite() { peer.reset(); }

  void SetUp() override {
    MenuTest::SetUp();
    Peer().ClearFaults();
    const std::string api = "api." + Peer().MakerDomain();
    sdk::TransportSettings::Install(
        {.TrustedRootCertHashes = {Peer().RootThumbprint()},
         .makerDomain = Peer().MakerDomain(),
         .connectRedirects = {
             {.host = api, .toHost = "127.0.0.1", .toPort = Peer().ChainFor(Chain::Pinned).port}}});
    sdk::GameConfig config;
    config.Id = "game-1";
    config.Distro.Id = "distro-1";
    config.Distro.AdditionalRules.emplace();
    service = std::make_unique<sdk::VelkaroService>("https://" + api, config, "English");
    service->AddMailIntegration().AddDuskmereIntegration(false);
    // A session of its own for each test, so that tests sharing the peer never share a player.
    user = std::string(kUser) + "-" + testing::UnitTest::GetInstance()->current_test_info()->name();
    Peer().Seed("game_session", R"({"token":"token-)" + user + R"(","userId":")" + user + R"("})");
    service->Core->Context->SetToken("token-" + user);

    auto platform = std::make_unique<QVSDKPlatform>();
    bridge = platform.get();
    bridge->QVSDK = service.get();
    bridge->dynamicConfig.emplace();
    bridge->dynamicConfig->apiVersionCode = QVSDKPlatform::ApiVersionCode_ClaimPlatformNotify;
    Game::ReplacePlatform(std::move(platform));
  }

  static service_peer::Peer& Peer() { return **peer; }

  static bool ShowsAnAward() {
    const PanelType top = Top();
    return top == PanelType::PassAwardConfirm || top == PanelType::Message || top == PanelType::Confirm;
  }

  // Runs frames until the task ends, closing each award the player is shown.
  template <class T>
  static T Run(const Task<T>& task, int* awardsShown = nullptr) {
    for (int frame = 0; task.IsPending() && frame < 60 * 60; ++frame) {
      if (ShowsAnAward()) {
        if (awardsShown) ++*awardsShown;
        Press(InputCmd::Confirm);
      }
      Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(task.IsPending());
    if constexpr (!std::is_void_v<T>) return task.Result();
  }

  // Frames that leave the network time to answer, until the condition holds.
  static bool StepWithTheNetworkUntil(const std::function<bool()>& done) {
    for (int frame = 0; frame < 60 * 60; ++frame) {
      if (done()) return true;
      Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  // Steps until the condition holds, closing each award the player is shown.
  static bool AnswerAwardsUntil(const std::function<bool()>& done) {
    for (int frame = 0; frame < 60 * 60; ++frame) {
      if (done()) return true;
      if (ShowsAnAward()) Press(InputCmd::Confirm);
      Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  static Holdings Held() {
    const SaveData& save = UserDataManager::UserData();
    const IapUserData& iap = UserDataManager::IAP();
    return {save.m_diamond, iap.m_premiumDiamond, save.m_talentPoint, static_cast<int>(save.runes.size()),
            iap.GetCharacterShards(2)};
  }

  // One mail with every reward kind but shards, one with shards and a kind the game does not know, and a
  // letter without rewards or an end; sent out of order.
  void SeedMailbox() {
    Peer().Seed("mail",
                fmt::format(R"([
      {{"userId":"{0}","mailBoxId":"{1}","title":"Rewards","sendTime":"2030-01-01T11:00:00.000+01:00",
        "expiredAt":"2099-01-01T00:00:00.000Z","attachments":[{{"id":"diamond","count":5}},
        {{"id":"premium_diamond","count":7}},{{"id":"talent_point","count":3}},
        {{"id":"rune","count":1,"extra":{{"type":1,"rare":4,"powerUpId1":{4},"powerUpLv1":1,
          "powerUpId2":{5},"powerUpLv2":1}}}}]}},
      {{"userId":"{0}","mailBoxId":"{2}","title":"Shards","sendTime":"2030-01-01T12:00:00.000Z",
        "expiredAt":"2099-01-01T00:00:00.000Z",
        "attachments":[{{"id":"char_shard","count":4,"extra":{{"char_id":2}}}},{{"id":"Diamond","count":9}}]}},
      {{"userId":"{0}","mailBoxId":"{3}","title":"Letter","sendTime":"2030-01-01T09:00:00.000Z",
        "expiredAt":"2099-01-01T00:00:00.000Z"}}])",
                            user, kRewards, kShards, kLetter, GameFunctions::GetPowerUpIdFromPassiveId(30001),
                            GameFunctions::GetPowerUpIdFromPassiveId(30002)));
  }

  // One mail titled "Away" that gives talent points.
  void SeedTalentMail(std::string_view id, int talents) {
    Peer().Seed("mail", fmt::format(R"({{"userId":"{0}","mailBoxId":"{1}","title":"Away",
      "sendTime":"2030-01-01T10:00:00.000Z","expiredAt":"2099-01-01T00:00:00.000Z",
      "attachments":[{{"id":"talent_point","count":{2}}}]}})",
                                    user, id, talents));
  }

  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (const MailInfo& mail : *bridge->mails) titles.push_back(mail.title);
    return titles;
  }

  int RequestsTo(std::string_view path) const {
    int count = 0;
    for (const auto& request : Peer().Requests()) count += request.path == path;
    return count;
  }

  static inline std::unique_ptr<service_peer::ScopedPeer> peer;
  std::unique_ptr<sdk::VelkaroService> service;
  std::string user;
  QVSDKPlatform* bridge = nullptr;
};

TEST_F(MailRewards, MailsLoadNewestFirstAndEveryRewardKindArrivesOnce) {
  SeedMailbox();
  ASSERT_TRUE(Run(bridge->LoadMails()));
  EXPECT_THAT(Titles(), testing::ElementsAre("Shards", "Rewards", "Letter"));
  const MailInfo& letter = (*bridge->mails)[2];
  EXPECT_EQ(letter.timeEnd, engine::DateTime::From({.year = 2099, .month = 1, .day = 1}));
  EXPECT_FALSE(letter.HaveAttachments());
  EXPECT_EQ((*bridge->mails)[0].attachments->size(), 1u) << "the unknown kind is left out";
  EXPECT_TRUE(bridge->HaveUnreadMails(false));

  ASSERT_TRUE(Run(bridge->SetMailRead({std::string(kLetter)})));
  EXPECT_TRUE(letter.haveRead);

  const Holdings before = Held();
  int shown = 0;
  ASSERT_TRUE(Run(bridge->AcceptMailAttachments({std::string(kRewards)}), &shown));
  const Holdings one = Held();
  EXPECT_EQ(one, (Holdings{before.diamonds + 5, before.premium + 7, before.talents + 3, before.runes + 1,
                           before.shards}));
  EXPECT_EQ(shown, 4) << "each reward is shown once it is given";
  const auto& rune = UserDataManager::UserData().runes.back();
  EXPECT_EQ(rune->powerUps.size(), 2u) << "a rune above the ordinary rarity keeps its second passive";

  // The rest at once: only the shards are left to claim. Shards from the service name the day's allowance.
  bridge->dynamicConfig->characterShardsDaily = 20;
  const Task<bool> rest = bridge->AcceptAllMailAttachments();
  ASSERT_TRUE(StepWithTheNetworkUntil([] { return Top() == PanelType::PassAwardConfirm; }));
  const auto& award = Deref(UI().GetOpeningPanel<PanelLevelUpConfirm>(PanelType::PassAwardConfirm));
  EXPECT_EQ(Deref(award.Award()).type, GamePropertyType::CharacterShard);
  EXPECT_EQ(award.awardCard->footer->Text(), "Up to 20 character shards can be earned each day.");
  ASSERT_TRUE(Run(rest));
  EXPECT_EQ(Held(), (Holdings{one.diamonds, one.premium, one.talents, one.runes, one.shards + 4}));
  EXPECT_FALSE(bridge->HaveUnreadMails(false));

  // Asked again, the mail service refuses, and nothing more is given.
  ExpectError("领取邮件物品失败 Failed");
  EXPECT_FALSE(Run(bridge->AcceptMailAttachments({std::string(kRewards)})));
  EXPECT_FALSE(Run(bridge->CheckUnclaimedGeneralNofified())) << "every grant was confirmed";
  Peer().ClearRequests();
  ASSERT_TRUE(Run(bridge->LoadMails()));
  for (const MailInfo& mail : *bridge->mails) EXPECT_FALSE(mail.CanAccept()) << mail.title;
  EXPECT_EQ(Held().diamonds, one.diamonds);
}

// Claiming every mail at once shows each award in its own card, one after another: currencies and each
// character's shards added up, every rune on its own.
TEST_F(MailRewards, ClaimingEveryMailShowsEachAwardInTurn) {
  SeedMailbox();
  ASSERT_TRUE(Run(bridge->LoadMails()));
  const Holdings before = Held();
  const Task<bool> all = bridge->AcceptAllMailAttachments();
  ASSERT_TRUE(StepWithTheNetworkUntil([] { return Top() == PanelType::PassAwardConfirm; }));
  EXPECT_EQ(UI().GetOpeningPanel<PanelConfirmCmdOnly>(PanelType::Confirm), nullptr) << "no summary message";
  int shown = 0;
  ASSERT_TRUE(Run(all, &shown));
  EXPECT_EQ(shown, 5) << "diamonds, star diamonds, talent points, the rune and the shards";
  EXPECT_EQ(Held().talents, before.talents + 3);
  EXPECT_EQ(Held().shards, before.shards + 4);
}

// What a claim gives is logged with the item's description, one line per item granted.
TEST_F(MailRewards, WhatAMailGivesIsLoggedWithItsDescription) {
  SeedMailbox();
  ASSERT_TRUE(Run(bridge->LoadMails()));
  std::vector<std::string> given;
  constexpr std::string_view kGiven = "领取游戏物品: ";
  const auto listening = engine::OnLog().Subscribe([&](engine::LogLevel, std::string_view line) {
    if (line.starts_with(kGiven)) given.emplace_back(line.substr(kGiven.size()));
  });
  const bool claimed = Run(bridge->AcceptAllMailAttachments());
  engine::OnLog().Unsubscribe(listening);
  ASSERT_TRUE(claimed);
  EXPECT_EQ(given.size(), 5u);
  GamePropertyItem premium{GamePropertyType::PremiumDiamond, 7, 0, nullptr};
  GamePropertyItem shards{GamePropertyType::CharacterShard, 2, 4, nullptr};
  EXPECT_THAT(given, testing::IsSupersetOf({premium.GetDescription(), shards.GetDescription()}));
}

TEST_F(MailRewards, AClaimWhoseAnswerWasLostIsGivenOnceOnRetryOrAtTheNextStart) {
  SeedMailbox();
  ASSERT_TRUE(Run(bridge->LoadMails()));
  const Holdings before = Held();
  // The mail service claims and makes its grants; its answer breaks off, so the game confirms nothing and
  // tells the player that the claim failed, while the journal keeps it to be finished.
  AllowError("Claiming mails failed");
  const Label& message = Deref(UIIndex::Instance()->infoText.Get());
  const auto toldNotConfirmed = [&message] {
    Step(2);
    EXPECT_TRUE(message.Object().IsActive());
    EXPECT_EQ(message.Text(), MLString(MLKey::ui_mails_acceptFailed).Value());
    EXPECT_EQ(UI().GetOpeningPanel<PanelConfirmCmdOnly>(PanelType::Confirm), nullptr)
        << "no message of our own";
    Step(5);
  };
  Peer().QueueFault("/Mail/AcceptAttachments", {.cutAfterBytes = 0});
  EXPECT_FALSE(Run(bridge->AcceptMailAttachments({std::string(kShards)})));
  EXPECT_EQ(Held(), before);
  toldNotConfirmed();
  // Asked again before it was confirmed: the same claim, given once.
  ASSERT_TRUE(Run(bridge->AcceptMailAttachments({std::string(kShards)})));
  EXPECT_EQ(Held().shards, before.shards + 4);
  EXPECT_FALSE(Run(bridge->CheckUnclaimedGeneralNofified()));

  // Again, but now the game stops before it asks again: the next start gives the rewards, and only once.
  Peer().QueueFault("/Mail/AcceptAttachments", {.cutAfterBytes = 0});
  EXPECT_FALSE(Run(bridge->AcceptMailAttachments({std::string(kRewards)})));
  toldNotConfirmed();
  int shown = 0;
  EXPECT_TRUE(Run(bridge->CheckUnclaimedGeneralNofified(), &shown));
  EXPECT_EQ(Held().diamonds, before.diamonds + 5);
  EXPECT_EQ(Held().premium, before.premium + 7);
  EXPECT_EQ(shown, 3) << "premium diamonds are given but not shown";
  EXPECT_FALSE(Run(bridge->CheckUnclaimedGeneralNofified()));
  EXPECT_EQ(Held().diamonds, before.diamonds + 5);
}

// A claim whose connection broke before the mail service read it left no grant to wait for: claimed again,
// it goes to the mail service once more and pays at once, with either generation of grants.
TEST_F(MailRewards, AClaimThatNeverReachedTheMailServiceIsMadeAgainOnTheNextPress) {
  for (const bool newer : {true, false}) {
    SCOPED_TRACE(newer ? "newer grants" : "older grants");
    if (!newer) bridge->dynamicConfig.reset();
    Peer().Seed("mail", fmt::format(R"({{"userId":"{0}","mailBoxId":"0d000000-0000-4000-8000-00000000001{1}",
        "title":"Dropped","sendTime":"2030-01-01T1{1}:00:00.000Z","expiredAt":"2099-01-01T00:00:00.000Z",
        "attachments":[{{"id":"talent_point","count":2}}]}})",
                                    user, newer ? 1 : 2));
    ASSERT_TRUE(Run(bridge->LoadMails()));
    const std::string id = (*bridge->mails)[0].guid;
    const Holdings before = Held();
    AllowError("Claiming mails failed");
    Peer().QueueFault("/Mail/AcceptAttachments", {.drop = true, .times = 2});
    EXPECT_FALSE(Run(bridge->AcceptMailAttachments({id})));
    ASSERT_FALSE((*bridge->mails)[0].haveAccepted);
    Step(2);
    EXPECT_EQ(UIIndex::Instance()->infoText->Text(), MLString(MLKey::ui_mails_acceptFailed).Value());
    Step(5);

    const Task<bool> again = bridge->AcceptMailAttachments({id});
    ASSERT_TRUE(AnswerAwardsUntil([&] { return !again.IsPending() || Top() == PanelType::Confirm; }));
    if (again.IsPending()) {
      ADD_FAILURE() << "the second claim waits for a grant that the first never made";
      AllowError("GeneralNotifyResult");
      AllowError("附件领取失败");
      Press(InputCmd::Cancel);
      ASSERT_TRUE(StepWithTheNetworkUntil([&] { return !again.IsPending(); }));
      continue;
    }
    EXPECT_TRUE(again.Result());
    EXPECT_EQ(Held().talents, before.talents + 2);
    EXPECT_TRUE((*bridge->mails)[0].haveAccepted);
    EXPECT_FALSE(Run(bridge->CheckUnclaimedGeneralNofified())) << "nothing is left to give";
    EXPECT_EQ(Held().talents, before.talents + 2);
  }
}

// A claim made while the service was away fails for the player, but stays journaled: the next mail list
// that loads once it answers finishes it, tells the player, and shows the mail claimed, and nothing is
// given twice.
TEST_F(MailRewards, AClaimMadeWhileTheServiceWasAwayIsFinishedWhenItAnswersAgain) {
  SeedTalentMail("0d000000-0000-4000-8000-000000000031", 2);
  ASSERT_TRUE(Run(bridge->LoadMails()));
  const auto away = [this] {
    for (const MailInfo& mail : *bridge->mails)
      if (mail.guid == "0d000000-0000-4000-8000-000000000031") return mail;
    throw std::runtime_error("the mail is not listed");
  };
  const Holdings before = Held();
  AllowError("拉取邮件失败");
  ExpectError("Claiming mails failed");
  Peer().Stop();
  EXPECT_FALSE(Run(bridge->AcceptMailAttachments({away().guid})));
  Step(2);
  EXPECT_EQ(UIIndex::Instance()->infoText->Text(), MLString(MLKey::ui_mails_acceptFailed).Value());
  Step(5);
  EXPECT_FALSE(Run(bridge->LoadMails())) << "still away";
  EXPECT_EQ(Held(), before);

  Peer().Start();
  int shown = 0;
  EXPECT_TRUE(Run(bridge->LoadMails(), &shown));
  EXPECT_EQ(Held().talents, before.talents + 2);
  EXPECT_EQ(shown, 1) << "the player is told what went through";
  EXPECT_TRUE(away().haveAccepted);
  EXPECT_TRUE(Run(bridge->LoadMails()));
  EXPECT_FALSE(Run(bridge->CheckUnclaimedGeneralNofified()));
  EXPECT_EQ(Held().talents, before.talents + 2) << "given once";
  EXPECT_EQ(RequestsTo("/Mail/AcceptAttachments"), 1);
}

// A claim made while the service was away goes through in the background: the mail page open meanwhile
// shows the mail claimed, with no Claim and no dot, without being opened again.
TEST_F(MailRewards, AClaimThatGoesThroughInTheBackgroundShowsOnTheOpenMailPage) {
  SeedTalentMail("0d000000-0000-4000-8000-000000000032", 50);
  ASSERT_TRUE(Run(bridge->LoadMails()));
  auto& pages = Deref(dynamic_cast<PanelTabPages*>(bridge->OpenMails()));
  Settle();
  auto& page = Deref(dynamic_cast<PanelMails*>(pages.GetOpeningPage()));
  ASSERT_EQ(page.titleText->Text(), "Away");
  const auto dotShown = [&] {
    for (const Transform* child : Deref(page.GetTransform().FindDescendant("Content")).Children()) {
      const NoticeTab* tab = child->Object().GetComponent<NoticeTab>();
      if (tab && child->Object().ActiveSelf() && tab->title->Text() == "Away")
        return tab->noticeObject->ActiveSelf();
    }
    return false;
  };
  ASSERT_TRUE(dotShown());
  const Holdings before = Held();
  AllowError("拉取邮件失败");
  // The page marks the mail read as it opens, and that answer may still be on its way when the service goes.
  AllowError("Marking mails read failed");
  AllowError("Claiming mails failed");
  Peer().Stop();
  Press(InputCmd::Action1);
  ASSERT_TRUE(StepWithTheNetworkUntil([] {
    const Label& told = Deref(UIIndex::Instance()->infoText.Get());
    return told.Object().IsActive() && told.Text() == MLString(MLKey::ui_mails_acceptFailed).Value();
  }));
  Step(5);
  EXPECT_TRUE(page.acceptButton->Object().ActiveSelf());

  Peer().Start();
  int shown = 0;
  Run(bridge->FinishJournaled(/*whileRunning=*/true), &shown);
  EXPECT_EQ(shown, 1) << "the player is told what went through";
  EXPECT_EQ(Held().talents, before.talents + 50);
  Step(3);
  EXPECT_FALSE(page.acceptButton->Object().ActiveSelf());
  EXPECT_TRUE(page.acceptedObject->ActiveSelf());
  EXPECT_FALSE(dotShown());
  EXPECT_FALSE(bridge->HaveUnreadMails(/*ignoreAttachment=*/false));
}

// Every load that fails says so, however often the mail page refreshes; a load that works says nothing.
TEST_F(MailRewards, EveryFailedLoadIsLogged) {
  ASSERT_TRUE(Run(bridge->LoadMails()));
  std::vector<std::pair<engine::LogLevel, std::string>> logged;
  const auto listening = engine::OnLog().Subscribe([&logged](engine::LogLevel level, std::string_view line) {
    if (line.find("拉取邮件失败") != line.npos) logged.emplace_back(level, line);
  });
  AllowError("拉取邮件失败");
  Peer().Stop();
  for (int refresh = 0; refresh < 3; ++refresh) EXPECT_FALSE(Run(bridge->LoadMails()));
  Peer().Start();
  EXPECT_TRUE(Run(bridge->LoadMails()));
  engine::OnLog().Unsubscribe(listening);
  ASSERT_EQ(logged.size(), 3u);
  for (const auto& [level, line] : logged) EXPECT_EQ(level, engine::LogLevel::Error);
}

// A mail must carry its expiry time: one without fails the load, which keeps the mails built before it, the
// newer ones, and tells nobody. The listeners are told of a load that works, with the list.
TEST_F(MailRewards, AMailWithoutItsExpiryTimeFailsTheLoad) {
  SeedMailbox();
  Peer().Seed("mail", fmt::format(R"({{"userId":"{}","mailBoxId":"0d000000-0000-4000-8000-000000000041",
      "title":"Endless","sendTime":"2030-01-01T11:30:00.000Z"}})",
                                  user));
  std::vector<std::shared_ptr<std::vector<MailInfo>>> told;
  const auto listening = bridge->onMailsUpdated.Subscribe(
      [&told](const std::shared_ptr<std::vector<MailInfo>>& list) { told.push_back(list); });
  ExpectError("拉取邮件失败");
  EXPECT_FALSE(Run(bridge->LoadMails()));
  ASSERT_TRUE(bridge->mails);
  EXPECT_THAT(Titles(), testing::ElementsAre("Shards"));
  EXPECT_TRUE(told.empty());

  Peer().Seed("mail", fmt::format(R"({{"userId":"{}","mailBoxId":"0d000000-0000-4000-8000-000000000041",
      "title":"Endless","sendTime":"2030-01-01T11:30:00.000Z","expiredAt":"2099-01-01T00:00:00.000Z"}})",
                                  user));
  EXPECT_TRUE(Run(bridge->LoadMails()));
  EXPECT_THAT(Titles(), testing::ElementsAre("Shards", "Endless", "Rewards", "Letter"));
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), bridge->mails);
  bridge->onMailsUpdated.Unsubscribe(listening);
}

// A mail without its content fails the load as one without its expiry time does: nothing of the answer is
// listed, and nobody is told.
TEST_F(MailRewards, AMailWithoutItsContentFailsTheLoad) {
  SeedMailbox();
  ASSERT_TRUE(Run(bridge->LoadMails()));
  std::vector<std::shared_ptr<std::vector<MailInfo>>> told;
  const auto listening = bridge->onMailsUpdated.Subscribe(
      [&told](const std::shared_ptr<std::vector<MailInfo>>& list) { told.push_back(list); });
  Peer().QueueFault(
      "/Mail/GetMails",
      {.status = 200, .body = R"({"mails":[{"mailBox":{"mailBoxId":"0d000000-0000-4000-8000-000000000051",
                         "title":"Whole","sendTime":"2030-01-01T11:30:00.000Z",
                         "expiredAt":"2099-01-01T00:00:00.000Z"},"isRead":false,"isAccepted":false},
                         {"mailBox":null,"isRead":false,"isAccepted":false}]})"});
  ExpectError("拉取邮件失败");
  EXPECT_FALSE(Run(bridge->LoadMails()));
  ASSERT_TRUE(bridge->mails);
  EXPECT_TRUE(bridge->mails->empty());
  EXPECT_TRUE(told.empty());
  bridge->onMailsUpdated.Unsubscribe(listening);
}

// The service closes connections that lie idle, as the allowance spaces the loads apart; a burst before, as
// at a start, leaves many. The next load still shows the mails, and a failure logs no part of the reply.
TEST_F(MailRewards, MailsLoadAfterTheServiceClosedTheIdleConnectionsAndFailuresQuoteNoReply) {
  SeedMailbox();
  Peer().QueueFault("/Mail/GetMails", {.delay = std::chrono::milliseconds(200), .times = 8});
  std::vector<Task<bool>> burst;
  for (int i = 0; i < 8; ++i) burst.push_back(bridge->LoadMails());
  for (const Task<bool>& load : burst) EXPECT_TRUE(Run(load));
  std::vector<std::string> failures;
  const auto listening = engine::OnLog().Subscribe([&failures](engine::LogLevel, std::string_view line) {
    if (line.find("拉取邮件失败") != line.npos) failures.emplace_back(line);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(5500));  // past the service's keep-alive
  bridge->mails.reset();
  EXPECT_TRUE(Run(bridge->LoadMails()));
  ASSERT_TRUE(bridge->mails);
  EXPECT_THAT(Titles(), testing::ElementsAre("Shards", "Rewards", "Letter"));
  EXPECT_THAT(failures, testing::IsEmpty());

  AllowError("拉取邮件失败");
  Peer().QueueFault("/Mail/GetMails", {.status = 500, .body = R"({"msg":"token-)" + user + R"("})"});
  EXPECT_FALSE(Run(bridge->LoadMails()));
  engine::OnLog().Unsubscribe(listening);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_THAT(failures[0], testing::Not(testing::HasSubstr(user)));
}

TEST_F(MailRewards, WithTheOlderGrantsTheLastMailsGrantDecidesAndStartUpSkipsTheCheck) {
  SeedMailbox();
  bridge->dynamicConfig.reset();
  ASSERT_TRUE(Run(bridge->LoadMails()));
  const Holdings before = Held();
  // The older service checks grants it was told of; the mail service's own grant serves.
  ASSERT_TRUE(Run(bridge->AcceptMailAttachments({std::string(kShards)})));
  EXPECT_EQ(Held().shards, before.shards + 4);
  EXPECT_EQ(RequestsTo("/GameSave/CheckPlatformGeneralNotify"), 1);
  Peer().ClearRequests();
  EXPECT_FALSE(Run(bridge->CheckUnclaimedGeneralNofified()));
  EXPECT_EQ(RequestsTo("/GameSave/CheckUnclaimedPlatformGeneralNotifies"), 0);
}

// An answer without its list of failures ends the operation with an error, not an answer: marking read
// after the time of the last load was noted and before any mail is marked, a claim before anything is given.
TEST_F(MailRewards, AnswersWithoutTheirListsEndInAnErrorAndASignOutVoidsALoad) {
  SeedMailbox();
  ASSERT_TRUE(Run(bridge->LoadMails()));
  Peer().QueueFault("/Mail/ReadMails", {.status = 200, .body = R"({"errCode":0})"});
  bridge->lastGetMailsTime = -100;
  const Task<bool> reading = bridge->SetMailRead({std::string(kRewards), std::string(kShards)});
  ASSERT_TRUE(StepWithTheNetworkUntil([&] { return !reading.IsPending(); }));
  EXPECT_THROW(reading.Result(), std::runtime_error);
  EXPECT_NE(bridge->lastGetMailsTime, -100);
  EXPECT_FALSE((*bridge->mails)[0].haveRead || (*bridge->mails)[1].haveRead);
  const Holdings before = Held();
  Peer().QueueFault("/Mail/AcceptAttachments", {.status = 200, .body = R"({"errCode":0})"});
  const Task<bool> claiming = bridge->AcceptMailAttachments({std::string(kShards)});
  ASSERT_TRUE(StepWithTheNetworkUntil([&] { return !claiming.IsPending(); }));
  EXPECT_THROW(claiming.Result(), std::runtime_error);
  EXPECT_EQ(Held(), before);

  // A sign-out while a load is out: the next account never sees this one's mails.
  const Task<bool> loading = bridge->LoadMails();
  bridge->mails.reset();
  ++bridge->loadMailOpNum;
  EXPECT_FALSE(Run(loading));
  EXPECT_FALSE(bridge->mails);
}

// A claim whose grant the game service does not confirm says so in the gift codes' failure words, joined
// as the language joins them, and gives nothing; the mail stays marked claimed, its grant left to a later
// check. The mail service's refusal says the mails' own words and marks nothing.
TEST_F(MailRewards, AnUnconfirmedGrantIsToldInTheGiftCodesFailureWords) {
  SeedMailbox();
  bridge->dynamicConfig.reset();  // the older grants: one check, for the last matched mail
  ASSERT_TRUE(Run(bridge->LoadMails()));
  const Label& message = Deref(UIIndex::Instance()->infoText.Get());
  const Holdings before = Held();
  ExpectError("附件领取失败");
  AllowError("GeneralNotifyResult");
  Peer().QueueFault("/GameSave/CheckPlatformGeneralNotify", {.status = 200, .body = "null"});
  EXPECT_FALSE(Run(bridge->AcceptMailAttachments({std::string(kShards)})));
  Step(2);
  EXPECT_TRUE(message.Object().IsActive());
  EXPECT_EQ(message.Text(), MultiLanguageExtension::MLConnect(MLKey::ui_exchangeCode_failed,
                                                              MLKey::ui_exchangeCode_unknownError));
  EXPECT_EQ(Held(), before);
  ASSERT_EQ((*bridge->mails)[0].guid, kShards);
  EXPECT_TRUE((*bridge->mails)[0].haveAccepted);

  AllowError("领取邮件物品失败");
  Peer().QueueFault("/Mail/AcceptAttachments",
                    {.status = 200, .body = R"({"errCode":2,"failedMailBoxIds":[]})"});
  EXPECT_FALSE(Run(bridge->AcceptMailAttachments({std::string(kRewards)})));
  Step(2);
  EXPECT_EQ(message.Text(), MLString(MLKey::ui_mails_acceptFailed).Value());
  EXPECT_EQ(Held(), before);
  EXPECT_FALSE((*bridge->mails)[1].haveAccepted);
}

TEST_F(MailRewards, AGrantThatIsNeverConfirmedAsksThePlayerWhetherToWait) {
  engine::Clock::Simulate(1.0 / 60);
  Peer().QueueFault("/GameSave/ClaimPlatformGeneralNotify", {.status = 500, .times = 1000});
  ExpectError("GeneralNotifyResult");
  const Task<std::optional<sdk::duskmere::PlatformGeneralNotifyCheckResult>> waiting =
      bridge->GeneralNotifyResult("0a200000-0000-4000-8000-000000000001");
  const double start = engine::Clock::RealTime();
  ASSERT_TRUE(StepWithTheNetworkUntil([] { return Top() == PanelType::Confirm; }));
  EXPECT_TRUE(waiting.IsPending());
  // Asked 2 s after each answer for 15 s. How long an answer takes depends on the machine's load (frames
  // pass while the request is out), so only the bounds hold: at most one request each 2 s, and more than one.
  EXPECT_GE(engine::Clock::RealTime() - start, 15.0);
  const int asked = RequestsTo("/GameSave/ClaimPlatformGeneralNotify");
  EXPECT_GE(asked, 2);
  EXPECT_LE(asked, 9);
  Press(InputCmd::Cancel);
  ASSERT_TRUE(StepWithTheNetworkUntil([&] { return !waiting.IsPending(); }));
  EXPECT_FALSE(waiting.Result());
}

// A claim that the service holds up waits under the page's mask, and is given once its answer comes.
TEST_F(MailRewards, AClaimHeldUpByTheServiceIsGivenOnceItAnswers) {
  SeedMailbox();
  ASSERT_TRUE(Run(bridge->LoadMails()));
  auto& pages = Deref(dynamic_cast<PanelTabPages*>(bridge->OpenMails()));
  Settle();
  auto& page = Deref(dynamic_cast<PanelMails*>(pages.GetOpeningPage()));
  const Holdings before = Held();
  Peer().QueueFault("/Mail/AcceptAttachments", {.delay = std::chrono::milliseconds(2500)});
  Press(InputCmd::Action1);
  ASSERT_TRUE(StepWithTheNetworkUntil(ShowsAnAward));
  ASSERT_TRUE(AnswerAwardsUntil([&] { return !page.acceptButton->Object().ActiveSelf(); }));
  EXPECT_EQ(Held().shards, before.shards + 4);
  EXPECT_EQ(RequestsTo("/Mail/AcceptAttachments"), 1);
}

TEST_F(MailRewards, TheMailPageClaimsTheShownMailByKeyAndTheRestByPointer) {
  SeedMailbox();
  ASSERT_TRUE(Run(bridge->LoadMails()));
  auto& pages = Deref(dynamic_cast<PanelTabPages*>(bridge->OpenMails()));
  Settle();
  auto& page = Deref(dynamic_cast<PanelMails*>(pages.GetOpeningPage()));
  ASSERT_EQ(page.titleText->Text(), "Shards");
  const Holdings before = Held();
  const auto firstReward = [&] {
    for (const Transform* card : page.attachmentTemplate->GetTransform().Parent()->Children())
      if (card->Object().ActiveSelf()) return UIRect::Of(card->Object()).WorldBounds().center;
    throw std::runtime_error("the mail shows no reward");
  };
  const Vec2 rewardBefore = firstReward();
  Press(InputCmd::Action1);
  ASSERT_TRUE(AnswerAwardsUntil([&] { return !page.acceptButton->Object().ActiveSelf(); }));
  Settle();
  EXPECT_EQ(Held().shards, before.shards + 4);
  EXPECT_TRUE(page.acceptAllButton->Object().ActiveSelf()) << "the other mail's rewards are left";
  // Once claimed, the button and the claimed mark both go until the mail is shown again; its rewards stay
  // where they stood.
  EXPECT_FALSE(page.acceptedObject->ActiveSelf());
  EXPECT_EQ(firstReward(), rewardBefore);

  Click(Deref(page.acceptAllButton->GetComponent<UIRect>()));
  ASSERT_TRUE(AnswerAwardsUntil([&] { return !page.acceptAllButton->Object().ActiveSelf(); }));
  Settle();
  EXPECT_EQ(Held().diamonds, before.diamonds + 5);
  EXPECT_EQ(page.titleText->Text(), "Shards");
  EXPECT_EQ(firstReward(), rewardBefore) << "with no button left, the rewards moved";

  // The unread letter loses its dot once the mail service has marked it read.
  const auto letterTab = [&] {
    NoticeTab* found = nullptr;
    for (const Transform* child : Deref(page.GetTransform().FindDescendant("Content")).Children()) {
      NoticeTab* tab = child->Object().GetComponent<NoticeTab>();
      if (tab && child->Object().ActiveSelf() && tab->title->Text() == "Letter") found = tab;
    }
    return found;
  };
  ASSERT_TRUE(letterTab() && letterTab()->noticeObject->ActiveSelf());
  // The first key after the pointer only brings the cursor back.
  for (int i = 0; i < 3 && page.titleText->Text() != "Letter"; ++i) Move(CmdAxisDirection::Down);
  EXPECT_EQ(page.titleText->Text(), "Letter");
  EXPECT_TRUE(StepWithTheNetworkUntil([&] { return !letterTab()->noticeObject->ActiveSelf(); }));
  EXPECT_EQ(Held().premium, before.premium + 7);
}

// The mail entry of the More menu badges what the mailbox loaded holds, from the moment the menu opens; the
// menu itself asks the service for nothing.
TEST_F(MailRewards, TheMoreMenusMailEntryBadgesTheMailsLoaded) {
  bridge->HaveLogin = true;
  SeedMailbox();
  ASSERT_TRUE(Run(bridge->LoadMails()));
  bridge->remainGetMailsCount = 0;
  Step(30);
  ASSERT_EQ(RequestsTo("/Mail/GetMails"), 1);

  auto* others = UI().OpenPanel<PanelMenuOthers>(PanelType::MenuOthers);
  ASSERT_TRUE(others);
  const auto mailEntry = [others]() -> MenuNoticeElement& {
    for (MenuNoticeElement* entry : others->Elements())
      if (entry->target == MenuTarget::Mails) return *entry;
    throw std::runtime_error("the More menu has no mail entry");
  };
  Step(2);
  EXPECT_TRUE(mailEntry().noticeObject->ActiveSelf());
  Step(30);
  EXPECT_EQ(RequestsTo("/Mail/GetMails"), 1) << "a visit is no load";
}

TEST_F(MailRewards, GrantsAreClaimedTenAtATimeAndAnEmptyAnswerEndsTheWait) {
  engine::Clock::Simulate(1.0 / 60);
  std::vector<std::string> ids;
  std::string seeds = "[";
  for (int i = 0; i < 25; ++i) {
    ids.push_back(fmt::format("0a100000-0000-4000-8000-{:012}", i));
    seeds += fmt::format(R"({}{{"id":"{}","userId":"{}","type":1,"status":1,"payLoad":"[]"}})", i ? "," : "",
                         ids.back(), user);
  }
  Peer().Seed("platform_notify", seeds + "]");
  Peer().ClearRequests();
  const auto claimed = Run(bridge->GeneralNotifyResultBatch(ids));
  ASSERT_EQ(claimed.size(), 25u);
  std::vector<size_t> sizes;
  for (const auto& request : Peer().Requests()) {
    if (request.path == "/GameSave/ClaimPlatformGeneralNotifyBatch")
      sizes.push_back(nlohmann::json::parse(request.body).size());
  }
  EXPECT_THAT(sizes, testing::ElementsAre(10u, 10u, 5u));

  // A 200 without a record is no answer, and no retry would change that.
  Peer().QueueFault("/GameSave/ClaimPlatformGeneralNotify", {.status = 200, .body = "null"});
  ExpectError("GeneralNotifyResult is null");
  EXPECT_FALSE(Run(bridge->GeneralNotifyResult(ids[0])));
}

// An unclaimed mail grant whose payload does not read gives nothing and says why, with the reader's words;
// the next grant is given all the same.
TEST_F(MailRewards, AnUnclaimedGrantThatDoesNotReadSaysWhyAndTheNextIsGiven) {
  const Holdings before = Held();
  Peer().Seed(
      "platform_notify",
      fmt::format(R"([{{"id":"0a300000-0000-4000-8000-000000000001","userId":"{0}","type":1,"status":1,)"
                  R"("payLoad":"null"}},)"
                  R"({{"id":"0a300000-0000-4000-8000-000000000002","userId":"{0}","type":1,"status":1,)"
                  R"("payLoad":"[{{\"id\":\"talent_point\",\"count\":3}}]"}}])",
                  user));
  std::vector<std::string> errors;
  const auto listening = engine::OnLog().Subscribe([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Error) errors.emplace_back(line);
  });
  AllowError("CheckUnclaimedGeneralNofified 读取payload失败 ");
  const bool given = Run(bridge->CheckUnclaimedGeneralNofified());
  engine::OnLog().Unsubscribe(listening);
  EXPECT_TRUE(given);
  EXPECT_EQ(Held().talents, before.talents + 3);
  EXPECT_THAT(
      errors,
      testing::Contains("CheckUnclaimedGeneralNofified 读取payload失败 a mail's grant holds no attachments"));
}

// The developer's two calls to the game service go out without being awaited: the first debug function with
// empty values, and the test grant's check.
TEST_F(MailRewards, TheDeveloperButtonsCallTheGameServiceWithoutWaitingForIt) {
  Peer().Seed(
      "platform_notify",
      fmt::format(R"([{{"id":"hpbauxa572","userId":"{}","type":1,"status":1,"payLoad":"[]"}}])", user));
  Peer().ClearRequests();
  DebugAction::DoFunction("DebugFunction_ServerDebug1");
  DebugAction::DoFunction("Action_TryCheckPlatformGeneralNotifyAsync");
  ASSERT_TRUE(StepWithTheNetworkUntil([&] {
    return RequestsTo("/GameSave/DebugFunction1") == 1 &&
           RequestsTo("/GameSave/ClaimPlatformGeneralNotify") == 1;
  }));
  for (const auto& request : Peer().Requests()) {
    if (request.path == "/GameSave/DebugFunction1") {
      EXPECT_EQ(nlohmann::json::parse(request.body),
                nlohmann::json({{"value1", "0"}, {"value2", "0"}, {"stringValue", ""}}));
    }
    if (request.path == "/GameSave/ClaimPlatformGeneralNotify")
      EXPECT_THAT(request.query + request.body, testing::HasSubstr("hpbauxa572"));
  }
}

TEST_F(MailRewards, GiftCodesAreRedeemedOnceASecondAndRefusalsSayWhy) {
  Peer().Seed("giftcode", R"([
    {"code":"DUSK-1","id":"0E000000-0000-4000-8000-000000000001",
     "content":[{"id":"diamond","count":50},{"id":"char_shard","count":3,"extra":{"char_id":2}},
                {"id":"rune","count":1}]},
    {"code":"DUSK-OLD","id":"0e000000-0000-4000-8000-000000000002","content":"[]","expiresAtMs":1000},
    {"code":"GONE","error":20003,"msg":"None are left."}])");
  // The spacing is kept by the game's clock of real seconds, which runs here by the frame.
  engine::Clock::Simulate(1.0 / 60);
  const Holdings before = Held();
  const Task<bool> first = bridge->TryUseExchangeCode("DUSK-1");
  // A second confirmation half a second later is refused here, and sends nothing.
  StepSeconds(0.5f);
  const Task<bool> second = bridge->TryUseExchangeCode("DUSK-1");
  ASSERT_TRUE(Run(first));
  EXPECT_FALSE(Run(second));
  EXPECT_EQ(RequestsTo("/v1/GiftCode/Exchange"), 1);
  EXPECT_EQ(Held().diamonds, before.diamonds + 50);
  EXPECT_EQ(Held().shards, before.shards + 3) << "the rune without details is left out";

  // Each refusal shows the service's own message as it came, whatever the player's language, and logs it
  // with the service's code.
  struct Refusal {
    std::string code, message;
    int status;
  };
  std::chrono::milliseconds peerAhead{0};
  for (const Language* language : {Language::En(), Language::Sc()}) {
    MultiLanguage::Instance()->SetLanguage(language);
    for (const Refusal& refused :
         {Refusal{"DUSK-1", "This code has been redeemed already.", 20000},
          Refusal{"DUSK-OLD", "This code has expired.", 20004}, Refusal{"GONE", "None are left.", 20003},
          Refusal{"NOPE", "There is no such gift code.", 20006}}) {
      StepSeconds(1.2f);
      // The peer keeps its own second by the machine's clock.
      peerAhead += std::chrono::milliseconds(1500);
      Peer().SetClockOffset(peerAhead);
      std::vector<std::string> messages;
      const auto listening = engine::OnLog().Subscribe(
          [&](engine::LogLevel, std::string_view line) { messages.emplace_back(line); });
      EXPECT_FALSE(Run(bridge->TryUseExchangeCode(refused.code))) << refused.code;
      engine::OnLog().Unsubscribe(listening);
      EXPECT_THAT(messages, testing::Contains(testing::HasSubstr(
                                fmt::format("兑换失败：{} {}", refused.message, refused.status))))
          << refused.code;
      EXPECT_EQ(UIIndex::Instance()->infoText->Text(), refused.message) << refused.code;
    }
  }
  MultiLanguage::Instance()->SetLanguage(Language::En());
  EXPECT_EQ(Held().diamonds, before.diamonds + 50);
}

// A refusal with a code the game has no words for is still the service's answer: the code is not owed, the
// player reads the service's message, and nothing is sent again. The same
// holds for a redemption whose first answer was lost and whose resend at a start meets that refusal.
TEST_F(MailRewards, ACodeRefusedForAReasonTheGameHasNoWordsForIsSettledAndToldAsFailed) {
  Peer().Seed("giftcode", R"({"code":"ODD-1","error":20099,"msg":"Refused for a reason of the future."})");
  engine::Clock::Simulate(1.0 / 60);
  const Holdings before = Held();
  std::chrono::milliseconds peerAhead{0};
  int sent = 0;
  for (const Language* language : {Language::En(), Language::Sc()}) {
    MultiLanguage::Instance()->SetLanguage(language);
    StepSeconds(1.2f);
    peerAhead += std::chrono::milliseconds(1500);
    Peer().SetClockOffset(peerAhead);
    EXPECT_FALSE(Run(bridge->TryUseExchangeCode("ODD-1")));
    EXPECT_EQ(RequestsTo("/v1/GiftCode/Exchange"), ++sent);
    EXPECT_EQ(UIIndex::Instance()->infoText->Text(), "Refused for a reason of the future.");
    EXPECT_TRUE(ExchangeJournal::Instance().Empty()) << "a refused code stays owed";
    EXPECT_FALSE(bridge->unconfirmedGiftCode) << "told as unanswered";
  }
  peerAhead += std::chrono::milliseconds(1500);
  Peer().SetClockOffset(peerAhead);
  Run(bridge->FinishOutstandingExchanges());
  EXPECT_EQ(RequestsTo("/v1/GiftCode/Exchange"), sent) << "sent again at the next start";

  // Lost as a 500, which books nothing; the start's resend is refused for the new reason.
  MultiLanguage::Instance()->SetLanguage(Language::Sc());
  Peer().Seed("giftcode", R"({"code":"LATER-1","id":"0e000000-0000-4000-8000-000000000041",
                            "content":[{"id":"talent_point","count":2}]})");
  Peer().QueueFault("/v1/GiftCode/Exchange", {.status = 500});
  Peer().QueueFault(
      "/v1/GiftCode/Exchange",
      {.status = 400, .body = R"({"error": 20099, "msg": "Refused for a reason of the future."})"});
  StepSeconds(1.2f);
  peerAhead += std::chrono::milliseconds(1500);
  Peer().SetClockOffset(peerAhead);
  EXPECT_FALSE(Run(bridge->TryUseExchangeCode("LATER-1")));
  ASSERT_FALSE(ExchangeJournal::Instance().Empty()) << "an unanswered code is owed";
  // A start reads the journal from the disk, which takes the entry a moment later.
  ASSERT_TRUE(StepWithTheNetworkUntil([&] {
    const std::vector<PendingExchange> owed =
        ExchangeJournal::Instance().Outstanding(bridge->ExchangeOwner());
    return owed.size() == 1 && owed[0].onDisk;
  }));
  StepSeconds(1.2f);
  peerAhead += std::chrono::milliseconds(1500);
  Peer().SetClockOffset(peerAhead);
  std::vector<std::string> told;
  const Task<> finishing = bridge->FinishOutstandingExchanges();
  ASSERT_TRUE(StepWithTheNetworkUntil([&] {
    const auto* dialog = UIController::Instance()->GetOpeningPanel<PanelConfirmCmdOnly>();
    if (dialog && dialog->IsShowing()) {
      told.push_back(dialog->textRich->Text());
      Press(InputCmd::Confirm);
      StepWithTheNetworkUntil([dialog] { return !dialog->IsShowing(); });
    }
    return !finishing.IsPending();
  }));
  EXPECT_TRUE(ExchangeJournal::Instance().Empty());
  EXPECT_THAT(told, testing::Contains(testing::HasSubstr("兑换码“LATER-1”：发生未知错误，请稍后再试。")))
      << RequestsTo("/v1/GiftCode/Exchange") << " sent";
  const int afterStart = RequestsTo("/v1/GiftCode/Exchange");
  peerAhead += std::chrono::milliseconds(1500);
  Peer().SetClockOffset(peerAhead);
  Run(bridge->FinishOutstandingExchanges());
  EXPECT_EQ(RequestsTo("/v1/GiftCode/Exchange"), afterStart);
  EXPECT_EQ(Held(), before);
  MultiLanguage::Instance()->SetLanguage(Language::En());
}

// The service redeemed the code but its answer broke off: typed again, the code is the same redemption, which
// the service answers as the first, so the gift arrives now and not only at the next start, and once.
TEST_F(MailRewards, AGiftCodeWhoseAnswerWasLostIsGivenWhenTypedAgain) {
  Peer().Seed("giftcode", R"({"code":"LOST-1","id":"0e000000-0000-4000-8000-000000000011",
                            "content":[{"id":"talent_point","count":2}]})");
  engine::Clock::Simulate(1.0 / 60);
  const Holdings before = Held();
  Peer().QueueFault("/v1/GiftCode/Exchange", {.cutAfterBytes = 0});
  EXPECT_FALSE(Run(bridge->TryUseExchangeCode("LOST-1")));
  EXPECT_EQ(Held(), before);
  // Still within the service's second of the first try, which it does not count against its own resend.
  StepSeconds(1.2f);
  EXPECT_TRUE(Run(bridge->TryUseExchangeCode("LOST-1")));
  EXPECT_EQ(Held().talents, before.talents + 2);
  Peer().SetClockOffset(std::chrono::milliseconds(3000));
  Run(bridge->FinishOutstandingExchanges());
  EXPECT_EQ(Held().talents, before.talents + 2) << "nothing is left to give at the next start";
  EXPECT_EQ(RequestsTo("/v1/GiftCode/Exchange"), 2);
}

// The service redeemed the code but its answer broke off, and the code ends before the next start: what the
// start sends again is the redemption made in time, and the gift arrives.
TEST_F(MailRewards, AGiftCodeWhoseAnswerWasLostIsGivenAtAStartAfterTheCodeEnded) {
  using namespace std::chrono;
  const int64_t end =
      duration_cast<milliseconds>(system_clock::now().time_since_epoch() + minutes(1)).count();
  Peer().Seed("giftcode", fmt::format(R"({{"code":"ENDS-1","id":"0e000000-0000-4000-8000-000000000012",
                                          "content":[{{"id":"talent_point","count":2}}],"expiresAtMs":{}}})",
                                      end));
  engine::Clock::Simulate(1.0 / 60);
  const Holdings before = Held();
  Peer().QueueFault("/v1/GiftCode/Exchange", {.cutAfterBytes = 0});
  EXPECT_FALSE(Run(bridge->TryUseExchangeCode("ENDS-1")));
  Peer().SetClockOffset(hours(1));
  Run(bridge->FinishOutstandingExchanges());
  EXPECT_EQ(Held().talents, before.talents + 2);
  EXPECT_TRUE(ExchangeJournal::Instance().Empty());
}

// The service spaces a player's redemptions a second apart, counting those that the journal sends again. A
// code whose answer was lost goes out again just before the player types the next: the player's code waits
// out the spacing and is redeemed, never refused for the journal's try.
TEST_F(MailRewards, AGiftCodeSentAgainNeverTakesThePlayersTurnAtTheService) {
  Peer().Seed("giftcode", R"([
    {"code":"OWED-1","id":"0e000000-0000-4000-8000-000000000031","content":[{"id":"talent_point","count":2}]},
    {"code":"NEXT-1","id":"0e000000-0000-4000-8000-000000000032","content":[{"id":"talent_point","count":5}]}])");
  engine::Clock::Simulate(1.0 / 60);
  bridge->HaveLogin = true;
  const Holdings before = Held();
  Peer().QueueFault("/v1/GiftCode/Exchange", {.cutAfterBytes = 0});
  EXPECT_FALSE(Run(bridge->TryUseExchangeCode("OWED-1")));
  StepSeconds(1.3f);
  std::chrono::milliseconds peerAhead{1500};
  Peer().SetClockOffset(peerAhead);
  // The journal's try now, and the player's code at once after it.
  bridge->exchangeRetryAt = 0;
  bridge->RetryOwedExchanges();
  ASSERT_TRUE(bridge->exchangesRetrying);
  ASSERT_TRUE(AnswerAwardsUntil([&] { return !bridge->exchangesRetrying->IsPending(); }));
  ASSERT_EQ(Held().talents, before.talents + 2);
  const double retriedAt = bridge->journalRedemptionSentAt;
  const int sentBefore = RequestsTo("/v1/GiftCode/Exchange");
  const Task<bool> next = bridge->TryUseExchangeCode("NEXT-1");
  // The peer keeps its second by the machine's clock: it moves on once the game's second has passed.
  for (int frame = 0; next.IsPending() && frame < 60 * 60; ++frame) {
    if (engine::Clock::RealTime() >= retriedAt + QVSDKPlatform::ExchangeInternalLimit &&
        peerAhead < std::chrono::milliseconds(3000)) {
      EXPECT_EQ(RequestsTo("/v1/GiftCode/Exchange"), sentBefore) << "sent within the journal's second";
      peerAhead += std::chrono::milliseconds(1500);
      Peer().SetClockOffset(peerAhead);
    }
    if (ShowsAnAward()) Press(InputCmd::Confirm);
    Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_FALSE(next.IsPending());
  EXPECT_TRUE(next.Result()) << UIIndex::Instance()->infoText->Text();
  EXPECT_EQ(Held().talents, before.talents + 7);
  EXPECT_THAT(UIIndex::Instance()->infoText->Text(), testing::Not(testing::HasSubstr("wait a moment")));
}

// A lapsed session is no player to the gift-code service, which books nothing for it and asks to sign in
// again. A code whose answer was lost and that a start sends again with it, and a code typed with it, stay
// owed; once the session is renewed each is redeemed under it and arrives, once.
TEST_F(MailRewards, AGiftCodeSentWithALapsedSessionIsKeptUntilTheSessionIsRenewed) {
  Peer().Seed("giftcode", R"([
    {"code":"LAPSE-1","id":"0e000000-0000-4000-8000-000000000041","content":[{"id":"talent_point","count":2}]},
    {"code":"LAPSE-2","id":"0e000000-0000-4000-8000-000000000042","content":[{"id":"talent_point","count":5}]}])");
  engine::Clock::Simulate(1.0 / 60);
  std::chrono::milliseconds peerAhead{0};
  Peer().SetClockOffset(peerAhead);
  const auto session = [this](bool lapsed) {
    Peer().Seed("game_session", fmt::format(R"({{"token":"token-{0}","userId":"{0}"{1}}})", user,
                                            lapsed ? R"(,"expiresAtMs":1)" : ""));
  };
  const Holdings before = Held();
  Peer().QueueFault("/v1/GiftCode/Exchange", {.cutAfterBytes = 0});
  EXPECT_FALSE(Run(bridge->TryUseExchangeCode("LAPSE-1")));
  session(/*lapsed=*/true);
  Run(bridge->FinishOutstandingExchanges());
  StepSeconds(1.2f);
  EXPECT_FALSE(Run(bridge->TryUseExchangeCode("LAPSE-2")));
  EXPECT_EQ(Held(), before);
  EXPECT_EQ(ExchangeJournal::Instance().Outstanding(bridge->ExchangeOwner()).size(), 2u) << "both still owed";

  session(/*lapsed=*/false);
  // The service spaces the two a second apart by the machine's clock: a second start takes what the first
  // was refused as too soon.
  for (int start = 0; start < 2; ++start) {
    peerAhead += std::chrono::milliseconds(1500);
    Peer().SetClockOffset(peerAhead);
    Run(bridge->FinishOutstandingExchanges());
  }
  EXPECT_EQ(Held().talents, before.talents + 7);
  EXPECT_TRUE(ExchangeJournal::Instance().Outstanding(bridge->ExchangeOwner()).empty());
}

TEST_F(MailRewards, TheGiftCodePanelRedeemsWhatWasTypedAndStaysOpen) {
  Peer().Seed("giftcode", R"({"code":"LAMP-7","id":"0e000000-0000-4000-8000-000000000007",
                            "content":[{"id":"talent_point","count":2}]})");
  const Holdings before = Held();
  bridge->OpenExchangeCode();
  Settle();
  auto& panel = Deref(UI().GetOpeningPanel<PanelExchangeCode>(PanelType::ExchangeCode));
  InjectInput::Text("LAMP-7");
  Step(2);
  // One Enter in the field redeems, and only once: held into the next frames, it is the field's and does
  // not reach the menu's Confirm as well.
  Tap(KeyCode::Return);
  EXPECT_FALSE(panel.inputField->IsTyping());
  EXPECT_NE(bridge->lastExchangeTime, 0) << "the Enter in the field did not redeem the code";
  ASSERT_TRUE(StepWithTheNetworkUntil([] { return Top() == PanelType::PassAwardConfirm; }));
  EXPECT_EQ(Held().talents, before.talents + 2);
  // The Enter that closes the award is the award's: it sends nothing more.
  Tap(KeyCode::Return);
  ASSERT_TRUE(StepWithTheNetworkUntil([&] { return panel.exitButton->interactable && panel.IsShowing(); }));
  Step(30);
  EXPECT_EQ(panel.inputField->Text(), "LAMP-7") << "the field keeps its text, whatever the answer";
  EXPECT_TRUE(panel.inputField->IsTyping());
  EXPECT_EQ(RequestsTo("/v1/GiftCode/Exchange"), 1);
  // An empty code goes to the service like any other text.
  panel.inputField->SetTextWithoutNotify("");
  StepSeconds(1.2f);
  Tap(KeyCode::Return);
  ASSERT_TRUE(AnswerAwardsUntil(
      [&] { return panel.exitButton->interactable && RequestsTo("/v1/GiftCode/Exchange") == 2; }));

  // A code the service refuses stays, ready to be corrected; a new opening starts empty.
  StepSeconds(1.2f);
  Step(5);
  InjectInput::Text("LAMP-8");
  Step(2);
  Tap(KeyCode::Return);
  ASSERT_TRUE(
      AnswerAwardsUntil([&] { return panel.exitButton->interactable && panel.inputField->IsTyping(); }));
  EXPECT_EQ(panel.inputField->Text(), "LAMP-8");
  EXPECT_TRUE(panel.inputField->IsTyping()) << "ready to be corrected";

  // A message over the panel while it is open (what went through from before, say) gives the keys back to
  // the field when it closes: Backspace then deletes, and the panel stays.
  UI().ShowMessageDialog("What could not be confirmed before has gone through.");
  ASSERT_TRUE(StepWithTheNetworkUntil([] { return Top() != PanelType::ExchangeCode; }));
  Step(5);
  Tap(KeyCode::Return);
  ASSERT_TRUE(StepWithTheNetworkUntil([&] { return Top() == PanelType::ExchangeCode; }));
  Step(5);
  EXPECT_TRUE(panel.inputField->IsTyping());
  Tap(KeyCode::Backspace);
  Step(5);
  EXPECT_TRUE(panel.IsShowing()) << "Backspace closed the panel";
  EXPECT_EQ(panel.inputField->Text(), "LAMP-");
  panel.Pop();
  Settle();
  bridge->OpenExchangeCode();
  Settle();
  EXPECT_EQ(Deref(UI().GetOpeningPanel<PanelExchangeCode>(PanelType::ExchangeCode)).inputField->Text(), "");
}

// A code whose answer is lost may still have been redeemed: the panel shows the answer as it came, no word of
// ours, keeps the code while it is owed, and lets it go once the retry has delivered it.
TEST_F(MailRewards, TheGiftCodePanelShowsALostRedemptionsAnswerAndKeepsTheCodeWhileItIsOwed) {
  Peer().Seed("giftcode", R"({"code":"LAMP-9","id":"0e000000-0000-4000-8000-000000000009",
                            "content":[{"id":"talent_point","count":2}]})");
  Peer().QueueFault("/v1/GiftCode/Exchange", {.drop = true, .times = 10});
  bridge->OpenExchangeCode();
  Settle();
  InjectInput::Text("LAMP-9");
  Step(2);
  std::string warned;
  const auto listening = engine::OnLog().Subscribe([&](engine::LogLevel, std::string_view line) {
    constexpr std::string_view kFailed = "兑换失败：";
    if (line.starts_with(kFailed)) warned = line.substr(kFailed.size());
  });
  Tap(KeyCode::Return);  // redeems
  ASSERT_TRUE(StepWithTheNetworkUntil([&] { return !warned.empty(); }));
  Step(30);
  engine::OnLog().Unsubscribe(listening);
  const Label& message = Deref(UIIndex::Instance()->infoText.Get());
  EXPECT_TRUE(message.Object().IsActive());
  ASSERT_FALSE(message.Text().empty());
  EXPECT_TRUE(warned.starts_with(message.Text() + " ")) << "the answer as it came, then its code: " << warned;
  EXPECT_EQ(UI().GetOpeningPanel<PanelConfirmCmdOnly>(PanelType::Confirm), nullptr) << "no word of ours";
  auto& panel = Deref(UI().GetOpeningPanel<PanelExchangeCode>(PanelType::ExchangeCode));
  EXPECT_EQ(panel.inputField->Text(), "LAMP-9") << "kept while it is owed";
  // Once the retry has delivered it, the code leaves the field, so that the next is not typed onto it.
  const Holdings before = Held();
  Peer().ClearFaults();
  bridge->HaveLogin = true;
  bridge->exchangeRetryAt = 0;
  ASSERT_TRUE(AnswerAwardsUntil([&] {
    bridge->RetryOwedExchanges();  // as each frame of the game does
    return Held().talents == before.talents + 2 && !bridge->exchangesOwed;
  }));
  EXPECT_EQ(panel.inputField->Text(), "");
}

// A gift that this game cannot read is used up on the service all the same: the panel says so, in the
// player's language, after its wait has ended, rather than showing nothing and then "already redeemed".
TEST_F(MailRewards, TheGiftCodePanelSaysThatAGiftCouldNotBeRead) {
  Peer().Seed("giftcode", R"([
    {"code":"ODD-1","id":"0e000000-0000-4000-8000-000000000021","content":[{"id":"moonstone","count":3}]},
    {"code":"ODD-2","id":"0e000000-0000-4000-8000-000000000022","content":"{not a list"}])");
  const Holdings before = Held();
  bridge->OpenExchangeCode();
  Settle();
  auto& panel = Deref(UI().GetOpeningPanel<PanelExchangeCode>(PanelType::ExchangeCode));
  const Label& message = Deref(UIIndex::Instance()->infoText.Get());
  std::chrono::milliseconds peerAhead{0};
  for (const auto& [code, language] :
       {std::pair{"ODD-1", Language::En()}, std::pair{"ODD-2", Language::Sc()}}) {
    MultiLanguage::Instance()->SetLanguage(language);
    AllowError("A gift's content does not read");
    AllowError("兑换失败：PayLoad异常");
    StepSeconds(1.2f);
    peerAhead += std::chrono::milliseconds(1500);
    Peer().SetClockOffset(peerAhead);
    panel.inputField->SetTextWithoutNotify("");
    InjectInput::Text(code);
    Step(2);
    Tap(KeyCode::Return);  // redeems
    ASSERT_TRUE(StepWithTheNetworkUntil([&] { return panel.exitButton->interactable; })) << code;
    Step(10);
    EXPECT_TRUE(message.Object().IsActive()) << code;
    EXPECT_EQ(message.Text(), MultiLanguageExtension::MLConnect(MLKey::ui_exchangeCode_failed,
                                                                MLKey::ui_exchangeCode_unknownError))
        << code;
    EXPECT_EQ(Held(), before) << code;
  }
  MultiLanguage::Instance()->SetLanguage(Language::En());
  EXPECT_TRUE(ExchangeJournal::Instance().Outstanding(bridge->ExchangeOwner()).empty())
      << "nothing is left to ask again for at the next start";
}

TEST_F(MailRewards, AnnouncementsLoadAtMostEveryTenMinutesForEachLanguage) {
  Peer().Seed("announcement", R"([
    {"id":"0f000000-0000-4000-8000-000000000001","availableSince":"2001-05-01T00:00:00Z","minimumGameVersion":"0.1",
     "title":"Welcome","payload":"Hello","announcementMultiLangKind":0},
    {"id":"0f000000-0000-4000-8000-000000000002","availableSince":"2001-05-03T00:00:00Z","minimumGameVersion":"0.1",
     "title":"A new wing","payload":"{\"meshPro\":\"<b>Open</b>\"}","announcementMultiLangKind":2},
    {"id":"0f000000-0000-4000-8000-000000000003","availableSince":"2001-05-02T00:00:00Z","minimumGameVersion":"0.1",
     "availableUntil":"2099-01-01T00:00:00Z","title":"Lamps relit","payload":"x","announcementMultiLangKind":1}])");
  EXPECT_TRUE(bridge->ShouldUpdateAnnouncements());
  ASSERT_TRUE(Run(bridge->LoadAnnouncements()).IsOk());
  const auto list = bridge->GetAnnouncements();
  std::vector<std::string> titles;
  for (const AnnouncementInfo& each : *list) titles.push_back(each.title);
  EXPECT_THAT(titles, testing::ElementsAre("A new wing", "Lamps relit", "Welcome"));
  EXPECT_EQ((*list)[0].content, "<b>Open</b>");
  EXPECT_EQ((*list)[2].timeEnd, kLatestDateTime);
  EXPECT_EQ((*list)[0].id, AnnouncementInfo::HashGuid("0F000000-0000-4000-8000-000000000002"));

  EXPECT_FALSE(bridge->ShouldUpdateAnnouncements());
  bridge->announcementsLoadTime = bridge->announcementsLoadTime.AddSeconds(-9 * 60);
  EXPECT_FALSE(bridge->ShouldUpdateAnnouncements());
  bridge->announcementsLoadTime = bridge->announcementsLoadTime.AddSeconds(-60);
  EXPECT_TRUE(bridge->ShouldUpdateAnnouncements()) << "ten minutes on";
  bridge->announcementsLoadTime = engine::Clock::LocalNow();
  MultiLanguage::Instance()->SetLanguage(Language::Sc());
  EXPECT_TRUE(bridge->ShouldUpdateAnnouncements()) << "another language";
  MultiLanguage::Instance()->SetLanguage(Language::En());

  EXPECT_TRUE(bridge->HaveUnreadAnnouncement());
  for (const AnnouncementInfo& each : *list) UserDataManager::UserData().SetAnnouncementRead(each.id);
  EXPECT_FALSE(bridge->HaveUnreadAnnouncement());

  // A failing service leaves the list that was loaded.
  Peer().QueueFault("/Announcement/Announcements", {.status = 500, .times = 2});
  ExpectError("拉取公告失败");
  const auto failed = Run(bridge->LoadAnnouncements());
  ASSERT_FALSE(failed.IsOk());
  EXPECT_GT(failed.Error()->GetErrorCode(), 80400);
  EXPECT_EQ(bridge->GetAnnouncements()->size(), 3u);
}

// A notice published while the game runs reaches the notices page without a restart: each opening fetches
// again once ten minutes have passed since the last load, and shows what the service holds then.
TEST_F(MailRewards, ANoticePublishedWhileTheGameRunsShowsWhenTheNoticesOpenOnceARefreshIsDue) {
  ASSERT_TRUE(Run(bridge->LoadAnnouncements()).IsOk());  // as the start left them
  const int fetchedAtStart = RequestsTo("/Announcement/Announcements");
  Peer().Seed("announcement",
              R"({"id":"0f200000-0000-4000-8000-000000000021","availableSince":"2020-01-01T00:00:00Z",
    "minimumGameVersion":"0.1","title":"The east wing is open","payload":"Come and see.",
    "announcementMultiLangKind":0})");
  const auto open = [this] {
    auto& pages = Deref(dynamic_cast<PanelTabPages*>(bridge->OpenAnnouncements()));
    Settle();
    return &Deref(dynamic_cast<PanelAnnouncements*>(pages.GetOpeningPage()));
  };
  const auto shows = [](const PanelAnnouncements& page, std::string_view title) {
    for (const Transform* child : Deref(page.GetTransform().FindDescendant("Content")).Children()) {
      const NoticeTab* tab = child->Object().GetComponent<NoticeTab>();
      if (tab && child->Object().ActiveSelf() && tab->title->Text() == title) return true;
    }
    return false;
  };

  PanelAnnouncements* page = open();
  EXPECT_FALSE(shows(*page, "The east wing is open")) << "loaded a minute ago: the held list is shown";
  EXPECT_EQ(RequestsTo("/Announcement/Announcements"), fetchedAtStart);
  UI().GetOpeningPanel(PanelType::ServicePages)->Pop();
  Settle();

  bridge->announcementsLoadTime = bridge->announcementsLoadTime.AddSeconds(-10 * 60);
  page = open();
  EXPECT_TRUE(StepWithTheNetworkUntil([&] { return shows(*page, "The east wing is open"); }));
  EXPECT_EQ(RequestsTo("/Announcement/Announcements"), fetchedAtStart + 1);
  UI().GetOpeningPanel(PanelType::ServicePages)->Pop();
  Settle();
  page = open();
  EXPECT_TRUE(shows(*page, "The east wing is open")) << "kept for the next opening";
  EXPECT_EQ(RequestsTo("/Announcement/Announcements"), fetchedAtStart + 1) << "and not fetched again";
}

// A notice the game cannot read (a page that is not an object, no lowest version) fails the load with the
// feature's code; the notices read before it stay, unsorted, and no stamps are set, so the next look fetches.
TEST_F(MailRewards, ANoticeThatCannotBeReadFailsTheLoadKeepingTheOnesBeforeIt) {
  AllowError("拉取公告失败");
  const auto seed = [](std::string_view broken) {
    Peer().Seed("announcement", fmt::format(R"([
    {{"id":"0f100000-0000-4000-8000-000000000001","availableSince":"2001-05-01T00:00:00Z","title":"Early",
     "payload":"Lamps are lit","minimumGameVersion":"0.1","announcementMultiLangKind":0}},
    {{"id":"0f100000-0000-4000-8000-000000000002","availableSince":"2001-05-03T00:00:00Z","title":"Late",
     "payload":"Doors open","minimumGameVersion":"0.1","announcementMultiLangKind":0}},
    {{"id":"0f100000-0000-4000-8000-000000000003","availableSince":"2001-05-02T00:00:00Z","title":"Broken",
     {}}}])",
                                            broken));
  };
  for (const std::string_view broken :
       {R"("payload":"not an object","minimumGameVersion":"0.1","announcementMultiLangKind":2)",
        R"("payload":"For every version","announcementMultiLangKind":0)"}) {
    seed(broken);
    bridge->announcementsLanguage = nullptr;
    const auto loaded = Run(bridge->LoadAnnouncements());
    ASSERT_FALSE(loaded.IsOk()) << broken;
    EXPECT_EQ(loaded.Error()->Code, AffairErrorCode::Announcements) << broken;
    std::vector<std::string> titles;
    for (const AnnouncementInfo& each : *bridge->GetAnnouncements()) titles.push_back(each.title);
    EXPECT_THAT(titles, testing::ElementsAre("Early", "Late")) << "as received, unsorted: " << broken;
    EXPECT_TRUE(bridge->ShouldUpdateAnnouncements()) << broken;
  }
}

// Amounts that no wallet holds: less than nothing, past a balance's range, past 2^32, past 2^63.
constexpr std::array<std::string_view, 4> kAmountsNoWalletHolds{"-1000000000", "2147483648", "4294967301",
                                                                "9223372036854775808"};

// A mail or a gift whose amount no wallet holds is refused whole, and the player is told that it failed: the
// balance never goes negative or wraps round. A mail whose amount cannot be read at all is left out of the
// list, and the others still show.
TEST_F(MailRewards, AGrantOfAnAmountNoWalletHoldsIsRefusedWholeAndToldAsFailed) {
  const Label& message = Deref(UIIndex::Instance()->infoText.Get());
  AllowError("A mail's grant does not read");
  AllowError("附件领取失败");
  AllowError("A gift's content does not read");
  AllowError("兑换失败：PayLoad异常");
  std::chrono::milliseconds peerAhead{0};
  for (size_t i = 0; i < kAmountsNoWalletHolds.size(); ++i) {
    const std::string_view amount = kAmountsNoWalletHolds[i];
    const std::string mail = fmt::format("0d000000-0000-4000-8000-0000000001{:02}", i);
    Peer().Seed(
        "mail",
        fmt::format(R"({{"userId":"{0}","mailBoxId":"{1}","title":"Odd","sendTime":"2030-01-0{2}T10:00:00Z",
      "expiredAt":"2099-01-01T00:00:00.000Z","attachments":[{{"id":"diamond","count":{3}}},{{"id":"talent_point","count":1}}]}})",
                    user, mail, i + 1, amount));
    const std::string code = fmt::format("ODD-AMOUNT-{}", i);
    Peer().Seed("giftcode", fmt::format(R"({{"code":"{}","id":"0e000000-0000-4000-8000-0000000001{:02}",
      "content":[{{"id":"diamond","count":{}}},{{"id":"talent_point","count":1}}]}})",
                                        code, i, amount));
    const Holdings before = Held();
    if (amount == kAmountsNoWalletHolds.back()) {
      // A count past 2^63 does not read: the mail list as a whole fails to load.
      ExpectError("拉取邮件失败");
      EXPECT_FALSE(Run(bridge->LoadMails())) << amount;
    } else {
      ASSERT_TRUE(Run(bridge->LoadMails())) << amount;
      ASSERT_EQ(std::ranges::count(Titles(), "Odd"), static_cast<long>(i + 1)) << amount;
      ExpectError("A mail's grant does not read: an amount of " + std::string(amount));
      EXPECT_FALSE(Run(bridge->AcceptMailAttachments({mail}))) << amount;
      EXPECT_EQ(message.Text(), MLString(MLKey::ui_mails_acceptFailed).Value()) << amount;
    }
    EXPECT_EQ(Held(), before) << amount;

    StepSeconds(1.2f);
    peerAhead += std::chrono::milliseconds(1500);
    Peer().SetClockOffset(peerAhead);
    EXPECT_FALSE(Run(bridge->TryUseExchangeCode(code))) << amount;
    EXPECT_EQ(message.Text(), MultiLanguageExtension::MLConnect(MLKey::ui_exchangeCode_failed,
                                                                MLKey::ui_exchangeCode_unknownError))
        << amount;
    EXPECT_EQ(Held(), before) << amount;
  }
  EXPECT_TRUE(ExchangeJournal::Instance().Outstanding(bridge->ExchangeOwner()).empty())
      << "nothing is left to be refused again at the next start";
}

// A status whose balance no wallet holds leaves the wallet as it was, and the player is told once.
TEST_F(MailRewards, AStatusOfABalanceNoWalletHoldsLeavesTheWalletAndIsToldOnce) {
  Label& message = Deref(UIIndex::Instance()->infoText.Get());
  UserDataManager::IAP().m_premiumDiamond = 3;
  UserDataManager::IAP().characterShards = {{2, 4}};
  AllowError("The game service's status holds an amount that no wallet holds");
  AllowError("Sycn Player Status Error");
  const std::vector<std::string> statuses{R"({"premiumDiamondAmount":-1000000000})",
                                          R"({"premiumDiamondAmount":2147483648})",
                                          R"({"premiumDiamondAmount":9223372036854775808})",
                                          R"({"premiumDiamondAmount":5,"characterShards":{"2":-1}})",
                                          R"({"premiumDiamondAmount":5,"characterShards":{"2":4294967301}})"};
  for (size_t i = 0; i < statuses.size(); ++i) {
    Peer().QueueFault("/GameSave/FetchPlayerStatusV2", {.status = 200, .body = statuses[i]});
    Run(bridge->SyncPlayerStatus());
    EXPECT_EQ(UserDataManager::IAP().m_premiumDiamond, 3) << statuses[i];
    EXPECT_EQ(UserDataManager::IAP().GetCharacterShards(2), 4) << statuses[i];
    if (i == 0) EXPECT_EQ(message.Text(), MLString(MLKey::ui_service_walletOutOfRange).Value());
    if (i > 0) EXPECT_EQ(message.Text(), "") << "told once: " << statuses[i];
    message.SetText("");
  }
}

// A value nested this deep overflows the stack of a recursive writer or copy.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// A notice whose page holds JSON nested far deeper than any page needs does not read, like any other such
// notice: the load fails with the feature's code, and the notice read before it stays.
TEST_F(MailRewards, ANoticeNestedTooDeeplyFailsTheLoadKeepingTheOneBeforeIt) {
  AllowError("拉取公告失败");
  Peer().Seed("announcement", nlohmann::json::array({{{"id", "0f100000-0000-4000-8000-000000000011"},
                                                      {"availableSince", "2001-05-02T00:00:00Z"},
                                                      {"minimumGameVersion", "0.1"},
                                                      {"title", "Shallow"},
                                                      {"payload", R"({"meshPro":)" + Nested(150) + "}"},
                                                      {"announcementMultiLangKind", 2}},
                                                     {{"id", "0f100000-0000-4000-8000-000000000012"},
                                                      {"availableSince", "2001-05-01T00:00:00Z"},
                                                      {"minimumGameVersion", "0.1"},
                                                      {"title", "Deep"},
                                                      {"payload", R"({"meshPro":)" + Nested(100'000) + "}"},
                                                      {"announcementMultiLangKind", 2}}})
                                  .dump());
  const auto loaded = Run(bridge->LoadAnnouncements());
  ASSERT_FALSE(loaded.IsOk());
  EXPECT_EQ(loaded.Error()->Code, AffairErrorCode::Announcements);
  std::vector<std::string> titles;
  for (const AnnouncementInfo& each : *bridge->GetAnnouncements()) titles.push_back(each.title);
  EXPECT_THAT(titles, testing::ElementsAre("Shallow"));
}

// A gift whose content nests that deep is journaled like any other once its redemption's answer is lost.
// The start that finishes it settles it as a gift that does not read, once: nothing is given, and nothing is
// left to be read again at every later start.
TEST_F(MailRewards, AGiftNestedTooDeeplyIsSettledAtTheStartAndNeverReadAgain) {
  Peer().Seed("giftcode",
              nlohmann::json{{"code", "DEEP-1"},
                             {"id", "0e000000-0000-4000-8000-000000000041"},
                             {"content", R"([{"id":"talent_point","count":2},)" + Nested(100'000) + "]"}}
                  .dump());
  engine::Clock::Simulate(1.0 / 60);
  const Holdings before = Held();
  Peer().QueueFault("/v1/GiftCode/Exchange", {.cutAfterBytes = 0});
  EXPECT_FALSE(Run(bridge->TryUseExchangeCode("DEEP-1")));
  ASSERT_FALSE(ExchangeJournal::Instance().Outstanding(bridge->ExchangeOwner()).empty());
  AllowError("A gift's content does not read");
  Peer().SetClockOffset(std::chrono::seconds(3));
  Run(bridge->FinishOutstandingExchanges());
  EXPECT_EQ(Held(), before);
  EXPECT_TRUE(ExchangeJournal::Instance().Outstanding(bridge->ExchangeOwner()).empty());
  const int redemptions = RequestsTo("/v1/GiftCode/Exchange");
  Run(bridge->FinishOutstandingExchanges());
  EXPECT_EQ(RequestsTo("/v1/GiftCode/Exchange"), redemptions) << "nothing is asked for again";
}

// A link notice keeps its text as the service gives it; a link in that text opens its address on a click.
TEST_F(MailRewards, ALinkNoticeKeepsItsTextAndALinkInItOpensOnAClick) {
  Peer().Seed("announcement", R"([
    {"id":"0f100000-0000-4000-8000-000000000011","availableSince":"2001-05-02T00:00:00Z",
     "minimumGameVersion":"0.1","title":"Patch notes",
     "payload":"Read <a href=\"https://duskmere.test/patch\">the notes</a>.","announcementMultiLangKind":1}])");
  ASSERT_TRUE(Run(bridge->LoadAnnouncements()).IsOk());
  EXPECT_EQ(bridge->GetAnnouncements()->front().content,
            R"(Read <a href="https://duskmere.test/patch">the notes</a>.)");
  auto* pages = dynamic_cast<PanelTabPages*>(bridge->OpenAnnouncements());
  Settle();
  auto& page = Deref(dynamic_cast<PanelAnnouncements*>(Deref(pages).GetOpeningPage()));
  ASSERT_EQ(page.titleText->Text(), "Patch notes");
  Label& content = Deref(page.contentText.Get());
  auto& links = Deref(content.GetComponent<sdk::HyperLinkRichText>());
  std::vector<std::string> opened;
  links.AddHyperLinkClickListener(
      &page,
      [&](const sdk::HyperLinkRichText::HyperlinkInfoRichText& link) { opened.push_back(link.linkUrl); },
      nullptr);
  Step(2);
  // The label's one link, as its hit test finds it under a click.
  EXPECT_EQ(links.Preprocessor().GetLinkInfoByLinkId("qvlink_0"), "https://duskmere.test/patch");
  links.OnLink("qvlink_0", "https://duskmere.test/patch");
  EXPECT_THAT(opened, testing::ElementsAre("https://duskmere.test/patch"));
}

}  // namespace
}  // namespace game
