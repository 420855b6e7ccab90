// The game's one door to its online services: it boots the service facade, signs the player in, binds the
// device, applies the remote configuration, loads announcements and mails, confirms grants and redeems gift
// codes. One object for the life of the process, made by IPlatformAPI::Create when the build carries a
// distribution configuration. Everything runs on the main thread; its tasks outlive scenes, so whatever
// they touch afterwards is tested first.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/files.h"
#include "game/services/ad_helper.h"
#include "game/services/bridge/exchange_journal.h"
#include "game/services/bridge/remote_config.h"
#include "game/services/platform_api.h"
#include "game/services/result.h"
#include "sdk/clients/date_time_offset.h"

namespace sdk {
class VelkaroService;
}  // namespace sdk
namespace sdk::mailservice {
struct ApiMailResponse;
struct Attachment;
}  // namespace sdk::mailservice
namespace sdk::duskmere {
struct AdRequest;
struct AdResult;
struct GamePropertyItem;
struct PlatformGeneralNotifyCheckResult;
struct PlayerSaveStatusResult;
}  // namespace sdk::duskmere

namespace game {

class Language;
enum class MLKey : int;
class UIPanel;
struct AnnouncementInfo;
struct GiftCodeAttachment;
struct MailInfo;
class DistributeItem;
class IapData;
struct GameFilePath;

// Why a purchase in the shop did not happen: a refusal's code, or a failure without one (InterError).
class PurchaseException {
 public:
  explicit PurchaseException(VerifyErrorCode code) : Err(code) {}
  // Of a failure that has no code of the game service.
  explicit PurchaseException(std::exception_ptr inner);

  // The inner failure's message, or the code's name.
  std::string DebugMessage() const;
  // The player's text for the code, or the code's name where it has none.
  std::string Message() const;
  std::string ToString() const { return DebugMessage(); }

  // Of a failure whose answer was lost, not refused: it may have been booked, and the journal finishes it
  // once the service answers, at the latest at the next start.
  static PurchaseException Unconfirmed(std::exception_ptr inner);

  VerifyErrorCode Err;
  std::string innerMessage;
  std::exception_ptr inner;
  bool unconfirmed = false;
  bool told = false;  // the player has been told already
};

// A block mask over the screen while requests run under it: it goes when they end, however they end, an
// error thrown through it included.
class RequestMask {
 public:
  explicit RequestMask(float maskAlpha);
  ~RequestMask() { Pop(); }
  RequestMask(const RequestMask&) = delete;
  RequestMask& operator=(const RequestMask&) = delete;
  void Pop();

 private:
  Ref<UIPanel> mask;
};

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
  // Whether the host asks for consent to agreements of its own before the game runs, which then stand for
  // the game's terms and privacy policy.
  bool HostConsentCovers() const;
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
  // The title's sign-out: asked first, as the account window asks.
  void ConfirmLogout();
  bool OffersPage(Page page) const override;
  void OpenPage(Page page) override;
  bool WindowHasInput() const override;
  bool PageShowing() const override;
  void ClosePages() override;

  // The facade; null before Init.
  sdk::VelkaroService* QVSDK = nullptr;
  bool HaveLogin = false;
  bool EnableExchangeCode = true;

  // The device's offset from UTC now, in whole minutes truncated toward zero: 480 for UTC+8.
  static int UtcOffsetMinutes();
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
  Task<> SyncPlayerStatus();
  // The server's wallet overwrites the device's; a part that the status leaves out stays as it was.
  static void ApplyPlayerSaveStatus(const sdk::duskmere::PlayerSaveStatusResult* status);
  // None for a payload that does not read, logged.
  static std::optional<std::vector<DistributeItem>> ExtractExchangeCodeContent(const std::string& payload);
  // A mail grant's payload; throws when it is not a list of attachments.
  static std::vector<DistributeItem> ReadMailPayload(const std::string& payload);
  static GamePropertyItem ConvertQVItem(const sdk::duskmere::GamePropertyItem& item);

