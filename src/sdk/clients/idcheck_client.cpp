/*
 * Sends the identity, session, play-time and purchase-amount requests of the idcheck service and
 * describes their records. A method that takes a record first tests its pointer, then passes the
 * record to CallWith with an endpoint built by Post; the two identity queries use IdentityQuery
 * instead. On the way back, the identity records run ReadRequired before their fields are read, so
 * an incomplete identity fails the read rather than leaving gaps.
 */
#include "sdk/clients/idcheck_client.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/reflect/json.h"
#include "engine/reflect/type.h"

namespace sdk::idcheck {

ENGINE_DESCRIBE(ValidateRequest) {
  type.Field("idcard", &ValidateRequest::Idcard);
  type.Field("name", &ValidateRequest::Name);
  type.Field("waitms", &ValidateRequest::Waitms);
}

namespace {

// Refuses a reply that lacks a required member or gives it as null, and keeps the members that the record
// does not name. Members match in any case, as the services' replies are read.
template <class Record>
bool ReadRequired(Record& record, const engine::Json& json, std::initializer_list<std::string_view> required,
                  std::initializer_list<std::string_view> known) {
  // Anything but an object is left to the usual reading, which the false return asks for.
  if (!json.is_object()) return false;
  // Compares without regard to case, lengths first, so std::equal does not run past the end of b.
  // The casts matter because std::tolower is undefined for a negative char, which a byte of
  // non-ASCII text can be.
  auto same = [](std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::tolower(static_cast<unsigned char>(x)) ==
                    std::tolower(static_cast<unsigned char>(y));
           });
  };
  for (const std::string_view name : required) {
    bool present = false;
    for (auto member = json.begin(); member != json.end(); ++member) {
      // {"NAME": "x"} satisfies "name", while {"name": null} does not. The scan sets the flag and
      // never clears it, so of two members that differ only in case, one that is not null is
      // enough.
      if (same(member.key(), name) && !member.value().is_null()) present = true;
    }
    // Throwing at the first gap means that a refused reply has added nothing to
    // AdditionalProperties, as the second pass has not begun.
    if (!present)
      throw engine::DataError("the required member \"" + std::string(name) + "\" is missing or null");
  }
  for (auto member = json.begin(); member != json.end(); ++member) {
    bool named = false;
    for (const std::string_view name : known) named |= same(member.key(), name);
    // Keeps the key as the service spelled it and the value as JSON text: a string member a is
    // stored with its quotes, as "a", and the number 5 as 5. Code that reads these entries has to
    // parse them.
    if (!named) record.AdditionalProperties[member.key()] = member.value().dump();
  }
  return false;  // the members themselves are read as usual
}

}  // namespace

ENGINE_DESCRIBE(UserIdentity) {
  // The hook checks the object and collects the extra members; as it returns false, the Field
  // lines below still do the actual reading.
  type.FromJson([](UserIdentity& user, const engine::Json& json) {
    // The required and known lists are equal, so every described member must be there. A new
    // member needs its Field line and an entry in the known list, or it also lands in
    // AdditionalProperties; it goes in the required list only if the service always sends it.
    return ReadRequired(user, json, {"name", "gender", "birthday", "province", "city", "status", "changes"},
                        {"name", "gender", "birthday", "province", "city", "status", "changes"});
  });
  type.Field("name", &UserIdentity::Name);
  type.Field("gender", &UserIdentity::Gender);
  type.Field("birthday", &UserIdentity::Birthday);
  type.Field("province", &UserIdentity::Province);
  type.Field("city", &UserIdentity::City);
  type.Field("status", &UserIdentity::Status);
  type.Field("changes", &UserIdentity::Changes);
}

ENGINE_DESCRIBE(VNUserIdentity) {
  type.FromJson([](VNUserIdentity& user, const engine::Json& json) {
    // agreeTermTime is in the known list but not in the required one: a reply may leave it out or
    // give null, and when it is present it does not count as an extra member.
    return ReadRequired(user, json,
                        {"userName", "fullName", "address", "email", "phoneNumber", "identifyNumber",
                         "birthday", "deviceRegister", "registrationTime", "ip"},
                        {"userName", "fullName", "address", "email", "phoneNumber", "identifyNumber",
                         "birthday", "deviceRegister", "agreeTermTime", "registrationTime", "ip"});
  });
  type.Field("userName", &VNUserIdentity::UserName);
  type.Field("fullName", &VNUserIdentity::FullName);
  type.Field("address", &VNUserIdentity::Address);
  type.Field("email", &VNUserIdentity::Email);
  type.Field("phoneNumber", &VNUserIdentity::PhoneNumber);
  type.Field("identifyNumber", &VNUserIdentity::IdentifyNumber);
  type.Field("birthday", &VNUserIdentity::Birthday);
  type.Field("deviceRegister", &VNUserIdentity::DeviceRegister);
  type.Field("agreeTermTime", &VNUserIdentity::AgreeTermTime);
  type.Field("registrationTime", &VNUserIdentity::RegistrationTime);
  type.Field("ip", &VNUserIdentity::Ip);
}

