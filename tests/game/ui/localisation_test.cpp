#include "engine/reflect/record.h"
#include "game/input/input_controller.h"
#include "game/ui/localisation/dynamic_font_preload_helper.h"
#include "game/ui/localisation/multi_language.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "game/ui/localisation/text_currency.h"
#include "game/ui/menu_test.h"
#include "generated/ml_key.h"

namespace game {
namespace {

using Localisation = MenuTest;

TEST_F(Localisation, KeysAreFoundByHashWhateverTheirCase) {
  const MultiLanguage& table = *MultiLanguage::Instance();
  EXPECT_EQ(MultiLanguage::CalculateKeyHashCode("ctrl/confirm"), 17784813u);
  for (int slot = 0; slot < std::ssize(table.GetAllItems()); ++slot) {
    const std::string key = table.GetKey(slot, /*includePrefix=*/true);
    ASSERT_EQ(table.FindItemIndexByKey(ToUpper(key)), slot) << key;
  }
  EXPECT_EQ(MLString(MLKey::ctrl_nextPage).Value(), "Next page");
  EXPECT_EQ(MLString("#no/such key").Value(), "#no/such key");
  EXPECT_EQ(DecodeRecord<MLString>(EncodeRecord(MLString(MLKey::ctrl_cancel))).Value(), "Cancel");
}

TEST_F(Localisation, ANewLanguageReachesShownAndHiddenLabels) {
  const Label& entry = *Shown("NewRun").GetComponentInChildren<Label>();
  UI().OpenPanel(PanelType::GuideBook);
  Settle();
  MultiLanguage::Instance()->SetPreferLanguage(LanguageCode::ChineseSimplified);
  EXPECT_EQ(Shown("Title").GetComponent<Label>()->Text(), "指南");
  Press(InputCmd::Cancel);
  EXPECT_EQ(entry.Text(), "新的旅程");

  MultiLanguage::Instance()->SetPreferLanguage(LanguageCode::Korean);
  EXPECT_EQ(entry.Text(), "New run") << "a language without texts falls back on English";
}

// Waiting on the font preload ends at once when none runs, and when a preload is replaced, with the one that
// replaced it.
TEST_F(Localisation, AWaitOnTheFontPreloadEndsAlsoWhenItIsReplaced) {
  ASSERT_TRUE(StepUntil([] { return !DynamicFontPreloadHelper::IsPreloading(); }));
  EXPECT_TRUE(DynamicFontPreloadHelper::WaitPreloadFinish().IsCompleted());

  DynamicFontPreloadHelper::StartPreload();
  const Task<> waiting = DynamicFontPreloadHelper::WaitPreloadFinish();
  DynamicFontPreloadHelper::StartPreload();
  ASSERT_TRUE(waiting.IsPending());
  EXPECT_TRUE(StepUntil([&] { return waiting.IsCompleted(); }));
  EXPECT_FALSE(DynamicFontPreloadHelper::IsPreloading());
}

TEST_F(Localisation, TokensExpandAndBrokenOnesStayAsWritten) {
  const std::pair<const char*, const char*> expanded[] = {
      {"<prop:gold>!", "<sprite name=\"Icon_Prop_Gold\">!"},
      {"< ML : #ctrl/confirm>", "Confirm"},
      {"<ml:#no/key|\"spare\">", "spare"},
      {"<ml:#no/key|\">", ""},
      {"<style:Good>x<style:end>", "<color=#62D98A>x</color>"},
      {R"(a\nb\u4e2d\.)", "a\nb中."}};
  for (const auto& [raw, shown] : expanded)
    EXPECT_EQ(RichTextConverter::Convert(raw, false, /*unescapeChar=*/true), shown);

  for (const char* raw : {"<b>x</b>", "<:x>", "<input:Game>", "<input:Game/Nope>", "<combo:1>", "<prop:ab>",
                          "<style:nope>", "a <prop:<gold>", R"(\q \x4 \)"}) {
    EXPECT_EQ(RichTextConverter::Convert(raw, false, /*unescapeChar=*/true), raw);
  }
}

TEST_F(Localisation, ACappedAmountLosesItsMarkWhenItFitsAgain) {
  SceneObject& object = Spawn(R"({"components": [{"type": "Label"},
      {"type": "TextCurrency", "text": ".", "maxLength": 3, "exceedSuffix": "+"}]})");
  for (const auto& [amount, shown] : {std::pair(1000, "999+"), std::pair(999, "999")}) {
    object.GetComponent<TextCurrency>()->SetString(amount);
    EXPECT_EQ(object.GetComponent<Label>()->Text(), shown);
  }
}

}  // namespace
}  // namespace game
