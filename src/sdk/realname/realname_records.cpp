/*
 * Describes the records' fields to the reflection system by pairing each member with a name. The
 * result and error records carry only their field lists, while the form sent on as JSON and the
 * cache files' records are also annotated Serializable. For the cache records the names are the
 * keys in the files, so renaming one cuts it off from data already written. A new member needs a
 * line here to be part of its record's description.
 */
#include "sdk/realname/realname_records.h"

#include "engine/reflect/type.h"
#include "sdk/kit/util/json_util.h"

namespace sdk {

// This type and CanPurchaseError belong to namespace sdk and reach sdk::realname only through
// using-declarations, so they are described in their own namespace.
ENGINE_DESCRIBE(CanPurchaseResult) {
  type.Field("StatusCode", &CanPurchaseResult::StatusCode);
  type.Field("RemainingAmount", &CanPurchaseResult::RemainingAmount);
}

ENGINE_DESCRIBE(CanPurchaseError) {
  type.Field("StatusCode", &CanPurchaseError::StatusCode);
  type.Field("RawMessage", &CanPurchaseError::RawMessage);
  type.Field("LocalizationMessage", &CanPurchaseError::LocalizationMessage);
}

}  // namespace sdk

namespace sdk::realname {

// This one description serves every alias of RealNameError, such as SetRealNameError and
// GetGameTimeError, because an alias is the same type; a field added here appears in all of them.
ENGINE_DESCRIBE(RealNameError) {
  type.Field("StatusCode", &RealNameError::StatusCode);
  type.Field("RawMessage", &RealNameError::RawMessage);
  type.Field("LocalizationMessage", &RealNameError::LocalizationMessage);
}

// NeedAntiAddictionPoller starts as true here but as false in CanPlayResult, so a refusal asks for
// polling unless told otherwise and a success does not.
ENGINE_DESCRIBE(CanPlayError) {
  type.Field("NeedShowAntiAddictionPopUp", &CanPlayError::NeedShowAntiAddictionPopUp);
  type.Field("JustNotice", &CanPlayError::JustNotice);
  type.Field("StatusCode", &CanPlayError::StatusCode);
  type.Field("RawMessage", &CanPlayError::RawMessage);
  type.Field("LocalizationMessage", &CanPlayError::LocalizationMessage);
  type.Field("NeedAntiAddictionPoller", &CanPlayError::NeedAntiAddictionPoller);
}

ENGINE_DESCRIBE(CanPlayResult) {
  type.Field("NeedAntiAddictionPoller", &CanPlayResult::NeedAntiAddictionPoller);
}

// The source is spelled DateFrom here and DataFrom in RealNameCacheDataItem, and the birth time is
// BirthDateUnixTime here and BirthDay there. Code that moves an identity between the two must pair
// them by hand.
ENGINE_DESCRIBE(RealNameInfo) {
  type.Field("Uid", &RealNameInfo::Uid);
  type.Field("Name", &RealNameInfo::Name);
  type.Field("Gender", &RealNameInfo::Gender);
  type.Field("IdCardNumber", &RealNameInfo::IdCardNumber);
  type.Field("BirthDateUnixTime", &RealNameInfo::BirthDateUnixTime);
  type.Field("DateFrom", &RealNameInfo::DateFrom);
  type.Field("Extra", &RealNameInfo::Extra);
}

ENGINE_DESCRIBE(SetRealNameResult) {
  type.Field("RealNameInfo", &SetRealNameResult::RealNameInfo);
  type.Field("LocalizationMessage", &SetRealNameResult::LocalizationMessage);
}

// Also covers CheckAntiAddictionStatusResult, which is an alias of this type.
ENGINE_DESCRIBE(CheckRealNameStatusResult) {
  type.Field("RawMessage", &CheckRealNameStatusResult::RawMessage);
  type.Field("LocalizationMessage", &CheckRealNameStatusResult::LocalizationMessage);
}

ENGINE_DESCRIBE(GetGameTimeResult) { type.Field("Time", &GetGameTimeResult::Time); }

ENGINE_DESCRIBE(GetPurchasedAmountResult) {
  type.Field("PurchasedAmount", &GetPurchasedAmountResult::PurchasedAmount);
}

// Dates are still three separate texts at this stage; PreCheckRealNameInfoResult holds each as a
// single Unix time.
ENGINE_DESCRIBE(LaunchSetRealNameViewResult) {
  type.Field("Name", &LaunchSetRealNameViewResult::Name);
  type.Field("IdCardNumber", &LaunchSetRealNameViewResult::IdCardNumber);
  type.Field("PhoneNumber", &LaunchSetRealNameViewResult::PhoneNumber);
  type.Field("Email", &LaunchSetRealNameViewResult::Email);
  type.Field("Address", &LaunchSetRealNameViewResult::Address);
  type.Field("Type", &LaunchSetRealNameViewResult::Type);
  type.Field("BirthDay", &LaunchSetRealNameViewResult::BirthDay);
  type.Field("BirthMonth", &LaunchSetRealNameViewResult::BirthMonth);
  type.Field("BirthYear", &LaunchSetRealNameViewResult::BirthYear);
  type.Field("ApprovalDateDay", &LaunchSetRealNameViewResult::ApprovalDateDay);
  type.Field("ApprovalDateMonth", &LaunchSetRealNameViewResult::ApprovalDateMonth);
  type.Field("ApprovalDateYear", &LaunchSetRealNameViewResult::ApprovalDateYear);
  type.Field("ApprovalAuthPlace", &LaunchSetRealNameViewResult::ApprovalAuthPlace);
}

ENGINE_DESCRIBE(PreCheckRealNameInfoResult) {
  type.Annotate(Serializable{});
  type.Field("Name", &PreCheckRealNameInfoResult::Name);
  type.Field("IdCardNumber", &PreCheckRealNameInfoResult::IdCardNumber);
  type.Field("PhoneNumber", &PreCheckRealNameInfoResult::PhoneNumber);
  type.Field("Email", &PreCheckRealNameInfoResult::Email);
  type.Field("Address", &PreCheckRealNameInfoResult::Address);
  type.Field("Type", &PreCheckRealNameInfoResult::Type);
  type.Field("BirthDateUnixTime", &PreCheckRealNameInfoResult::BirthDateUnixTime);
  type.Field("ApprovalDateUnixTime", &PreCheckRealNameInfoResult::ApprovalDateUnixTime);
  type.Field("ApprovalAuthPlace", &PreCheckRealNameInfoResult::ApprovalAuthPlace);
}

// BirthDay is a Unix time in seconds, unlike the text of the same name in the entry form. There is
// no field for the identity number, which keeps it out of the cache file.
ENGINE_DESCRIBE(RealNameCacheDataItem) {
  type.Annotate(Serializable{});
  type.Field("Version", &RealNameCacheDataItem::Version);
  type.Field("Tag", &RealNameCacheDataItem::Tag);
  type.Field("DataFrom", &RealNameCacheDataItem::DataFrom);
  type.Field("BirthDay", &RealNameCacheDataItem::BirthDay);
  type.Field("Name", &RealNameCacheDataItem::Name);
  type.Field("Uid", &RealNameCacheDataItem::Uid);
  type.Field("LastUpdateTime", &RealNameCacheDataItem::LastUpdateTime);
  type.Field("Extra", &RealNameCacheDataItem::Extra);
}

// The values are optional because a file may hold null for a key, so check an entry before reading
// it.
ENGINE_DESCRIBE(RealNameCacheDataDict) {
  type.Annotate(Serializable{});
  type.Field("Datas", &RealNameCacheDataDict::Datas);
}

// Playtime is stored although it follows from the two times, so change them together. With
// StartUnix 1000 and EndUnix 1600 it is 600; if HasReportedTimes is 400, then 200 seconds are
// still to be reported.
ENGINE_DESCRIBE(AntiAddictionPlaytimeRecord) {
  type.Annotate(Serializable{});
  type.Field("HasReportedTimes", &AntiAddictionPlaytimeRecord::HasReportedTimes);
  type.Field("Alive", &AntiAddictionPlaytimeRecord::Alive);
  type.Field("StartUnix", &AntiAddictionPlaytimeRecord::StartUnix);
  type.Field("EndUnix", &AntiAddictionPlaytimeRecord::EndUnix);
  type.Field("Playtime", &AntiAddictionPlaytimeRecord::Playtime);
  type.Field("Extra", &AntiAddictionPlaytimeRecord::Extra);
}

ENGINE_DESCRIBE(AntiAddictionPurchaseRecord) {
  type.Annotate(Serializable{});
  type.Field("PurchaseTime", &AntiAddictionPurchaseRecord::PurchaseTime);
  type.Field("PurchaseAmount", &AntiAddictionPurchaseRecord::PurchaseAmount);
  type.Field("Extra", &AntiAddictionPurchaseRecord::Extra);
}

// MonthPurchaseAmount counts only for the month that PurchaseMonthUnix falls in, so the two must
// be read and updated as a pair.
ENGINE_DESCRIBE(AntiAddictionCacheDataItem) {
  type.Annotate(Serializable{});
  type.Field("Version", &AntiAddictionCacheDataItem::Version);
  type.Field("Tag", &AntiAddictionCacheDataItem::Tag);
  type.Field("Uid", &AntiAddictionCacheDataItem::Uid);
  type.Field("MonthPurchaseAmount", &AntiAddictionCacheDataItem::MonthPurchaseAmount);
  type.Field("PurchaseMonthUnix", &AntiAddictionCacheDataItem::PurchaseMonthUnix);
  type.Field("PlaytimeRecords", &AntiAddictionCacheDataItem::PlaytimeRecords);
  type.Field("PurchaseRecords", &AntiAddictionCacheDataItem::PurchaseRecords);
}

ENGINE_DESCRIBE(AntiAddictionCacheDataDict) {
  type.Annotate(Serializable{});
  type.Field("Datas", &AntiAddictionCacheDataDict::Datas);
}

}  // namespace sdk::realname
