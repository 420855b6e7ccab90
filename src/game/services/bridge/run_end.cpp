// The end of a run reported to the game service, which answers with the run's awards.
#include "game/services/bridge/qvsdk_platform.h"
#include "sdk/clients/game_save_client.h"
#include "sdk/clients/game_side_errors.h"
#include "sdk/transport/core/velkaro_service.h"

namespace game {

GamePropertyItem QVSDKPlatform::ConvertQVItem(const sdk::duskmere::GamePropertyItem& item) {
  return {static_cast<GamePropertyType>(static_cast<int>(item.Type)), item.Value1, item.Value2, nullptr};
}

Task<Result<GameEndResult, VerifyErrorCode>> QVSDKPlatform::OnGameEndAsync(GameEndReport report) {
  // The saves of the run go up now, whatever becomes of the report.
  TryUploadCloudSave(true);
  int code = static_cast<int>(VerifyErrorCode::Unknown);
  try {
    if (!QVSDK || !QVSDK->GameSave) throw std::runtime_error("the game service is not connected");
    const sdk::duskmere::GameEndInfo info{.IsWin = report.isWin,
                                          .LevelId = report.levelId,
                                          .Exp = static_cast<int>(report.exp),
                                          .DifficultyLevel = report.difficultyLevel,
                                          .TotalSeconds = report.totalSeconds};
    const sdk::duskmere::GameEndResult reply = co_await QVSDK->GameSave->GameEndAsync(info);
    GameEndResult result;
    for (const sdk::duskmere::GamePropertyItem& item :
         reply.Rewards.value_or(std::vector<sdk::duskmere::GamePropertyItem>{}))
      result.awards.push_back(ConvertQVItem(item));
    co_return result;
  } catch (const sdk::tamsett::ApiException& error) {
    if (error.Result) code = error.Result->Error;
  } catch (const std::exception&) {
  }
  LogError("Verify GameEnd Error: {}", EnumText(static_cast<VerifyErrorCode>(code)));
  co_return static_cast<VerifyErrorCode>(code);
}

}  // namespace game
