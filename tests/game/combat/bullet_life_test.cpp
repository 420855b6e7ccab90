// A shot goes on when whoever shot it has gone.
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "game/ai/commander/ai_commander.h"
#include "game/combat/bullets/bullet.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/combat/fight_support.h"
#include "game/data/data_manager.h"
#include "game/data/records/role_data.h"
#include "game/data/settings/common_settings.h"
#include "game/effects/rules/surroundings.h"
#include "game/flow/game_controller.h"
#include "game/fx/skill_effect_entity.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/level_play.h"
#include "game/level/objects/hints/skill_hint_entity.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/manager/objects_manager.h"
#include "support/allocations.h"
#include "support/engine_test.h"

namespace game {
namespace {

using engine::EngineTest;

// A bullet that ended leaves its hit list's room to a later first hit, and nothing of what it hit; one whose
// list never grew leaves nothing to take.
TEST(BulletHitList, AnEndedBulletsRoomGoesEmptyToTheNextFirstHit) {
  {
    BulletStatusData neverHit;
  }
  EXPECT_EQ(BulletStatusData::TakeHitList().capacity(), 0);
  {
    BulletStatusData ended;
    ended.visitedEnemyIds = std::vector<int>{5, 6, 7};
  }
  std::vector<int> list;
  EXPECT_EQ(engine::CountAllocations([&] {
              list = BulletStatusData::TakeHitList();
              list.push_back(9);
            }),
            0);
  EXPECT_EQ(list, std::vector<int>{9});
  EXPECT_EQ(BulletStatusData::TakeHitList().capacity(), 0);
}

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
    shot->RereadSettings();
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

// A flying bullet keeps a copy of what it reads often; every key must answer as its view does, for a number
// that is set, one set to 0, one left to the shared settings and one not set at all, and after a change.
TEST_F(BulletLife, ABulletAnswersEveryKeyAsItsViewDoes) {
  EnemyEntity& archer = Make("Chapter1/Monster103", {0, 0, 0});
  Step(2);
  const auto shot = std::ranges::find_if(archer.attackSettings, [](const AttackSettingPtr& setting) {
    return setting->type == AttackType::Shoot && setting->bullet;
  });
  ASSERT_NE(shot, archer.attackSettings.end());
  Assets::Add("Test/ManyNumbers.prefab",
              Template::FromJson(fmt::format(R"({{
    "name": "ManyNumbers", "base": "{}",
    "components": [{{"type": "Bullet", "bulletStaticFlags": ["Trace", "DontRotate"],
      "numberProperties": [["Speed", 350], ["MinSpeed", 0], ["LimitTime", 125], ["SplitNum", 3],
                           ["KeepHittingInterval", 20], ["ChainRange", 75]]}}]
  }})",
                                             (*shot)->bullet.Address())),
              {"L_Dung", "L_GO"});
  (*shot)->bullet = AssetRef<Template>("Test/ManyNumbers.prefab");
  BulletEntity* bullet = fight::ShootUp(archer);
  ASSERT_TRUE(bullet);
  const auto expectAsView = [&] {
    const Bullet& view = bullet->View();
    for (const BulletPropertyKey key : EnumValues<BulletPropertyKey>()) {
      SCOPED_TRACE(EnumText(key));
      const int* number = view.FindNumber(key);
      EXPECT_EQ(bullet->TryGetPropertyInt(key), number ? std::optional(*number) : std::nullopt);
      const float* fraction = view.PropertyFloat().Find(key);
      EXPECT_EQ(bullet->TryGetPropertyFloat(key), fraction ? std::optional(*fraction) : std::nullopt);
      EXPECT_EQ(bullet->HaveProperty(key), view.PropertyKeys().contains(key));
    }
    EXPECT_EQ(bullet->HaveStaticFlag(BulletStaticFlag::Trace),
              HasAllFlags(view.bulletStaticFlags, BulletStaticFlag::Trace));
  };
  EXPECT_EQ(bullet->GetPropertyFloat(BulletPropertyKey::Speed), 3.5f);
  EXPECT_TRUE(bullet->HaveStaticFlag(BulletStaticFlag::Trace | BulletStaticFlag::DontRotate));
  expectAsView();
  bullet->View().bulletStaticFlags = BulletStaticFlag::None;
  bullet->RereadSettings();
  expectAsView();
}

