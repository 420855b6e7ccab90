// A new player's whole road in one go, with the keys: the first start, the tutorial and back, a run through a
// battle room, a power-up, a shop, the exits and the first boss to the hero's death, a talent learnt with the
// point that it earned, and the next run. The hero is put where a player would have walked, and two levels
// are skipped with the developer's jump that counts them as fought, so that the run earns a talent point.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/render/camera.h"
#include "engine/ui/graphics/image.h"
#include "game/ai/boss/boss_entity.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/records/inventory.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/power_up_status.h"
#include "game/data/rows/level_rows.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/types/ml_string.h"
#include "game/level/generation/pipeline/boss_map.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/generation/pipeline/level_records.h"
#include "game/level/objects/areas/trigger_collider.h"
#include "game/level/objects/interactables/exit_point_entity.h"
#include "game/level/objects/interactables/treasure_box_entity.h"
#include "game/level/objects/items/item_entity.h"
#include "game/level/objects/items/shop_item_entity.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/menu_test.h"
#include "game/ui/menus/controls/panel_options_control_settings.h"
#include "game/ui/menus/panel_unlock_talents.h"
#include "game/ui/navigation/ui_action_hints.h"
#include "game/ui/run/panels/panel_portal_map.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

class WholeRoad : public MenuTest {
 protected:
  static constexpr int kNestEgg = 20002;

  // Only the engine: the road starts at the first screen of a new player.
  void SetUp() override { EngineTest::SetUp(); }
  // The road's draws depend on the seed: on this one the first power offered is new, the shop of 1-2 has
  // goods that two battle rooms' coins pay for, and the run's experience reaches the first talent point.
  void Configure(ApplicationConfig& config) override { config.seed = kRoadSeed; }
  static constexpr int kRoadSeed = 12;

  static PlayerEntity& Hero() { return Deref(GameController::MyPlayer()); }
  static int LevelId() { return Deref(GameSession::Instance().LevelMeta).id; }
  static int Gold() { return Deref(Hero().backpack).Gold(); }
  static int Points() { return UserDataManager::UserData().m_talentPoint; }
  // The powers that the hero's page lists: the passives, and the upgrades of skills, which a scroll's draw
  // offers as well.
  static int PowerUps() {
    const PlayerEntity& hero = Hero();
    const auto upgrades = std::ranges::count_if(Deref(hero.data).powerUps, [](const auto& owned) {
      return owned && owned->data && owned->data->IsEnhance();
    });
    return static_cast<int>(hero.GetPassivePowerUpsToShowInUI().size() + upgrades);
  }

  // The texts of the hints for that command on the bars that are shown.
  static std::vector<std::string> ShownHints(InputCmd cmd) {
    std::vector<std::string> texts;
    for (UIActionHints* bar : Scenes::FindComponents<UIActionHints>()) {
      if (!bar->Visible() || !bar->Object().IsActive()) continue;
      for (const UIActionHints::HintInfo& hint : bar->Hints()) {
        if (hint.target.target.cmd == cmd) texts.push_back(hint.description.Value());
      }
    }
    return texts;
  }

  static std::vector<EnemyEntity*> Alive(const std::vector<Ref<EnemyEntity>>& enemies) {
    std::vector<EnemyEntity*> alive;
    for (const Ref<EnemyEntity>& enemy : enemies) {
      if (enemy && !enemy->IsDead() && !enemy->IsTrash()) alive.push_back(enemy.Get());
    }
    return alive;
  }

  static void Steer(Vec2 way, float slack) {
    InjectInput::Key(KeyCode::A, way.x < -slack), InjectInput::Key(KeyCode::D, way.x > slack);
    InjectInput::Key(KeyCode::S, way.y < -slack), InjectInput::Key(KeyCode::W, way.y > slack);
  }
  static void LetGo() {
    for (const KeyCode key : {KeyCode::A, KeyCode::D, KeyCode::S, KeyCode::W, KeyCode::Mouse0})
      InjectInput::Key(key, false);
    Settle();
  }

