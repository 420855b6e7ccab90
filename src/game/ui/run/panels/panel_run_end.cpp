#include "game/ui/run/panels/panel_run_end.h"

#include "engine/core/clock.h"
#include "engine/reflect/type.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/layout/layout.h"
#include "game/data/records/game_property_item.h"
#include "game/data/records/power_up_status.h"
#include "game/data/records/rune_data.h"
#include "game/data/settings/progression_settings.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/flow/progression/game_progression_system.h"
#include "game/foundation/ml_key_extension.h"
#include "game/foundation/types/ml_string.h"
#include "game/input/input_controller.h"
#include "game/player/player_entity.h"
#include "game/player/player_shift_controller.h"
#include "game/services/ad_helper.h"
#include "game/services/platform_api.h"
#include "game/ui/navigation/ui_navigator.h"
#include "game/ui/run/hud/char_statuses.h"
#include "game/ui/run/panels/card_contents.h"
#include "game/ui/run/panels/cards.h"
#include "game/ui/run/panels/game_progression_popup.h"
#include "game/ui/show.h"
#include "generated/ml_key.h"

namespace game {
namespace {

// What the screen waits after it opens, and after its way on appears, before it answers a press; and the
// quiet that a press it ignored asks for again, so that a player still fighting does not press through it.
constexpr double kHeldInputSeconds = 1;
constexpr double kQuietAfterIgnoredPress = 0.6;
constexpr int kFewestPowerRows = 1;
constexpr int kFewestAwardRows = 1;

std::string PlayTime(double seconds) {
  const int total = std::max(FloorToInt(static_cast<float>(seconds)), 0);
  return fmt::format("{}:{:02}", total / 60, total % 60);
}

// The hero in play fell; a partner still standing is named, since the run ended all the same.
std::string WhoFell() {
  const PlayerEntity* lead = GameController::MyPlayer();
  if (!lead || !lead->IsDead()) return {};
  const PlayerEntity* partner = lead->shifter ? lead->shifter->GetOtherPlayer(lead) : nullptr;
  if (partner && partner != lead && !partner->IsDead())
    return FormatText(MLString(MLKey::ui_runEnd_fellLeading).Value(), HeroName(*lead), HeroName(*partner));
  return FormatText(MLString(MLKey::ui_runEnd_fell).Value(), HeroName(*lead));
}

// The powers of both heroes, the lead's first; with two heroes each card says whose power it is.
std::vector<CardContent> PowersOfThePair() {
  std::vector<CardContent> cards;
  PlayerEntity* lead = GameController::MyPlayer();
  if (!lead) return cards;
  PlayerEntity* partner = lead->shifter ? lead->shifter->GetOtherPlayer(lead) : nullptr;
  if (partner == lead) partner = nullptr;
  for (PlayerEntity* hero : {lead, partner}) {
    if (!hero) continue;
    for (const auto& status : hero->GetPassivePowerUpsToShowInUI()) {
      if (!status) continue;
      CardContent& card = cards.emplace_back(CardContents::OfOwned(*status, hero));
      if (partner) card.note = fmt::format("{} · {}", HeroName(*hero), card.note);
    }
  }
  return cards;
}

// A short list leaves no gap; a long one scrolls, and gives up rows to the other list down to `fewestRows`.
void FitToCards(CardList* list, int fewestRows) {
  if (!list) return;
  UIRect& cards = UIRect::Of(*list);
  UIRect* viewport = cards.ParentRect();
  UIRect* frame = viewport ? viewport->ParentRect() : nullptr;
  auto* fit = frame ? frame->Object().GetComponent<LayoutElement>() : nullptr;
  const auto* grid = list->Object().GetComponent<GridLayout>();
  if (!fit || !grid) return;
  cards.RebuildLayout();
  const float allRows = cards.Measured(kAxisY).preferred;
  const float fewest = static_cast<float>(fewestRows) * (grid->cellSize.y + grid->spacing.y) -
                       grid->spacing.y + grid->padding.Total(kAxisY);
  fit->preferred.y = allRows;
  fit->minimum.y = std::min(allRows, fewest);
  if (UIRect* body = frame->ParentRect()) body->RebuildLayout();
}

// The last chest's runes join the collection when the run is won with the chest still shut. An opened chest
// scattered them instead: those picked up are the run's own runes, listed with the others, and the chest's
// copies of them, as of any left lying, never joined the collection.
bool WasGiven(const GamePropertyItem& award) {
  return award.type != GamePropertyType::Rune || !award.createdRuneData || award.createdRuneData->id != 0;
}

}  // namespace

ENGINE_DESCRIBE(PanelRunEnd) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(summary, cause, belongings, awards, progression, confirmButton);
}

