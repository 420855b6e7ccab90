/*
 * Turns the current distribution's configuration into answers for the real-name rules. The
 * switches and policy rows are reached through GetGameConfig, which picks the configuration, and
 * then through one of two section readers that fill in defaults, so no setting is kept between
 * calls. The policy getters find the first row for a login kind and build a new policy object from
 * it, throwing when none fits. The constructor fills the fixed tables once, when Instance is first
 * called.
 */
#include "sdk/realname/realname_config_manager.h"

#include <fmt/format.h>

#include <stdexcept>

#include "sdk/kit/config/sdk_config_manager.h"
#include "sdk/realname/anti_addiction_policies.h"
#include "sdk/realname/info_sources.h"
#include "sdk/realname/verification_policies.h"

namespace sdk::realname {
namespace {

// Returns a reference to the one stored pointer, so that UseGameConfig can assign through it;
// null, the starting value, means no override.
const GameConfig*& ConfigForTests() {
  static const GameConfig* config = nullptr;
  return config;
}

// Keeps the order given. chinaOffset is in minutes, so the step back is 480 * 60 = 28800 seconds:
// {2, 13} becomes 12 February 16:00 UTC, and with its offset of 480 reads 13 February 00:00 local
// time.
std::vector<DateTimeOffset> Days2024(std::initializer_list<std::pair<int, int>> days) {
  std::vector<DateTimeOffset> list;
  for (const auto& [month, day] : days) {
    // Midnight at UTC+8 is 16:00 UTC of the day before.
    const engine::DateTime local = engine::DateTime::From({.year = 2024, .month = month, .day = day});
    list.push_back(DateTimeOffset::FromUtc(local.AddSeconds(-RealNameConfigManager::chinaOffset * 60.0),
                                           RealNameConfigManager::chinaOffset));
  }
  return list;
}

std::string SdkTypeName(UniversalSdkType type) { return std::string(engine::EnumText(type)); }

// The first row wins when a login kind is listed twice. The result points into the caller's vector
// and dies with it; null means no row.
template <class Row>
const Row* FirstRow(const std::vector<Row>& rows, UniversalSdkType loginType) {
  for (const Row& row : rows) {
    if (row.LoginSdkType == loginType) return &row;
  }
  return nullptr;
}

}  // namespace

RealNameConfigManager& RealNameConfigManager::Instance() {
  static RealNameConfigManager instance;
  return instance;
}

// Keeps the pointer without copying the configuration, which must therefore outlive its use here;
// null goes back to the kit's.
void RealNameConfigManager::UseGameConfig(const GameConfig* config) { ConfigForTests() = config; }

RealNameConfigManager::RealNameConfigManager() {
  TiaoXiuDays = Days2024({{2, 13},
                          {2, 14},
                          {2, 15},
                          {2, 16},
                          {2, 17},
                          {4, 5},
                          {4, 6},
                          {5, 2},
                          {5, 3},
                          {5, 4},
                          {5, 5},
                          {9, 16},
                          {10, 4},
                          {10, 5},
                          {10, 6},
                          {10, 7}});
  Holidays = Days2024(
      {{1, 1}, {2, 10}, {2, 11}, {2, 12}, {4, 4}, {5, 1}, {6, 10}, {9, 17}, {10, 1}, {10, 2}, {10, 3}});
  // These days are all Saturdays or Sundays, such as Sunday 4 February, so IsWeekendInChina alone
  // would count them as weekend.
  WorkDays = Days2024({{2, 4}, {2, 18}, {4, 7}, {4, 28}, {5, 11}, {9, 14}, {9, 29}, {10, 12}});
  // The monthly limit comes before the single-payment limit. The ranges meet without gap or
  // overlap: age 15 gets 200 a month and 50 at once, age 16 gets 400 and 100, and 18 matches no
  // row.
  PaymentLimitChina2024 = {{0, 8, 0, 0}, {8, 16, 200, 50}, {16, 18, 400, 100}};
  // Both years belong to the range: 2 is a man and 3 a woman born from 2000 to 2099.
  GenderNumberWithYears = {
      {0, 1, 1900, 1999}, {2, 3, 2000, 2099}, {4, 5, 2100, 2199}, {6, 7, 2200, 2299}, {8, 9, 2300, 2399}};
  CmndAuthPlacePrefix2Id["0"] =
      std::vector<std::string>{"01", "02", "03", "04", "05", "06", "07", "08", "090", "091", "092", "095"};
  CmndAuthPlacePrefix2Id["1"] =
      std::vector<std::string>{"10", "11", "12", "13", "14", "15", "16", "17", "18", "19"};
  // A number starting with 230 fits both 230 and 23; the longer entries stand first, so a
  // front-to-back search meets them before 23.
  CmndAuthPlacePrefix2Id["2"] = std::vector<std::string>{"20", "21", "22", "230", "231", "23",  "24", "245",
                                                         "25", "26", "27", "280", "281", "285", "29"};
  CmndAuthPlacePrefix2Id["3"] =
      std::vector<std::string>{"30", "31", "32", "33", "34", "35", "36", "37", "38"};
}

// The override comes first, then the kit's configuration, then an empty one. That last one is
// static because a reference to an ordinary local would dangle.
const GameConfig& RealNameConfigManager::GetGameConfig() const {
  if (const GameConfig* config = ConfigForTests()) return *config;
  if (const GameConfig* config = SdkConfigManager::gameConfig()) return *config;
  static const GameConfig none{};
  return none;
}

RealNameChannelConfig RealNameConfigManager::RealNameSection() const {
  return GetGameConfig().Distro.RealNameChannelConfig.value_or(RealNameChannelConfig{});
}

AntiAddictionChannelConfig RealNameConfigManager::AntiAddictionSection() const {
  return GetGameConfig().Distro.AntiAddictionChannelConfig.value_or(AntiAddictionChannelConfig{});
}

bool RealNameConfigManager::IsRealNameEnabled() const { return RealNameSection().isEnabled; }
int32_t RealNameConfigManager::GetRealNameCacheDays() const { return RealNameSection().cacheTtl; }
bool RealNameConfigManager::IsAntiAddictionEnabled() const { return AntiAddictionSection().isEnabled; }
bool RealNameConfigManager::UseTiaoXiu() const { return AntiAddictionSection().useTiaoxiu; }
uint32_t RealNameConfigManager::GetAgeOfCadpa() const { return AntiAddictionSection().cadpaAgeLimit; }
bool RealNameConfigManager::IsCadpaLimit() const { return AntiAddictionSection().isEnableCADPA; }

std::unique_ptr<RealNameInfoSourcePolicy> RealNameConfigManager::GetRealNameInfoSourcePolicy(
    UniversalSdkType loginType) const {
  // RealNameSection returns a copy, which must stay in a variable because row points into its
  // relationConfig.
  const RealNameChannelConfig section = RealNameSection();
  if (const RealNameRelationConfig* row = FirstRow(section.relationConfig, loginType)) {
    switch (row->RealNameSourcePolicy) {
      case RealNameSourcePolicy::ThirdPartyChannel:
        return std::make_unique<RealNameInfoSourcePolicy_Channel>();
      case RealNameSourcePolicy::VelkaroServer:
        return std::make_unique<RealNameInfoSourcePolicy_VelkaroServer>();
      case RealNameSourcePolicy::VelkaroServerVietnam:
        return std::make_unique<RealNameInfoSourcePolicy_Vietnam>();
    }
  }
  // Reached both when no row matches and when the row's value fits none of the cases.
  throw std::runtime_error(fmt::format(
      "未找到当前登录类型相关联的实名信息来源策略配置，如果当前渠道不需要实名功能，或者使用的是渠道自身的实名"
      "功能，"
      "例如尚游，请前往编辑器上方的，岑沐中台-》多渠道打包，找到当前渠道配置下的实名配置节点，取消勾选，"
      "当前执行的渠道配置名称为：{0}，当前登录类型为：{1}",
      GetGameConfig().Distro.Name, SdkTypeName(loginType)));
}

std::unique_ptr<RealNameVerificationPolicy> RealNameConfigManager::GetRealNameVerifyPolicy(
    UniversalSdkType loginType) const {
  const RealNameChannelConfig section = RealNameSection();
  const RealNameRelationConfig* row = FirstRow(section.relationConfig, loginType);
  if (!row) {
    throw std::runtime_error(fmt::format(
        "未找到当前登录类型相关联的实名信息校验策略配置，如果当前渠道不需要实名功能，或者使用的是渠道自身的实"
        "名功能，"
        "例如尚游，请前往编辑器上方的，岑沐中台-》多渠道打包，找到当前渠道配置下的实名配置节点，取消勾选，"
        "当前执行的渠道配置名称为：{0}，当前登录类型为：{1}",
        GetGameConfig().Distro.Name, SdkTypeName(loginType)));
  }
  switch (row->realNameCheckPolicy) {
    case RealNameCheckPolicy::LocalClient: return std::make_unique<RealNameVerificationPolicy_LocalClient>();
    // Both Vietnamese values select the same policy class.
    case RealNameCheckPolicy::LocalClientVietnam:
    case RealNameCheckPolicy::VelkaroServerVietnam:
      return std::make_unique<RealNameVerificationPolicy_Vietnam>();
    case RealNameCheckPolicy::VelkaroServerChina:
      return std::make_unique<RealNameVerificationPolicy_VelkaroServer>();
  }
  // Only a value outside the cases gets here; a missing row has already thrown the error that
  // names the distribution.
  throw std::out_of_range("realNameCheckPolicy");
}

// Works like GetRealNameVerifyPolicy but on the anti-addiction section's own rows, so a login kind
// may have a row in one section and none in the other.
std::unique_ptr<AntiAddictionPolicy> RealNameConfigManager::GetAntiAddictionPolicy(
    UniversalSdkType loginType) const {
  const AntiAddictionChannelConfig section = AntiAddictionSection();
  const AntiAddictionRelationConfig* row = FirstRow(section.relationConfig, loginType);
  if (!row) {
    throw std::runtime_error(fmt::format(
        "未找到当前登录类型相关联的防沉迷策略配置，如果当前渠道不需要防沉迷功能，或者使用的是渠道自身的防沉迷"
        "功能，"
        "例如尚游，请前往编辑器上方的，岑沐中台-》多渠道打包，找到当前渠道配置下的实名配置节点，取消勾选，"
        "当前执行的渠道配置名称为：{0},当前登录类型为：{1}",
        GetGameConfig().Distro.Name, SdkTypeName(loginType)));
  }
  switch (row->antiAddictionCheckPolicy) {
    case AntiAddictionCheckPolicy::ThirdPartyChannel: return std::make_unique<AntiAddictionPolicy_Channel>();
    case AntiAddictionCheckPolicy::VelkaroChinaMainland:
      return std::make_unique<AntiAddictionPolicy_ChinaMainLand>();
    case AntiAddictionCheckPolicy::VelkaroVietnam: return std::make_unique<AntiAddictionPolicy_Vietnam>();
  }
  throw std::out_of_range("antiAddictionCheckPolicy");
}

}  // namespace sdk::realname
