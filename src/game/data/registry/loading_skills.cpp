// The skills, effects and meta progression of the registry's load.

#include "game/data/registry/data_loader.h"
#include "game/data/settings/combat_settings.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/helpers/table_strings.h"

namespace game {

namespace {

// Loads skills, effect themes, effects and meta progression, with most tables pointing into the
// loaded settings rather than holding copies, so those settings have to outlive the tables. Ids
// may repeat on purpose: further rows of a skill become its extra actions, and a higher row of an
// effect becomes its maximum level. The effect load also sets the id ranges and empties the weapon
// pools that the power-ups fill later, so it has to come before them.
constexpr float kUltraMpConsume = 70;

}  // namespace

void DataLoader::LoadSkills() {
  SkillDataList& list = RequireSettings<SkillDataList>("SkillDataList");
  data.skillList.clear();
  data.skill.clear();
  data.skillEnhanceMap.clear();
  data.tables->skillMultiActions.clear();
  const bool reduceMp = DebugSettings::Instance().reduceSkillMp;
  std::map<int, SkillDataNew*> stored;
  for (SkillDataNew& skill : list.list) {
    data.skillList.push_back(&skill);
    skill.Init();
    for (SkillActionFlag action : {SkillActionFlag::ShiftCharacter, SkillActionFlag::SummonBackup}) {
      // The shared cooldown replaces an existing one only; a skill without a cooldown is not given
      // one.
      if (skill.HasAction(action) && skill.parametersDict.contains(SkillParameter::Cd))
        skill.parametersDict[SkillParameter::Cd] = data.gameConst->ShiftCd;
    }
    // The debug setting lowers costs above 1 to 1 and also bypasses the fixed ultra cost, which
    // would otherwise raise them again.
    if (reduceMp) {
      for (SkillParameter key : {SkillParameter::MpConsume, SkillParameter::MpTimeConsume}) {
        if (float* value = skill.parametersDict.Find(key); value && *value > 1) *value = 1;
      }
    } else if (skill.HasFlag(SkillFlag::Ultra)) {
      skill.parametersDict[SkillParameter::MpConsume] = kUltraMpConsume;
    }
    // The first row of an id is the skill itself, and later rows with that id are only collected
    // as its actions.
    SkillDataNew*& first = stored[skill.id];
    if (!first) {
      first = &skill;
      data.skill[skill.id] = &skill;
      continue;
    }
    auto [actions, isNew] = data.tables->skillMultiActions.try_emplace(skill.id);
    // The first repeat also brings in the skill's own row, so three rows with one id give a list
    // of three.
    if (isNew) actions->second.push_back(first);
    actions->second.push_back(&skill);
  }
  for (auto& [id, actions] : data.tables->skillMultiActions) {
    SortStable(actions, [](const auto* a, const auto* b) { return a->actionOrder < b->actionOrder; });
    // Assigned after sorting, so the skill's list follows actionOrder. The skill remains the first
    // row in the file even if another action sorts ahead of it.
    stored[id]->actions = actions;
  }
  // Links are resolved in a pass of their own, since a skill may name one that stands later in the
  // list.
  for (SkillDataNew& each : list.list) {
    SkillDataNew* skill = &each;
    if (stored[skill->id] != skill) continue;  // A further action of a skill, not the skill itself.
    if (skill->linkSkillId >= 1) {
      if (SkillDataNew* link = ValueOr(stored, skill->linkSkillId)) {
        skill->linkSkill = link;
        link->sourceSkill = skill;
      }
    }
    if (skill->shiftInAlter >= 1) skill->shiftInAlterSkill = ValueOr(stored, skill->shiftInAlter);
  }
  data.skillEnhanceList.clear();
  for (SkillEnhanceData& enhance : list.enhances) {
    if (enhance.disable > 0 || !data.skill.contains(enhance.skillId)) continue;
    enhance.Init();
    data.skillEnhanceList.push_back(&enhance);
    data.skillEnhanceMap[enhance.id] = &enhance;
  }
}

void DataLoader::LoadThemes() {
  EffectThemesSetting& setting = RequireSettings<EffectThemesSetting>("EffectThemesSetting");
  data.tables->effectThemesList.clear();
  data.effectThemeDict.clear();
  for (EffectOneTheme& theme : setting.themes) {
    // A negative weight leaves the theme out, and 0 stands for 100.
    if (theme.weight < 0) continue;
    if (theme.weight == 0) theme.weight = 100;
    data.tables->effectThemesList.push_back(&theme);
    data.effectThemeDict[theme.theme] = &theme;
  }
}

void DataLoader::LoadEffects() {
  std::vector<EffectNewList*> lists;
  for (std::string_view name : {"EffectNewList", "EffectNewList2", "EffectMeta", "EffectMetaRune",
                                "EffectPowerUpCommon", "EffectPowerUpCharacter", "EffectPowerUpBackWeapon"})
    lists.push_back(&RequireSettings<EffectNewList>(name));
  const EffectNewRandomRange& range = RequireSettings<EffectNewRandomRange>("EffectNewRandomRange");
  weaponRange = CommonFunctions::StringRangeToIntHash(range.rangeWeapons);
  data.tables->effectBackWeaponOnlyIds = CommonFunctions::StringRangeToIntHash(range.rangeBackWeaponsOnly);
  data.tables->effectRuneIds = CommonFunctions::StringRangeToIntHash(range.rangePowerUps);
  data.tables->effectRuneIds.merge(CommonFunctions::StringRangeToIntHash(range.rangeCharacterPowerUps));
  // Covers what may become a power-up: the rune ranges plus the effects for back weapons only. Ids
  // that are only in weaponRange are not included.
  powerUpRange = data.tables->effectRuneIds;
  powerUpRange.insert(data.tables->effectBackWeaponOnlyIds.begin(),
                      data.tables->effectBackWeaponOnlyIds.end());

  data.effectNew.clear();
  data.tables->weaponEffectPool.clear();
  data.tables->backWeaponEffectPool.clear();
  data.tables->weaponBasicEffectPool.clear();
  // Each weapon type gets its entry up front, so a type without effects has an empty list rather
  // than none.
  for (int type = kFirstWeaponType; type <= kLastWeaponType; ++type) {
    data.tables->weaponEffectPool[static_cast<WeaponType>(type)];
    data.tables->backWeaponEffectPool[static_cast<WeaponType>(type)];
    data.tables->weaponBasicEffectPool[static_cast<WeaponType>(type)];
  }
  for (EffectNewList* list : lists) {
    for (EffectDataNew& effect : list->list) {
      effect.Init(false);
      // The lists are read in the order given above, and the first row with an id is the one
      // registered. A later row of level 2 or more is attached to it as maxData; any other repeat
      // is logged and left out.
      const EffectDataNew* first = data.effectNew.GetOr(effect.id);
      if (!first) {
        data.effectNew.insert({effect.id, &effect});
      } else if (effect.level >= 2) {
        const_cast<EffectDataNew*>(first)->maxData = &effect;
      } else {
        LogError("重复的effect id {} {} {}", effect.id, effect.name, first->name);
      }
    }
  }
}

void DataLoader::LoadMeta() {
  std::vector<MetaTalentData*> talents = LoadTable<MetaTalentData>("MetaTalents");
  SortStable(talents, [](const auto* a, const auto* b) { return a->order < b->order; });
  data.metaTalentList.assign(talents.begin(), talents.end());
  data.metaTalentDict.clear();
  for (MetaTalentData* talent : talents) {
    talent->Init();
    data.metaTalentDict[talent->id] = talent;
  }

  data.tables->runePool.clear();
  std::vector<MetaRuneData*> runes = LoadTable<MetaRuneData>("MetaRunes");
  data.metaRuneList.assign(runes.begin(), runes.end());
  data.metaRuneDict.clear();
  for (MetaRuneData* rune : runes) {
    rune->Init();
    // Stored under None as well, so a rune can be found without knowing its type. Where types
    // share an id and level, the last row holds the None entry.
    data.metaRuneDict[{rune->id, rune->runeLevel, RuneType::None}] = rune;
    data.metaRuneDict[{rune->id, rune->runeLevel, rune->runeType}] = rune;
  }
}

}  // namespace game
