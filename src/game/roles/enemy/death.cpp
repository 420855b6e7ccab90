/*
 * Takes an enemy from its last blow to a body that bleeds, splits, raises a ghost or fades. Die
 * does its work once: it leaves the fight, chooses the death effect, reports the death and may
 * drop items. UpdateDead then follows the body by its speed and the time since death, with the
 * progress kept as flags in StatusData so that each step happens once. SetAsDead and SetAsLive set
 * those flags directly, without a fight. Split children and ghosts both come from Spawn, and
 * OnEnemyDied clears bodies that lie too close together.
 */
#include "engine/animation/skeleton_followers.h"
#include "engine/physics/physics.h"
#include "game/ai/commander/ai_commander.h"
#include "game/ai/core/global_enemy_controller.h"
#include "game/data/data_manager.h"
#include "game/data/rows/role_rows.h"
#include "game/data/settings/elite_enhance_setting.h"
#include "game/data/settings/game_const.h"
#include "game/data/settings/game_setting.h"
#include "game/foundation/events/fight_feedback.h"
#include "game/foundation/events/statistics_events.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/generated_level.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/run_context.h"
#include "game/foundation/run_control.h"
#include "game/fx/audio/audio_manager.h"
#include "game/fx/particle_ending.h"
#include "game/fx/skill_effect_entity.h"
#include "game/level/generation/pipeline/level_records.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/roles/enemy/enemy_spawn.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

using Key = ObjectPropertyKey;

constexpr float kSplitScatter = 1;
constexpr float kSplitProbeRadius = 0.5f;

// Lets its particles play out, if it can.
void EndLiveEffect(SceneObject& object) {
  auto* ending = object.GetComponent<ParticleEnding>();
  ending ? ending->End() : object.SetActive(false);
}

float LevelTime() {
  const RunContext* run = RunContext::Current();
  return run ? run->LevelClock() : 0;
}

}  // namespace

void EnemyEntity::Die(SceneObject* attacker, DeadEffectType type) {
  // Keeps a second call from repeating the sound, the notices and the drop.
  if (IsDead()) return;
  // The animation's ShakeEnd may not come any more, so a constant shake has to be stopped here.
  if (std::exchange(hasShakeBegin, false)) OnFightFeedback(ShakeNotice{ShakeNotice::Kind::Stop});
  PlayDeathSound();
  Varient = PoolVarient::Dead;
  LeaveBattle();
  if (usingAiCommander) usingAiCommander->OnDie();
  ClearAnimation(currentTurningCycle.animation);

  const bool isGhost = HaveDynamicFlag(ObjectDynamicFlag::Ghost);
  if (isGhost) {
    // A ghost skips the base class's death and is only marked dead. It leaves no body, since it is
    // destroyed further down, and it gets no ghost time.
    SetIsDead(true);
  } else {
    RoleEntity::Die(attacker, ChooseDeadEffect(type));
    RandomGhostTime();
  }
  if (eliteEffect && !eliteEffect->IsTrash()) eliteEffect->StartDestroy();
  SetHurtAreasActive(false);
  // Opens the slide again, so that UpdateDead calls DeadEnd once the body has come to rest.
  StatusData().isDeadMoveEnd = false;
  // After a clearing death the split counts as done, and CheckSplit spawns nothing.
  StatusData().deadSplitDone = isForceDieClear;
  RevokeHpUI();
  OnDie(*this);
  ObjectsManager::Instance()->OnEnemyDied(*this);
  OnFightFeedback(ShakeNotice{ShakeNotice::Kind::M});

  if (isGhost) {
    ObjectsManager::Instance()->CreateObject(ResType::PrefabOtherEffect, "EffectGhostDie", Position());
    DestroyThis();
  } else if (!HaveProperty(Key::RealDeadOnAnimationEnd)) {
    // Enemies with RealDeadOnAnimationEnd drop in OnAnimationComplete instead, and a ghost has
    // taken the branch above without a drop.
    TryDrop();
  }
  if (team == Team::Enemy && monsterData) {
    OnStatisticsNotice(CountNotice(RecordItem::EnemyDamageToPlayerAverage, IsElite(), monsterData->id,
                                   StatusData().totalDamage));
  }
}

