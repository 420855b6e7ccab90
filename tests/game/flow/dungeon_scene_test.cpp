// The dungeon scene and the boss arenas are data; these tests read them as the level start and the generator
// will, without playing a level.
#include <deque>
#include <set>

#include "engine/assets/assets.h"
#include "engine/camera/follow_camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/tile_map.h"
#include "engine/scene/template.h"
#include "game/data/data_manager.h"
#include "game/flow/game_controller.h"
#include "game/foundation/managers.h"
#include "game/level/generation/pipeline/boss_map.h"
#include "game/level/objects/areas/trigger_collider.h"
#include "game/level/objects/map/level_map.h"
#include "game/level/objects/map/palette_tiles_setting.h"
#include "game/level/objects/map/premade_map.h"
#include "game/ui/panels/ui_controller.h"
#include "game/world/manager/objects_manager.h"
#include "support/engine_test.h"

namespace game {
namespace {

using DungeonScene = EngineTest;

// A copy of the template under an inactive holder: nothing of it wakes, as in a scene that is being loaded.
SceneObject& Unwoken(std::string_view address) {
  SceneObject& holder = SceneObject::Create("Holder");
  holder.SetActive(false);
  const auto* made = Assets::Load<Template>(std::string(address));
  if (!made) throw std::runtime_error(fmt::format("no template {}", address));
  return Instantiate(*made, {.parent = &holder.GetTransform()});
}

template <class T>
int Count(const SceneObject& root) {
  return static_cast<int>(root.GetComponentsInChildren<T>(/*includeInactive=*/true).size());
}

TEST_F(DungeonScene, HoldsOneOfEachControllerAndWiresTheRunControllersReferences) {
  const SceneObject& scene = Unwoken("Scenes/main.scene");
  EXPECT_EQ(Count<GameController>(scene), 1);
  EXPECT_EQ(Count<Managers>(scene), 1);
  EXPECT_EQ(Count<ObjectsManager>(scene), 1);
  EXPECT_EQ(Count<UIController>(scene), 1);

  const auto& controller = Deref(scene.GetComponentInChildren<GameController>(true));
  ASSERT_TRUE(controller.mainFollowCamera);
  EXPECT_TRUE(controller.path);
  EXPECT_TRUE(controller.lightFollow);
  EXPECT_TRUE(controller.skillMask);
  EXPECT_EQ(controller.mainFollowCamera->target.Get(), controller.cameraTarget.Get());
  EXPECT_GE(controller.mainFollowCamera->shakePresets.size(), 3u);
  EXPECT_GE(controller.mainFollowCamera->constantShakePresets.size(), 1u);

  const auto& managers = Deref(scene.GetComponentInChildren<Managers>(true));
  EXPECT_TRUE(managers.map);
  EXPECT_TRUE(managers.levelGenNew);
}

// Cells of the arena's wall layer, as the generator reads them: a cell with no wall tile is floor.
struct Arena {
  const TileMap& walls;

