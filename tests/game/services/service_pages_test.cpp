// The service pages as the player meets them: mails newest first with their dots and claim buttons, the
// announcements with their read marks, and the gift-code panel; each drawn in both languages under the
// build folder's pictures for a person to look at. The bridge holds its lists as a load left them.
#include <gmock/gmock.h>

#include <set>

#include "engine/render/sprite.h"
#include "engine/ui/controls/text_field.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/data/data_manager.h"
#include "game/data/records/rune_data.h"
#include "game/flow/game.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/screens/panel_announcements.h"
#include "game/services/screens/panel_exchange_code.h"
#include "game/services/screens/panel_mails.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/panels/tab_and_page.h"
#include "game/ui/run/panels/cards.h"
#include "support/screen_pictures.h"

namespace game {
namespace {

class ServicePages : public ScreenPictures {
 protected:
  ServicePages() : ScreenPictures("service pages") {}

  void SetUp() override {
    MenuTest::SetUp();
    auto platform = std::make_unique<QVSDKPlatform>();
    bridge = platform.get();
    Game::ReplacePlatform(std::move(platform));
  }

  static MailInfo Mail(std::string guid, std::string title, int hour,
                       std::vector<GamePropertyItem> rewards = {}, bool read = false, bool accepted = false) {
    MailInfo mail;
    mail.guid = std::move(guid);
    mail.id = AnnouncementInfo::HashGuid(mail.guid);
    mail.title = std::move(title);
    mail.content = "The lamps of the lower halls were lit again tonight. <b>Thank you</b> for keeping watch.";
    mail.timeStart = engine::DateTime::From({.year = 2030, .month = 1, .day = 1, .hour = hour});
    mail.timeEnd = engine::DateTime::From({.year = 2030, .month = 2, .day = 1});
    mail.attachments.emplace();
    for (GamePropertyItem& reward : rewards) mail.attachments->push_back(DistributeItem(reward));
    mail.haveRead = read;
    mail.haveAccepted = accepted;
    return mail;
  }

  // As the services send a mail without an end: at the largest date they can write.
  static MailInfo Endless(MailInfo mail) {
    mail.timeEnd = engine::DateTime::From({.year = 9999, .month = 12, .day = 31, .hour = 23, .minute = 59});
    return mail;
  }

  static AnnouncementInfo Notice(std::string guid, std::string title, int day) {
    AnnouncementInfo notice;
    notice.guid = std::move(guid);
    notice.id = AnnouncementInfo::HashGuid(notice.guid);
    notice.title = std::move(title);
    notice.content = "The drowned keep opens a new wing on <color=#e8b23c>the first of May</color>.";
    notice.timeStart = engine::DateTime::From({.year = 2030, .month = 5, .day = day});
    return notice;
  }

  template <class Page>
  Page& OpenedPage(UIPanel* pages) {
    Settle();
    auto* tabPages = dynamic_cast<PanelTabPages*>(pages);
    EXPECT_TRUE(tabPages);
    return Deref(dynamic_cast<Page*>(tabPages ? tabPages->GetOpeningPage() : nullptr));
  }

  static std::vector<std::string> TabTitles(const UIPanel& page) {
    std::vector<std::string> titles;
    for (const Transform* child : Deref(page.GetTransform().FindDescendant("Content")).Children()) {
      const NoticeTab* tab = child->Object().GetComponent<NoticeTab>();
      if (tab && child->Object().ActiveSelf()) titles.push_back(tab->title->Text());
    }
    return titles;
  }

