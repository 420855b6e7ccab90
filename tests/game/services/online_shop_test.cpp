// A guest signed in on the service peer, over TLS: the account's saves go up to the cloud and come back, the
// server's wallet overwrites the device's, the shop sells for every currency and refuses without charging,
// and a run's end is reported for its awards.
#include <gmock/gmock.h>
#include <sys/mount.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/crypto.h"
#include "engine/core/exit_status.h"
#include "engine/host/desktop_host.h"
#include "engine/host/host_screens.h"
#include "engine/net/http.h"
#include "engine/platform/gamepad.h"
#include "engine/platform/gamepad_hardware.h"
#include "engine/render/graphics.h"
#include "engine/render/sprite.h"
#include "engine/scene/scenes.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/ui_events.h"
#include "game/data/data_manager.h"
#include "game/data/records/rune_data.h"
#include "game/data/rows/account_rows.h"
#include "game/data/settings/account_settings.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/data/settings/progression_settings.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/types/language.h"
#include "game/foundation/types/ml_string.h"
#include "game/foundation/ui_index.h"
#include "game/input/options/options.h"
#include "game/level/level_entry.h"
#include "game/player/player_entity.h"
#include "game/services/ad_helper.h"
#include "game/services/bridge/exchange_journal.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/bridge/service_links.h"
#include "game/services/notice_helper.h"
#include "game/services/online_game.h"
#include "game/services/save_copies.h"
#include "game/services/screens/panel_ad.h"
#include "game/services/screens/panel_change_log.h"
#include "game/services/screens/panel_iap.h"
#include "game/services/screens/panel_iap_detail.h"
#include "game/services/screens/panel_storage_select.h"
#include "game/storage/memory_fs.h"
#include "game/storage/records/iap_user_data.h"
#include "game/storage/statistics/statistics_data.h"
#include "game/storage/storage_file.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/menu_test.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/navigation/ui_action_hints.h"
#include "game/ui/navigation/ui_navigator.h"
#include "game/ui/panels/dialogs.h"
#include "game/ui/run/panels/cards.h"
#include "game/ui/run/panels/game_progression_popup.h"
#include "game/ui/run/panels/panel_level_up_confirm.h"
#include "game/ui/run/panels/panel_run_end.h"
#include "game/ui/widgets/menu_tab.h"
#include "generated/ml_key.h"
#include "sdk/accounts/common_ui_util.h"
#include "sdk/accountui/account_view.h"
#include "sdk/accountui/account_widgets.h"
#include "sdk/clients/game_service_records.h"
#include "sdk/service_fixture.h"
#include "sdk/transport/core/service_core.h"
#include "sdk/transport/core/velkaro_service.h"
#include "sdk/transport/webview/web_view_client.h"
#include "service_peer/distribution.h"
#include "service_peer/peer.h"
#include "service_peer/sessions.h"
#include "service_peer/store.h"
#include "support/on_display.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

class OnlineShop : public OnlineGame {
 protected:
  OnlineShop() : OnlineGame("shop") {}

  template <class T>
  static T Await(Task<T> task) {
    EXPECT_TRUE(WaitFor([&task] { return !task.IsPending(); })) << "the call never ends";
    return task.Result();
  }
  // The wallet read from the service: it always ends, and a failure is logged (as an error, which fails the
  // test unless the test expects it).
  static bool Await(Task<> task) {
    const bool ended = WaitFor([&task] { return !task.IsPending(); });
    EXPECT_TRUE(ended) << "the call never ends";
    return ended;
  }

  static QVSDKPlatform& SignInAsGuest() {
    Scenes::Load("menu");
    EXPECT_TRUE(WaitFor([] {
      const UIController* ui = UIController::Instance();
      return ui && ui->CurrentPanel() && ui->CurrentPanel()->panelType == PanelType::Account;
    }));
    InjectInput::Key(KeyCode::F, true);
    Step(3);
    InjectInput::Key(KeyCode::F, false);
    EXPECT_TRUE(WaitFor([] { return Game::HaveInited(); }, 60));
    return Deref(Game::QVPlatform());
  }

  // The peer's record of the one player there is.
  static std::string PlayerId() {
    const auto players = Peer().State().Records("game_player");
    return players.size() == 1 ? players.front().first : std::string();
  }
  static Json Player() { return Json::parse(Deref(Peer().State().Record("game_player", PlayerId()))); }
  static void SeedPlayer(Json record) {
    record["userId"] = PlayerId();
    Peer().Seed("game_player", record.dump());
  }

  static std::optional<Bytes> Cloud(const std::string& key) { return CloudCopy(Peer(), PlayerId(), key); }

  static const IapData& Row(int id) {
    for (const IapData* row : DataManager::Instance().iaps)
      if (row->id == id) return *row;
    throw std::runtime_error("no shop row " + std::to_string(id));
  }

  static int RequestsTo(std::string_view path) {
    int count = 0;
    for (const auto& request : Peer().Requests()) count += request.path == path;
    return count;
  }

  // Signed in as a guest who holds these star diamonds, with shop row 2001 sold for `price` of them.
  static QVSDKPlatform& SignInWithStarDiamonds(int held, int price) {
    QVSDKPlatform& bridge = SignInAsGuest();
    SeedPlayer({{"premiumDiamonds", held}});
    Peer().Seed("shop_row", Json{{"id", 2001},
                                 {"price", {{"type", 16}, {"amount", price}}},
                                 {"grants", Json::array({{{"type", 10}, {"value1", 1}}})}}
                                .dump());
    EXPECT_TRUE(Await(bridge.SyncPlayerStatus()));
    return bridge;
  }
  static PanelConfirmCmdOnly* Dialog() {
    return UIController::Instance()->GetOpeningPanel<PanelConfirmCmdOnly>();
  }
  static bool Asking() { return Top() == PanelType::Confirm && Dialog() && Dialog()->IsShowing(); }
  // The purchase ids that the service was sent.
  static std::set<std::string> PurchasesSent() {
    std::set<std::string> sent;
    for (const auto& request : Peer().Requests())
      if (request.path == "/GameSave/PurchaseIapItem")
        sent.insert(request.query.substr(request.query.find("purchaseId=")));
    return sent;
  }

  // Another start on the same data folder, as after the game was closed, up to the title: it signs in by
  // itself with the session that the first kept, or asks again.
  static void Restart() {
    // The player chose the controls at the first start.
    UserDataManager::UserData().haveConfigInput = true;
    UserDataManager::SaveUserData();
    ApplicationConfig config = Application::Config();
    Application::Stop();
    Application::Start(std::move(config));
    Scenes::Load("menu");
    // What the start finished is shown before the title, and looked at.
    told.clear();
    const auto atTitle = [] {
      if (Top() == PanelType::PassAwardConfirm) Tap(KeyCode::Return);
      const UIController* ui = UIController::Instance();
      if (const auto* dialog = ui ? ui->GetOpeningPanel<PanelConfirmCmdOnly>() : nullptr;
          Top() == PanelType::Confirm && dialog && dialog->IsShowing() && dialog->noButton &&
          !dialog->noButton->Object().ActiveSelf()) {
        told.push_back(dialog->textRich->Text());
        Tap(KeyCode::Return);
      }
      return Game::HaveInited() && Top() == PanelType::Start;
    };
    ASSERT_TRUE(WaitFor([&] { return Top() == PanelType::Account || atTitle(); }, 120));
    if (Top() == PanelType::Account) Tap(KeyCode::F);
    ASSERT_TRUE(WaitFor(atTitle, 120)) << "the title, not " << EnumText(Top());
  }

  // The hero's page on the shop's hero tab, opened as the player opens it, or none.
  static PanelIAPPage* OpenHeroTab() {
    PanelIAPNew* shop = PanelIAPNew::Open(IapItemType::Character);
    if (!shop) return nullptr;
    const auto shown = [shop] {
      return shop->GetOpeningPage() && UIController::Instance()->CurrentPanel() == shop->GetOpeningPage();
    };
    if (!WaitFor(shown)) return nullptr;
    return dynamic_cast<PanelIAPPage*>(shop->GetOpeningPage());
  }

  static IapItem* TileOf(PanelIAPPage& page, int row) {
    for (const Ref<IapItem>& tile : page.Tiles())
      if (tile && tile->Data() && tile->Data()->id == row) return tile.Get();
    return nullptr;
  }

  // The messages that the last Restart read before the title.
  static inline std::vector<std::string> told;
};

TEST_F(OnlineShop, SavesGoUpAfterTheQuietTimeAndComeBackWhole) {
  QVSDKPlatform& bridge = SignInAsGuest();
  ASSERT_FALSE(PlayerId().empty());
  bridge.TryUploadCloudSave(true);  // what the start-up wrote
  WaitFor([] { return false; }, 1);

  UserDataManager::UserData().AddDiamond(7, CurrencyChangeSource::Cheat);
  ASSERT_TRUE(UserDataManager::SaveUserData());
  ASSERT_TRUE(UserDataManager::SaveIAP());
  EXPECT_THAT(bridge.dirtyKeys, testing::IsSupersetOf({"UserSaveData", "IAP"}));
  EXPECT_GE(bridge.dirtyTime, 0);
  const std::optional<Bytes> local = ReadFile(FileOf("UserSaveData"));
  ASSERT_TRUE(local);
  // A second after the first change nothing has gone; after the quiet time the batch has, with the last
  // bytes.
  const double changed = bridge.dirtyTime;
  WaitFor([changed] { return Clock::RealTime() - changed > 1; });
  EXPECT_NE(Cloud("UserSaveData"), local);
  // The batch's files travel as requests of their own, which may land in either order.
  ASSERT_TRUE(WaitFor([&] { return Cloud("UserSaveData") == local && Cloud("IAP"); }, 10));
  EXPECT_TRUE(bridge.dirtyKeys.empty());
  EXPECT_EQ(bridge.dirtyTime, -1);
  EXPECT_FALSE(Cloud("Options")) << "the device's options are never mirrored";

  // A second device of the account downloads them into memory as they were written.
  MemoryFS::RemoveBytes("UserSaveData");
  Await(bridge.DownloadSaveToMemoryFS());
  EXPECT_EQ(MemoryFS::GetBytes("UserSaveData"), local);
  // With no file of its own, that device takes the cloud copy as the account's file.
  const int diamonds = UserDataManager::UserData().m_diamond;
  UserDataManager::UnloadAccountData();
  std::filesystem::remove(FileOf("UserSaveData"));
  ASSERT_TRUE(Await(UserDataManager::LoadSaveData(/*fromMenu=*/false)));
  EXPECT_EQ(UserDataManager::UserData().m_diamond, diamonds);
  EXPECT_EQ(ReadFile(FileOf("UserSaveData")), local);

  // Held back by the option, the batch waits; a sign-out forgets it with the account's copies in memory.
  Options::SetValue(Options::Item::CloudSave, Options::ValueStruct(false));
  UserDataManager::UserData().AddDiamond(1, CurrencyChangeSource::Cheat);
  ASSERT_TRUE(UserDataManager::SaveUserData());
  const double heldBack = bridge.dirtyTime;
  WaitFor([heldBack] { return Clock::RealTime() - heldBack > 4; });
  Step(30);
  EXPECT_EQ(Cloud("UserSaveData"), local);
  EXPECT_THAT(bridge.dirtyKeys, testing::Contains("UserSaveData"));
  bridge.OnLogout(false);
  EXPECT_TRUE(bridge.dirtyKeys.empty());
  EXPECT_EQ(bridge.dirtyTime, -1);
  EXPECT_FALSE(MemoryFS::GetBytes("UserSaveData"));
  Options::SetValue(Options::Item::CloudSave, Options::ValueStruct(true));
  bridge.TryUploadCloudSave(true);
  Step(30);
  EXPECT_EQ(Cloud("UserSaveData"), local) << "the first account's held-back save never goes up";
}

TEST_F(OnlineShop, ASignOutSendsTheChangedSavesBeforeTheSessionEnds) {
  QVSDKPlatform& bridge = SignInAsGuest();
  UserDataManager::UserData().AddDiamond(11, CurrencyChangeSource::Cheat);
  ASSERT_TRUE(UserDataManager::SaveUserData());
  const std::optional<Bytes> local = ReadFile(FileOf("UserSaveData"));
  ASSERT_NE(Cloud("UserSaveData"), local);
  // Long before the quiet time is up, the player signs out from the menu.
  links::Logout(Deref(bridge.QVSDK));
  EXPECT_FALSE(bridge.HaveLogin);
  EXPECT_TRUE(WaitFor([&] { return Cloud("UserSaveData") == local; }, 10))
      << "the last change goes up under the account that made it";
}

// The quiet time over, a batch looks at the cloud's copies before it goes up; a sign-out while it looks still
// sends it, under the account that made it.
TEST_F(OnlineShop, ASignOutWhileTheCloudsCopiesAreLookedAtStillSendsTheSave) {
  QVSDKPlatform& bridge = SignInAsGuest();
  bridge.TryUploadCloudSave(true);
  ASSERT_TRUE(WaitFor([] { return Cloud("UserSaveData") == ReadFile(FileOf("UserSaveData")); }, 10));
  Peer().QueueFault("/KVSave/GetString", {.delay = std::chrono::milliseconds(3000), .times = 3});
  UserDataManager::UserData().AddDiamond(17, CurrencyChangeSource::Cheat);
  ASSERT_TRUE(UserDataManager::SaveUserData());
  const std::optional<Bytes> local = ReadFile(FileOf("UserSaveData"));
  const int looks = RequestsTo("/KVSave/GetString");
  ASSERT_TRUE(WaitFor([&] { return RequestsTo("/KVSave/GetString") > looks; }, 10));
  links::Logout(Deref(bridge.QVSDK));
  EXPECT_TRUE(WaitFor([&] { return Cloud("UserSaveData") == local; }, 10));
}

// A save made while the service is away goes up once it answers again, not at the next save: a second
// device signing in meanwhile must not start from the older copy.
TEST_F(OnlineShop, ASaveThatCouldNotGoUpGoesUpOnceTheServiceAnswersAgain) {
  QVSDKPlatform& bridge = SignInAsGuest();
  ASSERT_TRUE(UserDataManager::SaveUserData());
  bridge.TryUploadCloudSave(true);
  const std::optional<Bytes> before = ReadFile(FileOf("UserSaveData"));
  ASSERT_TRUE(WaitFor([&] { return Cloud("UserSaveData") == before; }, 10));

  AllowError("拉取邮件失败");  // the mail list is fetched while the service is away
  Peer().Stop();
  UserDataManager::UserData().AddDiamond(13, CurrencyChangeSource::Cheat);
  ASSERT_TRUE(UserDataManager::SaveUserData());
  const std::optional<Bytes> local = ReadFile(FileOf("UserSaveData"));
  bridge.TryUploadCloudSave(true);
  // The refused upload keeps its key for another try, and keeps trying while the service stays away.
  EXPECT_TRUE(
      WaitFor([&] { return bridge.dirtyKeys.contains("UserSaveData") && bridge.dirtyTime >= 0; }, 10));
  WaitFor([] { return false; }, 8);
  EXPECT_TRUE(bridge.dirtyKeys.contains("UserSaveData"));

  Peer().Start();
  const double back = Clock::RealTime();
  EXPECT_TRUE(WaitFor([&] { return Cloud("UserSaveData") == local; }, 15))
      << "the newer copy reaches the cloud";
  EXPECT_LE(Clock::RealTime() - back, QVSDKPlatform::UploadRetryLimit + 1);
  EXPECT_TRUE(bridge.dirtyKeys.empty());

  // A refusal that comes after a sign-out leaves nothing for the next account to send.
  Peer().QueueFault("/KVSave/SetString", {.status = 500, .times = 10});
  UserDataManager::UserData().AddDiamond(1, CurrencyChangeSource::Cheat);
  ASSERT_TRUE(UserDataManager::SaveUserData());
  links::Logout(Deref(bridge.QVSDK));
  WaitFor([] { return false; }, 2);
  EXPECT_TRUE(bridge.dirtyKeys.empty());
  EXPECT_EQ(bridge.dirtyTime, -1);
}

TEST_F(OnlineShop, TheShopSellsInEveryCurrencyAndARefusalChangesNothing) {
  QVSDKPlatform& bridge = SignInAsGuest();
  ASSERT_FALSE(PlayerId().empty());
  SeedPlayer({{"premiumDiamonds", 1000}, {"characterShards", {{"3", 60}, {"4", 40}}}});
  Peer().Seed("shop_row",
              R"({"id": 2001, "price": {"type": 16, "amount": 1}, "grants": [{"type": 10, "value1": 1}]})");
  Peer().Seed(
      "shop_row",
      R"({"id": 1003, "price": {"type": 46, "amount": 60, "character": 3}, "grants": [{"type": 40, "value1": 3}]})");
  Peer().Seed("shop_row",
              R"({"id": 1004, "price": {"type": 46, "amount": 80, "character": 4, "rest": {"type": 16,
      "amount": 400}}, "grants": [{"type": 40, "value1": 4}]})");
  Peer().Seed(
      "shop_row",
      R"({"id": 2002, "price": {"type": 16, "amount": 450}, "grants": [{"type": 10, "value1": 500}]})");
  ASSERT_TRUE(Await(bridge.SyncPlayerStatus()));
  IapUserData& wallet = UserDataManager::IAP();
  SaveData& account = UserDataManager::UserData();
  EXPECT_EQ(wallet.m_premiumDiamond, 1000);
  EXPECT_EQ(wallet.GetCharacterShards(3), 60);

  // Diamonds in an amount: five times the price and the content, one purchase recorded.
  const int diamonds = account.m_diamond;
  auto bought = Await(bridge.TryPurchaseIapItemAsync(&Row(2001), 5));
  ASSERT_TRUE(bought.IsOk()) << bought.Error()->DebugMessage();
  EXPECT_EQ(account.m_diamond, diamonds + 5);
  EXPECT_EQ(wallet.m_premiumDiamond, 995);
  EXPECT_EQ(Player()["premiumDiamonds"], 995);
  EXPECT_EQ(wallet.purchasedCounts.GetOr(2001), 1);

  // A hero for shards; the server's status is the wallet afterwards.
  bought = Await(bridge.TryPurchaseIapItemAsync(&Row(1003), 1));
  ASSERT_TRUE(bought.IsOk()) << bought.Error()->DebugMessage();
  EXPECT_EQ(wallet.GetCharacterShards(3), 0);
  EXPECT_TRUE(wallet.unlockedCharacters.contains(3));

  // A hero whose shards fall short, the rest paid in star diamonds at the row's rate.
  bought = Await(bridge.TryPurchaseIapItemAsync(&Row(1004), 1));
  ASSERT_TRUE(bought.IsOk()) << bought.Error()->DebugMessage();
  EXPECT_EQ(wallet.m_premiumDiamond, 995 - 200);
  EXPECT_EQ(wallet.GetCharacterShards(4), 0);
  EXPECT_TRUE(wallet.unlockedCharacters.contains(4));

  // An answer cut off after the server charged fails without a service code, and is sent once; bought
  // again, it is the same purchase, charged and granted once.
  Peer().QueueFault("/GameSave/PurchaseIapItem", {.cutAfterBytes = 8, .times = 1});
  const int beforeCut = account.m_diamond;
  const int sentBefore = RequestsTo("/GameSave/PurchaseIapItem");
  bought = Await(bridge.TryPurchaseIapItemAsync(&Row(2001), 3));
  ASSERT_FALSE(bought.IsOk());
  EXPECT_EQ(bought.Error()->Err, VerifyErrorCode::InterError);
  EXPECT_EQ(RequestsTo("/GameSave/PurchaseIapItem"), sentBefore + 1);
  EXPECT_EQ(account.m_diamond, beforeCut) << "nothing given before it is confirmed";
  bought = Await(bridge.TryPurchaseIapItemAsync(&Row(2001), 3));
  ASSERT_TRUE(bought.IsOk()) << bought.Error()->DebugMessage();
  EXPECT_EQ(account.m_diamond, beforeCut + 3);
  EXPECT_EQ(Player()["premiumDiamonds"], 795 - 3);
  EXPECT_EQ(wallet.m_premiumDiamond, 795 - 3);

  // Refused by the server for too little money, bought again, and dropped after the charge: nothing is
  // granted on the device, and what the server did is what the next status shows.
  SeedPlayer({{"premiumDiamonds", 10}});
  ASSERT_TRUE(Await(bridge.SyncPlayerStatus()));
  const int before = account.m_diamond;
  bought = Await(bridge.TryPurchaseIapItemAsync(&Row(2002), 1));
  ASSERT_FALSE(bought.IsOk());
  EXPECT_EQ(bought.Error()->Err, VerifyErrorCode::IAP_InsufficientPremiumDiamond);
  EXPECT_EQ(account.m_diamond, before);
  EXPECT_EQ(wallet.m_premiumDiamond, 10);
  EXPECT_EQ(Player()["premiumDiamonds"], 10);
  EXPECT_EQ(wallet.purchasedCounts.GetOr(2002), 0);
  bought = Await(bridge.TryPurchaseIapItemAsync(&Row(1004), 1));
  ASSERT_FALSE(bought.IsOk());
  EXPECT_EQ(bought.Error()->Err, VerifyErrorCode::IAP_PurchaseDuplicated);

  // A hero priced in shards alone, with too few of them, has nothing left to pay and is not given away.
  IapData shardsOnly = Row(1004);
  shardsOnly.priceType2 = PayType::None;
  shardsOnly.priceValue2 = 0;
  shardsOnly.itemValue = 1;
  wallet.unlockedCharacters.erase(1);
  bought = Await(bridge.TryPurchaseIapItemAsync(&shardsOnly, 1));
  ASSERT_FALSE(bought.IsOk());
  EXPECT_EQ(bought.Error()->Err, VerifyErrorCode::IAP_ItemConfigError);
  EXPECT_FALSE(wallet.unlockedCharacters.contains(1));
  EXPECT_EQ(wallet.purchasedCounts.GetOr(1004), 1);

  // A rune draw paid locally in diamonds, and one the account cannot cover.
  account.AddDiamond(100 - account.m_diamond, CurrencyChangeSource::Cheat);
  bought = Await(bridge.TryPurchaseIapItemAsync(&Row(3001), 1));
  ASSERT_TRUE(bought.IsOk()) << bought.Error()->DebugMessage();
  EXPECT_EQ(account.m_diamond, 0);
  ASSERT_EQ(bought.Data()->gainItems.size(), 1u);
  EXPECT_EQ(bought.Data()->gainItems[0].type, GamePropertyType::Rune);
  bought = Await(bridge.TryPurchaseIapItemAsync(&Row(3001), 1));
  ASSERT_FALSE(bought.IsOk());
  EXPECT_EQ(bought.Error()->Err, VerifyErrorCode::IAP_InsufficientDiamond);
  EXPECT_EQ(bought.Error()->Message(), "You do not have enough diamonds.");
}

