// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "engine/reflect/type.h"
#include "game/flow/progression/game_progression_system.h"
#include "game/flow/progression/game_property_item.h"

namespace game {

using engine::Unwritten;

ENGINE_DESCRIBE(GameCompositePropertyItem) {}

auto GameProgressionSystem::ShowProgressionAnimation(game::GameProgressionPopup&, bool, std::function<void()>)
    -> void {
  Unwritten("GameProgressionSystem::ShowProgressionAnimation");
}

auto GamePropertyItem::GetDescription() const -> std::string {
  Unwritten("GamePropertyItem::GetDescription");
}

auto GameProgressionSystem::CountSessionExperience() -> void {
  Unwritten("GameProgressionSystem::CountSessionExperience");
}
auto GameProgressionSystem::OnFinishedTriggerRoom() -> void {
  Unwritten("GameProgressionSystem::OnFinishedTriggerRoom");
}
auto GameProgressionSystem::OnPassLevel(int) -> void { Unwritten("GameProgressionSystem::OnPassLevel"); }
auto GameProgressionSystem::OnPlayerKillEnemy(const EnemyEntity&) -> void {
  Unwritten("GameProgressionSystem::OnPlayerKillEnemy");
}
auto GameProgressionSystem::OnPlayerKillEnemy(int) -> void {
  Unwritten("GameProgressionSystem::OnPlayerKillEnemy");
}
auto GameProgressionSystem::OnStartSession() -> void { Unwritten("GameProgressionSystem::OnStartSession"); }
auto GamePropertyItem::AddToPlayer(CurrencyChangeSource) const -> void {
  Unwritten("GamePropertyItem::AddToPlayer");
}

}  // namespace game
