// The things a hero walks up to and uses, each in a real level: used through the interact key, it does what
// it is for, and the run saved and resumed brings it back as it was left.
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/platform/devices.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scenes.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/ui_rect.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/records/inventory.h"
#include "game/data/settings/chapter_setting.h"
#include "game/effects/effect_status.h"
#include "game/effects/obj_passive_controller.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/ml_key_extension.h"
#include "game/foundation/types/language.h"
#include "game/foundation/types/power_up_types.h"
#include "game/foundation/ui_index.h"
#include "game/input/input_controller.h"
#include "game/input/options/options.h"
#include "game/level/generation/pipeline/level_records.h"
#include "game/level/objects/hints/skill_hint_entity.h"
#include "game/level/objects/interactables/gamble_entity.h"
#include "game/level/objects/interactables/lock_door_entity.h"
#include "game/level/objects/interactables/npc_entity.h"
#include "game/level/objects/interactables/portal_entity.h"
#include "game/level/objects/interactables/shrine_entity.h"
#include "game/level/objects/interactables/treasure_box_entity.h"
#include "game/level/objects/items/item_entity.h"
#include "game/level/objects/items/select_from_two_entity.h"
#include "game/level/objects/items/shop_item_entity.h"
#include "game/level/objects/level_access.h"
#include "game/level/objects/map/map_render_controller.h"
#include "game/level/objects/map/premade_map.h"
#include "game/level/objects/scenery/broken_entity.h"
#include "game/level/objects/traps/floor_botton.h"
#include "game/level/objects/traps/ray_trap_entity.h"
#include "game/level/objects/traps/stab_floor_entity.h"
#include "game/level/objects/traps/trap_floor_group.h"
#include "game/player/player_entity.h"
#include "game/player/player_shift_controller.h"
#include "game/storage/records/save_data.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/panels/dialogs.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/run/hud/char_statuses.h"
#include "game/ui/run/hud/panel_interact_bubble.h"
#include "game/ui/run/panels/card_contents.h"
#include "game/ui/run/panels/panel_item_desc.h"
#include "game/world/battle/destroyable_entity.h"
#include "game/world/manager/objects_manager.h"
#include "generated/ml_key.h"
#include "support/engine_test.h"

namespace game {
namespace {

constexpr int kLevel = 102;
// A level with room around the hero's start, whose choose-one stand does not offer first a potion that a
// hero in full health may not take.
constexpr int kSeed = 2;

class Interactables : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Scenes::Load("menu");
    ASSERT_TRUE(
        StepUntil([] { return UIController::Instance() && UIController::Instance()->CurrentPanel(); }, 20));
    DebugSettings::Instance().useStationaryRandom = true;
    DebugSettings::Instance().staionaryRandomSeed = Seed();
    DebugSettings::Instance().disableEnemy = true;
    Game::Session().SetPlayer(0, {1, 2});
    BeforeTheLevel();
    Game::Session().InitSessionWithId(LevelId());
    Game::GoToMainGameScene();
    ASSERT_TRUE(WaitForTheLevel(nullptr));
  }
  virtual int LevelId() const { return kLevel; }
  virtual int Seed() const { return kSeed; }
  virtual void BeforeTheLevel() {}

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
    RenderObject* view =
        Objects().CreateObject(type, std::string(name), ToVec3(Hero().Position2D() + offset));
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

  // Walks the hero onto it, or to where it stands from it, so that it becomes the current one, and presses
  // the interact key.
  static void Use(const RenderEntity& thing, Vec2 standing = {0, 0}) {
    Hero().SetPosition(thing.Position() + ToVec3(standing));
    ASSERT_TRUE(StepUntil([&] { return BubbleEntity::Current() == &thing; }, 2)) << "it never became current";
    Step(2);  // the hero starts listening to its commands
    const KeyCode key =
        InputController::Instance()->GetKeyboardCmdBinding({{InputSet::Game, InputCmd::Interact}});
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
    // A resumed run waits for the player, then counts down.
    if (GameController::Instance()->IsPause) Answer(true);
    ASSERT_TRUE(StepUntil([] { return !GameController::Instance()->IsPause; }, 8)) << "the run stayed paused";
  }

  // Answers the dialog that is up.
  static void Answer(bool yes) {
    const KeyCode key = InputController::Instance()->GetKeyboardCmdBinding(
        {{InputSet::UI, yes ? InputCmd::Confirm : InputCmd::Cancel}});
    StepSeconds(0.5f);
    InjectInput::Key(key, true);
    StepSeconds(0.05f);
    InjectInput::Key(key, false);
    StepSeconds(0.5f);
  }

  // Yes to the question that is up. The weapon swap screen starts on keeping what is held, so there the
  // cursor goes to the first card, a slot, first.
  static void AnswerTakingIt() {
    if (UIController::Instance()->GetOpeningPanel(PanelType::PickWeaponNew)) {
      for (int left = 0; left < 2; ++left) {
        InjectInput::Key(KeyCode::LeftArrow, true);
        StepSeconds(0.05f);
        InjectInput::Key(KeyCode::LeftArrow, false);
        StepSeconds(0.2f);
      }
    }
    Answer(true);
  }

  static size_t Count(RenderObjectType type) {
    size_t live = 0;
    for (const RenderEntity* entity : Objects().GetObjects(type, /*includeStored=*/true))
      live += !entity->IsTrash();
    return live;
  }

  // A weapon of the partner's kind, on the floor a little ahead of the hero, once it has landed.
  static ItemEntity& DropAWeaponAhead() {
    DataManager& data = DataManager::Instance();
    const auto weaponType =
        static_cast<WeaponType>(data.GetCharacterData(2)->defaultWeaponArray.front().value);
    ItemEntity& weapon = Deref(GameFunctions::DropOneItem(ToVec3(Hero().Position2D() + Vec2(0, 3)),
                                                          data.GetSpecificWeapon(weaponType, 0, 0, true),
                                                          {.spread = false, .showFlash = false}));
    StepSeconds(1.5f);
    return weapon;
  }

  // Shows the items' cards in that form from now on, and answers the HUD's card of that form.
  static const PanelItemDesc& ItemCardShownAs(Options::UIItemPopupType popup) {
    UserDataManager::Options().SetValue(
        Options::Item::UIItemPopup, Options::ValueStruct(static_cast<int>(popup), Options::ValueType::Enum));
    const UIIndex& hud = Deref(UIIndex::Instance());
    return Deref(popup == Options::UIItemPopupType::Brief
                     ? static_cast<PanelItemDesc*>(hud.panelItemDescShort)
                     : hud.panelItemDescPassing.Get());
  }

  // Where the box from `from` to `to` around a point of the world shows on the screen.
  static Bounds OnScreen(Vec3 at, Vec2 from, Vec2 to) {
    const Camera& camera = Deref(Camera::Main());
    const Vec2 a(camera.WorldToScreenPoint(at + ToVec3(from)));
    const Vec2 b(camera.WorldToScreenPoint(at + ToVec3(to)));
    return Bounds::FromMinMax(glm::min(a, b), glm::max(a, b));
  }

