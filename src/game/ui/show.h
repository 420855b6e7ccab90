#pragma once

#include "game/prelude.h"

namespace game {

// Activates or deactivates a part of a screen, which its template is free to leave out.
inline void Show(SceneObject* object, bool shown) {
  if (object) object->SetActive(shown);
}
inline void Show(const Component* part, bool shown) {
  if (part) part->Object().SetActive(shown);
}

}  // namespace game
