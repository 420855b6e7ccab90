/*
 * Builds the kit's windows from templates and drives them frame by frame. Popups and the spinner
 * are instantiated under one shared canvas, which is made when first needed. A new popup is filled
 * by Init and then pushed on a stack, and only the top one reacts to keys. Clicks and keys both
 * end in Confirm or Cancel, which run the caller's callback and then destroy the popup. The
 * spinner registers itself when created, and that registration is how later calls find it again.
 */
#include "sdk/kit/ui/common_ui_utils.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/reflect/type.h"
#include "engine/scene/scenes.h"
#include "engine/scene/transform.h"
#include "engine/ui/ui_rect.h"
#include "sdk/kit/ui/ui_parts.h"

namespace sdk {
namespace {

// The shared canvas; GetSDKCanvas makes a new one whenever this reference yields none.
engine::Ref<engine::Canvas>& TheCanvas() {
  static engine::Ref<engine::Canvas> canvas;
  return canvas;
}
// The highest order, so that the kit draws above every other canvas.
int canvasSortingOrder = 32767;
engine::Ref<LoadingManager>& TheSpinner() {
  static engine::Ref<LoadingManager> spinner;
  return spinner;
}

// The result can be empty when the template lacks the part, so each use below tests it first.
template <class T>
engine::Ref<T> Part(engine::SceneObject& root, std::string_view path) {
  return FindPart<T>(root, path, "[MT] ");
}

// The popup opened last takes the keys; those beneath wait for it.
WindowStack& OpenPopups() {
  static WindowStack popups;
  return popups;
}

}  // namespace

ENGINE_DESCRIBE(InputManager) { type.Base<engine::Component>(); }
ENGINE_DESCRIBE(SDKUIManager) { type.Base<engine::Component>(); }
ENGINE_DESCRIBE(QVPopWindowView) { type.Base<engine::Component>(); }
ENGINE_DESCRIBE(LoadingManager) { type.Base<engine::Component>(); }

// Popups are children of this object, as is the spinner unless Show moved it, so they survive a
// scene load together with the canvas.
void SDKUIManager::OnCreate() { engine::Scenes::KeepAcrossLoads(Object()); }

void SDKUIManager::OnDestroy() { engine::LogInfo("Application is quitting - Destroying SDKUIManager"); }

engine::Canvas* CommonUIUtils::GetSDKCanvas() {
  if (engine::Canvas* canvas = TheCanvas().Get()) return canvas;
  auto* prefab = LoadTemplate(kSDKCanvasPath);
  if (!prefab) {
    engine::LogError("[MT] the template {} is missing", kSDKCanvasPath);
    return nullptr;
  }
  engine::SceneObject& object = engine::Instantiate(*prefab);
  object.AddComponent<SDKUIManager>();
  engine::Canvas* canvas = object.GetComponent<engine::Canvas>();
  // The order is applied only here, at creation, so SetCanvasSortingOrder has to run before the
  // first window is shown.
  if (canvas) canvas->sortingOrder = canvasSortingOrder;
  TheCanvas() = engine::Ref<engine::Canvas>(canvas);
  return canvas;
}

void CommonUIUtils::SetCanvasSortingOrder(int order) { canvasSortingOrder = order; }
int CommonUIUtils::CanvasSortingOrder() { return canvasSortingOrder; }

// The lookup runs once and its result is kept for the life of the process.
const engine::Template* CommonUIUtils::GetPrefab() {
  static const engine::Template* prefab = LoadTemplate(kPopWindowPath);
  return prefab;
}

// Reuses the two-button popup with an empty cancel label and no cancel callback, then changes its
// type. That must happen before OnStart, which reads the type to hide the cancel button and move
// the other.
QVPopWindowView* CommonUIUtils::ShowWindowOneButton(const std::string& title, const std::string& content,
                                                    const std::string& confirmLabel,
                                                    std::function<void()> onConfirm) {
  QVPopWindowView* view =
      ShowWindowTwoButton(title, content, confirmLabel, "", std::move(onConfirm), nullptr);
  if (view) view->type = PopWindowType::SingleOption;
  return view;
}

QVPopWindowView* CommonUIUtils::ShowWindowTwoButton(const std::string& title, const std::string& content,
                                                    const std::string& confirmLabel,
                                                    const std::string& cancelLabel,
                                                    std::function<void()> onConfirm,
                                                    std::function<void()> onCancel) {
  engine::Canvas* canvas = GetSDKCanvas();
  const engine::Template* prefab = GetPrefab();
  if (!canvas || !prefab) {
    engine::LogError("[MT] the template {} is missing", kPopWindowPath);
    return nullptr;
  }
  engine::SceneObject& popup = engine::Instantiate(*prefab, {.parent = &canvas->GetTransform()});
  auto& view = popup.AddComponent<QVPopWindowView>();
  // Init writes into the labels that OnCreate looked up, so it has to follow AddComponent.
  view.Init(title, content, confirmLabel, cancelLabel, PopWindowType::DoubleOption, std::move(onConfirm),
            std::move(onCancel));
  // From here on this popup takes the keys, and any popup opened earlier stops reacting until it
  // is on top again.
  OpenPopups().Push(view);
  return &view;
}

// Closed popups are skipped because one may still be on the stack after Close has marked it.
bool CommonUIUtils::AnyPopupOpen() {
  return OpenPopups().Any(
      [](const engine::Component& popup) { return !static_cast<const QVPopWindowView&>(popup).IsClosed(); });
}

void QVPopWindowView::OnCreate() {
  m_titletext = Part<engine::Label>(Object(), "title");
  m_content = Part<engine::Label>(Object(), "content/Text");
  m_confirmBtn = Part<engine::Button>(Object(), "content/confirmButton");
  m_confirmText = Part<engine::Label>(Object(), "content/confirmButton/Text");
  m_cancelBtn = Part<engine::Button>(Object(), "content/cancelButton");
  m_cancelText = Part<engine::Label>(Object(), "content/cancelButton/Text");
  if (m_confirmBtn) m_confirmBtn->onClick.Subscribe(this, [this] { Confirm(); });
  if (m_cancelBtn) m_cancelBtn->onClick.Subscribe(this, [this] { Cancel(); });
}

void QVPopWindowView::Init(const std::string& title, const std::string& content,
                           const std::string& confirmLabel, const std::string& cancelLabel,
                           PopWindowType kind, std::function<void()> onConfirm,
                           std::function<void()> onCancel) {
  SetTitle(title);
  SetContent(content);
  SetButton(confirmLabel, cancelLabel);
  m_oncConfirmClick = std::move(onConfirm);
  m_onCancelClick = std::move(onCancel);
  type = kind;
}

void QVPopWindowView::SetTitle(const std::string& title) {
  if (m_titletext) m_titletext->SetText(title);
}
void QVPopWindowView::SetContent(const std::string& content) {
  if (m_content) m_content->SetText(content);
}
void QVPopWindowView::SetButton(const std::string& confirmLabel, const std::string& cancelLabel) {
  if (m_confirmText) m_confirmText->SetText(confirmLabel);
  if (m_cancelText) m_cancelText->SetText(cancelLabel);
}

// Runs after the type is settled. A lone confirm button moves sideways only: one at (120, -80)
// goes to (-135, -80). Confirm is selected at the start, so a press without any prior move
// confirms.
void QVPopWindowView::OnStart() {
  if (type == PopWindowType::SingleOption) {
    if (m_cancelBtn) m_cancelBtn->Object().SetActive(false);
    if (m_confirmBtn) {
      engine::UIRect& rect = engine::UIRect::Of(m_confirmBtn->Object());
      rect.SetAnchoredPosition({kSingleConfirmX, rect.AnchoredPosition().y});
    }
  }
  if (m_confirmBtn) m_confirmBtn->Select();
}

// Sideways input is handled before the press, and with just two buttons either direction simply
// switches to the other one. A press confirms unless the cancel button is selected, so it also
// confirms when nothing is selected. The cancel key does nothing on a single-option popup, which
// can only be confirmed.
void QVPopWindowView::OnFrame() {
  if (closed || !OpenPopups().IsTop(*this)) return;
  const AskedKeys asked = AskedThisFrame();
  if (asked.sideways && type == PopWindowType::DoubleOption && m_confirmBtn && m_cancelBtn) {
    (m_confirmBtn->IsSelected() ? static_cast<engine::Selectable&>(*m_cancelBtn) : *m_confirmBtn).Select();
  }
  if (asked.press) {
    if (type == PopWindowType::DoubleOption && m_cancelBtn && m_cancelBtn->IsSelected()) {
      Cancel();
    } else {
      Confirm();
    }
  } else if (asked.cancel && type == PopWindowType::DoubleOption) {
    Cancel();
  }
}

// The closed check keeps a click and a key press from both answering the same popup: once it has
// closed, further calls do nothing.
void QVPopWindowView::Confirm() {
  if (closed) return;
  if (m_oncConfirmClick) m_oncConfirmClick();
  Close();
}

void QVPopWindowView::Cancel() {
  if (closed) return;
  if (m_onCancelClick) m_onCancelClick();
  Close();
}

// The flag is set before the destroy request, so OnFrame, Confirm and Cancel ignore this popup
// even if they are called again before the object is gone.
void QVPopWindowView::Close() {
  closed = true;
  engine::Destroy(&Object());
}

// The new component is not stored here; its OnCreate registers it, and the next call then returns
// the same spinner.
LoadingManager* LoadingManager::Instance() {
  if (LoadingManager* spinner = TheSpinner().Get()) return spinner;
  auto* prefab = LoadTemplate(kSpinnerPath);
  engine::Canvas* canvas = CommonUIUtils::GetSDKCanvas();
  if (!prefab || !canvas) {
    engine::LogError("[MT] the template {} is missing", kSpinnerPath);
    return nullptr;
  }
  engine::SceneObject& object = engine::Instantiate(*prefab, {.parent = &canvas->GetTransform()});
  return &object.AddComponent<LoadingManager>();
}

// Without a parent the spinner stays where it is: under the canvas at first, or under whichever
// parent an earlier call gave it.
LoadingManager* LoadingManager::Show(engine::Transform* parent) {
  LoadingManager* spinner = Instance();
  if (!spinner) return nullptr;
  if (parent) spinner->GetTransform().SetParent(parent);
  spinner->Object().SetActive(true);
  return spinner;
}

// Looks only at the registered spinner and never makes one, so hiding before any Show returns
// null.
LoadingManager* LoadingManager::Hide() {
  LoadingManager* spinner = TheSpinner().Get();
  if (spinner) spinner->Object().SetActive(false);
  return spinner;
}

void LoadingManager::Close() {
  if (LoadingManager* spinner = TheSpinner().Get()) engine::Destroy(spinner);
}

void LoadingManager::OnCreate() { TheSpinner() = engine::Ref<LoadingManager>(this); }

// Clears the registration only if it still names this spinner, so the end of an old one cannot
// drop its successor.
void LoadingManager::OnDestroy() {
  if (TheSpinner().Get() == this) TheSpinner() = {};
}

// Unscaled time keeps the wheel turning while the game's time is slowed or paused. At 1.2 turns a
// second the angle falls by 432 degrees a second, or 7.2 in a frame of 1/60 second. The angle
// advances even when the template has no "Wheel" child to rotate.
void LoadingManager::OnFrame() {
  angle -= 360 * kTurnsPerSecond * engine::Clock::UnscaledDeltaTime();
  if (engine::Transform* wheel = GetTransform().Find("Wheel"))
    wheel->SetLocalRotation(engine::RotationZ(angle));
}

}  // namespace sdk
