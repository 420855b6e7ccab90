/*
 * Runs one row of an options screen, whichever control it carries. A change made by the player
 * goes outward: the control's event stores the new value in IntValue, FloatValue or BoolValue,
 * then raises the page's callback. A value set by the page goes the other way, through the Set
 * methods, which move the control without notifying, so filling in a row raises nothing. OnCreate
 * wires the controls, except that the toggles of a strip are wired as they are created and the
 * plain click by InitButton.
 */
#include "game/input/screens/option_element.h"

#include "engine/reflect/type.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/graphics/label.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "game/ui/localisation/text_updaters.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/show.h"
#include "game/ui/widgets/ui_dropdown.h"

namespace game {
namespace {

// By value: a page may replace the callback while it runs.
template <class Callback, class... Args>
void Raise(Callback callback, Args... args) {
  if (callback) callback(args...);
}

}  // namespace

ENGINE_DESCRIBE(OptionElement) {
  type.Base<Component>();
  type.Field("kind", &OptionElement::type);
  ENGINE_FIELDS(textTitle, button, prefabToggle, togglesRoot, togglesTotalSize, textComment, commentLeftSpace,
                notice);
}

void OptionElement::OnCreate() {
  HideComment();
  button->OnSelectCallback = [this] { Raise(OnSelectCallback, this); };
  if (button->singleToggle) {
    // The assignment inside the argument runs before the call, so BoolValue is already new when
    // the page is told.
    button->singleToggle->onValueChanged.Subscribe(
        this, [this](bool on) { Raise(OnBoolChanged, this, BoolValue = on); });
  }
  if (button->slider) {
    button->slider->onValueChanged.Subscribe(this, [this](float value) {
      IntValue = TruncateToInt(value);
      Raise(OnSliderChanged, this, FloatValue = value);
    });
  }
  if (button->dropdown) button->dropdown->onValueChanged = [this](int index) { Choose(index); };
}

void OptionElement::Choose(int index) {
  // The index is stored first, so a page that reads IntValue in the callback sees the new choice.
  SetOptionIndex(index);
  Raise(OnOptionIndexChanged, this, index);
}

void OptionElement::InitTitle(const MLString& title) { SetMLText(textTitle, title); }

void OptionElement::SetSingleToggle(bool on) {
  button->singleToggle->SetOnWithoutNotify(on);
  BoolValue = on;
}

void OptionElement::SetSliderValue(int value, int max) {
  SetSliderFloatValue(static_cast<float>(value), static_cast<float>(max));
  // Comes last because SetSliderFloatValue switches whole numbers off.
  button->slider->wholeNumbers = true;
}

void OptionElement::SetSliderFloatValue(float value, float max) {
  Slider& slider = *button->slider;
  slider.wholeNumbers = false;
  slider.maxValue = max;
  slider.SetValueWithoutNotify(value);
  // Both forms are kept: a value of 2.7 leaves 2 in IntValue.
  IntValue = TruncateToInt(value);
  FloatValue = value;
}

void OptionElement::CreateMultiToggles(int count) {
  togglesCount = count;
  if (!togglesRoot) return;
  Show(prefabToggle, false);
  auto& toggles = button->multiToggles;
  // Toggles are added but not removed. A shorter list reuses the first ones and the last loop
  // hides the others: going from 5 choices to 3 hides indexes 3 and 4.
  while (std::ssize(toggles) < count) {
    auto& toggle = Deref(Instantiate(*prefabToggle, {.parent = togglesRoot}).GetComponent<Toggle>());
    // A click on the chosen toggle leaves it on.
    toggle.onValueChanged.Subscribe(this, [this, index = static_cast<int>(toggles.size())](bool on) {
      // Switching off puts the stored choice back silently, so the page hears nothing.
      on ? Choose(index) : SetOptionIndex(IntValue);
    });
    if (togglesTotalSize > 0) toggle.GetRect().SetSize(kAxisX, togglesTotalSize / static_cast<float>(count));
    toggles.emplace_back(&toggle);
  }
  for (int i = 0; i < std::ssize(toggles); ++i) Show(toggles[i], i < count);
}

void OptionElement::InitMultiToggles(const std::vector<MLString>& labels) {
  CreateMultiToggles(static_cast<int>(labels.size()));
  // Without a togglesRoot no toggle is made, so there can be fewer toggles than labels.
  for (size_t i = 0; i < std::min(labels.size(), button->multiToggles.size()); ++i) {
    SetMLText(button->multiToggles[i]->GetComponentInChildren<Label>(/*includeInactive=*/true), labels[i]);
  }
}

void OptionElement::InitDropDowns(const std::vector<MLString>& labels) {
  if (button->dropdown) button->dropdown->SetOptions(labels);
}

void OptionElement::SetOptionIndex(int index) {
  if (type == Type::DropDown) {
    button->dropdown->SetValueWithoutNotify(index);
    IntValue = index;
  } else if (type == Type::Toggles) {
    const auto& toggles = button->multiToggles;
    for (int i = 0; i < std::ssize(toggles); ++i) toggles[i]->SetOnWithoutNotify(i == index);
    // An index past the end turns every toggle off but keeps the old IntValue. An index of -1 also
    // turns them all off, and is stored.
    if (index < std::ssize(toggles)) IntValue = index;
  }
}

void OptionElement::InitButton() {
  // Cleared first so that a second call does not make one click raise the callback twice.
  button->button->onClick.Clear();
  button->button->onClick.Subscribe(this, [this] { Raise(OnButtonClicked, this); });
}

void OptionElement::ShowComment(const std::string& text) {
  if (!textComment) return;
  Show(textComment, true);
  textComment->SetText(RichTextConverter::Convert(text));
  if (type != Type::Toggles || !commentLeftSpace || togglesTotalSize <= 0 || togglesCount <= 0) return;
  // The comment starts under the chosen toggle.
  const float indent = togglesTotalSize / static_cast<float>(togglesCount) * static_cast<float>(IntValue);
  // With a total size of 600, 3 toggles and index 1, the indent is 200 and the comment gets the
  // remaining 400.
  commentLeftSpace->SetSize(kAxisX, indent);
  textComment->GetRect().SetSize(kAxisX, togglesTotalSize - indent);
}

void OptionElement::HideComment() { Show(textComment, false); }

Selectable* OptionElement::GetSelectable() const { return button->GetComponent<Selectable>(); }

bool OptionElement::IsSelected() const { return UIEvents::Selected() == &button->Object(); }

Vec2 OptionElement::GetCurrentOptionPosition() const {
  if (type == Type::DropDown) return button->dropdown->GetTransform().Position2D();
  for (const Toggle* toggle : button->multiToggles) {
    if (toggle->IsOn()) return toggle->GetTransform().Position2D();
  }
  // No toggle is lit, or the row has none, so the row itself gives the position.
  return button->GetTransform().Position2D();
}

ENGINE_DESCRIBE(OptionComment) {
  type.Base<Component>();
  ENGINE_FIELDS(text);
}

void OptionComment::Show(Vec2 position, const std::string& words) {
  Object().SetActive(true);
  text->SetText(words);
  GetTransform().SetPosition(position);
}

}  // namespace game
