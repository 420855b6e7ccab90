#pragma once

#include "engine/ui/controls/button.h"
#include "game/ui/navigation/ui_navigation_layer.h"

namespace engine {
class Label;
}

namespace game {

// An item of a list, built around the button on its object. It reports clicks and selection, and can keep its
// selected look while the cursor is elsewhere.
class SelectableUI : public Component,
                     public IClickable,
                     public ISelectable,
                     public SelectionListener,
                     public PressListener {
  ENGINE_CLASS(SelectableUI)

  Button* GetButton();
  Selectable* GetSelectable() override { return GetButton(); }
  AudioUseType SelectedSound() const override { return selectedSound; }

  void OnClick();
  void OnSelect() override;
  void OnDeselect() override;
  void OnPointerDown(const PointerEvent& event) override;

  void LockSelectedStatus();
  void UnlockSelectedStatus();

  std::function<void(SelectableUI*)> OnClickCallback;
  std::function<void(SelectableUI*)> OnSelectCallback;
  std::function<void(SelectableUI*)> OnDeselectCallback;
  AudioUseType selectedSound = AudioUseType::UIDefault;
  bool IsLastClickSelect = false;  // the last selection came with a pointer press

 protected:
  void OnCreate() override;

 private:
  void ShowFixedLook(const AssetRef<Sprite>& sprite, Color color);

  Ref<Button> button;
  std::int64_t lastSelectFrame = -1;
  ControlTransition originTransition = ControlTransition::None;
};

// An option of a selection dialog.
class SelectionElement final : public SelectableUI {
  ENGINE_CLASS(SelectionElement)

  Ref<Label> text;
};

}  // namespace game
