// The effect engine on real monsters: how conditions grade or refuse a firing, whom an effect acts on, what
// its action does, and effects that change the engine or kill its owner while it is firing them.
#include <algorithm>
#include <deque>

#include "engine/reflect/record.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/records/role_data.h"
#include "game/effects/effect_status.h"
#include "game/effects/obj_passive_controller.h"
#include "game/effects/player_passive_controller.h"
#include "game/flow/game_controller.h"
#include "game/level/level_play.h"
#include "game/player/player_entity.h"
#include "game/player/player_shift_controller.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/object_sprite.h"
#include "support/allocations.h"
#include "support/engine_test.h"

namespace game {
namespace {

using engine::EngineTest;
using enum EffectParameter;
using Condition = EffectConditionType;

// A short form of an effect that the tests fill with designated initialisers and Define turns into
// real data. Those initialisers must follow the order of declaration, so moving a field here
// breaks the tests that name it. What a test leaves out keeps the default, such as acting on the
// current target at no particular timing.
struct Definition {
  EffectTypeNew type = EffectTypeNew::CantAttack;
  EffectTiming timing = EffectTiming::None;
  EffectTargetType target = EffectTargetType::CurrentTarget;
  std::vector<EffectParameterFloat> parameters = {};
  std::vector<EffectConditionNode> conditions = {};
  std::vector<LinkEffectNode> links = {};
  EffectStackType stackType = EffectStackType::Replace;
  std::vector<AttackActionType> actions = {};
  EffectSubType subType = EffectSubType::None;
};

// Shared ground for the engine tests. Make places monsters with known numbers and Define registers
// effects for them. A test then takes the passive controller of one monster, adds effects to it
// and fires them by hand, so the outcome does not wait for a real fight.
class EffectEngine : public EngineTest {
 protected:
  // The base sets up first; the manager must exist before Make, which uses its instance without
  // asking.
  void SetUp() override {
    EngineTest::SetUp();
    ObjectsManager::TryCreateInstance();
  }

  // Defence is 0, so a blow lands undiminished and the tests can expect whole numbers. The default
  // 100 HP makes an HP value read directly as a percentage.
  static EnemyEntity& Make(Vec2 at, Team team = Team::Enemy, int hp = 100, int attack = 20) {
    RenderObject* view =
        ObjectsManager::Instance()->CreateObject(ResType::Monster, "Chapter1/Monster101", ToVec3(at));
    EnemyEntity& enemy = Deref(Deref(view).entity.As<EnemyEntity>());
    // The record that the view made is the one its effect engine knows: boosts from other roles reach it.
    Deref(enemy.data).Init(hp, attack, /*moveSpeed=*/2, /*def=*/0, /*attackRate=*/1, nullptr);
    enemy.commander = nullptr;
    enemy.SetTeam(team);
    return enemy;
  }

  // Registered under a fresh id, so that links and additions by id find it.
  const EffectDataNew& Define(Definition definition) {
    EffectDataNew& data = definitions.emplace_back();
    // The size is read after the new element is in, so the first id is 990101 and the next 990102.
    // Ids restart with each test, because the list belongs to the fixture.
    data.id = 990100 + static_cast<int>(definitions.size());
    data.type = definition.type;
    data.timing = definition.timing;
    data.target = definition.target;
    data.stackType = definition.stackType;
    data.parameters = std::move(definition.parameters);
    // Every definition gets a duration of 30, added after the test's own parameters, so that
    // effects do not run out in the few frames a test takes. A test that needs another duration
    // passes a time override when it adds the effect.
    data.parameters.push_back({.key = Time, .value = 30});
    data.conditions = std::move(definition.conditions);
    data.linkEffectNodes = std::move(definition.links);
    data.actions = std::move(definition.actions);
    data.subType = definition.subType;
    data.Init();
    // The table receives the address, not a copy, so a field changed through definitions.back()
    // afterwards is also seen by whoever looks the effect up by id.
    DataManager::Instance().effectNew[data.id] = &data;
    return data;
  }

