// Bullets that a skill lets out over time, made ready before a shot, chained from foe to foe, or thrown
// and called back; and the clearing away of the bullets that a skill steers.
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/skill_state.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/foundation/collection_extension.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/types/skill_hint_types.h"
#include "game/fx/manual_emit_particle.h"
#include "game/fx/skill_effect_entity.h"
#include "game/player/entity/hero_clock.h"
#include "game/player/player_ammunition.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_entity.h"
#include "game/player/player_lock_on.h"
#include "game/player/player_skill_run.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/object_sprite.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

// Seconds between links of a chain started by a skill; an effect replaces it with its own
// CastChainInterval.
constexpr float kDefaultChainInterval = 0.05f;
// Compared with a squared length, so it stands for an offset of 0.00001 units.
constexpr float kLeastEmitOffsetSquared = 1e-10f;

// A target that has ended by now counts as none.
BattleEntity* Live(const Ref<BattleEntity>& target) {
  BattleEntity* entity = target.Get();
  return entity && !entity->IsTrash() && !entity->IsDead() ? entity : nullptr;
}

// Null when the target has no collider among its view components.
Collider* FirstCollider(const BattleEntity& target) {
  const std::vector<Collider*> colliders = target.GetViewComponentsInChildren<Collider>();
  return colliders.empty() ? nullptr : colliders.front();
}

}  // namespace

