// The boss's AI: an ordinary AI whose states and attacks are those of its phase, with the boss-only states
// of raging and splitting, and the clean-up of its summons, bullets and swallowed hero when it dies.

#include "game/ai/boss/ai_commander_boss.h"

#include "engine/reflect/type.h"
#include "game/ai/commander/ai_context.h"
#include "game/combat/attack_setting.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

// Chances and health shares in the settings are whole percents, so both are compared against this.
constexpr int kPercent = 100;

}  // namespace

// The same four fields are copied one by one in Clone, so a field added here needs its line there
// too, or clones keep its default.
ENGINE_DESCRIBE(AiCommanderBoss) {
  type.Base<AiCommander>();
  ENGINE_FIELDS(phases, initPhase, armsChain, handsEffectPoint);
}

// The template's phases and attachments are copied; what fills in play starts empty.
std::shared_ptr<AiCommanderBoss> AiCommanderBoss::Clone() const {
  auto clone = std::make_shared<AiCommanderBoss>();
  clone->CopySettingsFrom(*this);
  clone->phases = phases;
  clone->initPhase = initPhase;
  clone->armsChain = armsChain;
  clone->handsEffectPoint = handsEffectPoint;
  return clone;
}

// The phase table is built before SetPhase enters the first phase. It holds places in the list,
// and entering a later duplicate overwrites the earlier one.
void AiCommanderBoss::Init(SceneObject* object, Team side) {
  phaseDict.clear();
  for (size_t index = 0; index < phases.size(); ++index) {
    phases[index].Init();
    phaseDict[phases[index].phase] = index;
  }
  AiCommander::Init(object, side);
  InitAttachmentsShadow();
  SetPhase(initPhase);
  bossAttackStatus = BossAttackState::None;
}

void AiCommanderBoss::LateInitByMonster() {
  AiCommander::LateInitByMonster();
  CalcPhaseChangeHp();
}

// A state must pass the base, then its own setting, then the current phase. States listed in
// aiMultiSetting skip the second check here, and without phase settings the last check lets
// everything through. Asking about BossRandomAngry can roll the dice, so two calls in a row may
// answer differently.
bool AiCommanderBoss::IsAiAvailable(AIState state) {
  if (!AiCommander::IsAiAvailable(state)) return false;
  if (!aiMultiSetting.contains(state)) {
    if (const AiSettingPtr* single = aiSetting.Find(state); single && !IsAiSettingSelfAvailable(**single)) {
      return false;
    }
  }
  // Idle passes whatever the phase lists, so a phase need not name it.
  if (state == AIState::Idle) return true;
  return !currentPhaseSetting || currentPhaseSetting->AllowsState(state);
}

bool AiCommanderBoss::IsAiSettingSelfAvailable(const AiSetting& setting) {
  bool available = true;
  if (setting.state == AIState::BossRandomAngry) {
    // context1 is the chance: with 30, a roll below 30 passes, and a value below 1 refuses without
    // rolling.
    available = setting.context1 >= 1 && Random::Range(0, kPercent) < setting.context1;
    // The lowest bit of context2 adds a condition: no raging while the weapon is thrown out. Even
    // values leave it off.
    if (available && (setting.context2 & 1) != 0) available = !IsWeaponThrowOut();
  } else if (setting.state == AIState::BossSplit) {
    // Multiplying both sides avoids a rounding division: with context1 at 50 and 3000 full health,
    // 1500 passes (150000 against 150000) and 1501 does not. Below 1, any health will do;
    // otherwise a missing role fails.
    const bool lowEnough =
        setting.context1 < 1 || (role && role->Hp() * kPercent <= setting.context1 * role->HpMax());
    available = !splitted && lowEnough;
  }
  return available && IsInPhases(setting.phases);
}

bool AiCommanderBoss::CheckAttackAvailable(int attackIndex, BattleEntity* target, bool ignoreTarget,
                                           bool canbeManual, bool isManual) {
  // The attack's own phase list is tested here and the phase's attack list below. An index out of
  // range or an empty slot skips this test and is left to the later ones.
  if (attackIndex >= 0 && attackIndex < std::ssize(attackSettings) && attackSettings[attackIndex] &&
      !IsInPhases(attackSettings[attackIndex]->phases)) {
    return false;
  }
  if (currentPhaseSetting && !currentPhaseSetting->AllowsAttack(attackIndex)) return false;
  return AiCommander::CheckAttackAvailable(attackIndex, target, ignoreTarget, canbeManual, isManual);
}

void AiCommanderBoss::InitStatuses(std::shared_ptr<AiStatusData> statusData) {
  AiCommander::InitStatuses(std::move(statusData));
}

// With a phase set, the answer refers to a member that the next call refills, so a caller who
// needs it longer must copy it.
const std::vector<int>& AiCommanderBoss::GetAvailableAttacks(BattleEntity* target, bool ignoreTarget) {
  const std::vector<int>& available = AiCommander::GetAvailableAttacks(target, ignoreTarget);
  if (!currentPhaseSetting) return available;
  availableInPhase.clear();
  std::ranges::copy_if(available, std::back_inserter(availableInPhase),
                       [this](int index) { return currentPhaseSetting->AllowsAttack(index); });
  return availableInPhase;
}

