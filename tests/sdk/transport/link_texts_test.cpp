// Texts with links: which characters a link covers, where a click lands, and how anchors become the label's
// own numbered links.
#include "sdk/transport/core/link_texts.h"

#include <gmock/gmock.h>

#include "engine/platform/devices.h"
#include "engine/ui/canvas.h"
#include "sdk/transport/webview/language_id_transformer.h"
#include "support/engine_test.h"

namespace sdk {
namespace {

using engine::Vec2;

// Indices count quad corners, four to a character, and the end is exclusive. Here "a" takes 0 to 4
// and the space takes none, so "b" runs from 4 to 8.
TEST(LinkTexts, AnAnchorBecomesAColouredRunOverItsOwnQuads) {
  VelkaroHyperlinkText text;
  EXPECT_EQ(text.GetDealedText("a <a href=x>b</a> c"), "a <color=#4376e2>b</color> c");
  ASSERT_EQ(text.Links().size(), 1u);
  EXPECT_EQ(text.Links()[0].startIndex, 4);
  EXPECT_EQ(text.Links()[0].endIndex, 8);
  EXPECT_EQ(text.Links()[0].linkUrl, "x");

  // The second link starts after the first one's characters and the visible ones between them; tags and
  // white space take no quad, and a Chinese character takes one.
  EXPECT_EQ(text.GetDealedText("<b>条款</b> <a href=\"/t\">服务</a> and <a href=/p>pri vacy</a>"),
            "<b>条款</b> <color=#4376e2>服务</color> and <color=#4376e2>pri vacy</color>");
  ASSERT_EQ(text.Links().size(), 2u);
  EXPECT_EQ(text.Links()[0].startIndex, 8);
  EXPECT_EQ(text.Links()[0].endIndex, 16);
  // The address is kept as it was written, quotes included.
  EXPECT_EQ(text.Links()[0].linkUrl, "\"/t\"");
  // Seven characters come before this link: two, two and the three of "and". Its end adds the
  // whole length of its text, 8 with the inner space, which gives 15.
  EXPECT_EQ(text.Links()[1].startIndex, 4 * 7);
  EXPECT_EQ(text.Links()[1].endIndex, 4 * 15);

  text.SetHyperLinkColorHtml(1, 0.5f, 0, 1);
  // Half of 255 rounds up to 128, hex 80. The alpha is not part of the tag.
  EXPECT_EQ(text.ColorTag(), "<color=#FF8000>");
}

TEST(LinkTexts, OnlyAPointStrictlyInsideAnAreaIsAHit) {
  VelkaroHyperlinkText text;
  text.GetDealedText("a<a href=one>b</a><a href=two>c</a>");
  // One cell for each visible character, so "one" covers x from 10 to 20 and "two" from 20 to 30.
  text.ComputeClickAreas({{0, 0, 10, 10}, {10, 0, 10, 10}, {20, 0, 10, 10}});
  std::vector<std::string> clicked;
  text.onHrefClick().Subscribe(
      [&](const VelkaroHyperlinkText::HyperlinkInfo& link) { clicked.push_back(link.linkUrl); });
  // Just (15, 5) and (25, 5) lie inside a link. The next three are on edges, one of them shared by
  // both links, and (5, 5) is on the plain "a".
  for (const Vec2& point : {Vec2(15, 5), Vec2(10, 5), Vec2(20, 5), Vec2(15, 10), Vec2(25, 5), Vec2(5, 5)}) {
    text.HitTest(point);
  }
  EXPECT_THAT(clicked, testing::ElementsAre("one", "two"));

  // A link beyond the laid-out characters has no area.
  text.ComputeClickAreas({{0, 0, 10, 10}});
  EXPECT_TRUE(text.Links()[0].clickAreas.empty());
}

TEST(LinkTexts, AnchorsAndKitTagsBecomeNumberedLinksWithTheirAddresses) {
  VelkaroRichTextPreprocessor preprocessor;
  EXPECT_EQ(preprocessor.PreprocessText("Read <a href=\"https://duskmere.test/terms\">the terms</a> first"),
            "Read <link=\"qvlink_0\">the terms</link> first");
  EXPECT_EQ(preprocessor.GetLinkInfoByLinkId("qvlink_0"), "https://duskmere.test/terms");
  // An id that was not given out, or an empty one, has an empty address.
  EXPECT_EQ(preprocessor.GetLinkInfoByLinkId("qvlink_1"), "");
  EXPECT_EQ(preprocessor.GetLinkInfoByLinkId(""), "");

  // Curly quotes are taken off the address, a space may stand in place of the equals sign, and a
  // tag left open is closed at the end of the text.
  EXPECT_EQ(preprocessor.PreprocessText("<qvlink=\u2018page\u2019>one</qvlink>\n<qvlink page2>two"),
            "<link=\"qvlink_0\">one</link>\n<link=\"qvlink_1\">two</link>");
  // Numbering starts again with each text, so the id that led to the terms now leads to "page". An
  // id is good only until the next text is processed.
  EXPECT_EQ(preprocessor.GetLinkInfoByLinkId("qvlink_0"), "page");
  EXPECT_EQ(preprocessor.GetLinkInfoByLinkId("qvlink_1"), "page2");
  EXPECT_EQ(preprocessor.PreprocessText(""), "");
}

TEST(LinkTexts, ChineseNamesTheSimplifiedScript) {
  EXPECT_EQ(LanguageIdTransformer::ToLanguageId(ClientLanguage::Chinese), "zh-Hans");
  EXPECT_EQ(LanguageIdTransformer::ToLanguageId(ClientLanguage::ChineseSimplified), "zh-Hans");
  EXPECT_EQ(LanguageIdTransformer::ToLanguageId(ClientLanguage::FarsiIran), "fa-IR");
}

// Puts a link component beside a label on a real canvas and clicks it with injected mouse input,
// so layout, hit testing and the click event are tested together.
class LinkTextClicks : public engine::EngineTest {
 protected:
  // The doubled braces are fmt's escapes; the last, single pair takes the component's type.
  // Returns the "Text" child, and keeps the canvas for the tests that need an owner for their
  // listener.
  engine::SceneObject& Build(std::string_view component) {
    canvas = &Spawn(fmt::format(R"({{"components": [{{"type": "UIRect"}}, {{"type": "Canvas"}}], "children": [
        {{"name": "Text", "components": [{{"type": "UIRect", "size": [600, 60]}},
          {{"type": "Label", "fontSize": 40, "alignment": "Left", "wrap": false}}, {{"type": "{}"}}]}}]}})",
                                component));
    return Deref(canvas->GetTransform().FindDescendant("Text")).Object();
  }

  // The screen point of a local one, from the label's own mapping, which is affine.
  static Vec2 ToScreen(engine::Label& label, Vec2 local) {
    const Vec2 origin = label.ScreenToLocal({0, 0});
    const Vec2 x = label.ScreenToLocal({1, 0}) - origin, y = label.ScreenToLocal({0, 1}) - origin;
    const Vec2 d = local - origin;
    const float det = x.x * y.y - x.y * y.x;
    return {(d.x * y.y - d.y * y.x) / det, (x.x * d.y - x.y * d.x) / det};
  }

  // Move, press and release get a step each, so the engine sees them as separate frames.
  static void Click(Vec2 at) {
    engine::InjectInput::MouseMove(at);
    Step();
    engine::InjectInput::Key(engine::KeyCode::Mouse0, true);
    Step();
    engine::InjectInput::Key(engine::KeyCode::Mouse0, false);
    Step();
  }

  engine::SceneObject* canvas = nullptr;
};

