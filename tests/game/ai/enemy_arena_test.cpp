// Real monsters of the game's content in a small hall: a floor, walls round it and one across it, and a
// dummy on the hero's side for them to hunt. The frames run as in a level.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/ai/boss/ai_commander_boss.h"
#include "game/ai/commander/ai_commander.h"
#include "game/ai/core/ai_status_data.h"
#include "game/ai/core/global_enemy_controller.h"
#include "game/data/data_manager.h"
#include "game/flow/game_controller.h"
#include "game/level/generation/map/map_data.h"
#include "game/level/generation/path/map_path_controller.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/roles/views/enemy.h"
#include "game/world/manager/objects_manager.h"
#include "support/allocation_counter.h"
#include "support/engine_test.h"

namespace game {
namespace {

using engine::EngineTest;
using enum AIState;

constexpr IntVector2 kHallCells{30, 12};
constexpr float kTile = 1.28f;
constexpr int kWallColumn = 7;
constexpr int kGapFrom = 8;  // the wall across the hall stops below this row

constexpr int kBilgeRat = 101;  // melee
constexpr int kLockKeeper = 104;
constexpr int kTrainingDummy = 901;

// The level's controller without its loading: the hall is built by hand, and only the level's clock runs.
class HallController final : public GameController {
  void OnCreate() override { SingletonComponent<GameController>::OnCreate(); }
  void OnStart() override {}
  void OnDestroy() override { SingletonComponent<GameController>::OnDestroy(); }
  void OnFrame() override { LevelTime += Clock::DeltaTime(); }
};

class EnemyHall : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto& root = engine::SceneObject::Create("Hall");
    root.AddComponent<ObjectsManager>().Init(kHallCells.x * kTile, kHallCells.y * kTile, kTile, kTile);
    crowd = &root.AddComponent<GlobalEnemyController>();
    level = &root.AddComponent<HallController>();
    map = std::make_shared<MapData>();
    map->size = kHallCells;
    map->tileSize = {kTile, kTile};
    map->tileFlags = map->NewGrid(TileFlag::None);
    for (int x = 0; x < kHallCells.x; ++x) {
      for (int y = 0; y < kHallCells.y; ++y) {
        const bool border = x == 0 || y == 0 || x == kHallCells.x - 1 || y == kHallCells.y - 1;
        if (border || (x == kWallColumn && y < kGapFrom)) map->AddFlag({x, y}, TileFlag::Wall);
      }
    }
    level->map = map;
    level->path = &root.AddComponent<MapPathController>();
    level->path->Init(map);
    level->CurrentPhase = GameController::Phase::Game;
  }

  // As the level generator makes a monster, without the drops and the random turn.
  EnemyEntity& Spawn(int monsterId, IntVector2 cell) {
    const auto prefab = DataManager::Instance().GetMonsterPrefab(monsterId);
    RenderObject* view = ObjectsManager::Instance()->CreateUnmanagedObject(*prefab, At(cell));
    EnemyEntity& enemy = Deref(GetEntity<EnemyEntity>(view));
    enemy.InitMonster(DataManager::Instance().monsters.at(monsterId), 1, 1);
    enemy.LateInitMonster();
    return enemy;
  }

  // A monster that stands still on the hero's side.
  EnemyEntity& Dummy(IntVector2 cell) {
    EnemyEntity& dummy = Spawn(kTrainingDummy, cell);
    dummy.commander = nullptr;
    dummy.SetTeam(Team::Player);
    level->playerTeamRoles.emplace_back(&dummy);
    return dummy;
  }

  Vec3 At(IntVector2 cell) const { return ToVec3(map->PointToCenterPosition(cell)); }
  IntVector2 CellOf(const EnemyEntity& enemy) const { return map->PositionToPoint(enemy.Position2D()); }
  static AiCommander& Ai(EnemyEntity& enemy) { return Deref(enemy.usingAiCommander); }

  GlobalEnemyController* crowd = nullptr;
  GameController* level = nullptr;
  std::shared_ptr<MapData> map;
};

TEST_F(EnemyHall, AMonsterNoticesWalksRoundTheWallAttacksAndLosesItsTarget) {
  EnemyEntity& rat = Spawn(kBilgeRat, {3, 3});
  EnemyEntity& dummy = Dummy({11, 3});
  AiCommander& ai = Ai(rat);
  ASSERT_TRUE(StepUntil([&] { return ai.Target() == &dummy; }, 3)) << "it never noticed";

  bool throughTheGap = false;
  bool attacked = false;
  for (int frame = 0; frame < 60 * 15 && !attacked; ++frame) {
    Step();
    const IntVector2 cell = CellOf(rat);
    ASSERT_TRUE(map->IsFloor(cell)) << "it walked into the wall at " << cell.x << "," << cell.y;
    throughTheGap |= cell.x == kWallColumn;
    attacked = ai.GetStatus() == RealAttack;
  }
  EXPECT_TRUE(throughTheGap);
  ASSERT_TRUE(attacked) << "it ended in " << EnumText(ai.GetStatus());
  EXPECT_LE(Distance(rat.Position2D(), dummy.Position2D()), ai.GetAttackRange() + dummy.Size() + rat.Size());

  // The hero is gone beyond its sight: it waits, and then goes its own way.
  dummy.SetPosition(map->PointToCenterPosition({27, 10}));
  ASSERT_TRUE(StepUntil([&] { return ai.Target() == nullptr; }, 6)) << "it still hunts";
  EXPECT_TRUE(StepUntil([&] { return ai.GetStatus() == LostTargetWait || ai.GetStatus() == Patrol; }, 6))
      << EnumText(ai.GetStatus());
}

