// A real hero from the content, played through its keys on a bare floor: the skeleton's own events carry each
// move to its blows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/animation/skeleton_animation.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/platform/devices.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/text/world_label.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/coop/networking_main_game_processor.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/inventory.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/role_data.h"
#include "game/data/records/session_player_info.h"
#include "game/data/records/skill_state.h"
#include "game/data/settings/light_setting.h"
#include "game/effects/player_passive_controller.h"
#include "game/flow/game_controller.h"
#include "game/foundation/coop/multiplayer_role_syncer.h"
#include "game/foundation/game_functions.h"
#include "game/input/input_controller.h"
#include "game/level/objects/traps/trap_entity.h"
#include "game/player/player_entity.h"
#include "game/player/player_lock_on.h"
#include "game/player/player_shift_controller.h"
#include "game/player/views/player.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/support/bare_level.h"
#include "game/ui/run/hud/float_text_entity.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/motion/follow_position.h"
#include "game/world/motion/speed_controller.h"
#include "game/world/sprite/object_sprite.h"
#include "game/world/sprite/skeleton_sprite.h"
#include "support/engine_test.h"

namespace game {
namespace {

using engine::Assets;

enum HeroId { Halden = 1, Vessa = 2, Wren = 3, Morrow = 4 };

// The level without its rooms: it is in play from the first frame and only keeps its clock and its slowed
// time (a blow's hit stop among it).
class Arena final : public ClockLevel {
  void OnStart() override { CurrentPhase = Phase::Game; }
  void OnFrame() override {
    ClockLevel::OnFrame();
    UpdateTimeSlow();
  }
};

class HeroPlay : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Spawn(R"({"components": [{"type": "ObjectsManager"}]})");
    InputController::TryCreateInstance()->ChangeInputSet(InputSet::Game);
    engine::SceneObject::Create("Arena").AddComponent<Arena>();
    Step(1);
  }

  // A hero as a new run makes them: the starting power-ups and the default weapon.
  static std::shared_ptr<PlayerRoleData> NewRecord(int id) {
    DataManager& data = DataManager::Instance();
    auto role = std::make_shared<PlayerRoleData>();
    role->SetEquipping(std::make_shared<EquippingData>());
    role->SetCharacterId(id);
    const CharacterData* row = data.GetCharacterData(id);
    role->Init(row->hp, row->mp, 0, row->moveSpeed, 0, row->mpRecover, row->epRecover, row->attackSpeed, 0,
               nullptr);
    for (const PowerUpData* powerUp : data.GetCharacterInitPowerUps(id))
      role->AddPowerUp(powerUp, 1, PowerUpSource::GameInit, 0);
    const auto weapon =
        data.GetSpecificWeapon(static_cast<WeaponType>(row->defaultWeaponArray.front().value), 0, 0, true);
    role->Equipping()->EquipItem(weapon, 0);
    return role;
  }

  // A pair as a new run makes it; `main` is controlled, `back` stands aside.
  // `beforeLateInit` sees the lead hero made, as a saved run's hero is, before it takes up its record.
  void Start(int main, int back, const std::function<void(PlayerEntity& lead)>& beforeLateInit = {}) {
    info = std::make_shared<SessionPlayerInfo>();
    info->characterIds = {main, back};
    info->characterBackupSkill = {1, 1};
    for (int id : {main, back}) {
      auto character = std::make_shared<SessionCharacterInfo>();
      character->data = NewRecord(id);
      character->isBackup = id == back;
      info->characterInfos.push_back(character);
    }
    for (size_t i = 0; i < 2; ++i) heroes[i] = &Make(*info, i);
    heroes[1]->SetAsBackup(nullptr);
    if (beforeLateInit) beforeLateInit(*heroes[0]);
    for (PlayerEntity* one : heroes) one->ManualLateInit(nullptr);
    auto& shifter = engine::SceneObject::Create("Shifter").AddComponent<PlayerShiftController>();
    shifter.Init(info, heroes[0], heroes[1], /*isRemote=*/false);
    pair = &shifter;
    for (PlayerEntity* one : heroes) {
      one->Phase = RenderObjectPhase::Started;  // What the manager's creation ends with.
      one->FrameUpdate();                       // A frame outside the manager's guard, so that it may throw.
    }
    Step(2);
  }

  // The hero's view from the game's template, with its skeleton from the content.
  PlayerEntity& Make(SessionPlayerInfo& player, size_t index) {
    auto& made = engine::Instantiate(dynamic_cast<engine::Template&>(Assets::Require("Role/Player.prefab")));
    Player* view = made.GetComponent<Player>();
    if (!view) throw std::runtime_error("the template makes no hero");
    auto& hero = owned.emplace_back(std::make_unique<PlayerEntity>());
    const auto& record = player.characterInfos[index]->data;
    MountHero(*hero, *view, record);
    ObjectsManager::Instance()->RegisterSpecialObject(*hero, true, static_cast<int>(index) + 1);
    using Control = PlayerEntity::ControlType;
    hero->Init(record->characterId(), index == 0 ? Control::PlayerControl : Control::SystemControl, record,
               &player, nullptr);
    return *hero;
  }

  // The level lets go of the heroes before they are freed.
  void TearDown() override {
    EngineTest::TearDown();
    owned.clear();
  }

  PlayerEntity& Hero() const { return *pair->GetMainPlayer(); }

  // A training dummy of the content, standing `distance` ahead of the hero; it thinks nothing.
  EnemyEntity& Dummy(float distance, int monster = 901) {
    const Vec3 at = Hero().Position() + ToVec3(Hero().Up() * distance);
    const auto prefab = DataManager::Instance().GetMonsterPrefab(monster);
    RenderObject* view = ObjectsManager::Instance()->CreateUnmanagedObject(*prefab, at);
    EnemyEntity& dummy = Deref(GetEntity<EnemyEntity>(view));
    dummy.InitMonster(DataManager::Instance().monsters.at(monster), 1, 1);
    dummy.LateInitMonster();
    dummy.commander = nullptr;
    return dummy;
  }

  // A dummy `distance` ahead, with a bow's quiver full.
  EnemyEntity& ReadyDummy(float distance) {
    EnemyEntity& dummy = Dummy(distance);
    EXPECT_TRUE(StepUntil([&] { return Hero().BulletAmount() == Hero().BulletCapacity(); }, 6));
    return dummy;
  }

  std::shared_ptr<SessionPlayerInfo> info;
  std::vector<std::unique_ptr<PlayerEntity>> owned;
  std::array<PlayerEntity*, 2> heroes{};
  PlayerShiftController* pair = nullptr;

  // The keys of the default keyboard table.
  static KeyCode KeyOf(InputCmd cmd) {
    switch (cmd) {
      case InputCmd::Attack: return KeyCode::J;
      case InputCmd::Skill: return KeyCode::K;
      case InputCmd::Support: return KeyCode::L;
      case InputCmd::SkillUltra: return KeyCode::I;
      case InputCmd::Roll: return KeyCode::Space;
      case InputCmd::CharacterSpecial: return KeyCode::U;
      default: throw std::invalid_argument("no key for that command");
    }
  }
  static void Press(InputCmd cmd, float seconds = 0.05f) {
    InjectInput::Key(KeyOf(cmd), true);
    StepSeconds(seconds);
    InjectInput::Key(KeyOf(cmd), false);
  }
};

// A tap of the attack key starts the weapon's first light step.
TEST_F(HeroPlay, ALightComboStrikes) {
  Start(Halden, Wren);
  ASSERT_EQ(Hero().Status(), RoleState::Idle);
  ASSERT_TRUE(Hero().CurrentInitialCombo());
  Press(InputCmd::Attack);
  // A weapon that offers a charge winds up for a few frames before the swing.
  EXPECT_TRUE(StepUntil([&] { return Hero().Status() == RoleState::Attack; }, 0.2f))
      << EnumText(Hero().Status());
  EXPECT_GT(Hero().GetCurrentAttackId(), 0);
}

