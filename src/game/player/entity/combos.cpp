// The combo tree of the weapon in hand: which step is current, which may follow within which window of
// time, the hints for a well-timed ("wait") step, and attacks that loop while the button is held.
#include "engine/particles/particle_system.h"
#include "engine/scene/transform.h"
#include "game/ai/commander/ai_commander.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/skill_state.h"
#include "game/data/settings/attack_trails.h"
#include "game/data/settings/game_const.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/foundation/events/statistics_events.h"
#include "game/foundation/types/input_cmd.h"
#include "game/fx/skill_effect_entity.h"
#include "game/player/entity/hero_clock.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_entity.h"
#include "game/player/player_lock_on.h"
#include "game/player/player_skeleton.h"
#include "game/world/sprite/skeleton_sprite.h"
#include "generated/ml_key.h"

namespace game {
namespace {

using hero::LevelTime;

// Moves a hero through the linked steps of the weapon in hand and answers what the current step
// allows. SetToNextCombo takes its source from TryResetComboDataFrom, which falls back to the
// weapon's initial step once the time windows have closed, and leaves the chosen follower in
// currentUsingCombo. Skill lookup and follow-up checks read that step by default, while range,
// damage type and loops read the record of the running attack. The step pointers, time stamps and
// hint flags are shared state, so a step has to be chosen before its skill is asked for.
constexpr float kWaitChainWindow = 0.25f;
// These offsets are added to a step's number so that kinds of step are counted apart: step 3 is
// recorded as 3 when light, 103 as a wait, 203 as a charge and 303 as a hold. Step numbers must
// stay below 100 for this to hold, since a light step 103 would share its key with wait step 3.
constexpr int kChargeStatisticsKey = 200;
constexpr int kHoldStatisticsKey = 300;
constexpr int kWaitStatisticsKey = 100;

}  // namespace

PlayerEntity::Combo PlayerEntity::CurrentInitialCombo() const {
  return attackState->_currentWeaponInitialCombo;
}

// The order of the tests is the priority: a weapon that is really out wins over the second form,
// and the second form over the plain setting. A special setting that is null falls through to the
// next choice, so the result is null just when the plain setting is too, and callers check for
// that.
const OneWeaponTypeSetting* PlayerEntity::CurrentWeaponSetting() const {
  if (isWeaponOut && !isFakeWeaponOut && _weaponOutSetting) return _weaponOutSetting;
  if (isInWeaponSecondForm && _currentWeaponSettingTransform) return _currentWeaponSettingTransform;
  return _currentWeaponSetting;
}

// Without a weapon setting the hero still counts as having a chain of one step.
int PlayerEntity::AttackComboMax() const {
  const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
  return weapon ? weapon->combo : 1;
}

// A backup hero listens to the support button while its backup skill is under way; as soon as the
// state or the attack starts ending, it is back on the ordinary attack button.
InputCmd PlayerEntity::AttackCmd() const {
  const bool assisting = IsBackup && SubStatus == PlayerSubState::UsingBackupSkill && !isCurrentStateEnding &&
                         !isCurrentAttackEnding;
  return assisting ? InputCmd::Support : InputCmd::Attack;
}

// ComboCanCharge switches off automatic repetition here and in CanComboAutoAttack, even for a
// weapon marked isKeepAttack.
bool PlayerEntity::CanWeaponAutoAttack() const {
  const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
  return weapon && weapon->isKeepAttack && !Effects().HaveEffect(EffectTypeNew::ComboCanCharge);
}

// With no step given, the one in the running attack's record is judged, not currentUsingCombo;
// with neither there is nothing to repeat and the answer is false.
bool PlayerEntity::CanComboAutoAttack(Combo comboSetting) const {
  if (!comboSetting) {
    const AttackRecord record = GetCurrentAttackStatus();
    comboSetting = record ? record->comboSetting : nullptr;
  }
  return comboSetting && comboSetting->haveLoopAnimation &&
         !Effects().HaveEffect(EffectTypeNew::ComboCanCharge);
}

// True just before a loop: the current step plays once, but its light follower has a loop
// animation. A step that already loops answers false.
bool PlayerEntity::CanHoldToStartNextCombo() const {
  return currentUsingCombo && !currentUsingCombo->haveLoopAnimation && currentUsingCombo->nextLightCombo &&
         currentUsingCombo->nextLightCombo->haveLoopAnimation;
}

bool PlayerEntity::HaveAnyNextCombo(Combo comboSource) const {
  if (!comboSource) comboSource = currentUsingCombo;
  return comboSource && comboSource->HaveAnyNextCombo();
}

bool PlayerEntity::HaveAnyNextComboCurrentTime(Combo comboSource) const {
  return HaveNextComboCurrentTime(WeaponComboType::None, comboSource);
}

// None asks for a step of any type.
bool PlayerEntity::HaveNextComboCurrentTime(WeaponComboType comboType, Combo comboSource) const {
  // A null source means the current step. After ForceResetComboData that is null as well, and the
  // answer is false.
  if (!comboSource) comboSource = currentUsingCombo;
  if (!comboSource) return false;
  const float now = LevelTime();
  // The two windows run from different stamps, the end of the last attack for light, charge and
  // special steps and lastAttackToHeavyTime for wait steps, so one may be open while the other is
  // shut. Both limits are inclusive: with a MaxLightComboTime of 0.5, a gap of exactly 0.5 still
  // counts.
  const bool lightOpen = now - lastAttackEndTime <= MaxLightComboTime;
  const bool waitOpen = canUseWaitCombo && now - attackState->lastAttackToHeavyTime <= MaxWaitHeavyComboTime;
  for (Combo next : comboSource->nextCombos) {
    if (!next || (comboType != WeaponComboType::None && next->type != comboType)) continue;
    switch (next->type) {
      case WeaponComboType::Light:
      case WeaponComboType::Charge:
      case WeaponComboType::SpecialAttack:
        if (lightOpen) return true;
        break;
      case WeaponComboType::Wait:
        if (waitOpen) return true;
        break;
      // Followers of other types, such as Hold or LaterCharge, never open a window here, even when
      // asked for by type.
      default: break;
    }
  }
  return false;
}

// Counts distinct step numbers, not uses: steps 1, 2 and 1 again give 2. A time of zero or less
// lifts the age limit; otherwise a use exactly that old is already left out.
int PlayerEntity::GetRecentUsedUniqueComboCount(float time) const {
  const float now = LevelTime();
  std::vector<int> numbers;
  for (const auto& [combo, usedAt] : attackState->recentUsedCombos) {
    if (!combo || (time > 0 && now - usedAt >= time)) continue;
    if (std::ranges::count(numbers, combo->num) == 0) numbers.push_back(combo->num);
  }
  return static_cast<int>(numbers.size());
}

PlayerEntity::SkillPtr PlayerEntity::GetCurrentComboSkill(Combo comboSetting) {
  if (!comboSetting) comboSetting = currentUsingCombo;
  if (!comboSetting) return nullptr;
  const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
  // A MagicBall weapon picks its skill by the hero's original damage type, other weapons by the
  // one that is triggering.
  const DamageType damageType =
      weapon && weapon->type == WeaponType::MagicBall ? originalDamageType : trigerringDamageType;
  int skillId = comboSetting->skillId;
  if (damageType != DamageType::None) {
    for (const WeaponComboSkill& entry : comboSetting->skillForDamageType) {
      // An entry with skill id 0 is passed over, so the step's own skillId remains in force. The
      // first usable match ends the search.
      if (entry.damageType == damageType && entry.skillId != 0) {
        skillId = entry.skillId;
        break;
      }
    }
  }
  // Cleared first because the skill is also kept in attackState: a step without a skill must yield
  // null and not the skill of the step before.
  attackState->attackSkillState = nullptr;
  if (skillId != 0) {
    // Everything other than a light step, waits and charges included, is requested as a heavy
    // attack.
    const AttackActionType action = comboSetting->type == WeaponComboType::Light
                                        ? AttackActionType::LightAttack
                                        : AttackActionType::HeavyAttack;
    attackState->attackSkillState = GetSkillState(DataManager::Instance().GetSkill(skillId), 0, 0, action);
  }
  return attackState->attackSkillState;
}

void PlayerEntity::ResetWeaponComboSetting() {
  if (!CurrentWeaponSetting()) return;
  // Saved before the next line overwrites it. Unlike ForceResetComboData, this leaves the initial
  // step as the current one, so its followers can be looked up straight away.
  lastComboSetting = currentUsingCombo;
  currentUsingCombo = currentComboSource = attackState->_currentWeaponInitialCombo;
}

// The partner's step is only looked up in this hero's weapon, which warns when it lacks it; this hero's own
// step stays as it was.
void PlayerEntity::SetWeaponComboSetting(const WeaponComboSimple& simple) {
  const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
  if (!weapon) return;
  lastComboSetting = currentUsingCombo;
  (void)weapon->GetComboForCurrentLevel(simple.num);
}

// Decides which step the next press continues from. The given or current step is kept if it has a
// follower and a window is still open; otherwise the chain starts over at the initial step. It
// changes nothing itself, and the result may be null when no initial step is set.
PlayerEntity::Combo PlayerEntity::TryResetComboDataFrom(Combo comboFrom) const {
  Combo from = comboFrom ? comboFrom : currentUsingCombo;
  if (!from) return attackState->_currentWeaponInitialCombo;
  const float now = LevelTime();
  const bool lightOpen = now - lastAttackEndTime <= MaxLightComboTime;
  // The wait window here is the fixed 0.25, not MaxWaitHeavyComboTime, and it counts only if the
  // step has a wait follower. At 0.2 after the stamp such a step is kept even though the light
  // window has closed; at 0.3 it is not.
  const bool waitOpen = now - attackState->lastAttackToHeavyTime <= kWaitChainWindow && from->nextWaitCombo;
  if (from->HaveAnyNextCombo() && (lightOpen || waitOpen)) return from;
  return attackState->_currentWeaponInitialCombo;
}

void PlayerEntity::ForceResetComboData() {
  currentComboSource = attackState->_currentWeaponInitialCombo;
  // With no current step, the next call of TryResetComboDataFrom without a source returns the
  // initial step whatever the time stamps say. lastComboSetting is left alone.
  currentUsingCombo = nullptr;
}

void PlayerEntity::SetToNextCombo(WeaponComboType comboType) {
  // Resolved before currentUsingCombo is cleared below, since a null argument makes the lookup
  // read that field. If the initial step leads to light step A and A to B, a second light press
  // inside the window gives B, and a late one gives A again.
  Combo source = TryResetComboDataFrom(nullptr);
  currentComboSource = source;
  lastComboSetting = currentUsingCombo;
  attackState->currentCombos = source ? source->nextCombos : std::vector<Combo>();
  // Stays null when the source has no follower of the requested type, so callers must be ready for
  // no current step after this call.
  currentUsingCombo = nullptr;
  if (source) {
    if (comboType == WeaponComboType::Light) {
      currentUsingCombo = source->nextLightCombo;
    } else {
      for (Combo next : source->nextCombos) {
        if (next && next->type == comboType) {
          currentUsingCombo = next;
          break;
        }
      }
    }
  }
  // The passives noted for the previous step's hits must not carry over into the new one, so the
  // list is emptied even when no step was found.
  attackState->currentHitActivePassive.clear();
}

// Jumps straight to a numbered step, ignoring windows and links, and treats the initial step as
// its source. An unknown number leaves the step pointers as they were.
void PlayerEntity::TrySetToSpecificCombo(int comboNum) {
  if (const OneWeaponTypeSetting* weapon = CurrentWeaponSetting()) {
    if (Combo found = weapon->GetComboForFull(comboNum)) {
      lastComboSetting = currentComboSource = attackState->_currentWeaponInitialCombo;
      currentUsingCombo = found;
    }
  }
  attackState->currentHitActivePassive.clear();
}

// Granting takes effect at once. Withdrawing without force is ignored while ComboWaitLengthen is
// active, which keeps the wait step available for longer; force withdraws it regardless.
void PlayerEntity::SetCanUseWaitCombo(bool canUse, bool force) {
  if (canUse || force) {
    canUseWaitCombo = canUse;
  } else if (!Effects().HaveEffect(EffectTypeNew::ComboWaitLengthen)) {
    canUseWaitCombo = false;
  }
}

void PlayerEntity::StatisticsRecordComboUsing(Combo comboSetting) const {
  if (!comboSetting) return;
  int key = comboSetting->num;
  switch (comboSetting->type) {
    case WeaponComboType::Charge:
    // Both kinds of charge share one offset, so they are told apart in the counts by their step
    // number alone.
    case WeaponComboType::LaterCharge: key += kChargeStatisticsKey; break;
    case WeaponComboType::Hold: key += kHoldStatisticsKey; break;
    case WeaponComboType::Wait: key += kWaitStatisticsKey; break;
    default: break;
  }
  OnStatisticsNotice(CountNotice(RecordItem::PlayerAttackCombo, GetCharacterId(), key));
}

// ---- Hints of a well-timed step

void PlayerEntity::CheckComboWaitHintTime(Combo comboSetting) {
  // Timings are looked up just for heroes with the hint effect. A miss at any later stage also
  // returns without writing the press time or the hint index.
  if (!comboSetting || !Effects().HaveEffect(EffectTypeNew::ComboWaitHint)) return;
  Combo wait = nullptr;
  for (Combo next : comboSetting->nextCombos) {
    if (next && next->type == WeaponComboType::Wait) {
      wait = next;
      break;
    }
  }
  if (!wait) return;
  const auto& timings = DataManager::Instance().characterPreProcessDatas;
  const auto found = timings.find({GetCharacterId(), currentWeaponType});
  if (found == timings.end() || !found->second) return;
  for (const AttackTimingFromCombo& from : found->second->fromCombos) {
    // The first entry for this step settles the search: if it has no timing for the wait step,
    // later entries are not tried.
    if (from.fromNum != comboSetting->num) continue;
    for (const AttackTiming& timing : from.toCombos) {
      if (timing.toNum != wait->num) continue;
      attackState->nextWaitComboPressTime = timing.minTimeToPress;
      attackState->nextWaitComboHintIndex = wait->waitComboHintIndex;
      return;
    }
    return;
  }
}

std::vector<Transform*> PlayerAttackState::ComboHintPoints(int index) const {
  std::vector<Transform*> points;
  // A non-negative index asks for that one point and gives an empty list if it is out of range or
  // unset. A negative index asks for the points of the current weapon.
  if (index >= 0) {
    if (index < static_cast<int>(comboHintPoses.size()) && comboHintPoses[index]) {
      points.push_back(comboHintPoses[index].Get());
    }
    return points;
  }
  int first = 0;
  int end = static_cast<int>(comboHintPoses.size());
  if (hero.playerSkeleton) {
    for (const PlayerSkeleton::WeaponHintPoint& hint : hero.playerSkeleton->weaponHints) {
      if (hint.weapon != hero.currentWeaponType) continue;
      // Narrows the range to the weapon's own stretch, cut to the list: with 6 points, index 2 and
      // num 3 give points 2, 3 and 4. A weapon without an entry uses the whole list.
      first = std::max(0, hint.index);
      end = std::min(end, hint.index + hint.num);
      break;
    }
  }
  for (int at = first; at < end; ++at) {
    if (comboHintPoses[at]) points.push_back(comboHintPoses[at].Get());
  }
  return points;
}

void PlayerEntity::TryShowComboPreHint(int index) {
  // The flag keeps repeated calls from stacking hints on the same points; this method sets it and
  // does not clear it.
  if (attackState->haveShowedWaitPreHint) return;
  EndLastComboPreHints();
  attackState->haveShowedWaitPreHint = true;
  for (Transform* point : attackState->ComboHintPoints(index)) {
    RenderEntity* hint =
        CreateEffectObject({ResType::PrefabOtherEffect, "PauseComboPreHint"}, point->Position(), point);
    // Kept so that EndLastComboPreHints can stop them later; an object of another kind is not
    // tracked.
    if (dynamic_cast<SkillEffectEntity*>(hint)) attackState->comboWaitPreHints.emplace_back(hint);
  }
}

void PlayerEntity::ShowComboRealHint(int index) {
  if (!Effects().HaveEffect(EffectTypeNew::ComboWaitHint) || attackState->haveShowedWaitRealHint) return;
  // The early hints give way to the real one, so they are stopped before it appears.
  EndLastComboPreHints();
  attackState->haveShowedWaitRealHint = true;
  for (Transform* point : attackState->ComboHintPoints(index)) {
    CreateEffectObject({ResType::PrefabOtherEffect, "PauseComboRealHint"}, point->Position(), point);
  }
}

void PlayerEntity::EndLastComboPreHints() {
  for (const Ref<RenderEntity>& hint : attackState->comboWaitPreHints) {
    auto* effect = dynamic_cast<SkillEffectEntity*>(hint.Get());
    // The list may hold hints that have since been trashed or unmounted, so each is checked before
    // it is touched.
    if (!effect || effect->IsTrash() || !effect->IsMounted() || !effect->mountedTransform) continue;
    effect->SetParent(nullptr);
    for (ParticleSystem* particles : effect->GetViewComponentsInChildren<ParticleSystem>())
      particles->StopEmitting();
  }
  attackState->comboWaitPreHints.clear();
}

// ---- Loops

void PlayerEntity::StartLoopAttack() {
  AttackRecord record = GetCurrentAttackStatus();
  if (!record || !record->comboSetting) return;
  record->loopState = AttackActionLoopState::Loop;
  const std::string name =
      TryOverrideAttackAnimationByDamageType(record->comboSetting->GetLoopAnimationName());
  PlayAnimation(ObjectAnimation::Attack,
                {.loop = AnimationLoop::Loop, .name = name, .speed = GetAttackAnimationSpeed()});
}

void PlayerEntity::EndLoopAttack(bool showNoBullets, bool immediately) {
  if (showNoBullets) ShowFailMessageML(MLKey::game_battle_noArrow);
  // Comes before the record check, so the sprite's loop is broken even when no attack is recorded.
  if (ObjectSprite* sprite = SpriteController()) sprite->BreakLoop(0);
  AttackRecord record = GetCurrentAttackStatus();
  if (!record) return;
  if (immediately) {
    record->loopState = AttackActionLoopState::End;
    if (record->comboSetting) {
      const std::string name =
          TryOverrideAttackAnimationByDamageType(record->comboSetting->GetEndAnimationName());
      PlayAnimation(ObjectAnimation::Attack,
                    {.name = name, .noMix = true, .speed = GetAttackAnimationSpeed()});
    }
  } else if (record->loopState == AttackActionLoopState::None) {
    record->loopState = AttackActionLoopState::Loop;
  }
}

// ---- Other attack queries

float PlayerEntity::GetAttackAnimationSpeed() {
  // The hero's rate, the weapon's speed and the global constant are multiplied: 1.2, 1.5 and 1
  // give 1.8. A missing weapon setting counts as 1, but data must be set.
  const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
  return data->AttackRate() * (weapon ? weapon->attackSpeed : 1) *
         DataManager::Instance().gameConst->PlayerAttackAnimationSpeed;
}

DamageType PlayerEntity::GetCurrentAttackDamageType() const {
  const AttackRecord record = GetCurrentAttackStatus();
  // All on a step means it has no type of its own, so the weapon's type applies.
  if (record && record->comboSetting && record->comboSetting->damageType != DamageType::All) {
    return record->comboSetting->damageType;
  }
  const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
  return weapon ? weapon->damageType : DamageType::All;
}

float PlayerEntity::GetCurrentAttackRange() const {
  const AttackRecord record = GetCurrentAttackStatus();
  // A lockRange of zero or less on the step means it sets none, and the weapon's range is used.
  if (record && record->comboSetting && record->comboSetting->lockRange > 0)
    return record->comboSetting->lockRange;
  const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
  return weapon ? weapon->lockRange : 0;
}

std::string PlayerEntity::TryOverrideAttackAnimationByDamageType(std::string name) const {
  if (!attackState->_currentAttackDamageTypeAnimation) return name;
  std::string overridden = attackState->_currentAttackDamageTypeAnimation->prefix + name;
  const ObjectSprite* sprite = SpriteController();
  // The prefixed animation is used if the sprite has it. Otherwise the plain name comes back, so a
  // weapon needs no variant for each damage type.
  return sprite && sprite->HaveAnimation(overridden) ? overridden : name;
}

void PlayerEntity::CheckDirectionBeforeAttack(const SkillDataNew* skill) {
  bool turn = false;
  switch (lockOn->lockMode) {
    case LockMode::LockOff: turn = true; break;
    case LockMode::LockOn_Range:
      if (skill) {
        // While locked on at range, a cast keeps its facing, and so does a ranged weapon when no
        // skill is given; other attacks turn towards the stick.
        turn = !skill->HasAction(SkillActionFlag::Cast);
      } else {
        const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
        turn = !(weapon && weapon->isRanged);
      }
      break;
    default: break;
  }
  if (!turn || aiCommander || IsCopy() || hero::IsZero(controllMoveDirection)) return;
  LogInfo("faceToControl {} {} {}", turn, controllMoveDirection.x, controllMoveDirection.y);
  FaceDirection(controllMoveDirection, {.immediate = true});
}

void PlayerEntity::FaceToAttackTarget(BattleEntity* target, bool immediate, int isRanged) {
  if (aiCommander && aiCommander->dontFindTarget) return;
  // -1 means the caller leaves it to the weapon in hand; 0 and 1 are passed on unchanged.
  if (isRanged == -1) {
    const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
    isRanged = weapon && weapon->isRanged ? 1 : 0;
  }
  RoleEntity::FaceToAttackTarget(target, immediate, isRanged);
}

bool PlayerEntity::TryMoveToTargetToAttack(BattleEntity* target, float maxRange) {
  if (!target || !skeletonSprite) return false;
  // Times start at -1, which stands for no such event. The earlier of the two found is used, so a
  // move event at 0.3 and an attack event at 0.2 give 0.2.
  float toMove = -1;
  float toAttack = -1;
  skeletonSprite->FindNextEvent(AnimationEvent::Move, toMove);
  skeletonSprite->FindNextEvent(AnimationEvent::Attack, toAttack);
  float t = -1;
  if (toMove >= 0) t = toMove;
  if (toAttack >= 0 && (t < 0 || toAttack < t)) t = toAttack;
  if (t < 0) return false;
  const Vec2 offset = target->Position2D() - Position2D();
  const float distance = Length(offset);
  // The hero stops at half its attack range. With range 4, distance 5 and maxRange 10 it covers 3
  // units, which over 0.2 seconds is a speed of 15.
  const float half = GetCurrentAttackRange() * 0.5f;
  if (distance <= half) return false;
  const Vec2 move = Normalized(offset) * std::min(distance - half, maxRange);
  // An event due right now would divide by zero below, so the move is spread over one fixed step.
  if (t == 0) t = FixedDeltaTime;
  const Vec2 velocity = move / t;
  LogInfo("==1224 MoveTo {},{} {},{} {}", move.x, move.y, velocity.x, velocity.y, t);
  SetTargetVelocity(velocity, DragType::NoDrag, AccType::Default, t);
  return true;
}

}  // namespace game
