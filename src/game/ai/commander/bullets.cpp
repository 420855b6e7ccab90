// The bullets an AI fires: made and wired to the attack that fired them, shot at once or a group at a time
// over the attack, and forgotten a frame after they end.

#include "engine/physics/collider.h"
#include "game/ai/commander/ai_commander.h"
#include "game/ai/commander/ai_context.h"
#include "game/combat/attack_setting.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/data/definitions/skill_data.h"
#include "game/fx/skill_effect_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/battle/destroyable_entity.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

// Makes bullets from an attack setting, fires them and keeps track of them until they have ended.
// An animation event takes the prepared bullets and shoots them at once or hands them to a routine
// that spreads them over the attack. CreateBullet notes in bulletFromAttack which attack each
// bullet came from, and ConnectBullet has the bullet report back when it ends. That note is used
// for summoning and for bullets born of other bullets, and CheckBulletsRealEnd drops it later.
// Held, prepared and thrown bullets are also kept in lists of their own, so they can be destroyed
// early.
constexpr int kFullCircle = 360;

// An entity that is not mounted has no scene object to ask, so it gives null.
Transform* TransformOf(RenderEntity& entity) {
  return entity.IsMounted() ? &entity.mountedSceneObject->GetTransform() : nullptr;
}

}  // namespace

// What a shooting routine keeps while it fires.
struct AiCommander::Volley {
  // The bullets prepared beforehand. Shots past the end of this list make their own.
  std::vector<Ref<BulletEntity>> bullets;
  // Kept here because the commander's current attack may change while the routine still fires.
  AttackSettingPtr setting;
  // Shots taken so far, counting those whose bullet had gone. It also sets when the next shot is
  // due.
  int index = 0;
  int shootCount = 0;
  // How many prepared bullets are shown ahead of the shot; 0 or less shows none.
  int shootReadyCount = 0;
};

void AiCommander::MarkWeaponThrown() {
  SetIsWeaponThrowOut(true);
  // The time away is counted from the throw, so it starts again with each one.
  weaponThrowedTimePassed = 0;
}

// A shot without prepared bullets, as one whose attack prepares none, fires nothing.
void AiCommander::OnAnimationEventShoot(int shootPointIndex) {
  const AttackSettingPtr setting = currentAttackSetting;
  // A negative ready count marks an attack that prepares no bullets. Otherwise bullets missing at
  // the event are made now.
  if (!readyBullets && !(setting && setting->shootReadyCount < 0)) CreateReadyBullets(0, shootPointIndex);
  std::vector<Ref<BulletEntity>> bullets =
      readyBullets ? std::move(*readyBullets) : std::vector<Ref<BulletEntity>>{};
  // The list is emptied before firing, so that DestroyHoldingBullets no longer finds these bullets
  // among the prepared ones.
  readyBullets.reset();
  if (setting && setting->shootTime > 0) {
    if (role) {
      // The routine gets its own copy of the list, because the thrown weapons are still read from
      // this one below.
      attackingCoroutine =
          role->StartRoutine(ShootCoroutine(bullets, setting->shootTime, /*random=*/true, setting->shootCount,
                                            setting->shootReadyCount, setting->shootCountEachTime));
    }
  } else {
    for (const Ref<BulletEntity>& bullet : bullets) ShootBullet(bullet, setting.get());
  }
  if (setting && setting->isThrowWeapon) {
    // The thrown bullets are remembered so that EnterWeaponBack or ClearAllBullets can destroy
    // them.
    MarkWeaponThrown();
    for (const Ref<BulletEntity>& bullet : bullets) {
      if (bullet) throwingWeapons.push_back(bullet);
    }
  }
}

