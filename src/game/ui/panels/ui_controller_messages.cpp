// UIController's dialogs, short messages, loading line and mask.

#include "engine/ui/graphics/label.h"
#include "engine/ui/layout/layout.h"
#include "engine/ui/message_room.h"
#include "game/flow/game.h"
#include "game/fx/time_hide.h"
#include "game/ui/localisation/multi_language.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/navigation/ui_action_hints.h"
#include "game/ui/navigation/ui_navigator.h"
#include "game/ui/panels/dialogs.h"
#include "game/ui/panels/panel_loading.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/show.h"
#include "game/ui/ui_index.h"

namespace game {
namespace {

constexpr float kMessageSeconds = 3;
constexpr Color kWarningColor{0.8f, 0, 0, 1};
constexpr Color kMessageColor{1, 1, 0.5f, 1};

constexpr float kMessageMargin = 84;  // keeps clear of the version line in the corner

// Where the hints that the open screen shows stand, in the space of `space`.
std::optional<Bounds> HintsBounds(UIRect& space) {
  const UINavigationLayer* layer = UINavigationSystem::Instance().Navigator.CurrentLayer();
  const UIActionHints* bar = UINavigator::GetLayerPanelUIActionHints(layer);
  if (!bar || !bar->Object().IsActive()) return std::nullopt;
  std::optional<Bounds> shown;
  for (const UIActionHints::HintInfo& hint : bar->Hints()) {
    if (!hint.button || !hint.button->Object().IsActive()) continue;
    const Bounds bounds = UIRect::Of(*hint.button).BoundsIn(space);
    if (shown) {
      shown->Encapsulate(bounds);
    } else {
      shown = bounds;
    }
  }
  return shown;
}

// Over the dungeon a message hangs in the upper middle, where the HUD leaves the world open.
MessageRoom InPlay(UIRect& space, bool isHigh) {
  constexpr float kBelowTop = 300, kBelowTopHigh = 160;
  const Bounds area = space.LocalBounds();
  return {.left = area.Min().x + kMessageMargin,
          .right = area.Max().x - kMessageMargin,
          .middle = area.center.x,
          .edge = area.Max().y - (isHigh ? kBelowTopHigh : kBelowTop),
          .hangs = true};
}

// Over a screen the upper middle would hide its title, tabs or cards, so a message takes the hint bar's row:
// in the middle when the hints leave room for it there, else as far left as it must go, and wrapped, growing
// upwards, when it is longer than the whole room the hints leave.
// A screen that moves its hints takes the message along, on the hints' line.
MessageRoom OverScreen(UIRect& space) {
  constexpr float kRowBottom = 24, kGap = 20;
  const Bounds area = space.LocalBounds();
  const float left = area.Min().x + kMessageMargin;
  const std::optional<Bounds> hints = HintsBounds(space);
  return {.left = left,
          .right = std::max(left, (hints ? hints->Min().x : area.Max().x - kMessageMargin + kGap) - kGap),
          .middle = area.center.x,
          .edge = hints ? std::max(hints->Min().y, area.Min().y) : area.Min().y + kRowBottom};
}

void Place(UIRect& rect, Label& label, const MessageRoom& room) {
  const Bounds area = Deref(rect.ParentRect()).LocalBounds();
  const auto* box = rect.GetComponent<LayoutGroup>();
  const float padding = box ? box->padding.Total(kAxisX) : 0;
  const float textWidth = std::min(label.PreferredWidth(), std::max(0.f, room.right - room.left - padding));
  label.Object().GetOrAddComponent<LayoutElement>().preferred.x = textWidth;
  rect.SetDock(Dock::BottomLeft);
  rect.SetPivot({0.5f, room.hangs ? 1.f : 0.f});
  rect.SetAnchoredPosition({room.MiddleFor(textWidth + padding) - area.Min().x, room.edge - area.Min().y});
}

void ShowForAWhile(SceneObject* object) {
  if (!object) return;
  if (auto* timer = object->GetComponent<TimeHide>()) timer->time = kMessageSeconds;
  object->SetActive(true);
}

PanelConfirmCmdOnly* Open(PanelConfirmCmdOnly* dialog, PanelConfirmCmdOnly::Message message) {
  Deref(dialog).ShowMessage(std::move(message));
  dialog->PushAndPause();
  return dialog;
}

}  // namespace

// Always a fresh one, so that a dialog which is still open keeps its own question.
PanelConfirmCmdOnly* UIController::TakeDialog(bool isLarge, bool isMid) {
  isLarge = isLarge || MultiLanguage::Instance()->CurrentLanguage()->ShouldUseLongTextUI();
  return GetNewPanel<PanelConfirmCmdOnly>(isMid     ? Panel::ConfirmMid
                                          : isLarge ? Panel::ConfirmLarge
                                                    : Panel::Confirm);
}

void UIController::ShowMessageDialog(const std::string& msg, Callback onConfirm, bool isLarge, bool isMid) {
  Open(TakeDialog(isLarge, isMid),
       {.richMsg = msg, .onConfirmYes = std::move(onConfirm), .withoutNoButton = true});
}

Task<> UIController::ShowMessageDialogAsync(std::string msg, bool isLarge, bool isMid) {
  const TaskSource<> closed;
  Open(TakeDialog(isLarge, isMid), {.richMsg = std::move(msg),
                                    .onConfirm = [closed](bool) { closed.Complete(); },
                                    .withoutNoButton = true});
  return closed.GetTask();
}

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

void UIController::ShowConfirmDialog(const std::string& msg, AnswerCallback onConfirm, bool isHold,
                                     bool isLarge) {
  ShowConfirmDialogWithButtonTexts(msg, {}, {}, std::move(onConfirm), {}, {}, isHold, isLarge);
}

void UIController::ShowConfirmDialog(const std::string& msg, Callback onConfirmYes, bool isHold,
                                     bool isLarge) {
  ShowConfirmDialogWithButtonTexts(msg, {}, {}, {}, std::move(onConfirmYes), {}, isHold, isLarge);
}

void UIController::ShowConfirmDialogML(const MLString& mlMsg, AnswerCallback confirm, bool isHold,
                                       bool isLarge) {
  ShowConfirmDialog(mlMsg.Value(), std::move(confirm), isHold, isLarge);
}

void UIController::ShowConfirmDialogML(const MLString& mlMsg, Callback onConfirmYes, bool isHold,
                                       bool isLarge) {
  ShowConfirmDialog(mlMsg.Value(), std::move(onConfirmYes), isHold, isLarge);
}

Task<bool> UIController::ShowConfirmDialogAsync(MLString message, bool isHold, bool isLarge, MLString yesText,
                                                MLString noText, bool focusNo) {
  const TaskSource<bool> answer;
  Open(TakeDialog(isLarge, /*isMid=*/false), {.richMsg = message.Value(),
                                              .onConfirm = [answer](bool yes) { answer.Complete(yes); },
                                              .isHoldConfirm = isHold,
                                              .focusNo = focusNo,
                                              .yesText = std::move(yesText),
                                              .noText = std::move(noText)});
  return answer.GetTask();
}

void UIController::ShowRiskyConfirmDialogML(const MLString& mlMsg, Callback onConfirmYes) {
  Open(TakeDialog(/*isLarge=*/false, /*isMid=*/false),
       {.richMsg = mlMsg.Value(), .onConfirmYes = std::move(onConfirmYes), .focusNo = true});
}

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

int UIController::ShowSimpleMessage(const std::string& msg, bool isRed, bool isHigh) {
  const UIIndex& index = Deref(UIIndex::Instance());
  isHigh = isHigh && index.infoTextHigh;
  (isHigh ? curentSimpleMessageHighSequence : curentSimpleMessageSequence) = ++simpleMessageSequence;
  Label& label = isHigh ? *index.infoTextHigh : *index.infoText;
  label.SetText(RichTextConverter::Convert(msg));
  label.color = isRed ? kWarningColor : kMessageColor;
  ShowForAWhile(&label.Object());
  SceneObject* root = isHigh ? index.infoTextHighRoot : index.infoTextRoot;
  if (root) {
    UIRect& rect = UIRect::Of(*root);
    UIRect& space = Deref(rect.ParentRect());
    if (OverAScreen()) {
      // Both would take the same row, so the newer one stands alone.
      HideSimpleMessage(isHigh ? curentSimpleMessageSequence : curentSimpleMessageHighSequence);
      Place(rect, label, OverScreen(space));
    } else {
      Place(rect, label, InPlay(space, isHigh));
    }
  }
  ShowForAWhile(root);
  return simpleMessageSequence;
}

int UIController::ShowSimpleMessageML(const MLString& mlMsg, bool isRed, bool isHigh) {
  return ShowSimpleMessage(mlMsg.Value(), isRed, isHigh);
}

// In a level with no panel open the world shows; anywhere else some screen does.
bool UIController::OverAScreen() const { return CurrentPanel() || Game::CurrentScene != GameScene::Main; }

std::optional<MessageRoom> UIController::MessageRoomNow() const {
  const UIIndex* index = UIIndex::Instance();
  if (!index || !index->infoTextRoot) return std::nullopt;
  UIRect* space = UIRect::Of(*index->infoTextRoot).ParentRect();
  if (!space) return std::nullopt;
  return (OverAScreen() ? OverScreen(*space) : InPlay(*space, /*isHigh=*/false)).OnScreen(*space);
}

void UIController::HideSimpleMessage(int seq) {
  const UIIndex& index = Deref(UIIndex::Instance());
  if (seq == curentSimpleMessageSequence) {
    Show(index.infoTextRoot, false);
    Show(index.infoText, false);
  } else if (seq == curentSimpleMessageHighSequence) {
    Show(index.infoTextHighRoot, false);
    Show(index.infoTextHigh, false);
  }
}

void UIController::HideSimpleMessages() {
  HideSimpleMessage(curentSimpleMessageSequence);
  HideSimpleMessage(curentSimpleMessageHighSequence);
}

void UIController::ShowLoading(const std::string& text) {
  const UIIndex& index = Deref(UIIndex::Instance());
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
  return OpenPanel<PanelBlockMask>(Panel::BlockMask, Layer::Normal,
                                   [=](PanelBlockMask* mask) { mask->Init(maskAlpha); });
}

}  // namespace game
