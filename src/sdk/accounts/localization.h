// Every text that the account package shows goes through one front, `Localization`: texts by term with a
// built-in default, and the texts of the legacy error codes. The front holds nothing of its own; it forwards
// to the provider that the package's start-up injects (the account term table, ConcreteLocalization). When
// no provider is there, every call answers its default, so the package still works, in Chinese.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/event.h"
#include "engine/reflect/described.h"

namespace sdk::accounts {

// The legacy account error codes: general results, account and server results, cloud-save and session
// results.
ENGINE_ENUM_OF(uint16_t, LegacyErrCode, ConnectError = 0, Success = 1, Unknow_error = 2,
               Not_in_the_time_zone = 3, Not_found = 4, Svr_not_working = 5, Operate_too_often = 6,
               Data_repeat = 7, Version_not_match = 8, Convert_err = 9, Invalid = 10, Is_forbidden = 11,
               Passwd_err = 100, Account_mismatch_passwd = 101, Account_forbidden = 102, Account_repeat = 103,
               Account_format_err = 104, Passwd_format_err = 105, BindInfo_format_err = 106,
               BindInfo_already_in_use = 107, Account_had_been_bound = 108, None_free_game_server = 109,
               None_center_server = 110, None_login_server = 111, None_gateway = 112, None_game_server = 113,
               None_battle_server = 114, None_chat_server = 115, None_file_server = 116,
               None_friend_server = 117, None_save_server = 118, None_cross_server = 119,
               None_sdk_server = 120, Token_verify_err = 121, Account_have_none_player = 122,
               Sign_failed = 123, Record_upload_failed = 124, Record_cannot_find = 125,
               Record_mac_already_bind = 126, Record_bind_limit = 127, Account_without_bind_info = 128,
               Already_get_it = 129, Pf_id_not_match = 130, LoginSvr_not_match = 131, GameInfo_set_fail = 132,
               Name_format_err = 133, Create_Player_failed = 134, Email_try_send_please_check = 135,
               Login_queue_full = 136, Phone_not_verify = 137, Email_not_verify = 138,
               Email_unreachable = 139, Email_format_err = 140, Account_not_found = 141,
               Record_bind_max = 142, Change_times_max = 143, Account_none = 144,
               BindInfo_had_been_bound = 145, Net_err_try_again = 146, SMS_unreachable = 147,
               Closed_by_gm = 148, Phone_format_err = 149, NRIC_not_match = 150, ThirdParty_err = 151,
               Owned = 152, remoteCloudSaveDataBroke = 9000, Banned = 9001, Offline = 9002,
               ChangeLoginSvrTooMuch = 9003, UnExpectedException = 9004, DataHashChanged = 9005);

// The client's language names (those of the game's texts; "Chinese" is simplified) and the services' codes
// with the same numbers.
ENGINE_ENUM(ClientLanguage, English = 0, Chinese = 1, ChineseTraditional = 2, Japanese = 3, Russian = 4,
            Korean = 5, Spanish = 6, Portuguese = 7, French = 8, German = 9, Indonesian = 10, Polish = 11,
            FarsiIran = 12, ArabicEgypt = 13, Vietnamese = 14, Thai = 15);
ENGINE_ENUM(ServerLanguage, En = 0, Zh = 1, Zh_Hant = 2, Jp = 3, Ru = 4, Kr = 5, Es = 6, Pt_Br = 7, Fr = 8,
            De = 9, Id = 10, Po = 11, Fa = 12, Ar = 13, Viet = 14, Thai = 15);

// The built-in Chinese texts of the legacy codes, filled once and read-only afterwards.
class ErrCodeLocalize {
 public:
  // The code's text; for a code without one its name; for a number without a name its digits.
  static std::string GetMessage(LegacyErrCode errCode);

 private:
  static const std::unordered_map<LegacyErrCode, std::string_view>& err2Message();
};

class ILocalization {
 public:
  virtual ~ILocalization() = default;
  virtual std::string CurrentLanguage() const = 0;
  virtual void SetCurrentLanguage(const std::string& language) = 0;
  // An empty language means the current one.
  virtual std::string GetNetLocalization(const std::string& key, const std::string& language,
                                         const std::string& defaultStr) = 0;
  virtual std::string GetErrorCodeLocalization(LegacyErrCode err, const std::string& defaultStr) = 0;
  // Hook and unhook the provider's language-change notification.
  virtual void InjectEvent() = 0;
  virtual void RemoveEvent() = 0;
};

// What the front accepts at injection; one implementation serves both interfaces.
class ILocalizationAccount : public ILocalization {};

// A culture as the account package needs one: its name ("en-US").
struct CultureInfo {
  std::string Name;
};

class Localization {
 public:
  static Localization& Instance();

  // Unhooks the provider it replaces, then hooks the new one.
  void Inject(std::shared_ptr<ILocalizationAccount> provider);

  // Empty without a provider; a write without one is dropped.
  std::string CurrentLanguage() const;
  void SetCurrentLanguage(const std::string& language);
  std::string GetNetLocalization(const std::string& key, const std::string& defaultStr);
  std::string GetNetLocalization(const std::string& key, const std::string& language,
                                 const std::string& defaultStr);
  std::string GetErrorCodeLocalization(LegacyErrCode err, const std::string& defaultStr);
  void InjectEvent();
  void RemoveEvent();

  // An unknown name gives En; a number names its value.
  static ServerLanguage ClientLanguage2ServerLanguage(std::string_view clientLanguageString);
  static ServerLanguage ClientLanguage2ServerLanguage(ClientLanguage clientLanguage);
  // Of the current language; English when it cannot be read. Throws std::invalid_argument for a number
  // outside the table.
  CultureInfo GetCultureFromCurrentLanguage() const;

  // Raised by the provider when the game's language changes; the account windows re-localise on it.
  engine::Event<> OnLocalizeEvent;

  // Forgets the provider (tests).
  void Reset() { _localization.reset(); }

 private:
  std::shared_ptr<ILocalizationAccount> _localization;
};

}  // namespace sdk::accounts
