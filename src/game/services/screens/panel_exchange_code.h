// Where the player types a gift code. Confirming redeems it through the bridge under the input mask; the
// panel stays open with the code in place, whatever the answer.
#pragma once

#include "game/ui/panels/ui_panel.h"

namespace engine {
class TextField;
}  // namespace engine

namespace game {

class InputCmdButton;

class PanelExchangeCode final : public UIPanel {
  ENGINE_CLASS(PanelExchangeCode)

  // Runs on its own; nothing waits for it.
  void OnConfirm();

  Ref<TextField> inputField;
  Ref<InputCmdButton> confirmButton;  // the Confirm command's, for the pointer

 protected:
  void OnInit() override;
  void OnOpen() override;

 private:
  static Task<> Redeem(Ref<PanelExchangeCode> self, std::string code);

  bool redeeming = false;
};

}  // namespace game