  // A deque does not move its elements when it grows at the back. The references that Define
  // returned and the pointers in the data table therefore survive later definitions; a vector
  // would invalidate them when it reallocates.
  std::deque<EffectDataNew> definitions;
};

TEST_F(EffectEngine, ConditionsGradeOrRefuseAFiring) {
  struct Case {
    std::string_view what;
    std::vector<EffectConditionNode> conditions;
    int hp;             // of 100
    float targetAt;     // its distance; each monster is 0.28 across its middle
    bool fromDamage;    // the event was caused by a damaging effect
    bool fromAnything;  // ... or by any effect
    // The grade expected from TryTriggerEffect: 1 is full strength, a fraction is a weaker firing,
    // and 0 is a refusal.
    float ratio;
  };
  // LowHp with 0.5 and 0.2 starts below half and is full at a fifth: 40 HP gives (0.5 - 0.4) /
  // (0.5 - 0.2) = 1/3, and 10 HP stops at 1. HighHp runs the other way: 75 HP gives (0.75 - 0.5) /
  // (1 - 0.5) = 0.5. NearToTarget grades in steps: 1 within the first distance, a half within the
  // second, then 0. Several conditions multiply, so 1/3 times 1/2 is 1/6, and a single 0 refuses
  // the whole firing.
  const Case cases[] = {
      {"low hp, partly", {{Condition::LowHp, 0.5f, 0.2f}}, 40, 1, false, false, 1.0f / 3},
      {"low hp, fully", {{Condition::LowHp, 0.5f, 0.2f}}, 10, 1, false, false, 1},
      {"low hp, not low", {{Condition::LowHp, 0.5f, 0.2f}}, 60, 1, false, false, 0},
      {"high hp", {{Condition::HighHp, 0.5f, 1}}, 75, 1, false, false, 0.5f},
      {"near, inside", {{Condition::NearToTarget, 1, 3}}, 100, 1, false, false, 1},
      {"near, outer ring", {{Condition::NearToTarget, 1, 3}}, 100, 3, false, false, 0.5f},
      {"near, too far", {{Condition::NearToTarget, 1, 3}}, 100, 6, false, false, 0},
      {"far, far enough", {{Condition::FarToTarget, 2}}, 100, 6, false, false, 1},
      {"far, too near", {{Condition::FarToTarget, 2}}, 100, 1, false, false, 0},
      {"an enemy target", {{Condition::EnemyTarget}}, 100, 1, false, false, 1},
      {"no elite", {{Condition::EliteTarget}}, 100, 1, false, false, 0},
      {"caused by damage", {{Condition::IsEffectType, float(EffectTypeNew::Damage)}}, 100, 1, true, true, 1},
      {"caused by another",
       {{Condition::IsEffectType, float(EffectTypeNew::Damage)}},
       100,
       1,
       false,
       true,
       0},
      {"caused by none", {{Condition::IsEffectType, float(EffectTypeNew::Damage)}}, 100, 1, false, false, 0},
      {"a plain blow", {{Condition::NotFromOtherEffect}}, 100, 1, false, false, 1},
      {"not a plain blow", {{Condition::NotFromOtherEffect}}, 100, 1, false, true, 0},
      {"grades multiply",
       {{Condition::LowHp, 0.5f, 0.2f}, {Condition::NearToTarget, 1, 3}},
       40,
       3,
       false,
       false,
       1.0f / 6},
      {"one refusal is enough",
       {{Condition::LowHp, 0.5f, 0.2f}, {Condition::EliteTarget}},
       40,
       1,
       false,
       false,
       0},
  };
  const EffectDataNew& damaging = Define({.type = EffectTypeNew::Damage});
  const EffectDataNew& other = Define({.type = EffectTypeNew::Heal});
  EnemyEntity& owner = Make({0, 0}, Team::Player);
  EnemyEntity& target = Make({0, 1});
  Step(2);
  ObjPassiveController& engine = owner.CheckPassiveController();
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    owner.SetHp(each.hp);
    // The owner stands at the origin, so moving the target along y sets the distance between their
    // centres directly.
    target.SetPosition(Vec2(0, each.targetAt));
    const EffectDataNew& data = Define({.timing = EffectTiming::Hit, .conditions = each.conditions});
    EffectStatus* status = engine.AddEffectSimple(&data, 1);
    ASSERT_TRUE(status);
    EffectStatus* cause = nullptr;
    // Three kinds of event come out of the two flags: no causing effect, a damaging one, or a
    // healing one. The first flag counts just when the second is set.
    if (each.fromAnything) cause = engine.AddEffectSimple(each.fromDamage ? &damaging : &other, 1);
    const EffectContext context{.target = &target, .fromEffect = cause};
    // With checkOnly the engine grades the firing without carrying out the action, so the target
    // is unchanged for the next case.
    EXPECT_NEAR(engine.TryTriggerEffect(*status, EffectTiming::Hit, context, /*checkOnly=*/true), each.ratio,
                1e-4f);
    // Both effects are taken off again, so no case is graded with leftovers of the one before.
    engine.RemoveEffect(status);
    if (cause) engine.RemoveEffect(cause);
  }
}

TEST_F(EffectEngine, EachTargetKindPicksItsOwn) {
  using enum EffectTargetType;
  // The positions are chosen so that each radius in the table cuts between two monsters. From the
  // owner, the ally and the near enemy are 1 away, the middle enemy 2.5 and the far one 6.
  EnemyEntity& owner = Make({0, 0}, Team::Player);
  EnemyEntity& ally = Make({1, 0}, Team::Player);
  EnemyEntity& near = Make({0, 1});
  EnemyEntity& middle = Make({0, 2.5f});
  EnemyEntity& far = Make({0, 6});
  Step(2);
  struct Case {
    EffectTargetType target;
    float radius;
    // The current target of the event; null where the kind of target searches around the owner and
    // needs none.
    BattleEntity* current;
    std::vector<BattleEntity*> expected;  // In any order.
  };
  // A radius of 3 reaches the enemies at 1 and 2.5 but not the one at 6. Around the middle enemy a
  // radius of 2 finds the near one, 1.5 away, but neither the far one at 3.5 nor the middle enemy
  // itself. NearbyAll counts the owner and its ally as well.
  const Case cases[] = {
      {CurrentTarget, 0, &middle, {&middle}},
      {Self, 0, &middle, {&owner}},
      {NearbyEnemy, 3, nullptr, {&near, &middle}},
      {NearbyEnemy, 10, nullptr, {&near, &middle, &far}},
      {NearbyEnemyFromTarget, 2, &middle, {&near}},
      {NearestEnemy, 10, nullptr, {&near}},
      {NearbyNormalEnemy, 3, nullptr, {&near, &middle}},
      {NearbyAll, 1.5f, nullptr, {&owner, &ally, &near}},
      {Chain, 10, &far, {}},  // Acts once, on the current target.
  };
  ObjPassiveController& engine = owner.CheckPassiveController();
  for (const Case& each : cases) {
    SCOPED_TRACE(testing::Message() << EnumText(each.target) << " within " << each.radius);
    const EffectDataNew& data =
        Define({.target = each.target, .parameters = {{.key = Radius, .value = each.radius}}});
    EffectStatus* status = engine.AddEffectSimple(&data, 1);
    ASSERT_TRUE(status);
    std::vector<BattleEntity*> found = engine.TargetsOf(*status, each.current);
    std::vector<BattleEntity*> expected = each.expected;
    // Both lists are sorted by address, which has no meaning of its own but lets them be compared
    // regardless of the order in which the engine found them.
    std::ranges::sort(found);
    std::ranges::sort(expected);
    EXPECT_EQ(found, expected);
    engine.RemoveEffect(status);
  }

  // A random enemy is one of the three nearest.
  const EffectDataNew& random = Define({.target = RandomEnemy});
  EffectStatus* status = engine.AddEffectSimple(&random, 1);
  // A single draw could be right by luck, so twenty are made. The size is asserted first because
  // the next line reads the first element.
  for (int draw = 0; draw < 20; ++draw) {
    const std::vector<BattleEntity*> found = engine.TargetsOf(*status, nullptr);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0] == &near || found[0] == &middle || found[0] == &far);
  }
}

