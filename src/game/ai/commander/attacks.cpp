// The attacks of an AI: which of its monster's attacks it can make against a target, how one is chosen and
// started, requested attacks and weapon combos, reach, the cooldown counters, the range warning on the
// floor, attack sounds and what a hit does.

#include "engine/physics/collider.h"
#include "game/ai/commander/ai_commander.h"
#include "game/ai/commander/ai_context.h"
#include "game/ai/core/ai_graph.h"
#include "game/combat/attack_area.h"
#include "game/combat/attack_setting.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/effect_source.h"
#include "game/data/records/role_data.h"
#include "game/data/records/skill_state.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/effects/passive_controller.h"
#include "game/foundation/run_context.h"
#include "game/foundation/run_session.h"
#include "game/fx/audio/audio_manager.h"
#include "game/level/generation/path/map_path_controller.h"
#include "game/level/objects/devil_hand.h"
#include "game/level/objects/hints/skill_hint_entity.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/battle/destroyable_entity.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

// Size of the draw that decides how a combo goes on; kComboFirstBelow is measured against it.
constexpr int kComboDrawRange = 10000;
constexpr int kComboFirstBelow = 7000;  // 70 % of draws continue with the first next step

}  // namespace

bool AiCommander::IsAttacking() const {
  switch (GetStatus()) {
    case AIState::Attack:
    case AIState::WaitAttack:
    case AIState::ReadyAttack:
    case AIState::RealAttack: return true;
    default: return false;
  }
}

// A bullet can land after its attack has ended or another has begun, so the setting it was fired
// with comes first. A bullet without an entry falls back to the current attack.
AttackSettingPtr AiCommander::GetAttackSetting(BulletEntity* bullet) const {
  if (bullet) {
    if (const AttackSettingPtr* fired = bulletFromAttack.Find(bullet)) return *fired;
  }
  return currentAttackSetting;
}

// The gap between the two outlines: centres 5 apart with sizes 1 and 0.5 leave 3.5. It is negative
// when they overlap. The role must exist.
float AiCommander::EdgeDistanceTo(BattleEntity& target) const {
  return Distance(target.Position(), role->Position()) - target.Size() - role->Size();
}

// Without a run or its paths there is nothing to test against, and the answer is that no wall is
// in the way.
bool AiCommander::IsWallBetween(BattleEntity& target) const {
  const RunContext* run = RunContext::Current();
  const MapPathController* paths = run ? run->Paths() : nullptr;
  return paths && paths->RaycastHit(Position(), target.Position2D(), MapLayer::OutWall1);
}

bool AiCommander::CheckAttackAvailable(int attackIndex, BattleEntity* target, bool ignoreTarget,
                                       bool canbeManual, bool isManual) {
  if (attackSettings.empty()) return false;
  // With ignoreTarget a missing target stays missing, which also drops the range and wall tests
  // below.
  if (!target && !ignoreTarget) target = Target();
  const auto& counters = aiStatusData->attackStatuses;
  // An index out of range is moved to the nearest valid one instead of being refused: with two
  // counters, 5 is checked as 1. An attack without a counter is treated as unused.
  const int last = std::max(static_cast<int>(counters.size()), 1) - 1;
  const int index = std::min(Clamp(attackIndex, 0, last), static_cast<int>(attackSettings.size()) - 1);
  const AttackSetting& setting = *attackSettings[index];
  const AttackStatus status = index < std::ssize(counters) ? counters[index] : AttackStatus{};
  // Manual attacks skip cooldown, range and the limit on summons; the condition and the wall test
  // further down still apply to them.
  if (!isManual) {
    const bool isObject = dynamic_cast<DestroyableEntity*>(target) != nullptr;
    // An attack may be used count times per cooldown, so a running timer alone does not block it:
    // with a count of 2, the second use is still allowed. Destroyable objects may be attacked
    // regardless of the cooldown.
    if (!isObject && status.time > 0 && status.count >= setting.count) return false;
    if (target) {
      const float distance = EdgeDistanceTo(*target);
      if (distance > setting.range || (setting.minRange > 0 && distance < setting.minRange)) return false;
    }
    if (setting.type == AttackType::Summon && setting.summonMax >= 1) {
      // Counts the living instead of taking the size of the list, since the dead stay in it until
      // CheckSummons runs.
      const auto living = std::ranges::count_if(
          summonRoles, [](const Ref<EnemyEntity>& summon) { return summon && !summon->IsDead(); });
      if (living >= setting.summonMax) return false;
    }
  }
  switch (setting.condition) {
    case AttackCondition::NoWeapon:
      if (!IsWeaponThrowOut()) return false;
      break;
    case AttackCondition::HaveWeapon:
      if (IsWeaponThrowOut()) return false;
      break;
    case AttackCondition::Manual:
      if (!canbeManual) return false;
      break;
    case AttackCondition::None: break;
  }
  const RunContext* run = RunContext::Current();
  // Plain attacks, attacks that ignore walls and boss levels need no clear line to the target.
  if (setting.type == AttackType::Attack || setting.isIgnoreWall || !target || !run || run->BossLevel()) {
    return true;
  }
  return !IsWallBetween(*target);
}

