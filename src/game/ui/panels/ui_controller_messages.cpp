// UIController's dialogs, short messages, loading line and mask.

#include "engine/ui/graphics/label.h"
#include "engine/ui/layout/layout.h"
#include "game/flow/game.h"
#include "game/foundation/events/hud_events.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/types/ml_string.h"
#include "game/foundation/ui_index.h"
#include "game/fx/time_hide.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/navigation/ui_action_hints.h"
#include "game/ui/navigation/ui_navigator.h"
#include "game/ui/panels/dialogs.h"
#include "game/ui/panels/panel_loading.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/show.h"

namespace game {
namespace {

// The scene's panels show the play's messages; with no panels up there is nobody to show them. The cursor
// is the window's, and is set without them.
const ListenerId kHearsHud = OnHudNotice.Subscribe([](const HudNotice& notice) {
  if (const auto* cursor = std::get_if<CursorNotice>(&notice)) UIController::SetCursor(cursor->type);
  UIController* ui = UIController::Instance();
  if (!ui) return;
  // A notice holds one alternative at a time, so at most one of these tests succeeds.
  if (const auto* message = std::get_if<SimpleMessageNotice>(&notice))
    ui->ShowSimpleMessage(message->text, message->isRed, message->isHigh);
  if (const auto* message = std::get_if<SimpleMessageMLNotice>(&notice))
    ui->ShowSimpleMessageML(message->text, message->isRed, message->isHigh);
});

constexpr float kMessageSeconds = 3;
constexpr Color kWarningColor{0.8f, 0, 0, 1};
constexpr Color kMessageColor{1, 1, 0.5f, 1};

// A new message on the line starts its seconds again.
void RestartHiding(SceneObject* object) {
  if (!object) return;
  // An object without a TimeHide is left alone, and nothing here will time it out.
  if (auto* timer = object->GetComponent<TimeHide>()) timer->time = kMessageSeconds;
}

// The arguments of one ShowMessage call, gathered so that callers can name just the ones they
// need. A callback left out is an empty function.
struct Question {
  std::string richMsg;
  std::function<void(bool)> onConfirm;
  std::function<void()> onConfirmYes;
  std::function<void()> onConfirmNo;
  bool isHoldConfirm = false;
  bool withoutNoButton = false;
  MLString yesText{};
  MLString noText{};
};

// Fills the dialog before pushing it, so that it opens with its text and buttons in place. The
// question is taken by value because its callbacks are moved on into the dialog.
PanelConfirmCmdOnly* Open(PanelConfirmCmdOnly* dialog, Question question) {
  Deref(dialog).ShowMessage(question.richMsg, std::move(question.onConfirm), std::move(question.onConfirmYes),
                            std::move(question.onConfirmNo), question.isHoldConfirm, question.withoutNoButton,
                            question.yesText, question.noText);
  dialog->PushAndPause();
  return dialog;
}

}  // namespace

// Always a fresh one, so that a dialog which is still open keeps its own question.
PanelConfirmCmdOnly* UIController::TakeDialog(bool isLarge, bool isMid) {
  // A language with long texts forces the large panel even if the caller did not ask for it. isMid
  // is tested first and wins over both: isMid with isLarge still gives ConfirmMid.
  isLarge = isLarge || MultiLanguage::Instance()->CurrentLanguage()->ShouldUseLongTextUI();
  return GetNewPanel<PanelConfirmCmdOnly>(isMid     ? Panel::ConfirmMid
                                          : isLarge ? Panel::ConfirmLarge
                                                    : Panel::Confirm);
}

// A dialog with no "no" button. The callback goes in as onConfirmYes, so it takes no answer.
void UIController::ShowMessageDialog(const std::string& msg, Callback onConfirm, bool isLarge, bool isMid) {
  Open(TakeDialog(isLarge, isMid),
       {.richMsg = msg, .onConfirmYes = std::move(onConfirm), .withoutNoButton = true});
}

Task<> UIController::ShowMessageDialogAsync(std::string msg, bool isLarge, bool isMid) {
  // The callback holds a copy of this source, and completing the copy completes the task returned
  // below. The answer itself is ignored: either value ends the wait.
  const TaskSource<> closed;
  Open(TakeDialog(isLarge, isMid), {.richMsg = std::move(msg),
                                    .onConfirm = [closed](bool) { closed.Complete(); },
                                    .withoutNoButton = true});
  return closed.GetTask();
}

// The common path of the confirm dialogs that take callbacks. onConfirm receives the answer as a
// bool, while the other two stand for one answer each; callers normally fill one kind and leave
// the rest empty.
PanelConfirmCmdOnly* UIController::ShowConfirmDialogWithButtonTexts(const std::string& msg, MLString yesText,
                                                                    MLString noText, AnswerCallback onConfirm,
                                                                    Callback onConfirmYes,
                                                                    Callback onConfirmNo, bool isHold,
                                                                    bool isLarge) {
  return Open(TakeDialog(isLarge, /*isMid=*/false), {.richMsg = msg,
                                                     .onConfirm = std::move(onConfirm),
                                                     .onConfirmYes = std::move(onConfirmYes),
                                                     .onConfirmNo = std::move(onConfirmNo),
                                                     .isHoldConfirm = isHold,
                                                     .yesText = std::move(yesText),
                                                     .noText = std::move(noText)});
}

// This overload hears both answers, as true or false.
void UIController::ShowConfirmDialog(const std::string& msg, AnswerCallback onConfirm, bool isHold,
                                     bool isLarge) {
  ShowConfirmDialogWithButtonTexts(msg, {}, {}, std::move(onConfirm), {}, {}, isHold, isLarge);
}

// This overload passes no handler for a "no", so a caller that must react to a refusal needs the
// AnswerCallback one.
void UIController::ShowConfirmDialog(const std::string& msg, Callback onConfirmYes, bool isHold,
                                     bool isLarge) {
  ShowConfirmDialogWithButtonTexts(msg, {}, {}, {}, std::move(onConfirmYes), {}, isHold, isLarge);
}

void UIController::ShowConfirmDialogML(const MLString& mlMsg, AnswerCallback confirm, bool isHold,
                                       bool isLarge) {
  // The text is resolved once, here; the dialog gets a plain string and no longer knows the
  // MLString it came from.
  ShowConfirmDialog(mlMsg.Value(), std::move(confirm), isHold, isLarge);
}

void UIController::ShowConfirmDialogML(const MLString& mlMsg, Callback onConfirmYes, bool isHold,
                                       bool isLarge) {
  ShowConfirmDialog(mlMsg.Value(), std::move(onConfirmYes), isHold, isLarge);
}

// A coroutine, so its parameters are taken by value: references to the caller's strings could be
// gone by the time the body uses them.
Task<bool> UIController::ShowConfirmDialogAsync(MLString message, bool isHold, bool isLarge, MLString yesText,
                                                MLString noText) {
  // The dialog alone keeps the answer, and the answer the wait: a dialog dropped unanswered drops the wait.
  auto answer = std::make_shared<AsyncDialogTask>();
  // Taken before the pointer is moved into the callback, after which answer is null here. The
  // reference holds as long as the dialog keeps that callback.
  AsyncDialogTask& awaited = *answer;
  Open(TakeDialog(isLarge, /*isMid=*/false),
       {.richMsg = message.Value(),
        .onConfirm = [answer = std::move(answer)](bool yes) { answer->OnConfirm(yes); },
        .isHoldConfirm = isHold,
        .yesText = std::move(yesText),
        .noText = std::move(noText)});
  // The awaited result is a number; anything but 0 counts as yes.
  co_return co_await awaited.GetAwaiter() != 0;
}

// No callbacks are passed on here. The open dialog is returned so that the caller can go on
// working with it.
PanelConfirmCmdOnly* UIController::ShowConfirmDialogMultipleButtons(const std::string& msg, bool isLarge,
                                                                    bool isMid) {
  PanelConfirmCmdOnly* dialog = TakeDialog(isLarge, isMid);
  Deref(dialog).ShowMessageAsMultipleButtons(msg);
  dialog->PushAndPause();
  return dialog;
}

PanelConfirmCmdOnly* UIController::ShowConfirmDialogMultipleButtonsML(const MLString& mlMsg, bool isLarge,
                                                                      bool isMid) {
  return ShowConfirmDialogMultipleButtons(mlMsg.Value(), isLarge, isMid);
}

// Shows a message on the normal or the high line and returns its number, which HideSimpleMessage
// takes. A message replaces the one on its own line and leaves the other line alone.
int UIController::ShowSimpleMessage(const std::string& msg, bool isRed, bool isHigh) {
  const UIIndex& index = Deref(UIIndex::Instance());
  // Falls back to the normal line when there is no high one. This must come before the number is
  // stored, or it would be filed under a line that does not show the message.
  isHigh = isHigh && index.infoTextHigh;
  (isHigh ? _curentSimpleMessageHighSequence : _curentSimpleMessageSequence) = ++_simpleMessageSequence;
  Label& label = isHigh ? *index.infoTextHigh : *index.infoText;
  SceneObject* root = isHigh ? index.infoTextHighRoot : index.infoTextRoot;
  label.SetText(RichTextConverter::Convert(msg));
  // Either the root or the label may carry the timer, so both are restarted, and before they are
  // activated, so that no old remaining time is left to run.
  RestartHiding(root);
  RestartHiding(&label.Object());
  label.Object().SetActive(true);
  if (root) root->SetActive(true);
  // Set for each message because the label is reused; otherwise a normal message after a warning
  // would stay red.
  label.color = isRed ? kWarningColor : kMessageColor;
  return _simpleMessageSequence;
}

int UIController::ShowSimpleMessageML(const MLString& mlMsg, bool isRed, bool isHigh) {
  return ShowSimpleMessage(mlMsg.Value(), isRed, isHigh);
}

// Hides a message only if it is still the latest on its line. Both lines draw from one counter: if
// message 1 is normal, 2 high and 3 normal, then 1 no longer matches anything and hiding it does
// nothing, while 2 hides the high line and 3 the normal one.
void UIController::HideSimpleMessage(int seq) {
  const UIIndex& index = Deref(UIIndex::Instance());
  if (seq == _curentSimpleMessageSequence) {
    Show(index.infoTextRoot, false);
    Show(index.infoText, false);
  } else if (seq == _curentSimpleMessageHighSequence) {
    Show(index.infoTextHighRoot, false);
    Show(index.infoTextHigh, false);
  }
}

void UIController::ShowLoading(const std::string& text) {
  const UIIndex& index = Deref(UIIndex::Instance());
  // The text is set before the line is shown, so the previous text does not appear. loadingText
  // has to exist, as it is used without a test.
  index.loadingText->SetText(text);
  Show(index.loadingIcon, true);
  Show(index.loadingText, true);
}

void UIController::HideLoading() {
  const UIIndex& index = Deref(UIIndex::Instance());
  Show(index.loadingIcon, false);
  Show(index.loadingText, false);
}

UIPanel* UIController::ShowBlockMask(float maskAlpha) {
  // The alpha is captured by value, so the callback does not depend on this call's parameters
  // still being there when the panel runs it.
  return OpenPanel<PanelBlockMask>(Panel::BlockMask, Layer::Normal,
                                   [=](PanelBlockMask* mask) { mask->Init(maskAlpha); });
}

}  // namespace game