TEST_F(LinkTextClicks, AClickOnALinkedCharacterRaisesItsLink) {
  engine::SceneObject& object = Build("VelkaroHyperlinkText");
  auto& text = Deref(object.GetComponent<VelkaroHyperlinkText>());
  auto& label = Deref(object.GetComponent<engine::Label>());
  text.SetText("ab <a href=\"/terms\">cd</a> ef");
  EXPECT_EQ(label.Text(), "ab <color=#4376e2>cd</color> ef");
  // Lets the label lay out its new text before its cells are read.
  Step();
  std::vector<std::string> clicked;
  text.onHrefClick().Subscribe(
      [&](const VelkaroHyperlinkText::HyperlinkInfo& link) { clicked.push_back(link.linkText); });
  const std::vector<engine::Rect> cells = label.CharacterCells();
  // The cells are those of a, b, c, d, e and f, as spaces have none. So cells 2 and 3 are the
  // link's two letters, and cell 0 lies outside it.
  ASSERT_EQ(cells.size(), 6u);
  Click(ToScreen(label, cells[2].Center()));
  Click(ToScreen(label, cells[0].Center()));
  Click(ToScreen(label, cells[3].Center()));
  EXPECT_THAT(clicked, testing::ElementsAre("cd", "cd"));
}

TEST_F(LinkTextClicks, ARichTextClickHandsTheHandlerTheKeptAddress) {
  engine::SceneObject& object = Build("HyperLinkRichText");
  auto& links = Deref(object.GetComponent<HyperLinkRichText>());
  auto& label = Deref(object.GetComponent<engine::Label>());
  // The anchor is set on the label itself, and the component beside it still supplies the address
  // at the click.
  label.SetText("see <a href=\"https://duskmere.test/news\">news</a>");
  Step();
  std::vector<std::string> clicked;
  const auto handler = [&](const HyperLinkRichText::HyperlinkInfoRichText& link) {
    clicked.push_back(link.linkText + "=" + link.linkUrl);
  };
  links.AddHyperLinkClickListener(canvas, handler, nullptr);
  links.AddHyperLinkClickListener(canvas, handler, nullptr);  // once only
  const std::vector<engine::Rect> cells = label.CharacterCells();
  ASSERT_EQ(cells.size(), 7u);
  // "see" fills cells 0 to 2 and "news" 3 to 6, so this is the "e" of the link, and the click
  // after it falls on plain text.
  Click(ToScreen(label, cells[4].Center()));
  Click(ToScreen(label, cells[0].Center()));
  EXPECT_THAT(clicked, testing::ElementsAre("news=https://duskmere.test/news"));
}

TEST_F(LinkTextClicks, AReservedIdIsReportedAndTheTextStillRewritten) {
  // Registered before the call that reports the error, or the report would count as unexpected.
  ExpectError("must not begin with");
  VelkaroRichTextPreprocessor preprocessor;
  // The text's own link keeps its reserved id unchanged, and the anchor is numbered from 0 as if
  // that link were not there.
  EXPECT_EQ(preprocessor.PreprocessText("<link=\"qvlink_7\">own</link> <a href=x>y</a>"),
            "<link=\"qvlink_7\">own</link> <link=\"qvlink_0\">y</link>");
}

}  // namespace
}  // namespace sdk
