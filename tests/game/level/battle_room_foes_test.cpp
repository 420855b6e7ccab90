// Battle rooms fought to their end over many seeds. The foes of a room are the ones its waves bring: none of
// them outlives the room. A foe of the corridors is no foe of the room: one that stood outside as the room
// closed waits outside its walls, one that stood inside stays within them, and neither holds the room shut.
// And the fights at a room's threshold as its walls rise.
#include "game/data/data_manager.h"
#include "game/flow/game_controller.h"
#include "game/foundation/helpers/geometry.h"
#include "game/foundation/map/map_data.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/generation/pipeline/level_records.h"
#include "game/level/level_play.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

using BattleRoomFoes = LevelPlay;

constexpr float kFoeLives = 3;  // seconds a wave's foe fights before it falls

bool Lives(const EnemyEntity& enemy) { return !enemy.IsTrash() && !enemy.IsDead(); }

std::vector<EnemyEntity*> LivingEnemies() {
  std::vector<EnemyEntity*> enemies;
  for (RenderEntity* entity : ObjectsManager::Instance()->GetRegisteredObjects()) {
    auto* enemy = dynamic_cast<EnemyEntity*>(entity);
    if (enemy && Lives(*enemy)) enemies.push_back(enemy);
  }
  return enemies;
}

struct Tally {
  int rooms = 0;
  int keptOut = 0;  // foes of the corridors that waited outside a room's walls
  int keptIn = 0;   // foes of the corridors that stood inside as the room closed
};

// Walks the hero into each battle room of the level in turn and beats its waves, as a strong hero would:
// every foe a wave brings falls a few seconds after it came, so that it splits or calls others in as it dies.
void FightEveryRoom(const LevelGeneratorNew& gen, Tally& tally) {
  GameController& game = *GameController::Instance();
  const MapData& map = *gen.map;
  PlayerEntity& hero = Deref(GameController::MyFirstPlayer());
  for (const std::shared_ptr<TriggerRoom>& room : std::vector(gen.triggerRooms)) {
    if (room->wave != 0 || room->listPoints.empty()) continue;
    SCOPED_TRACE(fmt::format("room at {},{}", room->min.x, room->min.y));
    hero.SetPosition(map.PointToCenterPosition(room->listPoints[room->listPoints.size() / 2]));
    ASSERT_TRUE(LevelPlay::StepUntil([&] { return game.currentTriggeredRoom == room; }, 5));
    std::map<EnemyEntity*, float> fought;
    const bool beaten = LevelPlay::StepUntil(
        [&] {
          if (room->wave > room->waveMax || room->wave < 0) return true;
          for (const Ref<EnemyEntity>& enemy : std::vector(room->currentEnemies)) {
            if (!enemy || !Lives(*enemy) || (fought[enemy.Get()] += Clock::DeltaTime()) < kFoeLives) continue;
            int damage = 999999;
            enemy->TakeDamage(damage, DamageInfo{});
          }
          return false;
        },
        180);
    ASSERT_TRUE(beaten) << "the room was never beaten";
    tally.rooms += 1;
    // The walls sink now: who is left, and where.
    for (EnemyEntity* enemy : LivingEnemies()) {
      const IntVector2 cell = map.PositionToPoint(enemy->Position2D());
      const std::string at = fmt::format("{} at {},{}", enemy->Name(), cell.x, cell.y);
      EXPECT_FALSE(enemy->HaveDynamicFlag(ObjectDynamicFlag::TriggerEnemy))
          << at << " of the room outlives it";
      const bool withinWalls =
          room->points.contains(cell) || CommonFunctions::IsPointInConvex(enemy->Position2D(), room->convex);
      if (enemy->HaveDynamicFlag(ObjectDynamicFlag::OutsideTriggerRoom)) {
        tally.keptOut += 1;
        EXPECT_FALSE(room->points.contains(cell)) << at << " came in from the corridor";
      } else if (enemy->HaveDynamicFlag(ObjectDynamicFlag::InsideTriggerRoom)) {
        tally.keptIn += 1;
        EXPECT_TRUE(withinWalls) << at << " stood in the room as it closed and got out";
      }
    }
    ASSERT_TRUE(LevelPlay::StepUntil([&] { return room->wave < 0 && !game.currentTriggeredRoom; }, 5));
  }
}

