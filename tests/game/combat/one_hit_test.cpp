// One blow from a monster on the hero's side, dealt by each of the three ways a fight hits: a plain hit area,
// the sweep of a weapon trail and a shot. The victim's armour, stagger, push, death and drops follow.
#include <algorithm>

#include "engine/physics/collider.h"
#include "game/combat/attack_area.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/combat/fight_support.h"
#include "game/combat/trails/sword_trail_auto_entity.h"
#include "game/data/data_manager.h"
#include "game/data/records/role_data.h"
#include "game/level/objects/items/item_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/manager/objects_manager.h"
#include "support/engine_test.h"

namespace game {
namespace {

using engine::EngineTest;

enum class Way { Area, Trail, Bullet };

// Fixture that makes attackers and victims and sets up the blows. HitWithArea and Swing both pass
// their hits to the attacker's OnAttackHitCollider, so the damage rules are the attacker's own and
// not the test's.
class OneHit : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    fight::StartLevel();
  }

  static EnemyEntity& Make(std::string_view monster, Vec3 at, int hp, int attack, int def) {
    // Asked for on each call, as SetUp makes no manager. Enemies of earlier cases stay in the same
    // one.
    ObjectsManager::TryCreateInstance();
    RenderObject* view = ObjectsManager::Instance()->CreateObject(ResType::Monster, std::string(monster), at);
    EnemyEntity& enemy = Deref(Deref(view).entity.As<EnemyEntity>());
    // The record that the view made is the one its effect engine knows.
    Deref(enemy.data).Init(hp, attack, /*moveSpeed=*/2, def, /*attackRate=*/1, nullptr);
    return enemy;
  }

  // A hit area laid over the victim, that hits for the attacker.
  static void HitWithArea(EnemyEntity& attacker, Vec2 at, float powerRatio, float pushForce) {
    // The layer is the one for the player's side, so it suits an attacker whose team has already
    // been switched to Player.
    SceneObject& object = Spawn(R"({"layer": "PlayerAttack", "components": [
        {"type": "CircleCollider", "radius": 0.4, "isTrigger": true}, {"type": "AttackArea"}]})");
    object.GetTransform().SetPosition(ToVec3(at));
    AttackArea& area = Deref(object.GetComponent<AttackArea>());
    area.powerRatio = powerRatio;
    area.pushForce = pushForce;
    // The callback holds a Ref, not a bare reference: if the attacker is gone when the area
    // touches something, the hit passes without effect. It is set before the next step, so the
    // first contact already finds it.
    area.OnHitCollider = [self = Ref(&attacker)](AttackArea& from, Collider& other) {
      return self ? self->OnAttackHitCollider(from, other) : DamageResult::Pass;
    };
  }

  // A blade that will sweep a half turn round the attacker, as a swing's bones would, as it is turned.
  static Ref<Transform> Swing(EnemyEntity& attacker, SwordTrailShape shape, float powerRatio) {
    // The blade reaches from 0.3 to 1.6 from the attacker. At angle 0 it points straight up,
    // across a victim standing 1 above.
    SceneObject& rig = Spawn(R"({"children": [{"name": "blade", "children": [
        {"name": "base", "position": [0, 0.3]}, {"name": "tip", "position": [0, 1.6]}]}]})");
    rig.GetTransform().SetPosition(attacker.Position2D());
    const std::string_view name = shape == SwordTrailShape::Stab ? "AttackStab_Enemy" : "AttackTrail_Enemy";
    auto* trail = GetEntity<SwordTrailAutoEntity>(ObjectsManager::Instance()->CreateObject(
        PrefabInfo(ResType::PrefabSkillEffect, std::string(name)), attacker.Position()));
    // A null blade leaves the caller nothing to turn, and the case then fails as never hit.
    if (!trail) return nullptr;
    Transform& root = rig.GetTransform();
    trail->SetRoot(&root);
    Transform& blade = Deref(root.Find("blade"));
    blade.SetLocalAngle(90);
    trail->SetPoints({blade.Find("base"), blade.Find("tip")}, &root);
    // The layers are read from the attacker's team at this moment, so SetTeam must come before
    // Swing.
    trail->SetCollideWithlayers(
        attacker.GetTeamAttackLayer(), attacker.GetTeamAttackCollideWith(),
        [self = Ref(&attacker)](AttackArea& area, Collider& other) {
          return self ? self->OnAttackHitCollider(area, other) : DamageResult::Pass;
        },
        [](AttackArea&) { return DamageType::Melee; }, /*laterHit=*/false, /*duration=*/0.045f);
    trail->PowerRatio = powerRatio;
    // The trail and its area each hold a ratio, and both are set before the trail starts.
    trail->GetAttackArea()->powerRatio = powerRatio;
    trail->StartTrail({.totalTime = 0.3f, .shape = shape});
    return &blade;
  }

  static int ItemsOnTheFloor() {
    const auto all = ObjectsManager::Instance()->GetAllActiveEntities();
    return static_cast<int>(std::ranges::count_if(
        all, [](RenderEntity* each) { return dynamic_cast<ItemEntity*>(each) != nullptr; }));
  }
};

