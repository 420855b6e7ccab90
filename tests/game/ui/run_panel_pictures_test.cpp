// The weapon swap screen as it is drawn, saved under the build folder's pictures for a person to look at.
#include <gmock/gmock.h>

#include "engine/render/graphics.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/ui_rect.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/records/game_property_item.h"
#include "game/data/records/item_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/registry/run_draws.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/types/language.h"
#include "game/foundation/ui_index.h"
#include "game/input/options/options.h"
#include "game/level/objects/interactables/bubble_entity.h"
#include "game/level/objects/items/shop_item_entity.h"
#include "game/player/player_entity.h"
#include "game/player/player_shift_controller.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/menu_test.h"
#include "game/ui/run/panels/card_contents.h"
#include "game/ui/run/panels/cards.h"
#include "game/ui/run/panels/panel_item_desc.h"
#include "game/ui/run/panels/panel_level_up_confirm.h"
#include "game/ui/run/panels/panel_pick_power_up.h"
#include "game/ui/run/panels/panel_pick_weapon_new.h"
#include "game/ui/run/panels/panel_run_end.h"

namespace game {
namespace {

class RunPanelPictures : public engine::Drawn<MenuTest> {};

float HeightOf(const InfoCard& card) { return Deref(card.GetComponent<UIRect>()).Size().y; }

Bounds BoundsOf(const Component* part) { return Deref(Deref(part).GetComponent<UIRect>()).WorldBounds(); }

// An award's card holds its lines, and with them its icon where it stands above them, in its middle: no more
// room on one side of them than on the other.
void ExpectFilled(const InfoCard& card, bool iconAbove) {
  const Bounds whole = BoundsOf(&card);
  Vec2 low = BoundsOf(card.title.Get()).Min(), high = BoundsOf(card.title.Get()).Max();
  std::vector<const Component*> parts{card.body.Get()};
  if (iconAbove) parts.push_back(card.icon.Get());
  for (const Component* part : parts) {
    if (!part || !part->IsActiveAndEnabled()) continue;
    low = glm::min(low, BoundsOf(part).Min());
    high = glm::max(high, BoundsOf(part).Max());
  }
  const float before = low.y - whole.Min().y, after = whole.Max().y - high.y;
  EXPECT_NEAR(before, after, 0.2f * whole.Size().y)
      << card.title->Text() << " in a card " << whole.Size().y << " high";
}

// The find and the slots say which is which, the find compares itself with the slot under the cursor, which
// the mouse moves as it does on every other screen, and the cards stand equally tall.
TEST_F(RunPanelPictures, TheWeaponSwapScreenTellsTheFindFromTheSlots) {
  StartARun();
  PlayerEntity& player = Deref(GameController::MyPlayer());
  const std::shared_ptr<ItemData> held = player.data->Equipping()->CurrentWeapon();
  ASSERT_TRUE(held && held->equipData);
  const WeaponType type = held->equipData->weaponType;
  const std::shared_ptr<ItemData> found = DataManager::Instance().GetSpecificWeapon(type, 3);
  const std::shared_ptr<ItemData> second = DataManager::Instance().GetSpecificWeapon(type, 2);
  ASSERT_TRUE(found && second);

  auto& panel = Deref(UI().GetPanel<PanelPickWeaponNew>(PanelType::PickWeaponNew));
  panel.Init(found, held, second, [](int, bool, bool) {}, {});
  panel.PushAndPause();
  Settle();

  const InfoCard& find = Deref(panel.found.Get());
  const CardList& slots = Deref(panel.slots.Get());
  ASSERT_EQ(slots.Count(), 3);
  EXPECT_THAT(find.note->Text(), testing::StartsWith("Found"));
  EXPECT_THAT(slots.Card(0).note->Text(), testing::StartsWith("Your slot 1"));
  EXPECT_THAT(slots.Card(1).note->Text(), testing::StartsWith("Your slot 2"));
  EXPECT_EQ(slots.Card(0).footer->Text(), "Swap: yours is left on the floor");
  EXPECT_EQ(slots.Card(2).title->Text(), "Keep your weapons");
  EXPECT_FLOAT_EQ(HeightOf(slots.Card(0)), HeightOf(find));
  EXPECT_FLOAT_EQ(HeightOf(slots.Card(1)), HeightOf(find));
  for (const InfoCard* card :
       std::initializer_list<const InfoCard*>{&find, &slots.Card(0), &slots.Card(1), &slots.Card(2)}) {
    const std::vector<Rect> cells = card->title->CharacterCells();
    ASSERT_FALSE(cells.empty());
    EXPECT_TRUE(
        std::ranges::all_of(cells, [&](const Rect& cell) { return std::abs(cell.y - cells[0].y) < 1; }))
        << card->title->Text() << " breaks onto a second line";
  }

  const std::string againstFirst(find.body->Text());
  InjectInput::MouseMove(Deref(slots.Card(1).GetComponent<UIRect>()).WorldBounds().center);
  Settle();
  EXPECT_EQ(slots.SelectedIndex(panel.BaseLayer()), 1) << "the cursor follows the mouse";
  InjectInput::MouseMove(Deref(find.GetComponent<UIRect>()).WorldBounds().center);
  Settle();
  EXPECT_EQ(slots.SelectedIndex(panel.BaseLayer()), 1)
      << "the find is only looked at; the cursor stays on a slot";
  EXPECT_NE(std::string(find.body->Text()), againstFirst) << "the find now compares itself with slot 2";

  const Path folder = BuildDir() / "pictures" / "run panels";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(Graphics::Screenshot().SavePng((folder / "weapon_swap.png").string()));
}

// Before a weapon goes into the empty second slot the player reads what it costs the pair, and the cursor
// starts on the choice that costs nothing: the empty slot when the pair has no partner left to lose, else
// keeping what is held.
TEST_F(RunPanelPictures, TheSecondSlotSaysWhatItCostsThePartner) {
  StartARun();
  PlayerEntity& player = Deref(GameController::MyPlayer());
  PlayerShiftController& shifter = Deref(GameController::MyPlayerShifter());
  const PlayerEntity& partner = Deref(shifter.GetBackPlayer());
  const std::shared_ptr<ItemData> held = player.data->Equipping()->CurrentWeapon();
  const std::shared_ptr<ItemData> found =
      DataManager::Instance().GetSpecificWeapon(held->equipData->weaponType, 2);
  ASSERT_TRUE(found);
  auto& panel = Deref(UI().GetPanel<PanelPickWeaponNew>(PanelType::PickWeaponNew));
  const Path folder = BuildDir() / "pictures" / "run panels";
  std::filesystem::create_directories(folder);

  struct Case {
    bool single;
    const Language* language;
    bool warns;
    int focus;  // the card under the cursor at the start: 1 the empty slot 2, 2 keeping
  };
  for (const Case& test : {Case{false, Language::En(), true, 2}, Case{false, Language::Sc(), true, 2},
                           Case{true, Language::En(), false, 1}}) {
    SCOPED_TRACE(fmt::format("single {} {}", test.single, test.language == Language::En() ? "en" : "sc"));
    MultiLanguage::Instance()->SetLanguage(test.language);
    shifter.IsSingle = test.single;
    const std::string partnerName = partner.characterData()->NameML();
    int answered = -2;
    panel.Init(found, held, nullptr, [&](int slot, bool, bool) { answered = slot; }, {});
    panel.PushAndPause();
    Settle();
    const CardList& slots = Deref(panel.slots.Get());
    ASSERT_EQ(slots.Count(), 3);
    const std::string warning(slots.Card(1).body->Text());
    EXPECT_EQ(warning.find(partnerName) != std::string::npos, test.warns) << warning;
    EXPECT_TRUE(slots.Card(0).body->Text().find(partnerName) == std::string::npos);
    EXPECT_EQ(slots.SelectedIndex(panel.BaseLayer()), test.focus);
    if (test.warns) {
      EXPECT_TRUE(Graphics::Screenshot().SavePng(
          (folder / fmt::format("weapon_swap_partner_{}.png", test.language == Language::En() ? "en" : "sc"))
              .string()));
    }
    Tap(KeyCode::Return);
    Settle();
    EXPECT_EQ(answered, test.focus == 2 ? -1 : 1) << "confirming at once takes the safe choice";
  }
  shifter.IsSingle = false;
  MultiLanguage::Instance()->SetLanguage(Language::En());
}

// Three offers, one a further level of something owned, drawn for a person to look at.
// A find that only the partner can wield goes to the partner, whose own weapon is not dropped but given up:
// the card names it before the choice, in either language.
TEST_F(RunPanelPictures, AWeaponForThePartnerSaysWhatThePartnerGivesUp) {
  StartARun();
  const PlayerEntity& partner = Deref(Deref(GameController::MyPlayerShifter()).GetBackPlayer());
  const std::shared_ptr<ItemData> given = partner.data->Equipping()->CurrentWeapon();
  ASSERT_TRUE(given && given->equipData);
  const std::shared_ptr<ItemData> found =
      DataManager::Instance().GetSpecificWeapon(given->equipData->weaponType, 2);
  ASSERT_TRUE(found);
  ASSERT_FALSE(Deref(GameController::MyPlayer()).CanUseEquip(*found));
  auto& panel = Deref(UI().GetPanel<PanelPickWeaponNew>(PanelType::PickWeaponNew));
  const Path folder = BuildDir() / "pictures" / "run panels";
  std::filesystem::create_directories(folder);
  for (const Language* language : {Language::En(), Language::Sc()}) {
    const std::string code = language == Language::En() ? "en" : "sc";
    SCOPED_TRACE(code);
    MultiLanguage::Instance()->SetLanguage(language);
    panel.Init(found, nullptr, nullptr, [](int, bool, bool) {}, {.isBackWeapon = true});
    panel.PushAndPause();
    Settle();
    const CardList& slots = Deref(panel.slots.Get());
    ASSERT_EQ(slots.Count(), 2);
    const std::string body(slots.Card(0).body->Text());
    EXPECT_NE(body.find(partner.characterData()->NameML()), std::string::npos) << body;
    const std::string title(slots.Card(0).title->Text());
    EXPECT_NE(title.find(partner.characterData()->NameML()), std::string::npos)
        << title << ": the partner's weapon, not an empty slot";
    EXPECT_NE(body.find(given->GetName()), std::string::npos) << body;
    Tap(KeyCode::LeftArrow);
    Settle();
    ASSERT_EQ(slots.SelectedIndex(panel.BaseLayer()), 0);
    const std::string weighed(Deref(panel.found.Get()).body->Text());
    EXPECT_NE(weighed, CardContents::OfItem(*found, nullptr, nullptr).body)
        << "the find is weighed against the weapon it takes the place of";
    EXPECT_THAT(weighed, testing::StartsWith(CardContents::OfItem(*found, given.get(), nullptr).body));
    EXPECT_TRUE(
        Graphics::Screenshot().SavePng((folder / fmt::format("weapon_for_partner_{}.png", code)).string()));
    Tap(KeyCode::Escape);
    Settle();
  }
  MultiLanguage::Instance()->SetLanguage(Language::En());

  // Once the partner carries the lead's second weapon, the one a find replaces is that one, and it is left on
  // the floor as any swapped weapon is: nothing is given up for good.
  panel.Init(found, nullptr, given, [](int, bool, bool) {}, {.isBackWeapon = true});
  panel.PushAndPause();
  Settle();
  const InfoCard& slot = Deref(panel.slots.Get()).Card(0);
  EXPECT_EQ(slot.footer->Text(), "Swap: yours is left on the floor");
  EXPECT_EQ(std::string(slot.body->Text()).find("for good"), std::string::npos) << slot.body->Text();
  Tap(KeyCode::Escape);
  Settle();
}

TEST_F(RunPanelPictures, OffersOfPowerUps) {
  StartARun();
  const auto& all = DataManager::Instance().powerUpList;
  std::vector<WeightPowerUp> offers;
  for (const PowerUpData* one : all) {
    if (!one->IsPassive() || offers.size() == 3) continue;
    WeightPowerUp& offer = offers.emplace_back(one, 100);
    offer.level = 1;
    if (offers.size() == 1 && one->GetDesc(0, 1, 0) != one->GetDesc(0, 2, 0))
      offer.fromLevel = 1, offer.level = 2;
  }
  auto& panel = Deref(UI().GetPanel<PanelPickPowerUp>(PanelType::PickPowerUp));
  panel.Init(offers, [](const WeightPowerUp&, bool) {}, {});
  panel.PushAndPause();
  Settle();
  const Path folder = BuildDir() / "pictures" / "run panels";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(Graphics::Screenshot().SavePng((folder / "power_up_offers.png").string()));
}

// The window beside a weapon at the hero's feet gives its name on one line, in both of its forms and in both
// languages, however long the names of the weapons run.
TEST_F(RunPanelPictures, AWeaponsNameStandsOnOneLineBesideIt) {
  StartARun();
  PlayerEntity& player = Deref(GameController::MyPlayer());
  const UIIndex& hud = Deref(UIIndex::Instance());
  const Path folder = BuildDir() / "pictures" / "run panels";
  std::filesystem::create_directories(folder);
  // The first rapier, which a duellist starts with, and the longest name of them all.
  const std::shared_ptr<ItemData> rapier = DataManager::Instance().GetSpecificWeapon(WeaponType::Rapier, 1);
  ASSERT_TRUE(rapier);
  std::shared_ptr<ItemData> longest = rapier;
  for (int hero = 1; hero <= 4; ++hero) {
    const auto type = static_cast<WeaponType>(
        DataManager::Instance().GetCharacterData(hero)->defaultWeaponArray.front().value);
    for (int level = 1; level <= 9; ++level) {
      const std::shared_ptr<ItemData> weapon = DataManager::Instance().GetSpecificWeapon(type, level);
      if (weapon && weapon->GetName().size() > longest->GetName().size()) longest = weapon;
    }
  }
  for (const Language* language : {Language::En(), Language::Sc()}) {
    MultiLanguage::Instance()->SetLanguage(language);
    if (language == Language::En()) ASSERT_EQ(rapier->GetName(), "Dockside Rapier");
    for (PanelItemDesc* panel : {static_cast<PanelItemDesc*>(hud.panelItemDescShort.Get()),
                                 static_cast<PanelItemDesc*>(hud.panelItemDescPassing.Get())}) {
      for (const std::shared_ptr<ItemData>& weapon : {rapier, longest}) {
        SCOPED_TRACE(weapon->GetName());
        panel->Init(weapon, nullptr, &player, PanelItemDesc::InteractType::Pick);
        panel->Show();
        panel->SetPosAuto(&player, player.Position());
        Settle();
        Label& title = Deref(Deref(panel->card.Get()).title.Get());
        const std::vector<Rect> cells = title.CharacterCells();
        ASSERT_FALSE(cells.empty());
        const Bounds room = title.GetRect().LocalBounds();
        for (const Rect& cell : cells) {
          EXPECT_NEAR(cell.y, cells.front().y, 1) << panel->Object().name << ": a second line";
          EXPECT_GE(cell.x, room.Min().x - 1) << panel->Object().name << ": beyond the window";
          EXPECT_LE(cell.Max().x, room.Max().x + 1) << panel->Object().name << ": beyond the window";
          EXPECT_GE(cell.height, 20) << "too small to read";
        }
        if (weapon == rapier) {
          const std::string name = fmt::format("item_popup_{}_{}.png", panel->Object().name,
                                               language == Language::En() ? "en" : "sc");
          EXPECT_TRUE(Graphics::Screenshot().SavePng((folder / name).string()));
        }
      }
      panel->Hide();
    }
  }
  MultiLanguage::Instance()->SetLanguage(Language::En());
}

// The heroes page of the pause screen, with the lead holding a few powers, and again after a switch to the
// partner, who holds one of his own.
TEST_F(RunPanelPictures, TheHeroesPageBeforeAndAfterASwitch) {
  StartARun();
  const Path folder = BuildDir() / "pictures" / "run panels";
  std::filesystem::create_directories(folder);
  const auto givePowers = [](PlayerEntity& player, int count) {
    int added = 0;
    for (const PowerUpData* row : DataManager::Instance().runDraws->powerUpsPool) {
      if (added == count) break;
      if (row->type != PowerUpType::Passive || player.data->FindPowerUp(row->id)) continue;
      player.data->AddPowerUp(row, 1, PowerUpSource::Scroll, 0);
      ++added;
    }
  };
  const auto shoot = [&](const std::string& name) {
    Tap(KeyCode::Escape);
    Press(InputCmd::Next);
    Settle();
    EXPECT_TRUE(Graphics::Screenshot().SavePng((folder / name).string()));
    Tap(KeyCode::Escape);
    Settle();
  };
  givePowers(Deref(GameController::MyPlayer()), 3);
  shoot("heroes_page_lead.png");
  Deref(GameController::MyPlayerShifter()).ShiftPlayer(/*withSkill=*/false);
  Settle();
  givePowers(Deref(GameController::MyPlayer()), 1);
  shoot("heroes_page_after_switch.png");
}

class AwardPictures : public RunPanelPictures, public testing::WithParamInterface<LanguageCode> {
 protected:
  void TearDown() override {
    MultiLanguage::Instance()->SetPreferLanguage(LanguageCode::English);
    RunPanelPictures::TearDown();
  }
};

// The awards of a won run and of a level: each card is filled by its icon and its text, not left half empty
// under a single line such as "Diamonds ×1".
TEST_P(AwardPictures, EachCardHoldsItsIconAndTextInTheMiddle) {
  MultiLanguage::Instance()->SetPreferLanguage(GetParam());
  StartARun();
  const std::vector awards{GamePropertyItem{GamePropertyType::Diamond, 1},
                           GamePropertyItem{GamePropertyType::PremiumDiamond, 12}};
  const Path folder = BuildDir() / "pictures" / "run panels";
  std::filesystem::create_directories(folder);
  const std::string language = Language::SystemLanguageToKey(GetParam());

  auto& award = Deref(UI().GetPanel<PanelLevelUpConfirm>(PanelType::PassAwardConfirm));
  award.ShowPassAward(awards.front());
  award.Push();
  Settle();
  ExpectFilled(Deref(award.awardCard.Get()), /*iconAbove=*/true);
  EXPECT_TRUE(
      Graphics::Screenshot().SavePng((folder / fmt::format("level_award_{}.png", language)).string()));
  award.Pop();
  Settle();

  GameSession::Instance().passFinalLevelAwards = awards;
  auto& victory = Deref(UI().GetPanel<PanelWin>(PanelType::Win));
  victory.Push();
  ASSERT_TRUE(StepUntil([&] { return Deref(victory.awards.Get()).Count() == 2; }, 10));
  Settle();
  for (int i = 0; i < 2; ++i) ExpectFilled(victory.awards->Card(i), /*iconAbove=*/false);
  EXPECT_TRUE(
      Graphics::Screenshot().SavePng((folder / fmt::format("victory_awards_{}.png", language)).string()));
}

// A long run's awards, more than the rows hold: the list scrolls on to the newest, above the way on.
TEST_P(AwardPictures, ALongListOfAwardsScrollsAboveTheWayOn) {
  MultiLanguage::Instance()->SetPreferLanguage(GetParam());
  StartARun();
  std::vector many{GamePropertyItem{GamePropertyType::Diamond, 140},
                   GamePropertyItem{GamePropertyType::PremiumDiamond, 10},
                   GamePropertyItem{GamePropertyType::CharacterShard, 3, 5},
                   GamePropertyItem{GamePropertyType::Character, 4}};
  constexpr int kFirstRune = 30001, kRuneKinds = 18;
  for (int i = 0; i < kRuneKinds; ++i) many.push_back({GamePropertyType::Rune, kFirstRune + i, 1});
  GameSession::Instance().passFinalLevelAwards = many;
  GameController::Instance()->Win(GameController::MyPlayer());
  ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Win; }, 10));
  auto& victory = Deref(UI().GetOpeningPanel<PanelRunEnd>(PanelType::Win));
  ASSERT_TRUE(StepUntil([&] { return Deref(victory.awards.Get()).Count() == std::ssize(many); }, 20));
  StepSeconds(3);
  const Path folder = BuildDir() / "pictures" / "run panels";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(Graphics::Screenshot().SavePng(
      (folder / fmt::format("victory_many_awards_{}.png", Language::SystemLanguageToKey(GetParam())))
          .string()));
}

