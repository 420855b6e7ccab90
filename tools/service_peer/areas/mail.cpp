// The mail service and the gift codes: the player's mailbox, read marks, rewards that are claimed once,
// deletion and retention tags; and codes that a player redeems for a gift.
//
// Its decisions are a real service's. A mailbox belongs to the session's user: another player's mail is as
// good as unknown, and fails in a batch like a mail that never was. Expired and deleted mails are not listed.
// Claiming a mail's rewards hands them to the game service as a grant of the mail's own id ("platform_notify"
// of type 1), which the game then confirms; a mail is claimed once, but a claim whose grant is still
// unconfirmed may be asked again (its answer was lost on the way), and it then answers as before without a
// second grant. A gift code is redeemed once, not after its end, and by one player at most once a second;
// a redemption by a signed-in player leaves a grant of the gift's id (type 2) holding the gift's content, and
// sent again under its request id it is answered as the first before any of those is asked again. A
// session that has lapsed or ended is refused with 401 and the code to sign in again, and nothing is booked.
//
// Seeds:
//   "mail"      {"userId", "mailBoxId"?, "title"?, "content"?, "sender"?, "sendTime"? (ISO 8601, default
//   now),
//               "expiredAt"?, "attachments"?: [{"id", "count", "extra"?: TEXT or object}], "isRead"?,
//               "isAccepted"?, "tag"?}
//   "giftcode"  {"code", "id", "content": TEXT or array, "expiresAtMs"?} or {"code", "error", "msg"}

#include <chrono>
#include <cstdio>
#include <random>

#include "service_peer/peer.h"
#include "service_peer/player_books.h"
#include "service_peer/router.h"
#include "service_peer/service_time.h"
#include "service_peer/sessions.h"
#include "service_peer/store.h"

