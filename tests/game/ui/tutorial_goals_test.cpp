// The tutorial ticks a goal only when the player has done it.
#include "engine/core/maths.h"
#include "engine/render/lighting.h"
#include "game/flow/game_controller.h"
#include "game/foundation/ui_index.h"
#include "game/input/input_controller.h"
#include "game/level/objects/interactables/bubble_entity.h"
#include "game/level/objects/map/premade_map.h"
#include "game/player/player_entity.h"
#include "game/ui/menu_test.h"
#include "game/ui/menus/guidance/guidance_controller.h"
#include "game/ui/menus/guidance/panel_guide_book.h"

namespace game {
namespace {

class TutorialGoals : public MenuTest {
 protected:
  // Starts the tutorial, up to its first lesson.
  static void EnterTutorial() {
    Tap(KeyCode::Return);
    ASSERT_EQ(Top(), PanelType::Confirm) << "a new player is offered the tutorial";
    Tap(KeyCode::Return);
    ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
    ASSERT_TRUE(GameController::isGuidance());
    StepSeconds(2);
    Tap(KeyCode::Return);  // the first hint
  }

  // Walks through the lessons before that one, and stands in its hall with its hints read.
  static void ReachLesson(size_t lesson) {
    GuidanceController& tutorial = Deref(GuidanceController::Instance());
    PlayerEntity& hero = Deref(GameController::MyPlayer());
    for (size_t i = 0; i < lesson; ++i) {
      hero.SetPosition(ToVec3(tutorial.lessons[i].hall->GetBounds().center));
      StepSeconds(0.5f);
      tutorial.DebugPopBlock();
      StepSeconds(2);
      while (UI().CurrentPanel()) Tap(KeyCode::Return), StepSeconds(0.5f);
    }
    hero.SetPosition(ToVec3(tutorial.lessons[lesson].hall->GetBounds().center));
    StepSeconds(1);
    while (UI().CurrentPanel()) Tap(KeyCode::Return), StepSeconds(0.5f);
  }

