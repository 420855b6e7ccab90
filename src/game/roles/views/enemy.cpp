/*
 * Prepares a monster's view when it is created: property tables are filled, a hurt area is chosen
 * or made, and the radius is read from it. Rows shared by enemies go in before the monster's own,
 * so that its own numbers win. The base class's OnCreate already runs InitProperties through the
 * override here, and OnCreate then runs it again, so each step of it has to bear a second pass.
 */
#include "game/roles/views/enemy.h"

#include "engine/physics/collider.h"
#include "engine/reflect/type.h"
#include "game/ai/commander/ai_commander.h"
#include "game/combat/attack_setting.h"
#include "game/data/data_manager.h"
#include "game/data/settings/attack_trails.h"
#include "game/data/settings/common_settings.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/sprite/object_sprite.h"

namespace game {

ENGINE_DESCRIBE(Enemy) {
  type.Base<RoleController>();
  ENGINE_FIELDS(attack, hp, freezeTemplate, aiCommander, hurtArea, attackWeight, attackSettings, randomAudio,
                randomAudioIntervalMin, randomAudioIntervalMax, deadAudio, deadAudioPlayRate, stepAudio,
                initAddingEffects, attackTrailsData, size);
  type.Function("杀死", &Enemy::KillThis);
}

EnemyEntity* Enemy::Entity() const { return entity.As<EnemyEntity>(); }

std::unique_ptr<RenderEntity> Enemy::CreateEntity() { return std::make_unique<EnemyEntity>(); }

void Enemy::KillThis() {
  if (EnemyEntity* enemy = Entity()) enemy->ForceDie(/*clearAll=*/false);
}

void Enemy::OnCreate() {
  RoleController::OnCreate();
  // Once more: the lists filled from rows hold their entries twice, a created hurt area stays single.
  InitProperties();
  // Without a hurt area the monster's own circle is measured; with no circle at all the radius
  // keeps its default of 1. A positive size then overrides either.
  if (const auto* circle = (hurtArea ? *hurtArea : Object()).GetComponent<CircleCollider>())
    radius = circle->Radius();
  if (size > 0) radius = size;
  // Null settings go too, so that later loops can dereference each entry.
  std::erase_if(attackSettings, [](const auto& setting) { return !setting || !setting->enable; });
  if (spriteController) {
    spriteController->subSprites = subSprites;
    spriteController->Init();
  }
  if (physicsBody) physicsBody->neverSleep = physicsBody->continuous = true;
}

void Enemy::InitProperties() {
  if (const CommonEnemySetting* common = DataManager::Instance().commonEnemySettings) {
    AddRows(common->numberProperties, common->gameobjectProperties);
  }
  RoleController::InitProperties();

  // A hurt area named by a row beats the field. The second pass finds the entry stored by the
  // first and returns here, which keeps it from making another.
  if (const auto* areas = propertyGameObject.Find(ObjectPropertyKey::GoHurtArea)) {
    hurtArea = areas->front();
    return;
  }
  if (!hurtArea) CreateHurtArea();
  if (hurtArea) propertyGameObject[ObjectPropertyKey::GoHurtArea] = {hurtArea};
}

void Enemy::CreateHurtArea() {
  // A body without a circle gets no hurt area, and its table then holds no entry for one.
  const auto* body = GetComponent<CircleCollider>();
  if (!body) return;
  hurtArea = &SceneObject::Create("HurtArea", &GetTransform());
  hurtArea->tag = Object().tag;
  auto& circle = hurtArea->AddComponent<CircleCollider>();
  circle.isTrigger = true;
  // With a body radius of 0.5, size 2 gives 2 and size 0 gives 0.5.
  circle.SetRadius(size > 0 ? size : body->Radius());
}

std::vector<AssetRef<Template>> Enemy::GetAssetReferences() const {
  std::vector<AssetRef<Template>> assets = RoleController::GetAssetReferences();
  for (const auto& setting : attackSettings) {
    if (setting->bullet) assets.push_back(setting->bullet);
    assets.insert(assets.end(), setting->prefabs.begin(), setting->prefabs.end());
  }
  return assets;
}

}  // namespace game