  static bool HasEffect(const PlayerEntity& hero, int effectId) {
    for (const EffectStatus* status :
         const_cast<PlayerEntity&>(hero).CheckPassiveController().GetAllEffects())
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
  EXPECT_TRUE(std::ranges::any_of(pool, [](const ShrineBuff& buff) {
    return HasEffect(Hero(), buff.effectId);
  })) << "the hero was not blessed";

  const int id = shrine.id;
  SaveAndResume();
  EXPECT_FALSE(Find<ShrineEntity>(id).Enable()) << "a spent shrine came back lit";
}

// A blessing works unseen, so it is told what it does: when it is granted, and in the guide.
TEST_F(Interactables, ABlessingSaysWhatItDoesInEitherLanguage) {
  for (const Language* language : {Language::En(), Language::Sc()}) {
    SCOPED_TRACE(language->shortKey);
    MultiLanguage::Instance()->SetLanguage(language);
    std::string guide;
    for (int paragraph = 1; const std::optional<std::string> line = MultiLanguage::Instance()->Query(
                                MLKeyExtension::GetMLKey_guidance_book_x_cx("basics/rooms", paragraph));
         ++paragraph) {
      guide += *line;
    }
    auto& shrine = Make<ShrineEntity>(ResType::PrefabInteractable, "Shrine");
    for (const ShrineBuff& buff : Deref(shrine.GetObjOrPrefabInstance<Shrine>()).randomBuffPool) {
      const EffectDataNew& effect = Deref(DataManager::Instance().GetEffectNew(buff.effectId));
      EXPECT_TRUE(MultiLanguage::Instance()->Query(MLKeyExtension::GetMLKey_passive_name_x(effect.id)))
          << effect.name << " has no name of its own in this language";
      EXPECT_TRUE(MultiLanguage::Instance()->Query(MLKeyExtension::GetMLKey_passive_desc_x(effect.id)))
          << effect.name << " is not described in this language";
      EXPECT_NE(guide.find(effect.NameML()), std::string::npos) << effect.NameML() << " is not in the guide";
    }
    // The one told is a blessing of the pool that the hero holds now (the shrine may grant again one that she
    // took in the language before).
    const auto& pool = Deref(shrine.GetObjOrPrefabInstance<Shrine>()).randomBuffPool;
    Use(shrine);
    const std::string told(Deref(UIIndex::Instance()->infoText.Get()).Text());
    const auto gained = std::ranges::find_if(pool, [&](const ShrineBuff& buff) {
      return HasEffect(Hero(), buff.effectId) &&
             told == "获得效果[" + Deref(DataManager::Instance().GetEffectNew(buff.effectId)).NameML() + "]";
    });
    ASSERT_NE(gained, pool.end()) << told;
    const EffectDataNew& effect = Deref(DataManager::Instance().GetEffectNew(gained->effectId));
    // The shrine's words are its own in every language; the guide says what the blessing does.
    EXPECT_EQ(told, "获得效果[" + effect.NameML() + "]");
  }
  MultiLanguage::Instance()->SetLanguage(Language::En());
}

// Each paid try doubles the price; a try the hero cannot pay changes nothing. The stand stays in use.
TEST_F(Interactables, AGambleTakesADoublingPriceUntilTheGoldRunsOut) {
  auto& stand = Make<GambleEntity>(ResType::PrefabInteractable, "Gamble");
  BackpackData& backpack = Deref(Hero().backpack);
  backpack.AddGold(16 - backpack.Gold());
  for (const int left : {11, 1}) {
    Use(stand);
    Answer(true);
    EXPECT_EQ(backpack.Gold(), left);
  }
  Use(stand);  // 20 asked, 1 held
  Answer(true);
  EXPECT_EQ(backpack.Gold(), 1);
  Use(stand);
  Answer(false);
  EXPECT_EQ(backpack.Gold(), 1);
  EXPECT_TRUE(stand.Enable());

  const int id = stand.id;
  SaveAndResume();
  EXPECT_TRUE(Find<GambleEntity>(id).Enable());
}

// A box opens as the hero walks onto it and scatters what it holds; a resumed run keeps it open and empty.
TEST_F(Interactables, ATreasureBoxOpensOnceAndDropsItsItems) {
  auto& box = Make<TreasureBoxEntity>(ResType::PrefabObjects, "Dung/TreasureBox", {3, 0});
  box.EnsureItems();
  const size_t held = box.items.size();
  ASSERT_GT(held, 0u);
  size_t dropped = 0;
  box.OnDropPerItem = [&dropped](ItemEntity&) { ++dropped; };
  Hero().SetPosition(box.Position());
  ASSERT_TRUE(StepUntil([&] { return dropped == held; }, 5))
      << "the box dropped " << dropped << " of " << held;
  EXPECT_TRUE(box.IsOpen);

  const int id = box.id;
  Hero().SetPosition(box.Position() + Vec3(0, -3, 0));
  SaveAndResume();
  auto& restored = Find<TreasureBoxEntity>(id);
  EXPECT_TRUE(restored.IsOpen);
  dropped = 0;
  restored.OnDropPerItem = [&dropped](ItemEntity&) { ++dropped; };
  Hero().SetPosition(restored.Position());
  StepSeconds(3);
  EXPECT_EQ(dropped, 0u) << "a resumed box dropped again";
}

// A rune bought from the keeper of runes is the account's, and is among the runes that the run's end lists.
TEST_F(Interactables, ARuneBoughtInTheRunJoinsTheRunsRunes) {
  auto& keeper = Make<NPCEntity>(ResType::PrefabInteractable, "NpcRune");
  keeper.MetaLevel = 1;
  SaveData& account = UserDataManager::UserData();
  account.AddDiamond(10000, CurrencyChangeSource::GameDrop);
  const size_t owned = account.runes.size();
  Use(keeper);
  ASSERT_TRUE(StepUntil([] { return UIController::Instance()->GetOpeningPanel(PanelType::RuneNPC); }, 2));
  Answer(true);
  ASSERT_EQ(account.runes.size(), owned + 1) << "nothing was bought";
  const RuneList& gained = Game::Session().gainedRunes;
  ASSERT_EQ(gained.size(), 1u);
  EXPECT_EQ(gained.front(), account.runes.back());
}

// A box is never offered: beside it the hero has no prompt and the interact key leaves it shut. Its trigger
// is its picture's rectangle, and walking onto that opens it.
TEST_F(Interactables, ATreasureBoxIsNeverOfferedAndOpensWhenWalkedInto) {
  auto& box = Make<TreasureBoxEntity>(ResType::PrefabObjects, "Dung/TreasureBox", {3, 0});
  const PanelInteractBubble& prompt = Deref(UIIndex::Instance()->panelInteractBubble.Get());
  const BoxCollider& trigger = Deref(box.mountedSceneObject->GetComponentInChildren<BoxCollider>());
  EXPECT_EQ(trigger.Size(), Deref(box.GetCurrentSprite()).pixelSize / 100.0f);
  const KeyCode key =
      InputController::Instance()->GetKeyboardCmdBinding({{InputSet::Game, InputCmd::Interact}});
  for (const Vec2& beside : {Vec2(0, -1.25f), Vec2(-1.45f, 0)}) {
    Hero().SetPosition(box.Position() + ToVec3(beside));
    StepSeconds(0.5f);
    EXPECT_NE(BubbleEntity::Current(), &box) << "the box was offered";
    EXPECT_FALSE(prompt.Object().IsActive()) << "a prompt shows beside the box";
    InjectInput::Key(key, true);
    StepSeconds(0.05f);
    InjectInput::Key(key, false);
    StepSeconds(0.5f);
    EXPECT_FALSE(box.IsOpen) << "a box opened with the hero only beside it";
  }
  Hero().SetPosition(box.Position());
  EXPECT_TRUE(StepUntil([&] { return box.IsOpen; }, 1)) << "walking onto the box left it shut";
}

// A box that guards its room starts the room's battle when touched and shows its lock; appearing at the
// battle's end stills the lock but keeps it until the box is readied, and then a touch opens it.
TEST_F(Interactables, ALockedBoxKeepsItsLockThroughItsAppearingUntilItIsReadied) {
  auto& box = Make<TreasureBoxEntity>(ResType::PrefabObjects, "Dung/TreasureBox", {3, 0});
  box.SetAsTriggerTreasure();
  auto room = std::make_shared<TriggerRoom>();
  const IntVector2 cell = LevelAccess::Map()->PositionToPoint(box.Position2D());
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy) {
      room->points.insert(cell + IntVector2(dx, dy));
      room->listPoints.push_back(cell + IntVector2(dx, dy));
    }
  room->min = cell - IntVector2(2, 2);
  room->max = cell + IntVector2(2, 2);
  room->treasureBoxId = box.id;
  GameController::Instance()->treasureBoxRoom[box.id] = room;
  DebugSettings::Instance().disableEnemy = false;  // a room's battle starts only where enemies may come

  Hero().SetPosition(box.Position());
  ASSERT_TRUE(StepUntil([&] { return box.lockEffect.Get() != nullptr; }, 1)) << "touching it showed no lock";
  DebugSettings::Instance().disableEnemy = true;
  EXPECT_FALSE(box.IsOpen);
  SceneObject* lock = box.lockEffect.Get();
  const ParticleSystem* particles = lock->GetComponentInChildren<ParticleSystem>();

  box.Appear(/*dontPlayAudio=*/true);
  EXPECT_EQ(box.lockEffect.Get(), lock) << "appearing forgot the lock";
  if (particles) EXPECT_FALSE(particles->IsEmitting()) << "the lock still emits";
  EXPECT_FALSE(box.Enable());
  StepSeconds(1.2f);
  EXPECT_TRUE(box.Enable()) << "the fade ended with the box still disabled";
  EXPECT_EQ(box.lockEffect.Get(), lock);

  box.ReadyUnlock();
  EXPECT_EQ(box.lockEffect.Get(), nullptr);
  Hero().SetPosition(box.Position() + Vec3(0, -4, 0));
  StepSeconds(0.3f);
  Hero().SetPosition(box.Position());
  EXPECT_TRUE(StepUntil([&] { return box.IsOpen; }, 1)) << "a readied box stayed shut";
}

// The hero's aiming hint, idle between aims.
SkillHintEntity& AimHint() { return Deref(GameController::Instance()->skillHint.Get()); }

// A hint's shape takes its size from its ranges: a circle's sprite is scaled to the diameter and a fan has a
// triangle for each degree begun. Shown at once, the shape stays faint until it is hidden.
TEST_F(Interactables, ASkillHintsShapeFollowsItsRanges) {
  SkillHintEntity& hint = AimHint();
  const SkillHint& view = hint.View();
  hint.InitShape(SkillShapeType::Circle, SkillPivotType::Self, 5, 0, 0, Hero().Position());
  EXPECT_FLOAT_EQ(view.circle->GetTransform().LocalScale().x, 0.9765625f);
  Step(60);
  EXPECT_TRUE(view.circle->IsActive());
  EXPECT_FLOAT_EQ(Deref(view.circle->GetComponent<SpriteRenderer>()).color.a, 0.3f);
  for (const auto& [angle, triangles] : {std::pair(90.0f, 90u), std::pair(45.5f, 46u)}) {
    hint.InitShape(SkillShapeType::Fan, SkillPivotType::Self, 3, angle, 0, Hero().Position());
    EXPECT_EQ(view.meshFilter->EnsureMesh().triangles.size(), 3 * triangles) << angle;
  }
  hint.HideAll(0);
  EXPECT_FALSE(view.fan->IsActive());
}

// Faded in, the shape and the mask reach their full alphas in real time, the mask halved at the usual speed
// of the game; hiding all takes the mask's time over the mask and twice that over the shape.
TEST_F(Interactables, ASkillHintFadesItsMaskAndShapeInTheirTimes) {
  SkillHintEntity& hint = AimHint();
  ASSERT_TRUE(hint.View().skillMask);
  hint.InitShape(SkillShapeType::Circle, SkillPivotType::Self, 2, 0, 0, Hero().Position());
  hint.FadeIn();
  Step(30);  // a frame is 1/60 s of real time
  EXPECT_EQ(hint.maskStatus, SkillHintState::Show);
  EXPECT_EQ(hint.hintStatus, SkillHintState::Show);
  EXPECT_FLOAT_EQ(hint.hintAlpha, 0.73f);
  ASSERT_EQ(Clock::TimeScale(), 1);
  EXPECT_FLOAT_EQ(hint.View().skillMask->color.a, 0.9f * 0.5f);

  hint.HideAll(0.3f);
  Step(20);
  EXPECT_EQ(hint.maskStatus, SkillHintState::Hide);
  EXPECT_EQ(hint.hintStatus, SkillHintState::FadeOut);
  Step(18);
  EXPECT_EQ(hint.hintStatus, SkillHintState::Hide);
}

