// The facade's game-service integration: the game-save client on the shared client, which carries the
// identity and the session token, made when the bridge adds the game service.
#include "sdk/clients/game_save_client.h"
#include "sdk/transport/core/velkaro_service.h"

namespace sdk {
namespace {

const bool kPluggedIn = [] {
  VelkaroService::Hooks().gameSave = [](VelkaroService& service) {
    service.GameSave = std::make_shared<duskmere::GameSaveClient>("", service.HttpClient());
  };
  return true;
}();

}  // namespace
}  // namespace sdk