// However many see the hero, no more attack at once than the crowd allows, and the turn passes on.
TEST_F(EnemyHall, TheCrowdLetsOneAttackAtATime) {
  crowd->maxAttacking = 1;
  EnemyEntity& dummy = Dummy({20, 6});
  std::vector<EnemyEntity*> rats;
  for (IntVector2 cell : {IntVector2{17, 4}, IntVector2{17, 8}, IntVector2{23, 6}})
    rats.push_back(&Spawn(kBilgeRat, cell));
  std::set<EnemyEntity*> attackers;
  int mostAtOnce = 0;
  for (int frame = 0; frame < 60 * 20; ++frame) {
    Step();
    int now = 0;
    for (EnemyEntity* rat : rats) {
      const AIState state = Ai(*rat).GetStatus();
      if (state == Attack || state == ReadyAttack || state == RealAttack) {
        ++now;
        attackers.insert(rat);
      }
    }
    mostAtOnce = std::max(mostAtOnce, now);
  }
  EXPECT_EQ(mostAtOnce, 1);
  EXPECT_GE(attackers.size(), 2u) << "the first attacker never let the others have a turn";
  EXPECT_LE(crowd->curAttacking, crowd->maxAttacking);
  (void)dummy;
}

TEST_F(EnemyHall, ABossChangesPhaseAtItsHealth) {
  EnemyEntity& boss = Spawn(kLockKeeper, {20, 6});
  EnemyEntity& dummy = Dummy({24, 6});
  auto& ai = dynamic_cast<AiCommanderBoss&>(Ai(boss));
  Step(30);
  const BossPhase first = ai.phase;
  ASSERT_GT(ai.hpToChangePhase, 0);
  int damage = boss.HpMax();
  boss.TakeDamage(damage, {});
  EXPECT_EQ(boss.Hp(), ai.hpToChangePhase) << "one blow went past the change";
  EXPECT_FALSE(boss.IsDead());
  ASSERT_TRUE(StepUntil([&] { return ai.phase != first; }, 10)) << EnumText(ai.GetStatus());
  EXPECT_EQ(ai.phase, BossPhase::BossPhase2);
  EXPECT_FALSE(boss.IsDead());
  (void)dummy;
}

// Two monsters of one template: what one does, or becomes, the other does not.
TEST_F(EnemyHall, MonstersOfOneTemplateShareNoRunTimeState) {
  EnemyEntity& near = Spawn(kBilgeRat, {10, 4});
  EnemyEntity& far = Spawn(kBilgeRat, {26, 10});
  Dummy({12, 4});
  AiCommander& nearAi = Ai(near);
  AiCommander& farAi = Ai(far);
  ASSERT_NE(&nearAi, &farAi);
  EXPECT_NE(nearAi.GetStatusData(), farAi.GetStatusData());
  EXPECT_NE(nearAi.GetStatusData()->stateMachine, farAi.GetStatusData()->stateMachine);
  EXPECT_EQ(nearAi.aiSetting.at(Attack), farAi.aiSetting.at(Attack)) << "the designer's settings are shared";

  ASSERT_TRUE(StepUntil([&] { return nearAi.GetStatus() == RealAttack; }, 10));
  EXPECT_EQ(farAi.Target(), nullptr);
  EXPECT_NE(farAi.GetStatus(), RealAttack);
  const auto used = [](const AiCommander& ai) {
    return std::ranges::any_of(ai.GetStatusData()->attackStatuses,
                               [](const AttackStatus& s) { return s.count > 0; });
  };
  EXPECT_TRUE(used(nearAi));
  EXPECT_FALSE(used(farAi));

  const float interval = farAi.aiSetting.at(Attack)->interval;
  nearAi.SetAsElite();
  EXPECT_EQ(nearAi.aiSetting.at(Attack)->interval, 0);
  EXPECT_EQ(farAi.aiSetting.at(Attack)->interval, interval);
}

// The monster's whole thinking of a frame, from noticing through walking to attacking, once its histories and
// tables have grown.
TEST_F(EnemyHall, AMonstersDecisionsAllocateNothing) {
  EnemyEntity& rat = Spawn(kBilgeRat, {10, 4});
  Dummy({13, 4});
  AiCommander& ai = Ai(rat);
  rat.commander = nullptr;  // the test thinks for it
  auto think = [&](int frames) {
    int allocations = 0;
    for (int frame = 0; frame < frames; ++frame) {
      {
        const engine::AllocationCounter counter;
        ai.Update();
        allocations += counter.Count();
      }
      Step();
    }
    return allocations;
  };
  think(60 * 6);
  std::set<AIState> seen;
  int allocations = 0;
  for (int frame = 0; frame < 60 * 6; ++frame) {
    allocations += think(1);
    seen.insert(ai.GetStatus());
  }
  EXPECT_EQ(allocations, 0);
  EXPECT_TRUE(seen.contains(RealAttack));
  EXPECT_GE(seen.size(), 3u);
}

}  // namespace
}  // namespace game