// A hint on its target fades out within 0.2 s once the target is lost, and shows again when one is found
// while the aim goes on: a shape left unseen would leave the hero aiming blind.
TEST_F(Interactables, ASkillHintOnATargetFadesWithItAndComesBack) {
  SkillHintEntity& hint = AimHint();
  hint.InitShape(SkillShapeType::Circle, SkillPivotType::Target, 2, 0, 0, Hero().Position());
  hint.FadeIn();
  Step(30);
  hint.SetTarget(nullptr, &Hero());
  Step(13);
  EXPECT_EQ(hint.hintStatus, SkillHintState::Hide);
  EXPECT_EQ(hint.maskStatus, SkillHintState::Show);
  hint.SetTarget(&Hero(), &Hero());
  Step(30);
  EXPECT_EQ(hint.hintStatus, SkillHintState::Show) << "the target found again left the shape unseen";
  EXPECT_FLOAT_EQ(Deref(hint.View().circle->GetComponent<SpriteRenderer>()).color.a, 0.73f);
  hint.HideAll(0);
}

// The prompt stands over the keeper in reach; a pause takes it down, and the next touch after the pause puts
// it up again. Walking away takes it down.
TEST_F(Interactables, ThePromptComesBackOverTheKeeperAfterAPause) {
  auto& keeper = Make<NPCEntity>(ResType::PrefabInteractable, "NpcRune", {3, 0});
  PanelInteractBubble& prompt = Deref(UIIndex::Instance()->panelInteractBubble.Get());
  Hero().SetPosition(keeper.Position());
  ASSERT_TRUE(StepUntil([&] { return BubbleEntity::Current() == &keeper; }, 2))
      << "the keeper was not offered";
  StepSeconds(0.1f);
  ASSERT_TRUE(prompt.Object().IsActive());

  keeper.TempTryHideBubble();
  EXPECT_FALSE(prompt.Object().IsActive()) << "the prompt stayed through the pause";
  EXPECT_EQ(BubbleEntity::Current(), nullptr);
  keeper.TempResumeBubble();
  EXPECT_TRUE(StepUntil([&] { return prompt.Object().IsActive(); }, 0.5f))
      << "the keeper in reach stayed without its prompt";
  EXPECT_EQ(BubbleEntity::Current(), &keeper);
  Hero().SetPosition(keeper.Position() + Vec3(0, -4, 0));
  StepSeconds(0.2f);
  EXPECT_FALSE(prompt.Object().IsActive()) << "the prompt stayed once the hero walked away";
}

// Items still to come out one after another keep coming once the scene is left, each of them once.
TEST_F(Interactables, ItemsStillToDropComeOnceEachAfterTheSceneIsLeft) {
  DataManager& data = DataManager::Instance();
  ItemList items;
  for (const Usage usage : {Usage::RecoverHp, Usage::RecoverMp, Usage::Gold}) {
    if (auto item = data.GetItemOfUsage(usage)) items.push_back(std::move(item));
  }
  ASSERT_EQ(items.size(), 3u);
  int dropped = 0;
  GameFunctions::DropSpecificItemsForTime(Hero().Position(), std::move(items), 1, 30,
                                          [&dropped](ItemEntity&) { ++dropped; });
  Step(2);
  EXPECT_EQ(dropped, 1);
  SaveAndResume();
  const int atResume = dropped;
  ASSERT_LT(atResume, 3);
  StepSeconds(70);
  EXPECT_EQ(dropped, 3) << "the drop stopped with the scene it began in";
}

// A crate breaks into pieces that lie where they fell, also in a resumed run.
TEST_F(Interactables, ACrateBreaksIntoDebrisThatASaveKeeps) {
  auto& crate = Make<DestroyableEntity>(ResType::PrefabObjects, "Dung/Crate", {2, 0});
  int blow = 100000;
  crate.TakeDamage(blow, {});
  ASSERT_TRUE(StepUntil([&] { return Count(RenderObjectType::BrokenPiece) > 0; }, 3)) << "no debris";
  StepSeconds(2);
  const size_t pieces = Count(RenderObjectType::BrokenPiece);
  // The colour change ends on the settled colour, whatever the last frame's length.
  for (const RenderEntity* entity : Objects().GetObjects(RenderObjectType::BrokenPiece, true)) {
    const auto& debris = dynamic_cast<const BrokenEntity&>(*entity);
    const Color settled = Deref(debris.GetObjOrPrefabInstance<BrokenPieces>()).endColor;
    EXPECT_EQ(debris.color, settled);
  }
  SaveAndResume();
  EXPECT_EQ(Count(RenderObjectType::BrokenPiece), pieces);
}

// Debris put away while it shakes lets its view be: the pool may hand that view to other debris.
TEST_F(Interactables, DebrisPutAwayWhileItShakesLeavesItsViewWhereItLies) {
  auto& crate = Make<DestroyableEntity>(ResType::PrefabObjects, "Dung/Crate", {2, 0});
  int blow = 100000;
  crate.TakeDamage(blow, {});
  ASSERT_TRUE(StepUntil([&] { return Count(RenderObjectType::BrokenPiece) > 0; }, 3)) << "no debris";
  StepSeconds(3);  // settled: only then is debris put away
  BrokenEntity* debris = nullptr;
  for (RenderEntity* entity : Objects().GetObjects(RenderObjectType::BrokenPiece, true)) {
    if (!debris && entity->IsMounted()) debris = dynamic_cast<BrokenEntity*>(entity);
  }
  ASSERT_NE(debris, nullptr);
  Transform& view = Deref(debris->OwnView()).GetTransform();
  debris->Shake(2, 40, /*isRealTime=*/false);
  Step(2);
  debris->SetActive(false);
  ASSERT_TRUE(StepUntil([&] { return !debris->IsMounted(); }, 1)) << "never put away";
  const Vec3 putAway = view.Position();
  Step(10);
  EXPECT_EQ(view.Position(), putAway);
}

// A locked door opens for a key, which it uses up; without one it stays shut. An opened door stays open.
TEST_F(Interactables, ALockedDoorOpensForItsKeyAndStaysOpen) {
  auto& door = Make<LockDoorEntity>(ResType::PrefabUndefined, "DoorVertiGold", {2, 0});
  door.InitDoor(2);
  Step(2);
  BackpackData& backpack = Deref(Hero().backpack);
  const Usage key = door.View().key;
  backpack.currency[key] = 0;
  Use(door);
  EXPECT_TRUE(door.Enable()) << "opened without a key";
  EXPECT_GT(door.CurrentSize(), 0);
  backpack.currency[key] = 1;
  Use(door);
  EXPECT_EQ(backpack.currency[key], 0);
  ASSERT_TRUE(StepUntil([&] { return door.CurrentSize() <= 0; }, 3)) << "the leaves never slid open";
  EXPECT_FALSE(door.Enable());

  const int id = door.id;
  SaveAndResume();
  auto& restored = Find<LockDoorEntity>(id);
  EXPECT_FALSE(restored.Enable());
  EXPECT_TRUE(restored.IsOpened);
  EXPECT_LE(restored.CurrentSize(), 0);
}

// Opening passes over a lock that is not shown; closing fades it all the same, so that it never comes back
// into sight over a shut door.
TEST_F(Interactables, ClosingFadesTheLockEvenWhenItIsHidden) {
  auto& door = Make<LockDoorEntity>(ResType::PrefabUndefined, "DoorVertiGold", {2, 0});
  door.InitDoor(2);
  Step(2);
  SpriteRenderer& lock = Deref(door.View().lockSprite.Get());
  lock.Object().SetActive(false);
  const float shut = door.CurrentSize();
  door.OpenDoor();
  ASSERT_TRUE(StepUntil([&] { return door.CurrentSize() <= 0; }, 3));
  EXPECT_EQ(lock.color.a, 1);
  door.CloseDoor(/*ignoreTimeScale=*/false, {});
  ASSERT_TRUE(StepUntil([&] { return door.CurrentSize() >= shut; }, 3)) << "the leaves never slid shut";
  EXPECT_EQ(lock.color.a, 0);
}

// What a closing asks to be told comes when its leaves have slid shut, and again at the end of the next
// slide, which opens it.
TEST_F(Interactables, AClosedDoorsCallbackComesAtTheEndOfEachSlide) {
  auto& door = Make<LockDoorEntity>(ResType::PrefabUndefined, "DoorVertiGold", {2, 0});
  door.InitDoor(2);
  Step(2);
  door.OpenDoor();
  ASSERT_TRUE(StepUntil([&] { return door.CurrentSize() <= 0; }, 3));
  int told = 0;
  door.CloseDoor(/*ignoreTimeScale=*/false, [&told] { ++told; });
  Step(2);
  EXPECT_EQ(told, 0) << "told before the leaves had moved";
  ASSERT_TRUE(StepUntil([&] { return told == 1; }, 3));
  EXPECT_FLOAT_EQ(door.CurrentSize(), door.Size());
  door.OpenDoor();
  EXPECT_TRUE(StepUntil([&] { return told == 2; }, 3));
  EXPECT_LE(door.CurrentSize(), 0);
}