// Also called when a summon's time runs out. It gives up what the enemy holds elsewhere: a
// companion's entries in the player's team, or otherwise the enemy's attack and its walk in the
// crowd controller.
void EnemyEntity::LeaveBattle() {
  if (RunControl* controller = RunControl::Current()) controller->OnEnemyDisable(this);
  if (team == Team::Player) {
    if (RunContext* run = RunContext::Current()) std::erase(run->PlayerTeam(), this);
  } else if (GlobalEnemyController* crowd = GlobalEnemyController::Instance()) {
    crowd->EndAttack(this);
    crowd->EndWalkingTo(this);
  }
}

void EnemyEntity::PlayDeathSound() {
  const Enemy& settings = PrefabInstance();
  if (settings.deadAudio == AudioUseType::None) return;
  // A rate of 0 means the sound plays on every death, not on none; 0.3 plays it on about three in
  // ten.
  if (settings.deadAudioPlayRate == 0 || Random::Looks().Value() < settings.deadAudioPlayRate) {
    AudioManager::PlayRandomSfx(settings.deadAudio, Position2D());
  }
}

// The first match wins, and the asked type counts only when nothing about the enemy itself
// decides.
DeadEffectType EnemyEntity::ChooseDeadEffect(DeadEffectType asked) {
  // The flag is set even if a later line picks another effect, because others read it: split
  // children inherit it, and OnEnemyDied leaves such bodies out of its count.
  if (HaveProperty(Key::DieFadeOut)) AddDynamicFlag(ObjectDynamicFlag::DieFadeOut);
  if (IsCopy()) return DeadEffectType::FadeOut;
  if (HaveProperty(Key::DeadEndDestroy)) return DeadEffectType::DestroyAtEnd;
  // None keeps the body until CheckSplit has used it. A cleared enemy will not split, so it can be
  // destroyed at the end.
  if (HaveProperty(Key::DeadSplitNum))
    return isForceDieClear ? DeadEffectType::DestroyAtEnd : DeadEffectType::None;
  return HaveDynamicFlag(ObjectDynamicFlag::DieFadeOut) ? DeadEffectType::FadeOut : asked;
}

void EnemyEntity::ForceDie(bool clearAll) {
  // Has to be set before Die, which reads it both for the death effect and for deadSplitDone.
  isForceDieClear = clearAll;
  if (clearAll && usingAiCommander) usingAiCommander->ClearAllBullets();
  Die(nullptr);
}

void EnemyEntity::UpdateDead() {
  EnemyStatusData& record = StatusData();
  record.timeAfterDead += DeltaTime;
  const Vec2 velocity = GetVelocity();
  // Blood waits until the slide has slowed down: with a DieMoveSpeed of 2, a body moving at 3
  // leaves none yet, one at 1.5 does.
  if (!record.deadBloodCreated && Length(velocity) <= GetPropertyFloat(Key::DieMoveSpeed) &&
      !HaveProperty(Key::RealDeadOnAnimationEnd)) {
    CreateDeadBlood();
  }
  // The slide of its death begins only with the next physics step; until then it still needs its collider.
  if (!record.isDeadMoveEnd && Approximately(velocity, Vec2(0)) && record.timeAfterDead > 2 * FixedDeltaTime)
    DeadEnd();
  CheckGhostGen();
  CheckSplit();
}

void EnemyEntity::CreateDeadBlood() {
  StatusData().deadBloodCreated = true;
  OnFightFeedback(BloodStainNotice{this});
}

void EnemyEntity::DeadEnd() {
  // Keeps UpdateDead from coming here again. SetAsDead calls this directly, having no slide to
  // wait for.
  StatusData().isDeadMoveEnd = true;
  RevokeHpUI();
  if (auto* collider = GetViewComponent<Collider>()) collider->SetEnabled(false);
  CheckEnemyLight();
}

// Shows the enemy as dead without a death taking place: no sound, drop or notice comes from here.
void EnemyEntity::SetAsDead(bool immediately) {
  Varient = PoolVarient::Dead;
  SetHurtAreasActive(false);
  // Seeking to the end of its death does not report that end.
  if (immediately) StatusData().isDeadAnimationEnd = true;
  SpriteDie(immediately);
  if (immediately) ShowMonsterLiveEffects(false);
  DeadEnd();
}

