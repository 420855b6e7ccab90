#include <gtest/gtest.h>

#include "engine/core/strings.h"
#include "engine/text/text_layout.h"
#include "engine/text/unicode.h"
#include "support/allocations.h"

namespace engine {
namespace {

std::string Shown(const RichText& text) {
  std::u32string codes;
  for (const StyledCharacter& character : text.characters) codes += character.code;
  return ToUtf8(codes);
}

std::vector<std::string> Lines(std::string_view markup, float width) {
  const RichText text = RichText::Parse(markup);
  std::map<float, std::u32string> byBaseline;
  for (const PlacedCharacter& each : TextLayout::Set(text, {.size = 20}, width).characters)
    byBaseline[-each.pen.y] += each.source->code;
  std::vector<std::string> lines;
  for (const auto& [baseline, codes] : byBaseline) lines.emplace_back(Trim(ToUtf8(codes)));
  return lines;
}

TEST(Markup, TakesOutTheTagsItKnowsAndShowsTheRest) {
  const std::pair<const char*, const char*> cases[] = {{"<b>a</b><I>b</I>", "ab"},
                                                       {"a<br>b", "a\nb"},
                                                       {"</b>stray", "stray"},
                                                       {"1 < 2 > 0", "1 < 2 > 0"},
                                                       {"<<b>x", "<x"},
                                                       {"<blink>x", "<blink>x"},
                                                       {"<color=nope>x", "<color=nope>x"},
                                                       {"<size=1e30>x", "<size=1e30>x"},
                                                       {"open <color=red", "open <color=red"},
                                                       {"<>", "<>"},
                                                       {"\xFF<", "\uFFFD<"}};
  // A label reads each new text into the storage of the one before, which leaves nothing behind.
  RichText reused = RichText::Parse("<link=old>stale</link> words of the text before");
  for (const auto& [markup, shown] : cases) {
    EXPECT_EQ(Shown(RichText::Parse(markup)), shown) << markup;
    RichText::Parse(markup, reused);
    EXPECT_EQ(Shown(reused), shown) << markup;
    EXPECT_TRUE(reused.links.empty()) << markup;
  }
  RichText::Plain("<b>", reused);
  EXPECT_EQ(Shown(reused), "<b>");
  // Broken bytes come out as the strings' own decoding gives them.
  for (const char* broken : {"\xE7\x81"
                             "x",
                             "\xC0\x80"
                             "a",
                             "\xED\xA0\x80"
                             "b",
                             "\xF4\x90\x80\x80", "\xE7\x81\xAF\xF0\x9F"}) {
    EXPECT_EQ(Shown(RichText::Parse(broken)), ToUtf8(ToUtf32(broken))) << broken;
  }
}

TEST(Markup, NestedTagsRestoreWhatWasInForce) {
  const RichText text = RichText::Parse("<color=FF0000>a<color=#00FF00><size=50%>b</size></color>c</color>d");
  ASSERT_EQ(text.characters.size(), 4u);
  EXPECT_EQ(text.characters[1].color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(text.characters[1].size.Resolve(30), 15);
  EXPECT_EQ(text.characters[2].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(text.characters[2].size.Resolve(30), 30);
  EXPECT_FALSE(text.characters[3].color);
}

TEST(TextLayout, WrapsByTheRulesOfEachScript) {
  using List = std::vector<std::string>;
  EXPECT_EQ(Lines("the drowned keep", 130), (List{"the drowned", "keep"}));
  // Chinese breaks between characters, but never before a comma.
  EXPECT_EQ(Lines("古堡已沉，灯火", 80), (List{"古堡已", "沉，灯火"}));
  EXPECT_EQ(Lines("abc", 0), (List{"a", "b", "c"}));
  // A nobr run breaks only at its ends, unless it is wider than the line by itself.
  EXPECT_EQ(Lines("the <nobr>drowned keep</nobr>", 150), (List{"the", "drowned keep"}));
  EXPECT_EQ(Lines("古堡已沉", 40), (List{"古堡", "已沉"}));
  EXPECT_EQ(Lines("古<nobr>堡已</nobr>沉", 40), (List{"古", "堡已", "沉"}));
  EXPECT_EQ(Lines("<nobr>abc</nobr>", 0), (List{"a", "b", "c"}));
}

// A paragraph's last line does not hold a single letter where the line above can give it one more.
TEST(TextLayout, ALastLineTakesASecondLetterFromTheLineAbove) {
  using List = std::vector<std::string>;
  const std::pair<const char*, List> cases[] = {
      {"古堡已沉", {"古堡", "已沉"}},
      {"古堡已沉。", {"古堡", "已沉。"}},
      {"古堡已沉灯火", {"古堡已", "沉灯火"}},
      {"古堡已\n沉", {"古堡已", "沉"}},             // a paragraph of its own
      {"古<nobr>堡已</nobr>沉", {"古堡已", "沉"}},  // the line above would keep one
      {"古堡已沉灯火未熄灭", {"古堡已", "沉灯火", "未熄灭"}},
      {"古堡已沉灯火未", {"古堡已", "沉灯", "火未"}},
  };
  for (const auto& [markup, lines] : cases) EXPECT_EQ(Lines(markup, 60), lines) << markup;
  EXPECT_EQ(Lines("abc", 0), (List{"a", "b", "c"}));
}

TEST(TextLayout, ATextGivenItsOwnWidthStaysOnOneLine) {
  const RichText text = RichText::Parse("Lamp <b>Acolyte</b> 灯");
  const float width = TextLayout::Set(text, {.size = 27}).size.x;
  EXPECT_EQ(TextLayout::Set(text, {.size = 27}, width).lineCount, 1);
  EXPECT_EQ(TextLayout::Set(text, {.size = 27}, width - 1).lineCount, 2);
}

// A floating number lays each new text into the layout of the one before: it comes out as a fresh layout
// would, with nothing of the longer text before it left, and in the storage it already has.
TEST(TextLayout, ALayoutSetIntoAnOldOneIsAsFreshAndAllocatesNothing) {
  TextLayout reused = TextLayout::Set(RichText::Parse("a much longer text\nover two lines"), {.size = 20});
  const RichText text = RichText::Parse("1 234");
  const TextLayout fresh = TextLayout::Set(text, {.size = 20});  // which also draws the glyphs
  EXPECT_EQ(CountAllocations([&] { TextLayout::Set(text, {.size = 20}, TextLayout::kUnlimited, reused); }),
            0);
  EXPECT_EQ(reused.size, fresh.size);
  EXPECT_EQ(reused.lineCount, 1);
  ASSERT_EQ(reused.characters.size(), fresh.characters.size());
  for (size_t i = 0; i < fresh.characters.size(); ++i) {
    EXPECT_EQ(reused.characters[i].pen, fresh.characters[i].pen);
    EXPECT_EQ(reused.characters[i].source, fresh.characters[i].source);
  }
}

TEST(Unicode, ChineseSortsByPinyin) {
  EXPECT_LT(CollateTexts("冰", "火", "zh-Hans"), 0);
  EXPECT_GT(CollateTexts("雷", "火", "zh-Hans"), 0);
  EXPECT_EQ(LanguageTag("zh_TW"), "zh-Hant-TW");
  EXPECT_EQ(ChineseToPinyin("冰火"), "bing huo");
  EXPECT_EQ(ChineseToPinyin("Rune 2"), "Rune 2");
}

}  // namespace
}  // namespace engine
