#include <numeric>
#include <random>

#include "engine/assets/assets.h"
#include "engine/reflect/record.h"
#include "engine/text/font.h"
#include "engine/text/text_layout.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/data/data_manager.h"
#include "game/data/records/rune_data.h"
#include "game/data/settings/rich_text_settings.h"
#include "game/foundation/localisation/dates.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/types/language.h"
#include "game/input/input_controller.h"
#include "game/ui/localisation/dynamic_font_preload_helper.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "game/ui/localisation/text_currency.h"
#include "game/ui/localisation/text_updaters.h"
#include "game/ui/menu_test.h"
#include "game/ui/subtitles/subtitle.h"
#include "generated/ml_key.h"

namespace game {
namespace {

using Localisation = MenuTest;

TEST_F(Localisation, KeysAreFoundByHashWhateverTheirCase) {
  const MultiLanguage& table = *MultiLanguage::Instance();
  EXPECT_EQ(MultiLanguage::CalculateKeyHashCode("ctrl/confirm"), 17784813u);
  EXPECT_EQ(MultiLanguage::CalculateKeyHashCode("#UI/Guidebook/Lock", 1), 241527643u);
  EXPECT_EQ(MultiLanguage::CalculateKeyHashCode("<ctrl/confirm>", 1, 13), 17784813u);
  EXPECT_EQ(table.FindItemIndexByKey("#ctrl/confirm"), table.FindItemIndexByKey("ctrl/confirm"));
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
  std::vector<std::string> cultureLines;
  const engine::ListenerId listener = engine::OnLog().Subscribe([&](engine::LogLevel, std::string_view line) {
    for (const char* part : {"CurrentRegion 1 ", "Set CultureInfo: ", "CurrentRegion 2 "}) {
      if (line.find(part) != line.npos) cultureLines.emplace_back(part);
    }
  });
  // The listeners hear of it even when not asked to.
  MultiLanguage::Instance()->SetPreferLanguage(LanguageCode::ChineseSimplified, /*invokeEvent=*/false);
  engine::OnLog().Unsubscribe(listener);
  EXPECT_EQ(cultureLines,
            (std::vector<std::string>{"CurrentRegion 1 ", "Set CultureInfo: ", "CurrentRegion 2 "}))
      << "the region is logged on either side of the change of culture";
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

// 100 characters at 50 a frame are two full batches and an empty third; 120 end with 20.
TEST_F(Localisation, ThePreloadBakesOneBatchMoreThanFitsWhole) {
  std::vector<char32_t> characters(120);
  std::iota(characters.begin(), characters.end(), U'a');
  using Helper = DynamicFontPreloadHelper;
  EXPECT_EQ(Helper::BatchCount(100, 50), 3);
  EXPECT_EQ(Helper::BatchCount(120, 50), 3);
  EXPECT_EQ(Helper::BatchCount(0, 50), 1);
  const std::span<const char32_t> hundred(characters.data(), 100);
  EXPECT_EQ(Helper::Batch(hundred, 1, 50).size(), 50u);
  EXPECT_EQ(Helper::Batch(hundred, 1, 50).front(), U'a' + 50);
  EXPECT_TRUE(Helper::Batch(hundred, 2, 50).empty());
  EXPECT_EQ(Helper::Batch(characters, 2, 50).size(), 20u);
  for (const size_t count : {640u, 1280u, 2560u, 5120u}) EXPECT_TRUE(Helper::PausesAt(count)) << count;
  for (const size_t count : {0u, 1u, 639u, 641u, 960u, 1920u}) EXPECT_FALSE(Helper::PausesAt(count)) << count;
  // A pair of surrogates is one character; a high one at the end, or a low one alone, is its own unit.
  EXPECT_EQ(Helper::CodePoints(u"a\U0001F600b\xD83D"),
            (std::vector<char32_t>{U'a', 0x1F600, 0xDE00, U'b', 0xD83D}));
}

// A change of language during a preload starts another, and the universal font falls back to the new
// language's font alone, letting go of the one it had.
TEST_F(Localisation, ANewLanguageGivesTheUniversalFontItsFont) {
  const RichTextSettings& settings = Deref(DataManager::Instance().richTextSettings);
  ASSERT_TRUE(StepUntil([] { return !DynamicFontPreloadHelper::IsPreloading(); }));
  MultiLanguage::Instance()->SetLanguage(Language::Sc());
  ASSERT_TRUE(DynamicFontPreloadHelper::IsPreloading());
  Step(1);
  MultiLanguage::Instance()->SetLanguage(Language::En());
  Step(1);
  const auto fallbacks = [] { return Font::Default().Fallbacks(); };
  EXPECT_EQ(fallbacks(), std::vector{settings.GetLanguageFonts(LanguageCode::English).semiBoldFont});
  MultiLanguage::Instance()->SetLanguage(Language::Sc());
  EXPECT_TRUE(StepUntil([] { return !DynamicFontPreloadHelper::IsPreloading(); }));
  EXPECT_EQ(fallbacks(),
            std::vector{settings.GetLanguageFonts(LanguageCode::ChineseSimplified).semiBoldFont});
  EXPECT_EQ(&Font::Default(), settings.uniFonts.semiBoldFont.Get());

  // Our two languages share one font, so the universal font is given another before the next change.
  const AssetRef<Font> other("Fonts/Japanese.asset");
  Font::Default().SetFallbacks({other});
  Deref(other.Get()).GetGlyph(U'字', /*bold=*/false);
  ASSERT_GT(other->KnownGlyphCount(), 0u);
  MultiLanguage::Instance()->SetLanguage(Language::En());
  EXPECT_TRUE(StepUntil([] { return !DynamicFontPreloadHelper::IsPreloading(); }));
  EXPECT_EQ(other->KnownGlyphCount(), 0u) << "the font that the universal font fell back to was kept";
}

// Without a display no glyph is ever drawn, as no sound is ever played: a preload then walks its batches
// frame by frame and bakes none of them.
TEST_F(Localisation, WithoutADisplayAPreloadBakesNoGlyph) {
  const RichTextSettings& settings = Deref(DataManager::Instance().richTextSettings);
  MultiLanguage::Instance()->SetLanguage(Language::Sc());
  ASSERT_TRUE(StepUntil([] { return !DynamicFontPreloadHelper::IsPreloading(); }));
  char32_t last = 0;
  for (const MultiLanguage::Item& item : MultiLanguage::Instance()->GetAllItems()) {
    for (const char32_t point : DynamicFontPreloadHelper::CodePoints(ToUtf16(item.value))) {
      if (point > U'~') last = point;
    }
  }
  ASSERT_NE(last, 0u);
  const std::vector<Font*> fonts = DynamicFontPreloadHelper::FontsToFill(settings);
  ASSERT_FALSE(fonts.empty());
  for (Font* font : fonts) EXPECT_FALSE(font->GetGlyph(last, /*bold=*/false).isBaked) << font->family;
}

// A label hidden while the language changes shows the new words as soon as it is shown again; another kind
// of input device gives a rich text its glyphs again, and leaves a plain localised label as it is.
TEST_F(Localisation, HiddenTextsCatchUpAndADeviceSwitchRefreshesOnlyRichTexts) {
  SceneObject& plain = Spawn(R"({"components": [{"type": "Label"},
      {"type": "MultiLanguageTextUpdater", "content": "#ctrl/confirm"}]})");
  SceneObject& rich = Spawn(R"({"components": [{"type": "Label"}]})");
  SetRichText(rich.GetComponent<Label>(), "<ML:#ctrl/cancel>");
  Step(2);
  Label& plainLabel = Deref(plain.GetComponent<Label>());
  Label& richLabel = Deref(rich.GetComponent<Label>());
  ASSERT_EQ(plainLabel.Text(), "Confirm");
  ASSERT_EQ(richLabel.Text(), "Cancel");