  // ---- The cloud mirror of the account's save files: the key is the file's bare name

  bool HasCloudSave() const override { return true; }
  std::optional<Bytes> TryReadKVSaveBytes(const GameFilePath& path, const std::string& key) const;
  bool TryWriteKVSaveBytes(const GameFilePath& path, const std::string& key,
                           std::span<const uint8_t> bytes) override;
  bool TryDeleteKVSave(const GameFilePath& path, const std::string& key);
  static bool CheckFileExist(const GameFilePath& path);
  static DateTime GetFileTime(const GameFilePath& path);
  void SetKeyDirty(const std::string& key);

  // Whose saves an upload sends: the account's turn of the mirror, the owner of its marks and, for what a
  // sign-out sends last, the session that left (its Authorization line), which the client no longer holds.
  struct CloudSession {
    int account = 0;
    uint64_t owner = 0;
    std::optional<std::string> authorization;
    int attempt = 0;  // the try of the mirror that sends it: the failures of one try count once
  };
  // A batch of changed saves, with each file's bytes as they stood when it was taken (none for a deleted
  // file). The sign-out's is the account's last: it goes on once the next account has come.
  struct CloudBatch {
    CloudSession session;
    bool lastOfAccount = false;
    std::vector<std::pair<std::string, std::optional<Bytes>>> files;
  };
  CloudSession CurrentCloudSession(bool leaving) const;

  // Without force, only once the batch has waited its quiet time. Every batch goes up only when no cloud copy
  // of it was written elsewhere since this device last synced, also the one that a sign-out or the
  // program's end sends at once.
  void TryUploadCloudSave(bool force, bool lastOfAccount = false);
  Task<> UploadUnlessWrittenElsewhere(CloudBatch batch);
  // Once the saves are held back, the player hears of it, outside a scene load.
  void TellOfHeldSaves();
  // While a service page shows, the game's window under it is darkened.
  static void DimUnderWebPages();
  void UploadKvSave(const std::string& key, std::optional<Bytes> bytes);
  void UploadKvSave(const std::string& key, std::optional<Bytes> bytes, const CloudSession& session);
  // `digest` stands for the copy sent, for the marks of the copies synced.
  Task<> SendKvSave(std::string key, std::optional<std::string> value, std::string digest,
                    CloudSession session);
  // Marks a key whose upload failed, to be tried again after the retry delay.
  void RetryUpload(const std::string& key);
  // Counts a try of the mirror that failed; once the saves have failed to go up on every one of a few tries
  // in a row, the player is told, once until an upload succeeds again.
  void CountFailedUpload(int attempt);
  // Says so outside a scene load.
  void TellOfUnsentSaves();
  Task<std::optional<Bytes>> DownloadKvSave(std::string key);
  Task<> DownloadSaveToMemoryFS() override;
  void UploadSave(bool clear) override { _UploadSave(clear); }
  void _UploadSave(bool clear);

  static constexpr double UploadDelay = 3.0;
  static constexpr double UploadRetryLimit = 10.0;  // the longest wait between two tries of a failed upload
  static constexpr const char* IOTag = "IO";
  std::set<std::string> dirtyKeys;
  double dirtyTime = -1;
  double uploadRetryDelay = UploadDelay;  // before the next try of a failed upload
  int cloudSaveAccount = 0;               // moves on at each sign-out
  bool cloudWrittenElsewhere = false;     // since this start: nothing more goes up until the next asks
  bool holdUntold = false;
  static constexpr int UploadFailuresTold = 3;  // tries in a row that fail before the player is told
  int uploadAttempts = 0;
  int lastFailedAttempt = 0;
  int uploadFailuresInARow = 0;
  bool unsentTold = false;    // for this run of failures
  bool unsentUntold = false;  // to be shown once a scene is up

  // ---- The shop

