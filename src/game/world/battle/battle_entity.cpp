/*
 * Keeps the health, flags, motion and effects of a combat entity in one status record, and keeps
 * that record in step with a view that can come and go. Init adopts a loaded record or makes a
 * fresh one, mounting hands its motion to the body and connects the sprite, and unmounting reads
 * the motion back. A hit goes from TakeDamage through the health and the last-chance effects to
 * Die, which sets the flag, runs the death effects and changes the sprite. Effect calls are passed
 * on to an engine that is made when first needed. A pause is held partly in the record and partly
 * in frozenBodyType, so the body must be released before its view is let go.
 */
#include "game/world/battle/battle_entity.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/reflect/type.h"
#include "engine/scene/layers.h"
#include "engine/tween/tween.h"
#include "game/combat/attack_area.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/data/data_manager.h"
#include "game/data/settings/game_setting.h"
#include "game/effects/obj_passive_controller.h"
#include "game/foundation/run_context.h"
#include "game/fx/skill_effect.h"
#include "game/fx/skill_effect_entity.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

constexpr float kHurtBlendOnDeath = 0.1f;
constexpr float kSinkTime = 0.5f;
// An entity of size 0.5 gets its effects at scale 1.5, one of size 1 at scale 3.
constexpr float kEffectScalePerSize = 3;

}  // namespace

ENGINE_DESCRIBE(BattleObject) {
  type.Base<RenderObject>();
  ENGINE_FIELDS(staticFlags, weight, team);
}

ENGINE_DESCRIBE(BattleObjectStatusData) {
  type.Union("IBattleObjectStatusData").Tag("IBattleObjectStatusData", 0);
  ENGINE_FIELD(velocity).Key(0);
  ENGINE_FIELD(drag).Key(1);
  ENGINE_FIELD(team).Key(2);
  ENGINE_FIELD(statusInt).Key(3);
  ENGINE_FIELD(statusFloat).Key(4);
  ENGINE_FIELD(dynamicFlags).Key(5);
  // The numbering goes from 5 to 7, so a field's number can't be worked out from its place in this
  // list.
  ENGINE_FIELD(passiveControllerData).Key(7);
}

ENGINE_DESCRIBE(BattleObjectStatus) {
  type.Base<RenderObjectStatus>().Tag("IRenderObjectStatus", 1);
  ENGINE_FIELD(statusData).Key(4);
}

ENGINE_DESCRIBE(BattleEntity) { type.Base<RenderEntity>(); }

std::unique_ptr<RenderEntity> BattleObject::CreateEntity() { return std::make_unique<BattleEntity>(); }

void BattleObject::OnCreate() {
  RenderObject::OnCreate();
  physicsBody = GetComponent<RigidBody>();
  // Without a sprite the backup offset stays 0.
  if (!spriteController) return;
  backupShadowOffset = spriteController->ShadowOffset();
}

BattleEntity::BattleEntity() : BattleEntity(std::make_shared<BattleObjectStatusData>()) {}
BattleEntity::BattleEntity(std::shared_ptr<BattleObjectStatusData> status) : statusData(std::move(status)) {}
BattleEntity::~BattleEntity() = default;

// Null without a view of its own or when that view has no body, so callers test the result. The
// cast is unchecked and relies on the view being a BattleObject.
Ref<RigidBody> BattleEntity::PhysicsBody() const {
  const auto* view = static_cast<const BattleObject*>(OwnView());
  return view ? view->physicsBody : nullptr;
}

void BattleEntity::SetIsDead(bool dead) {
  dead ? AddDynamicFlag(ObjectDynamicFlag::Dead) : RemoveDynamicFlag(ObjectDynamicFlag::Dead);
}

// Tests presence, not value: a status stored as 0 counts here, though GetStatusInt reads 0 for it
// just as for an absent one.
bool BattleEntity::HaveStatus(ObjectStatusKey key) const {
  return statusData->statusInt.contains(key) || statusData->statusFloat.contains(key);
}

