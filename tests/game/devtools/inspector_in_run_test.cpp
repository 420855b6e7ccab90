// The inspector over a running level, where its self-drawing members show their buttons and switches.
#include <gmock/gmock.h>

#include "engine/imgui/immediate_gui.h"
#include "engine/render/batch.h"
#include "engine/scene/scenes.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/power_up_status.h"
#include "game/data/registry/run_draws.h"
#include "game/data/rows/level_rows.h"
#include "game/devtools/debug_action.h"
#include "game/devtools/inspector/editable_object_drawer.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/player/player_entity.h"
#include "game/ui/menu_test.h"

namespace game {
namespace {

using InspectorInARun = MenuTest;

int Count(const MyGUILayout::LayoutElement& element, std::string_view name) {
  int found = element.name == name ? 1 : 0;
  if (const auto* group = dynamic_cast<const MyGUILayout::LayoutGroup*>(&element)) {
    for (const MyGUILayout::LayoutElement* child : group->elements) found += Count(*child, name);
  }
  return found;
}

TEST_F(InspectorInARun, DrawsEveryMemberOverTheLevelAndPassesTheKeysOnOnceClosed) {
  StartARun();
  DebugSettings::Instance().developerTools = true;
  Tap(KeyCode::BackQuote);
  ASSERT_TRUE(DebugInspector::IsOpen());
  StepSeconds(1);
  Batch batch;
  ImmediateGui::DrawInto(batch);
  EXPECT_GT(batch.Indices().size(), 300u);
  DebugInspector::Toggle();
  Step();
  EXPECT_FALSE(ImmediateGui::HasKeyboard());
  Tap(KeyCode::BackQuote);
  EXPECT_TRUE(DebugInspector::IsOpen()) << "the key opens it again";
}

// A level entered and left changes what the self-drawing members show: the inspector lays itself out again,
// as it expects to, and reports no mismatch.
TEST_F(InspectorInARun, StaysOpenIntoALevelAndOutOfItWithoutAMismatch) {
  FailOnWarning("Layout Mismatch");
  DebugSettings::Instance().developerTools = true;
  DebugInspector::Toggle();
  Step(3);
  DebugAction::DoFunction("Action_GoMainScene");
  ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 60));
  StepSeconds(1);
  const auto buttons = [] { return Count(*Deref(DebugInspector::Drawer()).Root(), "Button"); };
  const int inTheLevel = buttons();
  DebugAction::DoFunction("Action_GoStartScene");
  ASSERT_TRUE(StepUntil([] { return Scenes::Current() == "menu" && Top() == PanelType::Start; }, 30));
  StepSeconds(1);
  EXPECT_GT(inTheLevel, buttons()) << "the level buttons came and went";
}

TEST_F(InspectorInARun, APlayersStartHasNoInspectorKey) {
  StartARun();
  Tap(KeyCode::BackQuote);
  EXPECT_FALSE(DebugInspector::IsOpen());
}

// The hero's skill switches: a roll or ultra skill goes and comes back, an enhancement of the held skill
// comes and goes, another normal skill goes onto the weapon, and a level that is no number or a normal
// skill switched off change nothing.
TEST_F(InspectorInARun, TheSkillSwitchesReplaceTheHeldSkillAndItsEnhancementsAndLevel) {
  StartARun();
  PlayerEntity* hero =
      GameController::CurrentPlayers().empty() ? nullptr : GameController::CurrentPlayers().front();
  ASSERT_TRUE(hero && hero->data);
  using Tools = DebugSettings::PowerUpTools;
  const DataManager& data = Game::Data();
  for (const PowerUpType type : {PowerUpType::RollSkill, PowerUpType::UltraSkill}) {
    SCOPED_TRACE(std::string(engine::EnumName(type)));
    const std::shared_ptr<PowerUpStatus> held = Tools::CurrentSkill(*hero, type);
    ASSERT_TRUE(held && held->data);
    EXPECT_FALSE(Tools::SetSkillLevel(*hero, type, "two"));
    EXPECT_FALSE(Tools::SetSkillLevel(*hero, type, "3x"));
    EXPECT_EQ(Tools::CurrentSkill(*hero, type)->level, held->level);
    ASSERT_TRUE(Tools::SetSkillLevel(*hero, type, "3"));
    EXPECT_EQ(Tools::CurrentSkill(*hero, type)->level, 3);

    const PowerUpData* skill = held->data;
    Tools::SwitchSkill(*hero, *skill, false);
    EXPECT_EQ(Tools::CurrentSkill(*hero, type), nullptr);
    Tools::SwitchSkill(*hero, *skill, true);
    ASSERT_TRUE(Tools::CurrentSkill(*hero, type));
    EXPECT_EQ(Tools::CurrentSkill(*hero, type)->data, skill);
    EXPECT_EQ(Tools::CurrentSkill(*hero, type)->level, 1) << "taken afresh";
    if (!data.powerUpSkillEnhanceForSkill.contains(skill->dataId)) continue;
    const PowerUpData* enhance = data.powerUpSkillEnhanceForSkill.at(skill->dataId).front();
    Tools::SwitchEnhancement(*hero, type, *enhance, true);
    EXPECT_TRUE(Tools::IsEnhancedBy(*hero, type, *enhance));
    Tools::SwitchEnhancement(*hero, type, *enhance, false);
    EXPECT_FALSE(Tools::IsEnhancedBy(*hero, type, *enhance));
  }

  const std::shared_ptr<PowerUpStatus> normal = Tools::CurrentSkill(*hero, PowerUpType::NormalSkill);
  ASSERT_TRUE(normal && normal->data);
  Tools::SwitchSkill(*hero, *normal->data, false);
  EXPECT_EQ(Tools::CurrentSkill(*hero, PowerUpType::NormalSkill)->data, normal->data);
  bool switched = false;
  for (const PowerUpData* p : data.powerUpList) {
    if (switched || p == normal->data || p->type != PowerUpType::NormalSkill || !p->Skill() ||
        !p->IsForCharacter(hero->GetCharacterId()))
      continue;
    Tools::SwitchSkill(*hero, *p, true);
    EXPECT_EQ(Tools::CurrentSkill(*hero, PowerUpType::NormalSkill)->data, p) << "the weapon takes the skill";
    switched = true;
  }
  EXPECT_TRUE(switched) << "the content offers the hero a second normal skill";
  // The whole page draws over the run with these switches in it.
  DebugSettings::Instance().developerTools = true;
  Tap(KeyCode::BackQuote);
  StepSeconds(0.5f);
  DebugInspector::Toggle();
}