void EnemyEntity::SetAsLive() {
  Varient = PoolVarient::None;
  // An animation may have hidden the Collider part, so hurt areas and collider come back only if
  // that part is showing.
  const bool solid = IsShowing(ShowPart::Collider);
  SetHurtAreasActive(solid);
  SpriteLive();
  StatusData().isDeadMoveEnd = false;
  CheckHpUI();
  if (auto* collider = GetViewComponent<Collider>()) collider->SetEnabled(solid);
  ShowMonsterLiveEffects(true);
  CheckEnemyLight();
}

void EnemyEntity::SetHurtAreasActive(bool active) {
  if (!IsMounted()) return;
  for (SceneObject* area : GetPropertyGameObjects(Key::GoHurtArea)) {
    if (!area) continue;
    // An area with a follower is switched as a whole object; the others stay active and lose only
    // their collider.
    if (area->GetComponent<BoundingBoxFollower>()) {
      area->SetActive(active);
    } else if (auto* collider = area->GetComponent<Collider>()) {
      collider->SetEnabled(active);
    }
  }
}

void EnemyEntity::ShowMonsterLiveEffects(bool on) {
  if (!IsMounted()) return;
  for (SceneObject* effect : GetPropertyGameObjects(Key::GoLiveEffect)) {
    if (effect) on ? effect->SetActive(true) : EndLiveEffect(*effect);
  }
  // These are ended along with the others but not started again from here.
  for (SceneObject* effect : GetPropertyGameObjects(Key::GoLiveEffectNotAutoOn)) {
    if (effect && !on) EndLiveEffect(*effect);
  }
}

void EnemyEntity::SpriteRenderDie(bool immediately) {
  // Holds the base class back until the death animation has ended. OnAnimationComplete sets the
  // flag before it calls, and so gets through.
  if (StatusData().isDeadAnimationEnd || !HaveProperty(Key::RealDeadOnAnimationEnd))
    RoleEntity::SpriteRenderDie(immediately);
}

void EnemyEntity::SpriteShadowLive() {
  if (ObjectSprite* sprite = GetSpriteController()) sprite->ShowShadow();
  RoleEntity::SpriteShadowLive();
}

void EnemyEntity::SpriteShadowDie(float offsetScale) {
  // An offset of exactly 0 hides the shadow instead of moving it; SpriteShadowLive shows it again.
  offsetScale = TryGetPropertyFloat(Key::DieShadowOffset).value_or(offsetScale);
  if (offsetScale != 0) return RoleEntity::SpriteShadowDie(offsetScale);
  if (ObjectSprite* sprite = GetSpriteController()) sprite->HideShadow();
}

void EnemyEntity::FadeOutDead() {
  // The delayed call from OnEnemyDied may find the body already pooled, so this is checked first.
  if (IsTrash()) return;
  if (IsMounted()) {
    AddEffect(EffectId::EnemyDeadFadeOut);
  } else {
    DestroyThis();
  }
}

bool EnemyEntity::IsFadingOutDead() const {
  return HaveEffectId(static_cast<int>(EffectId::EnemyDeadFadeOut));
}

void EnemyEntity::TryDrop() {
  if (IsCopy() || team == Team::Player) return;
  const EnemyStatusData& record = StatusData();
  // Items set beforehand replace the random drop, and an enemy with a PrefabSplit entry has no
  // random drop at all. The gold below is decided separately and needs a hero.
  if (!record.noDrop && record.itemsToDrop) {
    GameFunctions::DropSpecificItems(Position(), *record.itemsToDrop);
  } else if (!record.noDrop && !PrefabInstance().propertyGameObject.contains(Key::PrefabSplit)) {
    DropAtRandom();
  }
  const RunContext* run = RunContext::Current();
  PlayerEntity* hero = run ? run->Hero() : nullptr;
  if (const int gold = hero ? hero->GetLuckyMoney(0, ItemSource::Enemy) : 0; gold > 0)
    GameFunctions::DropGolds(Position(), gold);
}

void EnemyEntity::DropAtRandom() {
  // Split is asked before Summoned, so an enemy with both flags uses the split rate. At 0.25 a
  // roll of 0.6 drops nothing; at 1 no roll is made.
  const float chance = HaveDynamicFlag(ObjectDynamicFlag::Split)
                           ? DataManager::Instance().gameConst->EnemySplitDropRate
                       : HaveDynamicFlag(ObjectDynamicFlag::Summoned)
                           ? DataManager::Instance().gameConst->EnemySummonedDropRate
                           : 1;
  if (chance < 1 && Random::Value() > chance) return;
  const int group = ShouldBeInTriggerRoom() ? DataManager::DropIdTriggerEnemy
                    : IsElite()             ? DataManager::DropIdEnemyElite
                                            : DataManager::DropIdEnemy;
  GameFunctions::DropRandomItemGroup(Position(), group);
}

