/*
 * Prepares a bullet's view: it looks up the parts of the object, builds the property tables and
 * makes the callback through which the hit area reports contacts. The tables merge the shared
 * bullet settings with the template's own rows, and the entity reads its numbers, objects and
 * assets from them. Contacts go from the hit area through the view to whichever entity has the
 * view at that moment. The view also marks its own colliders heard or unheard when the entity
 * asks.
 */
#include "game/combat/bullets/bullet.h"

#include "engine/animation/frame_animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/reflect/type.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/data/data_manager.h"
#include "game/data/settings/common_settings.h"
#include "game/effects/obj_passive_controller.h"
#include "game/fx/beams/laser_beam_2d.h"
#include "game/level/objects/lights/unit_shadows.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/object_sprite.h"

namespace game {

ENGINE_DESCRIBE(BulletNumberProperty) { ENGINE_FIELDS(key, value); }
ENGINE_DESCRIBE(BulletGameObjectProperty) { ENGINE_FIELDS(key, go); }
ENGINE_DESCRIBE(BulletAssetReferenceProperty) { ENGINE_FIELDS(key, assetRef); }

ENGINE_DESCRIBE(Bullet) {
  type.Base<BattleObject>();
  // In a template "type" names the component's class.
  type.Field("bulletType", &Bullet::type);
  ENGINE_FIELDS(numberProperties, gameobjectProperties, assetRefProperties, bulletStaticFlags, hitType,
                hintSpriteController, shakeOnAnimationEnd, randomSprites, attackRangeWarning, audioStart,
                audioLoop, audioHit);
}

void Bullet::OnCreate() {
  BattleObject::OnCreate();
  InitProperties();
  attackArea = GetComponent<AttackArea>();
  laser = GetComponent<LaserBeam2d>();
  line = GetComponent<LineRenderer>();
  animator = GetComponent<FrameAnimator>();
  sprite = GetComponent<FrameSprite>();
  shadow = GetComponentInChildren<ItemShadow>();
  for (SpriteRenderer* part : GetComponentsInChildren<SpriteRenderer>(/*includeInactive=*/true)) {
    // Shadows are left out of the list, and the alpha is noted now as the authored value that a
    // later change of alpha can start from.
    if (!part->GetComponent<ItemShadow>()) subSprites.push_back({part, part->color.a});
  }
  // The hit area makes a body when the template has none, and may do so after the base has looked.
  if (!physicsBody && attackArea && !attackArea->dontCreateRigidbody) {
    physicsBody = &Object().AddComponent<RigidBody>();
    physicsBody->SetBodyType(BodyType::Kinematic);
  }
  initialScale = GetTransform().LocalScale();
  // The area is a part of this view, and goes with it.
  areaHit = [view = this](AttackArea&, Collider& collider) {
    // The entity is looked up at each contact, because the callback outlives any one bullet that
    // uses the view. With no entity, or one that is not in battle, the contact passes.
    BulletEntity* bullet = view->Entity();
    return bullet && bullet->IsBattleActive() ? bullet->HitCollider(&collider) : DamageResult::Pass;
  };
}

// A fight makes and ends bullets by the dozen: each is made again in the storage of one that has ended.
std::unique_ptr<RenderEntity> Bullet::CreateEntity() {
  if (ObjectsManager* objects = ObjectsManager::Instance()) return objects->MakeReused<BulletEntity>();
  return std::make_unique<BulletEntity>();
}

BulletEntity* Bullet::Entity() const { return entity.As<BulletEntity>(); }

void Bullet::SetCollidersUnheard(bool unheard) {
  const auto& components = Object().Components();
  if (components.size() != ownCollidersAmong) {
    ownColliders.clear();
    for (const auto& component : components) {
      if (Collider* collider = Collider::Of(*component)) ownColliders.emplace_back(collider);
    }
    ownCollidersAmong = components.size();
    // Forgetting the last mark makes the write below happen even when the same mark is asked for
    // again, since newly found colliders have not had it yet.
    collidersUnheard.reset();
  }
  // An empty mark equals neither true nor false, so the first call gets past this check.
  if (collidersUnheard == unheard) return;
  for (const Ref<Collider>& collider : ownColliders) {
    if (collider) collider->unheard = unheard;
  }
  collidersUnheard = unheard;
}

std::vector<AssetRef<Template>> Bullet::GetAssetReferences() const {
  std::vector<AssetRef<Template>> references;
  for (const BulletAssetReferenceProperty& row : assetRefProperties) references.push_back(row.assetRef);
  return references;
}

void Bullet::InitProperties() const {
  propertiesBuilt = true;
  // Clearing first keeps a second build from doubling the object and asset lists, which are
  // appended to.
  propertyInt.clear();
  propertyFloat.clear();
  propertyGameObject.clear();
  propertyAssetReference.clear();
  propertyKeys.clear();
  LoadCommonProperties();
  for (const auto& row : numberProperties) {
    // Numbers replace, so a template's row overrides the shared row of the same key. The float
    // table holds the same row in hundredths: 250 reads as 2.5.
    propertyInt[row.key] = row.value;
    propertyFloat[row.key] = static_cast<float>(row.value) / 100;
  }
  // Objects are appended instead, so shared objects stand ahead of the template's own under one
  // key.
  for (const auto& row : gameobjectProperties) propertyGameObject[row.key].push_back(row.go);
  for (const auto& row : assetRefProperties) propertyAssetReference[row.key].push_back(row.assetRef);
  for (const auto& [key, value] : propertyInt) propertyKeys.insert(key);
  for (const auto& [key, value] : propertyFloat) propertyKeys.insert(key);
  for (const auto& [key, objects] : propertyGameObject) propertyKeys.insert(key);
  for (const auto& [key, assets] : propertyAssetReference) propertyKeys.insert(key);
}

// The shared settings have no asset rows, and their flags are not a bullet's.
void Bullet::LoadCommonProperties() const {
  const CommonBulletSetting* common = DataManager::Instance().commonBulletSettings;
  if (!common) return;
  for (const auto& row : common->numberProperties) {
    propertyInt[row.key] = row.value;
    propertyFloat[row.key] = static_cast<float>(row.value) / 100;
  }
  for (const auto& row : common->gameobjectProperties) propertyGameObject[row.key].push_back(row.go);
}

}  // namespace game