// The portal lights up as the hero comes near, and takes the hero to another lit one.
TEST_F(Interactables, APortalCarriesTheHeroToAnotherAndBothStayLit) {
  const Vec2 start = Hero().Position2D();
  auto& far = Make<PortalEntity>(ResType::PrefabInteractable, "Portal", {0, 0});
  far.SetPortalActive(/*isRecover=*/false);
  Hero().SetPosition(ToVec3(start + Vec2(0, -3)));
  StepSeconds(0.5f);
  const Vec2 there = far.Position2D();
  Hero().SetPosition(ToVec3(start + Vec2(12, 0)));
  StepSeconds(0.5f);
  auto& near = Make<PortalEntity>(ResType::PrefabInteractable, "Portal", {0, 0});
  StepSeconds(0.5f);
  ASSERT_TRUE(near.CanInteract) << "a portal did not light up with the hero beside it";
  Use(near);
  Answer(true);
  ASSERT_TRUE(StepUntil([&] { return Distance(Hero().Position2D(), there) < 2; }, 5)) << "the hero stayed";

  const int ids[] = {far.id, near.id};
  SaveAndResume();
  for (const int id : ids) EXPECT_TRUE(Find<PortalEntity>(id).CanInteract) << id;
}

// A spike plate that is stepped on stabs the hero; turned off, it stabs nobody, and stays off.
TEST_F(Interactables, ASpikePlateStabsWhoStepsOnItUntilItIsTurnedOff) {
  auto& plate = Make<StabFloorEntity>(ResType::PrefabObjects, "Dung/StabFloorTouch", {3, 0});
  const int hp = Hero().Hp();
  Hero().SetPosition(plate.Position());
  ASSERT_TRUE(StepUntil([&] { return Hero().Hp() < hp; }, 3)) << "the spikes never hurt";

  plate.TurnOff();
  Hero().SetPosition(plate.Position() + Vec3(3, 0, 0));
  StepSeconds(3);
  const int after = Hero().Hp();
  Hero().SetPosition(plate.Position());
  StepSeconds(3);
  EXPECT_EQ(Hero().Hp(), after) << "a plate that was turned off stabbed";

  const int id = plate.id;
  SaveAndResume();
  const int resumed = Hero().Hp();
  Hero().SetPosition(Find<StabFloorEntity>(id).Position());
  StepSeconds(3);
  EXPECT_EQ(Hero().Hp(), resumed) << "a plate came back on";
}

// An item lies where it fell through a resume, and goes to the hero who takes it.
TEST_F(Interactables, AnItemLiesThroughAResumeAndIsTaken) {
  // A weapon, which waits for the hero's command, unlike gold.
  DataManager& data = DataManager::Instance();
  const auto weaponType = static_cast<WeaponType>(data.GetCharacterData(2)->defaultWeaponArray.front().value);
  const std::shared_ptr<ItemData> weapon = data.GetSpecificWeapon(weaponType, 0, 0, true);
  ItemEntity& dropped = Deref(GameFunctions::DropOneItem(ToVec3(Hero().Position2D() + Vec2(0, 3)), weapon,
                                                         {.spread = false, .showFlash = false}));
  StepSeconds(1.5f);  // it can be used once it has settled
  const int id = dropped.id;
  const Vec2 at = dropped.Position2D();
  SaveAndResume();
  ItemEntity& item = Find<ItemEntity>(id);
  EXPECT_EQ(item.data->id, weapon->id);
  EXPECT_LT(Distance(item.Position2D(), at), 0.01f);

  const Ref<ItemEntity> taken(&item);  // once taken, the item is freed at the end of its frame
  Use(item);
  for (int i = 0; i < 3 && GameController::Instance()->IsPause; ++i) AnswerTakingIt();
  EXPECT_TRUE(StepUntil([&] { return !taken || taken->IsTrash(); }, 3)) << "the item was never taken";
}

// A stand offers its items, which a resumed run keeps in their places; taking one clears the others away,
// and a stand whose choice was made comes back empty.
TEST_F(Interactables, AChooseOneStandGivesOneItemAndTheOthersGo) {
  auto& stand = Make<SelectFromTwoEntity>(ResType::PrefabInteractable, "SelectFromTwo", {0, 3});
  stand.InitAsRandom();
  const auto offered = [](const SelectFromTwoEntity& one) {
    std::vector<int> ids;
    for (const Ref<ItemEntity>& item : one.itemSelect)
      if (item && !item->IsTrash()) ids.push_back(item->id);
    return ids;
  };
  const std::vector<int> items = offered(stand);
  ASSERT_GE(items.size(), 2u);
  const int id = stand.id;
  SaveAndResume();
  SelectFromTwoEntity& restored = Find<SelectFromTwoEntity>(id);
  ASSERT_EQ(offered(restored), items) << "the stand's items did not come back in their places";
  EXPECT_FALSE(restored.isSelected);

  // A potion is left standing while the hero is whole, so the choice falls on something else.
  const auto choice = std::ranges::find_if(
      items, [](int item) { return Find<ItemEntity>(item).data->type != ItemType::Potion; });
  ASSERT_NE(choice, items.end());
  ItemEntity& taken = Find<ItemEntity>(*choice);
  Use(taken, {0, -1.1f});  // in front of the counter, not on it
  for (int i = 0; i < 3 && GameController::Instance()->IsPause; ++i) AnswerTakingIt();
  ASSERT_TRUE(StepUntil([&] { return restored.isSelected; }, 3)) << "the choice was never made";
  StepSeconds(1);
  for (const RenderEntity* lying : Objects().GetObjects(RenderObjectType::PickItem, /*includeStored=*/true)) {
    if (!lying->IsTrash() && lying->id != *choice)
      EXPECT_EQ(std::ranges::count(items, lying->id), 0) << "an item that was not chosen stayed";
  }

  SaveAndResume();
  SelectFromTwoEntity& chosen = Find<SelectFromTwoEntity>(id);
  EXPECT_TRUE(chosen.isSelected);
  EXPECT_TRUE(offered(chosen).empty());
}

// Whatever a stand holds, the screen that comes before taking it says that the others will go; turning it
// down leaves the stand as it was.
TEST_F(Interactables, AStandSaysBeforeTheChoiceThatTheOthersWillGo) {
  auto& stand = Make<SelectFromTwoEntity>(ResType::PrefabInteractable, "SelectFromTwo", {0, 3});
  stand.InitAsRandom();
  std::vector<Ref<ItemEntity>> items;
  for (const Ref<ItemEntity>& item : stand.itemSelect)
    if (item && !item->IsTrash()) items.push_back(item);
  ASSERT_GE(items.size(), 2u);
  int asked = 0;
  for (const Ref<ItemEntity>& item : items) {
    SCOPED_TRACE(item->data->name);
    Use(*item, {0, -1.1f});
    StepSeconds(0.6f);
    if (!GameController::Instance()->IsPause) continue;  // a potion, refused while the hero is whole
    std::string shown;
    for (const Label* label :
         Deref(UIController::Instance()->CurrentPanel()).GetComponentsInChildren<Label>())
      shown += std::string(label->Text()) + "\n";
    EXPECT_NE(shown.find("vanish"), std::string::npos) << shown;
    ++asked;
    Answer(false);
    ASSERT_FALSE(GameController::Instance()->IsPause);
    EXPECT_FALSE(stand.isSelected);
  }
  EXPECT_GT(asked, 0);
  EXPECT_EQ(std::ranges::count_if(stand.itemSelect,
                                  [](const Ref<ItemEntity>& item) { return item && !item->IsTrash(); }),
            std::ssize(items));
}

// A choose-one stand asks only whether to take the item, in its own words, whatever the item gives.
TEST_F(Interactables, AStandAsksOnlyWhetherToTakeTheItem) {
  for (const Usage usage : {Usage::RecoverHp, Usage::PowerUpHeart}) {
    for (const Language* language : {Language::En(), Language::Sc()}) {
      SCOPED_TRACE(fmt::format("{} {}", EnumText(usage), language->shortKey));
      MultiLanguage::Instance()->SetLanguage(language);
      auto& stand = Make<SelectFromTwoEntity>(ResType::PrefabInteractable, "SelectFromTwo", {0, 3});
      const std::shared_ptr<ItemData> item = DataManager::Instance().GetItemOfUsage(usage);
      ASSERT_TRUE(item);
      stand.InitFromItems({item});
      ASSERT_FALSE(stand.itemSelect.empty());
      ItemEntity& offered = Deref(stand.itemSelect.front().Get());
      Step(2);
      Hero().SetHp(Hero().HpMax() / 2);
      Hero().SetMp(0);
      Use(offered, {0, -1.1f});
      StepSeconds(0.6f);
      ASSERT_TRUE(GameController::Instance()->IsPause) << "no question was asked";
      const auto& dialog =
          Deref(dynamic_cast<PanelConfirmCmdOnly*>(UIController::Instance()->CurrentPanel()));
      EXPECT_EQ(dialog.textRich->Text(), RichTextConverter::Convert(FormatText(
                                             MLString(MLKey::game_item_chooseAsk).Value(), item->GetName())));
      Answer(false);
    }
  }
  MultiLanguage::Instance()->SetLanguage(Language::En());
}

