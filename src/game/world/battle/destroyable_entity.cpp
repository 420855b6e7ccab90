/*
 * Runs a breakable prop from its first look to its break. Init picks or restores the random
 * sprite, MountObj shows it on whichever view arrives, and OnStart sets the health and notes where
 * the props on top rest. A hit enters at TakeDamage, which counts it or hands it to BattleEntity
 * and then shares it with the props on top. Die shatters the prop, plays its end animation or
 * simply removes it, then rolls the drop. Views can change during a prop's life, so the hit count,
 * sprite index and body type are kept in the entity.
 */
#include "game/world/battle/destroyable_entity.h"

#include "engine/animation/frame_animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/reflect/type.h"
#include "engine/scene/layers.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/foundation/events/fight_feedback.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/generated_level.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/run_context.h"
#include "game/fx/audio/audio_manager.h"
#include "game/level/objects/scenery/broken_entity.h"
#include "game/roles/role/role_entity.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

// Counted in fixed steps, so the wait is one second only at 50 steps a second.
constexpr int kStepsToSettle = 50;
// Health of a prop that breaks by number of hits. TakeOwnDamage holds damage back from it until
// the last counted hit.
constexpr int kHpOfCountedHits = 999999;
constexpr int kDropRollRange = 10000;
constexpr float kDefaultFadeTime = 0.5f;

}  // namespace

ENGINE_DESCRIBE(DestroyableEntity) { type.Base<BattleEntity>(); }

// The slot is read before the push, so it equals the index that this prop is about to get.
DestroyableEntity::DestroyableEntity() : existingSlot(existing.size()) {
  ObjectType = RenderObjectType::DestroyableObject;
  existing.push_back(this);
}

DestroyableEntity::~DestroyableEntity() {
  // The last prop fills the gap and learns its new slot, which makes removal cheap but loses the
  // order: from A, B, C, destroying A leaves C, B. When this prop is itself the last, it is
  // written over itself and then popped.
  existing[existingSlot] = existing.back();
  existing[existingSlot]->existingSlot = existingSlot;
  existing.pop_back();
}

void DestroyableEntity::Init(const RenderObjectStatus* loadingStatus) {
  BattleEntity::Init(loadingStatus);
  if (!loadingStatus) {
    // No view is needed yet, since MountObj shows the chosen sprite later. A loaded prop skips the
    // roll and keeps its saved look; without a saved index it stays at -1, which leaves the view's
    // sprite alone.
    Randomize(/*applyToObj=*/false);
  } else if (HaveStatus(ObjectStatusKey::SpriteRandomIndex)) {
    spriteIndex = GetStatusInt(ObjectStatusKey::SpriteRandomIndex);
  }
  if (Undestroyable()) AddDynamicFlag(ObjectDynamicFlag::InvinciblePass);
}

void DestroyableEntity::Randomize(bool applyToObj) {
  const DestroyableObject& settings = Settings();
  if (!settings.randomSprites.empty()) {
    spriteIndex = Random::Range(0, static_cast<int>(settings.randomSprites.size()));
    if (applyToObj) ShowChosenSprite();
  }
  if (spriteIndex >= 0) SetStatusInt(ObjectStatusKey::SpriteRandomIndex, spriteIndex);
  if (settings.randomRotate) SetAngle(Random::Range(0.f, 360.f));
  if (settings.randomScale) {
    // Scales from the view's initial scale and not from the current one, so repeated calls do not
    // multiply up.
    SetLocalScale(settings.initScale * Random::Range(settings.randomeScaleMin, settings.randomScaleMax));
  }
}

void DestroyableEntity::ShowChosenSprite() {
  const auto& choices = GetRandomSpritesSettings();
  ObjectSprite* sprite = GetSpriteController();
  // A saved index may lie beyond the template's present list; the view then keeps the sprite it
  // has.
  if (sprite && spriteIndex >= 0 && spriteIndex < std::ssize(choices))
    sprite->SetSprite(choices[spriteIndex]);
}

