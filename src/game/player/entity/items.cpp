// What a hero does with the things of the run: potions, currencies, and paying for what the shops sell.
#include "game/data/data_manager.h"
#include "game/data/records/inventory.h"
#include "game/data/records/item_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/skill_state.h"
#include "game/effects/player_passive_controller.h"
#include "game/effects/summon_unit.h"
#include "game/foundation/coop/multiplayer_role_syncer.h"
#include "game/foundation/events/fight_feedback.h"
#include "game/foundation/events/hud_events.h"
#include "game/foundation/events/statistics_events.h"
#include "game/foundation/ml_key_extension.h"
#include "game/foundation/run_context.h"
#include "game/foundation/types/ml_string.h"
#include "game/fx/audio/audio_manager.h"
#include "game/input/input_controller.h"
#include "game/level/objects/interactables/bubble_entity.h"
#include "game/level/objects/interactables/npc_entity.h"
#include "game/player/player_entity.h"
#include "game/player/player_items.h"
#include "game/player/player_shift_controller.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/storage/records/save_data.h"
#include "game/storage/user_data_manager.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

// The message's text, named as a member of the key enumeration ("game_pay_notEnoughGold").
MLString MessageText(std::string_view member) {
  return MLString::FromKey(MLKeyExtension::ConvertMLKeyEnumToKeyString(member, /*havePrefix=*/true));
}

void ShowShortMessage(std::string_view member) { OnHudNotice(SimpleMessageMLNotice{MessageText(member)}); }

}  // namespace

// Takes the price and tells whether it was paid. With checkOnly it only answers: nothing is taken,
// no message appears and no statistics are written.
bool PlayerEntity::TryPay(ShopPriceType priceType, int price, bool checkOnly) {
  switch (priceType) {
    case ShopPriceType::Gold: {
      // A hero without a backpack is treated like one with too little gold.
      if (!backpack || backpack->Gold() < price) {
        if (!checkOnly) ShowShortMessage("game_pay_notEnoughGold");
        return false;
      }
      if (checkOnly) return true;
      backpack->TryConsumeGold(price);
      AudioManager::Play2dSfx(AudioUseType::DungeonPurchase);
      OnStatisticsNotice(CountNotice(RecordItem::PlayerUseGold, {}, {}, price));
      return true;
    }
    case ShopPriceType::Diamond: {
      // Diamonds belong to the saved account, not to the backpack of the run. PayDiamond both
      // tests and takes, so its result decides on the message.
      SaveData& account = UserDataManager::UserData();
      if (checkOnly) return account.CanPayDiamond(price);
      if (!account.PayDiamond(price, CurrencyChangeSource::InGameShop)) {
        ShowShortMessage("game_pay_notEnoughDiamond");
        return false;
      }
      return true;
    }
    case ShopPriceType::Ads:
    // There is nothing to deduct for these two, so they count as paid.
    case ShopPriceType::Purchased: return true;
    default: return false;  // AdsOrGold is turned into one of the two before paying.
  }
}

bool PlayerEntity::CanPayCurrency(Usage currency, int price) const {
  // The currency must have an entry in the backpack; one without an entry cannot be paid even at a
  // price of 0.
  return backpack && backpack->currency.contains(currency) && backpack->Balance(currency) >= price;
}

// As in the next three methods, a hero without a passive controller gets the given value back
// unchanged.
float PlayerEntity::GetShopDiscount(float discount) const {
  const ObjPassiveController* effects = GetPassiveController();
  return effects ? effects->GetShopDiscount(discount) : discount;
}

float PlayerEntity::GetShopPotionDiscount(float discount) const {
  const ObjPassiveController* effects = GetPassiveController();
  return effects ? effects->GetShopPostionDiscount(discount) : discount;
}

float PlayerEntity::GetLuckyDropUp(float base) const {
  const ObjPassiveController* effects = GetPassiveController();
  return effects ? effects->GetEffectRatioAdd(EffectTypeNew::LuckyDrop, base) : base;
}

int PlayerEntity::GetLuckyMoney(int money, ItemSource source) {
  ObjPassiveController* effects = GetPassiveController();
  return effects ? effects->GetLuckyMoney(money, source) : money;
}

void PlayerEntity::AddItem(const ItemPtr& item) {
  if (backpack && item) backpack->AddItem(item);
}

void PlayerEntity::AfterPickGold(int amount) {
  // The amount reaches the effects through the reserved field.
  Effects().ProcessEffects(EffectTiming::PickGold, {.reserved = amount});
}

