#include <gmock/gmock.h>

#include <set>

#include "engine/animation/animator.h"
#include "engine/core/clock.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/scenes.h"
#include "engine/text/markup.h"
#include "engine/text/text_layout.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_rect.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/records/inventory.h"
#include "game/data/records/item_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/session_player_info.h"
#include "game/data/records/skill_state.h"
#include "game/data/registry/run_draws.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/collection_extension.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/types/language.h"
#include "game/foundation/types/power_up_types.h"
#include "game/foundation/ui_index.h"
#include "game/input/options/options.h"
#include "game/input/touch/touch_input_controller.h"
#include "game/level/objects/items/item_entity.h"
#include "game/level/objects/map/map_render_controller.h"
#include "game/level/objects/map/mini_map.h"
#include "game/player/player_entity.h"
#include "game/player/player_shift_controller.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/localisation/text_currency.h"
#include "game/ui/menu_test.h"
#include "game/ui/menus/guidance/guidance_manager.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/navigation/ui_action_hints.h"
#include "game/ui/run/hud/char_statuses.h"
#include "game/ui/run/hud/skill_slot_button.h"
#include "game/ui/run/hud/status_bar.h"
#include "game/ui/run/panels/card_contents.h"
#include "game/ui/run/panels/cards.h"
#include "game/ui/run/panels/panel_block_start.h"
#include "game/ui/run/panels/panel_boss_intro.h"
#include "game/ui/run/panels/panel_item_desc.h"
#include "game/ui/run/panels/panel_pause.h"
#include "game/ui/run/panels/panel_pick_power_up.h"
#include "game/ui/run/panels/panel_portal_map.h"
#include "game/ui/run/panels/panel_run_end.h"
#include "game/ui/run/panels/panel_transport.h"
#include "generated/ml_key.h"

namespace game {
namespace {

class RunPanels : public MenuTest {
 protected:
  // Pauses in the given language and turns to the heroes page.
  static PagePauseCharacter& OpenHeroesPage(const Language* language) {
    MultiLanguage::Instance()->SetLanguage(language);
    Tap(KeyCode::Escape);
    Press(InputCmd::Next);
    auto& pause = Deref(UI().GetPanel<PanelPause>(PanelType::Pause, UILayer::Normal));
    return Deref(dynamic_cast<PagePauseCharacter*>(pause.GetOpeningPage()));
  }
};

PanelPickPowerUp& OpenPick() {
  return Deref(UIController::Instance()->OpenPanel<PanelPickPowerUp>(PanelType::PickPowerUp));
}

std::vector<WeightTheme> Themes(std::initializer_list<EffectTheme> themes) {
  std::vector<WeightTheme> result;
  for (const EffectTheme theme : themes) result.push_back({{.weight = 100}, theme});
  return result;
}

TEST_F(RunPanels, AChosenThemeLeadsToItsOffersAndAPickClosesThePanel) {
  static PowerUpData first, second;
  first.id = 901, second.id = 902;
  first.type = second.type = PowerUpType::SharePassive;
  std::vector<EffectTheme> themes;
  std::vector<int> picks;
  PanelPickPowerUp& panel = OpenPick();
  panel.Init(Themes({EffectTheme::Fire, EffectTheme::Ice}),
             [&](EffectTheme theme) {
               themes.push_back(theme);
               panel.Init({WeightPowerUp(&first, 100), WeightPowerUp(&second, 100)},
                          [&](const WeightPowerUp& offer, bool watchAd) {
                            EXPECT_FALSE(watchAd);
                            picks.push_back(offer.data->id);
                          },
                          {});
             },
             {});
  Settle();
  Move(CmdAxisDirection::Right);
  Press(InputCmd::Confirm);
  EXPECT_EQ(themes, std::vector{EffectTheme::Ice});
  EXPECT_EQ(Top(), PanelType::PickPowerUp) << "the offers follow in the same panel";

  Press(InputCmd::Action1);  // no talent: no second draw
  Press(InputCmd::Confirm);
  EXPECT_EQ(picks, std::vector{901});
  EXPECT_EQ(Top(), PanelType::Start);
}

TEST_F(RunPanels, OnlyACancellableChoiceCanBeLeft) {
  static PowerUpData only;
  only.id = 903, only.type = PowerUpType::SharePassive;
  for (const bool cancellable : {false, true}) {
    int cancels = 0, picks = 0;
    OpenPick().Init({WeightPowerUp(&only, 100)}, [&](const WeightPowerUp&, bool) { ++picks; },
                    {.cancellable = cancellable, .onCancel = [&] { ++cancels; }});
    Settle();
    Press(InputCmd::Cancel);
    EXPECT_EQ(cancels, cancellable ? 1 : 0);
    EXPECT_EQ(Top(), cancellable ? PanelType::Start : PanelType::PickPowerUp);
    if (!cancellable) Press(InputCmd::Confirm);
    EXPECT_EQ(picks, cancellable ? 0 : 1);
    EXPECT_EQ(Top(), PanelType::Start);
  }
}

// A lone offer is not a choice, and is asked as a question; an offer from a stand says before the choice that
// taking it costs the stand's other offers.
TEST_F(RunPanels, ALoneOrAStandsOfferSaysWhatTakingItMeans) {
  const auto& all = DataManager::Instance().powerUpList;
  std::vector<WeightPowerUp> offers;
  for (const PowerUpData* one : all) {
    if (one->IsPassive() && offers.size() < 2) offers.emplace_back(one, 100).level = 1;
  }
  ASSERT_EQ(offers.size(), 2u);
  struct Case {
    size_t count;
    PowerUpSource source;
    const char* heading;
    bool warns;
  };
  for (const Case& test : {Case{2, PowerUpSource::Scroll, "Choose a power", false},
                           Case{1, PowerUpSource::Scroll, "Take this power?", false},
                           Case{1, PowerUpSource::SelectFromThree, "Take this power?", true}}) {
    SCOPED_TRACE(test.heading);
    PanelPickPowerUp& panel = OpenPick();
    panel.Init({offers.begin(), offers.begin() + static_cast<std::ptrdiff_t>(test.count)},
               [](const WeightPowerUp&, bool) {}, {.source = test.source, .cancellable = true});
    Settle();
    EXPECT_EQ(Deref(panel.heading.Get()).Text(), test.heading);
    EXPECT_EQ(std::string(Deref(panel.subheading.Get()).Text()).find("vanish") != std::string::npos,
              test.warns);
    Press(InputCmd::Cancel);
  }
}

// On the map page the keys that zoom the view in play zoom the map, a clear step for each press.
TEST_F(RunPanels, TheMapZoomsAStepForEachPressOfAZoomKey) {
  StartARun();
  Tap(KeyCode::Escape);
  ASSERT_EQ(Top(), PanelType::Pause);
  Tap(KeyCode::E), Tap(KeyCode::E);
  const std::vector<PanelPortalMap*> maps = Scenes::FindComponents<PanelPortalMap>();
  ASSERT_EQ(maps.size(), 1u);
  // The map's title stands above its frame, not on the frame's edge.
  const auto bounds = [&](std::string_view name) {
    for (UIRect* rect : maps[0]->GetComponentsInChildren<UIRect>())
      if (rect->Object().name == name) return rect->WorldBounds();
    ADD_FAILURE() << name;
    return Bounds{};
  };
  EXPECT_GE(bounds("Caption").Min().y, bounds("Frame").Max().y);
  // Its key hints have a line of their own below the frame.
  EXPECT_LE(bounds("Hints").Max().y, bounds("Frame").Min().y);
  // No portal has woken at the start, and the page that shows the map calls itself the map.
  ASSERT_TRUE(GameController::Instance()->GetActivePortals().empty());
  EXPECT_EQ(Deref(maps[0]->caption.Get()).Text(), MLString(MLKey::ui_portalMap_map).Value());
  const float opened = maps[0]->PixelsPerCell();
  ASSERT_GT(opened, 0);
  Tap(KeyCode::Equals);
  EXPECT_GE(maps[0]->PixelsPerCell(), opened * 1.2f);
  Tap(KeyCode::Minus), Tap(KeyCode::Minus);
  EXPECT_LE(maps[0]->PixelsPerCell(), opened / 1.2f);

  // With the map dragged so that the hero stands near the frame's side, zoomed in as far as it goes, she is
  // still in the frame.
  Camera& camera = Deref(MapRenderController::Current()->overallMiniMapCamera.Get());
  const Vec2 hero = MapRenderController::Current()->GetMiniPointPos(GameController::MyPlayer()->Position2D());
  const Vec2 frame = bounds("Frame").Size();
  const auto half = [&] {
    return Vec2(camera.orthographicSize * frame.x / frame.y, camera.orthographicSize);
  };
  camera.GetTransform().SetPosition(Vec3(hero - half() * 0.8f, camera.GetTransform().Position().z));
  for (int notch = 0; notch < 12; ++notch) {
    Tap(KeyCode::Equals);
    EXPECT_TRUE((Bounds{camera.GetTransform().Position2D(), half()}.Contains(hero)))
        << "after notch " << notch;
  }
}

// The map opens with all the explored floor in its frame, a narrow corridor explored far above the hero too.
TEST_F(RunPanels, TheMapOpensOnAllTheExploredFloor) {
  StartARun();
  MapRenderController& renderer = Deref(MapRenderController::Current());
  MapData& map = Deref(renderer.map.get());
  const IntVector2 hero = map.PositionToPoint(GameController::MyPlayer()->Position2D());
  // Two columns wide, between the columns that the explored extent samples (every fourth from the last), and
  // up to forty rows above the hero, as the grid lets.
  int left = hero.x + 1;
  while ((map.pointVisited.Width() - 1 - left) % 4 != 2) ++left;
  std::vector<IntVector2> corridor;
  for (int up = 1; up <= 40 && hero.y + up < map.pointVisited.Height() - 1; ++up) {
    for (const int x : {left, left + 1}) corridor.push_back({x, hero.y + up});
  }
  ASSERT_GE(corridor.size(), 20u);
  for (const IntVector2 cell : corridor) map.pointVisited[cell] = true;
  Tap(KeyCode::M);
  ASSERT_EQ(Top(), PanelType::Pause);
  const std::vector<PanelPortalMap*> maps = Scenes::FindComponents<PanelPortalMap>();
  ASSERT_EQ(maps.size(), 1u);
  const Camera& camera = Deref(renderer.overallMiniMapCamera.Get());
  const Vec2 size = Deref(maps[0]->map->GetComponent<UIRect>()).Size();
  const Bounds view{camera.GetTransform().Position2D(),
                    Vec2(camera.orthographicSize * size.x / size.y, camera.orthographicSize)};
  for (const IntVector2 cell : corridor) {
    EXPECT_TRUE(view.Contains(renderer.GetMiniPointPos(map.PointToCenterPosition(cell))))
        << "explored cell " << cell.x << "," << cell.y << " outside the map's frame";
  }
}

// A portal's mark that the panned map has carried out of its frame is hidden there: it neither draws over the
// caption nor takes the pointer.
TEST_F(RunPanels, APortalsMarkPannedOutOfTheMapIsClippedByItsFrame) {
  StartARun();
  const Vec2 hero = GameController::MyPlayer()->Position2D();
  GameController::Instance()->activePortals.emplace_back(-1, hero);
  Tap(KeyCode::Escape);
  ASSERT_EQ(Top(), PanelType::Pause);
  Tap(KeyCode::E), Tap(KeyCode::E);
  const std::vector<PanelPortalMap*> maps = Scenes::FindComponents<PanelPortalMap>();
  ASSERT_EQ(maps.size(), 1u);
  const auto rectOf = [&](std::string_view name) -> UIRect& {
    for (UIRect* rect : maps[0]->GetComponentsInChildren<UIRect>())
      if (rect->Object().name == name) return *rect;
    throw std::runtime_error(std::string(name));
  };
  for (int notch = 0; notch < 8; ++notch) Tap(KeyCode::Equals);
  // The map zoomed in and panned until the portal's point is a little past a side of the view, whichever side
  // the level's edges let the view go.
  Camera& camera = Deref(MapRenderController::Current()->overallMiniMapCamera.Get());
  BigMiniMapCamera& panner = Deref(camera.GetComponent<BigMiniMapCamera>());
  const Vec2 point = MapRenderController::Current()->GetMiniPointPos(hero);
  const Bounds frame = rectOf("Frame").WorldBounds();
  Bounds mark;
  bool outside = false;
  for (const Vec2& side : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)}) {
    const Vec2 half(camera.orthographicSize * frame.Size().x / frame.Size().y, camera.orthographicSize);
    panner.SetToPos(Vec3(point + side * half * 1.2f, 0));
    Step(2);
    mark = rectOf("Mark").WorldBounds();
    if (!frame.Contains(mark.center) &&
        maps[0]->GetComponent<UIRect>()->WorldBounds().Contains(mark.center)) {
      outside = true;
      break;
    }
  }
  ASSERT_TRUE(outside) << "the map cannot be panned to carry the mark out of its frame";
  const std::vector<SceneObject*> hits = UIEvents::HitTest(mark.center);
  EXPECT_EQ(std::ranges::count(hits, &rectOf("Mark").Object()), 0) << "the mark is shown above the frame";
}