void EnemyEntity::SetDropItem(std::shared_ptr<ItemData> item) {
  StatusData().itemsToDrop = {{std::move(item)}};
}

void EnemyEntity::CheckSplit() {
  EnemyStatusData& record = StatusData();
  const int count = GetPropertyInt(Key::DeadSplitNum);
  if (record.deadSplitDone || count < 1) return;
  if (!GetPropertyAssetReference(Key::PrefabSplit) && !HaveProperty(Key::SplitMonsterId)) return;
  const float delay = GetPropertyFloat(Key::DeadSplitTime);
  // Either way is enough. A delay of 0 switches the timed way off rather than splitting at once; a
  // delay of 1.5 splits on the first update with at least 1.5 seconds since death.
  const bool due = (delay != 0 && record.timeAfterDead >= delay) ||
                   (GetPropertyInt(Key::DeadSplitAnimation) > 0 && record.isDeadAnimationEnd);
  if (!due) return;

  // Set before the children are made, so the split is not tried again even if a spawn fails.
  record.deadSplitDone = true;
  ObjectsManager::Instance()->CreateObject(ResType::PrefabSkillEffect, "Smoke", Position());
  AudioManager::PlayRandomSfx(AudioUseType::EnemySmoke, Position2D());
  for (int child = 0; child < count; ++child) SpawnSplitChild();
  Hide(ShowPart::All);
}

Vec3 EnemyEntity::PickSplitPosition() {
  const Vec2 here = Position2D();
  const Vec2 direction = Rotated({0, 1}, Random::Range(0.f, 360.f));
  const auto wall =
      Physics::CircleCast(here, kSplitProbeRadius, direction, kSplitScatter, Layers::Mask({"Wall"}));
  // With a wall in reach the child goes to the circle's centre at contact, which leaves the
  // probe's radius between it and the wall.
  const Vec2 position = wall ? wall->centroid : here + direction * kSplitScatter;

  const RunContext* run = RunContext::Current();
  const TriggerRoom* room = run && ShouldBeInTriggerRoom() ? run->TriggeredRoom() : nullptr;
  // Inside a triggered room with a known outline, a spot off the room's points is given up for the
  // body's own place, so no child lands outside the room.
  const bool outside =
      room && !room->convex.empty() && !room->points.contains(run->Map()->PositionToPoint(position));
  return ToVec3(outside ? here : position);
}

// Null when there is no generated level or it makes no enemy, so callers have to check.
EnemyEntity* EnemyEntity::Spawn(const EnemySpawn& spawn) {
  const RunContext* run = RunContext::Current();
  GeneratedLevel* level = GeneratedLevel::Of(run);
  const Enemy* view = level ? level->GenOneEnemy(spawn) : nullptr;
  return view ? view->Entity() : nullptr;
}

void EnemyEntity::SpawnSplitChild() {
  EnemySpawn spawn{
      .position = PickSplitPosition(), .isTrigger = ShouldBeInTriggerRoom(), .dontTryDeactive = true};
  const auto& monsters = DataManager::Instance().monsters;
  // PrefabSplit wins over SplitMonsterId. An id without a row is logged, and that child is not
  // made.
  if (const AssetRef<Template> prefab = GetPropertyAssetReference(Key::PrefabSplit)) {
    spawn.prefabInfo = prefab;
  } else if (const auto row = monsters.find(GetPropertyInt(Key::SplitMonsterId)); row != monsters.end()) {
    spawn.monsterData = row->second;
  } else {
    return LogError("{} splits into the unknown monster {}", Name(), GetPropertyInt(Key::SplitMonsterId));
  }
  EnemyEntity* child = Spawn(spawn);
  if (!child) return;
  if (HaveDynamicFlag(ObjectDynamicFlag::DieFadeOut)) child->AddDynamicFlag(ObjectDynamicFlag::DieFadeOut);
  child->PrefabInstance().propertyInt[Key::DieEffect] = GetPropertyInt(Key::DieEffect);
  child->AddDynamicFlag(ObjectDynamicFlag::Split);
  const EliteEnhanceSetting* elites = DataManager::Instance().eliteSetting;
  if (elites && IsElite()) elites->Enhance(*child, {.copyFrom = id});
  // Raised last, when the child already has its flags and any elite enhancement.
  OnGenMore(*this, *child);
}