// The first two levels, where a new player meets the battle rooms. DUSKMERE_SEEDS=FIRST-LAST plays others.
TEST_F(BattleRoomFoes, NoFoeOfARoomOutlivesItAndTheCorridorsFoesWaitWhereTheyStood) {
  int first = 1, last = 30;
  if (const char* seeds = std::getenv("DUSKMERE_SEEDS")) std::sscanf(seeds, "%d-%d", &first, &last);
  const std::vector<int> levels = NormalLevels();
  ASSERT_GE(levels.size(), 2u);
  Tally tally;
  for (int seed = first; seed <= last; ++seed) {
    for (const int level : {levels[0], levels[1]}) {
      SCOPED_TRACE(fmt::format("level {} seed {}", level, seed));
      const LevelGeneratorNew* gen = Generate(level, seed);
      ASSERT_TRUE(gen);
      ASSERT_TRUE(StepUntil([] { return GameController::Instance()->IsGameReadyForSave; }));
      for (PlayerEntity* hero : GameController::MyPlayers())
        hero->AddDynamicFlag(ObjectDynamicFlag::Invincible);
      FightEveryRoom(*gen, tally);
    }
  }
  std::printf("%d battle rooms beaten; foes of the corridors left: %d outside, %d inside\n", tally.rooms,
              tally.keptOut, tally.keptIn);
  EXPECT_GE(tally.rooms, last - first + 1);
  EXPECT_GT(tally.keptOut, 0) << "no room closed with a foe of the corridors outside it";
}

// A cell of the room with a wall cell beside it that is floor until the walls rise, and the corridor's floor
// beyond that: where a fight at the room's threshold happens.
struct Threshold {
  IntVector2 edge, ring, beyond;
};

std::optional<Threshold> ThresholdOf(const MapData& map, const TriggerRoom& room) {
  const CellLookup walls(room.wallPoints.begin(), room.wallPoints.end());
  for (const IntVector2 cell : room.listPoints) {
    for (const IntVector2 step : CommonFunctions::Near4PointAdd) {
      if (walls.contains(cell + step) && !map.IsUnValidOrWall(cell + step) &&
          !map.IsUnValidOrWall(cell + step * 2) && !room.points.contains(cell + step * 2))
        return Threshold{cell, cell + step, cell + step * 2};
    }
  }
  return std::nullopt;
}

// Runs `fight` in every battle room of the first two levels on two seeds that has a threshold, with the
// room's walls risen and its first wave held back, and no other foe on the level; then breaks the room.
template <class Fight>
int FightAtEveryThreshold(LevelPlay& play, Fight fight) {
  int rooms = 0;
  for (const int seed : {1, 2}) {
    for (const int levelId : {LevelPlay::NormalLevels()[0], LevelPlay::NormalLevels()[1]}) {
      SCOPED_TRACE(fmt::format("level {} seed {}", levelId, seed));
      const LevelGeneratorNew* gen = play.Generate(levelId, seed);
      EXPECT_TRUE(gen);
      if (!gen || !LevelPlay::StepUntil([] { return GameController::Instance()->IsGameReadyForSave; }))
        return rooms;
      GameController& game = *GameController::Instance();
      PlayerEntity& hero = Deref(GameController::MyFirstPlayer());
      hero.AddDynamicFlag(ObjectDynamicFlag::Invincible);
      for (EnemyEntity* enemy : LivingEnemies()) enemy->DestroyThis(/*immediately=*/true);
      for (const std::shared_ptr<TriggerRoom>& room : std::vector(gen->triggerRooms)) {
        const std::optional<Threshold> threshold = ThresholdOf(*gen->map, *room);
        if (room->wave != 0 || !threshold) continue;
        SCOPED_TRACE(fmt::format("the threshold at {},{}", threshold->ring.x, threshold->ring.y));
        fight(const_cast<LevelGeneratorNew&>(*gen), room, *threshold);
        ++rooms;
        room->waiting = -1;
        game.BreakTriggerRoom();
        if (!LevelPlay::StepUntil([&] { return !game.currentTriggeredRoom; }, 30)) return rooms;
      }
    }
  }
  return rooms;
}

bool WallsRise(TriggerRoom& room) {
  if (!LevelPlay::StepUntil([&] { return room.waiting < 100; }, 30)) return false;
  room.waiting = 1e6f;
  return true;
}