// The skills offered for the specific drop are those that the run's pool can give the hero: one taken out of
// the pool is no longer offered, though the table still holds it.
TEST_F(InspectorInARun, TheSkillChoicesFollowTheRunsPool) {
  StartARun();
  const PlayerEntity* hero = GameController::MyPlayer();
  ASSERT_TRUE(hero);
  DataManager& data = Game::Data();
  DataManager::PowerUpList& pool = data.runDraws->powerUpsPool;
  const auto offered = [] {
    const EditableObject::OptionList options =
        Deref(DebugSettings::Instance().GetOptions("GetOptions_AllCurrentCharacterSkillIds"));
    std::vector<int> codes;
    for (const std::string& value : options.values) codes.push_back(FromJson<int>(value));
    return codes;
  };
  const auto skill = std::ranges::find_if(pool, [&](const PowerUpData* p) {
    return p->type == PowerUpType::NormalSkill && p->IsForCharacter(hero->GetCharacterId());
  });
  ASSERT_NE(skill, pool.end());
  const int dataId = (*skill)->dataId;
  EXPECT_THAT(offered(), testing::Contains(dataId));

  const DataManager::PowerUpList whole = pool;
  pool.erase(skill);
  EXPECT_THAT(offered(), testing::Not(testing::Contains(dataId)));
  pool = whole;
}

// Picking or resetting a power-up waits only while a skill is in use: a roll or a guard does not hold it
// back.
TEST_F(InspectorInARun, APowerUpCanBePickedExceptWhileASkillIsInUse) {
  StartARun();
  PlayerEntity* hero = GameController::MyPlayer();
  ASSERT_TRUE(hero);
  const RoleState was = hero->Status();
  const DebugSettings& settings = DebugSettings::Instance();
  for (const auto& [state, valid] : std::vector<std::pair<RoleState, bool>>{{RoleState::Idle, true},
                                                                            {RoleState::Roll, true},
                                                                            {RoleState::Defend, true},
                                                                            {RoleState::Skill, false}}) {
    SCOPED_TRACE(std::string(engine::EnumName(state)));
    hero->SetRoleStatus(state);
    EXPECT_EQ(settings.GetCondition("IsValid_DebugFunction_PickPowerUp"), valid);
    EXPECT_EQ(settings.GetCondition("IsValid_DebugFunction_ResetAbilities"), valid);
  }
  hero->SetRoleStatus(was);
}

// The quick jump draws one row per chapter: a button for each level of the table, and one more for the rest
// level that follows a level.
TEST_F(InspectorInARun, TheQuickJumpHasARowOfLevelButtonsPerChapter) {
  StartARun();
  DebugSettings::Instance().developerTools = true;
  Tap(KeyCode::BackQuote);
  ASSERT_TRUE(DebugInspector::IsOpen());
  StepSeconds(1);
  std::vector<const MyGUILayout::LayoutGroup*> rows;
  const std::function<void(const MyGUILayout::LayoutElement&)> walk = [&](const auto& element) {
    const auto* group = dynamic_cast<const MyGUILayout::LayoutGroup*>(&element);
    if (!group) return;
    if (group->name == "jumpLevelButtons" && group->axis == MyGUILayout::Axis::Horizontal)
      rows.push_back(group);
    for (const MyGUILayout::LayoutElement* child : group->elements) walk(*child);
  };
  walk(*Deref(DebugInspector::Drawer()).Root());

  const DataManager& data = Game::Data();
  ASSERT_EQ(std::ssize(rows), data.DataMaxChapter);
  for (int chapter = 1; chapter <= data.DataMaxChapter; ++chapter) {
    size_t buttons = 0;
    for (int section = 1; section <= (data.MaxSection.contains(chapter) ? data.MaxSection.at(chapter) : 0);
         ++section) {
      if (const LevelMetaSetting* level = data.GetLevelMetaSetting(chapter, section))
        buttons += level->isNextRest ? 2 : 1;
    }
    EXPECT_EQ(rows[static_cast<size_t>(chapter - 1)]->elements.size(), buttons) << "chapter " << chapter;
    EXPECT_EQ(Count(*rows[static_cast<size_t>(chapter - 1)], "Button"), static_cast<int>(buttons));
  }
  EXPECT_GT(rows.front()->elements.size(), static_cast<size_t>(data.MaxSection.at(1))) << "a rest button";
  DebugInspector::Toggle();
}

}  // namespace
}  // namespace game
