// The shots of a ranged weapon: what they cost, how they come back, and the bar above the hero.
#include "engine/core/clock.h"
#include "engine/scene/template.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/player_role_data.h"
#include "game/effects/player_passive_controller.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/ui_index.h"
#include "game/player/ammunition_recovery.h"
#include "game/player/player_ammunition.h"
#include "game/player/player_entity.h"
#include "game/ui/run/hud/player_bullet_bar.h"
#include "game/ui/run/hud/status_bar.h"
#include "game/world/sprite/object_sprite.h"

namespace game {

// Runs a ranged weapon's magazine and its laser beam. CheckBulletRecover packs the hero's state
// into an AmmunitionClock, and StepAmmunitionRecovery moves between None, WaitingForRecover and
// Recovering; it adds rounds only through the reload callback. Reloads end in SetBulletAmount,
// which stamps the time of use, fires the effects and refreshes the bar. Attacking puts recovery
// back to None, after which the delay since the last use is tested again. The beam is kept in
// `laserBullet` while it burns, and isLaserEnd tells the animation events that it is over.
BulletAmountState StepAmmunitionRecovery(const AmmunitionClock& clock, BulletAmountState state,
                                         float& toRecover, FunctionRef<bool(int)> reload) {
  if (clock.capacity < 1) return state;
  if (clock.isAttacking) return BulletAmountState::None;
  switch (state) {
    case BulletAmountState::None:
      return clock.amount < clock.capacity ? BulletAmountState::WaitingForRecover : state;
    case BulletAmountState::WaitingForRecover:
      // Delay and magazine time both shrink as the rate grows: a delay of 2 at rate 2 has passed 1
      // second after the last use.
      if (clock.sinceLastUse >= clock.recoverDelay / clock.rate) {
        toRecover = static_cast<float>(clock.capacity);
        return BulletAmountState::Recovering;
      }
      return state;
    case BulletAmountState::Recovering: {
      const float magazineTime = clock.recoverTime / clock.rate;
      // A weapon that recovers in no time would count down by infinity: it is full at once.
      if (!(magazineTime > 0) || !std::isfinite(magazineTime)) {
        reload(clock.capacity);
        toRecover = 0;
        return BulletAmountState::None;
      }
      const float next = toRecover - clock.deltaTime * static_cast<float>(clock.capacity) / magazineTime;
      BulletAmountState after = state;
      // One round is loaded whenever the countdown drops below a whole number. With 6 rounds, 3
      // seconds and frames of 0.1, each frame takes off 0.2: 6 to 5.8 loads the first round, 5 to
      // 4.8 the second. A magazine that held 4 is full by then, so the third reload fails and
      // recovery ends early.
      if (TruncateToInt(next) < TruncateToInt(toRecover) && !reload(1)) after = BulletAmountState::None;
      toRecover = next;
      if (next <= 0) after = BulletAmountState::None;
      return after;
    }
  }
  return state;
}

int PlayerEntity::BulletAmount() const { return ammo->BulletAmount(); }

int PlayerAmmunition::BulletAmount() const { return TruncateToInt(_bulletAmount); }

// An override above zero replaces the weapon's own capacity, and the extra is added to either: 6
// with an extra of 2 gives 8, an override of 3 gives 5.
int PlayerEntity::BulletCapacity() const {
  const OneWeaponTypeSetting* setting = CurrentWeaponSetting();
  if (!setting || !data) return 0;
  const int overrideCapacity = data->BulletOverrideCapacity();
  if (overrideCapacity > 0) return overrideCapacity + data->BulletExtraCapacity();
  return setting->bulletCapacity + data->BulletExtraCapacity();
}

int PlayerEntity::BulletConsume() const {
  if (!CurrentWeaponSetting() || !data) return 0;
  return std::max(1, data->BulletOverrideConsume());
}

void PlayerAmmunition::SetBulletAmount(int amount) {
  if (static_cast<float>(amount) != _bulletAmount) {
    // Only a falling amount restarts the recovery delay; a reload must not count as a use.
    if (_bulletAmount > static_cast<float>(amount)) _lastTimeUsedBullet = Clock::TimeSinceLevelLoad();
    _bulletAmount = static_cast<float>(std::max(amount, 0));
    if (hero.BulletCapacity() < 1 || amount != 0) {
      if (Ref<ObjectSprite> sprite = hero.GetSpriteController())
        sprite->ClearAnimation(ObjectAnimation::NoBullet);
    } else {
      hero.Effects().ProcessEffects(EffectTiming::BulletRunOut);
      hero.PlayAnimation(ObjectAnimation::NoBullet);
    }
  }
  UpdateBulletBar();
}

bool PlayerEntity::TryReloadBullet(int amount) { return ammo->TryReloadBullet(amount); }

bool PlayerAmmunition::TryReloadBullet(int amount) {
  // Adds no more than there is room for: asking for 6 with 4 of 6 loaded adds 2. False means that
  // nothing was added, which is what ends the recovery countdown.
  const int added = std::min(amount, hero.BulletCapacity() - BulletAmount());
  if (added < 1) return false;
  SetBulletAmount(BulletAmount() + added);
  if (BulletAmount() >= hero.BulletCapacity()) hero.Effects().ProcessEffects(EffectTiming::BulletRecovered);
  return true;
}

void PlayerEntity::UpdateBulletBar() { ammo->UpdateBulletBar(); }

void PlayerAmmunition::UpdateBulletBar() {
  if (bulletBar) bulletBar->Set(BulletAmount(), hero.BulletCapacity());
}

void PlayerEntity::CheckBulletBarActive() { ammo->CheckBulletBarActive(); }

void PlayerAmmunition::CheckBulletBarActive() {
  const int capacity = hero.BulletCapacity();
  // The bar is made on first need, and a failed creation leaves `bulletBar` null so that the next
  // call tries again. Once made, it is hidden rather than destroyed when the capacity falls to
  // zero.
  if (capacity > 0 && !bulletBar) CreateBulletBar();
  if (!bulletBar) return;
  const bool show = capacity >= 1 && !(hero.data && hero.data->IsRest()) &&
                    hero.Status() != RoleState::ShiftOutAttack && !hero.IsBackup;
  if (show) UpdateBulletBar();
  SceneObject& bar = bulletBar->Object();
  if (bar.IsActive() != show) bar.SetActive(show);
}

void PlayerAmmunition::CreateBulletBar() {
  UIIndex* hud = UIIndex::Instance();
  const Template* prefab = ResourceManager::GetResourceGO(ResType::PrefabUI, "PlayerBulletBarUI");
  if (!hud || !hud->rootToCreatePlayerStatus || !prefab) return;
  SceneObject& made = Instantiate(*prefab, {.parent = hud->rootToCreatePlayerStatus.Get()});
  bulletBar = made.GetComponent<PlayerBulletBar>();
  if (auto* anchor = made.GetComponent<UIAnchorToSceneObject>())
    anchor->SetToAnchor(hero.mountedSceneObject.Get());
}

void PlayerEntity::CheckBulletRecover() { ammo->CheckBulletRecover(); }

void PlayerAmmunition::CheckBulletRecover() {
  const int capacity = hero.BulletCapacity();
  if (capacity < 1) return;
  // This dereference and those of `data` below rest on the capacity check: BulletCapacity gives 0
  // when either is missing.
  const OneWeaponTypeSetting& setting = *hero.CurrentWeaponSetting();
  const RoleState status = hero.Status();
  // A special attack does not count as attacking, so the magazine goes on recovering under it.
  const bool attacking =
      (status == RoleState::AttackPre || status == RoleState::AttackCharge || status == RoleState::Attack) &&
      hero.currentUsingCombo && hero.currentUsingCombo->type != WeaponComboType::SpecialAttack;
  const AmmunitionClock clock{
      .capacity = capacity,
      .amount = BulletAmount(),
      .rate = hero.data->AttackRate() * hero.data->BulletRecoverySpeed(),
      .recoverDelay = setting.bulletRecoverDelay,
      .recoverTime = setting.bulletRecoverTime,
      .sinceLastUse = Clock::TimeSinceLevelLoad() - _lastTimeUsedBullet,
      .deltaTime = hero.DeltaTime,
      .isAttacking = attacking,
  };
  hero.BulletAmountStatus = StepAmmunitionRecovery(clock, hero.BulletAmountStatus, bulletToRecover,
                                                   [this](int shots) { return TryReloadBullet(shots); });
}

void PlayerEntity::EndLaser() { ammo->EndLaser(); }

void PlayerAmmunition::EndLaser() {
  const OneWeaponTypeSetting* setting = hero.CurrentWeaponSetting();
  if (!setting || !setting->isLaser || !laserBullet) return;
  // The Goto event reads this flag and no longer jumps, which lets the attack animation run on.
  isLaserEnd = true;
  BulletEntity& beam = *laserBullet;
  beam.SetParent(nullptr);
  beam.DestroyBullet();
  laserBullet = nullptr;
}

// The beam costs the weapon's MP at each half second it has burned; without it the beam ends.
void PlayerAmmunition::LaserTick(float dt, const OneWeaponTypeSetting& weapon) {
  // Doubling turns half seconds into whole numbers: from 0.45 to 0.55 the floor goes from 0 to 1
  // and the cost falls due, from 0.55 to 0.65 it stays at 1.
  if (weapon.attackMp > 0 && std::floor(2 * (laserTime + dt)) > std::floor(2 * laserTime) &&
      !hero.TryConsumeMp(TruncateToInt(weapon.attackMp), /*showMsg=*/true, AttackActionType::None)) {
    EndLaser();
  }
  laserTime += dt;
}

void PlayerAmmunition::ShootAttackBullets(const OneWeaponTypeSetting* weapon, int cost) {
  SpendBullets(cost);
  if (weapon && weapon->attackMp > 0 &&
      !hero.TryConsumeMp(TruncateToInt(weapon->attackMp), true, AttackActionType::None)) {
    isLaserEnd = true;
    return;
  }
  hero.GetAttackBulletPrefabInfo(/*asTrigger=*/true, /*affectByEffect=*/true);
  const std::vector<BulletEntity*> bullets = hero.CastSkillBullet(nullptr, 0, /*isAttack=*/true, 0);
  if (weapon && weapon->isLaser && !bullets.empty()) {
    // Of several bullets the middle one is tracked as the beam: index 1 of three, index 2 of four.
    laserBullet = bullets[bullets.size() / 2];
    laserTime = 0;
    isLaserEnd = false;
  }
}

}  // namespace game