  plain.SetActive(false);
  MultiLanguage::Instance()->SetLanguage(Language::Sc());
  EXPECT_EQ(plainLabel.Text(), "Confirm") << "a hidden label was set";
  plain.SetActive(true);
  EXPECT_EQ(plainLabel.Text(), MLString("#ctrl/confirm").Value());
  EXPECT_NE(plainLabel.Text(), "Confirm");

  plainLabel.SetText("kept");
  richLabel.SetText("stale");
  InputController::Instance()->OnPhysicalDeviceTypeChanged();
  EXPECT_EQ(plainLabel.Text(), "kept");
  EXPECT_EQ(richLabel.Text(), MLString("#ctrl/cancel").Value());
  MultiLanguage::Instance()->SetLanguage(Language::En());
  Destroy(&plain);
  Step(1);
  MultiLanguage::Instance()->SetLanguage(Language::Sc());
  MultiLanguage::Instance()->SetLanguage(Language::En());
}

// A font set's reference, where one is set, gives its font in place of the font held; any index but the first
// gives none, and the set yields its one font once.
TEST_F(Localisation, AFontSetsReferenceWinsOverTheFontItHolds) {
  FontSet fonts{.semiBoldFont = AssetRef<Font>("Fonts/Body.asset")};
  EXPECT_EQ(fonts[0], fonts.semiBoldFont.Get());
  fonts.semiBoldFontAsset = AssetRef<Font>("Fonts/Japanese.asset");
  EXPECT_EQ(fonts[0], Assets::Load<Font>("Fonts/Japanese.asset"));
  EXPECT_EQ(fonts[1], nullptr);
  std::vector<const Font*> yielded;
  for (const Font* font : fonts) yielded.push_back(font);
  EXPECT_EQ(yielded, std::vector<const Font*>{fonts[0]});
}

// A preload font brings along the first of its fallbacks that is there and dynamic, and that one only.
TEST_F(Localisation, ThePreloadFillsTheFirstPresentDynamicFallback) {
  const auto add = [](std::string address, bool dynamic) {
    auto font = std::make_unique<Font>();
    font->isDynamic = dynamic;
    Font* made = font.get();
    Assets::Add(std::move(address), std::move(font));
    return made;
  };
  Font* preload = add("Test/Preload.font", true);
  add("Test/Fixed.font", false);
  Font* first = add("Test/First.font", true);
  add("Test/Second.font", true);
  preload->SetFallbacks({AssetRef<Font>("Test/Missing.font"), AssetRef<Font>("Test/Fixed.font"),
                         AssetRef<Font>("Test/First.font"), AssetRef<Font>("Test/Second.font")});
  RichTextSettings settings;
  settings.preloadFonts = {AssetRef<Font>("Test/Preload.font")};
  EXPECT_EQ(DynamicFontPreloadHelper::FontsToFill(settings), (std::vector<Font*>{preload, first}));
  preload->isDynamic = false;
  EXPECT_EQ(DynamicFontPreloadHelper::FontsToFill(settings), (std::vector<Font*>{first}));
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

TEST_F(Localisation, ElementsAreWrittenInTheLabelsMarkup) {
  using Element = RichTextConverter::Element;
  EXPECT_EQ(RichTextConverter::ElementsToString(std::nullopt), std::nullopt);
  EXPECT_EQ(RichTextConverter::ElementsToString(RichTextConverter::Elements{
                Element::Sprite("Icon_Key_A"), Element::Split(), Element::BoldLabel("A"), Element::Space(),
                Element::Text("x"), Element{}}),
            "<sprite name=\"Icon_Key_A\">/<b>A</b> x");
  EXPECT_EQ(RichTextConverter::ConvertTokenInter(RichTextConverter::TokenType::AttackWeapon, "Sword", false)
                .value_or(RichTextConverter::Elements{Element::Text("none")})
                .size(),
            0u)
      << "a weapon token gives an empty list, not none";
  EXPECT_FALSE(RichTextConverter::ConvertTokenInter(RichTextConverter::TokenType::None, "x", false));
  RichTextConverter::SetAttackWeapon("");
}

// The first group that lists the language shows; without one the group that lists none. Groups that do not
// list it hide, the shown group's objects among them; a later group that lists it too is left alone.
TEST_F(Localisation, TheGroupOfTheLanguageShowsAndTheOthersHide) {
  SceneObject& holder = SceneObject::Create("Groups");
  const auto child = [&](const char* name) -> SceneObject& {
    return SceneObject::Create(name, &holder.GetTransform());
  };
  SceneObject& other = child("Other");
  SceneObject& chinese = child("Chinese");
  SceneObject& shared = child("Shared");
  SceneObject& later = child("Later");
  later.SetActive(false);
  auto& replacing = holder.AddComponent<MultiLanguageReplacing>();
  replacing.settings.resize(3);
  replacing.settings[0].sceneObjects = {&other, &shared};
  replacing.settings[1].langs = {LanguageCode::ChineseSimplified, LanguageCode::ChineseTraditional};
  replacing.settings[1].sceneObjects = {&chinese, &shared};
  replacing.settings[2].langs = {LanguageCode::ChineseSimplified};
  replacing.settings[2].sceneObjects = {&later};
  const auto active = [&] {
    return std::vector<bool>{other.IsActive(), chinese.IsActive(), shared.IsActive(), later.IsActive()};
  };
  Step();
  EXPECT_EQ(active(), (std::vector<bool>{true, false, false, false})) << "English";
  later.SetActive(true);
  ASSERT_TRUE(MultiLanguage::Instance()->SetPreferLanguage(LanguageCode::ChineseSimplified));
  EXPECT_EQ(active(), (std::vector<bool>{false, true, false, true})) << "Chinese";
  MultiLanguage::Instance()->SetPreferLanguage(LanguageCode::English);
  EXPECT_EQ(active(), (std::vector<bool>{true, false, false, false})) << "English again";
}

// Texts pieced together at random from the bits that tokens, markup and subtitle files are made of: each
// converts, lays out and reads without an exception.
// Dates in the short and the general forms of the texts' culture; a rune's level follows its name in the
// single-character numerals, its description after a half-width colon and a blank in either language.
TEST_F(Localisation, DatesAndRuneNamesReadAsTheLanguageWritesThem) {
  const engine::DateTime evening =
      engine::DateTime::From({.year = 2030, .month = 1, .day = 9, .hour = 18, .minute = 7, .second = 5});
  const DataManager& data = DataManager::Instance();
  const auto wind =
      std::ranges::find_if(data.metaRuneList, [](const auto* rune) { return rune->dataId == 30004; });
  ASSERT_NE(wind, data.metaRuneList.end());
  const RuneData rune(**wind, 2);
  struct Case {
    const Language* language;
    std::string dateTime, general, date, runeStart;
  };
  for (const Case& each :
       {Case{Language::En(), "1/9/2030 6:07 PM", "1/9/2030 6:07:05 PM", "1/9/2030", "Rune of Wind \u2161: "},
        Case{Language::Sc(), "2030/1/9 18:07", "2030/1/9 18:07:05", "2030/1/9", "风之符文 \u2161: "}}) {
    ASSERT_TRUE(MultiLanguage::Instance()->SetLanguage(each.language));
    EXPECT_EQ(ShortDateTimeText(evening), each.dateTime);
    EXPECT_EQ(GeneralDateTimeText(evening), each.general);
    EXPECT_EQ(ShortDateText(evening), each.date);
    EXPECT_TRUE(rune.GetDetailDescription().starts_with(each.runeStart)) << rune.GetDetailDescription();
  }
  MultiLanguage::Instance()->SetLanguage(Language::En());
}

TEST_F(Localisation, NoMalformedTextOrSubtitleThrows) {
  const std::vector<std::string> textBits = Split(
      "<~>~:~/~|~\"~\\~ ~,~<input:~<combo:~<ML:~<prop:~<style:~<sprite:~<action:~<specialskill:~"
      "<attackweapon:~<8:~game~UI~attack~systemaxis~end~good~0~1~7~-3~99999999999~up~left~#ctrl/confirm~#~u~"
      "x~4e2d~d800~n~q~中~\xFF~<b>~</b>~<color=~#FF00~<size=~%~<sprite name=~<br>~\n",
      '~');
  const std::vector<std::string> subtitleBits = Split(
      "[Events]~[V4+ Styles]~\n~\r\n~Format: ~Name, Fontsize, PrimaryColour, Alignment, MarginV~"
      "Start, End, Style, MarginV, Text~Dialogue: ~Comment: ~Style: ~,~0:00:01.00~1:2:3,5~99:99:99~-->~->~"
      "--->~{\\fad(~200~, x~)}~{~}~&H00FFFFFF~&H~Default~\\N~1~9~-1~~\xEF\xBB\xBF~text",
      '~');
  std::mt19937 draw(7);
  const auto piece = [&draw](const auto& bits) {
    std::string text;
    for (auto count = draw() % 40; count-- > 0;) text += bits[draw() % bits.size()];
    return text;
  };
  for (int round = 0; round < 5000; ++round) {
    const std::string raw = piece(textBits);
    SCOPED_TRACE(raw);
    std::string shown;
    ASSERT_NO_THROW(shown = RichTextConverter::Convert(raw, round % 2 == 0, round % 3 == 0));
    ASSERT_NO_THROW(TextLayout::Set(RichText::Parse(shown), {.size = 20}, 300));
  }
  for (int round = 0; round < 5000; ++round) {
    const std::string file = piece(subtitleBits);
    SCOPED_TRACE(file);
    ASSERT_NO_THROW(SubtitleParser::LoadAssFile(file));
    ASSERT_NO_THROW(SubtitleParser::LoadSrtFile(file));
  }
}

// A label follows the text it was given last: a localised text given after a rich one, or a rich one after a
// localised one, is what a change of language leaves on it.
TEST_F(Localisation, ALabelKeepsItsLastTextThroughAChangeOfLanguage) {
  struct English {
    ~English() { MultiLanguage::Instance()->SetPreferLanguage(LanguageCode::English); }
  } restore;
  Label& label = Deref(Spawn(R"({"components": [{"type": "Label"}]})").GetComponent<Label>());
  SetMLText(&label, MLString(MLKey::ctrl_cancel));
  SetRichText(&label, "plain");
  MultiLanguage::Instance()->SetPreferLanguage(LanguageCode::ChineseSimplified);
  Step();
  EXPECT_EQ(label.Text(), "plain") << "the earlier localised text came back";

  SetRichText(&label, "plain");
  SetMLText(&label, MLString(MLKey::ctrl_cancel));
  MultiLanguage::Instance()->SetPreferLanguage(LanguageCode::English);
  Step();
  EXPECT_EQ(label.Text(), "Cancel") << "the earlier rich text came back";
}

TEST_F(Localisation, ACappedAmountLosesItsMarkWhenItFitsAgain) {
  SceneObject& object = Spawn(R"({"components": [{"type": "Label"},
      {"type": "TextCurrency", "text": ".", "maxLength": 3, "exceedSuffix": "+"}]})");
  for (const auto& [amount, shown] : {std::pair(1000, "999+"), std::pair(999, "999")}) {
    object.GetComponent<TextCurrency>()->SetString(amount);
    EXPECT_EQ(object.GetComponent<Label>()->Text(), shown);
  }
}

// Shown for a while, a counter fades out over a second and then goes; shown again meanwhile, it is whole
// again and waits its time anew.
TEST_F(Localisation, ACounterShownForAWhileFadesAndGoesUnlessShownAgain) {
  SceneObject& object = Spawn(R"({"components": [{"type": "Label"}, {"type": "Image"},
      {"type": "TextCurrency", "text": ".", "icon": ".", "usage": "Diamond"}]})");
  TextCurrency& counter = Deref(object.GetComponent<TextCurrency>());
  const Image& icon = Deref(object.GetComponent<Image>());
  counter.ShowForTime(0.5f);
  StepSeconds(1);
  ASSERT_TRUE(object.IsActive());
  EXPECT_LT(icon.color.a, 1) << "not fading half a second into its fade";
  counter.ShowForTime(0.5f);
  EXPECT_EQ(icon.color.a, 1);
  StepSeconds(1);
  EXPECT_TRUE(object.IsActive()) << "the first fade went on after the second showing";
  StepSeconds(0.7f);
  EXPECT_FALSE(object.IsActive());
}

}  // namespace
}  // namespace game
