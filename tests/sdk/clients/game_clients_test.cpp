// The game service's clients against the running peer over TLS: each success, and each refusal the game
// reacts to. A refusal must leave the player's server-held status exactly as it was.
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/net/device.h"
#include "sdk/clients/announcement_client.h"
#include "sdk/clients/game_kv_save_client.h"
#include "sdk/clients/game_save_client.h"
#include "sdk/clients/kv_save_client.h"
#include "sdk/service_fixture.h"
#include "sdk/transport/core/sdk_context.h"
#include "sdk/transport/rpc/rpc_client.h"

namespace sdk {
namespace {

using duskmere::AdScene;
using duskmere::GamePropertyItem;
using duskmere::GameSaveClient;
using duskmere::ItemType;
using duskmere::PlayerSaveStatusResult;
using testing::HasSubstr;

// Both clients sit on the transport's one HTTP client, so the token and device id set on the
// context decide which player and device the next request of either client speaks for. A test
// changes player by calling SignIn again, not by building new clients.
class GameClientsTest : public PinnedClientTest {
 protected:
  // The base set-up runs first because the clients are built from the transport that this class
  // inherits.
  void SetUp() override {
    PinnedClientTest::SetUp();
    gameSave = std::make_unique<GameSaveClient>("", transport->InternalClient);
    save = std::make_unique<tamsett::KVSaveClient>("", transport->InternalClient);
    // Set for this client alone. The first key-value test expects gzip from it, while the
    // duskmere::KVSaveClient made in a later test leaves its bodies plain.
    save->EnableRequestCompression = true;
  }

  // A session of its own for each test, so that tests sharing the peer never share a player.
  void SignIn(const std::string& user, const std::string& device = "device-A") {
    // SignIn("buyer") seeds the session token-buyer for the user buyer and then presents that
    // token. The name is spliced into the JSON unescaped, so it must hold no quote or backslash. A
    // second SignIn also puts the device back to device-A unless another is named.
    const std::string token = "token-" + user;
    Peer().Seed("game_session", R"({"token":")" + token + R"(","userId":")" + user + R"("})");
    context->SetToken(token);
    context->SetUniqueId(device);
  }

  // Milliseconds on the peer's clock, which tests move with SetClock. Session expiry and the local
  // time of an ad are judged by that clock, so times built for them start here and not from the
  // host's clock.
  static int64_t PeerMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Peer().Now().time_since_epoch()).count();
  }

  // For calls that are meant to succeed: it waits for the task and hands back its result. The
  // check is an EXPECT because an ASSERT cannot be used in a function that returns a value. A
  // refused call throws from Result() and so ends the test.
  template <class T>
  static T Done(const engine::Task<T>& task) {
    EXPECT_TRUE(Finish(task));
    return task.Result();
  }

  // Sends a real request each time, with an offset of 480 minutes, which is UTC+8. It therefore
  // becomes the last entry of Peer().Requests() and uses up a reply queued for this path, so look
  // at an earlier request before calling it.
  PlayerSaveStatusResult Status() {
    return Done(gameSave->FetchPlayerStatusV2Async({.Data = duskmere::GameSaveCreateInput{480}}));
  }

  // The game's code of a refusal, or 0 when it came without an error body.
  template <class T>
  static int RefusalOf(const engine::Task<T>& task) {
    // Also 0 when no ApiException came back at all, so expecting a code other than 0 proves both
    // that the call failed and why.
    const auto error = FailureOf<tamsett::ApiException>(task);
    return error && error->Result ? error->Result->Error : 0;
  }

  std::unique_ptr<GameSaveClient> gameSave;
  std::unique_ptr<tamsett::KVSaveClient> save;
};

// Turns a whole status into one string, so that a single comparison before and after a refusal
// covers all the fields that are written out, not just the balance a test has in mind.
std::string Json(const PlayerSaveStatusResult& status) { return engine::ToJson(status); }

// The two records differ in what they leave out: the first has a closed window, a minimum version
// and a payload that is itself JSON text, the second an open end, no version and a plain payload.
// The payload must arrive as the string it was, unparsed.
TEST_F(GameClientsTest, AnnouncementsKeepTheirWindowsVersionsAndKinds) {
  Peer().Seed("announcement", R"([
    {"id":"0a1b2c3d-0000-4000-8000-000000000001","announcementKind":3,
     "availableSince":"2030-01-01T08:00:00+08:00","availableUntil":"2030-01-31T00:00:00Z",
     "minimumGameVersion":"1.2.0","announcementMultiLangKind":2,"title":"Patch",
     "payload":"{\"meshPro\":\"<b>New</b>\"}"},
    {"id":"0a1b2c3d-0000-4000-8000-000000000002","announcementKind":1,
     "availableSince":"2030-01-10T00:00:00Z","availableUntil":null,"announcementMultiLangKind":7,
     "payload":"plain"}])");
  AnnouncementClient client("", transport->InternalClient);
  const auto list = Done(client.AnnouncementsAsync());
  // An ASSERT, since the lines below index both records.
  ASSERT_EQ(list.size(), 2u);
  const auto& patch = list[0];
  EXPECT_EQ(patch.Id, "0a1b2c3d-0000-4000-8000-000000000001");
  EXPECT_EQ(patch.AnnouncementKind, 3);
  EXPECT_EQ(patch.MinimumGameVersion, "1.2.0");
  EXPECT_EQ(patch.AnnouncementMultiLangKind, AnnouncementMultiLangKind::Html);
  EXPECT_EQ(patch.Payload, R"({"meshPro":"<b>New</b>"})");
  // 08:00 at +08:00 is midnight UTC: both ends of the window are inside it.
  EXPECT_TRUE(patch.IsAvailableAt(*DateTimeOffset::Parse("2030-01-01T00:00:00Z")));
  EXPECT_TRUE(patch.IsAvailableAt(*DateTimeOffset::Parse("2030-01-31T00:00:00Z")));
  // The nearest whole seconds outside the window, one before its start and one after its end. With
  // the two checks above they pin the comparison as inclusive on both sides.
  EXPECT_FALSE(patch.IsAvailableAt(*DateTimeOffset::Parse("2029-12-31T23:59:59Z")));
  EXPECT_FALSE(patch.IsAvailableAt(*DateTimeOffset::Parse("2030-01-31T00:00:01Z")));
  // An open window and a kind without a name, kept as it came.
  EXPECT_FALSE(list[1].AvailableUntil);
  // A null end means no end, so a moment decades later is still inside the window.
  EXPECT_TRUE(list[1].IsAvailableAt(*DateTimeOffset::Parse("2099-01-01T00:00:00Z")));
  EXPECT_EQ(int(list[1].AnnouncementMultiLangKind), 7);
}

