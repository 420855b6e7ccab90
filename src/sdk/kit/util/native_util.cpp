/*
 * Asks the Android host for the country, device id, permissions, Google Play state and date
 * picker, and judges from the host or from the device's locale whether the player is in China.
 * Host calls go by class name or through the activity, which is fetched on first need and kept
 * with the ids in one process-wide record until Reset. A picked date comes back as a text message,
 * is parsed in ReceiveHostMessage and reaches the caller's callback through the main-thread
 * dispatcher. The China tests each take one of three sources: device language, locale tag or host
 * country.
 */
#include "sdk/kit/util/native_util.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/net/device.h"
#include "engine/reflect/type.h"
#include "sdk/kit/agents/main_thread_dispatcher.h"
#include "sdk/kit/util/file_util.h"
#include "sdk/kit/util/log_utils.h"

namespace sdk {
namespace {

// Host classes are found by these strings at run time, so they must match the host's own names. A
// wrong name shows up as a failed call, not as a build error.
constexpr std::string_view kGooglePlayAgentClass = "com.velkaro.sdk.agent.GooglePlaySpecialAgent";
constexpr std::string_view kPermissionClass = "com.velkarosdk.sdkbridge.util.PermissionUtil";

// Answers already received from the host. An empty field means there is no answer yet, and the
// getter asks again.
struct Known {
  engine::HostObject activity;
  std::string CACHE_ANDROID_ID;
  std::string deviceId;
};

Known& TheKnown() {
  static Known known;
  return known;
}

// Works byte by byte. The cast to unsigned char is required, because std::tolower is undefined for
// a negative char.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The engine's identifier of this machine, which the kit only ever sends hashed.
std::string EngineDeviceIdentifier() {
  // Trim takes off the file's line end, which would otherwise change the hash. Machines without
  // the file share the placeholder and so share one hashed id.
  const std::optional<std::string> machine = engine::ReadTextFile("/etc/machine-id");
  return machine ? std::string(engine::Trim(*machine)) : std::string(NativeUtil::DEFAULTUUID);
}

// Exact, case-sensitive comparison; callers that want to ignore case lower the text first.
bool OneOf(std::string_view text, std::initializer_list<std::string_view> texts) {
  return std::ranges::find(texts, text) != texts.end();
}

}  // namespace

ENGINE_DESCRIBE(NativeUtil) { type.Base<Component>(); }

std::string NativeUtil::GetCountryCode() {
  engine::Host& host = engine::Host::Get();
  const engine::HostObject locale =
      engine::HostObjectOf(host.Call(engine::HostTarget::Class("java.util.Locale"), "getDefault", {}));
  // The country is turned into a string of its own before the locale object is released.
  std::string country = engine::HostText(host.Call(engine::HostTarget::Of(locale), "getCountry", {}));
  host.Release(locale);
  return country;
}

// Reads the player class's currentActivity field, not a method, hence the GetField access. A null
// answer isn't kept, so the next call reads the field again.
engine::HostObject NativeUtil::engineActivity() {
  Known& known = TheKnown();
  if (!known.activity) {
    known.activity = engine::HostObjectOf(
        engine::Host::Get().Call(engine::HostTarget::Class(std::string(engine::kHostPlayerClass)),
                                 "currentActivity", {}, engine::HostAccess::GetField));
  }
  return known.activity;
}

std::string NativeUtil::GetAndroidID() {
  Known& known = TheKnown();
  if (known.CACHE_ANDROID_ID.empty()) {
    known.CACHE_ANDROID_ID = engine::HostText(
        engine::Host::Get().Call(engine::HostTarget::Of(engineActivity()), "getAndroidID", {}));
    // The device's id never reaches a collected log or the log cache.
    LogUtils::AddSecret(known.CACHE_ANDROID_ID);
  }
  return known.CACHE_ANDROID_ID;
}

// Only the exact placeholder leads to the hashed identifier; other host answers are returned as
// they came.
std::string NativeUtil::GetUniqueId() {
  const std::string id = GetUUID();
  return id == DEFAULTUUID ? GetDeviceUniqueIdentifier() : id;
}

std::string NativeUtil::GetDeviceUniqueIdentifier() {
  Known& known = TheKnown();
  if (known.deviceId.empty()) known.deviceId = MD5::GetBase64HashFromString(EngineDeviceIdentifier(), 2, 2);
  return known.deviceId;
}

// Drops the activity as well as both ids, so the next getter goes back to the host.
void NativeUtil::Reset() { TheKnown() = {}; }

// shared_from_this keeps this object alive until the main thread runs the lambda, even if a newer
// picker has replaced it meanwhile. It requires the object to be owned by a shared_ptr, as
// make_shared in ShowDatePickerAndoird ensures.
void DateCallback::onDateSet(int year, int monthOfYear, int dayOfMonth) {
  // The host answers on a thread of its own; the callback runs on the main thread, and only once.
  VelkaroMainThreadDispatcher::ExecuteUpdate([self = shared_from_this(), year, monthOfYear, dayOfMonth] {
    engine::LogInfo("[MT] onDateSet Executed on main thread");
    // Dispose may have run between the host's answer and this step; the late date is then dropped.
    if (!self->_onDateSet) return;
    // The field is emptied before the call, so a second answer, or a callback that opens another
    // picker, can't run this one again.
    const auto onDateSet = std::exchange(self->_onDateSet, nullptr);
    // The host's month starts at 0: the answer 2024, 1, 29 becomes 29 February 2024.
    onDateSet(engine::DateTime::From({.year = year, .month = monthOfYear + 1, .day = dayOfMonth}));
  });
}

void NativeUtil::CallShowDatePicker(std::function<void(engine::DateTime)> callback,
                                    engine::DateTime openDate) {
  ShowDatePickerAndoird(std::move(callback), openDate);
}

void NativeUtil::ShowDatePickerAndoird(std::function<void(engine::DateTime)> callback,
                                       engine::DateTime openDate) {
  const engine::DateTime::Calendar date = openDate.ToCalendar();
  // An earlier picker still waiting loses its callback here, so its date can't reach the old
  // caller.
  if (dateCallback) dateCallback->Dispose();
  dateCallback = std::make_shared<DateCallback>(std::move(callback));
  // The dispatcher that carries the answer lives with this component, so it needs no hub.
  Object().GetOrAddComponent<VelkaroMainThreadDispatcher>();
  try {
    // The calendar's month starts at 1 and the host's at 0: March goes out as 2, and onDateSet
    // adds the 1 back.
    engine::Host::Get().Call(engine::HostTarget::Of(engineActivity()), "showDatePicker",
                             {Object().name, int64_t{date.year}, int64_t{date.month - 1}, int64_t{date.day}});
  } catch (const std::exception& error) {
    engine::LogError("[MT] Exception when calling ShowDatePickerAndoird: {}", error.what());
    // The caller sees no exception, and the callback won't run for this request.
    dateCallback->Dispose();
  }
}

// Returns whether the message is of a known kind, not whether it was usable: an onDateSet with
// malformed text, or with no picker open, still gives true.
bool NativeUtil::ReceiveHostMessage(std::string_view message, const std::string& text) {
  if (message != "onDateSet") return false;
  int year = 0, month = 0, day = 0;
  if (dateCallback && std::sscanf(text.c_str(), "%d,%d,%d", &year, &month, &day) == 3) {
    dateCallback->onDateSet(year, month, day);
  }
  return true;
}

// False stands for three outcomes: the host said no, the agent class is absent, or the call
// failed. The absent class has its own catch because that is normal outside a Google Play package,
// as the logged text says.
bool NativeUtil::AskGooglePlay(std::string_view method) {
  try {
    return engine::HostFlag(
        engine::Host::Get().Call(engine::HostTarget::Class(std::string(kGooglePlayAgentClass)), method, {}));
  } catch (const engine::HostClassMissing&) {
    engine::LogInfo(
        "[MT] GooglePlaySpecialAgent class not found,api: {} "
        "将默认返回false。如果当前不是谷歌包体实机运行，请忽略",
        method);
  } catch (const std::exception& error) {
    engine::LogInfo("[MT] Exception when calling {}: {},如果当前不是谷歌包体实机运行。请忽略", method,
                    error.what());
  }
  return false;
}

bool NativeUtil::callIsGooglePlayServicesAvailable() {
  return AskGooglePlay("isGooglePlayServicesAvailable");
}
bool NativeUtil::callIsGooglePlayGamesInstalled() { return AskGooglePlay("isGooglePlayGamesInstalled"); }

// The host takes one string, with the names joined by semicolons:
// "android.permission.CAMERA;android.permission.RECORD_AUDIO". Unlike in AskGooglePlay, host
// errors pass on to the caller.
bool PermissionUtil::CheckPermissions(const std::vector<std::string>& permissions) {
  if (permissions.empty()) throw std::invalid_argument("no permission to check");
  return engine::HostFlag(engine::Host::Get().Call(engine::HostTarget::Class(std::string(kPermissionClass)),
                                                   "checkPermissions",
                                                   {fmt::format("{}", fmt::join(permissions, ";"))}));
}

// Region matters only for "zh": SG gives ChineseSimplified, MO gives ChineseTraditional, and a
// missing or different region gives plain Chinese. "fr" gives Other, and no language gives
// Unknown.
SystemLanguage AreaDetectUtil::CurrentSystemLanguage() {
  const std::string language = engine::DeviceFacts::Language();
  const std::string region = engine::DeviceFacts::Region();
  if (language == "en") return SystemLanguage::English;
  if (language != "zh") return language.empty() ? SystemLanguage::Unknown : SystemLanguage::Other;
  if (OneOf(region, {"CN", "SG"})) return SystemLanguage::ChineseSimplified;
  if (OneOf(region, {"TW", "HK", "MO"})) return SystemLanguage::ChineseTraditional;
  return SystemLanguage::Chinese;
}

std::string AreaDetectUtil::CurrentCultureName() { return engine::DeviceFacts::LocaleTag(); }

bool AreaDetectUtil::IsChina(CountryDetectionStrategy strategy) {
  switch (strategy) {
    case CountryDetectionStrategy::SystemLanguage: return IsChinaBySystemLanguage();
    case CountryDetectionStrategy::CultureInfo: return IsChinaByCultureInfo();
    case CountryDetectionStrategy::Native: return IsChinaByNative();
  }
  // Reached only by a number cast to the enum that matches none of its values.
  return false;
}

bool AreaDetectUtil::IsChinaMainLand(CountryDetectionStrategy strategy) {
  switch (strategy) {
    case CountryDetectionStrategy::SystemLanguage: return IsChinaMainLandBySystemLanguage();
    case CountryDetectionStrategy::CultureInfo: return IsChinaMainLandByCultureInfo();
    case CountryDetectionStrategy::Native: return IsChinaMainLandByNative();
  }
  return false;
}

bool AreaDetectUtil::IsChinaBySystemLanguage() {
  return Detect(SystemLanguage::Chinese) || Detect(SystemLanguage::ChineseSimplified) ||
         Detect(SystemLanguage::ChineseTraditional);
}

// Goes by language, not territory: plain Chinese counts, and so does ChineseSimplified, which
// CurrentSystemLanguage also gives for region SG.
bool AreaDetectUtil::IsChinaMainLandBySystemLanguage() {
  return Detect(SystemLanguage::Chinese) || Detect(SystemLanguage::ChineseSimplified);
}

// The hyphen is part of the test: "zh-TW" passes, a bare "zh" doesn't.
bool AreaDetectUtil::IsChinaByCultureInfo() { return CurrentCultureName().starts_with("zh-"); }
bool AreaDetectUtil::IsChinaMainLandByCultureInfo() { return Detect(std::string_view("zh-CN")); }

// java.util.Locale gives country codes in upper case, so no lowering is needed. A locale without a
// country counts as outside China.
bool AreaDetectUtil::IsChinaByNativeAndroid() {
  const std::string country = NativeUtil::GetCountryCode();
  engine::LogInfo("IsChinaByNativeAndroid:{}", country);
  return OneOf(country, {"CN", "HK", "MO", "TW"});
}

bool AreaDetectUtil::IsChinaMainLandByNativeAndroid() {
  const std::string country = NativeUtil::GetCountryCode();
  engine::LogInfo("IsChinaMainLandByNativeAndroid:{}", country);
  return country == "CN";
}

// Either source is enough: a listed country, or a locale identifier in underscore form such as
// "zh_HK". Both are lowered first, so case doesn't matter.
bool AreaDetectUtil::IsChinaByNativeIOS() {
  const std::string country = Lower(NativeUtil::GetCountryCode());
  const std::string locale = Lower(NativeUtil::GetLocaleIdentifier());
  engine::LogInfo("IsChinaByNativeIOS countryCode:{}, localIdentifier:{}", country, locale);
  return OneOf(country, {"cn", "hk", "mo", "tw"}) || OneOf(locale, {"zh_cn", "zh_hk", "zh_mo", "zh_tw"});
}

// The country alone decides; the locale identifier is only logged.
bool AreaDetectUtil::IsChinaMainLandByNativeIOS() {
  const std::string country = Lower(NativeUtil::GetCountryCode());
  engine::LogInfo("IsChinaMainLandByNativeIOS countryCode:{}, localIdentifier:{}", country,
                  NativeUtil::GetLocaleIdentifier());
  return country == "cn";
}

bool AreaDetectUtil::Detect(SystemLanguage systemLanguage) {
  return CurrentSystemLanguage() == systemLanguage;
}

bool AreaDetectUtil::Detect(std::string_view cultureInfoName) {
  return CurrentCultureName() == cultureInfoName;
}

// Without needLocalIdenfier the country must match exactly, so "cn" fails against "CN". With it,
// case is ignored and a matching locale identifier is enough on its own.
bool AreaDetectUtil::Detect(std::string_view nativeCountryCode, bool needLocalIdenfier,
                            std::string_view localIdenfier) {
  const std::string country = NativeUtil::GetCountryCode();
  if (!needLocalIdenfier) return country == nativeCountryCode;
  return Lower(country) == Lower(nativeCountryCode) ||
         Lower(NativeUtil::GetLocaleIdentifier()) == Lower(localIdenfier);
}

}  // namespace sdk