// Returns a shared buffer that the next call overwrites, so finish with the result, or copy it,
// before calling this again.
const std::vector<int>& AiCommander::GetAvailableAttacks(BattleEntity* target, bool ignoreTarget) {
  tempAvailableAttacks.clear();
  for (int index = 0; index < std::ssize(attackSettings); ++index) {
    if (CheckAttackAvailable(index, target, ignoreTarget)) tempAvailableAttacks.push_back(index);
  }
  return tempAvailableAttacks;
}

std::optional<int> AiCommander::ChooseAttack(BattleEntity* target) {
  if (nextAttackIndex >= 0) {
    // Taking the request clears it before it is checked, so a refused one is not tried again and
    // this call goes on to a random choice.
    const int requested = std::exchange(nextAttackIndex, -1);
    if (CheckAttackAvailable(requested, target, false, /*canbeManual=*/true, nextAttackManual))
      return requested;
  }
  const std::vector<int>& available = GetAvailableAttacks(target);
  if (available.empty()) return std::nullopt;
  // The upper bound is exclusive: three available attacks give a draw from 0 to 2.
  return available[Random::Range(0, static_cast<int>(available.size()))];
}

// An exploding attack kills its monster before the steps after it run, so they read the chosen setting.
bool AiCommander::Attack(BattleEntity* target) {
  if (attackSettings.empty()) {
    LogError("AttackSettings null {}", role ? role->prefabInfo.ToString() : std::string());
    return false;
  }
  const std::optional<int> chosen = ChooseAttack(target);
  if (!chosen) return false;
  const AttackSettingPtr setting = attackSettings[*chosen];
  // Set before the calls below, because the animation speed and the warning both read
  // currentAttackSetting.
  currentAttackIndex = *chosen;
  currentAttackSetting = lastAttackSetting = setting;
  attackCastPrefabIndex = 0;
  isAttackOut = isCreatedWarningByEvent = isSummonDone = false;
  currentAttackTargetingPosSet = false;
  const float startSpeed = GetAttackAnimationStartSpeed();
  ForceFindTargetPos(*setting, /*isOnEvent=*/false);
  if (setting->type == AttackType::Explode) {
    if (enemy) enemy->Suicide(/*clearAll=*/false);
  } else {
    if (setting->subType == SubAttackType::Combo) {
      UseComboAttack(startSpeed, /*isContinue=*/false);
    } else {
      PlayAttackAnimation(*setting, startSpeed);
    }
    CheckCreateOrDestroyWarning();
  }
  currentAttackSpeed = setting->speed;
  keepAttackSpeed = setting->keepSpeed;
  // The longer of the two times counts: a loop of 2 with a shooting time of 3 gives 3.
  aiStatusData->aiStateLoopTimeOut = std::max(setting->loopTime, setting->shootTime);
  if (setting->effectId > 0 && role) {
    // The source carries the index of the attack, by which CheckAttackEnd finds and removes this
    // effect again.
    role->AddEffect(
        setting->effectId,
        {.level = 1, .stack = 1, .source = EffectSource(EffectSourceType::AiAttack, *chosen, role->id)});
  }
  // Taken off again in CheckAttackEnd, which has to run while currentAttackSetting still points to
  // this attack.
  if (setting->isIgnorePush && role) role->AddDynamicFlag(ObjectDynamicFlag::IgnorePush);
  if (setting->audioTypeStart != AudioUseType::None)
    AudioManager::PlayRandomSfx(setting->audioTypeStart, Position());
  return true;
}

