#include "engine/ui/graphics/label.h"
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

using Subtitles = EngineTest;

TEST_F(Subtitles, AnEventIsShownAndFadedByTheVideosClock) {
  const auto subtitle = std::make_shared<Subtitle>(SubtitleParser::LoadAssFile(kAss));
  ASSERT_EQ(subtitle->events.size(), 1u);
  EXPECT_EQ(subtitle->events[0].text, "Deep,\nstill {\\an8}water");
  EXPECT_EQ(subtitle->presets.at("Low").color, Color::FromBytes(255, 128, 0));

  auto& player =
      *Spawn(
           R"({"components": [{"type": "SubtitlePlayer", "presentRoot": ".", "textTemplates": [[2, "Line"]]}],
      "children": [{"name": "Line", "active": false,
                    "components": [{"type": "UIRect"}, {"type": "Label"}, {"type": "SubtitleText", "text": "."}]}]})")
           .GetComponent<SubtitlePlayer>();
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