// A potion's own description gives what drinking it does, in the unit that it does it in: a share of the
// maximum health, or points of Might.
TEST_F(Interactables, APotionsDescriptionSaysWhatDrinkingItGives) {
  for (const Usage usage : {Usage::RecoverHp, Usage::RecoverMp}) {
    for (const Language* language : {Language::En(), Language::Sc()}) {
      SCOPED_TRACE(fmt::format("{} {}", usage == Usage::RecoverHp ? "health" : "Might", language->shortKey));
      MultiLanguage::Instance()->SetLanguage(language);
      const std::shared_ptr<ItemData> potion = DataManager::Instance().GetItemOfUsage(usage);
      ASSERT_TRUE(potion && potion->type == ItemType::Potion);
      const std::string desc = potion->GetDesc();
      Hero().SetHp(1);
      Hero().SetMp(0);
      ASSERT_TRUE(Hero().ConsumeItem(Hero().Position(), *potion, /*checkOnly=*/false));
      if (usage == Usage::RecoverHp) {
        const int percent =
            TruncateToInt(100.f * static_cast<float>(Hero().Hp() - 1) / Hero().HpMax() + 0.5f);
        EXPECT_NE(desc.find(fmt::format("(<color=orange>{}%</color>)", percent)), std::string::npos) << desc;
      } else {
        EXPECT_NE(desc.find(fmt::format("(<color=orange>{}</color>)", Hero().Mp())), std::string::npos)
            << desc;
        EXPECT_EQ(desc.find('%'), std::string::npos) << desc;
      }
    }
  }
  MultiLanguage::Instance()->SetLanguage(Language::En());
}

// A ray sweeps between its two ends and burns the hero in its way; turned off, it burns nobody, also after a
// resume.
TEST_F(Interactables, ARayTrapBurnsWhoIsInItsSweepUntilItIsTurnedOff) {
  const Vec2 at = Hero().Position2D();
  auto& ray = Make<RayTrapEntity>(ResType::PrefabObjects, "Dung/RayTrap", {0, 0});
  ray.InitTrap(at + Vec2(0, -2), at + Vec2(0, 2), 3);
  const int hp = Hero().Hp();
  ASSERT_TRUE(StepUntil([&] { return Hero().Hp() < hp; }, 6)) << "the ray never burned";

  ray.TurnOff();
  StepSeconds(1);
  const int after = Hero().Hp();
  StepSeconds(4);
  EXPECT_EQ(Hero().Hp(), after) << "a ray that was turned off burned";

  SaveAndResume();
  const int resumed = Hero().Hp();
  Hero().SetPosition(ToVec3(at));
  StepSeconds(4);
  EXPECT_EQ(Hero().Hp(), resumed) << "a ray came back on";
}

// Ray traps of one cycle sweep in step, whenever they were laid out and however often pooled: each joins the
// level's clock where it is, the beam burning only while it sweeps.
TEST_F(Interactables, RayTrapsOfOneCycleSweepInStepAlsoAfterAPooling) {
  const Vec2 at = Hero().Position2D() + Vec2(0, 6);
  auto& first = Make<RayTrapEntity>(ResType::PrefabObjects, "Dung/RayTrap", {0, 6});
  first.InitTrap(at + Vec2(-4, -3), at + Vec2(-4, 3), 2);
  StepSeconds(0.7f);
  auto& second = Make<RayTrapEntity>(ResType::PrefabObjects, "Dung/RayTrap", {4, 6});
  second.InitTrap(at + Vec2(4, -3), at + Vec2(4, 3), 2);
  const auto burning = [](const RayTrapEntity& ray) {
    return Deref(dynamic_cast<const RayTrap*>(ray.OwnView())).boxCol->IsEnabled();
  };
  const auto expectInStep = [&](const char* when) {
    for (int frame = 0; frame < 200; ++frame) {
      Step(1);
      ASSERT_NEAR(first.Position2D().y, second.Position2D().y, 1e-3f) << when << ", frame " << frame;
      ASSERT_EQ(burning(first), burning(second)) << when << ", frame " << frame;
    }
  };
  expectInStep("laid out apart");
  const float low = first.Position2D().y;
  StepSeconds(1.3f);
  EXPECT_NE(first.Position2D().y, low) << "the ray stood still";

  second.SetActive(false);
  StepSeconds(1.1f);
  second.SetActive(true);
  Step(1);
  expectInStep("after a pooling");
}

// A pressure plate looses its darts from the walls round it as the hero steps on it.
TEST_F(Interactables, APressurePlateLoosesDartsWhenSteppedOn) {
  RenderObject& plate = Deref(Objects().CreateObject(ResType::PrefabObjects, "Dung/FloorButton",
                                                     ToVec3(Hero().Position2D() + Vec2(3, 0))));
  const FloorBotton& button = Deref(plate.GetComponentInChildren<FloorBotton>());
  Step(2);
  const size_t darts = Count(RenderObjectType::Bullet);
  EXPECT_FALSE(button.IsPressed());
  Hero().SetPosition(plate.GetTransform().Position());
  ASSERT_TRUE(StepUntil([&] { return button.IsPressed(); }, 1)) << "the plate was not pressed";
  EXPECT_TRUE(StepUntil([&] { return Count(RenderObjectType::Bullet) > darts; }, 3)) << "no darts flew";
}

// Floor that infects turns the hero who stands on it; creeping frost grows near the hero and freezes.
TEST_F(Interactables, TheFloorTrapsInfectAndFreezeTheHero) {
  const Vec2 at = Hero().Position2D();
  const MapData& map = Deref(LevelAccess::Map());
  const IntVector2 cell = map.PositionToPoint(at);
  auto& infect = Deref(Deref(Objects().CreateObject(ResType::PrefabObjects, "Dung/TrapInfect", {}))
                           .GetComponentInChildren<TrapFloorInfectGroup>());
  infect.SetPoints({cell + IntVector2(4, 0)});
  Step(2);
  EXPECT_FALSE(Hero().isZombie);
  Hero().SetPosition(ToVec3(map.PointToCenterPosition(cell + IntVector2(4, 0))));
  EXPECT_TRUE(StepUntil([] { return Hero().isZombie; }, 1))
      << "the hero stood on the infected floor unharmed";

  Hero().SetPosition(ToVec3(at));
  CellList around;
  for (const IntVector2 step : Near4PointAdd) around.push_back(cell + step);
  around.push_back(cell);
  auto& frost = Deref(Deref(Objects().CreateObject(ResType::PrefabObjects, "Dung/TrapIce", ToVec3(at)))
                          .GetComponentInChildren<TrapFloorIceGroup>());
  frost.SetPoints(around);
  EXPECT_TRUE(StepUntil([] { return Hero().CheckPassiveController().HaveEffect(EffectTypeNew::Frozen); }, 20))
      << "the frost never froze the hero";
  EXPECT_TRUE(Hero().HaveDynamicFlag(ObjectDynamicFlag::Frozen)) << "a frozen hero is not marked frozen";
  EXPECT_TRUE(
      StepUntil([] { return !Hero().CheckPassiveController().HaveEffect(EffectTypeNew::Frozen); }, 20));
  EXPECT_FALSE(Hero().HaveDynamicFlag(ObjectDynamicFlag::Frozen)) << "a thawed hero is still marked frozen";
}

// Painted floor traps keep no record of their own: a resumed level finds them again on its floor.
TEST_F(Interactables, APaintedInfectedFloorStillInfectsAfterAResume) {
  auto& chapter = const_cast<ChapterSetting&>(Deref(Game::Session().chapterSetting));
  WeightTrapSetting infected;
  infected.isTiles = true;
  infected.prefab = AssetRef<Template>("Objects/Dung/TrapInfect.prefab");
  infected.tileType = TileType::InfectFloor;
  infected.shape = TrapShape::Random;
  const std::vector<WeightTrapSetting> before = chapter.trapSettings;
  chapter.trapSettings = {infected};
  struct Restore {
    ChapterSetting& chapter;
    const std::vector<WeightTrapSetting>& before;
    ~Restore() { chapter.trapSettings = before; }
  } restore{chapter, before};

  // Two patches, as the generator paints them, far enough apart to stay two.
  MapData& map = Deref(LevelAccess::Map());
  const IntVector2 cell = map.PositionToPoint(Hero().Position2D());
  const CellList near = {cell + IntVector2(3, 0), cell + IntVector2(4, 0), cell + IntVector2(4, 1)};
  const CellList far = {cell + IntVector2(0, 4)};
  for (IntVector2 painted : {near[0], near[1], near[2], far[0]}) {
    map.SetTileType(painted, MapLayer::Floor, TileType::InfectFloor);
    map.trapPoints.insert(painted);
  }
  SaveAndResume();

  std::vector<CellList> groups;
  for (const TrapFloorInfectGroup* group : Scenes::FindComponents<TrapFloorInfectGroup>(true)) {
    CellList cells = group->points;
    std::ranges::sort(cells);
    groups.push_back(cells);
  }
  std::ranges::sort(groups);
  CellList nearSorted = near;
  std::ranges::sort(nearSorted);
  std::vector<CellList> expected = {nearSorted, far};
  std::ranges::sort(expected);
  EXPECT_EQ(groups, expected) << "the resumed level does not have the painted patches";

  EXPECT_FALSE(Hero().isZombie);
  Hero().SetPosition(ToVec3(Deref(LevelAccess::Map()).PointToCenterPosition(near[2])));
  EXPECT_TRUE(StepUntil([] { return Hero().isZombie; }, 1)) << "the resumed infected floor does nothing";
}

// The hall between chapters, with its keepers.
class RestHall : public Interactables {
  int LevelId() const override { return GameSession::EncodeRestLevelId(104); }
};

