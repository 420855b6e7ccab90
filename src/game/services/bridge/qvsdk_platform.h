// The game's one door to its online services: it boots the service facade, signs the player in, binds the
// device, applies the remote configuration, loads announcements and mails, confirms grants and redeems gift
// codes. One object for the life of the process, made by IPlatformAPI::Create when the build carries a
// distribution configuration. Everything runs on the main thread; its tasks outlive scenes, so whatever
// they touch afterwards is tested first.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "game/services/bridge/remote_config.h"
#include "game/services/platform_api.h"
#include "game/services/result.h"
#include "sdk/clients/date_time_offset.h"

namespace sdk {
class VelkaroService;
}  // namespace sdk

namespace game {

class Language;
class UIPanel;
struct AnnouncementInfo;
struct MailInfo;

class QVSDKPlatform final : public IPlatformAPI {
 public:
  QVSDKPlatform();
  ~QVSDKPlatform() override;

  // Whether this build has a distribution configuration for the bridge to start on.
  static bool HasDistribution();

  // ---- Start-up and the hub's calls

  // Boots the facade, adds the service integrations, sets the server clock and asks for the agreements;
  // false when the player did not accept them.
  Task<bool> Init() override;
  // Remote configuration, announcements, the account panel until signed in, device binding. False when the
  // game must not go on; a failed binding signs out instead, and this task never completes.
  Task<bool> Login() override;
  // Unclaimed grants, mails and the player's status, under the input mask.
  Task<bool> OnLateInit() override;
  void Update() override;
  void OnUnloadScene() override {}
  void OnGameEnd() override;
  bool RequireRealName() const override;
  bool EnableAd() const override;

  Task<bool> CheckRemoteConfig() override;
  void ShowOverlayAccountButton(bool show) override;
  void Logout() override;
  bool OffersPage(Page page) const override;
  void OpenPage(Page page) override;

  // The facade; null before Init.
  sdk::VelkaroService* QVSDK = nullptr;
  bool HaveLogin = false;
  bool EnableExchangeCode = true;

  // The server-synchronised time; the device's UTC time until the poller has been set.
  sdk::DateTimeOffset ServerTime() const;

  // ---- Remote configuration and forced update

  Task<Result<RemoteConfig, AffairFailure>> FetchRemoteConfig();
  // False: the game must not go on.
  Task<bool> CheckForceUpdate(HotfixConfig config);
  Task<bool> CheckForceUpdate(DynamicConfig config);
  int DynamicApiVersionCode() const;
  int DynamicCharacterShardsDaily() const;
  int DaysToRebindDevice() const;
  int DeviceBindingMax() const;

  // ---- Device binding

  // True when the device is bound to the signed-in account.
  Task<bool> CheckDeviceBinding();

  // ---- Late start-up, the frame and sign-out

  void UpdateMails(bool force);
  // The handler of the accounts' sign-out.
  void OnLogout(bool unused);
  void UpdateSDKLanguage();
  // Applies the player's status from the game service to the wallet; false when it could not be had.
  Task<bool> SyncPlayerStatus();

  // ---- The retry dialog: repeats the task for as long as the player asks to; answers the last result.

  template <class T>
  static Task<Result<T, AffairFailure>> DoRetryT(std::function<Task<Result<T, AffairFailure>>()> task,
                                                 std::optional<std::string> message = std::nullopt) {
    while (true) {
      Result<T, AffairFailure> result = co_await task();
      if (result.IsOk() || !co_await AskRetry(result.Error()->GetErrorCode(), message)) co_return result;
    }
  }
  // The dialog itself: the message (or the common error text), the code on a line of its own; true for retry.
  static Task<bool> AskRetry(int errorCode, std::optional<std::string> message);

  // ---- Mails (the work of loading them and reading their attachments lives with the mail feature)

  Task<bool> LoadMails();
  // Raises the allowance of automatic loads to at least `count`.
  void PerformMailsUpdate(int count);

  // ---- Grants, announcements and the service windows

  Task<> CheckUnclaimedGeneralNofified();
  Task<Result<std::monostate, AffairFailure>> LoadAnnouncements();
  bool HaveAnyAnnouncements() const;
  UIPanel* OpenAnnouncements();
  UIPanel* OpenMails();
  void OpenExchangeCode();
  void OpenAccountWindow();
  void OpenPrivacyPage();

  // ---- State, shared with the features above

  static constexpr int ApiVersionCode_ClaimPlatformNotify = 1;
  static constexpr float FetchConfigIntervalLimitation = 1.5f;  // seconds between two fetches
  float lastFetchConfigTime = -1024;
  double lastCheckRemoteConfigTime = -9999;
  double checkRemoteConfigTimeInterval = 60;
  std::optional<DynamicConfig> dynamicConfig;
  bool haveShowedRecommendUpdate = false;

  std::shared_ptr<std::vector<AnnouncementInfo>> announcements;
  const Language* announcementsLanguage = nullptr;
  engine::DateTime announcementsLoadTime{};

  static constexpr double GetMailsInternal = 10.0;  // seconds between two automatic loads
  int remainGetMailsCount = 3;
  double lastGetMailsTime = 0;
  std::shared_ptr<std::vector<MailInfo>> mails;
  // The load in flight; empty once it has ended.
  std::optional<Task<bool>> taskLoadingMails;
  int loadMailOpNum = 0;  // tells a load that a sign-out has come since it started

  static constexpr float CheckNotifyBatchTimeOut = 10.0f;
  static constexpr float CheckNotifyBatchInterval = 1.5f;
  static constexpr int GeneralNotifyResultBatch_MaxPerCall = 10;

  static constexpr float ExchangeInternalLimit = 1.0f;  // seconds between two redemptions
  double lastExchangeTime = 0;

  bool haveAutoShowedNotices = false;
  static constexpr float CallReviewIntervalMinutes = 3600;
  static constexpr const char* KeyLastCallReviewMinutes = "_KeyLastCallReviewTime";

 private:
  Task<bool> InitServices();
  Task<> WaitForAccountPanel();

  // The ids of the subscriptions that a second login must not repeat.
  std::optional<engine::ListenerId> languageSubscription;
  std::shared_ptr<void> logoutSubscription;
  std::shared_ptr<void> timePoller;
};

// The failure of a retried task that answers no data.
using AffairResult = Result<std::monostate, AffairFailure>;

}  // namespace game
