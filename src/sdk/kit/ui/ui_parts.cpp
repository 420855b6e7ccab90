/*
 * Helps to build and drive the kit's windows. Parts of a screen are looked up by path under its
 * root, keyboard and pad are folded into one set of requests per frame, and WindowStack tells
 * which window those requests belong to. The stack holds references without owning the windows,
 * and clears out dead ones whenever it is asked a question.
 */
#include "sdk/kit/ui/ui_parts.h"

#include <algorithm>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/platform/devices.h"
#include "engine/platform/gamepad.h"
#include "engine/scene/transform.h"

namespace sdk {

engine::SceneObject* FindNode(const engine::SceneObject& root, std::string_view path,
                              std::string_view logPrefix) {
  engine::Transform* found = root.GetTransform().Find(path);
  if (!found) {
    engine::LogError("{}{} has no {}", logPrefix, root.name, path);
    return nullptr;
  }
  return &found->Object();
}

const engine::Template* LoadTemplate(std::string_view path) {
  return engine::Assets::Load<engine::Template>(std::string(path) + ".prefab");
}

AskedKeys AskedThisFrame() {
  using engine::Keyboard;
  using engine::KeyCode;
  const bool shift = Keyboard::IsHeld(KeyCode::LeftShift) || Keyboard::IsHeld(KeyCode::RightShift);
  // Tab counts once for each press, while held arrows repeat.
  const bool tab = Keyboard::WentDown(KeyCode::Tab);
  const bool left = Keyboard::WentDownOrRepeated(KeyCode::LeftArrow);
  const bool right = Keyboard::WentDownOrRepeated(KeyCode::RightArrow);
  // Right sets next and sideways, Down only next, so a window can tell the two axes apart;
  // Shift+Tab sets previous and sideways.
  AskedKeys asked{.press = Keyboard::WentDown(KeyCode::Return) || Keyboard::WentDown(KeyCode::KeypadEnter) ||
                           Keyboard::WentDown(KeyCode::Space),
                  .cancel = Keyboard::WentDown(KeyCode::Escape),
                  .next = Keyboard::WentDownOrRepeated(KeyCode::DownArrow) || right || (tab && !shift),
                  .previous = Keyboard::WentDownOrRepeated(KeyCode::UpArrow) || left || (tab && shift),
                  .sideways = left || right || tab};
  // The pad adds to the keyboard's answers and never clears them. Its D-pad counts presses only,
  // without repeating.
  if (const std::shared_ptr<engine::Gamepad> pad = engine::Gamepads::Active()) {
    using engine::GamepadControl;
    const bool padLeft = pad->Get(GamepadControl::DPadLeft).WentDown();
    const bool padRight = pad->Get(GamepadControl::DPadRight).WentDown();
    asked.press |= pad->Get(GamepadControl::Action1).WentDown();
    asked.cancel |= pad->Get(GamepadControl::Action2).WentDown();
    asked.next |= pad->Get(GamepadControl::DPadDown).WentDown() || padRight;
    asked.previous |= pad->Get(GamepadControl::DPadUp).WentDown() || padLeft;
    asked.sideways |= padLeft || padRight;
  }
  return asked;
}

void WindowStack::Push(engine::Component& window) {
  // Removing the old entry first keeps each window in the list once: with A, B shown, pushing A
  // leaves B, A.
  std::erase_if(windows, [&](const engine::Ref<engine::Component>& each) { return each.Get() == &window; });
  windows.emplace_back(&window);
}

engine::Component* WindowStack::Top() {
  DropDestroyed();
  return windows.empty() ? nullptr : windows.back().Get();
}

bool WindowStack::Any(const std::function<bool(const engine::Component&)>& holds) {
  // Dead references must go first, because the test is handed a dereferenced window. The test must
  // not change the stack while it is being walked.
  DropDestroyed();
  return std::ranges::any_of(windows,
                             [&](const engine::Ref<engine::Component>& each) { return holds(*each); });
}

void WindowStack::DropDestroyed() {
  std::erase_if(windows, [](const engine::Ref<engine::Component>& each) { return !each; });
}

}  // namespace sdk
