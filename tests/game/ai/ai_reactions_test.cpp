/*
 * Runs a bare AiCommander, with no level or body, and checks how it answers a parry, when it
 * counts as defending and how it lays out its shots. Start hands it its state settings and a role
 * status read from the fixture, then empties the shared network frame. What a test later reads
 * from that frame was therefore asked for by the test itself.
 */
#include <gtest/gtest.h>

#include "game/ai/commander/ai_commander.h"
#include "game/combat/attack_setting.h"
#include "game/coop/networking_main_game_processor.h"
#include "game/foundation/coop/multiplayer_role_syncer.h"

namespace game {
namespace {

using enum AIState;

AiSettingPtr Setting(AIState state) {
  auto setting = std::make_shared<AiSetting>();
  setting->state = state;
  return setting;
}

// An AI without a role: what it answers, and the animations that it asks its peers to play.
class AiReactions : public testing::Test {
 protected:
  class Brain : public AiCommander {
   public:
    using AiCommander::PlanShot;
    using AiCommander::ProcessCurrentAI;

    // Going to a state only selects it, so one pass of processing follows to let the state do its
    // first work. The steering that comes out is dropped, as there is no body to move.
    void Enter(AIState state) {
      GotoAiState(state);
      Steering steering;
      ProcessCurrentAI(steering);
    }
  };

  // The settings go in before InitStatuses so that it finds them. The callback reads shown at each
  // call, so a test may change it after Start. The last line drops messages left in the processor,
  // which outlives each test.
  void Start(std::vector<AiSettingPtr> settings) {
    ai.aiSettingList = std::move(settings);
    ai.team = Team::Player;
    ai.SetCallbacks({.GetRoleStatus = [this] { return shown; }});
    ai.InitStatuses();
    ai.multiplayer = std::make_shared<MultiplayerRoleSyncer>(1);
    NetworkingMainGameProcessor::Instance()->TakeFrame();
  }

  // Taking the frame also empties it, so each call counts just what was asked since the call
  // before, and calling it twice in a row gives 0 the second time.
  int ParryAnimationsAsked() {
    int count = 0;
    for (const auto& action : NetworkingMainGameProcessor::Instance()->TakeFrame().RoleActions) {
      const bool parry = action.Type == MessageMainGame::RoleActionType::PlayAnimation &&
                         action.ContextValue1 == static_cast<int>(ObjectAnimation::Parry);
      count += parry ? 1 : 0;
    }
    return count;
  }

  Brain ai;
  RoleState shown = RoleState::None;
};

TEST_F(AiReactions, AParryStanceParriesTrulyAndAnimatesOnce) {
  Start({Setting(DefendParry)});
  ai.Enter(DefendParry);
  // Discards whatever entering the stance asked for, so that the next count belongs to the parry
  // alone.
  ParryAnimationsAsked();
  EXPECT_EQ(ai.OnParrySuccessed(nullptr, nullptr), DamageResult::TrueParry);
  EXPECT_EQ(ParryAnimationsAsked(), 1);
  EXPECT_EQ(ai.OnParrySuccessed(nullptr, nullptr), DamageResult::TrueParry);
  EXPECT_EQ(ParryAnimationsAsked(), 0);

  ai.GotoAiState(Idle);  // outside the stance a parry makes it wait a moment
  EXPECT_EQ(ai.OnParrySuccessed(nullptr, nullptr), DamageResult::Parry);
  EXPECT_EQ(ai.GetStatus(), Wait);
  EXPECT_FLOAT_EQ(ai.GetStatusData()->aiStateTime, 0.5f);
}

TEST_F(AiReactions, WhenItDefends) {
  struct Case {
    std::vector<AiSettingPtr> settings;
    RoleState shown;
    bool defends;
  };
  const std::vector<Case> cases{
      {{Setting(WalkDefend)}, RoleState::Walk, true},
      {{Setting(WalkDefend)}, RoleState::Idle, false},
      {{Setting(IdleDefend)}, RoleState::Idle, true},
      {{Setting(IdleDefend)}, RoleState::Walk, false},
      {{}, RoleState::Idle, false},
  };
  for (const Case& each : cases) {
    Brain fresh;
    fresh.aiSettingList = each.settings;
    // The callback holds the case by reference, which works because fresh dies before the loop
    // moves on.
    fresh.SetCallbacks({.GetRoleStatus = [&each] { return each.shown; }});
    fresh.InitStatuses();
    EXPECT_EQ(fresh.IsDefending(), each.defends) << EnumName(each.shown);
  }
  // Here shown is still None: the parry stance defends by the state itself, whatever the role
  // shows.
  Start({Setting(DefendParry)});
  ai.GotoAiState(DefendParry);
  EXPECT_TRUE(ai.IsDefending());
}

TEST_F(AiReactions, AFanSpreadsItsBulletsEvenly) {
  Start({});
  AttackSetting fan;
  fan.shootType = AttackShootType::Fan;
  fan.fanAngle = 60;
  fan.shootCount = 5;
  std::vector<float> turns;
  for (const auto& placement : ai.PlanShot(fan, -1)) turns.push_back(placement.directionAngle);
  // Five bullets leave four gaps: 60 / 4 = 15 degrees each, from -30 to 30 with both edges used.
  EXPECT_EQ(turns, (std::vector<float>{-30, -15, 0, 15, 30}));
  // A single bullet has no gap to divide the angle by and must fly straight ahead.
  fan.shootCount = 1;
  ASSERT_EQ(ai.PlanShot(fan, -1).size(), 1u);
  EXPECT_EQ(ai.PlanShot(fan, -1).front().directionAngle, 0);

  AttackSetting aimed;
  aimed.shootType = AttackShootType::Target;
  aimed.shootCount = 4;
  // Nothing has been targeted, so an aimed shot yields no placements rather than a guess at a
  // direction.
  EXPECT_TRUE(ai.PlanShot(aimed, -1).empty());
  aimed.shootType = AttackShootType::LineAvg;  // needs two shoot points
  EXPECT_TRUE(ai.PlanShot(aimed, -1).empty());
  aimed.shootType = AttackShootType::Surround;
  EXPECT_EQ(ai.PlanShot(aimed, -1).size(), 4u);
}

}  // namespace
}  // namespace game
