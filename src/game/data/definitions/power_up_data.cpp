/*
 * Turns a power-up's text columns into lists and an id, and answers for its name, icon and
 * description through the record behind dataId. That record depends on the kind: an effect for a
 * passive, a skill for a skill, and for an enhancement the skill it enhances. The lookups go to
 * DataManager on each call and give null until it is loaded; GetName is then empty and GetIcon
 * falls back to the placeholder.
 */
#include "game/data/definitions/power_up_data.h"

#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/records/player_role_data.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/helpers/table_strings.h"
#include "game/foundation/ml_key_extension.h"
#include "game/player/player_entity.h"

namespace game {

ENGINE_DESCRIBE(PowerUpData) {
  ENGINE_FIELDS(id, type, init, characters, needs, replaces, conflicts, level, dataId, disable, backup);
}

ENGINE_DESCRIBE(MetaRuneData) {
  type.Base<PowerUpData>();
  ENGINE_FIELDS(rate, rare, runeLevel, runeType, randomLevelMin, randomLevelMax);
}

void PowerUpData::Init() {
  // Parsing happens once: strings changed after the first call are not read again, and a record
  // filled by InitAsSkillEnhance is left as it is.
  if (std::exchange(inited, true)) return;
  characterArray = CommonFunctions::StringToArray1(characters);
  needArray = CommonFunctions::StringToList2(needs);
  replaceArray = CommonFunctions::StringToArray1(replaces);
  conflictArray = CommonFunctions::StringToArray1(conflicts);
  // A positive id is kept; otherwise one is derived from dataId, so the type and dataId must be
  // set before this runs.
  if (id <= 0) {
    id = IsPassive() ? GameFunctions::GetPowerUpIdFromPassiveId(dataId)
                     : GameFunctions::GetPowerUpIdFromSkillId(dataId);
  }
}

void PowerUpData::InitAsSkillEnhance(const SkillEnhanceData& enhance, const SkillDataNew& skill,
                                     const PowerUpData& skillPowerUp) {
  dataId = enhance.id;
  type = skill.HasFlag(SkillFlag::Ultra) ? PowerUpType::UltraSkillEnhance : PowerUpType::NormalSkillEnhance;
  characterArray = CommonFunctions::StringToArray1(skillPowerUp.characters);
  // The enhancement needs its skill's power-up, whose id must be final by now; if that id is
  // derived, its Init has to run first.
  needArray = {{skillPowerUp.id}};
  replaceArray.clear();
  conflictArray.clear();
  id = GameFunctions::GetPowerUpIdFromEnhanceId(enhance.id);
  // Without this, a later Init would overwrite the lists above from this record's own strings.
  inited = true;
}

bool PowerUpData::IsForCharacter(int characterId) const {
  return characterArray.empty() || std::ranges::find(characterArray, characterId) != characterArray.end();
}

const EffectDataNew* PowerUpData::Effect() const {
  if (!IsPassive() || !DataManager::IsLoaded()) return nullptr;
  return DataManager::Instance().GetEffectPassive(dataId);
}

const SkillEnhanceData* PowerUpData::Enhancement() const {
  if (!IsEnhance() || !DataManager::IsLoaded()) return nullptr;
  return ValueOr(DataManager::Instance().skillEnhanceMap, dataId);
}

const SkillDataNew* PowerUpData::Skill() const {
  if (!DataManager::IsLoaded()) return nullptr;
  if (IsSkill()) return DataManager::Instance().GetSkill(dataId);
  // An enhancement's dataId is the enhancement's id, not the skill's, so the skill is reached
  // through skillId.
  if (const SkillEnhanceData* enhance = Enhancement())
    return DataManager::Instance().GetSkill(enhance->skillId);
  return nullptr;
}

std::string PowerUpData::GetName() const {
  if (IsPassive()) {
    const EffectDataNew* passive = Effect();
    return passive ? passive->NameML() : std::string();
  }
  const SkillDataNew* skill = Skill();
  if (!skill) return {};
  if (IsSkill()) return skill->NameML();
  const std::string format = MLKeyExtension::TextOr(
      MLKeyExtension::ConvertMLKeyEnumToKeyString("game_powerUp_skillEnhance_name", true), "{0}");
  return ReplaceAll(format, "{0}", skill->NameML());
}

const Sprite* PowerUpData::GetIcon() const {
  const Sprite* icon = nullptr;
  if (IsPassive()) {
    if (const EffectDataNew* passive = Effect()) icon = passive->icon.Get();
  } else if (const SkillDataNew* skill = Skill()) {
    icon = skill->GetIconSprite();
  }
  // Covers a missing record as well as a record whose icon is empty.
  return icon ? icon : GameFunctions::GetSkillIconPlaceHolder();
}

std::string PowerUpData::GetDesc(int playerAttack, int toLevel, int fromLevel) const {
  if (IsPassive()) {
    const EffectDataNew* passive = Effect();
    return passive ? passive->GetDesc(toLevel, {.levelOld = fromLevel}) : std::string();
  }
  if (!IsSkill() && !IsEnhance()) return {};
  const SkillDataNew* skill = Skill();
  if (!skill) return {};
  // A fromLevel of 0 means there is no earlier level to compare with, so the plain description is
  // given.
  if (fromLevel != 0) return skill->GetDescCompare(playerAttack, fromLevel, toLevel, Enhancement());
  return skill->GetDesc(playerAttack, toLevel);
}

std::string PowerUpData::GetDesc(int levelAdd, PlayerEntity* player) const {
  bool isRune = false;
  if (DataManager::IsLoaded()) {
    // Runes are recognised by address, so a copy of a registered rune counts as a scroll.
    for (const auto& [key, rune] : DataManager::Instance().metaRuneDict) isRune |= rune == this;
  }
  int fromLevel = 0, toLevel = 0;
  const PowerUpData* replace = nullptr;
  DataManager::CheckPowerUpReplace(*this, player, levelAdd, fromLevel, toLevel, replace,
                                   isRune ? PowerUpSource::RuneInit : PowerUpSource::Scroll);
  const int attack = player && player->data ? player->data->Attack() : 0;
  return GetDesc(attack, toLevel, fromLevel);
}

void MetaRuneData::Init() {
  // Set before the base step, which chooses how to derive the id by asking whether this is a
  // passive.
  type = PowerUpType::MetaRunePassive;
  PowerUpData::Init();
}

std::string MetaRuneData::GetRuneNameML() const {
  // Looked up by dataId directly rather than through Effect, so the name does not depend on the
  // type being set.
  const EffectDataNew* passive =
      DataManager::IsLoaded() ? DataManager::Instance().GetEffectPassive(dataId) : nullptr;
  std::string name = passive ? passive->NameML() : std::string();
  if (runeLevel >= 2) name += " " + CommonFunctions::ConvertNumber39ToRoman(runeLevel);
  return name;
}

}  // namespace game
