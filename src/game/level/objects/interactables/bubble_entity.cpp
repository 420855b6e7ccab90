/*
 * Chooses which usable object the hero is dealing with and shows its prompt and outline. Physics
 * contacts drive it: TriggerStay lets the nearest object claim the shared `current`, and
 * FixedStepUpdate releases it after a step without contact. FrameUpdate then draws the shared
 * outline around the current object, and SetShowBubble fills or hides the single HUD prompt.
 * Disabling, unmounting, deactivating or destroying an object goes through Off, so that it cannot
 * stay current. Subclasses change the behaviour through the virtual hooks.
 */
#include "game/level/objects/interactables/bubble_entity.h"

#include "engine/physics/collider.h"
#include "engine/reflect/type.h"
#include "engine/text/world_label.h"
#include "game/data/records/item_data.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/game_state.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/ui_index.h"
#include "game/fx/sprite_outline_renderer.h"
#include "game/level/objects/interactables/meta_unlock_object.h"
#include "game/level/objects/level_access.h"
#include "game/level/objects/map/map_render_controller.h"
#include "game/player/player_entity.h"
#include "game/ui/run/hud/panel_interact_bubble.h"
#include "game/world/sprite/static_sprite.h"
#include "generated/ml_key.h"

namespace game {
namespace {

Ref<BubbleEntity> current;
Ref<SpriteOutlineRenderer> spriteOutline;  // shared by all

}  // namespace

ENGINE_DESCRIBE(BubbleObjectStatus) {
  type.Base<RenderObjectStatus>().Tag("IRenderObjectStatus", 6);
  ENGINE_FIELD(isEnable).Key(4);
  ENGINE_FIELD(bubbleEnable).Key(5);
  ENGINE_FIELD(canInteract).Key(6);
  ENGINE_FIELD(haveShowedInMiniMap).Key(20);
}

ENGINE_DESCRIBE(BubbleObject) {
  type.Base<RenderObject>();
  ENGINE_FIELDS(InteractCmd, interectDesc, cantInteractDesc, bubbleAnchorPoint);
}

ENGINE_DESCRIBE(BubbleEntity) { type.Base<RenderEntity>(); }

ENGINE_DESCRIBE(BubbleCurrent) {
  type.Base<Component>();
  ENGINE_FIELDS(describeText, icon);
}

ENGINE_DESCRIBE(MetaUnlockObject) {
  type.Base<Component>();
  ENGINE_FIELD(unlockType);
}

std::unique_ptr<RenderEntity> BubbleObject::CreateEntity() { return std::make_unique<BubbleEntity>(); }

// Switching on also refills savedCols with every collider found, including those that the checks
// below leave alone. Without includeBlock only triggers change, so an object disabled through
// ApplyEnable keeps its solid colliders as they were.
void BubbleObject::SetColliders(bool on, bool includeBlock) {
  if (on) savedCols.clear();
  for (Collider* collider : GetComponentsInChildren<Collider>(/*includeInactive=*/true)) {
    if (on) savedCols.emplace_back(collider);
    // What stands on this object, such as a seal stone, has its own entity.
    if (collider->GetComponentInParent<RenderObject>(/*includeInactive=*/true) != this) continue;
    if (includeBlock || collider->isTrigger) collider->SetEnabled(on);
  }
}

void BubbleCurrent::Init(const ItemData& data) {
  describeText->SetText(data.GetDesc());
  icon->sprite = data.GetDropSprite();
}

// The action may be kept longer than either party lives, so both are checked at the call. `action`
// itself must not be empty.
void BubbleEntity::InteractAction::Invoke() const {
  if (entity && player) action(*entity, *player);
}

BubbleEntity* BubbleEntity::Current() { return current; }

void BubbleEntity::ClearCurrent() { current = nullptr; }

void BubbleEntity::Init(const RenderObjectStatus* loadingStatus) {
  RenderEntity::Init(loadingStatus);
  const auto* status = dynamic_cast<const BubbleObjectStatus*>(loadingStatus);
  // Without a bubble status the member defaults stand, enabled and able to interact, although a
  // fresh BubbleObjectStatus holds false for both.
  if (status == nullptr) return;
  bubbleEnable = status->bubbleEnable;
  SetEnable(status->isEnable);
  CanInteract = status->canInteract;
  HaveShowInMiniMap = status->haveShowedInMiniMap;
}

// Runs the minimap hook again for a restored object that had already been seen; FrameUpdate would
// skip it, because the flag is set.
void BubbleEntity::LateInit(const RenderObjectStatus* loadingStatus) {
  if (loadingStatus && HaveShowInMiniMap) OnVisibleInMiniMap(/*isFirst=*/false);
}

std::shared_ptr<RenderObjectStatus> BubbleEntity::GetSaveStatus(std::shared_ptr<RenderObjectStatus> saving) {
  const auto status = GivenOrNew<BubbleObjectStatus>(saving);
  RenderEntity::GetSaveStatus(status);
  // During a pause TempTryHideBubble has turned isEnable off, so the value it kept counts too, and
  // a save made then still restores an enabled object.
  status->isEnable = isEnable || isSavedEnable;
  status->bubbleEnable = bubbleEnable;
  status->canInteract = CanInteract;
  status->haveShowedInMiniMap = HaveShowInMiniMap;
  return status;
}

void BubbleEntity::MountObj(RenderObject& view, bool applyStatus) {
  RenderEntity::MountObj(view, applyStatus);
  // SetEnable may have run before there was a view, and would return early for an unchanged value,
  // so the colliders are brought into line here directly.
  ApplyEnable();
}

// Out of view it is out of reach: it stops being current, as walking away would make it.
void BubbleEntity::UnMountObj(bool saveData) {
  Off();
  RenderEntity::UnMountObj(saveData);
}

void BubbleEntity::SetEnable(bool value) {
  if (isEnable == value) return;
  isEnable = value;
  ApplyEnable();
}

void BubbleEntity::ApplyEnable() {
  if (BubbleObject* view = View()) isEnable ? view->CollidersOn() : view->CollidersOff();
  if (!isEnable) Off();
}

void BubbleEntity::Off() {
  if (current != this) return;
  // Cleared before the calls below, so overrides of the two hooks already find no current object.
  current = nullptr;
  SetInteractButton(false);
  SetShowBubble(false, /*isTmp=*/false);
}

void BubbleEntity::TempTryHideBubble() {
  // Kept before the early return, so an object that was disabled before the pause stays disabled
  // when TempResumeBubble runs.
  isSavedEnable = isEnable;
  if (!isEnable) return;
  SetEnable(false);
  SetShowBubble(false, /*isTmp=*/true);
}

void BubbleEntity::TempResumeBubble() {
  if (!isSavedEnable) return;
  SetEnable(true);
  SetShowBubble(isShowingBubble, /*isTmp=*/true);
}

void BubbleEntity::FixedStepUpdate() {
  // isPlayerClose has to be set again by a contact in each step. isPlayerCloseLastFrame is set
  // only on becoming current, so OnPlayerLeave answers that and not every OnPlayerEnter.
  if (!isPlayerClose && isPlayerCloseLastFrame) {
    OnPlayerLeave();
    isPlayerCloseLastFrame = false;
    // A nearer object may have taken over while the hero still stood here; its claim and its
    // prompt must then be left alone.
    if (current == this) {
      current = nullptr;
      SetShowBubble(false, /*isTmp=*/false);
    }
  }
  isPlayerClose = false;
}

void BubbleEntity::TriggerEnter(Collider& other) {
  // Any player counts here, even one controlled elsewhere or while CanInteract is false;
  // TriggerStay is stricter.
  PlayerEntity* player = isEnable ? LevelAccess::PlayerOf(other) : nullptr;
  if (player == nullptr) return;
  isPlayerClose = true;
  OnPlayerEnter(*player);
}

bool BubbleEntity::IsLocalControlling(const PlayerEntity& player) {
  return player.IsControlling() && (!GameFunctions::IsMultiplayer || player.id == GameState::MyPlayerIndex);
}

void BubbleEntity::TriggerStay(Collider& other) {
  PlayerEntity* player = isEnable && CanInteract ? LevelAccess::PlayerOf(other) : nullptr;
  if (player == nullptr || !IsLocalControlling(*player) || !CheckShouldTrigger(*player)) return;
  // Set before the distance test, so an object that loses to a nearer one still counts as touched.
  // Once CanInteract turns false this line is no longer reached, and the next FixedStepUpdate lets
  // the object go.
  isPlayerClose = true;
  if (current) {
    const Vec2 from = other.GetTransform().Position2D();
    // The current object compares equal with itself and returns here, which is why OnPlayerStay
    // runs once for each claim. A rival at distance 1 replaces one at 1.5, but a tie changes
    // nothing.
    if (Distance(from, Position2D()) >= Distance(from, current->Position2D())) return;
    // The old prompt goes before the new one is shown; the other way round, this call would hide
    // the new one on the shared HUD panel.
    current->SetShowBubble(false, /*isTmp=*/false);
  }
  if (!isShowingBubble && bubbleEnable) SetShowBubble(true, /*isTmp=*/false);
  isPlayerCloseLastFrame = true;
  current = this;
  OnPlayerStay(*player);
}

void BubbleEntity::FrameUpdate() {
  if (!HaveShowInMiniMap && CheckVisibleInMiniMap()) {
    HaveShowInMiniMap = true;
    OnVisibleInMiniMap(/*isFirst=*/true);
  }
  if (current == this) {
    ShowOutline();
  } else if (current == nullptr && spriteOutline) {
    // Hidden only when nothing is current. If each object that is not current hid the outline,
    // they would undo what the current one has just drawn.
    spriteOutline->HideOutline();
  }
}

bool BubbleEntity::CheckVisibleInMiniMap() const {
  const MapData* map = LevelAccess::Map();
  const MapRenderController* renderer = MapRenderController::Current();
  // Without a map or a renderer the answer is false, and FrameUpdate asks again on the next frame.
  return map && renderer && renderer->IsPointValidAndVisited(map->PositionToPoint(Position2D()));
}

void BubbleEntity::ShowOutline() const {
  if (!spriteOutline) {
    SceneObject* outline =
        ResourceManager::CreateFromPrefab(PrefabInfo(ResType::PrefabOtherEffect, "SpriteOutline"), {});
    spriteOutline = Deref(outline).GetComponent<SpriteOutlineRenderer>();
  }
  SpriteRenderer* sprite = GetSpriteRendererForOutline();
  // An object without a suitable sprite hides the outline, which might otherwise stay around the
  // previous object.
  sprite ? spriteOutline->ShowOutline(sprite) : spriteOutline->HideOutline();
}

SpriteRenderer* BubbleEntity::GetSpriteRendererForOutline() const {
  const auto* sprite = GetSpriteController().As<StaticSprite>();
  return sprite ? sprite->spriteRenderer.Get() : nullptr;
}

void BubbleEntity::SetShowBubble(bool show, bool isTmp) {
  // Comes before the HUD checks, so an object's own button changes even when there is no prompt
  // panel.
  SetInteractButton(show);
  if (!isTmp) isShowingBubble = show;
  const UIIndex* hud = UIIndex::Instance();
  if (hud == nullptr || !hud->panelInteractBubble) return;
  PanelInteractBubble& prompt = *hud->panelInteractBubble;
  const BubbleObject* view = View();
  // The HUD has one prompt: the last word on it stands.
  if (!show || !CanInteract || view == nullptr) return prompt.Hide();

  Transform* anchor = view->bubbleAnchorPoint ? view->bubbleAnchorPoint.Get() : &view->GetTransform();
  // A fake interaction without its own text falls through to the normal prompt, shown as usable.
  if (IsFakeInteract() && !view->cantInteractDesc.IsEmpty()) {
    prompt.Init(anchor, true, view->cantInteractDesc.Value(), /*canInteract=*/false);
  } else {
    const MLString text = view->interectDesc.IsEmpty() ? MLKey::game_interact_default : view->interectDesc;
    prompt.Init(anchor, true, text.Value(), /*canInteract=*/true);
  }
}

BubbleEntity::InteractAction BubbleEntity::MakeInteractAction(
    PlayerEntity& player, bool isHold, std::function<void(BubbleEntity&, PlayerEntity&)> action) {
  return {.cmd = {InputCmdTarget::GameButton(InputCmd::Interact), isHold},
          .entity = this,
          .player = &player,
          .action = std::move(action)};
}

std::vector<BubbleEntity::InteractAction> BubbleEntity::GenerateInteractActions(PlayerEntity& player) {
  // TryInteract is virtual, so an override such as the exit's runs through this pointer. Its bool
  // result is dropped, because the action returns void.
  return {MakeInteractAction(player, /*isHold=*/false, &BubbleEntity::TryInteract)};
}

}  // namespace game