// The record is chosen before the base Init runs, so statusData already holds the right one during
// that call. Throws when there is neither a view nor a prefab to take settings from.
void BattleEntity::Init(const RenderObjectStatus* loadingStatus) {
  const BattleObject* view = GetObjOrPrefabInstance<BattleObject>();
  if (!view) throw std::logic_error(ToString() + " has no battle view");
  if (view->spriteController) startZ = view->spriteController->GetTransform().LocalPosition().z;
  const auto* saved = dynamic_cast<const BattleObjectStatus*>(loadingStatus);
  // A record of another class, from an old or damaged save, is of no use.
  if (saved && saved->statusData && &saved->statusData->GetType() == &CreateStatusData()->GetType()) {
    // The loaded record is shared, not copied. IsRestoredFrom depends on this, since it compares
    // the pointers.
    LoadStatusData(saved->statusData);
  } else {
    InitStatusData();
  }
  RenderEntity::Init(loadingStatus);
  timeScale = relativeTimeScale = 1;
  SetInGameTimeScale(1);
}

void BattleEntity::LateInit(const RenderObjectStatus* loadingStatus) {
  if (IsRestoredFrom(loadingStatus)) LateLoadStatusData(*statusData);
}

// True only when Init took over this very record. If Init turned it down, statusData is a new
// object, the pointers differ, and LateInit skips the late load.
bool BattleEntity::IsRestoredFrom(const RenderObjectStatus* loadingStatus) const {
  const auto* saved = dynamic_cast<const BattleObjectStatus*>(loadingStatus);
  return saved && saved->statusData == statusData;
}

std::shared_ptr<BattleObjectStatusData> BattleEntity::CreateStatusData() const {
  return std::make_shared<BattleObjectStatusData>();
}

void BattleEntity::InitStatusData() { statusData = CreateStatusData(); }

// The team lives in the entity while it is in play. It is copied out of the record here and
// written back by GetStatusData, so a change to the record's team in between is overwritten.
void BattleEntity::LoadStatusData(std::shared_ptr<BattleObjectStatusData> record) {
  statusData = std::move(record);
  team = statusData->team;
}

// Returns the live record itself, so later changes show through the pointer. Motion is read only
// while mounted; otherwise the record already holds what UnMountObj stored.
std::shared_ptr<BattleObjectStatusData> BattleEntity::GetStatusData() {
  if (IsMounted()) RememberMotion();
  statusData->team = team;
  statusData->passiveControllerData = _objPassiveController ? _objPassiveController->ExportData() : nullptr;
  return statusData;
}

std::shared_ptr<RenderObjectStatus> BattleEntity::GetSaveStatus(std::shared_ptr<RenderObjectStatus> saving) {
  const auto status = GivenOrNew<BattleObjectStatus>(saving);
  // The base goes first, and when it yields null nothing is saved and the record is not refreshed.
  if (!RenderEntity::GetSaveStatus(status)) return nullptr;
  status->statusData = GetStatusData();
  return status;
}

void BattleEntity::RememberMotion() {
  const RigidBody* body = PhysicsBody();
  if (!body) return;
  statusData->velocity = body->Velocity();
  statusData->drag = body->drag;
}

// The depth is read again because Init may have had only the prefab's sprite to read it from.
void BattleEntity::OnStart() {
  if (const Ref<ObjectSprite> sprite = GetSpriteController())
    startZ = sprite->GetTransform().LocalPosition().z;
  timeScale = relativeTimeScale = 1;
}

void BattleEntity::MountObj(RenderObject& view, bool applyStatus) {
  // Asked before the base call, since mounting may itself start the entity.
  const bool firstMount = !IsStarted();
  RenderEntity::MountObj(view, applyStatus);
  BindSprite();

  RigidBody* body = PhysicsBody();
  if (firstMount) {
    // Whatever the view's last entity was doing is no concern of this one.
    if (body) body->SetVelocity(statusData->velocity);
    // Takes the body's drag into the record, for a later remount to give back.
    RememberMotion();
    InitPassiveController(statusData->passiveControllerData.get());
    return;
  }
  // From here on the view is a replacement for an earlier one: the engine kept its effects while
  // unmounted and only needs the new sprite.
  if (_objPassiveController) {
    _objPassiveController->RebindSprite();
    _objPassiveController->PopingFromPool();
  }
  if (body && body->GetBodyType() == BodyType::Dynamic) {
    body->SetVelocity(statusData->velocity);
    body->drag = statusData->drag;
  }
}

