#pragma once

#include "game/prelude.h"

namespace engine {
class Label;
}

namespace game {

// The prompt over whatever the player stands at: the key to press, or on a touch screen a button, and a few
// words. It rises above the hero who stands above or beside the thing, rather than cover him.
class PanelInteractBubble final : public Component {
  ENGINE_CLASS(PanelInteractBubble)

  void Init(Transform* anchor, bool show, const std::string& desc, bool canInteract);
  void Hide();

  Ref<SceneObject> keyIcon;
  Ref<Label> descText;

 private:
  void OnLateFrame() override { KeepClearOfTheHero(); }
  // After the anchoring, which places the prompt over the thing alone.
  int HookOrder() const override { return 1001; }
  void KeepClearOfTheHero();

  Ref<Transform> shownOver;
};

}  // namespace game
