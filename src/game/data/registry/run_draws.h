// What the run's generators remember between draws: the pair and its weapon types, the chances of an element,
// the offer pools and what unique rune draws may still give. Only the sources that draw include this header,
// so a change to it rebuilds them alone.
#pragma once

#include <map>
#include <optional>
#include <set>

#include "game/data/data_manager.h"

namespace game {

struct DataManager::RunDraws {
  std::vector<const CharacterData*> mainCharacters;
  std::optional<std::set<WeaponType>> mainCharWeaponTypes;
  std::set<WeaponType> otherCharWeaponTypes;
  std::vector<WeaponType> otherCharWeaponTypesList;
  std::vector<WeightInt> limitWeaponTypes;
  float weaponHaveMagicRate = 0;  // The sum of the elements' chances.
  OrderedMap<DamageType, float> weaponMagicRateByType;
  PowerUpList powerUpsPool;
  PowerUpList powerUpsPoolShare;
  std::map<ScenePassId, int> scenePassInt;

  // What unique rune draws may still give. The pools only ever shrink.
  struct UniqueRunes {
    Offer powerUpsPoolForRuneUnique;
    std::vector<WeightRune> runesPoolUnique;
    std::set<std::pair<int, RuneType>> playerGainedRunes;
    std::map<int, int> playerGainedRunesTypeCount;
  };
  std::optional<UniqueRunes> uniqueRunes;
};

}  // namespace game
