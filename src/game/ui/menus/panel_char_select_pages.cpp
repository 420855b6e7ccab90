/*
 * Lets the player pick a leader and a partner, then a game mode and a difficulty, and starts the
 * run; the lobby's single-hero chooser is here too. The picked ids live in one list, leader first,
 * and Refresh derives the cards, the prompt and the start button from it, so whatever changes the
 * list must call it. The start button hands the list to the difficulty panel, or starts at once
 * when a difficulty was chosen beforehand. Locked heroes, modes and difficulties can be looked at
 * but are turned away when confirmed.
 */
#include "game/ui/menus/panel_char_select_pages.h"

#include "engine/core/clock.h"
#include "engine/reflect/type.h"
#include "engine/render/graphics.h"
#include "engine/render/sprite.h"
#include "game/coop/select_char_spawn.h"
#include "game/data/data_manager.h"
#include "game/data/rows/role_rows.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/flow/game.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/services/platform_api.h"
#include "game/services/screens/panel_iap.h"
#include "game/storage/records/iap_user_data.h"
#include "game/storage/statistics_manager.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/menus/menu_parts.h"
#include "game/ui/navigation/ui_navigator.h"
#include "generated/ml_key.h"

namespace game {
namespace {

using namespace menus;

constexpr size_t kPairSize = 2;
constexpr double kDoubleTapSeconds = 0.5;
constexpr int kUsualDifficulty = 200;
constexpr float kHighestAbility = 5;
constexpr int kSampleAttack = 10;  // with which skills are described outside a run
constexpr GameMode kOfferedModes[] = {GameMode::Classic, GameMode::Intense};

// A character that is disabled in the data counts as locked even when the account owns it.
bool IsUnlocked(const CharacterData& character) {
  return character.disable == DisableType::None && UserDataManager::IAP().CheckIsCharUnlock(character.id);
}

const IapData* ShopRowOf(int characterId) {
  for (const IapData* row : DataManager::Instance().iaps) {
    int granted = 0;
    // IsCharacter fills in granted, so it has to run before the comparison. A disabled row is
    // passed over, and a later one for the same hero can still be found.
    if (row->IsCharacter(granted) && granted == characterId && !row->Disable()) return row;
  }
  return nullptr;
}

std::string RuneNames(int characterId) {
  std::vector<std::string> names;
  for (const auto& rune : UserDataManager::UserData().GetEquippedRunes(characterId))
    names.push_back(rune->GetName());
  return names.empty() ? Words(MLKey::ui_characterSelect_noRunes) : Join(names, " · ");
}

std::string WeaponNames(const CharacterData& character) {
  std::vector<std::string> names;
  for (const WeightInt& weapon : character.weaponArray) {
    const std::string key = "#ui/character select/weapon/" + EnumText(static_cast<WeaponType>(weapon.value));
    if (const auto name = MultiLanguage::Instance()->Query(key)) names.push_back(*name);
  }
  return Join(names, " · ");
}

}  // namespace

ENGINE_DESCRIBE(CharacterDescBoard) {
  type.Base<Component>();
  ENGINE_FIELDS(nameText, descText, weaponsText, runesText, abilityBars, skillRow);
}

void CharacterDescBoard::Init(int characterId) {
  const CharacterData& character = Deref(DataManager::Instance().GetCharacterData(characterId));
  nameText->SetText(character.NameML());
  descText->SetText(RichTextConverter::Convert(character.DescML()));
  weaponsText->SetText(WeaponNames(character));
  runesText->SetText(Words(MLKey::ui_characterSelect_runes, RuneNames(characterId)));
  const int abilities[] = {character.abilityDamage, character.abilityAgility, character.abilityRange,
                           character.abilitySurvival};
  // The order of the abilities is the order of the bars. A value of 3 fills 3 / 5 = 0.6 of its
  // bar.
  for (size_t i = 0; i < std::size(abilities); ++i)
    abilityBars.at(i)->fillAmount = static_cast<float>(abilities[i]) / kHighestAbility;
  ShowSkills(character);
}

void CharacterDescBoard::ShowSkills(const CharacterData& character) {
  if (!skillRows) skillRows.emplace(*skillRow);
  auto powerUps = DataManager::Instance().GetCharacterInitPowerUps(character.id);
  // Power-ups without a skill, and the roll skill, get no row; this has to happen before the rows
  // are counted.
  std::erase_if(powerUps, [](const PowerUpData* each) {
    return !each->Skill() || each->type == PowerUpType::RollSkill;
  });
  skillRows->SetAmount(static_cast<int>(powerUps.size()));
  for (int i = 0; i < skillRows->UsedCount(); ++i) {
    const SceneObject& row = skillRows->Get(i);
    SetPicture(PartOf<Image>(row, "Icon"), powerUps[i]->GetIcon());
    SetPartText(row, "SkillName", powerUps[i]->GetName());
    SetPartText(row, "SkillDesc", powerUps[i]->GetDescAtLevel(1, kSampleAttack));
  }
}

ENGINE_DESCRIBE(PanelCharSelectPages) {
  type.Base<MenuPanel>();
  ENGINE_FIELDS(heroCard, board, prompt, startButton);
}

void PanelCharSelectPages::OnInit() {
  UINavigationLayer& layer = CreateBaseLayer("character select");
  layer.ManualShowHint = true;
  Show(heroCard, false);
  auto characters = DataManager::Instance().characterDataList;
  std::ranges::stable_sort(characters, CharacterData::DefaultComparer);
  for (const CharacterData* character : characters) {
    // Characters up to Unusable get a card, though IsUnlocked then lets only those with no
    // disabling be picked.
    if (character->disable <= DisableType::Unusable) AddHero(*character);
  }
  const auto chooseDifficulty = [this] {
    // Taking the difficulty empties it, so one set in advance serves a single start and the next
    // press opens the difficulty panel.
    if (const std::optional<int> difficulty = std::exchange(chosenDifficulty, std::nullopt)) {
      const GameMode last = UserDataManager::UserData().gameMode;
      UIController::Instance()->ShowBlockMask(0);
      Game::PlayNewGame(
          picked, *difficulty,
          last != GameMode::None && GameFunctions::CheckGameModeUnlocked(last) ? last : GameMode::Classic);
      return;
    }
    UIController::Instance()->OpenPanel<PanelSelectDifficulty>(
        PanelType::SelectDifficulty, UILayer::Normal,
        [this](PanelSelectDifficulty* panel) { panel->characterIds = picked; });
  };
  layer.BindElement(startButton, UIAction(chooseDifficulty).LConfirm());
  // Pressed before the heroes are picked, it says which is still to pick.
  startButton->onRefused.Subscribe(this, [this] {
    Refuse(picked.empty() ? MLKey::ui_characterSelect_pickLeader : MLKey::ui_characterSelect_pickPartner);
  });
  layer.BindCmd(InputCmd::Action1, UIAction::OpenPanel(PanelType::Rune), MLKey::ui_start_runes);
  layer.BindCmd(InputCmd::Cancel, [this] { Back(); }, MLString::Return);
  // Back from the shop, a hero bought there is free to pick.
  layer.onReturn = [this] {
    BaseLayer().DefaultBackAction();
    Refresh();
  };
}

void PanelCharSelectPages::AddHero(const CharacterData& character) {
  SceneObject& card = Instantiate(*heroCard, {.parent = heroCard->GetTransform().Parent()});
  // The template was hidden in OnInit, and its copies start out hidden with it.
  card.SetActive(true);
  SetPicture(PartOf<Image>(card, "Face"), GameFunctions::GetCharacterFaceSprite(character.id));
  // A copy and not a reference, since the lambdas outlive this call and the heroes list moves its
  // items as it grows.
  const Hero hero = heroes.emplace_back(Hero{&character, card.GetComponent<Button>()});
  BindCard(
      BaseLayer(), card, [this, hero] { board->Init(hero.data->id); },
      UIAction([this, hero] { Pick(hero); }).Desc(MLKey::ui_characterSelect_choose));
}

void PanelCharSelectPages::OnOpen() {
  AskForReview();
  picked.clear();
  Refresh();
  const std::vector<int>& last = UserDataManager::UserData().lastCharacterIds;
  for (const Hero& hero : heroes) {
    if (!last.empty() && hero.data->id == last.front()) BaseLayer().SetDefaultSelection(hero.card.Get());
  }
}

// A player who has stayed long enough is asked once for a review, and once more after twice as long.
void PanelCharSelectPages::AskForReview() {
  constexpr double kFirstAskSeconds = 18000, kSecondAskSeconds = 36000;
  constexpr int kFirstScene = 2, kSecondScene = 3;
  const double played = Game::Statistics().Query(RecordItem::PlayTimeInGame);
  // The longer time is asked about first. With 40000 seconds played both calls are made, with
  // 20000 only the lower one.
  if (played > kSecondAskSeconds) Game::Platform().TryCallReview(kSecondScene, 1);
  if (played > kFirstAskSeconds) Game::Platform().TryCallReview(kFirstScene, 1);
}

void PanelCharSelectPages::Pick(const Hero& hero) {
  if (!IsUnlocked(*hero.data)) {
    // Online, a locked hero is for sale in the shop.
    if (const IapData* row = ShopRowOf(hero.data->id); row && Game::QVPlatform())
      return PanelIAPNew::OpenAndShowItemDetail(row);
    return Refuse(MLKey::ui_characterSelect_locked);
  }
  // A second tap on the card just picked, as a double tap, is the player choosing it again: it stays picked.
  const double now = Clock::RealTime();
  // The exchange forgets the last pick whatever comes of the test, so only one tap is swallowed:
  // picking a hero, tapping again after 0.2 s and again after 0.4 s picks, keeps and then puts
  // back.
  if (hero.data->id == std::exchange(lastPicked, 0) && now - lastPickedAt < kDoubleTapSeconds) return;
  // Erasing doubles as the test: a hero who was picked is now put back, and one who was not is
  // added below.
  if (std::erase(picked, hero.data->id) == 0) {
    lastPicked = hero.data->id;
    lastPickedAt = now;
    // A full pair gives up its partner and keeps its leader: with 3 and 5 picked, choosing 7
    // leaves 3 and 7.
    if (picked.size() == kPairSize) picked.pop_back();
    picked.push_back(hero.data->id);
  }
  Refresh();
  // With the picks complete the cursor goes to the start button, so the next confirm goes on from
  // here.
  if (startButton->interactable) BaseLayer().SelectElementSelectable(startButton, /*isUserSelect=*/false);
}

// Takes the picks back one at a time, last first, and leaves the panel only when none is left.
void PanelCharSelectPages::Back() {
  if (picked.empty()) return Pop();
  const auto last = std::ranges::find(heroes, picked.back(), [](const Hero& hero) { return hero.data->id; });
  picked.pop_back();
  Refresh();
  BaseLayer().SelectElementSelectable(last->card, /*isUserSelect=*/false);
}

void PanelCharSelectPages::Refresh() {
  size_t unlocked = 0;
  for (const Hero& hero : heroes) {
    const SceneObject& card = hero.card->Object();
    const auto place = std::ranges::find(picked, hero.data->id);
    unlocked += IsUnlocked(*hero.data);
    SetPartText(card, "HeroName", hero.data->NameML());
    // With nobody picked, begin() equals end() and every card reads as leader; after the first
    // pick the others read as partner, so a card names the part its hero has or would get.
    SetPartText(card, "Role",
                Words(place == picked.begin() ? MLKey::ui_characterSelect_leader
                                              : MLKey::ui_characterSelect_partner));
    ShowPart(card, "Picked", place != picked.end());
    ShowPart(card, "Lock", !IsUnlocked(*hero.data));
    // On a hero already picked the same press puts him back, and the hint says so: a tap on a card picks it
    // at once, and a "Choose" under it would then take the pick away unasked.
    if (UINavigationElement* element = BaseLayer().GetElement(hero.card.Get());
        element && element->uiBindingAction) {
      element->uiBindingAction->Desc(place != picked.end() ? MLKey::ui_characterSelect_putBack
                                                           : MLKey::ui_characterSelect_choose);
    }
  }
  if (BaseLayer().IsTopLayer()) BaseLayer().navigator.UpdateUIActionHints();
  // An account with a single unlocked hero may start alone: min(2, 1) is 1. With none unlocked the
  // list stays empty, and the first test keeps the button off.
  startButton->interactable = !picked.empty() && picked.size() == std::min(kPairSize, unlocked);
  SetMLText(prompt, startButton->interactable ? MLKey::ui_characterSelect_ready
                    : picked.empty()          ? MLKey::ui_characterSelect_pickLeader
                                              : MLKey::ui_characterSelect_pickPartner);
}

ENGINE_DESCRIBE(PanelSelectDifficulty) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(choice, modeChoice, descText);
}