// A queued fault takes the place of the peer's own answer to the next call on that path. Where no
// status is given the body is read as that of a successful reply, so these cases test the reading
// and not the status.
TEST_F(GameClientsTest, AnnouncementRepliesThatCannotBeRead) {
  AnnouncementClient client("", transport->InternalClient);
  Peer().QueueFault("/Announcement/Announcements", {.body = "[]"});
  EXPECT_TRUE(Done(client.AnnouncementsAsync()).empty());
  // Without an id the all-zero one; with a null id the whole reply is unreadable.
  Peer().QueueFault("/Announcement/Announcements",
                    {.body = R"([{"availableSince":"2030-01-01T00:00:00Z"}])"});
  EXPECT_EQ(Done(client.AnnouncementsAsync())[0].Id, kEmptyGuid);
  Peer().QueueFault("/Announcement/Announcements", {.body = R"([{"id":null}])"});
  const auto unreadable = FailureOf<ApiException>(client.AnnouncementsAsync());
  ASSERT_TRUE(unreadable);
  EXPECT_THAT(unreadable->what(), HasSubstr("Could not deserialize the response body stream as std::vector"));
  // The text null is valid JSON but yields no list, which has its own message, apart from the one
  // for a body that cannot be read.
  Peer().QueueFault("/Announcement/Announcements", {.body = "null"});
  EXPECT_THAT(FailureOf<ApiException>(client.AnnouncementsAsync())->what(),
              HasSubstr("Response was null which was not expected."));
  // Offline, nothing goes out.
  engine::DeviceFacts::SetNetworkReachable(false);
  // Cleared so that the empty list checked at the end can be laid to the offline call alone.
  Peer().ClearRequests();
  const auto offline = FailureOf<ApiException>(client.AnnouncementsAsync());
  // The override is static and outlives the test, so it is lifted before the first ASSERT. A
  // failing ASSERT returns at once and would leave later tests offline.
  engine::DeviceFacts::SetNetworkReachable(std::nullopt);
  ASSERT_TRUE(offline);
  // The client sets this number itself: no request went out, so there is no HTTP status to report.
  EXPECT_EQ(offline->StatusCode, -100);
  EXPECT_THAT(offline->what(), HasSubstr("Network Unreachable"));
  EXPECT_TRUE(Peer().Requests().empty());
}

// Follows one key through its life: written, read back, looked for by another player, then removed
// by its owner. The context is switched between players while the client object stays the same.
TEST_F(GameClientsTest, TheKeyValueSaveIsWrittenAndReadBack) {
  SignIn("kv-player");
  const std::string value(900, 'A');  // Long enough to go compressed.
  ASSERT_TRUE(Finish(save->SetStringAsync(std::string("saves/run.bin"), value)));
  EXPECT_EQ(Peer().Requests().back().Header("Content-Encoding"), "gzip");
  // Header gives an optional, so false here means the header was absent: a write asks for no reply
  // body.
  EXPECT_FALSE(Peer().Requests().back().Header("Accept"));
  const auto read = Done(save->GetStringAsync(std::string("saves/run.bin")));
  EXPECT_EQ(read.Value, value);
  EXPECT_GT(read.UpdateTime.Utc().ticks, 0);
  EXPECT_TRUE(Done(save->HasKeyAsync(std::string("saves/run.bin"))).Value);
  // Another player's save is not this one's.
  SignIn("kv-other");
  // The same key under another session. The peer keeps the entries by player, so a name that
  // exists for kv-player is unknown to kv-other.
  EXPECT_FALSE(Done(save->HasKeyAsync(std::string("saves/run.bin"))).Value);
  // A key never stored gives the default; the refusal itself carries 30001.
  const auto missing = Done(save->GetStringOrDefaultAsync(std::string("saves/run.bin"), std::nullopt));
  // GetStringOrDefaultAsync turns the refusal 30001 into the default, here no value, with an
  // update time of zero ticks. GetStringAsync lets the same refusal through, as the next check
  // shows.
  EXPECT_FALSE(missing.Value);
  EXPECT_EQ(missing.UpdateTime.Utc().ticks, 0);
  EXPECT_EQ(RefusalOf(save->GetStringAsync(std::string("saves/run.bin"))), 30001);
  // No value removes the key, as a deleted file.
  SignIn("kv-player");
  ASSERT_TRUE(Finish(save->SetStringAsync(std::string("saves/run.bin"), std::nullopt)));
  // With no value the member is left out of the body altogether, not sent as null or as an empty
  // string. That absence is what the peer takes as removal.
  EXPECT_EQ(Peer().Requests().back().body, R"({"key":"saves/run.bin"})");
  // The default differs from the 900 letters stored earlier, so getting it back proves that the
  // entry is gone.
  EXPECT_EQ(Done(save->GetStringOrDefaultAsync(std::string("saves/run.bin"), std::string("none"))).Value,
            "none");
}

