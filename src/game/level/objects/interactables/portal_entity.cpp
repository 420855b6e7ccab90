/*
 * Lets a sleeping portal wake when a hero comes near and opens the portal map from a woken one.
 * CanInteract is the memory of being awake: FrameUpdate sets it through SetPortalActive, and
 * MountObj reads it to give a newly mounted view the right look.
 */
#include "game/level/objects/interactables/portal_entity.h"

#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/panel_host.h"
#include "game/foundation/run_context.h"
#include "game/foundation/run_control.h"
#include "game/player/player_entity.h"
#include "game/ui/run/panels/panel_portal_map.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/object_sprite.h"

namespace game {

ENGINE_DESCRIBE(Portal) {
  type.Base<BubbleObject>();
  ENGINE_FIELDS(distanceActive, activeVfx, useVfx, inactiveSprite, activeSprite);
}

ENGINE_DESCRIBE(PortalEntity) { type.Base<BubbleEntity>(); }

std::unique_ptr<RenderEntity> Portal::CreateEntity() { return std::make_unique<PortalEntity>(); }

void PortalEntity::Init(const RenderObjectStatus* loadingStatus) {
  // With the debug setting on, the first mount treats the portal as already awake.
  CanInteract = DebugSettings::Instance().showAllPortalAtStart;
  BubbleEntity::Init(loadingStatus);
}

void PortalEntity::MountObj(RenderObject& view, bool applyStatus) {
  BubbleEntity::MountObj(view, applyStatus);
  CanInteract ? SetPortalActive(/*isRecover=*/true) : SetInactive();
}

void PortalEntity::SetInactive() {
  CanInteract = false;
  SetEnable(false);
  GetSpriteController()->SetSprite(Settings().inactiveSprite);
}

// A real waking plays the effect and enables the portal. A recovery skips both, so a remount does
// not replay the effect, but it registers the portal again.
void PortalEntity::SetPortalActive(bool isRecover) {
  if (!isRecover) {
    ObjectsManager::Instance()->CreateObject(Settings().activeVfx, Position());
    SetEnable(true);
    CanInteract = true;
  }
  GetSpriteController()->SetSprite(Settings().activeSprite);
  if (RunControl* controller = RunControl::Current()) controller->AddActivePortal(this);
}

void PortalEntity::FrameUpdate() {
  const RunContext* run = RunContext::Current();
  if (!run || !run->InGamePhase()) return;
  BubbleEntity::FrameUpdate();
  // An awake portal stops here, so it wakes once.
  if (Enable() || CanInteract) return;
  const auto isNear = [&](const auto& hero) {
    // The limit itself counts: with a distanceActive of 8, a hero at exactly 8 wakes it. Empty
    // hero entries are passed over.
    return hero && Distance(hero->Position2D(), Position2D()) <= Settings().distanceActive;
  };
  if (std::ranges::any_of(run->Heroes(), isNear)) SetPortalActive(/*isRecover=*/false);
}

bool PortalEntity::TryInteract(PlayerEntity&) {
  auto& panel = Deref(PanelHost::Current()->GetPanel<PanelPortalMap>(PanelType::PortalMap));
  panel.SetAsPortalPanel(this);
  panel.PushAndPause(true, false);
  return true;
}

}  // namespace game
