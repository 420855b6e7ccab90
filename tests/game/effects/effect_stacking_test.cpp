// How a second adding of an effect meets the first, and removals that come too late or twice.
#include <malloc.h>

#include "engine/scene/scenes.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/records/effect_source.h"
#include "game/data/records/role_data.h"
#include "game/effects/effect_status.h"
#include "game/effects/effect_status_manager.h"
#include "game/effects/obj_passive_controller.h"
#include "game/effects/passive_controller.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/manager/objects_manager.h"
#include "support/engine_test.h"

namespace game {
namespace {

using engine::EngineTest;

class EffectStacking : public EngineTest {
 protected:
  EnemyEntity& MakeFoe() {
    ObjectsManager::TryCreateInstance();
    RenderObject* view =
        ObjectsManager::Instance()->CreateObject(ResType::Monster, "Chapter1/Monster101", {});
    EnemyEntity& enemy = Deref(Deref(view).entity.As<EnemyEntity>());
    // As a level makes its foes, on the record that the foe's effects act on.
    enemy.InitMonster(DataManager::Instance().monsters.at(101), 1, 1);
    enemy.LateInitMonster();
    Step(2);
    return enemy;
  }

  static EffectDataNew Definition(EffectStackType stackType, float stackMax) {
    EffectDataNew data;
    data.id = 990001;
    data.type = EffectTypeNew::CantAttack;
    data.stackType = stackType;
    data.parameters.push_back({.key = EffectParameter::Time, .value = 10});
    if (stackMax > 0) data.parameters.push_back({.key = EffectParameter::StackMax, .value = stackMax});
    data.Init();
    return data;
  }
};

TEST_F(EffectStacking, SecondAddingsMeetTheFirstByTheirStackRule) {
  struct Case {
    EffectStackType stackType;
    float stackMax;
    int addings;
    int stack;
  };
  const Case cases[] = {
      {EffectStackType::Replace, 0, 3, 1},
      {EffectStackType::Stack, 0, 1, 2},  // A first stacking adding counts twice.
      {EffectStackType::Stack, 0, 3, 4},
      {EffectStackType::Stack, 3, 5, 3},
  };
  ObjPassiveController& effects = MakeFoe().CheckPassiveController();
  for (const Case& each : cases) {
    SCOPED_TRACE(testing::Message() << EnumText(each.stackType) << " max " << each.stackMax << " x"
                                    << each.addings);
    const EffectDataNew data = Definition(each.stackType, each.stackMax);
    EffectStatus* first = nullptr;
    for (int i = 0; i < each.addings; ++i) {
      EffectStatus* status = effects.AddEffectSimple(&data, 1);
      ASSERT_TRUE(status);
      if (!first) first = status;
      EXPECT_EQ(status, first) << "a second live status of one definition";
    }
    EXPECT_EQ(first->stack, each.stack);
    effects.RemoveEffect(first);
    EXPECT_FALSE(effects.FindEffect(data.id));
  }
}

// Losing a source counts the stack again from those that are left; a limit caps it, and without one the sum
// stands, so that a status that still has a source keeps its strength.
TEST_F(EffectStacking, LosingASourceCountsTheStackFromThoseLeft) {
  struct Case {
    EffectStackType stackType;
    float stackMax;
    int sources;
    int stackBefore;
    int stackAfter;
  };
  const Case cases[] = {
      {EffectStackType::Stack, 0, 3, 4, 2},
      {EffectStackType::Stack, 3, 3, 3, 2},
      {EffectStackType::Stack, 1, 3, 1, 1},
      {EffectStackType::Replace, 0, 2, 1, 1},
  };
  ObjPassiveController& effects = MakeFoe().CheckPassiveController();
  for (const Case& each : cases) {
    SCOPED_TRACE(testing::Message() << EnumText(each.stackType) << " max " << each.stackMax);
    const EffectDataNew data = Definition(each.stackType, each.stackMax);
    EffectStatus* status = nullptr;
    for (int id = 1; id <= each.sources; ++id)
      status = effects.AddEffect(&data, {.source = EffectSource(EffectSourceType::Equip, id)});
    ASSERT_TRUE(status);
    EXPECT_EQ(status->stack, each.stackBefore);
    effects.RemoveEffectFromSource(EffectSourceType::Equip, 1);
    ASSERT_EQ(effects.FindEffect(data.id), status);
    EXPECT_EQ(status->stack, each.stackAfter);
    effects.RemoveEffect(status);
  }
}

// A lasting status that is removed waits to be added again, and comes back as the same status at the new
// level, with the sources it had.
TEST_F(EffectStacking, ALastingStatusComesBackAtTheNewLevel) {
  ObjPassiveController& effects = MakeFoe().CheckPassiveController();
  EffectDataNew data = Definition(EffectStackType::Replace, 0);
  data.parameters.push_back({.key = EffectParameter::PermanentStatus, .value = 1});
  data.Init(/*force=*/true);
  const auto add = [&](int level, int equipId) {
    return effects.AddEffect(&data,
                             {.level = level, .source = EffectSource(EffectSourceType::Equip, equipId)});
  };
  EffectStatus* first = add(1, 5);
  ASSERT_TRUE(first);
  const int id = first->uniqueID;

  effects.RemoveEffect(first);
  EXPECT_FALSE(effects.FindEffect(data.id));
  EXPECT_EQ(EffectStatusManager::Instance().Get(id), first);
  EXPECT_EQ(add(3, 9), first);
  EXPECT_EQ(first->uniqueID, id);
  EXPECT_EQ(first->level, 3);
  EXPECT_FALSE(first->IsEnd);
  ASSERT_EQ(first->effectSources.size(), 1u);
  EXPECT_TRUE(first->effectSources[0].Is(EffectSourceType::Equip, 5));

  // Parked by losing its last source, it takes the next one, which can then take it away again.
  effects.RemoveEffectFromSource(EffectSourceType::Equip, 5);
  EXPECT_FALSE(effects.FindEffect(data.id));
  EXPECT_EQ(add(2, 7), first);
  effects.RemoveEffectFromSource(EffectSourceType::Equip, 7);
  EXPECT_FALSE(effects.FindEffect(data.id));
}

// A second adding meets the first: from a source it has, the source keeps the higher level; from a new one,
// it joins; either way the status takes the highest source level. Sources copied from another status replace
// its own and leave the level alone.
TEST_F(EffectStacking, AMergedAddingSetsTheLevelFromItsSourcesUnlessTheyAreCopied) {
  ObjPassiveController& effects = MakeFoe().CheckPassiveController();
  const EffectDataNew data = Definition(EffectStackType::Replace, 0);
  const auto add = [&](int equipId, int level) {
    return effects.AddEffect(&data, {.level = level,
                                     .source = EffectSource(EffectSourceType::Equip, equipId,
                                                            /*roleId=*/0, level)});
  };
  EffectStatus* status = add(1, 3);
  ASSERT_TRUE(status);
  EXPECT_EQ(add(1, 2), status);
  EXPECT_EQ(status->level, 3);
  EXPECT_EQ(add(2, 5), status);
  EXPECT_EQ(status->level, 5);
  ASSERT_EQ(status->effectSources.size(), 2u);

  const std::vector<EffectSource> copied{EffectSource(EffectSourceType::Equip, 7, /*roleId=*/0, /*level=*/1)};
  EXPECT_EQ(effects.AddEffect(&data, {.level = 0, .copySources = &copied}), status);
  ASSERT_EQ(status->effectSources.size(), 1u);
  EXPECT_TRUE(status->effectSources[0].Is(EffectSourceType::Equip, 7));
  EXPECT_EQ(status->level, 5);
}

// A status that has already gone is not removed again: its ending runs once and a newer one stays.
TEST_F(EffectStacking, RemovingAGoneStatusChangesNothing) {
  ObjPassiveController& effects = MakeFoe().CheckPassiveController();
  const EffectDataNew data = Definition(EffectStackType::Replace, 0);
  EffectStatus* old = effects.AddEffectSimple(&data, 1);
  ASSERT_TRUE(old);
  int endings = 0;
  effects.OnEffectRemoving = [&](EffectStatus&) { ++endings; };
  effects.RemoveEffect(old);
  effects.RemoveEffect(old);
  EXPECT_EQ(endings, 1);

  EffectStatus* newer = effects.AddEffectSimple(&data, 1);
  ASSERT_TRUE(newer);
  if (newer != old) effects.RemoveEffect(old);
  EXPECT_EQ(effects.FindEffect(data.id), newer);
  EXPECT_EQ(endings, 1);

  ExpectError("without a definition");
  EXPECT_FALSE(effects.AddEffectSimple(nullptr, 1));  // An unknown id is refused, not read.
  EXPECT_EQ(effects.FindEffect(data.id), newer);
}

// The query by type answers the engine's own list, which follows the statuses as they come and go, and none
// once the last has ended.
TEST_F(EffectStacking, TheStatusesOfATypeAreTheEnginesOwnListUntilTheLastEnds) {
  ObjPassiveController& effects = MakeFoe().CheckPassiveController();
  EXPECT_FALSE(effects.FindEffectsByType(EffectTypeNew::CantAttack));
  const EffectDataNew first = Definition(EffectStackType::Replace, 0);
  EffectDataNew second = first.CopyWithClones();
  second.id = 990005;
  second.Init(/*force=*/true);
  EffectStatus* one = effects.AddEffectSimple(&first, 1);
  const EffectList* found = effects.FindEffectsByType(EffectTypeNew::CantAttack);
  ASSERT_TRUE(found);
  EffectStatus* two = effects.AddEffectSimple(&second, 1);
  EXPECT_EQ(effects.FindEffectsByType(EffectTypeNew::CantAttack), found);
  EXPECT_EQ(*found, (EffectList{one, two}));
  effects.RemoveEffect(one);
  EXPECT_EQ(*found, EffectList{two});
  effects.RemoveEffect(two);
  EXPECT_FALSE(effects.FindEffectsByType(EffectTypeNew::CantAttack));
  EXPECT_FALSE(effects.HaveEffect(EffectTypeNew::CantAttack));
}

// A second adding builds a status to merge into the first and drops it: over many frames none is kept.
TEST_F(EffectStacking, MergedAddingsLeaveNothingBehind) {
  ObjPassiveController& effects = MakeFoe().CheckPassiveController();
  const EffectDataNew data = Definition(EffectStackType::Stack, 0);
  EffectStatus* first = effects.AddEffectSimple(&data, 1);
  ASSERT_TRUE(first);
  const auto inUse = [] { return mallinfo2().uordblks; };
  const auto merge = [&](int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      for (int i = 0; i < 100; ++i) ASSERT_EQ(effects.AddEffectSimple(&data, 1), first);
      Step();
    }
  };
  merge(20);  // Lets the lists reach their size.
  const size_t before = inUse();
  merge(200);
  EXPECT_LT(inUse(), before + 256 * 1024) << "20000 merged statuses kept " << inUse() - before << " bytes";
  EXPECT_EQ(EffectStatusManager::Instance().Get(first->uniqueID), first);
}

// An enhancer that meets a status again is told in the log each time and still names the effects it brings,
// but gives its parameters and links only once.
TEST_F(EffectStacking, AnEnhancerMetAgainIsToldButGivesOnce) {
  EffectDataNew target = Definition(EffectStackType::Replace, 0);
  target.name = "Burning";
  target.parameters.push_back({.key = EffectParameter::EffectValue, .value = 10});
  target.Init(/*force=*/true);
  EffectDataNew enhancerData;
  enhancerData.id = 990002;
  enhancerData.name = "Hotter";
  enhancerData.type = EffectTypeNew::EffectEnhance;
  enhancerData.parameters.push_back({.key = EffectParameter::EffectValue, .value = 5});
  enhancerData.linkEffectNodes = {{.type = LinkEffectType::AsEnhance, .id = 990003},
                                  {.type = LinkEffectType::Sub, .id = 990004}};
  enhancerData.Init();
  EffectStatus& status = EffectStatusManager::Instance().Create(target, 1);
  EffectStatus& enhancer = EffectStatusManager::Instance().Create(enhancerData, 1);

  std::vector<std::string> logged;
  const engine::ListenerId listener = engine::OnLog().Subscribe(
      [&](engine::LogLevel, std::string_view message) { logged.emplace_back(message); });
  const std::vector<int> first = status.TryEnhance(enhancer);
  const float enhanced = status.GetFloat(EffectParameter::EffectValue);
  const std::vector<int> again = status.TryEnhance(enhancer);
  engine::OnLog().Unsubscribe(listener);

  EXPECT_EQ(std::ranges::count(logged, std::string("Enhance: 'Hotter' -> 'Burning'")), 2);
  EXPECT_EQ(first, std::vector{990003});
  EXPECT_EQ(again, std::vector{990003});
  EXPECT_EQ(status.FindLinkEffects(LinkEffectType::Sub), std::vector{990004});
  EXPECT_EQ(status.GetFloat(EffectParameter::EffectValue), enhanced);
}

// A Count condition limits an enhancer to that many entries for parameters the status has; a count of -1 is
// no limit, and then a parameter the status lacks is taken too.
TEST_F(EffectStacking, AnEnhancersCountLimitsItsEntriesUnlessItIsMinusOne) {
  EffectDataNew target = Definition(EffectStackType::Replace, 0);
  target.parameters.push_back({.key = EffectParameter::EffectValue, .value = 10});
  target.Init(/*force=*/true);
  // The value the status ends with after one enhancer of three entries with that count.
  const auto enhance = [&](float count) {
    EffectDataNew enhancerData;
    enhancerData.id = 990002;
    enhancerData.type = EffectTypeNew::EffectEnhance;
    enhancerData.parameters = {
        {.key = EffectParameter::PowerValue, .value = 3},
        {.key = EffectParameter::EffectValue, .value = 5, .calc = EffectParameterCalc::EnhanceAdd},
        {.key = EffectParameter::EffectValue, .value = 7, .calc = EffectParameterCalc::EnhanceAdd}};
    enhancerData.conditions = {{.type = EffectConditionType::Count, .value1 = count}};
    enhancerData.Init();
    EffectStatus& status = EffectStatusManager::Instance().Create(target, 1);
    status.TryEnhance(EffectStatusManager::Instance().Create(enhancerData, 1));
    return std::pair(status.HasParam(EffectParameter::PowerValue),
                     status.GetFloat(EffectParameter::EffectValue));
  };
  const auto [newKeyOne, one] = enhance(1);
  const auto [newKeyTwo, two] = enhance(2);
  const auto [newKeyAll, all] = enhance(-1);
  EXPECT_FALSE(newKeyOne);
  EXPECT_FALSE(newKeyTwo);
  EXPECT_TRUE(newKeyAll);
  EXPECT_EQ(one, 15);
  EXPECT_EQ(two, 22);
  EXPECT_EQ(all, 22);
}

// Leaving a run forgets its effects, yet the level goes on until its scene unloads: a role whose blow ends in
// that frame still reaches its effects, and they end only with the scene.
TEST_F(EffectStacking, AForgottenRunsEffectsLastUntilTheSceneUnloads) {
  auto& effects = dynamic_cast<PassiveController&>(MakeFoe().CheckPassiveController());
  EffectDataNew data = Definition(EffectStackType::Replace, 0);
  data.parameters.push_back({.key = EffectParameter::EffectingWholeAction, .value = 1});
  data.Init(/*force=*/true);
  const Ref<EffectStatus> status = effects.AddEffectSimple(&data, 1);
  ASSERT_TRUE(status);
  constexpr int kBlow = 7;
  effects.SetCurrentAction(AttackActionType::LightAttack, kBlow);
  status->lastTriggerActionId = kBlow;
  const int triggers = status->triggerCount;

  EffectStatusManager::Instance().Reset();
  EXPECT_FALSE(EffectStatusManager::Instance().Get(status->uniqueID));
  effects.ClearAction(kBlow);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->triggerCount, triggers + 1);

  engine::Scenes::OnUnloaded()("Level");
  EXPECT_FALSE(status);
  Step();
}

// Ids start again at 1 once a run is left, while the old run's effects live on until the scene unloads: one
// of them ending then must not take the new run's effect of the same id out of the registry, which the run
// save is written from.
TEST_F(EffectStacking, AnOldRunsEffectEndingAfterTheResetLeavesTheNewOneOfItsIdRegistered) {
  EffectStatusManager& registry = EffectStatusManager::Instance();
  registry.Reset();
  const EffectDataNew data = Definition(EffectStackType::Replace, 0);
  EffectStatus& old = registry.Create(data, 1);
  registry.Register(old);
  registry.Reset();
  EffectStatus& fresh = registry.Create(data, 1);
  registry.Register(fresh);
  ASSERT_EQ(fresh.uniqueID, old.uniqueID);

  registry.Unregister(old);
  EXPECT_EQ(old.uniqueID, EffectStatus::ID_Unregistered);
  EXPECT_EQ(registry.Get(fresh.uniqueID), &fresh);
  EXPECT_EQ(registry.GetDatas().size(), 1u);
  registry.Reset();
}

}  // namespace
}  // namespace game
