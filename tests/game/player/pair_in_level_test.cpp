// The pair in a generated level, with its HUD and with the view waking what it passes over: the partner
// called in acts and leaves again, the spirit that Morrow's summon calls up fights, follows the lead and
// fades in its time, and the HUD's corner and the support key's button follow every call and every switch.
#include "engine/platform/devices.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/ai/commander/ai_commander.h"
#include "game/data/data_manager.h"
#include "game/data/records/inventory.h"
#include "game/data/records/item_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/skill_state.h"
#include "game/effects/summon_unit.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/ui_index.h"
#include "game/level/generation/path/distance_fields.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/level_play.h"
#include "game/player/player_entity.h"
#include "game/player/player_shift_controller.h"
#include "game/player/player_skeleton.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/ui/run/hud/char_statuses.h"
#include "game/ui/run/hud/skill_slot_button.h"
#include "game/ui/run/hud/status_bar.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

enum HeroId { Vessa = 2, Morrow = 4 };
constexpr int kCallTheDrowned = 1401;  // Morrow's summon: a spirit that fights for 20 s at its first level.
constexpr float kSpiritSeconds = 20;

using Pair = std::pair<HeroId, HeroId>;

class PairInLevel : public LevelPlay {
 protected:
  // The pair on the first level, its foes awake around it; Morrow's weapon lends his summon.
  void Enter(Pair heroes) {
    const LevelGeneratorNew* level = Generate(NormalLevels().front(), 1, {heroes.first, heroes.second});
    ASSERT_TRUE(level);
    gen = level;
    ASSERT_TRUE(StepUntil([] { return GameController::Instance()->IsGameReadyForSave; }));
    pair = &Deref(GameController::Instance()->playerShifters.at(0).Get());
    for (PlayerEntity* hero : {pair->GetMainPlayer(), pair->GetBackPlayer()}) {
      if (hero->GetCharacterId() != Morrow) continue;
      DataManager& data = DataManager::Instance();
      EquipData& weapon = Deref(Deref(hero->data->Equipping()->CurrentWeapon()).equipData);
      data.SetWeaponSkill(weapon, data.FindSkillPowerUp(kCallTheDrowned), 1);
      hero->CheckSkillChange();
    }
    GameController::Instance()->UpdateSkillButtons();  // As a change of weapon does.
    // The level's foes stir once the lead has moved.
    Hold(KeyCode::D, 0.2f);
    foes = SpawnCrowd(*gen, 3);
    ASSERT_FALSE(foes.empty());
    Spare();
    for (const Ref<EnemyEntity>& foe : foes) {
      foe->data->SetHpMax(kFoeHp);
      foe->data->SetHp(kFoeHp);
    }
  }

  // The crowd is set to spare the lead, which a switch undoes; neither hero is to fall in these fights.
  void Spare() const {
    for (PlayerEntity* hero : {pair->GetMainPlayer(), pair->GetBackPlayer()}) Spare(*hero);
  }
  static void Spare(PlayerEntity& hero) {
    hero.AddDynamicFlag(ObjectDynamicFlag::Invincible);
    hero.data->SetHp(hero.HpMax());
  }

  PlayerEntity& Lead() const { return Deref(pair->GetMainPlayer()); }
  PlayerEntity& Partner() const { return Deref(pair->GetBackPlayer()); }

  static void Hold(KeyCode key, float seconds) {
    InjectInput::Key(key, true);
    StepSeconds(seconds);
    InjectInput::Key(key, false);
  }

  static bool IsDrawn(const PlayerEntity& hero) {
    const Ref<ObjectSprite> body = hero.GetSpriteController();
    return body && body->Object().IsActive();
  }

  // Standing aside: resting, in no assist, nothing of its body drawn.
  static bool IsOut(const PlayerEntity& hero) {
    return hero.SubStatus == PlayerSubState::None && hero.data->IsRest() && !IsDrawn(hero);
  }

  // Calls the partner in as a player would, with the Might it costs, and again should a foe's blow have held
  // the lead up.
  void Call() {
    const std::shared_ptr<SkillState> assist = pair->GetBackSkillState();
    ASSERT_TRUE(assist);
    ASSERT_TRUE(StepUntil([&] { return !assist->IsInCD() && IsOut(Partner()); }, 30));
    Lead().data->SetMp(assist->MP());
    int frame = 0;
    const bool came = StepUntil(
        [&] {
          InjectInput::Key(KeyCode::Q, frame++ % 30 < 1);
          return !IsOut(Partner());
        },
        3);
    InjectInput::Key(KeyCode::Q, false);
    ASSERT_TRUE(came) << "the partner stayed out";
  }