  Vec2i CellOf(const Transform& point) const { return walls.WorldToCell(point.Position()); }
  bool IsFloor(Vec2i cell) const {
    const Vec2i min = walls.Origin(), max = walls.Origin() + walls.Size();
    return cell.x > min.x && cell.y > min.y && cell.x < max.x && cell.y < max.y && !walls.HasTile(cell);
  }
  bool Reaches(Vec2i from, Vec2i to) const {
    std::set<std::pair<int, int>> seen{{from.x, from.y}};
    std::deque<Vec2i> open{from};
    while (!open.empty()) {
      const Vec2i cell = open.front();
      open.pop_front();
      if (cell == to) return true;
      for (const Vec2i& step : {Vec2i(1, 0), Vec2i(-1, 0), Vec2i(0, 1), Vec2i(0, -1)}) {
        const Vec2i next = cell + step;
        if (IsFloor(next) && seen.insert({next.x, next.y}).second) open.push_back(next);
      }
    }
    return false;
  }
};

TEST_F(DungeonScene, EveryBossArenaLeadsFromItsStartThroughTheGateToTheBoss) {
  for (const int chapter : {1, 2, 3, 4}) {
    SCOPED_TRACE(chapter);
    const SceneObject& root = Unwoken(fmt::format("MapPrefab/BossArena{}.prefab", chapter));
    const auto* boss = root.GetComponent<BossMap>();
    ASSERT_TRUE(boss);
    ASSERT_TRUE(root.GetComponentInChildren<LevelMap>(true));
    auto& walls =
        Deref(Deref(root.GetTransform().Find("LevelMap/OutWall1")).Object().GetComponent<TileMap>());
    walls.PaintRows();
    const Arena arena{walls};

    ASSERT_EQ(boss->doorEnterPoints.size(), 2u);
    const Vec2i gateWest = arena.CellOf(*boss->doorEnterPoints[0]);
    const Vec2i gateEast = arena.CellOf(*boss->doorEnterPoints[1]);
    EXPECT_EQ(gateWest.y, gateEast.y) << "a boss gate is horizontal";
    for (int x = gateWest.x; x <= gateEast.x; ++x) EXPECT_TRUE(arena.IsFloor({x, gateWest.y})) << x;

    ASSERT_TRUE(boss->startPoint && boss->bossPoint && boss->treasurePoint);
    ASSERT_FALSE(boss->walkingPath.empty());
    ASSERT_TRUE(boss->triggerBeforeEnter && boss->triggerAfterEnter && boss->summonBounds);
    const Vec2i start = arena.CellOf(*boss->startPoint);
    for (const Transform* point : {boss->startPoint.Get(), boss->bossPoint.Get(), boss->treasurePoint.Get(),
                                   boss->walkingPath.back().Get()}) {
      EXPECT_TRUE(arena.IsFloor(arena.CellOf(*point))) << point->Object().name;
      EXPECT_TRUE(arena.Reaches(start, arena.CellOf(*point))) << point->Object().name;
    }
    // The walk ends past the gate, so that the gate can shut behind the hero.
    EXPECT_GT(arena.CellOf(*boss->walkingPath.back()).y, gateWest.y);
    // Every hall but the saint's has a way out, which opens where the level leads on.
    EXPECT_EQ(static_cast<bool>(boss->exitPoint), chapter != 4);
    if (const Transform* exit = boss->exitPoint.Get()) {
      EXPECT_TRUE(arena.IsFloor(arena.CellOf(*exit))) << exit->Object().name;
      EXPECT_TRUE(arena.Reaches(start, arena.CellOf(*exit))) << exit->Object().name;
    }
  }
}

// Between chapters the pair walks from the entrance to the font, the anvil, the shrine and the way on.
TEST_F(DungeonScene, TheRestHallLeadsFromItsEntranceToEachOfItsKeepersAndOn) {
  const SceneObject& root = Unwoken("MapPrefab/RestRoomMapTest.prefab");
  const auto& room = Deref(root.GetComponent<RestRoomMap>());
  ASSERT_TRUE(room.levelMap && room.enterPoint && room.exitPoint);
  ASSERT_TRUE(room.healNPC && room.enhanceNPC && room.talentNPC);
  auto& walls = Deref(Deref(root.GetTransform().Find("LevelMap/OutWall1")).Object().GetComponent<TileMap>());
  walls.PaintRows();
  const Arena arena{walls};
  const Vec2i start = arena.CellOf(*room.enterPoint);
  for (const Transform* point :
       {room.exitPoint.Get(), room.healPoint.Get(), room.enhancePoint.Get(), room.talentPoint.Get()}) {
    ASSERT_TRUE(point);
    EXPECT_TRUE(arena.IsFloor(arena.CellOf(*point))) << point->Object().name;
    EXPECT_TRUE(arena.Reaches(start, arena.CellOf(*point))) << point->Object().name;
  }
}

// Every level start binds the mini map's palette; without it the loading stops before the level is built.
TEST_F(DungeonScene, TheMiniMapPaletteHasATileForEachKindOfCellTheMiniMapShows) {
  const PaletteTilesSetting& palette = Deref(DataManager::Instance().GetMinimapPaletteSetting());
  for (const TileType type :
       {TileType::Floor, TileType::Shop, TileType::Exit, TileType::DoorHori, TileType::DoorVerti,
        TileType::DoorHoriLock, TileType::DoorVertiLock, TileType::WallT, TileType::WallTL,
        TileType::WallTLIn, TileType::WallLR, TileType::WallL3, TileType::Wall4}) {
    EXPECT_NE(palette.GetRandomTileId(type), nullptr) << EnumText(type);
  }
}

}  // namespace
}  // namespace game
