#include "game/ui/run/hud/panel_interact_bubble.h"

#include "engine/reflect/type.h"
#include "engine/ui/graphics/label.h"
#include "game/foundation/helpers/scene_helpers.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "game/ui/run/hud/status_bar.h"
#include "game/ui/ui_index.h"

namespace game {
namespace {

void ShowTouchButton(bool show) {
  const UIIndex* hud = UIIndex::Instance();
  if (hud && hud->interactButton) hud->interactButton->SetActive(show);
}

}  // namespace

ENGINE_DESCRIBE(PanelInteractBubble) {
  type.Base<Component>();
  ENGINE_FIELDS(keyIcon, descText);
}

void PanelInteractBubble::Init(Transform* anchor, bool show, const std::string& desc, bool canInteract) {
  const bool isTouch = CommonFunctions::IsIOSorAndroid();
  keyIcon->SetActive(canInteract && !isTouch);
  ShowTouchButton(show && canInteract && isTouch);
  descText->SetText(RichTextConverter::ConvertRich(desc));
  descText->Object().SetActive(!desc.empty());
  Deref(GetComponent<UIAnchorToSceneObject>()).SetToAnchor(anchor ? &anchor->Object() : nullptr, show);
}

void PanelInteractBubble::Hide() {
  ShowTouchButton(false);
  Object().SetActive(false);
}

}  // namespace game