  // Switches as a bound control would, again should a foe's blow have held the lead up. True once the
  // partner leads.
  bool Switch() const {
    PlayerEntity& coming = Partner();
    int frame = 0;
    return StepUntil(
        [&] {
          if (++frame % 12 == 1) pair->ShiftPlayer(/*withSkill=*/false);
          return &Lead() == &coming;
        },
        3);
  }

  // The HUD's corner shows the lead large and the partner small; the support key's button shows the call.
  void ExpectHudShowsThePair() const {
    const UIIndex& hud = Deref(UIIndex::Instance());
    const CharStatuses& corner = Deref(hud.charStatuses.Get());
    EXPECT_EQ(corner.mainStatus->face->sprite.Get(),
              GameFunctions::GetCharacterFaceSprite(Lead().realCharacterId));
    EXPECT_EQ(corner.backStatus->face->sprite.Get(),
              GameFunctions::GetCharacterFaceSprite(Partner().realCharacterId));
    EXPECT_EQ(SupportButton().icon->sprite.Get(), Deref(pair->GetBackSkillState()).GetActiveIcon());
  }

  static const SkillSlotButton& SupportButton() {
    return Deref(Deref(UIIndex::Instance()).skillButtonDict.at(InputCmd::Support).Get());
  }

  // The summon bars shown beside the lead's portrait.
  static int SummonBars() {
    const CharStatusUI& lead = Deref(Deref(Deref(UIIndex::Instance()).charStatuses.Get()).mainStatus.Get());
    const SceneObject& pattern = lead.summonBar->Object();
    int shown = 0;
    for (const Transform* beside : Deref(pattern.GetTransform().Parent()).Children()) {
      const SceneObject& bar = beside->Object();
      shown += &bar != &pattern && bar.IsActive() && bar.GetComponent<StatusBar>();
    }
    return shown;
  }

  bool AnyFoeHurt() const {
    return std::ranges::any_of(foes, [](const Ref<EnemyEntity>& foe) { return foe && foe->Hp() < kFoeHp; });
  }

  static constexpr int kFoeHp = 100000;
  const LevelGeneratorNew* gen = nullptr;
  PlayerShiftController* pair = nullptr;
  std::vector<Ref<EnemyEntity>> foes;
};

