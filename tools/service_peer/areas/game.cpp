// The game service: the cloud key-value save, and the save endpoints (device binding, the
// player's server-held status, platform notifications, purchases in server-held currency, the run-end
// report and verified ads). Every call needs "Authorization: Bearer TOKEN" of a
// session that has not expired by the peer's clock; anything else is a 401.
//
// Its decisions are a real service's: a purchase never drives a balance below zero and a refused one
// changes nothing; a row that unlocks a character is bought once; a run is rewarded once (the same report
// sent again, as the run-end screens do after a lost answer, gets the same rewards back and nothing more);
// an ad placement has its views per local day; an account binds 3 devices, a binding lapsing after 30 days
// without use, and a binding can be replaced once it is 7 days old. The ids it hands out are the game's
// own: characters 1 to 4, rune passives 30001 to 30018.
//
// Seeds (POST /_peer/seed/KIND):
//   game_session     {"token", "userId", "expiresAtMs"?}            a signed-in session
//   game_player      {"userId", "premiumDiamonds"?, "diamonds"?, "unlockedCharacters"?: [id],
//                     "characterShards"?: {"id": n}, "removeAds"?}   a player's server-held status
//   shop_row         {"id", "price": {"type": 10|16|46, "amount", "character"?, "rest"?: {"type": 16,
//                     "amount"}}, "grants": [{"type", "value1", "value2"}], "dailyLimit"?, "stock"?}
//                                                                     a row of the in-game-currency shop;
//                     "rest" prices the shards short in star diamonds
//   shop_table       [game row]: the game's own shop table, as its rows stand (id, itemType, itemValue,
//                     priceType, priceValue, priceType2, priceValue2, purchasableCount, disable); each row
//                     that the service sells becomes a shop_row priced and stocked as the table says
// A row's "stock" (the table's purchasableCount) is how many a player may ever buy of it.
// A purchase that names a "purchaseId" is answered once: the same id again gets the same status back.
//   ad_allowance     {"scene", "views", "rewards"?: [item]}           views per day of one placement
//   platform_notify  {"id", "userId", "type", "status", "payLoad"?}   a mail's or a gift's notification
// The announcements, which need no session, are the core services' (core_services.cpp).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "service_peer/peer.h"
#include "service_peer/player_books.h"
#include "service_peer/router.h"
#include "service_peer/service_time.h"
#include "service_peer/sessions.h"
#include "service_peer/store.h"

