// Rewarded views as the game service allows them: asked for before the view, confirmed after it. The
// service keeps the true daily counts and sends them back with every answer.
#include <nlohmann/json.hpp>

#include "engine/core/exchange_id.h"
#include "engine/core/random.h"
#include "engine/reflect/outside_json.h"
#include "game/data/data_manager.h"
#include "game/data/rows/account_rows.h"
#include "game/flow/game.h"
#include "game/foundation/async_helper.h"
#include "game/foundation/types/ml_string.h"
#include "game/services/ad_helper.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/screens/panel_ad.h"
#include "game/storage/records/iap_user_data.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/panels/ui_panel.h"
#include "generated/ml_key.h"
#include "sdk/clients/game_save_client.h"
#include "sdk/clients/game_side_errors.h"
#include "sdk/kit/agents/agent_hub.h"
#include "sdk/kit/agents/agent_kinds.h"
#include "sdk/transport/core/velkaro_service.h"

namespace game {
namespace {

constexpr float kMaskAlpha = 0.5f;

int LocalOffsetMinutes() { return QVSDKPlatform::UtcOffsetMinutes(); }

void ShowShort(MLKey key) {
  if (UIController* ui = UIController::Instance()) ui->ShowSimpleMessageML(MLString(key));
}

// Plays the scene's ad on the ad panel, which pauses the game while it is open.
Task<bool> PlayAdView(AdScene scene) {
  // Turns the panel's callback into something to await: the coroutine sleeps until the panel
  // answers through its copy of the source. A missing UI or panel, or an Init that refuses the
  // scene, counts as not watched, and returns before the game is paused.
  UIController* ui = UIController::Instance();
  PanelAd* panel = ui ? ui->GetPanel<PanelAd>(PanelType::Ad, UILayer::Normal) : nullptr;
  if (!panel) co_return false;
  TaskSource<bool> watched;
  if (!panel->Init(scene, [watched](bool answer) { watched.Complete(answer); })) co_return false;
  panel->PushAndPause(/*dontResumeDirectly=*/true, /*showPlayingUI=*/false);
  co_return co_await watched.GetTask();
}

// Throws the failure again to sort it by type. An ApiException that carries a result yields the
// service's own code; one without a result, like any other exception, ends as Unknown.
int CodeOf(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const sdk::tamsett::ApiException& error) {
    if (error.Result) return error.Result->Error;
  } catch (...) {
  }
  return static_cast<int>(VerifyErrorCode::Unknown);
}

}  // namespace

void AdRequest::Confirm() const {
  // The save is skipped when ConfirmWatchAd answers false.
  if (UserDataManager::IAP().ConfirmWatchAd(adScene, requestTimeLocal)) UserDataManager::SaveIAP();
}

// With verifyOnly the service is asked whether a view is allowed; without it the view is counted.
// Standard exceptions, a missing connection among them, come back as an error code, so callers
// branch on the result and need no handler of their own.
Task<Result<sdk::duskmere::AdResult, VerifyErrorCode>> QVSDKPlatform::CheckAd(AdRequest request,
                                                                              bool verifyOnly) {
  std::exception_ptr failure;
  try {
    if (!QVSDK || !QVSDK->GameSave) throw std::runtime_error("the game service is not connected");
    sdk::duskmere::AdRequest body;
    body.Scene = static_cast<sdk::duskmere::AdScene>(static_cast<int>(request.adScene));
    const int offset = LocalOffsetMinutes();
    // The request holds local time, while FromUtc wants UTC and the offset. At an offset of 120
    // minutes, 08:30 local is sent as 06:30 UTC with 120 beside it.
    body.LocalTime =
        sdk::DateTimeOffset::FromUtc(request.requestTimeLocal.AddSeconds(-offset * 60.0), offset);
    body.VerifyOnly = verifyOnly;
    // The id goes along when the view is to be counted, so that repeated calls for one view name
    // the same one.
    if (!verifyOnly && !request.watchId.empty()) body.WatchId = request.watchId;
    co_return co_await QVSDK->GameSave->RequireAdAsync(body);
  } catch (const std::exception&) {
    failure = std::current_exception();
  }
  const auto code = static_cast<VerifyErrorCode>(CodeOf(failure));
  LogError("Verify Ad Error: {}", EnumText(code));
  co_return code;
}

