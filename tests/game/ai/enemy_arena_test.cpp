// Real monsters of the game's content in a small hall: a floor, walls round it and one across it, and a
// dummy on the hero's side for them to hunt. The frames run as in a level.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/animation/skeleton.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/render/camera.h"
#include "engine/scene/scenes.h"
#include "engine/text/world_label.h"
#include "game/ai/boss/ai_commander_boss.h"
#include "game/ai/commander/ai_commander.h"
#include "game/ai/core/ai_graph.h"
#include "game/ai/core/ai_status_data.h"
#include "game/ai/core/global_enemy_controller.h"
#include "game/ai/core/state_machine.h"
#include "game/combat/attack_setting.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/coop/networking_main_game_processor.h"
#include "game/data/data_manager.h"
#include "game/data/registry/tables.h"
#include "game/data/settings/combat_settings.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/coop/multiplayer_role_syncer.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/types/language.h"
#include "game/level/generation/path/map_path_controller.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/roles/views/enemy.h"
#include "game/support/bare_level.h"
#include "game/ui/run/hud/float_text_entity.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/skeleton_sprite.h"
#include "support/allocations.h"
#include "support/engine_test.h"

namespace game {
namespace {

using engine::EngineTest;
using enum AIState;

constexpr IntVector2 kHallCells{30, 12};
constexpr float kTile = 1.28f;
constexpr int kWallColumn = 16;
constexpr int kGapFrom = 8;  // the wall across the hall stops below this row

constexpr int kBilgeRat = 101;  // melee
constexpr int kLockKeeper = 104;
constexpr int kSluiceWarden = 204;
constexpr int kDrownedAbbot = 304;
constexpr int kTwofoldSaint = 407;
constexpr int kLanternWisp = 302;  // teleports
constexpr int kTrainingDummy = 901;

// The hall is built by hand; besides the level's clock, the fine grid follows the hero, as in a level.
class HallController final : public ClockLevel {
  void OnFrame() override {
    ClockLevel::OnFrame();
    if (path && !playerTeamRoles.empty() && playerTeamRoles.front())
      path->UpdateSubMap(playerTeamRoles.front()->Position2D());
  }
};

// Holds a dummy where it stands, however it is pushed.
class StandStill final : public Component {
 public:
  explicit StandStill(RoleEntity& role) : role(&role), spot(role.Position2D()) {}

 private:
  void OnFixedStep() override {
    if (!role) return;
    role->StopAllMove(/*force=*/true);
    (void)spot;
  }

  Ref<RoleEntity> role;
  Vec2 spot;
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
    map->ClearFlags();
    for (int x = 0; x < kHallCells.x; ++x) {
      for (int y = 0; y < kHallCells.y; ++y) {
        const bool border = x == 0 || y == 0 || x == kHallCells.x - 1 || y == kHallCells.y - 1;
        if (border || (x == kWallColumn && y < kGapFrom)) map->AddFlag({x, y}, TileFlag::Wall);
      }
    }
    level->map = map;
    level->path = &root.AddComponent<MapPathController>();
    level->path->Init(map);
    level->cameraRangeFrom = {};  // the whole hall is on screen
    level->cameraRangeTo = map->PointToRealPosition(kHallCells);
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
    dummy.ObjectType = RenderObjectType::PlayerPet;
    standing = &engine::SceneObject::Create("Dummy").AddComponent(std::make_unique<StandStill>(dummy));
    level->playerTeamRoles.emplace_back(&dummy);
    return dummy;
  }

  Vec3 At(IntVector2 cell) const { return ToVec3(map->PointToCenterPosition(cell)); }
  IntVector2 CellOf(const EnemyEntity& enemy) const { return map->PositionToPoint(enemy.Position2D()); }
  static AiCommander& Ai(EnemyEntity& enemy) { return Deref(enemy.usingAiCommander); }

