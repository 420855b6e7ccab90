// What shows of an effect: the objects that it spawns, its material changes and its icon.

#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/effects/obj_passive_controller.h"
#include "game/effects/rules/surroundings.h"
#include "game/fx/skill_effect_entity.h"
#include "game/ui/run/hud/buff_icon.h"
#include "game/world/sprite/material_effect_processor.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

// Left out of the full charge when UpdateVfxStrength works out how far a charge has come.
constexpr int kHpKeptWhileCharging = 10;

// These show on their owner even when the event has a target.
bool ShowsOnOwner(EffectTypeNew type) {
  using enum EffectTypeNew;
  return type == Heal || type == RecoverMp || type == HealTimeBack || type == RecoverHpToRecent ||
         type == ResistDamage || type == ResistDamageWithMp || type == EpRecover;
}

void EndPlainObject(SceneObject& object) {
  LogWarning("Effect Obj {} has no SkillEffect ", object.name);
  // Stopping the emission lets particles already in the air live out their time. An object without
  // particles has nothing to fade and goes at once.
  if (auto* particles = object.GetComponent<ParticleSystem>()) {
    particles->StopEmitting();
  } else {
    Destroy(&object);
  }
}

}  // namespace

// Spawns the looks and records what must be ended later. Normal prefabs are kept in one of two
// lists, by whether they have an entity, and ProcessEffectRemovingVFX ends them. The lists are
// cleared without ending their contents, so looks from an earlier call must have been removed
// before.
void ObjPassiveController::ProcessEffectAddingVFX(EffectStatus& status) {
  status.gameObjects.clear();
  status.normalVfxEntities.clear();
  for (const AssetRef<Template>& prefab : status.data->GetPrefabsEnumerable(EffectPrefabType::Normal)) {
    SceneObject* object =
        battleObject->CreateSceneObjectAtCurrentPosition(prefab, /*dontScale=*/false, /*asChild=*/true);
    if (RenderEntity* entity = GetEntity(object)) {
      status.normalVfxEntities.emplace_back(entity);
      MakeHitReporter(entity, status);
    } else if (object) {
      LogWarning("Effect Normal Prefab no entity: {} {}", status.data->id, status.data->name);
      status.gameObjects.emplace_back(object);
    }
  }
  // Not recorded on the status: the removal of the effect does not touch these objects.
  for (const AssetRef<Template>& prefab : status.data->GetPrefabsEnumerable(EffectPrefabType::OnAdd)) {
    MakeHitReporter(GetEntity(battleObject->CreateSceneObjectAtCurrentPosition(prefab)), status);
  }
  // Everything below concerns materials. A step that an owner without a processor also needs has
  // to go above this line.
  if (!matProcessor) return;
  matProcessor->AddEffect(status);
  battleObject->RejoinWalks();
}

// A bullet among the looks of a PrefabHit effect fires that effect at whatever it hits.
void ObjPassiveController::MakeHitReporter(RenderEntity* entity, EffectStatus& status) {
  auto* bullet = dynamic_cast<BulletEntity*>(entity);
  // Also covers null, since the cast of a null entity gives null. Callers can therefore pass
  // whatever GetEntity returned.
  if (!bullet || status.data->timing != EffectTiming::PrefabHit) return;
  // The map entry and both callbacks are in place before Go, so the first hit already finds its
  // effect. The callbacks hold a Ref to the controller and test it: once it is empty, hits pass.
  bulletToEffect[Ref(bullet)] = Ref(&status);
  bullet->OnHitCollider = [engine = Ref(this)](AttackArea* area, BulletEntity& hitting, Collider& collider) {
    return engine ? engine->OnEffectBulletHit(area, hitting, collider) : DamageResult::Pass;
  };
  bullet->OnEndBullet = [engine = Ref(this)](BulletEntity& ended) {
    if (engine) engine->OnEffectBulletEnd(ended);
  };
  bullet->Init({.position = battleObject->Position(), .team = battleObject->team, .caster = battleObject});
  bullet->Go();
}

// A hit counts when the bullet still has a live effect and the collider belongs to a battle entity
// of another team. Anything else lets the bullet pass. Receive is returned even if the effect's
// own trigger test fails.
DamageResult ObjPassiveController::OnEffectBulletHit(AttackArea* /*attackArea*/, BulletEntity& bullet,
                                                     Collider& collider) {
  const auto found = bulletToEffect.find(Ref(&bullet));
  if (found == bulletToEffect.end() || !found->second) return DamageResult::Pass;
  auto* victim = FindEntityInParent<BattleEntity>(&collider);
  if (!victim || victim->team == battleObject->team) return DamageResult::Pass;
  // PrefabHit has no damage calculation waiting for a result, so the power is dropped.
  EffectPower ignored;
  ProcessOneEffect(*found->second, EffectTiming::PrefabHit, ignored, {.target = victim});
  return DamageResult::Receive;
}

