// The kit's own windows: one canvas above everything the game draws, kept across scenes; a popup with one or
// two buttons; and a spinner. All are made from templates of the packaged content on first use. A popup
// answers the mouse, the keyboard (arrows, Enter or Space, Escape) and a pad (D-pad, the south and east
// buttons).
#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/label.h"
#include "sdk/kit/util/singleton.h"

namespace sdk {

ENGINE_ENUM(PopWindowType, SingleOption = 0, DoubleOption = 1);

// Carried by the canvas object; keeps it across scene loads.
class SDKUIManager final : public engine::Component {
  ENGINE_CLASS(SDKUIManager)

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

// The kit's one input manager, made on first use and kept across scenes. It holds nothing of its own: the
// kit's windows read the devices themselves.
class InputManager final : public kit::Singleton<InputManager> {
  ENGINE_CLASS(InputManager)
};

class QVPopWindowView final : public engine::Component {
  ENGINE_CLASS(QVPopWindowView)

  // Where a lone confirm button goes, so that the template lays out for it to be centred.
  static constexpr float kSingleConfirmX = -135;

  void Init(const std::string& title, const std::string& content, const std::string& confirmLabel,
            const std::string& cancelLabel, PopWindowType kind, std::function<void()> onConfirm,
            std::function<void()> onCancel);
  void SetTitle(const std::string& title);
  void SetContent(const std::string& content);
  void SetButton(const std::string& confirmLabel, const std::string& cancelLabel);

  void Confirm();
  void Cancel();
  bool IsClosed() const { return closed; }

  engine::Ref<engine::Label> m_titletext, m_content, m_confirmText, m_cancelText;
  engine::Ref<engine::Button> m_confirmBtn, m_cancelBtn;
  std::function<void()> m_oncConfirmClick, m_onCancelClick;
  PopWindowType type = PopWindowType::SingleOption;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  void Close();
  bool closed = false;
};

class CommonUIUtils {
 public:
  static constexpr std::string_view kPopWindowPath = "Prefabs/QV_PopWindow";
  static constexpr std::string_view kSDKCanvasPath = "Prefabs/SDKCanvas";

  static engine::Canvas* GetSDKCanvas();
  // Applies to the canvas made next; one that exists keeps its order.
  static void SetCanvasSortingOrder(int order);
  static int CanvasSortingOrder();
  static const engine::Template* GetPrefab();

  static QVPopWindowView* ShowWindowOneButton(const std::string& title, const std::string& content,
                                              const std::string& confirmLabel,
                                              std::function<void()> onConfirm);
  static QVPopWindowView* ShowWindowTwoButton(const std::string& title, const std::string& content,
                                              const std::string& confirmLabel, const std::string& cancelLabel,
                                              std::function<void()> onConfirm,
                                              std::function<void()> onCancel);
  // A popup is open, and the one opened last has the keys and the pad.
  static bool AnyPopupOpen();
};

// The kit's spinner: shown and hidden by its object's activity, and turning while shown.
class LoadingManager final : public engine::Component {
  ENGINE_CLASS(LoadingManager)

  static constexpr std::string_view kSpinnerPath = "AnimatedLoading/Prefabs/Spinner/Spinner 1";
  static constexpr float kTurnsPerSecond = 1.2f;

  static LoadingManager* Instance();
  static LoadingManager* Show(engine::Transform* parent = nullptr);
  static LoadingManager* Hide();
  // Destroys the spinner component alone; the next Instance makes a new one.
  static void Close();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;

 private:
  float angle = 0;
};

}  // namespace sdk
