// Switching the heroes of a pair: who steps in, where, and how the one who leaves fades away.
#include "engine/core/clock.h"
#include "game/ai/core/system_commander.h"
#include "game/data/data_manager.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/power_up_status.h"
#include "game/data/records/skill_state.h"
#include "game/data/rows/role_rows.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/effects/summon_unit.h"
#include "game/player/entity/hero_clock.h"
#include "game/player/player_entity.h"
#include "game/player/player_lock_on.h"
#include "game/player/player_pair.h"
#include "game/player/player_shift_controller.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/ui/menus/guidance/guidance_manager.h"
#include "game/world/sprite/object_sprite.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

// Tags are bit flags, so one shared bit is enough: binary 110 tested against 010 matches.
bool HasTag(const EffectStatus& effect, EffectTag tag) {
  return (static_cast<int>(effect.data->tags) & static_cast<int>(tag)) != 0;
}

constexpr float kShiftOutFadeExtra = 0.05f;  // The fade outlasts the animation by this much.

}  // namespace

// Null for a hero without a shifter, so callers check the result before use.
PlayerEntity* PlayerEntity::Partner() const { return shifter ? shifter->GetOtherPlayer(this) : nullptr; }

void PlayerEntity::ResetBackupAttackStates() { pairState->_lastWeaponTypeForBackupAttackState = nullptr; }

// The backup flag is set even without a main hero; only the link between the two effect
// controllers is skipped. Weapon effects are rebound after the link changes, here and in
// SetAsMain.
void PlayerEntity::SetAsBackup(PlayerEntity* mainPlayer) {
  IsBackup = true;
  if (!mainPlayer) return;
  Effects().SetAsBackupPassiveController(&mainPlayer->Effects());
  RebindWeaponEffects();
}

void PlayerEntity::SetAsMain() {
  // The exchange clears the flag and tests its old value in one step, so calling this on a hero
  // that is not a backup changes nothing.
  if (!std::exchange(IsBackup, false)) return;
  Effects().SetAsBackupPassiveController(nullptr);
  RebindWeaponEffects();
}

// Points this hero's living summons at another master. ShiftIn claims them back for the hero
// itself, while ShiftOut hands them to the back player, or to null when there is no shifter.
void PlayerPair::FollowMeWithSummons(PlayerEntity* follow) {
  for (const std::shared_ptr<SummonUnit>& summon : hero.GetSummons()) {
    if (summon && summon->unit && !summon->unit->IsDead()) summon->unit->masterPlayer = follow;
  }
}

void PlayerPair::TakeOverAim(const PlayerEntity& from) {
  hero.lockOn->lockingTarget = from.lockOn->lockingTarget;
  hero.lockOn->lockingEnemy = from.lockOn->lockingEnemy;
  hero.lockOn->lockingTargetTrans = from.lockOn->lockingTargetTrans;
}

