#include "game/devtools/tests/game_test_launcher.h"

#include "engine/core/application.h"
#include "engine/reflect/type.h"
#include "engine/scene/scenes.h"
#include "engine/ui/ui_events.h"
#include "game/data/records/item_data.h"
#include "game/flow/game.h"
#include "game/input/devices/game_test_input_device.h"
#include "game/input/input_controller.h"
#include "game/services/screens/panel_account.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/panels/dialogs.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/panels/ui_panel.h"
#include "game/ui/run/panels/cards.h"
#include "game/ui/run/panels/panel_pick_weapon_new.h"

namespace game {
namespace {

struct Answer {
  InputCmd cmd;
  float heldSeconds;
};

// Tried in turn on a panel until it goes: accept, accept where that takes a hold, and decline.
constexpr Answer kAnswers[] = {
    {InputCmd::Confirm, 0.05f}, {InputCmd::Confirm, 1.5f}, {InputCmd::Cancel, 0.05f}};
constexpr Answer kGuestSignIn = {InputCmd::Action1, 0.05f};
constexpr Answer kPasswordSignIn = {InputCmd::Confirm, 0.05f};
constexpr float kSecondsBetweenAnswers = 0.75f;
constexpr float kCursorTapSeconds = 0.05f;
// Steps of the cursor and presses on the swap screen before the bot answers it as it does any other panel.
constexpr int kMostWeaponChoiceSteps = 8;
// A sign-in waits for the services' reply before the bot tries again.
constexpr float kSecondsBetweenSignIns = 5;

UIPanel* CurrentPanel() {
  const UIController* ui = UIController::Instance();
  return ui ? ui->CurrentPanel() : nullptr;
}

// What an errand's press brings up, which the bot answers as it answers any panel that waits.
bool AnswersDuringErrand(PanelType type) {
  switch (type) {
    case PanelType::PassAwardConfirm:
    case PanelType::GetAwardConfirm:
    case PanelType::AdAwardConfirm:
    case PanelType::Message:
    case PanelType::MessageLarge:
    case PanelType::Confirm:
    case PanelType::ConfirmLarge:
    case PanelType::ConfirmMid: return true;
    default: return false;
  }
}

// Start-up ends on the title, once whatever it asked has been answered.
bool IsStartUpComplete() {
  const UIPanel* panel = CurrentPanel();
  return Game::HaveInited() && panel && panel->panelType == PanelType::Start;
}

// How much stronger the find is than what the slot holds: above 0 when it is worth taking.
int Gain(const ItemData& find, const ItemData* held) {
  constexpr int kRarityPerLevel = 10;  // one level outweighs any rarity
  const auto worth = [](const ItemData& item) {
    return item.level * kRarityPerLevel +
           (item.equipData ? static_cast<int>(item.equipData->passives.size()) : 0);
  };
  return held ? worth(find) - worth(*held) : 1;
}

}  // namespace

int WeaponCardToTake(const PanelPickWeaponNew& panel) {
  const std::vector<PanelPickWeaponNew::Choice>& choices = panel.Choices();
  int best = static_cast<int>(choices.size()) - 1;
  int bestGain = 0;
  for (int card = 0; card < std::ssize(choices) && panel.Find(); ++card) {
    const PanelPickWeaponNew::Choice& choice = choices[card];
    if (choice.slot < 0 || choice.costsPartner) continue;
    const int gain = Gain(*panel.Find(), choice.held.get());
    if (gain > bestGain) std::tie(best, bestGain) = std::pair(card, gain);
  }
  return best;
}

ENGINE_DESCRIBE(GameTestLauncher) { type.Base<Component>(); }

void GameTestLauncher::LaunchIfRequested() {
  if (!GameTestManager::IsRequested()) return;
  const auto parsed = GameTestArguments::TryParseFromCommandArgs(Application::Config().arguments);
  SceneObject& object = SceneObject::Create("GameTest");
  Scenes::KeepAcrossLoads(object);
  object.AddComponent<GameTestLauncher>().arguments = parsed.value_or(GameTestArguments());
}

void GameTestLauncher::OnFrame() {
  if (!manager && IsStartUpComplete()) StartTest();
  if (Game::HaveInit1) AnswerWaitingPanel();
  WatchForStall();
}

void GameTestLauncher::OnDestroy() {
  if (!manager) return;
  Game::Tester = nullptr;
  manager->StopListening();
}

void GameTestLauncher::StartTest() {
  try {
    manager = std::make_shared<GameTestManager>(arguments);
    Game::Tester = manager.get();
    manager->OnTestStart();
  } catch (const std::exception& error) {
    Application::FailStart(error.what());
  }
}

void GameTestLauncher::AnswerWaitingPanel() {
  UIPanel* panel = CurrentPanel();
  if (std::exchange(waitingPanel, panel) != panel) {
    panelWaited = answersGiven = 0;
    LetGoOfAnswer();
  }
  if (!panel || panel->panelType == PanelType::Start || panel->panelType == PanelType::Loading) return;
  if (manager && manager->IsOnErrand() && !AnswersDuringErrand(panel->panelType)) return;

  panelWaited += Clock::UnscaledDeltaTime();
  if (panelWaited < kSecondsBetweenAnswers) return;
  if (panel->panelType == PanelType::Account) return SignIn();
  if (auto* swap = dynamic_cast<PanelPickWeaponNew*>(panel); swap && ChooseWeapon(*swap)) return;
  if (StepToYes(*panel)) return;
  const Answer& answer = kAnswers[answersGiven++ % std::size(kAnswers)];
  Game::Input().GetGameTestInputDevice().ClickCmd(answer.cmd, answer.heldSeconds, 0);
  answerHeld = answer.cmd;
  panelWaited = -answer.heldSeconds;
}

// A press is held for real seconds, and a panel can go and the next come up within them, as the title does
// when a retried download answers at once. Still held there, the press would choose for the bot what the
// title's cursor stands on, a new run, before the test has begun: the run would be nobody's to play.
void GameTestLauncher::LetGoOfAnswer() {
  if (const std::optional<InputCmd> cmd = std::exchange(answerHeld, std::nullopt))
    Game::Input().GetGameTestInputDevice().RemoveExecutingCmd(*cmd, /*includeHolds=*/false,
                                                              /*includeClicks=*/true);
}

// Since the screen starts on keeping what is held, a confirm alone would never take a weapon.
bool GameTestLauncher::ChooseWeapon(PanelPickWeaponNew& panel) {
  if (answersGiven >= kMostWeaponChoiceSteps || !panel.slots) return false;
  ++answersGiven;
  GameTestInputDevice& input = Game::Input().GetGameTestInputDevice();
  const int wanted = WeaponCardToTake(panel);
  const int at = panel.slots->SelectedIndex(panel.BaseLayer());
  if (at >= 0 && at != wanted) {
    input.TapAxis(InputCmd::SystemAxis, {at < wanted ? 1 : -1, 0}, kCursorTapSeconds);
  } else {
    input.ClickCmd(InputCmd::Confirm, kCursorTapSeconds, 0);
  }
  panelWaited = -kCursorTapSeconds;
  return true;
}

// An errand's purchase is asked with No focused, so that a stray press spends nothing; the bot means to buy,
// and steps to Yes first, as a player does.
bool GameTestLauncher::StepToYes(UIPanel& panel) {
  const auto* dialog = dynamic_cast<const PanelConfirmCmdOnly*>(&panel);
  if (!dialog || !dialog->noButton || !manager || !manager->IsOnErrand()) return false;
  const SceneObject* selected = UIEvents::Selected();
  if (!selected || selected != &dialog->noButton->Object()) return false;
  Game::Input().GetGameTestInputDevice().TapAxis(InputCmd::SystemAxis, {1, 0}, kCursorTapSeconds);
  panelWaited = -kCursorTapSeconds;
  return true;
}

// Online, the account panel waits for a sign-in. The bot plays as a guest, by the panel's guest button; given
// an account, it signs in by its password, in the window that the panel's e-mail button opens.
void GameTestLauncher::SignIn() {
  const bool byPassword = arguments.sign_in_account && arguments.sign_in_password;
  if (byPassword &&
      PanelAccount::TypePasswordSignIn(*arguments.sign_in_account, *arguments.sign_in_password)) {
    panelWaited = -kSecondsBetweenSignIns;
    return;
  }
  const Answer& answer = byPassword ? kPasswordSignIn : kGuestSignIn;
  Game::Input().GetGameTestInputDevice().ClickCmd(answer.cmd, answer.heldSeconds, 0);
  answerHeld = answer.cmd;
  panelWaited = -kSecondsBetweenSignIns;
}

// The manager's own limit is on the level's time, which stands still in a pause and while loading: a test
// that stays so ends too, after a defeat for one.
void GameTestLauncher::WatchForStall() {
  const auto now = std::chrono::steady_clock::now();
  stalled += Clock::UnscaledDeltaTime();
  if (manager && manager->IsPlaying() && Clock::TimeScale() > 0) {
    stalled = 0;
    lastPlayed = now;
  }
  if (std::max(stalled, std::chrono::duration<float>(now - lastPlayed).count()) <
      GameTestManager::kStuckSeconds)
    return;
  manager ? manager->EndAsStuck() : Application::FailStart("start-up never completed");
}

}  // namespace game