void PanelSelectDifficulty::OnInit() {
  choices.emplace(*choice);
  modeChoices.emplace(*modeChoice);
  UINavigationLayer& layer = CreateBaseLayer("select difficulty");
  layer.ManualShowHint = true;
  layer.BindExitLayerCmd(InputCmd::Cancel);
  layer.BindVirtualElement(exitButton, [this] { Pop(); });
}

void PanelSelectDifficulty::OnOpen() {
  const GameMode last = UserDataManager::UserData().gameMode;
  // The stored mode may be unset or locked, and Classic then stands in for it. This has to be
  // settled before ShowModes, which marks the chosen card.
  chosenMode =
      last != GameMode::None && GameFunctions::CheckGameModeUnlocked(last) ? last : GameMode::Classic;
  ShowModes();
  ShowDifficulties();
}

void PanelSelectDifficulty::ShowModes() {
  UINavigationLayer& layer = BaseLayer();
  modeChoices->SetAmount(static_cast<int>(std::size(kOfferedModes)));
  for (int i = 0; i < modeChoices->UsedCount(); ++i) {
    const GameMode mode = kOfferedModes[i];
    const SceneObject& card = modeChoices->Get(i);
    SetPartText(card, "Text", GameFunctions::GetGameModeName(mode));
    ShowPart(card, "Lock", !GameFunctions::CheckGameModeUnlocked(mode));
    ShowPart(card, "Picked", mode == chosenMode);
    // Pooled cards come back on each opening, so the binding of the last one is taken off before
    // the new one is made.
    layer.RemoveElement(card.GetComponent<Button>());
    BindCard(
        layer, card, [this, mode] { SetRichText(descText, GameFunctions::GetGameModeDesc(mode)); },
        UIAction([this, mode] { PickMode(mode); }).Desc(MLKey::ui_characterSelect_choose));
  }
}