Task<Result<AdRequest, VerifyErrorCode>> QVSDKPlatform::RequestWatchAdAsync(AdScene scene) {
  const int offset = LocalOffsetMinutes();
  // The id is made before the ad plays and stays with the view through the journal and its
  // retries. The time is the server's moved into the device's zone: 22:30 UTC at 120 minutes
  // becomes 00:30 of the next day, which decides the day the view falls on.
  const AdRequest request{scene, ServerTime().Utc().AddSeconds(offset * 60.0), engine::NewExchangeId()};
  RequestMask mask(kMaskAlpha);
  const Result<sdk::duskmere::AdResult, VerifyErrorCode> checked = co_await CheckAd(request, true);
  mask.Pop();
  if (!checked.IsOk()) co_return *checked.Error();
  // The service's status is applied before the counter is read, so that the test below sees the
  // counts it sent.
  ApplyPlayerSaveStatus(checked.Data()->Status ? &*checked.Data()->Status : nullptr);
  const auto info = UserDataManager::IAP().TryGetAdInfo(scene, request.requestTimeLocal);
  // The service's consent is not enough: the device's own counter must also have a view left.
  if (!info || info->counter->lastCount <= 0) co_return VerifyErrorCode::Ad_NotEnoughCount;
  co_return request;
}

// The view is written to the journal before the service is asked to count it, so that an answer
// lost on the way can be followed up under the same id. On success the entry is left in place,
// since callers still have to settle what the view earned under it.
Task<Result<sdk::duskmere::AdResult, VerifyErrorCode>> QVSDKPlatform::RequestAdResultWithRetry(
    AdRequest request) {
  if (!RecordAdView(request)) {
    ShowShort(MLKey::ui_ads_message_getAdRewardsFailed);
    co_return VerifyErrorCode::Unknown;
  }
  // Named, so that it lives through every retry and the dialogs between them, until the coroutine
  // ends.
  const ExchangeOut out(*this, request.watchId);
  while (true) {
    Result<sdk::duskmere::AdResult, VerifyErrorCode> result = co_await CheckAd(request, false);
    if (result.IsOk()) co_return result;
    const VerifyErrorCode code = *result.Error();
    if (code == VerifyErrorCode::Ad_InvalidTime || code == VerifyErrorCode::Ad_NotEnoughCount) {
      // Refused: the view was not counted, and nothing is owed for it.
      ExchangeJournal::Instance().Clear(request.watchId);
      co_return result;
    }
    // Other failures leave open whether the view was counted. The player may ask again with the
    // same id; declining, or having no UI to ask with, returns the failure and keeps the journal
    // entry.
    UIController* ui = UIController::Instance();
    if (!ui || !co_await ui->ShowConfirmDialogAsync(MLString(MLKey::ui_ads_message_askRetryVerifyAd)))
      co_return result;
  }
}

Task<std::optional<AdResult>> QVSDKPlatform::GetDailyAdRewards(AdRequest request) {
  const Result<sdk::duskmere::AdResult, VerifyErrorCode> verified =
      co_await RequestAdResultWithRetry(request);
  if (!verified.IsOk()) {
    const VerifyErrorCode code = *verified.Error();
    LogError("Give up daily AD rewards: {}", EnumText(code));
    // A view still in the journal was not refused: it may have been counted, and is finished once the service
    // answers, at the latest at the next start.
    if (ExchangeJournal::Instance().Find(request.watchId)) ScheduleExchangeRetry();
    ShowShort(MLKey::ui_ads_message_getAdRewardsFailed);
    co_return std::nullopt;
  }
  request.Confirm();
  AdResult result = AdRewardsOf(*verified.Data());
  // The items are handed back, not given to the player here. The id goes with them so that the
  // caller can settle them through the journal.
  result.watchId = request.watchId;
  co_return result;
}