void PlayerEntity::SetRest() {
  Hide(ShowPart::All);
  if (data) data->SetRest(true);
}

// False means that picking the item up would gain nothing: the hero is full, or the currency is at
// its limit.
bool PlayerEntity::CheckItemShouldTrigger(const ItemData& item) {
  if (item.type == ItemType::Trigger) {
    if (item.usage == Usage::RecoverHp) return Hp() < HpMax();
    if (item.usage == Usage::RecoverMp) return Mp() < MpMax();
  }
  if (item.type == ItemType::Currency && backpack && backpack->currency.contains(item.usage)) {
    const auto limit = backpack->currencyLimit.find(item.usage);
    // A missing limit or one of 0 means no cap. With a limit of 99, a balance of 98 still takes
    // the item and 99 does not, even if a pickup of several would go past it.
    if (limit != backpack->currencyLimit.end() && limit->second > 0 &&
        backpack->Balance(item.usage) >= limit->second) {
      return false;
    }
  }
  return true;
}

// Always returns false, so ConsumeItem can refuse and answer in one statement. Items other than
// potions are refused without sound or text.
bool PlayerItems::RefuseFullPotion(Vec3 position, const ItemData& item, std::string_view key) {
  if (item.type == ItemType::Potion) {
    AudioManager::PlayRandomSfx(AudioUseType::ItemDropPotion, Vec2(position));
    OnFightFeedback(FloatTextNotice{MessageText(key).Value(), FloatTextStyle::Fail, Vec2(position)});
  }
  return false;
}

int PlayerEntity::PotionAmount(const ItemData& item) {
  const EffectTypeNew strengthener =
      item.usage == Usage::RecoverMp ? EffectTypeNew::PotionMpUp : EffectTypeNew::PotionHpUp;
  // The fraction is cut off: a value1 of 15 with a multiplier of 1.5 gives 22.
  return TruncateToInt(item.value1 * Effects().GetEffectRatioMult(strengthener));
}

// Returns whether the item was used, or could be with checkOnly. The Mp and Hp cases break out to
// the shared effects at the end; the others return early and never trigger them.
bool PlayerEntity::ConsumeItem(Vec3 position, const ItemData& item, bool checkOnly) {
  switch (item.usage) {
    case Usage::RecoverInfect:
      // The cure is of use only to a hero who is a zombie; for others the item stays unused.
      if (!isZombie) return false;
      if (checkOnly) return true;
      RemoveZombie();
      OnEquipChanged();
      return true;
    case Usage::RecoverMp: {
      if (Mp() >= MpMax()) return itemUse->RefuseFullPotion(position, item, "game_item_mpFullMsg");
      if (checkOnly) return true;
      // Kept so that the statistics count what Mp really rose by and not what the potion offered.
      const int before = Mp();
      const int amount = PotionAmount(item);
      RecoverMp(static_cast<float>(amount));
      if (ObjectsManager* objects = ObjectsManager::Instance()) {
        objects->CreateObject(ResType::PrefabOtherEffect, "MpRecover", position);
      }
      if (multiplayer) {
        multiplayer->DoSomething(MessageMainGame::RoleActionType::RecoverMp, amount, 0, 0, position.x,
                                 position.y);
      }
      if (item.type == ItemType::Potion) {
        OnStatisticsNotice(CountNotice(RecordItem::PlayerUseMpPotion, {}, {}, Mp() - before));
      }
      break;
    }
    case Usage::RecoverHp: {
      if (Hp() >= HpMax()) return itemUse->RefuseFullPotion(position, item, "game_item_hpFullMsg");
      if (checkOnly) return true;
      const int percent = PotionAmount(item);
      // A percentage becomes a share of health, 30 turning into 0.3. The network message carries
      // the percentage, the statistics the amount gained.
      const int gained = RecoverHpRatio(static_cast<float>(percent) / 100, /*showEffect=*/false);
      if (ObjectsManager* objects = ObjectsManager::Instance()) {
        objects->CreateObject(PrefabInfo(ResDefine::HpRecover), position);
      }
      if (multiplayer) {
        multiplayer->DoSomething(MessageMainGame::RoleActionType::RecoverHp, percent, 0, 0, position.x,
                                 position.y);
      }
      if (item.type == ItemType::Potion) {
        OnStatisticsNotice(CountNotice(RecordItem::PlayerUseHpPotion, {}, {}, gained));
      }
      break;
    }
    default: return true;
  }
  PlayerPassiveController& effects = Effects();
  effects.ProcessEffects(EffectTiming::PickPotion);
  // Runs after the general PickPotion timing, and passes on the item's plain value1, without the
  // bonus that PotionAmount adds.
  effects.ProcessEffects(
      item.usage == Usage::RecoverHp ? EffectTiming::PickHpPotion : EffectTiming::PickMpPotion,
      {.reserved = item.value1});
  return true;
}

}  // namespace game