// A change of hero within the level gives the entity the new hero's record. The record it held before lives
// on in the run, and what it gains later is not the new hero's: her effects and her HP stay as they were.
TEST_F(HeroPlay, AHeroGivenAnotherRecordNoLongerAnswersTheOldOne) {
  Start(Halden, Wren);
  PlayerEntity& hero = Hero();
  const std::shared_ptr<PlayerRoleData> before = hero.data;
  hero.Init(Morrow, PlayerEntity::ControlType::PlayerControl, NewRecord(Morrow), info.get(), nullptr);
  hero.ManualLateInit(nullptr);  // as the run controller does once the level stands
  ASSERT_EQ(hero.GetCharacterId(), Morrow);
  Step(1);
  const size_t effects = hero.Effects().GetAllEffects().size();
  const int hpMax = hero.HpMax();

  const PowerUpData* hp = DataManager::Instance().GetHpPowerUp();
  ASSERT_TRUE(hp);
  before->AddPowerUp(hp, 3, PowerUpSource::GameInit, 0);
  Step(1);
  EXPECT_EQ(hero.Effects().GetAllEffects().size(), effects);
  EXPECT_EQ(hero.HpMax(), hpMax);
}

// A thrust hits along the rapier's blade: without its tip and both edges it never struck at all, so no room
// of foes could be cleared with it.
TEST_F(HeroPlay, ARapierThrustLands) {
  Start(Vessa, Wren);
  EnemyEntity& dummy = Dummy(1.2f);
  const int full = dummy.Hp();
  for (int i = 0; i < 3 && dummy.Hp() == full; ++i) {
    Press(InputCmd::Attack);
    StepSeconds(0.3f);
  }
  EXPECT_LT(dummy.Hp(), full) << "the thrust missed";
}

// A hero who walks one way while facing another shows it: forward, sideways or backwards by the angle between
// the two, leaning into the diagonals, and with the upper-body forms while guarding. Every hero's body has
// each of these walks.
class WalkingHero : public HeroPlay, public testing::WithParamInterface<std::pair<HeroId, HeroId>> {};

