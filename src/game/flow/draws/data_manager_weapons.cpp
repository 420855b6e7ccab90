// A weapon's rolled values: attack and other attributes by level, a skill with its enhancements, passives and
// an element. Main weapons (of the run's two heroes) and support weapons draw from different pools.
#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/power_up_status.h"
#include "game/data/records/session_player_info.h"
#include "game/data/registry/run_draws.h"
#include "game/data/registry/tables.h"
#include "game/data/settings/game_const.h"
#include "game/flow/game_session.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/helpers/table_strings.h"
#include "game/foundation/run_context.h"

namespace game {

namespace {

constexpr int kLowestSkillLevel = 1;
constexpr int kHighestSkillLevel = 9;
constexpr int kOtherAttributePercent = 70;
constexpr float kRolledMagicTriggerRate = 0.2f;
constexpr int kElementRollRange = 1000;
constexpr int kHighestEnhanceLevel = 9;
constexpr int kEnhanceLevelsAhead = 2;
constexpr int kSkillRerolls = 10;

// Draws below 333 give Fire, 333 to 665 give Ice, and the rest, from 666 up, give Lightning, so a
// draw of 333 is already Ice.
DamageType RollElement() {
  const int roll = Random::Range(0, kElementRollRange);
  if (roll < 333) return DamageType::Fire;
  if (roll < 666) return DamageType::Ice;
  return DamageType::Lightning;
}

bool HasMagicElement(const EquipData& equip) { return GameFunctions::IsMagicDamage(equip.weaponMagic); }

// Takes the first entry listed for the type. A type without an entry gets 1, which leaves the
// rolled attack unscaled.
float AttackScale(const GameConst& gameConst, WeaponType type) {
  for (const WeaponAttackScale& entry : gameConst.weaponAtkScales) {
    if (entry.type == type) return entry.scale;
  }
  return 1;
}

// An effect without the parameter is open to items of every level. Otherwise the bound is
// inclusive: a parameter of 3 admits an item of level 3 and turns away one of level 2.
bool IsAllowedAtLevel(const EffectDataNew& effect, int itemLevel) {
  if (!effect.HasParam(EffectParameter::SystemRareLevel)) return true;
  return itemLevel >= effect.GetFloat(EffectParameter::SystemRareLevel, 0, 1);
}

// Returns a reference into the given map, so nothing is copied here. Callers that filter the
// result must take their own copy first, or they would change the shared table.
template <class Map>
auto PoolOf(const Map& pools, WeaponType type) -> const typename Map::mapped_type& {
  // Static, because a reference to it is handed out and must outlive the call. A weapon type
  // without a pool thus reads as an empty one, and callers need no separate check for it.
  static const typename Map::mapped_type kEmpty;
  const auto found = pools.find(type);
  return found == pools.end() ? kEmpty : found->second;
}

// The passives that the weapon may draw, by its skill when it is a back weapon.
const DataManager::EffectList& PassivePoolFor(const DataManager::Tables& tables, const EquipData& equip,
                                              bool isBackWeapon) {
  if (!isBackWeapon) return PoolOf(tables.weaponEffectPool, equip.weaponType);
  const SkillDataNew* skill = equip.skillPowerUp ? equip.skillPowerUp->skill.get() : nullptr;
  // A back weapon without a skill draws from the same pool as one with a damage skill.
  if (!skill) return PoolOf(tables.backWeaponEffectPoolForDamageSkill, equip.weaponType);
  // A skill with power still counts as support when it has the Buff action.
  const bool support = !skill->HavePower() || skill->HasAction(SkillActionFlag::Buff);
  const bool castsOrHits = skill->HasAction(SkillActionFlag::Cast) || skill->HasAction(SkillActionFlag::Hit);
  // Must come before the plain support test below, since a support skill that casts or hits
  // satisfies both.
  if (support && castsOrHits)
    return PoolOf(tables.backWeaponEffectPoolForCastNonDamageSkill, equip.weaponType);
  if (support) return PoolOf(tables.backWeaponEffectPoolForBuffSkill, equip.weaponType);
  return PoolOf(tables.backWeaponEffectPoolForDamageSkill, equip.weaponType);
}

// Null when no basic passive is allowed at the item's level.
const EffectDataNew* PickBasicPassive(const DataManager::Tables& tables, const ItemData& item) {
  // The filter runs before the draw, so the weights of passives above the item's level take no
  // part in it.
  std::vector<WeightEffect> allowed;
  for (const WeightEffect& entry : PoolOf(tables.weaponBasicEffectPool, item.equipData->weaponType)) {
    if (entry.data && IsAllowedAtLevel(*entry.data, item.level)) allowed.push_back(entry);
  }
  const WeightEffect* picked = CommonFunctions::RandomWeightElement(allowed);
  return picked ? picked->data : nullptr;
}

// Shared by the made-to-order methods at the end. Null means that no item row exists for weapons
// or that GenEquipDatas refused the roll; callers check for it before they touch equipData.
std::shared_ptr<ItemData> MakeWeapon(DataManager& data, WeaponType type, int level, const WeaponRoll& roll) {
  const ItemRandomData* row = ValueOr(data.itemRandomOfUsage, Usage::Weapon);
  if (!row) {
    LogError("No item row of usage {}", EnumName(Usage::Weapon));
    return nullptr;
  }
  std::shared_ptr<ItemData> item = row->GenRandom();
  if (!data.GenEquipDatas(*item, type, level, roll)) return nullptr;
  return item;
}

}  // namespace

// The draw shifts the weapon's level, and the result is clamped to the skill range. Weapon level 1
// with a draw of -2 gives -1, which becomes 1; weapon level 10 with a draw of 0 becomes 9.
int DataManager::WeaponLevelToSkillLevel(int weaponLevel) {
  const int drawn = Random::Range(-2, 1);
  return std::clamp(weaponLevel + drawn, kLowestSkillLevel, kHighestSkillLevel);
}

// ---- Rolling a weapon

void DataManager::GenAttributesForWeapon(ItemData& item, int level, const WeaponRoll& roll) {
  // A fresh roll adds attributes, a skill and passives. An enhancement works on what the weapon
  // already has: it raises values and levels and fills up passives. A reset clears first and then
  // rolls like a fresh weapon.
  if (!item.equipData) return;
  EquipData& equip = *item.equipData;
  // Finds the first row above the level; the step back further down then lands on the highest row
  // that does not exceed it. With rows 1, 5 and 10, level 7 finds 10 and steps back to 5.
  auto levelData = tables->weaponLevelDict.upper_bound(level);
  // No row is low enough, or the table is empty. Stepping back from begin would be undefined, and
  // the item has not been changed yet.
  if (levelData == tables->weaponLevelDict.begin()) {
    LogError("Cant gen weapon data for level {}", level);
    return;
  }
  --levelData;
  // The item takes the level of the row found, not the level asked for. This has to happen before
  // the skill is drawn, because GenRandomSkillForWeapon reads equip.level.
  level = levelData->first;
  item.level = equip.level = level;
  // When both flags are set, the reset wins and the weapon is rolled afresh.
  const bool isEnhance = roll.isEnhance && !roll.isReset;
  if (roll.isReset) {
    // The fresh roll below appends to these lists, so old entries would otherwise stay beside the
    // new ones. The skill needs no clearing, as SetWeaponSkill replaces it whole.
    equip.attributes.clear();
    equip.passives.clear();
  }
  const bool isBack = IsBackWeapon(equip.weaponType);
  if (!isEnhance) {
    GenRandomSkillForWeapon(item, isBack, roll.skillId);
  } else if (equip.skillPowerUp) {
    // An enhancement keeps the skill and never lowers it: a skill at level 6 with a drawn level of
    // 4 stays at 6.
    equip.skillPowerUp->level = std::max(equip.skillPowerUp->level, WeaponLevelToSkillLevel(level));
  }
  bool noPassives = roll.noPassives;
  // Passives listed on the item itself are added as they stand. One known id is enough to switch
  // off the random passives below; ids without an effect are skipped.
  if (!item.valueString.empty()) {
    for (int effectId : CommonFunctions::StringToArray1(item.valueString)) {
      if (const EffectDataNew* effect = GetEffectNew(effectId)) {
        equip.passives.push_back(effect);
        noPassives = true;
      }
    }
  }
  for (const auto& [key, data] : levelData->second) {
    switch (key) {
      case WeaponCommonLevelkey::Other:
        // Leaves the switch, not the loop: a back weapon gets no other attributes, but its
        // remaining keys are still handled.
        if (isBack) break;
        for (const std::vector<float>& group : data->Array) {
          // Every group has its own chance, so a weapon may get several of these attributes or
          // none.
          if (Random::Range(0, 100) < kOtherAttributePercent)
            GenAttributes(group, equip, roll.scale, isEnhance);
        }
        break;
      case WeaponCommonLevelkey::Attack: {
        const float factor = AttackScale(*gameConst, equip.weaponType) * roll.scale;
        if (!isEnhance) {
          // Scaled first and cut to a whole number last: a factor of 1.5 and a draw of 10.4 give
          // 15.6, which is stored as 15.
          const float drawn = Random::Range(data->valueStart, data->valueEnd + 1);
          equip.attributes.push_back({AttributeType::Atk, TruncateToInt(factor * drawn)});
        } else if (EquipData::EquipAttribute* attack = equip.FindAttribute(AttributeType::Atk)) {
          // Dividing by the factor turns the old attack plus one back into table units, so that
          // the draw starts above the present value. With attack 40 and a factor of 2, it starts
          // at 41 / 2 = 20.5, which scales back to 41.
          const float low = std::max(data->valueStart, static_cast<float>(attack->value + 1) / factor);
          const float drawn = Random::Range(low, data->valueEnd + 1);
          attack->value = TruncateToInt(factor * drawn);
        }
        break;
      }
      case WeaponCommonLevelkey::Passive: {
        // Leaving here also skips the basic passive and the element, since both are rolled inside
        // GenRandomPassive.
        if (noPassives) break;
        // Each group is a chance followed by a count, and one draw is used up along the list. With
        // {0.5, 1} and {0.3, 2}, a draw of 0.6 misses the first group, leaves 0.1 and hits the
        // second, giving 2. A draw of 0.9 passes both and the number stays 0.
        float drawn = Random::Value();
        int number = 0;
        for (const std::vector<float>& group : data->Array) {
          if (group.size() < 2) continue;
          if (drawn <= group[0]) {
            number = TruncateToInt(group[1]);
            break;
          }
          drawn -= group[0];
        }
        // The target never drops below what the weapon holds. When the two are equal,
        // GenRandomPassive returns without changing anything.
        if (isEnhance) number = std::max(number, static_cast<int>(equip.passives.size()));
        GenRandomPassive(item, number, isEnhance, isBack, roll.damageType);
        break;
      }
      default: break;
    }
  }
  // Runs after the passives are settled, because it derives attributes from them.
  SetWeaponAttributesByPassives(item);
  if (roll.isEnhance) equip.hasEnhanced = true;
  if (roll.isReset) ++equip.resetTimes;
}

void DataManager::GenRandomSkillForWeapon(ItemData& item, bool isBackWeapon, int skillId) {
  // The skill comes from the first source that applies: the one fixed by the item's value2, the
  // one asked for by skillId, or a weighted draw. When a source yields nothing, the weapon's
  // current skill is left as it is. The caller must make sure that equipData is set.
  EquipData& equip = *item.equipData;
  if (item.value2 >= 1) {
    const int skillLevel = WeaponLevelToSkillLevel(equip.level);
    for (const PowerUpData* powerUp : powerUpList) {
      // The item's fixed skill is matched by dataId, while skillId further down is matched by the
      // power-up's own id.
      if (powerUp->IsSkill() && powerUp->dataId == item.value2) {
        SetWeaponSkill(equip, powerUp, skillLevel);
        return;
      }
    }
    // A fixed skill that is not in the list ends the method; it does not fall through to the
    // random draw.
    return;
  }
  const int characterId = ValueOr(tables->weaponTypeToCharacterId, equip.weaponType);
  if (skillId > 0) {
    const CharacterWeapon key{characterId, equip.weaponType};
    const PowerUpList* list = FindValue(tables->powerUpSkillForBackup, key);
    // Consulted when the first table has no list for this key, not when that list lacks the skill.
    if (!list) list = FindValue(powerUpSkillForCharacter, key);
    if (!list) return;
    const auto found = std::ranges::find_if(*list, [&](const PowerUpData* p) { return p->id == skillId; });
    if (found == list->end()) return;
    SetWeaponSkill(equip, *found, WeaponLevelToSkillLevel(equip.level));
    return;
  }
  // A negative id asks for no skill at all, and 0 goes on to the random draw.
  if (skillId < 0) return;
  if (isBackWeapon) {
    // No pool of ultra skills exists for support weapons, so that band gives none either.
    if (Random::Value() > gameConst->WeaponSkillChance) return;
  }
  const auto& pools =
      isBackWeapon ? tables->powerUpBackupWithBranchForCharacter : tables->powerUpSkillWithBranchForCharacter;
  std::vector<WeightPowerUpWithEnhance> candidates;
  // The entries filed under WeaponType::None and those for this weapon type go into one list, so
  // their weights compete in a single draw.
  for (const CharacterWeapon& key :
       {CharacterWeapon{characterId, WeaponType::None}, CharacterWeapon{characterId, equip.weaponType}}) {
    if (const auto* list = FindValue(pools, key))
      candidates.insert(candidates.end(), list->begin(), list->end());
  }
  const WeightPowerUpWithEnhance* picked = CommonFunctions::RandomWeightElement(candidates);
  if (!picked) return;
  // The enhancement is tied to the picked entry, so the same skill can be a candidate several
  // times with different enhancements.
  SetWeaponSkill(equip, picked->data, WeaponLevelToSkillLevel(equip.level), picked->enhance);
}

void DataManager::ResetSkillForWeapon(ItemData& item, int skillId) {
  EquipData& equip = *item.equipData;
  const bool isBack = IsBackWeapon(equip.weaponType);
  // Gives 0 both for an empty list and for a null first entry, so having no enhancement can be
  // compared like any id.
  const auto firstEnhanceId = [&] {
    return equip.skillEnhances.empty() || !equip.skillEnhances.front() ? 0 : equip.skillEnhances.front()->id;
  };
  for (int roll = 0; roll < kSkillRerolls; ++roll) {
    // Both values are read before the draw, since SetWeaponSkill replaces the skill and clears the
    // enhancements.
    const int enhanceBefore = firstEnhanceId();
    const PowerUpData* skillBefore = equip.skillPowerUp ? equip.skillPowerUp->data : nullptr;
    GenRandomSkillForWeapon(item, isBack, skillId);
    const bool sameAsBefore = skillBefore && skillBefore->dataId == skillId;
    if (!(firstEnhanceId() == enhanceBefore && sameAsBefore)) break;
  }
  // 1 marks the skill as the part that was reset. ResetPassiveForWeapon stores its line plus 2, so
  // the two never collide.
  equip.resetedIndex = 1;
  ++equip.resetTimes;
}

// ---- Passives and the element

void DataManager::GenRandomPassive(ItemData& item, int number, bool isEnhance, bool isBackWeapon,
                                   DamageType damageType) {
  if (!item.equipData || item.equipData->type != EquipType::Weapon) return;
  EquipData& equip = *item.equipData;
  // An enhancement that has nothing to add stops here, before the element roll as well.
  if (isEnhance && std::ssize(equip.passives) >= number) return;
  // A fresh main weapon gets its basic passive on top of the number asked for. An enhancement adds
  // none, but its count below covers the whole list, the basic passive included.
  if (!isEnhance && !isBackWeapon && PoolOf(tables->weaponBasicEffectPool, equip.weaponType).size() >= 2) {
    // Every basic passive may be above the item's level; then there is none to add.
    if (const EffectDataNew* basic = PickBasicPassive(*tables, item)) equip.passives.push_back(basic);
  }
  // An enhancement keeps an element that the weapon already has, and can give one to a weapon
  // without.
  if (!isEnhance || !HasMagicElement(equip)) {
    if (equip.weaponType == WeaponType::MagicBall) {
      // A MagicBall always ends up with an element: the requested damage type if that is a magic
      // one, otherwise a rolled one.
      equip.weaponMagic = GameFunctions::IsMagicDamage(damageType) ? damageType : RollElement();
      equip.magicTriggerRate = 1;
    } else if (runDraws->weaponHaveMagicRate > 0) {
      // One draw decides both whether there is an element and which. With Fire at 0.1 and Ice at
      // 0.2 the total is 0.3; if Fire is visited first, a draw of 0.25 passes the total, leaves
      // 0.15 after Fire and lands on Ice.
      float drawn = Random::Value();
      if (drawn <= runDraws->weaponHaveMagicRate) {
        for (const auto& [element, rate] : runDraws->weaponMagicRateByType) {
          if (drawn <= rate) {
            equip.weaponMagic = element;
            break;
          }
          drawn -= rate;
        }
      }
      equip.magicTriggerRate = kRolledMagicTriggerRate;
    }
  }
  // Checked this late so that a weapon with no random passives can still get its basic passive and
  // an element.
  if (number < 1) return;
  const int characterId = ValueOr(tables->weaponTypeToCharacterId, equip.weaponType);
  // A copy, because the filter below would otherwise remove entries from the shared pool.
  EffectList pool = PassivePoolFor(*tables, equip, isBackWeapon);
  std::erase_if(pool,
                [&](const EffectDataNew* effect) { return !CheckCharCanUsePassive(characterId, effect); });
  const EffectList picked = CommonFunctions::RandomElements(pool, number);
  for (const EffectDataNew* effect : picked) {
    if (isEnhance) {
      // Owned passives use up picks but not places. With A and B held, a number of 3 and picks A,
      // C, D, A is skipped, C is added and D is not reached. If all the picks are already held,
      // nothing is added.
      if (std::ssize(equip.passives) >= number) break;
      if (std::ranges::find(equip.passives, effect) != equip.passives.end()) continue;
    }
    equip.passives.push_back(effect);
  }
}

void DataManager::ResetPassiveForWeapon(ItemData& item, int line) {
  EquipData& equip = *item.equipData;
  const bool hasElement = HasMagicElement(equip);
  const int index = hasElement ? line - 1 : line;
  if (index < -1 || index >= std::ssize(equip.passives) || (index == -1 && !hasElement)) return;
  if (index == -1) {
    // The present element is not excluded, so the roll may give the same one again.
    equip.weaponMagic = RollElement();
  } else {
    const bool isBack = IsBackWeapon(equip.weaponType);
    const EffectDataNew* old = equip.passives[index];
    const EffectDataNew* replacement = nullptr;
    // A basic passive is exchanged for another from the basic pool, under the same conditions as
    // in GenRandomPassive, so that a weapon keeps its basic slot.
    if (old && old->HasMetaTag(EffectMetaTag::MainWeaponBasic)) {
      if (!isBack && PoolOf(tables->weaponBasicEffectPool, equip.weaponType).size() >= 2)
        replacement = PickBasicPassive(*tables, item);
    } else {
      const int characterId = ValueOr(tables->weaponTypeToCharacterId, equip.weaponType);
      EffectList pool = PassivePoolFor(*tables, equip, isBack);
      // Held passives are dropped from the pool too. This includes the one being replaced, so the
      // new passive differs from it and from all the others.
      std::erase_if(pool, [&](const EffectDataNew* effect) {
        return !CheckCharCanUsePassive(characterId, effect) ||
               std::ranges::find(equip.passives, effect) != equip.passives.end();
      });
      replacement = CommonFunctions::RandomElement(pool);
    }
    // With nothing left to draw, the old passive stays.
    if (replacement) {
      equip.passives[index] = replacement;
      SetWeaponAttributesByPassives(item);
    }
  }
  equip.resetedIndex = line + 2;
  ++equip.resetTimes;
}

// ---- Attributes

void DataManager::GenAttributes(const std::vector<float>& group, EquipData& equip, float scale,
                                bool isEnhance) {
  // A group holds the attribute type, the lowest and the highest value, in that order; shorter
  // groups are ignored.
  if (group.size() < 3) return;
  const auto type = static_cast<AttributeType>(TruncateToInt(group[0]));
  const int low = TruncateToInt(group[1]);
  const int high = TruncateToInt(group[2]);
  // Looked up for an enhancement alone. If the weapon lacks the attribute, the enhancement adds it
  // like a fresh roll.
  EquipData::EquipAttribute* existing = isEnhance ? equip.FindAttribute(type) : nullptr;
  if (!existing) {
    const int drawn = Random::Range(low, high + 1);
    equip.attributes.push_back({type, TruncateToInt(static_cast<float>(drawn) * scale)});
    return;
  }
  // Starts the draw above the present value, in unscaled units. With a value of 12, a scale of 2
  // and a range of 5 to 10, it starts at 13 / 2 = 6.5, which scales back to 13.
  const float from = std::max(static_cast<float>(existing->value + 1) / scale, static_cast<float>(low));
  const float drawn = Random::Range(from, static_cast<float>(high + 1));
  existing->value = TruncateToInt(scale * drawn);
}

// Overwrites an existing entry, so repeated calls for one type do not pile up duplicates.
void DataManager::SetAttribute(EquipData& equip, AttributeType type, int value) {
  if (EquipData::EquipAttribute* attribute = equip.FindAttribute(type)) {
    attribute->value = value;
  } else {
    equip.attributes.push_back({type, value});
  }
}

void DataManager::SetWeaponAttributesByPassives(ItemData& item) const {
  if (!item.equipData || item.equipData->weaponType != WeaponType::Bow) return;
  EquipData& equip = *item.equipData;
  // The override may sit in an effect linked below a passive, hence the recursive search. The
  // first match in passive order is used.
  const EffectDataNew* cartridge = FindPassiveRecursively(equip.passives, EffectTypeNew::CartridgeOverride);
  if (!cartridge) return;
  if (cartridge->HasParam(EffectParameter::EffectValue))
    SetAttribute(equip, AttributeType::BulletOverrideCapacity,
                 cartridge->GetInt(EffectParameter::EffectValue, 0, 1));
  if (cartridge->HasParam(EffectParameter::OptionValue1))
    SetAttribute(equip, AttributeType::BulletOverrideConsume,
                 cartridge->GetInt(EffectParameter::OptionValue1, 0, 1));
}

// Searches the passives in list order and each one in depth, so a match deep under the first
// passive wins over a direct match in the second.
const EffectDataNew* DataManager::FindPassiveRecursively(const EffectList& effects,
                                                         EffectTypeNew type) const {
  for (const EffectDataNew* effect : effects) {
    if (const EffectDataNew* found = FindPassiveRecursively(effect, type)) return found;
  }
  return nullptr;
}

// Checks the effect itself before its Sub links. An id without an effect arrives as null and ends
// that branch. The links must not form a loop, since nothing here remembers which effects were
// visited.
const EffectDataNew* DataManager::FindPassiveRecursively(const EffectDataNew* effect,
                                                         EffectTypeNew type) const {
  if (!effect) return nullptr;
  if (effect->type == type) return effect;
  for (int subId : effect->FindLinkEffects(LinkEffectType::Sub)) {
    if (const EffectDataNew* found = FindPassiveRecursively(GetEffectNew(subId), type)) return found;
  }
  return nullptr;
}

// ---- Skills and their enhancements

void DataManager::SetWeaponSkill(EquipData& equip, const PowerUpData* skillPowerUp, int level,
                                 const PowerUpData* enhance) const {
  equip.skillPowerUp = std::make_shared<PowerUpStatus>(skillPowerUp, level, PowerUpSource::Unknown);
  // The old enhancements belonged to the skill just replaced. They must go before the new one is
  // added, because EnhanceWeaponSkillData applies whatever the list holds.
  equip.skillEnhances.clear();
  if (enhance) EnhanceWeaponSkillData(equip, PowerUpList{enhance});
}

void DataManager::EnhanceWeaponSkillData(EquipData& equip, const PowerUpList& enhances) const {
  if (enhances.empty() || !equip.skillPowerUp || !equip.skillPowerUp->skill) return;
  SkillRef skill = equip.skillPowerUp->skill;
  // Copy() is null while the reference still points at shared skill data. Cloning then keeps the
  // enhancement on this weapon and out of the other users of the skill.
  if (!skill.Copy()) skill = SkillRef(skill->Clone());
  for (const PowerUpData* enhance : enhances) {
    if (enhance)
      equip.skillEnhances.push_back(std::make_shared<PowerUpStatus>(enhance, 1, PowerUpSource::Unknown));
  }
  SkillDataNew::EnhanceList list;
  // Goes through all owned enhancements, not just the new ones, so EnhanceBy receives the complete
  // list. Those without an entry in skillEnhanceMap stay owned but change nothing in the skill.
  for (const auto& owned : equip.skillEnhances) {
    if (const SkillEnhanceData* data = owned->data ? ValueOr(skillEnhanceMap, owned->data->dataId) : nullptr)
      list.push_back(data);
  }
  skill.Copy()->EnhanceBy(std::move(list));
  // The work was done on a local reference; without this, a fresh clone would be lost.
  equip.skillPowerUp->skill = std::move(skill);
}

void DataManager::ChangeWeaponSkillEnhance(ItemData& item, const PowerUpData* enhance, bool isRemove) const {
  if (!item.equipData || !enhance) return;
  EquipData& equip = *item.equipData;
  if (!equip.skillPowerUp || !equip.skillPowerUp->skill) return;
  // May be null. The list of owned enhancements is updated all the same, and the skill itself is
  // left alone.
  const SkillEnhanceData* data = ValueOr(skillEnhanceMap, enhance->dataId);
  SkillRef skill = equip.skillPowerUp->skill;
  if (isRemove) {
    std::erase_if(equip.skillEnhances, [&](const auto& owned) { return owned->id == enhance->id; });
    // A skill that was never cloned carries no enhancement, so there is nothing to take off.
    if (skill.Copy() && data) skill.Copy()->RemoveEnhance(data);
  } else {
    equip.skillEnhances.push_back(std::make_shared<PowerUpStatus>(enhance, 1, PowerUpSource::Unknown));
    if (!skill.Copy()) skill = SkillRef(skill->Clone());
    if (data) skill.Copy()->EnhanceBy(data);
  }
  equip.skillPowerUp->skill = std::move(skill);
}

int DataManager::GetCurrentMaxEnhanceWeaponLevel() {
  const auto& session = GameSession::Shared();
  if (!session || !RunContext::Current()) return kHighestEnhanceLevel;
  // The cap runs two ahead of the level order, up to 9: order 3 gives 5, and order 8 gives 10, cut
  // to 9.
  return std::clamp(session->LevelOrder() + kEnhanceLevelsAhead, kEnhanceLevelsAhead, kHighestEnhanceLevel);
}

void DataManager::InitWeaponMagicRate() {
  // Cleared before the early returns, so rates of an earlier run cannot linger. With a total of 0,
  // GenRandomPassive rolls no element except for a MagicBall.
  runDraws->weaponHaveMagicRate = 0;
  runDraws->weaponMagicRateByType.clear();
  const RunContext* run = RunContext::Current();
  if (!run) return;
  const SessionPlayerInfo* info = run->HeroInfo();
  if (!info) return;
  const std::pair<DamageType, EffectSubType> kElements[] = {
      {DamageType::Fire, EffectSubType::MetaDropFire},
      {DamageType::Ice, EffectSubType::MetaDropIce},
      {DamageType::Lightning, EffectSubType::MetaDropLightning}};
  for (const auto& [element, subType] : kElements) {
    if (const PowerUpStatus* talent = info->GetOneTalentByMetaType(subType)) {
      const float rate = talent->GetFloat(EffectParameter::EffectRatio);
      runDraws->weaponMagicRateByType[element] = rate;
      // The total must stay the sum of the single rates, since GenRandomPassive spends one draw
      // against both. Rates of 0.1 and 0.05 give 0.15.
      runDraws->weaponHaveMagicRate += rate;
    }
  }
}

// ---- Weapons made to order

std::shared_ptr<ItemData> DataManager::GetSpecificWeapon(WeaponType type, int level, int levelBonus,
                                                         bool isStartItem) {
  // Level 0 asks for a drawn level. The bonus is added afterwards, to a drawn level as well as to
  // a given one.
  if (level == 0) level = GetRandomItemLevel(ItemType::Equipment, ItemSource::Unknown, 0, isStartItem);
  return MakeWeapon(*this, type, level + levelBonus, {.damageType = DamageType::None, .skillId = 0});
}

std::shared_ptr<ItemData> DataManager::GetSpecificPassiveIdWeapon(WeaponType type, int skillId, int passiveId,
                                                                  int level, DamageType damageType) {
  std::shared_ptr<ItemData> item =
      MakeWeapon(*this, type, level, {.damageType = damageType, .skillId = skillId});
  if (!item) return nullptr;
  // Replaces the whole list, the basic passive included. An unknown id keeps the passives that
  // were rolled.
  if (const EffectDataNew* passive = GetEffectPassive(passiveId)) item->equipData->passives = {passive};
  return item;
}

std::shared_ptr<ItemData> DataManager::GetSpecificPassiveOrderWeapon(WeaponType type, int passiveIndex,
                                                                     int level) {
  std::shared_ptr<ItemData> item = MakeWeapon(*this, type, level, {.damageType = DamageType::None});
  if (!item) return nullptr;
  const EffectList& pool = PoolOf(tables->weaponEffectPool, type);
  // Also keeps the modulo below from dividing by zero.
  if (pool.empty()) return item;
  // A negative index draws at random, and others wrap around: index 7 in a pool of 5 gives entry
  // 2.
  const EffectDataNew* passive = passiveIndex < 0 ? CommonFunctions::RandomElement(pool)
                                                  : pool[passiveIndex % static_cast<int>(pool.size())];
  item->equipData->passives = {passive};
  return item;
}

}  // namespace game