// Another device of the account bought Wren with its star diamonds: this one still shows both as they were.
// Its purchase is refused in the player's words, and the shop then shows the wallet and the heroes as the
// service holds them.
TEST_F(OnlineShop, ARefusedPurchaseSaysWhyAndTheShopShowsWhatTheServiceHolds) {
  QVSDKPlatform& bridge = SignInAsGuest();
  service_peer::SeedShopTable(Peer(), Application::Config().contentDir / "L_Pre/Excel/IAPs.json");
  SeedPlayer({{"premiumDiamonds", 530}});
  ASSERT_TRUE(Await(bridge.SyncPlayerStatus()));
  Json elsewhere = Player();
  elsewhere["premiumDiamonds"] = 230;
  elsewhere["unlockedCharacters"].push_back(3);
  SeedPlayer(elsewhere);
  IapUserData& wallet = UserDataManager::IAP();
  ASSERT_FALSE(wallet.unlockedCharacters.contains(3));
  PanelIAPPage* page = OpenHeroTab();
  ASSERT_TRUE(page);
  IapItem* wren = TileOf(*page, 1003);
  ASSERT_TRUE(wren && wren->IsInteractable());

  const UIIndex& index = Deref(UIIndex::Instance());
  ExpectError("IAP_PurchaseDuplicated");
  for (const auto& [language, why] : {std::pair{Language::En(), "You already own this."},
                                      std::pair{Language::Sc(), "你已经拥有该商品。"}}) {
    MultiLanguage::Instance()->SetLanguage(language);
    std::optional<bool> bought;
    bridge.TryPurchaseIapItemAsyncAndShowResult(&Row(1003), 1, [&](bool success) { bought = success; });
    ASSERT_TRUE(WaitFor([&] { return bought.has_value(); }));
    EXPECT_FALSE(*bought);
    EXPECT_TRUE(index.infoTextRoot->IsActive() && index.infoText->Object().IsActive());
    EXPECT_EQ(index.infoText->Text(), why);
    EXPECT_EQ(wallet.m_premiumDiamond, 230);
    EXPECT_TRUE(wallet.unlockedCharacters.contains(3));
    EXPECT_FALSE(wren->IsInteractable()) << "Wren's card says she is owned";
    EXPECT_EQ(wren->textPrice->Text(), MLString(MLKey::ui_iap_owned).Value());
    Step(200);
  }
  MultiLanguage::Instance()->SetLanguage(Language::En());
}

// A purchase whose answers are lost is owed until the service confirms it, and the good's card says so in
// either language, while its Buy stays there to send the same purchase again; once it went through, the
// card shows the hero as owned.
TEST_F(OnlineShop, AnUnconfirmedPurchaseShowsOnItsCardUntilItGoesThrough) {
  // A purchase whose answer is lost logs why, as every failure without a service code does.
  ExpectError("broken transfer");
  QVSDKPlatform& bridge = SignInAsGuest();
  service_peer::SeedShopTable(Peer(), Application::Config().contentDir / "L_Pre/Excel/IAPs.json");
  SeedPlayer({{"premiumDiamonds", 530}});
  ASSERT_TRUE(Await(bridge.SyncPlayerStatus()));
  PanelIAPPage* page = OpenHeroTab();
  ASSERT_TRUE(page);
  IapItem* wren = TileOf(*page, 1003);
  IapItem* morrow = TileOf(*page, 1004);
  ASSERT_TRUE(wren && morrow);
  const std::string waiting = MLString(MLKey::ui_iap_awaitingConfirmation).Value();
  EXPECT_NE(wren->textPriceComment->Text(), waiting);

  Peer().QueueFault("/GameSave/PurchaseIapItem", {.cutAfterBytes = 5, .times = 2});
  std::optional<bool> bought;
  bridge.TryPurchaseIapItemAsyncAndShowResult(&Row(1003), 1, [&](bool success) { bought = success; });
  ASSERT_TRUE(WaitFor([&] { return bought.has_value(); }));
  // Told as any failure without a service code is, in a short message, and no question of ours.
  EXPECT_EQ(UIIndex::Instance()->infoText->Text(), PurchaseException(VerifyErrorCode::InterError).Message());
  EXPECT_FALSE(Asking());
  Step(2);
  EXPECT_EQ(wren->textPriceComment->Text(), waiting);
  EXPECT_TRUE(wren->textPriceComment->Object().IsActive());
  EXPECT_TRUE(wren->IsInteractable()) << "Buy sends the same purchase again";
  EXPECT_NE(morrow->textPriceComment->Text(), waiting);
  MultiLanguage::Instance()->SetLanguage(Language::Sc());
  page->UpdateItems();
  EXPECT_EQ(wren->textPriceComment->Text(), "购买等待服务确认");
  MultiLanguage::Instance()->SetLanguage(Language::En());
  page->UpdateItems();

  Tap(KeyCode::Return);
  ASSERT_TRUE(WaitFor([&] {
    return Asking() &&
           Dialog()->textRich->Text().starts_with(MLString(MLKey::ui_service_finishedFromBefore).Value());
  }));
  Tap(KeyCode::Return);
  ASSERT_TRUE(WaitFor([&] { return wren->textPriceComment->Text() != waiting; }, 5));
  EXPECT_EQ(wren->textPrice->Text(), MLString(MLKey::ui_iap_owned).Value());
  EXPECT_EQ(Player()["premiumDiamonds"], 230) << "charged once";
}

TEST_F(OnlineShop, ARunsEndIsRewardedOnceAndADroppedReplyGrantsNothing) {
  QVSDKPlatform& bridge = SignInAsGuest();
  const GameEndReport report{
      .isWin = true, .levelId = 3, .exp = 12.9f, .difficultyLevel = 2, .totalSeconds = 300};
  Peer().QueueFault("/GameSave/GameEnd", {.drop = true, .times = 1000});
  ExpectError("Verify GameEnd Error: Unknown");
  const auto dropped = Await(bridge.OnGameEndAsync(report));
  ASSERT_FALSE(dropped.IsOk());
  EXPECT_EQ(dropped.Error()->Code, VerifyErrorCode::Unknown);
  EXPECT_TRUE(dropped.Error()->Exception) << "the failure carries what caused it";
  Peer().ClearFaults();

  const auto answered = Await(bridge.OnGameEndAsync(report));
  ASSERT_TRUE(answered.IsOk());
  const std::vector<GamePropertyItem>& awards = answered.Data()->awards;
  ASSERT_FALSE(awards.empty());
  EXPECT_EQ(awards[0].type, GamePropertyType::Diamond);
  EXPECT_EQ(awards[0].intValue, 10 + 12 / 10 + 50) << "the experience goes as a whole number";
  const auto again = Await(bridge.OnGameEndAsync(report));
  ASSERT_TRUE(again.IsOk());
  EXPECT_EQ(again.Data()->awards, awards) << "the same run answered again, granted on the server once";
}

// A run played online to its last boss and won: the peer hears how it went, as the report's five fields,
// and what it awards for that is the account's and is shown with the run's awards.
TEST_F(OnlineShop, AWonRunIsReportedAndTheServersAwardsAreGranted) {
  SignInAsGuest();
  ASSERT_TRUE(EnterLevel(304, 7));
  WaitFor([] { return false; }, 0.5);
  GameSession& run = Game::Session();
  run.AddExperienceDontMult(129.7f - run.Experience);
  const int premium = UserDataManager::IAP().m_premiumDiamond;
  Peer().ClearRequests();
  GameController::Instance()->Win(GameController::MyPlayer());
  ASSERT_TRUE(WaitFor([] { return Game::Session().gameEndServerResult == RequestServerResult::Received; }));

  std::optional<Json> report;
  for (const auto& request : Peer().Requests())
    if (request.path == "/GameSave/GameEnd") report = Json::parse(request.body);
  ASSERT_TRUE(report) << "the peer was told of the run's end";
  const auto& difficulties = DataManager::Instance().difficultySettingsList;
  const auto position = std::ranges::find(difficulties, run.difficultyId, &DifficultySettings::difficultyId);
  ASSERT_NE(position, difficulties.end());
  const int difficulty = static_cast<int>(position - difficulties.begin()) + 1;
  EXPECT_EQ((*report)["isWin"], true);
  EXPECT_EQ((*report)["levelId"], 304);
  EXPECT_EQ((*report)["exp"], 129) << "the experience goes as a whole number";
  EXPECT_EQ((*report)["difficultyLevel"], difficulty);
  EXPECT_NEAR((*report)["totalSeconds"].get<double>(), run.time, 0.01);

  // What the peer awards for such a run: diamonds by experience and a win, star diamonds by difficulty.
  const std::vector<GamePropertyItem>& awards = run.passFinalLevelAwards;
  EXPECT_THAT(awards, testing::Contains(GamePropertyItem{GamePropertyType::Diamond, 10 + 129 / 10 + 50}));
  EXPECT_THAT(awards, testing::Contains(GamePropertyItem{GamePropertyType::PremiumDiamond, 2 * difficulty}));
  EXPECT_EQ(UserDataManager::IAP().m_premiumDiamond, premium + 2 * difficulty);
  EXPECT_EQ(Player()["premiumDiamonds"], premium + 2 * difficulty) << "the server holds the same balance";
}

// The answer to a run's report is cut off after the peer granted the awards: the victory screen asks to try
// again, and the report sent once more is answered as before and granted once.
TEST_F(OnlineShop, ARunsAnswerLostOnTheWayIsAskedForAgainAndGrantedOnce) {
  SignInAsGuest();
  ASSERT_TRUE(EnterLevel(304, 7));
  WaitFor([] { return false; }, 0.5);
  const int premium = UserDataManager::IAP().m_premiumDiamond;
  Peer().QueueFault("/GameSave/GameEnd", {.cutAfterBytes = 5});
  ExpectError("Verify GameEnd Error: Unknown");
  GameController::Instance()->Win(GameController::MyPlayer());
  const auto top = [] {
    const UIPanel* panel = UIController::Instance()->CurrentPanel();
    return panel ? panel->panelType : PanelType::None;
  };
  ASSERT_TRUE(WaitFor([&] { return top() == PanelType::Confirm; }, 60)) << "the question to try again";
  EXPECT_EQ(Game::Session().gameEndServerResult, RequestServerResult::Failed);
  const int granted = Player()["premiumDiamonds"].get<int>();
  EXPECT_GT(granted, premium) << "the peer granted before the answer was lost";
  EXPECT_EQ(UserDataManager::IAP().m_premiumDiamond, premium) << "nothing granted on the device yet";
  InjectInput::Key(KeyCode::Return, true);
  Step(3);
  InjectInput::Key(KeyCode::Return, false);
  ASSERT_TRUE(WaitFor([] { return Game::Session().gameEndServerResult == RequestServerResult::Received; }));
  EXPECT_EQ(UserDataManager::IAP().m_premiumDiamond, granted);
  EXPECT_EQ(Player()["premiumDiamonds"].get<int>(), granted) << "granted once on the server";
  int reports = 0;
  for (const auto& request : Peer().Requests()) reports += request.path == "/GameSave/GameEnd";
  EXPECT_EQ(reports, 2);
}

// The answer to a run's report comes late, and the player leaves the victory screen before it: the screen's
// wait ends with the run, no second report of the reset session goes out, and the late answer still reaches
// the account, once.
TEST_F(OnlineShop, ARunLeftBeforeItsAnswerIsReportedOnceAndItsAwardsStillArrive) {
  SignInAsGuest();
  ASSERT_TRUE(EnterLevel(304, 7));
  WaitFor([] { return false; }, 0.5);
  const int premium = UserDataManager::IAP().m_premiumDiamond;
  Peer().ClearRequests();
  Peer().QueueFault("/GameSave/GameEnd", {.delay = std::chrono::milliseconds(5000)});
  GameController& controller = Deref(GameController::Instance());
  controller.Win(GameController::MyPlayer());
  // The victory screen's wait for the answer, then Continue while the answer is on its way.
  controller.StartRoutine(controller.IE_WaitServerGameEndResult());
  WaitFor([] { return false; }, 0.5);
  controller.StartNewGameFromCharSelect();
  const auto reports = [] {
    std::vector<Json> sent;
    for (const auto& request : Peer().Requests())
      if (request.path == "/GameSave/GameEnd") sent.push_back(Json::parse(request.body));
    return sent;
  };
  ASSERT_TRUE(WaitFor([] { return Player()["premiumDiamonds"].get<int>() > 0; }, 20));
  WaitFor([] { return false; }, 6);
  ASSERT_EQ(reports().size(), 1u) << "one report for the run";
  EXPECT_EQ(reports()[0]["levelId"], 304);
  EXPECT_TRUE(reports()[0].contains("runId"))
      << "named, so that the service answers a second send as the first";
  EXPECT_EQ(Peer().State().Records("game_run").size(), 1u);
  EXPECT_GT(UserDataManager::IAP().m_premiumDiamond, premium) << "the late answer is the account's";
  EXPECT_EQ(UserDataManager::IAP().m_premiumDiamond, Player()["premiumDiamonds"].get<int>());
  EXPECT_TRUE(ExchangeJournal::Instance().Empty());
}

// A run that was paid for ends again, resumed from a save made before its end (as a game killed before the
// save's deletion reached the disk leaves it): its report is answered as the first was, and pays nothing
// more.
TEST_F(OnlineShop, ARunThatEndsAgainFromAnEarlierSaveIsAnsweredAsTheFirstAndPaidOnce) {
  SignInAsGuest();
  // A level before the last, whose victory plays no ending: the run's end is what counts.
  ASSERT_TRUE(EnterLevel(103, 7));
  WaitFor([] { return false; }, 0.5);
  GameController::Instance()->SaveGame();
  const std::optional<Bytes> beforeItsEnd = ReadFile(FileOf("Game"));
  ASSERT_TRUE(beforeItsEnd);
  const std::string run = Game::Session().sessionUniqueId;
  Peer().ClearRequests();
  GameController::Instance()->Win(GameController::MyPlayer());
  ASSERT_TRUE(WaitFor([] { return Game::Session().gameEndServerResult == RequestServerResult::Received; }));
  const int premium = UserDataManager::IAP().m_premiumDiamond;
  const int booked = Player()["premiumDiamonds"].get<int>();
  ASSERT_EQ(premium, booked);

  ASSERT_FALSE(WriteFileAtomically(FileOf("Game"), *beforeItsEnd));
  Restart();
  Tap(KeyCode::Return);  // Continue
  ASSERT_TRUE(WaitFor([] { return GameController::IsInGamePhase(); }, 60));
  ASSERT_EQ(Game::Session().sessionUniqueId, run) << "the same run, resumed";
  WaitFor([] { return false; }, 0.5);
  GameController::Instance()->Win(GameController::MyPlayer());
  ASSERT_TRUE(WaitFor([] { return Game::Session().gameEndServerResult == RequestServerResult::Received; }));

  std::vector<std::string> named;
  for (const auto& request : Peer().Requests())
    if (request.path == "/GameSave/GameEnd") named.push_back(Json::parse(request.body).value("runId", ""));
  EXPECT_EQ(named, (std::vector{run, run})) << "both ends name the one run";
  EXPECT_EQ(Peer().State().Records("game_run").size(), 1u) << "booked once";
  EXPECT_EQ(Player()["premiumDiamonds"].get<int>(), booked) << "the service paid once";
  EXPECT_EQ(UserDataManager::IAP().m_premiumDiamond, premium) << "and so did the account";
  EXPECT_TRUE(ExchangeJournal::Instance().Empty());
}

// Puts the data folder, as it stands, on a small file system of its own, which a test fills and frees.
// Answers why it cannot, or nothing.
std::string MountASmallDisk(const Path& data) {
  const Path aside = Path(data) += "-aside";
  std::filesystem::copy(data, aside, std::filesystem::copy_options::recursive);
  if (mount("tmpfs", data.c_str(), "tmpfs", 0, "size=16m") != 0) {
    const std::string why = std::strerror(errno);
    std::filesystem::remove_all(aside);
    return why;
  }
  std::filesystem::copy(aside, data, std::filesystem::copy_options::recursive);
  std::filesystem::remove_all(aside);
  return {};
}
void FillTheSmallDisk(const Path& data) {
  std::ofstream filler(data / "filler", std::ios::binary);
  const std::string block(4096, 'x');
  while (filler.write(block.data(), block.size())) filler.flush();
}
void MakeRoomOnTheSmallDisk(const Path& data) { std::filesystem::remove(data / "filler"); }

// The data folder on a small file system of its own, which the test fills and frees.
class OnlineOnASmallDisk : public OnlineShop {
 protected:
  void SetUp() override {
    OnlineShop::SetUp();
    if (const std::string why = MountASmallDisk(DataDir()); !why.empty())
      GTEST_SKIP() << "a small file system cannot be mounted here: " << why;
    mounted = true;
  }
  void TearDown() override {
    if (mounted) umount2(DataDir().c_str(), MNT_DETACH);
    OnlineShop::TearDown();
  }

  static void FillTheDisk() { FillTheSmallDisk(DataDir()); }
  static void MakeRoom() { MakeRoomOnTheSmallDisk(DataDir()); }

  static void EnterTheLastLevel() {
    SignInAsGuest();
    ASSERT_TRUE(EnterLevel(304, 7));
    WaitFor([] { return false; }, 0.5);
  }

  // Ends the run that was entered, with the disk full.
  void WinOnAFullDisk() {
    Peer().ClearRequests();
    // The saves that the run's end writes fail with the journal.
    AllowError("Unable to write file");
    AllowError("cannot write");
    ExpectError("The journal of online exchanges cannot be written: No space left on device");
    ExpectError("Not saved:");
    FillTheDisk();
    GameController::Instance()->Win(GameController::MyPlayer());
  }

  bool mounted = false;
};

class OnlineOnASmallDiskInAWindow : public OnlineOnASmallDisk {
 protected:
  // The notice is only shown where someone can answer it.
  void Configure(ApplicationConfig& config) override {
    OnlineOnASmallDisk::Configure(config);
    config.offscreen = true;
  }

  static std::string DialogText() {
    const auto* dialog = dynamic_cast<const PanelConfirmCmdOnly*>(UIController::Instance()->CurrentPanel());
    return dialog ? dialog->textRich->Text() : "";
  }
};

// The disk refuses the journal at a run's end: the report waits in memory and is not sent, since a report
// sent and then lost with the game would be booked and never paid. The player is told as of any save that
// could not be written; once there is room the report goes out, once, and its awards reach the account.
TEST_F(OnlineOnASmallDiskInAWindow, TheReportWaitsForTheDiskIsToldAndIsPaidOnceThereIsRoom) {
  EnterTheLastLevel();
  const int premium = UserDataManager::IAP().m_premiumDiamond;
  WinOnAFullDisk();
  ASSERT_TRUE(WaitFor([] { return Contains(DialogText(), "could not be saved"); }, 30));
  EXPECT_TRUE(
      Contains(DialogText(), "Your awards and purchases on their way to the game service: the disk is full."))
      << DialogText();
  WaitFor([] { return false; }, 6);  // the journal is tried again meanwhile
  EXPECT_EQ(RequestsTo("/GameSave/GameEnd"), 0) << "nothing goes out before the journal holds it";
  EXPECT_EQ(Game::Session().gameEndServerResult, RequestServerResult::Waiting);

  MakeRoom();
  // The journal is tried again every five seconds, then the report goes out: a loaded machine stretched that
  // past thirty.
  ASSERT_TRUE(
      WaitFor([] { return Game::Session().gameEndServerResult == RequestServerResult::Received; }, 90));
  EXPECT_EQ(RequestsTo("/GameSave/GameEnd"), 1);
  EXPECT_EQ(Peer().State().Records("game_run").size(), 1u);
  EXPECT_GT(UserDataManager::IAP().m_premiumDiamond, premium) << "the run's awards are the account's";
  EXPECT_EQ(UserDataManager::IAP().m_premiumDiamond, Player()["premiumDiamonds"].get<int>());
  EXPECT_TRUE(ExchangeJournal(ExchangeJournal::Instance().File()).Empty())
      << "nothing left owing on the disk";
}

