#pragma once

#include "game/prelude.h"

namespace game {

class InfoCard;
struct GamePropertyItem;

// One award on a card of its own, as a mail's attachments show: the currency's icon, the rune's stone with
// its sign, or the hero's face, with the award's name and amount.
class LevelUpAwardIcon final : public Component {
  ENGINE_CLASS(LevelUpAwardIcon)

  void Init(const GamePropertyItem& item);

  Ref<InfoCard> card;
};

}  // namespace game