// A splitting orb bursts where it ends: after a hit it fans its fragments out over 120 degrees around its
// facing, and they spare its victim for a moment. One that ends at once when a guard stops it has hit nobody
// when it bursts, so its fragments scatter and spare no one; one that fades first bursts after the guard
// counts as its last hit.
TEST_F(BulletLife, ASplittingOrbSparesWhomItHitButNotWhoStoppedIt) {
  EnemyEntity& caster = Make("Chapter2/Monster205", {0, 0, 0});
  EnemyEntity& foe = Make("Chapter1/Monster101", {6, 0, 0});
  Step(2);
  Collider& collider = Deref(foe.mountedSceneObject->GetComponentInChildren<Collider>());
  const auto shot = std::ranges::find_if(caster.attackSettings, [](const AttackSettingPtr& setting) {
    return setting->type == AttackType::Shoot && setting->bullet;
  });
  ASSERT_NE(shot, caster.attackSettings.end());
  const AssetRef<Template> fading = (*shot)->bullet;
  Assets::Add("Test/SuddenOrb.prefab",
              Template::FromJson(fmt::format(R"({{
    "name": "SuddenOrb", "base": "{}",
    "components": [{{"type": "Bullet", "numberProperties": [["Speed", 500], ["SplitNum", 6], ["FadeOutTime", 0]]}}]
  }})",
                                             fading.Address())),
              {"L_Dung", "L_GO"});
  const auto bullets = [] {
    std::set<BulletEntity*> all;
    for (Bullet* view : Scenes::FindComponents<Bullet>(/*includeInactive=*/true)) {
      if (auto* bullet = view->entity.As<BulletEntity>(); bullet && !bullet->IsTrash()) all.insert(bullet);
    }
    return all;
  };

  const struct {
    AssetRef<Template> orb;
    DamageResult answer;
    bool spares;
  } cases[] = {{fading, DamageResult::Receive, true},
               {fading, DamageResult::Defend, true},
               {AssetRef<Template>("Test/SuddenOrb.prefab"), DamageResult::Defend, false}};
  for (const auto& [prefab, answer, spares] : cases) {
    SCOPED_TRACE(fmt::format("{} {}", prefab.Address(), EnumText(answer)));
    (*shot)->bullet = prefab;
    BulletEntity* orb = fight::ShootUp(caster);
    ASSERT_TRUE(orb);
    const int count = orb->GetPropertyInt(BulletPropertyKey::SplitNum);
    ASSERT_GE(count, 2);
    orb->OnHitCollider = [answer](AttackArea*, BulletEntity&, Collider&) { return answer; };
    const std::set<BulletEntity*> before = bullets();
    const Ref<BulletEntity> kept(orb);
    EXPECT_EQ(orb->HitCollider(&collider), answer);
    ASSERT_TRUE(StepUntil([&] { return !kept || kept->IsTrash(); }, 3));

    std::vector<float> angles;
    for (BulletEntity* fragment : bullets()) {
      if (before.contains(fragment)) continue;
      AttackArea::HitMemory* spared = fragment->GetLastHitEnemies();
      EXPECT_EQ(spared && spared->Find(&foe), spares);
      angles.push_back(std::remainder(fragment->Angle(), 360.f));
      fragment->DestroyThis(/*immediately=*/true);
    }
    ASSERT_EQ(std::ssize(angles), count);
    if (!spares) continue;
    std::ranges::sort(angles);
    for (int i = 0; i < count; ++i) EXPECT_NEAR(angles[i], -60 + 120.f * i / (count - 1), 0.01f) << i;
  }
}

// An enemy shot's warning on the floor lasts while the shot fades out, and goes when the shot has ended.
TEST_F(BulletLife, AFadingShotKeepsItsWarningUntilItHasEnded) {
  EnemyEntity& archer = Make("Chapter1/Monster103", {0, 0, 0});
  Step(2);
  const auto shot = std::ranges::find_if(archer.attackSettings, [](const AttackSettingPtr& setting) {
    return setting->type == AttackType::Shoot && setting->bullet;
  });
  ASSERT_NE(shot, archer.attackSettings.end());
  Assets::Add("Test/WarnedFadingShot.prefab",
              Template::FromJson(fmt::format(R"({{
    "name": "WarnedFadingShot", "base": "{}",
    "components": [{{"type": "Bullet", "attackRangeWarning": {{"shapeType": "Circle", "range1": 1.5}},
                     "numberProperties": [["FadeOutTime", 50]]}}]
  }})",
                                             (*shot)->bullet.Address())),
              {"L_Dung", "L_GO"});
  (*shot)->bullet = AssetRef<Template>("Test/WarnedFadingShot.prefab");
  const auto warnings = [] {
    int live = 0;
    for (SkillHint* view : Scenes::FindComponents<SkillHint>()) {
      const auto* hint = view->entity.As<SkillHintEntity>();
      live += hint && !hint->IsTrash();
    }
    return live;
  };
  const int before = warnings();
  BulletEntity* bullet = fight::ShootUp(archer);
  ASSERT_TRUE(bullet);
  const Ref<BulletEntity> kept(bullet);
  Step(1);
  ASSERT_EQ(warnings(), before + 1);

  bullet->DestroyBullet();
  Step(1);
  EXPECT_EQ(kept->State, BulletState::Destroying);
  EXPECT_EQ(warnings(), before + 1);
  ASSERT_TRUE(StepUntil([&] { return !kept || kept->IsTrash(); }, 2));
  EXPECT_EQ(warnings(), before);
}

// The archer's shot, made from a template of the test's own over its usual one.
class BulletEnd : public BulletLife {
 protected:
  BulletEntity* Shoot(std::string_view name, std::string_view base, std::string_view bullet,
                      std::string_view children = "[]") {
    EnemyEntity& archer = Make("Chapter1/Monster103", {0, 0, 0});
    Step(2);
    const auto shot = std::ranges::find_if(archer.attackSettings, [](const AttackSettingPtr& setting) {
      return setting->type == AttackType::Shoot && setting->bullet;
    });
    if (shot == archer.attackSettings.end()) return nullptr;
    const std::string address = fmt::format("Test/{}.prefab", name);
    Assets::Add(address,
                Template::FromJson(
                    fmt::format(R"({{"name": "{}", "base": "{}", "components": [{}], "children": {}}})", name,
                                base.empty() ? (*shot)->bullet.Address() : base, bullet, children)),
                {"L_Dung", "L_GO"});
    (*shot)->bullet = AssetRef<Template>(address);
    return fight::ShootUp(archer);
  }
};