void BattleEntity::BindSprite() {
  ObjectSprite* sprite = GetSpriteController();
  if (!sprite) return;
  sprite->Init();
  sprite->SetTimeScale(relativeTimeScale);
  // The callbacks are kept by the sprite, so each call tests that the entity still exists and is
  // still mounted before reporting to it.
  sprite->OnAnimationEvent = [self = Ref(this)](const AnimationEventInfo& event) {
    if (self && self->IsMounted()) self->OnAnimationEvent(event);
  };
  sprite->OnAnimationComplete = [self = Ref(this)](ObjectAnimation animation, std::string_view name,
                                                   int track) {
    if (self && self->IsMounted()) self->OnAnimationComplete(animation, name, track);
  };
}

// The base call comes last because everything before it needs the view. The body type is given
// back and the callbacks are cleared so that the view carries nothing of this entity to its next
// user.
void BattleEntity::UnMountObj(bool saveData) {
  RememberMotion();
  ReleaseFrozenBody();
  if (_objPassiveController) {
    _objPassiveController->UnbindSprite();
    _objPassiveController->PushingToPool();
  }
  if (ObjectSprite* sprite = GetSpriteController()) {
    sprite->OnAnimationEvent = nullptr;
    sprite->OnAnimationComplete = nullptr;
  }
  RenderEntity::UnMountObj(saveData);
}

void BattleEntity::DestroyThis(bool immediately) {
  // Gives the view back its body type, animation and tweens before it goes.
  if (IsPause()) ResumeObject();
  RenderEntity::DestroyThis(immediately);
}

void BattleEntity::OnBeforeDestroyed() {
  if (_objPassiveController && IsMounted()) _objPassiveController->UnbindSprite();
}

void BattleEntity::FrameUpdate() {
  // Comes first so that the effects run on this frame's DeltaTime.
  CheckTimeScale();
  if (_objPassiveController) _objPassiveController->FrameUpdate();
}

void BattleEntity::LateFrameUpdate() {
  if (_objPassiveController) _objPassiveController->LateFrameUpdate();
}

void BattleEntity::OnAfterAcrossLevel() { CheckPassiveController().OnAfterAcrossScene(); }

ObjPassiveController& BattleEntity::CheckPassiveController() {
  if (!_objPassiveController) InitPassiveController(nullptr);
  return *_objPassiveController;
}

// Uses up the spare engine if there is one. Null data, or data of another class, fails the cast
// and leaves the engine without imported effects.
void BattleEntity::InitPassiveController(const IPassiveControllerData* savedData) {
  SetPassiveController(sparePassiveController ? std::move(sparePassiveController)
                                              : std::make_unique<ObjPassiveController>());
  _objPassiveController->Init(*this);
  if (const auto* saved = dynamic_cast<const ObjPassiveControllerData*>(savedData))
    _objPassiveController->ImportData(*saved);
}

// Prefers a spare that was never used. Otherwise it gives up its own engine, but only if that is
// exactly an ObjPassiveController, not a subclass, and nothing refers to it.
std::unique_ptr<ObjPassiveController> BattleEntity::TakeEndedPassiveController() {
  std::unique_ptr<ObjPassiveController> ended = std::move(sparePassiveController);
  const ObjPassiveController* own = _objPassiveController.get();
  if (!ended && own && typeid(*own) == typeid(ObjPassiveController) && !own->HasRefs()) {
    ended = std::move(_objPassiveController);
    // The engine is leaving this entity, so the hint must not go on pointing to it.
    walkHints[0] = nullptr;
  }
  if (ended) MakeAgainInPlace(*ended);
  return ended;
}

void BattleEntity::SetPassiveController(std::unique_ptr<ObjPassiveController> engine) {
  // After the swap the parameter holds the old engine, which is null the first time. The hint is
  // set before RejoinWalks so that it already names the new one.
  std::swap(_objPassiveController, engine);
  walkHints[0] = _objPassiveController.get();
  RejoinWalks();
  if (!engine) return;
  engine->UnbindSprite();
  FreeBetweenFrames(std::move(engine));
}

// Only this overload changes the sorting layer; the same effect added by its number or data leaves
// it alone. All overloads end in the one that takes EffectDataNew, so an override there sees each
// effect added through them.
EffectStatus* BattleEntity::AddEffect(EffectId effect, const EffectAdding& adding) {
  if (ObjectSprite* sprite = GetSpriteController()) {
    if (effect == EffectId::ShiftFadeOut) sprite->SetSortingLayer("Effect");
    if (effect == EffectId::ShiftFadeIn) sprite->SetSortingLayer("Alive");
  }
  return AddEffect(static_cast<int>(effect), adding);
}

