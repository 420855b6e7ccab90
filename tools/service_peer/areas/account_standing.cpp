// The standing of an account, as the user service decides it: bans with their reason and time left, and the
// deactivation period, with the withdrawal of a deactivation request.
//
// Control (tests only):
//   POST /_peer/users/ban {"userId": ID, "seconds": N, "reason": TEXT, "localizedDetail": TEXT}
//     bans for N seconds of the peer's clock; reason and localizedDetail are optional.
//   POST /_peer/users/unban {"userId": ID}
//   POST /_peer/users/deactivate {"userId": ID} answers {"token": TOKEN}, the token a withdrawal needs.
//   POST /_peer/users/end-sessions {"userId": ID} ends every session of the user, as another device's
//     sign-in or password change would.

#include "service_peer/account_standing.h"

#include <chrono>
#include <random>

#include "service_peer/peer.h"
#include "service_peer/service_time.h"
#include "service_peer/sessions.h"
#include "service_peer/store.h"

namespace service_peer {
namespace {

constexpr int kPlayerHasBeenBanned = 10004;
constexpr int kAccountDeactivating = 10018;
constexpr int kInvalidArgument = 10000;

std::string UserIdOf(const Json& body) {
  const auto found = body.find("userId");
  if (found == body.end()) throw ServiceError(400, kInvalidInput, "userId is required");
  return found->is_string() ? found->get<std::string>() : std::to_string(found->get<int64_t>());
}

std::string NewToken() {
  static std::random_device device;
  static const char* digits = "0123456789abcdef";
  std::string token = "d-";
  for (int i = 0; i < 32; ++i) token += digits[device() % 16];
  return token;
}

}  // namespace

void CheckStanding(Call& call, const Json& user) {
  const std::string userId = std::to_string(user.at("id").get<int64_t>());
  if (const std::optional<std::string> found = call.store.Record("user_ban", userId)) {
    const Json ban = Json::parse(*found);
    const int64_t left = (ban.at("untilMs").get<int64_t>() - NowMs(call)) / 1000;
    if (left > 0) {
      std::map<std::string, std::string> details = {{"timeLeft", std::to_string(left)}, {"uid", userId}};
      for (const char* name : {"reason", "localizedDetail"}) {
        if (ban.contains(name)) details[name] = ban.at(name).get<std::string>();
      }
      throw ServiceError(400, kPlayerHasBeenBanned, "the player has been banned", details);
    }
    call.store.DeleteRecord("user_ban", userId);
  }
  if (const std::optional<std::string> found = call.store.Record("user_deactivation", userId)) {
    const Json deactivation = Json::parse(*found);
    throw ServiceError(400, kAccountDeactivating, "the account is being deleted",
                       {{"cancelDeactivationToken", deactivation.at("token").get<std::string>()}});
  }
}

std::string RequestDeactivation(Store& store, const std::string& userId) {
  // A second request while one is open keeps the first, whose token the player may already hold.
  if (const std::optional<std::string> open = store.Record("user_deactivation", userId))
    return Json::parse(*open).at("token").get<std::string>();
  const std::string token = NewToken();
  store.PutRecord("user_deactivation", userId, Json{{"token", token}}.dump());
  store.PutRecord("deactivation_token", token, Json(userId).dump());
  return token;
}

void AddAccountStandingArea(Router& router) {
  router.Post("/UserAuth/CancelDeactivationRequest", [](Call& call) {
    const Json body = call.BodyJson();
    const auto given = body.find("deactivationToken");
    const std::string token = given != body.end() && given->is_string() ? given->get<std::string>() : "";
    const std::optional<std::string> userId =
        token.empty() ? std::nullopt : call.store.Record("deactivation_token", token);
    if (!userId) throw ServiceError(400, kInvalidArgument, "no such deactivation request");
    call.store.DeleteRecord("user_deactivation", Json::parse(*userId).get<std::string>());
    call.store.DeleteRecord("deactivation_token", token);
    return TextReply("");
  });

  router.Post("/_peer/users/ban", [](Call& call) {
    const Json body = call.BodyJson();
    Json ban = {{"untilMs", NowMs(call) + body.value("seconds", int64_t{3600}) * 1000}};
    for (const char* name : {"reason", "localizedDetail"}) {
      if (body.contains(name)) ban[name] = body.at(name);
    }
    call.store.PutRecord("user_ban", UserIdOf(body), ban.dump());
    return JsonReply(Json::object());
  });

  router.Post("/_peer/users/unban", [](Call& call) {
    call.store.DeleteRecord("user_ban", UserIdOf(call.BodyJson()));
    return JsonReply(Json::object());
  });

  router.Post("/_peer/users/end-sessions", [](Call& call) {
    EndUserSessions(call.store, UserIdOf(call.BodyJson()));
    return JsonReply(Json::object());
  });

  router.Post("/_peer/users/deactivate", [](Call& call) {
    return JsonReply({{"token", RequestDeactivation(call.store, UserIdOf(call.BodyJson()))}});
  });
}

}  // namespace service_peer
