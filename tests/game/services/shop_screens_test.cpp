// The shop's screens on their own: the order of its tiles, the diamond amount selector and its 64-bit sums,
// and the table of rune draw rates.
#include <fmt/format.h>

#include <limits>

#include "engine/assets/assets.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics/label.h"
#include "game/data/data_manager.h"
#include "game/data/records/rune_data.h"
#include "game/data/registry/tables.h"
#include "game/data/rows/account_rows.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/types/language.h"
#include "game/foundation/ui_index.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/screens/panel_gacha_rate.h"
#include "game/services/screens/panel_iap.h"
#include "game/services/screens/panel_iap_detail.h"
#include "game/storage/records/iap_user_data.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/menu_test.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/run/panels/panel_level_up_confirm.h"
#include "generated/ml_key.h"
#include "support/screen_pictures.h"

namespace game {
namespace {

using ShopScreens = MenuTest;

// Rows come out as rune gacha items priced in diamonds, and differ only in what the ordering looks
// at. A purchasableCount left at 0 sets no limit: the ordering test expects such rows to count as
// on sale.
IapData Row(int id, int sortOrder, int purchasableCount = 0) {
  IapData row;
  row.id = id;
  row.sortOrder = sortOrder;
  row.itemType = IapItemType::GachaRune;
  row.priceType = PayType::Diamond;
  row.purchasableCount = purchasableCount;
  return row;
}

// Rows 1 and 2 tie on sort order 9, so the lower id decides, and row 3 follows with 5. Row 4 has
// the highest order, 20, but its single permitted purchase is recorded, which puts it last. The
// input lists 2 before 1 because a stable sort would otherwise hide a comparison that ignored the
// id.
TEST_F(ShopScreens, TilesListAvailableRowsFirstThenByHigherSortOrderThenLowerId) {
  std::vector<IapData> rows = {Row(3, 5), Row(2, 9), Row(1, 9), Row(4, 20, 1)};
  UserDataManager::IAP().RecordPurchase(4, 1);
  std::vector<const IapData*> order;
  // The pointers refer to elements of rows, so that vector must not grow or be reordered while
  // order is in use.
  for (const IapData& row : rows) order.push_back(&row);
  std::ranges::stable_sort(order, PanelIAPPage::IapItemComparison);
  std::vector<int> ids;
  for (const IapData* row : order) ids.push_back(row->id);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4})) << "the sold-out row goes behind all that are on sale";
}

// One unit here is 100 diamonds for 1 premium diamond, so amount, count and cost are easy to tell
// apart: 300 diamonds are 3 units and cost 3. The selector is handed the address of the fixture's
// row, which therefore has to outlive its use.
class AmountSelector : public ShopScreens {
 protected:
  void SetUp() override {
    ShopScreens::SetUp();
    row.itemType = IapItemType::Diamond;
    row.itemValue = 100;
    row.priceType = PayType::PremiumDiamond;
    row.priceValue = 1;
    selector = &SceneObject::Create("selector").AddComponent<IapItemCountController>();
  }
  // Replaces the balance instead of adding to it: after Hold(1), Hold(2) and Hold(7) the player
  // has 7, not 10.
  static void Hold(int premiumDiamonds) {
    UserDataManager::IAP().SetPremiumDiamond(premiumDiamonds, CurrencyChangeSource::Cheat);
  }

  IapData row;
  IapItemCountController* selector = nullptr;
};

