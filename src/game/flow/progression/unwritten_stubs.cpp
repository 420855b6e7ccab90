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

}  // namespace game