// The healer mends the pair once; a resumed run finds it spent.
TEST_F(RestHall, TheHealerMendsTheHeroOnceAndStaysSpent) {
  ASSERT_TRUE(RestRoomMap::Instance());
  NPCEntity& healer = Deref(RestRoomMap::Instance()->healNPCEntity.Get());
  int wound = Hero().HpMax() / 2;
  Hero().TakeDamage(wound, {});
  StepSeconds(1);  // the flinch passes
  const int hurt = Hero().Hp();
  ASSERT_LT(hurt, Hero().HpMax());
  Use(healer);
  EXPECT_GT(Hero().Hp(), hurt);
  EXPECT_TRUE(healer.IsUsed());

  SaveAndResume();
  ASSERT_TRUE(RestRoomMap::Instance());
  const NPCEntity& restored = Deref(RestRoomMap::Instance()->healNPCEntity.Get());
  EXPECT_TRUE(restored.IsUsed());
  EXPECT_FALSE(restored.Enable());
}

// The hall shows its whole mini-map once its map is drawn.
TEST_F(RestHall, TheWholeMiniMapIsShown) {
  ASSERT_TRUE(RestRoomMap::Instance());
  EXPECT_TRUE(RestRoomMap::Instance()->showedMiniMap);
  const MapData& map = Deref(LevelAccess::Map());
  const MapRenderController& renderer = Deref(MapRenderController::Current());
  for (int y = 0; y < map.size.y; ++y) {
    for (int x = 0; x < map.size.x; ++x) ASSERT_TRUE(renderer.IsPointVisited({x, y})) << x << " " << y;
  }
}

// A resolution change rebuilds a shown mini-map and stores its level again; a hidden one is left alone.
TEST_F(Interactables, AResolutionChangeStoresTheShownMiniMapsLevelAgain) {
  MapRenderController& renderer = Deref(MapRenderController::Current());
  OptionsData& options = UserDataManager::Options();
  for (const int level : {0, 2}) {
    renderer.SetMiniMapLevel(level, /*dontSave=*/true);
    options.SetInt(Options::Item::MiniMapLevel, 1);
    renderer.OnResolutionChanged();
    EXPECT_EQ(options.GetInt(Options::Item::MiniMapLevel), level == 0 ? 1 : level) << level;
  }
}

// The size the player steps the mini-map to is written to the options file at once: the options are otherwise
// written only when something else asks, and a game closed before that would forget it.
TEST_F(Interactables, AMiniMapSizeSteppedToIsStillThereWhenTheOptionsAreReadAgain) {
  MapRenderController& renderer = Deref(MapRenderController::Current());
  renderer.SetMiniMapLevel(1, /*dontSave=*/true);
  renderer.ChangeMiniMapLevel();
  UserDataManager::Options().values.clear();
  UserDataManager::LoadEssentialData();
  EXPECT_EQ(UserDataManager::Options().GetInt(Options::Item::MiniMapLevel), 2);
}

// With the talent that brings keepers into the levels, one stands in the middle of its room; a resumed run
// finds it there again, and a spent healer stays spent.
class KeeperRoom : public Interactables {
  int Seed() const override { return kKeeperSeed; }
  // The account has learnt the talent.
  void BeforeTheLevel() override {
    const auto& talents = DataManager::Instance().GetTalentList();
    const auto talent = std::ranges::find(talents, kKeeperTalent, &MetaTalentData::dataId);
    ASSERT_NE(talent, talents.end());
    TalentStatus& learnt = UserDataManager::UserData().GetOrAddTalentStatus((*talent)->id);
    learnt.level = 2;
    learnt.on = true;
  }
  void TearDown() override {
    UserDataManager::UserData().GetOrAddTalentStatus(kKeeperTalent) = {.id = kKeeperTalent};
    Interactables::TearDown();
  }

 protected:
  static constexpr int kKeeperSeed = 2;  // a level whose keeper is a healer (the layout decides both)
  static constexpr int kKeeperTalent = 20012;

  // The keepers that the level's save holds.
  static std::vector<NPCEntity*> SavedKeepers() {
    std::vector<NPCEntity*> found;
    for (const auto& record : Objects().GetGameSaveData().objects) {
      if (record && std::dynamic_pointer_cast<NPCStatus>(record->status))
        found.push_back(&Find<NPCEntity>(record->id));
    }
    return found;
  }
};

TEST_F(KeeperRoom, AKeeperComesBackWhereItStoodAndAsItWasLeft) {
  const std::vector<NPCEntity*> keepers = SavedKeepers();
  ASSERT_EQ(keepers.size(), 1u) << "seed " << kKeeperSeed << " makes a level with " << keepers.size()
                                << " keepers: pick a seed whose level holds one, a healer";
  NPCEntity& keeper = *keepers.front();
  const int id = keeper.id;
  const Vec2 place = keeper.Position2D();
  const auto* view = dynamic_cast<const NPC*>(keeper.GetObjOrPrefabInstance());
  ASSERT_TRUE(view);
  ASSERT_EQ(view->type, NpcType::Heal) << "the keeper of seed " << kKeeperSeed << " is no healer";
  {
    int wound = Hero().HpMax() / 2;
    Hero().TakeDamage(wound, {});
    StepSeconds(1);
    const int hurt = Hero().Hp();
    Use(keeper);
    EXPECT_GT(Hero().Hp(), hurt);
    EXPECT_TRUE(keeper.IsUsed());
  }

  SaveAndResume();
  ASSERT_EQ(SavedKeepers().size(), 1u) << "the keeper was lost on the resume";
  NPCEntity& restored = Find<NPCEntity>(id);
  EXPECT_EQ(restored.Position2D(), place);
  EXPECT_TRUE(restored.IsUsed());
  EXPECT_FALSE(restored.Enable());

  // Saved again from the resumed level, it is still choice.
  SaveAndResume();
  ASSERT_EQ(SavedKeepers().size(), 1u) << "the keeper was lost on the second resume";
  EXPECT_TRUE(Find<NPCEntity>(id).IsUsed());
}

// Goods keep their price through a save; buying takes that much gold and the goods leave the counter, and a
// hero who is short of gold takes nothing.
TEST_F(Interactables, AShopSellsForItsPriceAndOnlyToWhoCanPay) {
  // A heart, which a hero can always take: a potion at full health would be refused whatever it cost.
  auto* goods = GameFunctions::GenShopItem(ToVec3(Hero().Position2D() + Vec2(2, 0)), DataManager::DropIdShop,
                                           ShopPriceType::Gold,
                                           DataManager::Instance().GetItemOfUsage(Usage::PowerUpHeart));
  ASSERT_TRUE(goods);
  Step(2);
  const int id = goods->id;
  const int price = goods->PurchasePrice();
  ASSERT_GT(price, 0);
  SaveAndResume();
  auto& shop = Find<ShopItemEntity>(id);
  EXPECT_EQ(shop.PurchasePrice(), price);

  BackpackData& backpack = Deref(Hero().backpack);
  backpack.AddGold(price - 1 - backpack.Gold());
  Use(shop);
  if (GameController::Instance()->IsPause) Answer(true);
  StepSeconds(1);
  EXPECT_EQ(backpack.Gold(), price - 1);
  EXPECT_FALSE(shop.IsTrash()) << "sold to a hero who could not pay";

  backpack.AddGold(10);
  const Ref<ShopItemEntity> sold(&shop);  // once sold, the goods are freed at the end of their frame
  Use(shop);
  if (GameController::Instance()->IsPause) Answer(true);
  ASSERT_TRUE(StepUntil([&] { return !sold || sold->IsTrash(); }, 3)) << "the goods stayed on the counter";
  EXPECT_EQ(backpack.Gold(), 9);
}

// A potion's price: a small one costs more for what it gives, every one grows dearer with the level, and
// one that gives nothing costs nothing.
TEST_F(Interactables, APotionsPriceFollowsWhatItGivesAndTheLevel) {
  auto* goods = GameFunctions::GenShopItem(ToVec3(Hero().Position2D() + Vec2(2, 0)), DataManager::DropIdShop,
                                           ShopPriceType::Gold, nullptr);
  ASSERT_TRUE(goods);
  ItemData& potion = *goods->data;
  potion.type = ItemType::Potion;
  potion.level = 0;  // no spread
  const float rise = Game::Session().LevelOrder() * 0.6f + 1;
  for (const auto& [gives, base] :
       {std::pair(50, 75), std::pair(200, 200), std::pair(0, 0), std::pair(-5, 0)}) {
    potion.value1 = gives;
    EXPECT_EQ(goods->RandomPrice(), TruncateToInt(rise * static_cast<float>(base))) << gives;
  }
}

}  // namespace
// The developer's next-passive weapon: each call for a type hands the hero that type's weapon with the next
// passive of its pool, and another type counts on its own.
TEST_F(Interactables, TheNextPassiveCheatStepsThroughAWeaponTypesPassives) {
  DataManager& data = DataManager::Instance();
  const auto type = Deref(Hero().GetWeapon(0)).equipData->weaponType;
  const auto passiveOf = [](const ItemData& weapon) {
    return weapon.equipData->passives.empty() ? nullptr : weapon.equipData->passives.front();
  };
  for (int order = 1; order <= 3; ++order) {
    Hero().CheatGetWeaponNextPassive(type);
    const ItemData& held = Deref(Hero().GetWeapon(0));
    EXPECT_EQ(held.equipData->weaponType, type);
    EXPECT_EQ(passiveOf(held), passiveOf(Deref(data.GetSpecificPassiveOrderWeapon(type, order, 1))))
        << "order " << order;
  }
  const auto other = type == WeaponType::Bow ? WeaponType::SwordAndShield : WeaponType::Bow;
  Hero().CheatGetWeaponNextPassive(other);
  EXPECT_EQ(passiveOf(Deref(Hero().GetWeapon(0))),
            passiveOf(Deref(data.GetSpecificPassiveOrderWeapon(other, 1, 1))));
}