// GetStringOrDefaultAsync may hide just one thing, a missing key. The cases here are failures
// close to that one, and each must either give the default for the code 30001 or reach the caller
// unchanged.
TEST_F(GameClientsTest, KeyValueFailuresPassThroughTheDefault) {
  SignIn("kv-failures");
  // An empty key is refused with 30000, which is no missing key.
  EXPECT_EQ(RefusalOf(save->GetStringOrDefaultAsync(std::string(""), std::nullopt)), 30000);
  // 30001 counts whatever the status; a 500 is never parsed.
  Peer().QueueFault("/KVSave/GetString", {.status = 401, .body = R"({"error":30001})"});
  EXPECT_EQ(Done(save->GetStringOrDefaultAsync(std::string("k"), std::string("d"))).Value, "d");
  Peer().QueueFault("/KVSave/GetString", {.status = 500, .body = R"({"error":30001})"});
  // The body carries 30001, yet the default is not given: at status 500 the body is left unread,
  // so Result stays empty and there is no code to match.
  const auto server = FailureOf<tamsett::ApiException>(save->GetStringOrDefaultAsync(std::string("k"), {}));
  ASSERT_TRUE(server);
  EXPECT_THAT(server->what(), HasSubstr("Server Error"));
  EXPECT_FALSE(server->Result);
  Peer().QueueFault("/KVSave/GetString", {.body = "null"});
  EXPECT_THAT(FailureOf<tamsett::ApiException>(save->GetStringAsync(std::string("k")))->what(),
              HasSubstr("Response was null which was not expected."));
  // A broken connection reaches the caller as the HTTP client raised it.
  Peer().QueueFault("/KVSave/GetString", {.drop = true, .times = 2});
  // The drop covers two requests, so a single repeat by the HTTP client would fail as well. The
  // error is an engine::HttpError and not an ApiException, since no reply came that the client
  // could judge.
  EXPECT_TRUE(FailureOf<engine::HttpError>(save->GetStringOrDefaultAsync(std::string("k"), {})));
  // A write answered 204 is a failure.
  Peer().QueueFault("/KVSave/SetString", {.status = 204, .body = ""});
  // A status in the 200 range is not enough for SetStringAsync: 204 falls among the statuses it
  // did not expect, and the message quotes the number.
  const auto noContent =
      FailureOf<tamsett::ApiException>(save->SetStringAsync(std::string("k"), std::string("v")));
  ASSERT_TRUE(noContent);
  EXPECT_THAT(noContent->what(), HasSubstr("The HTTP status code of the response was not expected (204)."));
}

TEST_F(GameClientsTest, WithoutALiveSessionEveryGameCallIsUnauthorized) {
  context->SetToken("");
  context->SetUniqueId("device-A");
  auto error = FailureOf<tamsett::ApiException>(gameSave->FetchPlayerStatusV2Async({}));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->StatusCode, 401);
  EXPECT_THAT(error->what(), HasSubstr("Unauthorized"));
  // A session that the peer's clock has seen expire.
  Peer().Seed("game_session", R"({"token":"token-late","userId":"late","expiresAtMs":)" +
                                  std::to_string(PeerMs() - 1000) + "}");
  // This token does belong to a seeded session, one that ended 1000 ms before the peer's present.
  // The 401 therefore comes from the expiry and not from an unknown token.
  context->SetToken("token-late");
  EXPECT_EQ(FailureOf<tamsett::ApiException>(save->GetStringAsync(std::string("k")))->StatusCode, 401);
}

// One account, with devices told apart by the unique id set on the context. The steps build on
// each other: the bindings made first are the ones later found too young, replaced, and at last
// left unused.
TEST_F(GameClientsTest, AnAccountBindsThreeDevicesAndReplacesOnlySettledOnes) {
  SignIn("binder", "device-1");
  for (const char* device : {"device-1", "device-2", "device-3"}) {
    context->SetUniqueId(device);
    // All three ask with slot 0 and all succeed, so an automatic binding takes a free place and is
    // not held to the slot it names.
    const auto bound = Done(gameSave->TryAutoBindDeviceAsync({.DeviceName = device, .Slot = 0}));
    EXPECT_TRUE(bound.Success) << device;
  }
  EXPECT_EQ(Peer().Requests().back().body, R"({"deviceName":"device-3","slot":0})");
  // The fourth sees the three, cannot take a free place, cannot replace one made today, and may not play.
  context->SetUniqueId("device-4");
  const auto full = Done(gameSave->TryAutoBindDeviceAsync({.DeviceName = "device-4"}));
  EXPECT_FALSE(full.Success);
  ASSERT_TRUE(full.DeviceBindings);
  ASSERT_EQ(full.DeviceBindings->size(), 3u);
  EXPECT_EQ((*full.DeviceBindings)[1].DeviceName, "device-2");
  // Slot -1 asks for a free place and slot 0 for the place of the first device. Both come back as
  // false in a normal reply, not as an exception, while fetching the status from an unbound device
  // is a refusal with a code.
  EXPECT_FALSE(Done(gameSave->TryManuallyBindDeviceAsync({.DeviceName = "device-4", .Slot = -1})));
  EXPECT_FALSE(Done(gameSave->TryManuallyBindDeviceAsync({.DeviceName = "device-4", .Slot = 0})));
  EXPECT_EQ(RefusalOf(gameSave->FetchPlayerStatusV2Async({})), 24001);
  // A week on, the oldest may be replaced; and a device unused for 30 days frees its place.
  Peer().SetClock(Peer().Now() + std::chrono::days(8));
  // Eight days have passed since the bindings were made, which is beyond the week, so slot 0 can
  // now change hands. Slot 7 on the next line still fails, because an account has three places
  // whatever their age.
  EXPECT_TRUE(Done(gameSave->TryManuallyBindDeviceAsync({.DeviceName = "device-4", .Slot = 0})));
  EXPECT_FALSE(Done(gameSave->TryManuallyBindDeviceAsync({.DeviceName = "device-4", .Slot = 7})));
  // Fetched from device-4, which was refused with 24001 before. Done would throw on a refusal, so
  // this shows that the new binding lets the device play.
  Status();
  context->SetUniqueId("device-1");
  // device-1 lost its place to device-4, and the three places are taken again. The other two have
  // stood for 8 days, short of the 30 that would free one.
  EXPECT_FALSE(Done(gameSave->TryAutoBindDeviceAsync({})).Success);
  Peer().SetClock(Peer().Now() + std::chrono::days(31));
  // Now devices 2 and 3 were bound 39 days ago and device-4 was last used 31 days ago, so there is
  // a place to free and device-1 gets back in.
  EXPECT_TRUE(Done(gameSave->TryAutoBindDeviceAsync({})).Success);
  // The manual reply is a bare bool: null there is unreadable, not a missing reply.
  Peer().QueueFault("/GameSave/TryManuallyBindDevice", {.body = "null"});
  EXPECT_THAT(FailureOf<tamsett::ApiException>(gameSave->TryManuallyBindDeviceAsync({}))->what(),
              HasSubstr("Could not deserialize the response body stream as bool."));
}

