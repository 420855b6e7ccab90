/*
 * Turns one hero's recent input into at most one action per call. It first lists the commands that
 * the hero's present state allows, each with the kind of input that sets it off, then picks the
 * one that happened most recently and acts on it. Presses that lost are consumed before the
 * action, the winner's own afterwards, so neither is left to act again later. A backup hero
 * listens only for attacks, which it takes from the Support command.
 */
#include "game/data/data_manager.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/skill_state.h"
#include "game/data/settings/game_const.h"
#include "game/input/input_controller.h"
#include "game/player/player_entity.h"
#include "game/player/player_shift_controller.h"
#include "game/world/manager/object_collections.h"

namespace game {
namespace {

using enum CheckingCmdType;

constexpr float kSpecialActionBuffer = 0.2f;
constexpr float kUltraHoldTime = 0.2f;

// Where a hero stands in its present action.
struct Moment {
  RoleState state;
  bool isEnding;
  bool isInRecovery;
  bool isEndingAttack;
};

// One look at the input on behalf of one hero: what may be pressed now, what was, and what comes of it.
class ActionChoice {
 public:
  ActionChoice(PlayerShiftController& pair, PlayerEntity& hero, const Moment& moment)
      : pair(pair), hero(hero), moment(moment) {
    const auto charges = [](RoleState state) {
      return state == RoleState::AttackPre || state == RoleState::AttackCharge;
    };
    const bool attacking = hero.GetStatus() == RoleState::Attack;
    // Either the caller's state or the hero's own status may show a charge. Charging rules out
    // comboMode, so of the attack inputs only the release is then watched.
    chargeMode = !moment.isInRecovery && (charges(moment.state) || charges(hero.GetStatus()));
    // A new attack needs an action that is ending or idle; if the hero is already attacking, a
    // follow-up must also be open at this moment.
    comboMode = !moment.isInRecovery && !chargeMode &&
                (moment.isEnding || moment.isEndingAttack || moment.state == RoleState::Idle) &&
                (!attacking || hero.HaveAnyNextComboCurrentTime());
    specialCombos = hero.CurrentWeaponSetting() && hero.CurrentWeaponSetting()->HasSpecialAttackCombos;
  }

  bool Run() {
    WatchAttacks();
    if (!hero.IsBackup) {
      WatchSpecialActions();
      WatchSkills();
    }
    const CheckingCmd* winner = FindMostRecent();
    if (!winner) return false;
    // A press that lost must not act later, out of turn.
    for (const CheckingCmd& other : watched) {
      if (other.isTriggerred && other.cmd != winner->cmd) Consume(other);
    }
    const bool started = Act(*winner);
    // These wait until after Act because Attack, Support and Ultra still read the times of the
    // winning command. They are consumed even if the action was refused.
    for (const CheckingCmd& same : watched) {
      if (same.isTriggerred && same.cmd == winner->cmd) Consume(same);
    }
    return started;
  }

 private:
  void Watch(InputCmd cmd, std::initializer_list<CheckingCmdType> types) {
    for (CheckingCmdType type : types) watched->push_back({cmd, type});
  }

  void WatchAttacks() {
    const InputCmd attack = hero.IsBackup ? InputCmd::Support : InputCmd::Attack;
    if (chargeMode) Watch(attack, {Up});
    if (!comboMode) return;
    const auto mayFollow = [&](WeaponComboType type) {
      return hero.GetStatus() != RoleState::Attack || hero.HaveNextComboCurrentTime(type);
    };
    if (mayFollow(WeaponComboType::Light)) {
      Watch(attack, {Down, DownAndPressing});
      if (hero.CanHoldToStartNextCombo()) Watch(attack, {Pressing});
    }
    if (specialCombos && mayFollow(WeaponComboType::SpecialAttack))
      Watch(InputCmd::CharacterSpecial, {Down, DownAndPressing});
  }

  void WatchSpecialActions() {
    if (moment.isInRecovery || moment.state == RoleState::SpecialAttack) return;
    if (hero.GetRollSkill()) Watch(InputCmd::Roll, {Down});
    const auto special = moment.state != RoleState::Parry ? hero.GetCharacterSpecialSkill() : nullptr;
    if (!special) return;
    Watch(InputCmd::CharacterSpecial, {Down});
    if (special->Data() && special->Data()->HasAction(SkillActionFlag::SpecialDefend)) {
      Watch(InputCmd::CharacterSpecial, {Pressing});
    }
  }

  void WatchSkills() {
    const bool free = (moment.isEnding || moment.state == RoleState::Idle) && !moment.isInRecovery;
    const auto usable = [&](const std::shared_ptr<SkillState>& skill) {
      // A skill flagged UseInRecovery passes in any state; the others need an ending action or an
      // idle hero.
      return skill && (free || moment.isEndingAttack ||
                       (skill->Data() && skill->Data()->HasFlag(SkillFlag::UseInRecovery)));
    };
    if (usable(hero.GetNormalSkill())) Watch(InputCmd::Skill, {Down});
    if (usable(hero.GetSecondSkill())) Watch(InputCmd::Support, {Down});
    if (usable(hero.GetUltraSkill())) Watch(InputCmd::SkillUltra, {Up, Pressing});
  }

