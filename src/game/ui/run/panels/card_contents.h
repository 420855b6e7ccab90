#pragma once

#include "game/foundation/types/power_up_types.h"
#include "game/ui/run/panels/cards.h"

namespace game {

class PlayerEntity;
class SkillState;
struct GamePropertyItem;
struct ItemData;
struct PowerUpStatus;
struct SkillDataNew;
struct WeightPowerUp;

// How the things of a run read on a card.
namespace CardContents {

// Green and red numbers tell how a weapon differs from `compare`. The hero, who may be null, gives skills
// their damage.
CardContent OfItem(const ItemData& item, const ItemData* compare, PlayerEntity* player);
// One card for each line that can be rerolled: the skill, the element, then the passives.
std::vector<CardContent> OfWeaponLines(const ItemData& weapon, PlayerEntity* player);
CardContent OfOffer(const WeightPowerUp& offer);
CardContent OfOwned(const PowerUpStatus& status, PlayerEntity* player);
CardContent OfTheme(EffectTheme theme);
CardContent OfAward(const GamePropertyItem& award);
// Stands where a list is still empty, saying why, instead of a blank card.
CardContent Nothing(const MLString& title, const MLString& hint);

// What a skill does as it stands: an upgraded copy reads as the whole upgraded skill, in the words of its
// latest upgrade, with each earlier upgrade's addition after it; any other skill reads as its own text.
std::string SkillDesc(const SkillDataNew& skill, int attack, int level);

// A coin and a number, which is red when the local player has less.
std::string GoldPrice(int price);

}  // namespace CardContents

}  // namespace game