  Task<Result<PurchaseResult, PurchaseException>> TryPurchaseIapItemAsync(const IapData* item, int count);
  // Shows the awards, or why the purchase failed with a way to the currency pages.
  Task<> TryPurchaseIapItemAsyncAndShowResult(const IapData* item, int count,
                                              std::function<void(bool)> onComplete);
  Task<Result<sdk::duskmere::PlayerSaveStatusResult, PurchaseException>> TryPurchaseInterItemAsync(int id,
                                                                                                   int count);
  // 0 once paid; nothing is paid unless everything can be.
  static VerifyErrorCode TryPayLocal(const std::vector<GamePayableItem>& prices);
  static void JumpToDiamond();
  static void JumpToPremiumDiamond();
  // The shop's row of that id; none when the table has none.
  static const IapData* ShopRow(int id);
  // What a purchase gives, as a sentence names it: "30 diamonds", "Wren", "3 rune draws".
  static std::string BoughtInWords(const IapData& row, int count);
  // A purchase of the row was sent and its answer is still owed: the journal asks for it again.
  bool PurchaseAwaitsConfirmation(int row) const;
  // Into the statistics: the purchase, each hero it unlocked and each rune it bought.
  static void ReportPurchase(const IapData& row, int count, const std::vector<GamePayableItem>& prices,
                             const std::vector<GamePropertyItem>& items);

  // ---- Rewarded ads, verified with the game service before and after the view

  Task<Result<AdRequest, VerifyErrorCode>> RequestWatchAdAsync(AdScene scene);
  Task<Result<sdk::duskmere::AdResult, VerifyErrorCode>> CheckAd(AdRequest request, bool verifyOnly);
  Task<Result<sdk::duskmere::AdResult, VerifyErrorCode>> RequestAdResultWithRetry(AdRequest request);
  Task<std::optional<AdResult>> GetDailyAdRewards(AdRequest request);
  Task<bool> VerifyReviveAd(AdRequest request);
  void NoticeGameShopAd(AdRequest request);
  // Journals the verification of a watched view before it goes out; false when the disk refused.
  bool RecordAdView(const AdRequest& request);
  static AdResult AdRewardsOf(const sdk::duskmere::AdResult& reply);

  // ---- The end of a run

  Task<Result<GameEndResult, Failure<VerifyErrorCode>>> OnGameEndAsync(GameEndReport report) override;

  // ---- Exchanges that move value: each journaled before it is sent, and finished at the next start

