// Binding this device to the signed-in account, with the binding panel when the account has no place left.
#include <unistd.h>

#include "game/flow/game.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/screens/panel_bind_device.h"
#include "game/ui/panels/ui_controller.h"
#include "sdk/clients/game_save_client.h"
#include "sdk/clients/game_side_errors.h"
#include "sdk/transport/core/velkaro_service.h"

namespace game {
namespace {

std::string DeviceName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace

Task<bool> QVSDKPlatform::CheckDeviceBinding() {
  try {
    sdk::duskmere::BindDeviceInput request;
    request.DeviceName = DeviceName();
    LogInfo("BindDevice 1 : {}", *request.DeviceName);
    request.GameSaveCreate =
        sdk::duskmere::GameSaveCreateInput{.DateTimeUtcOffsetOfMinutes = UtcOffsetMinutes()};
    request.Slot = 0;
    if (!QVSDK || !QVSDK->GameSave) throw std::runtime_error("the game service is not connected");
    std::optional<sdk::duskmere::BindDeviceOutput> answered;
    try {
      answered = co_await QVSDK->GameSave->TryAutoBindDeviceAsync(request);
    } catch (const sdk::tamsett::ApiException& error) {
      // An empty answer refuses nothing: the device counts as bound, and the service still holds the player
      // to its limit when the status is synced.
      if (error.StatusCode != 200 || error.InnerException) throw;
      LogInfo("BindDevice: an empty answer, taken as bound");
    }
    if (!answered || answered->Success) co_return true;
    const sdk::duskmere::BindDeviceOutput& bound = *answered;
    // A refusal that lists nothing leaves the player nothing to choose from.
    if (!bound.DeviceBindings) {
      LogError("The game service refused the device without naming the bound ones");
      co_return false;
    }
    UIController* ui = UIController::Instance();
    PanelBindDevice* panel = ui ? ui->GetPanel<PanelBindDevice>(PanelType::BindDevice) : nullptr;
    if (!panel) throw std::runtime_error("the game has no binding panel");
    panel->PushAndPause();
    panel->InitBindings(*bound.DeviceBindings);
    const int choice = co_await panel->GetResultAsync();
    if (choice == PanelBindDevice::kClosed) co_return false;
    request.Slot = choice;
    co_return co_await QVSDK->GameSave->TryManuallyBindDeviceAsync(request);
  } catch (const std::exception& error) {
    LogError("The device could not be bound: {}", engine::LogText(error));
  }
  co_return false;
}

}  // namespace game
