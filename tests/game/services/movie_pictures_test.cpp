// Each movie as the movie panel shows it, with its subtitles in both languages, saved under the build
// folder's pictures for a person to look at.
#include "engine/render/graphics.h"
#include "engine/ui/graphics/label.h"
#include "engine/video/video_player.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/services/screens/panel_movie.h"
#include "game/ui/menu_test.h"
#include "game/ui/subtitles/subtitle_player.h"

namespace game {
namespace {

// Plays six movies in English and then in simplified Chinese, pausing each on a subtitled frame to
// check its text and brightness and save a screenshot. Each movie is skipped and the start panel
// must be back on top before the next one opens, so a failed ASSERT ends the whole run.
class MoviePictures : public engine::Drawn<MenuTest> {};

// Averages red, green and blue over the pixels and leaves out alpha: one pixel of 30, 60, 90 gives
// 60. An empty picture gives NaN, which fails the EXPECT_GT below.
double MeanBrightness(const Bitmap& picture) {
  double sum = 0;
  for (size_t i = 0; i < picture.rgba.size(); i += 4)
    sum += picture.rgba[i] + picture.rgba[i + 1] + picture.rgba[i + 2];
  return sum / 3 / static_cast<double>(picture.rgba.size() / 4);
}

TEST_F(MoviePictures, EveryMovieShowsItsPictureAndItsSubtitlesInBothLanguages) {
  const Path folder = BuildDir() / "pictures" / "movies";
  std::filesystem::create_directories(folder);
  for (const auto& [language, key] :
       {std::pair(LanguageCode::English, "en"), {LanguageCode::ChineseSimplified, "sc"}}) {
    MultiLanguage::Instance()->SetPreferLanguage(language);
    Settle();
    for (const char* name : {"CharacterMovies/Halden", "CharacterMovies/Vessa", "CharacterMovies/Wren",
                             "CharacterMovies/Morrow", "EndingMovies/Ending1", "EndingMovies/Ending2"}) {
      SCOPED_TRACE(fmt::format("{} {}", name, key));
      PanelMovie* movie = PanelMovie::PlayMovie(name);
      ASSERT_TRUE(movie);
      // Well into the second shot, while its line is up.
      ASSERT_TRUE(StepUntil([&] { return movie->videoPlayer->Time() > 8.5; }, 15));
      ASSERT_EQ(movie->subtitlePlayer->ShownTexts().size(), 1u);
      const std::string line = movie->subtitlePlayer->ShownTexts()[0]->text->Text();
      // Lowercase Latin letters must appear exactly when the language is English, so a single one
      // in a Chinese line fails.
      EXPECT_EQ(line.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos,
                language == LanguageCode::English)
          << line;
      const Bitmap picture = Graphics::Screenshot();
      EXPECT_GT(MeanBrightness(picture), 25);
      // Keeps what follows the slash: "EndingMovies/Ending1" in English becomes "Ending1_en.png".
      // The key stops the second language overwriting the first.
      std::string file =
          fmt::format("{}_{}.png", std::string(name).substr(std::string(name).find('/') + 1), key);
      EXPECT_TRUE(picture.SavePng((folder / file).string()));
      movie->OnSkip();
      Settle();
      ASSERT_EQ(Top(), PanelType::Start);
    }
  }
}

}  // namespace
}  // namespace game