  // The signed-in account, as the journal names it; empty without one.
  std::string ExchangeOwner() const;
  // Sends again, or asks the service about, every exchange of the account that the journal still holds, one
  // try each, and shows what reached the account.
  Task<> FinishOutstandingExchanges();
  // The same while the game runs, for what the player was told would be finished once the service answers:
  // each exchange that is not on its way already. True when something is still owed.
  Task<bool> FinishJournaled(bool whileRunning);
  // From the frame: once an exchange is owed, it is sent again after a delay that doubles at each try that
  // finds the service out of reach, and at once when another request to the service has succeeded.
  void RetryOwedExchanges();
  // Something is owed: the first try comes after the shortest delay, or at once once the service answers.
  void ScheduleExchangeRetry();
  Task<> RetryOwedExchangesNow();
  // Marks an exchange as on its way while it lives, so that the retry leaves it to its own caller.
  struct ExchangeOut {
    ExchangeOut(QVSDKPlatform& platform, std::string id);
    ~ExchangeOut();
    ExchangeOut(const ExchangeOut&) = delete;
    ExchangeOut& operator=(const ExchangeOut&) = delete;
    QVSDKPlatform& platform;
    std::string id;
  };
  // As a failed upload's: a first try soon, then doubling up to the limit.
  static constexpr double ExchangeRetryDelay = UploadDelay;
  static constexpr double ExchangeRetryLimit = UploadRetryLimit;
  std::multiset<std::string> exchangesOut;
  bool exchangesOwed = false;  // the player was told that something will be finished
  bool finishingAtStart = false;
  double exchangeRetryAt = 0;
  double exchangeRetryDelay = ExchangeRetryDelay;
  uint64_t answeredAtLastTry = 0;  // the requests answered when the last try ended
  std::optional<Task<>> exchangesRetrying;
  // The gift code last told "not confirmed", and the exchange that still owes it: once the retry has
  // settled that, delivered or refused, the code leaves the gift-code field where it still stands.
  struct UnconfirmedGiftCode {
    std::string code, exchange;
  };
  std::optional<UnconfirmedGiftCode> unconfirmedGiftCode;
  void ClearSettledGiftCode();
  // "Not confirmed" messages asked for that have not opened yet.
  std::shared_ptr<int> unconfirmedUntold = std::make_shared<int>(0);
  // A message is up, or one that says an exchange is not confirmed is about to open: what went through or
  // was refused waits, so that the player reads of an exchange in the order it happened.
  bool UnconfirmedUnread() const;
  Task<> UnconfirmedRead();
  // Each answers whether the exchange is settled (paid, or known to have booked nothing).
  Task<bool> FinishRunEnd(PendingExchange exchange);
  Task<bool> FinishGiftCode(PendingExchange exchange);
  Task<bool> FinishPurchase(PendingExchange exchange);
  Task<bool> FinishAdAward(PendingExchange exchange);
  // Claims grants once more, or checks them with the older calls, and gives what they hold once.
  // A mail's claim that never reached the mail service is sent to it again, once.
  Task<> FinishClaims(std::vector<std::string> ids, bool acceptMails = true);
  // Journals claims of these grants before they go out; false when the disk refused.
  [[nodiscard]] static bool RecordClaims(const std::vector<std::string>& ids, std::string_view of,
                                         const std::string& payload = {});
  // Gives the items of one exchange unless the account has them already; answers those given now.
  static std::vector<GamePropertyItem> GrantOnce(const std::string& id, std::vector<DistributeItem> items,
                                                 CurrencyChangeSource source);
  // A grant's items by its kind; none when its payload does not read.
  static std::optional<std::vector<DistributeItem>> GrantItems(
      const sdk::duskmere::PlatformGeneralNotifyCheckResult& grant);
  // Star diamonds or shards among them: the balance that the service keeps has changed.
  static bool HoldsServerCurrency(const std::vector<GamePropertyItem>& items);
  // What a finished exchange gave at this start, shown once they are all done.
  std::vector<GamePropertyItem> pendingAwards;
  // What the service refused of the exchanges finished, a line each in the player's words; told once, after
  // what they gave.
  std::vector<std::string> pendingRefusals;
  Task<> ShowRefusedFromBefore();

  // ---- The retry dialog: repeats the task for as long as the player asks to; answers the last result.

  // The task makes a fresh attempt each time it is called, and answers a result whose error is an
  // AffairFailure.
  template <class TResult>
    requires std::derived_from<TResult, IResult<typename TResult::DataType, AffairFailure>>
  static Task<TResult> DoRetry(std::function<Task<TResult>()> task, std::optional<std::string> message) {
    while (true) {
      TResult result = co_await task();
      if (result.IsOk()) co_return result;
      const AffairFailure& failure = *result.Error();
      if (!co_await AskRetry(failure.GetErrorCode(), message)) co_return result;
    }
  }
  template <class T>
  static Task<Result<T, AffairFailure>> DoRetryT(std::function<Task<Result<T, AffairFailure>>()> task,
                                                 std::optional<std::string> message = std::nullopt) {
    return DoRetry<Result<T, AffairFailure>>(std::move(task), std::move(message));
  }
  static Task<Result<AffairFailure>> DoRetryT(std::function<Task<Result<AffairFailure>>()> task,
                                              std::optional<std::string> message = std::nullopt) {
    return DoRetry<Result<AffairFailure>>(std::move(task), std::move(message));
  }
  // The dialog itself: the message (or the common error text), the code on a line of its own; true for retry.
  static Task<bool> AskRetry(int errorCode, std::optional<std::string> message);