// A shop's view watched while the disk refuses the journal: its verification is not sent, the purchase fails
// and the view is held; once the journal is written, a later start verifies it and gives the row's content
// and purchase once, and the service counts the view once.
TEST_F(OnlineOnASmallDisk, AViewThatTheDiskRefusedIsHeldAndPaidOnceAtALaterStart) {
  QVSDKPlatform& bridge = SignInAsGuest();
  Peer().Seed("ad_allowance", R"({"scene": 4, "views": 3, "rewards": [{"type": 16, "value1": 5}]})");
  const IapData* row = nullptr;
  for (const IapData* each : DataManager::Instance().iaps) {
    const std::vector<GamePayableItem> prices = each->GetPriceInfos();
    if (!row && !each->disable && prices.size() == 1 && prices.front().IsAds()) row = each;
  }
  ASSERT_TRUE(row);
  const int premium = UserDataManager::IAP().m_premiumDiamond;
  AllowError("Unable to write file");
  AllowError("cannot write");
  AllowError("Give up daily AD rewards");
  ExpectError("The journal of online exchanges cannot be written: No space left on device");
  ExpectError("Not saved: Exchanges");
  FillTheDisk();
  const auto bought = Await(bridge.TryPurchaseIapItemAsync(row, 1));
  EXPECT_FALSE(bought.IsOk());
  const auto verifications = [] {
    int count = 0;
    for (const auto& request : Peer().Requests())
      count += request.path == "/GameSave/RequireAd" && !Json::parse(request.body).value("verifyOnly", true);
    return count;
  };
  EXPECT_EQ(verifications(), 0) << "not sent before the journal holds it";
  EXPECT_EQ(UserDataManager::IAP().purchasedCounts.GetOr(row->id), 0);

  MakeRoom();
  ASSERT_TRUE(WaitFor([] { return !ExchangeJournal::Instance().IsUnsaved(); }, 20)) << "written again";
  Restart();
  ASSERT_TRUE(WaitFor([] { return ExchangeJournal::Instance().Empty(); }, 30));
  EXPECT_EQ(verifications(), 1);
  EXPECT_EQ(Player()["ads"]["4"]["left"], 2) << "counted once";
  EXPECT_EQ(UserDataManager::IAP().purchasedCounts.GetOr(row->id), 1) << "the row's purchase, once";
  EXPECT_EQ(UserDataManager::IAP().m_premiumDiamond, premium + 5);
  EXPECT_EQ(Player()["premiumDiamonds"].get<int>(), premium + 5);
}

// The game ends while the disk still refuses the report: it was never sent, so the service booked nothing
// that the account lacks, and the exit status and the log say what was lost.
TEST_F(OnlineOnASmallDisk, AReportStillUnwrittenAtTheEndWasNeverSentAndTheExitStatusSaysSo) {
  EnterTheLastLevel();
  WinOnAFullDisk();
  ExpectError("Exchanges (No space left on device)");
  ExpectError("and what came after it is lost");
  WaitFor([] { return false; }, 2);
  EXPECT_EQ(Game::Session().gameEndServerResult, RequestServerResult::Waiting);
  // Signing in again finishes what the journal owes, but leaves the held report to the wait that holds it.
  const Task<> finished = Deref(Game::QVPlatform()).FinishOutstandingExchanges();
  EXPECT_TRUE(WaitFor([&] { return !finished.IsPending(); }, 10)) << "a sign-in waits for the disk";
  Application::Stop();
  EXPECT_EQ(Application::ExitStatus(), kExitUnsaved);
  EXPECT_EQ(RequestsTo("/GameSave/GameEnd"), 0);
  EXPECT_TRUE(Peer().State().Records("game_run").empty());
}

// The shop's daily views, verified with the peer: the game's policy offers them, the view plays through the
// host's ad, the reward comes once per allowed view, a rune as a random rune of rarity 3, and a place without
// a policy never has a view left.
TEST_F(OnlineShop, AVerifiedViewIsRewardedOnceAndAPlaceWithoutAPolicyHasNone) {
  QVSDKPlatform& bridge = SignInAsGuest();
  Peer().Seed("ad_allowance", R"({"scene": 4, "views": 1, "rewards": [{"type": 30, "value1": 30001,
      "value2": 1}, {"type": 10, "value1": 20}]})");
  ASSERT_EQ(AdHelper::GetAdCount(AdScene::IAPShop)->daily, 3) << "the game's own allowance";
  const auto watched = Await(AdHelper::ShowAdVerifyAsync(AdScene::IAPShop));
  ASSERT_TRUE(watched.IsOk()) << "the server allows one view and the host plays it: "
                              << EnumText(*watched.Error());
  const AdRequest request = *watched.Data();
  const std::optional<AdResult> rewards = Await(bridge.GetDailyAdRewards(request));
  ASSERT_TRUE(rewards);
  ASSERT_EQ(rewards->items.size(), 2u);
  ASSERT_EQ(rewards->items[0].type, GamePropertyType::Rune);
  ASSERT_TRUE(rewards->items[0].createdRuneData);
  EXPECT_EQ(rewards->items[0].createdRuneData->rare, 3);
  EXPECT_EQ(rewards->items[1], (GamePropertyItem{GamePropertyType::Diamond, 20}));
  ASSERT_TRUE(rewards->status);
  EXPECT_EQ(rewards->status->AdCounts->at(sdk::duskmere::AdScene::IAPShop).LastCount, 0);
  // The same view verified again, as after a lost answer, is answered as before and counted once; another
  // view finds the day's one spent on the server.
  const std::optional<AdResult> again = Await(bridge.GetDailyAdRewards(request));
  ASSERT_TRUE(again);
  ASSERT_EQ(again->items.size(), 2u);
  EXPECT_EQ(again->items[1], rewards->items[1]);
  EXPECT_EQ(Player()["ads"]["4"]["left"], 0);
  AdRequest another = request;
  another.watchId = Random::NewGuid();
  ExpectError("Verify Ad Error: Ad_NotEnoughCount");
  ExpectError("Give up daily AD rewards: Ad_NotEnoughCount");
  EXPECT_FALSE(Await(bridge.GetDailyAdRewards(another))) << "the day's one view is spent on the server";
  EXPECT_EQ(UIIndex::Instance()->infoText->Text(),
            MLString(MLKey::ui_ads_message_getAdRewardsFailed).Value());

  // The server would allow a view of the menu, but without a policy the device counts none left.
  AdSettings noPolicies;
  const AdSettings* policies = std::exchange(DataManager::Instance().adSettings, &noPolicies);
  const auto refused = Await(bridge.RequestWatchAdAsync(AdScene::Menu));
  DataManager::Instance().adSettings = policies;
  ASSERT_FALSE(refused.IsOk());
  EXPECT_EQ(*refused.Error(), VerifyErrorCode::Ad_NotEnoughCount);
}

// The shop's daily view goes on once it was watched through, whatever its rewards came to: a verification
// that the service refuses has told the player so already. A local count spent to nothing asks the service
// all the same, whose status brings the day's views back.
TEST_F(OnlineShop, TheShopsDailyViewGoesOnWhenItsRewardsAreRefused) {
  SignInAsGuest();
  Peer().Seed("ad_allowance", R"({"scene": 4, "views": 1, "rewards": [{"type": 10, "value1": 20}]})");
  AdCounter& local = UserDataManager::IAP().adCounters[AdScene::IAPShop];
  local.lastLocalTime = engine::Clock::LocalNow();
  local.lastCount = 0;
  ASSERT_EQ(AdHelper::GetAdRemainCount(AdScene::IAPShop), 0);
  std::vector<bool> ended;
  AdHelper::ShowIAPShopAd([&ended] { ended.push_back(true); }, [&ended] { ended.push_back(false); });
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Ad; })) << "the service allowed the view";
  Peer().QueueFault("/GameSave/RequireAd", {.status = 400, .body = R"({"error": 23001, "msg": "too late"})"});
  ExpectError("Verify Ad Error: Ad_InvalidTime");
  ExpectError("Give up daily AD rewards: Ad_InvalidTime");
  ASSERT_TRUE(WaitFor([&ended] { return !ended.empty(); }, 20));
  EXPECT_THAT(ended, testing::ElementsAre(true));
  EXPECT_EQ(UIIndex::Instance()->infoText->Text(),
            MLString(MLKey::ui_ads_message_getAdRewardsFailed).Value());
}

// The in-run shop's view gives its item as soon as it was watched through: the device spends its count at
// once and the service is told without waiting, which counts the view on its side too.
TEST_F(OnlineShop, AnInRunShopViewGivesItsItemAtOnceAndTellsTheService) {
  SignInAsGuest();
  Peer().Seed("ad_allowance", R"({"scene": 3, "views": 1, "rewards": []})");
  std::vector<bool> ended;
  AdHelper::ShowGameShopAd([&ended] { ended.push_back(true); }, [&ended] { ended.push_back(false); });
  ASSERT_TRUE(WaitFor([&ended] { return !ended.empty(); }, 30));
  EXPECT_THAT(ended, testing::ElementsAre(true));
  EXPECT_EQ(AdHelper::GetAdRemainCount(AdScene::GameShop), 0) << "spent on the device at once";
  // The service records the place once the notice arrives, which it need not have done yet.
  EXPECT_TRUE(WaitFor(
      [] {
        const Json counted = Json(Player()["ads"]["3"]);
        return counted.is_object() && counted.value("left", -1) == 0;
      },
      10))
      << "and counted by the service";
}

// A watched view whose verification is lost may have been counted: after the player stops waiting it is told
// as rewards that could not be collected, in the ads' own words, and the next start gives what it earned.
TEST_F(OnlineShop, AViewWhoseVerificationIsLostIsToldAsFailedAndPaidAtTheNextStart) {
  QVSDKPlatform& bridge = SignInAsGuest();
  Peer().Seed("ad_allowance", R"({"scene": 4, "views": 1, "rewards": [{"type": 10, "value1": 20}]})");
  const int diamonds = UserDataManager::UserData().m_diamond;
  const auto watched = Await(AdHelper::ShowAdVerifyAsync(AdScene::IAPShop));
  ASSERT_TRUE(watched.IsOk()) << EnumText(*watched.Error());
  Peer().QueueFault("/GameSave/RequireAd", {.drop = true, .times = 100});
  ExpectError("Verify Ad Error: Unknown");
  ExpectError("Give up daily AD rewards: Unknown");
  const auto dialog = [] { return UIController::Instance()->GetOpeningPanel<PanelConfirmCmdOnly>(); };
  const auto showing = [&] { return dialog() && dialog()->IsShowing(); };
  Task<std::optional<AdResult>> rewards = bridge.GetDailyAdRewards(*watched.Data());
  ASSERT_TRUE(WaitFor(showing)) << "asked whether to try again";
  Tap(KeyCode::Escape);
  ASSERT_TRUE(WaitFor([&] { return !rewards.IsPending(); }));
  EXPECT_FALSE(rewards.Result());
  Step(2);
  EXPECT_EQ(UIIndex::Instance()->infoText->Text(),
            MLString(MLKey::ui_ads_message_getAdRewardsFailed).Value());
  WaitFor([] { return false; }, 0.2);
  EXPECT_FALSE(showing()) << "no word of ours";

  Peer().ClearFaults();
  Restart();
  EXPECT_EQ(UserDataManager::UserData().m_diamond, diamonds + 20);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_THAT(told[0], testing::StartsWith(MLString(MLKey::ui_service_finishedFromBefore).Value()));
}

// The ad panel reports each view once: closed before its end it fails with its message, a late answer of the
// agent changes nothing, and the developers' fast skip completes without an ad.
TEST_F(OnlineShop, TheAdPanelReportsEachViewOnce) {
  SignInAsGuest();
  UIController& ui = *UIController::Instance();
  const auto play = [&ui]() -> std::vector<bool> {
    std::vector<bool> heard;
    PanelAd& panel = Deref(ui.GetPanel<PanelAd>(PanelType::Ad, UILayer::Normal));
    EXPECT_TRUE(panel.Init(AdScene::Menu, [&heard](bool watched) { heard.push_back(watched); }));
    panel.PushAndPause();
    // A bound, not a time: a loaded machine stretched a view past ten seconds, and the next was refused.
    WaitFor([&panel] { return !panel.IsShowing() && !UIController::Instance()->IsInTransition(); }, 60);
    WaitFor([] { return false; }, 0.2);  // room for the agent's late answers
    return heard;
  };
  EXPECT_EQ(play(), std::vector{true}) << "completed, then closed by the agent";
  DesktopHost::Installed()->SetAdMode(AdMode::Skip);
  EXPECT_EQ(play(), std::vector{false}) << "closed before its end";
  DesktopHost::Installed()->SetAdMode(AdMode::Fail);
  DebugSettings::Instance().adDebugFastSkip = true;
  EXPECT_EQ(play(), std::vector{true}) << "no ad at all";
  DebugSettings::Instance().adDebugFastSkip = false;

  // Left with the cancel command while the agent keeps it waiting.
  std::vector<bool> heard;
  PanelAd& panel = Deref(ui.GetPanel<PanelAd>(PanelType::Ad, UILayer::Normal));
  ASSERT_TRUE(panel.Init(AdScene::Menu, [&heard](bool watched) { heard.push_back(watched); }));
  panel.PushAndPause();
  WaitFor([] { return false; }, 1);
  ASSERT_TRUE(panel.IsShowing()) << "a failing agent leaves the view to the player";
  // A second view asked of the one panel meanwhile is refused, and the first keeps its answer.
  std::vector<bool> second;
  EXPECT_FALSE(panel.Init(AdScene::IAPShop, [&second](bool watched) { second.push_back(watched); }));
  InjectInput::Key(KeyCode::Escape, true);
  Step(3);
  InjectInput::Key(KeyCode::Escape, false);
  ASSERT_TRUE(WaitFor([&heard] { return !heard.empty(); }, 10));
  EXPECT_EQ(heard, std::vector{false});
  EXPECT_TRUE(second.empty());
}

// A view asked for as soon as the last has closed still gets its ad: the agent drops a load asked for so soon
// after the last one, and the panel asks again while it waits.
TEST_F(OnlineShop, AViewRightAfterAnotherGetsItsAd) {
  SignInAsGuest();
  PanelAd& panel = Deref(UIController::Instance()->GetPanel<PanelAd>(PanelType::Ad, UILayer::Normal));
  std::vector<bool> heard;
  for (const AdScene scene : {AdScene::Menu, AdScene::IAPShop}) {
    ASSERT_TRUE(panel.Init(scene, [&heard](bool watched) { heard.push_back(watched); }));
    panel.PushAndPause();
    ASSERT_TRUE(WaitFor([&] { return heard.size() == (scene == AdScene::Menu ? 1u : 2u); }, 10))
        << "the view waits for an ad that never loads";
    ASSERT_TRUE(WaitFor([&panel] { return !panel.IsShowing(); }, 10));
  }
  EXPECT_EQ(heard, (std::vector{true, true}));
}

// The star diamonds of an ad bought with the keys: the press that closes the host's ad card is the card's
// alone, so the award that came in while the card was up stays for the player to confirm.
TEST_F(OnlineShop, TheKeyThatClosesTheAdCardLeavesItsAwardShowing) {
  SignInAsGuest();
  DesktopHost::Installed()->SetAdMode(AdMode::Watch);
  const auto card = [] { return Scenes::FindComponent<HostAdCard>(); };
  PanelIAPNew* shop = PanelIAPNew::Open(IapItemType::Character);
  ASSERT_TRUE(shop);
  PanelIAPNew::JumpToPage("premium diamond");
  ASSERT_TRUE(WaitFor([&] {
    return shop->GetOpeningPage() && shop->GetOpeningPage()->Name() == "IAP Page premium diamond" &&
           UIController::Instance()->CurrentPanel() == shop->GetOpeningPage();
  }));
  // The ad's tile is watched, the others bought.
  Step(2);
  std::map<int, std::string> captions;
  for (const Ref<IapItem>& tile : Deref(dynamic_cast<PanelIAPPage*>(shop->GetOpeningPage())).Tiles()) {
    captions[tile->Data()->id] = Deref(tile->purchaseButton->GetComponentInChildren<Label>()).Text();
    if (tile->Data()->id == 2003)
      EXPECT_EQ(tile->descText->Text(), "Watch an ad to the end for 5 star diamonds.") << "what a view gives";
  }
  ASSERT_TRUE(captions.contains(2003));
  for (const auto& [id, caption] : captions) EXPECT_EQ(caption, id == 2003 ? "Watch" : "Buy") << id;
  Tap(KeyCode::Return);
  ASSERT_TRUE(WaitFor([&] { return card(); }));
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::GetAwardConfirm; }))
      << "the award comes in under the card once the view has counted down";
  ASSERT_TRUE(card());
  Step(5);
  ASSERT_TRUE(UIEvents::Selected());
  EXPECT_EQ(UIEvents::Selected()->name, "Close") << "the card's Close keeps the focus over the award";
  Tap(KeyCode::Return);
  ASSERT_TRUE(WaitFor([&] { return !card(); }));
  Step(10);
  ASSERT_EQ(Top(), PanelType::GetAwardConfirm) << "the card's press reached the award under it";
  // The shop's award, as for every row of the shop.
  Tap(KeyCode::Return);
  EXPECT_TRUE(WaitFor([] { return Top() != PanelType::GetAwardConfirm; }));

  // A view left before its end says so in the ad's words, and then the purchase's message of the code;
  // never a code's name.
  DesktopHost::Installed()->SetAdMode(AdMode::Skip);
  ExpectError("Ad_Failed");
  const Label& message = Deref(UIIndex::Instance()->infoText.Get());
  std::set<std::string> told;
  const auto listen = [&] {
    if (message.Object().IsActive()) told.insert(message.Text());
    return false;
  };
  Step(30);
  Tap(KeyCode::Return);
  WaitFor(listen, 4);
  EXPECT_THAT(told, testing::Contains(PurchaseException(VerifyErrorCode::Ad_Failed).Message()));
  EXPECT_THAT(told, testing::Not(testing::Contains("Ad_Failed")));
  EXPECT_NE(Top(), PanelType::GetAwardConfirm);

  // A view that the service cannot confirm asks whether to try again; answered no, the rewards are told as
  // not collected.
  DesktopHost::Installed()->SetAdMode(AdMode::Watch);
  ExpectError("Verify Ad Error");
  ExpectError("Give up daily AD rewards");
  WaitFor([] { return false; }, 4);  // the last message has gone
  Tap(KeyCode::Return);
  ASSERT_TRUE(WaitFor([&] { return card(); }));
  Peer().QueueFault("/GameSave/RequireAd", {.status = 500, .times = 3});
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Confirm; }));
  ASSERT_TRUE(WaitFor([&] { return card() && Deref(card()).remaining <= 0; }));
  Tap(KeyCode::Return);
  ASSERT_TRUE(WaitFor([&] { return !card(); }));
  Step(10);
  told.clear();
  Tap(KeyCode::Escape);
  WaitFor(listen, 4);
  EXPECT_THAT(told, testing::Contains(MLString(MLKey::ui_ads_message_getAdRewardsFailed).Value()));
}

// A purchase goes at once, with nothing asked first, and its award shows what was drawn; a second one
// started while the first is still paid for is not refused, and each is paid and given once.
TEST_F(OnlineShop, APurchaseGoesAtOnceAndASecondMeanwhileIsNotRefused) {
  QVSDKPlatform& bridge = SignInAsGuest();
  service_peer::SeedShopTable(Peer(), Application::Config().contentDir / "L_Pre/Excel/IAPs.json");
  SeedPlayer({{"premiumDiamonds", 140}});
  ASSERT_TRUE(Await(bridge.SyncPlayerStatus()));
  SaveData& account = UserDataManager::UserData();
  account.AddDiamond(250 - account.m_diamond, CurrencyChangeSource::Cheat);
  std::vector<bool> outcomes;
  const auto buy = [&](int id, int count) {
    bridge.TryPurchaseIapItemAsyncAndShowResult(&Row(id), count,
                                                [&](bool success) { outcomes.push_back(success); });
  };
  const auto closeAwardsUntil = [&](size_t count) {
    return WaitFor([&] {
      if (Top() == PanelType::GetAwardConfirm) Tap(KeyCode::Return);
      return outcomes.size() == count;
    });
  };

  buy(3001, 1);
  EXPECT_EQ(account.m_diamond, 150) << "paid at once, nothing asked";
  EXPECT_NE(Top(), PanelType::Confirm);
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::GetAwardConfirm; }));
  {
    // The rune drawn shows as the bag shows it: its stone with its sign over it.
    const auto& award =
        Deref(UIController::Instance()->GetOpeningPanel<PanelLevelUpConfirm>(PanelType::GetAwardConfirm));
    std::shared_ptr<RuneData> rune;
    ASSERT_TRUE(Deref(award.Award()).IsRune(&rune));
    const auto icon = [](const std::string& name) { return ResourceManager::GetSprite(ResType::Icon, name); };
    EXPECT_EQ(award.awardCard->icon->sprite.Get(), icon(rune->GetIconBgSpriteName()));
    const Image& sign = Deref(award.awardCard->sign.Get());
    EXPECT_TRUE(sign.Object().IsActive());
    EXPECT_EQ(sign.sprite.Get(), icon(rune->GetIconUpSpriteName()));
  }
  buy(3001, 1);  // while the first's award shows
  ASSERT_TRUE(closeAwardsUntil(2));
  EXPECT_THAT(outcomes, testing::ElementsAre(true, true));
  EXPECT_EQ(account.m_diamond, 50) << "two draws bought, each paid once";
  EXPECT_EQ(UserDataManager::IAP().purchasedCounts.GetOr(3001), 2);
  outcomes.clear();

  // Star diamonds for diamonds, in an amount, held up by the service: a second purchase of another row goes
  // meanwhile, and the first still arrives, once.
  account.AddDiamond(200, CurrencyChangeSource::Cheat);
  Peer().QueueFault("/GameSave/PurchaseIapItem", {.delay = std::chrono::milliseconds(2500)});
  const int diamonds = account.m_diamond;
  buy(2001, 30);
  Step(10);
  buy(3001, 1);
  EXPECT_EQ(account.m_diamond, diamonds - 100) << "the draw is not refused while the other is paid for";
  ASSERT_TRUE(closeAwardsUntil(2));
  EXPECT_THAT(outcomes, testing::ElementsAre(true, true));
  EXPECT_EQ(Player()["premiumDiamonds"], 110);
  EXPECT_EQ(UserDataManager::IAP().m_premiumDiamond, 110);
  EXPECT_EQ(account.m_diamond, diamonds - 100 + 30);
}

