/*
 * Switches tabs between their on and off looks and passes presses and selections on to whoever
 * owns them. A MenuTab keeps its state apart from its look, so a state set while the object is
 * inactive is drawn when it is enabled. The tabs do not switch themselves on: a press only runs a
 * callback, and the owner answers with SetStatus.
 */
#include "game/ui/widgets/menu_tab.h"

#include "engine/animation/animator.h"
#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/fx/audio/audio_manager.h"
#include "game/ui/localisation/text_updaters.h"
#include "game/ui/show.h"

namespace game {

ENGINE_DESCRIBE(TabImageStatus) { ENGINE_FIELDS(image, spriteOn, spriteOff); }

ENGINE_DESCRIBE(MenuTab) {
  type.Base<Component>();
  ENGINE_FIELDS(text, offText, statusOn, statusOff, imageStatus, onObjects, offObjects, images, onColors,
                offColors, noticeObject, lockObject);
}

void MenuTab::OnCreate() {
  if (auto* button = GetComponent<Button>()) button->onClick.Subscribe(this, [this] { OnClick(); });
}

Selectable* MenuTab::GetSelectable() { return GetComponent<Selectable>(); }

// Sprites go to the first image entry only, and nothing is redrawn here: they appear with the next
// SetStatus, which enabling the object also triggers.
void MenuTab::Init(const MLString& name, AssetRef<Sprite> spriteOn, AssetRef<Sprite> spriteOff) {
  if (name.IsSet() && text) {
    SetMLText(text, name);
    SetMLText(offText, name);
  }
  if (imageStatus.empty()) return;
  if (spriteOn) imageStatus.front().spriteOn = std::move(spriteOn);
  if (spriteOff) imageStatus.front().spriteOff = std::move(spriteOff);
}

void MenuTab::SetStatus(bool on) {
  isOn = on;
  // The state is already stored, and OnEnable applies it once the object becomes active.
  if (!Object().IsActive()) return;
  ApplyChanges(on ? statusOn : statusOff);
  if (!onColors.empty() && !offColors.empty()) {
    const std::vector<Color>& colors = on ? onColors : offColors;
    // The shorter list sets the limit: with three images and two colours, the third image keeps
    // the colour it has.
    for (size_t i = 0; i < std::min(images.size(), colors.size()); ++i) images[i]->color = colors[i];
  }
  for (const TabImageStatus& status : imageStatus) {
    // An entry without a sprite for this state leaves the image as it was.
    if (const auto& sprite = on ? status.spriteOn : status.spriteOff) status.image->sprite = sprite;
  }
  for (SceneObject* object : onObjects) Show(object, on);
  for (SceneObject* object : offObjects) Show(object, !on);
  // With only one label there is nothing to swap, so it stays visible in both states.
  if (text && offText) {
    Show(text, on);
    Show(offText, !on);
  }
}

// Locking does not stop presses: Clicked still runs, and its listener has to look at IsLock.
void MenuTab::SetLock(bool locked) {
  IsLock = locked;
  Show(lockObject, locked);
}

void MenuTab::PlayLocking() {
  AudioManager::Play2dSfx(AudioUseType::UILocking);
  if (auto* animator = GetComponent<Animator>()) animator->Restart("Locking");
}

void MenuTab::OnClick() {
  // A copy is called, so the listener may replace or clear Clicked without destroying the function
  // that is running.
  if (const auto callback = Clicked) callback(this);
}

void MenuTab::OnPointerClick(const PointerEvent&) {
  if (const auto callback = Clicked) callback(this);
}

void MenuTab::OnSelect() {
  if (const auto callback = Selected) callback(this);
}

void MenuTab::OnDeselect() {
  if (const auto callback = Deselected) callback(this);
}

ENGINE_DESCRIBE(TabButton) {
  type.Base<Component>();
  ENGINE_FIELDS(button, title, onStatus, offStatus);
}

void TabButton::SetStatus(bool selected) { ApplyChanges(selected ? onStatus : offStatus); }

void TabButton::OnCreate() {
  button->onClick.Subscribe(this, [this] {
    if (const auto callback = onClick) callback(this);
  });
}

ENGINE_DESCRIBE(NoticeTab) {
  type.Base<SelectableUI>();
  ENGINE_FIELDS(title, noticeObject);
}

void NoticeTab::SetText(const std::string& text) { title->SetText(text); }

void NoticeTab::SetNotice(bool isNew) { Show(noticeObject, isNew); }

void NoticeTab::OnSelect() {
  if (SendEventOnSelect) return SelectableUI::OnSelect();
  // The callback is taken out while the base class handles the selection, so it finds none to
  // call, and is put back afterwards. A callback assigned during that call would be overwritten.
  const auto listener = std::exchange(OnSelectCallback, nullptr);
  SelectableUI::OnSelect();
  OnSelectCallback = listener;
}

}  // namespace game
