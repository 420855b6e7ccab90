// What the account windows share when they find and bind their widgets. Only their sources include this.
#pragma once

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {
class Button;
class Label;
class TextField;
class Toggle;
class UIRect;
}  // namespace engine

namespace sdk::accountui::parts {

// A widget the window's template must have: its absence is a fault of the template and fails the window.
engine::SceneObject& Child(const engine::SceneObject& root, std::string_view path);

template <class T>
engine::Ref<T> Find(const engine::SceneObject& root, std::string_view path) {
  engine::SceneObject& object = Child(root, path);
  T* found = object.GetComponent<T>();
  if (!found) throw std::runtime_error(root.name + "/" + std::string(path) + " lacks the component it needs");
  return engine::Ref<T>(found);
}

inline engine::Ref<engine::SceneObject> FindObject(const engine::SceneObject& root, std::string_view path) {
  return engine::Ref<engine::SceneObject>(&Child(root, path));
}

// Binds the label at path (under root) to a term.
void Localize(const engine::SceneObject& root, std::string_view path, const std::string& term);
// The "Placeholder" of a text field and the "Text" of a button.
void LocalizePlaceholder(const engine::TextField* field, const std::string& term);
void LocalizeCaption(const engine::Button* button, const std::string& term);
// A consent toggle's line: what ticking it means, and the link to the policy.
void LocalizeConsent(const engine::Toggle* toggle);

void SetShown(const engine::Component* component, bool shown);
inline void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
void Click(engine::Button* button, std::function<void()> action, const engine::Referable* owner);
// Enter in the field presses the button, as the last field of a form is expected to.
void SubmitWith(engine::TextField* field, engine::Button* button, const engine::Referable* owner);
// A password's eye buttons: `masked` shows dots in the fields and offers the button that shows the text; the
// other way round it offers the button that hides it again.
void SetPasswordMasked(bool masked, engine::Button* see, engine::Button* notSee,
                       std::initializer_list<engine::TextField*> fields);
// Empties a field without leaving it typed into.
void Clear(engine::TextField* field);
// Writes the text again, so that the field shows it afresh.
void Redraw(engine::TextField* field);

// The consent shake of a panel: six quick random offsets, then three blinks of the red frame, which stays
// shown while the toggle is off. Start it on the window that owns the flag, so that it dies with it; a
// window deactivated meanwhile leaves the flag set, which its next show clears.
engine::Routine Shake(engine::Ref<engine::UIRect> panel, engine::Ref<engine::SceneObject> redFrame,
                      engine::Ref<engine::Toggle> toggle, bool* flag);
// Shows the two marks for a while.
engine::Routine ShowForAWhile(engine::Ref<engine::SceneObject> first, engine::Ref<engine::SceneObject> second,
                              float seconds);

}  // namespace sdk::accountui::parts