ENGINE_DESCRIBE(PanelWin) { type.Base<PanelRunEnd>(); }

ENGINE_DESCRIBE(PanelLose) {
  type.Base<PanelRunEnd>();
  ENGINE_FIELDS(watchAdButton, giveUpButton);
}

void PanelRunEnd::OnInit() {
  UINavigationLayer& layer = CreateBaseLayer("run end");
  layer.ManualShowHint = true;
}

void PanelRunEnd::HoldInputBriefly() { answersFrom = Clock::RealTime() + kHeldInputSeconds; }

bool PanelRunEnd::IsHoldingInput() const { return Clock::RealTime() < answersFrom; }

bool PanelRunEnd::RefusesPress() {
  if (!IsHoldingInput()) return false;
  answersFrom = std::max(answersFrom, Clock::RealTime() + kQuietAfterIgnoredPress);
  return true;
}

void PanelRunEnd::ShowRun(bool isWin) {
  // A screen opened again after it was closed (a second fall after a revive) is still hidden while it
  // opens, and the routines that fill in the earnings would not start.
  Object().SetActive(true);
  HoldInputBriefly();
  // Whatever was held as the screen opened was meant for the fight, and stays without effect here.
  if (InputController* input = InputController::Instance()) input->ClearAllCmds();
  if (!GameSession::Shared()) return;
  const GameSession& session = GameSession::Instance();
  if (summary) {
    const std::string difficulty =
        MLString(MLKeyExtension::GetMLKey_game_difficulty_x(session.difficultyId)).Value();
    // A won run cleared its last level; a lost one only reached it. A variant level goes by the number of
    // the level it stands for.
    const MLKey text = isWin ? MLKey::ui_runEnd_summaryWon : MLKey::ui_runEnd_summary;
    summary->SetText(FormatText(MLString(text).Value(), session.ShowChapter(), session.ShowSection(),
                                difficulty, PlayTime(session.time)));
  }
  if (cause) {
    const std::string why = isWin ? std::string() : WhoFell();
    cause->SetText(why);
    cause->Object().SetActive(!why.empty());
  }
  if (belongings) belongings->Show(PowersOfThePair());
  FitToCards(belongings.Get(), kFewestPowerRows);
  if (awards) awards->Show({});
  FitToCards(awards.Get(), kFewestAwardRows);
}

void PanelRunEnd::ShowEarnings(bool isWin, std::function<void()> onConfirm) {
  game::Show(confirmButton.Get(), false);
  UINavigationLayer& layer = BaseLayer();
  layer.ClearCmds();
  const auto finish = [this, onConfirm = std::move(onConfirm)] {
    game::Show(confirmButton.Get(), true);
    HoldInputBriefly();
    UINavigationLayer& base = BaseLayer();
    const auto leave = [this, onConfirm] {
      if (RefusesPress()) return;
      Pop();
      if (onConfirm) onConfirm();
    };
    if (confirmButton) {
      base.BindElement(confirmButton.Get(), UIAction(leave).LConfirm());
      base.SetDefaultSelection(confirmButton.Get());
    } else {
      base.BindCmd(InputCmd::Confirm, leave, MLString::Confirm);
    }
    // The cursor scrolls through a long list of powers, and confirming from any of them goes on as well.
    if (belongings) belongings->Bind(base, [leave](int) { leave(); });
    confirmFromAward = [leave](int) { leave(); };
    // The layer was entered before its button existed: focus it now, whatever was used last, so that
    // the first press of Confirm leaves and the key for it is on screen.
    if (base.IsTopLayer()) {
      base.SelectElement(base.DefaultSelection(), /*isUserSelect=*/false);
      UINavigationSystem::Instance().Navigator.UpdateUIActionHints();
    }
    StartRoutine(ShowAwards());
  };
  if (progression) {
    Game::Progression().ShowProgressionAnimation(*progression, isWin, finish);
  } else {
    finish();
  }
}