void AiCommander::PlayAttackAnimation(const AttackSetting& setting, float speed) {
  // A single clip is enough when the attack has neither a start nor an end clip; having just one
  // of them already makes it a series.
  if (setting.animationStart.empty() && setting.animationEnd.empty()) {
    if (role) {
      role->PlayAnimation(ObjectAnimation::Attack, {.loop = setting.animationLoop,
                                                    .name = setting.animation,
                                                    .speed = speed,
                                                    .ignoreSub = setting.ignoreSubAnimation});
    }
    return;
  }
  if (sprite) {
    sprite->PlayAnimationSeries(ObjectAnimation::Attack, {.loop = setting.animationLoop,
                                                          .start = setting.animationStart,
                                                          .name = setting.animation,
                                                          .end = setting.animationEnd,
                                                          .speed = speed,
                                                          .ignoreSub = setting.ignoreSubAnimation});
  }
}

void AiCommander::Attack(int comboNum) {
  nextAttackComboNum = comboNum;
  GotoAiState(AIState::Attack);
}

void AiCommander::ManualAttack(AttackRequest request) {
  // An index beyond the list is ignored. A negative one passes and counts as no request in
  // ChooseAttack, which then picks at random.
  if (request.index >= std::ssize(attackSettings)) return;
  // Interrupting comes before the request is stored, so nothing the interruption resets can touch
  // the new request.
  OnInterruptToIdle();
  request.isManual = false;
  SetNextAttackInfo(std::move(request));
  nextAttackComboNum = 0;
  GotoAiState(AIState::Attack);
}

// A request is always checked as manual: only its condition and walls can refuse it.
void AiCommander::SetNextAttackInfo(AttackRequest request) {
  nextAttackIndex = request.index;
  nextAttackTarget = std::move(request.target);
  nextAttackEndCall = std::move(request.onEnd);
  nextAttackHitCall = std::move(request.onHit);
  nextAttackGetDamageFunc = std::move(request.getDamage);
  nextAttackCastCall = std::move(request.onCast);
  nextAttackManual = true;
}

