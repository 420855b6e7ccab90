// The choices of themes and power-ups that a run offers. A drawn offer never holds the same row twice.
#include "game/data/definitions/effect_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/session_player_info.h"
#include "game/data/registry/run_draws.h"
#include "game/data/registry/tables.h"
#include "game/data/settings/combat_settings.h"
#include "game/data/settings/game_const.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/player/player_entity.h"

namespace game {

namespace {

// Only stored in the Chaos entry: that entry is put in after the draw, so this weight does not
// decide whether it appears.
constexpr int kChaosWeight = 100;
// Keeps two decimals of a float weight when it becomes a whole number: 0.75 turns into 75.
constexpr int kLevelUpWeightScale = 100;
// Tag bits of owned power-ups outside this mask are removed before the weights are worked out.
constexpr int32_t kOwnedTagMask = 0x2040E;
constexpr float kUnpickedGrowth = 0.3f;
constexpr float kRefreshedGrowth = 0.5f;
constexpr float kMostMultiplier = 2;
// The Upgrade theme needs more than this many owned rows, so it opens with the third.
constexpr int kUpgradeAfterOwned = 2;

// Offers serve the hero who leads the pair when they are drawn: after a switch that is no longer the hero
// chosen first, and what is taken belongs to the one in the lead.
PlayerEntity* MainEntity() {
  const auto& players = GameController::MyPlayers();
  for (const Ref<PlayerEntity>& player : players) {
    if (player && !player->IsBackup) return player.Get();
  }
  // When every hero is a backup the first one serves. Callers still have to check for null.
  return players.empty() ? nullptr : players.front().Get();
}

// The single flags whose bit the value shares.
std::vector<EffectTheme> SingleThemes(EffectTheme themes) {
  std::vector<EffectTheme> found;
  for (EffectTheme theme : EnumValues<EffectTheme>()) {
    if (theme != EffectTheme::None && (static_cast<int32_t>(themes) & static_cast<int32_t>(theme)) != 0)
      found.push_back(theme);
  }
  return found;
}

// Whether an owned power-up speaks for the hero's themes and tags.
bool CountsForFlags(const PowerUpStatus& status) {
  // A status without an effect is refused here, which is what lets the callers read status->effect
  // without a test.
  if (!status.data || status.data->IsMeta() || !status.effect) return false;
  if (status.data->dataId == DataManager::HpPowerUpPassiveId) return false;
  // Of the skills only the ultra skill counts; power-ups that are not skills all do, save those
  // refused above.
  return !status.data->IsSkill() || status.data->type == PowerUpType::UltraSkill;
}

}  // namespace

// Gathers the themes that the pool can still serve, weighs them by the choices recorded in this
// run, then draws. Without a lead hero the answer is empty.
std::vector<WeightTheme> DataManager::GetRandomPowerUpThemes(int count, bool isRefreshOrBan) const {
  const PlayerEntity* entity = MainEntity();
  if (!entity || !entity->data) return {};
  int ownedThemes = 0;
  for (const auto& status : entity->data->powerUps) {
    if (CountsForFlags(*status)) {
      for (EffectTheme theme : SingleThemes(status->effect->themes))
        ownedThemes |= static_cast<int32_t>(theme);
    }
  }
  OrderedSet<EffectTheme> candidates;
  int ownedRows = 0;
  for (const PowerUpData* row : runDraws->powerUpsPool) {
    // A theme becomes a candidate only through a row that could be drawn now, so no offered theme
    // starts out empty.
    if (CalcWeightOfPowerUp(*row, static_cast<EffectTheme>(ownedThemes), EffectTag::None, EffectTheme::None,
                            false) < 1)
      continue;
    if (row->type == PowerUpType::UltraSkill || row->type == PowerUpType::UltraSkillEnhance) {
      // Ultra skill rows stand for one theme whatever their effect says. Other rows bring in the
      // themes of their passive, and rows that are neither bring none.
      candidates.insert(EffectTheme::UltraSkill);
    } else if (const EffectDataNew* passive = row->IsPassive() ? row->Effect() : nullptr) {
      for (EffectTheme theme : SingleThemes(passive->themes)) candidates.insert(theme);
    }
    // Counts owned rows only if they are still in the pool with a weight, not everything the hero
    // owns.
    if (entity->data->FindPowerUp(row->id)) ++ownedRows;
  }
  if (ownedRows > kUpgradeAfterOwned) candidates.insert(EffectTheme::Upgrade);

  const int characterId = entity->GetCharacterId();
  std::vector<WeightTheme> themes;
  for (EffectTheme theme : candidates) {
    // An empty character list leaves the theme open to everyone; otherwise the hero must be named
    // in it.
    const bool barred = std::ranges::any_of(tables->effectThemesList, [&](const EffectOneTheme* setting) {
      return setting->theme == theme && !setting->characters.empty() &&
             std::ranges::find(setting->characters, characterId) == setting->characters.end();
    });
    if (barred) continue;
    if (const EffectOneTheme* setting = ValueOr(effectThemeDict, theme)) {
      WeightTheme entry;
      entry.theme = theme;
      entry.weight = setting->weight;
      themes.push_back(entry);
    }
  }

  const GameSession* session = GameSession::Shared().get();
  if (session && !session->skillThemesChooseRecords.empty()) {
    const auto& records = session->skillThemesChooseRecords;
    // A refresh or ban redraws within the pick of the last record, while a new offer belongs to
    // the next one. The Refresh case below compares against this.
    const int targetOrder = records.back().pickUpOrder + (isRefreshOrBan ? 0 : 1);
    for (WeightTheme& entry : themes) {
      float u = 1;
      bool halved = false, picked = false;
      // Goes from the newest record to the oldest, so recent choices decide first. A factor of 0
      // or less is final and ends the walk.
      for (auto record = records.rbegin(); record != records.rend() && u > 0; ++record) {
        const auto at = std::ranges::find(record->themes, entry.theme);
        if (at == record->themes.end()) continue;
        const int index = static_cast<int>(at - record->themes.begin());
        const bool isUpgrade = entry.theme == EffectTheme::Upgrade;
        switch (record->chooseType) {
          case SkillBookChooseType::Pick:
            if (isUpgrade) break;
            if (index == record->pickIndex) {
              // Picking a theme cancels the halvings of newer records: a factor halved to 0.5 goes
              // back to 1 and then grows to 1.3, or to 1.5 if refreshes were left unused. Once
              // picked is set, older records no longer halve it.
              if (halved && u < 1) u = 1;
              u += record->unusedRefreshCount < 1 ? kUnpickedGrowth : kRefreshedGrowth;
              picked = true;
            } else if (record->pickIndex >= 0 && record->pickIndex < std::ssize(record->themes) &&
                       record->themes[record->pickIndex] == EffectTheme::Chaos && !picked) {
              u /= 2;
              halved = true;
            }
            break;
          case SkillBookChooseType::Refresh:
            if (isUpgrade) break;
            // A theme refreshed away in this same pick gets 0 and is set aside, so it does not
            // come straight back. Refreshes in earlier picks only halve.
            if (record->pickUpOrder == targetOrder) {
              u = 0;
            } else if (!picked) {
              u /= 2;
              halved = true;
            }
            break;
          case SkillBookChooseType::Banish:
            // The banned theme goes negative and is removed for good below. If the newest record
            // is a ban, all the themes it lists go too, so that the replacement cannot repeat one
            // that was offered beside it.
            if (index == record->pickIndex || record == records.rbegin()) u = -1;
            break;
          default: break;
        }
      }
      // Four picks at 0.3 would give 2.2, which is held at 2. A weight of 10 with a factor of 1.3
      // becomes 13, and a weight of 1 that is halved is cut to 0.
      const float multiplier = u < -kMostMultiplier ? -kMostMultiplier : std::min(u, kMostMultiplier);
      entry.weight = TruncateToInt(multiplier * static_cast<float>(entry.weight));
    }
  }
  std::erase_if(themes, [](const WeightTheme& entry) { return entry.weight < 0; });
  std::vector<WeightTheme> setAside;
  // A weight of 0 means not now, whereas a negative one means never, so these entries are kept in
  // reserve.
  std::erase_if(themes, [&](const WeightTheme& entry) {
    if (entry.weight != 0) return false;
    setAside.push_back(entry);
    return true;
  });
  // Too few themes are left, so all the reserved ones return at the lowest weight and the offer
  // can still be filled.
  if (std::ssize(themes) < count) {
    for (WeightTheme entry : setAside) {
      entry.weight = 1;
      themes.push_back(entry);
    }
  }
  if (count < 1) return {};
  return CommonFunctions::RandomWeightElements(themes, count);
}

std::vector<WeightTheme> DataManager::GetRandomPowerUpThemesIncludingChaos(int count, bool isRefresh) const {
  // One place is kept for Chaos, which is always put first: a count of 3 draws two themes.
  std::vector<WeightTheme> themes = GetRandomPowerUpThemes(count - 1, isRefresh);
  if (std::ssize(themes) < count) {
    WeightTheme chaos;
    chaos.theme = EffectTheme::Chaos;
    chaos.weight = kChaosWeight;
    themes.insert(themes.begin(), chaos);
  }
  return themes;
}

void DataManager::BanPowerUpThemeIncludingChaos(std::vector<WeightTheme>& powerUpThemes, int banIndex) const {
  if (banIndex < 0 || banIndex >= std::ssize(powerUpThemes)) return;
  powerUpThemes.erase(powerUpThemes.begin() + banIndex);
  // The erased place is filled by a draw that counts as a ban. The ban is not recorded here, so
  // the draw takes it into account only if the session's records already hold it. When nothing is
  // drawn, the list stays one shorter.
  const std::vector<WeightTheme> drawn = GetRandomPowerUpThemes(1, true);
  if (!drawn.empty()) powerUpThemes.insert(powerUpThemes.begin() + banIndex, drawn.front());
}

// Sorts the pool into three lists, gives each its share of the chance, and draws from the merged
// list. The poolCount is left untouched when there is no lead hero.
DataManager::Offer DataManager::GetRandomPowerUps(int& poolCount, const PowerUpRequest& request) const {
  if (request.forTheme == EffectTheme::Upgrade) return GetRandomPowerLevelUps(poolCount, request);
  GameSession* session = GameSession::Shared().get();
  // A refresh or ban stays within the current picking, so it must not start a new one.
  if (session && !request.isRefreshOrBan) session->StartNewPowerUpPicking(false);
  // Chaos means no theme at all, so every row is weighed without a theme.
  const EffectTheme theme = request.forTheme == EffectTheme::Chaos ? EffectTheme::None : request.forTheme;
  PlayerEntity* entity = MainEntity();
  if (!entity || !entity->data) return {};
  const PlayerRoleData& role = *entity->data;

  const std::shared_ptr<PowerUpStatus> ultra = role.FindPowerUp(PowerUpType::UltraSkill);
  bool ultraComplete = false;
  if (ultra && ultra->skill) {
    const PowerUpData* owned = nullptr;
    for (const auto& status : role.powerUps) {
      if (status->data && status->data->dataId == ultra->skill->id) owned = status->data;
    }
    // The ultra skill is complete once it has reached the level of the row it came from and is
    // enhanced.
    ultraComplete = owned && ultra->level >= owned->level && ultra->skill->IsEnhanced();
  }
  int ownedTags = 0;
  for (const auto& status : role.powerUps) {
    if (CountsForFlags(*status)) ownedTags |= static_cast<int32_t>(status->effect->tags) & kOwnedTagMask;
  }
  const GameConst::PowerUpRandoms& ratios = gameConst->powerUp;
  const float skillRatio = ratios.RatioSkill;
  float ultraRatio = ratios.RatioUltraSkill;
  // The order matters: asking for the ultra theme beats the ratio for a hero without an ultra
  // skill, and that beats the one for a completed skill.
  if (theme == EffectTheme::UltraSkill) {
    ultraRatio = ratios.RatioUltraSkillInTheme;
  } else if (!ultra && ratios.RatioFirstUltraSkill > 0) {
    ultraRatio = ratios.RatioFirstUltraSkill;
  } else if (ultraComplete) {
    ultraRatio = ratios.RatioMaxUltraSkill;
  }

  std::vector<std::vector<WeightPowerUp>> lists(3);  // Ultra skills, skills, the rest.
  for (const PowerUpData* row : runDraws->powerUpsPool) {
    if (request.except && row->id == request.except->id) continue;
    const int weight = CalcWeightOfPowerUp(*row, EffectTheme::None, static_cast<EffectTag>(ownedTags), theme,
                                           request.isForScrollSpecific);
    if (weight < 1) continue;
    WeightPowerUp entry(row, weight, Ref<PlayerEntity>(entity));
    switch (row->type) {
      case PowerUpType::NormalSkill:
      case PowerUpType::NormalSkillEnhance:
        if (skillRatio > 0) lists[1].push_back(entry);
        break;
      case PowerUpType::UltraSkill:
      case PowerUpType::UltraSkillEnhance:
        if (ultraRatio > 0) lists[0].push_back(entry);
        break;
      default: lists[2].push_back(entry); break;
    }
  }
  const float skillShare = std::max(skillRatio, 0.f);
  // The rest gets what the other two leave: ratios of 0.1 and 0.3 leave it 0.6.
  std::vector<WeightPowerUp> merged =
      CommonFunctions::MergeWeightList({ultraRatio, skillShare, 1 - (skillShare + ultraRatio)}, lists);
  // Counts what could be drawn, before the draw narrows it to the requested count.
  poolCount = static_cast<int>(merged.size());
  if (request.count < 1) return {};
  Offer result = CommonFunctions::RandomWeightElements(merged, request.count);
  // A hero without an ultra skill who asks for that theme should see one. If the draw brought
  // none, the last entry is exchanged for one from the ultra list, so the size of the offer stays
  // the same.
  if (theme == EffectTheme::UltraSkill && !ultra && !result.empty() &&
      std::ranges::none_of(result,
                           [](const WeightPowerUp& e) { return e.data->type == PowerUpType::UltraSkill; })) {
    LogInfo("No first ultra skill");
    if (const WeightPowerUp* first = CommonFunctions::RandomWeightElement(lists[0])) {
      result.pop_back();
      result.push_back(*first);
    }
  }
  // Has to come last, so that an entry exchanged just above is treated like the others.
  CheckPowerUpReplaceAndLevels(result, request.levelUpSum, PowerUpSource::Scroll);
  return result;
}

DataManager::Offer DataManager::GetRandomPowerLevelUps(int& poolCount, const PowerUpRequest& request) const {
  GameSession* session = GameSession::Shared().get();
  if (session && !request.isRefreshOrBan) session->StartNewPowerUpPicking(true);
  PlayerEntity* entity = MainEntity();
  Offer candidates;
  const auto consider = [&](const PowerUpStatus& status, PlayerEntity* player) {
    const PowerUpData* row = status.data;
    if (!row || row->IsMeta()) return;
    // Each row enters once. Shared power-ups are considered first, so a row found in both places
    // keeps its entry without a hero.
    if (std::ranges::any_of(candidates, [&](const WeightPowerUp& e) { return e.data == row; })) return;
    // A power-up that already acts at its row's level has nothing left to gain.
    if (status.EffectingLevel() >= row->level) return;
    const float weight = session ? session->GetPowerUpDynamicWeight(true, row->id) : 1;
    if (weight <= 0) return;
    candidates.emplace_back(row, TruncateToInt(weight * kLevelUpWeightScale), Ref<PlayerEntity>(player));
  };
  if (const SessionPlayerInfo* info = GameController::MyPlayerInfo()) {
    // Shared power-ups belong to no single hero, hence the null player.
    for (const auto& status : info->powerUpStatuses) consider(*status, nullptr);
  }
  if (entity && entity->data) {
    for (const auto& status : entity->data->powerUps) {
      // Normal skills and the health passive are not offered as level-ups.
      if (!status->data || status->data->dataId == HpPowerUpPassiveId ||
          status->data->type == PowerUpType::NormalSkill)
        continue;
      consider(*status, entity);
    }
  }
  poolCount = static_cast<int>(candidates.size());
  Offer result = CommonFunctions::RandomWeightElements(candidates, request.count);
  CheckPowerUpReplaceAndLevels(result, request.levelUpSum, PowerUpSource::Scroll);
  return result;
}

void DataManager::BanPowerUpAndRefresh(int& poolCount, Offer& currentList, int banIndex,
                                       EffectTheme forTheme) const {
  if (banIndex < 0 || banIndex >= std::ssize(currentList)) return;
  // The ban is recorded while the list still holds the banned entry, so that banIndex points at
  // the right one, and before the replacement is drawn.
  if (GameSession* session = GameSession::Shared().get())
    session->RecordPowerUpChoose(forTheme == EffectTheme::Upgrade, currentList, SkillBookChooseType::Banish,
                                 banIndex);
  Offer replacement = GetRandomPowerUps(
      poolCount, {.count = 1, .dontLimitRole = true, .forTheme = forTheme, .isRefreshOrBan = true});
  // The draw has set poolCount to its own candidates; the entries still on offer are added back.
  // With 3 shown and 10 candidates it becomes 12.
  poolCount += static_cast<int>(currentList.size()) - 1;
  if (replacement.empty()) {
    // Nothing is left to replace it with, so the offer shrinks by one.
    currentList.erase(currentList.begin() + banIndex);
  } else {
    currentList[banIndex] = std::move(replacement.front());
  }
}

DataManager::Offer DataManager::GetSpecificPowerUps(const std::vector<int>& values) const {
  PlayerEntity* entity = MainEntity();
  Offer offer;
  for (int id : values) {
    const PowerUpData* row = GetPowerUp(id);
    if (!row) continue;
    // Nothing is drawn here, so the weight is 0 and the order of the ids is kept. Unknown ids are
    // skipped, and a shared power-up gets no hero.
    offer.emplace_back(row, 0, row->IsShare() ? Ref<PlayerEntity>() : Ref<PlayerEntity>(entity));
  }
  CheckPowerUpReplaceAndLevels(offer, 0, PowerUpSource::Scroll);
  return offer;
}

}  // namespace game
