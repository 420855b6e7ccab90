#pragma once

#include "game/input/options/options.h"

namespace engine {
class Label;
class Selectable;
class UIRect;
}  // namespace engine

namespace game {

class KeyControlButton;
class UINavigationElement;
class UINavigationLayer;

// One row of a settings page: a title and one control. It knows nothing of options; its page fills it and
// listens to it. Filling it raises no callback.
class OptionElement final : public Component {
  ENGINE_CLASS(OptionElement)

  using Type = Options::RowType;

  void InitTitle(const MLString& title);
  void SetSingleToggle(bool on);
  void SetSliderValue(int value, int max);
  void SetSliderFloatValue(float value, float max);
  void InitMultiToggles(const std::vector<MLString>& labels);
  void InitDropDowns(const std::vector<MLString>& labels);
  void SetOptionIndex(int index);
  void InitButton();
  void ShowComment(const std::string& text);
  void HideComment();

  // What a layer binds.
  Selectable* GetSelectable() const;
  // Adds the row to the layer. Enter opens a list or the screen that a row names, and the hint bar says so.
  UINavigationElement* AddTo(UINavigationLayer& layer);
  bool IsSelected() const;
  // Where on the screen the chosen value is shown.
  Vec2 GetCurrentOptionPosition() const;

  Type type = Type::None;
  Ref<Label> textTitle;
  Ref<KeyControlButton> button;
  Ref<SceneObject> prefabToggle;
  Ref<Transform> togglesRoot;
  float togglesTotalSize = 0;  // the width that the toggles share; a label too long for its share takes more
  Ref<Label> textComment;
  Ref<UIRect> commentLeftSpace;
  Ref<SceneObject> notice;

  std::function<void(OptionElement*, bool)> OnBoolChanged;
  std::function<void(OptionElement*, float)> OnSliderChanged;
  std::function<void(OptionElement*, int)> OnOptionIndexChanged;
  std::function<void(OptionElement*)> OnButtonClicked;
  std::function<void(OptionElement*)> OnSelectCallback;

  bool BoolValue = false;
  int IntValue = 0;
  float FloatValue = 0;
  bool isIniting = false;  // while it fills its toggles or its drop-down

 protected:
  void OnCreate() override;
  void OnLateFrame() override { FitToggles(); }

 private:
  void CreateMultiToggles(int count);
  void Choose(int index);
  // Sizes the toggles to their labels once these change (a new language, new names).
  void FitToggles();

  int togglesCount = 0;
  std::vector<float> toggleWidths;
  std::vector<std::string> fittedLabels;
  float togglesRootWidth = -1;  // the root's own width, before any label widened it
};

// A comment that floats at a place on the screen.
class OptionComment final : public Component {
  ENGINE_CLASS(OptionComment)

  void Show(Vec2 position, const std::string& words);
  void Hide() { Object().SetActive(false); }

  Ref<Label> text;
};

}  // namespace game
