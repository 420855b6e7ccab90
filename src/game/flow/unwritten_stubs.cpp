// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "engine/reflect/type.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/flow/session_player_info.h"
#include "game/ui/localisation/ml_string.h"

namespace game {

using engine::Unwritten;

auto GameController::AddActivePortal(game::PortalEntity*) -> void {
  Unwritten("GameController::AddActivePortal");
}
auto GameController::AddExitInfo(std::shared_ptr<game::ExtraRoomData>, game::ExitPointEntity*, bool) -> void {
  Unwritten("GameController::AddExitInfo");
}
auto GameController::CheckIsRoleOutsideScreen(game::RoleEntity const&, bool) const -> bool {
  Unwritten("GameController::CheckIsRoleOutsideScreen");
}
auto GameController::CheckSpriteSortingLayer(engine::SpriteRenderer&) -> void {
  Unwritten("GameController::CheckSpriteSortingLayer");
}
auto GameController::CurrentPlayers() -> std::vector<PlayerEntity*> {
  Unwritten("GameController::CurrentPlayers");
}
auto GameController::DebugCheckSetBloodColor() -> void {
  Unwritten("GameController::DebugCheckSetBloodColor");
}
auto GameController::GenRain() -> void { Unwritten("GameController::GenRain"); }
auto GameController::GetCurrentShowMiniMapEnemies() const -> const Enemies* {
  Unwritten("GameController::GetCurrentShowMiniMapEnemies");
}
auto GameController::GetExitDoor(game::ExtraRoomSpecialType) -> ExitPointEntity* {
  Unwritten("GameController::GetExitDoor");
}
auto GameController::GetExitDoorEnemies(game::ExtraRoomSpecialType) -> const Enemies* {
  Unwritten("GameController::GetExitDoorEnemies");
}
auto GameController::IsBeforeGamePhase() -> bool { Unwritten("GameController::IsBeforeGamePhase"); }
auto GameController::IsInGamePhase() -> bool { Unwritten("GameController::IsInGamePhase"); }
auto GameController::IsInGamePhaseAfterPlayerMoved() -> bool {
  Unwritten("GameController::IsInGamePhaseAfterPlayerMoved");
}
auto GameController::MyFirstPlayer() -> PlayerEntity* { Unwritten("GameController::MyFirstPlayer"); }
auto GameController::MyPlayer() -> PlayerEntity* { Unwritten("GameController::MyPlayer"); }
auto GameController::MyPlayerInfo() -> SessionPlayerInfo* { Unwritten("GameController::MyPlayerInfo"); }
auto GameController::MyPlayers() -> const Players& { Unwritten("GameController::MyPlayers"); }
auto GameController::OnAddPowerUp(game::WeightPowerUp const&) -> void {
  Unwritten("GameController::OnAddPowerUp");
}
auto GameController::OnEnemyDisable(game::EnemyEntity*) -> void {
  Unwritten("GameController::OnEnemyDisable");
}
auto GameController::OnEnemyEnable(game::EnemyEntity*) -> void { Unwritten("GameController::OnEnemyEnable"); }
auto GameController::OnExitCurrentLevel(game::ExitPointEntity*) -> void {
  Unwritten("GameController::OnExitCurrentLevel");
}
auto GameController::OpenEnhanceUI() -> PanelEnhancePages* { Unwritten("GameController::OpenEnhanceUI"); }
auto GameController::PlayerRespawn(glm::vec2) -> void { Unwritten("GameController::PlayerRespawn"); }
auto GameController::RoomTriggered(int, game::IntVector2) -> bool {
  Unwritten("GameController::RoomTriggered");
}
auto GameController::SessionTime() -> double { Unwritten("GameController::SessionTime"); }
auto GameController::SetBoss(game::BossEntity*) -> void { Unwritten("GameController::SetBoss"); }
auto GameController::ShakeScreenConstant() -> void { Unwritten("GameController::ShakeScreenConstant"); }
auto GameController::ShakeScreenForTime(float) -> void { Unwritten("GameController::ShakeScreenForTime"); }
auto GameController::ShakeScreenForTimeUnscale(float) -> void {
  Unwritten("GameController::ShakeScreenForTimeUnscale");
}
auto GameController::ShowBloodStain(game::EnemyEntity&) -> void {
  Unwritten("GameController::ShowBloodStain");
}
auto GameController::ShowFloatText(std::string const&, game::FloatTextStyle, glm::vec2, std::string const&,
                                   engine::Sprite const*) -> void {
  Unwritten("GameController::ShowFloatText");
}
auto GameController::ShowHitEffect(game::HitFeedback const&) -> void {
  Unwritten("GameController::ShowHitEffect");
}
auto GameController::ShowHitText(glm::vec2, game::HitEffectActionType, int) -> void {
  Unwritten("GameController::ShowHitText");
}
auto GameController::ShowObjectDirection(engine::SceneObject&, game::PlayerDirection&, bool, bool) -> void {
  Unwritten("GameController::ShowObjectDirection");
}
auto GameController::ShowPickItem(glm::vec2, game::ItemData const&) -> void {
  Unwritten("GameController::ShowPickItem");
}
auto GameController::StopShake() -> void { Unwritten("GameController::StopShake"); }
auto GameController::TestSaveAndLoadGame() -> void { Unwritten("GameController::TestSaveAndLoadGame"); }
auto GameController::TimeSlow(game::TimeSlowType, float, float, game::TimeSlowMode, std::function<void()>,
                              bool) -> std::shared_ptr<TimeSlowTask> {
  Unwritten("GameController::TimeSlow");
}
auto GameController::TransportPlayerToPositionToFixBug(glm::vec2) -> void {
  Unwritten("GameController::TransportPlayerToPositionToFixBug");
}
auto GameController::TryPauseGame(bool, bool) -> void { Unwritten("GameController::TryPauseGame"); }
auto GameController::TryResumeGame() -> void { Unwritten("GameController::TryResumeGame"); }
auto GameController::UpdateSkillButtons() -> void { Unwritten("GameController::UpdateSkillButtons"); }
auto GameController::isBossLevel() -> bool { Unwritten("GameController::isBossLevel"); }
auto GameController::isGuidance() -> bool { Unwritten("GameController::isGuidance"); }
auto GameController::isNormalLevel() -> bool { Unwritten("GameController::isNormalLevel"); }
auto GameController::OnQuit(game::GameQuitType) -> void { Unwritten("GameController::OnQuit"); }
auto GameController::StartNewGameFromCharSelect() -> void {
  Unwritten("GameController::StartNewGameFromCharSelect");
}
auto GameController::TransportToPortal(int) -> void { Unwritten("GameController::TransportToPortal"); }

auto GameController::OnAppSuspend() -> void { Unwritten("GameController::OnAppSuspend"); }

auto GameController::GetRandomPointNearPlayerInView(int) -> IntVector2 {
  Unwritten("GameController::GetRandomPointNearPlayerInView");
}
}  // namespace game
