// The agreement service, and the game's way into the start-up consent: the consent operations pass to the
// consent manager, so that the game reaches the consent flow and its windows through this client alone.
#pragma once

#include <functional>

#include "sdk/clients/service_client.h"
#include "sdk/transport/privacy/privacy_view_manager.h"

namespace sdk {

// A JSON value of any kind, kept as its text.
struct UntypedJson {
  ENGINE_RECORD(UntypedJson)

  std::string text = "null";
};

struct Agreement {
  ENGINE_RECORD(Agreement)

  std::optional<std::string> Name;
  std::optional<std::string> Url;
  bool IsAuthorized = false;  // May be absent; null fails the read.
};

struct AgreementInfo {
  ENGINE_RECORD(AgreementInfo)

  std::optional<std::string> Id;
  std::optional<std::string> GameVersion;
  std::optional<std::vector<Agreement>> Agreements;
  std::optional<UntypedJson> ModalConfig;  // The consent dialog's texts.
};

class AgreementClient final : public ServiceClient {
 public:
  AgreementClient(std::optional<std::string> baseUrl, std::shared_ptr<engine::HttpClient> httpClient)
      : ServiceClient(std::move(baseUrl), std::move(httpClient), ClientFamily::Core) {}

  Task<AgreementInfo> AgreementsGetAsync(engine::CancellationToken cancellationToken = {});
  Task<AgreementInfo> AgreementsPostAsync(engine::CancellationToken cancellationToken = {});

  // Runs the start-up consent; no failure of it reaches the caller, each becomes a refusal with its text.
  static Task<PrivacyResult> Setup();
  static void ShowPopWindow(int sortingOrder, std::function<void()> callback);
  // The list of all agreements.
  static void ShowPrivacyPage(int sortingOrder, std::function<void()> callback);
  static void SetHyperLinkColor(float r, float g, float b, float a);
  static void SetRetryTimes(int count, std::function<void()> callback);
  static std::optional<std::string> GetPrivacyJson();
  static void IsNeedLoading(bool need);
};

}  // namespace sdk