  // As a player fights: walks at the nearest foe with the mouse on it and strikes, until `done` holds. False
  // when the hero fell or it took longer.
  [[nodiscard]] static bool Fight(const std::function<std::vector<EnemyEntity*>()>& foes,
                                  FunctionRef<bool()> done, float seconds) {
    PlayerEntity& hero = Hero();
    const bool ended = StepUntil(
        [&] {
          if (done() || hero.IsDead()) return true;
          EnemyEntity* nearest = nullptr;
          for (EnemyEntity* enemy : foes()) {
            if (!nearest || Distance(enemy->Position2D(), hero.Position2D()) <
                                Distance(nearest->Position2D(), hero.Position2D()))
              nearest = enemy;
          }
          if (nearest) {
            Steer(nearest->Position2D() - hero.Position2D(), 1);
            InjectInput::MouseMove(Vec2(Deref(Camera::Main()).WorldToScreenPoint(nearest->Position())));
          }
          InjectInput::Key(KeyCode::Mouse0, Clock::FrameCount() % 12 < 6);
          return false;
        },
        seconds);
    LetGo();
    return ended && !hero.IsDead();
  }

  // Stands at the thing until its prompt is up, and presses the key for it. A hero who reels from a blow,
  // a shot from across the room too, takes up the prompt only once she has her feet again.
  static void Use(const BubbleEntity& thing) {
    Hero().SetPosition(thing.Position2D());
    ASSERT_TRUE(StepUntil([&] { return BubbleEntity::Current() == &thing && !Hero().IsInRecovery(); }, 5))
        << thing.Name();
    Step();
    Tap(KeyCode::E);
  }

  // The offer of a power-up is up: takes the one in focus.
  static void PickAPowerUp() {
    ASSERT_TRUE(StepUntil([] { return Top() == PanelType::PickPowerUp; }, 5)) << "a power-up to pick";
    Settle();
    const int before = PowerUps();
    Tap(KeyCode::Return);
    ASSERT_NE(Top(), PanelType::PickPowerUp) << "a pick closes the choice";
    EXPECT_EQ(PowerUps(), before + 1);
  }

  static std::shared_ptr<TriggerRoom> FirstBattleRoom() {
    const LevelGeneratorNew& level = Deref(GameController::Instance()->levelGen.Get());
    return level.triggerRooms.empty() ? nullptr : level.triggerRooms.front();
  }
  static void EnterBattleRoom(const TriggerRoom& room) {
    Hero().SetPosition(
        GameController::Instance()->map->PointToCenterPosition(room.listPoints[room.listPoints.size() / 2]));
  }

  // Through the waves of the level's first battle room, then to the box that they leave and its power-up.
  static void FightThroughABattleRoom() {
    GameController& game = *GameController::Instance();
    const std::shared_ptr<TriggerRoom> room = FirstBattleRoom();
    ASSERT_TRUE(room);
    EnterBattleRoom(*room);
    ASSERT_TRUE(StepUntil([&] { return game.currentTriggeredRoom == room; }, 5))
        << "stepping in starts the fight";
    ASSERT_TRUE(Fight([&] { return Alive(room->currentEnemies); }, [&] { return room->wave < 0; }, 240))
        << "the waves of " << LevelId() << " are beaten";
    EXPECT_EQ(game.currentTriggeredRoom, nullptr) << "the walls sink";

    auto& box = Deref(ObjectsManager::Instance()->GetObject<TreasureBoxEntity>(room->treasureBoxId));
    std::vector<Ref<ItemEntity>> loot;
    box.OnDropPerItem = [&](ItemEntity& item) { loot.emplace_back(&item); };
    StepSeconds(2);
    const int gold = Gold();
    Hero().SetPosition(box.Position2D());
    StepSeconds(3);
    EXPECT_GT(Gold(), gold) << "the box's coins are picked up on the way";
    const auto scroll = std::ranges::find_if(loot, [](const Ref<ItemEntity>& item) {
      return item && item->data && item->data->usage == Usage::PowerUpScroll;
    });
    ASSERT_NE(scroll, loot.end()) << "the box drops a power-up among its reward";
    ASSERT_NO_FATAL_FAILURE(Use(**scroll));
    ASSERT_NO_FATAL_FAILURE(PickAPowerUp());
  }