  // Walks through every lesson but the last, and stands in the hall of the stairs with its lesson read.
  static void ReachTheStairsHall() {
    GuidanceController& tutorial = Deref(GuidanceController::Instance());
    PlayerEntity& hero = Deref(GameController::MyPlayer());
    const size_t last = tutorial.lessons.size() - 1;
    ReachLesson(last - 1);
    tutorial.DebugPopBlock();
    StepSeconds(2);
    while (UI().CurrentPanel()) Tap(KeyCode::Return), StepSeconds(0.5f);
    const GuidanceLesson& leave = tutorial.lessons[last];
    ASSERT_EQ(leave.goals.size(), 1u);
    ASSERT_EQ(leave.goals[0].key, "leave");
    hero.SetPosition(ToVec3(leave.hall->GetBounds().center));
    StepSeconds(1);
    // the partner's lesson
    while (UI().CurrentPanel()) Tap(KeyCode::Return), StepSeconds(0.5f);
  }
};

// "Walk to the light": the light is the brazier that burns in the first hall, and standing at it ticks the
// goal.
TEST_F(TutorialGoals, TheFirstGoalTicksAtTheBrazierThatGivesTheLight) {
  ASSERT_NO_FATAL_FAILURE(EnterTutorial());
  GuidanceController& tutorial = Deref(GuidanceController::Instance());
  const GuidanceLesson::Goal& walk = tutorial.lessons.front().goals.front();
  ASSERT_EQ(walk.key, "move");
  // The brazier's own light, wherever the level has put the brazier.
  const Light* shown = nullptr;
  for (const Light* light : Scenes::FindComponents<Light>()) {
    const Transform* holder = light->GetTransform().Parent();
    if (holder && holder->Name().starts_with("Brazier")) shown = light;
  }
  ASSERT_TRUE(shown) << "the first hall has no brazier burning";
  const GuidanceGoalList& goals = Deref(Deref(UIIndex::Instance()).guidanceGoalRect.Get());
  PlayerEntity& hero = Deref(GameController::MyPlayer());
  hero.SetPosition(ToVec3(tutorial.lessons.front().hall->GetBounds().center));
  StepSeconds(0.5f);
  ASSERT_FALSE(goals.IsDone(0)) << "ticked before the hero went to the light";
  hero.SetPosition(shown->GetTransform().Position());
  EXPECT_TRUE(StepUntil([&] { return goals.IsDone(0); }, 0.5f)) << "standing on the brazier ticks nothing";
}

// The stairs are taken with the key: coming near them ticks nothing, and the press that takes them ticks the
// goal, though the level ends in that frame.
TEST_F(TutorialGoals, TheStairsAreTickedOnlyWhenTakenWithTheKey) {
  ASSERT_NO_FATAL_FAILURE(EnterTutorial());
  ASSERT_NO_FATAL_FAILURE(ReachTheStairsHall());
  const GuidanceController& tutorial = Deref(GuidanceController::Instance());
  const GuidanceGoalList& goals = Deref(Deref(UIIndex::Instance()).guidanceGoalRect.Get());
  Deref(GameController::MyPlayer()).SetPosition(tutorial.lessons.back().goals[0].place->Position());
  StepSeconds(1.5f);
  EXPECT_FALSE(goals.IsDone(0)) << "ticked by coming near the stairs";
  InjectInput::Key(KeyCode::E, true);
  EXPECT_TRUE(StepUntil([&] { return goals.IsDone(0); }, 1)) << "taking the stairs ticks nothing";
  EXPECT_FALSE(GameController::IsInGamePhase()) << "the key does not take the stairs";
  InjectInput::Key(KeyCode::E, false);
}

// A level that ends with the hero fallen beside the stairs took no stairs.
TEST_F(TutorialGoals, AFallBesideTheStairsTicksNothing) {
  ASSERT_NO_FATAL_FAILURE(EnterTutorial());
  ASSERT_NO_FATAL_FAILURE(ReachTheStairsHall());
  const GuidanceController& tutorial = Deref(GuidanceController::Instance());
  const GuidanceGoalList& goals = Deref(Deref(UIIndex::Instance()).guidanceGoalRect.Get());
  PlayerEntity& hero = Deref(GameController::MyPlayer());
  hero.SetPosition(tutorial.lessons.back().goals[0].place->Position());
  StepSeconds(0.5f);
  Deref(GameController::Instance()).OnRealLose();  // as the defeat screen's way on does
  StepSeconds(0.5f);
  EXPECT_FALSE(GameController::IsInGamePhase()) << "the level did not end";
  EXPECT_FALSE(goals.IsDone(0)) << "a fall ticked the stairs";
}

// A press from where the stairs do not answer it, a few paces off, leaves the goal open; the press that
// ticks it takes the stairs.
TEST_F(TutorialGoals, APressThatTheStairsRefuseTicksNothing) {
  ASSERT_NO_FATAL_FAILURE(EnterTutorial());
  ASSERT_NO_FATAL_FAILURE(ReachTheStairsHall());
  const GuidanceController& tutorial = Deref(GuidanceController::Instance());
  const GuidanceGoalList& goals = Deref(Deref(UIIndex::Instance()).guidanceGoalRect.Get());
  PlayerEntity& hero = Deref(GameController::MyPlayer());
  const Vec3 stairs = tutorial.lessons.back().goals[0].place->Position();
  bool refused = false;
  for (const Vec3& off : {Vec3(-3, 0, 0), Vec3(3, 0, 0), Vec3(0, -3, 0), Vec3(0, 3, 0)}) {
    hero.SetPosition(stairs + off);
    StepSeconds(0.5f);
    if (BubbleEntity::Current()) continue;  // still in the stairs' reach from here
    refused = true;
    InjectInput::Key(KeyCode::E, true);
    StepSeconds(0.3f);
    InjectInput::Key(KeyCode::E, false);
    StepSeconds(0.3f);
    EXPECT_TRUE(GameController::IsInGamePhase()) << "the stairs were taken from out of their reach";
    EXPECT_FALSE(goals.IsDone(0)) << "ticked by a press that the stairs refused";
  }
  EXPECT_TRUE(refused) << "no place a few paces off is out of the stairs' reach";
}

// "Use your skill" ticks on a press that uses the skill: one refused for want of Might leaves it open.
TEST_F(TutorialGoals, ASkillRefusedForWantOfMightTicksNothing) {
  ASSERT_NO_FATAL_FAILURE(EnterTutorial());
  const GuidanceController& tutorial = Deref(GuidanceController::Instance());
  const auto taught = std::ranges::find_if(tutorial.lessons, [](const GuidanceLesson& lesson) {
    return !lesson.goals.empty() && lesson.goals[0].key == "skill";
  });
  ASSERT_NE(taught, tutorial.lessons.end());
  ASSERT_NO_FATAL_FAILURE(ReachLesson(static_cast<size_t>(taught - tutorial.lessons.begin())));
  const GuidanceGoalList& goals = Deref(Deref(UIIndex::Instance()).guidanceGoalRect.Get());
  PlayerEntity& hero = Deref(GameController::MyPlayer());
  ASSERT_FALSE(goals.IsDone(0));
  const auto press = [] {
    InjectInput::Key(KeyCode::K, true);
    StepSeconds(0.3f);
    InjectInput::Key(KeyCode::K, false);
    StepSeconds(0.3f);
  };
  hero.SetMp(0);
  press();
  EXPECT_FALSE(goals.IsDone(0)) << "ticked by a skill that was refused for want of Might";
  hero.SetMp(100);
  press();
  EXPECT_TRUE(goals.IsDone(0)) << "a skill used ticks nothing";
}

// The goal ticks when the skill goes off, whatever the key is doing by then (a press kept through a swing
// goes off once the key is up), and not on a later press, one that may be refused.
TEST_F(TutorialGoals, TheSkillTicksWhenItGoesOffWithItsKeyUp) {
  ASSERT_NO_FATAL_FAILURE(EnterTutorial());
  const GuidanceController& tutorial = Deref(GuidanceController::Instance());
  const auto taught = std::ranges::find_if(tutorial.lessons, [](const GuidanceLesson& lesson) {
    return !lesson.goals.empty() && lesson.goals[0].key == "skill";
  });
  ASSERT_NE(taught, tutorial.lessons.end());
  ASSERT_NO_FATAL_FAILURE(ReachLesson(static_cast<size_t>(taught - tutorial.lessons.begin())));
  const GuidanceGoalList& goals = Deref(Deref(UIIndex::Instance()).guidanceGoalRect.Get());
  PlayerEntity& hero = Deref(GameController::MyPlayer());
  hero.SetMp(100);
  ASSERT_TRUE(hero.UseFirstSkill()) << "the skill did not go off";
  StepSeconds(0.3f);
  EXPECT_TRUE(goals.IsDone(0)) << "a skill that went off with its key up ticks nothing";
}

// Short of the skill's Might in a hall with nothing left to strike (24 of 30), a refused press is followed
// by the Might it lacked, and the next press goes off and ticks the goal.
TEST_F(TutorialGoals, TheSkillsHallLendsTheMightThatARefusedPressLacked) {
  ASSERT_NO_FATAL_FAILURE(EnterTutorial());
  const GuidanceController& tutorial = Deref(GuidanceController::Instance());
  const auto taught = std::ranges::find_if(tutorial.lessons, [](const GuidanceLesson& lesson) {
    return !lesson.goals.empty() && lesson.goals[0].key == "skill";
  });
  ASSERT_NE(taught, tutorial.lessons.end());
  ASSERT_NO_FATAL_FAILURE(ReachLesson(static_cast<size_t>(taught - tutorial.lessons.begin())));
  const GuidanceGoalList& goals = Deref(Deref(UIIndex::Instance()).guidanceGoalRect.Get());
  PlayerEntity& hero = Deref(GameController::MyPlayer());
  const auto press = [] {
    InjectInput::Key(KeyCode::K, true);
    StepSeconds(0.3f);
    InjectInput::Key(KeyCode::K, false);
    StepSeconds(0.3f);
  };
  hero.SetMp(24);
  press();
  EXPECT_FALSE(goals.IsDone(0)) << "the refused press itself ticks nothing";
  EXPECT_GE(hero.Mp(), 30) << "the hall lends the Might that the skill costs";
  press();
  EXPECT_TRUE(goals.IsDone(0)) << "the press after the loan goes off";
}

}  // namespace
}  // namespace game
