/*
 * Drives one settings row, passing values from its page to the control and the player's changes
 * back to the page. The filling methods set controls silently or under isIniting, so the page's
 * callbacks answer to the player and not to the filling. Changes from the controls update the
 * row's stored value first and then go out through Raise. FitToggles runs on each late frame, but
 * does its work only when the label texts differ from those it last fitted, and ShowComment uses
 * the widths it leaves.
 */
#include "game/ui/menus/controls/option_element.h"

#include "engine/reflect/type.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/layout/layout.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "game/ui/localisation/text_updaters.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/navigation/ui_navigation_layer.h"
#include "game/ui/show.h"
#include "game/ui/widgets/ui_dropdown.h"

namespace game {
namespace {

// By value: a page may replace the callback while it runs.
template <class Callback, class... Args>
void Raise(Callback callback, Args... args) {
  if (callback) callback(args...);
}

// Room on both sides of a toggle's label beyond the label's own margins, in all.
constexpr float kAir = 16;

}  // namespace

ENGINE_DESCRIBE(OptionElement) {
  type.Base<Component>();
  // The member called type is described under the key "kind".
  type.Field("kind", &OptionElement::type);
  ENGINE_FIELDS(textTitle, button, prefabToggle, togglesRoot, togglesTotalSize, textComment, commentLeftSpace,
                notice);
}

void OptionElement::OnCreate() {
  HideComment();
  button->OnSelectCallback = [this] { Raise(OnSelectCallback, this); };
  if (button->singleToggle) {
    // The assignment in the argument list runs before the call, so a page that reads BoolValue in
    // its callback finds the new state.
    button->singleToggle->onValueChanged.Subscribe(
        this, [this](bool on) { Raise(OnBoolChanged, this, BoolValue = on); });
  }
  if (button->slider) {
    button->slider->onValueChanged.Subscribe(this, [this](float value) {
      // Both number fields are kept up, so a page can read the value whole or with its fraction.
      IntValue = TruncateToInt(value);
      Raise(OnSliderChanged, this, FloatValue = value);
    });
  }
  if (button->dropdown)
    button->dropdown->onValueChanged = [this](int index) {
      // Changes that the drop-down reports while InitDropDowns fills it are dropped here.
      if (!isIniting) Choose(index);
    };
}

// Stores the choice first, so that IntValue is current when the page hears of it.
void OptionElement::Choose(int index) {
  SetOptionIndex(index);
  Raise(OnOptionIndexChanged, this, index);
}

void OptionElement::InitTitle(const MLString& title) { SetMLText(textTitle, title); }

void OptionElement::SetSingleToggle(bool on) {
  button->singleToggle->SetOnWithoutNotify(on);
  BoolValue = on;
}

// The float version switches wholeNumbers off, so it has to run before the flag is set here.
void OptionElement::SetSliderValue(int value, int max) {
  SetSliderFloatValue(static_cast<float>(value), static_cast<float>(max));
  button->slider->wholeNumbers = true;
}

void OptionElement::SetSliderFloatValue(float value, float max) {
  Slider& slider = *button->slider;
  slider.wholeNumbers = false;
  // The range goes in before the value, so that the value meets the new maximum and not one from
  // an earlier filling.
  slider.maxValue = max;
  slider.SetValueWithoutNotify(value);
  IntValue = TruncateToInt(value);
  FloatValue = value;
}

// Makes toggles until there are enough and hides the surplus. Going from five labels to three
// keeps the last two hidden for later use.
void OptionElement::CreateMultiToggles(int count) {
  togglesCount = count;
  if (!togglesRoot) return;
  Show(prefabToggle, false);
  auto& toggles = button->multiToggles;
  while (std::ssize(toggles) < count) {
    auto& toggle = Deref(Instantiate(*prefabToggle, {.parent = togglesRoot}).GetComponent<Toggle>());
    // The row's group keeps one toggle on: a click on the chosen one changes nothing.
    toggle.onValueChanged.Subscribe(this, [this](bool on) {
      // A change of choice can reach this handler twice, from the toggle that goes off and from
      // the one that goes on. Only the second counts.
      if (isIniting || !on) return;
      for (int i = 0; i < std::ssize(button->multiToggles); ++i) {
        if (!button->multiToggles[i]->IsOn()) continue;
        IntValue = i;
        Raise(OnOptionIndexChanged, this, i);
      }
    });
    toggles.emplace_back(&toggle);
  }
  for (int i = 0; i < std::ssize(toggles); ++i) Show(toggles[i], i < count);
  // Forgetting the fitted texts makes the next FitToggles size the toggles again, even if the
  // words are the same and only the count has changed.
  fittedLabels.clear();
}

void OptionElement::FitToggles() {
  if (type != Type::Toggles || togglesTotalSize <= 0 || togglesCount <= 0 || !togglesRoot) return;
  const auto& toggles = button->multiToggles;
  // The asked-for count can exceed the toggles at hand, so the smaller number bounds the loops
  // below.
  const int count = std::min(togglesCount, static_cast<int>(toggles.size()));
  std::vector<Label*> labels(count);
  std::vector<std::string> texts(count);
  for (int i = 0; i < count; ++i) {
    labels[i] = toggles[i]->GetComponentInChildren<Label>(/*includeInactive=*/true);
    if (labels[i]) texts[i] = labels[i]->Text();
  }
  if (texts == fittedLabels) return;
  fittedLabels = std::move(texts);

  // Each toggle needs its label at full size plus the label's margins and a little air, so that a widened
  // toggle does not look pinched. The toggles share the row evenly as
  // long as every label fits its share; a longer one takes what it needs and the others split the rest.
  std::vector<float> needs(count, 0.f);
  for (int i = 0; i < count; ++i) {
    // A negative size delta means that the label is narrower than its parent, and that difference
    // is the margin. A label of 90 with a delta of -20 needs 90 + 20 + 16 = 126.
    if (labels[i])
      needs[i] = labels[i]->PreferredWidth() + std::max(0.f, -labels[i]->GetRect().SizeDelta().x) + kAir;
  }
  std::vector<bool> fixed(count, false);
  float share = togglesTotalSize / static_cast<float>(count);
  // Fixing a long label shrinks the share of the others, which may then be too small for another
  // one, so the test repeats. With 600 to share and needs of 300, 180 and 100, the share goes from
  // 200 to 150 to 120, and the widths become 300, 180 and 120. Each further pass needs a newly
  // fixed toggle, so the loop ends.
  for (bool changed = true; changed;) {
    changed = false;
    float left = togglesTotalSize;
    int open = count;
    for (int i = 0; i < count; ++i) {
      if (fixed[i]) left -= needs[i], --open;
    }
    // With every toggle fixed there is nothing left to share, and the division below would be by
    // zero.
    if (open == 0) break;
    share = left / static_cast<float>(open);
    for (int i = 0; i < count; ++i) {
      if (!fixed[i] && needs[i] > share) fixed[i] = changed = true;
    }
  }
  toggleWidths.assign(count, 0.f);
  float total = 0;
  for (int i = 0; i < count; ++i) {
    toggleWidths[i] = fixed[i] ? needs[i] : share;
    toggles[i]->GetRect().SetSize(kAxisX, toggleWidths[i]);
    total += toggleWidths[i];
  }
  // Labels that need more than the whole row widen it towards the title.
  UIRect* root = togglesRoot->Object().GetComponent<UIRect>();
  if (!root) return;
  // Remembered once, before the first widening, so that shorter labels can later bring the root
  // back to this width.
  if (togglesRootWidth < 0) togglesRootWidth = root->Size().x;
  const auto* row = togglesRoot->Object().GetComponent<RowLayout>();
  const float gaps = row ? row->spacing * static_cast<float>(count - 1) : 0.f;
  root->SetSize(kAxisX, std::max(togglesRootWidth, total + gaps));
}

void OptionElement::InitMultiToggles(const std::vector<MLString>& labels) {
  isIniting = true;
  CreateMultiToggles(static_cast<int>(labels.size()));
  // Without a togglesRoot no toggles are made, so there can be fewer toggles than labels.
  for (size_t i = 0; i < std::min(labels.size(), button->multiToggles.size()); ++i) {
    SetMLText(button->multiToggles[i]->GetComponentInChildren<Label>(/*includeInactive=*/true), labels[i]);
  }
  isIniting = false;
  // Fits at once instead of waiting for the late frame, so that a ShowComment right after this has
  // widths to work with.
  FitToggles();
}

void OptionElement::InitDropDowns(const std::vector<MLString>& labels) {
  isIniting = true;
  if (button->dropdown) button->dropdown->SetOptions(labels);
  isIniting = false;
}

void OptionElement::SetOptionIndex(int index) {
  if (type == Type::DropDown) {
    button->dropdown->SetValueWithoutNotify(index);
    IntValue = index;
  } else if (type == Type::Toggles) {
    const auto& toggles = button->multiToggles;
    for (int i = 0; i < std::ssize(toggles); ++i) toggles[i]->SetOnWithoutNotify(i == index);
    // An index past the last toggle switches them all off and leaves IntValue as it was.
    if (index < std::ssize(toggles)) IntValue = index;
  }
}

void OptionElement::InitButton() {
  // Clearing first keeps a second call from raising OnButtonClicked twice per click.
  button->button->onClick.Clear();
  button->button->onClick.Subscribe(this, [this] { Raise(OnButtonClicked, this); });
}

void OptionElement::ShowComment(const std::string& text) {
  if (!textComment) return;
  Show(textComment, true);
  textComment->SetText(RichTextConverter::Convert(text));
  // Rows of other kinds show the comment without an indent.
  if (type != Type::Toggles || !commentLeftSpace || togglesTotalSize <= 0 || togglesCount <= 0) return;
  // The comment starts under the chosen toggle.
  float indent = 0;
  // Adds up the toggles before the chosen one. With widths 300, 180 and 120 and the third chosen,
  // the indent is 480, and of a total of 600 the comment gets 120.
  for (int i = 0; i < std::min(IntValue, static_cast<int>(toggleWidths.size())); ++i)
    indent += toggleWidths[i];
  commentLeftSpace->SetSize(kAxisX, indent);
  textComment->GetRect().SetSize(kAxisX, togglesTotalSize - indent);
}

void OptionElement::HideComment() { Show(textComment, false); }

Selectable* OptionElement::GetSelectable() const { return button->GetComponent<Selectable>(); }

// Drop-downs and button rows get a confirm action; other rows are bound with none.
UINavigationElement* OptionElement::AddTo(UINavigationLayer& layer) {
  std::optional<UIAction> confirm;
  if (type == Type::DropDown && button->dropdown) {
    confirm = UIAction([dropdown = button->dropdown] {
                if (dropdown) dropdown->Expand();
              }).LConfirm();
  } else if (type == Type::Button) {
    // The layer keeps this action, so it holds a Ref to the row and tests it before use.
    confirm = UIAction([self = Ref(this)] {
                if (self) Raise(self->OnButtonClicked, self.Get());
              }).LConfirm();
  }
  return layer.BindElement(GetSelectable(), std::move(confirm), InputCmd::Confirm, /*bindSendCmd=*/false);
}

bool OptionElement::IsSelected() const { return UIEvents::Selected() == &button->Object(); }

// Falls back to the row's button when no toggle is on.
Vec2 OptionElement::GetCurrentOptionPosition() const {
  if (type == Type::DropDown) return button->dropdown->GetTransform().Position2D();
  for (const Toggle* toggle : button->multiToggles) {
    if (toggle->IsOn()) return toggle->GetTransform().Position2D();
  }
  return button->GetTransform().Position2D();
}

ENGINE_DESCRIBE(OptionComment) {
  type.Base<Component>();
  ENGINE_FIELDS(text);
}

// The words are set as they come, without the rich text conversion that a row's own comment goes
// through.
void OptionComment::Show(Vec2 position, const std::string& words) {
  Object().SetActive(true);
  text->SetText(words);
  GetTransform().SetPosition(position);
}

}  // namespace game
