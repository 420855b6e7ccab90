// Who drives a hero: its player's input, a scripted walk, a remote peer, or, for a copy, the enemy AI.
#include "game/ai/commander/ai_commander.h"
#include "game/ai/core/ai_setting.h"
#include "game/ai/core/system_commander.h"
#include "game/coop/network_commander.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/power_up_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/foundation/run_context.h"
#include "game/level/objects/lights/unit_shadows.h"
#include "game/player/entity/hero_clock.h"
#include "game/player/player_entity.h"
#include "game/player/player_life_cycle.h"

namespace game {

// Hands control of a hero to a player, a script, a remote peer or the copy AI by swapping its
// commander. For the last three, a commander is created and assigned first, because this method
// returns at once without one, and then receives callbacks that act on the hero. The callbacks
// hold a handle to the hero and test it on each call, with zero, false or None as the answer once
// it is gone. Copies are built in two halves, BecomeCopyOf and then FinishCopy, with the callers
// adding their own steps.
void PlayerLifeCycle::SetCommanderCallbacks() {
  if (!hero.commander) return;
  hero.commander->SetCallbacks({
      .sprite = hero.GetSpriteController(),
      .SetAttackColliderEnable =
          [self = Ref(&hero)](bool enable) {
            if (self) self->SetAttackColliderEnable(enable);
          },
      .SetScale =
          [self = Ref(&hero)](Vec3 scale) {
            if (self) self->SetScale(scale);
          },
      .GetMaxMoveSpeed = [self = Ref(&hero)] { return self ? self->GetMaxMoveSpeed() : 0.f; },
      .GetAttackRange = [self = Ref(&hero)] { return self ? self->GetAttackRange() : 0.f; },
      .GetIsRangeAttack = [self = Ref(&hero)] { return self && self->GetIsRangeAttack(); },
      .GetIsRangeAttackIgnoreWall = [self =
                                         Ref(&hero)] { return self && self->GetIsRangeAttackIgnoreWall(); },
      .GetCurentVelocity = [self = Ref(&hero)] { return self ? self->GetVelocity() : Vec2(0); },
      .SetRoleStatus =
          [self = Ref(&hero)](RoleState state) {
            if (self) self->SetRoleStatus(state);
          },
      .GetRoleStatus = [self = Ref(&hero)] { return self ? self->GetRoleStatus() : RoleState::None; },
  });
}

// A player's hero has no commander at all, so both pointers are cleared, the general one and the
// AI one.
void PlayerEntity::SetAsPlayerControl() {
  commander = nullptr;
  aiCommander = nullptr;
}

void PlayerEntity::SetAsPlayerControl(int newId) {
  SetAsPlayerControl();
  PlayAnimation(ObjectAnimation::Idle);
  // A negative id keeps the hero's present one.
  if (newId >= 0) SetId(newId);
  if (auto* shadow = GetViewComponentInChildren<UnitShadow>()) shadow->SetAsPlayerShadow();
}

void PlayerEntity::SetAsSystemControl() {
  sysCommander = std::make_shared<SystemCommander>();
  // Must be assigned before SetCommanderCallbacks below, which works on this general pointer and
  // not on sysCommander.
  commander = sysCommander;
  sysCommander->Init(mountedSceneObject.Get(), Team::Player);
  lifeCycle->SetCommanderCallbacks();
  sysCommander->player = this;
  // The general and the AI pointer have to agree on who drives: attack code in this class tests
  // aiCommander to tell whether the AI is in charge.
  aiCommander = nullptr;
}

void PlayerEntity::SetAsNetworkControl() {
  netCommander = std::make_shared<NetworkCommander>();
  commander = netCommander;
  netCommander->Init(mountedSceneObject.Get(), Team::Player);
  lifeCycle->SetCommanderCallbacks();
  const Ref self(this);
  // Each handler turns a message from the peer into a call on this hero, and captures a handle
  // that is tested first, because the commander may call after the hero is gone.
  netCommander->Roll = [self](bool interupt, Vec2 direction) {
    if (self) self->RollProcess(direction, self->GetRollSkill(), interupt);
  };
  netCommander->DropHp = [self](int hp) {
    // The record is tested as well as the hero, since a hero may exist without one.
    if (self && self->data) self->data->DropHp(hp);
  };
  // The velocity that comes with the hit is dropped; damage, freeze, attacker and defence are
  // passed on.
  netCommander->BeHurt = [self](SceneObject* attacker, int damage, float freezeTime, int freezeLevel,
                                bool defend, Vec2 /*velocity*/) {
    if (self) {
      self->BeHurt(
          damage,
          {.freezeTime = freezeTime, .freezeLevel = freezeLevel, .attacker = attacker, .isDefend = defend});
    }
  };
  netCommander->TriggerPassive = [self](int effectId, int /*targetId*/) {
    if (self) self->NetworkTriggerPassive(effectId);
  };
  netCommander->SwitchWeapon = [self](int slot) {
    if (self) self->SwitchWeaponByNet(slot);
  };
  netCommander->AddItem = [self](std::shared_ptr<ItemData> item) {
    if (self) self->AddItem(item);
  };
  aiCommander = nullptr;
  netCommander->role = this;
}

// The first steps of both forms of copy: who it belongs to, the AI that drives it, its own copy of the
// record, and a body ready for its first update.
void PlayerLifeCycle::BecomeCopyOf(PlayerEntity& source, const EffectDataNew* effectData, float duration,
                                   PlayerEntity* copyMaster) {
  // Set before the AI is prepared, because GetMasterPlayer below captures hero.master by value. An
  // explicit copyMaster wins, so a copy made from another copy can still belong to the first hero.
  hero.master = copyMaster ? copyMaster : &source;
  hero.IsAi = true;
  copyEffectData = effectData;
  copyDuration = duration;
  copyStartTime = hero::LevelTime();
  hero.aiCommander = std::make_shared<AiCommander>();
  if (const AiSettingList* settings = DataManager::Instance().aiCopySettingList)
    hero.aiCommander->InitAi(*settings);
  hero.aiCommander->GetMasterPlayer = [owner = hero.master] { return owner.Get(); };
  hero.aiCommander->role = &hero;
  hero.commander = hero.aiCommander;
  hero.aiCommander->Init(hero.mountedSceneObject.Get(), Team::Player);
  // A clone, so that later changes to the copy's record do not alter the source's. The source must
  // have a record here.
  hero.data = source.data->Clone();
  // The base class has a data field of its own under the same name; both must point to the clone,
  // or base methods would work on a different record.
  hero.RoleEntity::data = hero.data;
  if (auto* shadow = hero.GetViewComponentInChildren<UnitShadow>()) shadow->isPlayer = false;
  hero.InitCharacter(source.GetCharacterId(), /*isTransform=*/false);
  hero.SetPoolLevel(PoolLevel::None);
  hero.team = source.team;
  hero.RoleEntity::Init(nullptr);
  // A body is mounted just when there is a view and it is not mounted yet, which avoids mounting
  // it twice.
  if (RenderObject* view = hero.RenderEntity::obj.Get(); view && !hero.IsMounted())
    hero.MountObj(*view, /*applyStatus=*/true);
}

// A copy can roll as its source does, and its AI starts afresh.
void PlayerLifeCycle::FinishCopy(const PlayerEntity& source) {
  for (const std::shared_ptr<PowerUpStatus>& owned : source.data->powerUps) {
    // The first roll power-up found is enough, and the search stops there.
    if (owned && owned->data && owned->data->type == PowerUpType::RollSkill) {
      hero.data->AddPowerUp(owned->data, 1, PowerUpSource::Unknown);
      break;
    }
  }
  // Comes after BecomeCopyOf has assigned the commander and had the chance to mount the body,
  // since the sprite is read once, at this moment.
  SetCommanderCallbacks();
  hero.aiCommander->InitStatuses(nullptr);
}

void PlayerEntity::InitAsCopy(PlayerEntity& source, const EffectDataNew* effectData, float duration,
                              PlayerEntity* copyMaster, bool waitForCommand) {
  lifeCycle->BecomeCopyOf(source, effectData, duration, copyMaster);
  lifeCycle->FinishCopy(source);
  // Added after FinishCopy has reset the AI's statuses, so the waiting state goes on top of that
  // fresh start.
  if (waitForCommand) {
    auto wait = std::make_shared<AiSetting>();
    wait->state = AIState::WaitForCommand;
    aiCommander->AddAi(wait);
  }
  // Without the talent on the source, metaComboLevel keeps the value it had.
  if (PowerUpStatus* talent = source.GetOneTalentByMetaType(EffectSubType::MetaComboLevel)) {
    metaComboLevel = talent->level;
  }
  // A copy made while the run is already in its game phase does its late initialisation here; at
  // other times this call leaves it undone.
  if (const RunContext* run = RunContext::Current(); run && run->InGamePhase()) ManualLateInit(nullptr);
}

// The summoned partner: a copy in all but its waiting and its talent, ready for its first update.
void PlayerEntity::SetAsCopy(PlayerEntity& source, const EffectDataNew* effectData, float duration,
                             PlayerEntity* copyMaster) {
  lifeCycle->BecomeCopyOf(source, effectData, duration, copyMaster);
  // Placed between the two halves: the copy already has its own record by now, and its AI has not
  // been started afresh yet.
  OnEquipChanged();
  lifeCycle->FinishCopy(source);
  if (const RunContext* run = RunContext::Current(); run && run->InGamePhase()) ManualLateInit(nullptr);
}

}  // namespace game