  // ---- Service rewards: mails' attachments, grants' payloads and gifts' contents as the game's items

  // Grants every item, writes the account's files, then shows the items one after another, currencies
  // and each character's shards added up.
  static Task<> AcceptDistributeItems(std::vector<DistributeItem> items, CurrencyChangeSource source,
                                      bool showClientItemsOnly);
  static Task<> AcceptItems(std::vector<GamePropertyItem> items, CurrencyChangeSource source, bool composite,
                            bool showClientItemsOnly);
  // Tells the player that an exchange whose answer was lost is not confirmed yet and will be finished: the
  // retry sends it again while the game runs.
  void ShowUnconfirmed(bool purchase = false);
  // Shows items given already, currencies and each character's shards added up, one after another; under
  // a heading they are listed together in one message after it, however few.
  static Task<> ShowGivenItems(std::vector<GamePropertyItem> items, bool showClientItemsOnly,
                               std::optional<MLKey> heading = std::nullopt);

  // ---- Mails

  // Answers false, and changes nothing, when the request failed or a sign-out came meanwhile.
  Task<bool> LoadMails();
  // Finishes the mail claims that the journal holds from a failed claim, tells the player what they gave,
  // and answers whether any of them was settled.
  Task<bool> FinishMailClaimsLeftOver();
  // A mail whose rewards could not be claimed after all, by its title where the list holds it.
  std::string RefusedMailLine(const std::string& mailId) const;
  // False, and none, until a load has succeeded.
  bool TryGetMails(std::shared_ptr<std::vector<MailInfo>>& list) const;
  // Raises the allowance of automatic loads to at least `count`.
  void PerformMailsUpdate(int count);
  bool HaveUnreadMails(bool ignoreAttachment) const;
  Task<bool> SetMailRead(std::vector<std::string> mailIds);
  // True when the items were given.
  Task<bool> AcceptMailAttachments(std::vector<std::string> mailIds);
  // The listed mail of that id shows as claimed, its items being the player's; false when none is listed.
  bool MarkMailClaimed(const std::string& mailId);
  Task<bool> AcceptAllMailAttachments();
  // The latest first.
  static bool MailsCompare(const sdk::mailservice::ApiMailResponse& a,
                           const sdk::mailservice::ApiMailResponse& b);

  // ---- Server grants

  // Confirms one grant, asking the player whether to wait longer once 15 s have passed; none when the
  // grant was not confirmed.
  Task<std::optional<sdk::duskmere::PlatformGeneralNotifyCheckResult>> GeneralNotifyResult(std::string id);
  // Claims grants ten at a time until every one has answered or the player stops waiting.
  Task<std::vector<sdk::duskmere::PlatformGeneralNotifyCheckResult>> GeneralNotifyResultBatch(
      std::vector<std::string> ids);
  Task<std::optional<std::vector<sdk::duskmere::PlatformGeneralNotifyCheckResult>>> CheckUnclaimedThing();
  // Gives the items of the grants that were never confirmed; true when there were some.
  Task<bool> CheckUnclaimedGeneralNofified();
  bool UseNewNotifyInterface() const;
  // The developer's calls: neither is awaited, and each answers false without a connected game service.
  bool ServerDebugFunction1() override;
  bool CheckGeneralNotify(const std::string& notifyId) override;
  static bool ConfirmsGrant(const sdk::duskmere::PlatformGeneralNotifyCheckResult& result);

  // ---- Gift codes

  // True when the gift's items were given.
  Task<bool> TryUseExchangeCode(std::string code);

  // ---- Announcements