// The pause screen opens on its first page, whichever page it was left on.
TEST_F(RunPanels, ThePauseScreenOpensOnItsFirstPage) {
  StartARun();
  for (const int pages : {1, 2}) {
    Tap(KeyCode::Escape);
    ASSERT_EQ(Top(), PanelType::Pause);
    auto& pause = Deref(UI().GetOpeningPanel<PanelPause>(PanelType::Pause));
    EXPECT_NE(dynamic_cast<PagePauseSystem*>(pause.GetOpeningPage()), nullptr) << "after page " << pages;
    for (int page = 0; page < pages; ++page) Press(InputCmd::Next);
    EXPECT_EQ(dynamic_cast<PagePauseSystem*>(pause.GetOpeningPage()), nullptr);
    Tap(KeyCode::Escape);
    ASSERT_NE(Top(), PanelType::Pause);
  }
  Tap(KeyCode::Escape);
  EXPECT_NE(dynamic_cast<PagePauseSystem*>(
                Deref(UI().GetOpeningPanel<PanelPause>(PanelType::Pause)).GetOpeningPage()),
            nullptr);
}

// The map's key opens the map and closes it again; its bar names the zoom commands with the keys the
// controls bind, and a click or a tap on one zooms as its key does.
TEST_F(RunPanels, TheMapKeyClosesTheMapAndItsZoomHintsZoom) {
  StartARun();
  Tap(KeyCode::M);
  ASSERT_EQ(Top(), PanelType::Pause);
  const std::vector<PanelPortalMap*> maps = Scenes::FindComponents<PanelPortalMap>();
  ASSERT_EQ(maps.size(), 1u);
  const UIActionHints& bar = Deref(maps[0]->uiActionHints.Get());
  InputHintButton* zoomIn = nullptr;
  for (const UIActionHints::HintInfo& hint : bar.Hints()) {
    EXPECT_NE(hint.target.target.cmd, InputCmd::SystemScroll);
    if (hint.target.target == InputCmdTarget::GameButton(InputCmd::ZoomIn)) zoomIn = hint.button.Get();
  }
  ASSERT_TRUE(zoomIn);
  EXPECT_EQ(zoomIn->descText->Text(), MLString(MLKey::input_actionName_game_zoomin).Value());
  EXPECT_EQ(zoomIn->inputCmdIcon->Set(), InputSet::Game);
  const float opened = maps[0]->PixelsPerCell();
  ASSERT_GT(opened, 0);
  Click(UIRect::Of(*zoomIn));
  EXPECT_GE(maps[0]->PixelsPerCell(), opened * 1.2f);
  Tap(KeyCode::M);
  EXPECT_NE(Top(), PanelType::Pause);
  EXPECT_FALSE(GameController::Instance()->IsPause);
}

// The offers stand side by side at one width, however long their words; an upgrade of a skill, which has no
// levels, shows none.
TEST_F(RunPanels, OffersStandAtOneWidthAndAnUpgradeShowsNoLevel) {
  const auto& all = DataManager::Instance().powerUpList;
  const auto upgrade = std::ranges::find_if(all, [](const PowerUpData* one) { return one->IsEnhance(); });
  ASSERT_NE(upgrade, all.end());
  std::vector<WeightPowerUp> offers{WeightPowerUp(*upgrade, 100)};
  for (const PowerUpData* one : all) {
    if (one->IsPassive() && offers.size() < 3) offers.emplace_back(one, 100).level = 1;
  }
  ASSERT_EQ(offers.size(), 3u);
  PanelPickPowerUp& panel = OpenPick();
  panel.Init(offers, [](const WeightPowerUp&, bool) {}, {});
  Settle();
  const CardList& cards = Deref(panel.cards);
  ASSERT_EQ(cards.Count(), 3);
  const auto widthOf = [&](int index) { return Deref(cards.Card(index).GetComponent<UIRect>()).Size().x; };
  EXPECT_FLOAT_EQ(widthOf(1), widthOf(0));
  EXPECT_FLOAT_EQ(widthOf(2), widthOf(0));
  EXPECT_FALSE(cards.Card(0).note->Object().IsActive()) << cards.Card(0).note->Text();
  EXPECT_TRUE(cards.Card(1).note->Object().IsActive());
}

// A further level of an owned power-up marks each value that it raises with what it was, and a card whose
// text is longer makes the whole row as tall as itself.
TEST_F(RunPanels, ALevelUpOfferSaysWhatImprovesAndTheCardsStandEquallyTall) {
  const auto& all = DataManager::Instance().powerUpList;
  const auto scaling = std::ranges::find_if(all, [](const PowerUpData* one) {
    return one->IsPassive() && one->GetDesc(0, 1, 0) != one->GetDesc(0, 2, 0);
  });
  ASSERT_NE(scaling, all.end());
  WeightPowerUp levelUp(*scaling, 100);
  levelUp.fromLevel = 1;
  levelUp.level = 2;
  const CardContent shown = CardContents::OfOffer(levelUp);
  EXPECT_THAT(shown.body, testing::HasSubstr(" → ")) << shown.body;
  EXPECT_NE(shown.body, (*scaling)->GetDesc(0, 2, 0));

  std::vector<WeightPowerUp> offers{levelUp};
  const auto wordiest = std::ranges::max_element(
      all, {}, [](const PowerUpData* one) { return one->IsPassive() ? one->GetDesc(0, 1, 0).size() : 0; });
  offers.emplace_back(*wordiest, 100).level = 1;
  for (const PowerUpData* one : all) {
    if (one->IsPassive() && one != *wordiest && offers.size() < 3) offers.emplace_back(one, 100).level = 1;
  }
  PanelPickPowerUp& panel = OpenPick();
  panel.Init(offers, [](const WeightPowerUp&, bool) {}, {});
  Settle();
  const CardList& cards = Deref(panel.cards);
  ASSERT_EQ(cards.Count(), 3);
  const auto heightOf = [&](int index) { return Deref(cards.Card(index).GetComponent<UIRect>()).Size().y; };
  EXPECT_FLOAT_EQ(heightOf(0), heightOf(1));
  EXPECT_FLOAT_EQ(heightOf(2), heightOf(1));
}

