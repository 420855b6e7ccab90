// The items, drops, monsters and hit effects of the registry's load.

#include "game/ai/core/ai_setting.h"
#include "game/data/registry/data_loader.h"
#include "game/data/settings/combat_settings.h"

namespace game {

// Rebuilds the registry's tables from loaded rows, clearing each table before it is filled so that
// a second load does not add to the first. Most tables hold pointers to rows, while drop groups
// take over the rows themselves. Working out what a drop group yields reads the item table, so the
// items have to be loaded before the drops. Monsters, elites and hit effects are linked or merged
// in a second step, once the rows they refer to are indexed.
void DataLoader::LoadItems() {
  std::vector<ItemRandomData*> rows = LoadTable<ItemRandomData>("ItemRandom");
  data.tables->itemDropList.assign(rows.begin(), rows.end());
  data.tables->itemRandom.clear();
  data.itemRandomOfUsage.clear();
  for (const ItemRandomData* row : rows) {
    data.tables->itemRandom[row->id] = row;
    // The first plain row of a usage stays its representative, because try_emplace does not
    // overwrite; in itemRandom above, the last row with an id wins.
    if (row->special == 0) data.itemRandomOfUsage.try_emplace(row->usage, row);
  }

  data.tables->equipRandomDict.clear();
  data.equipRandomIdDict.clear();
  data.tables->equipMaxLevel.clear();
  for (const EquipRandomData* row : LoadTable<EquipRandomData>("EquipRandom")) {
    const int type = static_cast<int>(row->type);
    const int weaponType = static_cast<int>(row->weaponType);
    data.tables->equipRandomDict[{type, weaponType, row->level}] = row;
    data.equipRandomIdDict[row->id] = row;
    // A new key starts at 0, so levels 1, 5 and 3 leave 5.
    int& maxLevel = data.tables->equipMaxLevel[{type, weaponType}];
    maxLevel = std::max(maxLevel, row->level);
  }
}

void DataLoader::LoadDrops() {
  data.drops.clear();
  Drops* current = nullptr;
  std::vector<int> created;  // The groups in the order they were opened, which their checks follow.
  for (DropRow& row : DataManager::LoadDataFromFile<DropRow>("Excel/DropsNew")) {
    // A row with an id opens a group and the rows below it without one continue it. Ids 5, 0, 0, 7
    // give group 5 three rows and group 7 one. An id that comes up again reopens its group and
    // adds to it.
    if (row.id >= 1) {
      // This test has to come before the index below, which creates the group.
      if (!data.drops.contains(row.id)) created.push_back(row.id);
      current = &data.drops[row.id];
      current->id = row.id;
    }
    if (!current) continue;
    row.Init();
    current->rows.push_back(std::move(row));
  }
  data.tables->dropUsages.clear();
  data.tables->dropUsageRate.clear();
  data.tables->basicDropOfUsage.clear();
  // Checked only after all rows are read, since a group may refer through subId to one further
  // down the file.
  for (const int id : created) CheckDropUsage(id);
}

void DataLoader::LoadDropsLevel() {
  data.tables->dropsLevel.clear();
  data.tables->dropsLevelShop.clear();
  data.tables->maxDropsLevel.clear();
  for (const DropsLevel& row : DataManager::LoadDataFromFile<DropsLevel>("Excel/DropsLevel")) {
    auto& table = row.shop < 1 ? data.tables->dropsLevel : data.tables->dropsLevelShop;
    auto [byLevel, isNew] = table.try_emplace(row.type);
    if (isNew) data.tables->maxDropsLevel[row.type] = 0;
    // Rows that share a type and a dungeon level are kept side by side in file order.
    byLevel->second[row.dungeonLevel].push_back(row);
    int& maxLevel = data.tables->maxDropsLevel[row.type];
    maxLevel = std::max(maxLevel, row.dungeonLevel);
  }
}

// Works out which usages a group can yield and at what rate, recursing into the groups its rows
// name. An entry in dropUsages marks a group as done, so each is worked out once, whichever group
// reaches it first.
void DataLoader::CheckDropUsage(int dropId) {
  Drops* drop = data.drops.Find(dropId);
  if (!drop || drop->rows.empty() || data.tables->dropUsages.contains(dropId)) return;
  DropRow& main = drop->rows.front();
  const float chance = main.chance > 0 ? main.chance : 1;
  if (main.type == DropType::Item) {
    if (main.itemUsage == Usage::None && main.itemId > 0) {
      if (const ItemRandomData* item = ValueOr(data.tables->itemRandom, main.itemId))
        main.itemUsage = item->usage;
      else
        LogWarning("No item id {}", main.itemId);
    }
    // A group whose item is unknown still counts, as one of no usage.
    data.tables->dropUsages[dropId] = {main.itemUsage};
    data.tables->dropUsageRate[dropId] = {{main.itemUsage, chance}};
    data.tables->basicDropOfUsage[main.itemUsage] = drop;
    return;
  }
  // The empty entry is made before the recursion, so groups that refer to each other in a circle
  // stop at the check above instead of recursing forever.
  data.tables->dropUsages[dropId];
  for (const DropRow& row : drop->rows) {
    CheckDropUsage(row.subId);
    if (const std::set<Usage>* sub = FindValue(data.tables->dropUsages, row.subId))
      data.tables->dropUsages[dropId].insert(sub->begin(), sub->end());
  }

  std::vector<std::pair<int, float>> counts;
  if (main.type == DropType::Select) {
    // A select group draws a weighted number of rows. Values 1 and 2 with weights 1 and 3 become
    // the counts 1 at 0.25 and 2 at 0.75.
    int total = 0;
    for (const WeightInt& entry : main.selectNumPool) total += entry.weight;
    for (const WeightInt& entry : main.selectNumPool)
      counts.emplace_back(entry.value, total > 0 ? static_cast<float>(entry.weight) / total : 0.f);
  } else {
    counts.emplace_back(static_cast<int>(drop->rows.size()), 1.f);
  }
  std::vector<float> probabilities(drop->rows.size(), 0.f);
  for (const auto& [count, probability] : counts)
    DataManager::CalcProbabilitySelectWithWeight(chance * probability, count, drop->rows, probabilities);

  std::map<Usage, float>& rates = data.tables->dropUsageRate[dropId];
  for (size_t i = 0; i < drop->rows.size(); ++i) {
    const std::map<Usage, float>* subRates = FindValue(data.tables->dropUsageRate, drop->rows[i].subId);
    // A row naming its own group is skipped, as its rates are the very map being filled here.
    if (!subRates || drop->rows[i].subId == dropId) continue;
    // Rates add up over the rows: a sub-group rate of 0.5 behind a row probability of 0.4 adds 0.2
    // to that usage.
    for (const auto& [usage, rate] : *subRates) rates[usage] += rate * probabilities[i];
  }
}

void DataLoader::LoadMonsters() {
  data.aiSetting.clear();
  for (const AiSettingPtr& setting : RequireSettings<AiSettingList>("AiDefaultSettingList").list)
    if (setting) data.aiSetting[setting->state] = setting;
  data.aiCopySettingList = LoadSettings<AiSettingList>("AiCopySettingList");

  data.freezeDatas.clear();
  for (FreezeData* freeze : LoadTable<FreezeData>("MonstersFreezeTemplate")) {
    freeze->Init();
    data.freezeDatas[freeze->id] = freeze;
  }
  data.monsters.clear();
  std::map<int, MonsterData*> monsters;
  for (MonsterData* monster : LoadTable<MonsterData>("Monsters")) {
    monsters[monster->id] = monster;
    data.monsters[monster->id] = monster;
    // The freeze templates are indexed first, because both monsters and elites take their pointers
    // from that dictionary.
    monster->freezeData = ValueOr(data.freezeDatas, monster->freezeTemplate);
  }
  data.monstersElite.clear();
  for (MonsterEliteData* elite : LoadTable<MonsterEliteData>("MonstersElite")) {
    data.monstersElite[elite->id] = elite;
    elite->Init();
    elite->freezeData = ValueOr(data.freezeDatas, elite->freezeTemplate);
    // If several elites name the same monster, the last one in the table is linked.
    if (MonsterData* monster = ValueOr(monsters, elite->monsterId)) monster->eliteData = elite;
  }
}

void DataLoader::LoadHitEffects() {
  data.hitEffectDict.clear();
  const HitEffectSettingList& list = RequireSettings<HitEffectSettingList>("HitEffectSettingList");
  for (const HitEffectSetting& hit : list.list) data.hitEffectDict[hit.damageType][hit.actionType] = &hit;
  const float defaultPause = data.gameConst->HitPauseDurationDefault;
  for (const HitEffectSetting& templateHit : list.list) {
    // Only rows of the default damage type with a specific action serve as templates. Each is
    // combined with the default action of every damage type that has no row of its own for that
    // action.
    if (templateHit.damageType != HitEffectDamageType::Default ||
        templateHit.actionType == HitEffectActionType::Default)
      continue;
    for (auto& [damageType, byAction] : data.hitEffectDict) {
      const HitEffectSetting* fallback = ValueOr(byAction, HitEffectActionType::Default);
      if (!fallback || byAction.contains(templateHit.actionType)) continue;
      HitEffectSetting made;
      // The fallback comes second, so its asset replaces the template's when both exist.
      for (const HitEffectSetting* source : {&templateHit, fallback})
        if (source->asset.IsSet() && Assets::Exists(source->asset.Address())) made.asset = source->asset;
      // Scales multiply and those of 0 or below are left out: 2 and 1.5 give 3, while 2 and 0 give
      // 2.
      made.scale = 1;
      for (const HitEffectSetting* source : {&templateHit, fallback})
        if (source->scale > 0) made.scale *= source->scale;
      // The longer pause is taken first, then the default if both are 0, and only then the scales.
      // Pauses 0.1 and 0.05 with scales 2 and 0 give 0.2. A negative scale on either side ends in
      // no pause at all.
      made.pauseDuration = std::max(templateHit.pauseDuration, fallback->pauseDuration);
      if (made.pauseDuration == 0) made.pauseDuration = defaultPause;
      for (const HitEffectSetting* source : {&templateHit, fallback}) {
        if (source->pauseDurationScale > 0) made.pauseDuration *= source->pauseDurationScale;
        if (source->pauseDurationScale < 0) made.pauseDuration = 0;
      }
      made.shakePower = std::max(templateHit.shakePower, fallback->shakePower);
      made.flashPower = std::max(templateHit.flashPower, fallback->flashPower);
      // The merged setting is not part of the loaded list, so the registry keeps it and the
      // dictionary can point at it.
      byAction[templateHit.actionType] = &data.Keep(std::move(made));
    }
  }
}

}  // namespace game