namespace game {

// Keeps the hero's interact commands in step with the current bubble by comparing it with the one
// seen last time. Old commands are released before new ones are bound, and an unchanged bubble
// causes neither.
void PlayerItems::CheckInteractWithObject() {
  if (hero.IsCopy() || !(RunContext::Current() && RunContext::Current()->InGamePhase())) return;
  BubbleEntity* current = BubbleEntity::Current();
  // An object freed while current leaves an empty reference, and its commands still bound.
  const bool bound = lastBubbleObj || !lastBubbleObjInteractActions.empty();
  if (bound && (!lastBubbleObj || lastBubbleObj.Get() != current)) hero.EndListenToInteractCmd();
  if (current && current != lastBubbleObj.Get() && current->CanInteract) {
    if (InputController* input = InputController::Instance()) {
      for (BubbleEntity::InteractAction& action : current->GenerateInteractActions(hero)) {
        // Both copies are made before the action moves into the listener; the binding is needed
        // again afterwards for the list.
        const InputCmdActionBinding binding = action.cmd;
        const MLString desc = action.desc;
        input->StartListenToCmd(
            binding.target.set, binding.target.cmd, &hero, [action = std::move(action)] { action.Invoke(); },
            desc, binding.isHold ? CmdListenerType::Hold : CmdListenerType::Down);
        lastBubbleObjInteractActions.push_back(binding);
      }
    }
  }
  // Stored on each pass, so that the next call recognises the same bubble and does not bind its
  // commands twice.
  lastBubbleObj = current;
}

void PlayerEntity::EndListenToInteractCmd() {
  if (InputController* input = InputController::Instance()) {
    for (const InputCmdActionBinding& binding : itemUse->lastBubbleObjInteractActions) {
      // Names the same command, owner and listener type as the binding did, which is why the whole
      // binding was stored.
      input->EndListenToCmd(binding.target.set, binding.target.cmd, this,
                            binding.isHold ? CmdListenerType::Hold : CmdListenerType::Down);
    }
  }
  // Cleared even without an input controller; otherwise CheckInteractWithObject would go on taking
  // the commands for bound.
  itemUse->lastBubbleObjInteractActions.clear();
  itemUse->lastBubbleObj = nullptr;
}

}  // namespace game

namespace game {

// Heals both heroes of the pair and the summons of this one, then uses up the NPC once for all of
// them.
bool PlayerEntity::TryRestRoomHeal(NPCEntity& npc) {
  std::vector<PlayerEntity*> pair;
  if (shifter) {
    for (PlayerEntity* member : {shifter->GetMainPlayer(), shifter->GetBackPlayer()}) {
      // Main and back player can be the same hero, who must not be healed twice.
      if (member && std::ranges::find(pair, member) == pair.end()) pair.push_back(member);
    }
  }
  if (pair.empty()) pair.push_back(this);
  for (PlayerEntity* member : pair) {
    // Read before Revive, because it decides both the percentage and whether to revive at all. The
    // revival has to come before the healing.
    const bool dead = member->IsDead();
    int percent = dead ? DataManager::RestRevivePlayerAmount : DataManager::RestHealPlayerAmount;
    // Integer halving rounds down, so 25 would become 12.
    if (npc.MetaLevel == 0) percent /= 2;
    if (dead) member->Revive();
    member->RecoverHpRatio(static_cast<float>(percent) / 100.0f, /*showEffect=*/true);
    member->RecoverMp(static_cast<float>(member->MpMax()), /*dontShowNumber=*/false,
                      /*showRecoverEffect=*/false);
  }
  // Walks over a copy, so a change to the hero's list during the healing cannot upset the loop.
  for (const std::shared_ptr<SummonUnit>& summon : std::vector(GetSummons())) {
    EnemyEntity* unit = summon ? summon->unit.Get() : nullptr;
    if (!unit || unit->IsTrash()) continue;
    unit->RecoverHp(unit->HpMax(), /*showRecoverEffect=*/true);
    if (summon->fromSkill && summon->fromSkill->LinkData()) unit->RecoverSummonedDuration();
  }
  npc.Used();
  OnStatisticsNotice(CountNotice(RecordItem::PlayerUseHealNPC, {}, {}, 1));
  return true;
}

}  // namespace game