// A batch of an attack action fires the effects that list that action and those that list none, each once,
// and leaves out those of other actions; the added values tell which fired.
TEST_F(EffectEngine, ABatchOfAnActionFiresWhatListsItOrNothing) {
  using enum AttackActionType;
  struct Case {
    AttackActionType action;
    int value;
  };
  // Each effect adds its own power of ten, so the sum shows which of them fired. A heavy attack
  // gives 1 + 10 + 1000 = 1011; the effect that lists the action twice adds 1000 once, not 2000. A
  // batch with no action at all still leaves out effects that list some, which leaves 1.
  const Case cases[] = {{HeavyAttack, 1 + 10 + 1000}, {LightAttack, 1 + 100}, {Roll, 1}, {None, 1}};
  EnemyEntity& owner = Make({0, 0});
  EnemyEntity& target = Make({0, 1}, Team::Player);
  Step(2);
  ObjPassiveController& engine = owner.CheckPassiveController();
  const auto boost = [&](float value, std::vector<AttackActionType> actions) {
    return engine.AddEffectSimple(&Define({.type = EffectTypeNew::DamageUp,
                                           .timing = EffectTiming::Hit,
                                           .parameters = {{PowerValue, value}},
                                           .actions = std::move(actions)}),
                                  1);
  };
  ASSERT_TRUE(boost(1, {}));
  ASSERT_TRUE(boost(10, {HeavyAttack}));
  ASSERT_TRUE(boost(100, {LightAttack}));
  ASSERT_TRUE(boost(1000, {HeavyAttack, HeavyAttack}));
  for (const Case& each : cases) {
    SCOPED_TRACE(EnumText(each.action));
    // The batch adds to the ratio and value it is given, so each case starts from a new power;
    // otherwise the sums of earlier cases would carry over.
    EffectPower power;
    engine.ProcessEffects(EffectTiming::Hit, power.ratio, power.value,
                          {.target = &target, .action = each.action});
    EXPECT_EQ(power.value, each.value);
  }
}

