/*
 * Looks up rows of the game's data by id or key, and keeps the player's choices of talents, levels
 * and character in Preferences. The lookups read the indexes in tables or the dictionaries of
 * DataManager, and several of them try a fallback row before giving up with null. Saved talents
 * are slot choices, not passive ids; GetCharacterTalentPassives turns them into ids through the
 * character's row. The setters near the end fill runDraws, the state of the current run, and
 * IsBackWeapon answers from what SetMainWeaponTypes stored there.
 */
#include "engine/core/preferences.h"
#include "game/data/definitions/definition_lists.h"
#include "game/data/registry/run_draws.h"
#include "game/data/registry/tables.h"
#include "game/data/rows/level_rows.h"
#include "game/data/settings/change_log.h"
#include "game/data/settings/chapter_setting.h"
#include "game/data/settings/combat_settings.h"
#include "game/data/settings/level_setting.h"
#include "game/foundation/helpers/table_strings.h"
#include "game/foundation/resources/resource_manager.h"

namespace game {

namespace {

// Distance between a passive's plain id and the second id that GetEffectPassive tries.
constexpr int kRetriedPassiveIdOffset = 10000;
// Applies only while gameConst is null; see RunesLimit.
constexpr int kDefaultRunesLimit = 100;
// SetCharacterTalent accepts exactly this many choices, and the default text "0,0,0" in
// GetCharacterTalent has to match it.
constexpr int kTalentSlots = 3;

template <class T>
T* LoadSettings(const std::string& name) {
  return ResourceManager::GetResource<T>(ResType::SettingsAsset, name);
}

// Gives each character an entry of its own: a prefix "Level" and character 7 make "Level7".
// Reading and saving must build the key in the same way, or saved choices are no longer found.
std::string CharacterKey(std::string_view prefix, int characterId) {
  return fmt::format("{}{}", prefix, characterId);
}

}  // namespace

const std::map<std::string, std::string>& DataManager::AssetGuidToId() const { return tables->assetGuidToId; }

// The meta row decides the folder. Level 305 of chapter 3 loads "Boss3/Level305Setting" if isBoss
// is at least 1, and "C3/Level305Setting" otherwise. Null means that the level has no meta row or
// that its asset gave nothing.
const LevelSetting* DataManager::TryGetLevelSetting(int levelId) const {
  const LevelMetaSetting* meta = GetLevelMetaSettingById(levelId);
  if (!meta) return nullptr;
  const std::string name = meta->isBoss >= 1 ? fmt::format("Boss{}/Level{}Setting", meta->chapter, levelId)
                                             : fmt::format("C{}/Level{}Setting", meta->chapter, levelId);
  LevelSetting* setting = LoadSettings<LevelSetting>(name);
  // Runs at every request, not only at the first load, so Init has to bear being repeated on the
  // same setting.
  if (setting) setting->Init();
  return setting;
}

const ChapterSetting* DataManager::TryGetChapterSetting(int chapterId) const {
  return LoadSettings<ChapterSetting>(fmt::format("C{0}/Chapter{0}Setting", chapterId));
}

// A section's setting lies beside the chapter's own: chapter 3, section 2 is
// "C3/Chapter3Setting_S2". There is no fallback to the chapter's setting here.
const ChapterSetting* DataManager::TryGetChapterSectionSetting(int chapterId, int sectionId) const {
  return LoadSettings<ChapterSetting>(fmt::format("C{0}/Chapter{0}Setting_S{1}", chapterId, sectionId));
}

// Character 0 holds the setting shared by all characters. A character's own entry wins, then the
// shared one of the same variant; a missing variant isn't replaced by another.
const OneWeaponTypeSetting* DataManager::GetWeaponTypeSetting(WeaponType type, int characterId,
                                                              WeaponTypeSettingVariant variant) const {
  const auto* byCharacter = FindValue(tables->weaponVariantDict, std::pair(type, variant));
  if (!byCharacter) return nullptr;
  if (const OneWeaponTypeSetting* own = ValueOr(*byCharacter, characterId)) return own;
  return characterId != 0 ? ValueOr(*byCharacter, 0) : nullptr;
}

// Stores the address, so the setting must outlive the tables. A second setting with the same type,
// variant and character replaces the first.
void DataManager::AddWeaponTypeSetting(const OneWeaponTypeSetting& setting, WeaponType type) {
  tables->weaponVariantDict[{type, setting.variant}][setting.characterId] = &setting;
}

// Scans the list from the front, so the first row with the id wins. The list must hold no null
// entries, since the search reads the id through each pointer.
const CharacterData* DataManager::GetCharacterData(int id) const {
  const auto found = std::ranges::find(characterDataList, id, &CharacterData::id);
  return found == characterDataList.end() ? nullptr : *found;
}

int DataManager::BasicShootSkill(int characterId) const {
  const CharacterData* character = GetCharacterData(characterId);
  return character ? character->basicShootSkill : 0;
}

// Tries the id as given, then once more 10000 higher: 123 is looked up as 10123 if there is no
// effect 123. Ids from 10000 up get no second try.
const EffectDataNew* DataManager::GetEffectPassive(int id) const {
  if (const EffectDataNew* effect = effectNew.GetOr(id)) return effect;
  if (id > kRetriedPassiveIdOffset - 1) return nullptr;
  const int raised = id + kRetriedPassiveIdOffset;
  const EffectDataNew* effect = effectNew.GetOr(raised);
  if (effect) LogWarning("passive id {} + 10000", raised);
  return effect;
}

// The order of the tests matters: an effect of type DamageType with timing Hit counts as Damage,
// because the first test already catches it.
PassiveBackWeaponLevel DataManager::CheckEffectBackWeaponLevel(const EffectDataNew& effect) {
  if (effect.timing == EffectTiming::CalcDamage || effect.timing == EffectTiming::Kill ||
      effect.type == EffectTypeNew::DamageType)
    return PassiveBackWeaponLevel::Damage;
  if (effect.timing == EffectTiming::Hit) return PassiveBackWeaponLevel::Hit;
  return PassiveBackWeaponLevel::All;
}

// Falls back in two steps. A known damage type without the wanted action gives that type's Default
// action. An unknown damage type moves to the Default type.
const HitEffectSetting* DataManager::GetHitEffectSetting(HitEffectActionType actionType,
                                                         HitEffectDamageType damageType) const {
  const auto* byAction = FindValue(hitEffectDict, damageType);
  if (!byAction) {
    // The wanted action is dropped together with the damage type, so this path can only end at the
    // Default action of the Default type.
    actionType = HitEffectActionType::Default;
    byAction = FindValue(hitEffectDict, HitEffectDamageType::Default);
    if (!byAction) return nullptr;
  }
  if (const HitEffectSetting* setting = ValueOr(*byAction, actionType)) return setting;
  return ValueOr(*byAction, HitEffectActionType::Default);
}

// Gives the added HP as a share of the character's base HP, halved. With hp 200, a value of 10 and
// a scale of 0.1, it is (10 + 20) * 0.5 / 200 = 0.075. An hp of 0 or less gives 0, which also
// keeps the division away from zero.
float DataManager::CalcCharacterBasicHpAddScale(const CharacterData& charData, bool isShared) const {
  const float scale = isShared ? gameConst->PowerUpSharedHpAddScale : gameConst->PowerUpHpAddScale;
  const float value = isShared ? gameConst->PowerUpSharedHpAddValue : gameConst->PowerUpHpAddValue;
  const auto hp = static_cast<float>(charData.hp);
  return hp > 0 ? (value + scale * hp) * 0.5f / hp : 0;
}

int DataManager::RunesLimit() const { return gameConst ? gameConst->runeAmountMax : kDefaultRunesLimit; }

const ChangeLogData* DataManager::GetChangeLogData() const {
  if (changeLogData) const_cast<ChangeLogData*>(changeLogData)->Init();
  return changeLogData;
}

// The device's own choices

std::vector<int> DataManager::GetCharacterTalent(int characterId) {
  // Without a saved choice, each of the three slots reads as 0, which GetCharacterTalentPassives
  // treats as nothing chosen.
  return CommonFunctions::StringToArray1(
      Preferences::GetString(CharacterKey(PrevKeyCharacterTalent, characterId), "0,0,0"));
}

void DataManager::SetCharacterTalent(int characterId, const std::vector<int>& choices) {
  // A list of any other length is dropped silently and the saved choice stays as it was.
  if (choices.size() != kTalentSlots) return;
  Preferences::SetString(CharacterKey(PrevKeyCharacterTalent, characterId),
                         CommonFunctions::ArrayToString(choices));
}

int DataManager::GetCharacterLevel(int characterId) {
  return Preferences::GetInt(CharacterKey(PrevKeyCharacterLevel, characterId), 1);
}

void DataManager::SaveCharacterLevel(int characterId, int level) {
  Preferences::SetInt(CharacterKey(PrevKeyCharacterLevel, characterId), level);
}

std::vector<int> DataManager::GetCharacterFixedPassives(int characterId) const {
  const CharacterData* character = GetCharacterData(characterId);
  return character ? character->fixedPassiveArray : std::vector<int>();
}

// Each slot offers a pair of passives, laid out one pair after another in passiveArray. Choices 1,
// 2, 0 read index 0 for the first slot and index 3 for the second, while the third stays 0. Fixed
// passives, if asked for, come before the slots.
std::vector<int> DataManager::GetCharacterTalentPassives(int characterId, bool includeFixed) const {
  std::vector<int> slots = GetCharacterTalent(characterId);
  const CharacterData* character = GetCharacterData(characterId);
  // Without a character row there is nothing to translate, so the choices come back untouched.
  if (!character) return slots;
  for (size_t i = 0; i < slots.size(); ++i) {
    if (slots[i] == 0) continue;
    const size_t index = 2 * i + slots[i] - 1;
    if (slots[i] > 0 && index < character->passiveArray.size()) slots[i] = character->passiveArray[index];
  }
  if (!includeFixed || character->fixedPassiveArray.empty()) return slots;
  std::vector<int> passives = character->fixedPassiveArray;
  passives.insert(passives.end(), slots.begin(), slots.end());
  return passives;
}

void DataManager::SaveSelectingCharacter() const {
  Preferences::SetInt(PrevKeySelectCharacter, ValueOr(runDraws->scenePassInt, ScenePassId::SelectCharacter));
}

int DataManager::LoadSelectingCharacter() { return Preferences::GetInt(PrevKeySelectCharacter, 1); }

namespace {

// Walks the map in the order of its keys, so of several matching rows the one with the lowest key
// wins. The predicate is needed because dataId alone doesn't tell whether it names a skill, a
// passive or an enhancement.
template <class Grants>
const PowerUpData* FirstPowerUp(const std::map<int, const PowerUpData*>& powerUps, int dataId,
                                Grants grants) {
  for (const auto& [id, powerUp] : powerUps) {
    if (powerUp && powerUp->dataId == dataId && grants(*powerUp)) return powerUp;
  }
  return nullptr;
}

}  // namespace

// Rows that are enhancements are left out even if they also count as skills; FindEnhancePowerUp
// finds those.
const PowerUpData* DataManager::FindSkillPowerUp(int skillId) const {
  return FirstPowerUp(powerUpDict, skillId,
                      [](const PowerUpData& p) { return p.IsSkill() && !p.IsEnhance(); });
}

const PowerUpData* DataManager::FindPassivePowerUp(int effectId) const {
  return FirstPowerUp(powerUpDict, effectId, [](const PowerUpData& p) { return p.IsPassive(); });
}

const PowerUpData* DataManager::FindEnhancePowerUp(int enhanceId) const {
  return FirstPowerUp(powerUpDict, enhanceId, [](const PowerUpData& p) { return p.IsEnhance(); });
}

const std::map<int, int> DataManager::PowerUpPassivePreSetWeight{{HpPowerUpPassiveId, 0}};
const std::map<int, int> DataManager::PowerUpPassiveScorllSpecificPreSetWeight{{HpPowerUpPassiveId, 0}};

const LevelMetaSetting* DataManager::GetLevelMetaSettingById(int levelId) const {
  return ValueOr(tables->levelMetaDict, levelId);
}

bool DataManager::IsValidTalent(int id) const { return metaTalentDict.contains(id); }

// The id must exist, as IsValidTalent tells: at() has no null result to fall back on. The same
// holds for GetTalentEffect.
int DataManager::GetTalentMaxLevel(int id) const { return metaTalentDict.at(id)->level; }

const EffectDataNew* DataManager::GetTalentEffect(int id) const {
  return GetEffectNew(metaTalentDict.at(id)->dataId);
}

const SkillDataNew* DataManager::GetSkill(int id) const { return ValueOr(skill, id); }

std::vector<const SkillDataNew*> DataManager::GetSkillActions(int skillId) const {
  return ValueOr(tables->skillMultiActions, skillId);
}

const EffectDataNew* DataManager::GetEffectNew(int id) const { return effectNew.GetOr(id); }

// Checks the id exactly as given, without the second try of GetEffectPassive, and answers 0 for an
// unknown one.
int DataManager::GetEffectPassiveRealId(int id) const { return effectNew.contains(id) ? id : 0; }

const GroupAiSetting* DataManager::GetGroupAiSetting(int monsterId) const {
  return ValueOr(tables->groupAiDict, monsterId);
}

void DataManager::SetMainCharacters(std::vector<const CharacterData*> mainChars) {
  runDraws->mainCharacters = std::move(mainChars);
}

void DataManager::SetLimitWeaponTypes(std::vector<WeightInt> types) {
  runDraws->limitWeaponTypes = std::move(types);
}

// Replaces the whole set of an earlier call. Until the first call the optional is empty, which
// IsBackWeapon takes as not decided yet.
void DataManager::SetMainWeaponTypes(const std::vector<WeaponType>& types) {
  runDraws->mainCharWeaponTypes.emplace(types.begin(), types.end());
}

void DataManager::SetOtherWeaponTypes(std::vector<WeaponType> types) {
  // The set has to be built before the list is moved away on the next line. The set serves
  // membership tests, while the list keeps the given order and any duplicates.
  runDraws->otherCharWeaponTypes = std::set<WeaponType>(types.begin(), types.end());
  runDraws->otherCharWeaponTypesList = std::move(types);
}

// False for every type until SetMainWeaponTypes has run. After that, any type outside the main set
// is a back weapon, so an empty set makes all of them back weapons.
bool DataManager::IsBackWeapon(WeaponType type) const {
  return runDraws->mainCharWeaponTypes && !runDraws->mainCharWeaponTypes->contains(type);
}

const PowerUpData* DataManager::GetPowerUp(int id) const { return ValueOr(powerUpDict, id); }

}  // namespace game
