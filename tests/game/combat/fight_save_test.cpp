// A fight in the middle, saved to bytes as a run is and restored into a fresh level: the same enemies, the
// same effects on them and the same shots in the air.
#include <algorithm>

#include "engine/reflect/record.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/combat/fight_support.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/records/role_data.h"
#include "game/effects/effect_status.h"
#include "game/effects/effect_status_manager.h"
#include "game/effects/obj_passive_controller.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/storage/records/main_game_save_data.h"
#include "game/world/entity/persistent_render_object_data.h"
#include "game/world/manager/objects_manager.h"
#include "support/engine_test.h"

namespace game {
namespace {

using engine::EngineTest;

// What the test compares of an enemy.
struct Foe {
  int id;
  Vec2 at;
  int hp;
  Team team;
  std::vector<std::tuple<int, int, int, float>> effects;  // id, stack, level, time left

  bool operator==(const Foe&) const = default;
};

// ... and of a shot.
struct Shot {
  int id;
  Vec2 at;
  Vec2 direction;
  bool operator==(const Shot&) const = default;
};

// Fixture that puts enemies into a level, takes sorted snapshots of them with Foes and Shots, and
// sends the level through a save. Snapshots hold plain values, so one taken before the level is
// cleared can still be compared afterwards.
class FightSave : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    fight::StartLevel();
    // The camera is centred at (12, 14), among the spots where the test puts its enemies: (10,
    // 10), (10, 18) and (14, 12).
    Spawn(R"({"position": [12, 14, -10],
              "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 8}]})");
    Spawn(R"({"components": [{"type": "ObjectsManager"}]})");
    objects = ObjectsManager::Instance();
    objects->PreInit();
    objects->Init(100, 100);
  }

  // The enemy lives in the manager's level, so the reference is for use before
  // RestoreIntoAFreshLevel clears it. After that the test looks at enemies through Foes.
  EnemyEntity& Make(std::string_view monster, Vec2 at, int hp) {
    RenderObject* view = objects->CreateObject(ResType::Monster, std::string(monster), ToVec3(at));
    EnemyEntity& enemy = Deref(Deref(view).entity.As<EnemyEntity>());
    // The record that is saved shares these stats, so they are set in place.
    Deref(enemy.data.get()).Init(hp, /*attack=*/20, /*moveSpeed=*/2, /*def=*/0, /*attackRate=*/1, nullptr);
    return enemy;
  }

  // Builds an effect that lasts 20 unless AddEffectSimple is given another time. Init comes last,
  // once the type, stacking and parameters are filled in.
  static EffectDataNew Definition(int id, EffectStackType stackType) {
    EffectDataNew data;
    data.id = id;
    data.type = EffectTypeNew::CantAttack;
    data.stackType = stackType;
    data.parameters.push_back({.key = EffectParameter::Time, .value = 20});
    data.Init();
    return data;
  }

  std::vector<Foe> Foes() const {
    std::vector<Foe> foes;
    for (RenderEntity* entity : objects->GetObjects(RenderObjectType::Enemy, /*includeStored=*/true)) {
      auto* enemy = dynamic_cast<EnemyEntity*>(entity);
      // Trash entities are on their way out, so they don't count as part of the fight.
      if (!enemy || enemy->IsTrash()) continue;
      Foe foe{enemy->id, enemy->Position2D(), enemy->Hp(), enemy->team, {}};
      for (const EffectStatus* status : enemy->CheckPassiveController().GetAllEffects()) {
        // Only ids from 990300 up are compared. Whatever else an enemy carries stays out, so the
        // expected number of effects depends on the test alone. Time is kept as what is left,
        // timeMax less time, since that decides when the effect ends.
        if (status->data->id >= kFirstTestEffect)
          foe.effects.emplace_back(status->data->id, status->stack, status->level,
                                   status->timeMax - status->time);
      }
      // Tuples sort by effect id first, so the same index means the same effect before and after,
      // whatever order the controller lists them in.
      std::ranges::sort(foe.effects);
      foes.push_back(std::move(foe));
    }
    // Sorted by id, the enemies stand in the order they were made: index 1 is the rat, index 2 the
    // one called other. The test relies on both.
    std::ranges::sort(foes, {}, &Foe::id);
    return foes;
  }

  std::vector<Shot> Shots() const {
    std::vector<Shot> shots;
    for (RenderEntity* entity : objects->GetObjects(RenderObjectType::Bullet, /*includeStored=*/true)) {
      auto* bullet = dynamic_cast<BulletEntity*>(entity);
      if (bullet && !bullet->IsTrash())
        shots.push_back({bullet->id, bullet->Position2D(), bullet->GetDirection()});
    }
    std::ranges::sort(shots, {}, &Shot::id);
    return shots;
  }

  // The level's objects and the run's effects, through the bytes of a saved run.
  MainGameSaveData SaveToBytesAndBack() {
    MainGameSaveData run;
    run.objectsData = std::make_shared<ObjectsSaveData>(objects->GetGameSaveData());
    // Effects are not taken from the objects' data: their manager hands them over separately, and
    // the restore has to load both.
    run.effectStatusDatas = EffectStatusManager::Instance().GetDatas();
    Bytes bytes;
    engine::RecordWriter(bytes).Write(run);
    // The run is rebuilt from the bytes alone, so a value that the records fail to write can't
    // slip through by way of the live level.
    return engine::RecordReader(bytes).Read<MainGameSaveData>();
  }