// The peer's stored record and its reply use different names, such as premiumDiamonds and
// PremiumDiamondAmount. The test ties the two together field by field, then checks how the reply's
// map of placements is read.
TEST_F(GameClientsTest, ThePlayerStatusIsTheServerHeldOne) {
  SignIn("status-player");
  Peer().Seed("game_player", R"({"userId":"status-player","premiumDiamonds":120,"unlockedCharacters":[1,3],
    "characterShards":{"2":7},"removeAds":true})");
  const auto status = Status();
  EXPECT_EQ(status.PremiumDiamondAmount, 120);
  EXPECT_EQ(status.UnlockedCharacters, (std::vector<int>{1, 3}));
  ASSERT_TRUE(status.CharacterShards);
  // JSON object keys are strings, so the "2" of the seed has to be read as the number 2 before it
  // can be looked up.
  EXPECT_EQ(status.CharacterShards->at(2), 7);
  EXPECT_TRUE(status.RemoveAds);
  ASSERT_TRUE(status.AdCounts);
  // This test seeds no allowance, so the 3 is what the peer grants the Menu placement by itself.
  EXPECT_EQ(status.AdCounts->at(AdScene::Menu).LastCount, 3);
  EXPECT_EQ(Peer().Requests().back().body, R"({"data":{"dateTimeUtcOffsetOfMinutes":480}})");
  // Placements by name in any case or by number; a name that is none fails the read.
  Peer().QueueFault("/GameSave/FetchPlayerStatusV2",
                    {.body = R"({"adCounts":{"playerdied":{"lastCount":2},"4":{"lastCount":-1}}})"});
  const auto keyed = Status();
  EXPECT_EQ(keyed.AdCounts->at(AdScene::PlayerDied).LastCount, 2);
  // The key "4" names IAPShop by its number. A count of -1 is handed on as it came, not raised to
  // zero.
  EXPECT_EQ(keyed.AdCounts->at(AdScene::IAPShop).LastCount, -1);
  Peer().QueueFault("/GameSave/FetchPlayerStatusV2", {.body = R"({"adCounts":{"Foo":{}}})"});
  EXPECT_THAT(FailureOf<tamsett::ApiException>(gameSave->FetchPlayerStatusV2Async({}))->what(),
              HasSubstr("Could not deserialize the response body stream as"));
}

// A map keyed by numbers takes keys that read wholly as its key, and never lets one key overwrite another
// that reads as the same: the shards of character 1 are not whatever the last of "1" and "01" said.
TEST_F(GameClientsTest, AStatusMapWhoseKeysReadAsOneIsRefused) {
  SignIn("status-keys");
  // One queued status body and the text its failure must contain. A row with no refusal has to
  // read, and the loop then expects the values of the first row, so a second such row would need
  // checks of its own.
  struct KeyCase {
    const char* body;
    const char* refusal;  // Null: read.
  };
  // Leading space and plus sign are accepted, so " 1" and "+2" read as 1 and 2. "01" also reads as
  // 1 and so collides with "1", just as "1" collides with Menu, which is placement 1. A thousands
  // comma or a decimal point does not belong to a whole number.
  const KeyCase cases[] = {
      {R"({"characterShards":{" 1":5,"+2":7}})", nullptr},
      {R"({"characterShards":{"1":5,"01":7}})",
       "failed to parse json property 01: an item with the same key has already been added"},
      {R"({"adCounts":{"Menu":{"lastCount":1},"menu":{"lastCount":2}}})",
       "failed to parse json property menu: an item with the same key has already been added"},
      {R"({"adCounts":{"1":{"lastCount":1},"Menu":{"lastCount":2}}})",
       "failed to parse json property Menu: an item with the same key has already been added"},
      {R"({"characterShards":{"x":1}})", "failed to parse json property x into int32"},
      {R"({"characterShards":{"1,000":1}})", "failed to parse json property 1,000 into int32"},
      {R"({"characterShards":{"1.5":1}})", "failed to parse json property 1.5 into int32"},
  };
  for (const KeyCase& row : cases) {
    SCOPED_TRACE(row.body);
    Peer().QueueFault("/GameSave/FetchPlayerStatusV2", {.body = row.body});
    // The task is kept so that the loop can wait for it once and then look at it either as a
    // result or as a failure, without sending a second request that would miss the queued body.
    const auto reply = gameSave->FetchPlayerStatusV2Async({});
    ASSERT_TRUE(Finish(reply));
    if (!row.refusal) {
      ASSERT_FALSE(reply.IsFaulted());
      EXPECT_EQ(reply.Result().CharacterShards->at(1), 5);
      EXPECT_EQ(reply.Result().CharacterShards->at(2), 7);
      continue;
    }
    const auto error = FailureOf<tamsett::ApiException>(reply);
    ASSERT_TRUE(error);
    EXPECT_THAT(error->what(), HasSubstr("Could not deserialize the response body stream as"));
    // The outer message says just which type could not be read. The offending key is named in the
    // inner exception, which is why the text is looked for there.
    EXPECT_THAT(detail::ErrorText(error->InnerException), HasSubstr(row.refusal));
  }
}

// One refused purchase: the arguments of the call and the code the peer must answer with. The name
// serves to tell which row failed.
struct PurchaseCase {
  const char* name;
  std::optional<int> id;
  int count;
  int refusal;
};