// An upgrade of a skill says first what it adds to the skill, in either language, and then what the skill
// becomes: the whole skill with the upgrade's numbers, not the skill as it was.
TEST_F(RunPanels, ASkillUpgradeOfferLeadsWithWhatItAddsThenTheUpgradedSkill) {
  const auto& all = DataManager::Instance().powerUpList;
  const auto upgrade = std::ranges::find_if(all, [](const PowerUpData* one) {
    return one->Enhancement() && one->Enhancement()->skillId == 1102;  // Tidebreaker, 120% of attack at first
  });
  ASSERT_NE(upgrade, all.end());
  const SkillEnhanceData& enhancement = *(*upgrade)->Enhancement();
  ASSERT_FLOAT_EQ(enhancement.ValueAt(SkillParameter::DamageAttackMult, 1), 1.6f);
  WeightPowerUp offer(*upgrade, 100);
  offer.level = 1;
  for (const Language* language : {Language::En(), Language::Sc()}) {
    MultiLanguage::Instance()->SetLanguage(language);
    const CardContent shown = CardContents::OfOffer(offer);
    ASSERT_FALSE(enhancement.DescAddML().empty());
    EXPECT_THAT(shown.body, testing::StartsWith("<b>" + enhancement.DescAddML() + "</b>\n")) << shown.body;
    EXPECT_THAT(shown.body, testing::HasSubstr("160%")) << shown.body;
    EXPECT_THAT(shown.body, testing::Not(testing::HasSubstr("120%"))) << shown.body;
    EXPECT_THAT(shown.body, testing::Not(testing::HasSubstr((*upgrade)->GetDesc(offer.levelAdd, nullptr))));
  }
  MultiLanguage::Instance()->SetLanguage(Language::En());
}

// A skill upgraded twice reads in the words of its latest upgrade, with both upgrades' numbers, and keeps
// the earlier one's addition; a skill never upgraded reads as its own text.
TEST_F(RunPanels, AnUpgradedSkillDescribesItselfWithEveryUpgrade) {
  const DataManager& data = DataManager::Instance();
  const SkillDataNew* charge = data.GetSkill(1101);
  const SkillEnhanceData* harder = ValueOr(data.skillEnhanceMap, 1111);
  const SkillEnhanceData* sooner = ValueOr(data.skillEnhanceMap, 1112);
  ASSERT_TRUE(charge && harder && sooner);
  EXPECT_EQ(CardContents::SkillDesc(*charge, 10, 1), charge->GetDesc(10, 1));
  const std::shared_ptr<SkillDataNew> upgraded = charge->Clone();
  ASSERT_TRUE(upgraded->EnhanceBy(harder));
  ASSERT_TRUE(upgraded->EnhanceBy(sooner));
  const std::string shown = CardContents::SkillDesc(*upgraded, 10, 1);
  EXPECT_THAT(shown,
              testing::StartsWith(upgraded->GetDesc(10, 1, {.enhance = sooner, .isEnhanceSelf = true})));
  EXPECT_THAT(shown, testing::EndsWith("\n" + harder->DescAddML()));
  EXPECT_THAT(shown, testing::HasSubstr(">200%+"));  // the damage of the first upgrade
  EXPECT_THAT(shown, testing::HasSubstr(">3<"));     // the cooldown of the second
}

// A weapon's card names every attribute in the player's language, with how it differs from the one held,
// and leaves the name and level to the card's own title and note. Each attribute stands on a line of its own,
// so that however narrow the card, no separator is left hanging at a line's end.
TEST_F(RunPanels, AWeaponCardNamesItsAttributesInThePlayersLanguage) {
  ItemData weapon, held;
  weapon.type = held.type = ItemType::Equipment;
  weapon.equipData = std::make_shared<EquipData>();
  weapon.equipData->name = "Blade";
  weapon.equipData->level = weapon.level = 3;
  weapon.equipData->attributes = {{AttributeType::Atk, 12}, {AttributeType::MpRecovery, 1}};
  held.equipData = std::make_shared<EquipData>();
  held.equipData->attributes = {{AttributeType::Atk, 10}, {AttributeType::Def, 5}};
  const std::pair<LanguageCode, const char*> languages[] = {
      {LanguageCode::English,
       "<nobr>Attack 12 <color=#30FF30>(+2)</color></nobr>\n<nobr>Might regain 1 "
       "<color=#30FF30>(+1)</color></nobr>"
       "\n<nobr><color=#FF3030>(Defence -5)</color></nobr>"},
      {LanguageCode::ChineseSimplified,
       "<nobr>攻击 12 <color=#30FF30>(+2)</color></nobr>\n<nobr>能量恢复 1 <color=#30FF30>(+1)</color></nobr>"
       "\n<nobr><color=#FF3030>(防御 -5)</color></nobr>"},
  };
  for (const auto& [language, body] : languages) {
    MultiLanguage::Instance()->SetPreferLanguage(language);
    const std::string shown = CardContents::OfItem(weapon, &held, nullptr).body;
    EXPECT_EQ(shown, body);
    const RichText text = RichText::Parse(shown);
    for (float width = 200; width <= 600; width += 25) {
      const TextLayout layout = TextLayout::Set(text, {.size = 20}, width);
      std::set<float> lines;
      for (const auto& placed : layout.characters) lines.insert(placed.pen.y);
      EXPECT_EQ(lines.size(), 3u) << width << " px";
    }
  }
}

// A scroll's card, which has nothing to say of it but its name, names it once, in the title; an item with
// more to say says it under the name.
TEST_F(RunPanels, AnItemsCardNamesItOnce) {
  struct Case {
    ItemType type;
    Usage usage;
    int id;
    bool hasBody;
  };
  for (const Case& each : {Case{ItemType::Scroll, Usage::PowerUpScroll, 6, false},
                           Case{ItemType::ScrollLevelUp, Usage::PowerUpLevelUp, 10, false},
                           Case{ItemType::Currency, Usage::Gold, 9, true}}) {
    ItemData item;
    item.type = each.type;
    item.usage = each.usage;
    item.id = each.id;
    item.value1 = 25;
    const CardContent card = CardContents::OfItem(item, nullptr, nullptr);
    SCOPED_TRACE(card.title);
    EXPECT_FALSE(card.title.empty());
    EXPECT_EQ(!card.body.empty(), each.hasBody) << card.body;
    if (each.hasBody) EXPECT_NE(card.body, card.title);
  }
}

// The skill that a weapon brings is named before its description with the language's own colon.
TEST_F(RunPanels, AWeaponCardJoinsItsSkillWithTheLanguagesColon) {
  StartARun();
  PlayerEntity& player = Deref(GameController::MyPlayer());
  const std::shared_ptr<ItemData> weapon = player.data->Equipping()->CurrentWeapon();
  ASSERT_TRUE(weapon && weapon->equipData && weapon->equipData->skillPowerUp);
  const PowerUpData& skill = Deref(weapon->equipData->skillPowerUp->data);
  for (const auto& [language, colon] :
       {std::pair(LanguageCode::English, ": "), std::pair(LanguageCode::ChineseSimplified, "：")}) {
    MultiLanguage::Instance()->SetPreferLanguage(language);
    const std::string body = CardContents::OfItem(*weapon, nullptr, &player).body;
    EXPECT_THAT(body, testing::HasSubstr("\n" + skill.GetName() + colon + skill.GetDesc(0, &player)));
  }
}