// Plays one step of a weapon combo and decides on the following one. A continued combo plays the
// step drawn by the previous call; a new one begins with the light step after the weapon's initial
// combo. A speed of 0 is played as 1.
void AiCommander::UseComboAttack(float basicAnimationSpeed, bool isContinue) {
  if (!currentWeaponSetting) return;
  const float speed = basicAnimationSpeed == 0 ? 1 : basicAnimationSpeed;
  if (isContinue) {
    BattleEntity* target = Target();
    if (currentAttackSetting && currentAttackSetting->canChangeDirection && target) {
      role->FaceToAttackTarget(target, /*immediate=*/true);
    }
    currentUsingCombo = nextCombo;
  } else {
    const WeaponComboSetting* initial = currentWeaponSetting->GetInitialComboForCurrentLevel();
    currentUsingCombo = initial ? initial->nextLightCombo : nullptr;
  }
  if (currentUsingCombo) role->PlayComboAnimation(*currentUsingCombo, speed);
  // What the last step left behind is cleared even when there is no new step, so its skill and
  // special states do not carry over.
  TryEndSpecialChangeAttack(-1);
  attackSpecialUpStatus.fill(SpecialLayerState::Idle);
  attackSpecialUpTrack.fill(-1);
  isRapierSpecialTriggerred = false;
  usingSkill = nullptr;
  usingSkillState = nullptr;
  if (!currentUsingCombo) return;
  if (currentUsingCombo->skillId > 0) {
    usingSkill = DataManager::Instance().GetSkill(currentUsingCombo->skillId);
    usingSkillState = std::make_shared<SkillState>();
    usingSkillState->Init(usingSkill, 1, AttackActionType::None);
  }
  const WeaponComboSetting::List& next = currentUsingCombo->nextCombos;
  if (next.size() > 1) {
    // Draws below 7000 take the first entry and the rest share the others evenly: with three next
    // steps the chances are 70, 15 and 15 percent.
    const bool later = Random::Range(0, kComboDrawRange) >= kComboFirstBelow;
    nextCombo = later ? next[Random::Range(1, static_cast<int>(next.size()))] : next.front();
  } else {
    nextCombo = next.empty() ? nullptr : next.front();
  }
}

// The same cooldown rule as in CheckAttackAvailable, but an index out of range is simply not in
// cooldown instead of being moved to a valid one.
bool AiCommander::IsAttackInCd(int attackIndex) const {
  const auto& counters = aiStatusData->attackStatuses;
  if (attackIndex < 0 || attackIndex >= std::ssize(counters) || attackIndex >= std::ssize(attackSettings)) {
    return false;
  }
  return counters[attackIndex].time > 0 && counters[attackIndex].count >= attackSettings[attackIndex]->count;
}

// The longest reach of the ready attacks; when they all reach nothing, that of the others.
float AiCommander::LongestReach(bool isNoCdAlwaysReady) const {
  // Gives the reference below something to bind to when there is no status data; each attack then
  // counts as ready.
  static const std::vector<AttackStatus> kNoCounters;
  const auto& counters = aiStatusData ? aiStatusData->attackStatuses : kNoCounters;
  float ready = 0;
  float others = 0;
  for (size_t index = 0; index < attackSettings.size(); ++index) {
    const AttackSetting& attack = *attackSettings[index];
    const AttackStatus status = index < counters.size() ? counters[index] : AttackStatus{};
    const bool isReady =
        (isNoCdAlwaysReady && attack.cd <= 0) || status.time <= 0 || status.count < attack.count;
    (isReady ? ready : others) = std::max(isReady ? ready : others, attack.range);
  }
  // A ready attack with reach 2 wins over one in cooldown with reach 6. Only if the ready ones
  // reach 0 is the result 6.
  return ready > 0 ? ready : others;
}

float AiCommander::GetAttackRange() const {
  // The callback replaces the computed reach completely; GetAvailableAttackRange does not ask it.
  if (GetAttackRangeCallBack) return GetAttackRangeCallBack();
  return LongestReach(/*isNoCdAlwaysReady=*/true);
}

float AiCommander::GetAvailableAttackRange() const { return LongestReach(/*isNoCdAlwaysReady=*/false); }

bool AiCommander::IsInAttackRange() {
  BattleEntity* target = Target();
  if (!target || !role || role->HaveDynamicFlag(ObjectDynamicFlag::OutsideTriggerRoom)) return false;
  // An enemy is judged by its single attacks. Other roles use one overall reach, and only their
  // ranged attacks need a line free of walls.
  if (enemy) return IsInAttackRange(target);
  if (EdgeDistanceTo(*target) > GetAttackRange()) return false;
  const bool ranged = callbacks.GetIsRangeAttack ? callbacks.GetIsRangeAttack() : role->GetIsRangeAttack();
  const bool ignoresWalls = callbacks.GetIsRangeAttackIgnoreWall ? callbacks.GetIsRangeAttackIgnoreWall()
                                                                 : role->GetIsRangeAttackIgnoreWall();
  if (!ranged || ignoresWalls || !RunContext::Current()) return true;
  return !IsWallBetween(*target);
}

