/*
 * Runs a pick of one card, either of a theme or of a power-up, on a single panel whose mode
 * follows from whether the theme list is empty. Either Init stores the list and its callback,
 * mirrors them into the GameController and calls Show, which rebuilds cards, texts and commands
 * together. Refresh and Banish change the list, mirror it again and come back through Show, while
 * Pick and Cancel hand control to the caller's callback. The counts of used refreshes and bans
 * live in the GameSession, so they carry over from one pick to the next.
 */
#include "game/ui/run/panels/panel_pick_power_up.h"

#include "engine/reflect/type.h"
#include "engine/ui/graphics/label.h"
#include "game/data/data_manager.h"
#include "game/data/records/power_up_status.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/ml_key_extension.h"
#include "game/player/player_entity.h"
#include "game/storage/statistics_manager.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "game/ui/run/panels/card_contents.h"
#include "game/ui/run/panels/cards.h"
#include "generated/ml_key.h"

namespace game {
namespace {

// The talent that lets a hero draw an offer again (its value, per run) and banish entries (its option).
const PowerUpStatus* RefreshTalent() {
  PlayerEntity* player = GameController::MyPlayer();
  return player ? player->GetOneTalentByMetaType(EffectSubType::MetaSkillBookRefresh) : nullptr;
}

// Keeps the order of the offer, so that a record's pickIndex points at the same theme as on the
// panel.
std::vector<EffectTheme> ThemesOf(const std::vector<WeightTheme>& themes) {
  std::vector<EffectTheme> result;
  result.reserve(themes.size());
  for (const WeightTheme& theme : themes) result.push_back(theme.theme);
  return result;
}

}  // namespace

ENGINE_DESCRIBE(PanelPickPowerUp) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(heading, subheading, cards);
}

void PanelPickPowerUp::Init(std::vector<WeightTheme> offeredThemes,
                            std::function<void(EffectTheme)> onConfirm, Options pickOptions) {
  UIPanel::Init();
  themes = std::move(offeredThemes);
  offers.clear();
  onTheme = std::move(onConfirm);
  onOffer = nullptr;
  options = std::move(pickOptions);
  isNewThemeOrder = true;
  RememberForSave();
  Show(0);
}

// Clearing the themes is what switches the panel to power-ups. The theme handler may lead here
// from inside Pick, and onTheme is left alone, since nothing calls it while the themes are empty.
void PanelPickPowerUp::Init(std::vector<WeightPowerUp> offered,
                            std::function<void(const WeightPowerUp&, bool watchAd)> onConfirm,
                            Options pickOptions) {
  UIPanel::Init();
  themes.clear();
  offers = std::move(offered);
  onOffer = std::move(onConfirm);
  options = std::move(pickOptions);
  RememberForSave();
  Show(0);
}

void PanelPickPowerUp::OnInit() {
  UINavigationLayer& layer = CreateBaseLayer("pick");
  layer.ManualShowHint = true;
}

// Drops the copy that RememberForSave made, so that a pick which is over no longer stands in the
// controller as pending.
void PanelPickPowerUp::OnClose() {
  if (GameController* controller = GameController::Instance()) {
    controller->pickingSkillBookThemes.clear();
    controller->pickingSkillBookPowerUps.clear();
    controller->pickingSkillBookCanRefresh = false;
  }
  UIPanel::OnClose();
}

