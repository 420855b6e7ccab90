// The identity-check service: the identities it knows, the checks that record one for the signed-in player,
// the month's spending and the day's play time that the anti-addiction rules read, and the heartbeats of a
// play session. Every request names its player by the bearer token alone; days and months follow the peer's
// clock, China's at UTC+8 and Vietnam's at UTC+7.
//
// Seeds (tests only):
//   "idcheck_person"   {"idcard", "name", "birthday": Unix s, "gender", "province", "city", "status": "PASS"}
//                      a person that a mainland or Vietnamese check may name; "REJECT" or "PENDING" refuse;
//                      a mainland check names only a well-formed number (check character, birth date)
//   "idcheck_identity" {"userId", "region": "CN" | "VN", "idcard", "name", "birthday", "status"}
//                      an identity already recorded for a player
//   "idcheck_spending" {"userId", "amount": yuan, "atMs": Unix ms} spending that the month's figure adds up
//   "idcheck_playtime" {"userId", "seconds", "atMs"} reported play of a Vietnamese player

#include <chrono>
#include <string_view>

#include "service_peer/peer.h"
#include "service_peer/router.h"
#include "service_peer/service_time.h"
#include "service_peer/sessions.h"
#include "service_peer/store.h"

namespace service_peer {
namespace {

constexpr int kNoSession = 40101;
constexpr int64_t kDayMs = 86'400'000;
constexpr int64_t kChinaOffsetMs = 8 * 3'600'000LL;
constexpr int64_t kVietnamOffsetMs = 7 * 3'600'000LL;

std::string Player(Call& call) {
  const std::optional<std::string> token = call.BearerToken();
  if (!token) throw ServiceError(401, kNoSession, "no session");
  const std::optional<std::string> user = SessionUser(call.store, *token, NowMs(call));
  if (!user) throw ServiceError(401, kNoSession, "session expired");
  return *user;
}

std::string Text(const Json& body, const char* name) {
  const auto found = body.find(name);
  return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The month of a moment at UTC+8 as year * 12 + month, from the civil calendar of its days.
int64_t ChinaMonth(int64_t ms) {
  const auto days = std::chrono::sys_days(std::chrono::days((ms + kChinaOffsetMs) / kDayMs));
  const std::chrono::year_month_day date(days);
  return int(date.year()) * 12LL + unsigned(date.month());
}

int64_t VietnamDay(int64_t ms) { return (ms + kVietnamOffsetMs) / kDayMs; }

Json UserIdentity(const Json& identity) {
  return {{"name", identity.value("name", "")},
          {"gender", identity.value("gender", "")},
          {"birthday", identity.value("birthday", 0)},
          {"province", identity.value("province", "")},
          {"city", identity.value("city", "")},
          {"status", identity.value("status", "PASS")},
          {"changes", 0}};
}

Json VNUserIdentity(const Json& identity) {
  return {{"userName", identity.value("userName", "")},
          {"fullName", identity.value("name", "")},
          {"address", identity.value("address", "")},
          {"email", identity.value("email", "")},
          {"phoneNumber", identity.value("phoneNumber", "")},
          {"identifyNumber", identity.value("idcard", "")},
          {"birthday", identity.value("birthday", 0)},
          {"deviceRegister", identity.value("deviceRegister", "")},
          {"agreeTermTime", identity.value("agreeTermTime", 0)},
          {"registrationTime", identity.value("registrationTime", 0)},
          {"ip", "127.0.0.1"}};
}

std::optional<Json> Identity(Store& store, const std::string& region, const std::string& user) {
  const std::optional<std::string> found = store.Record("idcheck_identity_" + region, user);
  if (!found) return std::nullopt;
  return Json::parse(*found);
}

void PutIdentity(Store& store, const std::string& region, const std::string& user, const Json& identity) {
  store.PutRecord("idcheck_identity_" + region, user, identity.dump());
}

std::optional<Json> Person(Store& store, const std::string& idcard) {
  const std::optional<std::string> found = store.Record("idcheck_person", idcard);
  if (!found) return std::nullopt;
  return Json::parse(*found);
}

// A resident identity number as the mainland issues it: seventeen digits, the birth date among them, and a
// check character over the seventeen (weighted sum modulo 11, where 10 is written "X"). A birth after the
// peer's China date cannot belong to anyone.
bool IsResidentIdentityNumber(const std::string& idcard, int64_t nowMs) {
  if (idcard.size() != 18) return false;
  static constexpr int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
  static constexpr std::string_view kCheck = "10X98765432";
  int sum = 0;
  for (size_t i = 0; i < 17; ++i) {
    if (idcard[i] < '0' || idcard[i] > '9') return false;
    sum += (idcard[i] - '0') * kWeights[i];
  }
  if (idcard[17] != kCheck[sum % 11]) return false;
  const auto number = [&](size_t at, size_t length) { return std::stoi(idcard.substr(at, length)); };
  const std::chrono::year_month_day birth{std::chrono::year(number(6, 4)),
                                          std::chrono::month(unsigned(number(10, 2))),
                                          std::chrono::day(unsigned(number(12, 2)))};
  if (!birth.ok()) return false;
  const std::chrono::sys_days today{std::chrono::days((nowMs + kChinaOffsetMs) / kDayMs)};
  return std::chrono::sys_days(birth) <= today;
}

void AddSpending(Store& store, const std::string& user, double amount, int64_t atMs) {
  store.Execute("INSERT INTO idcheck_spending (user, amount, at_ms) VALUES (?, ?, ?)", {user, amount, atMs});
}

void AddPlaytime(Store& store, const std::string& user, int64_t seconds, int64_t atMs) {
  store.Execute("INSERT INTO idcheck_playtime (user, seconds, at_ms) VALUES (?, ?, ?)",
                {user, seconds, atMs});
}

}  // namespace

void AddIdcheckArea(Router& router) {
  router.Schema(
      "CREATE TABLE IF NOT EXISTS idcheck_spending (user TEXT NOT NULL, amount REAL NOT NULL, at_ms INTEGER "
      "NOT "
      "NULL);"
      "CREATE TABLE IF NOT EXISTS idcheck_playtime (user TEXT NOT NULL, seconds INTEGER NOT NULL, at_ms "
      "INTEGER NOT "
      "NULL);"
      "CREATE TABLE IF NOT EXISTS idcheck_heartbeat (user TEXT NOT NULL, device TEXT NOT NULL, at_ms INTEGER "
      "NOT "
      "NULL);");

  // A mainland check: the number must be well formed, and the person known under that number and name.
  router.Post("/Idcheck/Validate", [](Call& call) {
    const std::string user = Player(call);
    const Json body = call.BodyJson();
    const std::string idcard = Text(body, "idcard"), name = Text(body, "name");
    if (idcard.empty() || name.empty())
      throw ServiceError(400, kInvalidInput, "name and idcard are required");
    std::optional<Json> person = Person(call.store, idcard);
    if (!IsResidentIdentityNumber(idcard, NowMs(call)) || !person || person->value("name", "") != name) {
      Json refused = {{"name", name}, {"status", "REJECT"}};
      return JsonReply({{"status", "REJECT"}, {"user", UserIdentity(refused)}});
    }
    const std::string status = person->value("status", "PASS");
    if (status == "PASS") PutIdentity(call.store, "CN", user, *person);
    return JsonReply({{"status", status}, {"user", UserIdentity(*person)}});
  });

  router.Post("/Idcheck/GetIdentity", [](Call& call) {
    const std::optional<Json> identity = Identity(call.store, "CN", Player(call));
    if (!identity) throw ServiceError(404, kNotFound, "no identity recorded");
    return JsonReply({{"user", UserIdentity(*identity)}});
  });

  // A Vietnamese check records what the player typed, unless the number is of a person refused.
  router.Post("/Idcheck/ValidateVN", [](Call& call) {
    const std::string user = Player(call);
    const Json body = call.BodyJson();
    const std::string idcard = Text(body, "identifyNumber");
    if (idcard.empty() || Text(body, "fullName").empty())
      throw ServiceError(400, kInvalidInput, "fullName and identifyNumber are required");
    const std::optional<Json> person = Person(call.store, idcard);
    const std::string status = person ? person->value("status", "PASS") : "PASS";
    Json identity = {{"userName", Text(body, "userName")},
                     {"name", Text(body, "fullName")},
                     {"address", Text(body, "address")},
                     {"email", Text(body, "email")},
                     {"phoneNumber", Text(body, "phoneNumber")},
                     {"idcard", idcard},
                     {"birthday", body.value("birthday", 0)},
                     {"deviceRegister", Text(body, "deviceRegister")},
                     {"agreeTermTime", body.value("agreeTermTime", 0)},
                     {"registrationTime", NowMs(call) / 1000},
                     {"status", status}};
    if (status == "PASS") PutIdentity(call.store, "VN", user, identity);
    return JsonReply({{"status", status}, {"user", VNUserIdentity(identity)}});
  });

  router.Post("/Idcheck/GetIdentityVN", [](Call& call) {
    const std::optional<Json> identity = Identity(call.store, "VN", Player(call));
    if (!identity) return JsonReply(Json::object());
    return JsonReply({{"user", VNUserIdentity(*identity)}});
  });

  // What the player spent in this China month.
  router.Post("/Idcheck/GetPurchasedAmount", [](Call& call) {
    const std::string user = Player(call);
    const int64_t month = ChinaMonth(NowMs(call));
    double amount = 0;
    for (const Store::Row& row :
         call.store.Query("SELECT amount, at_ms FROM idcheck_spending WHERE user = ?", {user})) {
      if (ChinaMonth(Store::Integer(row[1])) == month) amount += std::get<double>(row[0]);
    }
    return JsonReply({{"amount", amount}});
  });

  router.Post("/Idcheck/ChangePurchasedAmount", [](Call& call) {
    const std::string user = Player(call);
    AddSpending(call.store, user, call.BodyJson().value("amount", 0.0), NowMs(call));
    return TextReply("");
  });

  router.Post("/Idcheck/SessionHeartBeat", [](Call& call) {
    const std::string user = Player(call);
    const Json body = call.BodyJson();
    if (Text(body, "sessionid") != user)
      throw ServiceError(400, kInvalidInput, "the session is another player's");
    call.store.Execute("INSERT INTO idcheck_heartbeat (user, device, at_ms) VALUES (?, ?, ?)",
                       {user, Text(body, "deviceid"), NowMs(call)});
    return TextReply("");
  });

  router.Post("/Idcheck/NotifyUserSession", [](Call& call) {
    Player(call);
    return TextReply("");
  });

  router.Post("/Idcheck/LoginHistoryVN", [](Call& call) {
    Player(call);
    return TextReply("");
  });

  // Play reported today (UTC+7) adds to the day's figure.
  router.Post("/Idcheck/GameTimeReport", [](Call& call) {
    const std::string user = Player(call);
    const Json body = call.BodyJson();
    const int64_t seconds = body.value("seconds", int64_t{0});
    if (seconds < 0) throw ServiceError(400, kInvalidInput, "seconds are never negative");
    AddPlaytime(call.store, user, seconds, NowMs(call));
    return TextReply("");
  });

  router.Post("/Idcheck/GetGameTime", [](Call& call) {
    const std::string user = Player(call);
    const int64_t today = VietnamDay(NowMs(call));
    int64_t seconds = 0;
    for (const Store::Row& row :
         call.store.Query("SELECT seconds, at_ms FROM idcheck_playtime WHERE user = ?", {user})) {
      if (VietnamDay(Store::Integer(row[1])) == today) seconds += Store::Integer(row[0]);
    }
    return JsonReply({{"seconds", seconds}});
  });

  // How many heartbeats a player's sessions sent, for tests.
  router.Get("/_peer/idcheck/heartbeats", [](Call& call) {
    const std::string user = call.Param("userId").value_or("");
    const auto rows = call.store.Query("SELECT COUNT(*) FROM idcheck_heartbeat WHERE user = ?", {user});
    return JsonReply({{"count", rows.empty() ? 0 : Store::Integer(rows[0][0])}});
  });

  router.Seeds("idcheck_person", [](Store& store, const Json& record) {
    const std::string idcard = record.at("idcard").get<std::string>();
    if (idcard.empty() || record.value("name", "").empty())
      throw std::invalid_argument("a person has a number and a name");
    store.PutRecord("idcheck_person", idcard, record.dump());
  });
  router.Seeds("idcheck_identity", [](Store& store, const Json& record) {
    const std::string user = record.at("userId").get<std::string>();
    const std::string region = record.value("region", "CN");
    if (region != "CN" && region != "VN") throw std::invalid_argument("the region is CN or VN");
    PutIdentity(store, region, user, record);
  });
  router.Seeds("idcheck_spending", [](Store& store, const Json& record) {
    const double amount = record.at("amount").get<double>();
    if (amount < 0) throw std::invalid_argument("spending is never negative");
    AddSpending(store, record.at("userId").get<std::string>(), amount, record.at("atMs").get<int64_t>());
  });
  router.Seeds("idcheck_playtime", [](Store& store, const Json& record) {
    AddPlaytime(store, record.at("userId").get<std::string>(), record.at("seconds").get<int64_t>(),
                record.at("atMs").get<int64_t>());
  });
}

}  // namespace service_peer