bool AiCommander::IsInAttackRange(BattleEntity* target) {
  if (!target) target = Target();
  if (!target || !role) return false;
  auto* other = dynamic_cast<RoleEntity*>(target);
  const bool touching = other && role->IsContactingOther(other);
  const float distance = EdgeDistanceTo(*target);
  if (!attackSettings.empty()) {
    const std::vector<int>& available = GetAvailableAttacks(target);
    // Stricter about walls than CheckAttackAvailable: plain attacks and boss levels are let
    // through there, while here only isIgnoreWall skips the test.
    return std::ranges::any_of(available, [&](int index) {
      const AttackSetting& attack = *attackSettings[index];
      return (touching || distance <= attack.range) && (attack.isIgnoreWall || !IsWallBetween(*target));
    });
  }
  // Contact counts as being in reach, whatever the measured distance says.
  if (distance > GetAttackRange() && !touching) return false;
  if (enemy && (enemy->haveNearAttack || enemy->isRangeAttackIgnoreWall)) return true;
  return !IsWallBetween(*target);
}

// Range is tested first, so the crowd is asked only about an enemy that could reach its target
// now.
bool AiCommander::CheckInRangeAndCanAttack() { return IsInAttackRange() && CheckCanAttack(); }

bool AiCommander::CheckCanAttack() {
  GlobalEnemyController* crowd = ai::Crowd();
  // Only enemies on the enemy team wait for the crowd's permission; without a crowd controller
  // nobody is held back.
  if (!enemy || team != Team::Enemy || !crowd) return true;
  return crowd->CheckCanAttack(enemy, GetDistanceToTarget());
}

void AiCommander::UpdateAttackStatuses() {
  if (!aiStatusData || !role) return;
  for (AttackStatus& status : aiStatusData->attackStatuses) {
    if (status.time <= 0) continue;
    status.time -= role->DeltaTime;
    // Time and count are reset together, so all uses come back at once. With a count of 2 and a
    // cooldown of 5, uses at 0 and 4 are both free again at 5.
    if (status.time <= 0) status = {};
  }
}

// Counts the attack once, when its animation ends or when the AI leaves it, whichever comes first.
void AiCommander::CheckAttackEnd() {
  if (!currentAttackSetting) return;
  const AttackSetting& setting = *currentAttackSetting;
  auto& counters = aiStatusData->attackStatuses;
  if (setting.cd > 0 && currentAttackIndex >= 0 && currentAttackIndex < std::ssize(counters)) {
    AttackStatus& status = counters[currentAttackIndex];
    // The first use starts the timer and later ones leave it running, so the cooldown is measured
    // from the first.
    if (status.count == 0) status.time = setting.cd;
    ++status.count;
  }
  if (role) {
    if (PassiveController* effects = role->GetPassiveController()) {
      effects->RemoveEffectFromSource(EffectSourceType::AiAttack, currentAttackIndex);
    } else {
      LogInfo("hey");
    }
    if (setting.isIgnoreRoleBlock) role->RemoveDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock);
    if (setting.isIgnorePush) role->RemoveDynamicFlag(ObjectDynamicFlag::IgnorePush);
  }
  // An empty setting marks the attack as counted, which makes a second call return at the top. It
  // is cleared last because the steps above still read it.
  currentAttackSetting = nullptr;
}

void AiCommander::TryReportEndAttacking() {
  GlobalEnemyController* crowd = ai::Crowd();
  if (crowd && IsNormalEnemy()) crowd->EndAttack(enemy);
}