// Starts from known balances, makes two purchases that succeed, and then runs through the refusals
// against what is left. The order matters, as several refusals depend on what those two purchases
// used up.
TEST_F(GameClientsTest, PurchasesSpendServerHeldCurrencyOrNothingAtAll) {
  SignIn("buyer");
  Peer().Seed(
      "game_player",
      R"({"userId":"buyer","premiumDiamonds":100,"diamonds":50,"unlockedCharacters":[1],"characterShards":{"2":10}})");
  // By the results below, price type 16 is paid in premium diamonds, 10 in diamonds, and 46 in
  // shards of the named character. Row 1004 has a price that no balance can pay.
  Peer().Seed("shop_row", R"([
    {"id":1001,"price":{"type":16,"amount":30},"grants":[{"type":46,"value1":4,"value2":1}],"dailyLimit":3},
    {"id":1002,"price":{"type":46,"amount":10,"character":2},"grants":[{"type":40,"value1":2,"value2":0}]},
    {"id":1003,"price":{"type":10,"amount":80},"grants":[{"type":46,"value1":3,"value2":5}]},
    {"id":1004,"price":{"type":30,"amount":1},"grants":[{"type":16,"value1":1,"value2":0}]},
    {"id":1005,"price":{"type":16,"amount":200},"grants":[{"type":46,"value1":4,"value2":1}]}])");
  // Ids outside the game's tables are refused at seeding.
  EXPECT_THROW(Peer().Seed("shop_row",
                           R"({"id":9,"price":{"type":16,"amount":1},"grants":[{"type":40,"value1":77}]})"),
               std::invalid_argument);

  const auto bought = Done(gameSave->PurchaseIapItemAsync(1001, 2));
  EXPECT_EQ(Peer().Requests().back().query, "id=1001&count=2");
  EXPECT_EQ(Peer().Requests().back().body, "");
  // Two at 30 each cost 60, which leaves 40 of the 100 premium diamonds.
  EXPECT_EQ(bought.PremiumDiamondAmount, 40);
  const auto character = Done(gameSave->PurchaseIapItemAsync(1002, std::nullopt));
  EXPECT_EQ(Peer().Requests().back().query, "id=1002");
  // Row 1002 costs 10 shards of character 2, exactly what was seeded. The character joins the
  // list, and the shard entry stays in the map at 0 instead of vanishing. Without a count the
  // query holds the id alone.
  EXPECT_EQ(character.UnlockedCharacters, (std::vector<int>{1, 2}));
  EXPECT_EQ(character.CharacterShards->at(2), 0);

  const std::string before = Json(Status());
  // Some rows break two rules and so fix the order of the checks. Two more of 1001 would make 4
  // against a limit of 3 and cost 60 with 40 left, yet the limit is reported. Buying 1002 again
  // finds no shards left, yet owning the character is reported. The others are plain shortfalls:
  // 80 diamonds against 50, and 200 premium diamonds against 40.
  const PurchaseCase cases[] = {
      {"no such row", 4242, 1, 22001},          {"the character again", 1002, 1, 22002},
      {"over the daily limit", 1001, 2, 22008}, {"a price no balance pays", 1004, 1, 22401},
      {"diamonds short", 1003, 1, 22402},       {"premium diamonds short", 1005, 1, 22403},
  };
  for (const PurchaseCase& c : cases) {
    EXPECT_EQ(RefusalOf(gameSave->PurchaseIapItemAsync(c.id, c.count)), c.refusal) << c.name;
    // Compared after each refusal and not once at the end, so that a charge made in error is laid
    // to the row that caused it.
    EXPECT_EQ(Json(Status()), before) << c.name;
  }
  Peer().Seed("game_player", R"({"userId":"buyer","characterShards":{"2":3}})");
  Peer().Seed("shop_row", R"({"id":1006,"price":{"type":46,"amount":5,"character":2},
    "grants":[{"type":16,"value1":1,"value2":0}]})");
  // A fresh snapshot, since seeding the player again has changed the status. The price is 5 shards
  // and the player has 3.
  const std::string shardsShort = Json(Status());
  EXPECT_EQ(RefusalOf(gameSave->PurchaseIapItemAsync(1006, 1)), 22405);
  EXPECT_EQ(Json(Status()), shardsShort);
  // With neither argument the query is empty, and the peer answers as for an id it does not know.
  EXPECT_EQ(RefusalOf(gameSave->PurchaseIapItemAsync(std::nullopt, std::nullopt)), 22001);
  EXPECT_EQ(Peer().Requests().back().query, "");
}

TEST_F(GameClientsTest, ARunIsRewardedOnceWithItemsOfTheGame) {
  SignIn("runner");
  // 612.5 has an exact binary form, so the float is written as 612.5 with no stray digits and the
  // body can be compared as text.
  const duskmere::GameEndInfo report{
      .IsWin = true, .LevelId = 4, .Exp = 250, .DifficultyLevel = 5, .TotalSeconds = 612.5f};
  const auto first = Done(gameSave->GameEndAsync(report));
  EXPECT_EQ(Peer().Requests().back().body,
            R"({"isWin":true,"levelId":4,"exp":250,"difficultyLevel":5,"totalSeconds":612.5})");
  ASSERT_TRUE(first.Rewards);
  // A set, because a run may give several items of one kind. The comparison below asks that each
  // kind turns up at least once and that no other kind does.
  std::set<ItemType> kinds;
  for (const GamePropertyItem& item : *first.Rewards) {
    kinds.insert(item.Type);
    if (item.Type == ItemType::Rune) {
      EXPECT_GE(item.Value1, 30001);
      EXPECT_LE(item.Value1, 30018);
      EXPECT_GE(item.Value2, 1);
    }
    if (item.Type == ItemType::Character || item.Type == ItemType::CharacterShard) {
      EXPECT_GE(item.Value1, 2);
      EXPECT_LE(item.Value1, 4);
    }
  }
  EXPECT_EQ(kinds, (std::set<ItemType>{ItemType::Diamond, ItemType::PremiumDiamond, ItemType::Rune,
                                       ItemType::CharacterShard, ItemType::Character}));
  const std::string granted = Json(Status());
  EXPECT_EQ(Status().PremiumDiamondAmount, 10);
  // The same report again, as after a lost answer: the same rewards, granted nothing more.
  const auto again = Done(gameSave->GameEndAsync(report));
  EXPECT_EQ(engine::ToJson(again), engine::ToJson(first));
  EXPECT_EQ(Json(Status()), granted);
  // A lost run still earns its diamonds; a report of no run is refused.
  const auto lost = Done(gameSave->GameEndAsync({.LevelId = 2, .Exp = 40, .DifficultyLevel = 1}));
  ASSERT_EQ(lost.Rewards->size(), 1u);
  EXPECT_EQ((*lost.Rewards)[0].Type, ItemType::Diamond);
  EXPECT_NE(RefusalOf(gameSave->GameEndAsync({.LevelId = 0})), 0);
  Peer().QueueFault("/GameSave/GameEnd", {.body = "{}"});
  // An absent list stays unset and is not turned into an empty one. Callers have to test Rewards
  // before they go through it.
  EXPECT_FALSE(Done(gameSave->GameEndAsync(report)).Rewards);
}