namespace service_peer {
namespace {

constexpr int kNoSession = 40101;
constexpr int kMailOk = 0;
constexpr int kMailPartialOk = 1;
constexpr int kMailFailed = 2;
constexpr int kGrantOfMail = 1;
constexpr int kGrantOfGift = 2;
constexpr int kGrantNotClaimed = 1;

constexpr int kDuplicateExchange = 20000;
constexpr int kOutOfDate = 20004;
constexpr int kCodeInvalid = 20006;
constexpr int kBusyStatus = 20007;
constexpr int kSignInAgain = 10001;
constexpr int64_t kRedemptionSpacingMs = 1000;

std::string NewGuid() {
  static std::random_device device;
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) out += '-';
    out += digits[device() % 16];
  }
  return out;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::optional<std::string> UserOf(const Call& call) {
  const std::optional<std::string> token = call.BearerToken();
  return token ? SessionUser(call.store, *token, NowMs(call)) : std::nullopt;
}

std::string SignedInUser(const Call& call) {
  const std::optional<std::string> user = UserOf(call);
  if (!user) throw ServiceError(401, kNoSession, "sign in first");
  return *user;
}

bool Expired(const Call& call, const Json& mail) {
  const Json expiry = mail.value("mailBox", Json::object()).value("expiredAt", Json());
  return expiry.is_string() && ParseIso(expiry.get<std::string>()).value_or(IsoMoment{}).unixMs < NowMs(call);
}

// The mail of that id that the user owns and may still see; with `expiredToo`, also one past its end.
std::optional<Json> OwnMail(Call& call, const std::string& user, const std::string& id,
                            bool expiredToo = false) {
  const std::optional<std::string> stored = call.store.Record("mail", Lower(id));
  if (!stored) return std::nullopt;
  Json mail = Json::parse(*stored);
  if (mail.value("userId", "") != user) return std::nullopt;
  if (!expiredToo && Expired(call, mail)) return std::nullopt;
  return mail;
}

void SaveMail(Call& call, const Json& mail) {
  call.store.PutRecord("mail", mail["mailBox"]["mailBoxId"].get<std::string>(), mail.dump());
}

// The mail as the service sends it: without its owner.
Json Wire(Json mail) {
  mail.erase("userId");
  return mail;
}

std::vector<std::string> IdsOf(const Call& call) {
  const Json body = call.BodyJson();
  if (!body.is_object()) throw ServiceError(400, kInvalidInput, "the body is an object");
  std::vector<std::string> ids;
  if (!body.contains("mailBoxIds") || body["mailBoxIds"].is_null()) return ids;
  if (!body["mailBoxIds"].is_array()) throw ServiceError(400, kInvalidInput, "mailBoxIds is a list");
  for (const Json& id : body["mailBoxIds"]) {
    if (!id.is_string()) throw ServiceError(400, kInvalidInput, "a mail box id is text");
    ids.push_back(id.get<std::string>());
  }
  return ids;
}

// Runs `work` on each owned mail of the request; it answers whether it took effect. With `expiredToo` it
// meets expired mails as well, and decides for them.
Reply Batch(Call& call, const std::function<bool(Json& mail)>& work, bool expiredToo = false) {
  const std::string user = SignedInUser(call);
  const std::vector<std::string> ids = IdsOf(call);
  Json failed = Json::array();
  call.store.Transaction([&] {
    for (const std::string& id : ids) {
      std::optional<Json> mail = OwnMail(call, user, id, expiredToo);
      if (!mail || !work(*mail)) failed.push_back(id);
    }
  });
  const int code = failed.empty() ? kMailOk : failed.size() == ids.size() ? kMailFailed : kMailPartialOk;
  return JsonReply({{"errCode", code}, {"failedMailBoxIds", failed}});
}

// A mail's rewards become a grant of the game service; a grant already made is kept as it stands.
bool Accept(Call& call, const std::string& user, Json& mail) {
  const Json& attachments = mail["mailBox"]["attachments"];
  if (!attachments.is_array() || attachments.empty()) return false;
  const std::string id = mail["mailBox"]["mailBoxId"].get<std::string>();
  const std::optional<std::string> grant = call.store.Record("platform_notify", id);
  if (mail.value("isAccepted", false)) {
    // Asked again: fine while the game has not yet confirmed the grant, which stays the only one, even
    // once the mail has expired since the first claim.
    return grant && Json::parse(*grant).value("status", 0) == kGrantNotClaimed;
  }
  if (Expired(call, mail)) return false;
  mail["isAccepted"] = true;
  SaveMail(call, mail);
  if (!grant) {
    call.store.PutRecord("platform_notify", id,
                         Json{{"id", id},
                              {"userId", user},
                              {"type", kGrantOfMail},
                              {"status", kGrantNotClaimed},
                              {"payLoad", attachments.dump()},
                              {"booked", true}}
                             .dump());
    BookGrant(call.store, user, attachments.dump());
  }
  return true;
}

Reply Tagging(Call& call, std::optional<int> tag) {
  const std::string user = SignedInUser(call);
  const std::vector<std::string> ids = IdsOf(call);
  if (tag) {
    const Json body = call.BodyJson();
    if (!body.contains("tag") || !body["tag"].is_number_integer() || body["tag"] < 0 || body["tag"] > 2)
      throw ServiceError(400, kInvalidInput, "a tag is 0, 1 or 2");
    tag = body["tag"].get<int>();
  }
  Json results = Json::array();
  int failures = 0;
  call.store.Transaction([&] {
    for (const std::string& id : ids) {
      std::optional<Json> mail = OwnMail(call, user, id);
      if (!mail) {
        ++failures;
        results.push_back({{"errorCode", kNotFound}, {"errorMessage", "no such mail"}});
        continue;
      }
      (*mail)["tag"] = tag.value_or(0);
      SaveMail(call, *mail);
      results.push_back({{"mail", Wire(*mail)}, {"errorCode", 0}});
    }
  });
  const int code = failures == 0 ? kMailOk : failures == int(ids.size()) ? kMailFailed : kMailPartialOk;
  return JsonReply({{"errCode", code}, {"updateResults", results}});
}

void AddMailEndpoints(Router& router) {
  router.Post("/Mail/GetMails", [](Call& call) {
    const std::string user = SignedInUser(call);
    Json mails = Json::array();
    for (const auto& [id, text] : call.store.Records("mail")) {
      if (std::optional<Json> mail = OwnMail(call, user, id)) mails.push_back(Wire(*mail));
    }
    return JsonReply({{"mails", mails}});
  });
  router.Post("/Mail/ReadMails", [](Call& call) {
    return Batch(call, [&call](Json& mail) {
      mail["isRead"] = true;
      SaveMail(call, mail);
      return true;
    });
  });
  router.Post("/Mail/AcceptAttachments", [](Call& call) {
    const std::string user = SignedInUser(call);
    return Batch(call, [&call, &user](Json& mail) { return Accept(call, user, mail); }, /*expiredToo=*/true);
  });
  router.Post("/Mail/DeleteMails", [](Call& call) {
    return Batch(call, [&call](Json& mail) {
      call.store.DeleteRecord("mail", mail["mailBox"]["mailBoxId"].get<std::string>());
      return true;
    });
  });
  router.Post("/Mail/TagMails", [](Call& call) { return Tagging(call, 0); });
  router.Post("/Mail/UnTagMails", [](Call& call) { return Tagging(call, std::nullopt); });

  router.Seeds("mail", [](Store& store, const Json& record) {
    const std::string user = record.at("userId").get<std::string>();
    if (user.empty()) throw std::invalid_argument("a mail has a user");
    Json box = {
        {"mailBoxId", Lower(record.value("mailBoxId", NewGuid()))},
        {"sendTime", record.value("sendTime", IsoTime(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                          std::chrono::system_clock::now().time_since_epoch())
                                                          .count()))}};
    for (const char* member : {"title", "content", "sender", "expiredAt"})
      if (record.contains(member) && !record[member].is_null()) box[member] = record[member];
    Json attachments = Json::array();
    for (Json attachment : record.value("attachments", Json::array())) {
      if (!attachment.contains("id") || !attachment.contains("count"))
        throw std::invalid_argument("an attachment has an id and a count");
      if (attachment.contains("extra") && !attachment["extra"].is_string())
        attachment["extra"] = attachment["extra"].dump();
      attachments.push_back(attachment);
    }
    if (!attachments.empty() || record.contains("attachments")) box["attachments"] = attachments;
    if (!ParseIso(box["sendTime"].get<std::string>())) throw std::invalid_argument("sendTime is ISO 8601");
    const Json mail = {{"userId", user},
                       {"mailBox", box},
                       {"isRead", record.value("isRead", false)},
                       {"isAccepted", record.value("isAccepted", false)},
                       {"tag", record.value("tag", 0)}};
    store.PutRecord("mail", box["mailBoxId"].get<std::string>(), mail.dump());
  });
}

