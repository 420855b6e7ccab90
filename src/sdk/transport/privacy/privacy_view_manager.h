// The start-up consent. On the phone the host shows the consent dialog itself before the game runs; the
// manager reads the distribution's privacy switch, fetches the agreements from the host and tells the
// start-up whether it may go on. A refusal in the host's dialog reaches the game as the agent hub's
// privacy-refused message, not through here. The manager also opens the agreement list on request.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/cancellation.h"
#include "engine/core/files.h"
#include "engine/core/task.h"
#include "engine/scene/component.h"

namespace sdk {

using engine::Task;

class AgreementClient;
class WebViewClient;

struct PrivacyResult {
  bool isOK = false;
  std::string extra;  // For the caller's log.
};

struct CommonDataResult {
  bool isOK = false;
  std::string extra;  // The agreement JSON text.
};

// The language of the consent's windows: the two-letter code of the device's culture, such as "zh", "en",
// "vi" or "fr".
std::string PrivacyLanguage();

// The texts of the consent's error dialogs, in Chinese, English or Vietnamese by PrivacyLanguage; any other
// language reads English, and says so in the log.
class LocalizeManager {
 public:
  static LocalizeManager& Instance();
  std::string GetLocalTextById(int id) const;
  // The same in the language of that two-letter code.
  static std::string TextIn(int id, std::string_view languageCode);
};

// One agreement of the host's agreement data, read leniently: a missing name is empty, and "isAuthorized"
// that is missing or not a boolean (or its text) is false.
struct AgreementEntry {
  std::string name;
  std::string url;
  bool isAuthorized = false;
};

// The manager's way to the host's activity, on the manager's own object.
class PrivacyNativeBridge final : public engine::Component {
  ENGINE_CLASS(PrivacyNativeBridge)

  // None before the manager is made.
  static PrivacyNativeBridge* Instance();
  // The host's agreement text; "" when the host cannot be asked, logged.
  std::string GetPrivacyJson();
  void ShowAndroidPrivacyWindow();
  std::string GetLocaleIdentifier() const { return ""; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

class PrivacyViewManager final : public engine::Component {
  ENGINE_CLASS(PrivacyViewManager)

  static constexpr std::string_view kObjectName = "PrivacyComponent";
  static constexpr int kRetryDelaySeconds = 3;

  // Made on first use, on an object that outlives scene loads.
  static PrivacyViewManager& Instance();
  static bool Exists();
  // The popup that the configuration error shows: title, message, button, and what the button does. The
  // kit's popup plugs in here when the manager is made; without it the program quits at once.
  static inline std::function<void(std::string, std::string, std::string, std::function<void()>)>
      ShowErrorWindow;
  // The kit's loading spinner, shown while the host is asked, when the loading switch is on.
  static inline std::function<void(bool shown)> ShowSpinner;
  // The kit's two-button popup: title, message, confirm and cancel labels and their actions.
  static inline std::function<void(std::string, std::string, std::string, std::function<void()>, std::string,
                                   std::function<void()>)>
      ShowRetryWindow;
  // Opens the agreement list window; the privacy windows plug in here.
  static inline std::function<void(PrivacyViewManager&, int sortingOrder, std::function<void()>)>
      ShowSumWindow;

  ~PrivacyViewManager() override;

  Task<PrivacyResult> InitWithCommonHttpClient();
  Task<PrivacyResult> Init();
  void SetCommonHttpClient(AgreementClient* client) { agreementClient = client; }
  void SetWebClient(std::shared_ptr<sdk::WebViewClient> client) { webViewClient = std::move(client); }
  const std::shared_ptr<sdk::WebViewClient>& GetWebviewClient() const { return webViewClient; }
  AgreementClient* GetCommonHttpClient() const { return agreementClient; }
  void IsNeedLoading(bool need) { needLoading = need; }
  bool NeedsLoading() const { return needLoading; }

  // The agreement data while it is ready; none, logged, before.
  std::optional<std::string> GetAssetJObject() const;
  // The agreements of the data in their order; empty without data.
  std::vector<AgreementEntry> Agreements() const;
  bool HasReady() const { return hasReady; }

  void ShowPopWindow(int sortingOrder, std::function<void()> callback);
  void ShowPrivacyPage(int sortingOrder, std::function<void()> callback);
  void SetHyperLinkColor(float r, float g, float b, float a);
  static void SetRetryTimes(int times, std::function<void()> callback);
  std::optional<std::string> GetCachePrivacy() const;
  static std::string GetLocalArea();
  Task<bool> NetworkCheck();
  void Close() {}
  // Reads the host's agreements again, up to the retry count with 3 s between attempts, and goes on by what
  // it found and the stored consent. No start-up flow runs it.
  Task<> HandleHasNetWork();
  // Resolves the agreement client's host over HTTP; the addresses in order, none on any failure.
  Task<std::vector<std::string>> GetIpByPdns();
  // What the start-up would do without a network, and with only the cached agreements. No flow runs them.
  void OnNoNetwork();
  void UseCachedData();

  void OnAgreeBtnClick();
  void OnRefuseBtnClick();
  void CompleteGrantTask(bool isAgree, std::string extra);
  void SaveLocalGrantState(bool granted);
  bool GetLocalGrantState() const;

  static const engine::Path& FolderPath() { return folder; }
  static const engine::Path& CachePath() { return cacheFile; }
  static const engine::Path& GrantStatePath() { return grantStateFile; }
  static int RetryTimes() { return retryTimes; }

  // The link colour that the consent window's body text takes, as #RRGGBBAA.
  const std::string& HyperLinkColor() const { return hyperLinkColor; }

 private:
  static void SetPaths();
  void OnFetchSucceeded(const std::string& text);
  void OnFetchFailed();
  // With the consent given before: the cached agreements, if any, and the game goes on.
  void EnterWithEarlierConsent();
  // The retry window with this message; without one the game quits.
  void AskToFetchAgain(const std::string& message);
  // Reads the host's agreement text into the data; an empty or broken text keeps what was there.
  void FetchDataSyncAndroid();
  // The start-up's read of the host's agreements, which lets the game go on whatever it found; the retry
  // buttons run it again.
  void NativeFetch();
  void ShowLoading(bool shown);

  AgreementClient* agreementClient = nullptr;
  std::shared_ptr<sdk::WebViewClient> webViewClient;
  std::optional<engine::TaskSource<PrivacyResult>> grantTask;
  PrivacyResult result;
  std::string privacyJson;
  std::optional<std::string> data;  // The parsed agreement data, as canonical JSON.
  bool hasReady = false;
  bool fromHost = false;  // the data is the host's, which reads it again in the language of the moment
  bool needLoading = true;
  int errorCode = 7;
  std::string serviceErrorCode;
  std::string hyperLinkColor = "#0000FFFF";
  // The resolution started with the consent when the build resolves names over HTTP.
  std::optional<Task<std::vector<std::string>>> pdnsLookup;
  engine::CancellationSource retryWaits;

  static inline engine::Path folder, cacheFile, grantStateFile;
  static inline int retryTimes = 2;
  static inline std::vector<std::function<void()>> retryFinished;
  static inline CommonDataResult lastFetch;
};

// Reads the agreement data leniently; for the windows and tests.
std::vector<AgreementEntry> ReadAgreements(const std::string& json, bool& hasAgreements);

}  // namespace sdk
