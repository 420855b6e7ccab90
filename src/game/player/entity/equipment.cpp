// The weapon in hand decides how the hero plays: its type setting, animations, ammunition, combos, damage
// type, skills and passives all follow each change of equipment.
#include "game/coop/networking_main_game_processor.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/effect_source.h"
#include "game/data/records/inventory.h"
#include "game/data/records/item_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/rows/role_rows.h"
#include "game/effects/player_passive_controller.h"
#include "game/foundation/coop/multiplayer_role_syncer.h"
#include "game/foundation/events/hud_events.h"
#include "game/foundation/events/statistics_events.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/panel_host.h"
#include "game/foundation/run_control.h"
#include "game/foundation/run_session.h"
#include "game/level/objects/items/item_entity.h"
#include "game/level/objects/items/select_from_two_entity.h"
#include "game/player/player_ammunition.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_defence.h"
#include "game/player/player_entity.h"
#include "game/player/player_shift_controller.h"
#include "game/ui/run/panels/panel_pick_weapon_new.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/object_sprite.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

const EquippingData* EquippingOf(const PlayerRoleData* data) {
  return data ? data->Equipping().get() : nullptr;
}

}  // namespace

PlayerEntity::ItemPtr PlayerEntity::GetWeapon(int slot) const {
  const EquippingData* equipping = EquippingOf(data.get());
  return equipping ? equipping->GetWeapon(slot) : nullptr;
}

bool PlayerEntity::CanUseEquip(const ItemData& item) const {
  if (!item.equipData || item.equipData->type != EquipType::Weapon) return true;
  const CharacterData* character = characterData();
  if (!character) return false;
  return std::ranges::any_of(character->weaponArray, [&](const WeightInt& entry) {
    return entry.value == static_cast<int>(item.equipData->weaponType);
  });
}

void PlayerEntity::EquipWeapon(const ItemPtr& weapon) {
  const DataManager& design = DataManager::Instance();
  const int characterId = GetCharacterId();
  if (!_weaponOutSetting) _weaponOutSetting = design.GetWeaponTypeSetting(WeaponType::None, characterId);
  if (!weapon || !weapon->equipData) return;

  const WeaponType previousType = currentWeaponType;
  const WeaponType type = isZombie ? WeaponType::Zombie : weapon->equipData->weaponType;
  currentWeaponType = type;
  const OneWeaponTypeSetting* setting = design.GetWeaponTypeSetting(type, characterId);
  _currentWeaponSettingNoBullets =
      setting && setting->isRanged && setting->bulletCurrency != Usage::None
          ? design.GetWeaponTypeSetting(type, characterId, WeaponTypeSettingVariant::NoBullets)
          : nullptr;
  _currentWeaponSettingTransform =
      design.GetWeaponTypeSetting(type, characterId, WeaponTypeSettingVariant::Transform);

  if (setting && (setting != _currentWeaponSetting || currentSkin != weapon->equipData->skin)) {
    TakeUpWeaponSetting(*setting, previousType == WeaponType::Zombie || type == WeaponType::Zombie);
  }

  if (setting && setting->isRanged) ammo->SetBulletAmount(std::min(BulletAmount(), BulletCapacity()));
  CheckBulletBarActive();
  ResetWeaponComboSetting();
  TryTriggerDamageType();
  GetSkillFromWeapon(0);
  GetSecondSkill();
  OnHudNotice(SkillButtonsNotice{});
  RebindWeaponEffects();
  lastWeapon = weapon;
  lastWeaponType = type;
}

