// Where a signed-in player's identity comes from: the identity-check service's mainland record, its
// Vietnamese record, or a channel that checks on its own (which provides nothing here). The two service
// sources cache what they find; the mainland one also reads its cache back.
#pragma once

#include <exception>
#include <optional>
#include <string>

#include "sdk/realname/policies.h"

namespace sdk::realname {

class RealNameInfoSourcePolicy_VelkaroServer : public RealNameInfoSourcePolicy {
 public:
  std::string Tag() const override { return "VelkaroServer"; }
  std::string RealNameCachePath() const override;
  Task<GetRealNameInfoResult> GetRealNameInfo(RealNameClient& realnameClient) override;
  void SetCacheRealNameInfo(const RealNameInfo& realNameInfo) override;
  std::optional<RealNameInfo> GetCachedRealNameInfo(const std::string& uid, bool useExpired) override;
};

class RealNameInfoSourcePolicy_Vietnam : public RealNameInfoSourcePolicy {
 public:
  std::string Tag() const override { return "Vietnam"; }
  std::string RealNameCachePath() const override;
  Task<GetRealNameInfoResult> GetRealNameInfo(RealNameClient& realnameClient) override;
  void SetCacheRealNameInfo(const RealNameInfo& realNameInfo) override;
  // Always none: the cache lacks the identity number that the age rule needs, so the service is asked.
  std::optional<RealNameInfo> GetCachedRealNameInfo(const std::string& uid, bool useExpired) override;
};

class RealNameInfoSourcePolicy_Channel : public RealNameInfoSourcePolicy {
 public:
  std::string Tag() const override { return "Channel"; }
  std::string RealNameCachePath() const override;
  Task<GetRealNameInfoResult> GetRealNameInfo(RealNameClient& realnameClient) override;
  void SetCacheRealNameInfo(const RealNameInfo& realNameInfo) override;
  std::optional<RealNameInfo> GetCachedRealNameInfo(const std::string& uid, bool useExpired) override;
};

// The texts and log lines with which a service error becomes an error record; the sources and the
// verifications differ only in these.
struct ServiceErrorTexts {
  std::string unreachableLog;
  std::string internalKey, internalDefault, internalLog;
  std::string exceptionLog;
  std::string responseLogPrefix;
  std::string certificateLog;
};

// Whether a failed send failed on the certificate of the service.
bool IsCertificateFailure(const ApiException& error);
// The "msg" of the error's non-empty "Response" detail; throws when that detail is not a JSON object.
std::optional<std::string> ResponseDetailMsg(const ApiException& error);

// A failure of an identity-check call as an error record: a time-out, a service error, or anything else
// (with the given key and default).
RealNameError MapServiceFailure(std::exception_ptr failure, const ServiceErrorTexts& texts,
                                const std::string& otherKey, const std::string& otherDefault);

}  // namespace sdk::realname