// Walks a generated pattern, one entry for each cast, and spreads the casts evenly over the time.
// A time or count of 0 means the skill's own value. With a time of 0.6 and 3 casts the interval is
// 0.2: casts go out at 0, 0.2 and 0.4, and the loop ends at 0.6. Casts beyond the end of the
// pattern send nothing out but still take their time. With createOnly the bullets are kept for
// CastSkillReadyBulletCoroutine to let go.
Routine PlayerEntity::CastSkillBulletCoroutine(SkillPtr skillState, float time, bool createOnly,
                                               int castCount) {
  if (!skillState || !skillState->Data()) co_return;
  const SkillDataNew& skill = *skillState->Data();
  if (time == 0) time = skillState->GetFloat(SkillParameter::DurationCast);
  if (castCount == 0) castCount = std::max(skillState->GetInt(SkillParameter::CountCast), 1);
  const bool endAnimation = skill.HasParam(SkillParameter::HasEndAnimation);
  const bool endAnimationCast = skill.HasParam(SkillParameter::EndAnimationHasCast);
  const float interval = time / static_cast<float>(castCount);
  // Waits are measured from this moment and not from the previous cast, so frames that run late
  // don't add up.
  const float start = hero::LevelTime();
  const auto pivot = skill.HasParam(SkillParameter::CastPivot)
                         ? static_cast<SkillPivotType>(skillState->GetInt(SkillParameter::CastPivot))
                         : SkillPivotType::Self;
  const auto shape = skill.HasParam(SkillParameter::CastShape)
                         ? static_cast<SkillShapeType>(skillState->GetInt(SkillParameter::CastShape))
                         : SkillShapeType::None;
  // Both calls that generate a pattern share this one object, so what the first records in it is
  // still there for a later one.
  TargetUses uses;
  std::vector<BulletGenningInfo> pattern = GenSkillBulletPosAndAngles(skillState, &uses, false, 0, 0);
  // Just these two shapes look for new targets when an entry's target has ended; the others cast
  // their entries without one.
  const bool needTarget = shape == SkillShapeType::ToTarget || shape == SkillShapeType::AtTarget;
  Vec3 centre = Position();
  // The enemy's position is read once, so the centre stays put if the enemy walks on. Without a
  // locked enemy the hero's position at the start serves, and it isn't refreshed in the loop as it
  // is for Self.
  if (pivot == SkillPivotType::Target && lockOn->lockingEnemy) {
    centre = lockOn->lockingEnemy->Position();
    if (shape == SkillShapeType::Circle)
      ammo->ShowCircleRangeHint(centre, time, skillState->GetFloat(SkillParameter::RangeRadius));
  }
  int noTargetWait = 0;
  // The cast at which the present pattern begins. If a new pattern is made at cast 2, shift
  // becomes 2, and casts 2, 3 and 4 use its entries 0, 1 and 2.
  int shift = 0;
  ammo->StartSkillManualEmit(skillState);
  for (int i = 0; i < castCount; ++i) {
    if (pivot == SkillPivotType::Self) centre = Position();
    const int e = i - shift;
    if (needTarget && e >= 0 && e < static_cast<int>(pattern.size()) && !Live(pattern[e].target)) {
      // A search that finds no target sets the count to 2, so the next two casts that lack a
      // target just count down and the third searches again. A failure at cast 3 is thus tried
      // again at cast 6, while the pattern still reaches that far. This spares a full search on
      // each cast when nobody is near.
      if (noTargetWait == 0) {
        pattern = GenSkillBulletPosAndAngles(skillState, &uses, false, 0, 0);
        if (!pattern.empty() && Live(pattern[0].target)) {
          shift = i;
        } else {
          noTargetWait = 2;
        }
      } else {
        --noTargetWait;
      }
    }
    // Worked out anew, since the block above may have replaced the pattern and moved shift; the
    // range check has to be made against the new pattern too.
    const int entry = i - shift;
    if (entry >= 0 && entry < static_cast<int>(pattern.size())) {
      const BulletGenningInfo& cast = pattern[entry];
      // False means that the skill has no emitter, and an ordinary bullet is cast instead. The
      // target is checked again here because the entry may still name one that has ended.
      if (!ammo->EmitSkillParticle(skill, centre + cast.pos, cast.pos, Live(cast.target))) {
        BulletEntity* bullet = CastOneSkillBullet(skillState, centre + cast.pos, cast.angle,
                                                  Live(cast.target), createOnly, cast.fromEffect.Get());
        if (createOnly && bullet) ammo->KeepReadyBullet(bullet);
      }
    }
    // Under TimeStop each wait is a whole interval of real time and doesn't consult the level
    // clock, so it isn't corrected for lateness as the other branch is.
    if (skill.HasFlag(SkillFlag::TimeStop)) {
      if (interval > 0) co_await RealSeconds(interval);
    } else {
      // Time left until the next cast is due. With a start at 10, an interval of 0.2 and i = 1,
      // the next is due at 10.4; if the clock reads 10.23, the wait is 0.17. A cast that is
      // already late follows at once.
      const float wait = start + interval * static_cast<float>(i + 1) - hero::LevelTime();
      if (wait > 0) co_await Seconds(wait);
    }
    // True after the wait of the last cast but one, so the end animation starts just before the
    // last cast: with 4 casts, at i = 2. A single cast doesn't reach it.
    if (endAnimation && endAnimationCast && castCount == i + 2) PlaySkillAnimation(skillState, "End");
  }
  ammo->EndCastLoop(skill);
  co_await NextFrame();
}

// Clears the former emitter first, so a skill without ManualEmitBullet can't shoot through one
// left by an earlier skill. An effect of another type leaves null as well, and the casts then fall
// back to bullets. The skill's data must be present; CastSkillBulletCoroutine checks it before
// calling.
void PlayerAmmunition::StartSkillManualEmit(const SkillPtr& skillState) {
  currentSkillManualEmit = nullptr;
  if (skillState->Data()->HasParam(SkillParameter::ManualEmitBullet)) {
    currentSkillManualEmit =
        dynamic_cast<ManualEmitParticleEntity*>(hero.TryCreateSkillEffect(skillState, hero.Position()));
  }
}

