// A fight at its busiest: many awake monsters of the real content and five times as many bullets, as crowded
// as the bare physics world of the same number.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <random>

#include "allocation_stacks.h"
#include "bench_engine.h"
#include "engine/core/application.h"
#include "game/ai/commander/ai_commander.h"
#include "game/combat/attack_setting.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/data/data_manager.h"
#include "game/flow/game_controller.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/roles/views/enemy.h"
#include "support/allocations.h"

namespace game {
namespace {

constexpr int kBattleLevel = 102;
constexpr float kAreaPerEnemy = 4;  // square metres, as in the bare world
constexpr int kBulletsPerEnemy = 5;
// The bullets of the first volley come over this many frames, about a bullet's flight, so that from then on
// about as many end in each frame as in any other, instead of all at once.
constexpr int kFirstVolleyFrames = 90;
// Every size is timed over the same stretch of the fight after that: left to choose its own number of frames,
// the smaller one was timed over a longer and later stretch than the larger, and the two did not compare.
// Ten seconds of play, so that a burst of work elsewhere on the machine weighs little.
constexpr int kSettlingFrames = 60;
constexpr int kTimedFrames = 600;

// Opens the commander's own way of making a shot, so that each bullet is wired as in a fight.
struct ShotMaker : AiCommander {
  using AiCommander::BulletPlacement;
  using AiCommander::CheckBulletsRealEnd;
  using AiCommander::CreateBullet;
};

class Fight {
 public:
  explicit Fight(int enemies) : bullets(enemies * kBulletsPerEnemy) {
    GameController& controller = *GameController::Instance();
    LevelGeneratorNew& gen = *controller.levelGen;
    // The bullets pass through the heroes: each blow to a hero stops the world for a moment, and with the
    // heroes hit, nearly half of the frames took no physics step.
    for (PlayerEntity* hero : GameController::MyPlayers()) {
      if (hero) hero->canBeHurt = false;
    }
    // The floor nearest the heroes, as many cells as the monsters' share of the area covers.
    const PlayerEntity& hero = Deref(GameController::MyFirstPlayer());
    const float cellArea = gen.map->tileSize.x * gen.map->tileSize.y;
    const float cellsPerEnemy = kAreaPerEnemy / cellArea;
    const std::deque<Graph2dNode> floor = gen.map->SearchFloor({gen.map->PositionToPoint(hero.Position2D())});
    const std::vector<WeightMonster>& kinds = gen.enemiesSelectPool;
    for (int i = 0; i < enemies && !kinds.empty(); ++i) {
      const size_t cell = static_cast<size_t>(static_cast<float>(i) * cellsPerEnemy);
      if (cell >= floor.size()) break;
      const WeightMonster& kind = kinds[static_cast<size_t>(i) % kinds.size()];
      EnemySpawn spawn{.position = ToVec3(gen.map->PointToCenterPosition(floor[cell].point)),
                       .prefabInfo = *DataManager::Instance().GetMonsterPrefab(kind),
                       .monsterData = DataManager::Instance().GetMonsterData(kind),
                       .dontTryDeactive = true};
      EnemyEntity* enemy = GetEntity<EnemyEntity>(gen.GenOneEnemy(std::move(spawn)));
      if (!enemy) continue;
      enemy->KeepMount = enemy->KeepActive = true;  // awake although out of view
      enemy->EnsureMounted();
      monsters.emplace_back(enemy);
      const auto shot = std::ranges::find_if(enemy->attackSettings, [](const auto& setting) {
        return setting->type == AttackType::Shoot && setting->bullet;
      });
      if (shot != enemy->attackSettings.end()) shooters.push_back({Ref<EnemyEntity>(enemy), *shot});
    }
    // Each monster keeps its own share of the bullets in the air, as each shoots at its own pace in a fight:
    // the mix of kinds in flight stays as it is, in place of drifting wherever the last shots fell.
    const int count = static_cast<int>(shooters.size());
    for (int i = 0; i < count; ++i) shooters[i].share = bullets / count + (i < bullets % count ? 1 : 0);
  }