TEST_F(AmountSelector, AnAmountIsWholeUnitsAndItsPriceIsJudgedOnTheBalance) {
  Hold(1);
  selector->Init(&row, 0);
  // 250 / 100 gives 2 whole units, hence an amount of 200 at a cost of 2, one more than the
  // balance of 1.
  selector->OnAmountFieldChanged("250");
  EXPECT_EQ(selector->Amount(), 200) << "the remainder below a unit is dropped";
  EXPECT_EQ(selector->Count(), 2);
  EXPECT_FALSE(selector->Affordable());
  Hold(2);
  // Only the balance has changed, not the amount, so the selector is told to work out its price
  // again before the verdict is read.
  selector->UpdatePrice();
  EXPECT_TRUE(selector->Affordable());

  Hold(7);
  selector->ChangeAmount(IapItemCountController::kMaxDelta);
  EXPECT_EQ(selector->Amount(), 700) << "as many units as the star diamonds pay for";
  // 700 - 1000 would be -300, which is held at 0.
  selector->ChangeAmount(-1000);
  EXPECT_EQ(selector->Amount(), 0) << "a step below nothing stops at nothing";
  // Gives the reset a non-zero amount to clear; without it the next expectation would hold
  // already.
  selector->ChangeAmount(300);
  selector->ChangeAmount(IapItemCountController::kResetDelta);
  EXPECT_EQ(selector->Amount(), 0);
  EXPECT_EQ(selector->Count(), 0);
  // Zero units cost 0, which a balance of 7 covers, so a plain comparison of cost and balance
  // would not be enough.
  EXPECT_FALSE(selector->Affordable()) << "nothing to buy is never bought";

  // Typed text reads as a whole number of the tables' rule, or as nothing at all.
  struct Typed {
    const char* text;
    int amount;
  };
  for (const Typed typed : {Typed{" 300 ", 300},
                            {"+400", 400},
                            {"1,000", 0},
                            {"1.000", 0},
                            {"5e2", 0},
                            {"99999999999", 0},
                            {"-40", 0},
                            {"lots", 0},
                            {"", 0}}) {
    // Each case starts from 100, so an expected 0 shows that rejected text clears the amount and
    // does not leave the previous one standing.
    selector->OnAmountFieldChanged("100");
    selector->OnAmountFieldChanged(typed.text);
    EXPECT_EQ(selector->Amount(), typed.amount) << typed.text;
  }
}

TEST_F(AmountSelector, SumsPastThirtyTwoBitsNeitherWrapNorPassForAffordable) {
  constexpr int kLargest = std::numeric_limits<int32_t>::max();
  Hold(kLargest);
  selector->Init(&row, 0);
  selector->OnAmountFieldChanged(std::to_string(kLargest));
  // 2147483647 / 100 * 100 is 2147483600 in integer arithmetic.
  EXPECT_EQ(selector->Amount(), kLargest / 100 * 100) << "kept to the largest whole unit that 32 bits hold";
  // The sum is 2147483600 + 2147483647 = 4294967247, which would wrap to -49 in 32 bits and then
  // look like a step below zero. It has to be capped at the top instead.
  selector->ChangeAmount(kLargest);
  EXPECT_EQ(selector->Amount(), kLargest / 100 * 100);
  EXPECT_TRUE(selector->Affordable());

  // At a thousand star diamonds a unit, three million units cost three thousand million: more than the
  // largest balance, however 32 bits would have wrapped it.
  row.itemValue = 1;
  row.priceValue = 1000;
  // The row's unit size and price were changed in place, so the selector is initialised again
  // before it is used with them.
  selector->Init(&row, 0);
  selector->OnAmountFieldChanged("3000000");
  EXPECT_EQ(selector->Count(), 3'000'000);
  // 3000000 * 1000 is 3000000000; wrapped to 32 bits it would be -1294967296, which any balance
  // would seem to cover.
  EXPECT_FALSE(selector->Affordable());
}