Routine PanelRunEnd::ShowAwards() {
  // The service's awards are among them once its answer has come; a lost answer is asked for again, as
  // often as the player wants.
  if (GameController* controller = GameController::Instance()) {
    const RoutineHandle answered = controller->StartRoutine(controller->IE_WaitServerGameEndResult());
    co_await Until([answered] { return !answered.IsRunning(); });
  }
  if (awards && GameSession::Shared()) {
    const GameSession& session = GameSession::Instance();
    std::vector<CardContent> cards;
    for (const GamePropertyItem& award : session.passFinalLevelAwards) {
      if (!WasGiven(award)) continue;
      cards.push_back(CardContents::OfAward(award));
    }
    for (const auto& rune : session.gainedRunes) {
      if (!rune) continue;
      cards.push_back(CardContents::OfAward(GamePropertyItem::FromRune(rune)));
    }
    // One at a time, so that each is seen: a long list scrolls on to the newest.
    std::vector<CardContent> shown;
    for (CardContent& card : cards) {
      shown.push_back(std::move(card));
      awards->Show(shown);
      FitToCards(awards.Get(), kFewestAwardRows);
      if (auto* scroll = awards->GetComponentInParent<ScrollView>()) scroll->SetNormalizedPosition(kAxisY, 0);
      co_await RealSeconds(0.15f);
    }
    // The cursor reaches the awards too, to scroll back through a long list.
    if (!shown.empty()) awards->Bind(BaseLayer(), confirmFromAward);
  }
  OnEarningsShown();
}

void PanelWin::OnOpen() {
  ShowRun(/*isWin=*/true);
  ShowEarnings(/*isWin=*/true, [] {
    if (GameController* controller = GameController::Instance()) controller->OnWinConfirm();
  });
}

void PanelWin::OnEarningsShown() { AskAfterWin(this); }

Task<> PanelWin::AskAfterWin(Ref<PanelWin> self) {
  constexpr int kVictoryScene = 1, kVictoryAsks = 2;
  co_await Game::Platform().TryAskBindAccount();
  if (self) Game::Platform().TryCallReview(kVictoryScene, kVictoryAsks);
}

void PanelLose::Init(Callback onConfirm) {
  UIPanel::Init();
  watchedAd = nullptr;
  giveUp = nullptr;
  confirm = std::move(onConfirm);
}

void PanelLose::InitWithAd(Callback onWatchedAd, Callback onGiveUp, Callback onConfirm) {
  UIPanel::Init();
  watchedAd = std::move(onWatchedAd);
  giveUp = std::move(onGiveUp);
  confirm = std::move(onConfirm);
}

void PanelLose::OnOpen() {
  ShowRun(/*isWin=*/false);
  OfferRevival(watchedAd != nullptr);
}

void PanelLose::OfferRevival(bool isOffered) {
  game::Show(watchAdButton.Get(), isOffered);
  game::Show(giveUpButton.Get(), isOffered);
  if (!isOffered) {
    // The screen is reused: a revive already spent must not stay bound to its hidden button.
    UINavigationLayer& layer = BaseLayer();
    if (watchAdButton) layer.RemoveElement(watchAdButton.Get());
    if (giveUpButton) layer.RemoveElement(giveUpButton.Get());
    layer.ResetDefaultSelection();
    ShowEarnings(/*isWin=*/false, confirm);
    return;
  }
  game::Show(confirmButton.Get(), false);
  UINavigationLayer& layer = BaseLayer();
  const auto watch = [this] {
    if (RefusesPress() || !watchedAd) return;
    AdHelper::ShowReviveAd(
        [this] {
          // Once only: the callback is taken before it runs.
          auto revive = std::exchange(watchedAd, nullptr);
          giveUp = nullptr;
          Pop();
          if (revive) revive();
        },
        [] {});
  };
  const auto surrender = [this] {
    if (RefusesPress()) return;
    auto callback = std::exchange(giveUp, nullptr);
    watchedAd = nullptr;
    if (callback) callback();
    OfferRevival(false);
  };
  if (watchAdButton) layer.BindElement(watchAdButton.Get(), UIAction(watch).Desc(MLKey::ui_runEnd_revive));
  if (giveUpButton) layer.BindElement(giveUpButton.Get(), UIAction(surrender).Desc(MLKey::ui_runEnd_giveUp));
  if (watchAdButton) layer.SetDefaultSelection(watchAdButton.Get());
}

}  // namespace game
