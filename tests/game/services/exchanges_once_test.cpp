// Each exchange that moves a player's belongings meets, on its way to the peer, an answer delayed past the
// client's patience, one cut after a few bytes, a dropped connection, a 500, a garbage body, or a game killed
// while the answer stalls; a normal start follows. Whatever the first start made of it, after the second the
// peer's books and the player's wallet, runes, heroes and mails agree with exactly one delivery, and nothing
// is left outstanding.
//
// The killed game is the program itself, started headless on the test's data folder as a player starts it:
// the exchange goes out from the start-up, the bot's run or the bot's press at the title, and once the peer
// has booked it and stalls its answer, the game gets SIGKILL.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/crypto.h"
#include "engine/host/desktop_host.h"
#include "engine/platform/devices.h"
#include "engine/scene/scenes.h"
#include "engine/ui/graphics/label.h"
#include "game/data/data_manager.h"
#include "game/data/rows/account_rows.h"
#include "game/devtools/tests/game_test_arguments.h"
#include "game/flow/game.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/types/language.h"
#include "game/foundation/types/ml_string.h"
#include "game/foundation/ui_index.h"
#include "game/services/bridge/exchange_journal.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/online_game.h"
#include "game/services/rewards/service_items.h"
#include "game/services/save_copies.h"
#include "game/services/screens/panel_ad.h"
#include "game/services/screens/panel_storage_select.h"
#include "game/storage/records/iap_user_data.h"
#include "game/storage/records/save_data.h"
#include "game/storage/storage_file.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/panels/dialogs.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/panels/ui_panel.h"
#include "generated/ml_key.h"
#include "sdk/service_fixture.h"
#include "service_peer/peer.h"
#include "service_peer/store.h"
#include "support/on_display.h"

