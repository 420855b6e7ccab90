// Making items once a drop, a shop or a tool has chosen their kind: the row, the level, the row's random
// values, and what each type needs besides (a weapon's equipment, a scroll's list, a rune item's rune).
#include "game/data/records/rune_data.h"
#include "game/data/records/session_player_info.h"
#include "game/data/registry/run_draws.h"
#include "game/data/registry/tables.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/coop/messages.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/player/player_entity.h"

namespace game {

namespace {

// In a rune row's value1 this is a flag and no power-up id. FinishItem reads it for the draw and
// then writes the drawn rune's id over it.
constexpr int kUniqueRuneValue = 99;

// The run's section and level order, or the first section outside a run.
std::pair<int, int> RunSectionAndOrder() {
  const auto& session = GameSession::Shared();
  // A session that has no LevelMeta yet counts as being outside a run.
  if (!session || !session->LevelMeta) return {1, 0};
  return {session->Section(), session->LevelOrder()};
}

// "S_n" names the power-up of skill n, "E_n" that of passive n, and a plain number a power-up id.
int ScrollToken(const DataManager::PowerUpList& powerUps, std::string_view token) {
  // The first match in list order wins, and 0 stands for no match.
  const auto first = [&](auto matches) {
    for (const PowerUpData* powerUp : powerUps) {
      if (matches(*powerUp)) return powerUp->id;
    }
    return 0;
  };
  if (token.starts_with("S_")) {
    // "S_12" is cut to 12 and matched against the dataId of skill power-ups. A number that cannot
    // be read becomes 0 and is searched for as such.
    const int skillId = ParseInt(token.substr(2)).value_or(0);
    return first([&](const PowerUpData& p) { return p.IsSkill() && p.dataId == skillId; });
  }
  if (token.starts_with("E_")) {
    const int passiveId = ParseInt(token.substr(2)).value_or(0);
    return first([&](const PowerUpData& p) { return p.IsPassive() && p.dataId == passiveId; });
  }
  // A plain number is not looked up in powerUps, so an id that no power-up has passes through
  // unchanged.
  return ParseInt(token).value_or(0);
}

// Answers false when the tables cannot make the item.
bool FinishItem(DataManager& data, ItemData& item, const ItemRandomData& row, int level,
                bool isOtherCharacter) {
  switch (item.type) {
    case ItemType::Equipment: {
      // Equipment that is not a weapon keeps None, which is part of the key its equipment row is
      // looked up with.
      WeaponType weaponType = WeaponType::None;
      if (item.usage == Usage::Weapon) {
        // A value1 of 1 or more in the item row fixes the weapon type. Otherwise it is drawn: from
        // all types when the run sets no limits, else from the other characters' list or by the
        // run's weights.
        if (item.value1 >= 1) {
          weaponType = static_cast<WeaponType>(item.value1);
        } else if (data.runDraws->limitWeaponTypes.empty()) {
          weaponType = static_cast<WeaponType>(Random::Range(kFirstWeaponType, kLastWeaponType + 1));
        } else if (isOtherCharacter) {
          // An empty list must not reach this draw; GetOtherCharacterWeapon turns that case away
          // beforehand.
          weaponType = CommonFunctions::RandomElement(data.runDraws->otherCharWeaponTypesList);
        } else {
          weaponType = static_cast<WeaponType>(
              CommonFunctions::RandomWeightElement(data.runDraws->limitWeaponTypes)->value);
        }
      }
      return data.GenEquipDatas(
          item, weaponType, level,
          {.damageType = DamageType::None, .skillId = 0, .noPassives = row.special == 1});
    }
    case ItemType::Scroll:
      // A scroll without a text keeps the values it was generated with. With one, "S_3, 105" gives
      // the id of skill 3's power-up followed by 105. A token without a match stays in the list as
      // 0.
      if (!item.valueString.empty()) {
        item.values.clear();
        for (const std::string& token : Split(item.valueString, ','))
          item.values.push_back(ScrollToken(data.powerUpList, Trim(token)));
      }
      return true;
    case ItemType::ScrollSpecific:
      // A row that names nothing specific leaves with -1 in both values; any other value1 is kept.
      if (item.value1 == 0) {
        item.value1 = -1;
        item.value2 = -1;
      }
      return true;
    case ItemType::Rune: {
      const std::shared_ptr<RuneData> rune =
          data.GenRandomRune(item.level, item.value1 == kUniqueRuneValue, 0);
      // A rune without power-ups fails the whole item, since the lines below read the first one.
      if (!rune || rune->powerUps.empty()) {
        LogError("No rune can be drawn for item {}", item.id);
        return false;
      }
      // Overwrites the value1 that asked for the kind of rune, so it has to come after the draw.
      // The first power-up holds its id at 0 and its level at 1.
      item.value1 = rune->powerUps.front()[0];
      item.value2 = static_cast<int>(rune->type);
      item.level = rune->powerUps.front()[1];
      item.iconName = rune->GetIconBgSpriteName();
      return true;
    }
    case ItemType::ScrollHp: {
      item.value1 = data.hpPowerUpData ? data.hpPowerUpData->id : 0;
      LogInfo("Gen ScrollHp value1: {}", item.value1);
      item.level = 1;
      const SessionPlayerInfo* info = GameController::MyPlayerInfo();
      // Ties the scroll to the local player's index, or to 0 when there is no player info.
      item.value2 = info ? info->index : 0;
      return true;
    }
    default: return true;
  }
}

}  // namespace

std::shared_ptr<ItemData> DataManager::GenRandomItem(const DropRow& row, ItemSource source) {
  // A row that names an item id uses exactly that item row. Without one, the type and usage are
  // searched for a row that fits the level.
  if (row.itemId >= 1) {
    const ItemRandomData* generation = ValueOr(tables->itemRandom, row.itemId);
    if (!generation) {
      LogError("No item row {} for drop {}", row.itemId, row.id);
      return nullptr;
    }
    return GenRandomItem(*generation, source, row.itemLevel, false);
  }
  return GenRandomItem(row.itemType, row.itemUsage, source, row.itemLevel);
}

std::shared_ptr<ItemData> DataManager::GenRandomItem(ItemType type, Usage usage, ItemSource source,
                                                     int itemLevel) {
  // This draw takes no luck into account, and its result is handed on so that the level is not
  // drawn a second time.
  const int wanted = itemLevel != 0 ? itemLevel : GetRandomItemLevel(type, source, 0, false);
  const ItemRandomData* best = nullptr;
  int mark = 0;
  for (const ItemRandomData* row : tables->itemDropList) {
    if (row->type != type || row->usage != usage) continue;
    // A row of level 0 fits any level, but an exact match beats it. Setting mark to wanted - 1
    // lets only a row of exactly the wanted level replace it, and once mark equals wanted, level 0
    // rows no longer count.
    if (row->level == 0 && mark != wanted) {
      best = row;
      mark = wanted - 1;
    } else if (row->level <= wanted && row->level > mark) {
      best = row;
      mark = row->level;
    }
  }
  if (!best) return nullptr;
  return GenRandomItem(*best, source, wanted, false);
}

std::shared_ptr<ItemData> DataManager::GenRandomItem(const ItemRandomData& row, ItemSource source, int level,
                                                     bool isOtherCharacter) {
  // A level of 0 or less asks for one to be chosen: equipment whose row sets a level takes that,
  // and everything else draws one with the player's luck.
  if (level <= 0) {
    if (row.level >= 1 && row.type == ItemType::Equipment) {
      level = row.level;
    } else {
      const PlayerEntity* player = GameController::MyPlayer();
      level = GetRandomItemLevel(row.type, source, player ? player->GetLuckyDropUp(0) : 0, false);
    }
  }
  // The row's values have to be rolled first, because both the gold bonus and FinishItem read
  // value1 and build on it.
  std::shared_ptr<ItemData> item = row.GenRandom();
  if (item->usage == Usage::Gold) {
    if (PlayerEntity* player = GameController::MyPlayer())
      item->value1 = player->GetLuckyMoney(item->value1, source);
  }
  // The level given here reaches only equipment. A rune goes by the level already in the item, and
  // the other types do not use it.
  if (!FinishItem(*this, *item, row, level, isOtherCharacter)) return nullptr;
  return item;
}

std::shared_ptr<ItemData> DataManager::GetItem(int rowId, int level) {
  const ItemRandomData* row = ValueOr(tables->itemRandom, rowId);
  if (!row) {
    LogError("No item row {}", rowId);
    return nullptr;
  }
  // A level of 0 or less is drawn, and the Unknown source makes that draw use the normal level
  // table and not the shop's.
  return GenRandomItem(*row, ItemSource::Unknown, level, false);
}

std::shared_ptr<ItemData> DataManager::GetItemOfUsage(Usage usage) {
  const ItemRandomData* row = ValueOr(itemRandomOfUsage, usage);
  if (!row) {
    LogError("No item row of usage {}", EnumName(usage));
    return nullptr;
  }
  return GenRandomItem(*row, ItemSource::Unknown, 0, false);
}

std::shared_ptr<ItemData> DataManager::GetOtherCharacterWeapon() {
  const ItemRandomData* row = ValueOr(itemRandomOfUsage, Usage::Weapon);
  if (!row) {
    LogError("No item row of usage {}", EnumName(Usage::Weapon));
    return nullptr;
  }
  // A run whose drops are only its own characters' has no other weapon to give.
  if (!runDraws->limitWeaponTypes.empty() && runDraws->otherCharWeaponTypesList.empty()) {
    LogWarning("No other character's weapon is dropped in this run");
    return nullptr;
  }
  // The final argument makes FinishItem draw from the other characters' weapon types when the run
  // limits its weapons.
  return GenRandomItem(*row, ItemSource::Unknown, 0, true);
}

std::shared_ptr<ItemData> DataManager::GenRuneItem(int powerUpId) {
  // Takes the rune drop's main row directly, so the chance of that drop is not rolled.
  std::shared_ptr<ItemData> item = GenRandomItem(drops.at(DropIdRune).Main(), ItemSource::Unknown);
  // Must come after the item is made, since FinishItem stores the drawn rune's own id in value1.
  if (item) item->value1 = powerUpId;
  return item;
}

std::shared_ptr<ItemData> DataManager::GenItemFromSync(const MessageMainGame::Item& message) const {
  // What a peer sends is checked like any outside input: an unknown row makes no item.
  const auto row = tables->itemRandom.find(message.MetaId);
  if (row == tables->itemRandom.end()) {
    LogError("A peer sent an item of the unknown row {}", message.MetaId);
    return nullptr;
  }
  // Bypasses FinishItem: the sender has already drawn the values, and the ones rolled here are
  // replaced by the message's.
  std::shared_ptr<ItemData> item = row->second->GenRandom();
  item->value1 = message.Value1;
  item->value2 = message.Value2;
  item->amount = message.Amount;
  if (item->type != ItemType::Equipment) return item;
  // A message without equipment and one with an unknown equipment row end the same way, without an
  // item.
  const auto equipRow =
      message.Equip ? equipRandomIdDict.find(message.Equip->MetaId) : equipRandomIdDict.end();
  if (equipRow == equipRandomIdDict.end()) {
    LogError("A peer sent equipment {} without a known equipment row", message.MetaId);
    return nullptr;
  }
  equipRow->second->GenRandom(*item);
  EquipData& equip = *item->equipData;
  // The roll above gave the equipment attributes of its own. They have to be cleared, or they
  // would stand beside the sender's.
  equip.attributes.clear();
  for (const MessageMainGame::EquipAttribute& attribute : message.Equip->Attributes)
    equip.attributes.push_back({static_cast<AttributeType>(attribute.Type), attribute.Value});
  if (message.Equip->Passive > 0) {
    // An unknown passive is left out without failing the item, unlike an unknown row.
    if (const EffectDataNew* passive = GetEffectPassive(message.Equip->Passive))
      equip.passives.push_back(passive);
  }
  return item;
}

int DataManager::GetRandomItemLevel(ItemType type, ItemSource source, float highLevelUp,
                                    bool isStartItem) const {
  const auto normal = tables->dropsLevel.find(type);
  // The normal table is required even for shop items: a type missing from it gives 0 before the
  // shop table is looked at.
  if (normal == tables->dropsLevel.end()) return 0;
  const auto [section, order] = RunSectionAndOrder();
  const auto shop = tables->dropsLevelShop.find(type);
  const bool fromShop = source == ItemSource::Shop || source == ItemSource::Room;
  const auto& table = fromShop && shop != tables->dropsLevelShop.end() ? shop->second : normal->second;
  if (table.empty()) return 0;
  int key = section;
  // Section 0 holds the rows for starting items, where a table has them.
  if (isStartItem && table.contains(0)) {
    key = 0;
  } else if (!table.contains(section)) {
    // The chosen table's own highest section: the one shared maximum may be missing from it.
    key = table.rbegin()->first;
  }
  // A copy, because luck changes the weights below.
  std::vector<DropsLevel> rows = table.at(key);
  if (highLevelUp > 0 && !rows.empty()) {
    const int lowest = std::ranges::min(rows, {}, &DropsLevel::itemLevel).itemLevel;
    int total = 0;
    // The total has to be taken before any weight changes, since the lowest level's loss is worked
    // out from it.
    for (const DropsLevel& row : rows) total += row.weight;
    for (DropsLevel& row : rows) {
      if (row.itemLevel == lowest) {
        // The lowest level gives up what the others gain. With weights 80 and 20 and a luck of 0.5
        // they become 70 and 30, and the total stays 100 apart from rounding. It stops at 0, and a
        // single level keeps its weight.
        row.weight =
            std::max(0, row.weight - TruncateToInt(static_cast<float>(total - row.weight) * highLevelUp));
      } else {
        row.weight += TruncateToInt(static_cast<float>(row.weight) * highLevelUp);
      }
    }
  }
  const DropsLevel* picked = CommonFunctions::RandomWeightElement(rows);
  if (!picked) return 0;
  // The level rises with the order inside the section and is cut to a whole number: level 2 with
  // 0.5 per step at order 3 adds 1.5, cut to 1, and gives 3.
  return picked->itemLevel + TruncateToInt(picked->plusDLevel * static_cast<float>(order));
}

const EquipRandomData* DataManager::GetEquipRandomData(EquipType type, WeaponType weaponType,
                                                       int level) const {
  const IntPair kind{static_cast<int>(type), static_cast<int>(weaponType)};
  // Levels above the highest in the table use that highest row. A gap below it finds no row and
  // returns null.
  if (const int* highest = FindValue(tables->equipMaxLevel, kind)) level = std::min(level, *highest);
  return ValueOr(tables->equipRandomDict, Int3{static_cast<int>(type), static_cast<int>(weaponType), level});
}

bool DataManager::GenEquipDatas(ItemData& item, WeaponType weaponType, int level, const WeaponRoll& roll) {
  // The usage's number is used directly as an EquipType, so the two enums must agree for every
  // usage that equipment can have.
  const EquipRandomData* row = GetEquipRandomData(static_cast<EquipType>(item.usage), weaponType, level);
  if (!row) {
    LogError("No equipment row for {} {} at level {}", EnumName(item.usage), EnumName(weaponType), level);
    return false;
  }
  row->GenRandom(item);
  // The flags are cleared on a copy, so new equipment never counts as enhanced or reset, whatever
  // the caller passed.
  WeaponRoll newRoll = roll;
  newRoll.isEnhance = false;
  newRoll.isReset = false;
  // Runs after the row has filled the item, and gets the level that was asked for, not the one
  // capped for the row lookup.
  GenAttributesForWeapon(item, level, newRoll);
  return true;
}

}  // namespace game
