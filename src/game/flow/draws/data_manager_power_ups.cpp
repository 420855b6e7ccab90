// Who may take a power-up, how heavily it weighs in an offer, and what taking it would replace.
#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/rune_data.h"
#include "game/data/records/session_player_info.h"
#include "game/data/registry/run_draws.h"
#include "game/data/registry/tables.h"
#include "game/effects/player_passive_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/player/player_entity.h"

namespace game {

namespace {

// One common bit is enough for a match, and a mask of zero on either side matches nothing.
bool SharesBits(auto flags, auto with) { return static_cast<int32_t>(flags) & static_cast<int32_t>(with); }

// An empty group counts as owned, because all_of over nothing is true.
bool OwnsAll(const PlayerRoleData& role, const std::vector<int>& group) {
  return std::ranges::all_of(group, [&](int id) { return role.FindPowerUp(id) != nullptr; });
}

// Null when there is no player info. Callers take that as having no shared power-ups, so the
// result must be tested before use.
const PowerUpStatusList* SharedPowerUps() {
  const SessionPlayerInfo* info = GameController::MyPlayerInfo();
  return info ? &info->powerUpStatuses : nullptr;
}

}  // namespace

// Only passives can be refused here; a power-up of another kind passes for every character.
bool DataManager::CheckCharCanUsePowerUp(int charId, const PowerUpData& powerUp, bool ignoreMetaLevel) const {
  if (!powerUp.IsPassive()) return true;
  return CheckCharCanUsePassive(charId, powerUp.Effect(), ignoreMetaLevel);
}

// A missing passive passes. A non-empty characterIds list must name the character, and a combo
// condition must then be met by at least one of the character's weapons. The character is looked
// up only after the combo test, so an unknown id fails for combo passives but not for unrestricted
// ones.
bool DataManager::CheckCharCanUsePassive(int charId, const EffectDataNew* passive,
                                         bool ignoreMetaLevel) const {
  if (!passive) return true;
  if (!passive->characterIds.empty() &&
      std::ranges::find(passive->characterIds, charId) == passive->characterIds.end())
    return false;
  const EffectConditionNode* combo = passive->FindCondition(EffectConditionType::IsCombo);
  if (!combo) return true;
  const int number = TruncateToInt(combo->value1);
  const CharacterData* character = GetCharacterData(charId);
  if (!character) return false;
  for (const WeightInt& weapon : character->weaponArray) {
    // Weapons with a weight of zero or less do not count towards the combo condition.
    if (weapon.weight <= 0) continue;
    const OneWeaponTypeSetting* setting = GetWeaponTypeSetting(static_cast<WeaponType>(weapon.value), charId);
    if (!setting) continue;
    // Ignoring the meta level, it is enough that the weapon's full combo list contains a step with
    // this number. Otherwise the step must also be unlocked for the current session.
    if (ignoreMetaLevel) {
      const auto& combos = setting->GetFullCombos();
      if (std::ranges::any_of(combos, [&](const WeaponComboSetting* step) { return step->num == number; }))
        return true;
    } else if (GameFunctions::CheckIsComboPathUnlockedGameSession(*setting, number)) {
      return true;
    }
  }
  return false;
}

// One usable effect makes the whole rune usable, and a rune without statuses is refused. Statuses
// without an effect are skipped first, because CheckCharCanUsePassive would accept a null effect
// and let the rune through.
bool DataManager::CheckCharCanUseRune(int charId, const RuneData& runeData, bool ignoreMetaLevel) const {
  return std::ranges::any_of(runeData.powerUpStatuses, [&](const auto& status) {
    return status && status->effect && CheckCharCanUsePassive(charId, status->effect, ignoreMetaLevel);
  });
}

// The bonus grows linearly with the number of power-ups: a table value of 0.1 and 3 power-ups give
// 1.3. A character without a row keeps the neutral factor 1.
float DataManager::GetCharacterPowerUpHpScale(int charId, int powerUpNum, bool isShared) const {
  const auto& scales = isShared ? tables->characterBasicSharedHpAddScale : tables->characterBasicHpAddScale;
  const float* scale = FindValue(scales, charId);
  return scale ? 1 + *scale * static_cast<float>(powerUpNum) : 1;
}

// A row must name the character explicitly; an empty characterArray matches nobody here, unlike in
// CalcWeightOfPowerUp, where it means everyone.
DataManager::PowerUpList DataManager::GetCharacterInitPowerUps(int characterId) const {
  PowerUpList found;
  for (const PowerUpData* powerUp : powerUpList) {
    if (powerUp->init > 0 &&
        std::ranges::find(powerUp->characterArray, characterId) != powerUp->characterArray.end())
      found.push_back(powerUp);
  }
  return found;
}

// Only the first id in allCharIds decides what enters the pools, with 0 standing in for an empty
// list. The per-character list and the shared list are disjoint for a given pass over the rows,
// and powerUpsPool receives the rows of both.
void DataManager::InitPowerUpsPool(const std::vector<int>& allCharIds, bool dontClear) {
  if (!dontClear) {
    runDraws->powerUpsPool.clear();
    powerUpsPoolForChar.clear();
    runDraws->powerUpsPoolShare.clear();
  }
  const int poolCharacter = allCharIds.empty() ? 0 : allCharIds.front();
  // The list is added before front() is read, since the vector may be empty, and the reference is
  // taken afterwards because growth could move the lists.
  powerUpsPoolForChar.emplace_back();
  PowerUpList& own = powerUpsPoolForChar.front();  // The pool character's, also when earlier lists are kept.
  for (const PowerUpData* row : powerUpList) {
    if (row->disable > 0 || row->IsMeta()) continue;
    if (row->IsPassive()) {
      // Passives limited to the back weapon and those tagged as main weapon basics never enter the
      // pools, whatever the character.
      if (tables->effectBackWeaponOnlyIds.contains(row->dataId)) continue;
      const EffectDataNew* passive = row->Effect();
      if (passive && passive->HasMetaTag(EffectMetaTag::MainWeaponBasic)) continue;
    }
    if (row->backup == 2) continue;
    // A row that names characters must name the pool character and also pass the passive check;
    // being listed alone is not enough.
    if (!row->characterArray.empty()) {
      if (std::ranges::find(row->characterArray, poolCharacter) == row->characterArray.end() ||
          !CheckCharCanUsePowerUp(poolCharacter, *row, false))
        continue;
      own.push_back(row);
    } else if (row->IsShare()) {
      // Shared rows are pooled without asking whether the pool character can use them.
      runDraws->powerUpsPoolShare.push_back(row);
    } else if (CheckCharCanUsePowerUp(poolCharacter, *row, false)) {
      own.push_back(row);
    } else {
      // A refused row has to skip the push below, or powerUpsPool would hold rows that neither of
      // the other two lists has.
      continue;
    }
    runDraws->powerUpsPool.push_back(row);
  }
  std::string line = "powerUpsPool: ";
  for (const PowerUpData* row : runDraws->powerUpsPool)
    line += fmt::format("{}.{} ", row->dataId, row->GetName());
  LogInfo("{}", line);
}

// A result of 0 means the power-up should not come up. The steps run from ownership to presets,
// needs, type and theme, and later ones may overwrite earlier ones, so their order matters.
int DataManager::CalcWeightOfPowerUp(const PowerUpData& e, EffectTheme themesWeightAdd,
                                     EffectTag tagsWeightAdd, EffectTheme forTheme,
                                     bool isForScrollSpecific) const {
  const GameSession* session = GameSession::Shared().get();
  // Without a session the factor is a neutral 1; a factor of zero or less ends the calculation at
  // once.
  const float dynamicWeight = session ? session->GetPowerUpDynamicWeight(false, e.id) : 1;
  if (dynamicWeight <= 0) return 0;
  const PlayerEntity* entity = nullptr;
  // The first active player who may hold the power-up is the one whose possessions are judged.
  // Backups and players without data are passed over, and with no match the weight is 0.
  for (const Ref<PlayerEntity>& player : GameController::MyPlayers()) {
    if (!player || player->IsBackup || !player->data) continue;
    if (e.characterArray.empty() ||
        std::ranges::find(e.characterArray, player->GetCharacterId()) != e.characterArray.end()) {
      entity = player.Get();
      break;
    }
  }
  if (!entity) return 0;
  const GameConst::PowerUpRandoms& weights = gameConst->powerUp;
  const EffectDataNew* passive = e.IsPassive() ? e.Effect() : nullptr;
  // Unset means undecided, while 0 means ruled out. The computed weights further down are filled
  // in only while this is unset.
  std::optional<int> base;
  int ownedLevel = 0;
  for (const auto& owned : entity->data->powerUps) {
    if (!owned->data) continue;
    if (owned->id == e.id) {
      // Owned below the offered level makes this an upgrade: effective level 2 against an offered
      // 3 goes on as an upgrade, while 3 against 3 yields 0. Skills then record their stored
      // level, other power-ups their effective one.
      if (owned->EffectingLevel() < e.level) {
        ownedLevel = e.IsSkill() ? owned->level : owned->EffectingLevel();
      } else {
        base = 0;
      }
      break;
    }
    if (std::ranges::find(e.conflictArray, owned->id) != e.conflictArray.end()) {
      base = 0;
      break;
    }
    // A different skill of the same type would be replaced, so it has its own weight. The loop
    // stops at the first owned entry that settles the matter.
    if (e.IsSkill() && owned->data->type == e.type) {
      base = weights.WeightSkillReplace;
      ownedLevel = 0;
      break;
    }
  }
  // Preset weights of passives override the computed ones; a specific scroll has presets of its own on top.
  if (e.IsPassive()) {
    if (const int* preset = FindValue(PowerUpPassivePreSetWeight, e.dataId)) base = *preset;
    if (isForScrollSpecific) {
      if (const int* preset = FindValue(PowerUpPassiveScorllSpecificPreSetWeight, e.dataId)) base = *preset;
    }
  }
  // An undecided base counts as non-zero here, so the needs are still checked. One fully owned
  // group suffices: with groups {1, 2} and {3}, owning 3 is enough but owning only 1 is not.
  // Coming after the presets, this also overrules them.
  if (base.value_or(1) != 0 && !e.needArray.empty() &&
      std::ranges::none_of(e.needArray, [&](const auto& group) { return OwnsAll(*entity->data, group); }))
    base = 0;
  // These two types always end at 0, even where an earlier step gave them a weight.
  if (e.type == PowerUpType::NormalSkill || e.type == PowerUpType::NormalSkillEnhance) {
    base = 0;
  } else if (!base) {
    // An enhancement starts at 0 and earns its weight only if the player owns the ultra skill it
    // belongs to. A branch enhancement is closed once that skill has taken a branch, and one bound
    // to a weapon type stays at 0.
    if (e.type == PowerUpType::UltraSkillEnhance) {
      base = 0;
      const SkillEnhanceData* enhance = e.Enhancement();
      for (const auto& owned : entity->data->powerUps) {
        if (!enhance || !owned->data || owned->data->type != PowerUpType::UltraSkill || !owned->skill)
          continue;
        if (owned->skill->GetOrigin()->id != enhance->skillId) continue;
        if (enhance->isBranch && owned->skill->IsEnhancedToBranch()) continue;
        if (enhance->basicEnhanceForWeapon == WeaponType::None) base = weights.WeightSkillEnhance;
      }
    } else if (ownedLevel == 0) {
      // Sharing either a theme or a tag is enough. Skills have no passive here and so are never
      // flagged.
      const bool flagged =
          passive &&
          ((themesWeightAdd != EffectTheme::None && SharesBits(passive->themes, themesWeightAdd)) ||
           (tagsWeightAdd != EffectTag::None && SharesBits(passive->tags, tagsWeightAdd)));
      // A flagged passive takes precedence over an exclusive one. Exclusive means exactly one
      // listed character; two listed characters already fall back to the basic weight.
      base = flagged                        ? weights.WeightPassiveFlagsRelated
             : e.characterArray.size() == 1 ? weights.WeightPassiveCharacterExclusive
                                            : weights.WeightBasic;
    } else {
      base = e.IsSkill() ? weights.WeightSkillUp : weights.WeightPassiveUp;
    }
  }
  // Ultra skills and their enhancements pass only without a theme or with the UltraSkill theme.
  // Passives must share a bit with the requested theme, while other skills have no passive to
  // compare and keep their weight.
  if (e.type == PowerUpType::UltraSkill || e.type == PowerUpType::UltraSkillEnhance) {
    if (forTheme != EffectTheme::None && forTheme != EffectTheme::UltraSkill) base = 0;
  } else if (forTheme != EffectTheme::None && passive && !SharesBits(passive->themes, forTheme)) {
    base = 0;
  }
  // Every path above has set base by now. The fraction is dropped last, so a factor of 0.5 on a
  // base of 25 gives 12, and a product below 1 becomes 0.
  const double weight = static_cast<double>(dynamicWeight) * *base;
  return std::isfinite(weight) ? TruncateToInt(weight) : std::numeric_limits<int>::min();
}

// Fills the three outputs without changing the player. A fromLevel of 0 with a null replace
// describes a power-up that is entirely new.
void DataManager::CheckPowerUpReplace(const PowerUpData& powerUp, PlayerEntity* player, int levelAdd,
                                      int& fromLevel, int& toLevel, const PowerUpData*& replace,
                                      PowerUpSource powerUpSource) {
  fromLevel = 0;
  replace = nullptr;
  // A new or shared power-up may be raised by 0, whereas replacing an owned entry raises it by at
  // least 1. With levelAdd 0, an owned level 2 becomes 3 but a new one stays at 0.
  const int add = std::max(levelAdd, 0);
  std::optional<int> to;
  // Meta and shared power-ups are looked up among the shared statuses, as is everything when there
  // is no usable player.
  if (player && player->data && !powerUp.IsMeta() && !powerUp.IsShare()) {
    const PowerUpStatusList& owned = player->data->powerUps;
    const auto take = [&](const PowerUpStatus& status) {
      fromLevel = status.level;
      to = status.level + std::max(levelAdd, 1);
      replace = status.data;
    };
    // The same id counts only if ShouldReplace accepts the sources. Failing that, a skill takes
    // over the slot of an owned skill of its type and builds on that skill's level.
    const auto same = std::ranges::find_if(owned, [&](const auto& status) {
      return status->id == powerUp.id && EnumExtension::ShouldReplace(status->source, powerUpSource);
    });
    if (same != owned.end()) {
      take(**same);
    } else if (const auto slot = std::ranges::find_if(owned,
                                                      [&](const auto& status) {
                                                        return powerUp.IsSkill() && status->data &&
                                                               status->data->type == powerUp.type;
                                                      });
               slot != owned.end()) {
      take(**slot);
    } else if (!EnumExtension::IsMeta(powerUpSource)) {
      // An identical row that could not be taken above is still reported in replace, but fromLevel
      // stays 0 and the target is counted as for a new power-up.
      for (const auto& status : owned) {
        if (status->data == &powerUp) replace = status->data;
      }
    }
  } else if (const PowerUpStatusList* shared = SharedPowerUps()) {
    for (const auto& status : *shared) {
      if (status->data != &powerUp) continue;
      fromLevel = status->level;
      to = status->level + add;
      replace = status->data;
      break;
    }
  }
  // The row's own level is the ceiling: owned level 3 plus 2 with a ceiling of 4 gives 4.
  toLevel = std::min(to.value_or(add), powerUp.level);
}

// Entries are handled in list order and draw on one common budget, so earlier entries can leave
// less for later ones. A levelUpSum below 1 means no budget, and each entry then asks for one
// level.
void DataManager::CheckPowerUpReplaceAndLevels(Offer& list, int levelUpSum, PowerUpSource powerUpSource) {
  int remaining = levelUpSum;
  const SessionPlayerInfo* info = GameController::MyPlayerInfo();
  const PowerUpStatus* extraLevel =
      info ? info->GetOneTalentByMetaType(EffectSubType::MetaEnhanceExtraLevel) : nullptr;
  for (WeightPowerUp& entry : list) {
    int levelAdd = 1;
    if (levelUpSum >= 1) {
      // The lower bound is an even share of at least 1, but never more than what is left. With 5
      // levels for 3 entries the first draws from 1 to 5; if it gains 4, the second can only draw
      // 1.
      const int low = std::min(std::max(levelUpSum / static_cast<int>(list.size()), 1), remaining);
      levelAdd = Random::Range(low, remaining + 1);
    }
    bool bonus = false;
    // The talent's extra level comes on top of the draw and is kept apart so that it need not be
    // charged to the budget.
    if (extraLevel && Random::Value() < extraLevel->GetFloat(EffectParameter::Chance)) {
      ++levelAdd;
      bonus = true;
    }
    int toLevel = 0;
    CheckPowerUpReplace(*entry.data, entry.player.Get(), levelAdd, entry.fromLevel, toLevel, entry.replace,
                        powerUpSource);
    entry.level = toLevel;
    // The gain is worked out again from the returned levels, because the ceiling or the minimum
    // raise may have changed what was asked for.
    entry.levelAdd = entry.level - entry.fromLevel;
    // Drawing 2 with a bonus and gaining 3 costs 2. A bonus entry still costs at least 1, even if
    // the ceiling cut its gain to 1.
    remaining -= bonus ? std::max(entry.levelAdd - 1, 1) : entry.levelAdd;
  }
}

// The outputs are filled before any test, so callers can read them whatever the result. The first
// obstacle found decides the answer: maximum level, then conflicts, then the passive controller.
AddPowerUpResult DataManager::CheckAddPowerUp(const PowerUpData& powerUp, PlayerEntity* player, int levelAdd,
                                              int& fromLevel, int& toLevel, const PowerUpData*& replace,
                                              PowerUpSource powerUpSource) {
  CheckPowerUpReplace(powerUp, player, levelAdd, fromLevel, toLevel, replace, powerUpSource);
  // The dataId must match as well, since a different skill being replaced at the same level has
  // not reached the maximum of this one.
  if (replace && fromLevel == powerUp.level && replace->dataId == powerUp.dataId)
    return AddPowerUpResult::PowerUpMaxLevel;
  const auto conflicts = [&](const PowerUpStatusList& owned) {
    return std::ranges::any_of(owned, [&](const auto& status) {
      return std::ranges::find(powerUp.conflictArray, status->id) != powerUp.conflictArray.end();
    });
  };
  // Conflicts are sought in the player's own list and in the shared one; a missing list counts as
  // having none.
  const PowerUpStatusList* shared = SharedPowerUps();
  if ((player && player->data && conflicts(player->data->powerUps)) || (shared && conflicts(*shared)))
    return AddPowerUpResult::PowerUpConflict;
  if (!powerUp.IsPassive() || !player || !powerUp.Effect()) return AddPowerUpResult::OK;
  switch (player->Effects().CheckAddPassive(*powerUp.Effect())) {
    case AddPassiveResult::Exist:
    case AddPassiveResult::Conflict: return AddPowerUpResult::PowerUpPassiveConflict;
    case AddPassiveResult::MaxStack: return AddPowerUpResult::PowerUpPassiveMaxStack;
    default: return AddPowerUpResult::OK;
  }
}

std::string DataManager::GetPowerUpDesc(const PowerUpData& data, int level,
                                        const PowerUpStatus* tobeReplace) {
  std::string_view color;
  std::string_view label;
  switch (data.type) {
    case PowerUpType::RollSkill: color = SkillDataNew::ColorDamage, label = "特殊技"; break;
    case PowerUpType::NormalSkill: color = SkillDataNew::ColorDamage, label = "技能"; break;
    case PowerUpType::UltraSkill: color = SkillDataNew::ColorDamage, label = "终极技能"; break;
    case PowerUpType::Passive: color = SkillDataNew::ColorOther, label = "被动"; break;
    case PowerUpType::SharePassive: color = SkillDataNew::ColorOther, label = "共通"; break;
    default: break;
  }
  std::string text = fmt::format("<color={}>[{}]</color> ", color, label);
  // The same row reads as an upgrade, any other as a replacement that first names the old power-up
  // at its current level. A status without data adds nothing.
  if (tobeReplace && tobeReplace->data == &data) {
    text += "升级 ";
  } else if (tobeReplace && tobeReplace->data) {
    text += GetPowerUpSelfDesc(*tobeReplace->data, tobeReplace->level) + " 替换为 ";
  }
  return text + GetPowerUpSelfDesc(data, level);
}

std::string DataManager::GetPowerUpSelfDesc(const PowerUpData& data, int level) {
  std::string text;
  if (data.IsSkill()) {
    if (const SkillDataNew* skill = data.Skill()) text = skill->NameML();
  } else if (const EffectDataNew* passive = data.Effect()) {
    text = passive->NameML();
  }
  // The row's own level decides whether a level is shown, and the argument is what gets printed. A
  // row of level 3 asked for level 2 ends in "Lv.2", while a row of level 1 shows just its name.
  if (data.level >= 2) text += fmt::format("Lv.{}", level);
  return text;
}

}  // namespace game
