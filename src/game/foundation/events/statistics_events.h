#pragma once

#include <memory>
#include <span>
#include <string>
#include <variant>

#include "game/foundation/types/meta_types.h"
#include "game/foundation/types/power_up_types.h"
#include "game/foundation/types/record_types.h"
#include "game/prelude.h"

namespace game {

struct ItemData;
struct PowerUpData;
struct RuneData;

// One more of a counted thing, under up to two keys; `value` is the amount for a sum, and unused for a count.
struct CountNotice {
  explicit CountNotice(RecordItem item, RecordSubKey key1 = {}, RecordSubKey key2 = {}, double value = 0)
      : item(item), key1(key1), key2(key2), value(value) {}

  RecordItem item = RecordItem::None;
  RecordSubKey key1{};
  RecordSubKey key2{};
  double value = 0;
};

// What a shop sold to the hero, and for what.
struct BuyItemNotice {
  const ItemData& item;
  RecordSubKey priceType{};
  int price = 0;
};

// What the hero sold, and the gold it has after the sale.
struct SellItemNotice {
  const ItemData& item;
  int price = 0;
  int goldAfter = 0;
};

struct UnlockRuneNotice {
  const RuneData& rune;
  CurrencyType currency = CurrencyType::None;
  int cost = 0;
  CurrencyChangeSource source{};
};

// The items offered side by side, and the index of the one taken.
struct SelectFromThreeNotice {
  std::span<const std::shared_ptr<ItemData>> offered;
  int chosenIndex = 0;
};

// The runes that went into a fusion, and the rune it made.
struct FusionRunesNotice {
  std::span<const std::shared_ptr<RuneData>> consumed;
  const RuneData& created;
};

// A skill the hero took, and the one it replaced if any.
struct ChangeSkillNotice {
  const PowerUpData* data = nullptr;
  const PowerUpData* replace = nullptr;
  PowerUpSource source{};
};

// An analytics event of its own name, with its details.
struct ReportNotice {
  const std::string& eventName;
  const ReportProperties& properties;
};

// What the player did that the statistics count or report. Raised where it happens; StatisticsManager hears
// it at once, in the order raised. What is referred to is read only while the notice is heard.
using StatisticsNotice =
    std::variant<CountNotice, BuyItemNotice, SellItemNotice, UnlockRuneNotice, SelectFromThreeNotice,
                 FusionRunesNotice, ReportNotice, ChangeSkillNotice>;
inline Event<const StatisticsNotice&> OnStatisticsNotice;

}  // namespace game
