// The awards an account is owed for the levels it has reached: what it has already received counts, amounts
// and all, and nothing is paid twice.

#include "game/data/records/game_property_item.h"
#include "game/data/settings/progression_settings.h"
#include "game/flow/game.h"
#include "game/flow/progression/game_progression_system.h"
#include "game/storage/records/save_data.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/menu_test.h"

namespace game {
namespace {

using AccountProgression = MenuTest;
using Type = GamePropertyType;

TEST_F(AccountProgression, AStartPaysWhatTheLevelsReachedOweLessWhatWasReceivedAndOnlyOnce) {
  SaveData& account = UserDataManager::UserData();
  // Level 4: owed the awards for leaving levels 1 to 3, 20 and 40 diamonds and a talent point.
  account.SetExperience(ExperienceInfo(600));
  ASSERT_EQ(GameProgressionSystem::CurrentExp().Level().Value(), 4);
  account.gotLevelUpAward =
      GameCompositePropertyItem::FromItems(std::vector<GamePropertyItem>{{Type::Diamond, 20}});
  const int diamonds = account.m_diamond;
  const int talentPoints = account.m_talentPoint;

  Game::Progression().CheckMissingAward();
  EXPECT_EQ(account.m_diamond, diamonds + 40) << "the 20 already received are not paid again";
  EXPECT_EQ(account.m_talentPoint, talentPoints + 1);
  EXPECT_EQ(account.gotLevelUpAward.ToItems(),
            (std::vector<GamePropertyItem>{{Type::Diamond, 60}, {Type::TalentPoint, 1}}));

  Game::Progression().CheckMissingAward();
  EXPECT_EQ(account.m_diamond, diamonds + 40);
  EXPECT_EQ(account.m_talentPoint, talentPoints + 1);
}

}  // namespace
}  // namespace game
