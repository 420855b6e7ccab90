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
#include "game/flow/game_controller.h"
#include "game/level/objects/lights/unit_shadows.h"
#include "game/player/entity/hero_clock.h"
#include "game/player/player_entity.h"

namespace game {

void PlayerEntity::SetCommanderCallbacks() {
  if (!commander) return;
  commander->SetCallbacks({
      .sprite = GetSpriteController(),
      .SetAttackColliderEnable =
          [self = Ref(this)](bool enable) {
            if (self) self->SetAttackColliderEnable(enable);
          },
      .SetScale =
          [self = Ref(this)](Vec3 scale) {
            if (self) self->SetScale(scale);
          },
      .GetMaxMoveSpeed = [self = Ref(this)] { return self ? self->GetMaxMoveSpeed() : 0.f; },
      .GetAttackRange = [self = Ref(this)] { return self ? self->GetAttackRange() : 0.f; },
      .GetIsRangeAttack = [self = Ref(this)] { return self && self->GetIsRangeAttack(); },
      .GetIsRangeAttackIgnoreWall = [self = Ref(this)] { return self && self->GetIsRangeAttackIgnoreWall(); },
      .GetCurentVelocity = [self = Ref(this)] { return self ? self->GetVelocity() : Vec2(0); },
      .SetRoleStatus =
          [self = Ref(this)](RoleState state) {
            if (self) self->SetRoleStatus(state);
          },
      .GetRoleStatus = [self = Ref(this)] { return self ? self->GetRoleStatus() : RoleState::None; },
  });
}

void PlayerEntity::SetAsPlayerControl() {
  commander = nullptr;
  aiCommander = nullptr;
}

void PlayerEntity::SetAsPlayerControl(int newId) {
  SetAsPlayerControl();
  PlayAnimation(ObjectAnimation::Idle);
  if (newId >= 0) SetId(newId);
  if (auto* shadow = GetViewComponentInChildren<UnitShadow>()) shadow->SetAsPlayerShadow();
}

void PlayerEntity::SetAsSystemControl() {
  sysCommander = std::make_shared<SystemCommander>();
  commander = sysCommander;
  sysCommander->Init(mountedSceneObject.Get(), Team::Player);
  SetCommanderCallbacks();
  sysCommander->player = this;
  aiCommander = nullptr;
}

void PlayerEntity::SetAsNetworkControl() {
  netCommander = std::make_shared<NetworkCommander>();
  commander = netCommander;
  netCommander->Init(mountedSceneObject.Get(), Team::Player);
  SetCommanderCallbacks();
  const Ref self(this);
  netCommander->Roll = [self](bool interupt, Vec2 direction) {
    if (self) self->RollProcess(direction, self->GetRollSkill(), interupt);
  };
  netCommander->DropHp = [self](int hp) {
    if (self && self->data) self->data->DropHp(hp);
  };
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
void PlayerEntity::BecomeCopyOf(PlayerEntity& source, const EffectDataNew* effectData, float duration,
                                PlayerEntity* copyMaster) {
  master = copyMaster ? copyMaster : &source;
  IsAi = true;
  copyEffectData = effectData;
  copyDuration = duration;
  copyStartTime = hero::LevelTime();
  aiCommander = std::make_shared<AiCommander>();
  if (const AiSettingList* settings = DataManager::Instance().aiCopySettingList)
    aiCommander->InitAi(*settings);
  aiCommander->GetMasterPlayer = [owner = master] { return owner.Get(); };
  aiCommander->role = this;
  commander = aiCommander;
  aiCommander->Init(mountedSceneObject.Get(), Team::Player);
  data = source.data->Clone();
  RoleEntity::data = data;
  if (auto* shadow = GetViewComponentInChildren<UnitShadow>()) shadow->isPlayer = false;
  InitCharacter(source.GetCharacterId(), /*isTransform=*/false);
  SetPoolLevel(PoolLevel::None);
  team = source.team;
  RoleEntity::Init(nullptr);
  if (RenderObject* view = RenderEntity::obj.Get(); view && !IsMounted())
    MountObj(*view, /*applyStatus=*/true);
}

// A copy can roll as its source does, and its AI starts afresh.
void PlayerEntity::FinishCopy(const PlayerEntity& source) {
  for (const std::shared_ptr<PowerUpStatus>& owned : source.data->powerUps) {
    if (owned && owned->data && owned->data->type == PowerUpType::RollSkill) {
      data->AddPowerUp(owned->data, 1, PowerUpSource::Unknown);
      break;
    }
  }
  SetCommanderCallbacks();
  aiCommander->InitStatuses(nullptr);
}

void PlayerEntity::InitAsCopy(PlayerEntity& source, const EffectDataNew* effectData, float duration,
                              PlayerEntity* copyMaster, bool waitForCommand) {
  BecomeCopyOf(source, effectData, duration, copyMaster);
  FinishCopy(source);
  if (waitForCommand) {
    auto wait = std::make_shared<AiSetting>();
    wait->state = AIState::WaitForCommand;
    aiCommander->AddAi(wait);
  }
  if (PowerUpStatus* talent = source.GetOneTalentByMetaType(EffectSubType::MetaComboLevel)) {
    metaComboLevel = talent->level;
  }
  if (GameController::IsInGamePhase()) ManualLateInit(nullptr);
}

// The summoned partner: a copy in all but its waiting and its talent, ready for its first update.
void PlayerEntity::SetAsCopy(PlayerEntity& source, const EffectDataNew* effectData, float duration,
                             PlayerEntity* copyMaster) {
  BecomeCopyOf(source, effectData, duration, copyMaster);
  OnEquipChanged();
  FinishCopy(source);
  if (GameController::IsInGamePhase()) ManualLateInit(nullptr);
}

}  // namespace game