void AiCommander::TryReportEndWalking() {
  GlobalEnemyController* crowd = ai::Crowd();
  if (crowd && IsNormalEnemy()) crowd->EndWalkingTo(enemy);
}

// Multiplies the speeds of attack, weapon and role: 1.5, 2 and 0.5 give 1.5. Factors that are zero
// or negative are left out, so they cannot freeze or reverse the animation.
float AiCommander::GetAttackAnimationBasicSpeed() const {
  const AttackSetting* setting = currentAttackSetting.get();
  float speed = setting && setting->animationSpeed > 0 ? setting->animationSpeed : 1;
  if (currentWeaponSetting && currentWeaponSetting->attackSpeed > 0)
    speed *= currentWeaponSetting->attackSpeed;
  if (role && role->data && role->data->AttackRate() > 0) speed *= role->data->AttackRate();
  return speed;
}

// Adds to the basic speed what applies when an attack starts: the role's own scale and, for the
// enemy team, the difficulty's.
float AiCommander::GetAttackAnimationStartSpeed() const {
  float speed = GetAttackAnimationBasicSpeed();
  if (role && role->HaveProperty(ObjectPropertyKey::AttackStartSpeedScale)) {
    speed *= role->GetPropertyFloat(ObjectPropertyKey::AttackStartSpeedScale);
  }
  if (team == Team::Enemy) {
    const RunSession& session = RunSession::Current();
    const DifficultySettings* difficulty = session.CurrentDifficulty();
    if (difficulty && difficulty->enemiesAttackSpeed > 0) speed *= difficulty->enemiesAttackSpeed;
  }
  return speed;
}

// Without a target the warning aims ahead of the role, from where the role stands.
bool AiCommander::CreateAttackWarning(const AttackSetting* setting, bool forceCreate) {
  if (!setting || !setting->attackRangeWarning || !role) return false;
  const AttackRangeWarning& warning = *setting->attackRangeWarning;
  if (warning.shapeType == SkillShapeType::None) return false;
  // Before the attack is out only warnings meant for the ready phase are due; afterwards only the
  // others, unless an event has already made one. forceCreate skips this timing but not the checks
  // above.
  const bool due = isAttackOut ? !warning.warningOnReady && !isCreatedWarningByEvent : warning.warningOnReady;
  if (!due && !forceCreate) return false;
  // An existing hint is used again and merely gets a new shape and aim, so repeated calls do not
  // pile up objects.
  if (!skillHint) {
    ObjectsManager* objects = ObjectsManager::Instance();
    if (!objects) return false;
    skillHint =
        GetEntity<SkillHintEntity>(objects->CreateObject(ResDefine::EnemySkillHint, role->Position()));
    if (!skillHint) return false;
  }
  Vec3 center = role->Position();
  if (warning.pivotType == SkillPivotType::ShootPoint && !role->GetShootPoints().empty() &&
      role->GetShootPoints().front()) {
    center = role->GetShootPoints().front()->Position();
  }
  skillHint->InitShape(warning.shapeType, warning.pivotType, warning.range1, warning.range2, warning.offset,
                       center);
  const BattleEntity* target = Target();
  const Vec3 aim = target ? target->Position() : role->Position() + ToVec3(Facing() * setting->range);
  skillHint->SetTarget(aim, role);
  return true;
}

void AiCommander::CheckCreateOrDestroyWarning(bool forceCreate) {
  // When no warning is due the current one goes: a ready warning disappears at the first unforced
  // call after isAttackOut is set.
  if (IsAttacking() && CreateAttackWarning(currentAttackSetting.get(), forceCreate)) return;
  CheckDestroyWarning();
}

void AiCommander::CheckDestroyWarning() {
  if (skillHint) skillHint->DestroyThis();
  // The pointer is cleared so that the next warning creates a new hint instead of using the
  // destroyed one.
  skillHint = nullptr;
}

