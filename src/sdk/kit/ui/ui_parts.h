// The parts of a screen made from a template, found by their path under its root object; the template
// itself; what the keys and the pad ask of the window on top; and the order the kit's windows were shown in.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"

namespace sdk {

// The object at `path` under `root`. A missing one is logged as "<prefix><root> has no <path>" and answered
// as none, so that a template that lost a part shows its screen without that part.
engine::SceneObject* FindNode(const engine::SceneObject& root, std::string_view path,
                              std::string_view logPrefix = {});

// The component T of the object at `path`; none where the object or its component is missing.
template <class T>
engine::Ref<T> FindPart(const engine::SceneObject& root, std::string_view path,
                        std::string_view logPrefix = {}) {
  engine::SceneObject* node = FindNode(root, path, logPrefix);
  return engine::Ref<T>(node ? node->GetComponent<T>() : nullptr);
}

// The template of the packaged content at `path`, which the content keeps with the ".prefab" ending; none
// where it is missing.
const engine::Template* LoadTemplate(std::string_view path);

// What the keyboard and the active pad ask of a window this frame.
struct AskedKeys {
  // Enter, Space or the pad's south button.
  bool press = false;
  // Escape or the pad's east button.
  bool cancel = false;
  // Down, Right or Tab; the D-pad's down and right.
  bool next = false;
  // Up, Left or Shift+Tab; the D-pad's up and left.
  bool previous = false;
  // Left, Right or Tab either way; the D-pad's left and right: between the two buttons of a popup.
  bool sideways = false;
};
AskedKeys AskedThisFrame();

// Windows in the order they were shown. The one shown last that still exists takes the keys and the pad;
// those beneath wait for it.
class WindowStack {
 public:
  // Puts the window on top, from wherever it stood.
  void Push(engine::Component& window);
  engine::Component* Top();
  bool IsTop(const engine::Component& window) { return Top() == &window; }
  bool Any(const std::function<bool(const engine::Component&)>& holds);

 private:
  void DropDestroyed();
  std::vector<engine::Ref<engine::Component>> windows;
};

}  // namespace sdk