namespace service_peer {
namespace {

using std::chrono::milliseconds;
using std::chrono::system_clock;

constexpr int kNoSession = 40101;  // The error code of a 401: no session, or one that expired.
constexpr int kKeyNotAllowed = 30000;
constexpr int kKeyNotExist = 30001;
constexpr size_t kLongestKey = 512;

constexpr int kDeviceLimit = 3;
constexpr int64_t kBindingLapseMs = 30LL * 24 * 3600 * 1000;
constexpr int64_t kRebindAfterMs = 7LL * 24 * 3600 * 1000;
constexpr int64_t kAdClockSlackMs = 10LL * 60 * 1000;

// The game's refusals.
enum GameCode : int {
  kItemNotFound = 22001,
  kPurchaseDuplicated = 22002,
  kItemConfigError = 22004,
  kDailyLimitation = 22008,
  kInsufficientProperty = 22401,
  kInsufficientDiamond = 22402,
  kInsufficientPremiumDiamond = 22403,
  kInsufficientCharacterShards = 22405,
  kAdInvalidTime = 23001,
  kAdNotEnoughCount = 23002,
  kAdFailed = 23004,
  kDevicesLimited = 24001,
};

enum ItemKind : int {
  kDiamond = 10,
  kPremiumDiamond = 16,
  kRune = 30,
  kCharacter = 40,
  kShard = 46,
  kRemoveAds = 50
};

bool IsCharacter(int id) { return id >= 1 && id <= 4; }
bool IsRunePassive(int id) { return id >= 30001 && id <= 30018; }

std::string Today(const Call& call) { return IsoTime(NowMs(call)).substr(0, 10); }

// The session's user, or a 401.
std::string UserOf(const Call& call) {
  std::optional<std::string> token = call.BearerToken();
  if (!token) throw ServiceError(401, kNoSession, "sign in first");
  std::optional<std::string> user = SessionUser(call.store, *token, NowMs(call));
  if (!user) throw ServiceError(401, kNoSession, "no such session, or it has expired");
  return *user;
}

Json LoadPlayer(Store& store, const std::string& userId) {
  std::optional<std::string> found = store.Record("game_player", userId);
  Json player = found ? Json::parse(*found) : Json::object();
  for (const char* counter : {"premiumDiamonds", "diamonds"})
    if (!player.contains(counter)) player[counter] = 0;
  if (!player.contains("unlockedCharacters")) player["unlockedCharacters"] = Json::array();
  if (!player.contains("characterShards")) player["characterShards"] = Json::object();
  if (!player.contains("removeAds")) player["removeAds"] = false;
  if (!player.contains("devices")) player["devices"] = Json::array();
  if (!player.contains("ads")) player["ads"] = Json::object();
  if (!player.contains("purchases")) player["purchases"] = Json::object();
  if (!player.contains("bought")) player["bought"] = Json::object();
  return player;
}

void SavePlayer(Store& store, const std::string& userId, const Json& player) {
  store.PutRecord("game_player", userId, player.dump());
}

bool Unlocked(const Json& player, int character) {
  const Json& list = player["unlockedCharacters"];
  return std::find(list.begin(), list.end(), Json(character)) != list.end();
}

int Shards(const Json& player, int character) {
  return player["characterShards"].value(std::to_string(character), 0);
}

const char* SceneName(int scene) {
  switch (scene) {
    case 1: return "Menu";
    case 2: return "PlayerDied";
    case 3: return "GameShop";
    case 4: return "IAPShop";
    default: return nullptr;
  }
}

// The placement's views per day and what a watched one brings.
Json AdAllowance(Store& store, int scene) {
  if (std::optional<std::string> seeded = store.Record("ad_allowance", std::to_string(scene)))
    return Json::parse(*seeded);
  switch (scene) {
    case 1:
      return {{"views", 3}, {"rewards", Json::array({{{"type", kDiamond}, {"value1", 20}, {"value2", 0}}})}};
    case 2: return {{"views", 2}, {"rewards", Json::array()}};
    case 3: return {{"views", 5}, {"rewards", Json::array()}};
    case 4:
      return {{"views", 3},
              {"rewards", Json::array({{{"type", kPremiumDiamond}, {"value1", 5}, {"value2", 0}}})}};
    default: return {};
  }
}

Json Status(Store& store, const Json& player) {
  Json ads = Json::object();
  for (int scene = 1; scene <= 4; ++scene) {
    const std::string key = std::to_string(scene);
    const int views = AdAllowance(store, scene).value("views", 0);
    if (player["ads"].contains(key)) {
      const Json& counter = player["ads"][key];
      ads[SceneName(scene)] = {{"lastLocalTime", counter.at("localTime")}, {"lastCount", counter.at("left")}};
    } else {
      ads[SceneName(scene)] = {{"lastLocalTime", "0001-01-01T00:00:00.000Z"}, {"lastCount", views}};
    }
  }
  return {{"premiumDiamondAmount", player["premiumDiamonds"]},
          {"unlockedCharacters", player["unlockedCharacters"]},
          {"characterShards", player["characterShards"]},
          {"adCounts", ads},
          {"removeAds", player["removeAds"]}};
}

// Adds what an item holds, `times` over, to the server-held status. Runes are the game's to keep.
void Grant(Json& player, const Json& item, int64_t times = 1) {
  const int kind = item.value("type", 0);
  const int64_t value1 = item.value("value1", 0), value2 = item.value("value2", 0);
  switch (kind) {
    case kDiamond: player["diamonds"] = player["diamonds"].get<int64_t>() + value1 * times; break;
    case kPremiumDiamond:
      player["premiumDiamonds"] = player["premiumDiamonds"].get<int64_t>() + value1 * times;
      break;
    case kCharacter:
      if (!Unlocked(player, static_cast<int>(value1))) player["unlockedCharacters"].push_back(value1);
      break;
    case kShard:
      player["characterShards"][std::to_string(value1)] =
          Shards(player, static_cast<int>(value1)) + value2 * times;
      break;
    case kRemoveAds: player["removeAds"] = true; break;
    default: break;
  }
}

bool ItemIsKnown(const Json& item) {
  if (!item.is_object() || !item.contains("type")) return false;
  const int kind = item.value("type", 0), value1 = item.value("value1", 0), value2 = item.value("value2", 0);
  switch (kind) {
    case kDiamond:
    case kPremiumDiamond: return value1 > 0;
    case kRune: return IsRunePassive(value1) && value2 >= 1 && value2 <= 3;
    case kCharacter: return IsCharacter(value1);
    case kShard: return IsCharacter(value1) && value2 > 0;
    case kRemoveAds: return true;
    default: return false;
  }
}

Json Item(int kind, int value1, int value2 = 0) {
  return {{"type", kind}, {"value1", value1}, {"value2", value2}};
}

// The game's price kinds and item types, as its shop table numbers them.
enum TablePay : int { kPayDiamond = 2, kPayPremiumDiamond = 3, kPayShard = 4 };
enum TableItem : int { kItemDiamond = 1, kItemPremiumDiamond = 2, kItemCharacter = 3 };

// The service's row for a row of the game's table, or none for a row the game sells on its own: one priced
// in diamonds, in an ad view, or not at all. A hero's shards short are made up in star diamonds.
std::optional<Json> RowFromTable(const Json& row) {
  if (row.value("disable", false)) return std::nullopt;
  const int itemType = row.value("itemType", 0), itemValue = row.value("itemValue", 0);
  std::optional<Json> shards, premium;
  for (const auto& [type, value] : {std::pair(row.value("priceType", 0), row.value("priceValue", 0)),
                                    std::pair(row.value("priceType2", 0), row.value("priceValue2", 0))}) {
    if (value <= 0) continue;
    if (type == kPayShard) shards = Json{{"type", kShard}, {"amount", value}, {"character", itemValue}};
    if (type == kPayPremiumDiamond) premium = Json{{"type", kPremiumDiamond}, {"amount", value}};
  }
  if (!shards && !premium) return std::nullopt;
  Json price = premium.value_or(Json());
  if (shards) {
    price = *shards;
    if (premium) price["rest"] = *premium;
  }
  Json grants = Json::array();
  if (itemType == kItemDiamond) grants.push_back(Item(kDiamond, itemValue));
  if (itemType == kItemPremiumDiamond) grants.push_back(Item(kPremiumDiamond, itemValue));
  if (itemType == kItemCharacter) grants.push_back(Item(kCharacter, itemValue));
  if (!std::all_of(grants.begin(), grants.end(), ItemIsKnown))
    throw std::invalid_argument("a row grants items of the game's tables");
  Json out = {{"id", row.at("id").get<int>()}, {"price", price}, {"grants", grants}};
  if (const int stock = row.value("purchasableCount", 0); stock > 0) out["stock"] = stock;
  return out;
}

// The rewards of a run, from its report alone, so that the same report earns the same.
Json RunRewards(const Json& player, const Json& report) {
  const bool won = report.value("isWin", false);
  const int level = report.value("levelId", 0), exp = report.value("exp", 0);
  const int difficulty = std::max(1, report.value("difficultyLevel", 1));
  Json rewards = Json::array();
  rewards.push_back(Item(kDiamond, 10 + exp / 10 + (won ? 50 : 0)));
  if (!won) return rewards;
  rewards.push_back(Item(kPremiumDiamond, 2 * difficulty));
  // A rune is named by its passive and its rune level; the game's rune table holds runes of level 1 alone.
  rewards.push_back(Item(kRune, 30001 + level % 18, 1));
  const int character = 2 + level % 3;
  if (!Unlocked(player, character)) rewards.push_back(Item(kShard, character, 5));
  if (difficulty >= 5) {
    for (int candidate = 2; candidate <= 4; ++candidate) {
      if (!Unlocked(player, candidate)) {
        rewards.push_back(Item(kCharacter, candidate));
        break;
      }
    }
  }
  return rewards;
}

Json NotifyResult(const std::optional<std::string>& id, const std::optional<std::string>& stored) {
  if (!stored)
    return {{"isExisted", false}, {"orderId", id ? Json(*id) : Json()}, {"type", 0}, {"status", 0}};
  const Json record = Json::parse(*stored);
  Json result = {
      {"isExisted", true}, {"orderId", record["id"]}, {"type", record["type"]}, {"status", record["status"]}};
  if (record.contains("payLoad")) result["payLoad"] = record["payLoad"];
  return result;
}

// A notification the user owns, or none: another player's is as good as unknown.
std::optional<std::string> OwnNotify(Store& store, const std::string& userId, const std::string& id) {
  std::optional<std::string> stored = store.Record("platform_notify", id);
  if (stored && Json::parse(*stored).value("userId", "") != userId) return std::nullopt;
  return stored;
}

// Claims one notification: a pending one becomes claimed; any other state stays as it is.
Json Claim(Store& store, const std::string& userId, const std::string& id) {
  std::optional<std::string> stored = OwnNotify(store, userId, id);
  if (stored) {
    Json record = Json::parse(*stored);
    if (record["status"] == 1) {
      record["status"] = 2;
      // A grant that its mail or gift code did not book already reaches the player's balance as it is
      // claimed.
      if (!record.value("booked", false) && record.contains("payLoad") && record["payLoad"].is_string()) {
        BookGrant(store, userId, record["payLoad"].get<std::string>());
        record["booked"] = true;
      }
      store.PutRecord("platform_notify", id, record.dump());
      stored = record.dump();
    }
  }
  return NotifyResult(id, stored);
}

std::string KvKey(const std::string& userId, const Json& body) {
  if (!body.is_object() || !body.contains("key") || !body["key"].is_string())
    throw ServiceError(400, kKeyNotAllowed, "a key is needed");
  const std::string key = body["key"].get<std::string>();
  if (key.empty() || key.size() > kLongestKey)
    throw ServiceError(400, kKeyNotAllowed, "the key is not allowed");
  return userId + '\n' + key;
}

int QueryInt(const Call& call, std::string_view name, std::optional<int> fallback) {
  std::optional<std::string> text = call.Param(name);
  if (!text) {
    if (fallback) return *fallback;
    throw ServiceError(400, kItemNotFound, std::string(name) + " is needed");
  }
  try {
    size_t used = 0;
    const int value = std::stoi(*text, &used);
    if (used == text->size()) return value;
  } catch (const std::exception&) {
  }
  throw ServiceError(400, kInvalidInput, std::string(name) + " is not a number");
}

// The device's bindings, those unused for 30 days dropped.
Json& LiveDevices(Json& player, int64_t now) {
  Json live = Json::array();
  for (const Json& binding : player["devices"])
    if (now - binding.value("updatedAtMs", int64_t{0}) < kBindingLapseMs) live.push_back(binding);
  player["devices"] = live;
  return player["devices"];
}

Json BindingsReply(const Json& devices) {
  Json list = Json::array();
  for (const Json& binding : devices)
    list.push_back({{"deviceId", binding["deviceId"]},
                    {"deviceName", binding["deviceName"]},
                    {"createdAt", IsoTime(binding["createdAtMs"].get<int64_t>())},
                    {"updatedAt", IsoTime(binding["updatedAtMs"].get<int64_t>())}});
  return list;
}

std::string DeviceOf(const Call& call) {
  std::optional<std::string> device = call.Header("x-unique-id");
  if (!device || device->empty()) throw ServiceError(400, kInvalidInput, "the device is not named");
  return *device;
}

Json NewBinding(const std::string& device, const Json& body, int64_t now) {
  return {{"deviceId", device},
          {"deviceName", body.value("deviceName", "")},
          {"createdAtMs", now},
          {"updatedAtMs", now}};
}

void AddBindingEndpoints(Router& router) {
  router.Post("/GameSave/TryAutoBindDevice", [](Call& call) {
    const std::string user = UserOf(call), device = DeviceOf(call);
    const Json body = call.BodyJson();
    Json reply;
    call.store.Transaction([&] {
      Json player = LoadPlayer(call.store, user);
      const int64_t now = NowMs(call);
      Json& devices = LiveDevices(player, now);
      bool bound = false;
      for (Json& binding : devices) {
        if (binding["deviceId"] == device) {
          binding["updatedAtMs"] = now;
          bound = true;
        }
      }
      if (!bound && int(devices.size()) < kDeviceLimit) {
        devices.push_back(NewBinding(device, body, now));
        bound = true;
      }
      SavePlayer(call.store, user, player);
      reply = {{"success", bound}, {"deviceBindings", BindingsReply(devices)}};
    });
    return JsonReply(reply);
  });
  router.Post("/GameSave/TryManuallyBindDevice", [](Call& call) {
    const std::string user = UserOf(call), device = DeviceOf(call);
    const Json body = call.BodyJson();
    bool bound = false;
    call.store.Transaction([&] {
      Json player = LoadPlayer(call.store, user);
      const int64_t now = NowMs(call);
      Json& devices = LiveDevices(player, now);
      const int slot = body.value("slot", 0);
      if (slot == -1 && int(devices.size()) < kDeviceLimit) {
        devices.push_back(NewBinding(device, body, now));
        bound = true;
      } else if (slot >= 0 && slot < int(devices.size()) &&
                 now - devices[slot]["createdAtMs"].get<int64_t>() >= kRebindAfterMs) {
        devices[slot] = NewBinding(device, body, now);
        bound = true;
      }
      if (bound) SavePlayer(call.store, user, player);
    });
    return JsonReply(bound);
  });
}

Reply PlayerStatus(Call& call) {
  const std::string user = UserOf(call), device = DeviceOf(call);
  Json player = LoadPlayer(call.store, user);
  Json& devices = LiveDevices(player, NowMs(call));
  const bool bound = std::any_of(devices.begin(), devices.end(),
                                 [&](const Json& binding) { return binding["deviceId"] == device; });
  if (!bound && int(devices.size()) >= kDeviceLimit)
    throw ServiceError(400, kDevicesLimited, "the account has reached its limit of devices");
  return JsonReply(Status(call.store, player));
}

void AddStatusAndShopEndpoints(Router& router) {
  router.Post("/GameSave/FetchPlayerStatusV2", PlayerStatus);
  router.Post("/GameSave/FetchPlayerStatus", PlayerStatus);

  router.Post("/GameSave/PurchaseIapItem", [](Call& call) {
    const std::string user = UserOf(call);
    // A purchase id names one purchase: sent again, it is answered as it was and charged once, before
    // anything that the first passed (its row, its count, the player's balance) is asked again.
    const std::optional<std::string> purchaseId = call.Param("purchaseId");
    const std::string purchaseKey = purchaseId ? user + '#' + *purchaseId : std::string();
    if (purchaseId) {
      if (std::optional<std::string> earlier = call.store.Record("purchase", purchaseKey))
        return JsonReply(Json::parse(*earlier));
    }
    const int id = QueryInt(call, "id", std::nullopt);
    const int count = QueryInt(call, "count", 1);
    if (count < 1) throw ServiceError(400, kInvalidInput, "a purchase buys at least one");
    std::optional<std::string> stored = call.store.Record("shop_row", std::to_string(id));
    if (!stored) throw ServiceError(400, kItemNotFound, "no shop row has this id");
    const Json row = Json::parse(*stored);
    const Json& price = row["price"];
    const Json& grants = row["grants"];
    Json status;
    call.store.Transaction([&] {
      if (purchaseId) {
        if (std::optional<std::string> earlier = call.store.Record("purchase", purchaseKey)) {
          status = Json::parse(*earlier);
          return;
        }
      }
      Json player = LoadPlayer(call.store, user);
      bool unlocksCharacter = false;
      for (const Json& item : grants) {
        if (item.value("type", 0) != kCharacter) continue;
        unlocksCharacter = true;
        if (Unlocked(player, item.value("value1", 0)))
          throw ServiceError(400, kPurchaseDuplicated, "the character is already unlocked");
      }
      if (unlocksCharacter && count != 1)
        throw ServiceError(400, kItemConfigError, "a character is bought once");
      const std::string today = Today(call), key = std::to_string(id);
      Json& bought = player["purchases"][key];
      if (!bought.is_object() || bought.value("day", "") != today) bought = {{"day", today}, {"count", 0}};
      const int limit = row.value("dailyLimit", 0);
      if (limit > 0 && int64_t{bought["count"].get<int>()} + count > limit)
        throw ServiceError(400, kDailyLimitation, "the row's daily limit is reached");
      // What the player ever bought of the row, against its stock. (Members are added before any reference
      // into the player is taken: an ordered object moves its members when it grows.)
      const int64_t ever = player["bought"].value(key, int64_t{0});
      const int stock = row.value("stock", 0);
      if (stock > 0 && ever + count > stock)
        throw ServiceError(400, kPurchaseDuplicated, "the row is sold out");
      const int64_t cost = int64_t{price.value("amount", 0)} * count;
      auto pay = [&](Json& balance, int code, const char* what) {
        if (balance.get<int64_t>() < cost) throw ServiceError(400, code, what);
        balance = balance.get<int64_t>() - cost;
      };
      switch (price.value("type", 0)) {
        case kDiamond: pay(player["diamonds"], kInsufficientDiamond, "not enough diamonds"); break;
        case kPremiumDiamond:
          pay(player["premiumDiamonds"], kInsufficientPremiumDiamond, "not enough premium diamonds");
          break;
        case kShard: {
          const std::string character = std::to_string(price.value("character", 0));
          Json& shards = player["characterShards"][character];
          if (shards.is_null()) shards = 0;
          // A hero's price in shards, the shards short made up in star diamonds at the row's rate, as the
          // game's shop prices it.
          const int64_t owned = shards.get<int64_t>();
          if (owned < cost && price.contains("rest")) {
            const int64_t full = price["rest"].value("amount", 0);
            const auto rest = static_cast<int64_t>(
                std::floor((1 - static_cast<double>(owned) / static_cast<double>(cost)) * full));
            Json& premium = player["premiumDiamonds"];
            if (full <= 0 || premium.get<int64_t>() < rest)
              throw ServiceError(400, kInsufficientPremiumDiamond, "not enough premium diamonds");
            premium = premium.get<int64_t>() - rest;
            shards = 0;
            break;
          }
          pay(shards, kInsufficientCharacterShards, "not enough character shards");
          break;
        }
        default: throw ServiceError(400, kInsufficientProperty, "the price cannot be paid");
      }
      for (const Json& item : grants) Grant(player, item, count);
      bought["count"] = bought["count"].get<int>() + count;
      player["bought"][key] = ever + count;
      SavePlayer(call.store, user, player);
      status = Status(call.store, player);
      if (purchaseId) call.store.PutRecord("purchase", purchaseKey, status.dump());
    });
    return JsonReply(status);
  });
}

void AddRunAndAdEndpoints(Router& router) {
  router.Post("/GameSave/GameEnd", [](Call& call) {
    const std::string user = UserOf(call);
    const Json report = call.BodyJson();
    // A run is known by the id its report carries, or else by the report itself: either sent again is the
    // same run, answered as before and rewarded once, whatever else is asked of a report.
    const std::string run = report.is_object() && report.contains("runId") && report["runId"].is_string()
                                ? user + "#run#" + report["runId"].get<std::string>()
                                : user + '#' + std::to_string(std::hash<std::string>{}(report.dump()));
    if (std::optional<std::string> earlier = call.store.Record("game_run", run))
      return JsonReply(Json::parse(*earlier));
    if (!report.is_object() || report.value("levelId", 0) <= 0 || report.value("exp", 0) < 0 ||
        report.value("totalSeconds", 0.0) < 0)
      throw ServiceError(400, kInvalidInput, "the report is not one of a run");
    Json reply;
    call.store.Transaction([&] {
      if (std::optional<std::string> earlier = call.store.Record("game_run", run)) {
        reply = Json::parse(*earlier);
        return;
      }
      Json player = LoadPlayer(call.store, user);
      const Json rewards = RunRewards(player, report);
      for (const Json& item : rewards) Grant(player, item);
      SavePlayer(call.store, user, player);
      reply = {{"rewards", rewards}};
      call.store.PutRecord("game_run", run, reply.dump());
    });
    return JsonReply(reply);
  });

  router.Post("/GameSave/RequireAd", [](Call& call) {
    const std::string user = UserOf(call);
    const Json body = call.BodyJson();
    const bool verifyOnly = body.value("verifyOnly", false);
    // A verified view is known by its watch id: sent again, even much later, it is answered as it was and
    // counted once, before its time or the placement's views left are asked again.
    const std::string watch = !verifyOnly && body.contains("watchId") && body["watchId"].is_string()
                                  ? user + '#' + body["watchId"].get<std::string>()
                                  : std::string();
    if (!watch.empty()) {
      if (std::optional<std::string> earlier = call.store.Record("ad_view", watch))
        return JsonReply(Json::parse(*earlier));
    }
    const int scene = body.value("scene", 0);
    if (!SceneName(scene)) throw ServiceError(400, kAdFailed, "no such placement");
    std::optional<IsoMoment> local = body.contains("localTime") && body["localTime"].is_string()
                                         ? ParseIso(body["localTime"])
                                         : std::nullopt;
    if (!local || std::abs(local->unixMs - NowMs(call)) > kAdClockSlackMs)
      throw ServiceError(400, kAdInvalidTime, "the request's time is not accepted");
    const Json allowance = AdAllowance(call.store, scene);
    Json reply;
    call.store.Transaction([&] {
      if (!watch.empty()) {
        if (std::optional<std::string> earlier = call.store.Record("ad_view", watch)) {
          reply = Json::parse(*earlier);
          return;
        }
      }
      Json player = LoadPlayer(call.store, user);
      Json& counter = player["ads"][std::to_string(scene)];
      if (!counter.is_object() || counter.value("day", int64_t{-1}) != local->localDay)
        counter = {{"day", local->localDay},
                   {"left", allowance.value("views", 0)},
                   {"localTime", body["localTime"]}};
      Json rewards = Json::array();
      if (!verifyOnly) {
        if (counter["left"].get<int>() <= 0)
          throw ServiceError(400, kAdNotEnoughCount, "the placement has no views left today");
        counter["left"] = counter["left"].get<int>() - 1;
        counter["localTime"] = body["localTime"];
        rewards = allowance.value("rewards", Json::array());
        for (const Json& item : rewards) Grant(player, item);
        SavePlayer(call.store, user, player);
      }
      reply = {{"rewardItems", rewards}, {"status", Status(call.store, player)}};
      if (!watch.empty()) call.store.PutRecord("ad_view", watch, reply.dump());
    });
    return JsonReply(reply);
  });

  for (const char* path : {"/GameSave/DebugFunction1", "/GameSave/DebugFunction2"}) {
    router.Post(path, [](Call& call) {
      UserOf(call);
      const Json body = call.BodyJson();
      return JsonReply({{"value1", body.value("value1", Json("0"))},
                        {"value2", body.value("value2", Json("0"))},
                        {"stringValue", body.value("stringValue", Json(""))}});
    });
  }
}

void AddNotifyEndpoints(Router& router) {
  router.Post("/GameSave/CheckPlatformGeneralNotify", [](Call& call) {
    const std::string user = UserOf(call);
    std::optional<std::string> id = call.Param("id");
    return JsonReply(NotifyResult(id, id ? OwnNotify(call.store, user, *id) : std::nullopt));
  });
  router.Post("/GameSave/ClaimPlatformGeneralNotify", [](Call& call) {
    const std::string user = UserOf(call);
    std::optional<std::string> id = call.Param("id");
    if (!id) return JsonReply(NotifyResult(id, std::nullopt));
    Json result;
    call.store.Transaction([&] { result = Claim(call.store, user, *id); });
    return JsonReply(result);
  });
  router.Post("/GameSave/ClaimPlatformGeneralNotifyBatch", [](Call& call) {
    const std::string user = UserOf(call);
    const Json ids = call.BodyJson();
    if (!ids.is_array() || ids.size() > 10)
      throw ServiceError(400, kInvalidInput, "at most 10 ids, as a list");
    Json results = Json::array();
    call.store.Transaction([&] {
      for (const Json& id : ids)
        if (id.is_string()) results.push_back(Claim(call.store, user, id.get<std::string>()));
    });
    return JsonReply(results);
  });
  router.Post("/GameSave/CheckUnclaimedPlatformGeneralNotifies", [](Call& call) {
    const std::string user = UserOf(call);
    Json results = Json::array();
    for (const auto& [id, text] : call.store.Records("platform_notify")) {
      const Json record = Json::parse(text);
      if (record.value("userId", "") == user && record["status"] == 1)
        results.push_back(NotifyResult(id, text));
    }
    return JsonReply(results);
  });
  router.Post("/PlatformNotify/GetStagedItems", [](Call& call) {
    const std::string user = UserOf(call);
    Json reply = {
        {"mailStaged", Json::array()}, {"giftCodeStaged", Json::array()}, {"recoveryItems", Json::array()}};
    for (const auto& [id, text] : call.store.Records("platform_notify")) {
      const Json record = Json::parse(text);
      if (record.value("userId", "") != user || record["status"] != 3) continue;
      const char* list = record["type"] == 1   ? "mailStaged"
                         : record["type"] == 2 ? "giftCodeStaged"
                                               : "recoveryItems";
      reply[list].push_back({{"id", id}});
    }
    return JsonReply(reply);
  });
}

void AddKeyValueEndpoints(Router& router) {
  router.Post("/KVSave/SetString", [](Call& call) {
    const std::string key = KvKey(UserOf(call), call.BodyJson());
    const Json body = call.BodyJson();
    // A value left out removes the key, as a deleted save file does.
    if (!body.contains("value") || body["value"].is_null()) {
      call.store.DeleteRecord("kv", key);
    } else if (!body["value"].is_string()) {
      throw ServiceError(400, kInvalidInput, "the value is text");
    } else {
      call.store.PutRecord("kv", key,
                           Json{{"value", body["value"]}, {"updateTime", IsoTime(NowMs(call))}}.dump());
    }
    Reply reply = TextReply("");
    reply.contentType.clear();
    return reply;
  });
  router.Post("/KVSave/GetString", [](Call& call) {
    const std::string key = KvKey(UserOf(call), call.BodyJson());
    std::optional<std::string> stored = call.store.Record("kv", key);
    if (!stored) throw ServiceError(400, kKeyNotExist, "nothing is stored under the key");
    return JsonReply(Json::parse(*stored));
  });
  router.Post("/KVSave/HasKey", [](Call& call) {
    const std::string key = KvKey(UserOf(call), call.BodyJson());
    std::optional<std::string> stored = call.store.Record("kv", key);
    return JsonReply(
        {{"value", stored.has_value()},
         {"updateTime", stored ? Json::parse(*stored)["updateTime"] : Json("0001-01-01T00:00:00.000Z")}});
  });
}

void AddSeeds(Router& router) {
  router.Seeds("game_session", [](Store& store, const Json& record) {
    const std::string token = record.at("token").get<std::string>();
    const std::string user = record.at("userId").get<std::string>();
    if (token.empty() || user.empty()) throw std::invalid_argument("a session has a token and a user");
    std::optional<int64_t> expires;
    if (record.contains("expiresAtMs")) expires = record["expiresAtMs"].get<int64_t>();
    PutSession(store, token, user, expires);
  });
  router.Seeds("game_player", [](Store& store, const Json& record) {
    const std::string user = record.at("userId").get<std::string>();
    Json player = LoadPlayer(store, user);
    for (const char* member :
         {"premiumDiamonds", "diamonds", "unlockedCharacters", "characterShards", "removeAds"})
      if (record.contains(member)) player[member] = record[member];
    for (const Json& character : player["unlockedCharacters"])
      if (!IsCharacter(character.get<int>())) throw std::invalid_argument("no such character");
    if (player["premiumDiamonds"].get<int64_t>() < 0 || player["diamonds"].get<int64_t>() < 0)
      throw std::invalid_argument("a balance is never below zero");
    SavePlayer(store, user, player);
  });
  router.Seeds("shop_row", [](Store& store, const Json& record) {
    const int id = record.at("id").get<int>();
    const Json& grants = record.at("grants");
    if (!grants.is_array() || grants.empty() || !std::all_of(grants.begin(), grants.end(), ItemIsKnown))
      throw std::invalid_argument("a row grants items of the game's tables");
    if (record.at("price").value("amount", 0) <= 0) throw std::invalid_argument("a row has a price");
    store.PutRecord("shop_row", std::to_string(id), record.dump());
  });
  router.Seeds("shop_table", [](Store& store, const Json& record) {
    if (std::optional<Json> row = RowFromTable(record))
      store.PutRecord("shop_row", std::to_string(row->at("id").get<int>()), row->dump());
  });
  router.Seeds("ad_allowance", [](Store& store, const Json& record) {
    const int scene = record.at("scene").get<int>();
    if (!SceneName(scene)) throw std::invalid_argument("no such placement");
    const Json rewards = record.value("rewards", Json::array());
    if (!std::all_of(rewards.begin(), rewards.end(), ItemIsKnown))
      throw std::invalid_argument("an ad grants items of the game's tables");
    store.PutRecord("ad_allowance", std::to_string(scene),
                    Json{{"views", record.at("views").get<int>()}, {"rewards", rewards}}.dump());
  });
  router.Seeds("platform_notify", [](Store& store, const Json& record) {
    const std::string id = record.at("id").get<std::string>();
    record.at("userId").get<std::string>();
    store.PutRecord("platform_notify", id, record.dump());
  });
}

}  // namespace

void BookGrant(Store& store, const std::string& userId, const std::string& payload) {
  const Json attachments = Json::parse(payload, nullptr, /*allow_exceptions=*/false);
  if (!attachments.is_array()) return;
  Json player = LoadPlayer(store, userId);
  for (const Json& attachment : attachments) {
    if (!attachment.is_object()) continue;
    const std::string id = attachment.value("id", "");
    const Json& given = attachment.contains("count") ? attachment["count"] : Json(0);
    const int64_t count = given.is_number() ? given.get<int64_t>() : 0;
    if (id == "diamond") Grant(player, Item(kDiamond, static_cast<int>(count)));
    if (id == "premium_diamond") Grant(player, Item(kPremiumDiamond, static_cast<int>(count)));
    if (id == "char_shard") {
      Json extra = attachment.value("extra", Json());
      if (extra.is_string()) extra = Json::parse(extra.get<std::string>(), nullptr, false);
      const int character = extra.is_object() ? extra.value("char_id", 0) : 0;
      if (IsCharacter(character)) Grant(player, Item(kShard, character, static_cast<int>(count)));
    }
  }
  SavePlayer(store, userId, player);
}

void SeedShopTable(Peer& peer, const std::filesystem::path& table) {
  std::ifstream file(table);
  if (!file) throw std::runtime_error("cannot read the shop table " + table.string());
  std::stringstream text;
  text << file.rdbuf();
  peer.Seed("shop_table", text.str());
}

void AddGameArea(Router& router) {
  AddBindingEndpoints(router);
  AddStatusAndShopEndpoints(router);
  AddRunAndAdEndpoints(router);
  AddNotifyEndpoints(router);
  AddKeyValueEndpoints(router);
  AddSeeds(router);
}

}  // namespace service_peer
