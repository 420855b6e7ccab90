#pragma once

#include "game/prelude.h"

namespace engine {
class Label;
}

namespace game {

// The prompt over whatever the player stands at: the key to press, or on a touch screen a button, and a few
// words.
class PanelInteractBubble final : public Component {
  ENGINE_CLASS(PanelInteractBubble)

  void Init(Transform* anchor, bool show, const std::string& desc, bool canInteract);
  void Hide();

  Ref<SceneObject> keyIcon;
  Ref<Label> descText;
};

}  // namespace game
