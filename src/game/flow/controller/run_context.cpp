/*
 * Gives callers plain pointers to the local hero, its session record and the level's shared
 * objects, without handing over ownership. A result can be null, so callers check it before use.
 */
#include "engine/camera/follow_camera.h"
#include "game/flow/game_controller.h"
#include "game/level/generation/path/map_path_controller.h"
#include "game/level/generation/pipeline/boss_map.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/player/player_entity.h"

namespace game {

PlayerEntity* GameController::Hero() const { return MyPlayer(); }

// The same object as Hero, seen through its base type.
BattleEntity* GameController::HeroEntity() const { return MyPlayer(); }

SessionPlayerInfo* GameController::HeroInfo() const { return MyPlayerInfo(); }

LevelGeneratorNew* GameController::LevelGenerator() const { return levelGen.Get(); }

MapPathController* GameController::Paths() const { return path.Get(); }

BossMap* GameController::BossArena() const { return bossMap.Get(); }

FollowCamera* GameController::MainFollowCamera() const { return mainFollowCamera.Get(); }

}  // namespace game
