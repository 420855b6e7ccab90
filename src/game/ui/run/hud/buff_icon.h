#pragma once

#include "game/prelude.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

class EffectStatus;

// The icon of a live effect, with the time that it has left and its stacks. It goes when the effect does.
class BuffIcon final : public Component {
  ENGINE_CLASS(BuffIcon)

  void Init(EffectStatus& effect, std::function<void()> onEnd = {});
  void UpdateStatus(EffectStatus& effect);
  void End();

  Ref<Image> icon;
  Ref<Image> elapsed;  // a radial shade
  Ref<Label> stackText;

 private:
  void OnFrame() override;

  Ref<EffectStatus> status;
  std::function<void()> onEnded;
};

}  // namespace game