// What every bullet shares comes first and a template's own rows after: its number stands over the shared one
// of its key, read whole and in hundredths, and the shared rows it does not set stay with it.
TEST_F(BulletEnd, ATemplatesOwnPropertiesStandOverTheSharedOnes) {
  using Key = BulletPropertyKey;
  CommonBulletSetting shared;
  shared.numberProperties = {{.key = Key::Speed, .value = 500}, {.key = Key::LimitTime, .value = 300}};
  const CommonBulletSetting* usual = std::exchange(DataManager::Instance().commonBulletSettings, &shared);
  BulletEntity* bullet = Shoot("OverShared", "", R"({"type": "Bullet", "numberProperties": [["Speed", 800]],
    "gameobjectProperties": [["GameObjectTipPos", "Tip"]]})",
                               R"([{"name": "Tip", "position": [0, 0.3]}])");
  DataManager::Instance().commonBulletSettings = usual;
  ASSERT_TRUE(bullet);
  const Bullet& view = bullet->View();
  EXPECT_EQ(view.PropertyInt().GetOr(Key::Speed), 800);
  EXPECT_EQ(view.PropertyFloat().GetOr(Key::Speed), 8.0f);
  EXPECT_EQ(bullet->GetPropertyFloat(Key::LimitTime), 3.0f);
  const auto* tips = view.PropertyGameObject().Find(Key::GameObjectTipPos);
  ASSERT_TRUE(tips && tips->size() == 1);
  EXPECT_EQ((*tips)[0]->name, "Tip");
  const std::vector<Key> keys(view.PropertyKeys().begin(), view.PropertyKeys().end());
  EXPECT_EQ(keys, (std::vector{Key::Speed, Key::LimitTime, Key::GameObjectTipPos}));
  EXPECT_TRUE(bullet->HaveProperty(Key::GameObjectTipPos));
  EXPECT_FALSE(bullet->HaveProperty(Key::FadeOutTime));
}

// A weapon thrown at a spot on the floor comes back to the hand that threw it, even when that hand has moved
// away: the spot it was thrown at says where it goes out, not where it returns.
TEST_F(BulletEnd, AWeaponThrownAtASpotComesBackToItsThrowerWhoHasMoved) {
  BulletEntity* weapon = Shoot("ThrownAtSpot", "", R"({"type": "Bullet", "bulletStaticFlags": ["FlyBack"],
    "numberProperties": [["Speed", 500], ["LimitTime", 40], ["FadeOutTime", 0]]})");
  ASSERT_TRUE(weapon);
  const Ref<BulletEntity> kept(weapon);
  weapon->SetTargetPos({0, 2, 0});
  ASSERT_TRUE(StepUntil([&] { return !kept || kept->State == BulletState::FlyBack; }, 2));
  ASSERT_TRUE(kept);
  BattleEntity& thrower = Deref(kept->Caster.Get());
  thrower.MoveTo({2.5f, -1, 0});
  EXPECT_TRUE(StepUntil([&] { return !kept || kept->State != BulletState::FlyBack; }, 4));
  ASSERT_TRUE(kept);
  EXPECT_LT(Distance(kept->Position2D(), thrower.Position2D()), 1.0f);
}

// A blast that still hurts while it fades counts whom it hits then, but stays ending: it is not sent on
// through its victim as a flying shot would be.
TEST_F(BulletEnd, AFadingBlastThatHitsStaysEnding) {
  BulletEntity* blast =
      Shoot("FadingBlast", "", R"({"type": "Bullet", "bulletStaticFlags": ["AttackInDestroying"],
    "numberProperties": [["Speed", 0], ["FadeOutTime", 150]]})");
  ASSERT_TRUE(blast);
  const Ref<BulletEntity> kept(blast);
  blast->DestroyBullet();
  ASSERT_EQ(kept->State, BulletState::Destroying);
  EnemyEntity& foe = Make("Chapter1/Monster101", kept->Position());
  foe.SetTeam(Team::Player);
  const int hpBefore = foe.Hp();
  ASSERT_TRUE(StepUntil([&] { return !kept || kept->IsTrash() || foe.Hp() < hpBefore; }, 1));
  ASSERT_TRUE(kept && !kept->IsTrash());
  EXPECT_EQ(kept->StatusData().hitCount, 1);
  EXPECT_EQ(kept->State, BulletState::Destroying);
  EXPECT_TRUE(StepUntil([&] { return !kept || kept->IsTrash(); }, 3));
}

// A link laid from a point to the same point still has a body of its own: it is stretched to a sliver, never
// to nothing, so its box keeps a size the physics can hold.
TEST_F(BulletEnd, ALinkToItsOwnStartKeepsAFiniteBox) {
  BulletEntity* link =
      Shoot("PointLink", "Bullet/Base.prefab",
            R"({"type": "Bullet", "bulletType": "Link", "numberProperties": [["LimitDistance", 300]]},
    {"type": "BoxCollider", "size": [0.5, 1]})",
            R"([{"name": "joint1"}, {"name": "joint2", "position": [0, 1]}])");
  ASSERT_TRUE(link);
  const Vec3 at(1, 1, 0);
  link->Init({.position = at, .team = Team::Enemy, .targetPos = at});
  const auto* box = link->GetViewComponentInChildren<BoxCollider>();
  ASSERT_TRUE(box);
  EXPECT_TRUE(std::isfinite(box->Size().x) && std::isfinite(box->Size().y)) << box->Size().y;
  EXPECT_TRUE(std::isfinite(link->LocalScale().y));

  // A template that lacks the joints to lay it by is left as it is drawn, and says so.
  ExpectError("needs the children joint1 and joint2");
  BulletEntity* jointless =
      Shoot("JointlessLink", "Bullet/Base.prefab",
            R"({"type": "Bullet", "bulletType": "Link", "numberProperties": [["LimitDistance", 300]]})");
  ASSERT_TRUE(jointless);
  const Vec3 scale = jointless->LocalScale();
  jointless->Init({.position = at, .team = Team::Enemy, .targetPos = at + Vec3(0, 2, 0)});
  EXPECT_EQ(jointless->LocalScale(), scale);
}

