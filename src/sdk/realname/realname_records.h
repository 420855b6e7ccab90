// What passes between the real-name module's policies, its two clients, its windows and its cache files:
// the status codes, the error and success records of every check, the player's identity as the module
// knows it, the entry forms' submissions, and the records that the encrypted cache files hold.
//
// Every check answers exactly one Result; a refusal or a service failure is an Err value, never a failed
// task. Records are plain data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ordered_map.h"
#include "engine/reflect/described.h"
#include "sdk/accounts/purchase_records.h"
#include "sdk/transport/core/result.h"

namespace sdk::realname {

// The module's status codes. Fields also carry 30 (no network), 31 (a call's time-out), 404 (no identity
// held for the player) and any HTTP status that the service answered.
ENGINE_ENUM(RealNameErrorCode, NetWorkError = 100, Reject = 300, Pending = 301, Permissive = 302,
            CertificateAuthenticationException = 501, UnkonwnError = 502, CanPlayRealNameInfoNotReady = 503,
            CanPlayNotMeetCADPAAge = 504, CanPlayNotInAllowedTime = 505, RealNameLocalCheckFailed = 1001,
            ChangeAccount = 1002, QuitGame = 1003, CanPurchasePriceExceedOnceLimit = 1004,
            CanPurchasePriceExceedMonthlyLimit = 1005, PaymentLimitNotFound = 1006,
            PaymentLimitNotEnough = 1007, CanPurchaseRequestInProgress = 1008,
            GetPurchasedAmountFailed = 1009, GetPurchasedAmountThrottled = 1010, CadpaAgeLimit = 1011,
            VietnamAgeLimit = 1012, VietnamPlayTimeLimit150 = 1013, VietnamPlayTimeLimit180 = 1014);

inline constexpr int kNetworkUnreachable = 30;
inline constexpr int kNetworkTimeout = 31;
inline constexpr int kNotFound = 404;

// Where an identity came from. Stored by name.
ENGINE_ENUM(DataFrom, Local = 0, Channel = 1, VelkaroServer = 2);

// The error of every check but the play check: a code, English text for the log and the player's text.
struct RealNameError {
  ENGINE_RECORD(RealNameError)

  int StatusCode = 0;
  std::string RawMessage;
  std::string LocalizationMessage;
};

using GetRealNameInfoError = RealNameError;
using SetRealNameError = RealNameError;
using LaunchSetRealNameViewError = RealNameError;
using PreCheckRealNameInfoError = RealNameError;
using CheckRealNameStatusError = RealNameError;
using CheckAntiAddictionStatusError = RealNameError;
using GetGameTimeError = RealNameError;
using GetPurchasedAmountError = RealNameError;

struct CanPlayError {
  ENGINE_RECORD(CanPlayError)

  bool NeedShowAntiAddictionPopUp = true;
  bool JustNotice = false;  // The notice informs; play goes on.
  int StatusCode = 0;
  std::string RawMessage;
  std::string LocalizationMessage;
  bool NeedAntiAddictionPoller = true;
};

struct CanPlayResult {
  ENGINE_RECORD(CanPlayResult)

  bool NeedAntiAddictionPoller = false;
};

// The player's legal identity as this module knows it.
struct RealNameInfo {
  ENGINE_RECORD(RealNameInfo)

  std::string Uid;  // The account's user id in decimal.
  std::string Name;
  std::string Gender;
  // Only after a verification and from the Vietnamese service; never cached.
  std::string IdCardNumber;
  int64_t BirthDateUnixTime = 0;
  DataFrom DateFrom = DataFrom::Local;
  std::string Extra;
};

struct SetRealNameResult {
  ENGINE_RECORD(SetRealNameResult)

  RealNameInfo RealNameInfo;
  std::string LocalizationMessage;
};

struct CheckRealNameStatusResult {
  ENGINE_RECORD(CheckRealNameStatusResult)

  std::string RawMessage;
  std::string LocalizationMessage;
};
using CheckAntiAddictionStatusResult = CheckRealNameStatusResult;

struct GetGameTimeResult {
  ENGINE_RECORD(GetGameTimeResult)

  int64_t Time = 0;  // Seconds of play today, as the service counts them.
};

struct GetPurchasedAmountResult {
  ENGINE_RECORD(GetPurchasedAmountResult)

