// A hero on a bare view, without a skeleton: the combo windows, the attack records, the state sequence, the
// charge, and the animation events that open the next step, fed as the skeleton would deliver them.
#include <gtest/gtest.h>

#include "engine/animation/keyframes.h"
#include "engine/scene/scene_object.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/item_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/power_up_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/player/player_entity.h"
#include "game/player/views/player.h"
#include "game/support/bare_level.h"
#include "support/engine_test.h"

namespace game {
namespace {

using Type = WeaponComboType;

WeaponComboSetting ComboStep(Type type, int num, int level = 0, float chargeTime = 0) {
  WeaponComboSetting step;
  step.type = type;
  step.num = num;
  step.level = level;
  step.chargeTime = chargeTime;
  return step;
}

// The first swing, which a light step or two charge levels may follow; the light step may be followed by a
// well-timed step.
struct ComboTree {
  ComboTree() {
    first.nextCombos = {&light, &charge1, &charge2};
    first.nextLightCombo = &light;
    first.nextChargeCombos = {&charge1, &charge2};
    light.nextCombos = {&wait};
    light.nextWaitCombo = &wait;
  }

  WeaponComboSetting first = ComboStep(Type::Light, 1);
  WeaponComboSetting light = ComboStep(Type::Light, 2);
  WeaponComboSetting charge1 = ComboStep(Type::Charge, 3, 1, 0.5f);
  WeaponComboSetting charge2 = ComboStep(Type::Charge, 4, 2, 1.0f);
  WeaponComboSetting wait = ComboStep(Type::Wait, 6);
};

class HeroTest : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Spawn(R"({"components": [{"type": "ObjectsManager"}]})");
    view = Spawn(R"({"components": [{"type": "Player"}, {"type": "RigidBody"}, {"type": "CircleCollider"}]})")
               .GetComponent<Player>();
    hero = std::make_unique<PlayerEntity>();
    MountHero(*hero, *view, std::make_shared<PlayerRoleData>());
  }

  void TearDown() override {
    hero.reset();
    EngineTest::TearDown();
  }

  // An event as the skeleton delivers it; the animation has ended before the state, as it may.
  void Event(AnimationEvent type) {
    const engine::TimedEvent data{.name = std::string(DescribeEnum(type).name)};
    hero->OnAnimationEvent(
        {.animation = ObjectAnimation::Attack, .name = data.name, .eventData = data, .type = type});
  }

  // As the attack slot starts one step: its record, then the state.
  PlayerEntity::AttackRecord StartStep(Type type, AttackActionType action, RoleState state) {
    hero->SetToNextCombo(type);
    auto record = hero->StartNewAttackId(action, PlayerEntity::SkillNumAttack, hero->currentUsingCombo);
    hero->GotoState(state);
    return record;
  }

  Ref<Player> view;
  std::unique_ptr<PlayerEntity> hero;
  ComboTree tree;
};

TEST_F(HeroTest, TheLightWindowClosesThreeTenthsOfASecondAfterAnAttackEnds) {
  struct Case {
    float sinceEnd;
    bool continues;
  };
  WeaponComboSetting hold = ComboStep(Type::Hold, 5);
  tree.first.nextCombos.push_back(&hold);
  for (const Case& c : {Case{0, true}, Case{0.3f, true}, Case{0.31f, false}, Case{2, false}}) {
    hero->currentUsingCombo = &tree.first;
    hero->lastAttackEndTime = -c.sinceEnd;  // Without a level the clock stands at 0.
    EXPECT_EQ(hero->TryResetComboDataFrom(nullptr) == &tree.first, c.continues) << c.sinceEnd;
    EXPECT_EQ(hero->HaveNextComboCurrentTime(Type::Light), c.continues) << c.sinceEnd;
    EXPECT_EQ(hero->HaveNextComboCurrentTime(Type::Charge), c.continues) << c.sinceEnd;
    // A hold step is never open by time, whatever the window.
    EXPECT_FALSE(hero->HaveNextComboCurrentTime(Type::Hold)) << c.sinceEnd;
  }
}

