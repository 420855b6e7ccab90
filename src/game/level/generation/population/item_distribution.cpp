/*
 * Turns a level's item budget into the contents of containers and the drops of enemies. The
 * constructor builds the budget from the level preset plus what the previous level left, and a run
 * then fills containers, serves enemies and stores the remainder in the game session. The steps
 * share the budget and lower it as they go, so their order decides who gets what. The group list
 * belongs to the caller and grows during the run. As the remainder passes through the session, one
 * level's run must finish before the next level's distribution is constructed.
 */
#include "game/level/generation/population/item_distribution.h"

#include "game/data/data_manager.h"
#include "game/data/records/item_data.h"
#include "game/data/records/power_up_status.h"
#include "game/data/records/session_player_info.h"
#include "game/data/rows/level_rows.h"
#include "game/data/settings/game_const.h"
#include "game/flow/game_session.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/run_session.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/roles/role/role_status_data.h"

namespace game {
namespace {

using Items = std::vector<std::shared_ptr<ItemData>>;

constexpr int kShopSpacing = 2;

void Append(Items& items, const Items& more) { items.insert(items.end(), more.begin(), more.end()); }

// How much of its usage's budget an item stands for.
float AmountOf(const ItemData& item) {
  // Currency and potions count by their value, other items as one piece: a pile of 30 gold uses up
  // 30 of the gold budget, a weapon 1 of the weapon budget.
  return item.type == ItemType::Currency || item.type == ItemType::Potion ? static_cast<float>(item.value1)
                                                                          : 1;
}

// Scarce things first, while there are enemies left to carry them.
int HandOutRank(Usage usage) {
  switch (usage) {
    case Usage::Rune: return -1;
    case Usage::Weapon: return 1;
    case Usage::RecoverHp: return 2;
    case Usage::RecoverMp: return 3;
    case Usage::Diamond: return 4;
    case Usage::Gold: return 99;
    // Core usages without a case of their own rank right after runes. Other usages get 10, which
    // still puts them ahead of gold.
    default: return UsageExtensions::IsCore(usage) ? 0 : 10;
  }
}

// Talents build on one another in list order, rounding down at each step. With a target of 4 and a
// talent of value 1 and ratio 0.5, boxes become 1 + 6 = 7, so 3 are bonus; a second such talent
// gives 1 + 10 = 11, so 7 are. Without a local player there are none.
int BonusBoxes(int target) {
  const SessionPlayerInfo* player = RunSession::Current().LocalPlayerInfo();
  if (!player) return 0;
  int boxes = target;
  for (const auto& talent : player->GetAllTalentsByMetaType(EffectSubType::MetaDungeonTreasure)) {
    boxes = talent->GetInt(EffectParameter::EffectValue) +
            TruncateToInt(static_cast<float>(boxes) * (talent->GetFloat(EffectParameter::EffectRatio) + 1));
  }
  return boxes - target;
}

// Groups that have no enemy behind them are left as they are.
void DropNothing(const ItemGroup& group) {
  if (EnemyStatusData* enemy = group.SourceEnemy()) enemy->noDrop = true;
}

}  // namespace

std::shared_ptr<ItemGroup> NewBoxGroup(int boxLevel) {
  return std::make_shared<ItemGroup>(ItemGroupType::TreasureBox, ItemGroupSource{},
                                     DataManager::GetTreasureBoxDropId(boxLevel), boxLevel);
}

std::vector<IntVector2> ShopPlaces(IntVector2 center) {
  // A center of (10, 5) gives (8, 5), (10, 5) and (12, 5).
  return {center - IntVector2{kShopSpacing, 0}, center, center + IntVector2{kShopSpacing, 0}};
}

// Level, preset and groups are held by reference and must outlive this object.
ItemDistribution::ItemDistribution(const LevelMetaSetting& level, ItemGroupList& groups)
    : level(level), preset(Deref(GameSession::Instance().GetLevelPreset(&level))), groups(groups) {
  const DataManager& data = DataManager::Instance();
  const auto& carried = GameSession::Instance().LastLeftLevelPreset;
  for (const auto& [usage, count] : preset.dropNum) {
    UsageNum& entry = budget.emplace_back(usage, count + (carried ? carried->dropNum.GetOr(usage) : 0));
    LogInfo("usageNums beforeEnhance {} {} {}", entry.usage, entry.num, entry.fraction);
    data.TryMetaEnhanceDrop(entry, EffectSubType::MetaPotionDropRate, {Usage::RecoverHp, Usage::RecoverMp});
    data.TryMetaEnhanceDrop(entry, EffectSubType::MetaDiamondDropRate, {Usage::Diamond});
    // Split only after the talents have changed the amount: 2.6 becomes num 2 and fraction 0.6.
    // PlaceCoreItems treats the two parts separately, and CarryOver adds them together again.
    entry.fraction = std::modf(entry.num, &entry.num);
    LogInfo("usageNums {} {} {}", entry.usage, entry.num, entry.fraction);
  }
  targetBoxes = data.levelBasicSettings.at(level.id)->dict.at(LevelSettingID::Treasure).GetInt();
  // Boxes that already stand in the level count towards the target.
  for (const auto& group : groups) boxCount += group->type == ItemGroupType::TreasureBox;
}

void ItemDistribution::Run(ItemGroupList& enemies) {
  FillContainers();
  HandToEnemies(enemies);
  CarryOver();
}

void ItemDistribution::RunWithoutEnemies() {
  FillContainers();
  if (const float gold = preset.dropNum.GetOr(Usage::Gold); gold > 0 && level.isBoss == 0) {
    // The reference is to the group itself, not to its slot in the list, so it stays valid if the
    // list moves its elements.
    ItemGroup& pile = **groups.insert(
        groups.begin(), std::make_shared<ItemGroup>(ItemGroupType::TreasureRoom, ItemGroupSource{},
                                                    DataManager::DropIdRoom, 0));
    pile.datas = DataManager::Instance().TryGetDropItems(DataManager::DropIdGoldPack);
    if (!pile.datas.empty() && pile.datas.front()->usage == Usage::Gold)
      pile.datas.front()->value1 = TruncateToInt(gold);
  }
  CarryOver();
}

// Core items go in before anything is rolled, because RollContents looks at what a group already
// holds. Missing boxes must also exist by then to be filled, and the deduction comes last since it
// reads the rolled contents.
void ItemDistribution::FillContainers() {
  PlaceCoreItems(&UsageNum::fraction);
  PlaceCoreItems(&UsageNum::num);
  AddMissingBoxes();
  for (const auto& group : groups) RollContents(*group);
  for (UsageNum& entry : budget) {
    if (!UsageExtensions::IsCore(entry.usage)) DeductContents(entry);
  }
}

// Each sweep places at most one item of each usage, so that they spread evenly.
void ItemDistribution::PlaceCoreItems(float UsageNum::* amount) {
  const bool isFraction = amount == &UsageNum::fraction;
  // The flag is cleared at the start of each sweep, so the loop ends after the first sweep that
  // places nothing.
  for (bool added = true; std::exchange(added, false);) {
    CommonFunctions::Shuffle(budget);
    for (UsageNum& entry : budget) {
      if (!UsageExtensions::IsCore(entry.usage) || entry.*amount <= 0) continue;
      const auto accepts = [&](const auto& group) {
        return LevelGeneratorNew::TryAddUsageToItemGroup(*group, isFraction, entry.usage, entry.*amount);
      };
      // any_of stops at the first group that accepts, so without the shuffle the front of the list
      // would fill up first.
      CommonFunctions::Shuffle(groups);
      if (std::ranges::any_of(groups, accepts)) {
        added = true;
      } else if (const auto box = NewBoxGroup(1);
                 boxCount < targetBoxes && entry.*amount >= 1 && accepts(box)) {
        // Reached when no existing group took the item, the target leaves room for a box and at
        // least one whole unit remains. The box is tried last in the condition, so one that
        // accepts the item is certain to be kept.
        groups.push_back(box);
        ++boxCount;
        added = true;
      }
    }
  }
}

void ItemDistribution::AddMissingBoxes() {
  for (int i = boxCount; i < targetBoxes; ++i) groups.push_back(NewBoxGroup(0));
  // Bonus boxes come on top of the target, and the mark keeps DeductContents from charging them to
  // the budget.
  for (int i = BonusBoxes(targetBoxes); i > 0; --i) groups.emplace_back(NewBoxGroup(1))->isBonus = true;
}

void ItemDistribution::RollContents(ItemGroup& group) {
  DataManager& data = DataManager::Instance();
  Items& items = group.datas;
  const int held = static_cast<int>(items.size());
  if (group.type == ItemGroupType::TreasureBox) {
    // An empty box rolls its whole drop table; one that was given a core item adds only things
    // that are not core.
    Append(items, held == 0 ? data.TryGetDropItems(group.dropId) : data.GetDropItemsNotCore(group.dropId));
  } else if (group.type == ItemGroupType::TreasureRoom && held == 0) {
    items = data.GetDropItemsNotCore(group.dropId);
    if (!items.empty()) items.resize(1);
  } else if ((group.type == ItemGroupType::SelectOfThree || group.type == ItemGroupType::Shop) &&
             held < kStandChoices) {
    // Tops the stand up to three: with 1 item held, 2 more are requested.
    Append(items, data.GetDropItemsNotCore(group.dropId, 0, kStandChoices - held, &items));
  }
}

void ItemDistribution::DeductContents(UsageNum& entry) {
  const float recycleRate = DataManager::Instance().gameConst->ItemRecyclePriceRate;
  for (const auto& group : groups) {
    if (group->isBonus) continue;
    // The amount falls while the loop runs, so the order of groups matters. With a budget of 1 and
    // a rune in each of two boxes, the first keeps its rune and brings the amount to 0, and the
    // second loses its own.
    if (entry.usage == Usage::Rune && entry.num < 1)
      std::erase_if(group->datas, [](const auto& item) { return item->usage == Usage::Rune; });
    // The player takes one of the three, so each is charged at a third: an offer of 30 gold costs
    // the budget 10.
    const int choices = group->type == ItemGroupType::SelectOfThree ? kStandChoices : 1;
    for (const auto& item : group->datas) {
      if (item->usage == entry.usage) {
        entry.num -= AmountOf(*item) / static_cast<float>(choices);
      } else if (item->usage == Usage::Weapon && entry.usage == Usage::Gold) {
        // A weapon that is found can be sold.
        const int resale = TruncateToInt(recycleRate * static_cast<float>(item->RandomPrice())) / choices;
        // A shop's weapon has to be bought, so its resale value is not charged. Elsewhere a rate
        // of 0.5 and a price of 101 give 50, or 16 on a stand of three.
        if (group->type != ItemGroupType::Shop) entry.num -= static_cast<float>(resale);
      }
    }
  }
}

void ItemDistribution::HandToEnemies(ItemGroupList& enemies) {
  DataManager& data = DataManager::Instance();
  // PlaceCoreItems left the budget shuffled, so the order has to be set again here.
  std::ranges::stable_sort(budget, {}, [](const UsageNum& entry) { return HandOutRank(entry.usage); });
  CommonFunctions::Shuffle(enemies);
  std::deque<ItemGroup*> elites;
  std::deque<ItemGroup*> others;
  for (const auto& enemy : enemies)
    (enemy->type == ItemGroupType::Elite ? elites : others).push_back(enemy.get());

  for (UsageNum& entry : budget) {
    // Runes and core items go to elites while any are waiting, then to ordinary enemies. Other
    // usages go only to ordinary ones.
    const bool isPrize = entry.usage == Usage::Rune || UsageExtensions::IsCore(entry.usage);
    while (entry.num > 0) {
      std::deque<ItemGroup*>& waiting = isPrize && !elites.empty() ? elites : others;
      // Out of carriers: what remains of this usage is left for CarryOver.
      if (waiting.empty()) break;
      ItemGroup& carrier = *waiting.front();
      waiting.pop_front();
      carrier.datas = data.TryGetDropItems(carrier.dropId, entry.usage, 0, /*ignoreChance=*/true);
      if (carrier.datas.empty()) {
        DropNothing(carrier);
        // A draw that yields nothing ends this usage, so it does not use up the remaining
        // carriers.
        break;
      }
      // Can take the amount below zero: a carrier with 30 gold against 10 left brings it to -20,
      // which also ends the loop.
      for (const auto& item : carrier.datas) entry.num -= item->usage == entry.usage ? AmountOf(*item) : 0;
      if (EnemyStatusData* enemy = carrier.SourceEnemy()) enemy->itemsToDrop = carrier.datas;
    }
  }
  for (ItemGroup* other : others) {
    DropNothing(*other);
    other->dropId = 0;
  }
  // Elites that were not needed as carriers still roll their own table, outside the budget.
  for (ItemGroup* elite : elites) elite->datas = data.TryGetDropItems(elite->dropId);
}

void ItemDistribution::CarryOver() const {
  auto left = std::make_shared<LevelPresetData>();
  for (const UsageNum& entry : budget) {
    // Only a positive remainder is kept, so overspending is not charged to the next level: 1 and
    // 0.4 carry 1.4, while -2 and 0.4 carry nothing.
    if (entry.num + entry.fraction > 0) left->dropNum[entry.usage] = entry.num + entry.fraction;
  }
  GameSession::Instance().LastLeftLevelPreset = std::move(left);
}

}  // namespace game
