// A bullet and its view: mounting, team colours, sounds, the hint animation and the range warning.

#include "engine/animation/frame_animator.h"
#include "engine/core/application.h"
#include "game/combat/bullets/bullet_support.h"
#include "game/foundation/events/fight_feedback.h"
#include "game/foundation/helpers/table_strings.h"
#include "game/fx/beams/laser_beam_2d.h"
#include "game/fx/skill_effect_entity.h"
#include "game/level/objects/hints/skill_hint_entity.h"
#include "game/level/objects/lights/unit_shadows.h"
#include "game/world/manager/objects_manager.h"

namespace game {

using namespace bullets;

namespace {

constexpr float kLoopFadeTime = 0.5f;

}  // namespace

// Fits the bullet to a view, which may have served another bullet before. The base class goes
// first because the steps below read the view.
void BulletEntity::MountObj(RenderObject& view, bool applyStatus) {
  BattleEntity::MountObj(view, applyStatus);
  // The same team again, so the target is kept. The call is there to put the new view's colliders
  // on the right side.
  SetTeam(team);
  // Neither handler is made anew for each bullet: they reach it through the view.
  if (AttackArea* area = GetAttackArea()) {
    area->OnHitCollider = View().areaHit;
    // Captures the view and asks it for its bullet at each check, so a view without a bullet
    // counts as not running.
    area->OnCheckIsRunning = [view = &View()] {
      const BulletEntity* bullet = view->Entity();
      return bullet && bullet->IsBattleActive();
    };
    area->Clear();
  }
  // These colliders belong to the last laser sweep. With the list empty, the next sweep treats
  // what it finds as newly touched.
  lastRayHits.clear();
  UpdateHearing();
  UpdateForce();
  ResetParts();
  ResetSprite();
  ResetMotion();
}

void BulletEntity::ResetParts() {
  Bullet& view = View();
  if (LineRenderer* line = view.line) {
    // Before the bullet has started, the line still has its authored look, which is saved here. On
    // a later mount the saved look is put back, since saving again could keep a faded one.
    if (hasStarted) {
      PutBackLine();
    } else {
      lineGradient = line->ColorGradient();
      lineWidthMult = line->widthMultiplier;
    }
  }
  if (view.laser) view.laser->Disable();
  SetPartsAlpha(1);

  IsInHintState = false;
  if (ObjectSprite* hint = view.hintSpriteController) {
    // Holds a Ref and tests it, so an animation that ends after the bullet is gone does nothing.
    hint->OnAnimationComplete = [self = Ref(this)](ObjectAnimation animation, std::string_view, int) {
      if (self) self->OnHintAnimationEnd(animation);
    };
    hint->Object().SetActive(true);
    // With HintAtInit the hint plays from the mount on. Otherwise it idles until
    // StartAttackAnimation.
    IsInHintState = HaveStaticFlag(Flag::HintAtInit);
    hint->PlayAnimation(IsInHintState ? ObjectAnimation::Attack : ObjectAnimation::Idle);
  }
  if (FrameAnimator* animator = view.animator) {
    // Subscribed under this bullet as the key, which ReleaseView uses to take it off again.
    animator->onCompleted.Subscribe(this,
                                    [this](FrameAnimator&, const FrameClip&) { OnAnimationCompleted(); });
    if (animator->playAutomatically) animator->Restart();
  }
  const std::vector<int> spriteIds = CommonFunctions::StringToArray1(view.randomSprites);
  // Chosen before the start only, so a bullet that is mounted again later does not draw another
  // sprite.
  if (!IsStarted() && view.sprite && !spriteIds.empty()) {
    view.sprite->SetSpriteId(spriteIds[Random::Looks().Range(0, static_cast<int>(spriteIds.size()))]);
  }
}

void BulletEntity::ResetSprite() {
  ObjectSprite* sprite = GetSpriteController();
  if (!sprite) return;
  sprite->PlayAnimation(ObjectAnimation::Idle);
  // Hiding wins over the fade-in: a sprite hidden at first does not begin one here.
  if (HaveStaticFlag(Flag::HideAtFirst)) {
    sprite->Object().SetActive(false);
  } else if (const auto seconds = TryGetPropertyFloat(Key::StrongFadeInTime)) {
    sprite->FadeIn(*seconds, /*isStrong=*/true, HaveStaticFlag(Flag::RealTime));
  }
  sprite->CheckFade();
}

// A loaded bullet is mounted in mid-flight, and flies on.
void BulletEntity::ResetMotion() {
  RigidBody* body = PhysicsBody();
  // The body comes with the view, so the controller and the walk hints must be pointed at the new
  // one at each mount. Without a body the hint is null.
  speedController->SetPhysicsBody(body);
  walkHints[1] = speedController.get();
  walkHints[2] = body ? body->MotionFields() : nullptr;
  const bool isUnderWay = State != BulletState::None && State != BulletState::Ready;
  speedController->Active = isUnderWay;
  if (isUnderWay) {
    // A bullet that is fading is left out, since its flight speed would replace the glance that
    // DestroyBulletBy may have given it.
    if (body && State != BulletState::Destroying) SetSpeed();
    return;
  }
  if (body) body->SetVelocity(Vec2(0));
  speedController->StopMove(/*isSelfOnly=*/false, /*force=*/true);
}

void BulletEntity::UnMountObj(bool saveData) {
  // Has to precede the base call, because ReleaseView does nothing once the view is gone.
  ReleaseView();
  BattleEntity::UnMountObj(saveData);
}

void BulletEntity::OnBeforeDestroyed() {
  StopLoopAudio();
  // The scale is put back while the view is still there, as StretchLink may have stretched it for
  // a link.
  if (IsMounted()) SetLocalScale(View().initialScale);
  ReleaseView();
  BattleEntity::OnBeforeDestroyed();
  // The controller's Ref back to the bullet is a cycle, which would keep every ended bullet until the level
  // unloads, walked over at each frame's end to see whether it may go. Nothing steers it from now on.
  if (speedController) speedController->SetBullet(nullptr);
}

// Leaves the view fit for the next bullet.
void BulletEntity::ReleaseView() {
  if (!IsMounted()) return;
  Bullet& view = View();
  if (view.attackArea) {
    // The area stays with the view, so both callbacks are removed lest it call them with no bullet
    // on it.
    view.attackArea->OnHitCollider = nullptr;
    view.attackArea->OnCheckIsRunning = nullptr;
  }
  if (view.hintSpriteController) view.hintSpriteController->OnAnimationComplete = nullptr;
  UpdateHearing(/*released=*/true);
  if (view.animator) view.animator->onCompleted.Unsubscribe(this);
  // Only a ray's points are cleared. The gradient and width are restored below for any line.
  if (view.line && Type() == BulletType::Ray) view.line->positions.clear();
  PutBackLine();
}

void BulletEntity::OnStart() {
  BattleEntity::OnStart();
  // From here on ResetParts restores the line's look instead of saving it.
  hasStarted = true;
  const auto* animator = GetViewComponentInChildren<FrameAnimator>();
  if (animator && animator->DefaultClip()) initFps = animator->DefaultClip()->fps;
  MeasureExtent();
  CreatePartEffect();
}

void BulletEntity::MeasureExtent() {
  // The line's end point has precedence over the real centre. If the view has neither, the range
  // stays as it was.
  const SceneObject* far = GetPropertyGameObject(Key::GameObjectLineEndPoint);
  if (!far) far = GetPropertyGameObject(Key::GameObjectRealCenter);
  if (!far) return;
  // An end point 6 away gives a half of 3, and so a range from -3 to 3 on both axes.
  const float half = Distance(Position2D(), far->GetTransform().Position2D()) / 2;
  localRange = {-half, -half, half, half};
  IsLargeObject = true;
}

void BulletEntity::CreatePartEffect() {
  const AssetRef<Template> prefab = GetPropertyAssetReference(Key::GameObjectPartEffectPrefab);
  if (!prefab) return;
  const SceneObject* root = GetPropertyGameObject(Key::GameObjectPartEffectRoot);
  // Without a root of its own the effect hangs on the bullet itself.
  Transform& anchor = root ? root->GetTransform() : *mountedTransform;
  effectPart =
      GetEntity(ObjectsManager::Instance()->CreateObject(prefab, anchor.Position(), {.subOfObj = this}));
  if (!effectPart || !effectPart->IsMounted()) return;
  effectPart->DontSaveSelf = true;
  effectPart->SetParent(&anchor);
  // Cleared after the parent is set, so the effect takes over the anchor's rotation.
  effectPart->mountedTransform->SetLocalRotation(Quat());
}

void BulletEntity::SetTeam(Team newTeam) {
  // The target belonged to the old side's fight. Setting the same team again, as MountObj does, or
  // Undefined keeps it.
  if (newTeam != Team::Undefined && newTeam != team) Target = nullptr;
  team = newTeam;
  // Without a view the team is just remembered, and MountObj applies it later.
  if (!IsMounted()) return;
  JoinSide(*mountedSceneObject, team);
  // The sub colliders are separate objects and would otherwise stay on the old side.
  for (SceneObject* part : GetPropertyGameObjects(Key::GameObjectSubColliders)) {
    if (part) JoinSide(*part, team);
  }
}

// The first half of the team parts shows for the heroes, and the second for the monsters.
void BulletEntity::UpdateForce() {
  const auto parts = GetPropertyGameObjects(Key::GameObjectTeam);
  // At least 1, so a single part does not lead to a division by zero. With 4 parts it is 2: parts
  // 0 and 1 ask for team value 1, parts 2 and 3 for value 2.
  const size_t perTeam = std::max<size_t>(parts.size() / 2, 1);
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i]) parts[i]->SetActive(static_cast<size_t>(team) == i / perTeam + 1);
  }
}

