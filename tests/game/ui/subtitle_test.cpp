#include "engine/ui/graphics/label.h"
#include "engine/ui/ui_rect.h"
#include "game/ui/subtitles/subtitle_player.h"
#include "support/engine_test.h"

namespace game {
namespace {

constexpr std::string_view kAss = R"([V4+ Styles]
Format: Name, Fontname, Fontsize, PrimaryColour, Alignment, MarginL, MarginR, MarginV
Style: Low,Serif,60,&H000080FF,2,0,0,30
[Events]
Format: Layer, Start, End, Style, MarginV, Text
Dialogue: 0,0:00:10.00,0:00:12.00,Low,0,{\fad(500, 500)}Deep,\Nstill {\an8}water
Comment: 0,0:00:01.00,0:00:02.00,Low,0,never shown
Dialogue: 0,0:00:01.00,soon,Low,0,no end
Dialogue: 0,0:00:01.00,0:00:02.00,low,0,no such style
)";

struct Subtitles : EngineTest {
  // A player with a single line template.
  static SubtitlePlayer& SpawnPlayer() {
    return *Spawn(
                R"({"components": [{"type": "SubtitlePlayer", "presentRoot": ".", "textTemplates": [[2, "Line"]]}],
      "children": [{"name": "Line", "active": false,
                    "components": [{"type": "UIRect"}, {"type": "Label"}, {"type": "SubtitleText", "text": "."}]}]})")
                .GetComponent<SubtitlePlayer>();
  }
};

TEST_F(Subtitles, AnEventIsShownAndFadedByTheVideosClock) {
  const auto subtitle = std::make_shared<Subtitle>(SubtitleParser::LoadAssFile(kAss));
  ASSERT_EQ(subtitle->events.size(), 1u);
  EXPECT_EQ(subtitle->events[0].text, "Deep,\nstill {\\an8}water");
  EXPECT_EQ(subtitle->presets.at("Low").color, Color::FromBytes(255, 128, 0));

  SubtitlePlayer& player = SpawnPlayer();
  double time = 0;
  player.Init([&] { return time; });
  player.SetSubtitle(subtitle);
  player.Play();
  for (const auto& [moment, alpha] :
       {std::pair(9.9, -1.f), {10.25, 0.5f}, {11, 1}, {11.75, 0.5f}, {12.01, -1}}) {
    time = moment;
    Step();
    EXPECT_FLOAT_EQ(player.ShownTexts().empty() ? -1 : player.ShownTexts()[0]->text->Alpha(), alpha)
        << moment;
  }
}

// A new subtitle takes the old one's lines off the screen, though none of its own is due yet.
TEST_F(Subtitles, ANewSubtitleTakesTheLastOnesLinesAway) {
  SubtitlePlayer& player = SpawnPlayer();
  double time = 11;
  player.Init([&] { return time; });
  player.SetSubtitle(std::make_shared<Subtitle>(SubtitleParser::LoadAssFile(kAss)));
  player.Play();
  Step();
  ASSERT_EQ(player.ShownTexts().size(), 1u);
  const Ref<SubtitleText> line = player.ShownTexts()[0];
  player.SetSubtitle(std::make_shared<Subtitle>(SubtitleParser::LoadAssFile(kAss)));
  time = 1;
  Step();
  EXPECT_TRUE(player.ShownTexts().empty());
  EXPECT_TRUE(!line || !line->Object().IsActive()) << "the last subtitle's line is still up";
}

// An offset moves its line right and up by its values; a fire fade dissolves the glyphs instead of fading
// them and leaves them whole at its end; a line goes back to its pool, and comes out again only for an event
// of an equal preset.
TEST_F(Subtitles, EffectsMoveAndDissolveTheirLinesWhichArePooledByPreset) {
  const auto subtitle = std::make_shared<Subtitle>(SubtitleParser::LoadAssFile(R"([V4+ Styles]
Format: Name, Fontname, Fontsize, PrimaryColour, Alignment, MarginL, MarginR, MarginV
Style: Low,Serif,60,&H000080FF,2,0,0,30
[Events]
Format: Layer, Start, End, Style, MarginV, Text
Dialogue: 0,0:00:01.00,0:00:02.00,Low,0,{\offset(20,-10)}moved
Dialogue: 0,0:00:03.00,0:00:04.00,Low,0,{\fire_fade(500,500)}burnt
Dialogue: 0,0:00:05.00,0:00:06.00,Low,0,{\offset(20,-10)}again
)"));
  ASSERT_EQ(subtitle->events.size(), 3u);
  auto& player =
      *Spawn(
           R"({"components": [{"type": "SubtitlePlayer", "presentRoot": ".", "textTemplates": [[262, "Line"]]}],
      "children": [{"name": "Line", "active": false,
                    "components": [{"type": "UIRect"}, {"type": "Label"}, {"type": "SubtitleText", "text": "."}]}]})")
           .GetComponent<SubtitlePlayer>();
  double time = 0;
  player.Init([&] { return time; });
  player.SetSubtitle(subtitle);
  player.Play();
  const auto shownAt = [&](double moment) {
    time = moment;
    Step();
    return player.ShownTexts().size() == 1 ? player.ShownTexts()[0].Get() : nullptr;
  };

  SubtitleText* moved = shownAt(1.5);
  ASSERT_TRUE(moved);
  const Vec2 at = UIRect::Of(*moved).AnchoredPosition();
  EXPECT_FLOAT_EQ(at.x, 20);
  EXPECT_FLOAT_EQ(at.y, moved->text->PreferredHeight() / 2 + 30 - 10);

  SubtitleText* burnt = shownAt(3.25);
  ASSERT_TRUE(burnt);
  EXPECT_NE(burnt, moved) << "a line was reused for another preset";
  EXPECT_FLOAT_EQ(burnt->text->dissolve, 0.5f);
  EXPECT_FLOAT_EQ(burnt->text->Alpha(), 1);
  EXPECT_EQ(shownAt(4.01), nullptr);
  EXPECT_EQ(burnt->text->dissolve, 0) << "a fire fade left its glyphs eaten";

  EXPECT_EQ(shownAt(5.5), moved) << "the line of an equal preset was not taken from the pool";
}