// A hero that the walls rise under, on the threshold, is put into the room, and not left in the wall.
TEST_F(BattleRoomFoes, AHeroTheWallsRiseUnderIsPutIntoTheRoom) {
  ExpectError("Resolve UnstuckingPos to TriggerRoom");
  const int rooms = FightAtEveryThreshold(
      *this,
      [](LevelGeneratorNew& gen, const std::shared_ptr<TriggerRoom>& room, const Threshold& threshold) {
        PlayerEntity& hero = Deref(GameController::MyFirstPlayer());
        hero.SetPosition(gen.map->PointToCenterPosition(threshold.ring));
        Step(5);
        ASSERT_TRUE(GameController::Instance()->RoomTriggered(room, threshold.ring));
        ASSERT_TRUE(WallsRise(*room));
        Step(30);
        const IntVector2 at = gen.map->PositionToPoint(hero.Position2D());
        EXPECT_TRUE(room->points.contains(at)) << "the hero stands at " << at.ToString();
      });
  EXPECT_GT(rooms, 2);
}

// A foe of the corridors that stands where a wall rises is put back into the corridor, not into the room.
TEST_F(BattleRoomFoes, AFoeOfTheCorridorsTheWallsRiseUnderStaysOutOfTheRoom) {
  const int rooms = FightAtEveryThreshold(
      *this,
      [](LevelGeneratorNew& gen, const std::shared_ptr<TriggerRoom>& room, const Threshold& threshold) {
        PlayerEntity& hero = Deref(GameController::MyFirstPlayer());
        hero.SetPosition(gen.map->PointToCenterPosition(threshold.edge));
        const Ref<EnemyEntity> foe(GetEntity<EnemyEntity>(gen.GenOneEnemy(
            ToVec3(gen.map->PointToCenterPosition(threshold.ring)),
            *DataManager::Instance().GetMonsterPrefab(gen.enemiesSelectPool[0]),
            DataManager::Instance().GetMonsterData(gen.enemiesSelectPool[0]), /*level=*/0, /*isGhost=*/false,
            /*isTrigger=*/false, /*isElite=*/false, /*showGenningFX=*/false, /*dontTryDeactive=*/true,
            /*setDropItemGroup=*/false, nullptr)));
        ASSERT_TRUE(foe);
        ASSERT_TRUE(GameController::Instance()->RoomTriggered(room, threshold.edge));
        ASSERT_TRUE(WallsRise(*room));
        Step(30);
        const IntVector2 at = gen.map->PositionToPoint(foe->Position2D());
        EXPECT_FALSE(room->points.contains(at)) << "the foe stands in the room at " << at.ToString();
        foe->DestroyThis(/*immediately=*/true);
      });
  EXPECT_GT(rooms, 2);
}

// A foe of the corridors just outside the risen walls strikes no blow across them at a hero on the room's
// edge, whatever its kind.
TEST_F(BattleRoomFoes, AFoeOutsideTheRisenWallsStrikesNoBlowAcrossThem) {
  const int rooms = FightAtEveryThreshold(
      *this,
      [](LevelGeneratorNew& gen, const std::shared_ptr<TriggerRoom>& room, const Threshold& threshold) {
        GameController& game = *GameController::Instance();
        PlayerEntity& hero = Deref(GameController::MyFirstPlayer());
        const Vec2 edge = gen.map->PointToCenterPosition(threshold.edge);
        hero.SetPosition(edge);
        ASSERT_TRUE(LevelPlay::StepUntil([&] { return game.currentTriggeredRoom == room; }, 5));
        ASSERT_TRUE(WallsRise(*room));
        hero.SetPosition(edge);
        std::vector<Ref<EnemyEntity>> foes;
        for (const WeightMonster& kind : gen.enemiesSelectPool) {
          foes.emplace_back(GetEntity<EnemyEntity>(gen.GenOneEnemy(
              ToVec3(gen.map->PointToCenterPosition(threshold.beyond)),
              *DataManager::Instance().GetMonsterPrefab(kind), DataManager::Instance().GetMonsterData(kind),
              /*level=*/0, /*isGhost=*/false, /*isTrigger=*/false, /*isElite=*/false, /*showGenningFX=*/false,
              /*dontTryDeactive=*/true, /*setDropItemGroup=*/false, nullptr)));
        }
        Step(10);
        hero.RemoveDynamicFlag(ObjectDynamicFlag::Invincible);
        const int health = hero.Hp();
        Step(300);
        EXPECT_EQ(hero.Hp(), health);
        hero.AddDynamicFlag(ObjectDynamicFlag::Invincible);
        for (const Ref<EnemyEntity>& foe : foes) {
          if (foe) foe->DestroyThis(/*immediately=*/true);
        }
      });
  EXPECT_GT(rooms, 2);
}

}  // namespace
}  // namespace game