// Only drawing reads the parts' tint, so a headless game leaves it as authored, and a fade spares the walk
// over its sprites in every frame.
void BulletEntity::SetPartsAlpha(float alpha) {
  if (Application::IsHeadless()) return;
  for (const Bullet::SpritePart& part : View().subSprites) {
    // Worked out from the part's stored alpha and not from its present one, so a fade called in
    // every frame does not multiply up. A part stored at 0.5 shows 0.25 at half fade.
    if (part.sprite) part.sprite->color.a = part.alpha * alpha;
  }
  if (View().shadow) View().shadow->SetAlpha(alpha);
}

// A fade may have changed the line.
void BulletEntity::PutBackLine() {
  LineRenderer* line = View().line;
  if (!line) return;
  line->SetColorGradient(lineGradient);
  line->widthMultiplier = lineWidthMult;
}

// A bullet with a hint that has not played yet shows the hint first, and OnHintAnimationEnd starts
// the real attack. If the hint ran from the mount on, it is hidden now and the attack starts at
// once.
void BulletEntity::StartAttackAnimation() {
  if (ObjectSprite* hint = View().hintSpriteController) {
    IsInHintState = !HaveStaticFlag(Flag::HintAtInit);
    if (IsInHintState) {
      hint->PlayAnimation(ObjectAnimation::Attack);
      return;
    }
    hint->Object().SetActive(false);
  }
  if (ObjectSprite* sprite = GetSpriteController()) sprite->PlayAnimation(ObjectAnimation::Attack);
}