// Batches run many times a frame in a fight: once warm, one whose effects all stay quiet allocates nothing.
TEST_F(EffectEngine, AQuietBatchAllocatesNothing) {
  EnemyEntity& owner = Make({0, 0});
  EnemyEntity& target = Make({0, 1}, Team::Player);
  Step(2);
  ObjPassiveController& engine = owner.CheckPassiveController();
  // The target is no elite, so each of the three effects is examined and refused, which is the
  // quiet path to be measured.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(engine.AddEffectSimple(
        &Define({.timing = EffectTiming::Hit, .conditions = {{Condition::EliteTarget}}}), 1));
  }
  const auto fire = [&] { engine.ProcessEffects(EffectTiming::Hit, {.target = &target}); };
  // The first run is not counted, since it may still grow buffers that later runs reuse.
  fire();
  EXPECT_EQ(engine::CountAllocations(fire), 0);
}

// What a hit of 10 turns into when the one taking it has one of these.
TEST_F(EffectEngine, DefensiveActionsBendTheHitThatIsTaken) {
  struct Case {
    std::string_view what;
    std::vector<Definition> effects;
    // The size of the incoming hit, handed to the effects so that they can limit what they take
    // off.
    int reserved;
    // What the batch leaves in the power: the ratio scales the hit, and the value is the amount
    // taken off it. A ratio of -1 marks a dodged hit.
    float ratio;
    int value;
  };
  const auto taking = [](EffectTypeNew type, std::vector<EffectParameterFloat> parameters) {
    return Definition{.type = type,
                      .timing = EffectTiming::TakeDamage,
                      .target = EffectTargetType::Self,
                      .parameters = std::move(parameters)};
  };
  // Resisting a share of 0.3 leaves a ratio of 1 - 0.3 = 0.7. Resisting 40 of a hit of 10 stops at
  // 9 so that one point gets through, while a hit of 0 gives nothing to resist. A shield may take
  // the whole hit, but no more: with 4 resisted, a shield of 60 takes the other 6, and the value
  // is 4 + 6 = 10. Once the hit is dodged, the shield takes 0.
  const Case cases[] = {
      {"nothing", {}, 10, 1, 0},
      {"resists a share", {taking(EffectTypeNew::ResistDamage, {{EffectRatio, 0.3f}})}, 10, 0.7f, 0},
      {"resists a part", {taking(EffectTypeNew::ResistDamage, {{EffectValue, 4}})}, 10, 1, 4},
      {"resists no more than leaves one",
       {taking(EffectTypeNew::ResistDamage, {{EffectValue, 40}})},
       10,
       1,
       9},
      {"a blow of nothing stays nothing", {taking(EffectTypeNew::ResistDamage, {{EffectValue, 4}})}, 0, 1, 0},
      {"dodges", {taking(EffectTypeNew::Dodge, {})}, 10, -1, 0},
      {"a shield takes what comes", {taking(EffectTypeNew::Shield, {{EffectValue, 6}})}, 10, 1, 6},
      {"a shield takes no more than comes", {taking(EffectTypeNew::Shield, {{EffectValue, 60}})}, 10, 1, 10},
      {"a shield takes what the rest let through",
       {taking(EffectTypeNew::Shield, {{EffectValue, 60}}),
        taking(EffectTypeNew::ResistDamage, {{EffectValue, 4}})},
       10,
       1,
       10},
      {"a shield takes nothing of a dodged blow",
       {taking(EffectTypeNew::Shield, {{EffectValue, 60}}), taking(EffectTypeNew::Dodge, {})},
       10,
       -1,
       0},
  };
  EnemyEntity& owner = Make({0, 0});
  EnemyEntity& attacker = Make({0, 1}, Team::Player);
  Step(2);
  ObjPassiveController& engine = owner.CheckPassiveController();
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    // Effects go on in the order of the table. Where a shield is combined with another effect it
    // is added first, so these cases also show that its share is worked out after the others,
    // whatever the order of adding.
    std::vector<EffectStatus*> added;
    for (const Definition& definition : each.effects)
      added.push_back(engine.AddEffectSimple(&Define(definition), 1));
    EffectPower power;
    engine.ProcessEffects(EffectTiming::TakeDamage, power.ratio, power.value,
                          {.attacker = attacker.mountedSceneObject, .reserved = each.reserved});
    EXPECT_NEAR(power.ratio, each.ratio, 1e-5f);
    EXPECT_EQ(power.value, each.value);
    for (EffectStatus* status : added) engine.RemoveEffect(status);
  }
}