// A shot of the emitter falls on the target, and its landing strikes it; without a target it falls on its
// point of the pattern, when that is away from the centre, and strikes nothing.
bool PlayerAmmunition::EmitSkillParticle(const SkillDataNew& skill, Vec3 at, Vec3 offset,
                                         BattleEntity* target) {
  ManualEmitParticleEntity* emitter = currentSkillManualEmit.Get();
  if (!emitter) return false;
  if (target) {
    const Vec3 point = target->Position();
    LogInfo("{} Emit at target {} {},{}", hero::LevelTime(), target->Name(), point.x, point.y);
    hero.PlayAudioAtPosition(skill.audioCast, point);
    // The callback runs later, so it holds references and looks at both again: a hero that is gone
    // or a target that ended in the meantime means no hit.
    emitter->Emit(Vec2(point), [self = Ref(&hero), struck = Ref(target)] {
      BattleEntity* reached = Live(struck);
      if (!self || !reached) return;
      self->OnAttackHitEnemy({}, dynamic_cast<EnemyEntity*>(reached), FirstCollider(*reached));
    });
    return true;
  }
  // Returns true though nothing was emitted, as the cast counts as handled; false would make the
  // caller cast a bullet in its place.
  if (LengthSquared(offset) < kLeastEmitOffsetSquared) return true;
  LogInfo("{} Emit at null {},{}", hero::LevelTime(), at.x, at.y);
  hero.PlayAudioAtPosition(skill.audioCast, at);
  emitter->Emit(Vec2(at));
  return true;
}

// Both casting coroutines call this after their last wait, to let a held or looping pose move on.
// The loop is broken just when the sprite still plays this skill's animation, so a loop of some
// other animation that took over is left alone.
void PlayerAmmunition::EndCastLoop(const SkillDataNew& skill) {
  Ref<ObjectSprite> sprite = hero.GetSpriteController();
  if (!sprite) return;
  if (sprite->GetCurrentAnimationOriginName() == skill.animation &&
      (sprite->IsCurrentAnimationLoop() || sprite->IsCurrentInEventLoop())) {
    sprite->BreakLoop();
  } else {
    hero.TryResumeAnimationLoopPause();
  }
}

void PlayerAmmunition::ShowCircleRangeHint(Vec3 centre, float time, float radius) {
  ObjectsManager* objects = ObjectsManager::Instance();
  RenderObject* view =
      objects ? objects->CreateObject(ResType::PrefabOtherEffect, "CircleRangeHint", centre) : nullptr;
  RenderEntity* hint = view ? view->entity.Get() : nullptr;
  if (!hint) return;
  hint->SetLocalScale(Vec3(radius));
  // The lambda captures nothing and takes its values as parameters, because these are copied into
  // the coroutine's frame. Captures would live in the temporary closure, which is gone by the time
  // the wait ends.
  hint->StartRoutine([](Ref<RenderEntity> shown, float seconds) -> Routine {
    co_await Seconds(seconds);
    if (shown) shown->DestroyThis();
  }(hint, time));
}

