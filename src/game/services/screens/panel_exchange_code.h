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
  // The field takes the keys again from the next frame, so that the key which closed what was over the panel
  // neither ends the typing nor types; not while a redemption is out or something else is over the panel.
  static Task<> TypeAgainNextFrame(Ref<PanelExchangeCode> self);

  bool redeeming = false;
};

}  // namespace game