void EnemyEntity::RandomGhostTime() {
  // A moment on the level clock, not a countdown: at 100, with limits of 20 and 40, it falls
  // between 120 and 140.
  StatusData().ghostTime = LevelTime() + Random::Range(DataManager::Instance().gameSetting->ghostTimeMin,
                                                       DataManager::Instance().gameSetting->ghostTimeMax);
}

void EnemyEntity::CheckGhostGen() {
  EnemyStatusData& record = StatusData();
  if (!DataManager::Instance().gameSetting->enableGhost || HaveDynamicFlag(ObjectDynamicFlag::Ghost) ||
      record.ghostTime <= 0)
    return;
  if (record.ghostActive) {
    record.ghostActive = ghost && !ghost->IsDead();
    if (!record.ghostActive) RandomGhostTime();
    return;
  }
  const RoleEntity* hero = Target();
  // Past its time the ghost still waits until the hero is nearer than GhostGenDistance.
  if (LevelTime() < record.ghostTime || !hero || Distance(hero->Position(), Position()) >= GhostGenDistance)
    return;

  // Keeps later updates from raising another ghost, and as it is set before Spawn, a failed spawn
  // is not repeated each frame.
  record.ghostTime = kInfinity;
  ObjectsManager::Instance()->CreateObject(ResType::PrefabOtherEffect, "EffectReborn", Position());
  ghost =
      Spawn({.position = Position(), .prefabInfo = prefabInfo, .monsterData = monsterData, .isGhost = true});
  if (!ghost) return;
  ghost->SetRotation(Rotation());
  record.ghostId = ghost->id;
}

void EnemyEntity::SetAsGhost() {
  // This flag makes Die destroy the ghost without leaving a body, and CheckGhostGen skip it.
  AddDynamicFlag(ObjectDynamicFlag::Ghost);
  Sleep(GhostAwakeTime);
  AddEffect(EffectId::EnemyGhost);
}

// The objects' manager keeps the bodies off traps and from piling up. It handles nothing but enemies, so its
// body sits beside their deaths.
void ObjectsManager::OnEnemyDied(EnemyEntity& enemy) {
  const RunContext* run = RunContext::Current();
  const MapData* map = run ? run->Map() : nullptr;
  // A body on a trap point fades right away and does not enter the count below.
  if (map && map->trapPoints.contains(map->PositionToPoint(enemy.Position2D()))) return enemy.FadeOutDead();

  const GameSetting& setting = *DataManager::Instance().gameSetting;
  PoolListHandle<EnemyEntity*> bodies;
  for (RenderEntity* entity : GetActiveObjects(RenderObjectType::Enemy)) {
    auto* body = entity->Varient == PoolVarient::Dead ? dynamic_cast<EnemyEntity*>(entity) : nullptr;
    // Counts only bodies that would stay lying there. The enemy that just died can be among them,
    // since Die marks it dead before it calls this.
    if (body && body->IsDead() && !body->HaveDynamicFlag(ObjectDynamicFlag::DieFadeOut) &&
        !body->IsFadingOutDead() &&
        LengthSquared(body->Position2D() - enemy.Position2D()) < Square(setting.clearEnemyBodyRadius)) {
      bodies->push_back(body);
    }
  }
  const int count = std::ssize(bodies.List());
  // At most one body goes per death: with a density of 3, the fourth within the radius causes a
  // random one of the four to fade.
  if (count == 0 || count <= setting.clearEnemyBodyMaxDensity) return;
  EnemyEntity* chosen = bodies.List()[Random::Range(0, count)];
  // Body and delay are passed as parameters because the coroutine keeps its own copies of those;
  // captures would be gone with the lambda at the end of this statement.
  chosen->StartRoutine([](Ref<EnemyEntity> body, float delay) -> Routine {
    co_await RealSeconds(delay);
    body->FadeOutDead();
  }(chosen, setting.clearEnemyBodyDelay));
}

}  // namespace game