ENGINE_DESCRIBE(ValidateResponse) {
  type.Field("status", &ValidateResponse::Status);
  type.Field("user", &ValidateResponse::User);
}

ENGINE_DESCRIBE(ValidateVNResponse) {
  type.Field("status", &ValidateVNResponse::Status);
  type.Field("user", &ValidateVNResponse::User);
}

// The identity queries answer with the user alone, without the status that the validation replies
// have beside it.
ENGINE_DESCRIBE(GetIdentityResponse) { type.Field("user", &GetIdentityResponse::User); }
ENGINE_DESCRIBE(GetIdentityVNResponse) { type.Field("user", &GetIdentityVNResponse::User); }

// These are the members of VNUserIdentity except registrationTime and ip, which appear in the
// reply but are not sent.
ENGINE_DESCRIBE(ValidateVNRequest) {
  type.Field("userName", &ValidateVNRequest::UserName);
  type.Field("fullName", &ValidateVNRequest::FullName);
  type.Field("address", &ValidateVNRequest::Address);
  type.Field("email", &ValidateVNRequest::Email);
  type.Field("phoneNumber", &ValidateVNRequest::PhoneNumber);
  type.Field("identifyNumber", &ValidateVNRequest::IdentifyNumber);
  type.Field("birthday", &ValidateVNRequest::Birthday);
  type.Field("deviceRegister", &ValidateVNRequest::DeviceRegister);
  type.Field("agreeTermTime", &ValidateVNRequest::AgreeTermTime);
}

// sessionid and deviceid are all lower case here and in the heartbeat, while the login history
// below writes deviceId. Keep the spellings apart, as they are what goes on the wire.
ENGINE_DESCRIBE(NotifyUserSessionRequest) {
  type.Field("sessionid", &NotifyUserSessionRequest::Sessionid);
  type.Field("type", &NotifyUserSessionRequest::Type);
  type.Field("deviceid", &NotifyUserSessionRequest::Deviceid);
}

ENGINE_DESCRIBE(SessionHeartBeatRequest) {
  type.Field("sessionid", &SessionHeartBeatRequest::Sessionid);
  type.Field("deviceid", &SessionHeartBeatRequest::Deviceid);
}

ENGINE_DESCRIBE(GetPurchasedAmountResponse) { type.Field("amount", &GetPurchasedAmountResponse::Amount); }

ENGINE_DESCRIBE(GameTimeReportRequest) {
  type.Field("seconds", &GameTimeReportRequest::Seconds);
  type.Field("country", &GameTimeReportRequest::Country);
}

ENGINE_DESCRIBE(GetGameTimeRequest) { type.Field("country", &GetGameTimeRequest::Country); }
ENGINE_DESCRIBE(GetGameTimeResponse) { type.Field("seconds", &GetGameTimeResponse::Seconds); }

ENGINE_DESCRIBE(LoginHistoryVNRequest) {
  type.Field("userName", &LoginHistoryVNRequest::UserName);
  type.Field("deviceId", &LoginHistoryVNRequest::DeviceId);
  type.Field("deviceName", &LoginHistoryVNRequest::DeviceName);
  type.Field("os", &LoginHistoryVNRequest::Os);
}

ENGINE_DESCRIBE(ChangePurchasedAmountRequest) { type.Field("amount", &ChangePurchasedAmountRequest::Amount); }

namespace {

// Gives a task that fails with std::invalid_argument, used where a method gets a null record.
template <class Reply>
Task<Reply> NoBody() {
  throw std::invalid_argument("Value cannot be null. (Parameter 'body')");
  // Never reached, but it makes the function a coroutine: the exception then goes to the task,
  // where the caller meets it on awaiting, as with a failed request. Without it the throw would
  // leave the method at the call itself. Reply must be default-constructible for this line to
  // compile.
  co_return Reply{};
}

// A void task has no value to return, so it needs its own form with a bare co_return, which is
// there for the same reason.
template <>
Task<void> NoBody<void>() {
  throw std::invalid_argument("Value cannot be null. (Parameter 'body')");
  co_return;
}

// Every method of this client gets its endpoint from here, directly or through IdentityQuery, so
// all of them are sent even when the device says it is offline. The path is a view; the callers
// pass string literals, which outlive the call.
constexpr Endpoint Post(std::string_view path, bool hasReply) {
  return {.method = "POST", .path = path, .hasReply = hasReply, .sendWhenOffline = true};
}

// The two identity queries also answer 404 with the service's error record.
constexpr Endpoint IdentityQuery(std::string_view path) {
  Endpoint endpoint = Post(path, true);
  // The text says that the user does not exist or has no identity card number. The other calls
  // leave notFound as Post made it.
  endpoint.notFound = "用户不存在或用户身份证号为空";
  return endpoint;
}

}  // namespace