bool AiCommanderBoss::Attack(BattleEntity* target) {
  if (!AiCommander::Attack(target)) return false;
  const AttackSetting* started = currentAttackSetting.get();
  if (started && started->type == AttackType::Eat) eatStep = EatStep::Pull;
  // Phase changes count attacks from 1: the attack at index 0 matches attackId 1. Changes marked
  // for an animation event are passed over here.
  const int attackId = currentAttackIndex + 1;
  if (currentPhaseSetting && !currentPhaseSetting->changes.empty()) {
    TryChangePhase([attackId](const BossPhaseChange& change) {
      return change.attackId == attackId && !change.isByAnimationEvent;
    });
  }
  return true;
}

BulletEntity* AiCommanderBoss::CreateBullet(const BulletPlacement& placement,
                                            const AttackSettingPtr& setting) {
  BulletEntity* bullet = AiCommander::CreateBullet(placement, setting);
  if (bullet) bullet->SetPoolLevel(PoolLevel::Trash);
  return bullet;
}

// The state is read after the base has run, so a state the base has just moved to is the one
// handled. Entry work hangs on IsStartingState, while the velocity flag is cleared on every pass
// through the split states.
bool AiCommanderBoss::ProcessCurrentAI(Steering& steering) {
  const bool result = AiCommander::ProcessCurrentAI(steering);
  const AIState state = GetStatus();
  const bool entering = IsStartingState();
  switch (state) {
    case AIState::BossAngry:
    case AIState::BossRandomAngry:
      if (entering) EnterAngry(state);
      break;
    case AIState::BossSplitCreate:
      if (entering) SetUntouchable(true);
      steering.setVelocity = false;
      break;
    case AIState::BossSplit:
      if (entering) EnterSplit();
      steering.setVelocity = false;
      break;
    default: break;
  }
  if (entering && state != AIState::Idle) {
    TryChangePhase(
        [state](const BossPhaseChange& change) { return change.ai == state && !change.isByAnimationEvent; });
  }
  return result;
}

// The clean-up runs before the base handles the transition, while currentAttackSetting can still
// tell which attack is being left.
bool AiCommanderBoss::OnAiTransationing(AIState from, AIState to) {
  if (from == AIState::RealAttack && currentAttackSetting) {
    if (currentAttackSetting->subType == SubAttackType::Boss1Dash) ClearHandsOutAnimation();
    if (currentAttackSetting->type == AttackType::Eat) TrySpitEatingTarget();
  }
  switch (from) {
    case AIState::BossSplit:
    case AIState::BossSplitCreate:
    case AIState::BossAngry:
    case AIState::BossRandomAngry: SetUntouchable(false); break;
    default: break;
  }
  // Going on to Attack or ReadyAttack keeps the boss-only states running; a move to any other
  // state, such as Idle, ends them.
  if (to != AIState::Attack && to != AIState::ReadyAttack) EndBossAIStates();
  return AiCommander::OnAiTransationing(from, to);
}

// The hands attack and the shadows are brought up to date before the base makes its own update.
bool AiCommanderBoss::UpdateAI() {
  UpdateBossAttackState();
  UpdateAttachmentsShadow();
  return AiCommander::UpdateAI();
}

void AiCommanderBoss::OnInterruptToIdle() {
  AiCommander::OnInterruptToIdle();
  EndBossAIStates();
}

// Killing summons and destroying bullets can add to both lists, so both are walked as copies.
void AiCommanderBoss::OnDie() {
  AiCommander::OnDie();
  const std::vector<Ref<EnemyEntity>> summons = std::exchange(summonRoles, {});
  for (const Ref<EnemyEntity>& summon : summons) {
    if (summon && !summon->IsTrash()) summon->ForceDie(/*clearAll=*/true);
  }
  // Drops whatever was added while the summons died.
  summonRoles.clear();
  std::vector<Ref<BulletEntity>> bullets;
  for (const auto& [bullet, setting] : bulletFromAttack) bullets.push_back(bullet);
  bulletFromAttack.clear();
  for (const Ref<BulletEntity>& bullet : bullets) {
    // Destroying one bullet may already have finished another in the copy, so each is tested when
    // its turn comes.
    if (bullet && !bullet->IsTrash()) bullet->DestroyBullet();
  }
  // A boss can die with a hero still swallowed, without leaving the attack through a transition.
  TrySpitEatingTarget();
}

// An exception ends the handling of this one event and is logged, and does not reach the caller.
// Steps done before the throw stay done.
void AiCommanderBoss::OnAnimationEvent(const AnimationEventInfo& event) {
  try {
    RealOnAnimationEvent(event);
  } catch (const std::exception& error) {
    LogError("{}", error.what());
  }
}

void AiCommanderBoss::OnAnimationEnd(ObjectAnimation animation) {
  try {
    RealOnAnimationEnd(animation);
  } catch (const std::exception& error) {
    LogError("{}", error.what());
  }
}

}  // namespace game