  Component* standing = nullptr;
  GlobalEnemyController* crowd = nullptr;
  GameController* level = nullptr;
  std::shared_ptr<MapData> map;
};

TEST_F(EnemyHall, AMonsterNoticesWalksRoundTheWallAttacksAndLosesItsTarget) {
  EnemyEntity& rat = Spawn(kBilgeRat, {12, 3});
  EnemyEntity& dummy = Dummy({20, 3});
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

// A floating monster's way passes over crates and the like; the developer may have it keep clear of them.
TEST_F(EnemyHall, OnlyAFloatingMonsterPassesOverGroundObjects) {
  EnemyEntity& rat = Spawn(kBilgeRat, {12, 3});
  EnemyEntity& floating = Spawn(kLockKeeper, {12, 6});
  floating.PrefabInstance().propertyFloat[ObjectPropertyKey::Float] = 1;
  bool& keepClear = DebugSettings::Instance().floatingEnemyAvoidCollideWithGroundObject;
  for (const bool setting : {false, true}) {
    SCOPED_TRACE(setting);
    keepClear = setting;
    EXPECT_TRUE(Ai(rat).AvoidsGroundObjects());
    EXPECT_EQ(Ai(floating).AvoidsGroundObjects(), setting);
  }
}

// Every monster that fights up close lands its blows on a hero who stands still, though it slides on
// as it stops: its reach covers the ground its inertia carries it.
class MeleeReach : public EnemyHall, public testing::WithParamInterface<int> {};

// An ambusher lies hidden for a while first: the time counts from when it rises. The last boss opens with
// seekers from beyond its reach, and the attack a walk chose is swung when it comes, in reach or not.
TEST_P(MeleeReach, TheMonsterLandsItsBlows) {
  EnemyEntity& foe = Spawn(GetParam(), {4, 10});
  EnemyEntity& dummy = Dummy({12, 10});
  const int full = dummy.Hp();
  const auto asleep = [&] {
    const AIState state = Ai(foe).GetStatus();
    return state == Sleep || state == SleepHide;
  };
  Step();
  ASSERT_TRUE(StepUntil([&] { return !asleep(); }, 11));
  // Forty seconds of the level's clock, which a boss's entrance slows.
  const float risen = level->LevelTime;
  ASSERT_TRUE(StepUntil([&] { return dummy.Hp() < full || level->LevelTime - risen > 40; }, 120));
  EXPECT_LT(dummy.Hp(), full) << EnumText(Ai(foe).GetStatus());
}

// Most of these have an attack of longer reach listed before their swipe.
INSTANTIATE_TEST_SUITE_P(EnemyHall, MeleeReach,
                         testing::Values(101, 102, 201, 205, 206, 301, 303, 401, 403, 407, 903));

struct Blow {
  int monster;
  int attack;
  float gap = -1;  // between the edges; by default a little beyond the attack's nearest reach
  BossPhase phase = BossPhase::None;  // for a boss, one whose phase allows the attack
};

std::ostream& operator<<(std::ostream& out, Blow blow) {
  return out << "monster " << blow.monster << " attack " << blow.attack;
}

// Every attack that deals damage, the bosses' too, hurts a hero who stands in front within its reach. A
// charge carries its monster, and its blow with it, across most of its reach.
class EveryAttack : public EnemyHall, public testing::WithParamInterface<Blow> {};

TEST_P(EveryAttack, HurtsAHeroWithinItsReach) {
  const Blow blow = GetParam();
  EnemyEntity& dummy = Dummy({14, 6});
  EnemyEntity& foe = Spawn(blow.monster, {8, 6});
  AiCommander& ai = Ai(foe);
  ASSERT_LT(blow.attack, std::ssize(ai.attackSettings));
  const AttackSetting& attack = *ai.attackSettings[blow.attack];
  const float gap = blow.gap >= 0 ? blow.gap : std::min(attack.minRange + 0.5f, attack.range);
  foe.SetPosition(dummy.Position2D() - Vec2(gap + foe.Size() + dummy.Size(), 0));
  ASSERT_TRUE(StepUntil([&] { return ai.Target() == &dummy && ai.GetStatus() != Awake; }, 10))
      << EnumText(ai.GetStatus());
  if (blow.phase != BossPhase::None) Deref(dynamic_cast<AiCommanderBoss*>(&ai)).SetPhase(blow.phase);
  foe.FaceDirection(dummy.Position2D() - foe.Position2D(), {.immediate = true});
  const int full = dummy.Hp();
  ai.ManualAttack({.index = blow.attack});
  // A boss refuses an attack its phase forbids, and the blow that lands would be another's.
  ASSERT_TRUE(StepUntil([&] { return ai.GetStatus() == RealAttack || foe.IsDead(); }, 3))
      << EnumText(ai.GetStatus());
  ASSERT_EQ(ai.currentAttackIndex, blow.attack);
  EXPECT_TRUE(StepUntil([&] { return dummy.Hp() < full; }, 10)) << EnumText(ai.GetStatus());
}

INSTANTIATE_TEST_SUITE_P(
    EnemyHall, EveryAttack,
    testing::Values(
        Blow{103, 0}, Blow{105, 0}, Blow{202, 1}, Blow{203, 0}, Blow{203, 1}, Blow{205, 0}, Blow{302, 0},
        Blow{305, 0}, Blow{102, 0}, Blow{102, 0, 4.5f}, Blow{102, 1}, Blow{201, 0}, Blow{201, 1},
        Blow{301, 0}, Blow{301, 1}, Blow{303, 0}, Blow{303, 1}, Blow{104, 0}, Blow{104, 1},
        Blow{104, 1, 5.5f}, Blow{104, 2}, Blow{104, 3, -1, BossPhase::BossPhase2},
        Blow{104, 4, -1, BossPhase::BossPhase2}, Blow{204, 0}, Blow{204, 1}, Blow{204, 2}, Blow{204, 2, 5.5f},
        Blow{204, 3, -1, BossPhase::Boss2PhaseWizard}, Blow{204, 4, -1, BossPhase::Boss2PhaseWizard},
        Blow{304, 0}, Blow{304, 1}, Blow{304, 2}, Blow{304, 3, -1, BossPhase::BossPhase2},
        Blow{304, 4, -1, BossPhase::BossPhase2}, Blow{304, 5, -1, BossPhase::BossPhase2}, Blow{401, 0},
        Blow{401, 1}, Blow{402, 0}, Blow{403, 0}, Blow{403, 1}, Blow{407, 0}, Blow{407, 1}, Blow{407, 1, 9},
        Blow{407, 2}, Blow{407, 3, -1, BossPhase::Boss4PhaseDevil},
        Blow{407, 3, 10, BossPhase::Boss4PhaseDevil}, Blow{407, 4, -1, BossPhase::Boss4PhaseDevil},
        Blow{407, 5, -1, BossPhase::Boss4PhaseGodP2}, Blow{407, 5, 10, BossPhase::Boss4PhaseGodP2}));

// However many see the hero, the rats start no more attacks within the window than their group allows.
TEST_F(EnemyHall, TheCrowdKeepsTheRatsAttacksWithinTheirGroupLimit) {
  const GroupAiSetting& group = Deref(DataManager::Instance().GetGroupAiSetting(kBilgeRat));
  ASSERT_FALSE(group.attacks.empty());
  const GroupAiAttackSetting& limit = group.attacks.front();
  Dummy({20, 6});
  std::vector<EnemyEntity*> rats;
  for (IntVector2 cell : {IntVector2{18, 4}, IntVector2{18, 8}, IntVector2{22, 4}, IntVector2{22, 8}})
    rats.push_back(&Spawn(kBilgeRat, cell));
  std::vector<float> starts;
  std::vector<bool> wasAttacking(rats.size());
  for (int frame = 0; frame < 60 * 20; ++frame) {
    Step();
    for (size_t index = 0; index < rats.size(); ++index) {
      const AIState state = Ai(*rats[index]).GetStatus();
      const bool attacking = state == Attack || state == ReadyAttack || state == RealAttack;
      if (attacking && !wasAttacking[index]) starts.push_back(level->LevelTime);
      wasAttacking[index] = attacking;
    }
  }
  ASSERT_GE(starts.size(), 4u) << "they hardly attacked";
  for (size_t last = 0; last < starts.size(); ++last) {
    const auto inWindow = std::ranges::count_if(
        starts.begin(), starts.begin() + static_cast<std::ptrdiff_t>(last) + 1,
        [&](float time) { return starts[last] - time < limit.cd - Clock::FixedStep(); });
    EXPECT_LE(inWindow, limit.limitCount) << "at " << starts[last];
  }
}

// A state that a monster may enter without a setting of its own still keeps to its kind's limit in a crowd.
TEST_F(EnemyHall, TheCrowdsLimitHoldsAStateThatNeedsNoSetting) {
  auto& group = const_cast<GroupAiSetting&>(Deref(DataManager::Instance().GetGroupAiSetting(kBilgeRat)));
  EnemyEntity& rat = Spawn(kBilgeRat, {12, 6});
  AiCommander& ai = Ai(rat);
  ASSERT_FALSE(ai.HaveAiSetting(FollowMaster));
  EXPECT_TRUE(ai.IsAiAvailable(FollowMaster));
  group.ais.push_back({.state = FollowMaster, .limitCount = 0, .cd = 1});
  const bool availableWhenBarred = ai.IsAiAvailable(FollowMaster);
  group.ais.pop_back();
  EXPECT_FALSE(availableWhenBarred);
}

// Each chapter's boss turns to its second phase at its health. The hall has no screens: the boss's entrance,
// which shows its name, goes by without one.
class BossPhases : public EnemyHall, public testing::WithParamInterface<std::pair<int, BossPhase>> {};

TEST_P(BossPhases, ABossChangesPhaseAtItsHealth) {
  const auto [monster, second] = GetParam();
  EnemyEntity& boss = Spawn(monster, {20, 6});
  EnemyEntity& dummy = Dummy({24, 6});
  auto& ai = dynamic_cast<AiCommanderBoss&>(Ai(boss));
  Step(30);
  const BossPhase first = ai.phase;
  const int threshold = ai.hpToChangePhase;
  ASSERT_GT(threshold, 0);
  int damage = boss.HpMax();
  boss.TakeDamage(damage, {});
  EXPECT_EQ(boss.Hp(), threshold) << "one blow went past the change";
  EXPECT_FALSE(boss.IsDead());
  ASSERT_TRUE(StepUntil([&] { return ai.phase != first; }, 10)) << EnumText(ai.GetStatus());
  EXPECT_EQ(ai.phase, second);
  EXPECT_FALSE(boss.IsDead());
  (void)dummy;
}

INSTANTIATE_TEST_SUITE_P(EnemyHall, BossPhases,
                         testing::Values(std::pair(kLockKeeper, BossPhase::BossPhase2),
                                         std::pair(kSluiceWarden, BossPhase::Boss2PhaseWizard),
                                         std::pair(kDrownedAbbot, BossPhase::BossPhase2)));

// The Lock Keeper's mace, thrown past a hero who stands beside him, turns back and is caught: it neither
// circles him for good nor strikes the hero more than going and coming.
TEST_F(EnemyHall, AThrownMaceComesBackAndIsGone) {
  constexpr int kMaceThrow = 3;
  EnemyEntity& dummy = Dummy({14, 6});
  dummy.InitMonster(DataManager::Instance().monsters.at(kTrainingDummy), 1000, 1);
  EnemyEntity& boss = Spawn(kLockKeeper, {12, 6});
  auto& ai = dynamic_cast<AiCommanderBoss&>(Ai(boss));
  ASSERT_TRUE(StepUntil([&] { return ai.Target() == &dummy && ai.GetStatus() != Awake; }, 10))
      << EnumText(ai.GetStatus());
  ai.SetPhase(BossPhase::BossPhase2);
  boss.FaceDirection(dummy.Position2D() - boss.Position2D(), {.immediate = true});
  ai.ManualAttack({.index = kMaceThrow});
  ASSERT_TRUE(StepUntil([&] { return !ai.bulletFromAttack.empty(); }, 6)) << EnumText(ai.GetStatus());
  const Ref<BulletEntity> mace = ai.bulletFromAttack.begin()->first;
  const int before = boss.StatusData().totalDamage;
  EXPECT_TRUE(
      StepUntil([&] { return !mace || mace->IsTrash() || mace->State == BulletState::Destroying; }, 10))
      << "the mace is still flying, " << EnumText(mace->State);
  // Each strike deals the boss's attack.
  EXPECT_LE(boss.StatusData().totalDamage - before, 2 * boss.Attack()) << "the mace struck again and again";
}

// A bow or an orb loosed without pause lands a light blow every few frames. No single one staggers a boss,
// so it still strikes through the volley; together they stagger it hard now and then, never twice within
// a few seconds.
class BossUnderFire : public EnemyHall, public testing::WithParamInterface<int> {};

TEST_P(BossUnderFire, StrikesThroughASteadyVolley) {
  constexpr float kShotEvery = 0.25f;
  constexpr float kShotFreeze = 0.12f;  // what a hero's arrow or orb carries
  constexpr float kVolley = 30;
  constexpr float kLeastBetweenHardStaggers = 7.9f;
  EnemyEntity& dummy = Dummy({14, 6});
  // The boss's blows must not end the volley before it is over.
  dummy.InitMonster(DataManager::Instance().monsters.at(kTrainingDummy), 1000, 1);
  EnemyEntity& boss = Spawn(GetParam(), {10, 6});
  AiCommander& ai = Ai(boss);
  ASSERT_TRUE(StepUntil([&] { return ai.Target() == &dummy && ai.GetStatus() != Awake; }, 10))
      << EnumText(ai.GetStatus());
  int attacks = 0;
  bool wasAttacking = false;
  bool wasStaggered = false;
  std::vector<float> hardStaggers;
  const float start = level->LevelTime;
  for (float nextShot = start; level->LevelTime - start < kVolley;) {
    if (level->LevelTime >= nextShot) {
      int damage = 1;
      boss.TakeDamage(damage, {.freezeTime = kShotFreeze, .attacker = dummy.mountedSceneObject.Get()});
      nextShot += kShotEvery;
    }
    Step();
    const bool attacking = ai.GetStatus() == RealAttack;
    if (attacking && !wasAttacking) ++attacks;
    wasAttacking = attacking;
    const bool staggered = boss.HaveEffectId(static_cast<int>(EffectId::EnemyHurtL));
    if (staggered && !wasStaggered) hardStaggers.push_back(level->LevelTime - start);
    wasStaggered = staggered;
  }
  // Each blow's flash holds the boss's thoughts for a moment, so it strikes less often than unhurt.
  EXPECT_GE(attacks, 2) << "the volley kept the boss from striking";
  EXPECT_FALSE(hardStaggers.empty()) << "the volley never told";
  for (size_t i = 1; i < hardStaggers.size(); ++i) {
    EXPECT_GE(hardStaggers[i] - hardStaggers[i - 1], kLeastBetweenHardStaggers) << "at " << hardStaggers[i];
  }
}

INSTANTIATE_TEST_SUITE_P(EnemyHall, BossUnderFire,
                         testing::Values(kLockKeeper, kSluiceWarden, kDrownedAbbot, kTwofoldSaint));

// A boss down to its threshold is staggered at the phase change's level and flashed, as any blow flashes it;
// the first hurt to leave it then, the flash as well as the stagger, lets the next phase in. It says nothing.
TEST_F(EnemyHall, ABlowAtABossThresholdStaggersAndFlashesItAndTheFirstHurtToLeaveChangesPhase) {
  EnemyEntity& hero = Dummy({14, 6});
  const DamageInfo blow{
      .freezeTime = 0.2f, .attacker = hero.mountedSceneObject.Get(), .attackingBattleObject = &hero};
  for (const bool whole : {false, true}) {
    SCOPED_TRACE(whole ? "the whole blow" : "its steps");
    EnemyEntity& boss = Spawn(kLockKeeper, {10, 6});
    auto& ai = dynamic_cast<AiCommanderBoss&>(Ai(boss));
    ASSERT_TRUE(StepUntil([&] { return ai.GetStatus() != Sleep && ai.GetStatus() != Awake; }, 10))
        << EnumText(ai.GetStatus());
    const BossPhase before = ai.phase;
    const int threshold = ai.hpToChangePhase;
    ASSERT_GT(threshold, 0);
    const auto flash = [&] { return boss.HaveEffectId(static_cast<int>(EffectId::BossHurtFlash)); };
    int damage = boss.HpMax();
    if (whole) {
      boss.TakeDamage(damage, blow);
      EXPECT_EQ(boss.Hp(), threshold) << "the blow stops at the threshold";
      Step();
      EXPECT_NE(ai.phase, before) << "its stagger took the place of its flash, and the phase stayed";
    } else {
      boss.SetHp(threshold);
      EXPECT_EQ(boss.CheckHurtFreeze(damage, blow), AiCommanderBoss::HurtLevelPhaseChange);
      EXPECT_EQ(ai.phase, before) << "the stagger itself changes nothing";
      boss.ShowHurtFlash(damage, blow);
      EXPECT_TRUE(flash());
    }
    EXPECT_TRUE(StepUntil([&] { return ai.phase != before; }, 10)) << "it never changed phase";
    for (FloatText* text : engine::Scenes::FindComponents<FloatText>()) {
      if (text->label) EXPECT_EQ(text->label->Text().find_first_not_of("0123456789"), std::string::npos);
    }
    boss.DestroyThis(/*immediately=*/true);
    StepSeconds(1);
  }
}

// Whichever peer's monster picks a new target tells the others, master or not.
TEST_F(EnemyHall, InASharedRunAMonsterTellsTheOtherPeersWhomItTargets) {
  EnemyEntity& hero = Dummy({12, 4});
  EnemyEntity& rat = Spawn(kBilgeRat, {12, 6});
  AiCommander& ai = Ai(rat);
  ai.awareAngle = 0;
  ai.multiplayer = std::make_shared<MultiplayerRoleSyncer>(rat.id);
  Game::IsMultiplayer = true;
  NetworkingMainGameProcessor& processor = *NetworkingMainGameProcessor::Instance();
  processor.TakeFrame();
  ASSERT_EQ(ai.ControlState(), AiCommander::NetControlState::Free);
  ai.FindTarget();
  const MessageMainGame::Frame frame = processor.TakeFrame();
  Game::IsMultiplayer = false;
  ai.multiplayer = nullptr;
  EXPECT_EQ(ai.Target(), &hero);
  const auto told = std::ranges::find(frame.RoleActions, MessageMainGame::RoleActionType::Target,
                                      &MessageMainGame::RoleAction::Type);
  ASSERT_NE(told, frame.RoleActions.end());
  EXPECT_EQ(told->Target, hero.id);
}

// A boss is to shed health potions worth 40 as it loses health, in a content that holds no health potion:
// its blows land, and it sheds nothing rather than asking for potions without end.
TEST_F(EnemyHall, ABossWithNoPotionToShedTakesItsBlowsAndShedsNothing) {
  EnemyEntity& boss = Spawn(kLockKeeper, {10, 6});
  RoleController& view = boss.PrefabInstance();
  view.propertyInt[ObjectPropertyKey::BossHurtDropHpPotion] = 40;
  std::vector<const ItemRandomData*>& pool = DataManager::Instance().tables->itemDropList;
  const std::vector<const ItemRandomData*> allPotions = pool;
  std::erase_if(pool, [](const ItemRandomData* row) {
    return row->type == ItemType::Potion && row->usage == Usage::RecoverHp;
  });
  DifficultySettings generous;
  generous.bossHurtPotionDropRatio = 1;
  GameSession& session = *GameSession::Shared();
  const DifficultySettings* before = std::exchange(session.CurrentDifficultySettings, &generous);
  const int full = boss.Hp();
  for (int blow = 0; blow < 3; ++blow) {
    int damage = full / 10;
    boss.TakeDamage(damage, {});
  }
  EXPECT_LT(boss.Hp(), full);
  session.CurrentDifficultySettings = before;
  pool = allPotions;
  view.propertyInt.erase(ObjectPropertyKey::BossHurtDropHpPotion);
  boss.DestroyThis(/*immediately=*/true);
}

engine::SkeletonAnimation& BodyOf(const EnemyEntity& role) {
  return Deref(Deref(role.GetSkeletonSprite()).GetComponentInChildren<engine::SkeletonAnimation>(true));
}

// The picture that a part of a body shows now; null for none.
const engine::Sprite* PartPicture(const EnemyEntity& role, std::string_view slot) {
  const engine::Skeleton& body = BodyOf(role).GetSkeleton();
  const engine::Attachment* shown = body.ShownAttachment(body.Data().FindSlot(slot));
  return shown ? shown->sprite : nullptr;
}

// How the last boss looks at one moment.
struct Look {
  const engine::Sprite* body = nullptr;
  const engine::Sprite* wings = nullptr;
  const engine::Sprite* head = nullptr;
  const engine::Sprite* aura = nullptr;  // behind the body, whatever it plays
  const engine::Material* material = nullptr;
};

// The last boss wears two faces, the saint and the devil, and each comes back harder and then in rage: six
// phases, each at its share of health, all in one fight. A player tells the two faces apart at every moment,
// striking or not: no phase of the one shares its body, wings, head or rim with a phase of the other, and
// each comes back changed. Each rage is plain to see: from its first moment it burns in colours of its own,
// with a throbbing rim and a blaze behind it, and it soon rears up and roars.
TEST_F(EnemyHall, TheLastBossGoesThroughItsSixPhasesInOneFight) {
  using enum BossPhase;
  EnemyEntity& boss = Spawn(kTwofoldSaint, {20, 6});
  EnemyEntity& dummy = Dummy({24, 6});
  dummy.SetHpMax(1'000'000);  // to outlast every blow of the fight
  dummy.SetHp(dummy.HpMax());
  auto& ai = dynamic_cast<AiCommanderBoss&>(Ai(boss));
  const auto look = [&] {
    return Look{PartPicture(boss, "body"), PartPicture(boss, "mound"), PartPicture(boss, "head"),
                PartPicture(boss, "glow"), BodyOf(boss).material.Get()};
  };
  // As it enters a phase, then in the middle of a blow of that phase.
  std::map<BossPhase, std::vector<Look>> looks;
  const auto watchItStrike = [&] {
    EXPECT_TRUE(StepUntil([&] { return ai.GetStatus() == AIState::RealAttack; }, 15))
        << "it never struck in " << EnumText(ai.phase);
    Step(10);
    looks[ai.phase].push_back(look());
  };
  Step(30);
  std::vector<BossPhase> seen{ai.phase};
  looks[ai.phase].push_back(look());
  watchItStrike();
  while (ai.hpToChangePhase > 0 && seen.size() < 8) {
    const int threshold = ai.hpToChangePhase;
    int damage = boss.HpMax();
    boss.TakeDamage(damage, {});
    EXPECT_EQ(boss.Hp(), threshold) << "one blow went past the change in " << EnumText(seen.back());
    ASSERT_TRUE(StepUntil([&] { return ai.phase != seen.back(); }, 10)) << EnumText(seen.back());
    seen.push_back(ai.phase);
    ASSERT_FALSE(boss.IsDead()) << EnumText(ai.phase);
    looks[ai.phase].push_back(look());
    if (ai.phase == Boss4PhaseGodAngry || ai.phase == Boss4PhaseDevilAngry) {
      const auto rearing = [&] {
        return ai.GetStatus() == AIState::BossAngry || ai.GetStatus() == AIState::BossRandomAngry;
      };
      // At its first pause: a blow it has begun goes on.
      EXPECT_TRUE(StepUntil(rearing, 15)) << "it never reared up in " << EnumText(ai.phase);
      // Nothing hurts it while it rears.
      ASSERT_TRUE(StepUntil([&] { return !rearing(); }, 5));
    }
    watchItStrike();
  }
  ASSERT_EQ(seen, (std::vector{Boss4PhaseGod, Boss4PhaseDevil, Boss4PhaseGodP2, Boss4PhaseDevilP2,
                               Boss4PhaseGodAngry, Boss4PhaseDevilAngry}));

  const std::vector saint{Boss4PhaseGod, Boss4PhaseGodP2, Boss4PhaseGodAngry};
  const std::vector devil{Boss4PhaseDevil, Boss4PhaseDevilP2, Boss4PhaseDevilAngry};
  for (const BossPhase god : saint) {
    for (const BossPhase fiend : devil) {
      SCOPED_TRACE(fmt::format("{} against {}", EnumText(god), EnumText(fiend)));
      for (const Look& a : looks[god]) {
        for (const Look& b : looks[fiend]) {
          EXPECT_TRUE(a.body && a.wings && a.head && b.body && b.wings && b.head) << "a part is missing";
          EXPECT_NE(a.body, b.body);
          EXPECT_NE(a.wings, b.wings);
          EXPECT_NE(a.head, b.head);
          EXPECT_NE(a.material, b.material);
        }
      }
    }
  }
  for (const std::vector<BossPhase>* face : {&saint, &devil}) {
    std::set<const engine::Sprite*> bodies;
    for (const BossPhase phase : *face) {
      for (const Look& seenThen : looks[phase]) bodies.insert(seenThen.body);
    }
    EXPECT_EQ(bodies.size(), 3u) << "a phase of " << EnumText(face->front()) << " comes back unchanged";
  }

  for (const BossPhase rage : {Boss4PhaseGodAngry, Boss4PhaseDevilAngry}) {
    SCOPED_TRACE(EnumText(rage));
    const Look& angry = looks[rage].front();
    EXPECT_TRUE(angry.aura) << "the blaze of its rage is missing";
    for (const BossPhase calm : {Boss4PhaseGod, Boss4PhaseDevil, Boss4PhaseGodP2, Boss4PhaseDevilP2}) {
      EXPECT_NE(angry.body, looks[calm].front().body) << "it looks as in " << EnumText(calm);
      EXPECT_NE(angry.material, looks[calm].front().material) << "its rim is as in " << EnumText(calm);
      EXPECT_EQ(looks[calm].front().aura, nullptr) << EnumText(calm);
    }
  }
  EXPECT_NE(looks[Boss4PhaseGodAngry].front().aura, looks[Boss4PhaseDevilAngry].front().aura);
}

// A monster that teleports up to its target is stopped by a wall in the way, as by a solid prop: put down
// inside one, it could neither move nor be hit.
TEST_F(EnemyHall, ATeleportStopsAtWhatStandsInTheWay) {
  EnemyEntity& wisp = Spawn(kLanternWisp, {8, 6});
  Dummy({16, 9});
  const Vec2 start = wisp.Position2D();
  constexpr float kInside = 1.5f;  // half the width of the room walled round it
  for (const auto& [layer, offset, size] : {std::tuple{"Object", Vec2(kInside + 0.25f, 0), Vec2(0.5f, 4)},
                                            std::tuple{"Wall", Vec2(-kInside - 0.25f, 0), Vec2(0.5f, 4)},
                                            std::tuple{"Wall", Vec2(0, kInside + 0.25f), Vec2(4, 0.5f)},
                                            std::tuple{"Wall", Vec2(0, -kInside - 0.25f), Vec2(4, 0.5f)}}) {
    const Vec2 at = start + offset;
    EngineTest::Spawn(fmt::format(R"({{"layer": "{}", "position": [{}, {}, 0],
                           "components": [{{"type": "BoxCollider", "size": [{}, {}]}}]}})",
                                  layer, at.x, at.y, size.x, size.y));
  }
  AiCommander& ai = Ai(wisp);
  ASSERT_TRUE(StepUntil([&] { return ai.Target() != nullptr; }, 3)) << "it never noticed";
  for (int leap = 0; leap < 3; ++leap) {
    ai.GotoAiState(Transport, 0);
    ASSERT_TRUE(StepUntil([&] { return ai.GetStatus() == TransportStep3; }, 2)) << EnumText(ai.GetStatus());
    const Vec2 apart = glm::abs(wisp.Position2D() - start);
    EXPECT_LT(std::max(apart.x, apart.y), kInside)
        << "it leapt out to " << wisp.Position2D().x << "," << wisp.Position2D().y;
  }
}