  QVSDKPlatform* bridge = nullptr;
};

TEST_F(ServicePages, MailsListNewestFirstWithTheirDotsAndClaimButtons) {
  const GamePropertyItem diamonds{GamePropertyType::Diamond, 120, 0, nullptr};
  const GamePropertyItem shards{GamePropertyType::CharacterShard, 2, 5, nullptr};
  const auto rune = std::make_shared<RuneData>(*DataManager::Instance().metaRuneList.front(), 0);
  const GamePropertyItem runeAward = GamePropertyItem::FromRune(rune);
  bridge->mails = std::make_shared<std::vector<MailInfo>>(std::vector<MailInfo>{
      Mail("0b000000-0000-4000-8000-000000000002", "A gift from the keep", 12, {diamonds, shards, runeAward}),
      Endless(Mail("0b000000-0000-4000-8000-000000000003", "Thank you", 11, {}, /*read=*/true)),
      Mail("0b000000-0000-4000-8000-000000000001", "Lamp oil", 10, {diamonds}, true, /*accepted=*/true)});
  PanelMails& page = OpenedPage<PanelMails>(bridge->OpenMails());
  EXPECT_THAT(TabTitles(page), testing::ElementsAre("A gift from the keep", "Thank you", "Lamp oil"));
  // The first is shown at once: with rewards to claim, its button; and every mail may be claimed at once.
  EXPECT_TRUE(page.acceptButton->Object().ActiveSelf());
  EXPECT_FALSE(page.acceptedObject->ActiveSelf());
  EXPECT_TRUE(page.acceptAllButton->Object().ActiveSelf());
  EXPECT_TRUE(Deref(page.rewardsRule.Get()).ActiveSelf()) << "no line over the rewards";
  // Dates in the general form of the texts' culture, to the second.
  EXPECT_EQ(page.dateText->Text(), "Sent 1/1/2030 12:00:00 PM");
  EXPECT_EQ(page.dateEndText->Text(), "Expires 2/1/2030 12:00:00 AM");
  EXPECT_TRUE(page.dateEndText->Object().ActiveSelf());
  EXPECT_TRUE((*bridge->mails)[0].haveRead) << "shown, so read";
  // Each reward with its own picture: the currency's, the hero's face for shards, the rune's stone and sign.
  const auto icon = [](const std::string& name) { return ResourceManager::GetSprite(ResType::Icon, name); };
  const std::vector<std::pair<const Sprite*, const Sprite*>> pictures{
      {icon("Diamond"), nullptr},
      {GameFunctions::GetCharacterFaceSprite(2), nullptr},
      {icon(rune->GetIconBgSpriteName()), icon(rune->GetIconUpSpriteName())}};
  std::vector<std::pair<const Sprite*, const Sprite*>> shown;
  std::vector<std::string> titles;
  for (const Transform* row : page.attachmentTemplate->GetTransform().Parent()->Children()) {
    if (!row->Object().ActiveSelf()) continue;
    const InfoCard& card = Deref(row->Object().GetComponent<InfoCard>());
    const Image& sign = Deref(card.sign.Get());
    shown.emplace_back(card.icon->sprite.Get(), sign.Object().ActiveSelf() ? sign.sprite.Get() : nullptr);
    titles.push_back(card.title->Text());
    // Each title keeps inside its card, three to a row.
    const Bounds room = card.title->GetRect().LocalBounds();
    for (const Rect& cell : card.title->CharacterCells())
      EXPECT_LE(cell.Max().x, room.Max().x + 1) << card.title->Text() << " runs past its card";
  }
  EXPECT_EQ(shown, pictures);
  EXPECT_THAT(titles, testing::ElementsAre("Diamonds ×120", testing::EndsWith(" ×5"), testing::_));
  InEachLanguage([] { Picture("mails"); });

  // Down the list: a read mail without rewards shows neither button nor mark, a claimed one its mark.
  Move(CmdAxisDirection::Down);
  Settle();
  EXPECT_EQ(page.titleText->Text(), "Thank you");
  // A mail sent without an end shows the largest date the services write.
  EXPECT_TRUE(page.dateEndText->Object().ActiveSelf());
  EXPECT_EQ(page.dateEndText->Text(), "Expires 12/31/9999 11:59:00 PM");
  EXPECT_FALSE(page.acceptButton->Object().ActiveSelf());
  EXPECT_FALSE(page.acceptedObject->ActiveSelf());
  Move(CmdAxisDirection::Down);
  Settle();
  EXPECT_EQ(page.titleText->Text(), "Lamp oil");
  EXPECT_TRUE(page.acceptedObject->ActiveSelf());
  InEachLanguage([] { Picture("mails_claimed"); });
  // Claiming a mail without rewards to claim does nothing, and says nothing.
  Press(InputCmd::Action1);
  Settle();

  // A new list keeps the mail that was shown, wherever it now stands.
  auto refreshed = std::make_shared<std::vector<MailInfo>>(*bridge->mails);
  std::rotate(refreshed->begin(), refreshed->begin() + 2, refreshed->end());
  bridge->mails = refreshed;
  bridge->onMailsUpdated(bridge->mails);
  Settle();
  EXPECT_EQ(page.titleText->Text(), "Lamp oil");
  EXPECT_EQ(TabTitles(page).front(), "Lamp oil");
}

TEST_F(ServicePages, AFingerOpensAMailAndAnotherPageAndLeavesByTheCloseButton) {
  bridge->mails = std::make_shared<std::vector<MailInfo>>(
      std::vector<MailInfo>{Mail("0b000000-0000-4000-8000-000000000012", "Newer", 12),
                            Mail("0b000000-0000-4000-8000-000000000011", "Older", 11)});
  bridge->announcementsLanguage = MultiLanguage::Instance()->CurrentLanguage();
  bridge->announcementsLoadTime = engine::Clock::LocalNow();
  auto& pages = Deref(dynamic_cast<PanelTabPages*>(bridge->OpenMails()));
  PanelMails& page = OpenedPage<PanelMails>(&pages);
  const auto tap = [](UIRect& target) {
    const Vec2 at = target.WorldBounds().center;
    InjectInput::Finger(7, TouchPhase::Began, at);
    Step(3);
    InjectInput::Finger(7, TouchPhase::Ended, at);
    Settle();
  };
  UIRect* older = nullptr;
  for (const Transform* child : Deref(page.GetTransform().FindDescendant("Content")).Children()) {
    const NoticeTab* tab = child->Object().GetComponent<NoticeTab>();
    if (tab && child->Object().ActiveSelf() && tab->title->Text() == "Older")
      older = tab->GetComponent<UIRect>();
  }
  tap(Deref(older));
  EXPECT_EQ(page.titleText->Text(), "Older");
  tap(Deref(pages.tabs->GetTab(0)->GetComponent<UIRect>()));
  EXPECT_TRUE(dynamic_cast<PanelAnnouncements*>(pages.GetOpeningPage()));
  // The pages show no bar of hints, so their close button is the way back for a finger or a mouse.
  tap(Deref(pages.exitButton->GetComponent<UIRect>()));
  EXPECT_EQ(UIController::Instance()->GetOpeningPanel(PanelType::ServicePages), nullptr);
}

TEST_F(ServicePages, MailsWaitForTheirFirstLoad) {
  PanelMails& page = OpenedPage<PanelMails>(bridge->OpenMails());
  EXPECT_TRUE(page.loadingObject->ActiveSelf());
  EXPECT_FALSE(page.contentRootObj->ActiveSelf());
  EXPECT_EQ(bridge->remainGetMailsCount, 3) << "the page asks for two more loads, which lowers nothing";
  bridge->mails = std::make_shared<std::vector<MailInfo>>(
      std::vector<MailInfo>{Mail("0b000000-0000-4000-8000-000000000009", "Welcome", 9)});
  bridge->onMailsUpdated(bridge->mails);
  Settle();
  EXPECT_FALSE(page.loadingObject->ActiveSelf());
  EXPECT_FALSE(page.emptyObject->ActiveSelf()) << "waiting is not an empty mailbox";
  EXPECT_THAT(TabTitles(page), testing::ElementsAre("Welcome"));
  EXPECT_FALSE(page.acceptAllButton->Object().ActiveSelf()) << "nothing to claim";
}

// An empty mailbox and an empty notice board show no tab, no reading area and no loading indicator, only a
// line of ours that says so where the page would be.
TEST_F(ServicePages, EmptyListsShowNeitherTabsNorAPage) {
  bridge->mails = std::make_shared<std::vector<MailInfo>>();
  bridge->announcements = std::make_shared<std::vector<AnnouncementInfo>>();
  bridge->announcementsLanguage = MultiLanguage::Instance()->CurrentLanguage();
  bridge->announcementsLoadTime = engine::Clock::LocalNow();
  PanelMails& mails = OpenedPage<PanelMails>(bridge->OpenMails());
  EXPECT_THAT(TabTitles(mails), testing::IsEmpty());
  EXPECT_FALSE(mails.contentRootObj->ActiveSelf());
  EXPECT_FALSE(mails.loadingObject->ActiveSelf());
  EXPECT_FALSE(mails.acceptAllButton->Object().ActiveSelf());
  EXPECT_TRUE(mails.emptyObject->ActiveSelf());
  EXPECT_EQ(mails.emptyObject->GetComponent<engine::Label>()->Text(), "No mail yet.");
  InEachLanguage([] { Picture("mails-empty"); });
  PanelAnnouncements& notices = OpenedPage<PanelAnnouncements>(bridge->OpenAnnouncements());
  EXPECT_THAT(TabTitles(notices), testing::IsEmpty());
  EXPECT_FALSE(notices.contentRootObj->ActiveSelf());
  EXPECT_FALSE(notices.loadingObject->ActiveSelf());
  EXPECT_TRUE(notices.emptyObject->ActiveSelf());
  EXPECT_EQ(notices.emptyObject->GetComponent<engine::Label>()->Text(), "No notices yet.");
  InEachLanguage([] { Picture("notices-empty"); });
}

TEST_F(ServicePages, AnnouncementsAreMarkedReadInTheSaveWhenShown) {
  ASSERT_TRUE(UserDataManager::IsAccountLoaded());
  bridge->announcements = std::make_shared<std::vector<AnnouncementInfo>>(
      std::vector<AnnouncementInfo>{Notice("0c000000-0000-4000-8000-000000000003", "A new wing", 3),
                                    Notice("0c000000-0000-4000-8000-000000000002", "Lamps relit", 2),
                                    Notice("0c000000-0000-4000-8000-000000000001", "Welcome", 1)});
  // As a load left them: in this language, just now, so no fetch is due.
  bridge->announcementsLanguage = MultiLanguage::Instance()->CurrentLanguage();
  bridge->announcementsLoadTime = engine::Clock::LocalNow();
  ASSERT_FALSE(bridge->ShouldUpdateAnnouncements());
  EXPECT_TRUE(bridge->HaveUnreadAnnouncement());

  PanelAnnouncements& page = OpenedPage<PanelAnnouncements>(bridge->OpenAnnouncements());
  EXPECT_THAT(TabTitles(page), testing::ElementsAre("A new wing", "Lamps relit", "Welcome"));
  const SaveData& save = UserDataManager::UserData();
  EXPECT_TRUE(save.IsAnnouncementRead((*bridge->announcements)[0].id));
  EXPECT_FALSE(save.IsAnnouncementRead((*bridge->announcements)[1].id));
  EXPECT_FALSE(page.dateEndText->Object().ActiveSelf());
  InEachLanguage([] { Picture("announcements"); });
  for (int i = 0; i < 2; ++i) {
    Move(CmdAxisDirection::Down);
    Settle();
  }
  EXPECT_FALSE(bridge->HaveUnreadAnnouncement());

  // Signed out, as here, the mail page is not offered beside them.
  auto& pages = Deref(dynamic_cast<PanelTabPages*>(UI().GetOpeningPanel(PanelType::ServicePages)));
  EXPECT_EQ(pages.tabs->VisibleCount(), 1);
}

// Read marks are the save's: with none loaded, as before a sign-in, no tab shows a dot, nothing counts as
// unread and reading one marks nothing, so that the account signing in next finds its own marks only.
TEST_F(ServicePages, WithoutALoadedSaveNoticesShowNoDotAndStayUnmarked) {
  bridge->announcements = std::make_shared<std::vector<AnnouncementInfo>>(
      std::vector<AnnouncementInfo>{Notice("0c000000-0000-4000-8000-000000000012", "Lamps relit", 2),
                                    Notice("0c000000-0000-4000-8000-000000000011", "Welcome", 1)});
  bridge->announcementsLanguage = MultiLanguage::Instance()->CurrentLanguage();
  bridge->announcementsLoadTime = engine::Clock::LocalNow();
  UserDataManager::UnloadAccountData();
  ASSERT_FALSE(UserDataManager::IsAccountLoaded());
  EXPECT_FALSE(bridge->HaveUnreadAnnouncement());

  PanelAnnouncements& page = OpenedPage<PanelAnnouncements>(bridge->OpenAnnouncements());
  EXPECT_THAT(TabTitles(page), testing::ElementsAre("Lamps relit", "Welcome"));
  for (const Transform* child : Deref(page.GetTransform().FindDescendant("Content")).Children()) {
    const NoticeTab* tab = child->Object().GetComponent<NoticeTab>();
    if (tab && tab->noticeObject) EXPECT_FALSE(tab->noticeObject->ActiveSelf()) << tab->title->Text();
  }
  Picture("announcements before sign-in");

  bool loaded = false;
  [](bool& done) -> Task<> { done = co_await UserDataManager::LoadSaveData(/*fromMenu=*/false); }(loaded);
  ASSERT_TRUE(StepUntil([&] { return loaded; }));
  for (const AnnouncementInfo& each : *bridge->announcements)
    EXPECT_FALSE(UserDataManager::UserData().IsAnnouncementRead(each.id)) << each.title;
  EXPECT_TRUE(bridge->HaveUnreadAnnouncement());
}

// Backspace goes back elsewhere; in the field it only takes the last letter away, whether a letter is left
// or not, and the panel stays.
TEST_F(ServicePages, BackspaceInTheGiftCodeFieldOnlyErases) {
  bridge->OpenExchangeCode();
  Settle();
  auto& panel = Deref(UI().GetOpeningPanel<PanelExchangeCode>(PanelType::ExchangeCode));
  InjectInput::Text("DU");
  Step(2);
  for (const char* left : {"D", "", ""}) {
    InjectInput::Key(engine::KeyCode::Backspace, true);
    StepSeconds(0.05f);
    InjectInput::Key(engine::KeyCode::Backspace, false);
    Settle();
    EXPECT_EQ(panel.inputField->Text(), left);
    EXPECT_EQ(Top(), PanelType::ExchangeCode) << "left: \"" << left << '"';
    EXPECT_TRUE(panel.inputField->IsTyping());
  }
}

TEST_F(ServicePages, TheGiftCodePanelTakesACode) {
  bridge->OpenExchangeCode();
  Settle();
  auto& panel = Deref(UI().GetOpeningPanel<PanelExchangeCode>(PanelType::ExchangeCode));
  EXPECT_TRUE(panel.inputField->IsTyping()) << "the keyboard types at once";
  // It shows that it is being typed into: its focus frame, and a caret that blinks where the text goes.
  ASSERT_TRUE(panel.inputField->focusMark);
  EXPECT_TRUE(panel.inputField->focusMark->ActiveSelf());
  std::set<std::string> shown;
  for (int frame = 0; frame < 40; ++frame) {
    StepSeconds(1.0f / 30);
    shown.insert(panel.inputField->label->Text());
  }
  EXPECT_THAT(shown, testing::UnorderedElementsAre("", "|"));
  EXPECT_THAT(ShownHints(), testing::IsEmpty()) << "no bar: Redeem names its key on its button";
  InEachLanguage([] { Picture("gift_code"); });
  InjectInput::Text("DUSK-2030");
  Step(2);
  EXPECT_EQ(panel.inputField->Text(), "DUSK-2030");
  InEachLanguage([] { Picture("gift_code_typed"); });
  // Without a service the redemption fails; the message shows over the panel and the field keeps the code.
  AllowError("兑换失败：");
  InjectInput::Key(engine::KeyCode::Return, true);
  Step(1);
  InjectInput::Key(engine::KeyCode::Return, false);
  Settle();
  EXPECT_EQ(panel.inputField->Text(), "DUSK-2030");
  Picture("gift_code_failed");
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The mail page by the keyboard or by a pad: the cursor walks the mails, the tab keys reach the
// announcements, and Cancel leaves.
class ServicePagesByDevice : public OneDeviceMenuTest {
 protected:
  void SetUp() override {
    OneDeviceMenuTest::SetUp();
    auto platform = std::make_unique<QVSDKPlatform>();
    bridge = platform.get();
    Game::ReplacePlatform(std::move(platform));
  }

  QVSDKPlatform* bridge = nullptr;
};

TEST_P(ServicePagesByDevice, TheCursorWalksTheMailsAndTheTabKeysReachTheAnnouncements) {
  bridge->mails = std::make_shared<std::vector<MailInfo>>();
  for (const char* title : {"First", "Second"}) {
    MailInfo& mail = bridge->mails->emplace_back();
    mail.guid = fmt::format("0b100000-0000-4000-8000-00000000000{}", bridge->mails->size());
    mail.id = AnnouncementInfo::HashGuid(mail.guid);
    mail.title = title;
    mail.haveRead = true;
    mail.attachments.emplace();
  }
  bridge->announcements = std::make_shared<std::vector<AnnouncementInfo>>();
  bridge->announcementsLanguage = MultiLanguage::Instance()->CurrentLanguage();
  bridge->announcementsLoadTime = engine::Clock::LocalNow();
  auto& pages = Deref(dynamic_cast<PanelTabPages*>(bridge->OpenMails()));
  Settle();
  auto& mailsPage = Deref(dynamic_cast<PanelMails*>(pages.GetOpeningPage()));
  EXPECT_EQ(mailsPage.titleText->Text(), "First");
  Do(InputCmd::SystemAxis, CmdAxisDirection::Down);
  EXPECT_EQ(mailsPage.titleText->Text(), "Second");
  Do(InputCmd::Last);
  EXPECT_TRUE(dynamic_cast<PanelAnnouncements*>(pages.GetOpeningPage()));
  Do(InputCmd::Cancel);
  EXPECT_EQ(Top(), PanelType::Start);
}

// The field types from the moment the panel opens, and still one Cancel closes the panel, as it closes every
// other: with nothing typed, and with a code half typed.
TEST_P(ServicePagesByDevice, OneCancelClosesTheGiftCodePanel) {
  for (const char* typed : {"", "DUSK-20"}) {
    bridge->OpenExchangeCode();
    Settle();
    auto& panel = Deref(UI().GetOpeningPanel<PanelExchangeCode>(PanelType::ExchangeCode));
    ASSERT_TRUE(panel.inputField->IsTyping());
    InjectInput::Text(typed);
    Step(2);
    Do(InputCmd::Cancel);
    EXPECT_EQ(Top(), PanelType::Start) << "typed: \"" << typed << '"';
    EXPECT_FALSE(panel.inputField->IsTyping());
    if (Top() != PanelType::Start) Do(InputCmd::Cancel);
  }
}

INSTANTIATE_TEST_SUITE_P(KeyboardOrPad, ServicePagesByDevice, testing::Bool(),
                         [](const auto& info) { return info.param ? "Pad" : "Keyboard"; });

}  // namespace
}  // namespace game