// Takes over the partner's aim, rotation and place before the hero is activated and given control,
// and only then starts the entrance. The entrance is a skill, a plain arrival in idle, or the
// return from an assist when isForAttack is set.
void PlayerEntity::ShiftIn(PlayerEntity& shiftWith, bool withSkill, bool isForAttack) {
  InterruptBackupSkill();
  pairState->TakeOverAim(shiftWith);
  pairState->FollowMeWithSummons(this);
  SetRotation(shiftWith.Rotation());
  FaceDirection(Direction(), {.immediate = true});

  const CharacterData* character = characterData();
  const ShiftInMoveType move = character ? character->shiftInMove : ShiftInMoveType::None;
  // Only a plain switch may start behind the partner; entering with a skill or returning for an
  // attack starts on the partner's spot.
  pairState->isShiftingInFromBehind = move != ShiftInMoveType::None && !withSkill && !isForAttack;
  const Vec2 partnerAt = shiftWith.Position2D();
  // With the partner at (4, 2) and Direction() at (1, 0), an entrance from behind starts at (3,
  // 2), and shiftInToPos below keeps (4, 2) as the goal.
  SetPositionSmoothCamera(pairState->isShiftingInFromBehind ? partnerAt - shiftWith.Direction() : partnerAt);
  TakeOverUnstuckRecords(shiftWith);
  // The call above has just started a trail at the new place, and this resets it.
  if (skeletonSprite) skeletonSprite->ResetTrail();
  shiftInFromTime = Clock::Time();
  shiftInFromPos = Position2D();
  pairState->shiftInToPos = partnerAt;

  // A hero back from stepping aside for an assist never left play.
  if (!IsActive()) SetActive(true);
  SetAsPlayerControl();
  pairState->isShiftShowCollider = false;
  if (data) data->SetRest(false);
  Show(ShowPart::Renderer);

  // This path uses no entrance skill and does not trigger the ShiftIn effects.
  if (isForAttack) {
    Show(ShowPart::All);
    PlayAnimation(ObjectAnimation::ShiftBack, {.loop = AnimationLoop::Default, .speed = 1});
  } else {
    // The weapon's skill is tried first, and if it is refused the ordinary entrance skill gets its
    // turn. The order of the conditions matters, because UseSkill acts as soon as it is evaluated.
    if (!isWeaponOut && withSkill && UseSkill(SkillNumNormal, {.isBackup = true})) {
      ShowUseSkillEffectFlashLight();
      pairState->isShiftingIn = true;
    } else if (UseSkill(SkillNumShiftIn, {.isBackup = true})) {
      pairState->isShiftingIn = true;
    } else {
      // Its entrance is still cooling down from the last switch: it comes in plainly, rather than stay in
      // the state it left in, where nothing would move it again.
      pairState->isShiftShowCollider = true;
      Show(ShowPart::All);
      GotoIdle();
    }
    Effects().ProcessEffects(EffectTiming::ShiftIn);
  }
  // A fade-out left from the last departure has to go first, or it would run against the new
  // fade-in.
  RemoveEffect(EffectId::ShiftFadeOut);
  AddEffect(EffectId::ShiftFadeIn, {.level = 0, .timeOverride = ShiftFadeInTime});
  CheckBulletBarActive();
}

// A dead hero skips the animation, fade and slide, but still gives up control, passes on its
// summons and is marked as resting.
void PlayerEntity::ShiftOut() {
  pairState->FollowMeWithSummons(shifter ? shifter->GetBackPlayer() : nullptr);
  SetAsSystemControl();
  if (sysCommander) sysCommander->status = SystemCommander::State::None;
  if (!IsDead()) {
    Hide(ShowPart::Collider);
    GotoState(RoleState::ShiftOut);
    PlayAnimation(ObjectAnimation::ShiftOut, {.loop = AnimationLoop::Default, .speed = 1});
    const Ref<ObjectSprite> sprite = GetSpriteController();
    // An animation of 0.4 gives a fade of 0.45; without a sprite only the extra 0.05 remains.
    const float fade =
        (sprite ? sprite->GetAnimationDuration(ObjectAnimation::ShiftOut) : 0) + kShiftOutFadeExtra;
    AddEffect(EffectId::ShiftFadeOut, {.level = 0, .timeOverride = fade});
    // The minus sign makes the hero slide backwards, away from where it is facing.
    SetTargetVelocity(-Direction() * ShiftSpeed, DragType::Slide, AccType::Replace);
  }
  if (data) data->SetRest(true);
  CheckBulletBarActive();
}

void PlayerEntity::ShiftOutAttack() {
  // A second call would enter the state again and add another fade. Unlike ShiftOut, this path
  // neither switches to system control nor marks the hero as resting.
  if (_status == RoleState::ShiftOutAttack) return;
  pairState->FollowMeWithSummons(shifter ? shifter->GetBackPlayer() : nullptr);
  if (!IsDead()) {
    Hide(ShowPart::Collider);
    GotoState(RoleState::ShiftOutAttack);
    AddEffect(EffectId::ShiftFadeOut, {.level = 0, .timeOverride = ShiftFadeOutTime});
  }
  CheckBulletBarActive();
}