// The diamond tab's Buy answers the mouse as it answers Enter: it buys the amount chosen.
TEST_F(OnlineShop, TheDiamondTabsBuyAnswersAClick) {
  QVSDKPlatform& bridge = SignInAsGuest();
  service_peer::SeedShopTable(Peer(), Application::Config().contentDir / "L_Pre/Excel/IAPs.json");
  SeedPlayer({{"premiumDiamonds", 500}});
  ASSERT_TRUE(Await(bridge.SyncPlayerStatus()));
  PanelIAPNew* shop = PanelIAPNew::Open(IapItemType::Character);
  ASSERT_TRUE(shop);
  PanelIAPNew::JumpToPage("diamond");
  ASSERT_TRUE(WaitFor([&] {
    return dynamic_cast<PanelIAPDiamondPage*>(shop->GetOpeningPage()) &&
           UIController::Instance()->CurrentPanel() == shop->GetOpeningPage();
  }));
  Step(10);
  auto& page = Deref(dynamic_cast<PanelIAPDiamondPage*>(shop->GetOpeningPage()));
  const int amount = page.countController->Amount();
  InjectInput::MouseMove(Deref(page.item->purchaseButton->GetComponent<UIRect>()).WorldBounds().center);
  Step(2);
  InjectInput::Key(KeyCode::Mouse0, true);
  Step(3);
  InjectInput::Key(KeyCode::Mouse0, false);
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::GetAwardConfirm; }, 5)) << "the click bought";
  EXPECT_EQ(UserDataManager::IAP().m_premiumDiamond, 500 - amount);
  Tap(KeyCode::Return);
}

// A shop whose configuration cannot be fetched offers a retry, and the retry does not start a second check;
// giving up ends the game, as a start whose configuration fails does.
TEST_F(OnlineShop, GivingUpOnTheShopsFailedConfigurationQuitsTheGame) {
  QVSDKPlatform& bridge = SignInAsGuest();
  ExpectError("Status: 500");
  Peer().QueueFault("/Configurator/Configurations", {.status = 500, .times = 20});
  bridge.lastCheckRemoteConfigTime = -9999;
  ASSERT_TRUE(PanelIAPNew::Open(IapItemType::Character));
  const auto dialog = [] { return UIController::Instance()->GetOpeningPanel<PanelConfirmCmdOnly>(); };
  ASSERT_TRUE(WaitFor([&] { return dialog() && dialog()->IsShowing(); }));
  EXPECT_THAT(dialog()->textRich->Text(), testing::HasSubstr("80304"));
  // One retry fails again and asks once more; the layer it re-enters starts no second check.
  Tap(KeyCode::Return);
  ASSERT_TRUE(WaitFor([&] { return !dialog() || !dialog()->IsShowing(); }));
  ASSERT_TRUE(WaitFor([&] { return dialog() && dialog()->IsShowing(); }));
  EXPECT_FALSE(Application::HasQuit());
  dialog()->Close(false);
  EXPECT_TRUE(WaitFor([] { return Application::HasQuit(); }));
  Peer().ClearFaults();
}

// The shop's settings are fetched as it opens: while the service is away, a press on a tile meanwhile asks
// nothing, so that the keys of a purchase never answer the settings' retry question under it, whose cancel
// ends the game. The question comes alone, and the shop sells once it is answered by a retry that passes.
TEST_F(OnlineShop, APressWhileTheShopsSettingsAreFetchedBuysNothingAndTheirQuestionComesAlone) {
  QVSDKPlatform& bridge = SignInAsGuest();
  service_peer::SeedShopTable(Peer(), Application::Config().contentDir / "L_Pre/Excel/IAPs.json");
  SeedPlayer({{"premiumDiamonds", 500}});
  ASSERT_TRUE(Await(bridge.SyncPlayerStatus()));
  ExpectError("Failure: UnknownError");  // the settings' fetch, logged
  AllowError("拉取邮件失败");            // the mail list is fetched while the service is away
  AllowError("no connection");
  Peer().Stop();
  // More than a minute since the settings were last checked.
  bridge.lastCheckRemoteConfigTime = -9999;
  PanelIAPNew* shop = PanelIAPNew::Open(IapItemType::GachaRune);
  ASSERT_TRUE(shop);
  ASSERT_TRUE(WaitFor([&] { return shop->GetOpeningPage(); }));
  std::vector<std::string> asked;
  const auto note = [&] {
    if (Asking() && (asked.empty() || asked.back() != Dialog()->textRich->Text()))
      asked.push_back(Dialog()->textRich->Text());
  };
  // The player presses Buy on the tile as soon as the shop shows, and again while it seems not to answer.
  for (int press = 0; press < 4 && asked.empty(); ++press) {
    Tap(KeyCode::Return);
    WaitFor([&] { return note(), !asked.empty(); }, 0.5);
  }
  ASSERT_TRUE(WaitFor([&] { return note(), !asked.empty(); }));
  const std::string question = MLString(MLKey::ui_message_fetchRemoteConfigFailed).Value();
  EXPECT_THAT(asked, testing::ElementsAre(testing::StartsWith(question)));
  EXPECT_EQ(RequestsTo("/GameSave/PurchaseIapItem"), 0);

  Peer().Start();
  Step(30);
  Tap(KeyCode::Return);  // retry
  ASSERT_TRUE(WaitFor(
      [&] { return !Asking() && UIController::Instance()->CurrentPanel() == shop->GetOpeningPage(); }));
  EXPECT_FALSE(Application::HasQuit());
  Step(10);
  Tap(KeyCode::Return);
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::GetAwardConfirm; })) << "the tile's Enter buys";
  EXPECT_EQ(RequestsTo("/GameSave/PurchaseIapItem"), 1);
  EXPECT_EQ(Player()["premiumDiamonds"], 400);
  Tap(KeyCode::Return);
}

// A session that another device ended: the purchase that the service refuses for it was never booked, so it
// is told in words that say what to do, waits for no answer, and is not bought later at the next sign-in.
TEST_F(OnlineShop, APurchaseRefusedForAnEndedSessionIsToldAndAwaitsNothing) {
  QVSDKPlatform& bridge = SignInWithStarDiamonds(100, 30);
  service_peer::EndUserSessions(Peer().State(), PlayerId());
  ExpectError("Sycn Player Status Error: 40101");  // the wallet read again after a refusal
  AllowError("40101");                             // the refusal's code, logged
  std::optional<bool> bought;
  bridge.TryPurchaseIapItemAsyncAndShowResult(&Row(2001), 1, [&](bool success) { bought = success; });
  ASSERT_TRUE(WaitFor([&] { return bought.has_value(); }));
  EXPECT_FALSE(*bought);
  const std::string told = UIIndex::Instance()->infoText->Text();
  EXPECT_EQ(told, PurchaseException(static_cast<VerifyErrorCode>(40101)).Message());
  EXPECT_THAT(told, testing::HasSubstr("Sign in again"));
  EXPECT_FALSE(bridge.PurchaseAwaitsConfirmation(2001));
  EXPECT_TRUE(ExchangeJournal::Instance().Outstanding(bridge.ExchangeOwner()).empty());
  EXPECT_FALSE(bridge.exchangesOwed);
  EXPECT_EQ(Player()["premiumDiamonds"], 100);

  // A gift code too is told in words that say what to do; it stays owed, and goes through once signed in.
  Peer().Seed("giftcode", R"({"code": "AFTER-1", "id": "0e000000-0000-4000-8000-0000000000c9",
                             "content": [{"id": "diamond", "count": 50}]})");
  AllowError("兑换失败");
  StepSeconds(1.2f);
  EXPECT_FALSE(Await(bridge.TryUseExchangeCode("AFTER-1")));
  EXPECT_THAT(UIIndex::Instance()->infoText->Text(), testing::HasSubstr("Sign in again"));
}

// A purchase or a gift code whose answers are all lost may have been booked all the same: the purchase is
// told as failed without a service code, the gift code shows the answer as it came. The next start
// finishes both, says that they went through, and gives each once.
TEST_F(OnlineShop, WhatIsLostOnTheWayIsFinishedAtTheNextStartWhichSaysItWentThrough) {
  // A purchase whose answer is lost logs why, as every failure without a service code does.
  ExpectError("broken transfer");
  QVSDKPlatform& bridge = SignInAsGuest();
  SeedPlayer({{"premiumDiamonds", 100}});
  Peer().Seed("shop_row",
              R"({"id": 2001, "price": {"type": 16, "amount": 1}, "grants": [{"type": 10, "value1": 1}]})");
  Peer().Seed("giftcode", R"({"code": "LOST-1", "id": "0e000000-0000-4000-8000-0000000000a1",
                             "content": [{"id": "diamond", "count": 50}]})");
  ASSERT_TRUE(Await(bridge.SyncPlayerStatus()));
  const int diamonds = UserDataManager::UserData().m_diamond;
  const auto dialog = [] { return UIController::Instance()->GetOpeningPanel<PanelConfirmCmdOnly>(); };
  const auto showing = [&] { return dialog() && dialog()->IsShowing(); };

  Peer().QueueFault("/GameSave/PurchaseIapItem", {.drop = true, .times = 100});
  std::optional<bool> bought;
  bridge.TryPurchaseIapItemAsyncAndShowResult(&Row(2001), 5, [&](bool success) { bought = success; });
  ASSERT_TRUE(WaitFor([&] { return bought.has_value(); }));
  EXPECT_FALSE(*bought);
  EXPECT_EQ(UIIndex::Instance()->infoText->Text(), PurchaseException(VerifyErrorCode::InterError).Message());
  EXPECT_FALSE(showing()) << "no word of ours";

  Peer().QueueFault("/v1/GiftCode/Exchange", {.drop = true, .times = 100});
  EXPECT_FALSE(Await(bridge.TryUseExchangeCode("LOST-1")));
  WaitFor([] { return false; }, 0.2);
  EXPECT_FALSE(showing()) << "no word of ours";
  EXPECT_THAT(UIIndex::Instance()->infoText->Text(), testing::Not(testing::HasSubstr("Could not")));
  EXPECT_EQ(UserDataManager::UserData().m_diamond, diamonds) << "nothing given before it is confirmed";

  // The service is back: the next start finishes both and says so over what they brought.
  Peer().ClearFaults();
  Restart();
  EXPECT_EQ(UserDataManager::UserData().m_diamond, diamonds + 5 + 50);
  EXPECT_EQ(Player()["premiumDiamonds"], 95);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_THAT(told[0], testing::StartsWith(MLString(MLKey::ui_service_finishedFromBefore).Value()));
  EXPECT_THAT(told[0], testing::HasSubstr("Diamonds"));
  EXPECT_TRUE(ExchangeJournal::Instance().Outstanding(Deref(Game::QVPlatform()).ExchangeOwner()).empty());
}

// A purchase whose request never reached the service, bought again, is that purchase once more, of its own
// amount: the service books it once, and the next start has nothing left to
// send.
TEST_F(OnlineShop, APurchaseBoughtAgainWhileUnansweredIsBookedAndPaidOnce) {
  // A purchase whose answer is lost logs why, as every failure without a service code does.
  ExpectError("broken transfer");
  QVSDKPlatform& bridge = SignInWithStarDiamonds(100, 1);
  const int diamonds = UserDataManager::UserData().m_diamond;
  std::vector<bool> outcomes;
  const auto buy = [&](int count) {
    bridge.TryPurchaseIapItemAsyncAndShowResult(&Row(2001), count,
                                                [&](bool success) { outcomes.push_back(success); });
  };

  Peer().QueueFault("/GameSave/PurchaseIapItem", {.drop = true, .times = 100});
  buy(3);
  ASSERT_TRUE(WaitFor([&] { return outcomes.size() == 1; }));
  EXPECT_FALSE(outcomes[0]);
  EXPECT_EQ(UIIndex::Instance()->infoText->Text(), PurchaseException(VerifyErrorCode::InterError).Message());
  ASSERT_EQ(Player()["premiumDiamonds"], 100) << "the first never reached the service";
  Peer().ClearFaults();

  buy(1);
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::GetAwardConfirm; }));
  Tap(KeyCode::Return);
  ASSERT_TRUE(WaitFor([&] { return outcomes.size() == 2; }));
  EXPECT_TRUE(outcomes[1]);

  EXPECT_EQ(PurchasesSent().size(), 1u) << "one purchase, sent again under its own id";

  Restart();
  EXPECT_TRUE(told.empty()) << "nothing was left for the start to finish";
  EXPECT_TRUE(ExchangeJournal::Instance().Empty());
  EXPECT_EQ(Player()["premiumDiamonds"], 97) << "booked once";
  EXPECT_EQ(UserDataManager::IAP().m_premiumDiamond, 97);
  EXPECT_EQ(UserDataManager::UserData().m_diamond, diamonds + 3) << "paid once";
  EXPECT_EQ(UserDataManager::IAP().purchasedCounts.GetOr(2001), 1);
}

// "Too many requests" says nothing of the redemption that a start asks about again: it stays, and a start
// after the service's spacing redeems it, once, with the older grant calls too.
TEST_F(OnlineShop, AGiftCodeTheStartFindsTooBusyStaysForALaterTryAndIsGivenOnce) {
  QVSDKPlatform& bridge = SignInAsGuest();
  Peer().Seed("giftcode", R"({"code": "LATE-1", "id": "0e000000-0000-4000-8000-0000000000b1",
                             "content": [{"id": "diamond", "count": 50}]})");
  const int diamonds = UserDataManager::UserData().m_diamond;
  const std::string owner = bridge.ExchangeOwner();
  // Lost on the way to the service, which never had it.
  Peer().QueueFault("/v1/GiftCode/Exchange", {.status = 500});
  EXPECT_FALSE(Await(bridge.TryUseExchangeCode("LATE-1")));
  ASSERT_EQ(ExchangeJournal::Instance().Outstanding(owner).size(), 1u);
  // Another code, which the service refuses and counts towards the player's spacing.
  bridge.lastExchangeTime = 0;
  EXPECT_FALSE(Await(bridge.TryUseExchangeCode("NONE-1")));

  // The service's clock put back: each try falls within its spacing of the last one.
  Peer().SetClockOffset(-std::chrono::hours(1));
  const int tries = RequestsTo("/v1/GiftCode/Exchange");
  Restart();
  EXPECT_GE(RequestsTo("/v1/GiftCode/Exchange"), tries + 2) << "asked again once the spacing was waited out";
  EXPECT_EQ(ExchangeJournal::Instance().Outstanding(owner).size(), 1u) << "too busy is no verdict";
  EXPECT_EQ(UserDataManager::UserData().m_diamond, diamonds);
  EXPECT_TRUE(told.empty());

  // A start past the spacing: a test's frames pass faster than the service's clock. The tries while the game
  // runs are left out here: the clock's jump would end the session that they go out under.
  Deref(Game::QVPlatform()).exchangesOwed = false;
  Peer().SetClockOffset(std::chrono::seconds(2));
  Restart();
  EXPECT_TRUE(ExchangeJournal::Instance().Outstanding(owner).empty());
  EXPECT_EQ(UserDataManager::UserData().m_diamond, diamonds + 50);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_THAT(told[0], testing::StartsWith(MLString(MLKey::ui_service_finishedFromBefore).Value()));
}

// What the player was told would be finished once the service answers is finished while the game runs: a
// purchase that the service charged and whose answers were lost is sent again, under its own id, after a
// short wait; it is charged once and given once, and the player is told that it went through.
TEST_F(OnlineShop, APurchaseWhoseAnswerWasLostArrivesWhileTheGameRuns) {
  // A purchase whose answer is lost logs why, as every failure without a service code does.
  ExpectError("broken transfer");
  QVSDKPlatform& bridge = SignInWithStarDiamonds(135, 100);
  const int diamonds = UserDataManager::UserData().m_diamond;
  const auto dialog = &Dialog;
  const auto asking = &Asking;

  // Booked by the service, and its answer cut on the way.
  Peer().QueueFault("/GameSave/PurchaseIapItem", {.cutAfterBytes = 5});
  std::optional<bool> bought;
  bridge.TryPurchaseIapItemAsyncAndShowResult(&Row(2001), 1, [&](bool success) { bought = success; });
  ASSERT_TRUE(WaitFor([&] { return bought.has_value(); }));
  EXPECT_FALSE(*bought);
  EXPECT_EQ(UIIndex::Instance()->infoText->Text(), PurchaseException(VerifyErrorCode::InterError).Message());
  EXPECT_EQ(RequestsTo("/GameSave/PurchaseIapItem"), 1) << "sent once within the purchase";
  ASSERT_EQ(Player()["premiumDiamonds"], 35) << "the service charged it";
  EXPECT_EQ(UserDataManager::UserData().m_diamond, diamonds);

  // Nobody asks again: the game does, within the first retry's delay.
  const double unconfirmed = Clock::RealTime();
  ASSERT_TRUE(WaitFor([&] {
    return asking() &&
           dialog()->textRich->Text().starts_with(MLString(MLKey::ui_service_finishedFromBefore).Value());
  }));
  EXPECT_LE(Clock::RealTime() - unconfirmed, QVSDKPlatform::ExchangeRetryDelay + 2);
  EXPECT_THAT(dialog()->textRich->Text(), testing::HasSubstr("Diamonds"));
  Tap(KeyCode::Return);
  EXPECT_TRUE(ExchangeJournal::Instance().Empty());
  EXPECT_EQ(Player()["premiumDiamonds"], 35) << "charged once";
  EXPECT_EQ(UserDataManager::IAP().m_premiumDiamond, 35);
  EXPECT_EQ(UserDataManager::UserData().m_diamond, diamonds + 1) << "given once";
  EXPECT_EQ(RequestsTo("/GameSave/PurchaseIapItem"), 2);
  EXPECT_EQ(PurchasesSent().size(), 1u) << "sent again under its own id";

  Restart();
  EXPECT_TRUE(told.empty()) << "nothing was left for the start";
  EXPECT_EQ(UserDataManager::UserData().m_diamond, diamonds + 1);
}

// A gift code typed while the service is away is kept and redeemed once it is back, without being typed
// again: the tries while it is away wait longer each time, and the first request that the service answers
// again sends it at once.
TEST_F(OnlineShop, AGiftCodeTypedWhileTheServiceIsAwayIsRedeemedOnceItIsBack) {
  QVSDKPlatform& bridge = SignInAsGuest();
  Peer().Seed("giftcode", R"({"code": "AWAY-1", "id": "0e000000-0000-4000-8000-0000000000c1",
                             "content": [{"id": "diamond", "count": 50}]})");
  const int diamonds = UserDataManager::UserData().m_diamond;
  const auto dialog = [] { return UIController::Instance()->GetOpeningPanel<PanelConfirmCmdOnly>(); };
  const auto showing = [&] { return dialog() && dialog()->IsShowing(); };

  AllowError("拉取邮件失败");  // the mail list is fetched while the service is away
  Peer().Stop();
  EXPECT_FALSE(Await(bridge.TryUseExchangeCode("AWAY-1")));
  ASSERT_EQ(ExchangeJournal::Instance().Outstanding(bridge.ExchangeOwner()).size(), 1u);
  // Away for a while: tried again, each wait longer than the last up to the longest, never given.
  WaitFor([] { return false; }, QVSDKPlatform::ExchangeRetryDelay * 3 + 1);
  EXPECT_EQ(bridge.exchangeRetryDelay, QVSDKPlatform::ExchangeRetryLimit);
  EXPECT_EQ(UserDataManager::UserData().m_diamond, diamonds);

  Peer().Start();
  Peer().ClearRequests();
  // Another request answered: the redemption goes out at once, not after the longer wait.
  const double back = Clock::RealTime();
  EXPECT_TRUE(Await(bridge.SyncPlayerStatus()));
  ASSERT_TRUE(WaitFor([&] {
    return showing() &&
           dialog()->textRich->Text().starts_with(MLString(MLKey::ui_service_finishedFromBefore).Value());
  }));
  EXPECT_LT(Clock::RealTime() - back, QVSDKPlatform::ExchangeRetryDelay);
  Tap(KeyCode::Return);
  EXPECT_EQ(UserDataManager::UserData().m_diamond, diamonds + 50);
  EXPECT_EQ(RequestsTo("/v1/GiftCode/Exchange"), 1);
  EXPECT_TRUE(ExchangeJournal::Instance().Outstanding(bridge.ExchangeOwner()).empty());
  EXPECT_FALSE(bridge.exchangesOwed);
}