TEST_F(HeroTest, ALightComboMovesOnThroughTheStepsThatItsEventsOpen) {
  hero->currentUsingCombo = &tree.first;
  auto first = StartStep(Type::Light, AttackActionType::LightAttack, RoleState::Attack);
  EXPECT_EQ(hero->currentUsingCombo, &tree.light);
  EXPECT_EQ(hero->lastComboSetting, &tree.first);
  EXPECT_EQ(hero->currentComboSource, &tree.first);

  EXPECT_FALSE(hero->isCurrentAttackEnding);
  Event(AnimationEvent::EndAttack);
  EXPECT_TRUE(hero->isCurrentAttackEnding);
  EXPECT_FALSE(hero->HaveNextComboCurrentTime(Type::Wait));
  Event(AnimationEvent::AttackNextHeavy);
  EXPECT_TRUE(hero->canUseWaitCombo);
  EXPECT_TRUE(hero->HaveNextComboCurrentTime(Type::Wait));

  auto second =
      hero->StartNewAttackId(AttackActionType::HeavyAttack, PlayerEntity::SkillNumAttack, &tree.wait);
  EXPECT_EQ(first->id, 1);
  EXPECT_EQ(second->id, 2);
  EXPECT_EQ(hero->GetCurrentAttackId(), 2);
  EXPECT_EQ(hero->GetFirstAttackId(), 1);
  EXPECT_EQ(hero->GetCurrentAttackStatus(), second);
}

TEST_F(HeroTest, AChargedAttackKeepsTheIdOfItsWindUpAndReachesTheLevelGrantedInAdvance) {
  EXPECT_FALSE(hero->ReleaseAttack());  // Nothing was being wound up.
  hero->currentUsingCombo = &tree.first;
  auto windUp = StartStep(Type::Light, AttackActionType::PreAttack, RoleState::AttackPre);
  EXPECT_TRUE(hero->ReleaseAttack());  // The release waits for the wind-up's animation to end.
  EXPECT_EQ(hero->Status(), RoleState::AttackPre);

  hero->isChargeReleasing = false;
  hero->chargeForNext = 5;  // Beyond the steps that follow: the last one.
  hero->GotoState(RoleState::AttackCharge);
  EXPECT_EQ(hero->Status(), RoleState::AttackCharge);
  EXPECT_EQ(windUp->type, AttackActionType::Charging);
  EXPECT_EQ(hero->chargePhase, 2);
  EXPECT_FLOAT_EQ(hero->chargeTime, 1.0f);
  EXPECT_EQ(hero->chargeForNext, 0);

  auto release = hero->StartNewAttackId(AttackActionType::HeavyAttack, PlayerEntity::SkillNumAttack,
                                        &tree.charge2, windUp.get());
  EXPECT_EQ(release, windUp);
  EXPECT_EQ(release->type, AttackActionType::HeavyAttack);
  EXPECT_EQ(hero->GetCurrentAttackId(), 1);
}

// The end of the wind-up's animation decides: still held, the hero charges; let go, the light step strikes.
// Let go while charging, the step of the level reached strikes at once, under the wind-up's id.
TEST_F(HeroTest, TheWindUpEndsInAChargeOrAStrikeAndTheReleaseStrikesAtTheLevelReached) {
  for (const bool held : {false, true}) {
    hero->SetRoleStatus(RoleState::Idle);  // Leaving a strike needs what its bullets do.
    hero->currentUsingCombo = &tree.first;
    hero->lastAttackEndTime = 0;
    auto windUp = StartStep(Type::Light, AttackActionType::PreAttack, RoleState::AttackPre);
    hero->isChargeReleasing = !held;
    hero->OnAnimationComplete(ObjectAnimation::AttackPre, "Attack001Pre", 0);
    if (!held) {
      EXPECT_EQ(hero->Status(), RoleState::Attack);
      EXPECT_EQ(hero->currentUsingCombo, &tree.light);
      EXPECT_EQ(windUp->type, AttackActionType::LightAttack);
      continue;
    }
    EXPECT_EQ(hero->Status(), RoleState::AttackCharge);
    EXPECT_EQ(windUp->type, AttackActionType::Charging);
    hero->chargePhase = 2;
    EXPECT_TRUE(hero->ReleaseAttack());
    EXPECT_EQ(hero->Status(), RoleState::Attack);
    EXPECT_EQ(hero->currentUsingCombo, &tree.charge2);
    EXPECT_EQ(windUp->type, AttackActionType::HeavyAttack);
    EXPECT_EQ(windUp->heavyLevel, 2);
    EXPECT_EQ(hero->GetCurrentAttackStatus(), windUp);
  }
}

