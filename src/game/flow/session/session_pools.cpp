// What a run draws from: the players' characters and first weapons, talents and runes as power-ups, the
// weapon and power-up pools, the item numbers of each level, and the weights of the power-up offers.
#include <set>

#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/records/inventory.h"
#include "game/data/records/player_role_data.h"
#include "game/data/rows/level_rows.h"
#include "game/data/settings/account_settings.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/flow/game.h"
#include "game/flow/game_session.h"
#include "game/flow/session/level_item_numbers.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/helpers/table_strings.h"
#include "game/foundation/types/ad_policy.h"
#include "game/services/platform_api.h"
#include "game/storage/statistics_manager.h"
#include "game/storage/user_data_manager.h"

namespace game {
namespace {

constexpr int kFallbackWeaponItemRow = 12;
// The pool's weights are integers, so a character's shares are counted in ten-thousandths.
constexpr float kPoolWeightScale = 10000;
constexpr int kMaxShopAdLevels = 3;

bool IsEnabled(const CharacterData& character) { return character.disable == DisableType::None; }

const EffectDataNew* MetaEffect(const PowerUpStatus& status) {
  return status.effect && status.effect->type == EffectTypeNew::Meta ? status.effect : nullptr;
}

// Keeps, per usage, the entries of the run's game mode where there are any, else those for every mode.
std::vector<GameConst::CoreDropSettings> FilterForGameMode(std::vector<GameConst::CoreDropSettings> list,
                                                           GameMode mode) {
  // Example for Classic with a gold entry for every mode, then one for Classic: the first is kept
  // at first, and the second removes it once reached. Entries of another mode go as they come up.
  for (size_t i = 0; i < list.size();) {
    const GameConst::CoreDropSettings& entry = list[i];
    if (entry.gameMode == mode) {
      // Copied, because entry refers into the list and the erasing below shifts what it refers to.
      const Usage usage = entry.Usage;
      for (size_t j = 0; j < list.size();) {
        if (list[j].Usage == usage && list[j].gameMode != mode) {
          list.erase(list.begin() + j);
          // An entry before i is gone, so i moves back to stay on the same entry.
          if (j < i) --i;
        } else {
          ++j;
        }
      }
      ++i;
    } else if (entry.gameMode != GameMode::None) {
      list.erase(list.begin() + i);
    } else {
      ++i;
    }
  }
  return list;
}

}  // namespace

namespace LevelItemNumbers {

void SpreadOverLevels(const PresetList& normalLevels, const GameConst::CoreDropSettings& setting, int total) {
  const int count = static_cast<int>(normalLevels.size());
  if (count == 0) return;
  std::vector<float> weights(count, 0.f);
  // Counts the steps from the first sharing level to the last. With 5 levels, StartLevel 1 and a
  // lerp from 1 to 3 the span is 3 and, without variation, the weights are 0, 1, 1.67, 2.33 and 3.
  // They sum to 8, so a total of 8 gives exactly those shares.
  const int span = count - 1 - setting.StartLevel;
  float sum = 0;
  for (int i = setting.StartLevel < 0 ? 0 : setting.StartLevel; i < count; ++i) {
    float base = 1;
    // Without a slope, or with a single sharing level, the base stays 1; the span test also keeps
    // the division from meeting 0.
    if (setting.LerpStart != setting.LerpEnd && span > 0) {
      const float t =
          std::clamp(static_cast<float>(i - setting.StartLevel) / static_cast<float>(span), 0.f, 1.f);
      base = setting.LerpStart + t * (setting.LerpEnd - setting.LerpStart);
    }
    const float vary = setting.LevelVaryMin != setting.LevelVaryMax
                           ? Random::Range(setting.LevelVaryMin, setting.LevelVaryMax)
                           : 1.f;
    weights[i] = base * vary;
    sum += weights[i];
  }
  if (sum <= 0) {
    // No level takes a share: placing none beats dividing by nothing.
    LogWarning("No level from {} on takes {} items of {}", setting.StartLevel, total, setting.Usage);
  }
  for (int i = 0; i < count; ++i) {
    // Shares are fractions and are not rounded here. Levels before StartLevel kept weight 0 and
    // get an entry of 0.
    normalLevels[i]->dropNum[setting.Usage] = sum > 0 ? weights[i] / sum * static_cast<float>(total) : 0.f;
  }
}

std::vector<int> ShopAdPositions(int normalCount) {
  std::vector<int> positions;
  const int stretches = std::min(kMaxShopAdLevels, normalCount);
  if (stretches <= 0) return positions;
  // Whole-number division: 10 levels give a step of 3, with one position from 0 to 2, one from 3
  // to 5 and one from 6 to 8, while level 9 is left out. With 2 levels there are two stretches of
  // one level, so both are chosen.
  const int step = normalCount / stretches;
  for (int i = 0; i < stretches; ++i) positions.push_back(i * step + Random::Range(0, step));
  return positions;
}

}  // namespace LevelItemNumbers

// ---- Players and characters

void GameSession::InitPlayerInfoPart1(SessionPlayerInfo& player) {
  player.backpack = std::make_shared<BackpackData>();
  player.backpack->currency[Usage::KeySilver] = 0;
  player.backpack->currency[Usage::Gold] = 0;

  std::vector<int>& ids = player.characterIds;
  // The debug defaults apply to single-player runs outside the tutorial; the others keep the ids
  // they were given.
  if (!Game::IsMultiplayer && !IsSpeicalLevel(SpecialLevelType::Guidance)) {
    const DebugSettings& debug = DebugSettings::Instance();
    // Read before the loop, which may fill in the first id and so hide that it was not chosen.
    const bool firstWasChosen = !ids.empty() && ids[0] != 0;
    for (size_t i = 0; i < ids.size(); ++i) {
      const int fallback = i == 0 ? debug.defaultSelectCharacter : debug.defaultBackCharacter;
      if (ids[i] == 0 && fallback > 0) ids[i] = fallback;
    }
    // A run started without a choice gets a pair.
    if (!firstWasChosen && debug.defaultBackCharacter >= 0 && ids.size() <= 1) {
      // With ids {0}, a default of 3 and a back default of 0 the list becomes {3, 0}, and
      // ChooseMissingCharacters draws the second. A negative back default leaves the run with one
      // character.
      ids.push_back(std::max(debug.defaultBackCharacter, 0));
    }
  }
  // Keeps the values that are there and gives added characters 1.
  player.characterBackupSkill.resize(ids.size(), 1);

  player.characterInfos.clear();
  // Replaces the zeros that are left before a role is built from each id.
  ChooseMissingCharacters(ids);
  for (size_t i = 0; i < ids.size(); ++i)
    player.characterInfos.push_back(InitCharacterInfoPart1(player, ids[i], i > 0));
  // Needs the roles made above, since AddPowerUp hands passives to them. Talents go first, so a
  // rune becomes the latest of a shared effect type.
  InitMetaPowerUp(player);
  InitRunePowerUp(player);
}

void GameSession::ChooseMissingCharacters(std::vector<int>& ids) const {
  for (int& id : ids) {
    if (id != 0) continue;
    std::vector<const CharacterData*> candidates;
    for (const CharacterData* row : DataManager::Instance().characterDataList) {
      // Looks into the list that is being filled, so a character drawn for one place is not drawn
      // again for the next.
      if (row && IsEnabled(*row) && std::ranges::find(ids, row->id) == ids.end()) candidates.push_back(row);
    }
    // With no candidate left the id stays 0.
    if (const CharacterData* drawn = CommonFunctions::RandomElement(candidates)) id = drawn->id;
  }
}

// Builds the role without a weapon, which part 2 adds once the pools stand. An id without a row is
// logged and still gives a role, so that characterInfos keeps the same positions as characterIds.
std::shared_ptr<SessionCharacterInfo> GameSession::InitCharacterInfoPart1(
    const SessionPlayerInfo& /*playerInfo*/, int characterId, bool isBackup) const {
  DataManager& data = DataManager::Instance();
  auto character = std::make_shared<SessionCharacterInfo>();
  auto role = std::make_shared<PlayerRoleData>();
  role->SetEquipping(std::make_shared<EquippingData>());
  role->SetCharacterId(characterId);
  if (const CharacterData* row = data.GetCharacterData(characterId)) {
    role->Init(row->hp, row->mp, 0, row->moveSpeed, 0, row->mpRecover, row->epRecover, row->attackSpeed, 0,
               ValueOr(data.freezeDatas, DataManager::PlayerFreezeId));
  } else {
    LogError("There is no character {}", characterId);
  }
  // Init was given the row's mp, yet the run starts with none; MetaStartMp may raise it
  // afterwards.
  role->SetMp(0);
  for (const PowerUpData* powerUp : data.GetCharacterInitPowerUps(characterId)) {
    role->AddPowerUp(powerUp, 1, PowerUpSource::GameInit, 0);
  }
  character->data = std::move(role);
  character->isBackup = isBackup;
  return character;
}

// Gives the character its first weapon, in slot 0. The tutorial takes the first of the list so
// that it is the same each time; other runs draw by weight.
void GameSession::InitCharacterInfoPart2(SessionCharacterInfo& character) const {
  if (!character.data) return;
  DataManager& data = DataManager::Instance();
  const CharacterData* row = data.GetCharacterData(character.data->characterId());
  std::shared_ptr<ItemData> weapon;
  if (row && !row->defaultWeaponArray.empty()) {
    // A local copy that has to outlive chosen, which points to one of its elements.
    std::vector<WeightInt> choices = row->defaultWeaponArray;
    const WeightInt* chosen = IsSpeicalLevel(SpecialLevelType::Guidance)
                                  ? &choices.front()
                                  : CommonFunctions::RandomWeightElement(choices);
    weapon = data.GetSpecificWeapon(static_cast<WeaponType>(chosen->value), 0, 0, true);
  } else {
    // Used when the character has no row or no default weapons.
    weapon = data.GetItem(kFallbackWeaponItemRow, 0);
  }
  if (weapon) character.data->Equipping()->EquipItem(weapon, 0);
}

// Kept apart from part 1 because InitSession builds the pools in between.
void GameSession::InitPlayerInfoPart2(SessionPlayerInfo& player) const {
  for (const auto& character : player.characterInfos) {
    if (character) InitCharacterInfoPart2(*character);
  }
}

void GameSession::InitMetaPowerUp(SessionPlayerInfo& player) const {
  for (const TalentStatus& talent : UserDataManager::UserData().TalentStatusList()) {
    // Talents that are switched off or not yet learned give nothing.
    if (!talent.on || talent.level <= 0) continue;
    if (const MetaTalentData* data = talent.Data()) {
      player.AddPowerUp(data, talent.level, PowerUpSource::MetaInit, talent.id);
    }
  }
}

void GameSession::InitRunePowerUp(SessionPlayerInfo& player) const {
  if (player.characterIds.empty()) return;
  // The runes of the first character count for the whole player.
  for (const auto& rune : UserDataManager::UserData().GetEquippedRunes(player.characterIds[0])) {
    if (!rune) continue;
    for (const auto& status : rune->powerUpStatuses) {
      // The rune's id goes along as the source id, by which CheckRuneChange later tells which rune
      // a status came from.
      if (status) player.AddPowerUp(status->data, status->level, PowerUpSource::RuneInit, rune->id);
    }
  }
}

// Pays out the effects that act once at the start of a run. The list holds talents and runes
// alike, so two statuses with start gold pay twice. Needs the backpack from part 1 and the weapons
// from part 2.
void GameSession::CheckMetaStartEnhance(SessionPlayerInfo& player) const {
  DataManager& data = DataManager::Instance();
  for (const auto& status : player.GetMetaPowerUps()) {
    const EffectDataNew* effect = status ? MetaEffect(*status) : nullptr;
    if (!effect) continue;
    switch (effect->subType) {
      case EffectSubType::MetaStartGold:
        player.backpack->AddGold(status->GetInt(EffectParameter::EffectValue));
        break;
      case EffectSubType::MetaStartUltra:
        // A character and its pool share a position, so the loop stops at the shorter of the two
        // lists.
        for (size_t i = 0; i < player.characterInfos.size() && i < data.powerUpsPoolForChar.size(); ++i) {
          const auto& character = player.characterInfos[i];
          if (!character || !character->data) continue;
          std::vector<const PowerUpData*> ultras;
          for (const PowerUpData* powerUp : data.powerUpsPoolForChar[i]) {
            if (powerUp && powerUp->type == PowerUpType::UltraSkill) ultras.push_back(powerUp);
          }
          // One ultra for each character at level 1; a pool without one gives nothing.
          if (const PowerUpData* drawn = CommonFunctions::RandomElement(ultras)) {
            character->data->AddPowerUp(drawn, 1, PowerUpSource::MetaSkillInit, 0);
          }
        }
        break;
      case EffectSubType::MetaStartWeapon:
        for (const auto& character : player.characterInfos) {
          if (!character || !character->data) continue;
          const std::shared_ptr<ItemData> current = character->data->Equipping()->CurrentWeapon();
          if (!current || !current->equipData) continue;
          // Asks for the weapon type already in hand, so the character keeps its kind of weapon.
          // When none is found the old one stays.
          if (auto better = data.GetSpecificWeapon(current->equipData->weaponType, 0, 1, false)) {
            character->data->Equipping()->EquipItem(better, 0);
          }
        }
        break;
      case EffectSubType::MetaUltraSlot:
        player.UltraCapacity += status->GetInt(EffectParameter::EffectValue);
        break;
      case EffectSubType::MetaStartMp:
        for (const auto& character : player.characterInfos) {
          if (!character || !character->data) continue;
          PlayerRoleData& role = *character->data;
          // Sets the value rather than adding to it, and drops the fraction: a maximum of 50 at a
          // ratio of 0.25 gives 12.
          role.SetMp(TruncateToInt(role.MpMax() * status->GetFloat(EffectParameter::EffectRatio)));
        }
        break;
      default: break;
    }
  }
}

// Puts a newly built character in one place of a player and answers its role, or null for a bad
// index or an empty slot. The lists grow when the place lies past their end, and places skipped
// that way stay empty.
std::shared_ptr<PlayerRoleData> GameSession::ChangeCharacter(int characterIndex, int characterId,
                                                             int playerIndex) {
  if (characterIndex < 0 || playerIndex < 0 || playerIndex >= std::ssize(playerInfos)) return nullptr;
  SessionPlayerInfo* player = playerInfos[playerIndex].get();
  if (!player) return nullptr;
  if (std::ssize(player->characterIds) <= characterIndex) player->characterIds.resize(characterIndex + 1, 0);
  if (std::ssize(player->characterInfos) <= characterIndex) player->characterInfos.resize(characterIndex + 1);
  // Grows to the number of characters but does not shrink, so values already there survive.
  player->characterBackupSkill.resize(
      std::max(player->characterBackupSkill.size(), player->characterIds.size()), 1);
  player->characterIds[characterIndex] = characterId;
  player->characterInfos[characterIndex] = InitCharacterInfoPart1(*player, characterId, characterIndex > 0);
  // The same order as in InitSession: the pools are made again for the new character before it
  // gets its weapon.
  InitCharacterWeaponsPool();
  InitCharacterPowerUpPool();
  InitCharacterInfoPart2(*player->characterInfos[characterIndex]);
  return player->characterInfos[characterIndex]->data;
}

// Brings the first player's rune power-ups in line with the runes now equipped in the save, for
// that player's first character. Runes taken off go first, then the missing ones are added, so a
// rune that stayed on is left untouched.
void GameSession::CheckRuneChange() {
  if (playerInfos.empty() || !playerInfos[0] || playerInfos[0]->characterIds.empty()) return;
  SessionPlayerInfo& player = *playerInfos[0];
  const int characterId = player.characterIds[0];
  SaveData& userData = UserDataManager::UserData();
  // Walks a copy, because RemoveMetaPowerUp erases from runeStatuses.
  for (const auto& status : PowerUpStatusList(player.runeStatuses)) {
    if (status && !userData.IsRuneEquippedBy(characterId, status->sourceId)) player.RemoveMetaPowerUp(status);
  }
  for (const auto& rune : userData.GetEquippedRunes(characterId)) {
    if (!rune) continue;
    // One status with the rune's id is enough to take the whole rune as present.
    const bool have = std::ranges::any_of(
        player.runeStatuses, [&](const auto& status) { return status && status->sourceId == rune->id; });
    if (have) continue;
    for (const auto& runePowerUp : rune->powerUpStatuses) {
      if (!runePowerUp) continue;
      const auto added =
          player.AddPowerUp(runePowerUp->data, runePowerUp->level, PowerUpSource::RuneInit, rune->id);
      // AddPowerUp answers null for a power-up that is neither shared nor passive; the rune's own
      // status then gives the id.
      const int statusId = added ? added->id : runePowerUp->id;
      const int dataId = runePowerUp->data ? runePowerUp->data->dataId : 0;
      StatisticsManager::Instance().CommonRecord(RecordItem::RunePassiveUseCount, dataId, statusId);
      StatisticsManager::Instance().CommonRecord(RecordItem::PlayerEquippedRune, static_cast<int>(rune->type),
                                                 statusId);
    }
  }
}

// ---- Pools

void GameSession::InitCharacterWeaponsPool() {
  DataManager& data = DataManager::Instance();
  weaponTypes.clear();
  mainCharacterWeapons.clear();
  otherCharacterWeapons.clear();
  // Begins with the enabled characters and loses those in play as main characters, so that the
  // rest can supply the support weapons.
  std::vector<const CharacterData*> others;
  for (const CharacterData* row : data.characterDataList) {
    if (row && IsEnabled(*row)) others.push_back(row);
  }
  std::vector<const CharacterData*> mains;
  // Without the talent the rate is 0, and the weapons of characters not in play stay out of the
  // pool.
  const float supportRate = CheckAnyPlayerHaveTalent(EffectSubType::MetaDropBackWeapon)
                                ? Game::Const().DropSupportWeaponTotalRate
                                : 0;
  int playerCount = 0;
  for (const auto& player : playerInfos) {
    if (!player) continue;
    ++playerCount;
    for (size_t i = 0; i < player->characterInfos.size() && i < player->characterIds.size(); ++i) {
      // Backups add no main weapons and stay among the others.
      if (!player->characterInfos[i] || player->characterInfos[i]->isBackup) continue;
      const CharacterData* row = data.GetCharacterData(player->characterIds[i]);
      if (!row) continue;
      std::erase(others, row);
      mains.push_back(row);
      AddCharacterWeapons(*row, true, 1 - supportRate);
    }
  }
  if (supportRate > 0 && !others.empty()) {
    // At a rate of 0.2 with one player and four others, each other gets 0.05, or 500 of 10,000,
    // beside the main character's 8,000. The player count keeps that ratio, as each further main
    // character adds another 8,000.
    const float scale = supportRate / static_cast<float>(others.size()) * static_cast<float>(playerCount);
    for (const CharacterData* row : others) AddCharacterWeapons(*row, false, scale);
  }
  data.SetMainCharacters(std::move(mains));
  data.SetLimitWeaponTypes(GetWeaponTypes());
  data.SetMainWeaponTypes(mainCharacterWeapons);
  data.SetOtherWeaponTypes(otherCharacterWeapons);
}

void GameSession::AddCharacterWeapons(const CharacterData& character, bool isMain, float scale) {
  int sum = 0;
  // Summed first so that a character's weights count as shares, whatever scale its table uses. An
  // empty list leaves before the division.
  for (const WeightInt& entry : character.weaponArray) sum += entry.weight;
  if (character.weaponArray.empty()) return;
  for (const WeightInt& entry : character.weaponArray) {
    // Weights 1 and 3 at a scale of 0.8 become 2,000 and 6,000. Fractions are cut off.
    const int weight =
        TruncateToInt(static_cast<float>(entry.weight) / static_cast<float>(sum) * kPoolWeightScale * scale);
    const auto found = std::ranges::find(weaponTypes, entry.value, &WeightInt::value);
    // A type that is already in the pool gains weight but keeps its group. The main characters are
    // added first, so a weapon that both kinds use stays a main weapon.
    if (found != weaponTypes.end()) {
      found->weight += weight;
      continue;
    }
    weaponTypes.emplace_back(entry.value, weight);
    (isMain ? mainCharacterWeapons : otherCharacterWeapons).push_back(static_cast<WeaponType>(entry.value));
  }
}

// Takes the ids of all players, backups included, unlike the weapon pool.
void GameSession::InitCharacterPowerUpPool() const {
  std::vector<int> ids;
  for (const auto& player : playerInfos) {
    if (player) ids.insert(ids.end(), player->characterIds.begin(), player->characterIds.end());
  }
  DataManager::Instance().InitPowerUpsPool(ids);
}

// ---- Item numbers of the levels

void GameSession::InitAllLevelItemNumbers() {
  levelPresets.clear();
  levelNormalList.clear();
  levelBossList.clear();
  for (const LevelMetaSetting* row : DataManager::Instance().GetLevelMetaInvariantList(gameMode)) {
    auto preset = std::make_shared<LevelPresetData>();
    preset->id = row->id;
    // The map and one of the two lists share the preset, so numbers written through a list are
    // what GetLevelPreset finds later.
    levelPresets[row->id] = preset;
    (row->isBoss >= 1 ? levelBossList : levelNormalList).push_back(preset);
  }
  const std::vector<GameConst::CoreDropSettings> settings =
      FilterForGameMode(Game::Const().CoreDropSettingsList, gameMode);
  // The bosses come first, because InitOneTypeItemNumbers takes their items off the total of the
  // ordinary levels.
  InitBossLevelPresets(settings);
  for (const GameConst::CoreDropSettings& setting : settings) InitOneTypeItemNumbers(setting);
  LastLeftLevelPreset = nullptr;
  PlaceShopAds();
}

void GameSession::PlaceShopAds() {
  const AdSettings* ads = DataManager::Instance().adSettings;
  // Leaves shopAdsNum untouched when the platform shows no advertisements or no policy allows one
  // in the shop.
  if (!Game::Platform().EnableAd() || !ads) return;
  const bool shopHasAds = std::ranges::any_of(ads->adPolicies, [](const AdPolicy& policy) {
    return policy.scene == AdScene::GameShop && policy.maxCount > 0;
  });
  if (!shopHasAds) return;
  for (const int position : LevelItemNumbers::ShopAdPositions(static_cast<int>(levelNormalList.size()))) {
    levelNormalList[position]->shopAdsNum = 1;
  }
}

void GameSession::InitBossLevelPresets(std::span<const GameConst::CoreDropSettings> dropSettings) {
  std::vector<WeightInt> cores;
  for (const GameConst::CoreDropSettings& setting : dropSettings) {
    if (UsageExtensions::IsCore(setting.Usage)) {
      // A usage with a larger maximum over the run is more likely to come from a boss: maxima of 4
      // and 2 weigh 400 and 200.
      cores.emplace_back(static_cast<int>(setting.Usage), setting.TotalNumMax * 100);
    }
  }
  std::vector<WeightInt> counts;
  for (const std::vector<int>& group : CommonFunctions::StringToArray2(Game::Const().DropLevelBossCoreStr)) {
    // The first number of a group is how many core usages a boss drops and the second is its
    // weight. Shorter groups are passed over.
    if (group.size() >= 2) counts.emplace_back(group[0], group[1]);
  }
  const GameConst& constants = Game::Const();
  for (const auto& preset : levelBossList) {
    const WeightInt* count = CommonFunctions::RandomWeightElement(counts);
    // Without a drawn count the boss gets no core items. A drawn usage is set to one item, so a
    // repeat would not add up.
    for (const WeightInt& usage : CommonFunctions::RandomWeightElements(cores, count ? count->value : 0)) {
      preset->dropNum[static_cast<Usage>(usage.value)] = 1;
    }
    preset->dropNum[Usage::Gold] =
        Random::Range(constants.DropLevelBossGoldMin, constants.DropLevelBossGoldMax);
  }
}

// Changes setting and total in place. Override puts in the whole entry of the same usage and draws
// the total anew, which also happens when there is no such entry. Scale keeps the setting and
// changes the total already drawn.
void GameSession::TryOverrideDropSetting(GameConst::CoreDropSettings& setting, int& total,
                                         DifficultySettings::DropOverrideType overrideType,
                                         std::span<const DifficultySettings::DropScale> scales,
                                         std::span<const GameConst::CoreDropSettings> overrides) {
  using enum DifficultySettings::DropOverrideType;
  if (overrideType == Override) {
    const auto found = std::ranges::find(overrides, setting.Usage, &GameConst::CoreDropSettings::Usage);
    if (found != overrides.end()) setting = *found;
    // The upper bound is left out here, unlike in the first draw.
    total = setting.TotalNumMin == setting.TotalNumMax
                ? setting.TotalNumMin
                : Random::Range(setting.TotalNumMin, setting.TotalNumMax);
  } else if (overrideType == Scale) {
    const auto found = std::ranges::find(scales, setting.Usage, &DifficultySettings::DropScale::usage);
    // Rounds up, so 5 at 0.5 gives 3 and a small positive total does not vanish under a positive
    // scale.
    if (found != scales.end()) total = CeilToInt(found->scale * static_cast<float>(total));
  }
}

// Takes the setting by value, since the overrides rewrite it for this usage alone.
void GameSession::InitOneTypeItemNumbers(GameConst::CoreDropSettings setting) {
  // Random::Range leaves out its upper bound for integers, so the 1 lets the maximum come up.
  int total = Random::Range(setting.TotalNumMin, setting.TotalNumMax + 1);
  // The version goes first and the difficulty works on its result: 10 scaled by 1.5 gives 15, and
  // a difficulty scale of 0.5 then makes 8.
  if (const VersionSettings* version = Game::VersionConfigure()) {
    TryOverrideDropSetting(setting, total, version->coreDropOverrideType, version->itemDropScale,
                           version->CoreDropSettingsList);
  }
  // A difficulty without settings overrides nothing.
  if (const DifficultySettings* difficulty = CurrentDifficultySettings) {
    TryOverrideDropSetting(setting, total, difficulty->coreDropOverrideType, difficulty->itemDropScale,
                           difficulty->CoreDropSettingsList);
  }
  if (setting.Usage == Usage::Rune) {
    // Bosses are served first, one rune each. With 3 bosses and a total of 5, two runes are left
    // for the ordinary levels.
    for (const auto& preset : CommonFunctions::RandomElements(levelBossList, total)) {
      preset->dropNum[Usage::Rune] = 1;
      --total;
    }
    // emplace leaves the ones set above and gives the remaining bosses an explicit 0.
    for (const auto& preset : levelBossList) preset->dropNum.emplace(Usage::Rune, 0.f);
    // When the rest fits at one per level, whole runes go to drawn levels. Otherwise, at 0 or with
    // more runes than levels, the spreading below writes the shares.
    if (total >= 1 && total <= std::ssize(levelNormalList)) {
      for (const auto& preset : levelNormalList) preset->dropNum[Usage::Rune] = 0;
      for (const auto& preset : CommonFunctions::RandomElements(levelNormalList, total)) {
        preset->dropNum[Usage::Rune] = 1;
      }
      return;
    }
  } else {
    // What the bosses already drop comes off the total: with 6 items and two bosses holding one
    // each, 4 are spread.
    for (const auto& preset : levelBossList) {
      if (const auto found = preset->dropNum.find(setting.Usage); found != preset->dropNum.end()) {
        total -= TruncateToInt(found->second);
      }
    }
  }
  LevelItemNumbers::SpreadOverLevels(levelNormalList, setting, total);
}

// ---- Talents

bool GameSession::CheckAnyPlayerHaveTalent(EffectSubType metaTalentType) const {
  return std::ranges::any_of(playerInfos, [&](const auto& player) {
    return player && player->GetOneTalentByMetaType(metaTalentType);
  });
}

// The default is also the lower limit: with a default of 1, talents of 0.5 and 1.2 give 1.2, and
// 0.5 alone gives 1.
float GameSession::FindPlayersHighestTalent(EffectSubType metaTalentType, EffectParameter parameter,
                                            float defaultValue) const {
  float highest = defaultValue;
  for (const auto& player : playerInfos) {
    if (!player) continue;
    if (const PowerUpStatus* talent = player->GetOneTalentByMetaType(metaTalentType)) {
      highest = std::max(highest, talent->GetFloat(parameter));
    }
  }
  return highest;
}

PowerUpStatus* GameSession::FindPlayersHighestLevelTalent(EffectSubType metaTalentType) const {
  PowerUpStatus* highest = nullptr;
  for (const auto& player : playerInfos) {
    if (!player) continue;
    PowerUpStatus* talent = player->GetOneTalentByMetaType(metaTalentType);
    // On equal levels the earlier player's talent stays. The pointer belongs to that player's
    // lists.
    if (talent && talent->level > 0 && (!highest || talent->level > highest->level)) highest = talent;
  }
  return highest;
}

int GameSession::FindPlayersHighestLevelTalentLevel(EffectSubType metaTalentType) const {
  const PowerUpStatus* talent = FindPlayersHighestLevelTalent(metaTalentType);
  return talent ? talent->level : 0;
}

// ---- Offer weights

void GameSession::RecordSkillThemeChoose(SkillThemesChooseRecord record, bool isNewOrder) {
  const int last = skillThemesChooseRecords.empty() ? 0 : skillThemesChooseRecords.back().pickUpOrder;
  // A record that is not a new order shares the number of the one before. The first new order gets
  // 1.
  record.pickUpOrder = last + (isNewOrder ? 1 : 0);
  skillThemesChooseRecords.push_back(std::move(record));
}

// Works on two layers of weights. The lasting ones hold for the run, while the picking ones hide
// offers until the player picks, which clears them. GetPowerUpDynamicWeight multiplies the two.
void GameSession::RecordPowerUpChoose(bool isLevelUp, std::span<const WeightPowerUp> offered,
                                      SkillBookChooseType chooseType, int pickIndex) {
  const OfferWeights weights = Weights(isLevelUp);
  switch (chooseType) {
    case SkillBookChooseType::Pick: weights.picking.clear(); break;
    case SkillBookChooseType::Refresh:
      for (const WeightPowerUp& offer : offered) {
        if (!offer.data) continue;
        const int id = offer.data->id;
        // Already hidden during this pick, so a further refresh does not halve its lasting weight
        // again.
        if (const auto shown = weights.picking.find(id);
            shown != weights.picking.end() && shown->second <= 0) {
          continue;
        }
        const auto lasting = weights.lasting.find(id);
        if (lasting != weights.lasting.end() && lasting->second <= 0) continue;  // Banished for good.
        // Passing an offer over halves its chance for later picks, from 1 to 0.5 to 0.25, and the
        // 0 below hides it for the current one.
        weights.lasting[id] = (lasting != weights.lasting.end() ? lasting->second : 1.f) * 0.5f;
        weights.picking[id] = 0;
      }
      break;
    case SkillBookChooseType::Banish:
      for (int i = 0; i < std::ssize(offered); ++i) {
        if (!offered[i].data) continue;
        const int id = offered[i].data->id;
        if (i == pickIndex) {
          // The negative weight marks it as banished for the run. The other offers are hidden for
          // this pick but keep their lasting weight.
          weights.lasting[id] = -1;
          weights.picking.erase(id);
        } else {
          weights.picking[id] = 0;
        }
      }
      break;
    case SkillBookChooseType::None: break;
  }
}

// An id without an entry counts as 1 in either layer. A lasting weight of 0.5 gives 0 while hidden
// and 0.5 after the pick.
float GameSession::GetPowerUpDynamicWeight(bool isLevelUp, int powerUpId) const {
  const auto& lastingMap = isLevelUp ? powerLevelUpDynamicWeight : powerUpDynamicWeight;
  const auto& pickingMap = isLevelUp ? pickingPowerLevelUpDynamicWeight : pickingPowerUpDynamicWeight;
  float lasting = 1;
  if (const auto found = lastingMap.find(powerUpId); found != lastingMap.end()) {
    lasting = found->second;
    // Returned as it is, so a banished power-up answers -1 whatever its picking weight.
    if (lasting <= 0) return lasting;
  }
  const auto picking = pickingMap.find(powerUpId);
  return lasting * (picking != pickingMap.end() ? picking->second : 1.f);
}

}  // namespace game