void BulletEntity::OnHintAnimationEnd(ObjectAnimation animation) {
  // An ended idle means nothing here, and a hint that plays from the mount on is ended by
  // StartAttackAnimation instead.
  if (animation != ObjectAnimation::Attack || HaveStaticFlag(Flag::HintAtInit)) return;
  IsInHintState = false;
  if (ObjectSprite* sprite = GetSpriteController()) sprite->PlayAnimation(ObjectAnimation::Attack);
  TryPlayAudioAtStart();
}

void BulletEntity::OnAnimationComplete(ObjectAnimation animation, std::string_view /*name*/, int /*track*/) {
  // None stands for no shake, so it must not match a view that is also set to None.
  if (animation != ObjectAnimation::None && animation == View().shakeOnAnimationEnd)
    OnFightFeedback(ShakeNotice{ShakeNotice::Kind::L});
}

void BulletEntity::OnAnimationCompleted() {
  if (HaveStaticFlag(Flag::DestroyOnAnimationEnd)) DestroyBullet();
}

void BulletEntity::TryPlayAudioAtStart() {
  if (!IsMounted()) return;
  if (const SceneObject* end = GetPropertyGameObject(Key::GameObjectLineEndPoint)) {
    // A long bullet sounds from its middle, not from the end where it begins.
    AudioManager::PlayRandomSfx(View().audioStart, (Position2D() + end->GetTransform().Position2D()) / 2.0f);
  } else {
    AudioManager::PlayRandomSfx(View().audioStart, *mountedTransform);
  }
  // This can be called more than once in a bullet's life, so a running loop is not doubled. A
  // bullet that is ending starts none.
  if (loopPlayingAudio || State == BulletState::Destroying) return;
  loopPlayingAudio = AudioManager::PlayRandomSfx(View().audioLoop, *mountedTransform, 0, 0, /*loop=*/true);
}