void AiCommander::PlayAttackSfx(AnimationEvent eventType, Transform* at, const AttackSetting* setting) {
  switch (eventType) {
    case AnimationEvent::None:
    case AnimationEvent::Attack:
    case AnimationEvent::Cast:
    case AnimationEvent::AttackSfx:
    case AnimationEvent::AttackSfxRepeat: break;
    default: return;
  }
  if (!setting) setting = currentAttackSetting.get();
  if (!setting || !role) return;
  // Without a given place, a mounted role's sound comes from its mount, and otherwise from the
  // AI's position.
  if (!at) at = role->IsMounted() ? &role->mountedSceneObject->GetTransform() : nullptr;
  auto play = [&](AudioUseType sound, int variant) {
    if (at) {
      AudioManager::PlayRandomSfx(sound, *at, 0, variant);
    } else {
      AudioManager::PlayRandomSfx(sound, Position(), 0, variant);
    }
  };
  // The attack's own sound wins over everything else. Without one, roles that have no CharacterId
  // stay silent.
  if (setting->audioType != AudioUseType::None) return play(setting->audioType, 0);
  if (!role->HaveProperty(ObjectPropertyKey::CharacterId)) return;
  AudioUseType sound = AudioUseType::None;
  // Later lines override earlier ones: the skill's cast sound beats the combo's. The weapon's
  // sound, and then the general one, are used only if both are missing.
  if (setting->subType == SubAttackType::Combo && currentUsingCombo) sound = currentUsingCombo->audioType;
  if (usingSkill && usingSkill->audioCast != AudioUseType::None) sound = usingSkill->audioCast;
  if (sound == AudioUseType::None) {
    sound = currentWeaponSetting ? currentWeaponSetting->attackAudioType : AudioUseType::None;
    if (sound == AudioUseType::None) sound = AudioUseType::Attack;
  }
  play(sound, role->GetPropertyInt(ObjectPropertyKey::CharacterId));
}

// The first sound plays at once, and CheckAttackSfx repeats it after each interval.
void AiCommander::PlayAttackSfxRepeat(AnimationEvent eventType, float interval) {
  repeatAttackSfxTime = 0;
  repeatAttackSfxInterval = interval;
  PlayAttackSfx(eventType);
}

void AiCommander::EndAttackSfxRepeat() { repeatAttackSfxTime = repeatAttackSfxInterval = -1; }

void AiCommander::CheckAttackSfx() {
  if (repeatAttackSfxInterval <= 0 || repeatAttackSfxTime < 0 || !role) return;
  repeatAttackSfxTime += role->DeltaTime;
  if (repeatAttackSfxTime < repeatAttackSfxInterval) return;
  // Starts again from 0 and drops the overshoot: an interval of 0.25 with frames of 0.1 sounds
  // every 0.3. At most one sound is played per call.
  repeatAttackSfxTime = 0;
  PlayAttackSfx(AnimationEvent::AttackSfxRepeat);
}

// The bounds are tested one after the other, lower first, so that a damage of 0 cannot reverse them.
void AiCommander::GetCurentDamage(int& damage, AttackArea* /*fromArea*/, BulletEntity* fromBullet,
                                  BattleEntity* /*other*/) const {
  AttackSettingPtr setting = currentAttackSetting;
  // A bullet uses the setting it was fired with. Unlike in GetAttackSetting, one without an entry
  // does not fall back to the current attack, and its damage stays as it was.
  if (fromBullet) {
    const AttackSettingPtr* fired = bulletFromAttack.Find(fromBullet);
    setting = fired ? *fired : nullptr;
  }
  if (!setting) return;
  const int original = damage;
  if (setting->powerMult > 0) {
    // Rounding down must not erase a hit: 3 at 0.25 gives 0 and is raised to 1. A negative
    // multiplier sets the damage to 0 on purpose, and 0 leaves it unchanged.
    damage = FloorToInt(setting->powerMult * static_cast<float>(original));
    if (damage == 0 && original >= 1) damage = 1;
  } else if (setting->powerMult < 0) {
    damage = 0;
  }
  if (setting->powerAddValue != 0) {
    // The sum stays between 1 and the damage passed in. For 10 halved to 5, adding 8 gives 10
    // instead of 13, and adding -7 gives 1.
    const int sum = damage + setting->powerAddValue;
    damage = sum < 1 ? 1 : sum > original ? original : sum;
  }
  if (setting->subType == SubAttackType::Combo && currentUsingCombo && currentUsingCombo->powerRatio > 0) {
    // Applied after the bounds, so a combo step can exceed the original damage: 10 at a ratio of
    // 1.5 becomes 15.
    damage = FloorToInt(currentUsingCombo->powerRatio * static_cast<float>(damage));
  }
}