// Beside a weapon on the floor, selling is the held form of the key that takes it, and its hint says so.
TEST_F(RunPanels, TheSellHintOfAnItemOnTheFloorAsksForAHold) {
  UserDataManager::Options().SetValue(
      Options::Item::UIItemPopup,
      Options::ValueStruct(static_cast<int>(Options::UIItemPopupType::Detail), Options::ValueType::Enum));
  StartARun();
  PlayerEntity& hero = Deref(GameController::MyPlayer());
  DataManager& data = DataManager::Instance();
  const auto type = static_cast<WeaponType>(data.GetCharacterData(2)->defaultWeaponArray.front().value);
  ItemEntity& weapon = Deref(GameFunctions::DropOneItem(ToVec3(hero.Position2D() + Vec2(0, 3)),
                                                        data.GetSpecificWeapon(type, 0, 0, true),
                                                        {.spread = false, .showFlash = false}));
  StepSeconds(1.5f);  // it can be used once it has settled
  hero.SetPosition(weapon.Position() + Vec3(-1, 0, 0));
  StepSeconds(0.5f);
  const PanelItemDescPassing* popup = Deref(UIIndex::Instance()).panelItemDescPassing.Get();
  ASSERT_TRUE(popup && popup->Object().IsActive() && popup->sellButton && popup->takeButton);
  const InputHintButton& take = *popup->takeButton;
  const InputHintButton& sell = *popup->sellButton;
  ASSERT_TRUE(sell.Object().IsActive()) << "a weapon on the floor can be sold";
  EXPECT_EQ(take.Cmd(), InputCmd::Interact);
  EXPECT_FALSE(take.isHold);
  EXPECT_EQ(sell.Cmd(), InputCmd::Interact);
  EXPECT_TRUE(sell.isHold);
  EXPECT_THAT(Deref(sell.descText).Text(), testing::StartsWith("Hold to sell for "));
}

TEST_F(RunPanels, TheStartWaitsForThePlayerAndThenCountsDown) {
  int starts = 0;
  auto& panel = Deref(UI().OpenPanel<PanelBlockStart>(PanelType::BlockStart));
  panel.Init([&] { ++starts; }, 2);
  StepSeconds(2);
  EXPECT_EQ(starts, 0) << "nothing starts before the player is ready";
  Press(InputCmd::Confirm);
  StepSeconds(1.5f);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(Top(), PanelType::Start);
}

// A continued run's gold counter shows nought until the game has finished starting, and then the gold the run
// had, with nothing else between.
TEST_F(RunPanels, AContinuedRunsGoldCounterShowsNoughtUntilTheGameHasStarted) {
  StartARun();
  Deref(GameController::MyPlayer()->backpack).AddGold(89);
  Tap(KeyCode::D);  // the hero sets off, and the level is saved
  StepSeconds(1);
  const int gold = Deref(GameController::MyPlayer()->backpack).Gold();
  GameController::Instance()->GotoTitle();
  ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Start && !GameController::Instance(); }, 20));
  StepSeconds(1);
  Tap(KeyCode::Return);  // Continue
  std::vector<std::string> seen;
  const auto note = [&] {
    for (TextCurrency* counter : Scenes::FindComponents<TextCurrency>()) {
      if (counter->usage != Usage::Gold || !counter->Object().IsActive()) continue;
      const std::string shown = std::string(counter->text->Text());
      if (seen.empty() || seen.back() != shown) seen.push_back(shown);
    }
  };
  ASSERT_TRUE(StepUntil([&] { return note(), Top() == PanelType::BlockStart; }, 30));
  (void)StepUntil([&] { return note(), false; }, 0.5f);
  Press(InputCmd::Confirm);
  ASSERT_TRUE(StepUntil([&] { return note(), Top() != PanelType::BlockStart; }, 10));
  (void)StepUntil([&] { return note(), false; }, 0.5f);
  ASSERT_FALSE(seen.empty());
  EXPECT_THAT(seen.back(), testing::HasSubstr(std::to_string(gold)));
  for (size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_EQ(seen[i], "0") << i;
}

// A continued run waits with the hero in the middle of the screen: what the waiting screen says, its prompt
// and then its count stand clear of the hero and of each other, in either language.
TEST_F(RunPanels, TheStartsWordsPromptAndCountStandClearOfTheHero) {
  StartARun();
  Tap(KeyCode::D);  // the hero sets off, and the level is saved
  StepSeconds(1);
  for (const LanguageCode language : {LanguageCode::English, LanguageCode::ChineseSimplified}) {
    SCOPED_TRACE(fmt::format("language {}", static_cast<int>(language)));
    MultiLanguage::Instance()->SetPreferLanguage(language);
    GameController::Instance()->GotoTitle();
    ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Start && !GameController::Instance(); }, 20));
    StepSeconds(1);
    Tap(KeyCode::Return);  // Continue
    ASSERT_TRUE(StepUntil([] { return Top() == PanelType::BlockStart; }, 30));
    StepSeconds(0.5f);
    auto& panel = Deref(UI().GetOpeningPanel<PanelBlockStart>(PanelType::BlockStart));
    const PlayerEntity& hero = Deref(GameController::MyPlayer());
    const Camera& camera = Deref(Camera::Main());
    // The hero's body and the blade held over it.
    const Vec3 reach(3 * hero.Size(), 3 * hero.Size(), 0);
    const Vec2 low(camera.WorldToScreenPoint(hero.Position() - reach));
    const Vec2 high(camera.WorldToScreenPoint(hero.Position() + reach));
    const Bounds heroBox = Bounds::FromMinMax(glm::min(low, high), glm::max(low, high));
    const auto shown = [&] {
      std::vector<std::pair<std::string, Bounds>> parts{{"hero", heroBox}};
      for (const auto& [name, part] : std::initializer_list<std::pair<const char*, SceneObject*>>{
               {"words", &Deref(panel.caption.Get()).Object()},
               {"count", &Deref(panel.number.Get()).Object()},
               {"prompt", panel.prompt.Get()}}) {
        if (part && part->IsActive()) parts.emplace_back(name, UIRect::Of(*part).WorldBounds());
      }
      return parts;
    };
    const auto expectApart = [](const std::vector<std::pair<std::string, Bounds>>& parts) {
      for (size_t i = 0; i < parts.size(); ++i)
        for (size_t j = i + 1; j < parts.size(); ++j)
          EXPECT_FALSE(parts[i].second.Intersects(parts[j].second))
              << parts[i].first << " and " << parts[j].first << " overlap";
    };
    const std::vector<std::pair<std::string, Bounds>> waiting = shown();
    ASSERT_EQ(waiting.size(), 3u) << "the words and the prompt";
    expectApart(waiting);
    Press(InputCmd::Confirm);
    StepSeconds(0.1f);
    const std::vector<std::pair<std::string, Bounds>> counting = shown();
    ASSERT_EQ(counting.size(), 3u) << "the words and the count";
    EXPECT_EQ(counting[2].first, "count");
    expectApart(counting);
    ASSERT_TRUE(StepUntil([] { return Top() != PanelType::BlockStart; }, 10));
  }
  MultiLanguage::Instance()->SetPreferLanguage(LanguageCode::English);
}

// The transport panel lists the woken portals in the order they woke, marks the one under the cursor on the
// mini-map with a line from the hero, and carries the hero to the chosen one through a fade, with game time
// slowed while the screen clears.
TEST_F(RunPanels, TheTransportPanelCarriesTheHeroToTheChosenPortal) {
  StartARun();
  GameController& game = *GameController::Instance();
  const Vec2 start = GameController::MyPlayer()->Position2D();
  game.activePortals = {{9001, start + Vec2(3, 0)}, {9002, start + Vec2(0, 2)}};
  auto& panel = Deref(UI().OpenPanel<PanelTransport>(PanelType::Transport));
  Settle();
  const CardList& list = Deref(panel.portalList.Get());
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(Deref(list.Card(1).title.Get()).Text(), "Portal 2");

  const MapRenderController& renderer = Deref(MapRenderController::Current());
  const MiniMap& miniMap = Deref(renderer.miniMap.Get());
  const auto marked = [&] { return Vec2(miniMap.portalCursor->GetTransform().Position()); };
  Tap(KeyCode::DownArrow);
  ASSERT_TRUE(miniMap.portalCursor->IsActive()) << "the way is shown";
  EXPECT_NEAR(Distance(marked(), renderer.GetMiniPointPos(start + Vec2(0, 2))), 0, 1e-3f);
  ASSERT_TRUE(miniMap.portalLine->Object().IsActive());
  ASSERT_EQ(miniMap.portalLine->positions.size(), 2u);
  EXPECT_NEAR(Distance(Vec2(miniMap.portalLine->positions[0]), renderer.GetMiniPointPos(start)), 0, 1e-3f);
  Tap(KeyCode::UpArrow);
  EXPECT_NEAR(Distance(marked(), renderer.GetMiniPointPos(start + Vec2(3, 0))), 0, 1e-3f);

  Tap(KeyCode::DownArrow);
  Press(InputCmd::Confirm);
  EXPECT_NE(Top(), PanelType::Transport);
  EXPECT_FALSE(miniMap.portalCursor->IsActive()) << "and hidden once the panel has closed";
  EXPECT_FALSE(miniMap.portalLine->Object().IsActive());
  ASSERT_TRUE(StepUntil([&] { return GameController::MyPlayer()->Position2D() != start; }, 2));
  EXPECT_NEAR(Distance(GameController::MyPlayer()->Position2D(), start + Vec2(0, 2)), 0, 0.01f);
  EXPECT_FLOAT_EQ(game.GlobalTimeScale(), 0.5f) << "while the screen clears";
}

// Escape pauses a run and resumes it, also when it is tapped in the very frame that the level starts.
TEST_F(RunPanels, EscapePausesARunAndResumesIt) {
  StartARun();
  Tap(KeyCode::Escape);
  ASSERT_EQ(Top(), PanelType::Pause);
  EXPECT_TRUE(GameController::Instance()->IsPause);
  Tap(KeyCode::Escape);
  EXPECT_NE(Top(), PanelType::Pause);
  EXPECT_FALSE(GameController::Instance()->IsPause);
}