// An exchange made while the service is away, and the service back at once: another request answers in the
// next frames. The player reads that it went through once, over its own failure's short message, whichever
// exchange it was.
TEST_F(OnlineShop, WhatTheServiceTakesOnceItIsBackIsToldOnce) {
  QVSDKPlatform& bridge = SignInAsGuest();
  Peer().Seed("giftcode", R"({"code": "BACK-1", "id": "0e000000-0000-4000-8000-0000000000c2",
                             "content": [{"id": "diamond", "count": 40}]})");
  Peer().Seed("mail", Json{{"userId", PlayerId()},
                           {"mailBoxId", "0d000000-0000-4000-8000-0000000000c3"},
                           {"title", "Back"},
                           {"expiredAt", "2099-01-01T00:00:00.000Z"},
                           {"attachments", Json::array({{{"id", "diamond"}, {"count", 30}}})}}
                          .dump());
  ASSERT_TRUE(Await(bridge.LoadMails()));
  const std::vector<std::pair<std::string_view, std::function<Task<bool>()>>> exchanges = {
      {"gift code", [&] { return bridge.TryUseExchangeCode("BACK-1"); }},
      {"mail claim", [&] { return bridge.AcceptMailAttachments({"0d000000-0000-4000-8000-0000000000c3"}); }},
  };
  AllowError("拉取邮件失败");
  AllowError("Claiming mails failed");
  for (const auto& [kind, exchange] : exchanges) {
    SCOPED_TRACE(kind);
    const int diamonds = UserDataManager::UserData().m_diamond;
    Peer().Stop();
    EXPECT_FALSE(Await(exchange()));
    // Back before the next frame, and a request of its own answered.
    Peer().Start();
    const uint64_t answered = engine::HttpClient::RequestsAnswered();
    const Task<> other = bridge.SyncPlayerStatus();
    for (int wait = 0; wait < 10'000 && engine::HttpClient::RequestsAnswered() == answered; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_NE(engine::HttpClient::RequestsAnswered(), answered);
    // The player reads each message for a moment, then closes it.
    std::vector<std::string> read;
    int reading = 0;
    WaitFor([&] {
      if (Top() == PanelType::PassAwardConfirm) Tap(KeyCode::Return);
      if (Asking() && ++reading > 20) {
        read.push_back(Dialog()->textRich->Text());
        reading = 0;
        Tap(KeyCode::Return);
      }
      return !other.IsPending() && !read.empty() && !Dialog() &&
             ExchangeJournal::Instance().Outstanding(bridge.ExchangeOwner()).empty();
    });
    // A mail's claim and a gift code are told in their own words, a short message, and no message of ours
    // precedes what went through.
    ASSERT_EQ(read.size(), 1u) << testing::PrintToString(read);
    EXPECT_THAT(read.back(), testing::StartsWith(MLString(MLKey::ui_service_finishedFromBefore).Value()));
    EXPECT_EQ(UserDataManager::UserData().m_diamond, diamonds + (kind == "gift code" ? 40 : 30));
  }
}

// The settings' question is its own message, then the code on a line of its own, whether the service is away
// or answers with a refusal. Cancel answers no.
TEST_F(OnlineShop, TheSettingsQuestionIsItsMessageThenTheCode) {
  QVSDKPlatform& bridge = SignInAsGuest();
  const auto dialog = [] { return UIController::Instance()->GetOpeningPanel<PanelConfirmCmdOnly>(); };
  const auto asked = [&] {
    bridge.lastCheckRemoteConfigTime = -9999;
    bridge.lastFetchConfigTime = -1024;
    const Task<bool> checked = bridge.CheckRemoteConfig();
    EXPECT_TRUE(WaitFor([&] { return dialog() && dialog()->IsShowing(); }));
    const std::string text = dialog() ? dialog()->textRich->Text() : "";
    Tap(KeyCode::Escape);
    EXPECT_TRUE(WaitFor([&] { return checked.IsCompleted(); }));
    EXPECT_FALSE(checked.IsCompleted() && checked.Result()) << "cancel answers no";
    return text;
  };
  const std::string message = MLString(MLKey::ui_message_fetchRemoteConfigFailed).Value();
  const auto codeLine = [](int code) {
    return FormatText(MLString(MLKey::ui_service_errorCode).Value(), std::to_string(code));
  };

  AllowError("拉取邮件失败");           // the mail list is fetched while the service is away
  AllowError("Failure: UnknownError");  // the configuration's fetch, logged
  Peer().Stop();
  EXPECT_EQ(asked(), message + "\n" + codeLine(80304));

  Peer().Start();
  Peer().QueueFault("/Configurator/Configurations", {.status = 500, .times = 1});
  const std::string refused = asked();
  EXPECT_THAT(refused, testing::StartsWith(message + "\n" + codeLine(8030)));  // and the kind's digit
  EXPECT_EQ(std::ranges::count(refused, '\n'), 1) << refused;
}

// Esc in the accounts' window opened from the More menu closes that window alone, as does a pad's back
// button; the menu under it goes only with the next press.
TEST_F(OnlineShop, EscClosesTheAccountWindowAloneAndNotTheMenuUnderIt) {
  SignInAsGuest();
  const auto pad = std::make_shared<SimulatedGamepad>();
  Gamepads::Plug(pad);
  const auto padBack = [&pad] {
    pad->values[GamepadControl::Action2] = 1;
    Step(3);
    pad->values[GamepadControl::Action2] = 0;
    Step(3);
  };
  auto* others = UIController::Instance()->OpenPanel<PanelMenuOthers>(PanelType::MenuOthers);
  ASSERT_TRUE(others);
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::MenuOthers; }));
  const auto account = std::ranges::find(others->Elements(), MenuTarget::Accounts,
                                         [](const Ref<MenuNoticeElement>& entry) { return entry->target; });
  ASSERT_NE(account, others->Elements().end());
  for (const bool byPad : {false, true}) {
    SCOPED_TRACE(byPad ? "the pad's back button" : "Esc");
    (*account)->OnClick();
    ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Confirm; })) << "a guest is asked to bind first";
    Tap(KeyCode::Escape);
    ASSERT_TRUE(WaitFor([] { return sdk::accountui::ViewManager::TakesInput(); }));
    Step(10);
    byPad ? padBack() : Tap(KeyCode::Escape);
    ASSERT_TRUE(WaitFor([] { return !sdk::accountui::ViewManager::TakesInput(); }));
    Step(10);
    EXPECT_EQ(Top(), PanelType::MenuOthers);
  }
  Tap(KeyCode::Escape);
  EXPECT_TRUE(WaitFor([others = Ref<PanelMenuOthers>(others)] { return !others->IsShowing(); }));
}

// The account pages in a real web view: binding a guest's address and deleting the account both reach the
// peer's pages with the session, and the page closes by Esc or the pad's back button and gives the menu back.
// Without a display these are skipped.
class DisplayedAccountPages : public engine::OnDisplay<OnlineShop> {
 protected:
  static std::optional<service_peer::RecordedRequest> Request(std::string_view path) {
    for (const auto& request : Peer().Requests())
      if (request.path == path) return request;
    return std::nullopt;
  }
  static bool PageShows() { return sdk::WebViewClient::AnyShowing(); }
};

TEST_F(DisplayedAccountPages, TheBindingAndDeletionPagesReachThePeerAndCloseByKeyOrPad) {
  SignInAsGuest();
  const auto pad = std::make_shared<SimulatedGamepad>();
  Gamepads::Plug(pad);
  auto* others = UIController::Instance()->OpenPanel<PanelMenuOthers>(PanelType::MenuOthers);
  ASSERT_TRUE(others);
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::MenuOthers; }));
  const auto account = std::ranges::find(others->Elements(), MenuTarget::Accounts,
                                         [](const Ref<MenuNoticeElement>& entry) { return entry->target; });
  ASSERT_NE(account, others->Elements().end());

  // The guest agrees to bind an address: the page comes from the peer, which knows the player by the cookie.
  (*account)->OnClick();
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Confirm; }));
  Tap(KeyCode::Return);
  ASSERT_TRUE(WaitFor([] { return Request("/bind-email").has_value(); }, 60));
  EXPECT_TRUE(PageShows());
  const std::optional<std::string> cookie = Request("/bind-email")->Header("Cookie");
  ASSERT_TRUE(cookie);
  EXPECT_THAT(*cookie, testing::StartsWith("session="));
  EXPECT_GT(cookie->size(), std::string("session=").size());
  // Esc leaves the page, and only the page.
  Step(10);
  Tap(KeyCode::Escape);
  ASSERT_TRUE(WaitFor([] { return !PageShows(); }));
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Confirm; })) << "the game's word on the binding";
  EXPECT_EQ(Deref(UIController::Instance()->GetOpeningPanel<PanelConfirmCmdOnly>()).textRich->Text(),
            MLString(MLKey::ui_login_guestBindCalled).Value());
  Tap(KeyCode::Return);
  ASSERT_TRUE(WaitFor([] { return sdk::accountui::ViewManager::TakesInput(); }));
  Step(10);
  Tap(KeyCode::Escape);
  ASSERT_TRUE(WaitFor([] { return !sdk::accountui::ViewManager::TakesInput(); }));
  Step(10);
  EXPECT_EQ(Top(), PanelType::MenuOthers);

  // Deleting the account opens the service's page, which asks there, and which the pad's back button closes.
  Deref(Game::QVPlatform()).OpenPage(IPlatformAPI::Page::LogOff);
  ASSERT_TRUE(WaitFor([] { return Request("/new-logoff-account").has_value(); }, 60));
  EXPECT_TRUE(PageShows());
  pad->values[GamepadControl::Action2] = 1;
  Step(3);
  pad->values[GamepadControl::Action2] = 0;
  ASSERT_TRUE(WaitFor([] { return !PageShows(); }));
  Step(10);
  EXPECT_EQ(Top(), PanelType::MenuOthers);
  EXPECT_FALSE(Application::HasQuit());
}

// The whole road of a deletion, in either language: the page deletes the account and the game signs out; the
// next sign-in is refused with the dialog of an account waiting to be deleted, never let in, and the dialog's
// reactivation withdraws the request, after which the player signs in again.
TEST_F(DisplayedAccountPages, ADeletedAccountIsRefusedItsSignInUntilThePlayerReactivatesIt) {
  ExpectError("the account is being deleted");
  SignInAsGuest();
  QVSDKPlatform& bridge = Deref(Game::QVPlatform());
  sdk::WebViewClient& page = Deref(Deref(Deref(bridge.QVSDK).Core).WebViewClient);
  const auto run = [&page](const std::string& script) {
    auto answer = std::make_shared<std::optional<std::string>>();
    page.EvaluateJavaScript(script,
                            [answer](sdk::WebViewClient&, sdk::WebViewClient::JSEvaluateResult result) {
                              *answer = result.Extra;
                            });
    EXPECT_TRUE(WaitFor([answer] { return answer->has_value(); }, 10)) << script;
    return answer->value_or("");
  };
  // What the account package tells the player, as the game draws it.
  using sdk::accounts::CommonUiUtil;
  std::vector<std::string> messages, dialogs;
  std::function<void()> reactivate;
  const engine::ListenerId messageId = CommonUiUtil::ShowMsgAction.Subscribe(
      [&](sdk::accounts::UiParent, const std::string& text, float) { messages.push_back(text); });
  const engine::ListenerId dialogId = CommonUiUtil::ShowNewDialogAction.Subscribe(
      [&](sdk::accounts::UiParent, const std::string& title, const std::string& text,
          CommonUiUtil::LabelledAction agree, CommonUiUtil::LabelledAction) {
        dialogs.push_back(title + " | " + text);
        reactivate = agree.second;
      });
  struct Words {
    const Language* language;
    std::string deleted, warning, reactivated, signedIn;
  };
  for (const Words& words :
       {Words{Language::En(), "Deletion requested: the account is deleted in 15 days.",
              "Warning | This account is waiting to be deleted", "Your account was reactivated", "Signed in"},
        Words{Language::Sc(), "已申请注销：账号将在15天后删除。", "警告 | 该账号处于注销确认期",
              "您的账号已激活成功", "登录成功"}}) {
    SCOPED_TRACE(words.signedIn);
    MultiLanguage::Instance()->SetLanguage(words.language);
    Step(5);
    messages.clear();
    dialogs.clear();
    Peer().ClearRequests();
    bridge.OpenPage(IPlatformAPI::Page::LogOff);
    // The sanitizers' build on a loaded machine may take over a minute to bring the page up.
    ASSERT_TRUE(WaitFor(
        [&] {
          return PageShows() && Request("/new-logoff-account").has_value() &&
                 run("document.getElementById('go') ? 'ready' : ''").find("ready") != std::string::npos;
        },
        180));
    run("document.getElementById('go').click()");
    // The page asks the peer and writes its answer; a busy machine may take a while over both. The page
    // speaks the web view's own language, which the game's choice does not set: either answer will do.
    ASSERT_TRUE(WaitFor(
        [&] {
          const std::string status = run("document.getElementById('status').textContent");
          return status.find("Deletion requested: the account is deleted in 15 days.") != std::string::npos ||
                 status.find("已申请注销：账号将在15天后删除。") != std::string::npos;
        },
        90));
    ASSERT_TRUE(WaitFor([] { return !Game::HaveInited(); })) << "the game stayed signed in";
    page.Close();
    ASSERT_TRUE(WaitFor([] { return !PageShows(); }));

    // Whatever signs in next, by itself or by the player's choice of a guest, is refused.
    const auto signIn = [&] {
      ASSERT_TRUE(WaitFor([&] { return !dialogs.empty() || Top() == PanelType::Account; }, 60));
      if (!dialogs.empty()) return;
      Step(10);
      Tap(KeyCode::F);
      ASSERT_TRUE(WaitFor([&] { return !dialogs.empty() || Game::HaveInited(); }, 60));
    };
    signIn();
    ASSERT_EQ(dialogs.size(), 1u) << testing::PrintToString(messages);
    EXPECT_THAT(dialogs[0], testing::StartsWith(words.warning));
    EXPECT_FALSE(Game::HaveInited());
    EXPECT_THAT(messages, testing::Not(testing::Contains(words.signedIn)));

    // Reactivated from the dialog, whose focused button it is, the account signs in again.
    ASSERT_TRUE(reactivate);
    ASSERT_TRUE(WaitFor([] { return sdk::accountui::UIWindowDialog::AnyOpen(); }));
    Step(10);
    Tap(KeyCode::Return);
    ASSERT_TRUE(WaitFor([&] { return std::ranges::count(messages, words.reactivated) == 1; }));
    ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Account; }, 60));
    // As a player would, pressed again while the withdrawal's loading window still holds the keys.
    for (int press = 0; press < 10 && !Game::HaveInited(); ++press) {
      Tap(KeyCode::F);
      WaitFor([] { return Game::HaveInited(); }, 3);
    }
    ASSERT_TRUE(WaitFor([] { return Game::HaveInited(); }, 60));
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_THAT(messages, testing::Contains(words.signedIn));
  }
  CommonUiUtil::ShowMsgAction.Unsubscribe(messageId);
  CommonUiUtil::ShowNewDialogAction.Unsubscribe(dialogId);
  MultiLanguage::Instance()->SetLanguage(Language::En());
}

// Every press on the binding page is answered on the page, and beside it the game says that a bound address
// keeps the progress, whatever became of it: refused, or bound, after which the guest is one no longer and is
// asked no more.
TEST_F(DisplayedAccountPages, TheBindingPageAnswersEachPressAndABoundGuestIsAskedNoMore) {
  SignInAsGuest();
  QVSDKPlatform& bridge = Deref(Game::QVPlatform());
  sdk::WebViewClient& page = Deref(Deref(Deref(bridge.QVSDK).Core).WebViewClient);
  const auto run = [&page](const std::string& script) {
    auto answer = std::make_shared<std::optional<std::string>>();
    page.EvaluateJavaScript(script,
                            [answer](sdk::WebViewClient&, sdk::WebViewClient::JSEvaluateResult result) {
                              *answer = result.Extra;
                            });
    EXPECT_TRUE(WaitFor([answer] { return answer->has_value(); }, 10)) << script;
    return answer->value_or("");
  };
  const auto status = [&run] { return run("document.getElementById('status').textContent"); };
  const auto said = [] {
    const auto* dialog = UIController::Instance()->GetOpeningPanel<PanelConfirmCmdOnly>();
    return dialog && dialog->IsShowing() ? dialog->textRich->Text() : std::string();
  };
  const auto openThePage = [&] {
    bridge.OpenPage(IPlatformAPI::Page::Account);
    ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Confirm; })) << "a guest is asked to bind";
    Tap(KeyCode::Return);
    ASSERT_TRUE(WaitFor([&] { return PageShows() && Request("/bind-email").has_value(); }, 60));
    ASSERT_TRUE(WaitFor([&] {
      return run("document.getElementById('go') ? 'ready' : ''").find("ready") != std::string::npos;
    }));
  };
  const std::string address = "lamplighter@duskmere.test";

  // A wrong code is refused on the page, and the game's word is read once the page has closed.
  openThePage();
  run("document.getElementById('value').value = '" + address + "'; document.getElementById('send').click();");
  ASSERT_TRUE(WaitFor([&] { return status().find("The code sent to it") != std::string::npos; }));
  run("document.getElementById('code').value = '000000'; document.getElementById('go').click();");
  ASSERT_TRUE(WaitFor([&] { return status().find("Not bound: wrong code") != std::string::npos; }));
  run("document.getElementById('close').click();");
  ASSERT_TRUE(WaitFor([] { return !PageShows(); }));
  ASSERT_TRUE(WaitFor([&] { return !said().empty(); }));
  EXPECT_EQ(said(), MLString(MLKey::ui_login_guestBindCalled).Value());
  Tap(KeyCode::Return);
  ASSERT_TRUE(WaitFor([] { return sdk::accountui::ViewManager::TakesInput(); }));
  Tap(KeyCode::Escape);
  ASSERT_TRUE(WaitFor([] { return !sdk::accountui::ViewManager::TakesInput(); }));

  // The right code binds, and the page says so.
  openThePage();
  run("document.getElementById('value').value = '" + address + "'; document.getElementById('send').click();");
  ASSERT_TRUE(WaitFor([&] { return status().find("The code sent to it") != std::string::npos; }));
  const std::string code =
      Json::parse(Deref(Peer().State().Record("verification_code", address)))["code"].get<std::string>();
  run("document.getElementById('code').value = '" + code + "'; document.getElementById('go').click();");
  ASSERT_TRUE(WaitFor([&] { return status().find("Bound: " + address) != std::string::npos; }));
  run("document.getElementById('close').click();");
  ASSERT_TRUE(WaitFor([] { return !PageShows(); }));
  ASSERT_TRUE(WaitFor([&] { return !said().empty(); }));
  EXPECT_EQ(said(), MLString(MLKey::ui_login_guestBindCalled).Value());
  Tap(KeyCode::Return);
  ASSERT_TRUE(WaitFor([] { return sdk::accountui::ViewManager::TakesInput(); }));
  Tap(KeyCode::Escape);
  ASSERT_TRUE(WaitFor([] { return !sdk::accountui::ViewManager::TakesInput(); }));
  EXPECT_FALSE(bridge.IsRealGuest());
  bridge.OpenPage(IPlatformAPI::Page::Account);
  ASSERT_TRUE(WaitFor([] { return sdk::accountui::ViewManager::TakesInput(); })) << "asked no more";
  EXPECT_NE(Top(), PanelType::Confirm);
  Tap(KeyCode::Escape);
}

// A fallen hero online is offered the revive for a view, which the peer allows, the host plays and the peer
// then verifies: the hero stands again and one view of the day is spent on both sides.
TEST_F(OnlineShop, AFallenHeroIsRevivedForAVerifiedView) {
  SignInAsGuest();
  ASSERT_TRUE(EnterLevel(101, 7));
  ASSERT_EQ(AdHelper::GetAdRemainCount(AdScene::PlayerDied), 2) << "the peer's two views a day";
  PlayerEntity& hero = Deref(GameController::MyPlayer());
  hero.Die(nullptr);
  const auto top = [] {
    const UIPanel* panel = UIController::Instance()->CurrentPanel();
    return panel ? panel->panelType : PanelType::None;
  };
  ASSERT_TRUE(WaitFor([&] { return top() == PanelType::Lose; }));
  auto& lose = Deref(UIController::Instance()->GetOpeningPanel<PanelLose>(PanelType::Lose));
  ASSERT_TRUE(lose.watchAdButton->Object().ActiveSelf()) << "the revive is offered";
  WaitFor([] { return false; }, 1);
  InjectInput::Key(KeyCode::Return, true);  // on the revive, which holds the focus
  Step(3);
  InjectInput::Key(KeyCode::Return, false);
  ASSERT_TRUE(
      WaitFor([&] { return !hero.IsDead() && top() != PanelType::Lose && top() != PanelType::Ad; }, 30));
  EXPECT_EQ(AdHelper::GetAdRemainCount(AdScene::PlayerDied), 1) << "counted by the server's clock";
  EXPECT_EQ(Player()["ads"]["2"]["left"], 1) << "the peer counted the view";
}