// An ended bullet reports no more hits, and its storage may serve the next bullet.
void ObjPassiveController::OnEffectBulletEnd(BulletEntity& bullet) { bulletToEffect.erase(Ref(&bullet)); }

void ObjPassiveController::ProcessEffectStackingingVFX(const EffectStatus& status) {
  for (const AssetRef<Template>& prefab : status.data->GetPrefabsEnumerable(EffectPrefabType::Stack)) {
    battleObject->CreateSceneObjectAtCurrentPosition(prefab);
  }
}

void ObjPassiveController::ProcessEffectRemovingVFX(EffectStatus& status) {
  // Each list is emptied before its contents are ended, so a second removal, or one that happens
  // during the loop, finds nothing left to end.
  for (SceneObject* object : std::exchange(status.gameObjects, {})) {
    if (object) EndPlainObject(*object);
  }
  for (RenderEntity* entity : std::exchange(status.normalVfxEntities, {})) {
    // Skill effects get to play their ending; other entities are destroyed directly.
    if (auto* look = dynamic_cast<SkillEffectEntity*>(entity)) {
      look->StartDestroy();
    } else if (entity) {
      entity->DestroyThis();
    }
  }
  if (const AssetRef<Template> last = status.data->GetPrefab(EffectPrefabType::End)) {
    battleObject->CreateSceneObjectAtCurrentPosition(last);
  }
  // The pointer is cleared before End runs, so the icon is ended once.
  if (status.data->showIcon && status.icon) std::exchange(status.icon, nullptr)->End();
}

// Shows the Trigger prefabs at the target, or at the owner if there is no target or the type
// belongs on the owner.
void ObjPassiveController::OnEndOfPassiveAction(const EffectStatus& status, BattleEntity* target) {
  const bool onTarget = target && !ShowsOnOwner(status.data->type);
  for (const AssetRef<Template>& prefab : status.data->GetPrefabsEnumerable(EffectPrefabType::Trigger)) {
    RenderEntity* look = effects::Spawn(prefab, (onTarget ? target : battleObject)->Position());
    // A look at a mounted owner is attached to the mount's transform so that it moves along. Looks
    // at a target stay where they were spawned.
    if (look && !onTarget && battleObject->IsMounted()) look->SetParent(battleObject->mountedTransform);
  }
}

void ObjPassiveController::UpdateVfxStrength(EffectStatus& status) {
  ConditionStrength strength;
  // The charge shows how much has been stored against the most that can be. With an HpMax of 110
  // and 50 saved, the strength is 50 / 100 = 0.5. The lower bound of 1 avoids a division by zero
  // or a negative share when HpMax is 10 or less.
  if (status.data->type == EffectTypeNew::ChargeTransformHpToAtk) {
    strength.conditionEffectRatio =
        static_cast<float>(status.savedInt) /
        static_cast<float>(std::max(battleObject->HpMax() - kHpKeptWhileCharging, 1));
  } else {
    // There is no event here, hence no target: a condition that needs one fails and sets the ratio
    // to 0. The return value can be ignored because the failure already shows in the ratio.
    CheckPassiveRatio(status, nullptr, strength, 0);
  }
  for (const Ref<RenderEntity>& entity : status.normalVfxEntities) {
    auto* look = entity.As<SkillEffectEntity>();
    if (look)
      look->SetStrength(strength.conditionEffectIntValue >= 1
                            ? static_cast<float>(strength.conditionEffectIntValue)
                            : strength.conditionEffectRatio);
  }
}

// What a removed effect leaves on its owner's looks.
void ObjPassiveController::ProcessEffectVFX(const EffectStatus& status) {
  if (status.data->type == EffectTypeNew::Fading) ShowEffectFading(status);
}

void ObjPassiveController::ShowEffectFading(const EffectStatus& status) {
  // An effect without a duration counts as finished. With time 1 of 4 the progress is 0.25, which
  // gives an alpha of 0.75 for FadeOut and 0.25 otherwise.
  const float progress = status.timeMax > 0 ? Clamp01(status.time / status.timeMax) : 1;
  SetAlpha(status.data->subType == EffectSubType::FadeOut ? 1 - progress : progress);
}

void ObjPassiveController::SetAlpha(float alpha) {
  if (sprite) sprite->SetColor(sprite->GetColor().WithAlpha(alpha));
}

}  // namespace game
