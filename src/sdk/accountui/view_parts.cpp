#include "sdk/accountui/view_parts.h"

#include "engine/core/random.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/text_field.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/ui_rect.h"
#include "sdk/accounts/ui_hooks.h"
#include "sdk/accountui/account_widgets.h"

namespace sdk::accountui::parts {
namespace {

constexpr float kShakeReach = 5;
constexpr int kShakeMoves = 6;
constexpr float kShakeStep = 0.03f;
constexpr int kBlinks = 3;
constexpr float kBlinkStep = 0.2f;

engine::Label* LabelAt(const engine::SceneObject& root, std::string_view path) {
  return Child(root, path).GetComponent<engine::Label>();
}

}  // namespace

engine::SceneObject& Child(const engine::SceneObject& root, std::string_view path) {
  engine::Transform* found = root.GetTransform().Find(path);
  if (!found) throw std::runtime_error(root.name + " has no " + std::string(path));
  return found->Object();
}

void Localize(const engine::SceneObject& root, std::string_view path, const std::string& term) {
  if (engine::Label* label = LabelAt(root, path)) accounts::CloudSaveUiUtil::AddLocalize(label, term);
}

void LocalizePlaceholder(const engine::TextField* field, const std::string& term) {
  if (field) Localize(field->Object(), "Placeholder", term);
}

void LocalizeCaption(const engine::Button* button, const std::string& term) {
  if (button) Localize(button->Object(), "Text", term);
}

void LocalizeConsent(const engine::Toggle* toggle) {
  if (!toggle) return;
  Localize(toggle->Object(), "Label", "cloudsave/privacy_agree");
  Localize(toggle->Object(), "Button/Text", "cloudsave/privacy_policy");
}

void SetShown(const engine::Component* component, bool shown) {
  if (component) component->Object().SetActive(shown);
}

void SetPasswordMasked(bool masked, engine::Button* see, engine::Button* notSee,
                       std::initializer_list<engine::TextField*> fields) {
  for (engine::TextField* field : fields) {
    if (masked) {
      UiUtil::SetInputFieldInvisible(field);
    } else {
      UiUtil::SetInputFieldVisible(field);
    }
  }
  SetShown(see, !masked);
  SetShown(notSee, masked);
}

void Click(engine::Button* button, std::function<void()> action, const engine::Referable* owner) {
  if (button) button->onClick.Subscribe(owner, std::move(action));
}

void SubmitWith(engine::TextField* field, engine::Button* button, const engine::Referable* owner) {
  if (!field || !button) return;
  field->onSubmit.Subscribe(owner, [pressed = engine::Ref<engine::Button>(button)](const std::string&) {
    if (!pressed || !pressed->IsActiveAndEnabled()) return;
    pressed->Select();
    pressed->Click();
  });
}

void Clear(engine::TextField* field) {
  if (!field) return;
  field->EndTyping();
  field->SetText("");
}

void Redraw(engine::TextField* field) {
  if (!field) return;
  const std::string text = field->Text();
  field->SetTextWithoutNotify("");
  field->SetTextWithoutNotify(text);
}

engine::Routine Shake(engine::Ref<engine::UIRect> panel, engine::Ref<engine::SceneObject> redFrame,
                      engine::Ref<engine::Toggle> toggle, bool* flag) {
  if (*flag || !panel) co_return;
  *flag = true;
  const engine::Vec2 home = panel->AnchoredPosition();
  // Looks only: the game's own draws stay as they are.
  engine::RandomGenerator& random = engine::Random::Looks();
  for (int move = 0; move < kShakeMoves; ++move) {
    const float x = random.Range(-kShakeReach, kShakeReach);
    const float y = random.Range(-kShakeReach, kShakeReach);
    panel->SetAnchoredPosition(home + engine::Vec2(x, y));
    co_await engine::Seconds(kShakeStep);
  }
  panel->SetAnchoredPosition(home);
  for (int blink = 0; blink < kBlinks; ++blink) {
    if (redFrame) redFrame->SetActive(false);
    co_await engine::Seconds(kBlinkStep);
    if (redFrame) redFrame->SetActive(true);
    co_await engine::Seconds(kBlinkStep);
  }
  if (redFrame) redFrame->SetActive(!toggle || !toggle->IsOn());
  *flag = false;
}

engine::Routine ShowForAWhile(engine::Ref<engine::SceneObject> first, engine::Ref<engine::SceneObject> second,
                              float seconds) {
  SetShown(first, true);
  SetShown(second, true);
  co_await engine::Seconds(seconds);
  SetShown(first, false);
  SetShown(second, false);
}

}  // namespace sdk::accountui::parts