// Morrow, called in by a Vessa lead with the Might his summon costs, calls up a spirit beside her and steps
// out of play: out of play he stays, wherever the view goes. The spirit fights her foes, keeps near her once
// they are gone, and fades when its time is up.
TEST_F(PairInLevel, MorrowsSummonFightsFollowsAndFadesWhileHeStaysOut) {
  Enter({Vessa, Morrow});
  PlayerEntity& lead = Lead();
  PlayerEntity& morrow = Partner();
  ASSERT_EQ(morrow.GetCharacterId(), Morrow);
  ASSERT_EQ(Deref(Deref(pair->GetBackSkillState()).Data()).id, kCallTheDrowned);
  ASSERT_TRUE(IsOut(morrow));
  lead.data->SetMp(55);
  const float called = GameController::Instance()->LevelTime;
  const auto since = [&] { return GameController::Instance()->LevelTime - called; };
  InjectInput::Key(KeyCode::Q, true);
  Step(1);
  InjectInput::Key(KeyCode::Q, false);

  // He comes in beside her and casts; she stays the lead, in play.
  ASSERT_TRUE(StepUntil([&] { return morrow.SubStatus == PlayerSubState::UsingBackupSkill; }, 0.3f));
  EXPECT_TRUE(morrow.IsActive());
  EXPECT_EQ(pair->Status, PlayerShiftState::Dual);
  EXPECT_TRUE(SupportButton().cooldownText->Text().size()) << "the support key's button shows no cooldown";
  ASSERT_TRUE(StepUntil([&] { return !lead.GetSummons().empty(); }, 2)) << "no spirit came";
  const std::shared_ptr<SummonUnit> summon = lead.GetSummons().front();
  const Ref<EnemyEntity> spirit = summon->unit;
  ASSERT_TRUE(spirit);
  EXPECT_EQ(spirit->GetMasterPlayer(), &lead);
  EXPECT_EQ(summon->realMaster.Get(), &morrow);
  EXPECT_EQ(morrow.GetSummons().size(), 1u);
  EXPECT_FLOAT_EQ(spirit->GetDurationMax(), kSpiritSeconds);
  EXPECT_TRUE(StepUntil([] { return SummonBars() == 1; }, 0.5f)) << "the HUD shows no bar for the spirit";

  // He leaves once his cast is over and its fade has run, and the view passing over his place later does
  // not bring him back.
  ASSERT_TRUE(StepUntil([&] { return IsOut(morrow); }, 4 - since())) << EnumText(morrow.SubStatus);
  EXPECT_FALSE(morrow.IsActive());
  EXPECT_EQ(pair->Status, PlayerShiftState::Main);
  int framesBack = 0;
  const auto stillOut = [&] {
    framesBack += !IsOut(morrow);
    return framesBack == 0;
  };

  // The spirit fights the foes about her.
  EXPECT_TRUE(StepUntil([&] { return !stillOut() || AnyFoeHurt(); }, 8)) << "the spirit struck nothing";
  for (const Ref<EnemyEntity>& foe : foes)
    if (foe) foe->DestroyThis(/*immediately=*/true);

  // With the fight over it follows her when she goes on.
  const MapData& map = *gen->map;
  const IntVector2 from = map.PositionToPoint(spirit->Position2D());
  const std::deque<Graph2dNode> floor = map.SearchFloor({from});
  const auto far = std::ranges::find_if(floor, [&](const Graph2dNode& node) {
    return Distance(map.PointToCenterPosition(node.point), spirit->Position2D()) > 8;
  });
  ASSERT_NE(far, floor.end());
  lead.SetPosition(map.PointToCenterPosition(far->point));
  EXPECT_TRUE(StepUntil(
      [&] { return !stillOut() || (spirit && Distance(spirit->Position2D(), lead.Position2D()) < 4); }, 8))
      << "the spirit stayed where it was";

  // It lasts its time, and not much longer.
  ASSERT_TRUE(StepUntil([&] { return !stillOut() || since() > kSpiritSeconds - 1; }, kSpiritSeconds));
  EXPECT_TRUE(spirit && !spirit->IsDead() && !spirit->IsTrash()) << "the spirit left before its time";
  EXPECT_TRUE(StepUntil([&] { return !stillOut() || lead.GetSummons().empty(); }, 2.5f))
      << "the spirit outlived its time";
  // Standing aside, he tidies his list only once back in play.
  EXPECT_TRUE(!spirit || spirit->IsDead() || spirit->IsTrash());
  EXPECT_TRUE(StepUntil([] { return SummonBars() == 0; }, 0.5f));
  EXPECT_EQ(framesBack, 0) << "Morrow came back into play";
  EXPECT_EQ(GameController::MyPlayer(), &lead);
  EXPECT_EQ(lead.commander, nullptr);
}

// The spirit looks for foes by ways through what the lead sees: taken out of her view, it finds none of those
// about her, though a way from it leads to one; back beside her it finds them again.
TEST_F(PairInLevel, TheSpiritSeeksItsFoesOnlyByWaysInTheLeadsView) {
  Enter({Vessa, Morrow});
  PlayerEntity& lead = Lead();
  lead.data->SetMp(55);
  InjectInput::Key(KeyCode::Q, true);
  Step(1);
  InjectInput::Key(KeyCode::Q, false);
  ASSERT_TRUE(StepUntil([&] { return !lead.GetSummons().empty(); }, 2)) << "no spirit came";
  const Ref<EnemyEntity> spirit = lead.GetSummons().front()->unit;
  ASSERT_TRUE(spirit && spirit->aiCommander);
  AiCommander& ai = *spirit->aiCommander;

  // A foe two steps from her, among the foes near her.
  const MapData& map = *gen->map;
  const IntVector2 leadCell = map.PositionToPoint(lead.Position2D());
  const std::deque<Graph2dNode> floor = map.SearchFloor({leadCell});
  const auto close = std::ranges::find(floor, 2, &Graph2dNode::depth);
  ASSERT_NE(close, floor.end());
  const Ref<EnemyEntity> foe = foes.front();
  foe->SetPosition(map.PointToCenterPosition(close->point));
  Step(1);
  ASSERT_NE(std::ranges::find(lead.GetNearEnemies(), foe), lead.GetNearEnemies().end());
  const IntVector2 foeCell = map.PositionToPoint(foe->Position2D());

  // A floor cell beyond the cells she sees, from which a way of a few steps leads to the foe.
  LevelGeneratorNew& level = Deref(GameController::Instance()->levelGen.Get());
  const auto aside = std::ranges::find_if(floor, [&](const Graph2dNode& node) {
    const IntVector2 off = node.point - leadCell;
    if (std::max(std::abs(off.x), std::abs(off.y)) < PlayerEntity::GetNearDistance() + 2) return false;
    const ShortestInfo* ways =
        level.CalcDistance(node.point, {.max = 2 * PlayerEntity::GetNearDistance(), .force = true});
    const int steps = ways ? ways->GetShortest(foeCell) : -1;
    return steps >= 1 && steps <= 2 * PlayerEntity::GetNearDistance();
  });
  ASSERT_NE(aside, floor.end()) << "the level has no floor out of her view within reach of the foe";

  spirit->SetPosition(map.PointToCenterPosition(aside->point));
  ai.ReFindTarget();
  EXPECT_EQ(ai.Target(), nullptr) << "the spirit found a foe by a way out of her view";

  spirit->SetPosition(lead.Position2D());
  ai.ReFindTarget();
  EXPECT_NE(ai.Target(), nullptr) << "the spirit beside her found no foe";
}