Task<bool> QVSDKPlatform::VerifyReviveAd(AdRequest request) {
  RequestMask mask(kMaskAlpha);
  const Result<sdk::duskmere::AdResult, VerifyErrorCode> verified =
      co_await RequestAdResultWithRetry(request);
  mask.Pop();
  if (!verified.IsOk()) co_return false;
  // The journal runs this once for the id, so a view that is also finished at a later start is not
  // spent twice.
  ExchangeJournal::Instance().ApplyOnce(request.watchId, [&request] { request.Confirm(); });
  // The status follows the local spend. The other way round, Confirm would take a view off counts
  // that the service had already settled.
  ApplyPlayerSaveStatus(verified.Data()->Status ? &*verified.Data()->Status : nullptr);
  co_return true;
}

// Spends the view at once and returns without waiting for the service. Success and the two
// refusals close the journal entry; other errors leave it for a later attempt.
void QVSDKPlatform::NoticeGameShopAd(AdRequest request) {
  request.Confirm();
  if (!RecordAdView(request)) return;
  // The coroutine takes what it needs as parameters, which are copied into its frame. Captures
  // would live in the temporary lambda, which is gone once this statement ends, while the
  // coroutine may still be waiting.
  [](QVSDKPlatform* self, AdRequest request) -> Task<> {
    // The view was spent and its item given at once; the service counts it once, now or at the next start.
    const ExchangeOut out(*self, request.watchId);
    const Result<sdk::duskmere::AdResult, VerifyErrorCode> told = co_await self->CheckAd(request, false);
    if (told.IsOk() || *told.Error() == VerifyErrorCode::Ad_InvalidTime ||
        *told.Error() == VerifyErrorCode::Ad_NotEnoughCount)
      ExchangeJournal::Instance().Clear(request.watchId);
  }(this, std::move(request));
}

bool QVSDKPlatform::RecordAdView(const AdRequest& request) {
  // A view without an id has nothing to be filed under, and passes as recorded.
  if (request.watchId.empty()) return true;
  ExchangeJournal& journal = ExchangeJournal::Instance();
  // A second call for the same view writes no second entry; it reports whether the first one
  // reached the disk.
  if (journal.Find(request.watchId)) return journal.IsRecorded(request.watchId);
  // FinishAdAward reads these names back, maybe in a later run, so both ends must change together.
  // The scene is stored as its number: renumbering the enum would change the meaning of entries
  // still waiting. A row of 0 is left out and reads back as 0.
  nlohmann::json stored{{"scene", static_cast<int>(request.adScene)},
                        {"localTicks", request.requestTimeLocal.ticks}};
  if (request.shopRow != 0) stored["row"] = request.shopRow;
  PendingExchange view{request.watchId, ExchangeKind::AdAward, ExchangeOwner(), stored.dump()};
  // A revive refused for want of disk is owed nothing. Any other view was watched, and what it earns is
  // owed: held until the disk takes it, it is verified at a later start.
  if (request.adScene == AdScene::PlayerDied) return journal.Record(std::move(view));
  return journal.Hold(std::move(view));
}

AdResult QVSDKPlatform::AdRewardsOf(const sdk::duskmere::AdResult& reply) {
  AdResult result;
  for (const sdk::duskmere::GamePropertyItem& reward :
       reply.RewardItems.value_or(std::vector<sdk::duskmere::GamePropertyItem>{})) {
    GamePropertyItem item = ConvertQVItem(reward);
    // The service's rune is replaced by one rolled on the device. Another call on the same reply
    // rolls again, so the converted result has to be kept and used for both giving and showing.
    if (item.type == GamePropertyType::Rune)
      item = GamePropertyItem::FromRune(DataManager::Instance().GenRandomRune(3, false, 0));
    result.items.push_back(std::move(item));
  }
  if (reply.Status) result.status = std::make_shared<sdk::duskmere::PlayerSaveStatusResult>(*reply.Status);
  return result;
}

