// How a run shares out its core items, runes and shop advertisements over its levels.
#pragma once

#include "game/data/settings/game_const.h"

namespace game {

struct LevelPresetData;

namespace LevelItemNumbers {

using PresetList = std::vector<std::shared_ptr<LevelPresetData>>;

// Gives each ordinary level its share of `total` items of the setting's usage: nothing before `StartLevel`,
// then shares that grow from `LerpStart` to `LerpEnd`, each varied at random. The shares add up to `total`;
// when no level takes a share, every level gets 0.
void SpreadOverLevels(const PresetList& normalLevels, const GameConst::CoreDropSettings& setting, int total);

// The positions among `normalCount` ordinary levels whose shop offers an advertisement: one in each of up to
// three equal stretches. None without ordinary levels.
std::vector<int> ShopAdPositions(int normalCount);

}  // namespace LevelItemNumbers

}  // namespace game
