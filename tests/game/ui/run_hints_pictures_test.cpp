// Drawn: the wheel's question and the ultimate's refusal, which say what the wheel gives and what charges
// the ultimate, in each language, where the player meets them.
#include "engine/render/graphics.h"
#include "game/data/records/session_player_info.h"
#include "game/flow/game_controller.h"
#include "game/input/input_controller.h"
#include "game/level/objects/interactables/bubble_entity.h"
#include "game/level/objects/interactables/gamble_entity.h"
#include "game/player/player_entity.h"
#include "game/player/player_shift_controller.h"
#include "game/ui/panels/ui_controller.h"
#include "game/world/manager/objects_manager.h"
#include "support/engine_test.h"
#include "support/screen_pictures.h"

namespace game {
namespace {

// One run serves all the languages: a wheel is set beside the hero, and each pass steps onto it,
// asks, takes the picture, cancels, steps away and tries the ultimate with no charge. A pass
// places the hero and empties the charge itself, so it needs only that the one before closed its
// question.
class RunHintPictures : public ScreenPictures {
 protected:
  RunHintPictures() : ScreenPictures("run hints") {}

  static PlayerEntity& Hero() { return Deref(GameController::MyPlayer()); }

  // Looks in the Game set alone, and holds the key over some steps so that the game sees it down
  // before it is released.
  static void Press(InputCmd cmd) {
    const KeyCode key = InputController::Instance()->GetKeyboardCmdBinding({{InputSet::Game, cmd}});
    InjectInput::Key(key, true);
    StepSeconds(0.05f);
    InjectInput::Key(key, false);
  }
};

TEST_F(RunHintPictures, TheWheelsQuestionAndTheUltimatesRefusal) {
  StartARun();
  StepSeconds(1);
  // The run goes on between pictures, and a hero killed in one language would spoil the rest.
  Hero().AddDynamicFlag(ObjectDynamicFlag::Invincible);
  RenderObject* view = ObjectsManager::Instance()->CreateObject(ResType::PrefabInteractable, "Gamble",
                                                                ToVec3(Hero().Position2D() + Vec2(1.5f, 0)));
  auto* wheel = Deref(view).entity.As<GambleEntity>();
  ASSERT_TRUE(wheel);
  Step(2);
  InEachLanguage([&] {
    Hero().SetPosition(wheel->Position());
    ASSERT_TRUE(StepUntil([&] { return BubbleEntity::Current() == wheel; }, 2));
    Step(2);
    Press(InputCmd::Interact);
    StepSeconds(0.8f);
    ASSERT_TRUE(GameController::Instance()->IsPause) << "the wheel asked nothing";
    Picture("wheel");
    // Cancel is bound in the UI set, where Press does not look, so this key is sent by hand.
    const KeyCode no = InputController::Instance()->GetKeyboardCmdBinding({{InputSet::UI, InputCmd::Cancel}});
    InjectInput::Key(no, true);
    StepSeconds(0.05f);
    InjectInput::Key(no, false);
    StepSeconds(0.8f);
    ASSERT_FALSE(GameController::Instance()->IsPause);
    // Three units left of the wheel, twice the distance at which it was created.
    Hero().SetPosition(Hero().Position() + Vec3(-3, 0, 0));
    Deref(Deref(Hero().shifter).playerInfo).UltraEnergy = 0;
    StepSeconds(0.5f);
    Press(InputCmd::SkillUltra);
    StepSeconds(0.3f);
    Picture("ultimate not charged");
  });
}

}  // namespace
}  // namespace game