  Task<Result<AffairFailure>> LoadAnnouncements();
  // Nothing loaded yet, another language, or ten minutes since the last load.
  bool ShouldUpdateAnnouncements() const;
  // A new empty list while none is loaded.
  std::shared_ptr<std::vector<AnnouncementInfo>> GetAnnouncements() const;
  bool HaveAnyAnnouncements() const;
  bool HaveUnreadAnnouncement() const;
  // Read marks live in the player's save: without a loaded save nothing is read, and nothing is marked.
  bool IsAnnouncementRead(int id) const;
  void SetAnnouncementRead(int id);
  // The title opens the notices by itself once a process, when any are loaded and none opened by themselves
  // before.
  bool ShouldAutoShowAnnouncements() const;
  // Only once the agreements are answered, and while no question of them or of the player's identity is up.
  bool MayShowAnnouncementsNow() const;
  void SetAnnouncementsAutoShown();
  // The latest start first.
  static bool AnouncementsCompare(const AnnouncementInfo& a, const AnnouncementInfo& b);

  // ---- The service windows

  UIPanel* OpenAnnouncements();
  UIPanel* OpenMails();
  void OpenExchangeCode();
  // A guest is first asked to bind an account.
  void OpenAccountWindow();
  // The account windows' buttons and hints carry the game's key caps.
  static void ShowKeyCapsOnAccountWindows();
  void OpenRealNameWindow();
  // No one is signed in, or the one who is has no e-mail, phone or other provider linked.
  bool IsRealGuest() const;
  // Whether the guest was asked to bind an account.
  Task<bool> TryAskBindAccount() override;
  void OpenPrivacyPage();
  void OnOpenAgeRating();
  void OpenCustomerServiceWindow();
  void OpenLogOffWindow();
  void OpenAppStore(const std::string& link);
  // Asks for a store review at most `maxTimes` for the scene, and never twice within the interval.
  bool TryCallReview(int reviewScene, int maxTimes) override;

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
  int mailClaimsOut = 0;  // mail claims being made or finished now
  // Counts a mail claim as out while it lives.
  struct ClaimsOut {
    explicit ClaimsOut(int& count) : count(count) { ++count; }
    ~ClaimsOut() { --count; }
    ClaimsOut(const ClaimsOut&) = delete;
    ClaimsOut& operator=(const ClaimsOut&) = delete;
    int& count;
  };
  int loadMailOpNum = 0;  // tells a load that a sign-out has come since it started

  static constexpr float CheckNotifyBatchTimeOut = 10.0f;
  static constexpr float CheckNotifyBatchInterval = 1.5f;
  static constexpr int GeneralNotifyResultBatch_MaxPerCall = 10;

  // The server purchase whose answer the dispatcher is to give once.
  std::string lastPurchaseId;

  static constexpr float ExchangeInternalLimit = 1.0f;  // seconds between two redemptions
  double lastExchangeTime = 0;
  // The service counts every redemption of a player towards its spacing, those that the journal sends again
  // too: these keep the player's own and the journal's apart, so that neither is refused for the other.
  bool playerRedeeming = false;
  double playerRedemptionSentAt = -1;
  double journalRedemptionSentAt = -1;
  // Whether the journal may send a redemption now without taking the player's turn at the spacing.
  bool MayRetryRedemptionNow() const;
  // Until the journal's last redemption is a spacing behind: the player's code then goes out unrefused.
  Task<> KeepClearOfJournalRedemption();

  bool haveAutoShowedNotices = false;
  static constexpr float CallReviewIntervalMinutes = 3600;
  static constexpr const char* KeyLastCallReviewMinutes = "_KeyLastCallReviewTime";

 private:
  // The game's own terms and privacy policy, before anything that names the player or the device goes out;
  // a refusal closes the game, saying why.
  Task<> AskPolicyAgreement();
  static std::optional<DistributeItem> TryConvertQvAttachment(const sdk::mailservice::Attachment& attachment);
  static std::optional<DistributeItem> TryConvertQvAttachment(const GiftCodeAttachment& attachment);
  static MailInfo MakeMailInfo(const sdk::mailservice::ApiMailResponse& mail);

  Task<> WaitForAccountPanel();

  // The ids of the subscriptions that a second login must not repeat.
  std::optional<engine::ListenerId> languageSubscription;
  std::shared_ptr<void> logoutSubscription;
  std::shared_ptr<void> timePoller;
};

}  // namespace game
