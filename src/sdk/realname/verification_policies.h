// How a typed identity is checked: the China form (name and resident identity number) and the Vietnamese
// form (name, address, e-mail, phone, identity number with its issue date and authority, birth date), each
// checked locally and then by the identity-check service. The local-client policy has no checks of its own.
#pragma once

#include <utility>

#include "sdk/realname/policies.h"

namespace sdk::realname {

class RealNameVerificationPolicy_VelkaroServer : public RealNameVerificationPolicy {
 public:
  static constexpr int32_t kWaitMilliseconds = 15000;

  Task<SetRealName> VerifyRealNameInfo(RealNameClient& client, std::string name, std::string idcard,
                                       std::string type, std::string extra) override;
  Task<SetRealName> StartSetRealNameViewObservable(RealNameClient& client) override;
  PreCheckRealNameInfo PreCheck(const LaunchSetRealNameViewResult& launchResult) override;
  std::string HandleExtra(const std::string&) override { return ""; }
};

class RealNameVerificationPolicy_Vietnam : public RealNameVerificationPolicy {
 public:
  Task<SetRealName> VerifyRealNameInfo(RealNameClient& client, std::string name, std::string idcard,
                                       std::string type, std::string extra) override;
  Task<SetRealName> StartSetRealNameViewObservable(RealNameClient& client) override;
  PreCheckRealNameInfo PreCheck(const LaunchSetRealNameViewResult& launchResult) override;
  std::string HandleExtra(const std::string&) override { return ""; }

  // Midnight of that date at the device's time zone, in Unix seconds; false for texts that are not numbers
  // or a date that does not exist.
  static std::pair<bool, int64_t> GetUnix(const std::string& srcyear, const std::string& srcmonth,
                                          const std::string& srcday);
  // A 12-digit citizen identity number: its province code must be 001 to 096.
  static std::pair<bool, std::string> VerifyCCCD(const std::string& id);
  // A 9-digit old identity number: it must begin with a prefix listed under its first digit.
  static std::pair<bool, std::string> VerifyCMND(const std::string& id);
};

class RealNameVerificationPolicy_LocalClient : public RealNameVerificationPolicy {
 public:
  Task<SetRealName> VerifyRealNameInfo(RealNameClient& client, std::string name, std::string idcard,
                                       std::string type, std::string extra) override;
  Task<SetRealName> StartSetRealNameViewObservable(RealNameClient& client) override;
  PreCheckRealNameInfo PreCheck(const LaunchSetRealNameViewResult& launchResult) override;
  std::string HandleExtra(const std::string& extra) override;
};

}  // namespace sdk::realname
