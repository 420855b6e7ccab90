// Gift codes: the player types one, the service redeems it, the game service confirms the grant it made, and
// the gift's items are given and shown. The service's refusals reach the player in the service's words.
#include "engine/core/clock.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/rewards/service_items.h"
#include "game/ui/localisation/ml_string.h"
#include "game/ui/panels/ui_controller.h"
#include "generated/ml_key.h"
#include "sdk/clients/game_service_records.h"
#include "sdk/transport/core/velkaro_service.h"

namespace game {
namespace {

using namespace MultiLanguageExtension;

void ShowFailure(MLKey reason) {
  if (UIController* ui = UIController::Instance())
    ui->ShowSimpleMessage(MLConnect(MLKey::ui_exchangeCode_failed, reason));
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

Task<bool> QVSDKPlatform::TryUseExchangeCode(std::string code) {
  const double now = engine::Clock::RealTime();
  if (lastExchangeTime > 0 && now - lastExchangeTime < ExchangeInternalLimit) {
    ShowFailure(MLKey::ui_exchangeCode_tooManyRequests);
    engine::LogWarning("兑换失败：请求过于频繁");
    co_return false;
  }
  lastExchangeTime = now;
  if (UIController* ui = UIController::Instance()) {
    ui->ShowSimpleMessage(MLConnect(MLConnect(MLKey::ui_exchangeCode_exchangingMsg, MLWrapDQ(code)), "..."));
  }
  try {
    if (!QVSDK || !QVSDK->Core) throw std::runtime_error("the service core is not connected");
    const sdk::ExchangeGiftCodeResult redeemed = co_await QVSDK->Core->ExchangeAsync(code).Subscribe();
    if (!redeemed.IsOk()) {
      if (UIController* ui = UIController::Instance()) ui->ShowSimpleMessage(redeemed.Error.Message);
      engine::LogWarning("兑换失败：{} {}", redeemed.Error.Message, redeemed.Error.StatusCode);
      co_return false;
    }
    const sdk::GiftInfo& gift = redeemed.Data;
    engine::LogInfo("==1114== 兑换成功：{} {}", gift.Guid, gift.PayLoad);
    const std::optional<sdk::duskmere::PlatformGeneralNotifyCheckResult> grant =
        co_await GeneralNotifyResult(Lower(gift.Guid));
    if (!grant || !grant->IsExisted) {
      ShowFailure(MLKey::ui_exchangeCode_unknownError);
      engine::LogError("兑换失败");
      co_return false;
    }
    const std::string payload = UseNewNotifyInterface() ? grant->PayLoad.value_or("") : gift.PayLoad;
    std::optional<std::vector<DistributeItem>> items = ExtractExchangeCodeContent(payload);
    if (!items) {
      ShowFailure(MLKey::ui_exchangeCode_unknownError);
      engine::LogError("兑换失败：PayLoad异常");
      co_return false;
    }
    co_await AcceptDistributeItems(std::move(*items), CurrencyChangeSource::ExchangeCode,
                                   /*showClientItemsOnly=*/false);
    co_return true;
  } catch (const std::exception& error) {
    ShowFailure(MLKey::ui_exchangeCode_unknownError);
    engine::LogError("兑换失败：{}", engine::LogText(error));
  }
  co_return false;
}

}  // namespace game
