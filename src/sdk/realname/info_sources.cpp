/*
 * Finds out who the player is: asks the identity service, turns its answer or its failure into a
 * GetRealNameInfoResult, and keeps identities in a local cache. Both service queries run under the
 * same timeout and send what they catch through MapServiceFailure, so a failed call comes back as
 * an error value and not as an exception. The source policies sit on top and differ mainly in
 * their cache: one reads back what it saved, the Vietnam one saves but never serves a saved
 * identity, and the channel one throws for everything but its tag and path.
 */
#include "sdk/realname/info_sources.h"

#include <nlohmann/json.hpp>

#include "engine/net/http.h"
#include "engine/reflect/outside_json.h"
#include "sdk/realname/account_links.h"
#include "sdk/realname/realname_async.h"
#include "sdk/realname/realname_cache_manager.h"
#include "sdk/realname/realname_client.h"
#include "sdk/realname/realname_config_manager.h"
#include "sdk/realname/realname_utils.h"
#include "sdk/realname/server_time_poller.h"
#include "sdk/transport/core/log_helper.h"

namespace sdk::realname {
namespace {

constexpr double kIdentityTimeout = 10;

void Log(const std::string& text) { LogHelper::Instance().Log(text); }
void LogErr(const std::string& text) { LogHelper::Instance().LogError(text); }

RealNameError Error(int code, std::string raw, const std::string& key, const std::string& fallback) {
  return {.StatusCode = code, .RawMessage = std::move(raw), .LocalizationMessage = NetText(key, fallback)};
}

// Shared by both identity queries, so these log lines do not tell which of the two failed.
const ServiceErrorTexts kGetTexts{
    .unreachableLog = "[MT] GetRealNameInfoError Fail NETWORK_UNREACHABLE！",
    .internalKey = "realname/unknown_error_get_realname_info",
    .internalDefault = "获取实名信息失败，未知错误",
    .internalLog = "[MT] GetRealNameInfoError Fail InternalError！",
    .exceptionLog = "GetRealNameInfoError Fail NetworkException",
    .responseLogPrefix = "[MT] GetRealNameInfoError Fail ",
    .certificateLog = "[MT] GetRealNameInfoError Fail Certificate AuthenticationException！",
};

// The steps are not exclusive: each later match overwrites the result of an earlier one, so their
// order is the precedence, with the certificate failure strongest. A kLocalFailure caused by an
// untrusted certificate first becomes "NetworkException" and then the certificate error, and both
// lines are logged.
RealNameError MapApiException(const ApiException& error, const ServiceErrorTexts& texts) {
  // The starting point, kept when no step below matches: the service's own status and message,
  // with empty text if it sent none.
  RealNameError result{.StatusCode = error.StatusCode,
                       .RawMessage = error.Result.Msg.value_or(""),
                       .LocalizationMessage = error.Result.Msg.value_or("")};
  if (error.StatusCode == ApiException::kNoNetwork) {
    result = Error(kNetworkUnreachable, "NETWORK_UNREACHABLE", "realname/network_unreachable",
                   "网络连接不可达，请检查是否开启网络连接");
    LogErr(texts.unreachableLog);
  }
  // The call failed although the status was 200, so the exception's own text is reported under the
  // internal error. A response detail, if there is one, still replaces the code and both texts
  // further down.
  if (error.StatusCode == 200) {
    result = Error(static_cast<int>(RealNameErrorCode::NetWorkError), error.what(), texts.internalKey,
                   texts.internalDefault);
    LogErr(texts.internalLog);
  } else if (error.StatusCode == ApiException::kLocalFailure) {
    result = Error(static_cast<int>(RealNameErrorCode::NetWorkError), error.what(),
                   "realname/network_exception", "网络连接异常");
    LogErr(texts.exceptionLog);
  }
  // Throws for a text that is not a JSON object, which the caller's last handler turns into 502.
  if (const std::optional<std::string> msg = ResponseDetailMsg(error)) {
    // The service's own explanation wins over the general texts above. A detail without a usable
    // "msg" arrives here as an empty string, which still counts as a detail and leaves both
    // messages empty.
    result.StatusCode = error.StatusCode;
    result.RawMessage = *msg;
    result.LocalizationMessage = *msg;
    LogErr(texts.responseLogPrefix + *msg);
  }
  // Checked last because an untrusted certificate needs its own advice, to check the system clock,
  // which a general network text would hide.
  if (IsCertificateFailure(error)) {
    result = Error(static_cast<int>(RealNameErrorCode::CertificateAuthenticationException),
                   "Certificate AuthenticationException", "realname/certificate_authentication_exception",
                   "证书校验失败，请检查系统时钟是否设置正确");
    LogErr(texts.certificateLog);
  }
  return result;
}

template <class Reply>
Task<Reply> IdentityCall(Task<Reply> call) {
  // The task is taken by value, so this coroutine's frame owns it until the reply or the timeout.
  // MapServiceFailure turns CallTimedOut into kNetworkTimeout.
  co_return co_await WithTimeout(std::move(call), kIdentityTimeout);
}

RealNameCacheDataItem CacheItem(const RealNameInfo& info, const std::string& tag, DataFrom from) {
  // The update time is taken from the server clock that GetCachedRealNameInfo later measures the
  // age with. Gender and IdCardNumber are not carried over, so an identity read back from the
  // cache lacks them.
  return {.Version = std::string(RealNameCacheManager::Version),
          .Tag = tag,
          .DataFrom = from,
          .BirthDay = info.BirthDateUnixTime,
          .Name = info.Name,
          .Uid = info.Uid,
          .LastUpdateTime = ServerTimePoller::Instance().GetCurrentTime().Utc().UnixSeconds(),
          .Extra = ""};
}

// The client is held as a plain pointer, so it must stay alive while the task runs.
Task<GetRealNameInfoResult> GetServiceIdentity(RealNameClient* client) {
  try {
    const idcheck::GetIdentityResponse reply = co_await IdentityCall(client->Client.GetIdentityAsync());
    // An answer without its user is a failed query, not a status of its own: the last handler reports it.
    if (!reply.User) throw std::runtime_error("the identity query answered without its user");
    const idcheck::UserIdentity& user = *reply.User;
    // PASS and PERMISSIVE give the same result, so a caller cannot tell them apart. PENDING and
    // REJECT get codes of their own, and a status not named here ends as an unknown error instead
    // of passing.
    switch (user.Status) {
      case idcheck::ValidateStatus::PASS:
      case idcheck::ValidateStatus::PERMISSIVE:
        co_return GetRealNameInfoResult::Ok({.Uid = CurrentUserId(),
                                             .Name = user.Name,
                                             .Gender = user.Gender,
                                             .BirthDateUnixTime = user.Birthday,
                                             .DateFrom = DataFrom::VelkaroServer});
      case idcheck::ValidateStatus::PENDING:
        co_return GetRealNameInfoResult::Err(Error(static_cast<int>(RealNameErrorCode::Pending), "Pending",
                                                   "realname/pending", "实名信息正在校验中"));
      case idcheck::ValidateStatus::REJECT:
        co_return GetRealNameInfoResult::Err(Error(static_cast<int>(RealNameErrorCode::Reject), "Reject",
                                                   "realname/reject",
                                                   "获取实名信息失败，实名信息校验未通过"));
      default:
        co_return GetRealNameInfoResult::Err(Error(static_cast<int>(RealNameErrorCode::UnkonwnError),
                                                   "UnkonwnError", "realname/unknown_error",
                                                   "获取实名信息失败，未知错误"));
    }
  } catch (...) {
    // Catches everything, including the exception thrown above for a reply without its user, so
    // awaiting this task yields an error value for a failed query.
    co_return GetRealNameInfoResult::Err(MapServiceFailure(std::current_exception(), kGetTexts,
                                                           "realname/unknown_error_get_realname_info",
                                                           "获取实名信息失败，未知错误"));
  }
}

Task<GetRealNameInfoResult> GetVietnamIdentity(RealNameClient* client) {
  try {
    const idcheck::GetIdentityVNResponse reply = co_await IdentityCall(client->Client.GetIdentityVNAsync());
    // Unlike in GetServiceIdentity, a reply without its user is an ordinary answer here: it gets
    // kNotFound, which a caller can tell from a failed call. No localized text is set and nothing
    // is logged.
    if (!reply.User) {
      co_return GetRealNameInfoResult::Err({.StatusCode = kNotFound, .RawMessage = "RealNameInfo not found"});
    }
    co_return GetRealNameInfoResult::Ok({.Uid = CurrentUserId(),
                                         .Name = reply.User->FullName,
                                         .IdCardNumber = reply.User->IdentifyNumber,
                                         .BirthDateUnixTime = reply.User->Birthday,
                                         .DateFrom = DataFrom::VelkaroServer});
  } catch (...) {
    co_return GetRealNameInfoResult::Err(MapServiceFailure(std::current_exception(), kGetTexts,
                                                           "realname/unknown_error_get_realname_info",
                                                           "获取实名信息失败，未知错误"));
  }
}

}  // namespace

bool IsCertificateFailure(const ApiException& error) {
  // Rethrowing a null exception_ptr is undefined behaviour, so a missing cause has to be ruled out
  // first.
  if (!error.InnerException) return false;
  try {
    // An exception_ptr can be examined only by throwing it again; anything but an HttpError of
    // kind Trust answers false.
    std::rethrow_exception(error.InnerException);
  } catch (const engine::HttpError& inner) {
    return inner.Kind() == engine::HttpErrorKind::Trust;
  } catch (...) {
    return false;
  }
}

// Three outcomes: no value when there is no detail or it is empty, the "msg" text when it is a
// string, and an empty string when the object has no such text. Text that is not a JSON object
// throws.
std::optional<std::string> ResponseDetailMsg(const ApiException& error) {
  if (!error.Result.Errordetails) return std::nullopt;
  const auto found = error.Result.Errordetails->find("Response");
  if (found == error.Result.Errordetails->end() || found->second.empty()) return std::nullopt;
  const nlohmann::json reply = engine::ReadOutsideJson(found->second);
  if (!reply.is_object()) throw std::runtime_error("the error's response is not a JSON object");
  // The contains test must come first, because operator[] on a const json object with a missing
  // key is undefined behaviour.
  return reply.contains("msg") && reply["msg"].is_string() ? reply["msg"].get<std::string>() : "";
}

RealNameError MapServiceFailure(std::exception_ptr failure, const ServiceErrorTexts& texts,
                                const std::string& otherKey, const std::string& otherDefault) {
  // Two levels are needed because an exception thrown inside a handler is not caught by the
  // handlers beside it. MapApiException can throw on a malformed response; the outer handlers
  // catch that, as well as every failure that is neither a timeout nor an ApiException. The
  // pointer must not be null, since it is rethrown.
  try {
    try {
      std::rethrow_exception(failure);
    } catch (const CallTimedOut&) {
      return Error(kNetworkTimeout, "NetWork TimeOut", "realname/networktimeout", "网络超时");
    } catch (const ApiException& error) {
      return MapApiException(error, texts);
    }
  } catch (const std::exception& other) {
    return Error(static_cast<int>(RealNameErrorCode::UnkonwnError), other.what(), otherKey, otherDefault);
  } catch (...) {
    return Error(static_cast<int>(RealNameErrorCode::UnkonwnError), "unknown failure", otherKey,
                 otherDefault);
  }
}

std::string RealNameInfoSourcePolicy_VelkaroServer::RealNameCachePath() const {
  // Each policy names its own cache, so one source does not read identities saved by another.
  return RealNameCacheManager::PathBelowInternalFolder("RealName", "Cache_VelkaroServer");
}

Task<GetRealNameInfoResult> RealNameInfoSourcePolicy_VelkaroServer::GetRealNameInfo(RealNameClient& client) {
  // The coroutine receives the client and not this policy, so the running query does not depend on
  // the policy object.
  return GetServiceIdentity(&client);
}

void RealNameInfoSourcePolicy_VelkaroServer::SetCacheRealNameInfo(const RealNameInfo& realNameInfo) {
  // The origin is stored as VelkaroServer whatever DateFrom the given identity carries, and a
  // later read returns it as DateFrom.
  RealNameCacheManager::Instance().SaveRealNameCacheData(
      CacheItem(realNameInfo, Tag(), DataFrom::VelkaroServer), RealNameCachePath());
}

// Gives an identity only if a record exists, its format is not newer than this code's and it is
// not expired; with useExpired the last condition is dropped, while the expiry is still logged.
std::optional<RealNameInfo> RealNameInfoSourcePolicy_VelkaroServer::GetCachedRealNameInfo(
    const std::string& uid, bool useExpired) {
  const std::optional<RealNameCacheDataItem> cacheData =
      RealNameCacheManager::Instance().LoadRealNameCacheDataByUid(uid, RealNameCachePath());
  if (!cacheData) {
    Log("[MT] RealNameInfoSourcePolicy_VelkaroServer GetCachedRealNameInfo cacheData is null");
    return std::nullopt;
  }
  // Compared as numbers, since as text "10" would sort before "9". Only a newer format is refused:
  // if the current version were 3, a record of version 4 would be turned down and one of version 2
  // still read.
  if (std::stoi(cacheData->Version) > std::stoi(std::string(RealNameCacheManager::Version))) {
    Log("[MT] RealNameInfoSourcePolicy_VelkaroServer GetCachedRealNameInfo Failed,This is an incompatible "
        "real-name cache; it will be removed.");
    return std::nullopt;
  }
  const DateTimeOffset updated = RealNameUtils::FromUnix(cacheData->LastUpdateTime);
  Log("[MT] Get RealNameInfo From Cache,  Lastest Update Time:" + updated.ToString());
  // Both times come from the server's clock as ServerTimePoller gives it, so the age does not mix
  // two clocks.
  const bool expired = RealNameUtils::IsExpired(ServerTimePoller::Instance().GetCurrentTime(), updated,
                                                RealNameConfigManager::Instance().GetRealNameCacheDays());
  Log(fmt::format("[MT] Get RealNameInfo From Cache , Is Expried:{}", expired ? "True" : "False"));
  if (expired && !useExpired) {
    Log("[MT] RealNameInfoSourcePolicy_VelkaroServer GetCachedRealNameInfo Failed,Cache is expired.");
    return std::nullopt;
  }
  return RealNameInfo{.Uid = cacheData->Uid,
                      .Name = cacheData->Name,
                      .BirthDateUnixTime = cacheData->BirthDay,
                      .DateFrom = cacheData->DataFrom};
}

std::string RealNameInfoSourcePolicy_Vietnam::RealNameCachePath() const {
  return RealNameCacheManager::PathBelowInternalFolder("RealName", "Cache_Vietnam");
}

Task<GetRealNameInfoResult> RealNameInfoSourcePolicy_Vietnam::GetRealNameInfo(RealNameClient& client) {
  return GetVietnamIdentity(&client);
}

void RealNameInfoSourcePolicy_Vietnam::SetCacheRealNameInfo(const RealNameInfo& realNameInfo) {
  // Marked as Local, even for an identity that the service supplied. Extra is added afterwards
  // because CacheItem leaves it empty.
  RealNameCacheDataItem item = CacheItem(realNameInfo, Tag(), DataFrom::Local);
  item.Extra = realNameInfo.Extra;
  RealNameCacheManager::Instance().SaveRealNameCacheData(item, RealNameCachePath());
}

std::optional<RealNameInfo> RealNameInfoSourcePolicy_Vietnam::GetCachedRealNameInfo(const std::string&,
                                                                                    bool) {
  // What SetCacheRealNameInfo saved is not served back, so useExpired has no effect and a caller
  // has to go through GetRealNameInfo.
  return std::nullopt;
}

std::string RealNameInfoSourcePolicy_Channel::RealNameCachePath() const {
  return RealNameCacheManager::PathBelowInternalFolder("RealName", "Cache_Channel");
}

Task<GetRealNameInfoResult> RealNameInfoSourcePolicy_Channel::GetRealNameInfo(RealNameClient&) {
  // This is a plain function and not a coroutine, so it throws at the call itself, before a Task
  // exists; a handler placed only around the later co_await would not see it.
  throw std::logic_error("The method or operation is not implemented.");
}

void RealNameInfoSourcePolicy_Channel::SetCacheRealNameInfo(const RealNameInfo&) {
  throw std::logic_error("The method or operation is not implemented.");
}

std::optional<RealNameInfo> RealNameInfoSourcePolicy_Channel::GetCachedRealNameInfo(const std::string&,
                                                                                    bool) {
  // Throws where the Vietnam policy reports an empty cache, so a caller cannot take this source
  // for one that merely has nothing saved.
  throw std::logic_error("The method or operation is not implemented.");
}

}  // namespace sdk::realname
