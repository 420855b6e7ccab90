// Rolling drops: a drop is a tree whose entries either make one item or roll further drops. Every stock count
// is counted down on copies made for one roll, so the table rows never change. All draws come from the game's
// generator, in the order written here.
#include "game/data/records/session_player_info.h"
#include "game/data/registry/tables.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/run_context.h"
#include "game/foundation/types/effect_types.h"
#include "game/level/generation/pipeline/item_group.h"

namespace game {

namespace {

// Whether a roll of the drop fails its chance. A chance of 0 always yields.
bool MissesChance(const DropRow& main) {
  // Returning here also means that a drop with chance 0 takes no draw from the generator, so
  // giving a row a chance shifts every draw that follows it.
  if (main.chance == 0) return false;
  // The comparison is strict: with a chance of 0.25 a draw of 0.2 yields, and a draw of exactly
  // 0.25 misses.
  return !(Random::Value() < main.chance);
}

// Looks the answer up without rolling anything. A drop that has no entry in dropUsages counts as
// unable to yield.
bool CanYield(const std::map<int, std::set<Usage>>& dropUsages, int dropId, Usage usage) {
  const auto found = dropUsages.find(dropId);
  return found != dropUsages.end() && found->second.contains(usage);
}

// One usage outside the excluded ones is enough, so a sub-drop that passes may still make an
// excluded item. That is why the callers test again at each level down to the item itself.
bool CanYieldOtherThan(const std::map<int, std::set<Usage>>& dropUsages, int dropId,
                       const std::function<bool(Usage)>& excluded) {
  const auto found = dropUsages.find(dropId);
  if (found == dropUsages.end()) return false;
  return std::ranges::any_of(found->second, [&](Usage usage) { return !excluded(usage); });
}

// The entries whose sub-drop can yield something that is not excluded, and their stock added up.
std::pair<std::vector<DropRow>, int> Candidates(const std::map<int, std::set<Usage>>& dropUsages,
                                                const std::vector<DropRow>& entries,
                                                const std::function<bool(Usage)>& excluded) {
  std::pair<std::vector<DropRow>, int> found;
  for (const DropRow& entry : entries) {
    if (!CanYieldOtherThan(dropUsages, entry.subId, excluded)) continue;
    found.first.push_back(entry);
    // The callers compare this total with the number of picks they need and leave the candidates
    // aside when it is too small.
    found.second += entry.GetMaxAmount();
  }
  return found;
}

// Empty pointers are dropped here, which lets the filters, the log and the talent check read
// item->usage and item->name without a test. A list built some other way has to keep to the same
// rule.
void Append(ItemList& into, ItemList&& items) {
  for (auto& item : items) {
    if (item) into.push_back(std::move(item));
  }
}

// The sum of a talent of that kind over the local player's talents; 0 outside a run.
float TalentSum(EffectSubType subType) {
  const RunContext* run = RunContext::Current();
  if (!run) return 0;
  const SessionPlayerInfo* info = run->HeroInfo();
  if (!info) return 0;
  float sum = 0;
  // Ratios add up and do not multiply: talents of 0.1 and 0.15 give 0.25.
  for (const auto& talent : info->GetAllTalentsByMetaType(subType)) {
    if (talent) sum += talent->GetFloat(EffectParameter::EffectRatio);
  }
  return sum;
}

// What a fallback roll added in place of what the caller asked for.
void LogAdded(std::string_view prefix, int dropId, const ItemList& items) {
  for (const auto& item : items) LogInfo("{}{} {}", prefix, dropId, item->name);
}

// One roll of the drop's entries, before the talents add to it.
ItemList RollEntries(DataManager& data, const Drops& drop, Usage includeUsage, int depth) {
  // The main row decides how the drop is read, while drop.rows holds the entries that All and
  // Select work on.
  const DropRow& main = drop.Main();
  ItemList result;
  switch (main.type) {
    case DropType::Item:
      // A row that no generation row fits makes nothing.
      if (auto item = data.GenRandomItem(main, static_cast<ItemSource>(drop.id)))
        result.push_back(std::move(item));
      break;
    case DropType::All:
      for (const DropRow& entry : drop.rows) {
        // The amount is drawn once, before the sub-drops roll. Each repeat is then a roll of its
        // own, and each is handed includeUsage, unlike in Select where a single entry gets it.
        const int repeats = entry.GetRandomAmount();
        for (int i = 0; i < repeats; ++i)
          Append(result, data.TryGetDropItems(entry.subId, includeUsage, depth + 1));
      }
      break;
    case DropType::Select: {
      // Picking lowers the amounts, so it has to work on a copy of the rows.
      std::vector<DropRow> pool = drop.rows;
      const int number = main.GetRandomNum();
      std::vector<DropRow> taken;
      // One entry that can yield the wanted usage is taken before anything else. It must have a
      // guaranteed amount left, and the first such entry in row order wins without a draw.
      if (includeUsage != Usage::None) {
        for (DropRow& entry : pool) {
          if (entry.amountMin >= 1 && CanYield(data.tables->dropUsages, entry.subId, includeUsage)) {
            --entry.amountMin;
            --entry.amountMax;
            taken.push_back(entry);
            break;
          }
        }
      }
      for (DropRow& entry : pool) {
        // Entries marked as always included give up their whole remaining minimum. With amounts 2
        // to 3 the entry is taken twice and stays in the pool at 0 to 1, so the random picks below
        // can still take it a third time.
        if (entry.alwaysInclude <= 0) continue;
        while (entry.amountMin >= 1) {
          --entry.amountMin;
          --entry.amountMax;
          taken.push_back(entry);
        }
      }
      // Forced entries use up the number but are not cut by it: with a number of 2 and three
      // forced entries, GetRandomRows is asked for -1 rows, picks none, and three sub-drops are
      // rolled.
      std::ranges::move(DataManager::GetRandomRows(pool, number - static_cast<int>(taken.size())),
                        std::back_inserter(taken));
      // Only the first entry carries includeUsage, which is why the block above has to fill that
      // place before the always included ones. If it found no entry, the request goes to whichever
      // entry came first.
      for (size_t i = 0; i < taken.size(); ++i)
        Append(result, data.TryGetDropItems(taken[i].subId, i == 0 ? includeUsage : Usage::None, depth + 1));
      break;
    }
    default: break;
  }
  return result;
}

// The talents that raise the drop of runes.
void TryMetaEnhanceRuneDrop(DataManager& data, const Drops& drop, ItemList& result) {
  data.TryMetaEnhanceDrop(drop, result, EffectSubType::MetaRuneDropRate, {Usage::Rune});
}

}  // namespace

// The dropId must be a known key of drops. Sub-drops come back through here with a higher depth,
// and ignoreChance is not handed on to them. A missed chance returns before the talents get their
// try.
ItemList DataManager::TryGetDropItems(int dropId, Usage includeUsage, int depth, bool ignoreChance) {
  const Drops& drop = drops.at(dropId);
  if (!ignoreChance && MissesChance(drop.Main())) return {};
  ItemList result = RollEntries(*this, drop, includeUsage, depth);
  // Talents act once on the finished top-level result; doing so at each level would give every
  // branch of the tree its own extra chance.
  if (depth == 0) TryMetaEnhanceRuneDrop(*this, drop, result);
  return result;
}

// Lowers the amounts in the caller's pool, so callers pass a copy of the table rows. A number of 0
// or less picks nothing.
std::vector<DropRow> DataManager::GetRandomRows(std::vector<DropRow>& pool, int number) {
  std::vector<DropRow> picked;
  for (int i = 0; i < number; ++i) {
    // Spent rows are removed before every pick, since the pick before may have used one up. A row
    // goes only when both amounts are below 1: amounts 1 to 3 become 0 to 2, then -1 to 1, then -2
    // to 0, so it can be picked three times.
    std::erase_if(pool, [](const DropRow& row) { return row.amountMin < 1 && row.amountMax < 1; });
    // The tables give enough stock; past it the roll stops picking.
    DropRow* row = CommonFunctions::RandomWeightElement(pool);
    if (!row) break;
    --row->amountMin;
    --row->amountMax;
    // The copy holds the amounts after the pick. Callers use its subId alone.
    picked.push_back(*row);
  }
  return picked;
}

// Walks down the tree towards a sub-drop that can make something else than excludeUsage, and tests
// the item once it reaches an Item drop. The promise is not absolute: see the fallback for a pool
// without candidates.
ItemList DataManager::GetDropItemsNotUsage(int dropId, Usage excludeUsage, int depth) {
  const Drops& drop = drops.at(dropId);
  const DropRow& main = drop.Main();
  ItemList result;
  if (MissesChance(main)) {
    // A missed chance still leaves the talents their try at the top level.
    if (depth == 0) TryMetaEnhanceRuneDrop(*this, drop, result);
    return result;
  }
  if (main.type == DropType::Item) {
    auto item = GenRandomItem(main, static_cast<ItemSource>(dropId));
    if (item && item->usage != excludeUsage) result.push_back(std::move(item));
  } else if (main.type == DropType::All || main.type == DropType::Select) {
    // An All drop counts its entries here, not their amounts.
    const int number = main.type == DropType::All ? static_cast<int>(drop.rows.size()) : main.GetRandomNum();
    if (number == 1) {
      std::vector<DropRow> copies = drop.rows;
      auto [candidates, sum] =
          Candidates(tables->dropUsages, copies, [&](Usage usage) { return usage == excludeUsage; });
      // With no stock among the candidates the pick is made from all entries, so that the roll
      // still gives something.
      const bool useCandidates = sum >= 1;
      for (const DropRow& entry : GetRandomRows(useCandidates ? candidates : copies, 1)) {
        if (useCandidates) {
          Append(result, GetDropItemsNotUsage(entry.subId, excludeUsage, depth + 1));
        } else {
          // No entry can avoid the excluded usage, so this is an ordinary roll whose items are
          // kept as they are and logged.
          ItemList items = TryGetDropItems(entry.subId, Usage::None, depth + 1);
          LogAdded("canBeExclude add ", dropId, items);
          Append(result, std::move(items));
        }
      }
    } else {
      // With more than one pick the whole drop is rolled freely and filtered afterwards, so the
      // result can be shorter than the number. The number drawn above only chose this branch; a
      // Select draws its own again inside.
      result = TryGetDropItems(dropId, Usage::None, 0);
      std::erase_if(result, [&](const auto& item) { return item->usage == excludeUsage; });
    }
  }
  if (depth == 0) TryMetaEnhanceRuneDrop(*this, drop, result);
  return result;
}

// A positive selectCount replaces the drop's own number and always takes the path that picks entry
// by entry. The items in exists lower the stock first, as if they had been picked from this drop
// already.
ItemList DataManager::GetDropItemsNotCore(int dropId, int depth, int selectCount, const ItemList* exists) {
  const Drops& drop = drops.at(dropId);
  const DropRow& main = drop.Main();
  ItemList result;
  if (main.type == DropType::Item) {
    auto item = GenRandomItem(main, static_cast<ItemSource>(dropId));
    if (item && !UsageExtensions::IsCore(item->usage)) result.push_back(std::move(item));
  } else if (main.type == DropType::All || main.type == DropType::Select) {
    const int number = main.type == DropType::All ? static_cast<int>(drop.rows.size()) : main.GetRandomNum();
    const int wanted = selectCount > 0 ? selectCount : number;
    if (wanted == 1 || selectCount > 0) {
      std::vector<DropRow> copies = drop.rows;
      if (exists) {
        for (const auto& held : *exists) {
          if (!held) continue;
          // There is no break: a held item lowers every entry that could have made its usage,
          // because the item does not tell which one did.
          for (DropRow& entry : copies) {
            if (!CanYield(tables->dropUsages, entry.subId, held->usage)) continue;
            // The minimum follows only once the maximum has come down to it, which keeps the
            // minimum from ending above the maximum. Amounts 1 to 3 go to 1 to 2, then 1 to 1,
            // then 0 to 0.
            const int oldMax = entry.amountMax;
            --entry.amountMax;
            if (oldMax <= entry.amountMin) --entry.amountMin;
          }
        }
        // Spent entries have to go before Candidates adds up the stock; GetRandomRows would remove
        // them only after that sum was used.
        std::erase_if(copies, [](const DropRow& row) { return row.amountMin < 1 && row.amountMax < 1; });
      }
      auto [candidates, sum] = Candidates(tables->dropUsages, copies, UsageExtensions::IsCore);
      // It is all or nothing: with 3 wanted and a stock of 2 among the candidates, all three picks
      // come from the full pool and may be core.
      const bool useCandidates = sum >= wanted;
      for (const DropRow& entry : GetRandomRows(useCandidates ? candidates : copies, wanted)) {
        if (useCandidates) {
          // The count and the held items belong to the top drop, so the sub-drops start with
          // neither.
          Append(result, GetDropItemsNotCore(entry.subId, depth + 1, 0, nullptr));
        } else {
          ItemList items = TryGetDropItems(entry.subId, Usage::None, depth + 1);
          LogAdded("canBeCore add ", dropId, items);
          Append(result, std::move(items));
        }
      }
    } else {
      result = TryGetDropItems(dropId, Usage::None, 0);
      std::erase_if(result, [](const auto& item) { return UsageExtensions::IsCore(item->usage); });
    }
  }
  if (depth == 0) TryMetaEnhanceRuneDrop(*this, drop, result);
  return result;
}

// Adds at most one extra drop, and only to a result that has none of the usages although the drop
// could have yielded one. The generator is not touched unless all the checks before the roll pass.
void DataManager::TryMetaEnhanceDrop(const Drops& drop, ItemList& result, EffectSubType enhanceSubType,
                                     const std::vector<Usage>& usages) {
  const float sum = TalentSum(enhanceSubType);
  if (sum == 0) return;
  if (std::ranges::none_of(usages, [&](Usage usage) { return CanYield(tables->dropUsages, drop.id, usage); }))
    return;
  for (const auto& item : result) {
    if (std::ranges::find(usages, item->usage) != usages.end()) return;
  }
  const auto rates = tables->dropUsageRate.find(drop.id);
  if (rates == tables->dropUsageRate.end()) return;
  std::vector<std::pair<Usage, float>> chances;
  for (Usage usage : usages) {
    // The chance is the talent sum times the table's rate: 0.5 and 0.2 give 0.1.
    if (const float* rate = FindValue(rates->second, usage)) chances.emplace_back(usage, sum * *rate);
  }
  // One draw serves all usages, laid end to end. With chances 0.1 and 0.2 a roll of 0.25 passes
  // the first, becomes 0.15 and lands on the second; a roll of 0.35 passes both and adds nothing.
  float roll = Random::Value();
  for (const auto& [usage, chance] : chances) {
    if (roll > chance) {
      roll -= chance;
      continue;
    }
    AddDropToResults(drop, result, usage);
    // A result that was empty and stayed so has no last item to describe.
    LogInfo("adding extra drop {} {} {}", EnumName(usage), chance,
            result.empty() ? std::string() : result.back()->GetShortDesc());
    return;
  }
}

void DataManager::AddDropToResults(const Drops& /*drop*/, ItemList& result, Usage usage) {
  const Drops* basic = ValueOr(tables->basicDropOfUsage, usage);
  if (!basic) return;
  // This roll runs at depth 0 and so goes through the talent step itself, which ends early when
  // the list already holds an item of the wanted usage.
  Append(result, TryGetDropItems(basic->id, Usage::None, 0));
}

void DataManager::TryMetaEnhanceDrop(UsageNum& setting, EffectSubType enhanceSubType,
                                     const std::vector<Usage>& usages) const {
  const float sum = TalentSum(enhanceSubType);
  if (sum == 0) return;
  if (std::ranges::find(usages, setting.usage) == usages.end()) return;
  // Scales the amount instead of adding a drop: a talent sum of 0.5 turns 2 into 3.
  setting.num = (sum + 1) * setting.num;
}

// Adds to probs, for each row, the chance of being among the picks when rows are drawn by weight
// without putting them back, scaled by probability. It never clears probs, so several calls can
// add up in one list.
void DataManager::CalcProbabilitySelectWithWeight(float probability, int picks,
                                                  const std::vector<DropRow>& rows,
                                                  std::vector<float>& probs) {
  if (probs.size() < rows.size()) probs.resize(rows.size());
  // When every row is picked the weights do not matter, and the walk through all orders is spared.
  if (picks == static_cast<int>(rows.size())) {
    for (size_t i = 0; i < rows.size(); ++i) probs[i] += probability;
    return;
  }
  std::vector<bool> picked(rows.size());
  // Follows every order of picks. With weights 1, 1, 2 and two picks, the first row gets 0.25 as
  // first pick, then 0.25 * 1/3 after the second row and 0.5 * 1/2 after the third, about 0.583.
  // The work grows steeply with the number of picks.
  const auto step = [&](auto& self, float p, int total, int left) -> void {
    for (size_t i = 0; i < rows.size(); ++i) {
      if (picked[i]) continue;
      const float q = static_cast<float>(rows[i].weight) / static_cast<float>(total) * p;
      probs[i] += q;
      if (left - 1 > 0) {
        picked[i] = true;
        self(self, q, total - rows[i].weight, left - 1);
        // The row has to be free again before the loop tries the next one at this level.
        picked[i] = false;
      }
    }
  };
  int total = 0;
  for (const DropRow& row : rows) total += row.weight;
  step(step, probability, total, picks);
}

int DataManager::GetTreasureBoxDropId(int level) {
  // Levels outside the list take its nearest end, so -1 gives the first box.
  return DropIdTreasureBox[std::clamp(level, 0, static_cast<int>(DropIdTreasureBox.size()) - 1)];
}

int DataManager::GetTreasureBoxLevelFromDropId(int dropId) {
  const auto found = std::ranges::find(DropIdTreasureBox, dropId);
  // An id that is not a treasure box also answers 0, the same as the first box.
  return found == DropIdTreasureBox.end() ? 0 : static_cast<int>(found - DropIdTreasureBox.begin());
}

ItemList DataManager::GetTreasureBoxDrop(int level, Usage includeUsage) {
  const int dropId = GetTreasureBoxDropId(level);
  LogInfo("GetTreasureBoxDrop {} {}", dropId, EnumName(includeUsage));
  return TryGetDropItems(dropId, includeUsage, 0);
}

}  // namespace game
