// Death, the wait for an effect that revives, revival, and healing. A copy is not killed but destroyed.
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/data/records/player_role_data.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/foundation/events/fight_feedback.h"
#include "game/foundation/events/statistics_events.h"
#include "game/foundation/run_context.h"
#include "game/foundation/run_control.h"
#include "game/fx/audio/audio_manager.h"
#include "game/player/player_defence.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

constexpr float kDeadDrag = 10;
constexpr float kAliveDrag = 4;
constexpr float kDeathKnockSpeed = 20;
constexpr float kDeathKnockMove = 0.5f;
constexpr float kReviveKnockSpeed = 1;
constexpr float kHurtFadeOnDeath = 0.1f;

void SetDrag(PlayerEntity& hero, float drag) {
  if (Ref<RigidBody> body = hero.PhysicsBody()) body->drag = drag;
}

}  // namespace

void PlayerEntity::Die(SceneObject* attacker, DeadEffectType type) {
  if (isZombie) {
    RemoveZombie();
    OnEquipChanged();
  }
  if (IsCopy()) {
    DestroyThis();
    return;
  }
  SetDrag(*this, kDeadDrag);
  StopRotate();
  GotoState(RoleState::Dead, /*interupt=*/true);
  PlayAnimation(ObjectAnimation::Die);
  IsFakeDead = Effects().CanRevive();
  RoleEntity::Die(attacker, type);

  if (RunContext* run = RunContext::Current()) std::erase(run->PlayerTeam(), Ref<RoleEntity>(this));
  AddDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock);
  BeenKnockBack(attacker, {.isForce = true,
                           .speed = kDeathKnockSpeed,
                           .direction = -Direction(),
                           .instanceMove = kDeathKnockMove});
  if (IsFakeDead) {
    StartRoutine(WaitForRevive());
    return;
  }
  SetHp(0);
  data->SetHpToRecover(0);
  data->SetMp(0);
  // Without an attacker (a developer's suicide, being chewed) nobody is to blame.
  killerObj = nullptr;
  BattleEntity* killer = GetEntity<BattleEntity>(attacker);
  if (auto* bullet = dynamic_cast<BulletEntity*>(killer);
      bullet && dynamic_cast<EnemyEntity*>(bullet->Caster.Get())) {
    killer = bullet->Caster.Get();
  }
  killerObj = killer;
}

void PlayerEntity::ForceDie() { Die(nullptr, DeadEffectType::Normal); }

Routine PlayerEntity::WaitForRevive() { co_await NextFrame(); }

void PlayerEntity::SpriteDie(bool immediately) {
  ObjectSprite* sprite = GetSpriteController().Get();
  if (!sprite) return;
  sprite->ClearAnimation(ObjectAnimation::Hurt, kHurtFadeOnDeath);
  const int track = PlayAnimation(ObjectAnimation::Die);
  if (immediately && track >= 0) sprite->AnimationGotoEnd(track);
}

void PlayerEntity::CheckDead() {
  if (IsFakeDead || data->IsRest() || defence->haveCalledLose) return;
  lastPos = Position();
  defence->haveCalledLose = true;
  if (RunControl* game = RunControl::Current()) game->Lose(this);
}

void PlayerEntity::Revive() {
  RemoveAllNegativeEffects();
  SetIsDead(false);
  IsFakeDead = false;
  SetDrag(*this, kAliveDrag);
  CheckPassiveController().RemoveEffect(EffectTypeNew::Dead);
  RemoveDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock);
  if (!data->IsRest()) GotoState(RoleState::Revive);
  if (Collider* body = GetHurtArea()) body->SetEnabled(true);
  if (RunContext* run = RunContext::Current()) {
    std::vector<Ref<RoleEntity>>& team = run->PlayerTeam();
    if (std::ranges::find(team, Ref<RoleEntity>(this)) == team.end()) team.emplace_back(this);
  }
  AudioManager::PlayRandomSfx(AudioUseType::ExplosionM, Position2D());
  for (const Ref<EnemyEntity>& enemy : std::vector(nearEnemies)) {
    if (enemy && enemy->IsMounted())
      enemy->BeenKnockBack(mountedSceneObject, {.isForce = true, .speed = kReviveKnockSpeed});
  }
  SpriteLive();
  defence->haveCalledLose = false;
}

void PlayerDefence::ShowRecovered(int amount, bool isMp, bool showEffect) {
  OnFightFeedback(FloatTextNotice{fmt::format("+{0}", amount),
                                  isMp ? FloatTextStyle::RecoverMp : FloatTextStyle::RecoverHp,
                                  hero.Position2D()});
  if (showEffect) hero.AddEffect(isMp ? EffectId::PlayerRecoverMp : EffectId::PlayerRecoverHp);
}

void PlayerEntity::RecoverHp(int amount, bool showRecoverEffect) {
  if (IsDead()) return;
  data->RecoverHp(amount);
  defence->ShowRecovered(amount, false, showRecoverEffect);
  TryRecoverPoison();
  OnStatisticsNotice(CountNotice(RecordItem::PlayerRecoverHP, {}, {}, amount));
}

int PlayerEntity::RecoverHpRatio(float ratio, bool showEffect) {
  if (IsDead()) return 0;
  const int before = data->Hp();
  data->RecoverHpRatio(ratio);
  const int gained = data->Hp() - before;
  defence->ShowRecovered(gained, false, showEffect);
  TryRecoverPoison();
  OnStatisticsNotice(CountNotice(RecordItem::PlayerRecoverHP, {}, {}, gained));
  return gained;
}

int PlayerEntity::RecoverHpToRecent(float ratio) {
  const int amount = TruncateToInt((data->HpToRecover() - data->Hp()) * ratio);
  if (amount <= 0) return 0;
  RecoverHp(amount, true);
  return amount;
}

int PlayerEntity::TryRecoverHpToLastHurt(float timeLimit, float ratio) {
  if (data->Hp() >= data->lastHurtHp || timeLimit <= data->lastHurtTime) return 0;
  const int amount = TruncateToInt((data->lastHurtHp - data->Hp()) * ratio);
  if (amount <= 0) return 0;
  RecoverHp(amount, true);
  return amount;
}

void PlayerEntity::TryRecoverPoison() {
  if (!HaveEffectTag(EffectTag::Poison)) return;
  for (const Ref<EffectStatus>& poison : FindEffectsByTag(EffectTag::Poison)) {
    if (poison && poison->timeMax > 0) CheckPassiveController().RemoveEffect(poison.Get());
  }
}

void PlayerEntity::RecoverMp(float amount, bool dontShowNumber, bool showRecoverEffect) {
  data->RecoverMp(amount);
  if (!dontShowNumber) {
    defence->ShowRecovered(TruncateToInt(amount), true, showRecoverEffect);
  } else if (showRecoverEffect) {
    AddEffect(EffectId::PlayerRecoverMp);
  }
  OnStatisticsNotice(CountNotice(RecordItem::PlayerGainMP, {}, {}, amount));
}

}  // namespace game
