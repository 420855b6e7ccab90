// The power-ups of the registry's load, and the pools that the picks draw from.

#include "game/data/registry/data_loader.h"

namespace game {

// Joins power-ups, meta talents and meta runes into one list, settles which are disabled, and
// sorts the usable ones into the pools for characters, weapons and runes. It relies on skills,
// effects and meta data being loaded already. The steps share effectToPowerUp, a temporary map
// from effect id to power-up, which is emptied again at the end. Later steps read what earlier
// ones wrote, such as disable flags, character lists and needs, so their order matters.
void DataLoader::LoadPowerUps() {
  std::vector<PowerUpData*> powerUps = LoadTable<PowerUpData>("PowerUps");
  data.powerUpList.assign(powerUps.begin(), powerUps.end());
  data.powerUpList.insert(data.powerUpList.end(), data.metaTalentList.begin(), data.metaTalentList.end());
  data.powerUpList.insert(data.powerUpList.end(), data.metaRuneList.begin(), data.metaRuneList.end());
  effectToPowerUp.clear();
  // A developer's reload builds these again rather than adding to them.
  data.powerUpDict.clear();
  data.powerUpSkillForCharacter.clear();
  data.tables->powerUpSkillForBackup.clear();
  data.tables->powerUpUltraForCharacter.clear();
  data.powerUpSkillEnhanceForSkill.clear();
  data.tables->powerUpSkillWithBranchForCharacter.clear();
  data.tables->powerUpBackupWithBranchForCharacter.clear();
  CheckPowerUps();
  AddPassivesFromEffects();

  // Only these two lists are pruned. The joined list keeps its disabled entries, so code that
  // walks it has to test disable itself.
  std::erase_if(data.metaTalentList, [](const auto* talent) { return talent->disable > 0; });
  std::erase_if(data.metaRuneList, [](const auto* rune) { return rune->disable > 0; });
  for (const MetaRuneData* rune : data.metaRuneList) {
    // LoadMeta empties runePool, not this method, so it has to run again before a reload comes
    // here or the runes would be added twice.
    WeightRune& entry = data.tables->runePool.emplace_back();
    entry.data = rune;
    entry.weight = rune->rate;
  }
  data.tables->runePoolForRare = {};
  // Slot 0 holds the runes of every rarity. A rune of rare 2 is therefore in slots 0 and 2, and
  // one whose rare has no slot is in slot 0 alone.
  data.tables->runePoolForRare[0] = data.tables->runePool;
  for (const WeightRune& rune : data.tables->runePool) {
    const int rare = rune.data->rare;
    if (rare >= 1 && rare < static_cast<int>(data.tables->runePoolForRare.size()))
      data.tables->runePoolForRare[rare].push_back(rune);
  }

  // Links come before the pools because AddToWeaponPools turns away power-ups with needs and
  // filters by characterArray, and both are set here.
  LinkConflictsAndUnlocks();
  SetLevelsAndCharacterPools();
  SplitBackWeaponPools();
  // The enhancements have to exist before the branch pools, which look them up by skill.
  InitPowerUpsDataForSkillEnhance();
  InitBranchPools();
  effectToPowerUp.clear();
}

// Disables power-ups whose skill or effect is missing or disabled, and indexes the passives by
// effect for the later steps. A disabled effect still gets its power-up indexed, while a missing
// one does not.
void DataLoader::CheckPowerUps() {
  for (PowerUpData* powerUp : MutablePowerUps()) {
    powerUp->Init();
    if (powerUp->IsSkill()) {
      const SkillDataNew* skill = data.GetSkill(powerUp->dataId);
      if (!skill || skill->disable >= 1) powerUp->disable = 1;
    } else if (powerUp->IsPassive()) {
      const EffectDataNew* effect = data.GetEffectPassive(powerUp->dataId);
      if (!effect) {
        powerUp->disable = 1;
        continue;
      }
      if (effect->IsDisableInGame()) powerUp->disable = 1;
      effectToPowerUp[effect->id] = powerUp;
    }
  }
}

// Makes sure each effect in the power-up range, apart from those tagged Sub, has a power-up,
// creating one where the table has no row.
void DataLoader::AddPassivesFromEffects() {
  for (const auto& [id, effect] : data.effectNew) {
    if (!powerUpRange.contains(id) || effect->HasMetaTag(EffectMetaTag::Sub)) continue;
    // The reference is to the map's slot, so a power-up made below is indexed at once and the
    // linking step can find it.
    PowerUpData*& powerUp = effectToPowerUp[id];
    if (!powerUp) {
      PowerUpData made;
      made.type = PowerUpType::Passive;
      made.dataId = id;
      powerUp = &data.Keep(std::move(made));
      powerUp->Init();
      data.powerUpList.push_back(powerUp);
    }
    // Characters named by the effect replace those of the table row; an effect without any leaves
    // the row's list as it was.
    if (!effect->characterIds.empty()) powerUp->characterArray = effect->characterIds;
    // Repeated from CheckPowerUps, which ran before the power-ups made here existed.
    if (effect->IsDisableInGame()) powerUp->disable = 1;
    if (id == DataManager::HpPowerUpPassiveId) data.hpPowerUpData = powerUp;
  }
}

// Translates the effect ids that effects use for conflicts and unlocks into power-up ids, for
// passives that are not disabled.
void DataLoader::LinkConflictsAndUnlocks() {
  for (PowerUpData* powerUp : MutablePowerUps()) {
    if (powerUp->disable >= 1 || !powerUp->IsPassive()) continue;
    const EffectDataNew* effect = data.GetEffectPassive(powerUp->dataId);
    data.powerUpDict[powerUp->id] = powerUp;
    if (!effect) continue;
    if (!effect->conflictEffectIds.empty()) {
      // The row's own conflicts are kept and the effect's are added without repeats. With {12} in
      // the row and effects that map to power-ups 12 and 30, the result is {12, 30}. Only this
      // side is written; the other power-up is not told of the conflict.
      std::vector<int> conflicts = powerUp->conflictArray;
      for (int conflict : effect->conflictEffectIds) {
        if (const PowerUpData* other = ValueOr(effectToPowerUp, conflict)) {
          if (!CommonFunctions::ArrayContains(conflicts, other->id)) conflicts.push_back(other->id);
        } else {
          LogWarning("passiveIdToPowerUP not found for {}", conflict);
        }
      }
      powerUp->conflictArray = std::move(conflicts);
    }
    for (int unlock : effect->unlockEffectIds)
      if (PowerUpData* unlocked = ValueOr(effectToPowerUp, unlock))
        unlocked->needArray.push_back({powerUp->id});
    // An empty list would let AddToWeaponPools accept any character, so charge attack passives get
    // an explicit one.
    if (powerUp->characterArray.empty() && effect->IsForChargeAttack())
      powerUp->characterArray = characterIds;
  }
}

void DataLoader::SetLevelsAndCharacterPools() {
  for (PowerUpData* powerUp : MutablePowerUps()) {
    const EffectDataNew* effect = powerUp->IsPassive() ? data.GetEffectPassive(powerUp->dataId) : nullptr;
    const SkillDataNew* skill = powerUp->IsSkill() ? data.GetSkill(powerUp->dataId) : nullptr;
    if (effect) {
      // The separate maximum row outranks levelMax; with neither, the power-up keeps its own
      // level, and 0 becomes 1 below.
      if (effect->maxData)
        powerUp->level = effect->maxData->level;
      else if (effect->levelMax >= 1)
        powerUp->level = effect->levelMax;
    } else if (powerUp->IsSkill()) {
      if (!skill) {
        // Disabling it here makes it leave at the check below, so a skill power-up without a skill
        // does not get into the pools.
        powerUp->disable = 1;
      } else if (skill->haveMaxDict) {
        if (const float* maxLevel = skill->parametersMaxDict.Find(SkillParameter::MaxLevel))
          powerUp->level = static_cast<int>(*maxLevel);
      }
    }
    if (powerUp->level == 0) powerUp->level = 1;
    // Disabled power-ups are entered too, with their level set, so a lookup by id still finds
    // them.
    data.powerUpDict[powerUp->id] = powerUp;
    if (powerUp->disable >= 1) continue;

    if (powerUp->type == PowerUpType::NormalSkill) {
      for (int characterId : powerUp->characterArray) {
        std::vector<WeaponType> types = skill->weaponTypes;
        // A skill that names no weapon types goes to every weapon its character carries.
        if (types.empty()) {
          if (const CharacterData* character = data.GetCharacterData(characterId))
            for (const WeightInt& weapon : character->weaponArray)
              types.push_back(static_cast<WeaponType>(weapon.value));
        }
        for (WeaponType type : types) {
          const DataManager::CharacterWeapon key{characterId, type};
          auto& forMain = data.powerUpSkillForCharacter[key];
          auto& forBackup = data.tables->powerUpSkillForBackup[key];
          // A backup of 1 means the main pool only, 2 the backup pool only, and other values both.
          if (powerUp->backup != 1) forBackup.push_back(powerUp);
          if (powerUp->backup != 2) forMain.push_back(powerUp);
        }
      }
    } else if (powerUp->type == PowerUpType::UltraSkill) {
      for (int characterId : powerUp->characterArray)
        data.tables->powerUpUltraForCharacter[characterId].push_back(powerUp);
    } else if (effect) {
      AddToWeaponPools(*powerUp, *effect);
    }
  }
}

void DataLoader::AddToWeaponPools(PowerUpData& powerUp, const EffectDataNew& effect) {
  const bool isBasic = effect.HasMetaTag(EffectMetaTag::MainWeaponBasic);
  const bool inWeaponRange = weaponRange.contains(effect.id);
  if (!inWeaponRange && !data.tables->effectBackWeaponOnlyIds.contains(effect.id) && !isBasic) return;
  // Effects that must be unlocked first are not offered on weapons.
  if (!powerUp.needArray.empty() || !effect.CanBeOnWeapon()) return;
  for (int type = kFirstWeaponType; type <= kLastWeaponType; ++type) {
    const auto weaponType = static_cast<WeaponType>(type);
    // Each weapon type stands for one character here, so the character filter below decides per
    // weapon type.
    const int* characterId = FindValue(data.tables->weaponTypeToCharacterId, weaponType);
    if (!characterId) continue;
    if (!powerUp.characterArray.empty() &&
        !CommonFunctions::ArrayContains(powerUp.characterArray, *characterId))
      continue;
    if (isBasic)
      data.tables->weaponBasicEffectPool[weaponType].emplace_back(&effect, 0);
    else if (inWeaponRange)
      data.tables->weaponEffectPool[weaponType].push_back(&effect);
    // This does not depend on the branches above. An effect may be in a main pool and here as
    // well, and one meant for back weapons only is added just here.
    if (effect.CanBeOnBackWeapon()) data.tables->backWeaponEffectPool[weaponType].push_back(&effect);
  }
}

void DataLoader::SplitBackWeaponPools() {
  data.tables->backWeaponEffectPoolForBuffSkill.clear();
  data.tables->backWeaponEffectPoolForCastNonDamageSkill.clear();
  data.tables->backWeaponEffectPoolForDamageSkill.clear();
  for (const auto& [type, effects] : data.tables->backWeaponEffectPool) {
    auto& forBuff = data.tables->backWeaponEffectPoolForBuffSkill[type];
    auto& forCast = data.tables->backWeaponEffectPoolForCastNonDamageSkill[type];
    auto& forDamage = data.tables->backWeaponEffectPoolForDamageSkill[type];
    for (const EffectDataNew* effect : effects) {
      // A combined effect is held to the lowest level among its linked effects. Links that cannot
      // be found do not count, and if none is found it stays at All.
      PassiveBackWeaponLevel level = PassiveBackWeaponLevel::All;
      if (effect->type == EffectTypeNew::Combine) {
        for (const LinkEffectNode& link : effect->linkEffectNodes)
          if (const EffectDataNew* linked = data.GetEffectNew(link.id))
            level = std::min(level, DataManager::CheckEffectBackWeaponLevel(*linked));
      } else {
        level = DataManager::CheckEffectBackWeaponLevel(*effect);
      }
      // The three tests are separate, so one effect can go into several pools.
      if (level >= PassiveBackWeaponLevel::Damage) forDamage.push_back(effect);
      if (level >= PassiveBackWeaponLevel::Hit) forCast.push_back(effect);
      if (level >= PassiveBackWeaponLevel::All) forBuff.push_back(effect);
    }
  }
}

void DataLoader::InitPowerUpsDataForSkillEnhance() {
  // A second run would append the same enhancements to powerUpList again. LoadPowerUps clears the
  // map beforehand, so a reload gets past this check.
  if (!data.powerUpSkillEnhanceForSkill.empty()) return;
  std::map<int, const PowerUpData*> skillPowerUps;
  for (const PowerUpData* powerUp : data.powerUpList)
    if (powerUp->IsSkill()) skillPowerUps[powerUp->dataId] = powerUp;
  for (const SkillEnhanceData* enhance : data.skillEnhanceList) {
    const SkillDataNew* skill = data.GetSkill(enhance->skillId);
    const PowerUpData* skillPowerUp = ValueOr(skillPowerUps, enhance->skillId);
    // An enhancement is built from both its skill and the power-up that grants the skill, so it is
    // dropped if either is missing.
    if (!skill || !skillPowerUp) continue;
    PowerUpData& powerUp = data.Keep(PowerUpData());
    powerUp.InitAsSkillEnhance(*enhance, *skill, *skillPowerUp);
    data.powerUpSkillEnhanceForSkill[enhance->skillId].push_back(&powerUp);
    data.powerUpList.push_back(&powerUp);
    data.powerUpDict[powerUp.id] = &powerUp;
  }
}

// Adds the skill on its own and once more for each usable branch, so a pick from the pool settles
// skill and branch together.
void DataLoader::AddSkillAndBranchToPool(
    const PowerUpData& skillData, int charId, WeaponType weaponType,
    std::map<DataManager::CharacterWeapon, std::vector<WeightPowerUpWithEnhance>>& pool) {
  std::vector<WeightPowerUpWithEnhance>& list = pool[{charId, weaponType}];
  // Filled completely before the loop appends more, because growth of the vector would invalidate
  // this reference.
  WeightPowerUpWithEnhance& plain = list.emplace_back();
  plain.data = &skillData;
  plain.weight = 100;
  const DataManager::PowerUpList* enhances = FindValue(data.powerUpSkillEnhanceForSkill, skillData.dataId);
  if (!enhances) return;
  for (const PowerUpData* enhance : *enhances) {
    const SkillEnhanceData* branch = ValueOr(data.skillEnhanceMap, enhance->dataId);
    // A negative ratio keeps a branch out of the pool, while 0 asks for the default ratio.
    if (!branch || !branch->isBranch || branch->ratio < 0) continue;
    const float ratio = branch->ratio == 0 ? data.gameConst->SkillEnhanceBranchDefaultRatio : branch->ratio;
    WeightPowerUpWithEnhance& entry = list.emplace_back();
    entry.data = &skillData;
    entry.enhance = enhance;
    // Weights are relative to the 100 of the plain skill: a ratio of 0.5 gives 50, and fractions
    // are cut off.
    entry.weight = static_cast<int>(ratio * 100);
  }
}

void DataLoader::InitBranchPools() {
  for (const auto& [key, powerUps] : data.powerUpSkillForCharacter)
    for (const PowerUpData* powerUp : powerUps)
      AddSkillAndBranchToPool(*powerUp, key.first, key.second,
                              data.tables->powerUpSkillWithBranchForCharacter);
  for (const auto& [key, powerUps] : data.tables->powerUpSkillForBackup)
    for (const PowerUpData* powerUp : powerUps)
      AddSkillAndBranchToPool(*powerUp, key.first, key.second,
                              data.tables->powerUpBackupWithBranchForCharacter);
}

// Gathers the ordinary passives that may appear as runes, using the id ranges LoadEffects read.
// With dontClear the pool's present entries stay and these are added behind them.
void DataManager::InitRuneNormalPassivesPool(bool dontClear) {
  if (!dontClear) tables->powerUpsPoolForRune.clear();
  for (const PowerUpData* powerUp : powerUpList) {
    if (powerUp->disable > 0 || powerUp->IsMeta() || powerUp->backup == 2 || !powerUp->IsPassive() ||
        !tables->effectRuneIds.contains(powerUp->dataId))
      continue;
    const EffectDataNew* effect = GetEffectPassive(powerUp->dataId);
    if (!effect || effect->HasMetaTag(EffectMetaTag::MainWeaponBasic | EffectMetaTag::NotRune)) continue;
    tables->powerUpsPoolForRune.emplace_back(powerUp, gameConst->runeRateForNormalPassive);
  }
}

}  // namespace game