TEST_P(WalkingHero, ShowsWhichWayItGoesAgainstTheWayItFaces) {
  using enum ObjectAnimation;
  struct Case {
    float degrees;  // from the way the hero faces, to its left
    ObjectAnimation main, guarding, lean;
    float weight;
  };
  const Case cases[] = {
      {0, Walk, WalkUp, None, 0},
      {30, Walk, WalkUp, Walk_LF, 2 / 3.f},
      {-30, Walk, WalkUp, Walk_RF, 2 / 3.f},
      {60, Walk_L, WalkUp_L, Walk_RF, 2 / 3.f},
      {90, Walk_L, WalkUp_L, None, 0},
      {-120, Walk_R, WalkUp_R, Walk_LF, 2 / 3.f},
      {-90, Walk_R, WalkUp_R, None, 0},
      {150, Walk_B, WalkUp_B, Walk_RF, 2 / 3.f},
      {-150, Walk_B, WalkUp_B, Walk_LF, 2 / 3.f},
      {180, Walk_B, WalkUp_B, None, 0},
  };
  Start(GetParam().first, GetParam().second);
  PlayerEntity& hero = Hero();
  auto& sprite = dynamic_cast<SkeletonSprite&>(*hero.GetSpriteController());
  const Vec2 up = hero.Up();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.degrees << " degrees");
    const float radians = glm::radians(c.degrees);
    const Vec2 velocity(up.x * std::cos(radians) - up.y * std::sin(radians),
                        up.x * std::sin(radians) + up.y * std::cos(radians));
    for (const RoleState state : {RoleState::Walk, RoleState::Defend}) {
      sprite.PlayAnimation(Idle);
      sprite.PlayAnimation(Walk_FReset);
      hero.UpdateWalkAnimation(state, /*isClear=*/false, /*isUpper=*/true, velocity);
      if (state == RoleState::Walk) {
        EXPECT_EQ(sprite.GetCurrentAnimation(0), c.main) << EnumText(sprite.GetCurrentAnimation(0));
      } else {
        EXPECT_EQ(sprite.GetCurrentAnimation(3), c.guarding) << EnumText(sprite.GetCurrentAnimation(3));
      }
      if (c.lean == None) continue;
      EXPECT_EQ(sprite.GetCurrentAnimation(4), c.lean) << EnumText(sprite.GetCurrentAnimation(4));
      const TrackEntry* lean = Deref(sprite.skeleton.Get()).State().GetCurrent(4);
      ASSERT_NE(lean, nullptr);
      EXPECT_NEAR(lean->alpha, c.weight, 1e-3f);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(HeroPlay, WalkingHero,
                         testing::Values(std::pair{Halden, Wren}, std::pair{Vessa, Morrow},
                                         std::pair{Wren, Halden}, std::pair{Morrow, Vessa}));

// The roll key rolls the hero, who cannot be hurt while the roll lasts and can be again once it is over.
TEST_F(HeroPlay, ARollGivesItsInvincibility) {
  Start(Halden, Wren);
  ASSERT_TRUE(Hero().GetRollSkill());
  EXPECT_FALSE(Hero().isRollingInvincible);
  Press(InputCmd::Roll);
  EXPECT_EQ(Hero().Status(), RoleState::Roll);
  // The skeleton's event opens the invincible window a moment into the roll.
  EXPECT_TRUE(StepUntil([&] { return Hero().isRollingInvincible; }, 1));
  EXPECT_TRUE(StepUntil([&] { return Hero().Status() != RoleState::Roll; }, 3));
  StepSeconds(0.5f);
  EXPECT_FALSE(Hero().isRollingInvincible);
}

// A roll dashes along the stick as far as it is pushed: the whole dash speed for a full push, half of it for
// a half push; a hero whose stick is let go dashes along its facing at the whole speed.
TEST_F(HeroPlay, ARollDashesAsFarAsTheStickIsPushed) {
  Start(Halden, Wren);
  const PlayerEntity::SkillPtr roll = Hero().GetRollSkill();
  ASSERT_TRUE(roll && roll->Data() && roll->Data()->HasAction(SkillActionFlag::SpecialRoll));
  ASSERT_FALSE(roll->Data()->HasParam(SkillParameter::SpecialRollByEvent));
  const float dashSpeed = roll->GetFloat(SkillParameter::DashSpeed);
  ASSERT_GT(dashSpeed, 0);
  for (const float push : {1.f, 0.5f}) {
    Hero().RollProcess(Vec2(0, -push), roll, /*interupt=*/true);
    EXPECT_NEAR(Length(Hero().GetSpeedController().GetWillingVelocity()), dashSpeed * push, 1e-3f) << push;
    ASSERT_TRUE(StepUntil([&] { return Hero().Status() != RoleState::Roll; }, 3));
    StepSeconds(0.5f);
  }
  Hero().controllMoveDirection = Vec2(0);
  Hero().usingSkillState = roll;
  Hero().Roll(/*interupt=*/true);
  EXPECT_NEAR(Length(Hero().GetSpeedController().GetWillingVelocity()), dashSpeed, 1e-3f)
      << "along the facing";
}

// A roll whose dash is over while its animation still plays, grazed as the animation ends, hands the hero
// back: the last frame of the roll does not stay up and hold them as if still rolling.
TEST_F(HeroPlay, AHeroGrazedAsTheRollEndsIsFreeAgain) {
  Start(Wren, Halden);
  Press(InputCmd::Roll);
  ASSERT_EQ(Hero().Status(), RoleState::Roll);
  ASSERT_TRUE(StepUntil([&] { return Hero().Status() != RoleState::Roll; }, 2));
  ASSERT_EQ(Hero().CurrentAnimation(), ObjectAnimation::Skill) << "the roll's animation ended with its dash";
  // Blow upon blow, as a boss lands them on a hero who does not get away.
  EXPECT_TRUE(StepUntil(
      [&] {
        Hero().AddEffect(EffectId::PlayerHurtFlash);
        return Hero().CurrentAnimation() != ObjectAnimation::Skill;
      },
      2))
      << "the roll's last frame stayed up";
  StepSeconds(0.5f);
  Press(InputCmd::Attack);
  // A bow draws while the key is held.
  EXPECT_TRUE(Hero().Status() == RoleState::Attack || Hero().Status() == RoleState::AttackCharge)
      << EnumText(Hero().Status());
}

// The hero casts every skill that a run starts them with, beside a foe that can take it, and the partner
// comes in with their assist when called; none of it logs an error.
class HeroSkills : public HeroPlay {
 protected:
  // Waits for the move to start and then to end. The arena keeps only the clock, so what a blow or an ultra
  // slows is let go at once.
  static void ExpectActsAndSettles(PlayerEntity& hero) {
    const auto settled = [&](bool idle) {
      GameController::Instance()->EndTimeSlowAll();
      return (hero.Status() == RoleState::Idle) == idle;
    };
    EXPECT_TRUE(StepUntil([&] { return settled(false); }, 0.5f));
    EXPECT_TRUE(StepUntil([&] { return settled(true); }, 4));
    StepSeconds(0.3f);
  }

  // A foe ahead of the hero that stays to take every blow, and drops nothing should it fall: the arena has no
  // level to pick up loot in.
  EnemyEntity& MakeFoe() {
    RenderObject* view = ObjectsManager::Instance()->CreateObject(ResType::Monster, "Chapter1/Monster101",
                                                                  Hero().Position() + Vec3{0, kFoeAhead, 0});
    EnemyEntity& foe = Deref(Deref(view).entity.As<EnemyEntity>());
    // As a level makes its foes, on the record that the foe's effects act on; then it neither strikes nor
    // walks.
    foe.InitMonster(DataManager::Instance().monsters.at(101), 1, 1);
    foe.LateInitMonster();
    foe.data->SetAttack(0);
    foe.data->SetMoveSpeed(0);
    foe.data->SetHpMax(kFoeHp);
    foe.data->SetHp(kFoeHp);
    foe.StatusData().noDrop = true;
    Step(2);
    Hero().GetUltraSkill(/*checkChange=*/true);  // What the HUD asks when a level starts.
    return foe;
  }

  void Cast(InputCmd cmd) {
    SCOPED_TRACE(EnumText(cmd));
    PlayerEntity& hero = Hero();
    hero.data->SetMp(hero.data->MpMax());
    info->UltraEnergy = 1;                                   // The ultra spends the pair's charge.
    Press(cmd, cmd == InputCmd::SkillUltra ? 0.3f : 0.05f);  // The ultra goes off once held.
    ExpectActsAndSettles(hero);
  }

  void CastEverything(HeroId main, HeroId back) {
    Start(main, back);
    EnemyEntity& foe = MakeFoe();
    PlayerEntity& hero = Hero();
    // The weapon in hand takes in turn every skill that a weapon of its type can roll; each that strikes
    // by itself reaches the foe ahead.
    DataManager& data = DataManager::Instance();
    EquipData& weapon = Deref(Deref(hero.data->Equipping()->CurrentWeapon()).equipData);
    const auto pool = data.powerUpSkillForCharacter.find({main, weapon.weaponType});
    ASSERT_NE(pool, data.powerUpSkillForCharacter.end());
    EXPECT_GE(pool->second.size(), 3u);
    for (const PowerUpData* skill : pool->second) {
      SCOPED_TRACE(skill->dataId);
      data.SetWeaponSkill(weapon, skill, 1);
      foe.SetPosition(hero.Position2D() + hero.Up() * kFoeAhead);  // Back from where the last blow threw it.
      Step(1);
      const int before = foe.Hp();
      Cast(InputCmd::Skill);
      if (!Deref(skill->Skill()).HasAction(SkillActionFlag::Summon)) EXPECT_LT(foe.Hp(), before);
    }
    for (InputCmd cmd : {InputCmd::SkillUltra, InputCmd::CharacterSpecial, InputCmd::Roll}) Cast(cmd);
    PlayerEntity& partner = *pair->GetBackPlayer();
    Press(InputCmd::Support);
    SCOPED_TRACE("assist");
    ExpectActsAndSettles(partner);
    EXPECT_LT(foe.Hp(), kFoeHp);
  }

  static constexpr int kFoeHp = 100000;
  static constexpr float kFoeAhead = 1.5f;
};

TEST_F(HeroSkills, HaldenCastsHisSkillsAndVessaAssists) { CastEverything(Halden, Vessa); }
TEST_F(HeroSkills, VessaCastsHerSkillsAndWrenAssists) { CastEverything(Vessa, Wren); }
TEST_F(HeroSkills, WrenCastsHerSkillsAndMorrowAssists) { CastEverything(Wren, Morrow); }
TEST_F(HeroSkills, MorrowCastsHisSkillsAndHaldenAssists) { CastEverything(Morrow, Halden); }

// Every upgrade that a run may offer, taken as a run takes it: a weapon skill's on the weapon, an ultra's by
// the hero. The skill in hand then has the upgrade's numbers, and the hero casts it at a foe without an
// error.
class SkillUpgrades : public HeroSkills, public testing::WithParamInterface<int> {};

TEST_P(SkillUpgrades, AnUpgradedSkillHasItsNewNumbersAndIsCastInAFight) {
  const DataManager& data = DataManager::Instance();
  const SkillEnhanceData& upgrade = Deref(data.skillEnhanceMap.at(GetParam()));
  const PowerUpData& offer = Deref(data.FindEnhancePowerUp(upgrade.id));
  const SkillDataNew& skill = Deref(data.GetSkill(upgrade.skillId));
  const auto hero = static_cast<HeroId>(skill.character);
  Start(hero, hero == Halden ? Vessa : Halden);
  EnemyEntity& foe = MakeFoe();
  const bool isUltra = skill.HasFlag(SkillFlag::Ultra);
  if (isUltra) {
    Hero().data->AddPowerUp(&offer, 1, PowerUpSource::Unknown, 0);
  } else {
    EquipData& weapon = Deref(Deref(Hero().data->Equipping()->CurrentWeapon()).equipData);
    data.SetWeaponSkill(weapon, data.FindSkillPowerUp(skill.id), 1, &offer);
  }
  const PlayerEntity::SkillPtr state =
      isUltra ? Hero().GetUltraSkill(/*checkChange=*/true) : Hero().GetNormalSkill();
  ASSERT_TRUE(state && state->RealData());
  ASSERT_EQ(state->RealData()->GetOrigin()->id, skill.id);
  for (const auto& [key, value] : upgrade.parametersDict)
    EXPECT_FLOAT_EQ(state->RealData()->GetFloat(key, state->Level()), value) << EnumText(key);
  // And at the skill's top level: an upgrade without a top value of its own fades into the skill's as it
  // grows.
  const int top = static_cast<int>(skill.parametersMaxDict.GetOr(SkillParameter::MaxLevel));
  ASSERT_GT(top, 1);
  for (const auto& [key, value] : upgrade.parametersDict) {
    const float* highest = upgrade.parametersMaxDict.Find(key);
    ASSERT_TRUE(highest) << EnumText(key);
    EXPECT_FLOAT_EQ(state->RealData()->GetFloat(key, top), *highest) << EnumText(key);
  }
  Hero().FaceDirection(foe.Position2D() - Hero().Position2D(), {.immediate = true});  // The player aims.
  Cast(isUltra ? InputCmd::SkillUltra : InputCmd::Skill);
  if (skill.HasAction(SkillActionFlag::Summon)) {
    EXPECT_EQ(std::ssize(Hero().GetSummons()), state->RealData()->GetInt(SkillParameter::CountCast, 1));
  } else {
    EXPECT_LT(foe.Hp(), kFoeHp);
  }
}

const std::vector<int> kUpgrades = {1111, 1112, 1121, 1211, 1212, 1221, 1311, 1312, 1321, 1411, 1412, 1421};

INSTANTIATE_TEST_SUITE_P(HeroSkills, SkillUpgrades, testing::ValuesIn(kUpgrades));

// The table is read only once the tests run, so the list above is checked against it.
TEST_F(HeroSkills, EveryUpgradeOfTheTableIsCastAbove) {
  std::vector<int> listed;
  for (const SkillEnhanceData* upgrade : DataManager::Instance().skillEnhanceList)
    if (upgrade->disable == 0) listed.push_back(upgrade->id);
  std::ranges::sort(listed);
  EXPECT_EQ(listed, kUpgrades);
}

// Holding the attack key winds up and charges the weapon's heavy step; at its top level the charged
// swing goes off by itself, letting go changes nothing, and the swing lands.
// The heroes whose weapons charge, their partners, and how far off the foe stands.
class HeroCharge : public HeroPlay, public testing::WithParamInterface<std::tuple<HeroId, HeroId, float>> {};

TEST_P(HeroCharge, AChargedAttackIsHeldReleasedAndLands) {
  const auto [hero, partner, reach] = GetParam();
  Start(hero, partner);
  EnemyEntity& dummy = ReadyDummy(reach);
  const int full = dummy.Hp();
  InjectInput::Key(KeyOf(InputCmd::Attack), true);
  EXPECT_TRUE(StepUntil([&] { return Hero().Status() == RoleState::AttackPre; }, 0.1f))
      << EnumText(Hero().Status());
  EXPECT_TRUE(StepUntil([&] { return Hero().Status() == RoleState::AttackCharge; }, 2))
      << EnumText(Hero().Status());
  EXPECT_EQ(dummy.Hp(), full) << "a charge strikes nothing";
  EXPECT_TRUE(StepUntil([&] { return Hero().Status() == RoleState::Attack; }, 2))
      << EnumText(Hero().Status());
  ASSERT_TRUE(Hero().currentUsingCombo);
  EXPECT_EQ(Hero().currentUsingCombo->type, WeaponComboType::Charge);
  InjectInput::Key(KeyOf(InputCmd::Attack), false);
  EXPECT_TRUE(StepUntil([&] { return dummy.Hp() < full; }, 2)) << "the swing missed";
}

INSTANTIATE_TEST_SUITE_P(HeroPlay, HeroCharge,
                         testing::Values(std::tuple{Halden, Wren, 1.2f}, std::tuple{Wren, Halden, 3.0f}));

// Every hero's first blow lands on a foe just in front, close up or at the weapon's usual reach.
class HeroReach : public HeroCharge {};

TEST_P(HeroReach, ATapLandsOnAFoeInFront) {
  const auto [hero, partner, reach] = GetParam();
  Start(hero, partner);
  EnemyEntity& dummy = ReadyDummy(reach);
  const int full = dummy.Hp();
  Press(InputCmd::Attack, Clock::FixedStep());
  EXPECT_TRUE(StepUntil([&] { return dummy.Hp() < full; }, 0.6f)) << "missed";
}

INSTANTIATE_TEST_SUITE_P(HeroPlay, HeroReach,
                         testing::Values(std::tuple{Halden, Wren, 0.8f}, std::tuple{Vessa, Halden, 0.7f},
                                         std::tuple{Vessa, Halden, 1.0f}, std::tuple{Vessa, Halden, 1.4f},
                                         std::tuple{Wren, Halden, 0.8f}, std::tuple{Morrow, Halden, 0.7f},
                                         std::tuple{Morrow, Halden, 1.2f}, std::tuple{Morrow, Halden, 2.0f}));

// A tap is not a charge: the short wind-up of a weapon that could charge leaves the blow as quick as that of
// one that cannot.
TEST_P(HeroCharge, ATapStrikesAtOnce) {
  const auto [hero, partner, reach] = GetParam();
  Start(hero, partner);
  EnemyEntity& dummy = ReadyDummy(reach);
  const int full = dummy.Hp();
  Press(InputCmd::Attack, Clock::FixedStep());
  EXPECT_TRUE(StepUntil([&] { return Hero().Status() == RoleState::Attack; }, 4 * Clock::FixedStep()))
      << EnumText(Hero().Status());
  const float arrowFlight = hero == Wren ? 0.15f : 0;
  EXPECT_TRUE(StepUntil([&] { return dummy.Hp() < full; }, 0.2f + arrowFlight)) << "the blow came late";
}

// A bow shoots an arrow from its quiver at a tap; the arrow lands, and the quiver fills again by itself.
TEST_F(HeroPlay, ABowShotLandsAndTheQuiverRefills) {
  Start(Wren, Halden);
  EnemyEntity& dummy = Dummy(3);
  const int full = dummy.Hp();
  const int quiver = Hero().BulletCapacity();
  ASSERT_GT(quiver, 0);
  ASSERT_TRUE(StepUntil([&] { return Hero().BulletAmount() == quiver; }, 6)) << Hero().BulletAmount();
  Press(InputCmd::Attack);
  EXPECT_TRUE(StepUntil([&] { return dummy.Hp() < full; }, 2)) << "the arrow missed";
  EXPECT_LT(Hero().BulletAmount(), quiver);
  EXPECT_TRUE(StepUntil([&] { return Hero().BulletAmount() == quiver; }, 6)) << Hero().BulletAmount();
}

// The hit effect already pauses a ranged hit; the shot asks for nothing more, so the arrow stops time once.
TEST_F(HeroPlay, AnArrowThatWoundsStopsTimeOnce) {
  Start(Wren, Halden);
  EnemyEntity& dummy = ReadyDummy(3);
  const int full = dummy.Hp();
  int hitPauses = 0;
  const engine::ListenerId listener =
      engine::OnLog().Subscribe([&](engine::LogLevel, std::string_view message) {
        if (message.starts_with("==0322== TimeSlow Hit")) ++hitPauses;
      });
  Press(InputCmd::Attack);
  const bool hit = StepUntil([&] { return dummy.Hp() < full; }, 2);
  engine::OnLog().Unsubscribe(listener);
  ASSERT_TRUE(hit) << "the arrow missed";
  EXPECT_FALSE(dummy.IsDead());
  EXPECT_EQ(hitPauses, 1);
}

// A refusal shows over the hero each time it is made, however quickly the next follows.
TEST_F(HeroPlay, ARefusalShowsEveryTimeItIsMade) {
  Start(Wren, Halden);
  const std::string refusal = "Out of ammunition";
  const auto shown = [&] {
    return std::ranges::count_if(engine::Scenes::FindComponents<FloatText>(), [&](const FloatText* text) {
      return text->label && text->label->Text() == refusal;
    });
  };
  for (int time = 0; time < 3; ++time) {
    Hero().ShowFailMessage(refusal);
    Step();
  }
  EXPECT_EQ(shown(), 3);
}

// A shot of a saved run that keeps to its caster is put back on the hero, and stays on her as she moves.
TEST_F(HeroPlay, ARestoredShotThatKeepsToItsCasterFollowsTheHero) {
  Ref<BulletEntity> shot;
  FollowPosition* follower = nullptr;
  Start(Wren, Halden, [&](PlayerEntity& lead) {
    RenderObject* view = ObjectsManager::Instance()->CreateObject(
        AssetRef<Template>("Bullet/EnemyArrow.prefab"), lead.Position() + Vec3(4, 0, 0));
    auto* bullet = GetEntity<BulletEntity>(view);
    ASSERT_TRUE(bullet && bullet->IsMounted());
    follower = &bullet->mountedSceneObject->AddComponent<FollowPosition>();
    lead.data->bulletsInfo = {{.id = bullet->id}};
    shot = bullet;
  });
  ASSERT_TRUE(shot && follower);
  EXPECT_EQ(follower->follow.Get(), Hero().mountedTransform.Get());
  EXPECT_LT(Distance(shot->Position2D(), Hero().Position2D()), 0.01f);
  Hero().MoveTo(Hero().Position2D() + Vec2(2, 1));
  Step(2);
  EXPECT_LT(Distance(shot->Position2D(), Hero().Position2D()), 0.01f);
}

// The skill key casts the weapon's skill, which strikes what stands before the hero.
TEST_F(HeroPlay, AWeaponSkillIsCastAndStrikes) {
  Start(Halden, Wren);
  EnemyEntity& dummy = Dummy(1.5f);
  const int full = dummy.Hp();
  Hero().SetMp(Hero().MpMax());
  Press(InputCmd::Skill);
  EXPECT_EQ(Hero().Status(), RoleState::Skill);
  EXPECT_TRUE(StepUntil([&] { return dummy.Hp() < full; }, 3)) << "the skill missed";
}

// Holding the ultra key aims it at the locked foe in slowed time; letting go looses it on that foe.
TEST_F(HeroPlay, AnUltraTakesItsTargetWhileHeldAndStrikesIt) {
  Start(Halden, Wren);
  EnemyEntity& dummy = Dummy(2.5f);
  const int full = dummy.Hp();
  info->UltraEnergy = 1;  // an ultra spends the pair's energy
  InjectInput::Key(KeyOf(InputCmd::SkillUltra), true);
  EXPECT_TRUE(StepUntil([&] { return Hero().isSelectingSkillTarget; }, 2)) << EnumText(Hero().Status());
  StepSeconds(0.3f);
  InjectInput::Key(KeyOf(InputCmd::SkillUltra), false);
  EXPECT_TRUE(StepUntil([&] { return !Hero().isSelectingSkillTarget; }, 2));
  EXPECT_TRUE(StepUntil([&] { return dummy.Hp() < full; }, 5)) << "the ultra missed";
}

// Aiming an ultra at a free point: the point first aimed at stays where it is, even beyond the aim's reach,
// until the stick moves it; a moved point is kept within reach.
TEST_F(HeroPlay, AnUltraAimedAtAPointKeepsItWithinReachOnlyOnceMoved) {
  Start(Halden, Wren);
  InputController::Instance()->SetMouseControlDirection(false);  // the stick moves the point
  const PlayerEntity::SkillPtr ultra = Hero().GetUltraSkill(/*checkChange=*/true);
  ASSERT_TRUE(ultra && ultra->Data());
  SkillDataNew atAPoint = *ultra->Data();
  atAPoint.haveMaxDict = false;
  atAPoint.parametersDict[SkillParameter::HintPivot] = static_cast<float>(SkillPivotType::Any);
  atAPoint.parametersDict[SkillParameter::HintFar] = 3;
  atAPoint.parametersDict[SkillParameter::HintShape] = 1;
  const auto aiming = std::make_shared<SkillState>();
  aiming->Init(&atAPoint, 1, AttackActionType::UltraSkill);
  PlayerEntity& hero = Hero();
  hero.usingSkillState = aiming;
  hero.TryBeginSelectSkillTarget(aiming);
  ASSERT_TRUE(hero.isSelectingSkillTarget);
  const Vec2 beyond = hero.Position2D() + Vec2(0, 6);
  hero.currentSkillTargetPos = beyond;
  InjectInput::Key(KeyOf(InputCmd::SkillUltra), true);
  Step(3);
  ASSERT_TRUE(hero.isSelectingSkillTarget);
  EXPECT_EQ(hero.currentSkillTargetPos, beyond) << "left where it was first aimed";
  InjectInput::Key(KeyCode::D, true);
  Step(3);
  InjectInput::Key(KeyCode::D, false);
  EXPECT_NEAR(Distance(hero.currentSkillTargetPos, hero.Position2D()), 3, 1e-3f) << "pulled within reach";
  InjectInput::Key(KeyOf(InputCmd::SkillUltra), false);
  hero.EndAllSkillTimeSlows();
}

// The hero's light is made the first time it is asked for, hung under the hero, and coloured and sized by
// the light setting; asking again refreshes it and makes no second one.
TEST_F(HeroPlay, TheHerosLightIsMadeOnceColouredAndSized) {
  Start(Halden, Vessa);
  PlayerEntity& hero = Hero();
  const LightSetting& setting = GameFunctions::GetLightSetting();
  ASSERT_TRUE(setting.usePlayerLight);
  hero.CheckPlayerLight();
  hero.CheckPlayerLight();
  std::vector<engine::SceneObject*> lights;
  for (engine::Transform* child : hero.mountedTransform->Children()) {
    if (child->Object().name.find("PlayerLight") != std::string::npos) lights.push_back(&child->Object());
  }
  ASSERT_EQ(lights.size(), 1u);
  const auto* sprite = lights[0]->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(sprite);
  EXPECT_TRUE(lights[0]->IsActive());
  EXPECT_EQ(sprite->color, setting.playerLight);
  EXPECT_FLOAT_EQ(lights[0]->GetTransform().LocalScale().x, setting.playerLightSize * hero.Size());
}

// A pet summoned from a place is placed from there, or exactly there when told so; from no place it comes
// to the hero. The arena has no map, so the place found is the one it started from.
TEST_F(HeroPlay, APetIsPlacedFromTheGivenPlace) {
  Start(Halden, Vessa);
  PlayerEntity& hero = Hero();
  const PrefabInfo wisp(Deref(hero.characterData()).GetSkeletonPrefabResType(), "Wisp");
  const Vec3 there = hero.Position() + Vec3(7, 3, 0);
  EnemyEntity& fromThere = Deref(hero.SummonFromPrefab(wisp, nullptr, nullptr, 60, false, there));
  EXPECT_LT(Distance(fromThere.Position2D(), Vec2(there)), 0.01f);
  EnemyEntity& setThere = Deref(hero.SummonFromPrefab(wisp, nullptr, nullptr, 60, true, there));
  EXPECT_LT(Distance(setThere.Position2D(), Vec2(there)), 0.01f);
  EnemyEntity& fromNowhere = Deref(hero.SummonFromPrefab(wisp, nullptr, nullptr, 60));
  EXPECT_LT(Distance(fromNowhere.Position2D(), hero.Position2D()), 0.01f);
}

// The pair changes places: the hero who stood aside comes in, and the other one leaves.
TEST_F(HeroPlay, ASwitchBringsTheOtherHeroIn) {
  Start(Wren, Halden);
  PlayerEntity& first = *heroes[0];
  PlayerEntity& second = *heroes[1];
  pair->ShiftPlayer(/*withSkill=*/false);
  Step(1);
  EXPECT_EQ(pair->CurrentIndex(), 1);
  EXPECT_EQ(first.Status(), RoleState::ShiftOut);
  EXPECT_TRUE(StepUntil([&] { return second.Status() == RoleState::Idle; }, 3)) << EnumText(second.Status());
  // The one who came in is driven by the player's input now, the other one by the system.
  EXPECT_EQ(second.commander, nullptr);
  EXPECT_NE(first.commander, nullptr);
  EXPECT_FALSE(first.IsShowing(ShowPart::Renderer));
}

// A hero who comes in where a battle room has just closed on the lead knows no free place there but the
// lead's: none yet. The places it kept from before it stood aside, far off and outside the room, would
// otherwise be tried first and the room's rescue would pull it in.
TEST_F(HeroPlay, AHeroComingInForgetsThePlacesItKeptWhileAside) {
  Start(Wren, Halden);
  PlayerEntity& lead = *heroes[0];
  PlayerEntity& aside = *heroes[1];
  const Vec2 here = lead.Position2D();
  aside.SetPosition(here + Vec2(12, 0));
  for (int step = 1; step <= 12; ++step) {
    aside.SetPositionToUnstuck(here + Vec2(12.f + static_cast<float>(step), 0));
    aside.TryRecordUnstuckingPos();
  }
  lead.OnRoomTriggered({});
  ASSERT_FALSE(lead.HasUnstuckingPos());
  pair->ShiftPlayer(/*withSkill=*/false);
  Step(1);
  ASSERT_EQ(pair->GetMainPlayer(), &aside);
  EXPECT_FALSE(aside.HasUnstuckingPos());
  EXPECT_LT(Distance(aside.Position2D(), here), 1.5f);
}

// With the special key the shield is raised; a blow that comes within its parry window is turned aside,
// the hero unharmed, and the parry plays out to its end.
TEST_F(HeroPlay, AParryTurnsABlowAsideAndStrikesBack) {
  Start(Halden, Wren);
  constexpr int kBilgeRat = 101;
  EnemyEntity& rat = Dummy(1.2f, kBilgeRat);
  const int full = rat.Hp();
  const int hp = Hero().Hp();
  Press(InputCmd::CharacterSpecial);
  ASSERT_EQ(Hero().Status(), RoleState::Defend);
  int damage = 10;
  const DamageResult result =
      Hero().TakeDamage(damage, {.attacker = rat.mountedSceneObject.Get(), .attackingBattleObject = &rat});
  EXPECT_EQ(result, DamageResult::Parry);
  EXPECT_EQ(Hero().Hp(), hp);
  EXPECT_TRUE(StepUntil([&] { return Hero().Status() == RoleState::Parry; }, 1)) << EnumText(Hero().Status());
  EXPECT_TRUE(StepUntil([&] { return Hero().Status() != RoleState::Parry; }, 3));
  EXPECT_EQ(Hero().Hp(), hp);
  EXPECT_EQ(rat.Hp(), full);  // a parry without an enhancement staggers and does not wound
}

// How many warnings that hold `text` are logged while it lives.
class WarningCount {
 public:
  explicit WarningCount(std::string text) : text(std::move(text)) {
    listener = engine::OnLog().Subscribe([this](engine::LogLevel level, std::string_view message) {
      count += level == engine::LogLevel::Warning && message.find(this->text) != std::string_view::npos;
    });
  }
  ~WarningCount() { engine::OnLog().Unsubscribe(listener); }
  int count = 0;

 private:
  std::string text;
  engine::ListenerId listener{};
};

// Spikes and darts wound the hero with nobody to blame; every such blow still wounds, and each is warned of,
// as its statistic has no enemy to go to.
TEST_F(HeroPlay, ABlowWithNobodyToBlameWoundsAndIsWarnedOf) {
  Start(Halden, Wren);
  WarningCount unknown("Somebody hurt me but who?");
  ObjectsManager& objects = *ObjectsManager::Instance();
  const Vec3 beside = Hero().Position() + Vec3(3, 0, 0);
  RenderObject* spikes =
      objects.CreateUnmanagedObject(PrefabInfo(ResType::PrefabObjects, "Dung/StabFloor"), beside);
  RenderObject* dart = objects.CreateUnmanagedObject(PrefabInfo(ResType::PrefabBullet, "TrapDart"), beside);
  ASSERT_TRUE(spikes && GetEntity<TrapEntity>(&spikes->Object()));
  ASSERT_TRUE(dart && GetEntity<BulletEntity>(&dart->Object()));
  SceneObject& nowhere = engine::SceneObject::Create("Nowhere");
  for (SceneObject* source : {&spikes->Object(), &dart->Object(), &nowhere}) {
    const int hp = Hero().Hp();
    int damage = 3;
    Hero().TakeDamage(damage, {.attacker = source});
    EXPECT_LT(Hero().Hp(), hp) << source->name;
    StepSeconds(1.5f);
  }
  EXPECT_EQ(unknown.count, 3);
}

// A tracing arrow looks for its next target around itself: a monster beside it, far beyond the hero's own
// reach, is found.
TEST_F(HeroPlay, ATracingBulletLooksForItsTargetAroundItself) {
  Start(Halden, Wren);
  EnemyEntity& far = Dummy(14);
  RenderObject* dart = ObjectsManager::Instance()->CreateUnmanagedObject(
      PrefabInfo(ResType::PrefabBullet, "TrapDart"), far.Position() - ToVec3(Hero().Up()));
  BulletEntity& bullet = Deref(GetEntity<BulletEntity>(&Deref(dart).Object()));
  bullet.team = Hero().team;  // the hero's own arrow
  EXPECT_EQ(Hero().OnBulletFindTarget(bullet, 4, false), &far);
  EXPECT_EQ(Hero().CheckLocking({.range = 4, .forBullet = &bullet}), nullptr)
      << "from the hero it is too far";
}

// Arrows that a skill makes ahead wait at the bow until its event lets them go one after another; the skill
// may end before the last has gone, and each still flies and lands.
TEST_F(HeroPlay, ShotsMadeAheadAllGoEvenWhenTheSkillEndsFirst) {
  Start(Wren, Halden);
  EnemyEntity& dummy = Dummy(3);
  PlayerEntity& hero = Hero();
  auto skill = std::make_shared<SkillDataNew>(*Deref(hero.GetSkillFromWeapon(0)).Data());
  skill->useType = SkillUseType::Normal;
  skill->skillActionFlag = SkillActionFlag::Cast;
  skill->prefab.clear();  // the bow's own arrows
  for (const SkillParameter shaping : {SkillParameter::CastShape, SkillParameter::CastPivot,
                                       SkillParameter::RandomBullets, SkillParameter::DurationCast}) {
    skill->parametersDict.erase(shaping);  // three arrows straight ahead, each as hard as the skill's
  }
  skill->parametersDict[SkillParameter::CountCast] = 3;
  const auto state = std::make_shared<SkillState>();
  state->Init(skill.get(), 1, AttackActionType::NormalSkill);
  const auto event = [&](AnimationEvent type, float value) {
    const TimedEvent data{.floatValue = value};
    hero.usingSkill = SkillRef(skill.get());
    hero.usingSkillState = state;
    hero.GotoState(RoleState::Skill);
    hero.OnAnimationEvent(
        {.animation = ObjectAnimation::Skill, .name = "event", .eventData = data, .type = type});
  };
  event(AnimationEvent::CreateBullet, 0.1f);
  StepSeconds(0.3f);
  int hits = 0;
  int hp = dummy.Hp();
  const auto landed = [&] {
    if (dummy.Hp() < hp) ++hits;
    hp = dummy.Hp();
    return hits;
  };
  EXPECT_FALSE(StepUntil([&] { return landed() > 0; }, 0.5f)) << "an arrow made ahead went by itself";
  event(AnimationEvent::BulletGo, 0.6f);
  hero.GotoIdle();  // the skill is over before the second arrow goes
  EXPECT_TRUE(StepUntil([&] { return landed() == 3; }, 3)) << hits;
}

// The log lines that hold `text`, of any level, logged while it lives.
class LinesHolding {
 public:
  explicit LinesHolding(std::string text) : text(std::move(text)) {
    listener = engine::OnLog().Subscribe([this](engine::LogLevel, std::string_view message) {
      if (message.find(this->text) != std::string_view::npos) lines.emplace_back(message);
    });
  }
  ~LinesHolding() { engine::OnLog().Unsubscribe(listener); }
  std::vector<std::string> lines;

 private:
  std::string text;
  engine::ListenerId listener{};
};

// A sprint looks for a foe to land before: with none about it says so and gives up, and with one in reach it
// says it found the way and goes.
TEST_F(HeroPlay, ASprintSaysWhetherItFoundAFoeToLandBefore) {
  Start(Halden, Wren);
  PlayerEntity& hero = Hero();
  auto skill = std::make_shared<SkillDataNew>(*Deref(hero.GetSkillFromWeapon(0)).Data());
  skill->parametersDict[SkillParameter::RangeReachTarget] = 1;
  const auto state = std::make_shared<SkillState>();
  state->Init(skill.get(), 1, AttackActionType::NormalSkill);
  const auto sprint = [&] {
    hero.usingSkill = SkillRef(skill.get());
    hero.usingSkillState = state;
    hero.GotoState(RoleState::Skill);
    hero.OnAnimationEvent({.animation = ObjectAnimation::Skill,
                           .name = "event",
                           .eventData = {},
                           .type = AnimationEvent::Sprint});
  };
  {
    LinesHolding failed("Try sprint failed ");
    sprint();
    EXPECT_EQ(failed.lines, std::vector<std::string>{"Try sprint failed "});
  }
  hero.GotoIdle();
  Step(2);
  Dummy(3);
  hero.lockOn->lockingEnemy = nullptr;
  LinesHolding ok(" Try sprint ok ");
  LinesHolding failed("Try sprint failed ");
  sprint();
  ASSERT_EQ(ok.lines.size(), 1u);
  EXPECT_TRUE(ok.lines[0].ends_with(" Try sprint ok 10")) << ok.lines[0];
  EXPECT_TRUE(failed.lines.empty());
}

// A roll whose dash outlasts its animation loops the animation for the rest, and says for how long.
TEST_F(HeroPlay, ARollLongerThanItsAnimationLoopsAndSaysForHowLong) {
  Start(Halden, Wren);
  PlayerEntity& hero = Hero();
  const PlayerEntity::SkillPtr roll = hero.GetRollSkill();
  ASSERT_TRUE(roll && roll->Data() && roll->Data()->HasAction(SkillActionFlag::SpecialRoll));
  auto longer = std::make_shared<SkillDataNew>(*roll->Data());
  longer->parametersDict[SkillParameter::DurationDash] = 3;
  const auto state = std::make_shared<SkillState>();
  state->Init(longer.get(), 1, AttackActionType::Roll);
  hero.usingSkill = SkillRef(longer.get());
  hero.usingSkillState = state;
  hero.GotoState(RoleState::Skill);
  ASSERT_GE(hero.PlaySkillAnimation(state), 0);
  LinesHolding looping("isRollAnimationLooping ");
  LinesHolding length("animationLoopMaxTime ");
  ObjectSprite& sprite = Deref(hero.GetSpriteController().Get());
  ASSERT_TRUE(sprite.OnTryAnimationLoopByEvent);
  EXPECT_TRUE(sprite.OnTryAnimationLoopByEvent(ObjectAnimation::Skill, false)) << "the roll loops";
  EXPECT_EQ(looping.lines, std::vector<std::string>{"isRollAnimationLooping true"});
  ASSERT_EQ(length.lines.size(), 1u);
  EXPECT_TRUE(length.lines[0].starts_with("animationLoopMaxTime 2.")) << length.lines[0];
}

// A tapped roll whose skeleton ends it by levels gives back its share of the cooldown once: when the roll
// was already found let go while it ran, its end does not give the share again.
TEST_F(HeroPlay, ATappedRollEndedByLevelsGivesBackItsShareOfTheCooldownOnce) {
  Start(Halden, Wren);
  PlayerEntity& hero = Hero();
  const PlayerEntity::SkillPtr roll = hero.GetRollSkill();
  ASSERT_TRUE(roll && roll->Data() && roll->Data()->HasAction(SkillActionFlag::SpecialRoll));
  // A dash longer than the animation, so that a let-go key makes the roll short while it runs.
  auto longer = std::make_shared<SkillDataNew>(*roll->Data());
  longer->parametersDict[SkillParameter::DurationDash] = 3;
  const auto state = std::make_shared<SkillState>();
  state->Init(longer.get(), 1, AttackActionType::Roll);
  state->OverrideCdMax(10);
  state->Use();
  ASSERT_FLOAT_EQ(state->CD(), 10);
  hero.usingSkill = SkillRef(longer.get());
  hero.usingSkillState = state;
  hero.RollProcess(Vec2(0, -1), state, /*interupt=*/true);
  ASSERT_GE(hero.PlaySkillAnimation(state), 0);
  ObjectSprite& sprite = Deref(hero.GetSpriteController().Get());
  const std::string rolling = sprite.GetCurrentAnimationName();
  ASSERT_TRUE(rolling.ends_with("Roll")) << rolling;
  Step(1);
  ASSERT_EQ(hero.Status(), RoleState::Roll);
  EXPECT_NEAR(state->CD(), 7, 1e-4f) << "let go at once: 30 % of the cooldown given back";

  // None of our heroes' skeletons ends a roll by levels; this one does for the length of the case.
  auto& clips = const_cast<engine::SkeletonData&>(
                    Deref(hero.GetViewComponentInChildren<engine::SkeletonAnimation>()).Data())
                    .animations;
  const std::string firstLevel = rolling + "01";
  ASSERT_FALSE(clips.contains(firstLevel));
  clips.emplace(firstLevel, clips.at(rolling)).first->second.name = firstLevel;
  struct Restore {
    std::map<std::string, engine::SkeletonClip, std::less<>>& clips;
    std::string name;
    ~Restore() { clips.erase(name); }
  } restore{clips, firstLevel};
  ASSERT_TRUE(sprite.HaveAnimation("Roll01"));
  hero.OnAnimationComplete(ObjectAnimation::Skill, rolling, 0);
  EXPECT_EQ(sprite.GetCurrentAnimationName(), firstLevel) << "the short roll's end";
  EXPECT_NEAR(state->CD(), 7, 1e-4f) << "the share is given back once";
}

// The developer's next test weapon is taken up in the hand, and in a shared game the other players are told
// of it as of a weapon picked from the floor; alone, nothing is sent.
TEST_F(HeroPlay, TheNextTestWeaponIsEquippedAndToldToTheOtherPlayers) {
  Start(Halden, Wren);
  NetworkingMainGameProcessor& processor = *NetworkingMainGameProcessor::Instance();
  processor.TakeFrame();
  Hero().CheatGetWeaponNextPassive(WeaponType::SwordAndShield);
  EXPECT_TRUE(processor.TakeFrame().EquipItems.empty());

  Hero().multiplayer = std::make_shared<MultiplayerRoleSyncer>(Hero().id);
  Hero().CheatGetWeaponNextPassive(WeaponType::SwordAndShield);
  const auto weapon = Hero().GetWeapon(0);
  ASSERT_TRUE(weapon);
  const MessageMainGame::Frame frame = processor.TakeFrame();
  ASSERT_EQ(frame.EquipItems.size(), 1u);
  EXPECT_EQ(frame.EquipItems[0].PlayerId, Hero().id);
  EXPECT_EQ(frame.EquipItems[0].Item.MetaId, weapon->id);
  Hero().multiplayer = nullptr;
}

// A partner called in takes up the lead's step by its number in its own weapon, which warns when the number
// is missing there, as the sword's third swing is in a bow; the partner's own step stays as it was and is
// remembered as the one before.
TEST_F(HeroPlay, APartnerLooksUpTheLeadsStepInItsOwnWeapon) {
  Start(Halden, Wren);
  PlayerEntity& partner = *heroes[1];
  ASSERT_EQ(partner.CurrentWeaponSetting()->type, WeaponType::Bow);
  const PlayerEntity::Combo own = partner.CurrentInitialCombo();
  partner.currentUsingCombo = own;
  WarningCount missing("找不到Combo Num");
  partner.SetWeaponComboSetting({.type = WeaponComboType::Light, .num = 2});
  EXPECT_EQ(missing.count, 0);
  partner.SetWeaponComboSetting({.type = WeaponComboType::Light, .num = 3});
  EXPECT_EQ(missing.count, 1);
  EXPECT_EQ(partner.currentUsingCombo, own);
  EXPECT_EQ(partner.lastComboSetting, own);
}

// The support key calls the hero standing aside in for one blow, which lands, and the pair is as before.
TEST_F(HeroPlay, AnAssistStrikesAndStepsAsideAgain) {
  Start(Halden, Wren);
  EnemyEntity& dummy = Dummy(2);
  const int full = dummy.Hp();
  for (PlayerEntity* one : heroes) one->SetMp(one->MpMax());
  PlayerEntity& main = Hero();
  Press(InputCmd::Support);
  EXPECT_TRUE(StepUntil([&] { return dummy.Hp() < full; }, 3)) << "the assist missed";
  EXPECT_TRUE(
      StepUntil([&] { return pair->GetMainPlayer() == &main && main.Status() == RoleState::Idle; }, 4))
      << EnumText(main.Status());
}

// A player who keeps striking while the partner acts gets the blow pressed as the partner leaves: the hero
// comes back in, strikes, and is free again.
class BlowAsThePartnerLeaves : public HeroPlay,
                               public testing::WithParamInterface<std::pair<HeroId, HeroId>> {};

TEST_P(BlowAsThePartnerLeaves, IsStruckAndTheHeroIsFreeAgain) {
  Start(GetParam().first, GetParam().second);
  PlayerEntity& main = Hero();
  for (PlayerEntity* one : heroes) one->SetMp(one->MpMax());
  // A partner without a weapon skill lends a blow of its combo, and the hero steps aside for it.
  Deref(Deref(heroes[1]->data->Equipping()->CurrentWeapon()).equipData).skillPowerUp = nullptr;
  Press(InputCmd::Support);
  ASSERT_TRUE(StepUntil([&] { return main.Status() == RoleState::ShiftOutAttack; }, 0.5f))
      << EnumText(main.Status());
  // Pressed while the hero is out, the blow waits in the buffer, and the partner's leaving brings the hero
  // back at once, as the partner's last blow ends.
  InjectInput::Key(KeyOf(InputCmd::Attack), true);
  Step(1);
  ASSERT_EQ(main.Status(), RoleState::ShiftOutAttack);
  pair->BackAttackEndByBack();
  EXPECT_EQ(main.Status(), RoleState::Attack);
  InjectInput::Key(KeyOf(InputCmd::Attack), false);
  EXPECT_TRUE(StepUntil([&] { return main.Status() == RoleState::Idle; }, 3))
      << EnumText(main.Status()) << " playing " << EnumText(main.CurrentAnimation());
  EXPECT_EQ(pair->Status, PlayerShiftState::Main);
}

INSTANTIATE_TEST_SUITE_P(HeroPlay, BlowAsThePartnerLeaves,
                         testing::Values(std::pair{Vessa, Morrow}, std::pair{Morrow, Vessa}));

// The partner called in again and again through one fight, as a player would press the key: each call that
// the pair can pay brings the partner in to act, and each assist ends with the partner gone again and the
// hero in play, ready for the next.
class PartnerCalls : public HeroSkills,
                     public testing::WithParamInterface<std::tuple<std::pair<HeroId, HeroId>, bool>> {};

TEST_P(PartnerCalls, ThePartnerActsAndLeavesEveryTime) {
  const auto [heroIds, withWeaponSkill] = GetParam();
  Start(heroIds.first, heroIds.second);
  EnemyEntity& foe = MakeFoe();
  PlayerEntity& main = Hero();
  PlayerEntity& partner = *pair->GetBackPlayer();
  // A weapon without a skill lends the partner's combo instead.
  if (!withWeaponSkill)
    Deref(Deref(partner.data->Equipping()->CurrentWeapon()).equipData).skillPowerUp = nullptr;
  ASSERT_EQ(partner.GetWeaponSkillStateAsBackup() != nullptr, withWeaponSkill);
  for (int call = 0; call < 20; ++call) {
    SCOPED_TRACE(call);
    main.data->SetMp(Deref(pair->GetBackSkillState()).MP());
    foe.SetPosition(main.Position2D() + main.Up() * kFoeAhead);
    ASSERT_TRUE(StepUntil([&] { return !Deref(pair->GetBackSkillState()).IsInCD(); }, 20));
    const int before = foe.Hp();
    Press(InputCmd::Support, Clock::FixedStep());
    ASSERT_TRUE(StepUntil([&] { return partner.SubStatus == PlayerSubState::UsingBackupSkill; }, 0.3f));
    EXPECT_TRUE(partner.IsActive());
    StepSeconds(0.2f);
    // The foe strikes back at whoever stands in front of it.
    int damage = 5;
    if (call % 2) {
      partner.TakeDamage(damage, {.attacker = foe.mountedSceneObject.Get(), .attackingBattleObject = &foe});
    }
    int frame = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
          // The player goes on striking while the partner acts.
          InjectInput::Key(KeyOf(InputCmd::Attack), ++frame % 6 < 3);
          GameController::Instance()->EndTimeSlowAll();
          return partner.SubStatus == PlayerSubState::None && !partner.IsActive();
        },
        6))
        << EnumText(partner.SubStatus) << " " << EnumText(partner.Status());
    InjectInput::Key(KeyOf(InputCmd::Attack), false);
    EXPECT_EQ(pair->Status, PlayerShiftState::Main);
    EXPECT_TRUE(StepUntil([&] { return main.Status() == RoleState::Idle; }, 3)) << EnumText(main.Status());
    EXPECT_TRUE(main.IsShowing(ShowPart::Renderer));
    EXPECT_FALSE(partner.IsShowing(ShowPart::Renderer));
    if (call == 0) EXPECT_LE(foe.Hp(), before);
  }
  EXPECT_LT(foe.Hp(), kFoeHp);
}