TEST_F(OneHit, EachWayDealsItsRoundedDamageStaggersPushesAndKills) {
  struct Case {
    Way way;
    int attack;
    // Shows the order of rounding: 20 at 0.33 is 6.6, cut down to 6, and armour 10 keeps 6 x 0.769
    // = 4.6, rounded up to 5. Uncut, 6.6 would leave 5.08 and so deal 6.
    float powerRatio;
    int def;
    int hp;
    int damage;  // -1: whatever it deals kills
    bool pushes;
  };
  // Armour 10 keeps 1 - 0.3 / 1.3 of a blow, rounded up after the area's factor has been cut down.
  const Case cases[] = {
      {Way::Area, 20, 1.25f, 0, 200, 25, false}, {Way::Area, 20, 1.25f, 10, 200, 20, true},
      {Way::Area, 20, 0.33f, 10, 200, 5, false}, {Way::Trail, 20, 1, 0, 200, 20, false},
      {Way::Trail, 20, 1, 10, 200, 16, false},   {Way::Bullet, 20, 1, 10, 200, 16, false},
      {Way::Area, 20, 1, 0, 5, -1, false},       {Way::Trail, 20, 1, 0, 5, -1, false},
      {Way::Bullet, 20, 1, 0, 5, -1, false},
  };
  float x = 0;
  for (const Case& each : cases) {
    SCOPED_TRACE(testing::Message() << "way " << static_cast<int>(each.way) << " attack " << each.attack
                                    << " x" << each.powerRatio << " def " << each.def << " hp " << each.hp);
    // Each pair stands 12 away from the last, because earlier attackers, victims and areas are not
    // cleared between cases.
    x += 12;
    EnemyEntity& attacker = Make(each.way == Way::Bullet ? "Chapter1/Monster103" : "Chapter1/Monster101",
                                 {x, 0, 0}, 200, each.attack, 0);
    // Straight above the attacker, in the line of ShootUp's shot and within the blade's reach.
    EnemyEntity& victim = Make("Chapter1/Monster101", {x, 1.0f, 0}, each.hp, 10, each.def);
    Step(2);
    attacker.commander = nullptr;
    victim.commander = nullptr;
    // Both monsters start on the same side, and this makes the victim a foe of the attacker. It
    // has to happen before the blow is set up.
    attacker.SetTeam(Team::Player);
    victim.SetDropItem(DataManager::Instance().GetItem(DataManager::ItemIdGoldCoin, 0));
    // Coins from earlier kills may still lie about, so the drop is judged by the difference.
    const int itemsBefore = ItemsOnTheFloor();
    const Vec2 from = victim.Position2D();

    Ref<Transform> blade;
    switch (each.way) {
      case Way::Area: HitWithArea(attacker, victim.Position2D(), each.powerRatio, each.pushes ? 6 : 0); break;
      case Way::Trail: blade = Swing(attacker, SwordTrailShape::Clockwise, each.powerRatio); break;
      case Way::Bullet: ASSERT_TRUE(fight::ShootUp(attacker)); break;
    }
    float bladeAngle = 90;
    ASSERT_TRUE(StepUntil(
        [&] {
          // The check itself turns the blade, 10 degrees each time: from 90 it points at the
          // victim after nine checks. Once the victim is hit the checks end, and the blade stops
          // with them.
          if (blade) blade->SetLocalAngle(bladeAngle -= 10);
          return victim.Hp() < each.hp;
        },
        2))
        << "it was never hit";
    // A blow that should leave the victim alive is checked for its exact damage; -1 goes on to the
    // checks for a death.
    if (each.damage >= 0) {
      EXPECT_EQ(each.hp - victim.Hp(), each.damage);
      EXPECT_TRUE(victim.HaveEffect(EffectTypeNew::Hurt)) << "no stagger";
      EXPECT_FALSE(victim.IsDead());
      // Time for a second hit to show: nothing here takes away the area, and the damage must still
      // be that of one blow.
      Step(12);
      EXPECT_EQ(each.hp - victim.Hp(), each.damage) << "hit more than once";
      const float moved = Distance(victim.Position2D(), from);
      if (each.pushes) {
        EXPECT_GT(moved, 0.2f) << "not pushed away";
        // The attacker is below, so being pushed away means going up.
        EXPECT_GT(victim.Position2D().y, from.y) << "pushed the wrong way";
      }
      continue;
    }
    EXPECT_TRUE(victim.IsDead());
    Step(2);
    EXPECT_EQ(ItemsOnTheFloor(), itemsBefore + 1) << "no drop";
  }
}

}  // namespace
}  // namespace game