// Twenty calls in one fight, each hero leading once: each time the partner comes in and acts, then leaves
// and stays out until called again, while the lead goes on striking; the HUD keeps showing the pair as it is
// and the cost of the call.
class PairCallsInLevel : public PairInLevel, public testing::WithParamInterface<Pair> {};

TEST_P(PairCallsInLevel, ThePartnerActsLeavesAndStaysOutEveryTime) {
  Enter(GetParam());
  PlayerEntity& lead = Lead();
  PlayerEntity& partner = Partner();
  int summons = 0;
  for (int call = 0; call < 20; ++call) {
    SCOPED_TRACE(call);
    Spare();
    Call();
    ASSERT_TRUE(StepUntil([&] { return partner.SubStatus == PlayerSubState::UsingBackupSkill; }, 0.3f));
    EXPECT_TRUE(partner.IsActive());
    EXPECT_TRUE(SupportButton().cooldownText->Text().size());
    int frame = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
          InjectInput::Key(KeyCode::J, ++frame % 6 < 3);  // The player goes on striking.
          GameController::Instance()->EndTimeSlowAll();
          return IsOut(partner);
        },
        6))
        << EnumText(partner.SubStatus) << " " << EnumText(partner.Status());
    InjectInput::Key(KeyCode::J, false);
    EXPECT_EQ(pair->Status, PlayerShiftState::Main);
    EXPECT_TRUE(StepUntil([&] { return lead.Status() == RoleState::Idle; }, 3)) << EnumText(lead.Status());
    EXPECT_EQ(GameController::MyPlayer(), &lead);
    ExpectHudShowsThePair();
    summons += !lead.GetSummons().empty();
  }
  // Waiting for each next call, Call() also required the partner to have stayed out.
  if (partner.GetCharacterId() == Morrow) EXPECT_GT(summons, 0);
  EXPECT_TRUE(AnyFoeHurt());
}

INSTANTIATE_TEST_SUITE_P(PairInLevel, PairCallsInLevel,
                         testing::Values(Pair{Vessa, Morrow}, Pair{Morrow, Vessa}));

// Twenty switches in one fight from either hero: each time the other hero leads, the one who left is hidden
// and stays so, and the HUD's corner and the support key's button change with them.
class PairSwitchesInLevel : public PairInLevel, public testing::WithParamInterface<Pair> {};

TEST_P(PairSwitchesInLevel, TheHudAndTheSupportKeyFollowEverySwitch) {
  Enter(GetParam());
  for (int shift = 0; shift < 20; ++shift) {
    SCOPED_TRACE(shift);
    Spare();
    PlayerEntity& leaving = Lead();
    PlayerEntity& coming = Partner();
    ASSERT_TRUE(StepUntil([&] { return !pair->GetSkillState()->IsInCD(); }, 30));
    ASSERT_TRUE(Switch()) << "the switch key did nothing: " << EnumText(leaving.Status()) << " "
                          << EnumText(pair->Status) << " " << coming.Hp() << " " << leaving.IsInRecovery();
    EXPECT_EQ(GameController::MyPlayer(), &coming);
    ASSERT_TRUE(StepUntil([&] { return coming.Status() == RoleState::Idle; }, 3))
        << EnumText(coming.Status());
    EXPECT_EQ(coming.commander, nullptr);
    const auto hidden = [&] { return !IsDrawn(leaving); };
    EXPECT_TRUE(StepUntil(hidden, 2)) << "the one who left stayed";
    StepSeconds(0.5f);
    EXPECT_TRUE(hidden()) << "the one who left came back";
    ExpectHudShowsThePair();
  }
  EXPECT_EQ(pair->CurrentIndex(), 0);
}