// The routine keeps the attack under way when it starts, and stops with it unless that attack goes on.
Routine AiCommander::ShootCoroutine(std::vector<Ref<BulletEntity>> bullets, float time, bool random,
                                    int shootCount, int shootReadyCount, int shootCountEachTime) {
  const int ready = static_cast<int>(bullets.size());
  // Leaves before the attack is marked as under way. It also keeps the interval below from being
  // divided by a count of 0.
  if (ready == 0 && shootCount == 0) co_return;
  isInAttackCoroutine = true;
  if (random) {
    // The last stays last; the shown ones go first.
    for (int i = 0; i + 1 < ready; ++i) std::swap(bullets[i], bullets[Random::Range(i, ready - 1)]);
    // The shuffle may have scattered the bullets already visible, so they are moved to the front,
    // up to the ready count. Otherwise hidden ones could be fired first.
    if (shootReadyCount > 0 && shootReadyCount < ready) {
      int front = 0;
      for (int i = 0; i < ready - 1 && front < shootReadyCount; ++i) {
        if (bullets[i] && bullets[i]->IsActive()) std::swap(bullets[i], bullets[front++]);
      }
    }
  }
  const AttackSettingPtr setting = currentAttackSetting;
  Volley volley{.bullets = std::move(bullets),
                .setting = setting,
                .shootCount = shootCount,
                .shootReadyCount = shootReadyCount};
  if (volley.shootCount == 0) volley.shootCount = ready;
  // Shots are due by their index, so firing several at a time does not shorten the attack. With a
  // time of 1 and 5 shots the interval is 0.2; two at a time fire at 0, 0.4 and 0.8.
  const float interval = time / static_cast<float>(volley.shootCount);
  const int eachTime = std::max(1, shootCountEachTime);
  const float start = ai::LevelTime();
  float pauseTime = 0;
  float remainingPause = 0;
  while (volley.index < volley.shootCount) {
    if (ai::LevelTime() >= start + pauseTime + interval * static_cast<float>(volley.index)) {
      for (int shot = 0; shot < eachTime && volley.index < volley.shootCount; ++shot) FireNextOf(volley);
      // Goes round without waiting, so shots overdue after a long frame are caught up in the same
      // frame.
      continue;
    }
    co_await EndOfFrame();
    remainingPause = std::max(0.0f, remainingPause - Clock::DeltaTime());
    const float pauseAfterHit = setting ? setting->pauseAfterHitPlayer : 0;
    // The flag is taken even if no pause follows. A hit during a pause only fills it up again:
    // with a pause of 0.5 and 0.2 left, the schedule moves by 0.3, not by another 0.5.
    if (std::exchange(toPauseAttackAfterHitPlayer, false) && remainingPause < pauseAfterHit) {
      pauseTime += pauseAfterHit - remainingPause;
      remainingPause = pauseAfterHit;
    }
    // Checked after each wait, since the attack may have ended or been replaced in that frame. The
    // remaining shots are then dropped.
    if (!(setting && setting->keepRoutineAfterEnd) && !IsStillMaking(setting)) break;
  }
  // Cleared before the enemy is told of the end, so that it no longer finds the routine at work.
  // Breaking out of the loop comes through here too.
  isInAttackCoroutine = false;
  if (enemy) enemy->OnAttackEnd(/*fromAnimation=*/false);
}

void AiCommander::FireNextOf(Volley& volley) {
  // Moved on first, so a shot whose bullet has gone is still counted and the loop cannot stall on
  // it.
  const int index = volley.index++;
  BulletEntity* bullet = nullptr;
  if (index < std::ssize(volley.bullets)) {
    bullet = volley.bullets[index];
    if (bullet && bullet->IsTrash()) bullet = nullptr;
  } else {
    bullet = CreateOneBullet(volley.setting);
  }
  ShootBullet(bullet, volley.setting.get());
  // Each shot reveals the next hidden bullet, keeping the visible number steady. With 5 bullets
  // and 2 ready, firing 0 shows 2, firing 2 shows 4, and firing 3 shows nothing more.
  const int shown = index + volley.shootReadyCount;
  if (volley.shootReadyCount > 0 && shown < std::ssize(volley.bullets) && volley.bullets[shown]) {
    volley.bullets[shown]->Show();
  }
}

// Another attack taking the place of this one counts as an end, even though the role is still
// attacking.
bool AiCommander::IsStillMaking(const AttackSettingPtr& setting) const {
  return currentAttackSetting == setting && IsAttacking();
}

void AiCommander::ShootBullet(BulletEntity* bullet, const AttackSetting* setting, Vec2 targetPos) {
  if (!setting) setting = currentAttackSetting.get();
  if (!bullet || bullet->IsTrash()) return;
  const bool held = setting && setting->holdBullet;
  // A bullet set free no longer moves with the shooter. Held ones and children of the caster have
  // to keep following it.
  if (!held && !bullet->HaveStaticFlag(BulletStaticFlag::ChildOfCaster)) bullet->SetParent(nullptr);
  if (const AssetRef<Template> flash =
          bullet->GetPropertyAssetReference(BulletPropertyKey::GameObjectFlashPrefab)) {
    const SceneObject* at = bullet->GetPropertyGameObject(BulletPropertyKey::GameObjectFlashPos);
    // Without a flash position of its own, the flash appears at the bullet.
    const Vec3 where = at ? at->GetTransform().Position() : bullet->Position();
    if (ObjectsManager* objects = ObjectsManager::Instance()) {
      objects->CreateObject(flash, where, {.rotation = bullet->Rotation()});
    }
  }
  if (setting && setting->angle > 0) ReAimBullet(*bullet, *setting);
  if (setting && setting->type == AttackType::Summon) {
    bullet->SetTargetPos(ToVec3(targetPos));
    // Set after any new aim, because ReAimBullet initialises the bullet again with its own angle.
    bullet->SetDirection(GetShootPointDirection(*setting, 0));
  }
  PlayAttackSfx(AnimationEvent::None, TransformOf(*bullet), setting);
  bullet->Go();
  OnShootOutBullet(*bullet);
}