// The revive's view skipped before its reward: the hero stays fallen, the revive is still offered, and
// neither side spends the view.
TEST_F(OnlineShop, ASkippedReviveViewRevivesNobody) {
  SignInAsGuest();
  ASSERT_TRUE(EnterLevel(101, 7));
  PlayerEntity& hero = Deref(GameController::MyPlayer());
  hero.Die(nullptr);
  ASSERT_TRUE(WaitFor([&] { return Top() == PanelType::Lose; }));
  WaitFor([] { return false; }, 1);
  DesktopHost::Installed()->SetAdMode(AdMode::Watch);
  Tap(KeyCode::Return);  // on the revive, which holds the focus
  ASSERT_TRUE(WaitFor([] { return HostScreen::AnyOpen(); }, 10)) << "the view shows";
  Step(10);              // frames of a sixtieth each: the reward is seconds away
  Tap(KeyCode::Return);  // on Skip
  ASSERT_TRUE(WaitFor([] { return !HostScreen::AnyOpen() && Top() == PanelType::Lose; }, 10));
  WaitFor([] { return false; }, 2);
  EXPECT_TRUE(hero.IsDead());
  EXPECT_EQ(Top(), PanelType::Lose);
  EXPECT_EQ(AdHelper::GetAdRemainCount(AdScene::PlayerDied), 2);
}

// A run offers one revive: the hero who falls again after it is shown the run's end, whose only way on
// leaves for a new run. No press reaches the spent offer, and the run is settled as lost.
TEST_F(OnlineShop, ASecondFallAfterTheReviveEndsTheRun) {
  SignInAsGuest();
  ASSERT_TRUE(EnterLevel(101, 7));
  PlayerEntity& hero = Deref(GameController::MyPlayer());
  Game::Session().AddExperienceDontMult(40);
  hero.Die(nullptr);
  ASSERT_TRUE(WaitFor([&] { return Top() == PanelType::Lose; }));
  WaitFor([] { return false; }, 1);
  Tap(KeyCode::Return);  // on the revive
  ASSERT_TRUE(
      WaitFor([&] { return !hero.IsDead() && Top() != PanelType::Lose && Top() != PanelType::Ad; }, 30));
  WaitFor([] { return false; }, 2);
  const int experienceBefore = UserDataManager::UserData().Experience().Value();

  hero.Die(nullptr);
  ASSERT_TRUE(WaitFor([&] { return Top() == PanelType::Lose; }));
  auto& lose = Deref(UIController::Instance()->GetOpeningPanel<PanelLose>(PanelType::Lose));
  EXPECT_FALSE(lose.watchAdButton->Object().ActiveSelf()) << "the revive is spent";
  EXPECT_EQ(Game::Session().gameEndSettleType, GameEndSettleType::Lose);
  EXPECT_FALSE(UserDataManager::ExistGameSaveData(true)) << "the lost run cannot be resumed";
  EXPECT_EQ(UserDataManager::UserData().Experience().Value(), experienceBefore + 40)
      << "the run's experience";
  ASSERT_TRUE(WaitFor([&] { return lose.confirmButton->Object().ActiveSelf(); }, 10)) << "a way on";
  ASSERT_TRUE(WaitFor([] { return Game::Session().gameEndServerResult == RequestServerResult::Received; }));
  EXPECT_FALSE(Game::Session().passFinalLevelAwards.empty()) << "what the service paid for the run";
  WaitFor([] { return false; }, 1);
  DesktopHost::Installed()->SetAdMode(AdMode::Skip);
  Tap(KeyCode::Return);
  WaitFor([] { return false; }, 0.5);
  EXPECT_FALSE(HostScreen::AnyOpen()) << "no second view";
  EXPECT_TRUE(WaitFor([] { return Game::CurrentScene == GameScene::Menu; }, 30)) << "on to a new run";
}

// Drawn, so that the storage layer may ask the player.
class CloudConflict : public OnlineShop {
 protected:
  void Configure(ApplicationConfig& config) override {
    OnlineShop::Configure(config);
    config.headless = false;
    config.offscreen = true;
  }

  static Bytes SaveWithDiamonds(int diamonds) {
    SaveData& save = UserDataManager::UserData();
    save.AddDiamond(diamonds - save.m_diamond, CurrencyChangeSource::Cheat);
    EXPECT_TRUE(UserDataManager::SaveUserData());
    WaitFor([] { return false; }, 0.05);  // the next save is a later one
    return ReadFile(FileOf("UserSaveData")).value_or(Bytes{});
  }

  // A save that the game ended before it went up.
  static Bytes UnsentSaveWithDiamonds(QVSDKPlatform& bridge, int diamonds) {
    const Bytes bytes = SaveWithDiamonds(diamonds);
    bridge.dirtyKeys.clear();
    bridge.dirtyTime = -1;
    return bytes;
  }

  // Sent by another device of the account: the same request over the account's session. The bytes become
  // the copy that that device wrote.
  static void AnotherDeviceSends(QVSDKPlatform& bridge, const std::string& key, Bytes& bytes) {
    const Task<> sent = SendAsAnotherDevice(Deref(bridge.QVSDK), key, bytes);
    ASSERT_TRUE(WaitFor([&] { return !sent.IsPending(); }));
    ASSERT_EQ(Cloud(key), bytes);
  }

  // Another device played on from this device's `older` copy, which this device kept, and sent `newer`.
  static void AnotherDevicePlayedOn(QVSDKPlatform& bridge, const std::string& key, const Bytes& older,
                                    Bytes&& newer) {
    Bytes sent = std::move(newer);
    AnotherDevicePlayedOn(bridge, key, older, sent);
  }
  static void AnotherDevicePlayedOn(QVSDKPlatform& bridge, const std::string& key, const Bytes& older,
                                    Bytes& newer) {
    ASSERT_FALSE(WriteFileAtomically(FileOf(key), older));
    AnotherDeviceSends(bridge, key, newer);
  }

  // Waits until the cloud holds this device's files as they are.
  static void InStep() {
    for (const char* key : {"UserSaveData", "IAP", "Statistics"})
      ASSERT_TRUE(WaitFor([key] { return Cloud(key) == ReadFile(FileOf(key)); }, 10)) << key;
  }

  // The start-up's cloud check and load, as after a restart of the game on this device.
  static Task<bool> LoadAgain(QVSDKPlatform& bridge) {
    UserDataManager::UnloadAccountData();
    Await(bridge.DownloadSaveToMemoryFS());
    return UserDataManager::LoadSaveData(/*fromMenu=*/false);
  }

  // Whether the load asks; a load that does not ask has ended.
  static bool AsksAt(Task<bool>& loading) {
    EXPECT_TRUE(WaitFor([&] { return !loading.IsPending() || Asking(); }));
    if (Asking()) return true;
    EXPECT_TRUE(Await(std::move(loading)));
    return false;
  }

  static PanelStorageSelect* Asking() {
    return UIController::Instance()->GetOpeningPanel<PanelStorageSelect>(PanelType::StorageSelect);
  }

  // Chooses the slot and says yes to its question.
  static void ChooseAndAgree(int slot) {
    Asking()->Choose(slot);
    ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Confirm; }));
    auto& dialog = Deref(UIController::Instance()->GetOpeningPanel<PanelConfirmCmdOnly>());
    ASSERT_TRUE(WaitFor([&] { return dialog.IsShowing(); }));
    dialog.Close(true);
  }

  static Path Marks() { return FileOf("UserSaveData").parent_path() / "CloudSync.json"; }
};

TEST_F(CloudConflict, ALaterCloudSaveIsOfferedAndTheSetChosenIsKeptOnBothSides) {
  QVSDKPlatform& bridge = SignInAsGuest();
  const Bytes older = SaveWithDiamonds(100);
  bridge.TryUploadCloudSave(true);
  ASSERT_TRUE(WaitFor([&] { return Cloud("UserSaveData") == older; }, 10));
  // This device saved again since, and that save did not go up before the game ended.
  const Bytes mine = UnsentSaveWithDiamonds(bridge, 100);
  Bytes newer = UnsentSaveWithDiamonds(bridge, 250);
  AnotherDevicePlayedOn(bridge, "UserSaveData", mine, newer);

  Task<bool> loading = LoadAgain(bridge);
  ASSERT_TRUE(WaitFor([] { return Asking() != nullptr; }));
  const auto& slots = Asking()->Elements();
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[0].category, StorageCategory::Main);
  EXPECT_EQ(slots[0].status->diamondAmount, 100);
  EXPECT_EQ(slots[1].category, StorageCategory::QVSDK_CloudSave);
  EXPECT_EQ(slots[1].status->diamondAmount, 250);
  EXPECT_GT(slots[1].status->saveTime, slots[0].status->saveTime);
  ASSERT_TRUE(WaitFor([] { return Asking()->IsShowing(); }));
  Step(5);
  UINavigationLayer& layer = Asking()->BaseLayer();
  EXPECT_EQ(layer.Selecting(), layer.GetElement(slots[1].ui->button.Get())) << "the newer copy has the focus";
  ChooseAndAgree(1);
  ASSERT_TRUE(Await(std::move(loading)));
  EXPECT_EQ(UserDataManager::UserData().m_diamond, 250);
  EXPECT_EQ(ReadFile(FileOf("UserSaveData")), newer) << "the cloud's set is now the device's";

  // The cancelling key chooses nothing at the game's start, least of all this device's copy over the cloud's:
  // only a card answers, and a card says first what it throws away. Chosen, the device's save goes up, and
  // the next start asks nothing.
  Bytes theirs = UnsentSaveWithDiamonds(bridge, 260);
  AnotherDevicePlayedOn(bridge, "UserSaveData", older, theirs);
  loading = LoadAgain(bridge);
  ASSERT_TRUE(WaitFor([] { return Asking() != nullptr && Asking()->IsShowing(); }));
  Step(5);
  Tap(KeyCode::Escape);
  WaitFor([] { return false; }, QVSDKPlatform::UploadDelay + 1);
  EXPECT_EQ(Top(), PanelType::StorageSelect) << "the cancelling key took the question down";
  EXPECT_TRUE(loading.IsPending()) << "the cancelling key settled the question";
  EXPECT_EQ(Cloud("UserSaveData"), theirs) << "the other device's copy was replaced unasked";
  ChooseAndAgree(0);
  ASSERT_TRUE(Await(std::move(loading)));
  EXPECT_EQ(UserDataManager::UserData().m_diamond, 100);
  ASSERT_TRUE(WaitFor([&] { return Cloud("UserSaveData") == older; }, 10));
  loading = LoadAgain(bridge);
  EXPECT_FALSE(AsksAt(loading));

  // A device save that did not go up before the game ended, over the copy that this device left in the
  // cloud, goes up at the next start without a question.
  const Bytes latest = UnsentSaveWithDiamonds(bridge, 300);
  loading = LoadAgain(bridge);
  EXPECT_FALSE(AsksAt(loading));
  EXPECT_EQ(UserDataManager::UserData().m_diamond, 300);
  EXPECT_TRUE(WaitFor([&] { return Cloud("UserSaveData") == latest; }, 10));
}

// A device that changed nothing since its last sync has nothing to lose: the other device's newer set is
// played without a question, and nothing goes up over it. Where this device changed a file of its own since,
// the two sets each hold something, and the start asks.
TEST_F(CloudConflict, ADeviceThatChangedNothingSinceItsLastSyncTakesTheCloudsNewerCopyUnasked) {
  QVSDKPlatform& bridge = SignInAsGuest();
  const Bytes older = SaveWithDiamonds(100);
  bridge.TryUploadCloudSave(true);
  InStep();
  Bytes newer = UnsentSaveWithDiamonds(bridge, 250);
  AnotherDevicePlayedOn(bridge, "UserSaveData", older, newer);
  Task<bool> loading = LoadAgain(bridge);
  EXPECT_FALSE(AsksAt(loading)) << "a device that played nothing since was asked";
  EXPECT_EQ(UserDataManager::UserData().m_diamond, 250);
  EXPECT_EQ(ReadFile(FileOf("UserSaveData")), newer);
  WaitFor([] { return false; }, QVSDKPlatform::UploadDelay + 1);
  EXPECT_EQ(Cloud("UserSaveData"), newer);
  loading = LoadAgain(bridge);
  EXPECT_FALSE(AsksAt(loading)) << "the copies agree";

  // The other device's progress again, over a wallet that this device changed since.
  Bytes theirs = UnsentSaveWithDiamonds(bridge, 260);
  AnotherDevicePlayedOn(bridge, "UserSaveData", newer, theirs);
  UserDataManager::IAP().SetPremiumDiamond(UserDataManager::IAP().m_premiumDiamond + 1,
                                           CurrencyChangeSource::Cheat);
  ASSERT_TRUE(UserDataManager::SaveIAP());
  bridge.dirtyKeys.clear();
  bridge.dirtyTime = -1;
  loading = LoadAgain(bridge);
  ASSERT_TRUE(AsksAt(loading)) << "half of each set was taken";
  EXPECT_EQ(Asking()->Elements()[0].status->diamondAmount, 250);
  ChooseAndAgree(1);
  ASSERT_TRUE(Await(std::move(loading)));
  EXPECT_EQ(UserDataManager::UserData().m_diamond, 260);
}

// The developer settings' switch offers the choice whenever the cloud holds a copy, even one that this device
// sent itself and that matches its own.
TEST_F(CloudConflict, TheDevelopersSwitchOffersTheChoiceWithoutAConflict) {
  QVSDKPlatform& bridge = SignInAsGuest();
  SaveWithDiamonds(100);
  bridge.TryUploadCloudSave(true);
  InStep();
  Task<bool> loading = LoadAgain(bridge);
  EXPECT_FALSE(AsksAt(loading)) << "the copies agree";

  DebugSettings::Instance().forceShowStorageBranchesSelect = true;
  loading = LoadAgain(bridge);
  ASSERT_TRUE(AsksAt(loading));
  EXPECT_EQ(Asking()->Elements().size(), 2u);
  Asking()->Pop();
  ASSERT_TRUE(Await(std::move(loading)));
  EXPECT_EQ(UserDataManager::UserData().m_diamond, 100);
  DebugSettings::Instance().forceShowStorageBranchesSelect = false;
}

// Both devices played on from the same copy; the other sent its save, and this one's did not go up before the
// game ended. This device's save is the later by the clock, but the cloud's copy is not the one it left
// there: the start asks before either replaces the other, and while the question is up the cloud keeps the
// other's. While the game plays, a save goes up only over this device's own copy.
TEST_F(CloudConflict, TwoDevicesThatBothPlayedOnAreAskedBeforeEitherCopyIsReplaced) {
  QVSDKPlatform& bridge = SignInAsGuest();
  const Bytes shared = SaveWithDiamonds(100);
  bridge.TryUploadCloudSave(true);
  InStep();
  Bytes theirs = UnsentSaveWithDiamonds(bridge, 250);
  const Bytes mine = UnsentSaveWithDiamonds(bridge, 120);
  AnotherDeviceSends(bridge, "UserSaveData", theirs);

  Task<bool> loading = LoadAgain(bridge);
  ASSERT_TRUE(AsksAt(loading)) << "this device's later save went up over the other's without a question";
  const auto& slots = Asking()->Elements();
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[0].status->diamondAmount, 120);
  EXPECT_EQ(slots[1].status->diamondAmount, 250);
  WaitFor([] { return false; }, 4);  // past the quiet time of any upload
  EXPECT_EQ(Cloud("UserSaveData"), theirs);
  ChooseAndAgree(0);
  ASSERT_TRUE(Await(std::move(loading)));
  EXPECT_EQ(UserDataManager::UserData().m_diamond, 120);
  ASSERT_TRUE(WaitFor([&] { return Cloud("UserSaveData") == mine; }, 10)) << "the copy chosen goes up";

  // The other device sends again while this one plays: this one's next saves stay here, in every file, and
  // the next start asks.
  InStep();
  Bytes theirsAgain = UnsentSaveWithDiamonds(bridge, 270);
  ASSERT_FALSE(WriteFileAtomically(FileOf("UserSaveData"), mine));
  AnotherDeviceSends(bridge, "UserSaveData", theirsAgain);
  const std::optional<Bytes> wallet = Cloud("IAP");
  UserDataManager::IAP().SetPremiumDiamond(UserDataManager::IAP().m_premiumDiamond + 1,
                                           CurrencyChangeSource::Cheat);
  ASSERT_TRUE(UserDataManager::SaveIAP());
  const Bytes held = SaveWithDiamonds(140);
  // The player hears of it once.
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Confirm && Dialog()->IsShowing(); }, 10));
  EXPECT_EQ(Dialog()->textRich->Text(), MLString(MLKey::ui_message_cloudSaveWrittenElsewhere).Value());
  Tap(KeyCode::Return);
  ASSERT_TRUE(WaitFor([] { return Top() != PanelType::Confirm; }));
  SaveWithDiamonds(140);
  WaitFor([] { return false; }, QVSDKPlatform::UploadDelay + 3);
  EXPECT_NE(Top(), PanelType::Confirm);
  EXPECT_EQ(Cloud("UserSaveData"), theirsAgain) << "a save went up over the other device's";
  EXPECT_EQ(Cloud("IAP"), wallet) << "half of a set went up";
  EXPECT_TRUE(bridge.dirtyKeys.empty()) << "nothing is tried again";
  bridge.OnGameEnd();
  WaitFor([] { return false; }, 2);
  EXPECT_EQ(Cloud("UserSaveData"), theirsAgain) << "the program's end sent it";
  loading = LoadAgain(bridge);
  ASSERT_TRUE(AsksAt(loading));
  EXPECT_EQ(Asking()->Elements()[0].status->diamondAmount, 140);
  EXPECT_EQ(Asking()->Elements()[1].status->diamondAmount, 270);
  ChooseAndAgree(1);
  ASSERT_TRUE(Await(std::move(loading)));
  EXPECT_EQ(UserDataManager::UserData().m_diamond, 270);
  EXPECT_EQ(ReadFile(FileOf("UserSaveData")), theirsAgain);

  // Past that start, this device's saves go up again.
  const Bytes after = SaveWithDiamonds(280);
  EXPECT_TRUE(WaitFor([&] { return Cloud("UserSaveData") == after; }, 10));
  EXPECT_NE(held, after);
}

// The last saves that the program's end and a sign-out send go up as any other: over this device's own copy,
// and never over one that another device sent meanwhile, which stays for the next start to ask about.
TEST_F(CloudConflict, NeitherTheProgramsEndNorASignOutSendsOverAnotherDevicesCopy) {
  QVSDKPlatform& bridge = SignInAsGuest();
  SaveWithDiamonds(100);
  bridge.TryUploadCloudSave(true);
  InStep();
  const Bytes last = SaveWithDiamonds(110);
  bridge.OnGameEnd();
  EXPECT_TRUE(WaitFor([&] { return Cloud("UserSaveData") == last; }, 10)) << "the program's end sends it";

  Bytes theirs = UnsentSaveWithDiamonds(bridge, 250);
  AnotherDeviceSends(bridge, "UserSaveData", theirs);
  SaveWithDiamonds(120);
  bridge.OnGameEnd();
  WaitFor([] { return false; }, 3);
  EXPECT_EQ(Cloud("UserSaveData"), theirs) << "the program's end sent its save over the other device's";
  Task<bool> loading = LoadAgain(bridge);
  ASSERT_TRUE(AsksAt(loading));
  EXPECT_EQ(Asking()->Elements()[0].status->diamondAmount, 120);
  ChooseAndAgree(0);
  ASSERT_TRUE(Await(std::move(loading)));
  InStep();

  Bytes theirsAgain = UnsentSaveWithDiamonds(bridge, 270);
  AnotherDeviceSends(bridge, "UserSaveData", theirsAgain);
  SaveWithDiamonds(130);
  links::Logout(Deref(bridge.QVSDK));
  EXPECT_FALSE(bridge.HaveLogin);
  WaitFor([] { return false; }, 3);
  EXPECT_EQ(Cloud("UserSaveData"), theirsAgain) << "the sign-out sent its save over the other device's";
}

// The account's saves on a small disk that the test fills.
class CloudConflictOnASmallDisk : public CloudConflict {
 protected:
  void SetUp() override {
    CloudConflict::SetUp();
    if (const std::string why = MountASmallDisk(DataDir()); !why.empty())
      GTEST_SKIP() << "a small file system cannot be mounted here: " << why;
    mounted = true;
  }
  void TearDown() override {
    if (mounted) umount2(DataDir().c_str(), MNT_DETACH);
    CloudConflict::TearDown();
  }

  bool mounted = false;
};

