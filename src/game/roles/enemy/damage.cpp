/*
 * Decides what a blow does to an enemy and how the enemy reacts with knock-back, interruption,
 * waking and its hp bar. TakeDamage passes the damage by reference through invincibility, weak
 * point, guard, armour, effects and AI before the base class applies it; a stage may change the
 * number or end the hit, so their order decides the outcome. Hurt, stun and idle reach the
 * commander through InterruptAi. The bar in statusUi is made on demand by ShowHpUI and goes back
 * to the pool in RevokeHpUI.
 */
#include "engine/physics/collider.h"
#include "game/ai/commander/ai_commander.h"
#include "game/combat/attack_area.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/records/role_data.h"
#include "game/data/settings/game_setting.h"
#include "game/effects/passive_controller.h"
#include "game/foundation/coop/multiplayer_role_syncer.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/panel_host.h"
#include "game/fx/audio/audio_manager.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/ui/run/hud/enemy_statuses.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/object_sprite.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

using Key = ObjectPropertyKey;

// The share of a blow that gets past a guard.
constexpr float kThroughBrokenGuard = 0.8f;
// Bludgeoning blows use this share too.
constexpr float kThroughAsMagic = 0.7f;
// Unlike with the two shares above, the guard still counts as held when this one gets through.
constexpr float kThroughAsMissile = 0.4f;

// The full width of the arc in degrees; Defend compares with half of it.
constexpr float kDefaultDefendAngle = 180;
constexpr float kParriedSpeed = 5;

DamageType TypeOf(const DamageInfo& hit) {
  const auto* bullet = GetEntity<BulletEntity>(hit.attacker);
  // A bullet's own attack area wins over the one in the hit. With neither, the blow counts as
  // melee.
  AttackArea* area = bullet && bullet->GetAttackArea() ? bullet->GetAttackArea() : hit.attackArea;
  return area ? area->GetDamageType() : DamageType::Melee;
}

}  // namespace

bool EnemyEntity::IsInvinciblePass() const {
  return RoleEntity::IsInvinciblePass() || GetStatus() == RoleState::Roll || GetStatus() == RoleState::Jump ||
         HaveEffect(EffectTypeNew::InvinciblePass);
}

bool EnemyEntity::IsInvincibleParry() const {
  return RoleEntity::IsInvincibleParry() || IsSleep() || HaveEffect(EffectTypeNew::Invincible);
}

bool EnemyEntity::IsDefending() const {
  if (CurrentAnimation() == ObjectAnimation::Defend) return true;
  // Recovery rules out only the commander's guard; a playing Defend animation has already answered
  // true above.
  return !IsInRecovery() && usingAiCommander && usingAiCommander->IsDefending();
}

DamageResult EnemyEntity::TakeDamage(int& damage, const DamageInfo& hit) {
  // Pass is asked before Parry, so an enemy that rolls while Invincible lets the blow through
  // instead of parrying it.
  if (IsInvinciblePass()) return DamageResult::Pass;
  if (IsInvincibleParry()) return DamageResult::Parry;

  const DamageType type = TypeOf(hit);
  const bool onWeakPoint = HasPart(Key::GoWeakCol, hit.hittingCollider);
  // A weak point also skips the guard and the armour below. The product is cut, not rounded: 15 at
  // a multiplier of 1.5 is 22.5 and becomes 22.
  if (onWeakPoint) damage = TruncateToInt(damage * TryGetPropertyFloat(Key::WeakHurtMult).value_or(1));
  const bool defended = !onWeakPoint && hit.attacker && IsDefending() && Defend(damage, type, hit);
  if (defended) ReactToDefended(*hit.attacker);
  // A blow stopped whole ends here, before armour, the network message and the effects. One that
  // was guarded with damage left, such as a missile, goes on and lands with isDefend set.
  if (defended && damage == 0) {
    return usingAiCommander ? usingAiCommander->OnParrySuccessed(hit.attacker, hit.attackArea)
                            : DamageResult::Parry;
  }
  // The hit is not refused: it runs on through the later stages with no damage.
  if (type == DamageType::Trap && IsElite()) damage = 0;
  if (!onWeakPoint) damage = ReduceByArmour(damage, type, hit.armorIgnore);
  if (multiplayer) {
    const auto* hero = GetEntity<PlayerEntity>(hit.attacker);
    // Sent with the damage left after armour, before effects and AI are asked. An attacker that is
    // no player is sent as 0.
    multiplayer->DoSomething(MessageMainGame::RoleActionType::Hurt, hero ? hero->id : 0, damage);
  }
  if (const DamageResult verdict = AskEffectsAndAi(damage, hit); verdict != DamageResult::Receive)
    return verdict;

  DamageInfo landed = hit;
  landed.isDefend = defended;
  const DamageResult result = RoleEntity::TakeDamage(damage, landed);
  // A blow the base class turned away shows no bar and is not reported to the commander.
  if (result != DamageResult::Parry && result != DamageResult::Pass) {
    if (damage > 0) ShowHpUI();
    if (usingAiCommander) usingAiCommander->OnTakeDamage(hit.attackingBattleObject, IsDead());
    if (team == Team::Player) HurtProtect();
  }
  // The blow shows in this frame's pose, not the next.
  if (SkeletonSprite* skeleton = GetSkeletonSprite()) skeleton->RebuildMesh();
  return result;
}