// Ending an ending shot once more tells of the change to the ending state again and starts its fade anew,
// but its maker is asked about the explosion only the first time.
TEST_F(BulletEnd, AnEndingShotEndedAgainChangesStateAgainButAsksItsMakerOnce) {
  BulletEntity* bullet =
      Shoot("TwiceEndedShot", "", R"({"type": "Bullet", "numberProperties": [["FadeOutTime", 50]]})");
  ASSERT_TRUE(bullet);
  const Ref<BulletEntity> kept(bullet);
  Step(1);
  int endings = 0;
  int asked = 0;
  bullet->OnBulletStateChanging = [&endings](BulletEntity&, BulletState next) {
    endings += next == BulletState::Destroying;
  };
  bullet->OnStartDestroyBullet = [&asked](BulletEntity&) { return ++asked, true; };

  bullet->DestroyBullet();
  EXPECT_EQ(endings, 1);
  StepSeconds(0.3f);
  ASSERT_TRUE(kept && !kept->IsTrash());
  EXPECT_LT(kept->StatusData().currentFadeTime, 0.25f);
  kept->DestroyBullet();
  EXPECT_EQ(endings, 2) << "the second end told of no change";
  EXPECT_EQ(asked, 1);
  EXPECT_FLOAT_EQ(kept->StatusData().currentFadeTime, 0.5f) << "the second end left the fade running";
  ASSERT_TRUE(StepUntil([&] { return !kept || kept->IsTrash(); }, 2));
  EXPECT_EQ(asked, 1);
}

// A fading ray thins and pales as its fade runs out: its line's alpha keys and width follow what is left of
// the fade, from the gradient and width that the line had at the start.
TEST_F(BulletEnd, AFadingRayPalesAndThinsWithWhatIsLeftOfItsFade) {
  BulletEntity* bullet = Shoot("PalingRay", "Bullet/EnemyRay.prefab",
                               R"({"type": "Bullet", "numberProperties": [["FadeOutTime", 40]]})");
  ASSERT_TRUE(bullet);
  const Ref<BulletEntity> kept(bullet);
  ASSERT_EQ(bullet->Type(), BulletType::Ray);
  LineRenderer& line = Deref(bullet->mountedSceneObject->GetComponentInChildren<LineRenderer>());
  line.widthMultiplier = 1;
  EXPECT_FLOAT_EQ(bullet->lineWidthMult, 1);
  ASSERT_FALSE(bullet->lineGradient.keys.empty());
  const Gradient authored = bullet->lineGradient;
  if (bullet->State != BulletState::Destroying) bullet->DestroyBullet();
  StepSeconds(0.15f);
  ASSERT_TRUE(kept && !kept->IsTrash() && kept->State == BulletState::Destroying);
  const float left = kept->StatusData().currentFadeTime / 0.4f;
  ASSERT_GT(left, 0.3f);
  ASSERT_LT(left, 0.9f);
  EXPECT_NEAR(kept->lineFadeWidthMult, left, 1e-4f);
  EXPECT_NEAR(line.widthMultiplier, left, 1e-4f);
  const Gradient drawn = line.ColorGradient();
  ASSERT_EQ(drawn.keys.size(), authored.keys.size());
  for (size_t i = 0; i < drawn.keys.size(); ++i) {
    EXPECT_FLOAT_EQ(drawn.keys[i].time, authored.keys[i].time);
    EXPECT_NEAR(drawn.keys[i].color.a, authored.keys[i].color.a * left, 1e-4f) << "key " << i;
    EXPECT_FLOAT_EQ(drawn.keys[i].color.r, authored.keys[i].color.r);
  }
}

// A listener that ends the shot again as it hears of the end is told once, and the shot ends once.
TEST_F(BulletEnd, AShotTellsOfItsEndOnceThoughItsListenerEndsItAgain) {
  BulletEntity* bullet =
      Shoot("ReEndedShot", "", R"({"type": "Bullet", "numberProperties": [["FadeOutTime", 0]]})");
  ASSERT_TRUE(bullet);
  Step(1);
  ASSERT_TRUE(bullet->IsBattleActive());
  int told = 0;
  bullet->OnEndBullet = [&told](BulletEntity& ended) {
    if (++told < 3) ended.DestroyBullet();
  };
  bullet->DestroyBullet();
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(bullet->IsTrash());
}