// The middle of the floor cell farthest from `from` whose neighbours are floor too, where a hero can stand.
static Vec2 FarFloor(Vec2 from) {
  const MapData& map = Deref(LevelAccess::Map());
  Vec2 best = from;
  for (int x = 1; x + 1 < map.size.x; ++x) {
    for (int y = 1; y + 1 < map.size.y; ++y) {
      bool open = true;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) open = open && map.IsFloor(IntVector2(x + dx, y + dy));
      const Vec2 at = map.PointToCenterPosition({x, y});
      if (open && Distance(at, from) > Distance(best, from)) best = at;
    }
  }
  return best;
}

// Only what the hero stands at is current, and so only that answers the interact key: an item that the hero
// left behind, by walking, by a jump across the level or by its going out of view, is not.
TEST_F(Interactables, AnItemLeftBehindIsNoLongerCurrent) {
  ItemEntity& weapon = DropAWeaponAhead();
  const Vec2 start = Hero().Position2D();
  Hero().SetPosition(weapon.Position());
  ASSERT_TRUE(StepUntil([&] { return BubbleEntity::Current() == &weapon; }, 2));
  Step(2);
  Hero().SetPosition(ToVec3(FarFloor(start)));
  Step(1);
  ASSERT_FALSE(weapon.IsMounted()) << "the item should have gone out of view";
  EXPECT_NE(BubbleEntity::Current(), &weapon) << "an item out of view stayed current";

  Hero().SetPosition(weapon.Position());
  ASSERT_TRUE(StepUntil([&] { return BubbleEntity::Current() == &weapon; }, 2)) << "it never came back";
  Hero().SetPosition(weapon.Position() + Vec3(4, 0, 0));
  StepSeconds(0.1f);
  EXPECT_NE(BubbleEntity::Current(), &weapon) << "an item the hero walked away from stayed current";
}

// An opened box in view answers the picture it shows, the open one; out of view it answers its level's shut
// picture, which is what the mini-map takes for a box it meets again there.
TEST_F(Interactables, AnOpenedBoxOutOfViewAnswersItsShutPicture) {
  auto& box = Make<TreasureBoxEntity>(ResType::PrefabObjects, "Dung/TreasureBox", {3, 0});
  const TreasureBox& view = Deref(box.mountedSceneObject->GetComponent<TreasureBox>());
  const Sprite* shut = view.onSprites.at(std::min<size_t>(box.level, view.onSprites.size() - 1)).Get();
  const Sprite* open = view.offSprites.at(std::min<size_t>(box.level, view.offSprites.size() - 1)).Get();
  ASSERT_NE(shut, open);
  EXPECT_EQ(box.GetCurrentSprite(), shut);
  const Vec2 start = Hero().Position2D();
  Hero().SetPosition(box.Position());
  ASSERT_TRUE(StepUntil([&] { return box.IsOpen; }, 1));
  EXPECT_EQ(box.GetCurrentSprite(), open);
  Hero().SetPosition(ToVec3(FarFloor(start)));
  Step(1);
  ASSERT_FALSE(box.IsMounted()) << "the box should have gone out of view";
  EXPECT_EQ(box.GetCurrentSprite(), shut);
}

// The prompt never covers the hero: it stands over the keeper, or above the hero's head when he stands above
// or beside the keeper.
TEST_F(Interactables, APromptStaysClearOfTheHero) {
  auto& keeper = Make<NPCEntity>(ResType::PrefabInteractable, "NpcRune", {3, 0});
  const Camera& camera = Deref(Camera::Main());
  const auto screenY = [&](Vec3 at) { return camera.WorldToScreenPoint(at).y; };
  const float up = screenY(keeper.Position() + Vec3(0, 1, 0)) > screenY(keeper.Position()) ? 1.f : -1.f;
  const PanelInteractBubble& prompt = Deref(UIIndex::Instance()->panelInteractBubble.Get());
  struct Case {
    const char* side;
    Vec2 standing;
  };
  for (const Case& each : {Case{"below", {0, -1.25f}}, Case{"above", {0, 1.25f}}, Case{"left", {-1.45f, 0}},
                           Case{"right, higher", {1.45f, 0.6f}}}) {
    SCOPED_TRACE(each.side);
    Hero().SetPosition(keeper.Position() + ToVec3(each.standing));
    ASSERT_TRUE(StepUntil([&] { return BubbleEntity::Current() == &keeper; }, 2))
        << "the keeper was not offered";
    StepSeconds(0.2f);
    ASSERT_TRUE(prompt.Object().IsActive()) << "the keeper in reach shows no prompt";
    const float shown = prompt.GetTransform().Position().y * up;
    EXPECT_GE(shown, screenY(keeper.Position()) * up) << "the prompt is not over the keeper";
    EXPECT_GT(shown, screenY(Hero().Position() + Vec3(0, 0.5f, 0)) * up) << "the prompt covers the hero";
  }
}

}  // namespace game