// Two monsters of one template: what one does, or becomes, the other does not.
TEST_F(EnemyHall, MonstersOfOneTemplateShareNoRunTimeState) {
  EnemyEntity& near = Spawn(kBilgeRat, {18, 9});
  EnemyEntity& far = Spawn(kBilgeRat, {2, 10});
  Dummy({21, 9});
  AiCommander& nearAi = Ai(near);
  AiCommander& farAi = Ai(far);
  ASSERT_NE(&nearAi, &farAi);
  EXPECT_NE(nearAi.GetStatusData(), farAi.GetStatusData());
  EXPECT_NE(nearAi.GetStatusData()->stateMachine, farAi.GetStatusData()->stateMachine);

  ASSERT_TRUE(StepUntil([&] { return nearAi.GetStatus() == RealAttack; }, 10));
  EXPECT_EQ(farAi.Target(), nullptr);
  EXPECT_NE(farAi.GetStatus(), RealAttack);

  const float interval = farAi.aiSetting.at(Attack)->interval;
  nearAi.SetAsElite();
  EXPECT_EQ(nearAi.aiSetting.at(Attack)->interval, 0);
  EXPECT_EQ(farAi.aiSetting.at(Attack)->interval, interval);
}

// Stands in for a monster's commander in its frame and counts what its thinking allocates.
class CountingCommander final : public IRoleCommander {
 public:
  explicit CountingCommander(AiCommander& ai) : ai(ai) {}

