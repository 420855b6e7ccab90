#pragma once

#include "game/prelude.h"

namespace engine {
class Label;
}

namespace game {

// The corner label that says which account, run and build a screenshot is of. It writes to its object's text.
class ShowAppVersion final : public Component {
  ENGINE_CLASS(ShowAppVersion)

  void UpdateText();
  static std::string GetUserIdStr();
  // Empty outside a run.
  static std::string GetSessionIdStr();

  std::string format = "{UID}  {SID} {VER} {TAG}";
  Ref<Label> text;  // the label's own text unless the template names another

 private:
  void OnCreate() override;
  void OnStart() override { UpdateText(); }
};

}  // namespace game