void DestroyableEntity::MountObj(RenderObject& view, bool applyStatus) {
  BattleEntity::MountObj(view, applyStatus);
  ShowChosenSprite();
  // A view may arrive with its colliders and shadow switched off by an earlier end, so a living
  // prop turns them on again and a dead one turns them off.
  Settings().SetStanding(!IsDead());
  RigidBody* body = PhysicsBody();
  if (!body) return;
  // The first body seen decides the type. Later views are set to that type, whatever state their
  // own body is in.
  if (rigidbodyType) {
    body->SetBodyType(*rigidbodyType);
  } else {
    rigidbodyType = body->GetBodyType();
  }
}

void DestroyableEntity::OnStart() {
  BattleEntity::OnStart();
  const DestroyableObject& settings = Settings();
  // With `hit` at 3 the prop starts at 999999 health and `hp` is ignored; with `hit` at 0 it
  // starts at `hp`.
  SetHp(settings.hit < 1 ? settings.hp : kHpOfCountedHits);
  SetHpMax(Hp());

  originPos = Position();
  const ObjectSprite* sprite = GetSpriteController();
  for (DestroyableEntity* top : topObjects) {
    if (!top) continue;
    if (ObjectSprite* topSprite = top->GetSpriteController()) {
      // Puts the upper prop in front: a base at order 5 with height 2 gives it order 8.
      topSprite->SetSortingOrder((sprite ? sprite->GetSortingOrder() : 0) + settings.height + 1);
    }
    // The offset is taken at the start, before settling, so that PhysicsInitStatic can restore the
    // stack after the base has moved.
    topObjectsLocalPos[top] = top->Position() - originPos;
  }
  if (settings.onHeight > 0) PhysicsInitStatic();
}

void DestroyableEntity::FixedStepUpdate() {
  // The count advances only while the view is unsettled, because && skips the increment otherwise.
  if (!Settings().physicsInited && ++fixedUpdateCount >= kStepsToSettle) PhysicsInitStatic();
}

void DestroyableEntity::PhysicsInitStatic() {
  DestroyableObject& settings = Settings();
  // Tag, layers and body type belong to the view and need one. The props on top are moved even
  // without it.
  if (IsMounted()) {
    mountedSceneObject->tag = "Object";
    const int layer = Layers::IndexOf("Object");
    ObjectSprite* sprite = GetSpriteController();
    if (!settings.dontSetLayer) mountedSceneObject->SetLayer(layer);
    if (!settings.dontSetLayer && !settings.dontSetSpriteLayer && sprite) sprite->Object().SetLayer(layer);
    if (RigidBody* body = PhysicsBody(); body && rigidbodyType) body->SetBodyType(*rigidbodyType);
    settings.physicsInited = true;
  }
  for (const auto& [top, offset] : topObjectsLocalPos) {
    // Follows the base: if it was pushed by (1, 0) since the start, each prop on top lands (1, 0)
    // from where it began.
    if (top && !top->IsTrash()) top->MoveTo(Position() + offset);
  }
  if (settings.undestroyable) BlockCoveredCells();
}

void DestroyableEntity::BlockCoveredCells() {
  const auto* box = GetViewComponentInChildren<BoxCollider>();
  const RunContext* run = RunContext::Current();
  // A trigger does not bar the way, so it blocks no cells.
  if (!box || box->isTrigger || !run || !run->Map()) return;
  const IntVector2 min = run->Map()->PositionToPoint(Position2D() - box->Size() / 2.f);
  const IntVector2 max = run->Map()->PositionToPoint(Position2D() + box->Size() / 2.f);
  // Both corner cells are included: corners in cells (3, 4) and (5, 4) block three cells.
  for (int x = min.x; x <= max.x; ++x) {
    for (int y = min.y; y <= max.y; ++y) GeneratedLevel::Of(run)->SetStaticObjectAtPoint({x, y});
  }
}

