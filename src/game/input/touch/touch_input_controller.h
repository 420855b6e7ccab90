#pragma once

#include "engine/ui/ui_events.h"
#include "game/foundation/types/input_cmd.h"

namespace engine {
class Image;
class Label;
class UIRect;
struct Touch;
}  // namespace engine

namespace game {

class InputCmdIcon;
class UIStatuses;

// An on-screen button that holds a command for as long as a finger is on it.
class TouchButton : public Component, public PressListener, public HoverListener, public ClickListener {
  ENGINE_CLASS(TouchButton)

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerExit(const PointerEvent& event) override;
  void OnPointerClick(const PointerEvent& event) override;

  void CheckInputIcon();
  // Shows the command's name, for the layout editor.
  void SetAsConfig();

  InputSet set = InputSet::Game;
  InputCmd cmd = InputCmd::None;
  Ref<InputCmdIcon> inputIcon;
  Ref<Label> configNameText;
  bool clickOnly = false;  // a click presses the command for one frame
  Ref<UIStatuses> statuses;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  void Release();

  bool isDown = false;
};

// Makes a stick one of the controls that the layout editor moves.
class TouchStick final : public TouchButton {
  ENGINE_CLASS(TouchStick)

  Ref<Transform> stickFg;

 protected:
  void OnStart() override {}
  void OnFrame() override {}
};

// Sits on the touch control that switches heroes; it has no steps of its own.
class ShiftButton final : public Component {
  ENGINE_CLASS(ShiftButton)

 protected:
  void OnStart() override {}
  void OnFrame() override {}
};

// Turns fingers into the two virtual sticks, and keeps the player's layout of the touch controls. In editing
// mode fingers drag the controls instead.
class TouchInputController final : public Component {
  ENGINE_CLASS(TouchInputController)

  // What the touch device reads; each is at most 1 long.
  static Vec2 AxisL() { return _axisL; }
  static Vec2 AxisR() { return _axisR; }
  static inline bool PressedAxisL = false, PressedAxisR = false;

  // Notes the designed layout and loads the stored one, once.
  void Init();
  void LoadOptions();
  void SaveOptions();
  // x and y of each button in turn.
  std::vector<float> GetPos() const;
  void SetPos(const std::vector<float>& positions);
  void SetScale(float scale);
  void SetAlpha(float alpha);
  void LoadBackupSizes() { SetScale(backupScale); }
  void LoadBackupOptions();
  void SetAsConfig();
  void SetAsNormal() { isConfig = false; }

  Ref<UIRect> stickBgL, stickBgR;
  Ref<Transform> stickFgL, stickFgR;
  Ref<UIRect> dynamicStickRect;  // where the left stick may be put down, when it follows the thumb
  std::vector<Ref<TouchButton>> touchButtons;  // stored layouts depend on their order
  float CurrentScale = 1;
  float CurrentAlpha = 0.5f;
  bool IsConfigDirty = false;

 protected:
  void OnStart() override { Init(); }
  void OnFrame() override;
  void OnLateFrame() override;
  void OnDisable() override;

 private:
  // Whether the touch drives the stick, which then writes its vector.
  bool StickTest(const Touch& touch, Transform* knob, UIRect* background, Vec2& vector, UIRect* dynamicArea);
  void FreeStick(Transform* knob, UIRect* background);
  void BackupOptions();
  void DragButtons();
  TouchButton* ButtonAt(Vec2 point) const;

  static inline Vec2 _axisL{}, _axisR{};
  bool isDynamic = false;
  std::map<const Transform*, int> stickTouch;  // by knob: the finger that drives it, or -999
  std::optional<std::vector<std::pair<Ref<Image>, float>>> buttonImageOriginAlpha;
  std::vector<float> backupPos;
  float backupScale = 1;
  float backupAlpha = 0.5f;
  std::map<int, Ref<TouchButton>> touchMovingButton;  // by finger
  std::map<int, bool> touchMovingButtonCurrent;       // by finger: still down this frame
  bool inited = false;
  bool isConfig = false;
};

}  // namespace game
