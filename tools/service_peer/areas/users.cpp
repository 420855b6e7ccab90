// The user service: sign-in as a guest, with a password account or through the stand-in channel,
// registration by a code the peer sends, code checks, password resets, the profile read that renews a
// session, the linking of a play or Apple account, and sign-out. Bans and deactivation refuse sign-ins and
// renewals (account_standing.cpp).
//
// Its decisions are a real service's: a session lasts one hour of the peer's clock; reading the profile with
// a session renews it for another hour, but only within 7 days of the sign-in that made it, after which the
// player must sign in again (401). A guest is found again by its guest id, or else by the device's unique id,
// so one device keeps one guest account. A password account exists only after its address or number proved
// itself with the last code sent to it; passwords are kept as salted digests. The player id is the user id,
// so it names the same save folder on every start.
//
// An address registers, or resets its password, either at once when it proved itself with a code just before,
// or by the link that the peer "mails" with a new code: the account (or the new password) exists only once
// that link is opened. A signed-in password account changes its phone or address, or binds a phone, by its
// password and the last code sent to the new phone or address.
//
// Guessing is bounded as a real service bounds it: a code takes five wrong tries, after which it is gone and
// a new one must be sent; an address takes twenty wrong codes in a row, whichever codes they were, after
// which it refuses every code for fifteen minutes of the peer's clock, so that sending new codes does not
// buy new guesses; an account takes five wrong passwords in a row, after which it refuses every sign-in by
// password for fifteen minutes (a new password set by a reset ends that).
//
// Control (tests only): GET /_peer/users/code?account=ADDRESS gives the last code sent to that address.

#include <fmt/format.h>
#include <openssl/evp.h>

#include <cctype>
#include <chrono>
#include <random>

#include "service_peer/account_standing.h"
#include "service_peer/peer.h"
#include "service_peer/router.h"
#include "service_peer/service_time.h"
#include "service_peer/sessions.h"
#include "service_peer/store.h"

