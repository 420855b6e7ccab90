// A secret passage is drawn on the mini-map once it has opened and been walked, as any other floor is.
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scenes.h"
#include "game/flow/game_controller.h"
#include "game/foundation/map/map_data.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/level_play.h"
#include "game/level/objects/map/hidden_path.h"
#include "game/player/player_entity.h"
#include "game/world/battle/destroyable_entity.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

// Generates a level and checks the cells of a hidden room's passage against the mini-map's data
// before and after the passage opens. The checks on the closed passage, its covers included, must
// come before the wall is destroyed. The hero is then put on each passage cell in turn, and every
// one has to count as drawn.
constexpr int kLevel = 103;
constexpr int kSeed = 2;  // a level with a hidden room

using HiddenPassageMap = LevelPlay;

TEST_F(HiddenPassageMap, APassageBehindABrokenWallIsDrawnOnceWalked) {
  const LevelGeneratorNew* gen = Generate(kLevel, kSeed);
  ASSERT_TRUE(gen);
  ASSERT_TRUE(StepUntil([] { return GameController::Instance()->IsGameReadyForSave; }));
  ASSERT_FALSE(gen->hiddenRooms.empty());
  const ExtraRoomData& room = *gen->hiddenRooms.front();
  ASSERT_FALSE(room.linkPoints.empty());
  MapData& map = *gen->map;
  // Needs both the type and the tile: a cell marked Floor with a null tile counts as not drawn.
  const auto drawnAsFloor = [&](IntVector2 cell) {
    return map.miniPreTileType[cell] == TileType::Floor && map.GetMiniRealTile(cell) != nullptr;
  };
  // The middle cell stands for the passage: of 5 cells, index 2. The check for emptiness above
  // keeps the index valid.
  const IntVector2 inside = room.linkPoints[room.linkPoints.size() / 2];
  EXPECT_FALSE(drawnAsFloor(inside)) << "the secret shows before the wall is broken";
  const auto paths = Scenes::FindComponents<HiddenPath>();
  ASSERT_FALSE(paths.empty());
  for (const HiddenPath* path : paths) {
    for (const SceneObject* cover : {path->sightBlockFade.Get(), path->sightBlockNotFade.Get()}) {
      // Either cover may be null on a path, and is then skipped.
      if (!cover) continue;
      EXPECT_TRUE(cover->ActiveSelf()) << "a closed passage lies uncovered";
      const PropertyBlock& block = Deref(cover->GetComponent<MeshRenderer>()).properties;
      EXPECT_EQ(block.GetColor("_Color"), Color::Black()) << "the secret shows through its cover";
    }
  }

  auto* wall = ObjectsManager::Instance()->GetActiveObject<DestroyableEntity>(room.breakableWallId);
  ASSERT_TRUE(wall);
  wall->DestroyThis(/*immediately=*/true);
  PlayerEntity& hero = Deref(GameController::MyFirstPlayer());
  for (const IntVector2 cell : room.linkPoints) {
    hero.SetPosition(ToVec3(map.PointToCenterPosition(cell)));
    // Frames must run between moves, or updates would see the hero on the last cell only.
    StepSeconds(0.2f);
  }
  StepSeconds(0.5f);
  EXPECT_EQ(std::ranges::count_if(room.linkPoints, drawnAsFloor), std::ssize(room.linkPoints))
      << "cells of the walked passage are missing from the map";
}

}  // namespace
}  // namespace game