// Finishes a view left in the journal. True means that it is settled, whether paid, refused or
// unreadable; false means that the service gave no final answer and the entry stays.
Task<bool> QVSDKPlatform::FinishAdAward(PendingExchange exchange) {
  const nlohmann::json stored = engine::ParseOutsideJson(exchange.request);
  // An entry that cannot be parsed would fail the same way on each attempt, so it is dropped.
  if (!stored.is_object()) {
    ExchangeJournal::Instance().Clear(exchange.id);
    co_return true;
  }
  // Missing members fall back to 0: an entry with just "scene" and "localTicks" gives shopRow 0, a
  // view that paid for no row.
  const AdRequest request{static_cast<AdScene>(stored.value("scene", 0)),
                          DateTime{stored.value("localTicks", int64_t{0})}, exchange.id,
                          stored.value("row", 0)};
  const Result<sdk::duskmere::AdResult, VerifyErrorCode> verified = co_await CheckAd(request, false);
  if (!verified.IsOk()) {
    const VerifyErrorCode code = *verified.Error();
    if (code != VerifyErrorCode::Ad_InvalidTime && code != VerifyErrorCode::Ad_NotEnoughCount)
      co_return false;
    ExchangeJournal::Instance().Clear(exchange.id);
    // The refusal is queued as text instead of being shown here.
    pendingRefusals.push_back(
        FormatText(MLString(MLKey::ui_service_refused_ad).Value(), PurchaseException(code).Message()));
    co_return true;
  }
  // Only the shop's and the menu's views bring items; a revive or an in-run shop's item was the run's.
  AdResult rewards = AdRewardsOf(*verified.Data());
  const bool bringsItems = request.adScene == AdScene::IAPShop || request.adScene == AdScene::Menu;
  // A view that paid for a row of the shop is that row's purchase, as when its answer came at once.
  const IapData* row = bringsItems ? ShopRow(request.shopRow) : nullptr;
  // The result tells whether the block ran this time. Spending the view, giving the items and
  // noting the purchase sit together in it, so that a repeat does none of them.
  const bool given = ExchangeJournal::Instance().ApplyOnce(exchange.id, [&] {
    request.Confirm();
    if (!bringsItems) return;
    for (const GamePropertyItem& item : rewards.items) item.AddToPlayer(CurrencyChangeSource::Ad);
    if (row) UserDataManager::IAP().RecordPurchase(row->Id(), 1);
  });
  ApplyPlayerSaveStatus(rewards.status.get());
  // Confirm may have saved already, but before the purchase was noted and the status applied; this
  // save takes in both.
  UserDataManager::SaveIAP();
  // Reporting and announcing depend on given, so an exchange applied earlier is not reported or
  // shown again.
  if (given && row) ReportPurchase(*row, 1, row->GetPriceInfos(), rewards.items);
  if (given && bringsItems)
    pendingAwards.insert(pendingAwards.end(), rewards.items.begin(), rewards.items.end());
  co_return true;
}

namespace {

// Exists is asked first, so that Instance is reached only when there is a hub.
sdk::BaseAdAgent* AdAgent() { return sdk::AgentHub::Exists() ? sdk::AgentHub::Instance().Ad() : nullptr; }

}  // namespace

bool AdHelper::CanShow(AdScene scene) {
  const std::optional<std::string> unit = GetAdSceneName(scene);
  sdk::BaseAdAgent* agent = AdAgent();
  return unit && agent && agent->callIsAdReady(*unit);
}

void AdHelper::Preload(AdScene scene) {
  const std::optional<std::string> unit = GetAdSceneName(scene);
  if (sdk::BaseAdAgent* agent = AdAgent(); unit && agent) agent->callLoadAd(*unit);
}