INSTANTIATE_TEST_SUITE_P(HeroSkills, PartnerCalls,
                         testing::Combine(testing::Values(std::pair{Vessa, Morrow}, std::pair{Morrow, Vessa}),
                                          testing::Bool()));

// Twenty switches in one fight, from either hero: each time the one who stood aside comes in, leads and is
// what the level and the HUD answer for the player, whether the switch key or the code asked; the attack
// key strikes with them; the support key calls
// in the one who just left; and the one who left is driven by the system, hidden.
class PairSwitches : public HeroSkills, public testing::WithParamInterface<std::pair<HeroId, HeroId>> {};

TEST_P(PairSwitches, EachSwitchHandsTheLeadToTheOtherHero) {
  const auto [first, second] = GetParam();
  Start(first, second);
  GameController::Instance()->playerShifters = {pair};
  EnemyEntity& foe = MakeFoe();
  for (int shift = 0; shift < 20; ++shift) {
    SCOPED_TRACE(shift);
    PlayerEntity& leaving = Hero();
    PlayerEntity& coming = Deref(pair->GetBackPlayer());
    ASSERT_TRUE(StepUntil([&] { return !pair->GetSkillState()->IsInCD(); }, 30));
    pair->ShiftPlayer(/*withSkill=*/false);
    ASSERT_EQ(&Hero(), &coming);
    EXPECT_EQ(pair->GetBackPlayer(), &leaving);
    EXPECT_EQ(GameController::MyPlayer(), &coming);
    EXPECT_EQ(pair->CurrentIndex(), (shift + 1) % 2);
    EXPECT_FALSE(coming.IsBackup);
    EXPECT_TRUE(leaving.IsBackup);
    ASSERT_TRUE(StepUntil([&] { return coming.Status() == RoleState::Idle; }, 3))
        << EnumText(coming.Status());
    EXPECT_EQ(coming.commander, nullptr);
    EXPECT_NE(leaving.commander, nullptr);
    EXPECT_TRUE(StepUntil([&] { return !leaving.IsShowing(ShowPart::Renderer); }, 2))
        << "the one who left stayed";

    foe.SetPosition(coming.Position2D() + coming.Direction() * kFoeAhead);
    bool struck = false;
    Press(InputCmd::Attack, Clock::FixedStep());
    EXPECT_TRUE(StepUntil(
        [&] {
          GameController::Instance()->EndTimeSlowAll();
          struck |= coming.Status() == RoleState::Attack;
          return struck && coming.Status() == RoleState::Idle;
        },
        3))
        << "the attack key did not act for the hero who came in: " << EnumText(coming.Status());
    if (shift % 4 != 3) continue;
    ASSERT_TRUE(StepUntil([&] { return coming.Status() == RoleState::Idle; }, 3));
    coming.data->SetMp(Deref(pair->GetBackSkillState()).MP());
    ASSERT_TRUE(StepUntil([&] { return !Deref(pair->GetBackSkillState()).IsInCD(); }, 20));
    Press(InputCmd::Support, Clock::FixedStep());
    EXPECT_TRUE(StepUntil([&] { return leaving.SubStatus == PlayerSubState::UsingBackupSkill; }, 0.3f))
        << "the hero who left could not be called in";
    EXPECT_TRUE(StepUntil(
        [&] {
          GameController::Instance()->EndTimeSlowAll();
          return leaving.SubStatus == PlayerSubState::None && !leaving.IsActive() &&
                 coming.Status() == RoleState::Idle;
        },
        6))
        << EnumText(leaving.SubStatus) << " " << EnumText(coming.Status());
  }
  EXPECT_EQ(pair->CurrentIndex(), 0);
  EXPECT_EQ(&Hero(), heroes[0]);
  EXPECT_LT(foe.Hp(), kFoeHp);
}

INSTANTIATE_TEST_SUITE_P(HeroSkills, PairSwitches,
                         testing::Values(std::pair{Vessa, Morrow}, std::pair{Morrow, Halden}));

}  // namespace
}  // namespace game