// The pages list each passive once, the HP power-up first and then the higher levels; what a rune or the
// meta progression gives, skills and skill enhancements stay off, while a power-up of no particular kind
// is listed.
TEST_F(HeroTest, ThePagesListEachPassiveOnceWithTheHpPowerUpFirst) {
  const PowerUpData* hp = DataManager::Instance().GetHpPowerUp();
  ASSERT_NE(hp, nullptr);
  const auto made = [](int id, PowerUpType type) {
    PowerUpData powerUp;
    powerUp.id = id;
    powerUp.type = type;
    return powerUp;
  };
  const PowerUpData plain = made(90001, PowerUpType::None);
  const PowerUpData strong = made(90002, PowerUpType::Passive);
  const PowerUpData skill = made(90003, PowerUpType::NormalSkill);
  const PowerUpData rune = made(90004, PowerUpType::MetaRunePassive);
  const PowerUpData enhance = made(90005, PowerUpType::UltraSkillEnhance);
  const auto owned = [](const PowerUpData& powerUp, int level) {
    return std::make_shared<PowerUpStatus>(&powerUp, level);
  };
  hero->data->powerUps = {owned(plain, 1), owned(skill, 3),  owned(rune, 3), owned(enhance, 3),
                          owned(*hp, 1),   owned(strong, 2), owned(plain, 4)};
  std::vector<int> listed;
  for (const auto& status : hero->GetPassivePowerUpsToShowInUI()) listed.push_back(status->id);
  EXPECT_EQ(listed, (std::vector{hp->id, strong.id, plain.id}));
}

TEST_F(HeroTest, WithoutARollPowerUpThereIsNoRollSkill) { EXPECT_EQ(hero->GetRollSkill(), nullptr); }

TEST_F(HeroTest, AChargeWithNoStepsToFollowGrantsNothing) {
  WeaponComboSetting alone = ComboStep(Type::Light, 9);
  hero->currentUsingCombo = &alone;
  hero->SetToNextCombo(Type::Light);
  hero->chargeForNext = -1;
  hero->GotoState(RoleState::AttackCharge);  // Also without a record of the attack, as an assist may be.
  EXPECT_EQ(hero->GetCurrentAttackStatus(), nullptr);
  EXPECT_EQ(hero->chargePhase, 0);
  EXPECT_EQ(hero->chargeForNext, -1);
}

// A weapon whose guard holds through the charge pays the guard's Mana, as a whole number, each time the
// charge is shown at a level; a hero short of it keeps charging and keeps her Mana. A guard that does not
// hold through the charge costs nothing.
TEST_F(HeroTest, AChargeThatAlsoGuardsPaysTheGuardsManaEachTimeItIsShown) {
  struct Case {
    bool chargeDefend;
    int mp;
    std::vector<int> after;  // Mana after each of two showings
  };
  const std::array cases{Case{true, 20, {13, 6}}, Case{true, 6, {6, 6}}, Case{false, 20, {20, 20}}};
  // The registry keeps a setting by its address, and a new one is taken up: one for each case, outliving the
  // hero.
  static std::array<OneWeaponTypeSetting, cases.size()> settings;
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(testing::Message() << c.chargeDefend << " " << c.mp);
    OneWeaponTypeSetting& guarded = settings[i] = {};
    guarded.type = WeaponType::Katana;
    guarded.defendSetting.isChargeDefend = c.chargeDefend;
    guarded.defendSetting.parry = true;
    guarded.defendSetting.mpPerHit = 7.5f;
    DataManager::Instance().AddWeaponTypeSetting(guarded, WeaponType::Katana);
    auto katana = std::make_shared<ItemData>();
    katana->equipData = std::make_shared<EquipData>();
    katana->equipData->weaponType = WeaponType::Katana;
    hero->EquipWeapon(katana);
    ASSERT_EQ(hero->CurrentWeaponSetting(), &guarded);

    hero->data->SetMpMax(100);
    hero->SetMp(c.mp);
    const WeaponComboSetting charge = ComboStep(Type::Charge, 3, 1, 0.5f);
    for (const int mp : c.after) {
      hero->ShowChargeEffect(1, &charge, PlayerEntity::SkillNumAttack, /*dontShowFlash=*/true);
      EXPECT_EQ(hero->Mp(), mp);
    }
    hero->EndChargeEffect(/*ignoreAudio=*/false);
  }
}