  int Monsters() const { return static_cast<int>(monsters.size()); }
  int Awake() const {
    return static_cast<int>(std::ranges::count_if(monsters, [](const Ref<EnemyEntity>& enemy) {
      return enemy && !enemy->IsTrash() && enemy->IsMounted();
    }));
  }
  int Bullets() const {
    int flying = 0;
    for (const Shooter& shooter : shooters) flying += static_cast<int>(shooter.flying.size());
    return flying;
  }
  int Volley() const { return bullets; }
  // Where every monster stands, to the bit, as one number: a build that plays the fight otherwise gives
  // another. Exact as a counter, being under 2^32.
  uint32_t Places() const {
    uint32_t hash = 2166136261u;
    for (const Ref<EnemyEntity>& enemy : monsters) {
      if (!enemy || enemy->IsTrash()) continue;
      const Vec2 place = enemy->Position2D();
      for (const float axis : {place.x, place.y}) hash = (hash ^ std::bit_cast<uint32_t>(axis)) * 16777619u;
    }
    return hash;
  }

  // Shoots until each monster's bullets in the air are back to its share, each in a direction of its own,
  // but no more than `most` at once.
  void TopUpBullets(int most = std::numeric_limits<int>::max()) {
    std::erase_if(shooters,
                  [](const Shooter& shooter) { return !shooter.enemy || shooter.enemy->IsTrash(); });
    BulletEntity* (AiCommander::*create)(const ShotMaker::BulletPlacement&, const AttackSettingPtr&) =
        &ShotMaker::CreateBullet;
    // The monsters stand still until the heroes set off, so their thinking does not let go of the bullets
    // that have ended; it would, each frame, in a fight.
    void (AiCommander::*forget)() = &ShotMaker::CheckBulletsRealEnd;
    // A bullet that ends holds its view until the objects manager finishes it in the next frame, and counts
    // until then, as it would in a fight where the monsters do not shoot again the moment their shots end.
    for (Shooter& shooter : shooters) {
      std::erase_if(shooter.flying,
                    [](const Ref<BulletEntity>& bullet) { return !bullet || bullet->IsDestroyed(); });
      if (AiCommander* ai = shooter.enemy->usingAiCommander) (ai->*forget)();
    }
    std::uniform_real_distribution<float> angle(0, 360);
    for (bool shot = true; shot && most > 0;) {
      shot = false;
      for (size_t i = 0; i < shooters.size() && most > 0; ++i) {
        Shooter& shooter = shooters[next++ % shooters.size()];
        // Most have their share in the air: those are passed over without reading the monster.
        if (std::ssize(shooter.flying) >= shooter.share) continue;
        AiCommander* ai = shooter.enemy->usingAiCommander;
        if (!ai) continue;
        BulletEntity* bullet = (ai->*create)({.shootPos = {0, 0.5f}}, shooter.setting);
        if (!bullet) continue;
        bullet->SetEulerAngles({0, 0, angle(random)});
        bullet->Go();
        shooter.flying.emplace_back(bullet);
        shot = true;
        --most;
      }
    }
  }

 private:
  struct Shooter {
    Ref<EnemyEntity> enemy;
    AttackSettingPtr setting;
    int share = 0;
    std::vector<Ref<BulletEntity>> flying;
  };

  int bullets;
  std::vector<Ref<EnemyEntity>> monsters;
  std::vector<Shooter> shooters;
  size_t next = 0;
  std::mt19937 random{1};
};

void Battle(benchmark::State& state) {
  if (!EnterLevelFromMenu(kBattleLevel, 1)) return state.SkipWithError("the level did not get ready");
  GameController& controller = *GameController::Instance();
  for (int frame = 0; frame < 60 * 60 && !controller.IsGameReadyForSave; ++frame) Application::RunFrame();
  Fight fight(static_cast<int>(state.range(0)));
  const int perFrame = fight.Volley() / kFirstVolleyFrames + 1;
  for (int frame = 0; frame < kFirstVolleyFrames; ++frame) {
    fight.TopUpBullets(perFrame);
    Application::RunFrame();
  }
  for (int frame = 0; frame < kSettlingFrames; ++frame) {
    fight.TopUpBullets();
    Application::RunFrame();
  }
  int64_t allocations = 0;
  {
    const AllocationStacks where;
    // The shots that keep the bullets in the air are fired inside the timed frames, as the monsters of a
    // real fight fire theirs, and their allocations are counted with the frame's.
    for (auto _ : state) {
      allocations += engine::CountAllocations([&] {
        fight.TopUpBullets();
        Application::RunFrame();
      });
    }
  }
  state.counters["monsters"] = fight.Monsters();
  state.counters["awake"] = fight.Awake();
  state.counters["bullets"] = fight.Bullets();
  state.counters["places"] = fight.Places();
  state.counters["allocs/frame"] =
      static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(Battle)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game