INSTANTIATE_TEST_SUITE_P(RunPanelPictures, AwardPictures,
                         testing::Values(LanguageCode::English, LanguageCode::ChineseSimplified),
                         [](const auto& info) { return Language::SystemLanguageToKey(info.param); });

}  // namespace
}  // namespace game

namespace game {
namespace {

// Goods for an ad or gold on their stand, the keys' hints saying which form of the key pays which way.
TEST_F(RunPanelPictures, GoodsForAnAdOrGold) {
  StartARun();
  PlayerEntity& player = Deref(GameController::MyPlayer());
  const Path folder = BuildDir() / "pictures" / "run panels";
  std::filesystem::create_directories(folder);
  ShopItemEntity& goods = Deref(GameFunctions::GenShopItem(
      player.Position() + Vec3(2, 0, 0), DataManager::DropIdShop, ShopPriceType::AdsOrGold, nullptr));
  StepSeconds(0.5f);
  using Popup = Options::UIItemPopupType;
  for (const auto& [popup, form] : {std::pair{Popup::Brief, "brief"}, std::pair{Popup::Detail, "detail"}})
    for (const Language* language : {Language::En(), Language::Sc()}) {
      UserDataManager::Options().SetValue(
          Options::Item::UIItemPopup,
          Options::ValueStruct(static_cast<int>(popup), Options::ValueType::Enum));
      MultiLanguage::Instance()->SetLanguage(language);
      player.SetPosition(goods.Position() + Vec3(0, -6, 0));
      StepSeconds(0.5f);
      player.SetPosition(goods.Position() + Vec3(0, -0.3f, 0));
      StepSeconds(0.8f);
      EXPECT_EQ(BubbleEntity::Current(), &goods);
      EXPECT_TRUE(Graphics::Screenshot().SavePng(
          (folder / fmt::format("goods_for_ad_or_gold_{}_{}.png", form, language->shortKey)).string()));
    }
  MultiLanguage::Instance()->SetLanguage(Language::En());
}

}  // namespace
}  // namespace game