TEST_F(GameClientsTest, AdsAreVerifiedPerPlacementAndDay) {
  SignIn("viewer");
  Peer().Seed("ad_allowance", R"({"scene":4,"views":2,"rewards":[{"type":16,"value1":5,"value2":0}]})");
  // The peer's time cut to whole seconds and given the offset +08:00. It has to be close to the
  // peer's clock, because a local time an hour off is refused further down.
  const auto now = DateTimeOffset::FromUtc(engine::DateTime::FromUnixSeconds(PeerMs() / 1000), 480);
  // With VerifyOnly the peer reports the allowance without using a view or giving a reward: the
  // count stays at the seeded 2 and the reward list is there but empty.
  const auto asked =
      Done(gameSave->RequireAdAsync({.Scene = AdScene::IAPShop, .LocalTime = now, .VerifyOnly = true}));
  EXPECT_THAT(Peer().Requests().back().body, HasSubstr(R"("scene":4,"localTime":")"));
  EXPECT_THAT(Peer().Requests().back().body, HasSubstr(R"(+08:00","verifyOnly":true})"));
  ASSERT_TRUE(asked.Status);
  EXPECT_EQ(asked.Status->AdCounts->at(AdScene::IAPShop).LastCount, 2);
  EXPECT_TRUE(asked.RewardItems->empty());
  // The loop variable is the number of views left after each ad: 1 after the first, 0 after the
  // second.
  for (int view = 1; view >= 0; --view) {
    const auto watched = Done(gameSave->RequireAdAsync({.Scene = AdScene::IAPShop, .LocalTime = now}));
    EXPECT_EQ(watched.Status->AdCounts->at(AdScene::IAPShop).LastCount, view);
    ASSERT_EQ(watched.RewardItems->size(), 1u);
    EXPECT_EQ((*watched.RewardItems)[0].Type, ItemType::PremiumDiamond);
  }
  const std::string spent = Json(Status());
  EXPECT_EQ(RefusalOf(gameSave->RequireAdAsync({.Scene = AdScene::IAPShop, .LocalTime = now})), 23002);
  const auto stale = DateTimeOffset::FromUtc(now.Utc().AddSeconds(-3600), 480);
  // Asked for Menu because the views of IAPShop are used up, so the refusal can be laid to the
  // time, which is 3600 seconds behind.
  EXPECT_EQ(RefusalOf(gameSave->RequireAdAsync({.Scene = AdScene::Menu, .LocalTime = stale})), 23001);
  EXPECT_EQ(RefusalOf(gameSave->RequireAdAsync({.Scene = AdScene::None, .LocalTime = now})), 23004);
  EXPECT_EQ(Json(Status()), spent);
  // Two rewarded views of 5 give 10. The call with VerifyOnly and the three refusals added
  // nothing.
  EXPECT_EQ(Status().PremiumDiamondAmount, 10);
}

TEST_F(GameClientsTest, NotificationsAreCheckedClaimedAndListed) {
  SignIn("reader");
  Peer().Seed("platform_notify", R"([
    {"id":"6f1c3a52-2d4e-4b8a-9c1f-000000000001","userId":"reader","type":1,"status":1,"payLoad":"[]"},
    {"id":"6f1c3a52-2d4e-4b8a-9c1f-000000000002","userId":"reader","type":2,"status":1,"payLoad":"gift"},
    {"id":"6f1c3a52-2d4e-4b8a-9c1f-000000000003","userId":"reader","type":3,"status":3},
    {"id":"6f1c3a52-2d4e-4b8a-9c1f-000000000004","userId":"someone-else","type":1,"status":1}])");
  const std::string mail = "6f1c3a52-2d4e-4b8a-9c1f-000000000001",
                    gift = "6f1c3a52-2d4e-4b8a-9c1f-000000000002";
  // Of the four seeded records two qualify: the third has another status and the fourth belongs to
  // someone else.
  const auto unclaimed = Done(gameSave->CheckUnclaimedPlatformGeneralNotifiesAsync(999));
  EXPECT_EQ(Peer().Requests().back().query, "input=999");
  ASSERT_EQ(unclaimed.size(), 2u);
  EXPECT_EQ(unclaimed[0].Type, duskmere::NotifyType::Mail);
  // Checking leaves the record as it was, still NotClaimed, so the batch further down can claim
  // it.
  const auto checked = Done(gameSave->CheckPlatformGeneralNotifyAsync(mail));
  EXPECT_TRUE(checked.IsExisted);
  EXPECT_EQ(checked.Status, duskmere::GeneralClaimStatus::NotClaimed);
  const auto claimed = Done(gameSave->ClaimPlatformGeneralNotifyAsync(gift));
  EXPECT_EQ(claimed.Status, duskmere::GeneralClaimStatus::Claimed);
  EXPECT_EQ(claimed.PayLoad, "gift");
  // Another player's notification is unknown here; the batch answers each id it knows, by its id.
  const auto batch =
      Done(gameSave->ClaimPlatformGeneralNotifyBatchAsync({mail, "6f1c3a52-2d4e-4b8a-9c1f-000000000004"}));
  EXPECT_EQ(Peer().Requests().back().body,
            R"(["6f1c3a52-2d4e-4b8a-9c1f-000000000001","6f1c3a52-2d4e-4b8a-9c1f-000000000004"])");
  // One answer comes for each id asked. The unknown id is not dropped and does not fail the batch:
  // its entry says that it does not exist.
  ASSERT_EQ(batch.size(), 2u);
  EXPECT_EQ(batch[0].OrderId, mail);
  EXPECT_EQ(batch[0].Status, duskmere::GeneralClaimStatus::Claimed);
  EXPECT_FALSE(batch[1].IsExisted);
  // Both of the reader's open notifications have been claimed by now, so the list is empty.
  EXPECT_TRUE(Done(gameSave->CheckUnclaimedPlatformGeneralNotifiesAsync(-1)).empty());
  EXPECT_EQ(Peer().Requests().back().query, "input=-1");
  // An id with a space or "+" is escaped; none leaves the query out.
  Finish(gameSave->CheckPlatformGeneralNotifyAsync(std::string("a b+c")));
  EXPECT_EQ(Peer().Requests().back().query, "id=a%20b%2Bc");
  EXPECT_FALSE(Done(gameSave->CheckPlatformGeneralNotifyAsync(std::nullopt)).IsExisted);
  EXPECT_EQ(Peer().Requests().back().query, "");

  duskmere::PlatformNotifyClient staged("", transport->InternalClient);
  const auto items = Done(staged.GetStagedItemsAsync());
  EXPECT_EQ(items.RecoveryItems->size(), 1u);
  EXPECT_TRUE(items.MailStaged->empty());
  EXPECT_THAT(Peer().Requests().back().Header("Content-Type").value_or(""), HasSubstr("charset"));
  Peer().QueueFault("/PlatformNotify/GetStagedItems",
                    {.body = R"({"mailStaged":[{"id":5,"count":2},{}],"giftCodeStaged":[]})"});
  const auto faked = Done(staged.GetStagedItemsAsync());
  // The empty object counts as an item, so the list has two. A list sent empty is present and
  // empty, while the one left out of the reply is unset.
  EXPECT_EQ(faked.MailStaged->size(), 2u);
  EXPECT_TRUE(faked.GiftCodeStaged->empty());
  EXPECT_FALSE(faked.RecoveryItems);
}