TEST_F(EffectEngine, WhatTheEffectsTakeOffABlowNeverHealsIt) {
  EnemyEntity& owner = Make({0, 0}, Team::Enemy, /*hp=*/100);
  Step(2);
  ObjPassiveController& engine = owner.CheckPassiveController();
  const auto taking = [](std::vector<EffectParameterFloat> parameters) {
    return Definition{.type = EffectTypeNew::ResistDamage,
                      .timing = EffectTiming::TakeDamage,
                      .target = EffectTargetType::Self,
                      .parameters = std::move(parameters)};
  };
  // Either effect alone would leave something of the blow. Together they give 10 * 0.5 - 9 = -4,
  // which must end as 0 and not as four points of healing.
  engine.AddEffectSimple(&Define(taking({{EffectRatio, 0.5f}})), 1);
  engine.AddEffectSimple(&Define(taking({{EffectValue, 9}})), 1);
  // TakeDamage takes this by reference and writes back what was really dealt, hence a variable
  // instead of a plain number.
  int damage = 10;
  owner.TakeDamage(damage, DamageInfo{});
  EXPECT_EQ(owner.Hp(), 100);
  EXPECT_EQ(damage, 0);
}

// A fading effect leaves the sprite as faded as its time says, and never beyond clear or whole.
TEST_F(EffectEngine, AFadeLeavesTheSpritesAlphaWithinClearAndWhole) {
  EnemyEntity& owner = Make({0, 0});
  Step(2);
  ObjPassiveController& engine = owner.CheckPassiveController();
  const EffectDataNew& fading = Define(
      {.type = EffectTypeNew::Fading, .target = EffectTargetType::Self, .subType = EffectSubType::FadeOut});
  const ObjectSprite& sprite = Deref(owner.GetSpriteController());
  // Ending by its time, which the frame that ends it overshoots.
  EffectStatus* timed = engine.AddEffectSimple(&fading, 1, /*timeOverride=*/0.05f);
  ASSERT_TRUE(timed);
  // The clock is pushed past the duration by hand. A linear fade without a limit would give 1 -
  // 0.06 / 0.05 = -0.2 in the frame that ends the effect.
  timed->time = 0.06f;
  engine.FrameUpdate();
  // The effect is looked up by id, because the status may be gone once its time is up. The colour
  // is worth checking just after it has ended.
  ASSERT_FALSE(engine.HaveEffectId(fading.id));
  EXPECT_GE(sprite.GetColor().a, 0);
  EXPECT_LE(sprite.GetColor().a, 0.01f);
  // Untimed, taken away at once.
  EffectStatus* untimed = engine.AddEffectSimple(&fading, 1, /*timeOverride=*/0);
  ASSERT_TRUE(untimed);
  engine.RemoveEffect(untimed);
  // With a duration of 0, dividing elapsed time by it may give NaN. NaN fails every comparison, so
  // this pair of checks catches that as well as a value out of range.
  EXPECT_GE(sprite.GetColor().a, 0);
  EXPECT_LE(sprite.GetColor().a, 1);
}

// What shortens the cycles may itself run on a cycle: asking it how much it shortens its own does not ask
// again without end.
TEST_F(EffectEngine, ACycleShortenerOnACycleOfItsOwnIsAskedOnce) {
  EnemyEntity& owner = Make({0, 0});
  Step(2);
  ObjPassiveController& engine = owner.CheckPassiveController();
  // Both effects carry this same condition. Asking for the dodge's cycle brings in the shortener,
  // whose own cycle would in turn ask for shorteners, itself included.
  const EffectConditionNode cycle{.type = Condition::Cycle, .value1 = 1};
  EffectStatus* shortener = engine.AddEffectSimple(&Define({.type = EffectTypeNew::ReducePassiveCD,
                                                            .target = EffectTargetType::Self,
                                                            .parameters = {{EffectRatio, 0.5f}},
                                                            .conditions = {cycle}}),
                                                   1);
  EffectStatus* cycling = engine.AddEffectSimple(&Define({.type = EffectTypeNew::Dodge,
                                                          .timing = EffectTiming::TakeDamage,
                                                          .target = EffectTargetType::Self,
                                                          .conditions = {cycle}}),
                                                 1);
  ASSERT_TRUE(shortener && cycling);
  // The point is that the call returns at all, so either a refusal or a firing is accepted.
  EXPECT_GE(engine.TryTriggerEffect(*cycling, EffectTiming::TakeDamage), 0);
}

