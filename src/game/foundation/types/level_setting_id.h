#pragma once

#include "engine/reflect/described.h"

namespace game {

// Names one generation parameter of a level, as a chapter's level settings give it; the generator's stage
// that reads one is found by its name.
ENGINE_ENUM(LevelSettingID, None = 0, MapFrame, MapFrameSize, MapFrameRangeX, MapFrameRangeY, MapCellSize,
            MapBranch, MapBranchLen, MapExpandRoom, MapExpandRoomSplitMult, MapExpandRoomArea,
            MapExpandRoomWide, MapExpandRoomFill, MapTriggerRoom, MapBasicSize, MapHiddenRoom = 101,
            MapHiddenRoomPathSize, MapHiddenRoomPathBaseSize, MapTrapRoom, MapTrapRoomPathSize, MapKeyRoom,
            MapShop, MapTreasureRoom, MapItemRoom, MapHiddenRoomPathBaseWidth = 111, Enemy = 201, Elite,
            Treasure, Trap, WallTrap, EnemyHpMult, EnemyAtkMult, EnemyCellRadius, EnemyCellSpacing, ExitElite,
            TriggerRoomWave, TriggerRoomEnemies, TriggerRoomStrength, TriggerRoomEnemyTypes, TriggerRoomElite,
            EliteStrength, EliteSpecialPower, GroupEnemiesCountPerTile, GroupEnemiesAvgStrength,
            GroupEnemiesCoreTypes, GroupEnemiesCountLimit, Destroyable = 301, DecorateWall, DecorateLight,
            DecorateFloorObj, DecorateHighObj, DecorateBlockObj, WallLight, WallStatue,
            RandomClampSkill = 401, RandomClampWeapon, RandomClampArmor, Other = 1001);

}  // namespace game