void DestroyableEntity::ContactEnter(const Contact& contact) {
  // A contact on the same layer only records a neighbour, once, and returns before any damage.
  if (contact.other->Object().Layer() == Layer()) {
    auto* other = FindEntityInParent<DestroyableEntity>(contact.other);
    if (other && std::ranges::count(nearObjects, Ref(other)) == 0) nearObjects.emplace_back(other);
    return;
  }
  const RoleEntity* role = Settings().hurtOnContact ? FindEntityInParent<RoleEntity>(contact.other) : nullptr;
  if (!role) return;
  const SceneObjectType kind = GameFunctions::GetSceneObjectType(role);
  // The damage equals the full `hp`. If the prop breaks by number of hits, the touch counts as
  // just one of them. TakeDamage may write to its argument, hence the local variable.
  int damage = Settings().hp;
  if (kind == SceneObjectType::Player || kind == SceneObjectType::Enemy) TakeDamage(damage, {});
}

DamageResult DestroyableEntity::TakeDamage(int& damage, const DamageInfo& hit) {
  if (!Settings().spriteController) return DamageResult::Pass;
  tmpCurrentAttacker = hit.attacker;
  const DamageResult result = TakeOwnDamage(damage, hit);
  if (!Undestroyable()) {
    DamageInfo shared = hit;
    shared.fromEffect = nullptr;
    // Walks a copy, so the loop stays valid if a hit changes topObjects. `damage` is one variable
    // passed by reference, so each prop receives the value that the one before it left.
    for (DestroyableEntity* top : std::vector(topObjects)) {
      if (top && top->IsMounted() && top->mountedSceneObject->IsActive() && !top->IsDead())
        top->TakeDamage(damage, shared);
    }
  }
  // Raised after the props on top were hit, when this prop may already be dead. The result covers
  // this prop alone.
  OnHit(*this);
  return result;
}

DamageResult DestroyableEntity::TakeOwnDamage(int& damage, const DamageInfo& hit) {
  const DestroyableObject& settings = Settings();
  // With `hit` at 3 the first two hits only flash and return. The third goes on to BattleEntity
  // with health lowered to 1, so that even a small damage is enough. An undestroyable prop never
  // gets past the flash here.
  if (settings.hit >= 1) {
    ++hitCount;
    ShowHurtFlash(damage, hit);
    if (hitCount < settings.hit || settings.undestroyable) return DamageResult::Receive;
    SetHp(1);
  } else if (settings.undestroyable && settings.hitFlash) {
    ShowHurtFlash(damage, hit);
    return DamageResult::Receive;
  }
  return BattleEntity::TakeDamage(damage, hit);
}

void DestroyableEntity::ShowHurtFlash(int, const DamageInfo&) { AddEffect(EffectId::ObjectHurtFlash); }

EffectStatus* DestroyableEntity::AddEffect(const EffectDataNew* effect, const EffectAdding& adding) {
  // Other effects are refused with null, as is a null effect, so callers must be ready for no
  // status.
  const bool accepted =
      effect && (effect->type == EffectTypeNew::None || effect->type == EffectTypeNew::Hurt ||
                 effect->type == EffectTypeNew::Dead);
  return accepted ? BattleEntity::AddEffect(effect, adding) : nullptr;
}

Collider* DestroyableEntity::GetHurtArea() {
  return IsMounted() && Settings().hurtArea ? Settings().hurtArea.Get() : BattleEntity::GetHurtArea();
}

void DestroyableEntity::Die(SceneObject* attacker, DeadEffectType deadEffectType) {
  // Keeps a prop that is already dead from breaking, sounding and dropping a second time.
  if (IsDead()) return;
  BattleEntity::Die(attacker, deadEffectType);
  const DestroyableObject& settings = Settings();
  if (settings.shake) OnFightFeedback(ShakeNotice{ShakeNotice::Kind::M});
  AudioManager::PlayRandomSfx(settings.dieAudioType, Position2D());

  if (settings.brokenPrefab) Shatter();
  // A broken prefab wins over an end animation. With neither, the prop simply goes.
  if (settings.brokenPrefab || settings.endAnimation.empty()) {
    DestroyThis();
  } else {
    PlayEndAnimation();
  }
  TryDrop();
}