// A shot that ends with the sub-bullets on its marked points leaves them to fade out where they are: they
// still stand, in view, as long as their own fade lasts, and then end by themselves.
TEST_F(BulletEnd, ItsSubBulletsFadeOutWhereTheyStandAfterTheShotHasGone) {
  EnemyEntity& archer = Make("Chapter1/Monster103", {0, 0, 0});
  Step(1);
  const auto shot = std::ranges::find_if(archer.attackSettings, [](const AttackSettingPtr& setting) {
    return setting->type == AttackType::Shoot && setting->bullet;
  });
  ASSERT_NE(shot, archer.attackSettings.end());
  Assets::Add("Test/FadingSub.prefab",
              Template::FromJson(fmt::format(R"({{"name": "FadingSub", "base": "{}",
    "components": [{{"type": "Bullet", "bulletStaticFlags": ["DontRotate"],
                     "numberProperties": [["Speed", 0], ["LimitTime", 0], ["FadeOutTime", 50]]}}]}})",
                                             (*shot)->bullet.Address())),
              {"L_Dung", "L_GO"});
  BulletEntity* bullet =
      Shoot("SubCarrier", "", R"({"type": "Bullet", "numberProperties": [["FadeOutTime", 0]],
    "gameobjectProperties": [["GameObjectSubBulletPos", "Anchor"]],
    "assetRefProperties": [["GameObjectSubBulletPrefab", "Test/FadingSub.prefab"]]})",
            R"([{"name": "Anchor", "position": [0, 0.3]}])");
  ASSERT_TRUE(bullet);
  const auto findSub = [] {
    for (Bullet* view : Scenes::FindComponents<Bullet>()) {
      auto* sub = view->entity.As<BulletEntity>();
      if (sub && !sub->IsTrash() && view->Object().name.starts_with("FadingSub")) return sub;
    }
    return static_cast<BulletEntity*>(nullptr);
  };
  ASSERT_TRUE(StepUntil([&] { return findSub() != nullptr; }, 1));
  const Ref<BulletEntity> sub(findSub());
  ASSERT_NE(sub->Parent(), nullptr);
  ASSERT_EQ(sub->Parent()->Object().name, "Anchor");
  Step(1);
  const Vec3 at = sub->Position();

  bullet->DestroyBullet();
  ASSERT_TRUE(bullet->IsTrash());
  StepSeconds(0.3f);
  ASSERT_TRUE(sub && !sub->IsTrash());
  EXPECT_EQ(sub->State, BulletState::Destroying);
  ASSERT_TRUE(sub->IsMounted());
  EXPECT_TRUE(sub->mountedSceneObject->IsActive());
  EXPECT_LT(Distance(sub->Position(), at), 0.01f);
  ASSERT_TRUE(StepUntil([&] { return !sub || sub->IsTrash(); }, 1));
}

// A shot whose skill effect ends for it stays behind once it has finished, still ending; neither its fade
// running out again nor a later end splits it a second time, though a later end changes its state again.
TEST_F(BulletEnd, AShotThatFinishedThroughItsSkillEffectFinishesOnce) {
  BulletEntity* bullet = Shoot("EffectEndedShot", "", R"({"type": "Bullet",
    "numberProperties": [["FadeOutTime", 20], ["SplitNum", 2]],
    "assetRefProperties": [["GameObjectSplitPrefab", "Bullet/EnemyOrb.prefab"]]})");
  ASSERT_TRUE(bullet);
  const Ref<BulletEntity> kept(bullet);
  Step(1);
  auto* effect = dynamic_cast<SkillEffectEntity*>(
      effects::Spawn(AssetRef<Template>("FxParts/Effect.prefab"), bullet->Position()));
  ASSERT_TRUE(effect);
  bullet->skillEffectEntity = effect;
  int endings = 0;
  bullet->OnBulletStateChanging = [&endings](BulletEntity&, BulletState next) {
    endings += next == BulletState::Destroying;
  };
  const auto fragments = [] {
    int count = 0;
    for (Bullet* view : Scenes::FindComponents<Bullet>(/*includeInactive=*/true)) {
      auto* bullet = view->entity.As<BulletEntity>();
      count += bullet && !bullet->IsTrash() && view->Object().name.starts_with("EnemyOrb");
    }
    return count;
  };
  const int before = fragments();

  bullet->DestroyBullet();
  EXPECT_EQ(endings, 1);
  StepSeconds(0.5f);
  ASSERT_TRUE(kept && !kept->IsTrash());
  EXPECT_EQ(kept->State, BulletState::Destroying);
  EXPECT_EQ(fragments(), before + 2);
  const int endingsBefore = endings;
  kept->DestroyBullet();
  StepSeconds(0.1f);
  EXPECT_EQ(fragments(), before + 2);
  EXPECT_EQ(endings, endingsBefore + 1);
  kept->DestroyThis(/*immediately=*/true);
}