void PanelPickPowerUp::Show(int selected) {
  std::vector<CardContent> contents;
  if (IsChoosingTheme()) {
    // Cards are added in list order, so a card's index is also the index into themes or offers
    // that Pick and Banish use.
    for (const WeightTheme& theme : themes) contents.push_back(CardContents::OfTheme(theme.theme));
  } else {
    for (const WeightPowerUp& offer : offers) contents.push_back(CardContents::OfOffer(offer));
  }
  if (heading) {
    const MLKey title = IsChoosingTheme()    ? MLKey::ui_pickPowerUp_chooseTheme
                        : offers.size() == 1 ? MLKey::ui_pickPowerUp_takeOne
                                             : MLKey::ui_pickPowerUp_choosePowerUp;
    heading->SetText(MLKeyExtension::GetValue(title));
  }
  if (subheading) {
    std::string note;
    // Taking one thing from a stand costs the rest of it, and the player reads so before choosing.
    if (options.source == PowerUpSource::SelectFromThree)
      note = MLKeyExtension::GetValue(MLKey::ui_pickPowerUp_oneOfStand);
    if (options.priceInfo) {
      if (!note.empty()) note += "    ";
      note += options.priceInfo->GetRichText();
    }
    if (RefreshesLeft() > 0) {
      if (!note.empty()) note += "    ";
      note += FormatText(MLKeyExtension::GetValue(MLKey::ui_pickPowerUp_refreshesLeft), RefreshesLeft());
    }
    subheading->SetText(RichTextConverter::Convert(note));
  }
  Deref(cards).Show(contents);
  BindCommands();
  // The clamp covers a list that got shorter and a selection of none: with two cards left, index 2
  // selects 1, and -1 selects 0. An empty list gives 0.
  cards->Select(BaseLayer(), std::clamp(selected, 0, std::max(cards->Count() - 1, 0)));
}

void PanelPickPowerUp::BindCommands() {
  UINavigationLayer& layer = BaseLayer();
  // Show runs again after each refresh or ban, so the old commands go first. One whose count has
  // reached zero is then not bound again.
  layer.ClearCmds();
  cards->Bind(layer, [this](int index) { Pick(index); });
  if (RefreshesLeft() > 0) {
    layer.BindCmd(InputCmd::Action1, [this] { Refresh(); }, MLKey::ui_pickPowerUp_refresh);
  }
  // Needs a second entry beside the banished one: an emptied theme list would also turn
  // IsChoosingTheme false.
  if (BansLeft() > 0 && (IsChoosingTheme() ? themes.size() : offers.size()) > 1) {
    layer.BindCmd(InputCmd::Action2, [this] { Banish(); }, MLKey::ui_pickPowerUp_banish);
  }
  if (options.cancellable) layer.BindCmd(InputCmd::Cancel, [this] { Cancel(); }, MLString::Cancel);
}

void PanelPickPowerUp::RememberForSave() const {
  GameController* controller = GameController::Instance();
  if (!controller) return;
  controller->pickingSkillBookThemes = themes;
  controller->pickingSkillBookPowerUps = offers;
  controller->pickingSkillBookCanRefresh = options.canRefresh;
}

void PanelPickPowerUp::Pick(int index) {
  if (IsChoosingTheme()) {
    if (index < 0 || index >= std::ssize(themes)) return;
    RecordThemeChoice(static_cast<int>(SkillBookChooseType::Pick), index);
    // Copied out before the clear, which destroys the entry. The handler is a copy too, because it
    // may call Init and so replace onTheme while it runs.
    const EffectTheme theme = themes[index].theme;
    themes.clear();
    // The handler goes on to the offers of that theme, in this same panel.
    if (auto handler = onTheme) handler(theme);
    return;
  }
  if (index < 0 || index >= std::ssize(offers)) return;
  if (GameSession::Shared()) {
    GameSession::Instance().RecordPowerUpChoose(options.forTheme == EffectTheme::Upgrade, offers,
                                                SkillBookChooseType::Pick, index);
  }
  // A scroll's choice is reported; a single offer to confirm is no choice.
  if (options.source == PowerUpSource::Scroll)
    StatisticsManager::Instance().RecordScrollChooseEvent(offers, index);
  // The choice, the handler and the flag are taken into locals before Pop, so the callback depends
  // on no member that closing, or a new Init from within the callback, may change.
  const WeightPowerUp chosen = offers[index];
  auto handler = std::move(onOffer);
  const bool watchAd = options.canWatchAd;
  Pop();
  if (handler) handler(chosen, watchAd);
}

