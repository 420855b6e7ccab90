#include "game/ui/run/hud/nearby_words.h"

#include "engine/reflect/type.h"
#include "engine/text/world_label.h"
#include "game/flow/game_controller.h"
#include "game/player/player_entity.h"

namespace game {

ENGINE_DESCRIBE(NearbyWords) {
  type.Base<Component>();
  ENGINE_FIELDS(text, reach);
}

void NearbyWords::OnFrame() {
  WorldLabel* label = GetComponent<WorldLabel>();
  if (!label) return;
  const PlayerEntity* hero = GameController::MyPlayer();
  const bool near =
      hero && !hero->IsDead() && Distance(hero->Position2D(), Vec2(GetTransform().Position())) <= reach;
  // Read each frame while near, so that a change of language shows at once.
  const std::string& words = near ? text.Value() : std::string();
  // Upright whichever way the thing it speaks for is turned.
  if (near && GetTransform().Rotation() != Quat(1, 0, 0, 0)) GetTransform().SetRotation(Quat(1, 0, 0, 0));
  if (shown == words) return;
  shown = words;
  label->SetText(shown);
}

void NearbyWords::OnDisable() {
  shown.clear();
  if (WorldLabel* label = GetComponent<WorldLabel>()) label->SetText("");
}

}  // namespace game
