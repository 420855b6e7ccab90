// A run starts with what the talents the player has learnt bring: every talent at its top level.
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/records/inventory.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/session_player_info.h"
#include "game/flow/game.h"
#include "game/flow/game_session.h"
#include "game/storage/user_data_manager.h"
#include "support/engine_test.h"

namespace game {
namespace {

using TalentsAtStart = engine::EngineTest;

// Each talent in the data is marked learnt and switched on in the user data before InitSession
// runs, as the run's player is built there. Gold and mana are then compared with values read from
// the run's own talent statuses, so a change of the talent data needs no change here.
TEST_F(TalentsAtStart, EveryTalentLearntIsCarriedIntoTheRunAndTheStartingOnesGiveTheirGoldAndMana) {
  const DataManager& data = DataManager::Instance();
  const EffectDataNew* nestEgg = nullptr;
  const EffectDataNew* steadyBreath = nullptr;
  for (const MetaTalentData* talent : data.metaTalentList) {
    TalentStatus& learnt = UserDataManager::UserData().GetOrAddTalentStatus(talent->id);
    learnt.level = talent->level;
    learnt.on = true;
    const EffectDataNew* effect = talent->Effect();
    // Both effects are kept by address, so that their statuses can be found again once the session
    // has been set up.
    if (effect->subType == EffectSubType::MetaStartGold) nestEgg = effect;
    if (effect->subType == EffectSubType::MetaStartMp) steadyBreath = effect;
  }
  ASSERT_TRUE(nestEgg && steadyBreath);

  GameSession& session = Game::Session();
  session.Reset();
  session.InitSession(1, 1, SpecialLevelType::None, 0, GameMode::Classic);
  const SessionPlayerInfo& player = Deref(session.playerInfos.at(0));
  // The equal count and the search below work together: the search finds a missing talent or a
  // wrong level, the count an entry too many.
  EXPECT_EQ(player.talentStatuses.size(), data.metaTalentList.size());
  for (const MetaTalentData* talent : data.metaTalentList) {
    const int top = talent->level;
    const bool carried = std::ranges::any_of(player.talentStatuses, [&](const auto& status) {
      return status && status->data == talent && status->level == top;
    });
    EXPECT_TRUE(carried) << talent->Effect()->name;
  }

  // Looks a talent's status up by the address of its effect and reads the value through the
  // status, which takes its level into account.
  const auto valueAtTop = [&](const EffectDataNew& effect, EffectParameter key) {
    const auto status = std::ranges::find_if(player.talentStatuses, [&](const auto& one) {
      return one && one->data && one->data->Effect() == &effect;
    });
    return Deref(*status).GetFloat(key);
  };
  // Without this check a talent worth nothing would pass, as 0 equals 0 in the next line.
  EXPECT_GT(player.backpack->Gold(), 0);
  EXPECT_EQ(player.backpack->Gold(), RoundToInt(valueAtTop(*nestEgg, EffectParameter::EffectValue)));
  for (const auto& character : player.characterInfos) {
    PlayerRoleData& role = Deref(Deref(character).data);
    EXPECT_GT(role.Mp(), 0);
    // Mana is cut down where gold is rounded: a maximum of 50 at a ratio of 0.25 gives 12.5, and
    // so 12.
    EXPECT_EQ(role.Mp(),
              TruncateToInt(role.MpMax() * valueAtTop(*steadyBreath, EffectParameter::EffectRatio)));
  }
}

// Of two talents of one kind, the later answers for the kind until it goes, then the one before it.
TEST_F(TalentsAtStart, TheLatestTalentOfAKindAnswersForItUntilItGoes) {
  const auto& talents = DataManager::Instance().metaTalentList;
  const auto meta = std::ranges::find_if(talents, [](const MetaTalentData* talent) {
    return talent->Effect() && talent->Effect()->type == EffectTypeNew::Meta;
  });
  ASSERT_NE(meta, talents.end());
  const EffectSubType kind = (*meta)->Effect()->subType;
  SessionPlayerInfo player;
  // The same talent data goes in twice and must stay two entries, so removal goes by the entry and
  // not by its data.
  const auto first = player.AddPowerUp(*meta, 1, PowerUpSource::Unknown, 0);
  const auto second = player.AddPowerUp(*meta, 2, PowerUpSource::Unknown, 0);
  EXPECT_EQ(player.GetOneTalentByMetaType(kind), second.get());
  EXPECT_EQ(player.GetAllTalentsByMetaType(kind).size(), 2u);
  // The later entry has to go first: were the earlier one removed, the later would answer either
  // way and the fallback would go untested.
  player.RemoveMetaPowerUp(second);
  EXPECT_EQ(player.GetOneTalentByMetaType(kind), first.get());
  player.RemoveMetaPowerUp(first);
  EXPECT_FALSE(player.HasTalentByMetaType(kind));
  EXPECT_TRUE(player.GetAllTalentsByMetaType(kind).empty());
}

}  // namespace
}  // namespace game