// Without a unit name or an agent, none of the three callbacks runs.
void AdHelper::Show(AdScene scene, Callback onComplete, Callback onFail, Callback onClose) {
  const std::optional<std::string> unit = GetAdSceneName(scene);
  if (sdk::BaseAdAgent* agent = AdAgent(); unit && agent)
    agent->callShowAd(*unit, std::move(onComplete), std::move(onFail), std::move(onClose));
}

Task<Result<AdRequest, VerifyErrorCode>> AdHelper::ShowAdVerifyAsync(AdScene scene) {
  QVSDKPlatform* platform = Game::QVPlatform();
  if (!platform) co_return VerifyErrorCode::Unknown;
  const Result<AdRequest, VerifyErrorCode> requested = co_await platform->RequestWatchAdAsync(scene);
  // The player is told of a refusal here, so callers need no message of their own for it.
  if (!requested.IsOk()) {
    ShowShort(*requested.Error() == VerifyErrorCode::Ad_NotEnoughCount ? MLKey::ui_ads_message_adRunOut
                                                                       : MLKey::ui_ads_message_unknownError);
    co_return *requested.Error();
  }
  // The panel has said why when the view was not watched through.
  if (!co_await PlayAdView(scene)) co_return VerifyErrorCode::Ad_Failed;
  co_return requested;
}

void AdHelper::ShowAdVerify(AdScene scene, std::function<void(AdRequest)> onComplete, Callback onFailed) {
  // Runs the awaited version for callers that work with callbacks. At most one of the two is
  // called, and either may be empty.
  [](AdScene scene, std::function<void(AdRequest)> onComplete, Callback onFailed) -> Task<> {
    const Result<AdRequest, VerifyErrorCode> watched = co_await ShowAdVerifyAsync(scene);
    if (watched.IsOk()) {
      if (onComplete) onComplete(*watched.Data());
    } else if (onFailed) {
      onFailed();
    }
  }(scene, std::move(onComplete), std::move(onFailed));
}

void AdHelper::ShowReviveAd(Callback onCompleted, Callback onFailed) {
  // onFailed is copied, not moved, because it serves two stages: the view that was refused or not
  // watched, and the watched view that the service then did not confirm.
  ShowAdVerify(
      AdScene::PlayerDied,
      [onCompleted, onFailed](AdRequest request) {
        [](AdRequest request, Callback onCompleted, Callback onFailed) -> Task<> {
          QVSDKPlatform* platform = Game::QVPlatform();
          const bool revived = platform && co_await platform->VerifyReviveAd(request);
          // The player is revived after the service's answer, not straight after the ad. A missing
          // platform counts as a failure.
          if (const Callback& answer = revived ? onCompleted : onFailed) answer();
        }(std::move(request), onCompleted, onFailed);
      },
      onFailed);
}

void AdHelper::ShowGameShopAd(Callback onCompleted, Callback onFailed) {
  ShowAdVerify(
      AdScene::GameShop,
      [onCompleted](AdRequest request) {
        // The notice runs in the background, so onCompleted follows without waiting for the
        // service.
        if (QVSDKPlatform* platform = Game::QVPlatform()) platform->NoticeGameShopAd(std::move(request));
        if (onCompleted) onCompleted();
      },
      onFailed);
}

void AdHelper::ShowIAPShopAd(Callback onCompleted, Callback onFailed) {
  ShowAdVerify(
      AdScene::IAPShop,
      [onCompleted](AdRequest request) {
        [](AdRequest request, Callback onCompleted) -> Task<> {
          // The view was watched through: its caller goes on whatever the rewards came to, which the player
          // has been told of when they could not be collected. The status they bring is the caller's to
          // apply.
          if (QVSDKPlatform* platform = Game::QVPlatform()) {
            const std::optional<AdResult> rewards = co_await platform->GetDailyAdRewards(std::move(request));
            if (rewards) ExchangeJournal::Instance().ApplyOnce(rewards->watchId, [] {});
          }
          if (onCompleted) onCompleted();
        }(std::move(request), onCompleted);
      },
      onFailed);
}

}  // namespace game
