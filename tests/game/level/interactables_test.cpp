// The things a hero walks up to and uses, each in a real level: used through the interact key, it does what it
// is for, and the run saved and resumed brings it back as it was left.
#include "engine/platform/devices.h"
#include "engine/scene/scenes.h"
#include "game/data/data_manager.h"
#include "game/data/records/inventory.h"
#include "game/devtools/debug_settings.h"
#include "game/effects/effect_status.h"
#include "game/effects/obj_passive_controller.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/input/input_controller.h"
#include "game/level/objects/interactables/shrine_entity.h"
#include "game/player/player_entity.h"
#include "game/ui/panels/ui_controller.h"
#include "game/world/manager/objects_manager.h"
#include "support/engine_test.h"

namespace game {
namespace {

constexpr int kLevel = 102;
constexpr int kSeed = 7;

class Interactables : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Scenes::Load("menu");
    ASSERT_TRUE(
        StepUntil([] { return UIController::Instance() && UIController::Instance()->CurrentPanel(); }, 20));
    DebugSettings::Instance().useStationaryRandom = true;
    DebugSettings::Instance().staionaryRandomSeed = kSeed;
    DebugSettings::Instance().disableEnemy = true;
    Game::Session().SetPlayer(0, {1, 2});
    Game::Session().InitSessionWithId(kLevel);
    Game::GoToMainGameScene();
    ASSERT_TRUE(WaitForTheLevel(nullptr));
  }
  void TearDown() override {
    DebugSettings::Instance().disableEnemy = false;
    EngineTest::TearDown();
  }

  static bool WaitForTheLevel(const GameController* previous) {
    return StepUntil(
        [previous] {
          const GameController* level = GameController::Instance();
          return level && level != previous && level->IsGameReady && GameController::IsInGamePhase();
        },
        60);
  }

  static PlayerEntity& Hero() { return Deref(GameController::MyPlayer()); }
  static ObjectsManager& Objects() { return *ObjectsManager::Instance(); }

  // Made beside the hero, where it can be reached.
  template <class T>
  static T& Make(ResType type, std::string_view name, Vec2 offset = {1.5f, 0}) {
    RenderObject* view = Objects().CreateObject(type, std::string(name), ToVec3(Hero().Position2D() + offset));
    T* entity = Deref(view).entity.As<T>();
    if (!entity) throw std::runtime_error(fmt::format("{} makes no entity of the expected kind", name));
    Step(2);
    return *entity;
  }
  template <class T>
  static T& Find(int id) {
    auto* entity = dynamic_cast<T*>(Objects().GetObject(id));
    if (!entity) throw std::runtime_error(fmt::format("object {} did not come back", id));
    return *entity;
  }

  // Walks the hero onto it, so that it becomes the current one, and presses the interact key.
  static void Use(const RenderEntity& thing) {
    Hero().SetPosition(thing.Position());
    ASSERT_TRUE(StepUntil([&] { return BubbleEntity::Current() == &thing; }, 2)) << "it never became current";
    const KeyCode key = InputController::Instance()->GetKeyboardCmdBinding({{InputSet::Game, InputCmd::Interact}});
    InjectInput::Key(key, true);
    StepSeconds(0.05f);
    InjectInput::Key(key, false);
    StepSeconds(0.1f);
  }

  // As a player who quits and goes on with the run: the level comes back from the saved run.
  static void SaveAndResume() {
    GameController* level = GameController::Instance();
    level->TestSaveAndLoadGame();
    ASSERT_TRUE(WaitForTheLevel(level)) << "the resumed level never became ready";
  }

  static bool HasEffect(const PlayerEntity& hero, int effectId) {
    for (const EffectStatus* status : const_cast<PlayerEntity&>(hero).CheckPassiveController().GetAllEffects())
      if (status->data->id == effectId) return true;
    return false;
  }
};

TEST_F(Interactables, AShrineBlessesOnceAndStaysSpentAfterAResume) {
  auto& shrine = Make<ShrineEntity>(ResType::PrefabInteractable, "Shrine");
  const auto& pool = Deref(shrine.GetObjOrPrefabInstance<Shrine>()).randomBuffPool;
  ASSERT_FALSE(pool.empty());
  ASSERT_TRUE(shrine.Enable());
  Use(shrine);
  EXPECT_FALSE(shrine.Enable());
  EXPECT_TRUE(std::ranges::any_of(pool, [](const ShrineBuff& buff) { return HasEffect(Hero(), buff.effectId); }))
      << "the hero was not blessed";

  const int id = shrine.id;
  SaveAndResume();
  EXPECT_FALSE(Find<ShrineEntity>(id).Enable()) << "a spent shrine came back lit";
}

}  // namespace
}  // namespace game