// A bomb-strewing shot drops one bomb at its delay and one at the end of each step of its span: a delay of
// 0.5 s, a span of 1 s and a count of 4 make five, at 0.5, 0.75, 1, 1.25 and 1.5 s of flight, and no more
// however long it flies on. A shot that does not count its flight time strews only the first.
TEST_F(BulletLife, ATimedShowerStrewsCountAndOneMoreOverItsSpan) {
  EnemyEntity& archer = Make("Chapter1/Monster103", {0, 0, 0});
  Step(2);
  const auto shot = std::ranges::find_if(archer.attackSettings, [](const AttackSettingPtr& setting) {
    return setting->type == AttackType::Shoot && setting->bullet;
  });
  ASSERT_NE(shot, archer.attackSettings.end());
  const AssetRef<Template> arrow = (*shot)->bullet;
  // Bombs that stay where they fall and end on nothing, so that each is seen.
  Assets::Add("Test/Bomb.prefab",
              Template::FromJson(fmt::format(R"({{
    "name": "Bomb", "base": "{}",
    "components": [{{"type": "Bullet", "bulletStaticFlags": ["DontRotate"], "numberProperties": [["Speed", 0]]}}]
  }})",
                                             arrow.Address())),
              {"L_Dung", "L_GO"});
  const auto bullets = [] {
    std::set<BulletEntity*> all;
    for (Bullet* view : Scenes::FindComponents<Bullet>(/*includeInactive=*/true)) {
      if (auto* bullet = view->entity.As<BulletEntity>(); bullet && !bullet->IsTrash()) all.insert(bullet);
    }
    return all;
  };

  // A span of none strews them all at the delay.
  const struct {
    int limitTime;  // hundredths of a second
    int span;
    std::vector<float> expected;
  } cases[] = {
      {300, 100, {0.5f, 0.75f, 1, 1.25f, 1.5f}}, {0, 100, {0}}, {300, 0, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}}};
  for (const auto& [limitTime, span, expected] : cases) {
    SCOPED_TRACE(fmt::format("{} {}", limitTime, span));
    const std::string address = fmt::format("Test/Shower{}_{}.prefab", limitTime, span);
    Assets::Add(address,
                Template::FromJson(fmt::format(R"({{
      "name": "Shower", "base": "{0}",
      "components": [{{"type": "Bullet", "bulletStaticFlags": ["DontRotate"],
        "numberProperties": [["Speed", 100], ["LimitTime", {1}], ["SubBulletGenDelay", {2}],
                             ["SubBulletGenTime", {3}], ["SubBulletGenCount", 4], ["SubBulletGenRadius", 50]],
        "assetRefProperties": [["GameObjectSubBulletPrefab", "Test/Bomb.prefab"]]}}]
    }})",
                                               arrow.Address(), limitTime, limitTime > 0 ? 50 : 0, span)),
                {"L_Dung", "L_GO"});
    (*shot)->bullet = AssetRef<Template>(address);
    std::set<BulletEntity*> seen = bullets();
    BulletEntity* shower = fight::ShootUp(archer);
    ASSERT_TRUE(shower);
    seen.insert(shower);
    const Ref<BulletEntity> kept(shower);
    std::vector<float> strewnAt;
    for (int frame = 0; frame < 4 * 60 && kept && !kept->IsTrash(); ++frame) {
      Step(1);
      for (BulletEntity* bullet : bullets()) {
        // Kept, so that no later one takes its storage.
        if (seen.insert(bullet).second) strewnAt.push_back(kept->StatusData().flyTime);
      }
    }
    if (kept && !kept->IsTrash()) kept->DestroyThis(/*immediately=*/true);
    ASSERT_EQ(strewnAt.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_GE(strewnAt[i], expected[i] - 0.001f) << i;
      EXPECT_LT(strewnAt[i], expected[i] + 1 / 30.f) << i;
    }
  }
}

// A shot is made again in the storage of one that ended in an earlier frame and that nothing holds, which
// spares the entity and its reference; it is numbered after every one before, and the ended one is gone.
// One still held is never made again.
TEST_F(BulletLife, AShotTakesTheStorageOfOneThatEndedBefore) {
  EnemyEntity& archer = Make("Chapter1/Monster103", {0, 0, 0});
  Step(2);
  AiCommander& ai = Deref(archer.usingAiCommander);

  // Six shots end at once. All but the first are held, and while held none is made again, though their views
  // go back to the pool.
  std::vector<Ref<BulletEntity>> held;
  std::vector<const void*> storage;
  int lastId = kNoObjectId;
  for (int i = 0; i < 6; ++i) {
    BulletEntity* shot = fight::ShootUp(archer);
    ASSERT_TRUE(shot);
    storage.push_back(shot);
    lastId = shot->id;
    if (i > 0) held.emplace_back(shot);
  }
  const int firstId = held.front()->id - 1;
  for (const void* shot : storage) static_cast<BulletEntity*>(const_cast<void*>(shot))->DestroyBullet(true);
  Step(1);
  fight::ForgetEndedShots(ai);
  Step(1);

  BulletEntity* warm =
      fight::ShootUp(archer);  // The frame's first shot, which may grow what every shot uses.
  ASSERT_TRUE(warm);
  EXPECT_EQ(static_cast<const void*>(warm), storage[0]);
  BulletEntity* fresh = nullptr;
  BulletEntity* again = nullptr;
  const int64_t madeAfresh = engine::CountAllocations([&] { fresh = fight::ShootUp(archer); });
  held.back() = nullptr;
  const int64_t madeAgain = engine::CountAllocations([&] { again = fight::ShootUp(archer); });
  ASSERT_TRUE(again && fresh);
  EXPECT_EQ(static_cast<const void*>(again), storage.back());
  EXPECT_LE(madeAgain, madeAfresh - 2);
  EXPECT_GT(warm->id, lastId);
  EXPECT_GT(fresh->id, warm->id);
  EXPECT_GT(again->id, fresh->id);
  EXPECT_EQ(ObjectsManager::Instance()->GetActiveObject(firstId), nullptr);
  EXPECT_TRUE(again->IsStarted() && !again->IsTrash());
  const Vec3 from = again->Position();
  Step(2);
  EXPECT_GT(Distance(again->Position(), from), 0.f);  // It flies as a new one does.
}

