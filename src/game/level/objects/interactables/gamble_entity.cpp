/*
 * Sells a random item drop for gold at a price that climbs. TryInteract asks for confirmation, and
 * the dialog's callback runs Interact, which takes the gold, rolls the chance and then raises the
 * price that the next question will quote.
 */
#include "game/level/objects/interactables/gamble_entity.h"

#include "engine/reflect/type.h"
#include "game/data/data_manager.h"
#include "game/data/records/inventory.h"
#include "game/foundation/events/hud_events.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/panel_host.h"
#include "game/foundation/types/ml_string.h"
#include "game/player/player_entity.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "generated/ml_key.h"

namespace game {
namespace {

constexpr int kWinPercent = 30;

}  // namespace

ENGINE_DESCRIBE(Gamble) {
  type.Base<BubbleObject>();
  ENGINE_FIELD(dropPos);
}

ENGINE_DESCRIBE(GambleEntity) { type.Base<BubbleEntity>(); }

std::unique_ptr<RenderEntity> Gamble::CreateEntity() { return std::make_unique<GambleEntity>(); }

bool GambleEntity::TryInteract(PlayerEntity& player) {
  const std::string question = FormatText(MLString(MLKey::game_gamble_confirm).Value(), price);
  // The answer comes later, when the stand or the player may be gone, so the callback holds Refs
  // and tests both.
  PanelHost::Current()->ShowConfirmDialog(question, [stand = Ref(this), hero = Ref(&player)] {
    if (stand && hero) stand->Interact(*hero);
  });
  return true;
}

void GambleEntity::Interact(PlayerEntity& player) {
  if (!player.backpack->TryConsumeGold(price)) {
    OnHudNotice(SimpleMessageMLNotice{MLString(MLKey::game_gamble_failed)});
    return;
  }
  if (Random::Range(0, 100) < kWinPercent) {
    const Gamble& view = Deref(dynamic_cast<Gamble*>(EnsureMounted()));
    GameFunctions::DropRandomItemGroup(view.dropPos->Position(), DataManager::DropIdGamble);
  } else {
    OnHudNotice(SimpleMessageMLNotice{MLString(MLKey::game_gamble_nothingHappen)});
  }
  // Reached on a win or a loss, but not when the gold was short: paid tries cost 5, 10, 20 and so
  // on until Reset.
  price = TruncateToInt(price * 2.0);
}

}  // namespace game
