/*
 * Runs the exit of a level, from its lock and seal stone to the moment the player leaves through
 * it. SetLock puts the lock on and supplies a stone, whose hits reach OnHitLock and, from there,
 * the registered callback. BreakLock opens the exit and destroys the stone, after which
 * TryInteract hands over to RunControl. IsLock and HasHit are saved, and MountObj turns them back
 * into a visible state.
 */
#include "game/level/objects/interactables/exit_point_entity.h"

#include "engine/animation/animator.h"
#include "engine/particles/particle_system.h"
#include "engine/reflect/type.h"
#include "engine/render/sprite_renderer.h"
#include "game/foundation/run_control.h"
#include "game/fx/audio/audio_manager.h"
#include "game/level/objects/level_access.h"
#include "game/level/objects/map/shadow_mesh_builder.h"
#include "game/world/battle/destroyable_entity.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/static_sprite.h"

namespace game {

ENGINE_DESCRIBE(ExitPointStatus) {
  type.Base<BubbleObjectStatus>().Tag("IRenderObjectStatus", 11);
  ENGINE_FIELD(isLock).Key(7);
  ENGINE_FIELD(hasHit).Key(8);
}

ENGINE_DESCRIBE(ExitPoint) {
  type.Base<BubbleObject>();
  ENGINE_FIELDS(breakStopParticles, animator, outlineSprite, sealStoneRoot, sealStoneHint, sealStoneAsset,
                sealStoneHintAnimator);
}

ENGINE_DESCRIBE(ExitPointEntity) { type.Base<BubbleEntity>(); }

std::unique_ptr<RenderEntity> ExitPoint::CreateEntity() { return std::make_unique<ExitPointEntity>(); }

void ExitPoint::OnStart() {
  if (const auto* sprite = spriteController.As<StaticSprite>()) {
    ShadowMeshBuilder::BuildForSprite(*sprite->spriteRenderer, "WallShadowRender2");
  }
}

void ExitPointEntity::Init(const RenderObjectStatus* loadingStatus) {
  BubbleEntity::Init(loadingStatus);
  if (const auto* status = dynamic_cast<const ExitPointStatus*>(loadingStatus)) {
    // Only the flags are restored here; the animation, the hint and the stone wait for SetLock in
    // MountObj, when there is a view.
    IsLock = status->isLock;
    HasHit = status->hasHit;
  }
}

std::shared_ptr<RenderObjectStatus> ExitPointEntity::GetSaveStatus(
    std::shared_ptr<RenderObjectStatus> saving) {
  const auto status = GivenOrNew<ExitPointStatus>(saving);
  status->isLock = IsLock;
  status->hasHit = HasHit;
  // Passes the same status down, so the base class adds its fields to this object and one record
  // holds both.
  return BubbleEntity::GetSaveStatus(status);
}

void ExitPointEntity::MountObj(RenderObject& view, bool applyStatus) {
  BubbleEntity::MountObj(view, applyStatus);
  // Goes on only before the entity has started, and only if it was created with status data, so a
  // later remount does not apply the lock again.
  if (IsStarted() || !createStatus || !createStatus->data) return;
  // IsProgressLock is not part of the status, so a restored lock is a plain one until SetLock is
  // called again.
  SetLock(IsLock, /*isProgressLock=*/false);
  if (RunControl* controller = RunControl::Current()) controller->AddExitInfo(nullptr, this, IsLock);
}

void ExitPointEntity::OnLoadedSubEntity(RenderEntity& sub) {
  BubbleEntity::OnLoadedSubEntity(sub);
  if (auto* stone = dynamic_cast<DestroyableEntity*>(&sub)) AdoptSealStone(*stone);
}

// Loaded and newly created stones both pass through here; without the subscription, hits on the
// stone would never reach OnHitLock.
void ExitPointEntity::AdoptSealStone(DestroyableEntity& stone) {
  sealStone = &stone;
  stone.OnHit.Subscribe(this, [this](DestroyableEntity&) { OnHitLock(); });
}

void ExitPointEntity::CreateSealStone() {
  Transform& root = *View().sealStoneRoot;
  RenderObject* stone = ObjectsManager::Instance()->CreateObject(
      View().sealStoneAsset, root.Position(), {.subOfObj = this, .setting = CreateObjectSetting::None});
  AdoptSealStone(Deref(GetEntity<DestroyableEntity>(stone)));
  stone->GetTransform().SetParent(&root);
  // Set after the parent, because a local pose is relative to it: the stone then sits exactly on
  // the root and takes on its rotation and scale.
  stone->GetTransform().SetLocalPose({}, RotationZ(0), Vec3(1));
}

void ExitPointEntity::SetLock(bool isLock, bool isProgressLock) {
  const ExitPoint& view = View();
  // A stone that is already adopted, for example a loaded one, is kept, so locking again does not
  // add a second.
  if (isLock && !sealStone) CreateSealStone();
  if (view.sealStoneHint) view.sealStoneHint->SetActive(isLock);
  if (view.animator) view.animator->Play(!isLock ? "ExitUnlock" : HasHit ? "ExitGenElite" : "ExitLock");
  // While this is false TriggerStay ignores the exit, so a locked one neither becomes current nor
  // shows a prompt.
  CanInteract = !isLock;
  IsLock = isLock;
  IsProgressLock = isProgressLock;
  if (isLock && view.sealStoneHintAnimator)
    view.sealStoneHintAnimator->Play(isProgressLock ? "Lock" : "Hint");
}

void ExitPointEntity::OnHitLock() {
  // A plain lock reports its first hit only. Under a progress lock HasHit stays false, so each hit
  // reaches the callback, and the first one after a change to a plain lock still counts.
  if (HasHit) return;
  if (!IsProgressLock) {
    HasHit = true;
    View().animator->SetTrigger("Hit");
    View().sealStoneHint->SetActive(false);
    LevelAccess::CreateEffect("ExitDoorHit", Position());
    AudioManager::PlayRandomSfx(AudioUseType::DungeonExitTrigger, Position2D());
  }
  if (onSealStoneHit) onSealStoneHit(*this);
}

void ExitPointEntity::BreakLock() {
  CanInteract = true;
  // Clears the flag and tests its old value in one step, so a second call plays no sound and
  // triggers no break.
  if (!std::exchange(IsLock, false)) return;
  AudioManager::PlayRandomSfx(AudioUseType::ExplosionM, Position2D());
  View().animator->SetTrigger("Break");
  for (const Ref<ParticleSystem>& particles : View().breakStopParticles) particles->StopEmitting();
  // The stone may already be dead or discarded by now, and is then left alone.
  if (sealStone && !sealStone->IsTrash() && !sealStone->IsDead()) sealStone->ForceDie();
}

// Needs a current RunControl, which is not checked here as it is in MountObj.
void ExitPointEntity::Enter() { RunControl::Current()->OnExitCurrentLevel(this); }

bool ExitPointEntity::TryInteract(PlayerEntity&) {
  Enter();
  return true;
}

SpriteRenderer* ExitPointEntity::GetSpriteRendererForOutline() const {
  return View().outlineSprite ? View().outlineSprite.Get() : BubbleEntity::GetSpriteRendererForOutline();
}

}  // namespace game
