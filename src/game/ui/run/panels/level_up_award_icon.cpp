/*
 * Builds a card's content from an award and shows it on the component's one card.
 */
#include "game/ui/run/panels/level_up_award_icon.h"

#include "engine/reflect/type.h"
#include "game/data/records/game_property_item.h"
#include "game/foundation/game_functions.h"
#include "game/ui/run/panels/card_contents.h"
#include "game/ui/run/panels/cards.h"

namespace game {

ENGINE_DESCRIBE(LevelUpAwardIcon) {
  type.Base<Component>();
  ENGINE_FIELDS(card);
}

void LevelUpAwardIcon::Init(const GamePropertyItem& item) {
  CardContent content = CardContents::OfAward(item);
  // A character and its shards both show the face, looked up by intValue, in place of the usual
  // icon.
  if (item.IsCharacter() || item.IsCharacterShard())
    content.icon = GameFunctions::GetCharacterFaceSprite(item.intValue);
  Deref(card.Get()).Show(content);
}

}  // namespace game