EffectStatus* BattleEntity::AddEffect(int effect, const EffectAdding& adding) {
  return AddEffect(DataManager::Instance().GetEffectNew(effect), adding);
}

EffectStatus* BattleEntity::AddEffect(const EffectDataNew* effect, const EffectAdding& adding) {
  return CheckPassiveController().AddEffect(effect, adding);
}

void BattleEntity::RemoveEffect(int effect) { CheckPassiveController().RemoveEffect(effect); }

// The queries never make an engine: without one, the entity simply has no effects.
bool BattleEntity::HaveEffect(EffectTypeNew type) const {
  return _objPassiveController && _objPassiveController->HaveEffect(type);
}
bool BattleEntity::HaveEffectId(int effect) const {
  return _objPassiveController && _objPassiveController->HaveEffectId(effect);
}
bool BattleEntity::HaveEffectTag(EffectTag tag) const {
  return _objPassiveController && _objPassiveController->HaveEffectTag(tag);
}

EffectList BattleEntity::FindEffectsByTag(EffectTag tag) const {
  return _objPassiveController ? _objPassiveController->FindEffectsByTag(tag) : EffectList();
}

const EffectList* BattleEntity::FindEffectsByType(EffectTypeNew type) const {
  return _objPassiveController ? _objPassiveController->FindEffectsByType(type) : nullptr;
}

EffectList BattleEntity::CopyEffectsByType(EffectTypeNew type) const {
  EffectList copy;
  if (_objPassiveController) _objPassiveController->FindEffectsByType(type, copy);
  return copy;
}

// The clock's step is multiplied by the side's pace over the world's. With the world at 0.5 and
// the player team at 1, relative is 2, and a step of 0.01 becomes 0.02. Other teams get 1, as does
// everyone when the world stands at 0, which avoids a division by zero.
void BattleEntity::CheckTimeScale() {
  const RunContext* run = RunContext::Current();
  const float world = run ? run->GlobalTimeScale() : 1;
  const float side = run && team == Team::Player ? run->PlayerTeamTimeScale() : world;
  const float relative = world > 0 ? side / world : 1;
  if (relative != relativeTimeScale) {
    timeScale = side;
    relativeTimeScale = relative;
    SetInGameTimeScale(relative);
  }
  WorldDeltaTime = Clock::DeltaTime();
  WorldFixedDeltaTime = Clock::FixedStep();
  DeltaTime = relative * WorldDeltaTime;
  FixedDeltaTime = relative * WorldFixedDeltaTime;
}

void BattleEntity::SetInGameTimeScale(float scale) {
  if (ObjectSprite* sprite = GetSpriteController()) sprite->SetTimeScale(scale);
}

// An unmounted entity only gets the flag. The flag is set last because the test above relies on
// its old value.
void BattleEntity::PauseObject() {
  // A second pause would hold the sprite twice, and remember a body at rest.
  if (IsMounted() && !IsPause()) {
    Tweens::Pause(*mountedTransform);
    if (ObjectSprite* sprite = GetSpriteController()) sprite->PauseAnimation();
    if (RigidBody* body = PhysicsBody()) {
      // The velocity has to be stored before the body turns static, since a static body doesn't
      // keep moving.
      SetStatusFloat(ObjectStatusKey::PauseVelocityX, body->Velocity().x);
      SetStatusFloat(ObjectStatusKey::PauseVelocityY, body->Velocity().y);
      frozenBodyType = body->GetBodyType();
      body->SetBodyType(BodyType::Static);
    }
  }
  AddDynamicFlag(ObjectDynamicFlag::Pause);
}

// Undoes PauseObject. The body gets its old type back before its velocity, because a static body
// would not move with it.
void BattleEntity::ResumeObject() {
  RemoveStatusFloat(ObjectStatusKey::PauseDuration);
  if (IsMounted() && IsPause()) {
    if (ObjectSprite* sprite = GetSpriteController()) sprite->ResumeAnimation();
    ReleaseFrozenBody();
    if (RigidBody* body = PhysicsBody()) {
      body->SetVelocity(
          {GetStatusFloat(ObjectStatusKey::PauseVelocityX), GetStatusFloat(ObjectStatusKey::PauseVelocityY)});
    }
    Tweens::Resume(*mountedTransform);
  }
  RemoveDynamicFlag(ObjectDynamicFlag::Pause);
}