// The heroes' corner trades places only when the one in play changes, not whenever the HUD is refreshed.
TEST_F(RunPanels, TheHeroesCornerTradesPlacesAtEachSwitchOnly) {
  StartARun();
  PlayerShiftController& pair = Deref(GameController::MyPlayer()->shifter.Get());
  const Animator& corner = Deref(UIIndex::Instance()->charStatuses->animator.Get());
  EXPECT_TRUE(corner.IsInState("Idle"));
  pair.ShiftPlayer(/*withSkill=*/false);
  Step(1);
  EXPECT_TRUE(corner.IsInState("Shift1"));
  ASSERT_TRUE(StepUntil([&] { return corner.NormalizedTime() >= 1; }, 3));
  Tap(KeyCode::Escape);
  Tap(KeyCode::Escape);
  ASSERT_FALSE(GameController::Instance()->IsPause);
  EXPECT_TRUE(corner.IsInState("Shift1"))
      << (corner.CurrentState() ? corner.CurrentState()->name : "none") << corner.NormalizedTime();
  EXPECT_GE(corner.NormalizedTime(), 1) << "a resumed run replayed the switch";
  ASSERT_TRUE(StepUntil([&] { return !pair.GetSkillState()->IsInCD(); }, 30));
  pair.ShiftPlayer(/*withSkill=*/false);
  Step(1);
  EXPECT_TRUE(corner.IsInState("Shift2"));
}

// The partner's bar under the lead's says what it is: the partner's health, in figures, as it refills.
TEST_F(RunPanels, ThePartnersBarShowsThePartnersHealth) {
  StartARun();
  const PlayerEntity& partner = Deref(Deref(GameController::MyPlayerShifter()).GetBackPlayer());
  const CharStatusUI& shown = Deref(UIIndex::Instance()->charStatuses->backStatus.Get());
  Step(2);
  const StatusBar& bar = Deref(shown.hpBar.Get());
  ASSERT_TRUE(bar.text);
  EXPECT_THAT(std::string(bar.text->Text()), testing::HasSubstr(std::to_string(partner.HpMax())));

  // Its Might is named as the lead's is, and follows a change of language at once.
  const StatusBar& might = Deref(shown.mpBar.Get());
  ASSERT_TRUE(might.text) << "the partner's Might bar has no label";
  for (const Language* language : {Language::Sc(), Language::En()}) {
    MultiLanguage::Instance()->SetLanguage(language);
    Step(2);
    const std::string named = MLString(MLKey::ui_hud_might).Value();
    EXPECT_THAT(std::string(might.text->Text()), testing::HasSubstr(named));
    EXPECT_THAT(std::string(might.text->Text()), testing::HasSubstr(std::to_string(partner.MpMax())));
  }
}

// Gold picked up flies to the purse itself, whatever icon the purse shows beside its count.
TEST_F(RunPanels, PickedGoldFliesToThePurse) {
  StartARun();
  const UIIndex& hud = Deref(UIIndex::Instance());
  const TextCurrency& purse = Deref(hud.iconGold->GetComponent<TextCurrency>());
  ASSERT_TRUE(purse.icon);
  const PlayerEntity& hero = Deref(GameController::MyPlayer());
  GameController::Instance()->ShowPickItem(hero.Position2D() + Vec2(2, -1),
                                           Deref(DataManager::Instance().GetItemOfUsage(Usage::Gold)));
  const auto flying = [] {
    for (Image* image : Scenes::FindComponents<Image>())
      if (image->Object().name.find("PickImage") != std::string::npos) return image;
    return static_cast<Image*>(nullptr);
  };
  ASSERT_TRUE(flying()) << "nothing flew";
  Vec3 last{};
  while (const Image* coin = flying()) {
    last = coin->GetTransform().Position();
    Step(1);
  }
  const Vec3 target = hud.iconGold->GetTransform().Position();
  const Vec3 icon = purse.icon->GetTransform().Position();
  ASSERT_GT(glm::distance(target, icon), 1.0f) << "the purse's icon stands where the purse does";
  EXPECT_LT(glm::distance(last, target), glm::distance(last, icon))
      << "the coin went to the purse's icon, not to the purse";
}

// The nearest dark glass under a text: the first object above it, its own included, that paints a box.
const Image* BackingOf(const Label& text) {
  for (const Transform* at = &text.GetTransform(); at; at = at->Parent()) {
    const Image* image = at->Object().GetComponent<Image>();
    if (image && image->IsActiveAndEnabled() && image->color.a > 0) return image;
  }
  return nullptr;
}

// The HUD's counters, the level's name and share explored among them, and the warning that the lead is close
// to ending the run are read over any floor, crates and braziers included: each lies whole on a dark backing,
// in either language, and none covers another.
TEST_F(RunPanels, TheCountersAndTheLeadsWarningLieOnADarkBacking) {
  constexpr float kDarkestShade = 0.25f, kLeastCover = 0.6f;
  struct English {
    ~English() { MultiLanguage::Instance()->SetPreferLanguage(LanguageCode::English); }
  } restore;
  bool first = true;
  for (const LanguageCode language : {LanguageCode::English, LanguageCode::ChineseSimplified}) {
    SCOPED_TRACE(static_cast<int>(language));
    if (!std::exchange(first, false)) RestartGame();
    MultiLanguage::Instance()->SetPreferLanguage(language);
    StartARun();
    StepSeconds(0.5f);
    PlayerEntity& lead = Deref(GameController::MyPlayer());
    lead.SetHp(lead.HpMax() / 5);
    StepSeconds(0.2f);
    const UIIndex& hud = Deref(UIIndex::Instance());
    Label& gold = Deref(Deref(hud.iconGold->GetComponent<TextCurrency>()).text.Get());
    Label& warning = Deref(Deref(hud.GetComponentInChildren<CharStatuses>()).leadFallingHint.Get());
    Label& level = Deref(Deref(hud.levelLabel->GetComponent<LevelLabel>()).text.Get());
    ASSERT_TRUE(warning.Object().IsActive()) << "the lead is close to falling";
    ASSERT_THAT(level.Text(), testing::HasSubstr("%")) << "the share explored of a fight's level";
    std::vector<Bounds> plates;
    for (Label* text : {&gold, &warning, &level}) {
      SCOPED_TRACE(text->Text());
      const Image* backing = BackingOf(*text);
      ASSERT_TRUE(backing) << "printed straight over the room";
      const Color shade = backing->color;
      EXPECT_LE(std::max({shade.r, shade.g, shade.b}), kDarkestShade);
      EXPECT_GE(shade.a, kLeastCover);
      const Bounds plate = backing->GetRect().WorldBounds(), words = text->GetRect().WorldBounds();
      EXPECT_TRUE(plate.Min().x <= words.Min().x && words.Max().x <= plate.Max().x &&
                  plate.Min().y <= words.Min().y && words.Max().y <= plate.Max().y)
          << "the text runs off its backing";
      EXPECT_LE(text->PreferredWidth(), text->GetRect().Size().x + 0.5f) << "the text runs out of its box";
      plates.push_back(plate);
    }
    for (size_t i = 0; i < plates.size(); ++i)
      for (size_t j = i + 1; j < plates.size(); ++j)
        EXPECT_FALSE(plates[i].Intersects(plates[j])) << "backings " << i << " and " << j << " overlap";
  }
}

// The question before leaving for the title says what becomes of the run, and the title then bears it out:
// a run is kept and can be continued, the tutorial keeps nothing. Only the tutorial offers to skip it.
TEST_F(RunPanels, BackToTheTitleSaysWhetherTheRunIsKept) {
  for (const bool tutorial : {true, false}) {
    SCOPED_TRACE(tutorial ? "tutorial" : "run");
    if (tutorial) {
      Tap(KeyCode::Return);  // a new run, and the tutorial that a first one offers
      Tap(KeyCode::Return);
      ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
      StepSeconds(2);
      Tap(KeyCode::Return);  // the first hint
    } else {
      StartARun();
    }
    Tap(KeyCode::Escape);
    ASSERT_EQ(Top(), PanelType::Pause);
    auto& pause = Deref(UI().GetPanel<PanelPause>(PanelType::Pause, UILayer::Normal));
    const auto& page = Deref(dynamic_cast<PagePauseSystem*>(pause.GetOpeningPage()));
    EXPECT_EQ(page.skipButton->Object().IsActive(), tutorial) << "only the tutorial can be skipped";
    if (!tutorial) {
      // A language chosen in the options, which open over this page, reaches its summary.
      const std::string english = page.summary->Text();
      MultiLanguage::Instance()->SetLanguage(Language::Sc());
      EXPECT_NE(page.summary->Text(), english);
      MultiLanguage::Instance()->SetLanguage(Language::En());
      EXPECT_EQ(page.summary->Text(), english);
    }
    for (int i = 0; i < 3; ++i) Move(CmdAxisDirection::Down);
    ASSERT_EQ(Focus(), "Title");
    Press(InputCmd::Confirm);
    const MLKey expected =
        tutorial ? MLKey::ui_pause_system_titleAskTutorial : MLKey::ui_pause_system_titleAsk;
    ASSERT_EQ(Top(), PanelType::Confirm);
    std::vector<std::string> texts;
    for (const Label* label : Deref(UI().CurrentPanel()).GetComponentsInChildren<Label>()) {
      if (label->Object().IsActive()) texts.push_back(label->Text());
    }
    EXPECT_THAT(texts, testing::Contains(MLString(expected).Value()));
    Press(InputCmd::Cancel);
    ASSERT_EQ(Top(), PanelType::Pause) << "No stays in the run";
    ASSERT_EQ(Focus(), "Title");
    Press(InputCmd::Confirm);
    ASSERT_EQ(Top(), PanelType::Confirm);
    Press(InputCmd::Confirm);
    ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Start; }, 20));
    Settle();
    EXPECT_EQ(UserDataManager::ExistGameSaveData(/*reload=*/false), !tutorial);
  }
}

