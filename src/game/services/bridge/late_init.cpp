// After sign-in and the saves: grants, mails and the player's status; then the per-frame work, the quit and
// sign-out hooks and the accounts' corner buttons.
#include "engine/host/host_screens.h"
#include "engine/scene/scenes.h"
#include "engine/ui/canvas.h"
#include "game/flow/game.h"
#include "game/foundation/async_helper.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/types/language.h"
#include "game/foundation/types/ml_string.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/bridge/service_links.h"
#include "game/storage/memory_fs.h"
#include "game/storage/records/iap_user_data.h"
#include "game/storage/storage_file.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/panels/ui_panel.h"
#include "generated/ml_key.h"
#include "sdk/clients/game_save_client.h"
#include "sdk/clients/game_side_errors.h"
#include "sdk/transport/core/velkaro_service.h"

namespace game {
namespace {

constexpr float kMaskAlpha = 0.5f;
constexpr int kAccountsCanvasOrder = 50;

int LocalOffsetMinutes() { return QVSDKPlatform::UtcOffsetMinutes(); }

sdk::SystemLanguage SdkLanguageOf(const Language& language) {
  switch (language.enumValue) {
    case LanguageCode::English: return sdk::SystemLanguage::English;
    case LanguageCode::ChineseSimplified: return sdk::SystemLanguage::ChineseSimplified;
    case LanguageCode::ChineseTraditional: return sdk::SystemLanguage::ChineseTraditional;
    default: return sdk::SystemLanguage::Other;
  }
}

void SetAccountsCanvasOrder() {
  if (SceneObject* canvas = Scenes::Find("AccountsCanvas")) {
    if (Canvas* layer = canvas->GetComponent<Canvas>()) layer->sortingOrder = kAccountsCanvasOrder;
  }
}

bool InWallet(int64_t amount) { return amount >= 0 && amount <= kIntMax; }

// A status whose amounts no wallet holds is not taken at all: taken, it would leave the wallet negative or
// wrapped round, a file that no later start reads as a save. The wallet stays as it was; the log says so
// at each refusal, and the player is told once a game.
bool InWallet(const sdk::duskmere::PlayerSaveStatusResult& status) {
  bool holds = InWallet(status.PremiumDiamondAmount);
  if (status.CharacterShards)
    for (const auto& [character, count] : *status.CharacterShards) holds = holds && InWallet(count);
  return holds;
}

bool WalletHolds(const sdk::duskmere::PlayerSaveStatusResult& status) {
  if (InWallet(status)) return true;
  LogError(
      "The game service's status holds an amount that no wallet holds ({} star diamonds); the wallet "
      "stays as it was",
      status.PremiumDiamondAmount);
  static bool told = false;
  if (!std::exchange(told, true)) {
    if (UIController* ui = UIController::Instance())
      ui->ShowSimpleMessageML(MLKey::ui_service_walletOutOfRange);
  }
  return false;
}

}  // namespace

void QVSDKPlatform::ApplyPlayerSaveStatus(const sdk::duskmere::PlayerSaveStatusResult* status) {
  if (!status) return LogError("status is null");
  LogInfo("ApplyPlayerSaveStatus");
  if (!WalletHolds(*status)) return;
  IapUserData& wallet = UserDataManager::IAP();
  wallet.SetPremiumDiamond(static_cast<int>(status->PremiumDiamondAmount),
                           CurrencyChangeSource::SyncFromServer);
  // The lists are optional on the wire: one left out says nothing about that part of the wallet.
  if (status->CharacterShards) {
    engine::OrderedMap<int, int> shards;
    for (const auto& [character, count] : *status->CharacterShards)
      shards[character] = static_cast<int>(count);
    wallet.SetCharacterShards(shards, CurrencyChangeSource::SyncFromServer);
  }
  if (status->UnlockedCharacters) wallet.SetUnlockedCharacters(*status->UnlockedCharacters);
  if (!status->AdCounts) return;
  for (const auto& [scene, counter] : *status->AdCounts) {
    AdCounter& local = wallet.adCounters[static_cast<AdScene>(static_cast<int>(scene))];
    local.lastLocalTime = counter.LastLocalTime.Utc().AddSeconds(LocalOffsetMinutes() * 60.0);
    local.lastCount = std::max(counter.LastCount, 0);
  }
}

Task<bool> QVSDKPlatform::OnLateInit() {
  {
    const RequestMask mask(kMaskAlpha);
    // What an earlier start left half done comes first: the unclaimed grants below would otherwise list a
    // grant whose claim is still outstanding.
    co_await FinishOutstandingExchanges();
    co_await CheckUnclaimedGeneralNofified();
    UpdateMails(true);
    co_await SyncPlayerStatus();
  }
  // Signed out by the sync: the menu reloads and signs in anew, so the rest of the start-up must not run on
  // the unloaded account.
  if (!HaveLogin) co_await AsyncHelper::WaitAsync([] { return false; });
  co_return true;
}

Task<> QVSDKPlatform::SyncPlayerStatus() {
  int code = static_cast<int>(VerifyErrorCode::Unknown);
  try {
    if (!QVSDK || !QVSDK->GameSave) throw std::runtime_error("the game service is not connected");
    sdk::duskmere::FetchGameSaveArgs request;
    request.Data = sdk::duskmere::GameSaveCreateInput{.DateTimeUtcOffsetOfMinutes = LocalOffsetMinutes()};
    const sdk::duskmere::PlayerSaveStatusResult status =
        co_await QVSDK->GameSave->FetchPlayerStatusV2Async(request);
    const Bytes before = EncodeRecord(UserDataManager::IAP());
    ApplyPlayerSaveStatus(&status);
    // The wallet on the disk is the service's too: a game that ends next, or starts offline, shows that. A
    // wallet the service left as it was is not written again.
    if (EncodeRecord(UserDataManager::IAP()) != before) UserDataManager::SaveIAP();
    co_return;
  } catch (const sdk::tamsett::ApiException& error) {
    if (error.Result) code = error.Result->Error;
  } catch (const std::exception&) {
  }
  LogError("Sycn Player Status Error: {}", EnumText(static_cast<VerifyErrorCode>(code)));
  if (code == static_cast<int>(VerifyErrorCode::GameLogin_DevicesLimited)) {
    if (UIController* ui = UIController::Instance())
      co_await ui->ShowMessageDialogAsync(MLString(MLKey::ui_message_device_limit_error).Value());
    if (QVSDK) links::Logout(*QVSDK);
  }
}

void QVSDKPlatform::Update() {
  TryUploadCloudSave(false);
  TellOfHeldSaves();
  DimUnderWebPages();
  UpdateMails(false);
  RetryOwedExchanges();
}

void QVSDKPlatform::UpdateMails(bool force) {
  if (!HaveLogin) return;
  if (taskLoadingMails && taskLoadingMails->IsPending()) return;
  if (!force && (remainGetMailsCount < 1 || Clock::UnscaledTime() - lastGetMailsTime <= GetMailsInternal))
    return;
  --remainGetMailsCount;
  lastGetMailsTime = Clock::UnscaledTime();
  taskLoadingMails = LoadMails();
}

// The program's end gives the batch its check and its upload a few seconds to arrive (the program's main).
void QVSDKPlatform::OnGameEnd() { TryUploadCloudSave(true); }

void QVSDKPlatform::OnLogout(bool) {
  ShowOverlayAccountButton(false);
  TryUploadCloudSave(true, /*lastOfAccount=*/true);
  // What the option held back must not reach the next account's cloud copies, and no copy of this
  // account may stand in for the next one's.
  dirtyKeys.clear();
  dirtyTime = -1;
  uploadRetryDelay = UploadDelay;
  ++cloudSaveAccount;
  cloudWrittenElsewhere = false;
  holdUntold = false;
  exchangesOwed = false;
  unconfirmedGiftCode.reset();
  for (StorageFile* file : UserDataManager::StorageInfos())
    if (file->EnableCloudSync()) MemoryFS::RemoveBytes(file->Name());
  HaveLogin = false;
  // The next account starts with no list and no load in its way; a load still out finds the count moved on.
  mails.reset();
  taskLoadingMails.reset();
  ++loadMailOpNum;
  Game::OnLogout();
}

void QVSDKPlatform::Logout() {
  if (QVSDK) links::Logout(*QVSDK);
}

void QVSDKPlatform::ConfirmLogout() {
  if (QVSDK) links::ConfirmLogout(*QVSDK);
}

void QVSDKPlatform::ShowOverlayAccountButton(bool show) {
  if (!QVSDK) return;
  if (show) {
    links::ShowUiView(*QVSDK, true);
    SetAccountsCanvasOrder();
  }
  links::ShowCornerButtons(*QVSDK, show);
}

void QVSDKPlatform::UpdateSDKLanguage() {
  if (!QVSDK) return;
  const sdk::SystemLanguage language = SdkLanguageOf(*MultiLanguage::Instance()->CurrentLanguage());
  QVSDK->SwitchCoreLanguage(language);
  // The host's own screens (its consent dialog, the agreements it names) speak the game's language too.
  engine::SetHostLanguage(language == sdk::SystemLanguage::ChineseSimplified ? "sc" : "en");
}

}  // namespace game
