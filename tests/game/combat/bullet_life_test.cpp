// A shot goes on when whoever shot it has gone.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "game/combat/bullets/bullet.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/combat/fight_support.h"
#include "game/data/records/role_data.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/manager/objects_manager.h"
#include "support/engine_test.h"

namespace game {
namespace {

using engine::EngineTest;

class BulletLife : public EngineTest {
 protected:
  static EnemyEntity& Make(std::string_view monster, Vec3 at) {
    ObjectsManager::TryCreateInstance();
    RenderObject* view = ObjectsManager::Instance()->CreateObject(ResType::Monster, std::string(monster), at);
    EnemyEntity& enemy = Deref(Deref(view).entity.As<EnemyEntity>());
    // The record that the view made is the one its effect engine knows.
    Deref(enemy.data).Init(/*hp=*/200, /*attack=*/20, /*moveSpeed=*/2, /*def=*/2, /*attackRate=*/1, nullptr);
    return enemy;
  }

  // What an arrow shot at a foe of the other side takes off it, the archer staying or going at once.
  int ArrowDamage(bool archerGoes, float x) {
    EnemyEntity& archer = Make("Chapter1/Monster103", {x, 0, 0});
    EnemyEntity& foe = Make("Chapter1/Monster101", {x, 3, 0});
    Step(2);
    foe.SetTeam(Team::Player);
    const int hpBefore = foe.Hp();

    BulletEntity* arrow = fight::ShootUp(archer);  // At the foe.
    if (!arrow) return -1;
    const Ref<BulletEntity> kept(arrow);
    Step(1);
    EXPECT_TRUE(kept && !kept->IsTrash());
    if (archerGoes) {
      archer.DestroyThis(/*immediately=*/true);
      EXPECT_TRUE(archer.IsTrash());
    }
    EXPECT_TRUE(StepUntil([&] { return foe.Hp() < hpBefore || !kept || kept->IsTrash(); }, 3));
    return hpBefore - foe.Hp();
  }
};

TEST_F(BulletLife, AnArrowOutlivesItsArcherAndStillHurtsAsMuch) {
  const int whileThere = ArrowDamage(/*archerGoes=*/false, 0);
  ASSERT_GT(whileThere, 0);
  EXPECT_EQ(ArrowDamage(/*archerGoes=*/true, 20), whileThere);
}

// A bullet made by another, by its hit, explosion or split, keeps what it does itself on a hit and a wall and
// adds its maker's, which run after and whose answer counts.
TEST_F(BulletLife, AMadeBulletRunsItsOwnHandlersThenItsMakers) {
  EnemyEntity& archer = Make("Chapter1/Monster103", {0, 0, 0});
  EnemyEntity& foe = Make("Chapter1/Monster101", {0, 3, 0});
  Step(2);
  BulletEntity* maker = fight::ShootUp(archer);
  BulletEntity* made = fight::ShootUp(archer);
  ASSERT_TRUE(maker && made);
  std::vector<std::string> calls;
  maker->OnHitCollider = [&](AttackArea*, BulletEntity&, Collider&) {
    calls.emplace_back("maker");
    return DamageResult::Receive;
  };
  maker->OnHitWall = [&](BulletEntity&) { calls.emplace_back("maker wall"); };
  made->OnHitCollider = [&](AttackArea*, BulletEntity&, Collider&) {
    calls.emplace_back("own");
    return DamageResult::Pass;
  };
  made->OnHitWall = [&](BulletEntity&) { calls.emplace_back("own wall"); };
  maker->PassHandlersTo(*made);

  Collider& collider = Deref(foe.mountedSceneObject->GetComponentInChildren<Collider>());
  EXPECT_EQ(made->OnHitCollider(nullptr, *made, collider), DamageResult::Receive);
  made->OnHitWall(*made);
  EXPECT_EQ(calls, (std::vector<std::string>{"own", "maker", "own wall", "maker wall"}));

  // One without handlers of its own takes its maker's as they are.
  BulletEntity* plain = fight::ShootUp(archer);
  ASSERT_TRUE(plain);
  plain->OnHitCollider = nullptr;
  plain->OnHitWall = nullptr;
  maker->PassHandlersTo(*plain);
  calls.clear();
  EXPECT_EQ(plain->OnHitCollider(nullptr, *plain, collider), DamageResult::Receive);
  EXPECT_EQ(calls, std::vector<std::string>{"maker"});
}

// A shot that may pass its victim flies on from it whatever it was doing, coming back or circling its caster
// included, with its flight kept and its hit counted.
TEST_F(BulletLife, APiercingShotFliesOnFromItsVictimWhateverItWasDoing) {
  EnemyEntity& archer = Make("Chapter1/Monster103", {0, 0, 0});
  EnemyEntity& foe = Make("Chapter1/Monster101", {6, 0, 0});  // Out of the way: the hit is made here.
  Step(2);
  Collider& collider = Deref(foe.mountedSceneObject->GetComponentInChildren<Collider>());
  for (const BulletState state : {BulletState::Fly, BulletState::FlyBack, BulletState::FollowCaster}) {
    SCOPED_TRACE(EnumText(state));
    BulletEntity* shot = fight::ShootUp(archer);
    ASSERT_TRUE(shot);
    shot->View().bulletStaticFlags =
        BulletStaticFlag::None;  // It neither ends on a hit nor pierces by an effect.
    shot->OnHitCollider = [](AttackArea*, BulletEntity&, Collider&) { return DamageResult::Receive; };
    shot->GoState(state, /*dontReset=*/true);
    shot->StatusData().passedDistance = 2;
    EXPECT_EQ(shot->HitCollider(&collider), DamageResult::Receive);
    EXPECT_EQ(shot->State, BulletState::Fly);
    EXPECT_EQ(shot->StatusData().hitCount, 1);
    EXPECT_FLOAT_EQ(shot->StatusData().passedDistance, 2);
    EXPECT_FALSE(shot->IsTrash());
    shot->DestroyThis(/*immediately=*/true);
  }
}

}  // namespace
}  // namespace game