namespace game {
namespace {

using Json = nlohmann::json;
using std::chrono::milliseconds;

ENGINE_ENUM(Exchange, RunEnd, GrantClaim, MailClaim, GiftCode, Purchase, AdAward, WalletSync);
// A second press meets the exchange while the first is on its way, in the same frame: an ad's alone. The last
// three are cells of their own: a grant's claim cut after its first byte or well into its answer, and a game
// killed at one of the writes of its payment.
ENGINE_ENUM(Trouble, Delayed, Cut, Dropped, Status500, Garbage, Killed, SecondPress, CutAtOnce, CutLater,
            KilledPaying);

struct Cell {
  Exchange exchange;
  Trouble trouble;
  int write = 0;  // Killed while paying: before this write of the payment, or after its last one.
};

std::string NameOf(const Cell& cell) {
  std::string name = EnumText(cell.exchange) + EnumText(cell.trouble);
  return cell.trouble == Trouble::KilledPaying ? fmt::format("{}AtWrite{}", name, cell.write) : name;
}
void PrintTo(const Cell& cell, std::ostream* out) { *out << NameOf(cell); }

constexpr std::string_view kMail = "0f000000-0000-4000-8000-000000000001";
constexpr std::string_view kGrant = "0f000000-0000-4000-8000-000000000002";
constexpr std::string_view kGift = "0f000000-0000-4000-8000-000000000003";
constexpr int kShopRow = 2001;  // one diamond for one star diamond, sold by the service
// The game service's client gives up on an answer after 10 s.
constexpr milliseconds kPastPatience{11'000};
// The writes of the saves and the journal that a payment makes: the progress and the wallet, each with the
// exchange's mark, and the journal without it. A cell of the matrix kills the game before each, and one
// more once the payment has ended, where it finds that the payment made no more.
constexpr int kPaymentWrites = 3;

const char* PathOf(Exchange exchange) {
  switch (exchange) {
    case Exchange::RunEnd: return "/GameSave/GameEnd";
    case Exchange::GrantClaim: return "/GameSave/ClaimPlatformGeneralNotifyBatch";
    case Exchange::MailClaim: return "/Mail/AcceptAttachments";
    case Exchange::GiftCode: return "/v1/GiftCode/Exchange";
    case Exchange::Purchase: return "/GameSave/PurchaseIapItem";
    case Exchange::AdAward: return "/GameSave/RequireAd";
    case Exchange::WalletSync: return "/GameSave/FetchPlayerStatusV2";
  }
  return "";
}

service_peer::Fault FaultOf(Trouble trouble) {
  switch (trouble) {
    case Trouble::Delayed: return {.delay = kPastPatience};
    case Trouble::Cut: return {.cutAfterBytes = 5};
    case Trouble::CutAtOnce: return {.cutAfterBytes = 1};
    case Trouble::CutLater: return {.cutAfterBytes = 50};
    case Trouble::Dropped: return {.drop = true, .times = 2};  // the client's own retry meets it too
    case Trouble::Status500: return {.status = 500, .body = R"({"error": 100, "msg": "broken"})"};
    case Trouble::Garbage: return {.status = 200, .body = "{\"rewa"};
    case Trouble::Killed: return {.stallAfterHeaders = true};
    case Trouble::SecondPress: return {};
    case Trouble::KilledPaying: return {};
  }
  return {};
}

// What the account holds, as the player sees it.
struct Holdings {
  int diamonds = 0, premium = 0, talents = 0, runes = 0, shards = 0, heroes = 0;
  bool operator==(const Holdings&) const = default;
  Holdings operator+(const Holdings& more) const {
    return {diamonds + more.diamonds, premium + more.premium, talents + more.talents,
            runes + more.runes,       shards + more.shards,   heroes + more.heroes};
  }
  friend std::ostream& operator<<(std::ostream& out, const Holdings& h) {
    return out << h.diamonds << " diamonds, " << h.premium << " star diamonds, " << h.talents << " talents, "
               << h.runes << " runes, " << h.shards << " shards, " << h.heroes << " heroes";
  }
};

Holdings Held() {
  const SaveData& save = UserDataManager::UserData();
  const IapUserData& wallet = UserDataManager::IAP();
  int shards = 0;
  for (int character = 1; character <= 4; ++character) shards += wallet.GetCharacterShards(character);
  return {save.m_diamond,
          wallet.m_premiumDiamond,
          save.m_talentPoint,
          static_cast<int>(save.runes.size()),
          shards,
          static_cast<int>(wallet.unlockedCharacters.size())};
}

// What one delivery of a service item list adds.
Holdings Delivery(const Json& items) {
  Holdings added;
  for (const Json& item : items) {
    const int kind = item.value("type", 0), value1 = item.value("value1", 0),
              value2 = item.value("value2", 0);
    if (kind == 10) added.diamonds += value1;
    if (kind == 16) added.premium += value1;
    if (kind == 30) added.runes += 1;
    if (kind == 46) added.shards += value2;
    if (kind == 40) added.heroes += 1;
  }
  return added;
}

// The game as a player starts it, in a process of its own; what it logs goes to a file.
class GameProcess {
 public:
  GameProcess(const Path& program, std::vector<std::string> arguments, Path log) : log(std::move(log)) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, this->log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    arguments.insert(arguments.begin(), program.string());
    std::vector<std::string> environment{"DUSKMERE_VERBOSE=1"};
    for (char** each = environ; *each; ++each) environment.emplace_back(*each);
    const auto pointers = [](std::vector<std::string>& texts) {
      std::vector<char*> list;
      for (std::string& text : texts) list.push_back(text.data());
      list.push_back(nullptr);
      return list;
    };
    std::vector<char*> argv = pointers(arguments), envp = pointers(environment);
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;
  ~GameProcess() { Kill(); }

  bool Running() {
    if (pid <= 0) return false;
    if (waitpid(pid, &status, WNOHANG) == 0) return true;
    pid = -1;
    return false;
  }
  // Its exit status once it has ended by itself within the bound; none otherwise.
  std::optional<int> Ended(std::chrono::seconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (Running() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(milliseconds(20));
    if (Running()) return std::nullopt;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void Signal(int signal) {
    if (pid > 0) kill(pid, signal);
  }
  void Kill() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    pid = -1;
  }
  // The end of its log, to say what it was doing.
  std::string Tail(size_t count = 25) const {
    const std::vector<std::string> all = Lines();
    std::string tail;
    for (size_t i = all.size() > count ? all.size() - count : 0; i < all.size(); ++i) tail += all[i] + "\n";
    return tail;
  }
  bool Logged(std::string_view text) const {
    return std::ranges::any_of(
        Lines(), [text](const std::string& line) { return line.find(text) != std::string::npos; });
  }
  // The id of the first exchange that paid, from the first write of its payment; empty before.
  std::string FirstPayment() const {
    constexpr std::string_view kFirst = "Payment write 1 (";
    for (const std::string& line : Lines()) {
      const size_t at = line.find(kFirst);
      const size_t of = line.find(") of exchange ", at);
      if (at != std::string::npos && of != std::string::npos) return line.substr(of + 14);
    }
    return {};
  }
  // The writes that the payment of the first exchange made, and whether it ended, the payment on the disk.
  int PaymentWrites(const std::string& id) const {
    return static_cast<int>(std::ranges::count_if(Lines(), [&](const std::string& line) {
      return line.find("Payment write ") != std::string::npos && line.ends_with(") of exchange " + id);
    }));
  }
  bool Paid(const std::string& id) const {
    return !id.empty() && Logged(fmt::format("Exchange {} paid", id));
  }
  // The errors it logged, and what the sanitizers found.
  std::string Faults() const {
    std::string faults;
    for (const std::string& line : Lines())
      if (line.starts_with("error:") || line.find("runtime error:") != std::string::npos ||
          line.find("Sanitizer") != std::string::npos)
        faults += line + "\n";
    return faults;
  }

 private:
  std::vector<std::string> Lines() const {
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
    return lines;
  }

  Path log;
  pid_t pid = -1;
  int status = 0;
};

class ExchangesOnce : public OnlineGame, public testing::WithParamInterface<Cell> {
 protected:
  ExchangesOnce() : OnlineGame("once") {}
  void SetUp() override {
    OnlineGame::SetUp();
    // The newer grant calls, with which a start asks for the grants never claimed.
    Peer().Seed("configurations",
                R"({"gameVersion": "", "configurations": "{\"Dynamic\": {\"apiVersionCode\": 1}}"})");
    // A trouble may be logged on its way; what counts is where the books end.
    AllowError("");
  }
  void TearDown() override {
    OnlineGame::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(BotFolder(), ignored);
  }

  // Runs frames until the condition holds, as a player would: each award is looked at and closed, and each
  // question (try again? wait longer?) answered no, so that the game gives up as soon as it asks.
  static bool Drive(const std::function<bool()>& done, double seconds = 60) {
    return WaitFor(
        [&] {
          if (done()) return true;
          const PanelType top = Top();
          if (top == PanelType::PassAwardConfirm || top == PanelType::GetAwardConfirm ||
              top == PanelType::Message)
            Tap(KeyCode::Return);
          else if (top == PanelType::Confirm)
            Tap(KeyCode::Escape);
          return false;
        },
        seconds);
  }

  // A start of the game up to the title, signed in as the device's guest, with all its late steps done;
  // `meanwhile` looks on at each frame.
  static QVSDKPlatform& Start(const std::function<void()>& meanwhile = [] {}) {
    Scenes::Load("menu");
    // A later start may sign in by itself, with the session the earlier one kept, and show what it finished
    // on the way; the first asks. Bounds, not times: a loaded machine stretches a start many times over.
    const auto title = [] { return Game::HaveInited() && Top() != PanelType::None; };
    EXPECT_TRUE(Drive(
        [&] {
          meanwhile();
          return Top() == PanelType::Account || title();
        },
        120))
        << "the account panel or the title";
    if (Top() == PanelType::Account) Tap(KeyCode::F);
    EXPECT_TRUE(Drive(
        [&] {
          meanwhile();
          return title();
        },
        120))
        << "the title";
    return Deref(Game::QVPlatform());
  }

  Path BotFolder() const { return distro.string() + "-bot"; }

  // The program's bot: a quick won run at the last keeper, after the presses at the title that start the
  // exchanges where neither the start-up nor the run does. It makes its own way, since the keeper's exit,
  // which wins the run, belongs to no room.
  std::string BotArguments(std::initializer_list<Exchange> exchanges) const {
    GameTestArguments arguments{.working_directory = (BotFolder() / "test").string(),
                                .test_game_save = false,
                                .start_level_id = 304,
                                .character_id = 1,
                                .partner_id = 0,
                                .difficulty_id = 100,
                                .clear_the_way = true,
                                .settle_before_quit = true};
    for (const Exchange exchange : exchanges) {
      if (exchange == Exchange::MailClaim) arguments.claim_mails = true;
      if (exchange == Exchange::GiftCode) arguments.redeem_code = "LANTERN-9";
      if (exchange == Exchange::Purchase) arguments.buy_shop_row = kShopRow;
      if (exchange == Exchange::AdAward) arguments.buy_shop_row = AdRow().id;
    }
    return arguments.ToJson();
  }

  // The program on the data folder of this engine, which is stopped meanwhile: with the bot headless, or
  // without one in a window, as a player starts it.
  std::unique_ptr<GameProcess> Launch(const std::string& bot, const ApplicationConfig& config) const {
    std::filesystem::create_directories(BotFolder());
    std::vector<std::string> arguments{"--data-dir", config.dataDir.string(), "--streaming-assets",
                                       distro.string()};
    if (!bot.empty()) {
      const Path file = BotFolder() / "arguments.json";
      std::ofstream(file) << bot;
      arguments.insert(arguments.begin(), "--headless");
      arguments.push_back("testArgsPath:" + file.string());
    }
    return std::make_unique<GameProcess>(BuildDir() / "duskmere", std::move(arguments),
                                         BotFolder() / "game.log");
  }

  // With this engine stopped, the program does the exchange on the same data folder until the peer has booked
  // it and stalls its answer, and is killed there. Answers what went wrong, or nothing.
  std::string KillWhileStalled(Exchange exchange, const std::string& bot, const ApplicationConfig& config,
                               int sentWhenStalled) {
    const std::unique_ptr<GameProcess> launched = Launch(bot, config);
    GameProcess& game = *launched;
    const auto stalled = [&] { return RequestsTo(PathOf(exchange)) >= sentWhenStalled && Booked(exchange); };
    // A bound, not a time: a loaded machine stretches a start many times over.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    while (!stalled() && game.Running() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(milliseconds(20));
    if (!stalled())
      return fmt::format("the game {} before the peer booked the exchange; it logged last:\n{}",
                         game.Running() ? "went on too long" : "ended", game.Tail());
    if (!game.Running()) return "the game had ended before its answer came";
    game.Kill();
    // Up to its kill it went as a player's game goes.
    if (const std::string faults = game.Faults(); !faults.empty()) return "the killed game logged " + faults;
    return {};
  }

  // With this engine stopped, the program does the exchange on the same data folder, and ends at once before
  // the given write of its payment, as if killed there; a write past the payment's last one kills it once the
  // payment has ended. Answers what went wrong, or nothing.
  std::string KillWhilePaying(const std::string& bot, const ApplicationConfig& config, int write) {
    const bool afterwards = write > kPaymentWrites;
    setenv("DUSKMERE_END_AT_PAYMENT_WRITE", std::to_string(afterwards ? 0 : write).c_str(), 1);
    const std::unique_ptr<GameProcess> launched = Launch(bot, config);
    unsetenv("DUSKMERE_END_AT_PAYMENT_WRITE");
    GameProcess& game = *launched;
    std::string id;
    const auto paid = [&] {
      if (id.empty()) id = game.FirstPayment();
      return game.Paid(id);
    };
    // A bound, not a time: a loaded machine stretches a start many times over.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    while (!paid() && game.Running() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(milliseconds(20));
    if (game.Running() && !paid())
      return fmt::format("the game went on too long before it paid; it logged last:\n{}", game.Tail());
    if (paid()) {
      // Paid whole: the payment made fewer writes than this cell kills at, or it is the cell after its last.
      game.Kill();
      const int writes = game.PaymentWrites(id);
      if (writes > kPaymentWrites)
        return fmt::format("the payment made {} writes, of which the matrix kills at {}", writes,
                           kPaymentWrites);
      if (!afterwards) std::cout << "The payment made " << writes << " writes only\n";
    } else if (!game.Logged(fmt::format("The game ends before payment write {} ", write))) {
      return fmt::format("the game ended before it paid; it logged last:\n{}", game.Tail());
    }
    if (const std::string faults = game.Faults(); !faults.empty()) return "the killed game logged " + faults;
    return {};
  }

  // Whether the peer has booked what the exchange asks, so that only its answer is outstanding.
  static bool Booked(Exchange exchange) {
    const auto claimed = [](std::string_view id) {
      const Json grant = Grant(id);
      return grant.is_object() && grant.value("status", 0) == 2;
    };
    switch (exchange) {
      case Exchange::RunEnd: return !Peer().State().Records("game_run").empty();
      case Exchange::GrantClaim: return claimed(kGrant);
      case Exchange::MailClaim: return Grant(kMail).is_object();
      case Exchange::GiftCode: return Grant(kGift).is_object();
      case Exchange::Purchase: return Player().value("premiumDiamonds", 0) == 99;
      case Exchange::AdAward:
        return Player().value("ads", Json::object()).value("4", Json::object()).value("left", -1) == 2;
      case Exchange::WalletSync: return true;  // it books nothing
    }
    return false;
  }

  static int RequestsTo(std::string_view path) {
    int count = 0;
    for (const auto& request : Peer().Requests()) count += request.path == path;
    return count;
  }

  static std::string PlayerId() {
    const auto players = Peer().State().Records("game_player");
    return players.empty() ? std::string() : players.front().first;
  }
  static Json Player() { return Json::parse(Deref(Peer().State().Record("game_player", PlayerId()))); }
  static Json Grant(std::string_view id) {
    const std::optional<std::string> grant = Peer().State().Record("platform_notify", std::string(id));
    return grant ? Json::parse(*grant) : Json();
  }

  static const IapData& Row(int id) {
    for (const IapData* row : DataManager::Instance().iaps)
      if (row->id == id) return *row;
    throw std::runtime_error("no shop row " + std::to_string(id));
  }
  static const IapData& AdRow() {
    for (const IapData* row : DataManager::Instance().iaps) {
      const std::vector<GamePayableItem> prices = row->GetPriceInfos();
      if (!row->disable && prices.size() == 1 && prices.front().IsAds()) return *row;
    }
    throw std::runtime_error("no row is paid with a view");
  }

  // Seeds what the exchange needs and starts it as the player would; answers what one delivery adds, and
  // the service's star diamonds after it.
  struct Expected {
    Holdings added;
    int serverPremium = 0;
  };
  Expected Prepare(Exchange exchange, QVSDKPlatform& bridge) {
    const std::string user = PlayerId();
    switch (exchange) {
      case Exchange::RunEnd: return {};  // known from the peer's record of the run
      case Exchange::GrantClaim:
        Peer().Seed("platform_notify",
                    Json{{"id", kGrant},
                         {"userId", user},
                         {"type", 1},
                         {"status", 1},
                         {"payLoad", R"([{"id":"diamond","count":25},{"id":"premium_diamond","count":15}])"}}
                        .dump());
        return {{.diamonds = 25, .premium = 15}, 15};
      case Exchange::MailClaim:
        Peer().Seed("mail", Json{{"userId", user},
                                 {"mailBoxId", kMail},
                                 {"title", "Lanterns"},
                                 {"expiredAt", "2099-01-01T00:00:00.000Z"},
                                 {"attachments", Json::array({{{"id", "diamond"}, {"count", 30}},
                                                              {{"id", "premium_diamond"}, {"count", 30}},
                                                              {{"id", "talent_point"}, {"count", 2}}})}}
                                .dump());
        {
          const Task<bool> loaded = bridge.LoadMails();
          EXPECT_TRUE(Drive([&] { return !loaded.IsPending(); }));
          EXPECT_TRUE(bridge.mails && bridge.mails->size() == 1u);
        }
        return {{.diamonds = 30, .premium = 30, .talents = 2}, 30};
      case Exchange::GiftCode:
        Peer().Seed("giftcode",
                    Json{{"code", "LANTERN-9"},
                         {"id", kGift},
                         {"content", R"([{"id":"diamond","count":40},{"id":"premium_diamond","count":20}])"}}
                        .dump());
        return {{.diamonds = 40, .premium = 20}, 20};
      case Exchange::Purchase: {
        Peer().Seed("shop_row", Json{{"id", kShopRow},
                                     {"price", {{"type", 16}, {"amount", 1}}},
                                     {"grants", Json::array({{{"type", 10}, {"value1", 1}}})}}
                                    .dump());
        Peer().Seed("game_player", Json{{"userId", user}, {"premiumDiamonds", 100}}.dump());
        const Task<> synced = bridge.SyncPlayerStatus();
        EXPECT_TRUE(Drive([&] { return !synced.IsPending(); }));
        Holdings added{.premium = 0};
        for (const GamePropertyItem& item : Row(kShopRow).GetItems())
          if (item.type == GamePropertyType::Diamond) added.diamonds += item.intValue;
        return {added, 99};  // the star diamond it costs is taken on both sides
      }
      case Exchange::AdAward:
        Peer().Seed("ad_allowance", R"({"scene": 4, "views": 3, "rewards": [{"type": 16, "value1": 5}]})");
        return {{.premium = 5}, 5};
      case Exchange::WalletSync:
        Peer().Seed("game_player",
                    Json{{"userId", user}, {"premiumDiamonds", 50}, {"characterShards", {{"2", 7}}}}.dump());
        return {{.premium = 50, .shards = 7}, 50};
    }
    return {};
  }

  Task<> Perform(Exchange exchange, QVSDKPlatform& bridge) {
    switch (exchange) {
      case Exchange::RunEnd:
        co_await bridge.OnGameEndAsync({.isWin = true,
                                        .levelId = 304,
                                        .exp = 129,
                                        .difficultyLevel = 2,
                                        .totalSeconds = 300,
                                        .runId = Random::NewGuid()});
        break;
      case Exchange::GrantClaim: co_await bridge.CheckUnclaimedGeneralNofified(); break;
      case Exchange::MailClaim: co_await bridge.AcceptMailAttachments({std::string(kMail)}); break;
      case Exchange::GiftCode: co_await bridge.TryUseExchangeCode("LANTERN-9"); break;
      case Exchange::Purchase: co_await bridge.TryPurchaseIapItemAsync(&Row(kShopRow), 1); break;
      case Exchange::AdAward: co_await bridge.TryPurchaseIapItemAsync(&AdRow(), 1); break;
      case Exchange::WalletSync: co_await bridge.SyncPlayerStatus(); break;
    }
  }

  // After the first start's exchange, with this engine stopped: another start on the same data folder pays
  // what the service booked exactly once, and the wallet holds the service's balance.
  void AnotherStartAgrees(Exchange exchange, Trouble trouble, Holdings before, int premiumBefore,
                          const Expected& expected, ApplicationConfig config) {
    const std::string path = PathOf(exchange);
    Peer().ClearFaults();

    // Another start on the same data folder. A killed run's own finds stay with the player: what the report's
    // answer adds is counted from what the kill left, read while the report's second send is on its way.
    const bool runPlayed = exchange == Exchange::RunEnd && trouble == Trouble::Killed;
    if (runPlayed) Peer().QueueFault("/GameSave/GameEnd", {.delay = milliseconds(3000)});
    const int reportsBefore = RequestsTo("/GameSave/GameEnd");
    std::optional<Holdings> leftByTheKill;
    // The service takes one redemption a second from a player and answers a try within it "too many
    // requests", which keeps the code for a later start. This start comes after the spacing, by the service's
    // clock: a test's frames pass faster than it.
    if (exchange == Exchange::GiftCode) Peer().SetClockOffset(std::chrono::seconds(2));
    Application::Start(std::move(config));
    QVSDKPlatform& second = Start([&] {
      if (runPlayed && !leftByTheKill && RequestsTo("/GameSave/GameEnd") > reportsBefore)
        leftByTheKill = Held();
    });
    if (runPlayed) {
      ASSERT_TRUE(leftByTheKill) << "the killed run's report was never sent again";
      before = *leftByTheKill;
    }
    EXPECT_TRUE(Drive([] { return ExchangeJournal::Instance().Empty(); }, 60))
        << "an exchange is still outstanding after the start";
    const Task<bool> mails = second.LoadMails();
    ASSERT_TRUE(Drive([&] { return !mails.IsPending(); }));
    Drive([] { return false; }, 2);  // the last awards closed, the last status applied

    const Json player = Player();
    Holdings added = expected.added;
    int serverPremium = premiumBefore + expected.serverPremium;
    switch (exchange) {
      case Exchange::RunEnd: {
        const auto runs = Peer().State().Records("game_run");
        ASSERT_EQ(runs.size(), 1u) << "the run is booked once";
        const Json rewards = Json::parse(runs.front().second)["rewards"];
        ASSERT_FALSE(rewards.empty()) << "a run won is paid something, or one delivery would look like none";
        // The awards are those of the run's own report, never of an empty one sent in its place. A killed
        // game played its own run, whose figures are its own; every send of it must still carry them.
        std::optional<Json> firstReport;
        for (const auto& request : Peer().Requests()) {
          if (request.path != path) continue;
          const Json report = Json::parse(request.body);
          if (!firstReport) firstReport = report;
          const bool own = trouble == Trouble::Killed;
          EXPECT_GT(report.value("exp", 0), 0);
          EXPECT_GT(report.value("totalSeconds", 0.0), 0);
          EXPECT_EQ(report.value("exp", 0), own ? firstReport->value("exp", 0) : 129);
          EXPECT_EQ(report.value("levelId", 0), 304);
          EXPECT_EQ(report.value("totalSeconds", 0.0), own ? firstReport->value("totalSeconds", 0.0) : 300);
        }
        added = Delivery(rewards);
        serverPremium = premiumBefore + added.premium;
        break;
      }
      case Exchange::GrantClaim:
      case Exchange::GiftCode:
        EXPECT_EQ(Grant(exchange == Exchange::GrantClaim ? kGrant : kGift).value("status", 0), 2)
            << "claimed";
        break;
      case Exchange::MailClaim: {
        EXPECT_EQ(Grant(kMail).value("status", 0), 2) << "the mail's grant is claimed";
        ASSERT_TRUE(second.mails);
        ASSERT_EQ(second.mails->size(), 1u);
        EXPECT_TRUE(second.mails->front().haveAccepted) << "the mail shows claimed, as it was received";
        break;
      }
      case Exchange::Purchase:
        EXPECT_EQ(UserDataManager::IAP().purchasedCounts.GetOr(kShopRow), 1) << "bought once";
        serverPremium = 99;
        added.premium = 99 - before.premium;
        break;
      case Exchange::AdAward:
        EXPECT_EQ(player["ads"]["4"].value("left", -1), 2) << "the view is counted once";
        EXPECT_EQ(UserDataManager::IAP().purchasedCounts.GetOr(AdRow().id), 1)
            << "and so is the row it paid for";
        break;
      case Exchange::WalletSync: added = {.premium = 50 - before.premium, .shards = 7}; break;
    }
    EXPECT_EQ(player.value("premiumDiamonds", 0), serverPremium) << "the service's books";
    EXPECT_EQ(Held(), before + added) << "the player's belongings";
    EXPECT_EQ(UserDataManager::IAP().m_premiumDiamond, player.value("premiumDiamonds", 0))
        << "one balance, the same on the device and on the service";
    // What a game that ends now, or an offline start, would find.
    EXPECT_EQ(WalletOnTheDisk().m_premiumDiamond, player.value("premiumDiamonds", 0))
        << "and the same in the wallet on the disk";
  }

  static IapUserData WalletOnTheDisk() {
    const auto files = UserDataManager::StorageInfos();
    const auto wallet = std::ranges::find(files, std::string("IAP"), &StorageFile::Name);
    IapUserData read;
    StorageFileHeader header;
    const std::optional<Bytes> bytes = ReadFile(FileOf("IAP"));
    EXPECT_TRUE(bytes && wallet != files.end());
    if (!bytes || wallet == files.end()) return read;
    EXPECT_EQ((*wallet)->Inspect(*bytes, header,
                                 [&](RecordReader& in) { return read = in.Read<IapUserData>(), true; }),
              FileValidation::Valid);
    return read;
  }
};

TEST_P(ExchangesOnce, TheBooksAndTheBelongingsAgreeWithOneDelivery) {
  const auto [exchange, trouble, write] = GetParam();
  QVSDKPlatform& first = Start();
  ASSERT_FALSE(PlayerId().empty());
  Holdings before = Held();
  const int premiumBefore = Player().value("premiumDiamonds", 0);
  const Expected expected = Prepare(exchange, first);
  const std::string path = PathOf(exchange);

  // The ad's first call only asks whether a view is allowed; the trouble meets its verification.
  if (exchange == Exchange::AdAward) Peer().QueueFault(path, {});
  Peer().QueueFault(path, FaultOf(trouble));
  const int sentWhenStalled = RequestsTo(path) + (exchange == Exchange::AdAward ? 2 : 1);
  ApplicationConfig config = Application::Config();
  if (trouble == Trouble::Killed) {
    const std::string bot = BotArguments({exchange});
    Application::Stop();
    const std::string killed = KillWhileStalled(exchange, bot, config, sentWhenStalled);
    ASSERT_TRUE(killed.empty()) << killed;
  } else if (trouble == Trouble::SecondPress) {
    // Two presses of the row in one frame: both end, the one panel closes, and one view is verified. The
    // second finds the panel serving the first, and says that it gave nothing.
    ExpectError("Ad_Failed");
    std::vector<std::pair<bool, std::string>> heard;
    const auto hear = [&heard](bool bought) {
      heard.emplace_back(bought, bought ? "" : UIIndex::Instance()->infoText->Text());
    };
    // The first view lasts a second of real time, in which the service's answer to the second press's ask
    // comes back and finds the panel serving it. An agent's view ends within a few frames, which a loaded
    // machine's slow answer outlasts: the second press is then a view and a purchase of its own.
    DebugSettings::Instance().adDebugFastSkip = true;
    const Task<> pressed = first.TryPurchaseIapItemAsyncAndShowResult(&AdRow(), 1, hear);
    const Task<> again = first.TryPurchaseIapItemAsyncAndShowResult(&AdRow(), 1, hear);
    const bool ended = Drive([&] { return !pressed.IsPending() && !again.IsPending(); }, 120);
    DebugSettings::Instance().adDebugFastSkip = false;
    ASSERT_TRUE(ended) << "a press never ends";
    EXPECT_THAT(heard, testing::UnorderedElementsAre(
                           testing::Pair(true, ""),
                           testing::Pair(false, MLString::FromKey("ui/iap/message/ad_ failed").Value())));
    const PanelAd* panel = UIController::Instance()->GetOpeningPanel<PanelAd>(PanelType::Ad);
    EXPECT_FALSE(panel && panel->IsShowing()) << "the ad panel stays up";
    int verifications = 0;
    for (const auto& request : Peer().Requests())
      verifications += request.path == path && !Json::parse(request.body).value("verifyOnly", false);
    EXPECT_EQ(verifications, 1);
    Application::Stop();
  } else if (trouble == Trouble::CutAtOnce || trouble == Trouble::CutLater) {
    // Cut on the claim that a start makes of the grants never claimed: that start finishes it again once
    // its mail list has loaded, while it takes the service's balance. Its answer comes late, after the
    // start's own status sync has taken the balance that holds the grant already.
    Peer().QueueFault(path, {.delay = milliseconds(4000)});
    Application::Stop();
    Application::Start(ApplicationConfig(config));
    Start();
    Drive([] { return false; }, 3);
    EXPECT_GE(RequestsTo(path), sentWhenStalled) << "the start's claim never met its trouble";
    // Not only the next start: the one that finished the claim shows the service's balance once.
    EXPECT_TRUE(Drive([] { return ExchangeJournal::Instance().Empty(); }, 60))
        << "the claim was never finished";
    EXPECT_EQ(UserDataManager::IAP().m_premiumDiamond, Player().value("premiumDiamonds", 0))
        << "the start that finished the claim shows another balance than the service's";
    config = Application::Config();
    Application::Stop();
  } else {
    const Task<> performed = Perform(exchange, first);
    ASSERT_TRUE(Drive([&] { return !performed.IsPending(); }, 120)) << "the exchange never ends";
    // A cell whose exchange never met its trouble would prove only a start that goes well.
    EXPECT_GE(RequestsTo(path), sentWhenStalled) << "the first start's exchange never met its trouble";
    Application::Stop();
  }
  AnotherStartAgrees(exchange, trouble, before, premiumBefore, expected, std::move(config));
}

std::vector<Cell> Matrix() {
  std::vector<Cell> cells;
  for (const Exchange exchange : EnumValues<Exchange>())
    for (const Trouble trouble : EnumValues<Trouble>())
      if (trouble <= Trouble::Killed || (trouble == Trouble::SecondPress && exchange == Exchange::AdAward))
        cells.push_back({exchange, trouble});
  return cells;
}

INSTANTIATE_TEST_SUITE_P(EachExchangeAndTrouble, ExchangesOnce, testing::ValuesIn(Matrix()),
                         [](const testing::TestParamInfo<Cell>& info) { return NameOf(info.param); });
// A claim whose answer is cut before its status, or within its items: the start that finishes it gives the
// star diamonds that the service's balance holds already, and the wallet shows that balance once.
INSTANTIATE_TEST_SUITE_P(CutClaim, ExchangesOnce,
                         testing::Values(Cell{Exchange::GrantClaim, Trouble::CutAtOnce},
                                         Cell{Exchange::GrantClaim, Trouble::CutLater}),
                         [](const testing::TestParamInfo<Cell>& info) { return NameOf(info.param); });

// Each exchange that pays, with the game killed before each write of the saves and the journal that its
// payment makes, and once after the last: another start pays it once, the device's wallet and progress agree
// with the service's books, and the journal is empty. The report of a run is one that an earlier start lost
// the answer to, so that the killed game pays it as it starts, over belongings known to the test.
class KilledWhilePaying : public ExchangesOnce {};

TEST_P(KilledWhilePaying, AnotherStartPaysItOnce) {
  const auto [exchange, trouble, write] = GetParam();
  QVSDKPlatform& first = Start();
  ASSERT_FALSE(PlayerId().empty());
  Holdings before = Held();
  const int premiumBefore = Player().value("premiumDiamonds", 0);
  const Expected expected = Prepare(exchange, first);
  if (exchange == Exchange::RunEnd) {
    Peer().QueueFault(PathOf(exchange), FaultOf(Trouble::Delayed));
    const Task<> performed = Perform(exchange, first);
    ASSERT_TRUE(Drive([&] { return !performed.IsPending(); }, 120)) << "the report never ends";
    ASSERT_FALSE(ExchangeJournal::Instance().Empty()) << "the report's answer was lost";
    before = Held();
  }
  const std::string bot = BotArguments({exchange});
  ApplicationConfig config = Application::Config();
  Application::Stop();
  const std::string killed = KillWhilePaying(bot, config, write);
  ASSERT_TRUE(killed.empty()) << killed;
  AnotherStartAgrees(exchange, trouble, before, premiumBefore, expected, std::move(config));
}

std::vector<Cell> KillMatrix() {
  std::vector<Cell> cells;
  for (const Exchange exchange : EnumValues<Exchange>()) {
    if (exchange == Exchange::WalletSync)
      continue;  // it pays nothing: the wallet takes the service's figures
    for (int write = 1; write <= kPaymentWrites + 1; ++write)
      cells.push_back({exchange, Trouble::KilledPaying, write});
  }
  return cells;
}

INSTANTIATE_TEST_SUITE_P(EachExchangeAndWrite, KilledWhilePaying, testing::ValuesIn(KillMatrix()),
                         [](const testing::TestParamInfo<Cell>& info) { return NameOf(info.param); });

class BotErrands : public ExchangesOnce {};

// The bot's presses at the title that the killed games make: undisturbed, each is paid once, its screen
// closes again, and the bot plays its run after them.
TEST_F(BotErrands, EachIsPaidOnceAndTheRunFollows) {
  QVSDKPlatform& first = Start();
  ASSERT_FALSE(PlayerId().empty());
  const int diamondsBefore = Held().diamonds;
  int diamonds = 0;
  for (const Exchange exchange : {Exchange::MailClaim, Exchange::GiftCode, Exchange::Purchase})
    diamonds += Prepare(exchange, first).added.diamonds;
  const std::string bot = BotArguments({Exchange::MailClaim, Exchange::GiftCode, Exchange::Purchase});
  ApplicationConfig config = Application::Config();
  Application::Stop();
  {
    const std::unique_ptr<GameProcess> game = Launch(bot, config);
    const std::optional<int> status = game->Ended(std::chrono::seconds(180));
    ASSERT_EQ(status, 0) << game->Tail();
    EXPECT_EQ(game->Faults(), "");
  }
  EXPECT_EQ(Grant(kMail).value("status", 0), 2) << "the mail's grant is claimed";
  EXPECT_EQ(Grant(kGift).value("status", 0), 2) << "the gift's grant is claimed";
  const auto runs = Peer().State().Records("game_run");
  ASSERT_EQ(runs.size(), 1u) << "the run was played and reported";
  const Json rewards = Json::parse(runs.front().second)["rewards"];
  // The mail's and the code's star diamonds reach the service's balance, one buys a diamond, and the report
  // gives its own.
  EXPECT_EQ(Player().value("premiumDiamonds", 0), 100 + 30 + 20 - 1 + Delivery(rewards).premium);

  Application::Start(std::move(config));
  QVSDKPlatform& second = Start();
  EXPECT_TRUE(ExchangeJournal::Instance().Empty());
  EXPECT_EQ(UserDataManager::IAP().purchasedCounts.GetOr(kShopRow), 1) << "bought once";
  EXPECT_EQ(UserDataManager::IAP().m_premiumDiamond, Player().value("premiumDiamonds", 0));
  // The run's own finds come on top; what the three presses and the report gave is at least there once.
  EXPECT_GE(Held().diamonds, diamondsBefore + diamonds + Delivery(rewards).diamonds);
  const Task<bool> mails = second.LoadMails();
  ASSERT_TRUE(Drive([&] { return !mails.IsPending(); }));
  ASSERT_TRUE(second.mails && second.mails->size() == 1u);
  EXPECT_TRUE(second.mails->front().haveAccepted);
}

// The answer to an exchange is lost before the service read it, and the send that follows is refused. The
// player, told that it would be completed (or refunded) and that they would hear of it, hears once, in their
// language, what was refused and that nothing was taken; and nothing was.
class RefusedOnItsRetry : public ExchangesOnce {
 protected:
  static service_peer::Fault RefusalOf(Exchange exchange) {
    switch (exchange) {
      case Exchange::Purchase: return {.status = 400, .body = R"({"error": 22401, "msg": "cannot pay"})"};
      case Exchange::GiftCode: return {.status = 400, .body = R"({"error": 20003, "msg": "None are left."})"};
      case Exchange::AdAward: return {.status = 400, .body = R"({"error": 23002, "msg": "no views left"})"};
      case Exchange::MailClaim:
        return {.status = 200, .body = fmt::format(R"({{"errCode": 2, "failedMailBoxIds": ["{}"]}})", kMail)};
      default: return {};
    }
  }
  // What the line of the refusal says of it.
  static std::string Names(Exchange exchange) {
    switch (exchange) {
      case Exchange::Purchase: return PurchaseException(VerifyErrorCode::IAP_InsufficientProperty).Message();
      case Exchange::GiftCode: return "LANTERN-9";
      case Exchange::AdAward: return PurchaseException(VerifyErrorCode::Ad_NotEnoughCount).Message();
      case Exchange::MailClaim: return "Lanterns";
      default: return {};
    }
  }
};

TEST_P(RefusedOnItsRetry, ThePlayerIsToldOnceWhatWasRefusedAndThatNothingWasTaken) {
  const Exchange exchange = GetParam().exchange;
  QVSDKPlatform& bridge = Start();
  const bool chinese = exchange == Exchange::Purchase || exchange == Exchange::MailClaim;
  MultiLanguage::Instance()->SetLanguage(chinese ? Language::Sc() : Language::En());
  Prepare(exchange, bridge);
  const Holdings before = Held();
  const int premiumBefore = Player().value("premiumDiamonds", 0);
  const std::string path = PathOf(exchange);
  if (exchange == Exchange::AdAward) Peer().QueueFault(path, {});
  // Lost as a 500, which the service sends without having booked anything; the next send is refused.
  service_peer::Fault lost = FaultOf(Trouble::Status500);
  Peer().QueueFault(path, lost);
  Peer().QueueFault(path, RefusalOf(exchange));

  // Every message and question the player is shown, once each, closed as a player closes it (a question
  // answered no); awards looked at and closed.
  std::vector<std::string> told;
  const auto drive = [&](const std::function<bool()>& done, double seconds) {
    return WaitFor(
        [&] {
          const UIController* ui = UIController::Instance();
          if (const auto* dialog = ui ? ui->GetOpeningPanel<PanelConfirmCmdOnly>() : nullptr;
              dialog && dialog->IsShowing()) {
            told.push_back(dialog->textRich->Text());
            Tap(KeyCode::Escape);
            WaitFor([dialog] { return !dialog->IsShowing(); }, 5);
          }
          if (done()) return true;
          const PanelType top = Top();
          if (top == PanelType::PassAwardConfirm || top == PanelType::GetAwardConfirm ||
              top == PanelType::Message)
            Tap(KeyCode::Return);
          return false;
        },
        seconds);
  };
  // The shop's Buy, which asks first and tells what became of it.
  const Task<> performed = exchange == Exchange::Purchase
                               ? bridge.TryPurchaseIapItemAsyncAndShowResult(&Row(kShopRow), 1, {})
                               : Perform(exchange, bridge);
  const std::string heading = MLString(MLKey::ui_service_refusedFromBefore).Value();
  const auto refusals = [&] {
    return std::ranges::count_if(told, [&](const std::string& text) { return text.starts_with(heading); });
  };
  ASSERT_TRUE(drive(
      [&] { return !performed.IsPending() && ExchangeJournal::Instance().Empty() && refusals() > 0; }, 90))
      << "refused on its retry; told: " << testing::PrintToString(told) << ", " << RequestsTo(path)
      << " sent";
  // Later tries, and the next mail list, find nothing to tell again.
  drive([] { return false; }, 5);
  const Task<bool> mails = bridge.LoadMails();
  drive([&] { return !mails.IsPending(); }, 30);
  drive([] { return false; }, 2);
  EXPECT_EQ(refusals(), 1) << testing::PrintToString(told);
  const auto said =
      std::ranges::find_if(told, [&](const std::string& text) { return text.starts_with(heading); });
  ASSERT_NE(said, told.end());
  EXPECT_THAT(*said, testing::HasSubstr(Names(exchange)));
  if (chinese) EXPECT_THAT(*said, testing::HasSubstr("未扣除任何东西"));
  EXPECT_EQ(Held(), before) << "nothing was taken, nor given";
  EXPECT_EQ(Player().value("premiumDiamonds", 0), premiumBefore);
  MultiLanguage::Instance()->SetLanguage(Language::En());
}

INSTANTIATE_TEST_SUITE_P(EachExchange, RefusedOnItsRetry,
                         testing::Values(Cell{Exchange::Purchase, Trouble::Status500},
                                         Cell{Exchange::GiftCode, Trouble::Status500},
                                         Cell{Exchange::MailClaim, Trouble::Status500},
                                         Cell{Exchange::AdAward, Trouble::Status500}),
                         [](const testing::TestParamInfo<Cell>& info) {
                           return EnumText(info.param.exchange);
                         });

// Drawn, in a window for the killed game, so that the storage layer asks the player.
class DisplayedKilledAtTheSaveChoice : public engine::OnDisplay<ExchangesOnce> {
 protected:
  static std::optional<Bytes> Cloud(const std::string& key) { return CloudCopy(Peer(), PlayerId(), key); }
  static Bytes SaveWithDiamonds(int diamonds) {
    SaveData& save = UserDataManager::UserData();
    save.AddDiamond(diamonds - save.m_diamond, CurrencyChangeSource::Cheat);
    EXPECT_TRUE(UserDataManager::SaveUserData());
    WaitFor([] { return false; }, 0.05);  // the next save is a later one
    return ReadFile(FileOf("UserSaveData")).value_or(Bytes{});
  }
};

// A game that ends while it asks which save to keep has kept nothing, whether its window was closed or it
// was killed: the next start asks again, and the cloud's copy is the one another device left there until
// the player answers.
TEST_F(DisplayedKilledAtTheSaveChoice, TheNextStartAsksAgainAndTheCloudCopyStays) {
  QVSDKPlatform& first = Start();
  UserDataManager::UserData().haveConfigInput = true;
  const Bytes older = SaveWithDiamonds(100);
  first.TryUploadCloudSave(true);
  ASSERT_TRUE(WaitFor([&] { return Cloud("UserSaveData") == older; }, 10));
  // This device saved since, and that save did not go up; another device played on from the cloud's copy,
  // and sent its save.
  const Bytes mine = SaveWithDiamonds(120);
  Bytes newer = SaveWithDiamonds(250);
  first.dirtyKeys.clear();
  const Task<> sent = SendAsAnotherDevice(Deref(first.QVSDK), "UserSaveData", newer);
  ASSERT_TRUE(Drive([&] { return !sent.IsPending(); }));
  ASSERT_EQ(Cloud("UserSaveData"), newer);
  const Path file = FileOf("UserSaveData");
  ApplicationConfig config = Application::Config();
  Application::Stop();
  ASSERT_FALSE(WriteFileAtomically(file, mine));
  for (const bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "its window closed" : "killed");
    const std::unique_ptr<GameProcess> game = Launch("", config);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    const auto asking = [&] { return game->Logged("which of two saves to keep"); };
    while (!asking() && game->Running() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(milliseconds(50));
    ASSERT_TRUE(asking()) << "the game never asked; it logged last:\n" << game->Tail();
    std::this_thread::sleep_for(std::chrono::seconds(4));  // the question up, the player thinking
    ASSERT_TRUE(game->Running()) << game->Tail();
    if (closed) {
      game->Signal(SIGTERM);  // as the window's close button
      EXPECT_EQ(game->Ended(std::chrono::seconds(60)), 0) << game->Tail();
    }
    game->Kill();
    EXPECT_EQ(game->Faults(), "");
    EXPECT_EQ(Cloud("UserSaveData"), newer) << "the game settled the question by itself";
    EXPECT_EQ(ReadFile(FileOf("UserSaveData")), mine);
  }

  Application::Start(std::move(config));
  Scenes::Load("menu");
  const auto asking = [] { return Top() == PanelType::StorageSelect; };
  ASSERT_TRUE(Drive([&] { return asking() || Top() == PanelType::Account || Game::HaveInited(); }, 120));
  if (Top() == PanelType::Account) Tap(KeyCode::F);
  ASSERT_TRUE(Drive([&] { return asking() || Game::HaveInited(); }, 120));
  ASSERT_TRUE(asking()) << "the next start asks again";
  EXPECT_EQ(Cloud("UserSaveData"), newer);
  auto& panel =
      Deref(UIController::Instance()->GetOpeningPanel<PanelStorageSelect>(PanelType::StorageSelect));
  panel.Choose(1);
  ASSERT_TRUE(Drive([] { return Top() == PanelType::Confirm; }, 10)) << "replacing this device's copy asks";
  Tap(KeyCode::Return);
  ASSERT_TRUE(Drive([] { return Game::HaveInited() && Top() != PanelType::StorageSelect; }, 120));
  EXPECT_EQ(UserDataManager::UserData().m_diamond, 250);
  EXPECT_EQ(Cloud("UserSaveData"), newer);
}

// One mail of an account claimed from two devices. The first device accepts the mail, and its claim of the
// mail's grant goes unanswered; before it claims again the second device's start finds the grant unclaimed,
// claims it and pays it; then the first device's next start finishes its own claim, which the service
// answers "claimed" as it answers any claim of a claimed grant, and pays it too. Each device's set holds the
// mail once. What each next start makes of the two sets, asked (either answer) or not, a later claim and a
// sync included: no set that a device plays, nor the cloud's, ever holds the mail twice, or lacks it.
enum class Answer { Unasked, Own, Cloud };
struct TwoDevicePath {
  const char* name;
  bool killed;    // the first device killed while its claim waits on a delay, or left with it unanswered
  Answer first;   // the first device's next start, asked which set to play on, answers so
  Answer second;  // and then the second device's, where the first's set went up over its own
  // How long the player looks at the first device's question before each answer, a No to "are you sure?"
  // included: meanwhile its claim is sent again, and answered.
  int thinks = 0;
};
constexpr TwoDevicePath kTwoDevicePaths[] = {
    {"Unasked", false, Answer::Unasked, Answer::Unasked},
    {"FirstKeepsItsOwnSecondKeepsItsOwn", false, Answer::Own, Answer::Own},
    {"FirstKeepsItsOwnSecondTakesTheFirsts", false, Answer::Own, Answer::Cloud},
    {"FirstTakesTheSecondsSecondKeepsItsOwn", false, Answer::Cloud, Answer::Own},
    {"FirstTakesTheSecondsSecondTakesTheFirsts", false, Answer::Cloud, Answer::Cloud},
    {"FirstThinksThenKeepsItsOwnSecondTakesTheFirsts", false, Answer::Own, Answer::Cloud, 7},
    {"FirstThinksThenTakesTheSeconds", false, Answer::Cloud, Answer::Own, 7},
    {"KilledUnasked", true, Answer::Unasked, Answer::Unasked},
    {"KilledFirstKeepsItsOwnSecondTakesTheFirsts", true, Answer::Own, Answer::Cloud},
    {"KilledFirstTakesTheSecondsSecondKeepsItsOwn", true, Answer::Cloud, Answer::Own},
};

class TwoDevicesOneMail : public engine::OnDisplay<ExchangesOnce> {
 protected:
  void TearDown() override {
    OnDisplay<ExchangesOnce>::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(SecondFolder(), ignored);
  }
  Path SecondFolder() const { return DataDir().string() + "-second"; }
  // The most diamonds that the game held while no set was loaded, the player still asked.
  int heldWhileAsked = 0;

  static std::optional<Bytes> Cloud(const std::string& key) { return CloudCopy(Peer(), PlayerId(), key); }
  // The progress in a save's bytes: its diamonds, talents and the marks of the mail.
  struct Set {
    int diamonds = 0, talents = 0, marks = 0, walletMarks = 0;
    bool operator==(const Set&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Set& set) {
      return out << set.diamonds << " diamonds, " << set.talents << " talents, the mail's mark " << set.marks
                 << " in the progress and " << set.walletMarks << " in the wallet";
    }
  };
  static int Marks(const std::vector<std::string>& applied) {
    return static_cast<int>(std::ranges::count_if(applied, [](const std::string& id) {
      std::string lower = id;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return lower == kMail;
    }));
  }
  template <class Record>
  static std::optional<Record> Read(const std::string& name, const std::optional<Bytes>& bytes) {
    const auto files = UserDataManager::StorageInfos();
    const auto file = std::ranges::find(files, name, &StorageFile::Name);
    if (!bytes || file == files.end()) return std::nullopt;
    Record read;
    StorageFileHeader header;
    if ((*file)->Inspect(*bytes, header, [&](RecordReader& in) { return read = in.Read<Record>(), true; }) !=
        FileValidation::Valid)
      return std::nullopt;
    return read;
  }
  static Set Played() {
    return {UserDataManager::UserData().m_diamond, UserDataManager::UserData().m_talentPoint,
            Marks(UserDataManager::UserData().appliedExchanges),
            Marks(UserDataManager::IAP().appliedExchanges)};
  }
  static std::optional<Set> CloudSet() {
    const std::optional<SaveData> progress = Read<SaveData>("UserSaveData", Cloud("UserSaveData"));
    const std::optional<IapUserData> wallet = Read<IapUserData>("IAP", Cloud("IAP"));
    if (!progress || !wallet) return std::nullopt;
    return Set{progress->m_diamond, progress->m_talentPoint, Marks(progress->appliedExchanges),
               Marks(wallet->appliedExchanges)};
  }

  // A start of the device on this folder, up to the title with its late steps done, the question of which
  // set to play on answered as given (it must come unless unasked), and the uploads that it owes answered.
  // Whether it is asked may be left open: a set chosen from the cloud may still send a file of its own.
  QVSDKPlatform& StartDevice(ApplicationConfig config, Answer answer, std::optional<bool> asks = true,
                             int thinks = 0) {
    config.headless = answer == Answer::Unasked;
    Application::Start(std::move(config));
    Scenes::Load("menu");
    bool asked = false, chose = false;
    std::optional<std::chrono::steady_clock::time_point> answerAt;
    int confirms = 0;
    const auto title = [] { return Game::HaveInited() && Top() != PanelType::None; };
    EXPECT_TRUE(WaitFor(
        [&] {
          const PanelType top = Top();
          if (asked && !UserDataManager::IsAccountLoaded())
            heldWhileAsked = std::max(heldWhileAsked, Played().diamonds);
          if (top == PanelType::StorageSelect) {
            asked = true;
            if (!answerAt) answerAt = std::chrono::steady_clock::now() + std::chrono::seconds(thinks);
            if ((!chose || confirms > 0) && std::chrono::steady_clock::now() >= *answerAt) {
              // A choice that gives something up asks on No: the first Return left the question up.
              Deref(UIController::Instance()->GetOpeningPanel<PanelStorageSelect>(PanelType::StorageSelect))
                  .Choose(answer == Answer::Cloud ? 1 : 0);
              chose = true;
            }
          } else if (top == PanelType::Account) {
            Tap(KeyCode::F);
          } else if (top == PanelType::Confirm && chose) {
            // Replacing a set asks first, on Yes, or on No where the choice gives something up.
            Step(30);
            if (confirms++ % 2 == 1) Tap(KeyCode::RightArrow);
            Tap(KeyCode::Return);
            answerAt.reset();  // back on the question, the player thinks again
          } else if (top == PanelType::Confirm) {
            Tap(KeyCode::Escape);
          } else if (top == PanelType::PassAwardConfirm || top == PanelType::GetAwardConfirm ||
                     top == PanelType::Message) {
            Tap(KeyCode::Return);
          } else if (title() && ExchangeJournal::Instance().Empty()) {
            return true;
          }
          return false;
        },
        120))
        << "the title, with nothing owed";
    if (answer == Answer::Unasked) asks = false;
    if (asks) EXPECT_EQ(asked, *asks) << (asked ? "the start asked" : "the start never asked");
    Drive([] { return false; }, 1);  // the last awards closed, the last status applied
    return Deref(Game::QVPlatform());
  }
  // The player reads an announcement, and the game ends before that save goes up: the device's set holds
  // something of its own since its last sync, so that its next start asks which set to play on (a device
  // that changed nothing takes the cloud's newer set unasked). Neither diamonds nor talents change.
  static void ChangeUnsent(QVSDKPlatform& bridge) {
    UserDataManager::UserData().SetAnnouncementRead(9'001);
    EXPECT_TRUE(UserDataManager::SaveUserData());
    bridge.dirtyKeys.clear();
    bridge.dirtyTime = -1;
  }
  // Whatever the device played on goes up, unless the cloud's copy was written elsewhere since.
  static void Settle(QVSDKPlatform& bridge) {
    bridge.TryUploadCloudSave(true);
    Drive([] { return Cloud("UserSaveData") == ReadFile(FileOf("UserSaveData")); }, 3);
  }
};

TEST_P(TwoDevicesOneMail, NoSetEverHoldsTheMailTwice) {
  const TwoDevicePath& path = kTwoDevicePaths[GetParam().write];
  const std::string claims = PathOf(Exchange::GrantClaim);
  ApplicationConfig firstConfig = Application::Config();
  firstConfig.headless = true;

  // The first device, its set in the cloud.
  QVSDKPlatform& first = Start();
  UserDataManager::UserData().haveConfigInput = true;
  ASSERT_TRUE(UserDataManager::SaveUserData());
  first.TryUploadCloudSave(true);
  ASSERT_TRUE(Drive([&] { return Cloud("UserSaveData") == ReadFile(FileOf("UserSaveData")); }, 30));
  const Set before = Played();
  const int premiumBefore = Player().value("premiumDiamonds", 0);
  const Expected expected = Prepare(Exchange::MailClaim, first);
  const Set paid{before.diamonds + expected.added.diamonds, before.talents + expected.added.talents, 1, 1};

  // Its claim of the mail's grant goes unanswered: the mail service has made the grant, the game service
  // holds it unclaimed.
  // Where its next start is to be asked, the first device changes something of its own that never goes up.
  const bool firstChanges = path.first != Answer::Unasked;
  if (path.killed) {
    // The program claims it from the mail page, and is killed while the claim waits on the peer; the
    // claim is held long enough that the second device comes first. Its start finds the set that went up,
    // so that it sends none; the change is the device's file once it is killed.
    const Path progressFile = FileOf("UserSaveData");
    const Bytes synced = ReadFile(progressFile).value_or(Bytes{});
    std::optional<Bytes> changed;
    if (firstChanges) {
      ChangeUnsent(first);
      changed = ReadFile(progressFile);
      ASSERT_TRUE(changed && *changed != synced);
    }
    Peer().QueueFault(claims, {.delay = milliseconds(25'000)});
    const std::string bot = BotArguments({Exchange::MailClaim});
    Application::Stop();
    ASSERT_FALSE(WriteFileAtomically(progressFile, synced));
    const std::unique_ptr<GameProcess> game = Launch(bot, firstConfig);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (RequestsTo(claims) == 0 && game->Running() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(milliseconds(20));
    ASSERT_EQ(RequestsTo(claims), 1) << game->Tail();
    game->Kill();
    if (changed) ASSERT_FALSE(WriteFileAtomically(progressFile, *changed));
  } else {
    Peer().QueueFault(claims, {.drop = true, .times = 1000});
    const Task<> performed = Perform(Exchange::MailClaim, first);
    ASSERT_TRUE(Drive([&] { return !performed.IsPending(); }, 120)) << "the claim never ends";
    if (firstChanges) ChangeUnsent(first);
    Application::Stop();
    Peer().ClearFaults();
  }
  ASSERT_EQ(Grant(kMail).value("status", 0), 1) << "the grant is still unclaimed";

  // The second device of the account: its own folder, signed in as the same player, whose start takes the
  // cloud's set, finds the grant unclaimed, claims it and pays it.
  ApplicationConfig secondConfig = firstConfig;
  secondConfig.dataDir = SecondFolder();
  std::filesystem::create_directories(SecondFolder());
  for (const char* kept : {"protected", "preferences.json"})
    std::filesystem::copy(firstConfig.dataDir / kept, SecondFolder() / kept,
                          std::filesystem::copy_options::recursive);
  {
    // A device without files of its own takes the cloud's without a question.
    QVSDKPlatform& second = StartDevice(
        secondConfig, path.first == Answer::Unasked ? Answer::Unasked : Answer::Own, /*asks=*/false);
    EXPECT_EQ(Grant(kMail).value("status", 0), 2) << "the second device claimed the grant";
    EXPECT_EQ(Played(), paid) << "the second device's set";
    Settle(second);
    EXPECT_EQ(CloudSet(), paid) << "the cloud's set, as the second device sent it";
    // Where the first's set is to go up over its own, the second device too changes something of its own
    // since, so that its next start asks.
    if (path.first == Answer::Own) ChangeUnsent(second);
    Application::Stop();
  }
  // The first device's next start finishes its claim, answered "claimed": asked which set to play on, it pays
  // the mail into its own set, or finds it paid in the cloud's.
  {
    QVSDKPlatform& again = StartDevice(firstConfig, path.first, true, path.thinks);
    EXPECT_EQ(Played(), paid) << "the first device's set";
    // Nor is the mail paid, and shown paid, into no set at all while the player chooses, once for each send.
    EXPECT_LE(heldWhileAsked, paid.diamonds) << "paid while the player was asked";
    Settle(again);
    std::cout << "The first device plays on " << Played() << "; the cloud holds "
              << testing::PrintToString(CloudSet()) << "\n";
    Application::Stop();
  }
  // The second device's next start: asked about the first's set where that went up over its own.
  {
    QVSDKPlatform& again = StartDevice(secondConfig, path.second,
                                       path.first == Answer::Own ? std::optional(true) : std::nullopt);
    EXPECT_EQ(Played(), paid) << "the second device's set";
    // A later claim of the mail, a look for unclaimed grants and a sync pay nothing more.
    const Task<bool> claimed = again.AcceptMailAttachments({std::string(kMail)});
    ASSERT_TRUE(Drive([&] { return !claimed.IsPending(); }, 60));
    const Task<bool> unclaimed = again.CheckUnclaimedGeneralNofified();
    ASSERT_TRUE(Drive([&] { return !unclaimed.IsPending(); }, 60));
    const Task<> synced = again.SyncPlayerStatus();
    ASSERT_TRUE(Drive([&] { return !synced.IsPending(); }, 60));
    Drive([] { return false; }, 2);
    EXPECT_EQ(Played(), paid) << "the second device's set after a later claim and a sync";
    Settle(again);
    std::cout << "The second device plays on " << Played() << "; the cloud holds "
              << testing::PrintToString(CloudSet()) << "\n";
    EXPECT_EQ(UserDataManager::IAP().m_premiumDiamond, premiumBefore + expected.serverPremium)
        << "the service's balance, once";
    Application::Stop();
  }
  EXPECT_EQ(CloudSet(), paid) << "the cloud's set";
  EXPECT_EQ(Player().value("premiumDiamonds", 0), premiumBefore + expected.serverPremium);
  EXPECT_EQ(Grant(kMail).value("status", 0), 2);
  Application::Start(std::move(firstConfig));  // the fixture's own engine, for its tear-down
}

std::vector<Cell> TwoDevicePaths() {
  std::vector<Cell> cells;
  for (int at = 0; at < static_cast<int>(std::size(kTwoDevicePaths)); ++at)
    cells.push_back({Exchange::MailClaim, Trouble::Dropped, at});
  return cells;
}

// Drawn, so that the save question is asked; the cases run on a display of their own, beside the others.
INSTANTIATE_TEST_SUITE_P(Displayed, TwoDevicesOneMail, testing::ValuesIn(TwoDevicePaths()),
                         [](const testing::TestParamInfo<Cell>& info) {
                           return std::string(kTwoDevicePaths[info.param.write].name);
                         });

}  // namespace
}  // namespace game