// Whichever of the pause page's buttons has the focus, the bar names the key that presses it, also after the
// language was changed in the options opened over the page.
TEST_F(RunPanels, EveryPauseButtonNamesItsKeyInEitherLanguage) {
  StartARun();
  Tap(KeyCode::Escape);
  ASSERT_EQ(Top(), PanelType::Pause);
  PanelPause& pause = Deref(UI().GetPanel<PanelPause>(PanelType::Pause, UILayer::Normal));
  const UIActionHints& bar = Deref(pause.uiActionHints.Get());
  const auto confirmHint = [&] {
    for (const UIActionHints::HintInfo& hint : bar.Hints()) {
      if (hint.target.target.cmd == InputCmd::Confirm) return hint.button->descText->Text();
    }
    return std::string("none");
  };
  const std::string english = MLString::Confirm.Value();
  for (const bool chinese : {false, true}) {
    SCOPED_TRACE(chinese ? "Chinese" : "English");
    Move(CmdAxisDirection::Down);
    ASSERT_EQ(Focus(), "Options");
    Press(InputCmd::Confirm);
    ASSERT_EQ(Top(), PanelType::Options);
    MultiLanguage::Instance()->SetLanguage(chinese ? Language::Sc() : Language::En());
    Press(InputCmd::Cancel);
    ASSERT_EQ(Top(), PanelType::Pause);
    Settle();
    EXPECT_EQ(Focus(), "Options");
    EXPECT_EQ(confirmHint(), MLString::Confirm.Value()) << "on the options button";
    EXPECT_EQ(chinese, MLString::Confirm.Value() != english);
    for (const char* next : {"Guide", "Title"}) {
      Move(CmdAxisDirection::Down);
      ASSERT_EQ(Focus(), next);
      EXPECT_EQ(confirmHint(), MLString::Confirm.Value()) << "on " << next;
    }
    Move(CmdAxisDirection::Up), Move(CmdAxisDirection::Up), Move(CmdAxisDirection::Up);
    ASSERT_EQ(Focus(), "Resume");
    EXPECT_EQ(confirmHint(), MLString::Confirm.Value()) << "on resume";
  }
  MultiLanguage::Instance()->SetLanguage(Language::En());
}

// The tutorial's pause screen skips it, after a held yes, to the same end as its gate: the words of both
// questions are the game's, not their keys.
TEST_F(RunPanels, TheTutorialIsSkippedFromThePauseScreen) {
  const auto shownTexts = [] {
    std::string texts;
    for (const Label* label : Deref(UI().CurrentPanel()).GetComponentsInChildren<Label>()) {
      if (label->Object().IsActive()) texts += label->Text() + "\n";
    }
    return texts;
  };
  Tap(KeyCode::Return);
  Tap(KeyCode::Return);
  ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
  const int tutorialHero = Deref(GameController::MyPlayer()).GetCharacterId();
  StepSeconds(2);
  Tap(KeyCode::Return);  // the first hint
  Tap(KeyCode::Escape);
  for (int i = 0; i < 4; ++i) Move(CmdAxisDirection::Down);
  ASSERT_EQ(Focus(), "Skip");
  Press(InputCmd::Confirm);
  ASSERT_EQ(Top(), PanelType::Confirm);
  EXPECT_THAT(shownTexts(), testing::HasSubstr(MLString(MLKey::guidance_ask_skip).Value()));
  Hold(InputCmd::Confirm, 2.5f);
  ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Selection || Top() == PanelType::Message; }, 10));
  EXPECT_THAT(shownTexts(), testing::HasSubstr(MLString(MLKey::ui_guidance_finishing).Value()));
  EXPECT_TRUE(GuidanceManager::Instance()->IsFinished());

  // Only confirming takes the difficulty of id 200 where it is open, and the run goes on at once with the
  // tutorial's hero, without the choice of heroes.
  const DataManager& data = DataManager::Instance();
  std::vector<int> open;
  for (const DifficultySettings* difficulty : data.difficultySettingsList) {
    if (!data.CheckDifficultyLocked(difficulty->difficultyId)) open.push_back(difficulty->difficultyId);
  }
  ASSERT_FALSE(open.empty());
  const bool choosing = Top() == PanelType::Selection;
  EXPECT_EQ(choosing, open.size() > 1);
  if (choosing) {
    for (const DifficultySettings* difficulty : data.difficultySettingsList) {
      if (!data.CheckDifficultyLocked(difficulty->difficultyId))
        EXPECT_THAT(shownTexts(), testing::HasSubstr(difficulty->difficultyName.Value()));
    }
  }
  Press(InputCmd::Confirm);
  ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30)) << "straight into a run";
  EXPECT_EQ(Deref(GameController::MyPlayer()).GetCharacterId(), tutorialHero);
  if (choosing) {
    const bool hasDefault = std::ranges::find(open, 200) != open.end();
    EXPECT_EQ(UserDataManager::UserData().difficulty, hasDefault ? 200 : open.front());
  }
}

// The ultimate runs on its own charge, not on mana: its slot shows no mana cost, and its rim fills with the
// charge, as the skill slot's rim shows the skill's readiness.
TEST_F(RunPanels, TheUltimateSlotShowsItsChargeAndNoManaCost) {
  StartARun();
  const auto& slots = UIIndex::Instance()->skillButtonDict;
  const SkillSlotButton& ultra = Deref(slots.at(InputCmd::SkillUltra).Get());
  const SkillSlotButton& skill = Deref(slots.at(InputCmd::Skill).Get());
  SessionPlayerInfo& pair = Deref(GameController::MyPlayerInfo());
  for (const float charge : {0.f, 1.f}) {
    pair.UltraEnergy = charge;
    StepSeconds(0.2f);
    EXPECT_EQ(ultra.costText->Text(), "") << charge;
    EXPECT_FLOAT_EQ(ultra.rim->fillAmount, charge);
  }
  EXPECT_NE(skill.costText->Text(), "") << "the skill's mana cost is shown";
}

// Before the first pick the heroes page says where power-ups come from, instead of two blank cards.
TEST_F(RunPanels, TheHeroesPageExplainsAnEmptyListOfPowerUps) {
  StartARun();
  Tap(KeyCode::Escape);
  Press(InputCmd::Next);
  auto& pause = Deref(UI().GetPanel<PanelPause>(PanelType::Pause, UILayer::Normal));
  auto* page = dynamic_cast<PagePauseCharacter*>(pause.GetOpeningPage());
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->belongings->Count(), 1);
  EXPECT_EQ(page->belongings->Card(0).title->Text(), MLString(MLKey::ui_pause_noPowers).Value())
      << "the list of powers says where they come from rather than standing empty";
  EXPECT_NE(page->hero->body->Text(), "");
  const PlayerEntity& partner = Deref(Deref(GameController::MyPlayerShifter()).GetBackPlayer());
  EXPECT_THAT(std::string(page->hero->note->Text()), testing::HasSubstr(partner.characterData()->NameML()))
      << "the partner waits beside the lead";
  // The partner has a card of his own: his numbers and skills, not one line.
  EXPECT_EQ(page->detail->title->Text(), partner.characterData()->NameML());
  EXPECT_THAT(std::string(page->detail->body->Text()), testing::HasSubstr(std::to_string(partner.HpMax())));
}

// A hero alone, before her first pick, is told once where powers come from: the list says it, and the card
// beside it, which would show her first power, stands aside rather than saying it again.
TEST_F(RunPanels, TheHeroesPageOfAHeroAloneSaysOnceThatSheHasNoPowers) {
  StartARun();
  PlayerShiftController& shifter = Deref(GameController::MyPlayerShifter());
  const bool single = std::exchange(shifter.IsSingle, true);
  Tap(KeyCode::Escape);
  Press(InputCmd::Next);
  auto& pause = Deref(UI().GetPanel<PanelPause>(PanelType::Pause, UILayer::Normal));
  auto* page = dynamic_cast<PagePauseCharacter*>(pause.GetOpeningPage());
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->belongings->Count(), 1);
  EXPECT_EQ(page->belongings->Card(0).title->Text(), MLString(MLKey::ui_pause_noPowers).Value());
  EXPECT_FALSE(page->detail->Object().IsActive()) << "no second card saying the same";
  shifter.IsSingle = single;
}