void PanelSelectDifficulty::ShowDifficulties() {
  const DataManager& data = DataManager::Instance();
  UINavigationLayer& layer = BaseLayer();
  choices->SetAmount(static_cast<int>(data.difficultySettingsList.size()));
  const int last = UserDataManager::UserData().difficulty;
  for (int i = 0; i < choices->UsedCount(); ++i) {
    const DifficultySettings* difficulty = data.difficultySettingsList[i];
    // Read once per opening and captured for the description; Begin asks again when the choice is
    // confirmed.
    const bool isLocked = data.CheckDifficultyLocked(difficulty->difficultyId);
    const SceneObject& card = choices->Get(i);
    SetPartText(card, "Text", difficulty->difficultyName.Value());
    ShowPart(card, "Lock", isLocked);
    layer.RemoveElement(card.GetComponent<Button>());
    auto& element = BindCard(
        layer, card,
        [=, this] {
          SetMLText(descText, isLocked ? MLKey::ui_difficulty_locked : difficulty->difficultyDesc);
        },
        UIAction([this, difficulty] { Begin(*difficulty); }).Desc(MLKey::ui_characterSelect_start));
    // The last entry to pass becomes the default, and entry 0 always passes, as a fallback. For a
    // player with no stored difficulty the limit is 200, so unlocked ids 100, 200 and 300 in that
    // order end on 200.
    if (i == 0 || (!isLocked && difficulty->difficultyId <= (last == 0 ? kUsualDifficulty : last)))
      layer.SetDefaultSelection(&element);
  }
}