TEST_F(ShopScreens, TheRateTableHasALineForEachRuneInBothColumnsAndKeepsItsFirstLanguage) {
  auto* rates = UI().OpenPanel<PanelGachaRate>(PanelType::GachaRate);
  ASSERT_TRUE(rates);
  Settle();
  EXPECT_EQ(Top(), PanelType::GachaRate);
  // Counting line breaks equals counting rows only because every row's text, the last one
  // included, ends in one.
  const auto lines = [](const std::string& text) { return std::ranges::count(text, '\n'); };
  const size_t rows = DataManager::Instance().tables->runeGachaRateList.size();
  EXPECT_EQ(lines(rates->str), rows);
  EXPECT_EQ(lines(rates->strRight), rows);
  EXPECT_NE(rates->str.find("<sprite name=\"Icon_Rune_2_3\">\t"), std::string::npos);
  EXPECT_NE(rates->strRight.find("<line-height=100%>11.667%\n"), std::string::npos)
      << "a fraction as a percentage with three decimals";

  // Has to be a copy: a reference would compare the panel's string with itself after the second
  // push.
  const std::string built = rates->str;
  Press(InputCmd::Cancel);
  EXPECT_EQ(Top(), PanelType::Start);
  MultiLanguage::Instance()->SetLanguage(Language::Sc());
  // The pointer is used after the panel was closed, so this relies on closing leaving the panel
  // object alive.
  rates->Push();
  Settle();
  EXPECT_EQ(rates->str, built) << "the same panel keeps the texts it built";
  // The language belongs to a shared instance, so it is put back for whatever runs next. The
  // expectations since the switch do not stop the test, so a failed one still gets here.
  MultiLanguage::Instance()->SetLanguage(Language::En());
}

// A hero's tile whose shards have lowered its star-diamond price shows the lowered amount, the full one
// struck out, and says that the shards lowered it; without shards it shows the full amount and the hint.
class ShopTiles : public ScreenPictures {
 protected:
  ShopTiles() : ScreenPictures("shop") {}
};

// The full price of 600 is spread over 60 shards, 10 each, so 15 shards take off 150 and leave
// 450. The item value 3 is the character's id, and the same 3 keys the shard counts and the list
// of owned characters.
TEST_F(ShopTiles, AHeroLoweredByItsShardsShowsTheFullPriceStruckOut) {
  IapData row;
  row.id = 1003;
  row.itemType = IapItemType::Character;
  row.itemValue = 3;
  row.priceType = PayType::CharacterShard;
  row.priceValue = 60;
  row.priceType2 = PayType::PremiumDiamond;
  row.priceValue2 = 600;
  row.Init();
  const auto* prefab = Assets::Load<Template>("Prefabs/UI/Subs/IapTile.prefab");
  IapItem& tile = Deref(Instantiate(Deref(prefab), {.parent = &UIIndex::Instance()->canvas->GetTransform()})
                            .GetComponentInChildren<IapItem>());
  // Stops the test here if the prefab lacks one of these parts, since they are dereferenced below.
  ASSERT_TRUE(tile.textFullPrice && tile.textPrice && tile.textPriceComment && tile.imagePDiamond &&
              tile.nameText);
  struct Case {
    int shards;
    std::string price, full;
    MLKey comment;
  };
  // The case with shards comes first and the tile is reused, so the second case also checks that
  // the struck-out price is hidden again. An empty full price stands for that label being
  // inactive.
  for (const Case& each : {Case{15, "450", "<s>600</s>", MLKey::ui_iap_characterDiscountComment},
                           Case{0, "600", "", MLKey::ui_iap_characterDiscountHint}}) {
    OrderedMap<int, int> shards;
    shards[3] = each.shards;
    UserDataManager::IAP().SetCharacterShards(shards, CurrencyChangeSource::Unknown);
    tile.Init(&row);
    tile.CheckStatus();
    SCOPED_TRACE(each.shards);
    EXPECT_EQ(tile.textPrice->Text(), each.price);
    EXPECT_EQ(tile.textFullPrice->Object().ActiveSelf(), !each.full.empty());
    if (!each.full.empty()) EXPECT_EQ(tile.textFullPrice->Text(), each.full);
    EXPECT_EQ(tile.textPriceComment->Text(), MLString(each.comment).Value());
    Settle();
    Picture(fmt::format("hero tile {} shards", each.shards));
  }
  // Owned, the hero (sold once) is sold out as any row: the sold-out look, the button switched off, the
  // price "Owned".
  row.purchasableCount = 1;
  // No purchase is recorded for this row: owning character 3 is enough to make it sold out.
  const std::array owned{3};
  UserDataManager::IAP().SetUnlockedCharacters(owned);
  tile.CheckStatus();
  EXPECT_EQ(tile.textPrice->Text(), MLString(MLKey::ui_iap_owned).Value());
  EXPECT_FALSE(tile.IsInteractable());
  for (const Ref<SceneObject>& part : tile.soldOutObjs) EXPECT_TRUE(part->ActiveSelf());
  for (const Ref<SceneObject>& part : tile.soldOutHideObjs) EXPECT_FALSE(part->ActiveSelf());
  Settle();
  Picture("hero tile owned");
  UserDataManager::IAP().SetUnlockedCharacters({});
  // The single-character numerals of a rune's level, drawn by either language's font.
  const auto wind = std::ranges::find_if(DataManager::Instance().metaRuneList,
                                         [](const auto* rune) { return rune->dataId == 30004; });
  // Guards the double dereference below, from iterator to pointer to record.
  ASSERT_NE(wind, DataManager::Instance().metaRuneList.end());
  InEachLanguage([&] {
    // The names are fetched inside the callback so that they are read anew under each language.
    tile.nameText->SetText(RuneData(**wind, 2).GetName() + " / " + RuneData(**wind, 3).GetName());
    Settle();
    Picture("rune levels");
  });
}