void BulletEntity::StopLoopAudio() {
  // Emptying the handle lets TryPlayAudioAtStart begin a new loop later.
  AudioManager::StopSfx(std::exchange(loopPlayingAudio, {}), kLoopFadeTime);
}

bool BulletEntity::ShouldWarn() const {
  // The optional below is read without a test, so mayWarn may hold only where the view has a
  // warning.
  if (!Settle().mayWarn || team == Team::Player || !IsMounted()) return false;
  const std::optional<game::AttackRangeWarning>& warning = View().attackRangeWarning;
  if (warning->warningOnReady) return State == BulletState::Ready;
  if (State != BulletState::Fly) return false;
  // The three conditions exclude each other in this order: once a speed limit is set,
  // warningAfterTime is not looked at. With a limit of 2, the warning shows while the bullet flies
  // slower than 2.
  if (warning->warningLessSpeed > 0) return Length(GetVelocity()) < warning->warningLessSpeed;
  return StatusData().flyTime >= warning->warningAfterTime;
}

void BulletEntity::CheckCreateOrDestroyWarning() {
  // Can be called again at any change of team, state or speed: it creates the hint when it is
  // first due, refreshes it while it is due, and removes it afterwards.
  if (!ShouldWarn()) return CheckDestroyWarning();
  if (!skillHint) {
    skillHint = GetEntity<SkillHintEntity>(
        ObjectsManager::Instance()->CreateObject(ResDefine::EnemySkillHint, Position()));
    // If the hint could not be created, the member stays null and the next call tries again.
    if (!skillHint) return;
    skillHint->DontSaveSelf = true;
    skillHint->SetParent(mountedTransform);
  }
  UpdateWarning();
}

void BulletEntity::UpdateWarning() {
  const game::AttackRangeWarning& warning = *View().attackRangeWarning;
  // Without a caster the warning falls back to the bullet's own position.
  const Vec3 center = warning.pivotType == SkillPivotType::Caster && Caster ? Caster->Position() : Position();
  skillHint->IsReverseColor = team == Team::Player;
  skillHint->InitShape(warning.shapeType, warning.pivotType, warning.range1, warning.range2, warning.offset,
                       center);
  skillHint->SetTarget(StatusData().targetPos, this);
}

void BulletEntity::CheckDestroyWarning() {
  // The member is emptied before the hint is destroyed, so nothing that runs meanwhile finds it
  // still set.
  if (const Ref<SkillHintEntity> hint = std::exchange(skillHint, nullptr)) hint->DestroyThis();
}

}  // namespace game
