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
  attackArea = GetComponent<AttackArea>();
  laser = GetComponent<LaserBeam2d>();
  line = GetComponent<LineRenderer>();
  animator = GetComponent<FrameAnimator>();
  sprite = GetComponent<FrameSprite>();
  shadow = GetComponentInChildren<ItemShadow>();
  for (SpriteRenderer* part : GetComponentsInChildren<SpriteRenderer>(/*includeInactive=*/true)) {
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
    collidersUnheard.reset();
  }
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

const Bullet::Property* Bullet::FindProperty(BulletPropertyKey key) const {
  if (!properties) InitProperties();
  const std::optional<size_t> index = properties->IndexOf(key);
  return index ? &properties->At(*index) : nullptr;
}

const int* Bullet::FindNumber(BulletPropertyKey key) const {
  if (!properties) InitProperties();
  const std::optional<size_t> index = properties->IndexOf(key);
  return index ? &properties->NumberAt(*index) : nullptr;
}

Bullet::PropertyTable::PropertyTable() = default;

// Keys beyond the index, or past the most that it can number, are looked for in the list.
std::optional<size_t> Bullet::PropertyTable::IndexOf(BulletPropertyKey key) const {
  const auto index = static_cast<size_t>(key);
  if (index < kIndexedKeys && (slots[index] != 0 || entries.size() < kMostIndexed)) {
    if (slots[index] == 0) return std::nullopt;
    return slots[index] - 1;
  }
  const auto found = std::ranges::find(entries, key, &std::pair<BulletPropertyKey, Property>::first);
  if (found == entries.end()) return std::nullopt;
  return static_cast<size_t>(found - entries.begin());
}

size_t Bullet::PropertyTable::Add(BulletPropertyKey key) {
  if (const std::optional<size_t> found = IndexOf(key)) return *found;
  const auto index = static_cast<size_t>(key);
  if (index < kIndexedKeys && entries.size() < kMostIndexed)
    slots[index] = static_cast<uint8_t>(entries.size() + 1);
  entries.emplace_back(key, Property());
  numbers.push_back(0);
  return entries.size() - 1;
}

void Bullet::InitProperties() const {
  properties.emplace();
  LoadCommonProperties();
  for (const auto& row : numberProperties) properties->NumberAt(properties->Add(row.key)) = row.value;
  for (const auto& row : gameobjectProperties)
    properties->At(properties->Add(row.key)).objects.push_back(row.go);
  for (const auto& row : assetRefProperties)
    properties->At(properties->Add(row.key)).assets.push_back(row.assetRef);
}

void Bullet::LoadCommonProperties() const {
  const CommonBulletSetting* common = DataManager::Instance().commonBulletSettings;
  if (!common) return;
  for (const auto& row : common->numberProperties) properties->NumberAt(properties->Add(row.key)) = row.value;
  for (const auto& row : common->gameobjectProperties)
    properties->At(properties->Add(row.key)).objects.push_back(row.go);
}

}  // namespace game
