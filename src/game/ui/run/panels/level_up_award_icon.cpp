#include "game/ui/run/panels/level_up_award_icon.h"

#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphics/image.h"
#include "game/data/records/rune_data.h"
#include "game/flow/progression/game_property_item.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/ui/run/panels/card_contents.h"
#include "game/ui/run/panels/cards.h"

namespace game {

ENGINE_DESCRIBE(LevelUpAwardIcon) {
  type.Base<Component>();
  ENGINE_FIELDS(card, sign);
}

void LevelUpAwardIcon::Init(const GamePropertyItem& item) {
  CardContent content = CardContents::OfAward(item);
  const std::shared_ptr<RuneData> rune = item.IsRune();
  const auto icon = [](const std::string& name) { return ResourceManager::GetSprite(ResType::Icon, name); };
  if (rune) content.icon = icon(rune->GetIconBgSpriteName());
  if (item.IsCharacter() || item.IsCharacterShard())
    content.icon = GameFunctions::GetCharacterFaceSprite(item.intValue);
  Deref(card.Get()).Show(content);
  if (!sign) return;
  const Sprite* picture = rune ? icon(rune->GetIconUpSpriteName()) : nullptr;
  sign->sprite = picture;
  sign->SetEnabled(picture != nullptr);
}

}  // namespace game