  void SetCallbacks(RoleCallbacks callbacks) override { ai.SetCallbacks(std::move(callbacks)); }
  void ResetSprite(ObjectSprite* sprite) override { ai.ResetSprite(sprite); }
  void Init(SceneObject* object, Team side) override { ai.Init(object, side); }
  AIState GetStatus() const override { return ai.GetStatus(); }
  bool Update() override {
    if (!counting) return ai.Update();
    bool result = false;
    const int made = engine::CountAllocations([&] { result = ai.Update(); });
    allocations += made;
    mostInAFrame = std::max(mostInAFrame, made);
    if (made > 0) ++framesAllocating;
    return result;
  }

  AiCommander& ai;
  bool counting = false;
  int allocations = 0;
  int mostInAFrame = 0;
  int framesAllocating = 0;
};

// The monster's whole thinking of a frame, from noticing through walking to attacking, once its histories and
// tables have grown: nothing but the new path that each search of the way answers, one at a time and seldom.
TEST_F(EnemyHall, AMonstersDecisionsAllocateNothing) {
  EnemyEntity& rat = Spawn(kBilgeRat, {18, 9});
  Dummy({21, 9});
  CountingCommander commander(Ai(rat));
  rat.commander = &commander;
  StepSeconds(6);
  commander.counting = true;
  std::set<AIState> seen;
  for (int frame = 0; frame < 60 * 6; ++frame) {
    Step();
    seen.insert(commander.GetStatus());
  }
  rat.commander = &commander.ai;
  EXPECT_LE(commander.mostInAFrame, 1) << commander.allocations << " in all";
  EXPECT_LE(commander.framesAllocating, 60 * 6 / 30) << commander.allocations << " in all";
  EXPECT_TRUE(seen.contains(RealAttack));
  EXPECT_GE(seen.size(), 3u);
}

}  // namespace
}  // namespace game