INSTANTIATE_TEST_SUITE_P(PairInLevel, PairSwitchesInLevel,
                         testing::Values(Pair{Vessa, Morrow}, Pair{Morrow, Vessa}));

// A hero's body goes back to the pool only when it is destroyed: neither standing aside nor leaving the
// screen stores it away.
TEST_F(PairInLevel, AHerosBodyIsPooledOnlyWhenDestroyed) {
  Enter({Vessa, Morrow});
  for (PlayerEntity* hero : {pair->GetMainPlayer(), pair->GetBackPlayer()}) {
    const RenderEntity& body = Deref(Deref(hero->playerSkeleton.Get()).entity.Get());
    ASSERT_NE(dynamic_cast<const PlayerSkeletonEntity*>(&body), nullptr);
    EXPECT_TRUE(body.PoolObjectOnDestroy());
    EXPECT_FALSE(body.PoolObjectOnDisable());
    EXPECT_FALSE(body.PoolObjectOutOfView());
  }
}

// A hero switched out in a fight, hurt, rests: out of play nothing takes from her health, and after a while
// at rest she wins back what her last hurts left recoverable, a little each second, from where she stood.
TEST_F(PairInLevel, AHeroSwitchedOutHurtLosesNothingAndRestsBackTowardsHerMark) {
  Enter({Vessa, Morrow});
  ASSERT_TRUE(StepUntil([&] { return !pair->GetSkillState()->IsInCD(); }, 30));
  PlayerEntity& leaving = Lead();
  leaving.RemoveDynamicFlag(ObjectDynamicFlag::Invincible);
  leaving.data->SetHp(leaving.HpMax() / 2);  // A hurt she may still win back.
  ASSERT_GT(leaving.data->HpToRecover(), leaving.Hp());
  ASSERT_TRUE(Switch());
  const int atSwitch = leaving.Hp();
  int lowest = atSwitch;
  for (int second = 0; second < 12; ++second) {
    Spare(Lead());
    for (int frame = 0; frame < 60; ++frame) {
      Step(1);
      lowest = std::min(lowest, leaving.Hp());
    }
  }
  EXPECT_NE(&Lead(), &leaving) << "the heroes switched back";
  EXPECT_EQ(lowest, atSwitch) << "she lost health out of play";
  // Five seconds before the rest starts to heal, then five a second.
  EXPECT_GE(leaving.Hp(), atSwitch + 30);
  EXPECT_LE(leaving.Hp(), leaving.data->HpToRecover());
}

// A second weapon that the lead can wield sends the partner away: the lead goes on alone, and the support key
// and its button now lend that weapon's skill.
TEST_F(PairInLevel, ASecondWeaponOfTheLeadsOwnLeavesHerAloneWithItsSkillOnTheSupportKey) {
  Enter({Vessa, Morrow});
  PlayerEntity& lead = Lead();
  const auto rapier = DataManager::Instance().GetSpecificWeapon(WeaponType::Rapier, 0, 0, true);
  ASSERT_TRUE(rapier && rapier->equipData && rapier->equipData->skillPowerUp);
  lead.data->Equipping()->EquipItem(rapier, 1);
  EXPECT_TRUE(pair->IsSingle);
  EXPECT_EQ(pair->GetBackPlayer(), nullptr);
  const std::shared_ptr<SkillState> second = lead.GetSecondSkill();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Data(), rapier->equipData->skillPowerUp->skill.get());
  Step(1);
  EXPECT_EQ(SupportButton().icon->sprite.Get(), second->GetActiveIcon());
  lead.data->SetMp(lead.MpMax());
  InjectInput::Key(KeyCode::Q, true);
  Step(1);
  InjectInput::Key(KeyCode::Q, false);
  EXPECT_TRUE(StepUntil([&] { return second->IsInCD(); }, 0.5f)) << "the support key did not use the skill";
}

}  // namespace
}  // namespace game