// Strikes the target, then hops to the nearest enemy not yet struck, up to count links. The
// numbers and prefabs come from the effect if it has data, otherwise from the skill; with neither,
// count stays 0 and nothing is cast. A count of 3 with enemies A, B and C in reach gives a bullet
// at A, one from A to B and one from B to C.
Routine PlayerEntity::ChainBulletCoroutine(Ref<BattleEntity> target, SkillPtr fromSkill,
                                           Ref<EffectStatus> fromEffect, Ref<BattleEntity> prevTarget,
                                           bool isFromNetwork) {
  float interval = kDefaultChainInterval;
  int count = 0;
  float range = 0;
  PrefabInfo link;
  PrefabInfo first;
  if (EffectStatus* effect = fromEffect.Get(); effect && effect->data) {
    count = effect->GetInt(EffectParameter::Count);
    range = effect->GetFloat(EffectParameter::Radius);
    interval = effect->GetFloat(EffectParameter::CastChainInterval);
    link = PrefabInfo(effect->data->GetPrefab(EffectPrefabType::Cast));
    const AssetRef<Template> self = effect->data->GetPrefab(EffectPrefabType::CastSelf);
    // The first shot may look different from the links between foes; without a CastSelf prefab it
    // looks the same.
    first = self ? PrefabInfo(self) : link;
  } else if (fromSkill && fromSkill->Data()) {
    count = fromSkill->GetInt(SkillParameter::CountCast);
    range = fromSkill->GetFloat(SkillParameter::RangeFindTarget);
    link = first = GetSkillEffectPrefabInfo(*fromSkill->Data()).value_or(PrefabInfo());
  }
  BattleEntity* current = Live(target);
  std::vector<const BattleEntity*> visited;
  // Where the next link starts. The first pass uses it just when there is a previous target, and
  // later passes use the position of the foe struck before, so the other fallbacks here are not
  // launched from.
  Vec3 last = prevTarget ? prevTarget->Position() : current ? current->Position() : Vec3(0);
  const bool hadPrevious = static_cast<bool>(prevTarget);
  // A chain from the network makes this one link and doesn't search for further foes.
  if (isFromNetwork) count = 1;
  const BulletOrigin origin{.fromSkill = fromSkill, .fromEffect = fromEffect};
  for (int i = 0; i < count; ++i) {
    // May be null when the target has ended. One bullet is then still cast without a target, and
    // the chain stops below.
    visited.push_back(current);
    if (i > 0 || hadPrevious) {
      CastBullet(link, last, Vec3(0), current, origin);
    } else {
      CastBullet(first, current, origin);
    }
    if (!current) break;
    last = current->Position();
    if (i < count - 1) {
      const std::vector<EnemyEntity*> near = GameFunctions::GetObjectsNearExactly<EnemyEntity>(
          RenderObjectType::Enemy, current->Position(), range, team);
      LogInfo("CastBullet  GetBattleObjectsNearExactly {}", near.size());
      // The search is centred on the foe just struck, so a lone result is taken to be that foe
      // itself.
      if (near.size() < 2) break;
      EnemyEntity* next = nullptr;
      float nearest = 0;
      for (EnemyEntity* enemy : near) {
        // Keeps the chain from bouncing back: with A and B struck, the next link from B passes
        // over A even if A is nearest. The pointers are compared and not followed, so entries that
        // have ended do no harm.
        if (std::ranges::find(visited, enemy) != visited.end()) continue;
        const float distance = Length(enemy->Position2D() - current->Position2D());
        if (!next || distance < nearest) {
          next = enemy;
          nearest = distance;
        }
      }
      if (!next) break;
      current = next;
    }
    if (interval > 0) {
      // The foe may be destroyed during the wait, so a reference is kept across it and the plain
      // pointer is read anew. With an interval of 0 there is no wait, and the whole chain goes out
      // in one frame.
      const Ref<BattleEntity> waiting(current);
      co_await Seconds(interval);
      // The next link ends the chain if its target has ended meanwhile.
      current = Live(waiting);
      if (!current) break;
    }
  }
  co_await NextFrame();
}

void PlayerEntity::StartChainBullet(BattleEntity* target, SkillPtr fromSkill, EffectStatus* fromEffect) {
  StartRoutine(ChainBulletCoroutine(target, std::move(fromSkill), fromEffect, nullptr, false));
}

// Loops over a copy, so that a bullet's destruction may change the list without upsetting the
// loop. Mp is unlocked once a weapon thrown by a skill is destroyed.
void PlayerEntity::TryDestroySkillThrowedWeapon() {
  for (const Ref<BulletEntity>& bullet : std::vector(controllingBullets)) {
    if (!bullet || !bullet->HaveStaticFlag(BulletStaticFlag::ThrowedWeapon)) continue;
    const BulletInfo* info = ammo->FindBulletInfo(bullet.Get());
    if (!info || !info->fromSkill) continue;
    bullet->DestroyBullet();
    IsMpLocking = false;
  }
  std::erase_if(controllingBullets, [](const Ref<BulletEntity>& bullet) {
    return bullet && bullet->HaveStaticFlag(BulletStaticFlag::ThrowedWeapon);
  });
}

// A null skill means the one in use. Bullets are matched by the skill state that cast them, so
// those of other skills stay.
void PlayerEntity::TryDestroySkillControllingBullets(SkillPtr skillState, bool includeThrowed) {
  if (!skillState) skillState = usingSkillState;
  for (const Ref<BulletEntity>& held : std::vector(controllingBullets)) {
    BulletEntity* bullet = held.Get();
    if (!bullet) continue;
    const BulletInfo* info = ammo->FindBulletInfo(bullet);
    if (!info || info->fromSkill != skillState) continue;
    if (!includeThrowed && bullet->HaveStaticFlag(BulletStaticFlag::ThrowedWeapon)) continue;
    // The reference held points into the loop's copy, so it stays valid after the erase. The
    // bullet leaves the list and its parent before it is destroyed.
    std::erase(controllingBullets, held);
    if (bullet->IsMounted()) bullet->SetParent(nullptr);
    if (!bullet->IsTrash()) bullet->DestroyBullet();
  }
}