void DestroyableEntity::Shatter() {
  // Read while the prop still has its view, which is why Die shatters it before DestroyThis. The
  // sprite may be scaled apart from the root, and x stands for all axes.
  const ObjectSprite* sprite = GetSpriteController();
  const float scale = sprite ? sprite->GetTransform().WorldScale().x : LossyScale().x;
  const RenderObject* view =
      ObjectsManager::Instance()->CreateObject(Settings().brokenPrefab, ToVec3(Position2D()));
  auto* pieces = GetEntity<BrokenEntity>(view);
  if (!pieces) return;
  pieces->SetScale(scale);
  pieces->Break();
}

void DestroyableEntity::PlayEndAnimation() {
  const DestroyableObject& settings = Settings();
  DisableColliders();
  if (ObjectSprite* sprite = GetSpriteController()) sprite->SetColor(Color::White());
  SetAngle(Random::Range(0, 360));

  float fadeTime = kDefaultFadeTime;
  for (FrameAnimator* animator : GetViewComponentsInChildren<FrameAnimator>()) {
    // Only the animator on the view's root object decides when the prop goes and how long it
    // fades. Animators on child objects just play the clip.
    if (settings.destroyOnEnd && mountedSceneObject == &animator->Object()) {
      if (const FrameClip* clip = animator->FindClip(settings.endAnimation)) fadeTime = clip->Duration();
      // The view goes back to the pool with its animator, so the listener leaves with the first end, or
      // with this prop.
      auto listener = std::make_shared<ListenerId>();
      *listener = animator->onCompleted.Subscribe(
          this, [this, listener](FrameAnimator& ended, const FrameClip& clip) {
            if (clip.name != Settings().endAnimation) return;
            // The id exists only once Subscribe has returned, after this callback was built, so
            // both share it through a pointer.
            ended.onCompleted.Unsubscribe(*listener);
            if (!IsTrash()) DestroyThis();
          });
    }
    animator->Play(settings.endAnimation);
  }
  // Fades for as long as the clip runs: 0.8 seconds for a 0.8 second clip, or 0.5 when the root
  // has no such clip.
  if (settings.destroyOnEnd) AddEffect(EffectId::FadeOut, {.level = 0, .timeOverride = fadeTime});
}

void DestroyableEntity::OnAnimationComplete(ObjectAnimation, std::string_view name, int) {
  if (name == Settings().endAnimation) SetDeadRender();
}

void DestroyableEntity::SetDeadRender() {
  if (ObjectSprite* sprite = GetSpriteController()) sprite->SetSortingLayer("Dead");
}

void DestroyableEntity::EnableColliders() {
  if (IsMounted()) Settings().SetStanding(true);
}

void DestroyableEntity::DisableColliders() {
  if (IsMounted()) Settings().SetStanding(false);
}

bool DestroyableEntity::RollDrop() const {
  const float rate = Settings().dropRate;
  // A rate of 0.25 gives 2500, which beats the rolls 0 to 2499 out of 10000. A rate of 1 beats
  // them all.
  return rate > 0 && rate * kDropRollRange > Random::Range(0, kDropRollRange);
}

void DestroyableEntity::TryDrop() {
  if (RollDrop()) GameFunctions::DropRandomItemGroup(ToVec3(Position2D()), DataManager::DropIdEnemy);
}

std::vector<std::shared_ptr<ItemData>> DestroyableEntity::SimulateDropItemData() const {
  // Rolls apart from TryDrop, so neither result foretells the other.
  if (!RollDrop()) return {};
  return DataManager::Instance().TryGetDropItems(DataManager::DropIdEnemy);
}

}  // namespace game
