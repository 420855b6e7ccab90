// The real-name module's settings: the distribution's real-name and anti-addiction switches, read anew on
// every call, the policies that its rows assign to each login kind, and the built-in calendar, spending and
// Vietnamese identity-number tables that the rules consult. A distribution without either section has that
// section's defaults: the feature off and no rows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ordered_map.h"
#include "sdk/clients/date_time_offset.h"
#include "sdk/kit/config/game_config.h"
#include "sdk/realname/policies.h"
#include "sdk/realname/realname_utils.h"

namespace sdk::realname {

// Minors' spending by age, start inclusive, end exclusive; yuan.
struct PaymentLimit_China_2024 {
  uint32_t AgeStart = 0;
  uint32_t AgeEnd = 0;
  float MonthlyLimit = 0;
  float OnceLimit = 0;
};

// A citizen identity number's fourth digit by the century of the holder's birth.
struct GenderNumberWithYear {
  int MaleNumber = 0;
  int FemaleNumber = 0;
  int FromYear = 0;
  int ToYear = 0;
};

class RealNameConfigManager {
 public:
  // The offset of every date of the calendar lists: China time.
  static constexpr int chinaOffset = kChinaOffsetMinutes;

  static RealNameConfigManager& Instance();

  // Each a new policy for the login kind; throws std::runtime_error naming the distribution when no row
  // matches, std::out_of_range for a value that no policy stands for.
  std::unique_ptr<RealNameInfoSourcePolicy> GetRealNameInfoSourcePolicy(UniversalSdkType loginType) const;
  std::unique_ptr<RealNameVerificationPolicy> GetRealNameVerifyPolicy(UniversalSdkType loginType) const;
  std::unique_ptr<AntiAddictionPolicy> GetAntiAddictionPolicy(UniversalSdkType loginType) const;

  bool IsRealNameEnabled() const;
  int32_t GetRealNameCacheDays() const;
  bool IsAntiAddictionEnabled() const;
  bool UseTiaoXiu() const;
  uint32_t GetAgeOfCadpa() const;
  bool IsCadpaLimit() const;
  bool UseStrictMode() const { return true; }
  const GameConfig& GetGameConfig() const;

  // Midnight at UTC+8 of each listed day of 2024.
  std::vector<DateTimeOffset> TiaoXiuDays;
  std::vector<DateTimeOffset> Holidays;
  std::vector<DateTimeOffset> WorkDays;
  std::vector<PaymentLimit_China_2024> PaymentLimitChina2024;
  std::vector<GenderNumberWithYear> GenderNumberWithYears;
  engine::OrderedMap<std::string, std::vector<std::string>> CmndAuthPlacePrefix2Id;

  // For tests: the configuration that the settings read in place of the core kit's.
  static void UseGameConfig(const GameConfig* config);

 private:
  RealNameConfigManager();
  RealNameChannelConfig RealNameSection() const;
  AntiAddictionChannelConfig AntiAddictionSection() const;
};

}  // namespace sdk::realname