  // How long ago it happened; negative when it has not.
  float AgeOf(const CheckingCmd& check) const {
    const float sincePress = input.GetCmdDownTime(check.cmd);
    const float sinceChange = input.GetCmdRealDownTime(check.cmd);
    switch (check.type) {
      case Down:
        // A press stays valid for the preserve time, so one made slightly early still counts. A
        // negative time passes through and reads as not pressed.
        return sincePress < DataManager::Instance().gameConst->InputEventPreserveTime ? sincePress : -1;
      case Pressing: return input.GetCmdStayPressing(check.cmd) ? sinceChange : -1;
      case DownAndPressing: return input.GetCmdPressDownOrPressing(check.cmd) ? sincePress : -1;
      case Up: return input.GetCmdUpTime(check.cmd) >= 0 ? sinceChange : -1;
      default: return -1;
    }
  }

  const CheckingCmd* FindMostRecent() {
    const CheckingCmd* winner = nullptr;
    for (CheckingCmd& check : watched) {
      const float age = AgeOf(check);
      check.isTriggerred = age >= 0;
      // With Attack pressed 0.05 s ago and Roll 0.12 s ago, Attack wins. On a tie the entry
      // watched first stays, so attacks come before special actions, and those before skills.
      if (!check.isTriggerred || age >= winnerAge) continue;
      winner = &check;
      winnerAge = age;
    }
    return winner;
  }

  void Consume(const CheckingCmd& check) {
    if (check.type == Down) input.ConsumeCmd(check.cmd);
    if (check.type == Up) input.ConsumeCmdUp(check.cmd);
  }

  bool Act(const CheckingCmd& winner) {
    switch (winner.cmd) {
      case InputCmd::Attack: return Attack(winner, PlayerEntity::SkillNumAttack);
      case InputCmd::CharacterSpecial:
        return specialCombos ? Attack(winner, PlayerEntity::SkillNumCharacterSpecial)
                             : hero.CheckCharacterSpecialAction(kSpecialActionBuffer);
      case InputCmd::Roll: return hero.CheckSpecialAction(kSpecialActionBuffer);
      case InputCmd::Skill: return hero.UseFirstSkill();
      case InputCmd::Support: return Support(winner);
      case InputCmd::SkillUltra: return Ultra(winner);
      default: return false;
    }
  }

  bool Attack(const CheckingCmd& winner, int skillNum) {
    if (winner.type == Up) return chargeMode && hero.ReleaseAttack();
    if (!comboMode) return false;
    // Read before it is consumed, and consumed before the attack starts, so that an old release
    // cannot end the new charge. Pressed 0.15 s ago and released 0.05 s ago is a finished tap, let
    // go at once; a release 0.3 s ago belongs to an earlier press and is ignored.
    const float sinceRelease = input.GetCmdUpTime(winner.cmd);
    if (sinceRelease >= 0) input.ConsumeCmdUp(winner.cmd);
    const bool started = hero.UseSkill(skillNum);
    // A tap that is over already leaves nothing to charge.
    if (sinceRelease >= 0 && sinceRelease <= winnerAge && !input.GetCmdPressDownOrPressing(winner.cmd))
      hero.ReleaseAttack();
    // Needed here because Consume skips the Pressing and DownAndPressing types, which can also win
    // an attack.
    input.ConsumeCmd(winner.cmd);
    return started;
  }

  bool Support(const CheckingCmd& winner) {
    // Only a backup hero's attack gets here with another type; it is reported as handled and
    // nothing is started.
    if (winner.type != Down) return true;
    if (pair.IsSingle) return hero.UseSecondSkill();
    // A release older than this press, say 0.4 s against 0.1 s, is left over from an earlier one
    // and is dropped; a newer one is kept.
    if (input.GetCmdUpTime(winner.cmd) > winnerAge) input.ConsumeCmdUp(winner.cmd);
    pair.BackSkillOrAttack();
    return true;
  }

  // It goes off on release, or once it has been held for a moment.
  bool Ultra(const CheckingCmd& winner) {
    // A hold of 0.15 s is refused and tried again in later calls, since Consume leaves Pressing
    // alone. A release needs only a press time that is not negative.
    if (input.GetCmdDownTime(winner.cmd) < (winner.type == Pressing ? kUltraHoldTime : 0)) return false;
    const bool started = hero.UseSkill(PlayerEntity::SkillNumNormal, {.isUltra = true});
    // Otherwise the key, still held, could set the skill off again on the next call.
    if (winner.type == Pressing) input.ConsumeCmd(winner.cmd);
    return started;
  }

  PlayerShiftController& pair;
  PlayerEntity& hero;
  InputController& input = *InputController::TryCreateInstance();
  const Moment moment;
  bool chargeMode;
  bool comboMode;
  bool specialCombos;
  PoolListHandle<CheckingCmd> watched;
  float winnerAge = kInfinity;
};

}  // namespace

bool PlayerShiftController::CheckActionInState(PlayerEntity& player, RoleState currentState, bool isEnding,
                                               bool isInRecovery, bool isEndingAttack) {
  // A hero run by the AI, or one busy with a backup skill, leaves the input untouched, so its
  // presses are not consumed here.
  if (player.IsAi || player.IsInBackupSkill()) return false;
  return ActionChoice(*this, player, {currentState, isEnding, isInRecovery, isEndingAttack}).Run();
}

}  // namespace game