// A skill's figure, such as "200%+10", is read as one: the heroes page gives its lead room enough that no
// figure of the longest skill texts is split across two lines, in either language.
TEST_F(RunPanels, TheHeroesPageKeepsEachSkillFigureOnOneLine) {
  // Wren leads, whose skill texts are the longest, with Vessa beside her.
  for (const KeyCode key :
       {KeyCode::Return, KeyCode::R, KeyCode::DownArrow, KeyCode::Return, KeyCode::UpArrow,
        KeyCode::RightArrow, KeyCode::Return, KeyCode::Return, KeyCode::Return}) {
    Tap(key);
  }
  ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
  Step(1);
  for (const Language* language : {Language::En(), Language::Sc()}) {
    PagePauseCharacter& page = OpenHeroesPage(language);
    Settle();
    Label& body = Deref(page.hero->body.Get());
    // Each line as the label sets it at its full size, before any shrinking to fit the card's height.
    const float width = body.GetRect().Size().x;
    int figures = 0;
    const std::string text(body.Text());
    for (size_t from = 0; from < text.size();) {
      const size_t to = std::min(text.find('\n', from), text.size());
      const RichText line = RichText::Parse(text.substr(from, to - from));
      const TextLayout layout = TextLayout::Set(line, {.size = body.fontSize}, width);
      for (size_t i = 1; i < layout.characters.size(); ++i) {
        const PlacedCharacter& before = layout.characters[i - 1];
        const PlacedCharacter& after = layout.characters[i];
        if (!before.source || !after.source || before.source->code != '%' || after.source->code != '+')
          continue;
        ++figures;
        EXPECT_EQ(before.pen.y, after.pen.y) << language->shortKey << ", " << width << " wide: " << text;
      }
      from = to + 1;
    }
    EXPECT_GE(figures, 2) << text;
    Tap(KeyCode::Escape);
    Settle();
  }
  MultiLanguage::Instance()->SetLanguage(Language::En());
}

// Two runs of a hero start with different health, since the first weapon is made with bonuses drawn at
// random: the heroes page says how much of it the weapon gives, so that the hero's own health and the
// weapon's add up to what is shown; without such a bonus it says nothing of it.
TEST_F(RunPanels, TheHeroesPageSaysHowMuchHealthTheWeaponGives) {
  StartARun();
  PlayerEntity& player = Deref(GameController::MyPlayer());
  const int own = Deref(player.characterData()).hp;
  const std::shared_ptr<ItemData> weapon = Deref(player.data->Equipping()).equip.GetOr(EquipType::Weapon);
  ASSERT_TRUE(weapon && weapon->equipData);
  std::vector<EquipData::EquipAttribute>& attributes = weapon->equipData->attributes;
  for (const int bonus : {25, 0}) {
    std::erase_if(attributes, [](const auto& attribute) { return attribute.type == AttributeType::Hp; });
    if (bonus > 0) attributes.push_back({AttributeType::Hp, bonus});
    player.data->OnEquipChanged();
    ASSERT_EQ(player.HpMax(), own + bonus);
    for (const Language* language : {Language::En(), Language::Sc()}) {
      const std::string body(OpenHeroesPage(language).hero->body->Text());
      const std::string said = FormatText(MLString(MLKey::ui_pause_healthFromWeapon).Value(), bonus);
      EXPECT_EQ(body.find(said) != std::string::npos, bonus > 0) << language->shortKey << ": " << body;
      EXPECT_NE(body.find(std::to_string(own + bonus)), std::string::npos) << body;
      Tap(KeyCode::Escape);
      Settle();
    }
  }
  MultiLanguage::Instance()->SetLanguage(Language::En());
}

// The heroes page shows the hero's skills beside the numbers, an upgraded one as the upgrade has made it.
TEST_F(RunPanels, TheHeroesPageShowsAnUpgradedSkillAsItIsNow) {
  StartARun();
  PlayerEntity& player = Deref(GameController::MyPlayer());
  const PlayerEntity::SkillPtr ultra = player.GetUltraSkill();
  ASSERT_TRUE(ultra && ultra->RealData());
  const DataManager& data = DataManager::Instance();
  const auto upgrade = std::ranges::find_if(data.skillEnhanceList, [&](const SkillEnhanceData* one) {
    return one->skillId == ultra->RealData()->GetOrigin()->id;
  });
  ASSERT_NE(upgrade, data.skillEnhanceList.end());
  player.data->AddPowerUp(data.FindEnhancePowerUp((*upgrade)->id), 1, PowerUpSource::Scroll, 0);
  const PlayerEntity::SkillPtr upgraded = player.GetUltraSkill(/*checkChange=*/true);
  ASSERT_TRUE(upgraded->RealData()->IsEnhanced());
  Tap(KeyCode::Escape);
  Press(InputCmd::Next);
  auto& pause = Deref(UI().GetPanel<PanelPause>(PanelType::Pause, UILayer::Normal));
  auto* page = dynamic_cast<PagePauseCharacter*>(pause.GetOpeningPage());
  ASSERT_NE(page, nullptr);
  const std::string whole = upgraded->RealData()->GetDesc(player.data->Attack(), upgraded->Level(),
                                                          {.enhance = *upgrade, .isEnhanceSelf = true});
  ASSERT_FALSE(whole.empty());
  EXPECT_THAT(std::string(page->hero->body->Text()), testing::HasSubstr(whole));
  EXPECT_THAT(std::string(page->hero->body->Text()), testing::HasSubstr(upgraded->RealData()->NameML()));
  const InfoCard& listed = page->belongings->Card(0);
  EXPECT_NE(listed.title->Text(), MLString(MLKey::ui_pause_noPowers).Value())
      << "an upgrade is a power the hero holds";
  // The upgrade in the list of powers, too, names the figures the skill has now.
  EXPECT_THAT(std::string(listed.body->Text()), testing::HasSubstr(whole));
  EXPECT_THAT(std::string(listed.body->Text()),
              testing::Not(testing::HasSubstr(ultra->RealData()->GetDesc(player.data->Attack(), 1))));
}

// A power is drawn for the hero who leads when it is taken, and the heroes page, which shows the one in the
// lead, lists it under that hero: after a switch the new lead's offer and page are the new lead's own.
TEST_F(RunPanels, APowerTakenAfterASwitchBelongsToTheNewLead) {
  StartARun();
  PlayerShiftController& pair = Deref(GameController::MyPlayerShifter());
  PlayerEntity& first = Deref(GameController::MyPlayer());
  pair.ShiftPlayer(/*withSkill=*/false);
  Settle();
  PlayerEntity& lead = Deref(GameController::MyPlayer());
  ASSERT_NE(&lead, &first);
  int poolCount = 0;
  DataManager::Offer offer;
  for (int draw = 0; draw < 20 && offer.empty(); ++draw) {
    offer = DataManager::Instance().GetRandomPowerUps(poolCount, {.count = 3});
    std::erase_if(offer,
                  [](const WeightPowerUp& entry) { return !entry.player || !entry.data->IsPassive(); });
  }
  ASSERT_FALSE(offer.empty());
  for (const WeightPowerUp& entry : offer) EXPECT_EQ(entry.player.Get(), &lead) << entry.data->id;
  GameController::Instance()->OnAddPowerUp(offer.front());
  EXPECT_TRUE(lead.data->FindPowerUp(offer.front().data->id));
  EXPECT_FALSE(first.data->FindPowerUp(offer.front().data->id));
  Tap(KeyCode::Escape);
  Press(InputCmd::Next);
  auto& pause = Deref(UI().GetPanel<PanelPause>(PanelType::Pause, UILayer::Normal));
  auto* page = dynamic_cast<PagePauseCharacter*>(pause.GetOpeningPage());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->belongings->Card(0).title->Text(), offer.front().data->GetName());
  // The new lead carries no weapon, and the page says where the skill key's skill comes from; the hero who
  // led waits on the right with his own skills.
  if (!lead.GetNormalSkill()) {
    EXPECT_THAT(std::string(page->hero->body->Text()),
                testing::HasSubstr(FormatText(MLString(MLKey::ui_pause_noWeaponSkill).Value(),
                                              lead.characterData()->NameML())));
  }
  EXPECT_EQ(page->detail->title->Text(), first.characterData()->NameML());
  const PlayerEntity::SkillPtr firstSkill = first.GetNormalSkill();
  ASSERT_TRUE(firstSkill && firstSkill->DataForDescUI());
  EXPECT_THAT(std::string(page->detail->body->Text()),
              testing::HasSubstr(firstSkill->DataForDescUI()->NameML()));
}