namespace game {
namespace {

// Goods stand side by side on a counter, a cell apart: the prompt of the goods in reach covers neither item
// nor price of the goods beside them, nor the hero, wherever by the stand the hero stands, in either
// language.
TEST_F(Interactables, AShopsPromptLeavesTheNextStandsGoodsInView) {
  constexpr float kStandsApart = 2.56f;
  std::vector<ShopItemEntity*> counter;
  for (const float x : {-kStandsApart, 0.f, kStandsApart}) {
    counter.push_back(GameFunctions::GenShopItem(ToVec3(Hero().Position2D() + Vec2(3 + x, 2)),
                                                 DataManager::DropIdShop, ShopPriceType::Gold, nullptr));
    ASSERT_TRUE(counter.back());
  }
  Step(2);
  // What shows of a stand: its item, and its price below it.
  const auto standOnScreen = [](const ShopItemEntity& goods) {
    return OnScreen(goods.Position(), {-0.5f, -0.9f}, {0.5f, 0.5f});
  };
  using Popup = Options::UIItemPopupType;
  for (const Popup popup : {Popup::Brief, Popup::Detail}) {
    const PanelItemDesc& prompt = ItemCardShownAs(popup);
    for (const Language* language : {Language::En(), Language::Sc()}) {
      SCOPED_TRACE(fmt::format("{} {}", popup == Popup::Brief ? "brief" : "detail", language->shortKey));
      MultiLanguage::Instance()->SetLanguage(language);
      for (const Vec2& standing :
           {Vec2(-0.6f, -1.0f), Vec2(0, -0.7f), Vec2(0, 0), Vec2(0.6f, 1.0f), Vec2(0, 1.2f)}) {
        Hero().SetPosition(counter[1]->Position() + Vec3(0, -3, 0));  // away, so that it shows afresh
        ASSERT_TRUE(StepUntil([&] { return BubbleEntity::Current() == nullptr; }, 2));
        Hero().SetPosition(counter[1]->Position() + ToVec3(standing));
        ASSERT_TRUE(StepUntil([&] { return BubbleEntity::Current() == counter[1]; }, 2));
        StepSeconds(0.3f);
        ASSERT_TRUE(prompt.Object().IsActive()) << "the goods in reach show no prompt";
        const Bounds shown = UIRect::Of(prompt).WorldBounds();
        for (const ShopItemEntity* beside : {counter[0], counter[2]}) {
          const Bounds stand = standOnScreen(*beside);
          EXPECT_FALSE(shown.Min().x < stand.Max().x && stand.Min().x < shown.Max().x &&
                       shown.Min().y < stand.Max().y && stand.Min().y < shown.Max().y)
              << "standing at " << standing.x << "," << standing.y << ": the prompt " << shown.Min().x << ".."
              << shown.Max().x << " x " << shown.Min().y << ".." << shown.Max().y << " covers the stand at "
              << stand.Min().x << ".." << stand.Max().x << " x " << stand.Min().y << ".." << stand.Max().y;
        }
        const Bounds hero = OnScreen(Hero().Position(), {-0.4f, -0.2f}, {0.4f, 1.2f});
        EXPECT_FALSE(shown.Min().x < hero.Max().x && hero.Min().x < shown.Max().x &&
                     shown.Min().y < hero.Max().y && hero.Min().y < shown.Max().y)
            << "standing at " << standing.x << "," << standing.y << ": the prompt covers the hero";
      }
    }
  }
  MultiLanguage::Instance()->SetLanguage(Language::En());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// An item's card covers neither the item nor the hero, wherever round the item the hero stands: its name and
// the key that takes it centred over the item, and over the hero's head where she stands higher; its full
// description wholly beside it, on the side away from the hero.
TEST_F(Interactables, AnItemsCardCoversNeitherTheItemNorTheHero) {
  ItemEntity& weapon = DropAWeaponAhead();
  const auto overlap = [](const Bounds& a, const Bounds& b) {
    return a.Min().x < b.Max().x && b.Min().x < a.Max().x && a.Min().y < b.Max().y && b.Min().y < a.Max().y;
  };
  using Popup = Options::UIItemPopupType;
  for (const Popup popup : {Popup::Brief, Popup::Detail}) {
    const PanelItemDesc& card = ItemCardShownAs(popup);
    for (const Vec2& standing :
         {Vec2(0.9f, 0), Vec2(0.8f, 0.6f), Vec2(-0.9f, 0), Vec2(0, 0.9f), Vec2(0, -0.9f)}) {
      SCOPED_TRACE(fmt::format("{} standing at {},{}", popup == Popup::Brief ? "brief" : "detail", standing.x,
                               standing.y));
      Hero().SetPosition(weapon.Position() + Vec3(0, -4, 0));  // away, so that it shows afresh
      ASSERT_TRUE(StepUntil([] { return BubbleEntity::Current() == nullptr; }, 2));
      Hero().SetPosition(weapon.Position() + ToVec3(standing));
      ASSERT_TRUE(StepUntil([&] { return BubbleEntity::Current() == &weapon; }, 2));
      StepSeconds(0.3f);
      ASSERT_TRUE(card.Object().IsActive()) << "the item in reach shows no card";
      const Bounds shown = UIRect::Of(card).WorldBounds();
      const Bounds item = OnScreen(weapon.Position(), {-0.5f, -0.5f}, {0.5f, 0.5f});
      EXPECT_FALSE(overlap(shown, item)) << "the card covers the item";
      EXPECT_FALSE(overlap(shown, OnScreen(Hero().Position(), {-0.4f, -0.2f}, {0.4f, 1.2f})))
          << "the card covers the hero";
      if (popup == Popup::Brief) {
        EXPECT_NEAR(shown.center.x, item.center.x, 1) << "the name stands off to a side of the item";
        EXPECT_GT(shown.Min().y, item.Max().y) << "the name is not over the item";
      }
    }
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The item stays in reach while the hero walks round it: its card, shown on one side, goes to the other once
// the hero has come there, so that it never covers the hero, for goods on a stand as for an item on the
// floor.
TEST_F(Interactables, AnItemsCardKeepsClearOfAHeroWalkingRoundIt) {
  const auto overlap = [](const Bounds& a, const Bounds& b) {
    return a.Min().x < b.Max().x && b.Min().x < a.Max().x && a.Min().y < b.Max().y && b.Min().y < a.Max().y;
  };
  ItemEntity& weapon = DropAWeaponAhead();
  ItemEntity& goods = Deref(GameFunctions::GenShopItem(
      weapon.Position() + Vec3(6, 0, 0), DataManager::DropIdShop, ShopPriceType::Gold, nullptr));
  Step(2);
  struct Walk {
    ItemEntity* item;
    Vec2 from, to;
  };
  const PanelItemDesc& card = ItemCardShownAs(Options::UIItemPopupType::Detail);
  for (const Walk& walk : {Walk{&weapon, {0.9f, 0}, {-0.9f, 0}}, Walk{&weapon, {-0.9f, 0.3f}, {0.9f, 0.3f}},
                           Walk{&goods, {0, 0}, {0, -1.0f}}, Walk{&goods, {0, -1.0f}, {0, 0.6f}}}) {
    SCOPED_TRACE(fmt::format("{} from {},{} to {},{}", walk.item == &goods ? "goods" : "weapon", walk.from.x,
                             walk.from.y, walk.to.x, walk.to.y));
    Hero().SetPosition(walk.item->Position() + Vec3(0, -4, 0));  // away, so that it shows afresh
    ASSERT_TRUE(StepUntil([] { return BubbleEntity::Current() == nullptr; }, 2));
    Hero().SetPosition(walk.item->Position() + ToVec3(walk.from));
    ASSERT_TRUE(StepUntil([&] { return BubbleEntity::Current() == walk.item; }, 2));
    StepSeconds(0.3f);
    constexpr int kSteps = 10;
    for (int step = 1; step <= kSteps; ++step) {
      Hero().SetPosition(walk.item->Position() + ToVec3(glm::mix(walk.from, walk.to, float(step) / kSteps)));
      StepSeconds(0.05f);
    }
    StepSeconds(0.2f);
    ASSERT_EQ(BubbleEntity::Current(), walk.item) << "the walk left the item's reach";
    ASSERT_TRUE(card.Object().IsActive());
    EXPECT_FALSE(
        overlap(UIRect::Of(card).WorldBounds(), OnScreen(Hero().Position(), {-0.4f, -0.2f}, {0.4f, 1.2f})))
        << "the card covers the hero at the end of the walk";
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A heart scroll raises the maximum health of the hero who takes it, the second of the pair as well as the
// first, and says whose health rose.
TEST_F(Interactables, AHeartServesTheHeroWhoTakesItAndSaysSo) {
  for (int taken = 0; taken < 2; ++taken) {
    SCOPED_TRACE(taken == 0 ? "by the first hero" : "after a switch");
    if (taken == 1) {
      const PlayerEntity* before = &Hero();
      Deref(Hero().shifter).ShiftPlayer(/*withSkill=*/false);
      ASSERT_TRUE(StepUntil([&] { return &Hero() != before; }, 3)) << "the switch never happened";
      StepSeconds(1);
    }
    PlayerEntity& lead = Hero();
    const PlayerEntity& partner = Deref(Deref(lead.shifter).GetOtherPlayer(&lead));
    const int leadBefore = lead.HpMax(), partnerBefore = partner.HpMax();
    ItemEntity& heart = Deref(GameFunctions::DropOneItem(
        ToVec3(lead.Position2D() + Vec2(0, 2)), DataManager::Instance().GetItemOfUsage(Usage::PowerUpHeart),
        {.spread = false, .showFlash = false}));
    const Ref<ItemEntity> held(&heart);  // once taken, the heart is freed at the end of its frame
    StepSeconds(1);
    Use(heart);
    if (GameController::Instance()->IsPause) Answer(true);
    ASSERT_TRUE(StepUntil([&] { return !held || held->IsTrash(); }, 2)) << "the heart was not taken";
    EXPECT_GT(lead.HpMax(), leadBefore) << "the hero who took it";
    EXPECT_EQ(partner.HpMax(), partnerBefore) << "the partner";
    const Label& message = Deref(UIIndex::Instance()->infoText.Get());
    EXPECT_NE(message.Text().find(HeroName(lead)), std::string::npos) << message.Text();
    EXPECT_NE(message.Text().find(std::to_string(lead.HpMax() - leadBefore)), std::string::npos)
        << message.Text();
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Goods that an ad or gold pays for say what each form of the key does: a press watches the ad, a hold pays
// the gold. Goods for gold alone keep the one price on the press.
TEST_F(Interactables, GoodsForAnAdOrGoldNameTheAdOnThePressAndTheGoldOnTheHold) {
  const PanelItemDesc& card = ItemCardShownAs(Options::UIItemPopupType::Detail);
  const auto hint = [](const Ref<InputHintButton>& button) {
    return button && button->descText && button->Object().IsActive() ? button->descText->Text() : "";
  };
  struct Case {
    ShopPriceType price;
    bool adOnPress, goldOnHold;
  };
  float offset = 3;
  for (const Case& each :
       {Case{ShopPriceType::AdsOrGold, true, true}, Case{ShopPriceType::Gold, false, false}}) {
    SCOPED_TRACE(fmt::format("price type {}", static_cast<int>(each.price)));
    Hero().SetPosition(Hero().Position() + Vec3(0, -6, 0));
    ASSERT_TRUE(StepUntil([] { return BubbleEntity::Current() == nullptr; }, 2));
    ShopItemEntity& goods = Deref(GameFunctions::GenShopItem(Hero().Position() + Vec3(offset, 0, 0),
                                                             DataManager::DropIdShop, each.price, nullptr));
    offset += 3;
    Step(2);
    Hero().SetPosition(goods.Position() + Vec3(0, -0.3f, 0));
    ASSERT_TRUE(StepUntil([&] { return BubbleEntity::Current() == &goods; }, 2));
    StepSeconds(0.3f);
    ASSERT_TRUE(card.Object().IsActive());
    // The price shows as the gold's sprite and the figure.
    const auto says = [&](const std::string& shown, MLKey format) {
      const std::string words = MLString(format).Value();
      return shown.starts_with(words.substr(0, words.find("{0}"))) &&
             shown.find(">" + std::to_string(goods.PurchasePrice()) + "<") != std::string::npos;
    };
    const std::string press = hint(card.takeButton), hold = hint(card.sellButton);
    if (each.adOnPress) {
      EXPECT_EQ(press, MLString(MLKey::ui_itemDesc_watchAd).Value());
    } else {
      EXPECT_TRUE(says(press, MLKey::ui_itemDesc_buy)) << press;
    }
    if (each.goldOnHold) {
      EXPECT_TRUE(says(hold, MLKey::ui_itemDesc_holdToBuy)) << hold;
    } else {
      EXPECT_EQ(hold, "");
    }
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A heart on a choose-one stand is taken like the others beside it: the key asks the stand's question, and
// yes raises the hero's health. Hearts add up: a hero who has taken one takes the next.
TEST_F(Interactables, AHeroWhoTookAHeartTakesTheNext) {
  const std::shared_ptr<ItemData> potion = DataManager::Instance().GetItemOfUsage(Usage::RecoverHp);
  Step(2);
  const Vec3 start = Hero().Position();
  for (int taken = 0; taken < 3; ++taken) {
    SCOPED_TRACE(fmt::format("heart {}", taken + 1));
    Hero().SetPosition(start + Vec3(-2.0f * taken, 0, 0));
    auto& stand = Make<SelectFromTwoEntity>(ResType::PrefabInteractable, "SelectFromTwo", {0, 3});
    const std::shared_ptr<ItemData> heart = DataManager::Instance().GetItemOfUsage(Usage::PowerUpHeart);
    ASSERT_TRUE(heart && heart->type == ItemType::ScrollHp && potion);
    stand.InitFromItems({potion, heart, potion});
    ASSERT_GE(stand.itemSelect.size(), 2u);
    ItemEntity* offered = nullptr;
    for (const Ref<ItemEntity>& item : stand.itemSelect)
      if (item && item->data->type == ItemType::ScrollHp) offered = item.Get();
    ASSERT_TRUE(offered);
    Step(2);
    const int before = Hero().HpMax();
    Use(*offered, {0, -1.1f});
    StepSeconds(0.6f);
    ASSERT_TRUE(GameController::Instance()->IsPause) << "the key did nothing";
    Answer(true);
    StepSeconds(0.5f);
    EXPECT_GT(Hero().HpMax(), before);
    EXPECT_TRUE(stand.isSelected);
  }
}

}  // namespace
}  // namespace game