// Lessens the blow as its guard allows, and answers whether the guard held.
bool EnemyEntity::Defend(int& damage, DamageType type, const DamageInfo& hit) {
  tmpCurrentAttacker = hit.attacker;
  // A hit on the guard's own collider is stopped whole, with no test of angle, level or damage
  // type.
  if (!HasPart(Key::GoPartDefendCol, hit.hittingCollider)) {
    const auto* bullet = GetEntity<BulletEntity>(hit.attacker);
    const Vec2 from = bullet ? bullet->LastPosition() : hit.attacker->GetTransform().Position2D();
    const float arc = TryGetPropertyFloat(Key::DefendAngle).value_or(kDefaultDefendAngle);
    // The angle is taken from the facing to one side, hence half the arc: the default of 180
    // covers blows up to 90 degrees off Up().
    if (engine::Angle(from - Position2D(), Up()) > arc / 2) return false;

    // While countering, the arc alone decides: neither a high breakDefendLevel nor magic gets
    // past, and the damage falls to 0.
    if (!IsCounteringAttack()) {
      const bool broken = GetPropertyInt(Key::DefendLevel) < hit.breakDefendLevel;
      if (broken || type == DamageType::Bludgeoning || GameFunctions::IsMagicDamage(type)) {
        // Rounding up keeps a small blow from vanishing: 11 becomes 9 through a broken guard (8.8)
        // and 8 as magic (7.7). The false answer means there is no defend reaction, and armour
        // still applies afterwards.
        damage = CeilToInt(damage * (broken ? kThroughBrokenGuard : kThroughAsMagic));
        return false;
      }
      if (type == DamageType::Range) {
        damage = CeilToInt(damage * kThroughAsMissile);
        return true;
      }
    }
  }
  damage = 0;
  return true;
}

void EnemyEntity::ReactToDefended(const SceneObject& attacker) {
  // Pushes the enemy straight away from its attacker; without DefendBackSpeed it is not pushed.
  if (const std::optional<float> speed = TryGetPropertyFloat(Key::DefendBackSpeed)) {
    SetOutterVelocity(Normalized(Position2D() - attacker.GetTransform().Position2D()) * *speed,
                      SetVelocityMode::Replace);
  }
  AddDefendHurtEffect();
  ShowDefendEffect();
}

// Defence works against physical and trap damage, magic resistance against magic; other types come
// through whole.
int EnemyEntity::ReduceByArmour(int damage, DamageType type, float armorIgnore) const {
  if (GameFunctions::IsPhysicsDamageOrTrap(type))
    return GameFunctions::CalcDamageByDef(damage, armorIgnore, data->Def());
  if (GameFunctions::IsMagicDamage(type)) {
    return GameFunctions::CalcDamageByResistMagic(damage, armorIgnore, data->ResistMagic());
  }
  return damage;
}

