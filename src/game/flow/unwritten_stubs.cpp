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

auto Game::Account() -> AccountManager& { Unwritten("Game::Account"); }
auto Game::Configure() -> const GameSetting& { Unwritten("Game::Configure"); }
auto Game::Const() -> const GameConst& { Unwritten("Game::Const"); }
auto Game::Data() -> DataManager& { Unwritten("Game::Data"); }
auto Game::GoToScene(game::GameScene, bool, bool) -> void { Unwritten("Game::GoToScene"); }
auto Game::Host() -> GameHostComponent& { Unwritten("Game::Host"); }
auto Game::Input() -> InputController& { Unwritten("Game::Input"); }
auto Game::ML() -> MultiLanguage& { Unwritten("Game::ML"); }
auto Game::Platform() -> IPlatformAPI& { Unwritten("Game::Platform"); }
auto Game::PlayGuidance() -> void { Unwritten("Game::PlayGuidance"); }
auto Game::PlayNewGame(std::vector<int, std::allocator<int>> const&, int, game::GameMode) -> void {
  Unwritten("Game::PlayNewGame");
}
auto Game::PlaySavedGame() -> void { Unwritten("Game::PlaySavedGame"); }
auto Game::Quit(game::AppQuitType) -> void { Unwritten("Game::Quit"); }
auto Game::QuitWithConfirm(game::AppQuitType, game::MLString) -> void { Unwritten("Game::QuitWithConfirm"); }
auto Game::Session() -> GameSession& { Unwritten("Game::Session"); }
auto Game::Statistics() -> StatisticsManager& { Unwritten("Game::Statistics"); }
auto Game::UI() -> UIIndex* { Unwritten("Game::UI"); }
auto Game::VersionConfigure() -> const VersionSettings* { Unwritten("Game::VersionConfigure"); }
auto GameSession::CanBeResumed(int) const -> bool { Unwritten("GameSession::CanBeResumed"); }
auto GameSession::Chapter() const -> int { Unwritten("GameSession::Chapter"); }
auto GameSession::CheckAnyPlayerHaveTalent(game::EffectSubType) const -> bool {
  Unwritten("GameSession::CheckAnyPlayerHaveTalent");
}
auto GameSession::FindPlayersHighestTalent(game::EffectSubType, game::EffectParameter, float) const -> float {
  Unwritten("GameSession::FindPlayersHighestTalent");
}
auto GameSession::GetLevelPreset(game::LevelMetaSetting const*) const -> LevelPresetData* {
  Unwritten("GameSession::GetLevelPreset");
}
auto GameSession::IsNextSpLock() const -> bool { Unwritten("GameSession::IsNextSpLock"); }
auto GameSession::LevelOrder() const -> int { Unwritten("GameSession::LevelOrder"); }
auto GameSession::Section() const -> int { Unwritten("GameSession::Section"); }
auto GameSession::SetLevel(game::LevelMetaSetting const*, bool) -> bool {
  Unwritten("GameSession::SetLevel");
}
auto GameSession::SetPlayer(int, std::vector<int, std::allocator<int>>, int, std::string) -> void {
  Unwritten("GameSession::SetPlayer");
}
auto GameSession::ShowChapter() const -> int { Unwritten("GameSession::ShowChapter"); }
auto GameSession::ShowSection() const -> int { Unwritten("GameSession::ShowSection"); }
ENGINE_DESCRIBE(GameSession) {}
auto SessionPlayerInfo::GetAllTalentsByMetaType(game::EffectSubType) const -> const PowerUpStatusList& {
  Unwritten("SessionPlayerInfo::GetAllTalentsByMetaType");
}
auto SessionPlayerInfo::GetOneTalentByMetaType(game::EffectSubType) const -> PowerUpStatus* {
  Unwritten("SessionPlayerInfo::GetOneTalentByMetaType");
}

auto Game::Progression() -> GameProgressionSystem& { Unwritten("Game::Progression"); }

auto GameSession::RecordPowerUpChoose(bool, std::span<game::WeightPowerUp const, std::dynamic_extent>,
                                      game::SkillBookChooseType, int) -> void {
  Unwritten("GameSession::RecordPowerUpChoose");
}
auto GameSession::RecordSkillThemeChoose(game::SkillThemesChooseRecord, bool) -> void {
  Unwritten("GameSession::RecordSkillThemeChoose");
}
auto GameSession::Shared() -> const std::shared_ptr<GameSession>& { Unwritten("GameSession::Shared"); }

auto Game::Achievement() -> AchievementManager& { Unwritten("Game::Achievement"); }
auto Game::CheckSessionEstablished() -> void { Unwritten("Game::CheckSessionEstablished"); }
auto Game::GoToSelectCharacterScene() -> void { Unwritten("Game::GoToSelectCharacterScene"); }
auto Game::PlayCurrentSceneBgm() -> void { Unwritten("Game::PlayCurrentSceneBgm"); }
auto GameSession::ChangeCharacter(int, int, int) -> std::shared_ptr<PlayerRoleData> {
  Unwritten("GameSession::ChangeCharacter");
}
auto GameSession::HasNextLevel() const -> bool { Unwritten("GameSession::HasNextLevel"); }
auto GameSession::InitSession(int, int, SpecialLevelType, int, GameMode) -> void {
  Unwritten("GameSession::InitSession");
}
auto GameSession::IsVariantLevel() const -> bool { Unwritten("GameSession::IsVariantLevel"); }
auto GameSession::LevelIdCombineDifficulty() const -> int {
  Unwritten("GameSession::LevelIdCombineDifficulty");
}
auto GameSession::LoadOtherLevelSettings() -> void { Unwritten("GameSession::LoadOtherLevelSettings"); }
auto GameSession::LoadSession() -> void { Unwritten("GameSession::LoadSession"); }
auto GameSession::NextChapter() -> bool { Unwritten("GameSession::NextChapter"); }
auto GameSession::NextLevel(ExtraRoomSpecialType) -> bool { Unwritten("GameSession::NextLevel"); }
auto GameSession::Reset() -> void { Unwritten("GameSession::Reset"); }
auto GameSession::SetAsInstance(std::shared_ptr<GameSession>) -> void {
  Unwritten("GameSession::SetAsInstance");
}
auto GameSession::SetLevel(int, int) -> bool { Unwritten("GameSession::SetLevel"); }
auto GameSession::SetLevelById(int) -> bool { Unwritten("GameSession::SetLevelById"); }
auto GameSession::SetSpeicalLevel(SpecialLevelType) -> void { Unwritten("GameSession::SetSpeicalLevel"); }
auto SessionPlayerInfo::AddPowerUp(const PowerUpData*, int, PowerUpSource, int)
    -> std::shared_ptr<PowerUpStatus> {
  Unwritten("SessionPlayerInfo::AddPowerUp");
}
auto SessionPlayerInfo::RemovePowerUp(const PowerUpData*) -> void {
  Unwritten("SessionPlayerInfo::RemovePowerUp");
}

}  // namespace game