void PanelPickPowerUp::Refresh() {
  if (RefreshesLeft() <= 0) return;
  const int selected = cards->SelectedIndex(BaseLayer());
  GameSession& session = GameSession::Instance();
  const DataManager& data = DataManager::Instance();
  // Counted before the choice is recorded, so a theme record's unusedRefreshCount is what remains
  // afterwards: with a talent value of 3 and none used, the first refresh records 2.
  ++session.skillBookRefreshCount;
  if (IsChoosingTheme()) {
    // Recorded before the new draw replaces the list, and before isNewThemeOrder falls, so the
    // record describes the offer that was turned down.
    RecordThemeChoice(static_cast<int>(SkillBookChooseType::Refresh), selected);
    isNewThemeOrder = false;
    const int count = static_cast<int>(themes.size());
    themes = data.GetRandomPowerUpThemesIncludingChaos(count, /*isRefresh=*/true);
  } else {
    session.RecordPowerUpChoose(options.forTheme == EffectTheme::Upgrade, offers,
                                SkillBookChooseType::Refresh, selected);
    int poolCount = 0;
    const int count = static_cast<int>(offers.size());
    offers = data.GetRandomPowerUps(poolCount,
                                    {.count = count, .forTheme = options.forTheme, .isRefreshOrBan = true});
    // Another draw makes sense only if the pool holds more than is shown: 3 offers from a pool of
    // 3 end refreshing for this pick, from a pool of 4 they don't. Once off, it stays off until
    // the next Init.
    options.canRefresh = options.canRefresh && count < poolCount;
    for (WeightPowerUp& offer : offers) offer.source = options.source;
  }
  // Comes after canRefresh is settled, since that flag is mirrored along with the lists.
  RememberForSave();
  Show(selected);
}

void PanelPickPowerUp::Banish() {
  if (BansLeft() <= 0) return;
  const int index = cards->SelectedIndex(BaseLayer());
  GameSession& session = GameSession::Instance();
  const DataManager& data = DataManager::Instance();
  if (IsChoosingTheme()) {
    if (index < 0 || index >= std::ssize(themes)) return;
    RecordThemeChoice(static_cast<int>(SkillBookChooseType::Banish), index);
    isNewThemeOrder = false;
    data.BanPowerUpThemeIncludingChaos(themes, index);
  } else {
    if (index < 0 || index >= std::ssize(offers)) return;
    int poolCount = 0;
    data.BanPowerUpAndRefresh(poolCount, offers, index, options.forTheme);
    for (WeightPowerUp& offer : offers) offer.source = options.source;
  }
  ++session.skillBookBanCount;
  RememberForSave();
  Show(index);
}

void PanelPickPowerUp::Cancel() {
  // Moved out before Pop, as in Pick, so the callback runs with the panel already closed.
  auto handler = std::move(options.onCancel);
  Pop();
  if (handler) handler();
}

void PanelPickPowerUp::RecordThemeChoice(int chooseType, int index) {
  if (!GameSession::Shared()) return;
  SkillThemesChooseRecord record;
  record.themes = ThemesOf(themes);
  record.chooseType = static_cast<SkillBookChooseType>(chooseType);
  record.pickIndex = index;
  record.unusedRefreshCount = RefreshesLeft();
  GameSession::Instance().RecordSkillThemeChoose(std::move(record), isNewThemeOrder);
}

// Zero without permission in the options, a session or the talent, so a positive result also tells
// Refresh that a session exists. The floor at zero matters if the talent's value falls below the
// count already used: 1 - 2 gives 0.
int PanelPickPowerUp::RefreshesLeft() const {
  if (!options.canRefresh || !GameSession::Shared()) return 0;
  const PowerUpStatus* talent = RefreshTalent();
  if (!talent) return 0;
  return std::max(
      talent->GetInt(EffectParameter::EffectValue) - GameSession::Instance().skillBookRefreshCount, 0);
}

// Draws on the same talent through its option value, with a count of its own. Unlike refreshing,
// it doesn't depend on canRefresh, so entries may still be banished when no redraw is allowed.
int PanelPickPowerUp::BansLeft() const {
  if (!GameSession::Shared()) return 0;
  const PowerUpStatus* talent = RefreshTalent();
  if (!talent) return 0;
  return std::max(talent->GetInt(EffectParameter::OptionValue1) - GameSession::Instance().skillBookBanCount,
                  0);
}

}  // namespace game