// A save that the full disk refused goes up from memory, and its mark cannot be written either; the game ends
// before the disk has room. At the next start the copy is known as this device's own all the same: nobody is
// asked, the copy is played as the device's file, and the saves go up again.
TEST_F(CloudConflictOnASmallDisk, ACopySentFromMemoryIsThisDevicesOwnAtTheNextStart) {
  QVSDKPlatform& bridge = SignInAsGuest();
  SaveWithDiamonds(100);
  bridge.TryUploadCloudSave(true);
  InStep();
  const std::optional<Bytes> marks = ReadFile(Marks());
  ASSERT_TRUE(marks);
  AllowError("Unable to write file");
  AllowError("cannot write");
  AllowError("Not saved");
  FillTheSmallDisk(DataDir());
  SaveData& save = UserDataManager::UserData();
  save.AddDiamond(250 - save.m_diamond, CurrencyChangeSource::Cheat);
  EXPECT_FALSE(UserDataManager::SaveUserData());
  const std::optional<Bytes> held = MemoryFS::GetBytes("UserSaveData");
  ASSERT_TRUE(held);
  bridge.TryUploadCloudSave(true);
  ASSERT_TRUE(WaitFor([&] { return Cloud("UserSaveData") == held; }, 10)) << "the save goes up from memory";
  EXPECT_EQ(ReadFile(Marks()), marks) << "the marks were written on the full disk";
  if (WaitFor([] { return Top() == PanelType::Confirm; }, 3)) Tap(KeyCode::Return);  // the disk is full

  MakeRoomOnTheSmallDisk(DataDir());
  Task<bool> loading = LoadAgain(bridge);
  EXPECT_FALSE(AsksAt(loading)) << "this device's own copy was taken for another device's";
  EXPECT_EQ(UserDataManager::UserData().m_diamond, 250) << "the save that went up is played";
  EXPECT_EQ(ReadFile(FileOf("UserSaveData")), held) << "and is the device's file";
  const Bytes later = SaveWithDiamonds(260);
  bridge.TryUploadCloudSave(true);
  EXPECT_TRUE(WaitFor([&] { return Cloud("UserSaveData") == later; }, 10)) << "the saves go up again";
}

// The last batch of the program or of a sign-out, with each of the account's files changed, looks at their
// cloud copies at once: it takes as long as its slowest look, not as all of them in turn, which would leave
// the program's end no time to send.
class CloudLastBatch : public CloudConflict {
 protected:
  static constexpr auto kSlowLook = std::chrono::milliseconds(1500);
  static constexpr std::array kFiles{"UserSaveData", "IAP", "Statistics"};

  // Changes and saves every mirrored file of the account; answers their bytes by name.
  static std::map<std::string, Bytes> ChangeEveryFile(int change) {
    UserDataManager::UserData().AddDiamond(change, CurrencyChangeSource::Cheat);
    UserDataManager::IAP().RecordPurchase(1, change);
    UserDataManager::Statistics().achievementsSaveData.statuses[1000 + change].achieved = true;
    EXPECT_TRUE(UserDataManager::SaveUserData());
    EXPECT_TRUE(UserDataManager::SaveIAP());
    EXPECT_TRUE(UserDataManager::SaveStatistics());
    std::map<std::string, Bytes> files;
    for (const char* key : kFiles) files[key] = ReadFile(FileOf(key)).value_or(Bytes{});
    return files;
  }

  static void SlowLooks() {
    Peer().QueueFault("/KVSave/GetString", {.delay = kSlowLook, .times = static_cast<int>(kFiles.size())});
  }

  // Runs the program's end, or signs out.
  static void EndWith(QVSDKPlatform& bridge, bool signOut) {
    if (!signOut) return bridge.OnGameEnd();
    links::Logout(Deref(bridge.QVSDK));
    EXPECT_FALSE(bridge.HaveLogin);
  }

  // Seconds until the cloud holds every one of `files`.
  static double SecondsUntilTheCloudHolds(const std::map<std::string, Bytes>& files) {
    const auto start = std::chrono::steady_clock::now();
    for (const auto& [key, bytes] : files)
      EXPECT_TRUE(WaitFor([&] { return Cloud(key) == bytes; }, 10)) << key;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
};

TEST_F(CloudLastBatch, TheProgramsEndAndASignOutLookAtEveryCopyAtOnce) {
  QVSDKPlatform& bridge = SignInAsGuest();
  bridge.TryUploadCloudSave(true);
  InStep();
  const double oneAfterAnother = std::chrono::duration<double>(kSlowLook).count() * kFiles.size();
  for (const bool signOut : {false, true}) {
    const std::map<std::string, Bytes> changed = ChangeEveryFile(signOut ? 2 : 1);
    SlowLooks();
    const int looks = RequestsTo("/KVSave/GetString");
    EndWith(bridge, signOut);
    EXPECT_LT(SecondsUntilTheCloudHolds(changed), oneAfterAnother * 2 / 3)
        << (signOut ? "a sign-out" : "the program's end");
    EXPECT_EQ(RequestsTo("/KVSave/GetString"), looks + static_cast<int>(kFiles.size()));
  }
}

class CloudLastBatchOverAnotherDevice : public CloudLastBatch, public testing::WithParamInterface<bool> {};

// Where another device sent some of the files since, the last batch sends none of the set over them, as any
// batch does.
TEST_P(CloudLastBatchOverAnotherDevice, SendsNoneOfTheFiles) {
  QVSDKPlatform& bridge = SignInAsGuest();
  bridge.TryUploadCloudSave(true);
  InStep();
  const std::optional<Bytes> ours = Cloud("UserSaveData");
  std::map<std::string, Bytes> theirs = ChangeEveryFile(1);
  bridge.dirtyKeys.clear();
  bridge.dirtyTime = -1;
  theirs.erase("UserSaveData");
  for (auto& [key, bytes] : theirs) AnotherDeviceSends(bridge, key, bytes);
  ChangeEveryFile(2);
  SlowLooks();
  EndWith(bridge, GetParam());
  WaitFor([] { return false; }, 2 * std::chrono::duration<double>(kSlowLook).count());
  EXPECT_EQ(Cloud("UserSaveData"), ours);
  for (const auto& [key, bytes] : theirs) EXPECT_EQ(Cloud(key), bytes) << key;
}
INSTANTIATE_TEST_SUITE_P(Ends, CloudLastBatchOverAnotherDevice, testing::Bool(),
                         [](const auto& info) { return info.param ? "AtASignOut" : "AtTheProgramsEnd"; });

// A data folder from before the marks of the synced copies: copies found alike count as synced, so that a
// device's own later save then goes up without a question; where the copies already differ and the cloud's
// names no writer (a version before the writers sent it), nothing tells whose it is, and the start asks,
// once.
TEST_F(CloudConflict, AFolderWithoutTheMarksLoadsAndAsksOnlyWhereTheCopiesDiffer) {
  QVSDKPlatform& bridge = SignInAsGuest();
  SaveWithDiamonds(100);
  bridge.TryUploadCloudSave(true);
  InStep();
  ASSERT_TRUE(WaitFor([] { return std::filesystem::exists(Marks()); }));
  ASSERT_TRUE(std::filesystem::remove(Marks()));
  Task<bool> loading = LoadAgain(bridge);
  EXPECT_FALSE(AsksAt(loading)) << "the copies are alike";
  EXPECT_EQ(UserDataManager::UserData().m_diamond, 100);
  EXPECT_TRUE(std::filesystem::exists(Marks()));
  const Bytes later = UnsentSaveWithDiamonds(bridge, 140);
  loading = LoadAgain(bridge);
  EXPECT_FALSE(AsksAt(loading)) << "only this device changed";
  EXPECT_TRUE(WaitFor([&] { return Cloud("UserSaveData") == later; }, 10));

  // Differing copies and no marks; marks that cannot be read, or not as marks, are none.
  const std::vector<std::optional<std::string_view>> marks = {
      std::nullopt, "{\"files\": [", R"({"files": {"UserSaveData": {"synced": 5, "sent": "x"}, "IAP": 1}})"};
  for (size_t i = 0; i < marks.size(); ++i) {
    SCOPED_TRACE(marks[i].value_or("no marks"));
    InStep();
    Bytes unnamed = Cloud("UserSaveData").value();
    const Task<> put = SendAsAnotherDevice(Deref(bridge.QVSDK), "UserSaveData", unnamed, /*writer=*/"");
    ASSERT_TRUE(WaitFor([&] { return !put.IsPending(); }));
    const int diamonds = 160 + static_cast<int>(i);
    const Bytes unsent = UnsentSaveWithDiamonds(bridge, diamonds);
    if (marks[i])
      ASSERT_FALSE(WriteFileAtomically(Marks(), *marks[i]));
    else
      ASSERT_TRUE(std::filesystem::remove(Marks()));
    loading = LoadAgain(bridge);
    ASSERT_TRUE(AsksAt(loading));
    Asking()->Pop();
    ASSERT_TRUE(Await(std::move(loading)));
    EXPECT_EQ(UserDataManager::UserData().m_diamond, diamonds);
    EXPECT_TRUE(WaitFor([&] { return Cloud("UserSaveData") == unsent; }, 10));
    loading = LoadAgain(bridge);
    EXPECT_FALSE(AsksAt(loading)) << "asked once";
  }
}

// Another device played on and sent its progress and its first statistics, which this device never had. The
// cards show each set as it is: this device's time and figures beside the other's, never a file of the
// other's taken into this one's before the choice; the set chosen comes whole.
TEST_F(CloudConflict, EachCardShowsItsOwnSetWhereTheDeviceLacksAFileOfTheOther) {
  QVSDKPlatform& bridge = SignInAsGuest();
  SaveWithDiamonds(100);
  bridge.TryUploadCloudSave(true);
  InStep();
  const Bytes older = UnsentSaveWithDiamonds(bridge, 100);  // saved here since, and never sent
  Bytes newer = UnsentSaveWithDiamonds(bridge, 250);
  ASSERT_TRUE(UserDataManager::SaveStatistics());
  Bytes counted = ReadFile(FileOf("Statistics")).value_or(Bytes{});
  bridge.dirtyKeys.clear();
  bridge.dirtyTime = -1;
  AnotherDeviceSends(bridge, "Statistics", counted);
  AnotherDevicePlayedOn(bridge, "UserSaveData", older, newer);
  ASSERT_TRUE(std::filesystem::remove(FileOf("Statistics")));

  Task<bool> loading = LoadAgain(bridge);
  ASSERT_TRUE(AsksAt(loading));
  const auto& slots = Asking()->Elements();
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[0].status->diamondAmount, 100);
  EXPECT_EQ(slots[1].status->diamondAmount, 250);
  EXPECT_LT(slots[0].status->saveTime, slots[1].status->saveTime)
      << "this device's card has the other's time";
  EXPECT_FALSE(ReadFile(FileOf("Statistics"))) << "a file of the other set was taken into this one";
  ChooseAndAgree(1);
  ASSERT_TRUE(Await(std::move(loading)));
  EXPECT_EQ(UserDataManager::UserData().m_diamond, 250);
  EXPECT_EQ(ReadFile(FileOf("Statistics")), counted);
  EXPECT_EQ(ReadFile(FileOf("UserSaveData")), newer);
}

// Without a display nobody can be asked, and nothing is settled: the device's set is played, and the other
// device's copy stays in the cloud, also once this device saves again.
class CloudConflictUnasked : public CloudConflict {
 protected:
  void Configure(ApplicationConfig& config) override { OnlineShop::Configure(config); }
};

TEST_F(CloudConflictUnasked, TheDevicesSetIsPlayedAndTheOtherDevicesCopyStays) {
  ASSERT_TRUE(Application::IsHeadless());
  QVSDKPlatform& bridge = SignInAsGuest();
  SaveWithDiamonds(100);
  bridge.TryUploadCloudSave(true);
  InStep();
  Bytes theirs = UnsentSaveWithDiamonds(bridge, 250);
  UnsentSaveWithDiamonds(bridge, 120);
  AnotherDeviceSends(bridge, "UserSaveData", theirs);
  Task<bool> loading = LoadAgain(bridge);
  EXPECT_FALSE(AsksAt(loading));
  EXPECT_EQ(UserDataManager::UserData().m_diamond, 120);
  SaveWithDiamonds(130);
  WaitFor([] { return false; }, QVSDKPlatform::UploadDelay + 3);
  EXPECT_EQ(Cloud("UserSaveData"), theirs);
}

// Saves that the cloud refuses on every try are told to the player, in their language, once a few tries have
// failed in a row: once for the whole run of refusals, however many files and tries it holds. The log says
// so too, for a game without a window.
class CloudRefusing : public CloudConflict {};

TEST_F(CloudRefusing, SavesRefusedOnEveryTryAreToldOnceInThePlayersLanguage) {
  QVSDKPlatform& bridge = SignInAsGuest();
  MultiLanguage::Instance()->SetLanguage(Language::Sc());
  const std::string told = MLString(MLKey::ui_message_cloudSaveNotReached).Value();
  ASSERT_FALSE(told.starts_with("Your saves")) << "the player's language, not the game's first";
  int shown = 0;
  bool showing = false;
  const auto watch = [&] {
    const Label* toast = UIIndex::Instance()->infoText.Get();
    const bool now = toast && toast->Object().IsActive() && toast->Text() == told;
    shown += now && !showing;
    showing = now;
  };
  AllowError("");  // each refusal is logged on its way
  Peer().QueueFault("/KVSave/SetString", {.status = 500, .times = 1000});
  for (const int diamonds : {11, 12}) {
    UserDataManager::UserData().AddDiamond(diamonds, CurrencyChangeSource::Cheat);
    ASSERT_TRUE(UserDataManager::SaveUserData());
    ASSERT_TRUE(UserDataManager::SaveStatistics());
  }
  bridge.TryUploadCloudSave(true);
  // Bounds, not times: the tries wait for each other, which a loaded machine stretched past thirty seconds.
  ASSERT_TRUE(WaitFor([&] { return watch(), bridge.uploadFailuresInARow >= 2; }, 90));
  EXPECT_EQ(shown, 0) << "told before the tries had all failed";
  ASSERT_TRUE(WaitFor([&] { return watch(), shown > 0; }, 90)) << "never told";
  WaitFor([&] { return watch(), false; }, 2 * QVSDKPlatform::UploadRetryLimit);
  EXPECT_GE(bridge.uploadFailuresInARow, QVSDKPlatform::UploadFailuresTold + 1);
  EXPECT_EQ(shown, 1) << "told once for the run of refusals";

  Peer().ClearFaults();
  const std::optional<Bytes> local = ReadFile(FileOf("UserSaveData"));
  // Its answer reaches the game a frame after the peer took the copy.
  EXPECT_TRUE(WaitFor([&] { return Cloud("UserSaveData") == local && bridge.uploadFailuresInARow == 0; },
                      2 * QVSDKPlatform::UploadRetryLimit));
  MultiLanguage::Instance()->SetLanguage(Language::En());
}

// The progress file here damaged, with a sound copy in the cloud: the damaged file holds nothing to play, so
// nothing is asked. The start plays the cloud's copy, keeps the damaged bytes beside it, and never sends a
// fresh progress up over the cloud's copy; in a window the player reads what was restored.
class DamagedProgress : public CloudConflict {
 protected:
  // The cloud and the device hold a progress of level 3, 167 diamonds and a rune; then the device's is
  // damaged.
  static std::pair<Bytes, Bytes> SoundInTheCloudDamagedHere(QVSDKPlatform& bridge) {
    SaveData& save = UserDataManager::UserData();
    save.m_playerLevel = 3;
    save.AddRune(DataManager::Instance().GenRandomRune(3, false, 0));
    const Bytes sound = SaveWithDiamonds(167);
    bridge.TryUploadCloudSave(true);
    InStep();
    Bytes damaged = sound;
    damaged[damaged.size() / 2] ^= 0x5a;
    EXPECT_FALSE(WriteFileAtomically(FileOf("UserSaveData"), damaged));
    return {sound, damaged};
  }

  static void ExpectTheCloudsProgressAndTheDamagedKept(const Bytes& sound, const Bytes& damaged) {
    ExpectTheCloudsProgressAndTheDamagedKept(sound, std::vector<Bytes>{damaged});
  }
  static void ExpectTheCloudsProgressAndTheDamagedKept(const Bytes& sound, std::vector<Bytes> damaged) {
    EXPECT_EQ(UserDataManager::UserData().m_diamond, 167);
    EXPECT_EQ(UserDataManager::UserData().m_playerLevel, 3);
    EXPECT_EQ(UserDataManager::UserData().runes.size(), 1u);
    EXPECT_EQ(ReadFile(FileOf("UserSaveData")), sound);
    std::vector<Bytes> kept;
    for (const auto& entry : std::filesystem::directory_iterator(FileOf("UserSaveData").parent_path()))
      if (entry.path().filename().string().starts_with("UserSaveData_backup_"))
        kept.push_back(ReadFile(entry.path()).value_or(Bytes{}));
    EXPECT_THAT(kept, testing::UnorderedElementsAreArray(damaged)) << "the damaged bytes are kept beside";
    WaitFor([] { return false; }, QVSDKPlatform::UploadDelay + 3);
    EXPECT_EQ(Cloud("UserSaveData"), sound) << "the cloud's copy is left as it was";
  }
};

class DamagedProgressUnasked : public DamagedProgress {
 protected:
  void Configure(ApplicationConfig& config) override { OnlineShop::Configure(config); }
};

TEST_F(DamagedProgressUnasked, TheCloudsSoundCopyIsPlayedAndTheDamagedOneKept) {
  ASSERT_TRUE(Application::IsHeadless());
  QVSDKPlatform& bridge = SignInAsGuest();
  const auto [sound, damaged] = SoundInTheCloudDamagedHere(bridge);
  Task<bool> loading = LoadAgain(bridge);
  EXPECT_FALSE(AsksAt(loading));
  ExpectTheCloudsProgressAndTheDamagedKept(sound, damaged);
}

TEST_F(DamagedProgress, InAWindowThePlayerReadsWhatWasRestoredInTheirLanguage) {
  QVSDKPlatform& bridge = SignInAsGuest();
  const auto [sound, damaged] = SoundInTheCloudDamagedHere(bridge);
  const auto dialog = [] { return UIController::Instance()->GetOpeningPanel<PanelConfirmCmdOnly>(); };
  std::vector<Bytes> kept;
  for (const Language* language : {Language::En(), Language::Sc()}) {
    SCOPED_TRACE(language->shortKey);
    MultiLanguage::Instance()->SetLanguage(language);
    ASSERT_FALSE(WriteFileAtomically(FileOf("UserSaveData"), damaged));
    Task<bool> loading = LoadAgain(bridge);
    ASSERT_TRUE(WaitFor([&] { return dialog() && dialog()->IsShowing(); }));
    EXPECT_FALSE(Asking()) << "there is nothing to choose between";
    const std::string text = dialog()->textRich->Text();
    const std::string notice = MLString(MLKey::ui_message_saveRestoredFromCloud).Value();
    EXPECT_THAT(text, testing::HasSubstr(notice.substr(0, notice.find('{'))));
    EXPECT_THAT(text, testing::HasSubstr(MLString("#ui/message/save file/UserSaveData").Value()));
    EXPECT_THAT(text, testing::Not(testing::HasSubstr(MLString("#ui/message/save file/IAP").Value())))
        << "only what was damaged is named";
    Step(30);
    const Path folder = BuildDir() / "pictures" / "cloud restore";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(
        Graphics::Screenshot().SavePng((folder / ("restored_" + language->shortKey + ".png")).string()));
    dialog()->Close(true);
    ASSERT_TRUE(Await(std::move(loading)));
    kept.push_back(damaged);
    ExpectTheCloudsProgressAndTheDamagedKept(sound, kept);
  }
  MultiLanguage::Instance()->SetLanguage(Language::En());
}

// Two sets that differ in the wallet alone still tell themselves apart by the time its file was written, but
// neither shows star diamonds or heroes as its own: the service keeps them, and whichever copy is chosen the
// next status from the service stands.
TEST_F(CloudConflict, SetsThatDifferInTheWalletAloneShowNothingThatTheServiceKeeps) {
  QVSDKPlatform& bridge = SignInAsGuest();
  ASSERT_TRUE(UserDataManager::SaveUserData());
  IapUserData& wallet = UserDataManager::IAP();
  wallet.SetPremiumDiamond(30, CurrencyChangeSource::Cheat);
  ASSERT_TRUE(UserDataManager::SaveIAP());
  const Bytes synced = ReadFile(FileOf("IAP")).value_or(Bytes{});
  bridge.TryUploadCloudSave(true);
  ASSERT_TRUE(WaitFor([&] { return Cloud("IAP") == synced; }, 10));
  WaitFor([] { return false; }, 0.05);
  // This device saved its wallet since, and that save did not go up.
  ASSERT_TRUE(UserDataManager::SaveIAP());
  bridge.dirtyKeys.clear();
  const Bytes older = ReadFile(FileOf("IAP")).value_or(Bytes{});
  WaitFor([] { return false; }, 0.05);
  wallet.SetPremiumDiamond(530, CurrencyChangeSource::Cheat);
  wallet.SetCharUnlock(3, true);
  ASSERT_TRUE(UserDataManager::SaveIAP());
  bridge.dirtyKeys.clear();
  Bytes newer = ReadFile(FileOf("IAP")).value_or(Bytes{});
  AnotherDevicePlayedOn(bridge, "IAP", older, newer);
  SeedPlayer({{"premiumDiamonds", 135}});

  Task<bool> loading = LoadAgain(bridge);
  ASSERT_TRUE(WaitFor([] { return Asking() != nullptr; }));
  const auto& slots = Asking()->Elements();
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_GT(slots[1].status->saveTime, slots[0].status->saveTime) << "the wallet was written later";
  for (const PanelStorageSelect::Element& slot : slots) {
    for (const auto& [label, value] : slot.ui->Lines()) {
      EXPECT_THAT(label, testing::Not(testing::AnyOf(testing::HasSubstr("Star diamonds"),
                                                     testing::HasSubstr("Heroes"))));
    }
    EXPECT_THAT(slot.confirmMessage,
                testing::Optional(testing::HasSubstr("Star diamonds and heroes are kept by the service")));
  }
  ChooseAndAgree(1);
  ASSERT_TRUE(Await(std::move(loading)));
  ASSERT_TRUE(Await(bridge.SyncPlayerStatus()));
  EXPECT_EQ(UserDataManager::IAP().m_premiumDiamond, 135) << "the service's balance, not the copy's";
}

