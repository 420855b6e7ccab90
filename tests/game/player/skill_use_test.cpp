// A skill's use on a level with its HUD: a refusal for want of Might is told at the hero, what counts as an
// ultimate is what the caller asked for, not the flags of the skill that stood in for it, and a hero alone
// hears that no partner answers the switch or the call.
#include <gmock/gmock.h>

#include "engine/text/world_label.h"
#include "engine/ui/graphics/label.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/records/skill_state.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/foundation/types/ml_string.h"
#include "game/input/devices/game_test_input_device.h"
#include "game/input/input_controller.h"
#include "game/level/level_play.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/storage/statistics_manager.h"
#include "game/ui/run/hud/float_text_entity.h"
#include "game/world/entity/render_entity.h"
#include "game/world/manager/objects_manager.h"
#include "generated/ml_key.h"

namespace game {
namespace {

using SkillUse = LevelPlay;

TEST_F(SkillUse, ASkillTheHeroCannotPayForIsRefusedAtTheHero) {
  ASSERT_TRUE(Generate(101, 3, {1, 2}));
  PlayerEntity& hero = Deref(AloneOnTheLevel());
  StepSeconds(0.5f);
  const auto skill = hero.GetSkillFromWeapon(0);
  ASSERT_TRUE(skill && skill->MP() > 0) << "the weapon's skill costs Might";
  hero.SetMp(0);
  EXPECT_FALSE(hero.UseSkill(PlayerEntity::SkillNumNormal));
  Step(1);
  EXPECT_THAT(FloatingTexts(), testing::Contains(MLString(MLKey::game_battle_noMp).Value()));
}

// Asked whether a skill could go now, a refusal for want of Might or while the skill cools down is told over
// the hero.
TEST_F(SkillUse, AskingWhetherASkillCanGoSaysWhyNotOverTheHero) {
  ASSERT_TRUE(Generate(101, 3, {1, 2}));
  PlayerEntity& hero = Deref(AloneOnTheLevel());
  StepSeconds(0.5f);
  const auto skill = hero.GetSkillFromWeapon(0);
  ASSERT_TRUE(skill && skill->MP() > 0) << "the weapon's skill costs Might";
  hero.SetMp(0);
  EXPECT_FALSE(hero.CheckSkillMpAndCd(skill, /*showMsg=*/true, /*isBackAttack=*/false));
  hero.SetMp(hero.MpMax());
  for (int use = 0; use < 5 && !skill->IsInCD(); ++use) skill->Use();
  ASSERT_TRUE(skill->IsInCD());
  EXPECT_FALSE(hero.CheckSkillMpAndCd(skill, /*showMsg=*/true, /*isBackAttack=*/false));
  Step(1);
  for (const MLKey why : {MLKey::game_battle_noMp, MLKey::game_battle_skillCd}) {
    EXPECT_THAT(FloatingTexts(), testing::Contains(MLString(why).Value()));
  }
}

TEST_F(SkillUse, TheUltimatesCountFollowsTheCallNotTheSkill) {
  ASSERT_TRUE(Generate(101, 3, {1, 2}));
  PlayerEntity& hero = Deref(AloneOnTheLevel());
  StepSeconds(0.5f);
  const auto ultimate = hero.GetUltraSkill(true);
  ASSERT_TRUE(ultimate && ultimate->Data()->HasFlag(SkillFlag::Ultra));
  StatisticsManager& statistics = StatisticsManager::Instance();
  const int normal = statistics.QueryInt(RecordItem::PlayerUseNormalSkill);
  const int ultra = statistics.QueryInt(RecordItem::PlayerUseUltraSkill);
  hero.SetMp(hero.MpMax());
  // An effect casting the ultimate's skill through the weapon skill's number, not as an ultimate.
  ASSERT_TRUE(hero.UseSkill(PlayerEntity::SkillNumNormal, {.isUltra = false, .fromEffect = ultimate}));
  EXPECT_EQ(statistics.QueryInt(RecordItem::PlayerUseNormalSkill), normal + 1);
  EXPECT_EQ(statistics.QueryInt(RecordItem::PlayerUseUltraSkill), ultra);
}

// A toggle skill flashes as it is switched on unless the caller uses it as the ultimate, whatever its flags.
TEST_F(SkillUse, ASwitchedOnSkillFlashesUnlessUsedAsTheUltimate) {
  ASSERT_TRUE(Generate(101, 3, {1, 2}));
  PlayerEntity& hero = Deref(AloneOnTheLevel());
  StepSeconds(0.5f);
  SkillDataNew toggle = *Deref(hero.GetSkillFromWeapon(0)).Data();
  toggle.useType = SkillUseType::Active;
  const auto state = std::make_shared<SkillState>();
  state->Init(&toggle, 1, AttackActionType::NormalSkill);
  const auto flashes = [] {
    int count = 0;
    for (const RenderEntity* entity : ObjectsManager::Instance()->GetRegisteredObjects())
      count += entity->prefabInfo.resName == "UseSkillEffect" ? 1 : 0;
    return count;
  };
  const int before = flashes();
  for (const bool asUltimate : {true, true, false}) {
    state->ClearCD();
    EXPECT_FALSE(hero.UseSkill(PlayerEntity::SkillNumNormal, {.isUltra = asUltimate, .fromEffect = state}));
  }
  EXPECT_TRUE(state->IsActive) << "on, off and on again";
  EXPECT_EQ(flashes(), before + 1) << "only the last switch flashed";
}

// A monster taken over twice is listed twice among the player's side, a pet brought back already listed is
// not listed again, and its death takes out every entry.
TEST_F(SkillUse, AMonsterTakenOverTwiceIsListedTwiceUntilItDies) {
  const LevelGeneratorNew* level = Generate(101, 3, {1, 2});
  ASSERT_TRUE(level);
  PlayerEntity& hero = Deref(AloneOnTheLevel());
  const std::vector<Ref<EnemyEntity>> crowd = SpawnCrowd(*level, 1);
  ASSERT_EQ(crowd.size(), 1u);
  EnemyEntity& monster = Deref(crowd.front().Get());
  GameController& controller = Deref(GameController::Instance());
  const auto entries = [&] {
    return std::ranges::count(controller.playerTeamRoles, Ref<RoleEntity>(&monster));
  };
  monster.FightForPlayer(&hero, 1, 1);
  EXPECT_EQ(entries(), 1);
  monster.FightForPlayer(&hero, 1, 1);
  EXPECT_EQ(entries(), 2);
  monster.LoadPet(&hero);
  EXPECT_EQ(entries(), 2);
  monster.ForceDie();
  EXPECT_EQ(entries(), 0);
}

// A monster's stops are logged with the time in the level, the hero's are not.
TEST_F(SkillUse, AMonsterLogsItsStops) {
  const LevelGeneratorNew* level = Generate(101, 3, {1, 2});
  ASSERT_TRUE(level);
  PlayerEntity& hero = Deref(AloneOnTheLevel());
  const std::vector<Ref<EnemyEntity>> crowd = SpawnCrowd(*level, 1);
  ASSERT_EQ(crowd.size(), 1u);
  EnemyEntity& monster = Deref(crowd.front().Get());
  std::vector<std::string> logged;
  const ListenerId listener = OnLog().Subscribe([&](LogLevel, std::string_view line) {
    if (line.find("Stop") != line.npos) logged.emplace_back(line);
  });
  monster.StopMove();
  monster.StopAllMove(/*force=*/true);
  hero.StopMove();
  hero.StopAllMove();
  OnLog().Unsubscribe(listener);
  using testing::EndsWith;
  EXPECT_THAT(logged, testing::ElementsAre(EndsWith(" StopMove "), EndsWith(" StopAllMove ")));
}

}  // namespace
}  // namespace game