// A steady volley on a level, as in a fight: each frame the monsters shoot a few arrows and as many of the
// oldest end. Once the first have ended and been made again, shooting, flying and ending allocate nothing: a
// shot made again keeps the room of the one it replaces, its record, its steering, its effect engine and its
// names, and its commander's handlers and notes.
// What a shot leaves where it ends, as a spitter's glob its puddle, keeps the glob's attack; once it has
// ended too its commander lets go of it, though nothing tells the commander of its end, so that its storage
// is taken again and the notes do not pile up through a fight.
TEST_F(BulletLife, WhatAShotLeftWhereItEndedIsLetGoOfOnceThatEndsToo) {
  EnemyEntity& spitter = Make("Chapter2/Monster202", {0, 0, 0});
  Step(2);
  AiCommander& ai = Deref(spitter.usingAiCommander);
  std::vector<const void*> puddles;
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    BulletEntity* glob = fight::ShootUp(spitter);
    ASSERT_TRUE(glob);
    const AttackSettingPtr attack = ai.GetAttackSetting(glob);
    glob->DestroyBullet();
    BulletEntity* puddle = nullptr;
    for (const auto& [bullet, setting] : ai.bulletFromAttack) {
      if (bullet && bullet != glob && !bullet->IsTrash()) puddle = bullet;
    }
    ASSERT_TRUE(puddle) << "the glob left no puddle";
    EXPECT_EQ(ai.GetAttackSetting(puddle), attack);
    puddles.push_back(puddle);
    puddle->DestroyBullet(/*force=*/true);
    Step(2);
    fight::ForgetEndedShots(ai);
  }
  EXPECT_LE(ai.bulletFromAttack.size(), 2u);
  // A later puddle was made in the storage of an earlier one.
  std::ranges::sort(puddles);
  EXPECT_NE(std::ranges::adjacent_find(puddles), puddles.end());
}

class SteadyVolley : public LevelPlay {
 protected:
  struct Counts {
    int64_t warming = 0;
    int64_t warm = 0;
    int64_t withoutShots = 0;  // as many frames after the last shot has ended
  };

  // Spawns a crowd, keeps those that can shoot, standing at `where` and looking for nobody, and lets the
  // others go.
  static std::vector<EnemyEntity*> Archers(const LevelGeneratorNew& level, Vec3 where) {
    std::vector<EnemyEntity*> archers;
    for (const Ref<EnemyEntity>& enemy : SpawnCrowd(level, 12)) {
      if (!enemy) continue;
      if (!enemy->usingAiCommander || !fight::CanShoot(*enemy)) {
        enemy->DestroyThis(/*immediately=*/true);
        continue;
      }
      enemy->usingAiCommander->dontFindTarget = true;
      enemy->KeepMount = enemy->KeepActive = true;
      enemy->SetPosition(where);
      archers.push_back(enemy);
    }
    return archers;
  }

  // The archers stand on the floor furthest from the heroes, out of the reach of their lock-on, so that what
  // the frames make is what the shots make: neither the heroes' search nor the monsters' paths are a shot's.
  static std::vector<EnemyEntity*> FarArchers(const LevelGeneratorNew& level) {
    const PlayerEntity& hero = Deref(GameController::MyFirstPlayer());
    const std::deque<Graph2dNode> floor =
        level.map->SearchFloor({level.map->PositionToPoint(hero.Position2D())});
    if (floor.empty()) return {};
    const Vec3 far = ToVec3(level.map->PointToCenterPosition(floor.back().point));
    EXPECT_GT(Distance(hero.Position(), far), 20.f);
    return Archers(level, far);
  }

  // Counts the allocations of the volley's frames; `alongside` runs in each frame, shots or not, and
  // `onceWarm` once between the warming frames and the warm ones.
  Counts CountVolley(
      const std::vector<EnemyEntity*>& archers, FunctionRef<void()> alongside,
      FunctionRef<void()> onceWarm = [] {}) {
    constexpr int kPerFrame = 3;
    constexpr int kFramesInFlight = 20;
    std::vector<Ref<BulletEntity>> inFlight(kPerFrame * kFramesInFlight);
    size_t oldest = 0;
    size_t next = 0;
    int shots = 0;
    const auto frame = [&] {
      for (EnemyEntity* archer : archers) fight::ForgetEndedShots(*archer->usingAiCommander);
      for (int i = 0; i < kPerFrame; ++i) {
        Ref<BulletEntity>& slot = inFlight[oldest];
        oldest = (oldest + 1) % inFlight.size();
        if (slot && !slot->IsTrash()) slot->DestroyBullet(/*force=*/true);
        BulletEntity* shot = fight::ShootUp(*archers[next++ % archers.size()]);
        shots += shot != nullptr;
        slot = shot;
      }
      alongside();
      Step(1);
    };
    // What the level makes besides, every few frames, when its path map is refreshed.
    const auto still = [&] {
      alongside();
      Step(1);
    };

    constexpr int kFrames = 120;
    Counts counts;
    for (int i = 0; i < kFrames; ++i) counts.warming += engine::CountAllocations(frame);
    EXPECT_EQ(shots, kFrames * kPerFrame);
    onceWarm();
    for (int i = 0; i < kFrames; ++i) counts.warm += engine::CountAllocations(frame);
    EXPECT_EQ(shots, 2 * kFrames * kPerFrame);
    for (Ref<BulletEntity>& slot : inFlight) {
      if (slot && !slot->IsTrash()) slot->DestroyBullet(/*force=*/true);
    }
    Step(2);
    for (int i = 0; i < kFrames; ++i) counts.withoutShots += engine::CountAllocations(still);
    return counts;
  }
};