void BattleEntity::ReleaseFrozenBody() {
  // The stored type is emptied as it is read, so a second call does nothing.
  const std::optional<BodyType> type = std::exchange(frozenBodyType, std::nullopt);
  if (RigidBody* body = PhysicsBody(); body && type) body->SetBodyType(*type);
}

// A new call during a pause replaces the time and doesn't add to it: 2 and then 0.5 leaves 0.5.
// Zero or less is ignored and does not end a pause.
void BattleEntity::PauseForSeconds(float seconds) {
  if (seconds <= 0) return;
  SetStatusFloat(ObjectStatusKey::PauseDuration, seconds);
  PauseObject();
}

// A flying bullet pushes along its course, whatever its position. One without speed or direction
// pushes away from itself: from (0, 0) to a victim at (3, 4) that is (0.6, 0.8). Without a bullet
// the attacker's position is used.
void BattleEntity::RecordWhereAndWhoAttacking(SceneObject* attacker, AttackArea* attackArea) {
  tmpCurrentAttacker = attacker;
  Vec2 direction{0};
  if (const auto* bullet = FindEntityInParent<BulletEntity>(attackArea)) {
    const bool flies =
        bullet->GetPropertyFloat(BulletPropertyKey::Speed) > 0 && bullet->GetDirection() != Vec2(0);
    direction = flies ? bullet->GetDirection() : Vec2(Normalized(Position() - bullet->Position()));
  } else if (attacker) {
    direction = Normalized(Position() - attacker->GetTransform().Position());
  }
  // With no source, or one on the same spot, the direction would be zero, so the opposite of Up()
  // stands in.
  tmpBeenHitDirection = Approximately(direction, Vec2(0)) ? -Up() : direction;
}

DamageResult BattleEntity::TakeDamage(int& damage, const DamageInfo& hit) {
  // Nothing is recorded for such a hit, not even the attacker.
  if (HaveDynamicFlag(ObjectDynamicFlag::InvinciblePass)) return DamageResult::Pass;
  RecordWhereAndWhoAttacking(hit.attacker, hit.attackArea);
  SetHp(Hp() - damage);
  if (hit.showHurt) ShowHurtFlash(damage, hit);
  // Health is tested twice because these effects may restore it. With 5 health and 8 damage it
  // stands at -3; an effect that sets it to 1 here prevents the death.
  if (Hp() < 1) CheckPassiveController().ProcessEffects(EffectTiming::AboutToDie, {.attacker = hit.attacker});
  if (Hp() < 1) Die(hit.attacker);
  return DamageResult::Receive;
}

// Goes straight to Die, so the AboutToDie effects get no chance to save it. If it is already dead,
// `damage` is left untouched.
DamageResult BattleEntity::Kill(int& damage, SceneObject* attacker) {
  if (IsDead()) return DamageResult::Pass;
  damage = Hp();
  SetHp(0);
  Die(attacker);
  return DamageResult::Receive;
}

void BattleEntity::Die(SceneObject*, DeadEffectType) {
  // Set before the effects run, so that they find the entity already dead.
  SetIsDead(true);
  if (_objPassiveController) _objPassiveController->ProcessEffects(EffectTiming::Die);
  SpriteDie(/*immediately=*/false);
}

void BattleEntity::SpriteDie(bool immediately) {
  ObjectSprite* sprite = GetSpriteController();
  if (!sprite) return;
  sprite->ClearAnimation(ObjectAnimation::Hurt, kHurtBlendOnDeath);
  sprite->PlayAnimation(ObjectAnimation::Die, {.noMix = immediately});
  // Skips to the final pose, so the death is not seen to play.
  if (immediately) sprite->AnimationGotoEnd();
  SpriteRenderDie(immediately);
}

void BattleEntity::SpriteRenderDie(bool immediately) {
  ObjectSprite* sprite = GetSpriteController();
  if (!sprite) return;
  sprite->SetSortingLayer("Dead");
  sprite->SetShadowSortingLayer("DeadShadow");
  Transform& transform = sprite->GetTransform();
  if (immediately) {
    transform.SetLocalPosition(ToVec3(transform.LocalPosition2D()));
  } else {
    Tweens::LocalMoveZ(transform, 0, kSinkTime);
  }
  SpriteShadowDie(1);
}