  static void BuyFromTheShop() {
    std::vector<ShopItemEntity*> goods;
    for (RenderEntity* entity : ObjectsManager::Instance()->GetRegisteredObjects()) {
      if (auto* onSale = dynamic_cast<ShopItemEntity*>(entity); onSale && onSale->data)
        goods.push_back(onSale);
    }
    ASSERT_FALSE(goods.empty()) << "a shop in " << LevelId();
    std::ranges::stable_sort(goods, std::greater{}, &ShopItemEntity::PurchasePrice);
    const auto affordable = std::ranges::find_if(
        goods, [](const ShopItemEntity* onSale) { return onSale->PurchasePrice() <= Gold(); });
    ASSERT_NE(affordable, goods.end()) << Gold() << " gold pays for none of the goods, priced:" << [&] {
      std::string prices;
      for (const ShopItemEntity* onSale : goods)
        prices += fmt::format(" {} ({})", onSale->PurchasePrice(), onSale->data->GetDesc());
      return prices;
    }();
    ShopItemEntity& bought = **affordable;
    if (bought.data->usage == Usage::RecoverHp) {
      // A potion is sold only to a hurt hero.
      Hero().SetHp(Hero().HpMax() / 2);
    } else if (bought.data->usage == Usage::RecoverMp) {
      // A tonic is sold only to a hero who lacks mana: a skill spends some first.
      Tap(KeyCode::Q);
      ASSERT_TRUE(StepUntil([] { return Hero().Mp() < Hero().MpMax(); }, 2));
    }
    const int price = bought.PurchasePrice(), gold = Gold();
    const bool isScroll = bought.data->type == ItemType::Scroll;
    const Ref<ShopItemEntity> sold(&bought);  // once sold, the goods are freed at the end of their frame
    ASSERT_NO_FATAL_FAILURE(Use(bought));
    if (isScroll) ASSERT_NO_FATAL_FAILURE(PickAPowerUp());
    EXPECT_EQ(Gold(), gold - price);
    StepSeconds(0.5f);
    EXPECT_TRUE(!sold || sold->IsTrash()) << "the goods have left the counter";
  }

  // Until the next level's heroes can move.
  static void Arrive(const GameController* leaving) {
    ASSERT_TRUE(StepUntil(
        [&] {
          const GameController* level = GameController::Instance();
          return level && level != leaving && level->IsGameReady && GameController::IsInGamePhase();
        },
        30));
  }

  static void TakeTheExit() {
    const std::vector<ExitPoint*> exits = Scenes::FindComponents<ExitPoint>();
    ASSERT_FALSE(exits.empty()) << "an exit out of " << LevelId();
    const GameController* leaving = GameController::Instance();
    ASSERT_NO_FATAL_FAILURE(Use(dynamic_cast<ExitPointEntity&>(Deref(exits.front()->entity))));
    ASSERT_NO_FATAL_FAILURE(Arrive(leaving));
  }

  // The developer's jump to the next level, which counts the monsters left in this one as fought.
  static void JumpCountingTheLevelAsFought() {
    DebugSettings::Instance().calcFullExpOnJumpLevel = true;
    const GameController* leaving = GameController::Instance();
    GameController::Instance()->NextLevel(ExtraRoomSpecialType::Exit, /*isCheat=*/true);
    ASSERT_NO_FATAL_FAILURE(Arrive(leaving));
  }
};