// A pause of the hits can end hundreds of shots in one frame. Every one is kept, so that as many shot again
// once the frame after has finished them are all made in the storage of those, with their views, names and
// notes, and allocate nothing.
TEST_F(SteadyVolley, HundredsOfShotsThatEndTogetherAreAllMadeAgain) {
  constexpr int kShots = 400;
  const LevelGeneratorNew* level = Generate(102, 1);
  ASSERT_TRUE(level);
  const std::vector<EnemyEntity*> archers = FarArchers(*level);
  ASSERT_FALSE(archers.empty());
  std::vector<BulletEntity*> shots(kShots);
  const auto volley = [&] {
    for (int i = 0; i < kShots; ++i) shots[i] = fight::ShootUp(*archers[i % archers.size()]);
  };
  const auto end = [&] {
    for (BulletEntity* shot : shots) {
      if (shot && !shot->IsTrash()) shot->DestroyBullet(/*force=*/true);
    }
    Step(1);
    for (EnemyEntity* archer : archers) fight::ForgetEndedShots(*archer->usingAiCommander);
  };
  volley();  // made afresh
  const std::set<const void*> first(shots.begin(), shots.end());
  end();
  volley();  // which may grow what the shots share, such as the active set
  EXPECT_TRUE(std::ranges::all_of(shots, [&](const void* shot) { return first.contains(shot); }));
  end();
  EXPECT_EQ(engine::CountAllocations(volley), 0);
  EXPECT_EQ(std::ranges::count(shots, nullptr), 0);
  end();
}

// A shot's colliders go unheard as it ends, and the next shot made in its view hears again.
TEST_F(SteadyVolley, AShotInTheViewOfOneThatEndedHearsAgain) {
  const LevelGeneratorNew* level = Generate(102, 1);
  ASSERT_TRUE(level);
  const std::vector<EnemyEntity*> archers = FarArchers(*level);
  ASSERT_FALSE(archers.empty());
  EnemyEntity& archer = *archers.front();
  const auto heard = [](const BulletEntity& shot) {
    return std::ranges::none_of(shot.mountedSceneObject->GetComponents<Collider>(), &Collider::unheard);
  };
  BulletEntity* shot = fight::ShootUp(archer);
  ASSERT_TRUE(shot && shot->IsMounted());
  ASSERT_FALSE(shot->mountedSceneObject->GetComponents<Collider>().empty());
  const SceneObject* view = shot->mountedSceneObject;
  EXPECT_TRUE(heard(*shot));
  shot->DestroyBullet(/*force=*/true);
  EXPECT_FALSE(heard(*shot));
  Step(1);
  fight::ForgetEndedShots(*archer.usingAiCommander);
  Step(1);
  // While it waits in the pool, the view lies with the other pooled views, not among the live shots.
  const ObjectsManager& objects = Deref(ObjectsManager::Instance());
  EXPECT_FALSE(view->IsActive());
  EXPECT_EQ(view->GetTransform().Parent(), objects.GetObjectTypeRoot(RenderObjectType::Default));

  BulletEntity* next = fight::ShootUp(archer);
  ASSERT_TRUE(next && next->IsMounted());
  EXPECT_EQ(next->mountedSceneObject.Get(), view);
  EXPECT_EQ(view->GetTransform().Parent(), objects.GetObjectTypeRoot(RenderObjectType::Bullet));
  EXPECT_TRUE(heard(*next));
  next->DestroyBullet(/*force=*/true);
  EXPECT_FALSE(heard(*next));
}

// Also once the level's ids have grown so long that the shots' names no longer fit where their first did.
class SteadyVolleyFar : public SteadyVolley, public testing::WithParamInterface<bool> {};

TEST_P(SteadyVolleyFar, AllocatesNothingOnceWarm) {
  const bool longerIds = GetParam();
  const LevelGeneratorNew* level = Generate(102, 1);
  ASSERT_TRUE(level);
  const std::vector<EnemyEntity*> archers = FarArchers(*level);
  ASSERT_FALSE(archers.empty());
  ObjectsManager& objects = Deref(ObjectsManager::Instance());
  const Counts counts = CountVolley(
      archers, [] {},
      [&] {
        if (longerIds) objects.currentObjectId = std::max(objects.currentObjectId, 1'000'000'000);
      });
  EXPECT_GT(counts.warming, 0);
  EXPECT_EQ(counts.warm, counts.withoutShots);
}

INSTANTIATE_TEST_SUITE_P(Ids, SteadyVolleyFar, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
  return info.param ? "TenDigits" : "AsTheyCome";
});

// The same volley a few steps from the hero, who looks for a target every frame as its attacks do: its
// lock-on, its watch over the monsters around it and the path map's look at the breakables nearby keep their
// room from one frame to the next, and a warm fight beside it allocates nothing.
TEST_F(SteadyVolley, AllocatesNothingOnceWarmBesideTheHero) {
  const LevelGeneratorNew* level = Generate(102, 1);
  ASSERT_TRUE(level);
  PlayerEntity& hero = Deref(GameController::MyFirstPlayer());
  hero.AddDynamicFlag(ObjectDynamicFlag::Invincible);
  const std::deque<Graph2dNode> floor =
      level->map->SearchFloor({level->map->PositionToPoint(hero.Position2D())});
  // Above the hero, so that the arrows fly away from it.
  const auto beside = std::ranges::find_if(floor, [&](const Graph2dNode& node) {
    const Vec2 at = level->map->PointToCenterPosition(node.point);
    const float apart = Distance(at, hero.Position2D());
    return apart > 2 && apart < 4 && at.y > hero.Position2D().y + 1;
  });
  ASSERT_NE(beside, floor.end());
  const std::vector<EnemyEntity*> archers =
      Archers(*level, ToVec3(level->map->PointToCenterPosition(beside->point)));
  ASSERT_FALSE(archers.empty());
  int locked = 0;
  const Counts counts = CountVolley(archers, [&] { locked += hero.CheckLocking() != nullptr; });
  EXPECT_GT(locked, 0);
  EXPECT_FALSE(hero.GetNearEnemies().empty());
  EXPECT_GT(counts.warming, 0);
  EXPECT_EQ(counts.warm, 0);
  EXPECT_EQ(counts.withoutShots, 0);
}

}  // namespace
}  // namespace game