void PlayerEntity::TakeUpWeaponSetting(const OneWeaponTypeSetting& setting, bool zombieChange) {
  if (skeletonSprite) skeletonSprite->animationPrefix = setting.animationPrefix;
  if (Ref<ObjectSprite> sprite = GetSpriteController()) {
    if (setting.animationUp.empty()) {
      sprite->ClearAnimation(ObjectAnimation::WeaponUp);
    } else {
      PlayAnimation(ObjectAnimation::WeaponUp, {.loop = AnimationLoop::Keep, .name = setting.animationUp});
    }
  }
  if (zombieChange) {
    if (ObjectsManager* objects = ObjectsManager::Instance()) {
      objects->CreateObject(ResType::PrefabOtherEffect, "ChangeZombieEffect", Position());
    }
  }
  _currentWeaponSetting = &setting;
  setting.SetMetaLevel(metaComboLevel);
  attackState->_currentWeaponInitialCombo = setting.GetInitialComboForCurrentLevel();
  EffectTargetDistance = setting.lockRange;
  if (_status == RoleState::Walk) {
    UpdateWalkAnimation(RoleState::Walk);
  } else if (_status == RoleState::Idle) {
    PlayAnimation(ObjectAnimation::Idle);
  }
  defence->_isWeaponChargeDefend = setting.defendSetting.isChargeDefend;
}

void PlayerEntity::RebindWeaponEffects() {
  const EquippingData* equipping = EquippingOf(data.get());
  const ItemPtr current = equipping ? equipping->CurrentWeapon() : nullptr;
  PassiveController* effects = GetPassiveController();
  if (!effects || !current || current == lastWeapon) return;
  const int roleId = id;
  if (current->equipData) {
    for (const EffectDataNew* passive : current->equipData->passives) {
      // One that the design data no longer has is kept in the record for a later version, and gives nothing.
      if (passive) effects->AddEffect(passive, {.level = 1, .source = EffectSource(*current, 1, roleId)});
    }
  }
  if (!lastWeapon) return;
  const int lastId = lastWeapon->UniqueID();
  if (lastId != current->UniqueID()) {
    effects->RemoveEffectFromSource(EffectSourceType::Equip, lastId);
    return;
  }
  // The same item in a new record: only what it no longer lists goes.
  if (!lastWeapon->equipData) return;
  for (const EffectDataNew* passive : lastWeapon->equipData->passives) {
    const auto& kept =
        current->equipData ? current->equipData->passives : std::vector<const EffectDataNew*>();
    if (passive && std::ranges::find(kept, passive) == kept.end()) {
      effects->RemoveEffectIdFromSource(passive->id, EffectSourceType::Equip, lastId);
    }
  }
}

void PlayerEntity::OnEquipBeforeChanged() { _beforeChangedHpMax = HpMax(); }

void PlayerEntity::OnEquipChanged() {
  const EquippingData* equipping = EquippingOf(data.get());
  if (!equipping) return;
  EquipWeapon(equipping->CurrentWeapon());
  // A copy's record is a clone that holds both weapons; the pair is not its to change.
  const ItemPtr back = IsCopy() ? nullptr : equipping->BackWeapon();
  if (back) {
    if (CanUseEquip(*back)) {
      if (shifter) shifter->SetAsNoBackPlayer();
    } else if (RunControl* controller = RunControl::Current()) {
      controller->ChangeCharacterAndEquipWeapon(nullptr, back, /*dontDropOldWeapon=*/true);
    }
  }
  CheckSkillChange();
}

void PlayerEntity::OnEquipAfterChanged() {
  if (!data) return;
  data->UpdateHpAfterHpMaxChangeByEquips(_beforeChangedHpMax);
  data->SetMp(std::min(data->Mp(), data->MpMax()));
}

bool PlayerEntity::SwitchWeapon(int slot) {
  const EquippingData* equipping = EquippingOf(data.get());
  if (!equipping) return false;
  const ItemPtr back = equipping->BackWeapon();
  if (!back || !CanUseEquip(*back)) return false;
  const int switched = data->Equipping()->SwitchWeapon(slot < 0 ? -1 : slot);
  if (switched >= 0 && multiplayer)
    multiplayer->DoSomething(MessageMainGame::RoleActionType::SwitchWeapon, switched);
  return true;
}

void PlayerEntity::SwitchWeaponByNet(int slot) {
  if (data && data->Equipping()) data->Equipping()->SwitchWeapon(slot);
}

void PlayerEntity::EquipItemAndIgnoreOld(ItemPtr item) {
  if (data && data->Equipping()) data->Equipping()->EquipItem(std::move(item), 0);
}

void PlayerEntity::EquipItemAndDropOld(ItemPtr item) {
  if (!data || !data->Equipping()) return;
  if (ItemPtr replaced = data->Equipping()->EquipItem(std::move(item), 0)) {
    GameFunctions::DropOneItem(Position(), std::move(replaced), {.specificForce = Direction() * 500.0f});
  }
}