void PlayerEntity::ShiftInFromAttack() {
  // Only undoes ShiftOutAttack; in another state the call is ignored.
  if (_status != RoleState::ShiftOutAttack) return;
  if (PlayerEntity* partner = Partner()) ShiftIn(*partner, /*withSkill=*/false, /*isForAttack=*/true);
}

void PlayerEntity::TrySetLastAttackEndTimeOnShiftingOut() {
  if (_status != RoleState::ShiftOutAttack) return;
  const float now = hero::LevelTime();
  const float away = now - pairState->lastShiftOutTime;
  // Moves the attack's end forward by the time spent away, so that the absence does not count as
  // time since the attack. With an end at 10, a departure at 11 and a return at 14, it becomes 13,
  // and the gap is 1 again as it was on leaving. The cap keeps it out of the future.
  if (away > 0) lastAttackEndTime = std::min(lastAttackEndTime + away, now);
}

void PlayerEntity::SyncShiftOutPosition(bool force) {
  // Unless forced, only a hero that stepped aside and whose renderer is hidden is moved, so a
  // visible one does not jump to its partner.
  if (!force && !(_status == RoleState::ShiftOutAttack && !IsShowing(ShowPart::Renderer))) return;
  PlayerEntity* partner = Partner();
  if (!partner) return;
  SetPositionSmoothCamera(partner->Position2D());
  TakeOverUnstuckRecords(*partner);
  FaceDirection(partner->Direction(), {.immediate = true});
}

void PlayerEntity::FixBackupPosition() {
  if (PlayerEntity* partner = Partner()) {
    SetPositionSmoothCamera(partner->Position2D());
    TakeOverUnstuckRecords(*partner);
  }
}

void PlayerEntity::TakeOverUnstuckRecords(const PlayerEntity& partner) {
  // Both lists are replaced, since the hero now stands where the partner was and its own records
  // belong to another place.
  unstuckingPoses = partner.unstuckingPoses;
  unstuckingFarPoses = partner.unstuckingFarPoses;
}

PlayerEntity::SkillPtr PlayerEntity::GetShiftInSkill() {
  const CharacterData* character = characterData();
  if (!character) return nullptr;
  return GetSkillState(DataManager::Instance().GetSkill(character->shiftInSkill), 0, 0,
                       AttackActionType::NormalSkill);
}

// A dry run: checkOnly asks whether the MP would suffice without spending it, and showMsg keeps a
// refusal silent.
bool PlayerEntity::CheckCanShiftInWithSkill() {
  const SkillPtr skill = GetSkillFromWeapon(0);
  return skill && !skill->IsInCD() &&
         TryConsumeMp(skill->MP(), /*showMsg=*/false, AttackActionType::NormalSkill, /*checkOnly=*/true);
}

bool PlayerEntity::CheckActionInShifterAttackEnd() { return CheckActionInState(_status); }

void PlayerEntity::CheckHelp(EffectStatus& effect) {
  // Effects without a positive duration unlock no help section.
  if (!(effect.timeMax > 0) || !effect.data) return;
  const char* section = nullptr;
  switch (effect.data->type) {
    case EffectTypeNew::Stun:
      if (HasTag(effect, EffectTag::Stun)) section = "dungeon/debuff/stun";
      break;
    case EffectTypeNew::AddAttribute:
      if (HasTag(effect, EffectTag::Slow)) section = "dungeon/debuff/slow";
      break;
    case EffectTypeNew::Damage:
      // The first match wins, so a damage effect tagged both Burn and Poison unlocks only the burn
      // section.
      if (HasTag(effect, EffectTag::Burn)) {
        section = "dungeon/debuff/burn";
      } else if (HasTag(effect, EffectTag::Bleed)) {
        section = "dungeon/debuff/bleed";
      } else if (HasTag(effect, EffectTag::Poison)) {
        section = "dungeon/debuff/poison";
      }
      break;
    default: break;
  }
  if (!section) return;
  if (GuidanceManager* guidance = GuidanceManager::Instance()) guidance->UnlockSection(section);
}

}  // namespace game