// An event keeps its style's preset and its own overrides apart, and makes the preset it shows with from
// them when first asked: a copy that knows where it came from. An event without overrides shows with its
// style's preset itself. Presets alike but for a hair of colour are equal.
TEST_F(Subtitles, AnEventsOverridesMakeItsPresetFromItsStyles) {
  const Subtitle subtitle = SubtitleParser::LoadAssFile(R"([V4+ Styles]
Format: Name, Fontname, Fontsize, PrimaryColour, Alignment, MarginL, MarginR, MarginV
Style: Low,Serif,60,&H000080FF,2,0,0,30
[Events]
Format: Layer, Start, End, Style, MarginV, Text
Dialogue: 0,0:00:01.00,0:00:02.00,Low,12,{\fad(100,200)}raised
Dialogue: 0,0:00:03.00,0:00:04.00,Low,0,plain
)");
  ASSERT_EQ(subtitle.events.size(), 2u);
  const Subtitle::TextPreset& style = subtitle.presets.at("Low");
  const Subtitle::Event& raised = subtitle.events[0];
  EXPECT_EQ(raised.sourcePreset, style);
  EXPECT_EQ(raised.arguments.size(), 2u);
  const Subtitle::TextPreset& shown = raised.GetSubstancePreset();
  EXPECT_EQ(&shown, &raised.GetSubstancePreset()) << "made again";
  EXPECT_EQ(shown.MarginV, 12);
  EXPECT_EQ(shown.effects, (std::vector<Subtitle::EffectData>{{"fad", {100, 200}}}));
  EXPECT_EQ(shown.GetSourcePreset(), style);
  EXPECT_TRUE(style.effects.empty()) << "the style was changed";

  const Subtitle::TextPreset& plain = subtitle.events[1].GetSubstancePreset();
  EXPECT_EQ(plain, style);
  const Subtitle::TextPreset again = style.CreateSubstancePreset(raised.arguments);
  EXPECT_EQ(again, shown);
  EXPECT_EQ(again.GetHashCode(), shown.GetHashCode()) << "equal presets hash apart";
  EXPECT_NE(plain.GetHashCode(), shown.GetHashCode());
  EXPECT_EQ(&plain.GetSourcePreset(), &plain);
  Subtitle::TextPreset nearly = style;
  nearly.color.r += 5e-6f;
  EXPECT_EQ(nearly, style);
  nearly.color.r += 1e-3f;
  EXPECT_NE(nearly, style);
}

// Styles are read from their section and events from theirs; a line out of its place is not.
TEST_F(Subtitles, EachKindOfLineIsReadInItsOwnSection) {
  const Subtitle read = SubtitleParser::LoadAssFile(R"([Script Info]
Style: Early,Serif,60,&H000080FF,2,0,0,30
[V4+ Styles]
Format: Name, Fontname, Fontsize, PrimaryColour, Alignment, MarginL, MarginR, MarginV
Style: Low,Serif,60,&H000080FF,2,0,0,30
Format: Layer, Start, End, Style, MarginV, Text
Dialogue: 0,0:00:01.00,0:00:02.00,Low,0,among the styles
[Events]
Format: Layer, Start, End, Style, MarginV, Text
Dialogue: 0,0:00:03.00,0:00:04.00,Low,0,in its place
)");
  EXPECT_FALSE(read.presets.contains("Early"));
  ASSERT_EQ(read.events.size(), 1u);
  EXPECT_EQ(read.events[0].text, "in its place");
}

TEST_F(Subtitles, SrtSurvivesWritingAndReading) {
  const auto read = SubtitleParser::LoadSrtFile("1\r\n00:00:01,500 -> 00:01:02,500\r\nTwo\r\nlines\r\n");
  ASSERT_TRUE(read);
  const std::string path = DataDir() / "out.srt";
  ASSERT_TRUE(SubtitleParser::SaveToSrt(*read, path));
  EXPECT_EQ(ReadTextFile(path), "1\n00:00:01,500 --> 00:01:02,500\nTwo\nlines\n\n");
  EXPECT_FALSE(SubtitleParser::LoadSrtFile("1\n00:00:01 --> later\ntext"));
}

TEST_F(Subtitles, NoPieceOfAFileIsFatal) {
  for (size_t cut = 0; cut < kAss.size(); ++cut) {
    for (const std::string_view piece : {kAss.substr(0, cut), kAss.substr(cut)}) {
      EXPECT_LE(SubtitleParser::LoadAssFile(piece).events.size(), 1u);
      SubtitleParser::LoadSrtFile("1\n" + std::string(piece));
    }
  }
}

}  // namespace
}  // namespace game