  double PurchasedAmount = 0;
};

// What an entry form submits, as typed. Type is "0" for the China form and "1" for the Vietnamese one; the
// dates are decimal texts.
struct LaunchSetRealNameViewResult {
  ENGINE_RECORD(LaunchSetRealNameViewResult)

  std::string Name;
  std::string IdCardNumber;
  std::string PhoneNumber;
  std::string Email;
  std::string Address;
  std::string Type;
  std::string BirthDay;
  std::string BirthMonth;
  std::string BirthYear;
  std::string ApprovalDateDay;
  std::string ApprovalDateMonth;
  std::string ApprovalDateYear;
  std::string ApprovalAuthPlace;
};

// A form after its local checks; the Vietnamese policy sends it on as JSON under these member names.
struct PreCheckRealNameInfoResult {
  ENGINE_RECORD(PreCheckRealNameInfoResult)

  std::string Name;
  std::string IdCardNumber;
  std::string PhoneNumber;
  std::string Email;
  std::string Address;
  std::string Type;
  int64_t BirthDateUnixTime = 0;
  int64_t ApprovalDateUnixTime = 0;
  std::string ApprovalAuthPlace;
};

using sdk::CanPurchaseError;
using sdk::CanPurchaseResult;

using GetRealNameInfoResult = Result<RealNameInfo, GetRealNameInfoError>;
using SetRealName = Result<SetRealNameResult, SetRealNameError>;
using LaunchSetRealNameView = Result<LaunchSetRealNameViewResult, LaunchSetRealNameViewError>;
using PreCheckRealNameInfo = Result<PreCheckRealNameInfoResult, PreCheckRealNameInfoError>;
using CheckRealNameStatus = Result<CheckRealNameStatusResult, CheckRealNameStatusError>;
using CheckAntiAddictionStatus = Result<CheckAntiAddictionStatusResult, CheckAntiAddictionStatusError>;
using CheckCanPlay = Result<CanPlayResult, CanPlayError>;
using GetGameTime = Result<GetGameTimeResult, GetGameTimeError>;
using GetPurchaseAmount = Result<GetPurchasedAmountResult, GetPurchasedAmountError>;
using CheckCanPurchase = Result<CanPurchaseResult, CanPurchaseError>;

// The cache files' records. Field names are the files' keys.
struct RealNameCacheDataItem {
  ENGINE_RECORD(RealNameCacheDataItem)

  std::string Version;
  std::string Tag;
  DataFrom DataFrom = DataFrom::Local;
  int64_t BirthDay = 0;  // Unix seconds.
  std::string Name;
  std::string Uid;
  int64_t LastUpdateTime = 0;  // Unix seconds of the server's clock.
  std::string Extra;
};

struct RealNameCacheDataDict {
  ENGINE_RECORD(RealNameCacheDataDict)

  // An entry may be null in a file; such an entry reads as none.
  engine::OrderedMap<std::string, std::optional<RealNameCacheDataItem>> Datas;
};

// One stretch of play, from a status check (or a repaired start) to its last update.
struct AntiAddictionPlaytimeRecord {
  ENGINE_RECORD(AntiAddictionPlaytimeRecord)

  int64_t HasReportedTimes = 0;  // Seconds of it already reported.
  bool Alive = false;
  int64_t StartUnix = 0;
  int64_t EndUnix = 0;
  int64_t Playtime = 0;  // EndUnix - StartUnix.
  std::string Extra;
};

struct AntiAddictionPurchaseRecord {
  ENGINE_RECORD(AntiAddictionPurchaseRecord)

  int64_t PurchaseTime = 0;
  double PurchaseAmount = 0;
  std::string Extra;
};

struct AntiAddictionCacheDataItem {
  ENGINE_RECORD(AntiAddictionCacheDataItem)

  std::string Version;
  std::string Tag;
  std::string Uid;
  double MonthPurchaseAmount = 0;  // Yuan, in the month of PurchaseMonthUnix.
  int64_t PurchaseMonthUnix = 0;
  std::vector<AntiAddictionPlaytimeRecord> PlaytimeRecords;
  std::vector<AntiAddictionPurchaseRecord> PurchaseRecords;
};

struct AntiAddictionCacheDataDict {
  ENGINE_RECORD(AntiAddictionCacheDataDict)

  engine::OrderedMap<std::string, std::optional<AntiAddictionCacheDataItem>> Datas;
};

}  // namespace sdk::realname