TEST_F(GameClientsTest, TheGameKeyValueSaveSendsPlainRecords) {
  SignIn("game-kv");
  duskmere::KVSaveClient client("", transport->InternalClient);
  // Longer than the 900 letters that went compressed from the other client, so the plain body
  // cannot be put down to its length.
  const std::string value(1200, 'B');
  ASSERT_TRUE(Finish(client.SetStringAsync({.Key = "k", .Value = value})));
  EXPECT_FALSE(Peer().Requests().back().Header("Content-Encoding"));
  EXPECT_EQ(Peer().Requests().back().Header("Content-Type"), "application/json");
  EXPECT_EQ(Done(client.GetStringAsync({.Key = "k"})).Value, value);
  EXPECT_TRUE(Done(client.HasKeyAsync({.Key = "k"})).Value);
  EXPECT_EQ(RefusalOf(client.GetStringAsync({.Key = "never"})), 30001);
  Peer().QueueFault("/KVSave/GetString", {.status = 200, .body = "null"});
  const auto nothing = FailureOf<tamsett::ApiException>(client.GetStringAsync({.Key = "k"}));
  ASSERT_TRUE(nothing);
  EXPECT_THAT(nothing->what(), HasSubstr("Response was null which was not expected."));
}

TEST_F(GameClientsTest, DebugNumbersTravelAsDigitStrings) {
  SignIn("debugger");
  // Zero and the empty string are written out and not left off as defaults. The peer sends the
  // numbers back, and the client turns them into integers again.
  const auto echoed = Done(gameSave->DebugFunction1Async({.Value1 = 7, .Value2 = 0, .StringValue = ""}));
  EXPECT_EQ(Peer().Requests().back().body, R"({"value1":"7","value2":"0","stringValue":""})");
  EXPECT_EQ(echoed.Value1, 7);
}

// The ids of a design table, read from the checkout (named by ctest, or two folders above the program).
std::set<int> TableIds(const char* table, const char* member) {
  std::filesystem::path root;
  // A variable that is set but empty counts as unset and falls through to the path of the program.
  if (const char* named = std::getenv("DUSKMERE_SOURCE_DIR"); named && *named) {
    root = named;
  } else {
    // The first parent_path drops the program's own name and the next two climb two folders:
    // /src/build/tests/prog gives /src. The link under /proc exists on Linux.
    root = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path();
  }
  std::ifstream file(root / "content/assets/L_Pre/Excel" / table);
  std::stringstream text;
  text << file.rdbuf();
  std::set<int> ids;
  // A row that lacks the member throws and so stops the test, instead of leaving an id out of the
  // set unnoticed.
  for (const auto& row : engine::ParseJson(text.str(), table)) ids.insert(row.at(member).get<int>());
  return ids;
}

TEST_F(GameClientsTest, EveryIdThePeerHandsOutIsInTheGameTables) {
  SignIn("collector");
  const std::set<int> characters = TableIds("Characters.json", "id"),
                      runes = TableIds("MetaRunes.json", "dataId");
  // An empty table would make the lookups below fail one after another. Stopping here points at
  // the table and not at the peer's rewards.
  ASSERT_FALSE(characters.empty());
  ASSERT_FALSE(runes.empty());
  for (int level = 1; level <= 20; ++level) {
    // Level and experience change with each turn, so no report repeats an earlier one and gets the
    // old rewards again.
    const auto run =
        Done(gameSave->GameEndAsync({.IsWin = true, .LevelId = level, .Exp = level, .DifficultyLevel = 6}));
    for (const GamePropertyItem& item : run.Rewards.value_or(std::vector<GamePropertyItem>{})) {
      if (item.Type == ItemType::Rune) EXPECT_TRUE(runes.contains(item.Value1)) << item.Value1;
      if (item.Type == ItemType::Character || item.Type == ItemType::CharacterShard)
        EXPECT_TRUE(characters.contains(item.Value1)) << item.Value1;
    }
  }
}