void IdcheckClient::UpdateJsonSerializerSettings(engine::JsonOptions&, engine::JsonWriteOptions& write) {
  // Enumerations go out by name here, the opposite of the game-save client, so renaming an
  // enumerator changes what is sent. The read options are left as they come.
  write.enumsAsNumbers = false;
}

Task<ValidateResponse> IdcheckClient::ValidateAsync(const ValidateRequest* body,
                                                    engine::CancellationToken token) {
  // The test must come before *body is formed. With a null pointer no request is made, and the
  // returned task carries the failure. The other methods that take a record follow the same
  // pattern.
  if (!body) return NoBody<ValidateResponse>();
  return CallWith<ValidateResponse>(Post("/Idcheck/Validate", true), *body, token);
}

Task<GetIdentityResponse> IdcheckClient::GetIdentityAsync(engine::CancellationToken token) {
  return Call<GetIdentityResponse>(IdentityQuery("/Idcheck/GetIdentity"), token);
}

Task<void> IdcheckClient::NotifyUserSessionAsync(const NotifyUserSessionRequest* body,
                                                 engine::CancellationToken token) {
  if (!body) return NoBody<void>();
  // The false goes with the void result: the reply has no record to be read into. The heartbeat,
  // the reports and the amount change do likewise.
  return CallWith<void>(Post("/Idcheck/NotifyUserSession", false), *body, token);
}

Task<void> IdcheckClient::SessionHeartBeatAsync(const SessionHeartBeatRequest* body,
                                                engine::CancellationToken token) {
  if (!body) return NoBody<void>();
  return CallWith<void>(Post("/Idcheck/SessionHeartBeat", false), *body, token);
}

Task<GetPurchasedAmountResponse> IdcheckClient::GetPurchasedAmountAsync(engine::CancellationToken token) {
  // Uses Post and not IdentityQuery, so it has no 404 text of its own.
  return Call<GetPurchasedAmountResponse>(Post("/Idcheck/GetPurchasedAmount", true), token);
}

Task<void> IdcheckClient::GameTimeReportAsync(const GameTimeReportRequest* body,
                                              engine::CancellationToken token) {
  if (!body) return NoBody<void>();
  return CallWith<void>(Post("/Idcheck/GameTimeReport", false), *body, token);
}

Task<GetGameTimeResponse> IdcheckClient::GetGameTimeAsync(const GetGameTimeRequest* body,
                                                          engine::CancellationToken token) {
  if (!body) return NoBody<GetGameTimeResponse>();
  // Sends only the country, whereas GameTimeReportAsync sends the seconds along with it; here the
  // seconds come back in the reply.
  return CallWith<GetGameTimeResponse>(Post("/Idcheck/GetGameTime", true), *body, token);
}

Task<ValidateVNResponse> IdcheckClient::ValidateVNAsync(const ValidateVNRequest* body,
                                                        engine::CancellationToken token) {
  if (!body) return NoBody<ValidateVNResponse>();
  return CallWith<ValidateVNResponse>(Post("/Idcheck/ValidateVN", true), *body, token);
}

Task<GetIdentityVNResponse> IdcheckClient::GetIdentityVNAsync(engine::CancellationToken token) {
  // Shares the 404 text with GetIdentityAsync but reads the VN record, whose hook has its own list
  // of required members.
  return Call<GetIdentityVNResponse>(IdentityQuery("/Idcheck/GetIdentityVN"), token);
}

Task<void> IdcheckClient::LoginHistoryVNAsync(const LoginHistoryVNRequest* body,
                                              engine::CancellationToken token) {
  if (!body) return NoBody<void>();
  return CallWith<void>(Post("/Idcheck/LoginHistoryVN", false), *body, token);
}

Task<void> IdcheckClient::ChangePurchasedAmountAsync(const ChangePurchasedAmountRequest* body,
                                                     engine::CancellationToken token) {
  if (!body) return NoBody<void>();
  return CallWith<void>(Post("/Idcheck/ChangePurchasedAmount", false), *body, token);
}

}  // namespace sdk::idcheck