// Does nothing unless the hero is hidden, so it may be called repeatedly. It has to run while
// usingSkillState is still the skill that hid the hero, since the bullets are found by it; thrown
// weapons are left flying.
void PlayerEntity::ForceEndHidingAsBullet() {
  if (!skillRun->isHidingAsBullet) return;
  TryDestroySkillControllingBullets(usingSkillState, /*includeThrowed=*/false);
  Show(ShowPart::All);
  canBeHurt = true;
  skillRun->isHidingAsBullet = false;
  if (Ref<ObjectSprite> sprite = GetSpriteController()) sprite->ResumeAnimation();
}

}  // namespace game

namespace game {

// Builds a name from the weapon's bullet, "Ready" and a suffix. A bullet named "Arrow" with the
// suffix "Fire" gives "ArrowReadyFire" if that resource exists, otherwise "ArrowReady". A weapon
// that has a prefab but no bullet name uses the prefab as it is.
PrefabInfo PlayerEntity::GetBulletReadyPrefabInfo(bool affectByEffect) {
  const OneWeaponTypeSetting* setting = CurrentWeaponSetting();
  if (!setting) return {};
  if (setting->defaultBulletName.empty()) return PrefabInfo(setting->defaultBulletPrefab);
  const std::string name = setting->defaultBulletName + "Ready";
  const std::string suffix =
      TryOverrideTrailAndBulletSuffix(false, affectByEffect, SwordTrailRenderType::None).value_or("");
  if (!suffix.empty() && ResourceManager::GetResource<Template>(ResType::PrefabBullet, name + suffix)) {
    return PrefabInfo(ResType::PrefabBullet, name + suffix);
  }
  return PrefabInfo(ResType::PrefabBullet, name);
}

// Ends what the slot already shows before putting up a new one. A negative index thereby ends all
// of them and creates nothing.
void PlayerAmmunition::CreateBulletReady(int index) {
  TryEndBulletReady(index);
  if (index < 0 || !hero.skeletonSprite) return;
  // The index comes from an event's name: a point that the skeleton lacks shows nothing.
  const SkeletonSprite::Anchors* points = hero.skeletonSprite->FindAndCreateBulletReadyPoses();
  if (!points || index >= static_cast<int>(points->size()) || !(*points)[index]) return;
  Transform& point = *(*points)[index];
  RenderEntity* made = hero.CreateEffectObject(hero.GetBulletReadyPrefabInfo(true), point.Position(), &point);
  // Slots grow on demand: index 2 on an empty list makes three slots, the first two null.
  if (static_cast<int>(bulletReadys.size()) <= index) bulletReadys.resize(index + 1);
  bulletReadys[index] = dynamic_cast<SkillEffectEntity*>(made);
}

void PlayerEntity::TryEndBulletReady(int index) { ammo->TryEndBulletReady(index); }

// A negative index ends every slot in turn. Emptied slots stay in the list, so the indexes of the
// others don't move.
void PlayerAmmunition::TryEndBulletReady(int index) {
  if (index < 0) {
    for (int i = 0; i < static_cast<int>(bulletReadys.size()); ++i) TryEndBulletReady(i);
    return;
  }
  if (index >= static_cast<int>(bulletReadys.size()) || !bulletReadys[index]) return;
  RenderEntity& shown = *bulletReadys[index];
  if (auto* visual = dynamic_cast<SkillEffectEntity*>(&shown)) visual->StartDestroy();
  // Detached so that it no longer follows the skeleton's point once it has begun to end.
  shown.SetParent(nullptr);
  bulletReadys[index] = nullptr;
}

// The list is cleared afterwards, so one charge shows its bullets once; the loop runs over a copy
// in case a creation changes the list.
void PlayerAmmunition::TryCreateBulletReadyOnCharged() {
  if (bulletReadysToCreateOnCharged.empty()) return;
  for (int index : std::vector(bulletReadysToCreateOnCharged)) CreateBulletReady(index);
  bulletReadysToCreateOnCharged.clear();
}

}  // namespace game

