#include "sdk/accounts/localization.h"

#include <array>
#include <charconv>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/strings.h"

namespace sdk::accounts {

// Filled on first use and never changed, so any thread may read it.
const std::unordered_map<LegacyErrCode, std::string_view>& ErrCodeLocalize::err2Message() {
  using enum LegacyErrCode;
  static const std::unordered_map<LegacyErrCode, std::string_view> table = {
      {ConnectError, "连接失败，请稍后再尝试"},
      {Success, "成功"},
      {Unknow_error, "未知错误"},
      {Not_in_the_time_zone, "超出了有效时间范围，请联系客服人员寻求更多支持"},
      {Not_found, "未找到"},
      {Svr_not_working, "服务器连接失败，请稍后再试"},
      {Operate_too_often, "该操作过于频繁，请稍后再试"},
      {Data_repeat, "数据已存在"},
      {Version_not_match, "版本不一致"},
      {Convert_err, "解析错误"},
      {Invalid, "没验证过邮箱的账户"},
      {Is_forbidden, "不可进行此操作，请联系客服人员以寻求更多支持"},
      {Passwd_err, "您输入的密码有误, 请重新尝试"},
      {Account_mismatch_passwd, "账号与密码不匹配"},
      {Account_forbidden, "您的账号已冻结了"},
      {Account_repeat, "您输入的账号已存在，请直接登录"},
      {Account_format_err, "您输入的账号格式有误，请输入正确的邮箱格式"},
      {Passwd_format_err, "您输入的密码格式有误，请输入正确格式的密码"},
      {BindInfo_format_err, "注册信息格式有误"},
      {BindInfo_already_in_use, "该数据已经被其他平台占用"},
      {Account_had_been_bound, "该账号已经存在绑定数据"},
      {None_free_game_server, "没有空闲的游戏服务器"},
      {None_center_server, "中心服务器出错"},
      {None_login_server, "登录服务器出了问题，待会儿再来试试吧"},
      {None_gateway, "找不到网关"},
      {None_game_server, "未找到游戏服务器"},
      {None_battle_server, "未找到战斗服务器"},
      {None_chat_server, "未找到聊天服务器"},
      {None_file_server, "未找到文件服务器"},
      {None_friend_server, "未找到好友服务器"},
      {None_save_server, "未找到存档服务器"},
      {None_cross_server, "未找到分配服务器"},
      {None_sdk_server, "未找到Sdk服务器"},
      {Token_verify_err, "令牌验证错误，请联系客服人员以寻求更多支持"},
      {Account_have_none_player, "当前帐号未创建角色"},
      {Sign_failed, "签名失败，请联系客服人员以寻求更多支持"},
      {Record_upload_failed, "存档上传失败"},
      {Record_cannot_find, "未找到记录"},
      {Record_mac_already_bind, "当前设备已经绑定了一个账号"},
      {Record_bind_limit, "绑定数量受限"},
      {Account_without_bind_info, "未找到该账号的存档信息"},
      {Already_get_it, "已经认领过了"},
      {Pf_id_not_match, "平台不匹配"},
      {LoginSvr_not_match, "所登录的服务器不匹配"},
      {GameInfo_set_fail, "游戏信息设置失败"},
      {Name_format_err, "名称格式错误"},
      {Create_Player_failed, "创建角色失败"},
      {Email_try_send_please_check, "已尝试发送邮件，请去邮箱查验"},
      {Login_queue_full, "登录排队人数过多，请稍后重试"},
      {Phone_not_verify, "手机号未验证"},
      {Email_not_verify, "邮箱未验证"},
      {Email_unreachable, "邮件无法送达该邮箱"},
      {Email_format_err, "邮箱格式错误"},
      {Account_not_found, "账户未找到"},
      {Record_bind_max, "绑定次数已达最大值"},
      {Change_times_max, "修改次数已达最大值"},
      {Account_none, "未找到该账户"},
      {BindInfo_had_been_bound, "绑定冲突"},
      {Net_err_try_again, "网络异常，请稍后尝试"},
      {SMS_unreachable, "发送验证码过于频繁，请稍后尝试"},
      {Closed_by_gm, "此功能暂时关闭"},
      {Phone_format_err, "手机号格式错误"},
      {remoteCloudSaveDataBroke, "云端存档损坏，请联系客服人员以寻求更多支持"},
      {Banned, "操作频繁，请稍后再试"},
      {Offline, "服务器异常，请稍后重新登录"},
      {DataHashChanged, "存档完整性校验异常，请稍后重试"},
  };
  return table;
}

namespace {

constexpr std::array<std::string_view, 16> kCultures = {"en-US", "zh-CN", "zh-TW", "ja-JP", "ru-RU", "ko-KR",
                                                        "es-ES", "pt-PT", "fr-FR", "de-DE", "id-ID", "pl-PL",
                                                        "fa-IR", "ar-EG", "vi-VN", "th-TH"};

// A client language by name in any case, or by the number it names; none for neither.
std::optional<int> ParseClientLanguage(std::string_view text) {
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (!text.empty() && error == std::errc() && end == text.data() + text.size()) return number;
  for (const ClientLanguage language : engine::EnumValues<ClientLanguage>()) {
    if (engine::EqualsIgnoringCase(engine::EnumName(language), text)) return static_cast<int>(language);
  }
  return std::nullopt;
}

}  // namespace

std::string ErrCodeLocalize::GetMessage(LegacyErrCode errCode) {
  if (const auto found = err2Message().find(errCode); found != err2Message().end())
    return std::string(found->second);
  const std::string_view name = engine::EnumName(errCode);
  if (!name.empty()) return std::string(name);
  return std::to_string(static_cast<unsigned>(errCode));
}

Localization& Localization::Instance() {
  static Localization instance;
  return instance;
}

void Localization::Inject(std::shared_ptr<ILocalizationAccount> provider) {
  if (_localization) _localization->RemoveEvent();
  _localization = std::move(provider);
  if (_localization) _localization->InjectEvent();
}

std::string Localization::CurrentLanguage() const {
  return _localization ? _localization->CurrentLanguage() : std::string();
}

void Localization::SetCurrentLanguage(const std::string& language) {
  if (_localization) _localization->SetCurrentLanguage(language);
}

std::string Localization::GetNetLocalization(const std::string& key, const std::string& defaultStr) {
  return GetNetLocalization(key, "", defaultStr);
}

std::string Localization::GetNetLocalization(const std::string& key, const std::string& language,
                                             const std::string& defaultStr) {
  return _localization ? _localization->GetNetLocalization(key, language, defaultStr) : defaultStr;
}

std::string Localization::GetErrorCodeLocalization(LegacyErrCode err, const std::string& defaultStr) {
  return _localization ? _localization->GetErrorCodeLocalization(err, defaultStr) : defaultStr;
}

void Localization::InjectEvent() {
  if (_localization) _localization->InjectEvent();
}

void Localization::RemoveEvent() {
  if (_localization) _localization->RemoveEvent();
}

ServerLanguage Localization::ClientLanguage2ServerLanguage(std::string_view clientLanguageString) {
  const std::optional<int> value = ParseClientLanguage(clientLanguageString);
  return value ? static_cast<ServerLanguage>(*value) : ServerLanguage::En;
}

ServerLanguage Localization::ClientLanguage2ServerLanguage(ClientLanguage clientLanguage) {
  return static_cast<ServerLanguage>(static_cast<int>(clientLanguage));
}

CultureInfo Localization::GetCultureFromCurrentLanguage() const {
  const int value = ParseClientLanguage(CurrentLanguage()).value_or(0);
  if (value < 0 || value >= static_cast<int>(kCultures.size()))
    throw std::invalid_argument("Unsupported client language.");
  return CultureInfo{std::string(kCultures[static_cast<size_t>(value)])};
}

}  // namespace sdk::accounts