// What the code's redemption by this player under this request id was answered, when there was one.
std::optional<Json> EarlierRedemption(Store& store, const std::string& code, const std::string& redeemer,
                                      const std::string& requestId) {
  if (requestId.empty() || !store.Record("giftcodeUsed", code)) return std::nullopt;
  const std::optional<std::string> earlier = store.Record("giftcodeReply", code);
  const Json first = earlier ? Json::parse(*earlier) : Json();
  if (!first.is_object() || first.value("redeemer", "") != redeemer ||
      first.value("requestId", "") != requestId)
    return std::nullopt;
  return first["reply"];
}

void AddGiftCodeEndpoints(Router& router) {
  router.Post("/v1/GiftCode/Exchange", [](Call& call) {
    const Json body = call.BodyJson();
    if (!body.is_object() || !body.contains("code") || !body["code"].is_string())
      throw ServiceError(400, kInvalidInput, "an exchange names its code");
    const std::string code = body["code"].get<std::string>();
    const std::string requestId = body.value("requestId", "");
    const std::optional<std::string> user = UserOf(call);
    // No session, or one that has lapsed or ended, is no player to redeem for: the game signs in again and
    // asks again, so that nothing is booked to nobody, no code is burnt for nobody, and a redemption sent
    // again is still known by its player.
    if (!user)
      throw ServiceError(
          401, kSignInAgain,
          "You have been signed out. Sign in again from Account, and the code is redeemed then.");
    const std::string redeemer = *user;
    const int64_t now = NowMs(call);
    // The redemption whose answer was lost, sent again by its player under its request id, is answered as
    // it was before anything else is asked of it: neither the player's spacing nor the code's end, which
    // the first try passed, refuses it now. It books nothing and counts as no new try.
    if (std::optional<Json> first = EarlierRedemption(call.store, code, redeemer, requestId))
      return JsonReply(*first);
    // Every try of a player counts towards the spacing, also one that the code then refuses.
    bool tooSoon = false;
    call.store.Transaction([&] {
      const std::optional<std::string> last = call.store.Record("giftcodeLast", redeemer);
      tooSoon = last && now - std::stoll(*last) < kRedemptionSpacingMs;
      if (!tooSoon) call.store.PutRecord("giftcodeLast", redeemer, std::to_string(now));
    });
    if (tooSoon) throw ServiceError(400, kBusyStatus, "one redemption a second");
    Json reply;
    call.store.Transaction([&] {
      const std::optional<std::string> seeded = call.store.Record("giftcode", code);
      if (!seeded) throw ServiceError(400, kCodeInvalid, "There is no such gift code.");
      const Json gift = Json::parse(*seeded);
      if (gift.contains("error"))
        throw ServiceError(400, gift["error"].get<int>(), gift.value("msg", "refused"));
      if (gift.contains("expiresAtMs") && now > gift["expiresAtMs"].get<int64_t>())
        throw ServiceError(400, kOutOfDate, "This code has expired.");
      // A send of the same redemption that crossed the first is answered as the first too; any other try
      // of a used code is refused.
      if (call.store.Record("giftcodeUsed", code)) {
        std::optional<Json> first = EarlierRedemption(call.store, code, redeemer, requestId);
        if (!first) throw ServiceError(400, kDuplicateExchange, "This code has been redeemed already.");
        reply = *first;
        return;
      }
      call.store.PutRecord("giftcodeUsed", code, redeemer);
      const std::string id = Lower(gift.value("id", NewGuid()));
      reply = {{"id", id}};
      if (gift.contains("content")) reply["content"] = gift["content"];
      call.store.PutRecord("giftcodeReply", code,
                           Json{{"redeemer", redeemer}, {"requestId", requestId}, {"reply", reply}}.dump());
      if (user) {
        Json grant = {{"id", id}, {"userId", *user}, {"type", kGrantOfGift}, {"status", kGrantNotClaimed}};
        if (gift.contains("content")) grant["payLoad"] = gift["content"];
        call.store.PutRecord("platform_notify", id, grant.dump());
        if (gift.contains("content")) {
          grant["booked"] = true;
          call.store.PutRecord("platform_notify", id, grant.dump());
          BookGrant(call.store, *user, gift["content"].get<std::string>());
        }
      }
    });
    return JsonReply(reply);
  });
  router.Seeds("giftcode", [](Store& store, const Json& record) {
    Json gift = record;
    const std::string code = gift.at("code").get<std::string>();
    if (gift.contains("content") && !gift["content"].is_string()) gift["content"] = gift["content"].dump();
    store.PutRecord("giftcode", code, gift.dump());
    store.DeleteRecord("giftcodeUsed", code);
    store.DeleteRecord("giftcodeReply", code);
  });
}

}  // namespace

void AddMailArea(Router& router) {
  AddMailEndpoints(router);
  AddGiftCodeEndpoints(router);
}

}  // namespace service_peer