// Aimed within half the attack's angle of its target, or anywhere without one.
void AiCommander::ReAimBullet(BulletEntity& bullet, const AttackSetting& setting) {
  BattleEntity* target = Target();
  float angle = 0;
  if (target) {
    const Vec2 direction = bullet.GetDirection();
    const float toTarget = SignedAngle(direction, target->Position2D() - bullet.Position2D());
    // With an angle of 30 the turn is at most 15 to either side: a target 10 off is aimed at
    // exactly, one 40 off is missed by 25.
    const float turn = std::clamp(toTarget, -setting.angle / 2, setting.angle / 2);
    // Init takes an angle measured from straight up, so the turned direction is converted back to
    // one.
    angle = SignedAngle({0, 1}, Rotated(direction, turn));
  } else {
    angle = static_cast<float>(Random::Range(0, kFullCircle));
  }
  bullet.Init({.position = bullet.Position(),
               .angles = {0, 0, angle},
               .team = team,
               .target = target,
               .caster = role});
}

void AiCommander::OnShootOutBullet(BulletEntity& bullet) {
  // An attack on a breakable hits its collider as the bullet leaves, without waiting for the two
  // to meet. The target is checked again, as it may have gone since the attack began.
  if (!aiStatusData->isAttackingDestroyableObject) return;
  auto* object = dynamic_cast<DestroyableEntity*>(Target());
  if (!object || object->IsDead() || object->IsTrash()) return;
  if (Collider* collider = object->GetViewComponent<Collider>()) bullet.HitCollider(collider);
}

// No template, no view or no bullet on it: nothing is made.
BulletEntity* AiCommander::CreateBullet(const BulletPlacement& placement, const AttackSettingPtr& given) {
  const AttackSettingPtr setting = given ? given : currentAttackSetting;
  if (!setting || !role) return nullptr;
  RoleEntity& self = *role;
  // A plain shot names its template in storage kept from the shot before, so that naming it copies
  // nothing new.
  thread_local PrefabInfo shot;
  PrefabInfo other;
  const PrefabInfo* prefab = &other;
  // The order decides: a combo's skill effect comes before a summon's projectile, and the
  // setting's own bullet is used only when neither applies.
  if (setting->subType == SubAttackType::Combo && usingSkill && !usingSkill->prefab.empty()) {
    other = PrefabInfo(ResType::PrefabSkillEffect, usingSkill->prefab);
  } else if (setting->type == AttackType::Summon) {
    const AssetRef<Template> projectile =
        self.GetPropertyAssetReference(ObjectPropertyKey::PrefabSummonProjectile);
    if (!projectile) return nullptr;
    other = projectile;
  } else if (setting->bullet) {
    shot.prefab = setting->bullet;
    prefab = &shot;
  } else {
    return nullptr;
  }
  Transform* point = placement.shootTransform;
  // The offset is added to the role's position only when there is no shoot point.
  const Vec3 position = point ? point->Position() : self.Position() + ToVec3(placement.shootPos);
  ObjectsManager* objects = ObjectsManager::Instance();
  RenderObject* view = objects ? objects->CreateObject(*prefab, position) : nullptr;
  auto* bullet = GetEntity<BulletEntity>(view ? &view->Object() : nullptr);
  if (!bullet) return nullptr;
  if (placement.isLocal && point) bullet->SetParent(point);
  const float angle = BulletAngle(placement, *setting);
  // This note is what lets OnBulletEnding recognise the bullet and a bullet born of it find its
  // attack.
  bulletFromAttack[bullet] = setting;
  const Vec3 ownAngles = self.EulerAngles();
  bullet->Init({.position = position,
                .angles = {ownAngles.x, ownAngles.y, angle},
                .team = team,
                .target = Target(),
                .caster = &self});
  if (setting->holdBullet) {
    bullet->SetParent(transform);
    // Listed so that DestroyHoldingBullets can end it along with the attack.
    holdingBullets.emplace_back(bullet);
  }
  ConnectBullet(*bullet);
  if (bullet->HaveStaticFlag(BulletStaticFlag::ChildOfCaster)) bullet->SetParent(transform);
  // The bullet's effect lasts as long as the skill says, not its own default time.
  if (usingSkill && usingSkill->HasParam(SkillParameter::DurationEffect) && bullet->skillEffectEntity) {
    bullet->skillEffectEntity->SetTime(usingSkill->GetFloat(SkillParameter::DurationEffect));
  }
  return bullet;
}