// Either may change the damage, or refuse the hit by answering anything but Receive.
DamageResult EnemyEntity::AskEffectsAndAi(int& damage, const DamageInfo& hit) {
  // The effects change both by reference, and the blow becomes ratio times damage less the value:
  // 40 at 0.5 with a value of 5 leaves 15.
  float powerRatio = 1;
  int powerValue = 0;
  CheckPassiveController().ProcessEffects(
      EffectTiming::TakeDamage, powerRatio, powerValue,
      {.attacker = hit.attacker, .attackArea = hit.attackArea, .reserved = damage});
  // A negative ratio is how the effects let the whole blow pass; it must be caught before the
  // product is clamped to 0.
  if (powerRatio < 0) return DamageResult::Pass;
  // What the effects take off never turns the blow into healing.
  damage = std::max(0, CeilToInt(powerRatio * damage - powerValue));

  const DamageResult verdict = usingAiCommander
                                   ? usingAiCommander->OnCalcTakingDamage(hit.attackingBattleObject, damage)
                                   : DamageResult::Receive;
  if (verdict == DamageResult::Parry) AddDefendHurtEffect();
  return verdict;
}

void EnemyEntity::ShowDefendEffect() {
  AudioManager::PlayRandomSfx(AudioUseType::ShieldDefend, Position2D());
  if (!IsMounted()) return;
  const SceneObject* part = GetPropertyGameObject(Key::GoDefendPos);
  // mountedTransform may be used here because the unmounted case has returned above.
  Transform& anchor = part ? part->GetTransform() : *mountedTransform;
  const AssetRef<Template> own = GetPropertyAssetReference(Key::PrefabDefendEffect);
  RenderEntity* effect = GetEntity(ObjectsManager::Instance()->CreateObject(
      own ? PrefabInfo(own) : PrefabInfo(ResType::PrefabOtherEffect, "DefendEffect"), anchor.Position(),
      {.subOfObj = this, .rotation = Rotation()}));
  if (!effect) return;
  effect->SetParent(&anchor);
  // Cancels the anchor's world scale, so the effect is not stretched by the part it hangs on.
  effect->SetLocalScale(1.f / anchor.WorldScale());
}

// Answers whether the parry threw the enemy off balance. The damage lands either way, but an enemy
// whose uninterruptible level is above HurtHard is neither frozen nor pushed by what follows.
bool EnemyEntity::BeenParried(SceneObject* from, int damage, float freezeTime, int freezeLevel) {
  DamageInfo hit{.freezeTime = freezeTime, .freezeLevel = freezeLevel, .attacker = from};
  if (damage != 0) TakeDamage(damage, hit);
  if (GetUnInteruptableLevel() > EffectSubType::HurtHard) return false;
  if (!HaveEffect(EffectTypeNew::Frozen)) {
    StatusData().isAttackOut = false;
    // Set after TakeDamage, so only CheckHurtFreeze sees the hit as a knock-back.
    hit.isKnockBack = true;
    CheckHurtFreeze(damage, hit);
  }
  BeenKnockBack(from, {.speed = kParriedSpeed});
  return true;
}

bool EnemyEntity::ResistsKnockBack(const SceneObject* attacker) const {
  const auto staggers = [](const Ref<EffectStatus>& hurt) {
    return hurt->data->subType > EffectSubType::HurtFlash;
  };
  // One reason is enough: a released attack, an elite with no hurt effect above HurtFlash,
  // IgnorePush unless the push comes from the enemy's own object, or a dead body with
  // PrefabDieExplode. Only isForce in BeenKnockBack overrides them.
  return (CurrentAnimation() == ObjectAnimation::Attack && StatusData().isAttackOut) ||
         (IsElite() && std::ranges::none_of(CopyEffectsByType(EffectTypeNew::Hurt), staggers)) ||
         (HaveDynamicFlag(ObjectDynamicFlag::IgnorePush) && mountedSceneObject != attacker) ||
         (IsDead() && HaveProperty(Key::PrefabDieExplode));
}

void EnemyEntity::BeenKnockBack(SceneObject* attacker, const KnockBack& knock) {
  if (knock.isForce || !ResistsKnockBack(attacker)) RoleEntity::BeenKnockBack(attacker, knock);
}