  // Empties the level and the effect manager, then repeats the setup's PreInit and Init at the
  // same size. The objects load first, then the effect records, and the late load runs when both
  // are in place. The run must carry objectsData, which is dereferenced unchecked.
  void RestoreIntoAFreshLevel(const MainGameSaveData& run) {
    objects->Clear();
    EffectStatusManager::Instance().Reset();
    Step(2);
    objects->PreInit();
    objects->Init(100, 100);
    objects->LoadGameSaveData(*run.objectsData);
    EffectStatusManager::Instance().LoadDatas(run.effectStatusDatas);
    objects->LateLoadGameSaveData();
    objects->CheckCellStatus(true);
  }

  static constexpr int kFirstTestEffect = 990300;
  ObjectsManager* objects = nullptr;
};

TEST_F(FightSave, EnemiesTheirEffectsAndShotsInTheAirComeBackAsTheyWere) {
  const EffectDataNew stacking = Definition(kFirstTestEffect, EffectStackType::Stack);
  const EffectDataNew lasting = Definition(kFirstTestEffect + 1, EffectStackType::Replace);
  // The table holds pointers to these locals, found by id, so the definitions must outlive the
  // restore and the last wait of the test.
  DataManager::Instance().effectNew[stacking.id] = &stacking;
  DataManager::Instance().effectNew[lasting.id] = &lasting;

  EnemyEntity& archer = Make("Chapter1/Monster103", {10, 10}, 120);
  EnemyEntity& rat = Make("Chapter1/Monster101", {10, 18}, 90);
  EnemyEntity& other = Make("Chapter1/Monster102", {14, 12}, 60);
  objects->CheckCellStatus(true);
  Step(2);
  // With no commander the enemies start no shots of their own, and the one shot counted below is
  // ShootUp's. ShootUp goes through usingAiCommander, which this leaves alone.
  for (EnemyEntity* enemy : {&archer, &rat, &other}) enemy->commander = nullptr;
  rat.SetTeam(Team::Player);
  // Two helpings of the stacking effect make one status with a higher stack, so with the lasting
  // one the rat shows two effects, not three.
  rat.CheckPassiveController().AddEffectSimple(&stacking, 2);
  rat.CheckPassiveController().AddEffectSimple(&stacking, 2);
  rat.CheckPassiveController().AddEffectSimple(&lasting, 3);
  // 7 instead of the definition's 20, so that this effect can end within the final wait of 8.
  other.CheckPassiveController().AddEffectSimple(&lasting, 1, /*timeOverride=*/7);
  int blow = 15;
  // The blow takes hp below the 60 it was made with, so a restore that merely made the monster
  // anew would not match.
  other.TakeDamage(blow, {});

  ASSERT_TRUE(fight::ShootUp(archer));
  // Lets the shot leave its starting point, so that its saved place is one in mid-flight.
  Step(10);

  const std::vector<Foe> foes = Foes();
  const std::vector<Shot> shots = Shots();
  ASSERT_EQ(foes.size(), 3u);
  ASSERT_EQ(shots.size(), 1u);
  ASSERT_EQ(foes[1].effects.size(), 2u);

  RestoreIntoAFreshLevel(SaveToBytesAndBack());
  const std::vector<Foe> restored = Foes();
  ASSERT_EQ(restored.size(), foes.size());
  for (size_t i = 0; i < foes.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "enemy " << foes[i].id);
    EXPECT_EQ(restored[i].id, foes[i].id);
    EXPECT_LT(Distance(restored[i].at, foes[i].at), 1e-3f);
    EXPECT_EQ(restored[i].hp, foes[i].hp);
    EXPECT_EQ(restored[i].team, foes[i].team);
    ASSERT_EQ(restored[i].effects.size(), foes[i].effects.size());
    for (size_t e = 0; e < foes[i].effects.size(); ++e) {
      const auto& [id, stack, level, left] = foes[i].effects[e];
      const auto& [idAfter, stackAfter, levelAfter, leftAfter] = restored[i].effects[e];
      EXPECT_EQ(idAfter, id);
      EXPECT_EQ(stackAfter, stack);
      EXPECT_EQ(levelAfter, level);
      // Nothing steps between the load and this snapshot, so the time left should be what it was
      // at the save.
      EXPECT_NEAR(leftAfter, left, 1e-3f);
    }
  }
  const std::vector<Shot> shotsAfter = Shots();
  ASSERT_EQ(shotsAfter.size(), shots.size());
  EXPECT_EQ(shotsAfter[0].id, shots[0].id);
  EXPECT_LT(Distance(shotsAfter[0].at, shots[0].at), 1e-3f);
  EXPECT_LT(Distance(shotsAfter[0].direction, shots[0].direction), 1e-3f);

  // The fight goes on: the shot flies on and the effects run out in their time.
  Step(5);
  const std::vector<Shot> flown = Shots();
  ASSERT_EQ(flown.size(), 1u);
  EXPECT_GT(flown[0].at.y, shots[0].at.y + 0.1f);
  // Index 2 carries only the effect cut to 7. Foes is read afresh at each check, and a restored
  // time of 20 would outlast the limit of 8.
  EXPECT_TRUE(StepUntil([&] { return Foes()[2].effects.empty(); }, 8)) << "the restored effect never ended";
}

}  // namespace
}  // namespace game