// What the game service's replies may hold, read by its rules.
TEST_F(GameClientsTest, GameRepliesReadByTheServiceRules) {
  SignIn("reader-of-rules");
  Peer().QueueFault("/GameSave/TryAutoBindDevice", {.body = R"({"deviceBindings":null})"});
  const auto bare = Done(gameSave->TryAutoBindDeviceAsync({}));
  // The reply has no success member, which reads as false. A null list reads as unset.
  EXPECT_FALSE(bare.Success);
  EXPECT_FALSE(bare.DeviceBindings);
  Peer().QueueFault(
      "/GameSave/FetchPlayerStatusV2",
      {.body = R"({"premiumDiamondAmount":"12","characterShards":{"12":3},"unlockedCharacters":[]})"});
  const auto status = Status();
  // The number came as the string "12" and is accepted, the same as a bare 12 would be.
  EXPECT_EQ(status.PremiumDiamondAmount, 12);
  EXPECT_EQ(status.CharacterShards->at(12), 3);
  EXPECT_TRUE(status.UnlockedCharacters && status.UnlockedCharacters->empty());
  // The balance and the shard counts are 32-bit: one past that makes the whole status unreadable.
  for (const char* body :
       {R"({"premiumDiamondAmount":2147483648})", R"({"characterShards":{"2":4294967301}})"}) {
    Peer().QueueFault("/GameSave/FetchPlayerStatusV2", {.body = body});
    const auto error = FailureOf<tamsett::ApiException>(gameSave->FetchPlayerStatusV2Async({}));
    ASSERT_TRUE(error) << body;
    EXPECT_THAT(error->what(), HasSubstr("Could not deserialize the response body stream as ")) << body;
  }
  Peer().QueueFault("/GameSave/GameEnd", {.body = R"({"rewards":[{"type":50,"value1":1},{"type":77}]})"});
  const auto unnamed = Done(gameSave->GameEndAsync({.LevelId = 1}));
  EXPECT_EQ((*unnamed.Rewards)[0].Type, ItemType::RemoveAds);
  // 77 has no enumerator. It is kept as its number so that one unknown reward does not cost the
  // player's whole reply.
  EXPECT_EQ(int((*unnamed.Rewards)[1].Type), 77);
  Peer().QueueFault("/GameSave/DebugFunction1", {.body = R"({"value1":"9007199254740993","value2":4})"});
  // The value is 2^53 + 1, the first whole number that a double cannot hold. Reading it through a
  // double would give ...992, so this shows that the digits go straight into a 64-bit integer.
  EXPECT_EQ(Done(gameSave->DebugFunction1Async({})).Value1, 9007199254740993);

  // Three ways to miss the type: null for a plain bool, a date that is none inside a nested
  // record, and an array where an object is due. The bad date spoils the whole reply, though
  // success was readable.
  const char* unreadable[] = {R"({"success":null})",
                              R"({"success":true,"deviceBindings":[{"createdAt":"soon"}]})", "[1]"};
  for (const char* body : unreadable) {
    Peer().QueueFault("/GameSave/TryAutoBindDevice", {.body = body});
    const auto error = FailureOf<tamsett::ApiException>(gameSave->TryAutoBindDeviceAsync({}));
    ASSERT_TRUE(error) << body;
    EXPECT_THAT(error->what(), HasSubstr("Could not deserialize the response body stream as "
                                         "sdk::duskmere::BindDeviceOutput."))
        << body;
  }
  Peer().QueueFault("/GameSave/GameEnd", {.body = "null"});
  EXPECT_THAT(FailureOf<tamsett::ApiException>(gameSave->GameEndAsync({.LevelId = 1}))->what(),
              HasSubstr("Response was null which was not expected."));
}

// The game-side clients ask nothing about the network: they send, and the peer answers.
TEST_F(GameClientsTest, GameSideClientsSendWhateverTheNetworkSays) {
  SignIn("offline-player");
  engine::DeviceFacts::SetNetworkReachable(false);
  const auto reply = save->HasKeyAsync(std::string("k"));
  // The outcome is stored first so that the network override can be lifted before the ASSERT has a
  // chance to leave the test.
  const bool finished = Finish(reply);
  engine::DeviceFacts::SetNetworkReachable(std::nullopt);
  ASSERT_TRUE(finished);
  // This player never stored the key, so false is the peer's real answer. AnnouncementClient in
  // the same state fails with -100 and sends nothing.
  EXPECT_FALSE(reply.Result().Value);
}

TEST(DateTimeOffsetTest, ReadsTheServicesTimesAndWritesThemBack) {
  struct Case {
    const char* text;
    int64_t unixSeconds;
    int offset;
  };
  // All five name the same second. 19:00:00.5 at -05:00 is half a second past midnight UTC, and
  // the whole seconds leave out that half. A text without an offset is read as UTC, and a bare
  // date as its midnight.
  const Case cases[] = {
      {"2030-01-01T08:00:00+08:00", 1893456000, 480},
      {"2030-01-01T00:00:00Z", 1893456000, 0},
      {"2029-12-31T19:00:00.5-05:00", 1893456000, -300},
      {"2030-01-01T00:00:00", 1893456000, 0},
      {"2030-01-01", 1893456000, 0},
  };
  for (const Case& c : cases) {
    const auto read = DateTimeOffset::Parse(c.text);
    ASSERT_TRUE(read) << c.text;
    EXPECT_EQ(read->Utc().UnixSeconds(), c.unixSeconds) << c.text;
    EXPECT_EQ(read->offsetMinutes, c.offset) << c.text;
    // Writing and reading again must give an equal value, with the offset and the half second of
    // the third row kept.
    EXPECT_EQ(DateTimeOffset::Parse(read->ToString()), read) << c.text;
  }
  // Midnight UTC less 300 minutes is 19:00 on the day before, so the date has to move with the
  // hour. The fraction is written with three digits even when it is zero.
  EXPECT_EQ(DateTimeOffset::FromUtc(engine::DateTime::FromUnixSeconds(1893456000), -300).ToString(),
            "2029-12-31T19:00:00.000-05:00");
  // A month or an hour out of range is refused and not carried over, and an offset needs more than
  // a single digit. A good date does not save a text with a bad time after it.
  for (const char* bad :
       {"", "soon", "2030-13-01", "2030-01-01T25:00:00Z", "2030-01-01T00:00:00+8", "2030-01-01Tx"})
    EXPECT_FALSE(DateTimeOffset::Parse(bad)) << bad;
}

}  // namespace
}  // namespace sdk