TEST_F(EffectEngine, ActionsDealDamageAndAddWhatTheyLink) {
  EnemyEntity& owner = Make({0, 0}, Team::Player, 100, /*attack=*/20);
  EnemyEntity& target = Make({0, 1}, Team::Enemy, 1000);
  Step(2);
  // These two do nothing of interest; their presence on a monster merely shows that a link was
  // followed.
  const EffectDataNew& mark = Define({});
  const EffectDataNew& boon = Define({});
  struct Case {
    std::string_view what;
    Definition definition;
    int targetLoses;
    bool targetMarked;
    bool ownerBlessed;
  };
  // The owner's attack is 20, so a ratio of 0.55 deals 11. In the mixed case 20 * 0.33 + 2.9 = 9.5
  // is cut to 9 after adding; cutting each part first would give 6 + 2 = 8. An action that deals
  // no damage must leave the HP as it was.
  const Case cases[] = {
      {"a flat blow", {.type = EffectTypeNew::Damage, .parameters = {{PowerValue, 7}}}, 7, false, false},
      {"a share of the attack",
       {.type = EffectTypeNew::Damage, .parameters = {{PowerRatio, 0.55f}}},
       11,
       false,
       false},
      {"the sum, cut down",
       {.type = EffectTypeNew::Damage, .parameters = {{PowerRatio, 0.33f}, {PowerValue, 2.9f}}},
       9,
       false,
       false},
      {"a boost deals nothing",
       {.type = EffectTypeNew::DamageUp, .parameters = {{PowerRatio, 2}}},
       0,
       false,
       false},
      {"links to the target",
       {.type = EffectTypeNew::AddEffect, .links = {{LinkEffectType::AddToTarget, mark.id}}},
       0,
       true,
       false},
      {"links to itself",
       {.type = EffectTypeNew::AddEffect, .links = {{LinkEffectType::AddToSelf, boon.id}}},
       0,
       false,
       true},
      {"links to both",
       {.type = EffectTypeNew::AddEffectTogether,
        .links = {{LinkEffectType::AddToTarget, mark.id}, {LinkEffectType::AddToSelf, boon.id}}},
       0,
       true,
       true},
  };
  ObjPassiveController& engine = owner.CheckPassiveController();
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    // The target is not healed between cases, so the loss is taken as a difference. Its 1000 HP
    // easily cover the 27 points lost in total.
    const int hpBefore = target.Hp();
    // ActOnce carries out the action directly, without the effect being added to the owner first.
    // It reports success even for the boost that deals nothing.
    EXPECT_TRUE(engine.ActOnce(Define(each.definition), 1, &target));
    EXPECT_EQ(hpBefore - target.Hp(), each.targetLoses);
    EXPECT_EQ(target.HaveEffectId(mark.id), each.targetMarked);
    EXPECT_EQ(owner.HaveEffectId(boon.id), each.ownerBlessed);
    // The links leave their effects behind, so they are removed here; otherwise the next case
    // would find a mark that it did not make. The search gives null where no link applied.
    if (EffectStatus* status = target.CheckPassiveController().FindEffect(mark.id))
      target.CheckPassiveController().RemoveEffect(status);
    if (EffectStatus* status = engine.FindEffect(boon.id)) engine.RemoveEffect(status);
  }
}