bool PlayerEntity::CheckPickEquipment(ItemEntity& item, std::function<void(int, bool, bool)> confirm,
                                      std::optional<PriceInfo> price, bool adAllowed) {
  const ItemPtr& picked = item.data;
  if (!picked || picked->type != ItemType::Equipment) return false;
  if (!picked->equipData || picked->equipData->type != EquipType::Weapon) {
    if (confirm) confirm(0, false, false);
    return true;
  }
  PanelHost* ui = PanelHost::Current();
  auto* panel = ui ? ui->GetPanel<PanelPickWeaponNew>(PanelType::PickWeaponNew) : nullptr;
  if (!panel) return false;
  const bool usable = CanUseEquip(*picked);
  // Someone else's weapon never replaces the one in hand: it can only go behind.
  const ItemPtr first = usable ? GetWeapon(0) : nullptr;
  const ItemPtr second = GetWeapon(1);
  panel->Init(picked, first, second, std::move(confirm),
              {.priceInfo = price,
               .offerSecondSlot = usable && !RunSession::Current().IsSpeicalLevel(SpecialLevelType::Guidance),
               .isBackWeapon = !usable,
               .canWatchAd = adAllowed,
               .canSell = item.Sellable(),
               .isOneOfStand = item.ParentEntity.As<SelectFromTwoEntity>() != nullptr});
  panel->PushAndPause();
  return true;
}

void PlayerEntity::RealPickEquipment(ItemEntity& item, int pickingSlot) {
  const ItemPtr& picked = item.data;
  if (!picked) return;
  int slot = 0;
  if (picked->equipData && picked->equipData->type == EquipType::Weapon) {
    if (CanUseEquip(*picked)) {
      OnStatisticsNotice(CountNotice(RecordItem::PlayerPickWeapon, {}, {}, 1));
      slot = pickingSlot;
    } else {
      if (data && data->Equipping() && data->Equipping()->GetCurrentWeaponIndex() != 0) {
        data->Equipping()->SwitchWeapon(0);
      }
      slot = 1;
      OnStatisticsNotice(CountNotice(RecordItem::PlayerPickOthersWeapon, {}, {}, 1));
    }
  }
  PickEquipToSlot(item, slot, /*dontDrop=*/false);
}

void PlayerEntity::PickEquipToSlot(ItemEntity& item, int slot, bool dontDrop) {
  if (!data || !data->Equipping() || !item.data) return;
  const ItemPtr picked = item.data;
  ItemPtr replaced = data->Equipping()->EquipItem(picked, slot);
  if (multiplayer) {
    multiplayer->DoSomething(MessageMainGame::RoleActionType::Pick, id, item.id);
    if (NetworkingMainGameProcessor* processor = NetworkingMainGameProcessor::Instance()) {
      processor->AddEquipItem(id, GameFunctions::GenSyncItem(item.id, *picked, item.Position()));
    }
  }
  if (!dontDrop) DropItemInFront(replaced);
}

void PlayerEntity::DropItemInFront(const ItemPtr& item) {
  if (!item) return;
  // A resting hero is not where the player looks: what it lets go lands before the one in play.
  PlayerEntity* dropper = this;
  if (data && data->IsRest() && shifter) {
    if (PlayerEntity* main = shifter->GetMainPlayer()) dropper = main;
  }
  ItemEntity* dropped =
      GameFunctions::DropOneItem(dropper->Position(), item, {.specificForce = dropper->Direction() * 500.0f});
  if (dropped && dropper->OnDropOldWeapon) dropper->OnDropOldWeapon(*dropped);
}

void PlayerEntity::UnequipWeaponSlot(int slot, bool dontDrop) {
  if (!data || !data->Equipping()) return;
  ItemPtr removed = data->Equipping()->UnequipItem(EquipType::Weapon, slot);
  if (!dontDrop) DropItemInFront(removed);
}

void PlayerEntity::DropCurrentWeapon() {
  if (data && data->Equipping()) DropItemInFront(data->Equipping()->CurrentWeapon());
}

}  // namespace game
