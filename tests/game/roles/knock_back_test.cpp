// A knocked-back role tells whoever knocked it when it flies into a wall.
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/manager/objects_manager.h"
#include "support/engine_test.h"

namespace game {
namespace {

class KnockBack : public engine::EngineTest {
 protected:
  static EnemyEntity& Make(Vec3 at) {
    ObjectsManager::TryCreateInstance();
    RenderObject* view =
        ObjectsManager::Instance()->CreateObject(ResType::Monster, "Chapter1/Monster101", at);
    return Deref(Deref(view).entity.As<EnemyEntity>());
  }
};

// A wall met while the knock-back is tracked calls the knocker's handler once and ends the knock-back; a wall
// met before its first tracked step, or after it slowed to a crawl and ended, calls nothing.
TEST_F(KnockBack, AWallEndsAKnockBackThatStillFliesAndNoOther) {
  EnemyEntity& attacker = Make({0, 0, 0});
  EnemyEntity& wall = Make({0, 8, 0});
  Step(2);
  Collider& wallCollider = Deref(wall.mountedSceneObject->GetComponentInChildren<Collider>());
  wallCollider.Object().tag = "Wall";

  const struct {
    float speed;
    bool calls;
  } cases[] = {{8, true}, {1, false}};
  for (const auto& [speed, calls] : cases) {
    SCOPED_TRACE(speed);
    EnemyEntity& victim = Make({0, 2, 0});
    Step(2);
    int called = 0;
    victim.BeenKnockBack(
        attacker.mountedSceneObject,
        {.speed = speed, .onKnockBackToWall = [&called](RoleEntity&, const Contact&) { ++called; }});
    ASSERT_TRUE(victim.IsInKnockBack());
    const Contact contact{.other = &wallCollider};
    victim.OnCollisionEnterOrStay(contact);
    EXPECT_EQ(called, 0) << "before its first tracked step";
    // Outside a run's play the monsters take no physics steps of their own.
    for (int step = 0; step < 3; ++step) victim.RoleEntity::FixedStepUpdate();
    EXPECT_EQ(victim.IsInKnockBack(), calls);
    victim.OnCollisionEnterOrStay(contact);
    victim.OnCollisionEnterOrStay(contact);
    EXPECT_EQ(called, calls ? 1 : 0);
    EXPECT_FALSE(victim.IsInKnockBack());
    victim.DestroyThis(/*immediately=*/true);
  }
}

}  // namespace
}  // namespace game