// The end of a run, lost or won, lays the run's powers out in rows of three in a list clear of the button
// below, which the cursor scrolls through however many powers the run gathered.
TEST_F(RunPanels, TheRunEndScreensScrollThroughManyPowersInRowsOfThree) {
  constexpr int kPowers = 14;  // five rows, more than the list shows at once
  StartARun();
  for (const bool won : {false, true}) {
    SCOPED_TRACE(won ? "victory" : "defeat");
    PlayerEntity& player = Deref(GameController::MyPlayer());
    int added = 0;
    for (const PowerUpData* row : DataManager::Instance().runDraws->powerUpsPool) {
      if (added == kPowers) break;
      if (row->type != PowerUpType::Passive || player.data->FindPowerUp(row->id)) continue;
      player.data->AddPowerUp(row, 1, PowerUpSource::Scroll, 0);
      ++added;
    }
    ASSERT_EQ(added, kPowers);
    if (won) {
      GameController::Instance()->Win(&player);
    } else {
      player.Die(nullptr);
    }
    const PanelType end = won ? PanelType::Win : PanelType::Lose;
    ASSERT_TRUE(StepUntil([end] { return Top() == end; }, 10));
    StepSeconds(1);
    UIPanel& panel = Deref(UI().CurrentPanel());
    std::vector<Bounds> cards;
    Bounds list;
    for (UIRect* rect : panel.GetComponentsInChildren<UIRect>()) {
      if (rect->Name() == "Power" && rect->Object().IsActive()) cards.push_back(rect->WorldBounds());
      if (rect->Name() == "Viewport" && Deref(rect->GetTransform().Parent()).Name() == "Powers")
        list = rect->WorldBounds();
    }
    ASSERT_EQ(cards.size(), size_t{kPowers});
    for (int i = 1; i < 3; ++i) EXPECT_NEAR(cards[i].center.y, cards[0].center.y, 1) << "card " << i;
    EXPECT_LT(cards[3].center.y, cards[0].center.y - 2 * cards[0].extents.y) << "no second row";
    const Bounds button = Shown("Confirm").WorldBounds();
    EXPECT_GT(list.Min().y, button.Max().y) << "the list runs into the button";
    // The awards of a run that went all the way down stand below the list, clear of the button too.
    UIRect* awards = nullptr;
    for (UIRect* rect : panel.GetComponentsInChildren<UIRect>()) {
      if (rect->Name() == "Awards") awards = rect;
    }
    ASSERT_TRUE(awards);
    EXPECT_GT(awards->WorldBounds().Min().y, button.Max().y) << "the awards run into the button";
    EXPECT_LT(cards.back().Max().y, list.Min().y) << "the last row waits below the list";

    Move(CmdAxisDirection::Up);
    EXPECT_EQ(Focus(), "Power") << "up from the button reaches the powers";
    for (int row = 2; row < 5; ++row) Move(CmdAxisDirection::Down);  // down to the last row
    Settle();
    EXPECT_EQ(Focus(), "Power");
    UIRect* last = nullptr;
    for (UIRect* rect : panel.GetComponentsInChildren<UIRect>()) {
      if (rect->Name() == "Power" && rect->Object().IsActive()) last = rect;
    }
    EXPECT_TRUE(list.Contains(Deref(last).WorldBounds().center)) << "the list scrolls to the focused power";
    Tap(KeyCode::Return);
    ASSERT_TRUE(StepUntil([end] { return Top() != end; }, 10)) << "confirming on a power goes on";
    if (won) break;
    ASSERT_TRUE(StepUntil([] { return Top() == PanelType::CharSelectPages; }, 20));
    Settle();
    for (const KeyCode key :
         {KeyCode::Return, KeyCode::RightArrow, KeyCode::Return, KeyCode::Return, KeyCode::Return}) {
      Tap(key);
    }
    ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
    Settle();
  }
}

// The end of a run, won or lost, shows finished texts (no key, no unfilled slot) and a focus to go on from.
// While the boss is named between black bars, the HUD and the touch controls keep out of the picture, and
// they come back as they were once the bars have gone.
TEST_F(RunPanels, TheHudKeepsOutOfTheBossIntroductionsBars) {
  StartARun();
  auto& intro = Deref(UI().GetPanel<PanelBossIntro>(PanelType::BossIntro1, UILayer::Normal));
  const UIIndex& index = Deref(UIIndex::Instance());
  std::vector<const SceneObject*> roots{&index.rootToCreatePlatformUI->Object()};
  if (index.touchInput) roots.push_back(&Deref(index.touchInput->GetTransform().Parent()).Object());
  const auto shown = [&] {
    return std::ranges::all_of(roots, [](const SceneObject* root) {
      const auto* group = root->GetComponent<CanvasGroup>();
      return !group || (group->alpha == 1 && group->interactable);
    });
  };
  ASSERT_TRUE(shown());
  intro.Push();
  Step(2);
  for (const SceneObject* root : roots) {
    EXPECT_EQ(Deref(root->GetComponent<CanvasGroup>()).alpha, 0) << root->name;
  }
  ASSERT_TRUE(StepUntil([&] { return !intro.Object().IsActive(); }, intro.duration + 2));
  Settle();
  EXPECT_TRUE(shown());
}

// A press or a tap that lands just after the hero falls, or just after the way on appears, leaves the
// summary up: it was meant for the fight.
TEST_F(RunPanels, TheFallenSummaryIgnoresAPressJustAfterItOpens) {
  StartARun();
  Deref(GameController::MyPlayer()).Die(nullptr);
  ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Lose; }, 10));
  auto& lose = Deref(UI().GetOpeningPanel<PanelLose>(PanelType::Lose));
  ASSERT_TRUE(StepUntil([&] { return lose.confirmButton->Object().IsActive(); }, 10));
  InjectInput::Key(KeyCode::Return, true);
  Step(2);
  InjectInput::Key(KeyCode::Return, false);
  Step(2);
  EXPECT_EQ(Top(), PanelType::Lose) << "a press as the way on appears";
  StepSeconds(1);
  Click(UIRect::Of(*lose.confirmButton));
  StepSeconds(0.2f);
  EXPECT_NE(Top(), PanelType::Lose) << "a click once it has settled";
}

// A player fighting on when the hero falls goes on pressing for a while: neither the key held through the
// fall nor the taps after it leave the summary, whichever of the two is the one that also confirms.
TEST_F(RunPanels, FightingKeysHeldAndTappedThroughTheFallLeaveTheSummaryUp) {
  StartARun();
  const InputController& input = *InputController::Instance();
  const KeyCode dodge = input.GetKeyboardCmdBinding({{InputSet::Game, InputCmd::Roll}});
  const KeyCode attack = input.GetKeyboardCmdBinding({{InputSet::Game, InputCmd::Attack}});
  ASSERT_EQ(dodge, KeyCode::Space);
  for (const auto& [held, tapped] : {std::pair{dodge, attack}, std::pair{attack, dodge}}) {
    SCOPED_TRACE(static_cast<int>(held));
    InjectInput::Key(held, true);
    Step(2);
    Deref(GameController::MyPlayer()).Die(nullptr);
    bool pressing = false;
    const double fellAt = Clock::RealTime();
    double tapsUntil = 1e9;
    // Taps every fifth of a second, until a few seconds after the way on has appeared.
    while (Clock::RealTime() < tapsUntil) {
      InjectInput::Key(tapped, pressing = !pressing);
      StepSeconds(0.1f);
      const auto* lose = UI().GetOpeningPanel<PanelLose>(PanelType::Lose);
      if (tapsUntil > 1e8 && lose && lose->confirmButton->Object().IsActive())
        tapsUntil = Clock::RealTime() + 3;
      ASSERT_LT(Clock::RealTime() - fellAt, 30) << "the summary never offered its way on";
    }
    InjectInput::Key(tapped, false);
    StepSeconds(0.5f);
    InjectInput::Key(held, false);
    StepSeconds(0.5f);
    ASSERT_EQ(Top(), PanelType::Lose) << "a fighting key left the summary unseen";
    Tap(KeyCode::Space);
    ASSERT_TRUE(StepUntil([] { return Top() != PanelType::Lose; }, 5)) << "a press once the keys were still";
    ASSERT_TRUE(StepUntil([] { return Top() == PanelType::CharSelectPages; }, 20));
    Settle();
    for (const KeyCode key :
         {KeyCode::Return, KeyCode::RightArrow, KeyCode::Return, KeyCode::Return, KeyCode::Return}) {
      Tap(key);
    }
    ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
    Settle();
  }
}

TEST_F(RunPanels, VictoryAndDefeatShowFinishedTextsAndAFocus) {
  StartARun();
  for (const bool won : {false, true}) {
    PlayerEntity& player = Deref(GameController::MyPlayer());
    if (won) {
      GameController::Instance()->Win(&player);
    } else {
      player.Die(nullptr);
    }
    const PanelType end = won ? PanelType::Win : PanelType::Lose;
    ASSERT_TRUE(StepUntil([end] { return Top() == end; }, 10));
    StepSeconds(5);  // the experience bar fills
    int shown = 0;
    for (const Label* label : Deref(UI().CurrentPanel()).GetComponentsInChildren<Label>()) {
      if (!label->Object().IsActive() || label->Text().empty()) continue;
      ++shown;
      EXPECT_THAT(label->Text(), Not(testing::ContainsRegex("^[a-z]+_[a-zA-Z_]+$|\\{[0-9]\\}")))
          << label->Object().name;
    }
    EXPECT_GT(shown, 2);
    EXPECT_NE(Focus(), "") << (won ? "victory" : "defeat");
    Tap(KeyCode::Return);
    ASSERT_TRUE(StepUntil([end] { return Top() != end; }, 10)) << "Enter goes on";
    if (won) break;
    ASSERT_TRUE(StepUntil([] { return Top() == PanelType::CharSelectPages; }, 20)) << "a new pair is chosen";
    Settle();
    for (const KeyCode key :
         {KeyCode::Return, KeyCode::RightArrow, KeyCode::Return, KeyCode::Return, KeyCode::Return}) {
      Tap(key);
    }
    ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
    Settle();
  }
}

}  // namespace
}  // namespace game
