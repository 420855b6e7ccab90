#include <gtest/gtest.h>

#include "game/ai/commander/ai_commander.h"
#include "game/coop/network_commander.h"
#include "game/coop/networking_main_game_processor.h"
#include "game/flow/game.h"
#include "game/foundation/coop/multiplayer_role_syncer.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/manager/objects_manager.h"
#include "support/engine_test.h"

namespace game {
namespace {

using ActionType = MessageMainGame::RoleActionType;
using State = AiCommander::NetControlState;

constexpr int kSharedId = 500;  // the enemy's object id on every peer

// Two peers in one process: the master's AI stands for the enemy on one peer, and the enemy registered here
// is the same enemy on the other. Frames pass between them by hand.
class SharedEnemy : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Game::IsMultiplayer = true;
    ObjectsManager::TryCreateInstance();
    follower.aiCommander = std::make_shared<AiCommander>();
    follower.aiCommander->InitStatuses();
    follower.aiCommander->multiplayer = std::make_shared<MultiplayerRoleSyncer>(kSharedId);
    ObjectsManager::Instance()->RegisterSpecialObject(follower, /*addToSet=*/false, kSharedId);
    leader.multiplayer = std::make_shared<MultiplayerRoleSyncer>(kSharedId);
    leader.InitStatuses();
    processor.TakeFrame();
  }

  void TearDown() override {
    Game::IsMultiplayer = Game::IsServer = false;
    EngineTest::TearDown();
  }

  // What the leader's peer sends is applied on the follower's.
  void SendToFollower() { processor.ProcessFrame(processor.TakeFrame()); }

  // And the answers go back.
  void SendToLeader() {
    for (const MessageMainGame::RoleAction& action : processor.TakeFrame().RoleActions)
      leader.DoRoleAction(action);
  }

  AiCommander& Follower() { return *follower.aiCommander; }

  NetworkingMainGameProcessor& processor = *NetworkingMainGameProcessor::Instance();
  EnemyEntity follower;
  AiCommander leader;
};

TEST_F(SharedEnemy, TheMastersStateChangeDrivesTheOtherPeersEnemy) {
  Game::IsServer = true;
  leader.SetActiveInView(true);
  EXPECT_EQ(leader.ControlState(), State::TryToBeMaster);
  SendToFollower();
  EXPECT_EQ(Follower().ControlState(), State::Slave);
  SendToLeader();
  ASSERT_EQ(leader.ControlState(), State::Master);

  leader.GotoAiState(AIState::Wait, 1.5f);
  const MessageMainGame::Frame frame = processor.TakeFrame();
  ASSERT_EQ(frame.RoleActions.size(), 1u);
  EXPECT_EQ(frame.RoleActions[0].Type, ActionType::GoState);
  EXPECT_EQ(frame.RoleActions[0].ContextValue2, 1500);
  processor.ProcessFrame(frame);
  EXPECT_EQ(Follower().GetStatus(), AIState::Wait);
  EXPECT_FLOAT_EQ(Follower().GetStatusData()->aiStateTime, 1.5f);
  EXPECT_TRUE(processor.TakeFrame().RoleActions.empty());  // a slave sends no states of its own

  // A number that names no state of the graph is not taken for one.
  processor.ProcessRoleAction({.Id = kSharedId, .Type = ActionType::GoState, .ContextValue1 = 9999});
  EXPECT_EQ(Follower().GetStatus(), AIState::Wait);
}

TEST_F(SharedEnemy, AnActionForAnUnknownRoleIsLoggedAndDropped) {
  ExpectError("can't find object");
  processor.ProcessRoleAction({.Id = kSharedId + 1, .Type = ActionType::GoState, .ContextValue1 = 1});
  EXPECT_EQ(Follower().GetStatus(), AIState::Idle);
}

// When both ask at once, the host keeps trying and the client yields.
TEST_F(SharedEnemy, WhenBothPeersAskForControlTheHostWins) {
  AiCommander client;
  client.InitStatuses();
  client.multiplayer = std::make_shared<MultiplayerRoleSyncer>(kSharedId);
  leader.SetActiveInView(true);
  client.SetActiveInView(true);
  processor.TakeFrame();
  Game::IsServer = true;
  leader.DoRoleAction({.Type = ActionType::TakeControl});
  EXPECT_EQ(leader.ControlState(), State::TryToBeMaster);
  Game::IsServer = false;
  client.DoRoleAction({.Type = ActionType::TakeControl});
  EXPECT_EQ(client.ControlState(), State::Slave);
  const MessageMainGame::Frame answer = processor.TakeFrame();
  ASSERT_EQ(answer.RoleActions.size(), 1u);
  EXPECT_EQ(answer.RoleActions[0].Type, ActionType::AllowControl);
  leader.DoRoleAction(answer.RoleActions[0]);
  EXPECT_EQ(leader.ControlState(), State::Master);

  // Out of view the master gives control up, and the slave, which still sees the enemy, takes it.
  leader.SetActiveInView(false);
  EXPECT_EQ(leader.ControlState(), State::Free);
  client.DoRoleAction(processor.TakeFrame().RoleActions.at(0));
  EXPECT_EQ(client.ControlState(), State::TryToBeMaster);
}

// A target that names no role moves only the point aimed at.
TEST_F(SharedEnemy, AwarenessAndTargets) {
  follower.aiCommander->DoRoleAction({.Type = ActionType::Aware, .ContextValue1 = 1});
  EXPECT_TRUE(Follower().awared);
  leader.DoRoleAction({.Type = ActionType::Target, .Target = -1, .X = 4, .Y = 2});
  EXPECT_EQ(leader.GetStatusData()->TargetPos, Vec3(4, 2, 0));
  EXPECT_EQ(leader.Target(), nullptr);
}

// Another player's hero hands what only a hero can do to its handlers.
TEST(NetworkCommander, PassesARemoteHerosActionsToItsHandlers) {
  NetworkCommander remote;
  std::vector<std::string> heard;
  remote.Roll = [&](bool interrupt, Vec2 direction) {
    heard.push_back(fmt::format("roll {} {} {}", interrupt, direction.x, direction.y));
  };
  remote.SwitchWeapon = [&](int slot) { heard.push_back(fmt::format("switch {}", slot)); };
  remote.TriggerPassive = [&](int effect, int target) {
    heard.push_back(fmt::format("passive {} {}", effect, target));
  };
  remote.DoRoleAction({.Type = ActionType::Roll, .X = 0, .Y = 1, .ContextValue1 = 1});
  remote.DoRoleAction({.Type = ActionType::SwitchWeapon, .ContextValue1 = 2});
  remote.DoRoleAction({.Type = ActionType::TriggerPassive, .Target = 7, .ContextValue1 = 301});
  remote.DoRoleAction({.Type = ActionType::DropHp, .ContextValue1 = 5});  // nobody listens: nothing happens
  remote.DoRoleAction({.Type = ActionType::PlayAnimation, .ContextValue1 = 123456});
  EXPECT_EQ(heard, (std::vector<std::string>{"roll true 0 1", "switch 2", "passive 301 7"}));
  EXPECT_FALSE(remote.Update());  // without a role there is nothing to move
}

}  // namespace
}  // namespace game