void AiCommander::ConnectBullet(BulletEntity& bullet) {
  BulletHandlers& handlers = bulletHandlers;
  // The handlers are built once and copied to each bullet, and built again only when the commander
  // serves another enemy.
  if (!handlers.ended || handlers.enemy != enemy) {
    handlers.enemy = enemy;
    handlers.hit = nullptr;
    handlers.madeAnother = nullptr;
    if (EnemyEntity* self = enemy) {
      handlers.hit = [owner = Ref(self)](AttackArea* area, BulletEntity& from, Collider& other) {
        // A bullet can outlive its shooter, so the handler checks the owner and lets the hit pass
        // if it has gone.
        return owner ? owner->OnAttackOrBulletHitCollider(area, &from, other) : DamageResult::Pass;
      };
      handlers.madeAnother = [owner = Ref(self)](BulletEntity& old, BulletEntity& explosion) {
        if (owner) owner->OnGenNewBulletFromBullet(old, explosion);
      };
    }
    handlers.ended = [self = Ref(this)](BulletEntity& ended) {
      if (self) self->OnBulletEnding(&ended);
    };
  }
  // Without an enemy only the end is reported.
  if (enemy) {
    bullet.OnHitCollider = handlers.hit;
    bullet.OnGenNewBullet = handlers.madeAnother;
  }
  bullet.OnEndBullet = handlers.ended;
}

void AiCommander::OnBulletEnding(BulletEntity* bullet) {
  if (!bullet) return;
  if (const AttackSettingPtr* setting = bulletFromAttack.Find(bullet)) {
    // The summoned role appears where the projectile ended, so this is done while its position
    // still holds.
    if (*setting && (*setting)->type == AttackType::Summon) RealSummon(**setting, bullet->Position2D());
    // The note is only marked for removal here, so that a bullet made as this one ends can still
    // look up its attack.
    toBeRemovedBullets.emplace_back(bullet);
  }
  // Cleared so that the same end is not reported twice.
  bullet->OnEndBullet = nullptr;
}

void AiCommander::CheckBulletsRealEnd() {
  if (toBeRemovedBullets.empty()) return;
  // What a bullet made as it ended, such as an explosion, has no word of its own end here: it is let go of
  // with the next that ends, once it has gone, so that its storage can be made again.
  for (const auto& [bullet, attack] : bulletFromAttack) {
    // Collected first and erased after the loop, because the map must not change while it is being
    // walked.
    if (!bullet || bullet->IsDestroyed()) toBeRemovedBullets.emplace_back(bullet);
  }
  // Their entries' storage waits for the next bullets' notes.
  for (const Ref<BulletEntity>& ended : toBeRemovedBullets) bulletFromAttack.EraseKeepingRoom(ended);
  toBeRemovedBullets.clear();
}

void AiCommander::SetAttackSettingToGenningBullet(BulletEntity* genFrom, BulletEntity* genning) {
  if (!genning) return;
  AttackSettingPtr setting;
  // Copied out before the insertion below, which may move the map's storage and leave the found
  // pointer dangling.
  if (const AttackSettingPtr* parent = genFrom ? bulletFromAttack.Find(genFrom) : nullptr) setting = *parent;
  // A bullet with no known parent counts as part of the current attack. With no attack either, it
  // gets no note.
  if (!setting) setting = currentAttackSetting;
  if (setting) bulletFromAttack[genning] = setting;
}

// Held objects that have ended may be in the pool or in another's use by now, so they are only forgotten.
void AiCommander::DestroyHoldingBullets(bool isOnlyReady) {
  if (!isOnlyReady) {
    // The list is taken out first, so that whatever ending an object sets off cannot change it
    // during the loop.
    const std::vector<Ref<RenderEntity>> held = std::exchange(holdingBullets, {});
    for (const Ref<RenderEntity>& each : held) {
      RenderEntity* object = each;
      if (!object || object->IsTrash()) continue;
      LogInfo("DestroyHoldingBullets {} {}", gameObject ? gameObject->name : std::string(), object->id);
      if (auto* effect = dynamic_cast<SkillEffectEntity*>(object)) {
        // Skill effects are told to start ending, while other objects are destroyed directly.
        effect->StartDestroy();
      } else {
        object->DestroyThis();
      }
    }
  }
  if (readyBullets) {
    const std::vector<Ref<BulletEntity>> ready = std::move(*readyBullets);
    readyBullets.reset();
    for (const Ref<BulletEntity>& bullet : ready) {
      if (bullet && !bullet->IsTrash()) bullet->DestroyBullet();
    }
  }
}

// Ends the held, prepared and thrown bullets. Those already shot and in none of these lists fly
// on.
void AiCommander::ClearAllBullets() {
  DestroyHoldingBullets();
  const std::vector<Ref<BulletEntity>> thrown = std::exchange(throwingWeapons, {});
  for (const Ref<BulletEntity>& weapon : thrown) {
    if (weapon && !weapon->IsTrash()) weapon->DestroyBullet();
  }
}

}  // namespace game