// An animation outlives its state: a blink, sprint or parry that arrives without its skill or its attackers
// does nothing, and logs no error.
TEST_F(HeroTest, EventsWithoutTheirSkillDoNothing) {
  for (RoleState state : {RoleState::Idle, RoleState::Roll, RoleState::Parry}) {
    hero->GotoState(state);
    for (AnimationEvent event :
         {AnimationEvent::Blink, AnimationEvent::Sprint, AnimationEvent::SprintAndMove,
          AnimationEvent::SprintToWeapon, AnimationEvent::SprintBack, AnimationEvent::Parry,
          AnimationEvent::StartCharge, AnimationEvent::ResetTime, AnimationEvent::Invincible}) {
      Event(event);
    }
    EXPECT_EQ(hero->Status(), state);
  }
  EXPECT_TRUE(hero->canBeHurt);
}

TEST_F(HeroTest, ReadingAnUnknownAttackMakesAnEmptyWindUp) {
  EXPECT_EQ(hero->GetAttackStatusUsedMp(7), 0);
  EXPECT_EQ(hero->GetAttackActionType(7), AttackActionType::PreAttack);
  EXPECT_EQ(hero->GetAttackStatus(8, /*dontCreate=*/true), nullptr);
  EXPECT_EQ(hero->GetCurrentAttackStatus(), nullptr);
}

TEST_F(HeroTest, EveryChangeResetsTheTimersAndOnlyATimeOfZeroOrMoreSetsTheCountdown) {
  hero->GotoState(RoleState::Walk, false, 2);
  EXPECT_EQ(hero->Status(), RoleState::Walk);
  EXPECT_FLOAT_EQ(hero->stateLeftTime, 2);
  hero->statePassedTime = 1;
  hero->isCurrentStateEnding = true;
  hero->GotoState(RoleState::Walk);  // Into the state that it is in.
  EXPECT_FLOAT_EQ(hero->stateLeftTime, 2);
  EXPECT_FLOAT_EQ(hero->statePassedTime, 0);
  EXPECT_FALSE(hero->isCurrentStateEnding);
  // With the stick let go the walk ends.
  hero->controllVelocity = Vec2(0);
  EXPECT_FALSE(hero->CheckMove());
  EXPECT_EQ(hero->Status(), RoleState::Idle);
  hero->controllVelocity = Vec2(1, 0);
  EXPECT_TRUE(hero->CheckMove());
  EXPECT_EQ(hero->Status(), RoleState::Walk);
}

TEST_F(HeroTest, LeavingARollEndsItsInvincibility) {
  hero->GotoState(RoleState::Roll, false, 0.5f);
  hero->isRollingInvincible = true;
  hero->canBeHurt = false;
  hero->GotoState(RoleState::Idle);
  EXPECT_EQ(hero->Status(), RoleState::Idle);
  EXPECT_FALSE(hero->isRollingInvincible);
  EXPECT_TRUE(hero->canBeHurt);
  EXPECT_FALSE(hero->HaveDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock));
}

// A hero restored from a save stands in the level for a few frames before its effects come back; a blow then
// passes it by, where the intake would otherwise fail on the missing effect engine.
TEST_F(HeroTest, ABlowBeforeTheHerosEffectsAreBackPassesBy) {
  PlayerEntity restored;
  restored.data = std::make_shared<PlayerRoleData>();
  restored.data->SetHpMax(20);
  restored.data->SetHp(10);
  ASSERT_EQ(restored.playerPassiveController(), nullptr);
  int damage = 4;
  EXPECT_EQ(restored.TakeDamage(damage, {}), DamageResult::Pass);
  EXPECT_EQ(restored.data->Hp(), 10);
}

// A back hero's charged assist enters the charge without an attack of its own: the charge's set-up finds no
// record to retype and leaves it at that.
TEST_F(HeroTest, AChargeEnteredWithoutAnAttackRecordMakesNone) {
  ASSERT_EQ(hero->GetCurrentAttackStatus(), nullptr);
  hero->GotoState(RoleState::AttackCharge);
  EXPECT_EQ(hero->Status(), RoleState::AttackCharge);
  EXPECT_EQ(hero->GetCurrentAttackStatus(), nullptr);
}

}  // namespace
}  // namespace game