// Each hit that it takes makes it hit itself again: the chain stops ten deep.
TEST_F(EffectEngine, NestedActionsStopTenDeep) {
  EnemyEntity& owner = Make({0, 0}, Team::Enemy, 1000, /*attack=*/1);
  Step(2);
  // With an attack of 1 and a ratio of 1 each nested hit costs exactly one HP, so the HP lost
  // beyond the first blow counts the depth reached.
  const EffectDataNew& thorns = Define({.type = EffectTypeNew::Damage,
                                        .timing = EffectTiming::TakeDamage,
                                        .target = EffectTargetType::Self,
                                        .parameters = {{PowerRatio, 1}}});
  ASSERT_TRUE(owner.CheckPassiveController().AddEffectSimple(&thorns, 1));
  // Reaching the limit is reported as an error, so the test announces it before the blow.
  ExpectError("ReachMaxDepth");
  int damage = 5;
  owner.TakeDamage(damage, {});
  // The first blow takes 5 and the ten nested ones take 1 each: 1000 - 5 - 10 = 985.
  EXPECT_EQ(owner.Hp(), 1000 - 5 - ObjPassiveController::ProcessActionDepthMax);
  // The engine works on afterwards.
  damage = 5;
  // A second blow must lose 15 again, down to 970. Had the depth not returned to zero after the
  // first, the chain would be cut short here.
  owner.TakeDamage(damage, {});
  EXPECT_EQ(owner.Hp(), 1000 - 2 * (5 + ObjPassiveController::ProcessActionDepthMax));
}

// One batch of hits in which an effect adds another of the same timing, one kills the owner, whose death
// removes some, and one comes after. Run it under the sanitizers too.
TEST_F(EffectEngine, ABatchThatAddsRemovesAndKillsItsOwnerEndsCleanly) {
  EnemyEntity& owner = Make({0, 0}, Team::Enemy, 50);
  EnemyEntity& victim = Make({0, 1}, Team::Player, 100);
  Step(2);
  const auto onHit = [](EffectTypeNew type, EffectTargetType target,
                        std::vector<EffectParameterFloat> parameters,
                        std::vector<LinkEffectNode> links = {}) {
    return Definition{.type = type,
                      .timing = EffectTiming::Hit,
                      .target = target,
                      .parameters = std::move(parameters),
                      .links = std::move(links)};
  };
  using enum EffectTargetType;
  const EffectDataNew& echo = Define(onHit(EffectTypeNew::Damage, CurrentTarget, {{PowerValue, 3}}));
  const EffectDataNew& adder =
      Define(onHit(EffectTypeNew::AddEffect, Self, {}, {{LinkEffectType::AddToSelf, echo.id}}));
  const EffectDataNew& killer = Define(onHit(EffectTypeNew::Damage, Self, {{PowerValue, 500}}));
  const EffectDataNew& after = Define(onHit(EffectTypeNew::Damage, CurrentTarget, {{PowerValue, 4}}));
  ObjPassiveController& engine = owner.CheckPassiveController();
  // The order of adding matters: the adder comes before the killer, and the last effect after it,
  // so the batch meets an addition, then a death, then one more effect.
  for (const EffectDataNew* data : {&adder, &killer, &after}) ASSERT_TRUE(engine.AddEffectSimple(data, 1));
  // The counted reference keeps the status object alive after the engine lets go of it, so that it
  // can still be asked about once its owner is dead.
  const Ref<EffectStatus> kept(engine.FindEffect(killer.id));

  engine.ProcessEffects(EffectTiming::Hit, {.target = &victim});
  EXPECT_TRUE(owner.IsDead());
  EXPECT_TRUE(kept && !engine.IsActive(kept.Get())) << "death left the killer active";
  // The last effect took 4 from 100. The echo, added while this batch was running, had no part in
  // it; its 3 points would have left 93.
  EXPECT_EQ(victim.Hp(), 96) << "the rest of the batch did not run";
  EXPECT_TRUE(engine.HaveEffectId(adder.id)) << "death removes only some types";
  EXPECT_FALSE(engine.HaveEffectId(echo.id)) << "an effect added in the batch outlived the death";

  // A second batch on the dead owner, followed by 120 steps, gives both direct and delayed actions
  // the chance to show; the victim must stay at 96.
  engine.ProcessEffects(EffectTiming::Hit, {.target = &victim});
  Step(120);
  EXPECT_EQ(victim.Hp(), 96) << "an effect that ended with its owner still acts";
  for (const EffectDataNew* gone : {&killer, &after}) EXPECT_FALSE(engine.HaveEffectId(gone->id));
}

// A modifier of the HP whose condition asks how low the HP is reads the maximum without itself, rather than
// asking itself again without end; the maximum that the game reads then has it.
TEST_F(EffectEngine, AModifierWhoseConditionReadsItsOwnAttributeLeavesItselfOutOfThatReading) {
  EnemyEntity& owner = Make({0, 0}, Team::Player);
  Step(2);
  owner.SetHp(40);
  const EffectDataNew& low = Define({.type = EffectTypeNew::AddAttribute,
                                     .parameters = {{.key = EffectValue, .value = 50}},
                                     .conditions = {{Condition::LowHp, 0.5f, 0.2f}}});
  // Definition has no field for the attribute, so it is set on the stored element, the same one
  // that the reference above names. It must be done before the effect is added.
  definitions.back().attribute = AttributeType::Hp;
  ASSERT_TRUE(owner.CheckPassiveController().AddEffect(&low, {}));
  // Without the modifier 40 of 100 HP is 0.4, below the threshold of 0.5, so the condition holds.
  // The bonus then counts whole, 100 + 50, and is not scaled by the grade of 1/3.
  EXPECT_EQ(owner.HpMax(), 150);
}