void AiCommander::OnAttackHitSomeone(const AttackSetting* setting, BattleEntity* other,
                                     AttackArea* /*fromArea*/, BulletEntity* /*fromBullet*/) {
  if (setting && setting->pauseAfterHitPlayer > 0 && dynamic_cast<PlayerEntity*>(other)) {
    toPauseAttackAfterHitPlayer = true;
  }
  if (auto* caught = dynamic_cast<RoleEntity*>(other); setting && setting->catchTarget && caught) {
    // The position is stored for the first catch only; further targets caught while others are
    // dragged leave it as it is.
    if (draggingTargets.empty()) lastFixedPos = Position();
    caught->BeenDrag(0);
    draggingTargets.emplace_back(caught);
  }
  TryTriggerRapierSpecialAttack(other);
}

bool AiCommander::OnProcessTriggerObject(AttackArea* fromArea, BulletEntity* /*fromBullet*/,
                                         BattleEntity* other) {
  if (!hook) return false;
  const Collider* collider = fromArea ? fromArea->Object().GetComponent<Collider>() : nullptr;
  return hook->CheckOnCatch(collider, other);
}

// While attacking, the attack decides which effects cannot interrupt it. Outside attacks only the
// two boss split states give protection.
EffectSubType AiCommander::GetUnInteruptableLevel() const {
  if (IsAttacking() && currentAttackSetting) return currentAttackSetting->unInteruptableLevel;
  const AIState state = GetStatus();
  if (state == AIState::BossSplit || state == AIState::BossSplitCreate) {
    return EffectSubType::HurtAndParryAndStun;
  }
  return EffectSubType::None;
}

void AiCommander::SetCurrentWeapon(WeaponType weaponType) {
  currentWeaponType = weaponType;
  currentWeaponSetting = DataManager::Instance().GetWeaponTypeSetting(weaponType);
}

// The flag on the role is the one record of a thrown weapon, so without a role the weapon counts
// as held.
bool AiCommander::IsWeaponThrowOut() const {
  return role && role->HaveDynamicFlag(ObjectDynamicFlag::WeaponOut);
}

void AiCommander::SetIsWeaponThrowOut(bool isOut) {
  // Setting the same state again does nothing, which keeps the weaponless animation from being
  // restarted.
  if (!role || isOut == IsWeaponThrowOut()) return;
  if (isOut) {
    role->PlayAnimation(ObjectAnimation::NoWeapon, {.speed = 1});
    role->AddDynamicFlag(ObjectDynamicFlag::WeaponOut);
  } else {
    role->ClearAnimation(ObjectAnimation::NoWeapon);
    role->RemoveDynamicFlag(ObjectDynamicFlag::WeaponOut);
  }
}

// Gives the first exploding attack in the list, or null when there is none, which callers have to
// check.
AttackSettingPtr AiCommander::FindExplodeAttack() const {
  const auto found = std::ranges::find_if(attackSettings, [](const AttackSettingPtr& attack) {
    return attack && attack->type == AttackType::Explode;
  });
  return found != attackSettings.end() ? *found : nullptr;
}

}  // namespace game