// Restores only the looks; the Dead flag and the health are left to the caller.
void BattleEntity::SpriteLive() {
  ObjectSprite* sprite = GetSpriteController();
  if (!sprite) return;
  const bool onWall = HaveStaticFlag(ObjectStaticFlag::OnWall);
  sprite->SetSortingLayer(onWall ? "Wall" : "Alive");
  sprite->SetShadowSortingLayer(onWall ? "Wall" : "RoleShadow");
  Transform& transform = sprite->GetTransform();
  // The sinking tween may still be running and would go on pulling the depth to 0 after startZ is
  // restored.
  Tweens::Complete(transform);
  transform.SetLocalPosition(ToVec3(transform.LocalPosition2D(), startZ));
  SpriteShadowLive();
}

void BattleEntity::SpriteShadowDie(float /*offsetScale*/) {
  // The offset is set, not added, so a repeated call changes nothing.
  MoveShadow(DataManager::Instance().gameSetting->roleDeadShadowOffset);
}

void BattleEntity::SpriteShadowLive() { MoveShadow(ObjOrPrefabInstance().backupShadowOffset); }

void BattleEntity::MoveShadow(float offset) {
  ObjectSprite* sprite = GetSpriteController();
  if (!sprite) return;
  sprite->SetShadowOffset(offset);
  sprite->UpdateShadow(/*force=*/true);
}

void BattleEntity::SetAlpha(float alpha) {
  if (ObjectSprite* sprite = GetSpriteController()) sprite->SetColor(sprite->GetColor().WithAlpha(alpha));
}

// An object becomes a child only if asked for and this entity is not trash. With dontScale it is
// returned as created, and an effect's time limit is left as it was.
SceneObject* BattleEntity::CreateSceneObjectAtCurrentPosition(const AssetRef<Template>& asset, bool dontScale,
                                                              bool asChild) {
  const Transform* target = IsMounted() ? GetSelfTargetTrans() : nullptr;
  RenderObject* view = Deref(ObjectsManager::Instance())
                           .CreateObject(asset, target ? target->Position() : Position(),
                                         {.subOfObj = asChild && !IsTrash() ? this : nullptr});
  if (!view) return nullptr;
  if (dontScale) return &view->Object();

  const float scale = Size() * kEffectScalePerSize;
  if (auto* effect = view->entity.As<SkillEffectEntity>()) {
    effect->Scale(scale);
    // The cast relies on a SkillEffectEntity having a SkillEffect as its view.
    static_cast<SkillEffect*>(view)->isTimeLimit = false;
  } else {
    view->GetTransform().SetLocalScale(Vec3(scale));
  }
  return &view->Object();
}

// Returns the first trigger collider on a fitting layer. The Object layer counts only for entities
// tagged "Object".
Collider* BattleEntity::GetHurtArea() {
  const LayerMask layers =
      Layers::Mask({"EnemyTrigger", "PlayerTrigger"}) | (Tag() == "Object" ? Layers::Mask({"Object"}) : 0);
  for (Collider* collider : GetViewComponentsInChildren<Collider>()) {
    if (collider->isTrigger && (layers & Layers::Bit(collider->Object().Layer()))) return collider;
  }
  return nullptr;
}

// Health and its maximum are read with at, not GetOr, so both must be in the record before they
// are asked for. InitStatusData here does not put them there.
int BattleEntity::Hp() const { return statusData->statusInt.at(ObjectStatusKey::Hp); }

int BattleEntity::HpMax() const { return statusData->statusInt.at(ObjectStatusKey::HpMax); }

int BattleEntity::GetStatusInt(ObjectStatusKey key) const { return statusData->statusInt.GetOr(key); }

void BattleEntity::SetStatusInt(ObjectStatusKey key, int value) { statusData->statusInt[key] = value; }

void BattleEntity::RemoveStatusInt(ObjectStatusKey key) { statusData->statusInt.erase(key); }

float BattleEntity::GetStatusFloat(ObjectStatusKey key) const { return statusData->statusFloat.GetOr(key); }

void BattleEntity::SetStatusFloat(ObjectStatusKey key, float value) { statusData->statusFloat[key] = value; }

void BattleEntity::RemoveStatusFloat(ObjectStatusKey key) { statusData->statusFloat.erase(key); }

}  // namespace game
