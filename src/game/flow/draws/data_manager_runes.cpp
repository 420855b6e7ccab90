// Drawing runes: from the pools by rarity, from passive power-ups, without repeating what the player owns,
// in the gacha and in fusion. The gacha and fusion draw from the account's own generators, so the run's
// sequence goes on as if they had not happened.
#include "game/data/records/rune_data.h"
#include "game/data/registry/run_draws.h"
#include "game/data/registry/tables.h"
#include "game/data/settings/game_const.h"
#include "game/foundation/events/statistics_events.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/storage/records/save_data.h"
#include "game/storage/user_data_manager.h"

namespace game {

namespace {

constexpr int kTopRarity = 4;
// Besides being the rarity of runes made from passives, this is the index of the rune pool that
// unique draws start from.
constexpr int kPassiveRarity = 3;
// Rune types that can be drawn are numbered 1 to 3, so draws either start at 1 or add 1 to a
// zero-based value.
constexpr int kTypesOfRune = 3;
// Fusion is certain to keep its level only above this difficulty, not at it.
constexpr int kDifficultyAllFusions = 400;
// The part of the successful fusion weight that is split among the candidates; the remainder goes
// to a random rune.
constexpr float kCandidatesShare = 0.6666667f;

// The pools that one draw works on; a unique draw narrows them.
struct RunePools {
  std::vector<WeightRune> runes;
  DataManager::Offer powerUps;
};

// Each entry of powerUps is an id followed by a level. A rune without entries gives 0.
int FirstPowerUpId(const RuneData& rune) { return rune.powerUps.empty() ? 0 : rune.powerUps.front()[0]; }

}  // namespace

// A rarity of zero or less is rolled first. From rarity 3 up, power-ups compete with the rune
// pool; below that only the rune pool is used. The level matters only for the top rarity. The
// result is null when nothing can be drawn, so callers must check it.
std::shared_ptr<RuneData> DataManager::GenRandomRune(int rare, bool unique, int level) {
  if (rare <= 0) {
    const std::vector<WeightInt> noRarities;
    const std::vector<WeightInt>& rarities =
        tables->runeRarePool.empty() ? noRarities : tables->runeRarePool.front();
    std::vector<WeightInt> copy = rarities;
    const WeightInt* picked = CommonFunctions::RandomWeightElement(copy);
    rare = picked ? picked->value : 1;
  }
  // Both lists limit the index: a fourth rarity weight must not reach past the pools.
  const int poolIndex = std::clamp(std::min(rare, static_cast<int>(tables->runeRarePool.size())), 0,
                                   static_cast<int>(tables->runePoolForRare.size()) - 1);
  // These are copies, so narrowing them for one draw leaves the tables as they were.
  RunePools pools{tables->runePoolForRare[poolIndex], tables->powerUpsPoolForRune};
  // The unique pools are brought up to date before every such draw and replace both lists, so the
  // rarity no longer selects the rune pool.
  if (unique) {
    GenDatasForUniqueRune();
    if (!runDraws->uniqueRunes || (runDraws->uniqueRunes->powerUpsPoolForRuneUnique.empty() &&
                                   runDraws->uniqueRunes->runesPoolUnique.empty())) {
      LogInfo("GenRandomRune 已经全收集了，沿用全池随机");
      // Clearing the flag also turns off the search for an ungained type below, so the rest runs
      // as an ordinary draw.
      unique = false;
    } else {
      pools = {runDraws->uniqueRunes->runesPoolUnique, runDraws->uniqueRunes->powerUpsPoolForRuneUnique};
    }
  }
  const auto logUnique = [&](const MetaRuneData& definition) {
    if (!unique) return;
    LogInfo("GenRandomRune Unique {} {} {} {} {}", definition.id, definition.GetName(),
            EnumName(definition.runeType), pools.powerUps.size(), pools.runes.size());
  };
  if (rare >= kPassiveRarity) {
    if (rare == kTopRarity) {
      RunePools narrowed;
      // The threshold starts at the requested level, but at least 2, and drops until something
      // qualifies. For level 5 with nothing above 3, passes 5 and 4 come up empty and 3 ends the
      // search. Each pass starts afresh from the full pools.
      for (int threshold = std::max(level, 2); threshold >= 1; --threshold) {
        narrowed = {};
        for (const WeightPowerUp& entry : pools.powerUps) {
          if (entry.data && entry.data->level >= threshold) narrowed.powerUps.push_back(entry);
        }
        for (const WeightRune& entry : pools.runes) {
          if (entry.data && entry.data->runeLevel >= threshold) narrowed.runes.push_back(entry);
        }
        if (!narrowed.powerUps.empty() || !narrowed.runes.empty()) break;
      }
      pools = std::move(narrowed);
    }
    bool fromPowerUp = pools.runes.empty();
    if (!fromPowerUp) {
      const int k = gameConst->runeRateForNormalPassive;
      const int runeCount = static_cast<int>(pools.runes.size());
      const int powerUpCount = static_cast<int>(pools.powerUps.size());
      // The chance follows the number of entries, not their weights, and k cancels out: 10 runes
      // and 30 power-ups give 3 in 4 for a power-up. Without power-ups the comparison can never
      // succeed.
      fromPowerUp = Random::Range(0, k * (runeCount + powerUpCount)) < k * powerUpCount;
    }
    if (fromPowerUp) {
      // With neither pool holding anything no rune can be made.
      const WeightPowerUp* picked = CommonFunctions::RandomWeightElement(pools.powerUps);
      if (!picked) return nullptr;
      RuneType runeType = RuneType::None;
      if (unique && runDraws->uniqueRunes) {
        // Starting at a random type and going round keeps the choice varied while looking for one
        // not gained yet. A start of 2 tries types 3, 1 and 2; if all are gained, the last one
        // tried is used.
        const int start = Random::Range(0, kTypesOfRune);
        for (int i = 0; i < kTypesOfRune; ++i) {
          runeType = static_cast<RuneType>((start + i) % kTypesOfRune + 1);
          if (!runDraws->uniqueRunes->playerGainedRunes.contains({picked->data->id, runeType})) break;
        }
      }
      if (const MetaRuneData* definition = GenMetaRuneFromPowerUp(*picked->data, runeType)) {
        logUnique(*definition);
        return std::make_shared<RuneData>(*definition, 0);
      }
    }
  }
  // Reached for the lower rarities and whenever the roll above favoured the rune pool.
  const WeightRune* picked = CommonFunctions::RandomWeightElement(pools.runes);
  if (!picked || !picked->data) return nullptr;
  logUnique(*picked->data);
  return std::make_shared<RuneData>(*picked->data, 0);
}

// Draws that yield nothing are left out, so the list can be shorter than count.
DataManager::RuneList DataManager::GenRandomRunes(int count, int rare) {
  RuneList runes;
  for (int i = 0; i < count; ++i) {
    if (auto rune = GenRandomRune(rare, false, 0)) runes.push_back(std::move(rune));
  }
  return runes;
}

DataManager::RuneList DataManager::GenRandomGachaRunes(int count, int rare) {
  // The scope has to stay alive until all the runes are drawn; it ends when the method returns.
  const GachaRandomScope scope;
  return GenRandomRunes(count, rare);
}

// Makes a rune definition for a passive, or returns the one already registered under the same id,
// level and type. Repeated calls thus share one definition instead of piling up copies.
const MetaRuneData* DataManager::GenMetaRuneFromPowerUp(const PowerUpData& powerUp, RuneType runeType) {
  MetaRuneData made;
  made.rare = kPassiveRarity;
  made.runeLevel = 1;
  made.level = powerUp.level;
  made.dataId = powerUp.dataId;
  made.type = powerUp.type;
  // Without a requested type, one from 1 to 3 is rolled, so two calls for the same power-up may
  // return different definitions.
  made.runeType =
      runeType != RuneType::None ? runeType : static_cast<RuneType>(Random::Range(1, kTypesOfRune + 1));
  made.InitAsNormalPassive();
  // The key is built only after InitAsNormalPassive, as nothing in this method sets the id
  // directly.
  const auto key = std::tuple{made.id, made.runeLevel, made.runeType};
  if (const MetaRuneData* existing = ValueOr(metaRuneDict, key)) return existing;
  // The dictionary must point to the kept object; the local one disappears when the method
  // returns.
  const MetaRuneData& kept = Keep(std::move(made));
  metaRuneDict[key] = &kept;
  return &kept;
}

// The definition is shared, but each call makes a new rune from it, with a rolled type.
std::shared_ptr<RuneData> DataManager::GenRuneFromPowerUp(const PowerUpData& powerUp) {
  const MetaRuneData* definition = GenMetaRuneFromPowerUp(powerUp);
  return definition ? std::make_shared<RuneData>(*definition, 0) : nullptr;
}

const MetaRuneData* DataManager::TryGetMetaRuneDataByPowerUpId(int id, int level, RuneType runeType) const {
  return ValueOr(metaRuneDict, std::tuple{id, level, runeType});
}

// Unlike the lookup by power-up id, a miss here is logged as an error; the result is still null
// and must be checked.
const MetaRuneData* DataManager::TryGetMetaRuneDataByPassiveId(int id, int level, RuneType runeType) const {
  const MetaRuneData* found =
      TryGetMetaRuneDataByPowerUpId(GameFunctions::GetPowerUpIdFromPassiveId(id), level, runeType);
  if (!found) LogError("MetaRune not found {} {}", id, level);
  return found;
}

// The first call builds the unique pools from the tables, and each call then counts the saved
// runes and narrows the pools accordingly. Entries are only removed here, never put back.
void DataManager::GenDatasForUniqueRune() {
  const int baseWeight = gameConst->runeRateForNormalPassive;
  if (!runDraws->uniqueRunes) {
    RunDraws::UniqueRunes& made = runDraws->uniqueRunes.emplace();
    for (const WeightPowerUp& entry : tables->powerUpsPoolForRune) {
      // The table entry is copied so that the flat weight, and the later reductions, do not reach
      // the shared table.
      WeightPowerUp copy = entry;
      copy.weight = baseWeight;
      made.powerUpsPoolForRuneUnique.push_back(copy);
    }
    if (tables->runePoolForRare.size() > kPassiveRarity)
      made.runesPoolUnique = tables->runePoolForRare[kPassiveRarity];
  }
  RunDraws::UniqueRunes& state = *runDraws->uniqueRunes;
  for (const auto& rune : UserDataManager::UserData().runes) {
    if (!rune || rune->powerUps.empty()) continue;
    const int powerUpId = FirstPowerUpId(*rune);
    // Below the top rarity, a power-up counts once per rune type. The insert succeeds only the
    // first time, so duplicates and repeated scans of the save do not raise the count.
    if (rune->rare < kTopRarity) {
      if (state.playerGainedRunes.insert({powerUpId, rune->type}).second)
        ++state.playerGainedRunesTypeCount[powerUpId];
    } else if (rune->rare == kTopRarity && rune->powerUps.size() == 1) {
      const int level = rune->powerUps.front()[1];
      const auto& top = tables->runePoolForRare.size() > kPassiveRarity
                            ? tables->runePoolForRare[kPassiveRarity]
                            : std::vector<WeightRune>{};
      if (std::ranges::any_of(top, [&](const WeightRune& entry) {
            return entry.data && entry.data->id == powerUpId && entry.data->runeLevel == level;
          }))
        ++state.playerGainedRunesTypeCount[powerUpId];
    }
  }
  // A power-up goes once its count reaches 3, the number of rune types.
  std::erase_if(state.powerUpsPoolForRuneUnique, [&](const WeightPowerUp& entry) {
    return entry.data && ValueOr(state.playerGainedRunesTypeCount, entry.data->id) > 2;
  });
  for (WeightPowerUp& entry : state.powerUpsPoolForRuneUnique) {
    const int count = entry.data ? ValueOr(state.playerGainedRunesTypeCount, entry.data->id) : 0;
    // The fewer types are left to gain, the less it weighs: a base of 30 gives 30, 20 and 10 for
    // counts 0, 1 and 2. Multiplying before dividing keeps the remainder from being lost early.
    entry.weight = (3 - count) * baseWeight / 3;
  }
  // Here one gained rune is enough to remove every entry with that id, whatever the count.
  std::erase_if(state.runesPoolUnique, [&](const WeightRune& entry) {
    return entry.data && state.playerGainedRunesTypeCount.contains(entry.data->id);
  });
}

// Marks a rune as gained without it being in the save. The pools follow at the next
// GenDatasForUniqueRune. Before the first unique draw there is no state and the call does nothing.
void DataManager::TempExcludeRuneFromUniquePool(const RuneData& runeData) {
  if (!runDraws->uniqueRunes) return;
  const int powerUpId = FirstPowerUpId(runeData);
  if (runDraws->uniqueRunes->playerGainedRunes.insert({powerUpId, runeData.type}).second)
    ++runDraws->uniqueRunes->playerGainedRunesTypeCount[powerUpId];
}

// Marks not backed by the save are forgotten, and the next GenDatasForUniqueRune counts the saved
// runes again.
void DataManager::ClearUniqueRuneExcludingCache() {
  if (!runDraws->uniqueRunes) return;
  runDraws->uniqueRunes->playerGainedRunes.clear();
  runDraws->uniqueRunes->playerGainedRunesTypeCount.clear();
}

// ---- Fusion

float DataManager::GetRatioToFusionLevel(int level) const {
  const int hardest = GetWinnedHardestDifficulty();
  if (hardest > kDifficultyAllFusions) return 1;
  // The offset is the highest fusion level that is still certain for the hardest difficulty won.
  const int offset = hardest < 200    ? 1
                     : hardest == 200 ? 2
                     : hardest <= 250 ? 3
                     : hardest <= 300 ? 4
                     : hardest <= 350 ? 5
                                      : 6;
  const int excess = level - offset;
  // Each level beyond the offset halves the chance: difficulty 250 has offset 3, so level 5 gives
  // 1/4.
  return excess < 1 ? 1 : 1 / std::exp2(static_cast<float>(excess));
}

// Lists every possible fusion outcome with its weight, changing nothing. Fewer than two runes give
// an empty list; otherwise there is at least the random entry.
std::vector<WeightFusionRune> DataManager::GenWeightFusionResults(const RuneList& runes) const {
  if (runes.size() < 2) return {};
  struct Owned {
    int id, level, maxLevel;
  };
  std::vector<Owned> owned;
  int sum = 0;
  for (const auto& rune : runes) {
    for (const auto& status : rune->powerUpStatuses) {
      owned.push_back({status->id, status->level, status->MaxLevel()});
      sum += status->level;
    }
  }
  // The levels of all the power-ups add up, but the result cannot exceed the highest fusion level.
  const int level = std::min(sum, GetHighestRuneFusionLevel());
  const float ratio = GetRatioToFusionLevel(level);
  using Candidate = std::vector<RuneData::Entry>;
  std::vector<Candidate> candidates;
  for (size_t i = 0; i < owned.size(); ++i) {
    // Starting at i pairs each power-up with itself too, which is how a single power-up becomes a
    // candidate. It takes all the levels up to its maximum: level 4 with a maximum of 3 gives 3.
    for (size_t j = i; j < owned.size(); ++j) {
      const Owned& a = owned[i];
      const Owned& b = owned[j];
      if (a.id == b.id) {
        const bool listed = std::ranges::any_of(
            candidates, [&](const Candidate& c) { return c.size() == 1 && c[0][0] == a.id; });
        if (a.maxLevel >= 2 && !listed) candidates.push_back({{a.id, std::min(level, a.maxLevel)}});
        continue;
      }
      // What remains after both levels goes to one of the two. It is negative when the cap lies
      // below their sum: cap 5 with levels 3 and 4 leaves -2, giving either 1 and 4 or 3 and 2.
      // Results below level 1 are dropped.
      const int left = level - a.level - b.level;
      const int gainA = std::min(a.maxLevel - a.level, left);
      const int gainB = std::min(b.maxLevel - b.level, left);
      if (gainA != 0 && a.level + gainA >= 1)
        candidates.push_back({{a.id, a.level + gainA}, {b.id, b.level}});
      if (gainB != 0) {
        if (b.level + gainB >= 1) candidates.push_back({{a.id, a.level}, {b.id, b.level + gainB}});
      } else if (gainA == 0) {
        candidates.push_back({{a.id, a.level}, {b.id, b.level}});
      }
    }
  }
  // Ordering the entries by id makes the same pair found in either order compare equal, and
  // sorting the candidates puts equals side by side, which std::unique needs.
  for (Candidate& candidate : candidates)
    std::ranges::stable_sort(candidate, {}, [](const auto& e) { return e[0]; });
  std::ranges::stable_sort(candidates, [](const Candidate& x, const Candidate& y) {
    if (x.size() != y.size()) return x.size() < y.size();
    return x < y;
  });
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

  const int total = FusionRunesTotalWeight;
  // The weight of failing to keep the level. With a total of 900, ratio 0.5 and 3 candidates, this
  // is 450, each candidate gets 100 and the random rune 150.
  const int rest = RoundToInt((1 - ratio) * static_cast<float>(total));
  const int count = static_cast<int>(candidates.size());
  const int each =
      count >= 1
          ? RoundToInt(ratio * (kCandidatesShare / static_cast<float>(count) * static_cast<float>(total)))
          : 0;
  std::vector<WeightFusionRune> results;
  for (Candidate& candidate : candidates) {
    WeightFusionRune result;
    result.data = std::make_shared<RuneData>(RuneType::None, kTopRarity, std::move(candidate));
    result.weight = each;
    results.push_back(std::move(result));
  }
  WeightFusionRune random;
  random.data = std::make_shared<RuneData>(RuneType::None, kTopRarity, level);
  // Taking the remainder absorbs the rounding, so the weights add up to the total exactly. Without
  // candidates the whole successful part lands here.
  random.weight = total - rest - each * count;
  results.push_back(std::move(random));
  if (rest > 0) {
    WeightFusionRune common;
    common.data = std::make_shared<RuneData>(RuneType::None, kPassiveRarity, 1);
    common.weight = rest;
    results.push_back(std::move(common));
  }
  return results;
}

// The outcome is drawn in full before the collection is touched, so a failed draw costs the player
// nothing. Null means too few runes or an empty pool.
std::shared_ptr<RuneData> DataManager::FusionRunes(const RuneList& runes) {
  std::vector<WeightFusionRune> results = GenWeightFusionResults(runes);
  if (results.empty()) return nullptr;
  std::shared_ptr<RuneData> fused;
  {
    // The scope covers the outcome, the type and any rune drawn for the placeholder, and ends
    // before saving and the notice.
    const FusionRandomScope scope;
    fused = CommonFunctions::RandomWeightElement(results)->data;
    fused->type = static_cast<RuneType>(Random::Range(1, kTypesOfRune + 1));
    if (fused->IsRandom()) {
      const int level = fused->powerUps.front()[1];
      const std::shared_ptr<RuneData> drawn = GenRandomRune(kTopRarity, false, level);
      // An empty pool gives nothing to fill the placeholder with; the collection stays as it was.
      if (!drawn || drawn->powerUpStatuses.empty()) return nullptr;
      const PowerUpStatus& first = *drawn->powerUpStatuses.front();
      // The placeholder takes on the drawn power-up, with its level limited to what that power-up
      // allows: level 5 with a maximum of 3 becomes 3.
      fused->powerUps.front() = {first.id, std::min(level, first.MaxLevel())};
    }
    // Runs only now, when the type and the power-ups are final.
    fused->InitDatas();
  }
  SaveData& user = UserDataManager::UserData();
  user.AddRune(fused);
  for (const auto& rune : runes) user.RemoveRune(rune->id);
  UserDataManager::SaveUserData();
  // The removed runes are still held by the caller's list, so the notice can report them.
  OnStatisticsNotice(FusionRunesNotice{runes, *fused});
  return fused;
}

}  // namespace game