// What a row paid with an ad view gives shows in the shop's award, as every row's content does.
TEST_F(ShopTiles, AnAdRowsRewardShowsInTheShopsAward) {
  // The task is kept and not waited for, because the panel has to be looked at while it is still
  // open.
  const Task<> shown =
      PanelLevelUpConfirm::ShowAwards({GamePropertyItem{GamePropertyType::PremiumDiamond, 5}},
                                      PanelType::GetAwardConfirm, /*showClientItemsOnly=*/false);
  Settle();
  ASSERT_NE(UIController::Instance()->GetOpeningPanel<PanelLevelUpConfirm>(PanelType::GetAwardConfirm),
            nullptr);
  Picture("ad row award");
}

// A purchase's failure reads the text of its code's key, and the code's name where the language has no text
// for it: never the key itself.
TEST_F(ShopScreens, EveryPurchaseFailureIsToldInWordsInBothLanguages) {
  for (const Language* language : {Language::En(), Language::Sc()}) {
    MultiLanguage::Instance()->SetLanguage(language);
    for (const VerifyErrorCode code : EnumValues<VerifyErrorCode>()) {
      const std::string told = PurchaseException(code).Message();
      SCOPED_TRACE(EnumText(code));
      EXPECT_FALSE(told.empty());
      EXPECT_EQ(told.find("ui/iap/message/"), std::string::npos) << told;
    }
    for (const VerifyErrorCode code :
         {VerifyErrorCode::IAP_InsufficientCharacterShards, VerifyErrorCode::IAP_InsufficientProperty,
          VerifyErrorCode::InterError}) {
      // The loop above would also accept a code's bare name as its message, so these three are
      // checked to have a real text.
      EXPECT_NE(PurchaseException(code).Message(), EnumText(code)) << "the shop's codes have words";
    }
    // This code has no text in either language, so the fallback to its name is expected both
    // times.
    EXPECT_EQ(PurchaseException(VerifyErrorCode::GameLogin_DevicesLimited).Message(),
              "GameLogin_DevicesLimited");
    // The key contains a space after the underscore and has to be looked up in exactly that
    // spelling.
    EXPECT_EQ(PurchaseException(VerifyErrorCode::Ad_Failed).Message(),
              MLString::FromKey("ui/iap/message/ad_ failed").Value());
  }
  MultiLanguage::Instance()->SetLanguage(Language::En());
}

}  // namespace
}  // namespace game