TEST_F(WholeRoad, FromTheFirstStartThroughARunAndATalentToTheNextRun) {
  Scenes::Load("menu");
  ASSERT_TRUE(StepUntil([] { return Top() != PanelType::None; }, 20));
  Settle();
  ASSERT_EQ(Top(), PanelType::FirstControlSettings) << "a first start asks what the player plays with";
  Tap(KeyCode::Return);
  const auto* controls = dynamic_cast<PanelOptionsControlSettings*>(UI().CurrentPanel());
  ASSERT_TRUE(controls && controls->isKeyboard) << "the keyboard's controls are shown";
  Tap(KeyCode::R);
  ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Start; }));
  Settle();
  EXPECT_EQ(Focus(), "NewRun");

  // Into the tutorial, and out of it to the title through the pause screen.
  Tap(KeyCode::Return);
  ASSERT_EQ(Top(), PanelType::Confirm) << "a new player is offered the tutorial";
  Tap(KeyCode::Return);
  ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
  EXPECT_TRUE(GameController::isGuidance());
  StepSeconds(2);
  Tap(KeyCode::Return);  // the first hint
  Tap(KeyCode::Escape);
  ASSERT_EQ(Top(), PanelType::Pause);
  for (int i = 0; i < 3; ++i) Tap(KeyCode::DownArrow);
  ASSERT_EQ(Focus(), "Title");
  Tap(KeyCode::Return);
  ASSERT_EQ(Top(), PanelType::Confirm);
  Tap(KeyCode::RightArrow);  // from No, where the question starts
  Tap(KeyCode::Return);
  ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Start; }, 30)) << "back at the title";
  Settle();

  // Skip the tutorial this time, and choose the first two heroes and the offered difficulty. The run's seed
  // is fixed: it would follow the clock, which the tutorial's movie has moved on. The levels' draws follow
  // it, so it is one on which the first power offered is new.
  DebugSettings::Instance().useStationaryRandom = true;
  DebugSettings::Instance().staionaryRandomSeed = 8;
  Tap(KeyCode::Return);
  ASSERT_EQ(Top(), PanelType::Confirm);
  Tap(KeyCode::R);
  ASSERT_EQ(Top(), PanelType::CharSelectPages);
  for (const KeyCode key : {KeyCode::Return, KeyCode::RightArrow, KeyCode::Return, KeyCode::Return}) Tap(key);
  ASSERT_EQ(Top(), PanelType::SelectDifficulty);
  Tap(KeyCode::Return);
  ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
  ASSERT_EQ(LevelId(), 101);
  EXPECT_FALSE(GameController::isGuidance());
  EXPECT_EQ(GameController::MyPlayers().size(), 2u) << "a pair of heroes";
  Step();  // the game's keys come back as the last menu closes

  // The pause screen's map page draws the map and says that Esc goes back, which it does: to the run.
  Tap(KeyCode::Escape);
  ASSERT_EQ(Top(), PanelType::Pause);
  Tap(KeyCode::E), Tap(KeyCode::E);
  EXPECT_THAT(ShownHints(InputCmd::Cancel), testing::ElementsAre(MLString::Return.Value()));
  const std::vector<PanelPortalMap*> maps = Scenes::FindComponents<PanelPortalMap>();
  ASSERT_EQ(maps.size(), 1u);
  EXPECT_TRUE(Deref(maps[0]->map.Get()).texture) << "the page draws the explored map";
  Tap(KeyCode::Escape);
  EXPECT_FALSE(Deref(maps[0]->map.Get()).texture) << "and lets it go once closed";
  EXPECT_EQ(Top(), PanelType::None);
  EXPECT_FALSE(GameController::Instance()->IsPause);

  ASSERT_NO_FATAL_FAILURE(FightThroughABattleRoom());
  ASSERT_NO_FATAL_FAILURE(TakeTheExit());
  ASSERT_EQ(LevelId(), 102);

  // The second level has a shop. Its coins come from its battle room; the hero buys the dearest goods that
  // they pay for.
  ASSERT_NO_FATAL_FAILURE(FightThroughABattleRoom());
  ASSERT_NO_FATAL_FAILURE(BuyFromTheShop());
  ASSERT_NO_FATAL_FAILURE(TakeTheExit());
  ASSERT_EQ(LevelId(), 103);
  ASSERT_NO_FATAL_FAILURE(JumpCountingTheLevelAsFought());
  ASSERT_EQ(LevelId(), 104);

  // The boss wakes once the hero has walked through the gate of its arena. Blows strike as hard as the
  // developer's switch makes them, which the bot uses on bosses too.
  {
    GameController& game = *GameController::Instance();
    StepSeconds(2);
    const BossMap& arena = Deref(Deref(game.levelGen.Get()).bossMap.Get());
    const Vec2 inside = arena.triggerAfterEnter->GetTransform().Position2D();
    const bool woke = StepUntil(
        [&] {
          Steer(inside - Hero().Position2D(), 0.5f);
          return !game.bosses.empty();
        },
        30);
    LetGo();
    ASSERT_TRUE(woke) << "the boss wakes";
    BossEntity& boss = Deref(game.bosses.front().Get());
    DebugSettings::Instance().setAttack = true;
    ASSERT_TRUE(Fight([&] { return std::vector<EnemyEntity*>{&boss}; }, [&] { return boss.IsDead(); }, 120))
        << "the boss falls";
    DebugSettings::Instance().setAttack = false;
    StepSeconds(5);
  }
  ASSERT_NO_FATAL_FAILURE(TakeTheExit());  // to the rest hall
  ASSERT_NO_FATAL_FAILURE(TakeTheExit());
  ASSERT_EQ(LevelId(), 201);
  ASSERT_NO_FATAL_FAILURE(JumpCountingTheLevelAsFought());
  ASSERT_EQ(LevelId(), 202);
  // One more level counted as fought, whatever its draw, puts the run's experience between the first talent
  // point's 300 and the second's 1000.
  ASSERT_NO_FATAL_FAILURE(JumpCountingTheLevelAsFought());
  ASSERT_EQ(LevelId(), 203);

  // The hero stands in the battle room until the monsters kill them. The run's experience lifts the account
  // to the level that brings a talent point.
  ASSERT_EQ(Points(), 0);
  {
    const std::shared_ptr<TriggerRoom> room = FirstBattleRoom();
    ASSERT_TRUE(room);
    EnterBattleRoom(*room);
    // One blow is enough: the monsters may open from beyond their reach, and a hero at full health could
    // stand the whole of the wait.
    Hero().SetHp(1);
    ASSERT_TRUE(StepUntil([] { return Hero().IsDead(); }, 120)) << "the monsters kill the hero";
  }
  ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Lose; }, 10));
  // The way on shows once the experience bar has filled, and the player reads it before pressing it: the
  // summary answers no press for a moment after it shows, as after the screen opens.
  ASSERT_TRUE(StepUntil([] { return Focus() == "Confirm"; }, 10)) << "the way on";
  StepSeconds(1);
  EXPECT_EQ(Points(), 1);
  Tap(KeyCode::Return);
  ASSERT_TRUE(StepUntil([] { return Top() == PanelType::CharSelectPages; }, 10)) << "on to the next run";
  Settle();

  // Back at the title, the point buys the talent that starts every run with coins.
  Tap(KeyCode::Escape);
  ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Start; }, 10));
  Settle();
  Tap(KeyCode::DownArrow);
  ASSERT_EQ(Focus(), "Talents");
  Tap(KeyCode::Return);
  ASSERT_EQ(Top(), PanelType::UnlockTalents);
  const auto& talents = DataManager::Instance().metaTalentList;
  const auto nestEgg = std::ranges::find(talents, kNestEgg, &MetaTalentData::dataId);
  ASSERT_NE(nestEgg, talents.end());
  ASSERT_LE((*nestEgg)->prices.at(0), Points());
  const auto& page = Deref(dynamic_cast<PanelUnlockTalents*>(UI().CurrentPanel()));
  for (size_t i = 0; i < talents.size() && page.nameText->Text() != (*nestEgg)->GetName(); ++i)
    Tap(KeyCode::RightArrow);
  ASSERT_EQ(page.nameText->Text(), (*nestEgg)->GetName()) << "the talent is found by its name";
  Tap(KeyCode::Return);
  EXPECT_EQ(Points(), 0);
  const auto& learnt = UserDataManager::UserData().TalentStatusList();
  ASSERT_EQ(learnt.size(), 1u);
  EXPECT_EQ(learnt[0].id, (*nestEgg)->id);
  EXPECT_EQ(learnt[0].level, 1);
  EXPECT_TRUE(learnt[0].on);

  // And the next run.
  Tap(KeyCode::Escape);
  ASSERT_EQ(Top(), PanelType::Start);
  Tap(KeyCode::UpArrow);
  Tap(KeyCode::Return);
  ASSERT_EQ(Top(), PanelType::CharSelectPages) << "the tutorial is not offered again";
  for (const KeyCode key : {KeyCode::Return, KeyCode::RightArrow, KeyCode::Return, KeyCode::Return}) Tap(key);
  ASSERT_EQ(Top(), PanelType::SelectDifficulty);
  Tap(KeyCode::Return);
  ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
  EXPECT_EQ(LevelId(), 101);
  EXPECT_GT(Gold(), 0) << "the nest egg is in hand";
  EXPECT_EQ(PowerUps(), 0);
}

}  // namespace
}  // namespace game