void PanelSelectDifficulty::PickMode(GameMode mode) {
  if (!GameFunctions::CheckGameModeUnlocked(mode))
    return Refuse(MLKey::ui_characterSelect_gameMode_intenseLock);
  chosenMode = mode;
  // Written to the account too, so OnOpen and the character panel find the same mode next time.
  UserDataManager::UserData().gameMode = mode;
  for (int i = 0; i < modeChoices->UsedCount(); ++i)
    ShowPart(modeChoices->Get(i), "Picked", kOfferedModes[i] == chosenMode);
}

void PanelSelectDifficulty::Begin(const DifficultySettings& difficulty) {
  if (DataManager::Instance().CheckDifficultyLocked(difficulty.difficultyId))
    return Refuse(MLKey::ui_difficulty_locked);
  UIController::Instance()->ShowBlockMask(0);
  Game::PlayNewGame(characterIds, difficulty.difficultyId, chosenMode);
}

ENGINE_DESCRIBE(CharacterSelectDesc) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(faceTab, board, sceneView);
}

void CharacterSelectDesc::OnInit() {
  faces.emplace(*faceTab);
  CreateBaseLayer("lobby character select").ManualShowHint = true;
}

void CharacterSelectDesc::Init(const std::vector<Ref<SelectCharSpawn>>& spawns,
                               std::function<void(int)> onSelectedIndex,
                               std::function<void()> onViewRectChanged, int firstSelected) {
  UINavigationLayer& layer = BaseLayer();
  // Init may run again with other spawns, and the elements of the earlier ones would still be
  // bound.
  layer.ClearElements();
  faces->SetAmount(static_cast<int>(spawns.size()));
  for (int i = 0; i < faces->UsedCount(); ++i) {
    const int id = spawns[i]->id;
    SetPicture(PartOf<Image>(faces->Get(i), "Icon"), GameFunctions::GetCharacterFaceSprite(id));
    // Both the callback and the index are captured by value, since the lambda runs after this call
    // has ended. An id of 0 or less leaves the board as it was, but its index is still reported.
    const auto select = [=, this] {
      selectedCharacterId = id;
      if (id > 0) board->Init(id);
      if (onSelectedIndex) onSelectedIndex(i);
    };
    auto& element = BindCard(layer, faces->Get(i), select,
                             UIAction([this] { Choose(); }).Desc(MLKey::ui_characterSelect_choose));
    if (i == firstSelected) layer.SelectElement(&element, /*isUserSelect=*/false);
  }
  if (onViewRectChanged) onViewRectChanged();
}

Rect CharacterSelectDesc::GetSceneViewRect() const {
  const Bounds view = sceneView->WorldBounds();
  // At least 1 on both axes, so a screen size of 0 cannot divide by zero.
  const Vec2 screen = glm::max(Graphics::ScreenSize(), Vec2i(1));
  // Fractions of the screen: edges at 480 and 1440 on a width of 1920 give 0.25 and 0.75.
  return Rect::FromMinMax(view.Min() / screen, view.Max() / screen);
}

void CharacterSelectDesc::Choose() {
  // Nothing is chosen while the selected place has no hero, which is an id of 0 or less.
  if (onChoose && selectedCharacterId > 0) onChoose(selectedCharacterId);
}

}  // namespace game