namespace service_peer {
namespace {

constexpr int64_t kSessionMs = 3600LL * 1000;
constexpr int64_t kRenewalLimitMs = 7LL * 24 * 3600 * 1000;

// The user service's refusals, as the error body's code.
constexpr int kUserNotExists = 0;
constexpr int kInvalidArgument = 10000;
constexpr int kUnauthenticated = 10001;
constexpr int kFunctionNotFound = 10002;
constexpr int kUserAlreadyExists = 1;
constexpr int kCodeNotValid = 4;
constexpr int kNoSession = 40101;

constexpr int kMostCodeTries = 5;
constexpr int kMostCodeMisses = 20;
constexpr int64_t kCodeLockMs = 15LL * 60 * 1000;
constexpr int kMostPasswordTries = 5;
constexpr int64_t kPasswordLockMs = 15LL * 60 * 1000;

std::string RandomHex(size_t length) {
  static std::random_device device;
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < length; ++i) out += digits[device() % 16];
  return out;
}

std::string Digest(const std::string& salt, const std::string& password) {
  const std::string input = salt + ":" + password;
  unsigned char hash[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(input.data(), input.size(), hash, &size, EVP_sha256(), nullptr);
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < size; ++i) {
    out += digits[hash[i] >> 4];
    out += digits[hash[i] & 15];
  }
  return out;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Text(const Json& body, const char* name) {
  const auto found = body.find(name);
  return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

int64_t NextUserId(Store& store) {
  const int64_t next = std::stoll(store.GetValue("users_next_id").value_or("100001"));
  store.PutValue("users_next_id", std::to_string(next + 1));
  return next;
}

Json NewUser(Call& call, const std::string& email, const std::string& phone) {
  const int64_t id = NextUserId(call.store);
  Json user = {{"id", id}, {"createdAt", NowMs(call) / 1000}, {"isEmailValidated", !email.empty()}};
  if (!email.empty()) user["email"] = email, user["accountName"] = email;
  if (!phone.empty()) user["phone"] = phone, user["accountName"] = phone;
  call.store.PutRecord("user", std::to_string(id), user.dump());
  return user;
}

Json UserRecord(Store& store, const std::string& userId) {
  const std::optional<std::string> found = store.Record("user", userId);
  if (!found) throw ServiceError(401, kNoSession, "no such user");
  return Json::parse(*found);
}

Json Player(const Json& user) { return {{"id", user.at("id")}, {"status", "active"}, {"betaAccess", false}}; }

// A new session of one hour, put where every area of the peer finds it.
Json OpenSession(Call& call, const Json& user) {
  const std::string token = RandomHex(40);
  const int64_t now = NowMs(call);
  const std::string userId = std::to_string(user.at("id").get<int64_t>());
  PutSession(call.store, token, userId, now + kSessionMs);
  call.store.PutRecord("user_session", token, Json{{"userId", userId}, {"issuedAtMs", now}}.dump());
  return {{"uid", user.at("id")}, {"token", token}, {"expire", (now + kSessionMs) / 1000}};
}

Json LoginReply(Call& call, const Json& user, bool isNew, const Json& nativeUser = nullptr) {
  CheckStanding(call, user);
  Json reply = {{"session", OpenSession(call, user)}, {"user", user}};
  if (!nativeUser.is_null()) reply["nativeUser"] = nativeUser;
  reply["player"] = Player(user);
  reply["isNewUser"] = isNew;
  return reply;
}

Reply GuestLogin(Call& call, const std::string& credentialText) {
  Json credential;
  try {
    credential = Json::parse(credentialText);
  } catch (const std::exception&) {
    throw ServiceError(400, kInvalidArgument, "credential is not JSON");
  }
  const std::string device = credential.is_object() ? Text(credential, "UniqueId") : "";
  const std::string guestId = credential.is_object() ? Text(credential, "guestId") : "";
  if (device.empty()) throw ServiceError(400, kInvalidArgument, "UniqueId is required");
  std::optional<std::string> found;
  if (!guestId.empty()) found = call.store.Record("guest", guestId);
  if (!found) {
    if (const std::optional<std::string> id = call.store.Record("guest_device", device)) {
      found = call.store.Record("guest", *id);
    }
  }
  bool isNew = false;
  Json guest;
  if (found) {
    guest = Json::parse(*found);
  } else {
    const Json user = NewUser(call, "", "");
    guest = {{"guestId", "g-" + RandomHex(24)}, {"userId", std::to_string(user.at("id").get<int64_t>())}};
    call.store.PutRecord("guest", guest.at("guestId").get<std::string>(), guest.dump());
    isNew = true;
  }
  call.store.PutRecord("guest_device", device, Json(guest.at("guestId")).get<std::string>());
  const Json user = UserRecord(call.store, guest.at("userId").get<std::string>());
  return JsonReply(LoginReply(call, user, isNew, {{"type", "Guest"}, {"id", guest.at("guestId")}}));
}

// The stand-in channel: its account SDK (the host stand-in's) vouches for the player with the channel's user
// id, and the channel's account is found again by it.
Reply ChannelLogin(Call& call, const std::string& type, const std::string& credentialText) {
  Json credential;
  try {
    credential = Json::parse(credentialText);
  } catch (const std::exception&) {
    throw ServiceError(400, kInvalidArgument, "credential is not JSON");
  }
  const std::string channelUid = credential.is_object() ? Text(credential, "ChannelUid") : "";
  if (channelUid.empty())
    throw ServiceError(400, kUnauthenticated, "the channel did not vouch for the player");
  const std::string key = type + ":" + channelUid;
  bool isNew = false;
  std::optional<std::string> userId = call.store.Record("channel_user", key);
  if (!userId) {
    const Json user = NewUser(call, "", "");
    userId = Json(std::to_string(user.at("id").get<int64_t>())).dump();
    call.store.PutRecord("channel_user", key, *userId);
    isNew = true;
  }
  const Json user = UserRecord(call.store, Json::parse(*userId).get<std::string>());
  const Json native = {{"type", type}, {"id", channelUid}, {"name", Text(credential, "UserId")}};
  return JsonReply(LoginReply(call, user, isNew, native));
}

// Whether the password is the account's, counting the wrong ones: the last of too many in a row locks
// the account's password for a while, during which even the right one is refused with `refusal`.
bool PasswordMatches(Call& call, const std::string& account, const Json& record, const std::string& password,
                     int refusal) {
  const int64_t now = NowMs(call);
  bool locked = false;
  bool matches = false;
  call.store.Transaction([&] {
    const std::optional<std::string> kept = call.store.Record("password_tries", account);
    Json tries = kept ? Json::parse(*kept) : Json::object();
    if (tries.value("lockedUntilMs", int64_t{0}) > now) {
      locked = true;
      return;
    }
    matches = Digest(record.at("salt"), password) == record.at("digest").get<std::string>();
    if (matches) return call.store.DeleteRecord("password_tries", account);
    const int misses = tries.value("misses", 0) + 1;
    tries = misses >= kMostPasswordTries ? Json{{"misses", 0}, {"lockedUntilMs", now + kPasswordLockMs}}
                                         : Json{{"misses", misses}};
    call.store.PutRecord("password_tries", account, tries.dump());
  });
  if (locked) throw ServiceError(400, refusal, "too many wrong passwords: try again later");
  return matches;
}

Reply PasswordSignIn(Call& call, const Json& body) {
  const std::string account = Lower(Text(body, "account"));
  const std::string password = Text(body, "password");
  const std::optional<std::string> found = call.store.Record("user_account", account);
  if (!found) throw ServiceError(400, kUserNotExists, "account does not exist");
  const Json record = Json::parse(*found);
  if (!PasswordMatches(call, account, record, password, kUnauthenticated)) {
    throw ServiceError(400, kUnauthenticated, "wrong account or password");
  }
  return JsonReply(LoginReply(call, UserRecord(call.store, record.at("userId")), false));
}

// Uses up the code once it matched, so each code proves its address once. Each wrong try counts, and the
// last of too many uses the code up as well; the misses of the address are counted over every code it was
// sent, and too many of them refuse its codes for a while.
bool TakeCode(Call& call, const std::string& account, const std::string& code) {
  Store& store = call.store;
  const int64_t now = NowMs(call);
  bool taken = false;
  store.Transaction([&] {
    const std::optional<std::string> sent = store.Record("verification_code", account);
    if (!sent) return;
    const std::optional<std::string> missed = store.Record("code_misses", account);
    Json misses = missed ? Json::parse(*missed) : Json::object();
    if (misses.value("lockedUntilMs", int64_t{0}) > now) return;
    Json kept = Json::parse(*sent);
    taken = !code.empty() && kept.at("code").get<std::string>() == code;
    if (taken) {
      store.DeleteRecord("code_misses", account);
      return store.DeleteRecord("verification_code", account);
    }
    const int ofAccount = misses.value("misses", 0) + 1;
    const bool locked = ofAccount >= kMostCodeMisses;
    store.PutRecord(
        "code_misses", account,
        (locked ? Json{{"misses", 0}, {"lockedUntilMs", now + kCodeLockMs}} : Json{{"misses", ofAccount}})
            .dump());
    const int ofCode = kept.value("misses", 0) + 1;
    if (locked || ofCode >= kMostCodeTries) return store.DeleteRecord("verification_code", account);
    kept["misses"] = ofCode;
    store.PutRecord("verification_code", account, kept.dump());
  });
  return taken;
}

void CreateAccount(Call& call, const std::string& account, const std::string& password, bool email) {
  if (password.size() < 8) throw ServiceError(400, kInvalidArgument, "password too short");
  if (call.store.Record("user_account", account))
    throw ServiceError(400, kUserAlreadyExists, "account exists");
  const Json user = email ? NewUser(call, account, "") : NewUser(call, "", account);
  const std::string salt = RandomHex(16);
  call.store.PutRecord("user_account", account,
                       Json{{"userId", std::to_string(user.at("id").get<int64_t>())},
                            {"salt", salt},
                            {"digest", Digest(salt, password)}}
                           .dump());
}

std::string SessionUserOf(Call& call) {
  const std::optional<std::string> token = call.BearerToken();
  if (!token) throw ServiceError(401, kNoSession, "no session");
  const std::optional<std::string> user = SessionUser(call.store, *token, NowMs(call));
  if (!user) throw ServiceError(401, kNoSession, "session expired");
  return *user;
}

// An account signs in by its address and by its phone with the one password.
// A new password ends the user's sessions elsewhere; the one that set it, when it had one, goes on.
void SetPassword(Store& store, const std::string& userId, const std::string& salt, const std::string& digest,
                 std::string_view keepSession = {}) {
  EndUserSessions(store, userId, keepSession);
  const Json user = UserRecord(store, userId);
  for (const char* field : {"email", "phone"}) {
    const std::string name = Lower(user.value(field, ""));
    const std::optional<std::string> found = name.empty() ? std::nullopt : store.Record("user_account", name);
    if (!found) continue;
    store.DeleteRecord("password_tries", name);
    Json record = Json::parse(*found);
    record["salt"] = salt;
    record["digest"] = digest;
    store.PutRecord("user_account", name, record.dump());
  }
}

// Keeps the password's digest until the mailed link is opened, and mails that link's code.
// An address as a query value.
std::string QueryValue(const std::string& text) {
  std::string out;
  for (const unsigned char c : text) {
    if (std::isalnum(c) || c == '@' || c == '.' || c == '-' || c == '_')
      out += static_cast<char>(c);
    else
      out += fmt::format("%{:02X}", c);
  }
  return out;
}

// Keeps the new password until the address's owner opens the link, which the peer mails with its code.
void MailLink(Call& call, const char* kind, const std::string& email, const std::string& password,
              const char* subject, const char* path) {
  const std::string salt = RandomHex(16);
  call.store.PutRecord(kind, email, Json{{"salt", salt}, {"digest", Digest(salt, password)}}.dump());
  const std::string code = std::to_string(100000 + std::random_device{}() % 900000);
  call.store.PutRecord("verification_code", email, Json{{"code", code}}.dump());
  call.peer.Mail(email, subject, std::string(path) + "?account=" + QueryValue(email) + "&code=" + code);
}

std::optional<Json> TakeLink(Call& call, const char* kind, const std::string& email) {
  const std::optional<std::string> pending = call.store.Record(kind, email);
  if (!pending || !TakeCode(call, email, call.Param("code").value_or(""))) return std::nullopt;
  call.store.DeleteRecord(kind, email);
  return Json::parse(*pending);
}

// What a mailed link opens, in the language of the browser that opened it.
Reply LinkPage(const Call& call, const char* english, const char* chinese, int status) {
  const bool zh = InChinese(call);
  const std::string title = zh ? "暮泽账号" : "Duskmere account";
  Reply reply = TextReply("<!doctype html><html><head><meta charset=\"utf-8\"><title>" + title + "</title>" +
                              std::string(PageStyle()) + "</head><body><h1>" + title + "</h1><p>" +
                              (zh ? chinese : english) + "</p></body></html>\n",
                          status);
  reply.contentType = "text/html; charset=utf-8";
  return reply;
}

// The refusals of a provider binding, as the error body's code (the client's binding error kinds).
constexpr int kBindAlreadyExists = 0;
constexpr int kBindUnauthenticated = 2;
constexpr int kBindInvalidArgument = 3;

// The two providers whose accounts a signed-in player may link. The stand-in provider vouches by the
// credential alone: a play account is its "uid"; an Apple account is named by a digest of its identity
// token, standing in for the token's subject.
struct Provider {
  const char* kind;    // the store's record of provider account -> user id
  const char* member;  // the profile's member
  const char* idName;  // the member's id field
};
constexpr Provider kGooglePlay{"google_user", "googlePlay", "openId"};
constexpr Provider kApple{"apple_user", "apple", "sub"};

std::string ProviderId(const Provider& provider, const Json& body) {
  if (&provider == &kGooglePlay) return Text(body, "uid");
  const std::string token = Text(body, "identityToken");
  return token.empty() ? token : "apple-" + Digest("", token).substr(0, 24);
}

// One provider account belongs to one user, and a user links one account of each provider.
Reply BindProvider(Call& call, const Provider& provider) {
  const std::optional<std::string> token = call.BearerToken();
  const std::optional<std::string> userId =
      token ? SessionUser(call.store, *token, NowMs(call)) : std::nullopt;
  if (!userId) throw ServiceError(401, kBindUnauthenticated, "no session");
  const Json body = call.BodyJson();
  const std::string id = body.is_object() ? ProviderId(provider, body) : "";
  if (id.empty()) throw ServiceError(400, kBindInvalidArgument, "the provider did not vouch for the player");
  if (const std::optional<std::string> owner = call.store.Record(provider.kind, id);
      owner && Json::parse(*owner).get<std::string>() != *userId)
    throw ServiceError(400, kBindAlreadyExists, "that account belongs to another player");
  Json user = UserRecord(call.store, *userId);
  const Json linked = user.value(provider.member, Json::object());
  if (linked.is_object() && !linked.value(provider.idName, "").empty() && linked.at(provider.idName) != id)
    throw ServiceError(400, kBindAlreadyExists, "another account of that provider is linked");
  const Json profile = {{provider.idName, id}};
  user[provider.member] = profile;
  call.store.PutRecord("user", *userId, user.dump());
  call.store.PutRecord(provider.kind, id, Json(*userId).dump());
  return JsonReply(profile);
}

// Whether a provider account is linked to some player; anyone may ask.
Reply InspectProvider(Call& call, const Provider& provider) {
  const Json body = call.BodyJson();
  const std::string id = body.is_object() ? ProviderId(provider, body) : "";
  return JsonReply({{"ok", !id.empty() && call.store.Record(provider.kind, id).has_value()}});
}

// The refusals of a profile change, as the error body's code.
constexpr int kMissingVerificationCode = 1;
constexpr int kMissingPassword = 2;
constexpr int kInvalidAccountType = 3;
constexpr int kVerificationCodeNotValid = 4;
constexpr int kPasswordNotCorrect = 5;
constexpr int kAccountAlreadyTaken = 8;

// Binds a phone to a password account, or replaces its phone or address. The password proves the player, the
// code the new phone or address; the old sign-in name stops working when it is replaced.
Reply UpdatePasswordAuthInfo(Call& call) {
  const std::string userId = SessionUserOf(call);
  const Json body = call.BodyJson();
  const Json input = body.value("updateInput", Json::object());
  const Json check = body.value("doubleCheck", Json::object());
  const std::string phone = input.is_object() ? Text(input, "phone") : "";
  const std::string email = input.is_object() ? Lower(Text(input, "email")) : "";
  const std::string password = check.is_object() ? Text(check, "password") : "";
  const std::string code = check.is_object() ? Text(check, "verificationCode") : "";
  if (phone.empty() == email.empty())
    throw ServiceError(400, kInvalidAccountType, "change one phone or address");
  if (password.empty()) throw ServiceError(400, kMissingPassword, "the password is required");
  if (code.empty()) throw ServiceError(400, kMissingVerificationCode, "the code is required");
  Json user = UserRecord(call.store, userId);
  const std::string current = user.value("accountName", "");
  const std::optional<std::string> login = call.store.Record("user_account", Lower(current));
  if (!login) throw ServiceError(400, kInvalidAccountType, "not a password account");
  const Json record = Json::parse(*login);
  if (!PasswordMatches(call, Lower(current), record, password, kPasswordNotCorrect))
    throw ServiceError(400, kPasswordNotCorrect, "wrong password");
  const std::string next = phone.empty() ? email : phone;
  if (call.store.Record("user_account", next))
    throw ServiceError(400, kAccountAlreadyTaken, "already in use");
  if (!TakeCode(call, next, code)) throw ServiceError(400, kVerificationCodeNotValid, "wrong code");
  const char* field = phone.empty() ? "email" : "phone";
  const std::string previous = user.value(field, "");
  if (!previous.empty()) call.store.DeleteRecord("user_account", Lower(previous));
  call.store.PutRecord("user_account", next, record.dump());
  user[field] = next;
  if (previous.empty() ? current.empty() : Lower(current) == Lower(previous)) user["accountName"] = next;
  call.store.PutRecord("user", userId, user.dump());
  return JsonReply({{"user", user}, {"player", Player(user)}, {"isNewUser", false}});
}

}  // namespace

void AddUsersArea(Router& router) {
  router.Post("/UserAuth/Login", [](Call& call) {
    const Json body = call.BodyJson();
    const std::string type = Text(body, "loginType");
    if (type == "Guest") return GuestLogin(call, Text(body, "credential"));
    if (type == "Email" || type == "Phone" || type == "AccountName") return PasswordSignIn(call, body);
    if (type.empty() || type == "Unknown")
      throw ServiceError(400, kFunctionNotFound, "this sign-in is not offered");
    return ChannelLogin(call, type, Text(body, "credential"));
  });

  router.Post("/UserAuth/SendVerificationCode", [](Call& call) {
    const Json body = call.BodyJson();
    const std::string account = Lower(Text(body, "account"));
    const int kind = body.value("type", 0);
    if (account.empty() || (kind != 1 && kind != 2))
      throw ServiceError(400, 1, "account and kind are required");
    std::string code = std::to_string(100000 + std::random_device{}() % 900000);
    call.store.PutRecord("verification_code", account, Json{{"code", code}}.dump());
    return TextReply("");
  });

  router.Post("/UserAuth/ValidateVerificationCode", [](Call& call) {
    const Json body = call.BodyJson();
    const std::string account = Lower(Text(body, "account"));
    if (!TakeCode(call, account, Text(body, "code"))) throw ServiceError(400, kCodeNotValid, "wrong code");
    call.store.PutRecord("verified_account", account, "{}");
    return TextReply("");
  });

  router.Post("/UserAuth/RegisterByEmail", [](Call& call) {
    const Json body = call.BodyJson();
    const std::string email = Lower(Text(body, "email"));
    const std::string password = Text(body, "password");
    if (call.store.Record("verified_account", email)) {
      CreateAccount(call, email, password, true);
      call.store.DeleteRecord("verified_account", email);
      return TextReply("");
    }
    if (email.find('@') == std::string::npos) throw ServiceError(400, 2, "not an address");
    if (password.size() < 8) throw ServiceError(400, 2, "password too short");
    if (call.store.Record("user_account", email))
      throw ServiceError(400, kUserAlreadyExists, "account exists");
    MailLink(call, "pending_registration", email, password, "finish the registration",
             "/account/confirm-email");
    return TextReply("");
  });

  // The links that the peer mails. Each code opens its link once.
  router.Get("/account/confirm-email", [](Call& call) {
    const std::string email = Lower(call.Param("account").value_or(""));
    const std::optional<Json> pending = TakeLink(call, "pending_registration", email);
    if (!pending || call.store.Record("user_account", email))
      return LinkPage(call, "This link is no longer valid.", "此链接已失效。", 404);
    const Json user = NewUser(call, email, "");
    call.store.PutRecord("user_account", email,
                         Json{{"userId", std::to_string(user.at("id").get<int64_t>())},
                              {"salt", pending->at("salt")},
                              {"digest", pending->at("digest")}}
                             .dump());
    return LinkPage(call, "Your account is ready. You may sign in now.", "你的账号已就绪，现在可以登录了。",
                    200);
  });
  router.Get("/account/confirm-reset", [](Call& call) {
    const std::string email = Lower(call.Param("account").value_or(""));
    const std::optional<Json> pending = TakeLink(call, "pending_reset", email);
    const std::optional<std::string> found = call.store.Record("user_account", email);
    if (!pending || !found) return LinkPage(call, "This link is no longer valid.", "此链接已失效。", 404);
    SetPassword(call.store, Json::parse(*found).at("userId"), pending->at("salt"), pending->at("digest"));
    return LinkPage(call, "Your new password is set.", "新密码已设置。", 200);
  });

  router.Post("/UserAuth/RegisterByPhone", [](Call& call) {
    const Json body = call.BodyJson();
    const std::string phone = Text(body, "phone");
    // A number that proved itself with its code just before registers with that code, which the check used
    // up.
    const bool verified = call.store.Record("verified_account", phone).has_value();
    if (!verified && !TakeCode(call, phone, Text(body, "verification_code"))) {
      throw ServiceError(400, kCodeNotValid, "wrong code");
    }
    CreateAccount(call, phone, Text(body, "password"), false);
    call.store.DeleteRecord("verified_account", phone);
    const Json record = Json::parse(*call.store.Record("user_account", phone));
    return JsonReply(LoginReply(call, UserRecord(call.store, record.at("userId")), true));
  });

  auto reset = [](Call& call, const std::string& account, const std::string& code) {
    const Json body = call.BodyJson();
    const std::optional<std::string> found = call.store.Record("user_account", account);
    if (!found) throw ServiceError(400, 1, "account does not exist");
    if (!TakeCode(call, account, code)) throw ServiceError(400, 3, "the account did not prove itself");
    const std::string password = Text(body, "password");
    if (password.size() < 8) throw ServiceError(400, 2, "password too short");
    const std::string salt = RandomHex(16);
    SetPassword(call.store, Json::parse(*found).at("userId"), salt, Digest(salt, password),
                call.BearerToken().value_or(""));
    call.store.DeleteRecord("verified_account", account);
    return TextReply("");
  };
  // An address, proved or not, changes its password only once the mailed link is opened: the game tells the
  // player to confirm the change in the mailbox.
  router.Post("/UserAuth/ResetPasswordByEmail", [](Call& call) {
    const Json body = call.BodyJson();
    const std::string email = Lower(Text(body, "email"));
    if (!call.store.Record("user_account", email)) throw ServiceError(400, 1, "account does not exist");
    const std::string password = Text(body, "password");
    if (password.size() < 8) throw ServiceError(400, 3, "password too short");
    MailLink(call, "pending_reset", email, password, "set the new password", "/account/confirm-reset");
    return TextReply("");
  });
  router.Post("/UserAuth/ResetPasswordByPhone", [reset](Call& call) {
    const Json body = call.BodyJson();
    return reset(call, Text(body, "phone"), Text(body, "code"));
  });

  // The user service's own word for a session it does not hold, ended or never made, is the one it gives
  // for a session too old to renew: sign in again.
  router.Post("/UserProfile/GetUserProfile", [](Call& call) {
    const std::optional<std::string> token = call.BearerToken();
    if (!token) throw ServiceError(401, kUnauthenticated, "no session");
    const std::optional<std::string> found = call.store.Record("user_session", *token);
    if (!found) throw ServiceError(401, kUnauthenticated, "no session");
    const Json session = Json::parse(*found);
    const int64_t now = NowMs(call);
    if (now - session.at("issuedAtMs").get<int64_t>() > kRenewalLimitMs) {
      EndSession(call.store, *token);
      call.store.DeleteRecord("user_session", *token);
      throw ServiceError(401, kUnauthenticated, "sign in again");
    }
    const std::string userId = session.at("userId");
    const Json user = UserRecord(call.store, userId);
    CheckStanding(call, user);
    PutSession(call.store, *token, userId, now + kSessionMs);
    return JsonReply(
        {{"session", {{"uid", user.at("id")}, {"token", *token}, {"expire", (now + kSessionMs) / 1000}}},
         {"user", user},
         {"player", Player(user)},
         {"isNewUser", false}});
  });

  router.Post("/UserProfile/UpdatePasswordAuthInfo", [](Call& call) { return UpdatePasswordAuthInfo(call); });
  router.Post("/UserProfile/BindingWithGooglePlay",
              [](Call& call) { return BindProvider(call, kGooglePlay); });
  router.Post("/UserProfile/BindingWithAppleId", [](Call& call) { return BindProvider(call, kApple); });
  router.Post("/UserProfile/InspectWithGooglePlay",
              [](Call& call) { return InspectProvider(call, kGooglePlay); });
  router.Post("/UserProfile/InspectWithAppleId", [](Call& call) { return InspectProvider(call, kApple); });

  router.Post("/UserProfile/Logout", [](Call& call) {
    SessionUserOf(call);
    EndSession(call.store, *call.BearerToken());
    call.store.DeleteRecord("user_session", *call.BearerToken());
    return JsonReply(Json::object());
  });

  router.Get("/_peer/users/code", [](Call& call) {
    const std::optional<std::string> found =
        call.store.Record("verification_code", Lower(call.Param("account").value_or("")));
    if (!found) throw ServiceError(404, kNotFound, "no code was sent there");
    return JsonReply(Json::parse(*found));
  });
}

}  // namespace service_peer