// Runes bought on another device live in the save that went up from there: choosing this device's older copy
// says, before it replaces the cloud's, what goes with it; No leaves the question open, and nothing is
// replaced unless the player agrees.
TEST_F(CloudConflict, ChoosingTheCopyWithFewerRunesSaysWhatIsLostFirst) {
  QVSDKPlatform& bridge = SignInAsGuest();
  for (const Language* language : {Language::Sc(), Language::En()}) {
    MultiLanguage::Instance()->SetLanguage(language);
    Step(5);
    SaveData& save = UserDataManager::UserData();
    save.runes.clear();
    const Bytes synced = SaveWithDiamonds(200);
    bridge.TryUploadCloudSave(true);
    ASSERT_TRUE(WaitFor([&] { return Cloud("UserSaveData") == synced; }, 10));
    const Bytes older = UnsentSaveWithDiamonds(bridge, 200);  // this device saved since, too
    for (int i = 0; i < 4; ++i) save.AddRune(std::make_shared<RuneData>(static_cast<RuneType>(1), 1, 0));
    Bytes newer = UnsentSaveWithDiamonds(bridge, 150);
    AnotherDevicePlayedOn(bridge, "UserSaveData", older, newer);

    Task<bool> loading = LoadAgain(bridge);
    ASSERT_TRUE(WaitFor([] { return Asking() != nullptr && Asking()->IsShowing(); }));
    Step(5);
    const auto& slots = Asking()->Elements();
    ASSERT_EQ(slots.size(), 2u);
    ASSERT_EQ(slots[0].category, StorageCategory::Main);
    const bool english = language == Language::En();
    EXPECT_THAT(slots[0].confirmMessage,
                testing::Optional(testing::AllOf(
                    testing::HasSubstr(english ? "The cloud's copy is replaced by it" : "云端存档将被它覆盖"),
                    testing::HasSubstr(english ? "Runes: 4 → 0" : "符文：4 → 0"))));
    EXPECT_THAT(slots[1].confirmMessage,
                testing::Optional(testing::HasSubstr(english ? "Diamonds: 200 → 150" : "钻石：200 → 150")))
        << "the cloud's copy spent diamonds";
    EXPECT_THAT(*slots[1].confirmMessage, testing::Not(testing::HasSubstr(english ? "Runes" : "符文")));
    Asking()->Choose(0);
    ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Confirm; }));
    Step(5);
    Tap(KeyCode::Escape);  // Cancel answers No
    ASSERT_TRUE(WaitFor([] { return Top() == PanelType::StorageSelect; }));
    Step(5);
    EXPECT_TRUE(loading.IsPending()) << "No settles nothing";
    EXPECT_EQ(Cloud("UserSaveData"), newer);
    if (english) {
      ChooseAndAgree(1);
      ASSERT_TRUE(Await(std::move(loading)));
      EXPECT_EQ(UserDataManager::UserData().runes.size(), 4u) << "the runes stayed with the copy chosen";
    } else {
      ChooseAndAgree(0);  // agreed, this device's copy goes up over the cloud's
      ASSERT_TRUE(Await(std::move(loading)));
      EXPECT_TRUE(UserDataManager::UserData().runes.empty());
      ASSERT_TRUE(WaitFor([&] { return Cloud("UserSaveData") == older; }, 10));
    }
  }
}

// The peer sells the game's own table: its prices, its stock, never a balance below zero, and a purchase
// whose answer was lost is charged and granted once.
TEST_F(OnlineShop, ThePeerSellsTheGamesTableAtItsPricesAndStock) {
  QVSDKPlatform& bridge = SignInAsGuest();
  ASSERT_FALSE(PlayerId().empty());
  service_peer::SeedShopTable(Peer(), Application::Config().contentDir / "L_Pre/Excel/IAPs.json");
  SeedPlayer({{"premiumDiamonds", 460}, {"characterShards", {{"3", 60}, {"4", 40}}}});
  ASSERT_TRUE(Await(bridge.SyncPlayerStatus()));
  IapUserData& wallet = UserDataManager::IAP();
  ASSERT_FALSE(wallet.CheckIsCharUnlock(3)) << "online, a hero free only offline is bought";

  // Wren for her shards alone, Morrow for half his shards and half his star diamond price.
  auto bought = Await(bridge.TryPurchaseIapItemAsync(&Row(1003), 1));
  ASSERT_TRUE(bought.IsOk()) << bought.Error()->DebugMessage();
  EXPECT_TRUE(wallet.CheckIsCharUnlock(3));
  EXPECT_EQ(wallet.GetCharacterShards(3), 0);
  bought = Await(bridge.TryPurchaseIapItemAsync(&Row(1004), 1));
  ASSERT_TRUE(bought.IsOk()) << bought.Error()->DebugMessage();
  EXPECT_EQ(wallet.m_premiumDiamond, 460 - 200);
  EXPECT_EQ(Player()["premiumDiamonds"], 460 - 200);
  EXPECT_TRUE(wallet.CheckIsCharUnlock(4));

  // Sold out: the table stocks one of each hero, whatever the device believes.
  wallet.purchasedCounts.erase(1004);
  bought = Await(bridge.TryPurchaseIapItemAsync(&Row(1004), 1));
  ASSERT_FALSE(bought.IsOk());
  EXPECT_EQ(bought.Error()->Err, VerifyErrorCode::IAP_PurchaseDuplicated);
  EXPECT_EQ(Player()["premiumDiamonds"], 460 - 200);

  // Diamonds in an amount at one star diamond each; too many is refused and spends nothing.
  const int diamonds = UserDataManager::UserData().m_diamond;
  bought = Await(bridge.TryPurchaseIapItemAsync(&Row(2001), 250));
  ASSERT_TRUE(bought.IsOk()) << bought.Error()->DebugMessage();
  EXPECT_EQ(UserDataManager::UserData().m_diamond, diamonds + 250);
  EXPECT_EQ(wallet.m_premiumDiamond, 10);
  bought = Await(bridge.TryPurchaseIapItemAsync(&Row(2001), 11));
  ASSERT_FALSE(bought.IsOk());
  EXPECT_EQ(bought.Error()->Err, VerifyErrorCode::IAP_InsufficientPremiumDiamond);
  EXPECT_EQ(Player()["premiumDiamonds"], 10);
  EXPECT_EQ(UserDataManager::UserData().m_diamond, diamonds + 250);

  // Three rune draws for star diamonds: the runes are the game's, the price the server's; an answer cut
  // after the charge fails, and bought again it is the same purchase, charged once.
  SeedPlayer({{"premiumDiamonds", 250}});
  ASSERT_TRUE(Await(bridge.SyncPlayerStatus()));
  const size_t runes = UserDataManager::UserData().runes.size();
  Peer().QueueFault("/GameSave/PurchaseIapItem", {.cutAfterBytes = 8, .times = 1});
  bought = Await(bridge.TryPurchaseIapItemAsync(&Row(3002), 1));
  ASSERT_FALSE(bought.IsOk());
  EXPECT_EQ(UserDataManager::UserData().runes.size(), runes);
  bought = Await(bridge.TryPurchaseIapItemAsync(&Row(3002), 1));
  ASSERT_TRUE(bought.IsOk()) << bought.Error()->DebugMessage();
  EXPECT_EQ(bought.Data()->gainItems.size(), 3u);
  EXPECT_EQ(UserDataManager::UserData().runes.size(), runes + 3);
  EXPECT_EQ(Player()["premiumDiamonds"], 150);
  EXPECT_EQ(wallet.m_premiumDiamond, 150);
}

// Online, where the shop sells the other heroes, a new player still starts with a pair: past the tutorial's
// question, the choice of two heroes has two to choose, and the run starts with both.
TEST_F(OnlineShop, ANewPlayerOnlineChoosesTwoHeroesForTheFirstRun) {
  SignInAsGuest();
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Start || Top() == PanelType::FirstControlSettings; }));
  if (Top() == PanelType::FirstControlSettings) Tap(KeyCode::R);
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Start; }));
  const IapUserData& wallet = UserDataManager::IAP();
  EXPECT_TRUE(wallet.CheckIsCharUnlock(1) && wallet.CheckIsCharUnlock(2)) << "Halden and Vessa are free";
  EXPECT_FALSE(wallet.CheckIsCharUnlock(3) || wallet.CheckIsCharUnlock(4)) << "Wren and Morrow are earned";
  Step(60);

  Tap(KeyCode::Return);
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Confirm; })) << "a new player is offered the tutorial";
  Tap(KeyCode::R);
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::CharSelectPages; }));
  Step(60);
  for (const KeyCode key : {KeyCode::Return, KeyCode::RightArrow, KeyCode::Return}) {
    Tap(key);
    Step(20);
  }
  Tap(KeyCode::Return);
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::SelectDifficulty; })) << "the pair is complete";
  Step(30);
  Tap(KeyCode::Return);
  ASSERT_TRUE(WaitFor([] { return GameController::IsInGamePhase(); }, 60));
  std::vector<int> heroes;
  for (const Ref<PlayerEntity>& player : GameController::MyPlayers())
    heroes.push_back(player->GetCharacterId());
  EXPECT_THAT(heroes, testing::UnorderedElementsAre(1, 2));
}

// The shop as a player meets it: its dots count what can be bought, a hero bought through the detail panel
// becomes owned and shown as an award, a purchase short of star diamonds leads to their tab, and diamonds
// are bought in an amount.
// A hero bought meanwhile on another device: Buy on her page is refused, her card greys its Buy, and the
// page's hints no longer offer one, nor does Enter buy.
TEST_F(OnlineShop, AHeroOwnedMeanwhileLeavesHerPageWithoutABuyHint) {
  QVSDKPlatform& bridge = SignInAsGuest();
  service_peer::SeedShopTable(Peer(), Application::Config().contentDir / "L_Pre/Excel/IAPs.json");
  SeedPlayer({{"characterShards", {{"3", 60}}}});
  ASSERT_TRUE(Await(bridge.SyncPlayerStatus()));
  PanelIAPPage* heroes = OpenHeroTab();
  ASSERT_TRUE(heroes);
  heroes->OnClickItem(TileOf(*heroes, 1003));
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::IAPDetail; }));
  const auto& detail = Deref(UIController::Instance()->GetOpeningPanel<PanelIapDetail>(PanelType::IAPDetail));
  const std::string buy = MLString(MLKey::ui_iap_buy).Value();
  EXPECT_THAT(ShownHints(), testing::Contains(buy));

  SeedPlayer({{"characterShards", {{"3", 60}}}, {"unlockedCharacters", {3}}});
  AllowError("IAP_PurchaseDuplicated");
  Tap(KeyCode::Return);
  ASSERT_TRUE(WaitFor([&] {
    if (Asking()) Tap(KeyCode::Return);
    return Top() == PanelType::IAPDetail && !detail.iapItem->IsInteractable();
  })) << "refused, and the card greyed";
  Step(3);
  EXPECT_THAT(ShownHints(), testing::Not(testing::Contains(buy)));
  EXPECT_THAT(ShownHints(), testing::Contains(MLString::Return.Value()));
  Tap(KeyCode::Return);
  EXPECT_EQ(Top(), PanelType::IAPDetail) << "nothing is asked";
  EXPECT_TRUE(UserDataManager::IAP().CheckIsCharUnlock(3));
}

TEST_F(OnlineShop, TheShopsPanelsBuyWhatThePlayerCanPayAndLeadToTheCurrencyTabs) {
  QVSDKPlatform& bridge = SignInAsGuest();
  service_peer::SeedShopTable(Peer(), Application::Config().contentDir / "L_Pre/Excel/IAPs.json");
  SeedPlayer({{"premiumDiamonds", 0}, {"characterShards", {{"3", 60}, {"4", 40}}}});
  ASSERT_TRUE(Await(bridge.SyncPlayerStatus()));
  using Target = MenuTarget;
  EXPECT_EQ(NoticeHelper::GetNotice(Target::ShopCharacter, 3), 1) << "Wren's shards pay for her";
  EXPECT_EQ(NoticeHelper::GetNotice(Target::ShopCharacter, 4), 0) << "Morrow's rest wants star diamonds";
  EXPECT_EQ(NoticeHelper::GetNotice(Target::ShopCharacter, 1), 0) << "Halden is every player's";
  EXPECT_EQ(NoticeHelper::GetNotice(Target::ShopCharacter, 2), 0) << "and so is Vessa";
  EXPECT_EQ(NoticeHelper::GetNotice(Target::ShopCharacter), 1);
  // The shop's entry adds the free views of its rewarded ad, which play online, to the heroes' count.
  const int adViews = NoticeHelper::GetNotice(Target::ShopAd);
  EXPECT_EQ(adViews, AdHelper::GetAdRemainCount(AdScene::IAPShop));
  EXPECT_GT(adViews, 0);
  EXPECT_EQ(NoticeHelper::GetNotice(Target::ShopPDiamond), adViews);
  EXPECT_EQ(NoticeHelper::GetNotice(Target::Shop), 1 + adViews);
  EXPECT_EQ(NoticeHelper::GetNotice(Target::Gallery), 0);

  PanelIAPNew* shop = PanelIAPNew::Open(IapItemType::Character);
  ASSERT_TRUE(shop);
  ASSERT_TRUE(WaitFor([] { return dynamic_cast<PanelIAPPage*>(UIController::Instance()->CurrentPanel()); }));
  auto* heroes = dynamic_cast<PanelIAPPage*>(shop->GetOpeningPage());
  ASSERT_TRUE(heroes);
  std::vector<int> ids;
  for (const Ref<IapItem>& tile : heroes->Tiles()) ids.push_back(tile->Data()->id);
  EXPECT_EQ(ids, (std::vector<int>{1004, 1003})) << "the higher sort order first; Vessa is no longer sold";
  const auto tileOf = [&](int id) -> IapItem& {
    for (const Ref<IapItem>& tile : heroes->Tiles())
      if (tile->Data()->id == id) return *tile;
    throw std::runtime_error("no tile");
  };
  EXPECT_EQ(tileOf(1003).textPrice->Text(), MLString(MLKey::ui_iap_freeToGet).Value());
  EXPECT_TRUE(shop->NoticeElements().front()->noticeObject->ActiveSelf()) << "the heroes' tab has a dot";
  const auto caption = [](const IapItem& tile) {
    return Deref(tile.purchaseButton->GetComponentInChildren<Label>()).Text();
  };
  for (const Ref<IapItem>& tile : heroes->Tiles())
    EXPECT_EQ(caption(*tile), "Details") << "a hero in the list opens the hero's page, and says so";

  // Wren through her detail: buying her shows her in the award panel, and the detail closes on an owned
  // tile once the award is confirmed.
  heroes->OnClickItem(&tileOf(1003));
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::IAPDetail; }));
  auto& detail = Deref(UIController::Instance()->GetOpeningPanel<PanelIapDetail>(PanelType::IAPDetail));
  EXPECT_EQ(detail.CharacterId(), 3);
  EXPECT_EQ(detail.characterDescThings->SkillButtons().size(), 5u)
      << "three skills, an ultimate and a special";
  EXPECT_EQ(caption(Deref(detail.iapItem.Get())), "Buy") << "the page's own card buys";
  Tap(KeyCode::Return);
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::GetAwardConfirm; }));
  const auto* award =
      UIController::Instance()->GetOpeningPanel<PanelLevelUpConfirm>(PanelType::GetAwardConfirm);
  ASSERT_TRUE(award && award->Award());
  EXPECT_EQ(award->Award()->type, GamePropertyType::Character);
  EXPECT_EQ(award->Award()->intValue, 3);
  const Sprite* wren = ResourceManager::GetSprite(
      ResType::UI, "CharSelectPortraitImage/" + Deref(DataManager::Instance().GetCharacterData(3)).file);
  ASSERT_TRUE(wren);
  EXPECT_EQ(award->awardCard->icon->sprite.Get(), wren) << "the card shows the hero bought";
  EXPECT_TRUE(UserDataManager::IAP().CheckIsCharUnlock(3)) << "granted before it is shown";
  Tap(KeyCode::Return);
  ASSERT_TRUE(WaitFor([] { return !UIController::Instance()->GetOpeningPanel(PanelType::IAPDetail); }));
  EXPECT_EQ(tileOf(1003).textPrice->Text(), MLString(MLKey::ui_iap_owned).Value());
  EXPECT_FALSE(tileOf(1003).IsInteractable());
  // Sold out as any other row: its sold-out parts show, and its button is switched off.
  for (const Ref<SceneObject>& mask : tileOf(1003).soldOutObjs) EXPECT_TRUE(mask->ActiveSelf());
  for (const Ref<SceneObject>& part : tileOf(1003).soldOutHideObjs) EXPECT_FALSE(part->ActiveSelf());
  EXPECT_TRUE(Deref(tileOf(1003).buttonStatuses.Get()).Object().ActiveSelf());
  EXPECT_FALSE(Deref(tileOf(1003).purchaseButton.Get()).interactable);
  EXPECT_TRUE(Deref(tileOf(1004).purchaseButton.Get()).interactable) << "a hero still on sale";
  EXPECT_FALSE(shop->NoticeElements().front()->noticeObject->ActiveSelf());

  // Morrow wants star diamonds that the player lacks, which the service judges: the refusal's question
  // leads to the star diamond tab.
  heroes->OnClickItem(&tileOf(1004));
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::IAPDetail; }));
  Tap(KeyCode::Return);
  ASSERT_TRUE(WaitFor([] {
    const auto* asked = UIController::Instance()->GetOpeningPanel<PanelConfirmCmdOnly>();
    return Top() == PanelType::Confirm && asked &&
           asked->textRich->Text() == MLString(MLKey::ui_iap_message_notEnoughPremiumDiamond).Value();
  }));
  Tap(KeyCode::Return);
  ASSERT_TRUE(WaitFor([&] {
    return shop->GetOpeningPage() && shop->GetOpeningPage()->Name() == "IAP Page premium diamond";
  }));
  EXPECT_FALSE(UserDataManager::IAP().CheckIsCharUnlock(4));
  EXPECT_EQ(UserDataManager::IAP().GetCharacterShards(4), 40);
  EXPECT_EQ(Player()["premiumDiamonds"], 0);

  // Diamonds in the amount the selector holds, at one star diamond each, shown as one award.
  SeedPlayer({{"premiumDiamonds", 130}});
  ASSERT_TRUE(Await(bridge.SyncPlayerStatus()));
  PanelIAPNew::JumpToPage("diamond");
  ASSERT_TRUE(WaitFor([&] { return dynamic_cast<PanelIAPDiamondPage*>(shop->GetOpeningPage()); }));
  auto& diamonds = *dynamic_cast<PanelIAPDiamondPage*>(shop->GetOpeningPage());
  EXPECT_EQ(diamonds.countController->Amount(), diamonds.defaultAmount);
  ASSERT_TRUE(diamonds.countController->Affordable());
  const int before = UserDataManager::UserData().m_diamond;
  diamonds.OnClickItem();
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::GetAwardConfirm; }));
  award = UIController::Instance()->GetOpeningPanel<PanelLevelUpConfirm>(PanelType::GetAwardConfirm);
  ASSERT_TRUE(award && award->Award());
  EXPECT_EQ(award->Award()->type, GamePropertyType::Diamond);
  EXPECT_EQ(award->Award()->intValue, diamonds.defaultAmount);
  Tap(KeyCode::Return);
  ASSERT_TRUE(WaitFor([] { return Top() != PanelType::GetAwardConfirm; }));
  EXPECT_EQ(UserDataManager::UserData().m_diamond, before + diamonds.defaultAmount);
  EXPECT_EQ(UserDataManager::IAP().m_premiumDiamond, 130 - diamonds.defaultAmount);
  EXPECT_FALSE(diamonds.countController->Affordable()) << "the price is judged again after the purchase";
}

class WalletSync : public engine::EngineTest {};

// A status that leaves a part out leaves that part of the wallet as it was; an empty part clears it.
TEST_F(WalletSync, APartLeftOutStaysAsItWas) {
  IapUserData& wallet = UserDataManager::IAP();
  wallet.characterShards = {{2, 5}};
  wallet.unlockedCharacters = {3};
  sdk::duskmere::PlayerSaveStatusResult status;
  status.PremiumDiamondAmount = 7;
  QVSDKPlatform::ApplyPlayerSaveStatus(&status);
  EXPECT_EQ(wallet.m_premiumDiamond, 7);
  EXPECT_EQ(wallet.GetCharacterShards(2), 5);
  EXPECT_TRUE(wallet.unlockedCharacters.contains(3));
  status.CharacterShards.emplace();
  status.UnlockedCharacters.emplace();
  QVSDKPlatform::ApplyPlayerSaveStatus(&status);
  EXPECT_EQ(wallet.GetCharacterShards(2), 0);
  EXPECT_TRUE(wallet.unlockedCharacters.empty());
}

}  // namespace
}  // namespace game
