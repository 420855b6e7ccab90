#include "game/ui/run/hud/panel_interact_bubble.h"

#include "engine/reflect/type.h"
#include "engine/ui/graphics/label.h"
#include "game/flow/game_controller.h"
#include "game/foundation/helpers/scene_helpers.h"
#include "game/foundation/ui_index.h"
#include "game/player/player_entity.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "game/ui/run/hud/status_bar.h"

namespace game {
namespace {

// From the hero's middle to the top of his head: a prompt rises above it rather than cover him.
constexpr float kHeroHeadHeight = 0.6f;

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
  shownOver = anchor;
  KeepClearOfTheHero();
}

void PanelInteractBubble::KeepClearOfTheHero() {
  // The lead of the moment: a switch of heroes moves the prompt above the new one.
  const PlayerEntity* hero = GameController::MyPlayer();
  if (!shownOver || !hero || !Object().IsActive()) return;
  const Vec2 offset = Deref(GetComponent<UIAnchorToSceneObject>()).worldOffset;
  const float overThing = shownOver->Position().y + offset.y;
  const float overHero = hero->Position().y + kHeroHeadHeight + offset.y;
  if (overHero <= overThing) return;
  PlaceOverWorldPoint(GetTransform(),
                      Vec3(shownOver->Position().x + offset.x, overHero, shownOver->Position().z));
}

void PanelInteractBubble::Hide() {
  ShowTouchButton(false);
  Object().SetActive(false);
}

}  // namespace game