void EnemyEntity::InterruptAi() {
  if (usingAiCommander) usingAiCommander->OnInterruptToIdle();
}

void EnemyEntity::HurtInterupt(EffectStatus*) {
  StatusData().isAttackOut = false;
  InterruptAi();
}

void EnemyEntity::GotoIdle() {
  RoleEntity::GotoIdle();
  InterruptAi();
}

void EnemyEntity::GotoStun() {
  RoleEntity::GotoStun();
  InterruptAi();
}

void EnemyEntity::OnEffectAdding(EffectStatus& status) {
  if (status.data->type != EffectTypeNew::Stun && status.data->type != EffectTypeNew::Frozen) return;
  StopRotate();
  InterruptAi();
}

void EnemyEntity::OnEffectRemoving(EffectStatus& status) {
  if (usingAiCommander) usingAiCommander->OnEffectRemoving(&status);
  const EffectDataNew& effect = *status.data;
  // A summon whose time is up does not go through Die: it leaves the fight, is marked dead and is
  // announced, but has no death sound and no drop. One that is already dead is only destroyed, so
  // OnDie is not raised again here.
  if (effect.type == EffectTypeNew::SummonDuration) {
    if (!IsDead()) {
      LeaveBattle();
      SetIsDead(true);
      OnDie(*this);
    }
    DestroyThis();
  }
  if (effect.type == EffectTypeNew::Dead && effect.subType == EffectSubType::DeadDestroy) DestroyThis();
}

EffectSubType EnemyEntity::GetUnInteruptableLevel() const {
  return usingAiCommander ? usingAiCommander->GetUnInteruptableLevel() : EffectSubType::None;
}

void EnemyEntity::Sleep(float seconds) {
  PlayIdle();
  if (usingAiCommander) usingAiCommander->GotoAiState(AIState::Sleep, seconds);
}

void EnemyEntity::SleepEnd(std::function<void()> callback) {
  // Stored first, because both ways below lead to FinishWaking: at the end of the Awake animation,
  // or at once when the sprite has none.
  OnSleepEndCallback = std::move(callback);
  const ObjectSprite* sprite = GetSpriteController();
  if (sprite && sprite->HaveAnimation(ObjectAnimation::Awake)) {
    PlayAnimation(ObjectAnimation::Awake);
  } else {
    FinishWaking();
  }
}

void EnemyEntity::FinishWaking() {
  if (usingAiCommander) usingAiCommander->OnWakeAnimationEnd();
  // Taken out before it is called, so it runs once and may itself store a new callback.
  if (const auto callback = std::exchange(OnSleepEndCallback, nullptr)) callback();
}

void EnemyEntity::ShowHpUI() {
  PanelHost* ui = PanelHost::Current();
  if (!ui || !DataManager::Instance().gameSetting->showEnemyHp || IsDead() || IsTrash() || !IsMounted())
    return;
  // A bar that exists is only switched on again; Init and the colour belong to a new one.
  if (statusUi) return statusUi->Object().SetActive(true);
  statusUi = ui->CreateEnemyStatusUI();
  if (!statusUi) return;
  statusUi->Init(*this, /*show=*/true, GetSelfTargetTrans());
  statusUi->SetColor(team == Team::Enemy ? 0 : 1);
}

void EnemyEntity::RevokeHpUI() {
  // Runs while statusUi still points at the bar the icons were made on.
  ClearPassiveIcons();
  EnemyStatuses* bar = std::exchange(statusUi, nullptr);
  if (bar && PanelHost::Current()) PanelHost::Current()->PoolEnemyStatusUI(bar);
}

void EnemyEntity::CheckHpUI() {
  if (Hp() < HpMax()) ShowHpUI();
}

BuffIcon* EnemyEntity::ShowEffectIcon(EffectStatus& status) {
  ShowHpUI();
  // ShowHpUI may have declined, for a dead enemy or with the setting off, so there may be no bar
  // and no icon.
  return statusUi ? statusUi->ShowEffectIcon(status) : nullptr;
}

}  // namespace game
