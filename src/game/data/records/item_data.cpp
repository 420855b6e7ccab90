/*
 * Describes how items and their equipment part are saved, and converts between live pointers and
 * the ids that stand for them in a save. Before a write, EquipData copies the ids of its passives,
 * skill and enhancements into private fields; after a read it looks them up again in the design
 * data. That lookup needs DataManager to be loaded, and without it the ids simply wait in their
 * fields. ItemDataSavedData does the same for a reference to an equipped weapon, which it stores
 * as a position among the run's heroes and resolves against the current run.
 */
#include "game/data/records/item_data.h"

#include "engine/core/log.h"
#include "engine/reflect/type.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/records/inventory.h"
#include "game/data/records/old_skill_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/power_up_status.h"
#include "game/foundation/run_context.h"
#include "game/player/player_entity.h"

namespace game {

ENGINE_DESCRIBE(EquipData::EquipAttribute) {
  ENGINE_FIELD(type).Key(0);
  ENGINE_FIELD(value).Key(1);
}

ENGINE_DESCRIBE(EquipData) {
  ENGINE_FIELD(id).Key(0);
  ENGINE_FIELD(name).Key(1);
  ENGINE_FIELD(level).Key(2);
  ENGINE_FIELD(type).Key(3);
  ENGINE_FIELD(weaponType).Key(4);
  ENGINE_FIELD(weaponMagic).Key(5);
  ENGINE_FIELD(magicTriggerRate).Key(6);
  ENGINE_FIELD(attributes).Key(7);
  ENGINE_FIELD(skillLevel).Key(9);
  ENGINE_FIELD(passiveLevel).Key(10);
  type.Field("_oldSkillData", &EquipData::_oldSkillData).Key(11);
  type.Field("_passivesId", &EquipData::_passivesId).Key(12);
  ENGINE_FIELD(skin).Key(15);
  ENGINE_FIELD(trailMat).Key(16);
  ENGINE_FIELD(metaSkillId).Key(17);
  ENGINE_FIELD(resetTimes).Key(18);
  ENGINE_FIELD(hasEnhanced).Key(19);
  type.Field("_skillId", &EquipData::_skillId).Key(20);
  type.Field("_skillLevel", &EquipData::_skillLevel).Key(21);
  type.Field("_skillEnhanceId", &EquipData::_skillEnhanceId).Key(22);
  ENGINE_FIELD(resetedIndex).Key(23);
  type.BeforeWrite(&EquipData::OnBeforeSerialize).AfterRead(&EquipData::OnAfterDeserialize);
  type.BeforeJsonWrite(&EquipData::OnSerializingMethod).AfterJsonRead(&EquipData::OnDeserializedMethod);
}

ENGINE_DESCRIBE(ItemData) {
  ENGINE_FIELD(id).Key(0);
  ENGINE_FIELD(type).Key(1);
  ENGINE_FIELD(usage).Key(2);
  ENGINE_FIELD(name).Key(3);
  ENGINE_FIELD(iconName).Key(5);
  ENGINE_FIELD(prefab).Key(6);
  ENGINE_FIELD(scale).Key(7);
  ENGINE_FIELD(value1).Key(9);
  ENGINE_FIELD(value2).Key(10);
  ENGINE_FIELD(desc).Key(11);
  ENGINE_FIELD(valueString).Key(12);
  ENGINE_FIELD(amount).Key(13);
  ENGINE_FIELD(equipData).Key(14);
  ENGINE_FIELD(level).Key(15);
  ENGINE_FIELD(time).Key(16);
  ENGINE_FIELD(miniMap).Key(17);
  ENGINE_FIELD(price).Key(18);
  ENGINE_FIELD(values).Key(19);
  ENGINE_FIELD(hue).Key(20);
  ENGINE_FIELD(iconDrop).Key(21);
  type.Field("__uniqueID", &ItemData::uniqueID).Key(22);
  type.AfterRead(&ItemData::OnAfterDeserialize);
}

ENGINE_DESCRIBE(ItemDataSavedData) {
  ENGINE_FIELD(playerIndex).Key(0);
  ENGINE_FIELD(characterIndex).Key(1);
  ENGINE_FIELD(itemIndex).Key(2);
}

// The pointer leads into `attributes`, so it is good only until that list grows or shrinks.
EquipData::EquipAttribute* EquipData::FindAttribute(AttributeType attributeType) {
  for (EquipAttribute& attribute : attributes) {
    if (attribute.type == attributeType) return &attribute;
  }
  return nullptr;
}

int EquipData::AttributeValue(AttributeType attributeType) const {
  for (const EquipAttribute& attribute : attributes) {
    if (attribute.type == attributeType) return attribute.value;
  }
  return 0;
}

namespace {

// `dataId` is compared only within the wanted kind, skill or enhancement, so an id has to be
// looked up with the right flag. The first match in the list wins.
const PowerUpData* FindByDataId(const DataManager& registry, bool skill, int dataId) {
  for (const PowerUpData* powerUp : registry.powerUpList) {
    if ((skill ? powerUp->IsSkill() : powerUp->IsEnhance()) && powerUp->dataId == dataId) return powerUp;
  }
  return nullptr;
}

}  // namespace

// An id that the design data could not resolve when the record was read stays in the save, for a version
// that knows it again: a passive as an empty entry of the list, a skill that is missing, an enhancement left
// out. Otherwise the ids follow the live lists, so that a reroll is what the save remembers.
void EquipData::OnSerializingMethod() { engine::LogWarning("触发了[OnSerializing]"); }

void EquipData::OnDeserializedMethod() { engine::LogWarning("触发了[OnDeserialized]"); }

void EquipData::OnBeforeSerialize() {
  std::vector<int> passiveIds;
  for (size_t i = 0; i < passives.size(); ++i) {
    // An empty entry keeps the id saved at the same index. With live passives 7 and none over
    // saved ids 3 and 9, the result is 7 and 9; an empty entry past the end of the saved ids
    // becomes 0.
    const bool unresolved = !passives[i] && i < _passivesId.size();
    passiveIds.push_back(passives[i] ? passives[i]->id : unresolved ? _passivesId[i] : 0);
  }
  _passivesId = std::move(passiveIds);
  // Without a live skill the saved id and level are left alone, so a skill that could not be
  // resolved is not wiped by the next save.
  if (skillPowerUp && skillPowerUp->data) {
    _skillId = skillPowerUp->data->dataId;
    _skillLevel = skillPowerUp->level;
  }
  std::vector<int> enhanceIds;
  for (const auto& enhance : skillEnhances) {
    if (enhance && enhance->data) enhanceIds.push_back(enhance->data->dataId);
  }
  // The saved ids without those the tables do not know are what the live list should equal if
  // nothing has changed. Say 4, 90 and 6 are saved and 90 is unknown: live 4 and 6 match, and 90
  // stays in the save. Once the live list is 4 and 8, it replaces the saved one and 90 is dropped.
  std::vector<int> resolved = _skillEnhanceId;
  if (DataManager::IsLoaded()) {
    std::erase_if(resolved, [](int id) { return !FindByDataId(DataManager::Instance(), false, id); });
  }
  if (skillPowerUp && enhanceIds != resolved) _skillEnhanceId = std::move(enhanceIds);
}

void EquipData::OnAfterDeserialize() {
  if (!DataManager::IsLoaded()) return;
  const DataManager& registry = DataManager::Instance();
  // `passives` itself is not among the described fields, so it is shorter than the ids after a
  // read. A list that is already as long is left alone. One entry is pushed for each id, which
  // keeps the indices of both lists in step for the next write.
  if (passives.size() < _passivesId.size()) {
    passives.clear();
    for (int passiveId : _passivesId) passives.push_back(registry.GetEffectPassive(passiveId));
  }
  if (_skillId < 1) return;
  // The passives are restored by now, so an unknown skill costs only the skill and its
  // enhancements.
  const PowerUpData* skill = FindByDataId(registry, true, _skillId);
  if (!skill) return;
  skillPowerUp = std::make_shared<PowerUpStatus>(skill, _skillLevel, PowerUpSource::Unknown);
  DataManager::PowerUpList enhances;
  for (int enhanceId : _skillEnhanceId) {
    if (const PowerUpData* enhance = FindByDataId(registry, false, enhanceId)) enhances.push_back(enhance);
  }
  registry.EnhanceWeaponSkillData(*this, enhances);
}

int ItemData::UniqueID() const {
  // 0 means that no id has been handed out yet. The first id is 1, so a real id does not collide
  // with that mark.
  if (uniqueID == 0) uniqueID = ++uniqueIDlast;
  return uniqueID;
}

void ItemData::OnAfterDeserialize() {
  // A loaded id must never be handed out again, since equipment effects name their source by it.
  uniqueIDlast = std::max(uniqueIDlast, uniqueID);
  // The id counter above is raised even without the tables. With the counter at 12 and a loaded id
  // of 40, the next new item gets 41.
  if (!DataManager::IsLoaded()) return;
  const DataManager& registry = DataManager::Instance();
  if (type == ItemType::Equipment && equipData) {
    if (const EquipRandomData* row = ValueOr(registry.equipRandomIdDict, equipData->id))
      row->FillMetaData(*this);
  } else if (type == ItemType::ScrollSpecific) {
    // The icon is not saved, so it is fetched again from the power-up that the scroll names.
    if (const PowerUpData* powerUp = registry.GetPowerUp(value1)) icon = powerUp->GetIcon();
  }
}

// Looks through weapon slots only, so any other equipment ends in the error below and gives no
// reference.
std::optional<ItemDataSavedData> ItemDataSavedData::GetSavedData(const ItemData* item) {
  if (const RunContext* run = RunContext::Current()) {
    const auto& players = run->AllHeroes();
    for (size_t playerIndex = 0; playerIndex < players.size(); ++playerIndex) {
      for (size_t characterIndex = 0; characterIndex < players[playerIndex].size(); ++characterIndex) {
        PlayerEntity* player = players[playerIndex][characterIndex].Get();
        if (!player || !player->data || !player->data->Equipping()) continue;
        const ItemList& weapons = player->data->Equipping()->weapon;
        for (size_t slot = 0; slot < weapons.size(); ++slot) {
          // Items are compared by address, so two weapons made from the same row stay distinct.
          // Without the null check, a null item would match the first empty slot.
          if (item && weapons[slot].get() == item) {
            return ItemDataSavedData{.playerIndex = static_cast<uint16_t>(playerIndex),
                                     .characterIndex = static_cast<uint16_t>(characterIndex),
                                     .itemIndex = static_cast<int>(slot)};
          }
        }
      }
    }
  }
  LogError("Item of EffectStatus not found.");
  return std::nullopt;
}

std::shared_ptr<ItemData> ItemDataSavedData::ToItemData(const std::optional<ItemDataSavedData>& reference) {
  const RunContext* run = RunContext::Current();
  if (!reference || !run) return nullptr;
  // The indices come from a save, so each of them is checked.
  const auto& players = run->AllHeroes();
  if (reference->playerIndex >= players.size()) return nullptr;
  const auto& characters = players[reference->playerIndex];
  if (reference->characterIndex >= characters.size()) return nullptr;
  PlayerEntity* player = characters[reference->characterIndex].Get();
  if (!player || !player->data || !player->data->Equipping()) return nullptr;
  const ItemList& weapons = player->data->Equipping()->weapon;
  // `itemIndex` is signed, so it needs the lower bound that the two unsigned indices do without.
  // The slot found may itself be empty, and the answer is then null.
  if (reference->itemIndex < 0 || reference->itemIndex >= static_cast<int>(weapons.size())) return nullptr;
  return weapons[reference->itemIndex];
}

}  // namespace game
