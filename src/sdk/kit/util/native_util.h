// The kit's reach into the device and its host: identifiers, the Google Play checks, permissions, and
// whether the player is in China or in mainland China.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/host/host.h"
#include "sdk/kit/util/singleton.h"

namespace sdk {

// The date picker's answer, at midnight, goes to the callback once.
class DateCallback : public std::enable_shared_from_this<DateCallback> {
 public:
  explicit DateCallback(std::function<void(engine::DateTime)> onDateSet) : _onDateSet(std::move(onDateSet)) {}

  // The host's answer: the month counts from 0.
  void onDateSet(int year, int monthOfYear, int dayOfMonth);
  void Dispose() { _onDateSet = nullptr; }
  bool IsSet() const { return static_cast<bool>(_onDateSet); }

 private:
  std::function<void(engine::DateTime)> _onDateSet;
};

class NativeUtil final : public kit::Singleton<NativeUtil>, public engine::HostReceiver {
  ENGINE_CLASS(NativeUtil)

  static constexpr std::string_view DEFAULTUUID = "default_device_id";

  // The country of the host's default locale.
  static std::string GetCountryCode();
  // Empty on this platform.
  static std::string GetLocaleIdentifier() { return {}; }
  static engine::HostObject engineActivity();
  // The host's device id, kept once known; an empty answer is asked again. A credential: never logged.
  static std::string GetAndroidID();
  static std::string GetUUID() { return GetAndroidID(); }
  // The host's id, or the hashed engine identifier when the host has only the placeholder.
  static std::string GetUniqueId();
  // 22 characters of Base64 of the engine's device identifier, hashed twice.
  static std::string GetDeviceUniqueIdentifier();
  static std::string GetIOS_UUID() { return std::string(DEFAULTUUID); }

  // Shows the host's date picker opened at that date; the chosen date reaches the callback on the main
  // thread, at most once.
  void CallShowDatePicker(std::function<void(engine::DateTime)> callback, engine::DateTime openDate);
  void ShowDatePickerAndoird(std::function<void(engine::DateTime)> callback, engine::DateTime openDate);
  bool ReceiveHostMessage(std::string_view message, const std::string& text) override;

  bool callIsGooglePlayServicesAvailable();
  bool callIsGooglePlayGamesInstalled();

  std::function<void()> OnTakeScreenAction;
  std::function<void()> OnRecordVideoAction;
  void OnTakeScreenShot() {
    if (OnTakeScreenAction) OnTakeScreenAction();
  }
  void OnRecordVideo() {
    if (OnRecordVideoAction) OnRecordVideoAction();
  }
  bool IsRecordVideo() const { return false; }
  bool CheckPhotoLibraryAccess() const { return false; }
  // Nothing of these exists on this platform.
  void ShowSimpleDialog(const std::string&, const std::string&, const std::string&) {}
  void ShowDialogWithExit(const std::string&, const std::string&, const std::string&) {}
  void AddScreenShotAndRecordVideoCb() {}
  void ShowScreenShotOrVideoRecordDialog() {}
  void RequestReview() {}
  void RequestPhotoLibraryAccess() {}

  // Forgets what was asked of the host; for tests.
  static void Reset();

 private:
  bool AskGooglePlay(std::string_view method);

  std::shared_ptr<DateCallback> dateCallback;
};

class PermissionUtil {
 public:
  struct AndroidPermissions {
#define SDK_PERMISSION(name) static constexpr std::string_view name = "android.permission." #name;
    SDK_PERMISSION(READ_CALENDAR)
    SDK_PERMISSION(WRITE_CALENDAR)
    SDK_PERMISSION(CAMERA)
    SDK_PERMISSION(WRITE_CONTACTS)
    SDK_PERMISSION(GET_ACCOUNTS)
    SDK_PERMISSION(READ_CONTACTS)
    SDK_PERMISSION(ACCESS_FINE_LOCATION)
    SDK_PERMISSION(ACCESS_COARSE_LOCATION)
    SDK_PERMISSION(RECORD_AUDIO)
    SDK_PERMISSION(READ_CALL_LOG)
    SDK_PERMISSION(READ_PHONE_STATE)
    SDK_PERMISSION(CALL_PHONE)
    SDK_PERMISSION(WRITE_CALL_LOG)
    SDK_PERMISSION(USE_SIP)
    SDK_PERMISSION(PROCESS_OUTGOING_CALLS)
    SDK_PERMISSION(ADD_VOICEMAIL)
    SDK_PERMISSION(BODY_SENSORS)
    SDK_PERMISSION(READ_SMS)
    SDK_PERMISSION(RECEIVE_WAP_PUSH)
    SDK_PERMISSION(RECEIVE_MMS)
    SDK_PERMISSION(RECEIVE_SMS)
    SDK_PERMISSION(SEND_SMS)
    SDK_PERMISSION(READ_EXTERNAL_STORAGE)
    SDK_PERMISSION(WRITE_EXTERNAL_STORAGE)
#undef SDK_PERMISSION
  };

  // Throws std::invalid_argument for an empty list, and the host's errors.
  static bool CheckPermissions(const std::vector<std::string>& permissions);
};

ENGINE_ENUM(SystemLanguage, Unknown, English, Chinese, ChineseSimplified, ChineseTraditional, Other);

class AreaDetectUtil {
 public:
  ENGINE_NESTED_ENUM(CountryDetectionStrategy, SystemLanguage = 0, CultureInfo = 1, Native = 2);

  // What the device's locale makes of its language.
  static sdk::SystemLanguage CurrentSystemLanguage();
  // Such as "zh-CN".
  static std::string CurrentCultureName();

  static bool IsChina(CountryDetectionStrategy strategy);
  static bool IsChinaMainLand(CountryDetectionStrategy strategy);
  static bool IsChinaBySystemLanguage();
  static bool IsChinaByCultureInfo();
  static bool IsChinaByNative() { return IsChinaByNativeAndroid(); }
  static bool IsChinaByNativeAndroid();
  static bool IsChinaByNativeIOS();
  static bool IsChinaMainLandBySystemLanguage();
  static bool IsChinaMainLandByCultureInfo();
  static bool IsChinaMainLandByNative() { return IsChinaMainLandByNativeAndroid(); }
  static bool IsChinaMainLandByNativeAndroid();
  static bool IsChinaMainLandByNativeIOS();
  static bool Detect(sdk::SystemLanguage systemLanguage);
  static bool Detect(std::string_view cultureInfoName);
  static bool Detect(std::string_view nativeCountryCode, bool needLocalIdenfier,
                     std::string_view localIdenfier);
};

}  // namespace sdk