// The saved HP already counts the effects on the role: a loaded record that meets them again keeps its HP.
TEST_F(EffectEngine, ALoadedRoleKeepsTheHpThatItsMaximumsEffectsGaveIt) {
  EnemyEntity& owner = Make({0, 0}, Team::Player);
  Step(2);
  const EffectDataNew& bonus =
      Define({.type = EffectTypeNew::AddAttribute, .parameters = {{.key = EffectValue, .value = 50}}});
  definitions.back().attribute = AttributeType::Hp;
  ASSERT_TRUE(owner.CheckPassiveController().AddEffect(&bonus, {}));
  EXPECT_EQ(owner.HpMax(), 150);
  // The role was at full health, so its HP rises together with its maximum.
  EXPECT_EQ(owner.Hp(), 150);
  // 120 lies between the bare maximum of 100 and the raised one of 150. A load that cut the HP to
  // the bare maximum would show 100, and one that granted the bonus again would end at 150.
  owner.SetHp(120);

  RoleData& data = Deref(owner.data);
  const Bytes bytes = EncodeRecord(data);
  RoleData loaded;
  engine::RecordReader(bytes).Read(loaded);
  // The loaded record is given the original's controller, through which it meets the same effects
  // again; this is what raises its maximum to 150.
  loaded.rolePassiveController = data.rolePassiveController;
  EXPECT_EQ(loaded.HpMax(), 150);
  EXPECT_EQ(loaded.Hp(), 120);
}

// The back hero's damage batch also asks the lead's effects; what either makes a kill stays a kill.
class HeroPairEffects : public LevelPlay {};

TEST_F(HeroPairEffects, AKillByBothHeroesEffectsStaysAKill) {
  ASSERT_TRUE(Generate(NormalLevels().front(), 1, {2, 4}));
  ASSERT_TRUE(StepUntil([] { return GameController::Instance()->IsGameReadyForSave; }));
  PlayerShiftController& pair = Deref(GameController::Instance()->playerShifters.at(0).Get());
  PlayerEntity& lead = Deref(pair.GetMainPlayer());
  PlayerEntity& back = Deref(pair.GetBackPlayer());
  // The data is a local that both heroes' effects and the table point to. Each pass therefore
  // removes its effects, and the table entry is erased before the function returns.
  EffectDataNew kill;
  kill.id = 990199;
  kill.type = EffectTypeNew::Kill;
  kill.timing = EffectTiming::CalcDamage;
  kill.target = EffectTargetType::Self;
  kill.parameters = {{.key = Time, .value = 30}};
  kill.Init();
  DataManager::Instance().effectNew[kill.id] = &kill;

  struct Case {
    std::string_view what;
    bool byLead, byBack;
  };
  for (const Case& each :
       {Case{"the lead's", true, false}, Case{"her own", false, true}, Case{"both", true, true}}) {
    SCOPED_TRACE(each.what);
    EffectStatus* leads = each.byLead ? lead.Effects().AddEffectSimple(&kill, 1) : nullptr;
    EffectStatus* own = each.byBack ? back.Effects().AddEffectSimple(&kill, 1) : nullptr;
    // Ratio 1 and value 0 are the neutral start, so a kill found afterwards comes from the effects
    // alone.
    float ratio = 1;
    int value = 0;
    // Just the back hero's batch is run. In the first case she has no such effect herself, so the
    // kill can reach the result only through the lead. With both, the two results are combined and
    // must still read as a kill.
    back.Effects().ProcessEffects(EffectTiming::CalcDamage, ratio, value);
    // The extra parentheses keep the macro from taking the comma inside the braces as the start of
    // another argument.
    EXPECT_TRUE((EffectPower{ratio, value}.IsKill())) << ratio << " " << value;
    if (leads) lead.Effects().RemoveEffect(leads);
    if (own) back.Effects().RemoveEffect(own);
  }
  DataManager::Instance().effectNew.erase(kill.id);
}

}  // namespace
}  // namespace game