namespace game {

// Lets go of the bullets made ahead, in random order and evenly over the time: 5 bullets over 1
// second leave 0.2 apart. The count comes from the bullets held, so the castCount argument is
// ignored. Without a skill state and with a time of 0, all go in the same frame.
Routine PlayerEntity::CastSkillReadyBulletCoroutine(SkillPtr skillState, float time, bool /*createOnly*/,
                                                    int /*castCount*/) {
  std::vector<Ref<BulletEntity>> bullets = ammo->TakeReadyBullets();
  if (bullets.empty()) co_return;
  if (time == 0 && skillState) time = skillState->GetFloat(SkillParameter::DurationCast);
  CommonFunctions::Shuffle(bullets);
  const int castCount = static_cast<int>(bullets.size());
  const float interval = time / static_cast<float>(castCount);
  const float start = hero::LevelTime();
  const SkillDataNew* skill = skillState ? skillState->Data() : nullptr;
  const bool timeStop = skill && skill->HasFlag(SkillFlag::TimeStop);
  for (int i = 0; i < castCount; ++i) {
    // A bullet that was never made, or has ended while it waited, is passed over; the others keep their
    // time.
    if (BulletEntity* bullet = bullets[i].Get(); bullet && !bullet->IsTrash()) bullet->Go();
    if (timeStop) {
      if (interval > 0) co_await RealSeconds(interval);
    } else {
      const float wait = start + interval * static_cast<float>(i + 1) - hero::LevelTime();
      if (wait > 0) co_await Seconds(wait);
    }
  }
  if (skill) ammo->EndCastLoop(*skill);
  co_await NextFrame();
}

// Pays for the skill and, where it casts several bullets over a time, starts making them ahead.
// False tells the caller that the payment failed or that the skill has no casting action. The
// payment comes before the action check, so false doesn't prove that no Mp was spent.
bool PlayerAmmunition::SkillCreateBullet(const SkillPtr& skillState, const SkillPtr& mpState, float time) {
  const SkillDataNew* skill = skillState ? skillState->Data() : nullptr;
  if (!skill) return false;
  // mpState decides just the action the cost is booked under; the amount comes from skillState.
  const AttackActionType action = mpState ? mpState->Action : skillState->Action;
  if (skill->useType == SkillUseType::Active &&
      !hero.TryConsumeMp(skillState->MP(), /*showMsg=*/true, action)) {
    return false;
  }
  if (!skill->HasAction(SkillActionFlag::Cast) && !skill->HasAction(SkillActionFlag::CastWeapon) &&
      !skill->HasAction(SkillActionFlag::SpecialRoll)) {
    return false;
  }
  // A single bullet, or a time of 0, makes nothing ahead and still returns true. The final 0 lets
  // the coroutine read CountCast itself.
  if (time > 0 && skillState->GetInt(SkillParameter::CountCast) > 1) {
    skillCreatingBulletCoroutine =
        hero.StartRoutine(hero.CastSkillBulletCoroutine(skillState, time, true, 0));
  }
  return true;
}

void PlayerAmmunition::KeepReadyBullet(BulletEntity* bullet) { readyBullets.emplace_back(bullet); }

void PlayerAmmunition::StartSkillShooting(Routine shooting) {
  skillShootingCoroutine = hero.StartRoutine(std::move(shooting));
}

void PlayerAmmunition::StartSkillRepeatCast(Routine repeating) {
  skillRepeatCastCoroutine = hero.StartRoutine(std::move(repeating));
}

// Kept under a handle of its own, which StopSkillCasting leaves running.
void PlayerAmmunition::StartSkillBulletGoing(Routine going) {
  skillBulletGoingCoroutine = hero.StartRoutine(std::move(going));
}

// The handles are emptied after stopping, so a second call finds nothing to stop.
void PlayerAmmunition::StopSkillCasting() {
  if (skillRepeatCastCoroutine) hero.StopRoutine(skillRepeatCastCoroutine);
  if (skillShootingCoroutine) hero.StopRoutine(skillShootingCoroutine);
  skillRepeatCastCoroutine = {};
  skillShootingCoroutine = {};
}

// Throws one of several weapons; the index staggers them, so with an interval of 0.1 number 3
// leaves after 0.3 seconds and number 0 at once. Setting and combo are read before the wait, so a
// change of combo meanwhile doesn't alter the throw.
Routine PlayerEntity::ShootThrowedWeaponCoroutine(Ref<BulletEntity> bullet, int index, float interval) {
  const OneWeaponTypeSetting* setting = CurrentWeaponSetting();
  const Combo combo = currentUsingCombo;
  if (index > 0) co_await Seconds(interval * static_cast<float>(index));
  BulletEntity* shot = bullet.Get();
  // It may have ended while the others went first.
  if (!shot || shot->IsTrash()) co_return;
  if (combo && setting && combo->bulletAnimation >= 0 &&
      combo->bulletAnimation < static_cast<int>(setting->bulletAnimations.size())) {
    if (Ref<ObjectSprite> sprite = shot->GetSpriteController()) {
      sprite->PlayAnimation(ObjectAnimation::None,
                            {.name = setting->bulletAnimations[combo->bulletAnimation]});
    }
  }
  shot->ResetLimitsToAttack();
  BattleEntity* target = Live(lockOn->lockingTarget);
  Vec2 aim;
  Vec2 targetPoint(0);
  if (target) {
    aim = target->Position2D();
  } else {
    // Without a target the aim lies ahead of the hero at attack range, and it is handed on as a
    // point too.
    aim = Position2D() + Direction() * GetCurrentAttackRange();
    targetPoint = aim;
  }
  // Measured from straight up and from the weapon's own position, so weapons that hover at
  // different places turn towards the same aim.
  const float angle = SignedAngle(Vec2(0, 1), aim - shot->Position2D());
  InitCastingBullet(*shot, shot->Position(), Vec3(0, 0, angle), target, {}, false, targetPoint);
  // Flies one unit beyond the aim, unless the combo asks for more. At a distance of 4 the limit is
  // 5; a combo distance of 8 raises it to 8, while one of 3 leaves it at 5.
  float limit = Length(aim - shot->Position2D()) + 1;
  if (combo && combo->bulletFlyDistance > 0) limit = std::max(limit, combo->bulletFlyDistance);
  shot->SetTempFlyDis(limit);
}

// Tries the repeat effect at once and then every interval seconds; an interval of 0 or less gives
// a single try. The attack id is remembered because the status alone can't tell this skill from
// another one started during the wait.
Routine PlayerEntity::SkillRepeatCastCoroutine(int interval) {
  const int attackId = attackState->_attackId;
  while (true) {
    if (_status != RoleState::Skill || attackState->_attackId != attackId) co_return;
    if (Effects().TryTriggerOneEffectByType(EffectTypeNew::SkillRepeat)) SkillRepeatCastBullet();
    if (interval <= 0) co_return;
    co_await Seconds(static_cast<float>(interval));
  }
}

// Casts the skill in use once more without cost, or the skill named by RepeatAlterSkillId in its
// place, at the level of the one in use. An id that isn't found leaves the skill in use as the one
// to cast.
void PlayerEntity::SkillRepeatCastBullet() {
  LogInfo("SkillRepeatCastBullet ");
  skillRun->hasSkillCastOut = false;
  SkillPtr state = usingSkillState;
  if (usingSkill && usingSkillState && usingSkill->HasParam(SkillParameter::RepeatAlterSkillId)) {
    const int alterId = usingSkillState->GetInt(SkillParameter::RepeatAlterSkillId);
    if (const SkillDataNew* alter = DataManager::Instance().GetSkill(alterId)) {
      const AttackRecord record = GetCurrentAttackStatus();
      state =
          GetSkillState(alter, usingSkillState->Level(), 0, record ? record->type : AttackActionType::None);
    }
  }
  if (!state) return;
  SkillCastBullet(state, 0, /*dontConsumeMp=*/true, false, 0);
}

}  // namespace game
