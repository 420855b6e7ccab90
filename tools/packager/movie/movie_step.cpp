// Turns "Videos/…/X.movie.json" into the movie "Videos/…/X.mp4": the game's own art, panned over and faded,
// with its own music; and into the sprites "X_img.png" and, for a locked movie, "X_img_gray.png", which show
// it in lists. Movies are slow to make, so each is cached by all that goes into it.
#include <future>
#include <map>
#include <mutex>

#include "engine/audio/wave.h"
#include "engine/core/files.h"
#include "engine/reflect/json.h"
#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "packager/art/svg_sheet.h"
#include "packager/movie/movie_encoder.h"
#include "packager/movie/movie_frames.h"
#include "packager/movie/movie_recipe.h"
#include "packager/packager.h"
#include "packager/sound/sequencer.h"

namespace packager {

ENGINE_DESCRIBE(MovieLayer) { ENGINE_FIELDS(art, sprite, at, scale, turn, opacity, tint); }
ENGINE_DESCRIBE(MovieView) { ENGINE_FIELDS(at, zoom); }
ENGINE_DESCRIBE(MovieShot) { ENGINE_FIELDS(seconds, sky, backdrop, layers, from, to); }
ENGINE_DESCRIBE(MovieRecipe) { ENGINE_FIELDS(music, musicFrom, shots); }

namespace {

// Change it with the drawing or the encoding, so that cached movies are made again.
constexpr const char* kCacheKey = "movie 3";
constexpr int kMoviesAtOnce = 3;
constexpr float kMusicCeiling = 0.9f;
constexpr float kMusicFadeOut = 1.5f;
constexpr int kThumbnailShrink = 3;  // a third of the movie's size each way
// A locked movie's picture: its grey, darkened.
constexpr float kLockedBrightness = 0.55f;

struct Job {
  Source source;
  MovieRecipe recipe;
  std::string input;  // all that the movie depends on
  std::string file;
  std::string address;
  std::string thumbnail;  // its address without the ending
};

Palette ReadPalette(const Package& package) {
  const std::string text = engine::ReadTextFile(package.SourceDir() / "palette.json").value_or("{}");
  const auto colors =
      engine::FromJson<engine::OrderedMap<std::string, std::string>>(text, {.source = "palette.json"});
  return {colors.begin(), colors.end()};
}

std::string ReadAsset(const Package& package, const std::string& name) {
  std::optional<std::string> text = engine::ReadTextFile(package.SourceDir() / "assets" / name);
  if (!text) throw std::runtime_error("there is no " + name);
  return std::move(*text);
}

// The art and music that a movie reads, so that changing any of them makes it again.
std::string InputOf(const Package& package, const Source& source, const MovieRecipe& recipe) {
  std::string input = kCacheKey + source.ReadText();
  for (const MovieShot& shot : recipe.shots) {
    if (!shot.backdrop.empty()) input += ReadAsset(package, shot.backdrop);
    for (const MovieLayer& layer : shot.layers) input += ReadAsset(package, layer.art);
  }
  if (!recipe.music.empty()) {
    input += ReadAsset(package, recipe.music);
    input += engine::ReadTextFile(package.SourceDir() / "instruments.json").value_or("");
  }
  return input + engine::ReadTextFile(package.SourceDir() / "palette.json").value_or("");
}

// A piece of music as the synthesizer plays it, with the gain that brings it to its loudness.
struct Performance {
  std::array<Samples, 2> channels;
  float gain = 1;
};

// Several movies share a piece: each is played once, by whichever movie asks first.
class Performances {
 public:
  std::shared_future<Performance> Of(const Package& package, const std::string& file) {
    const std::scoped_lock lock(mutex);
    auto [entry, isNew] = played.try_emplace(file);
    if (isNew)
      entry->second = std::async(std::launch::deferred, [&package, file] { return Play(package, file); });
    return entry->second;
  }

 private:
  static Performance Play(const Package& package, const std::string& file) {
    const auto music = engine::FromJson<MusicRecipe>(ReadAsset(package, file), {.source = file});
    const auto band = engine::FromJson<Instruments>(
        engine::ReadTextFile(package.SourceDir() / "instruments.json").value_or("{}"),
        {.source = "instruments.json"});
    Performance performance{.channels = Perform(music, band)};
    const size_t length = performance.channels[0].size();
    if (length == 0) throw std::runtime_error(file + " makes no sound");
    double energy = 0;
    for (const Samples& channel : performance.channels)
      energy += std::inner_product(channel.begin(), channel.end(), channel.begin(), 0.0);
    performance.gain = static_cast<float>(music.loudness / std::sqrt(energy / (2 * length) + 1e-12));
    return performance;
  }

  std::mutex mutex;
  std::map<std::string, std::shared_future<Performance>> played;
};

// The music, repeated as often as the movie needs it and faded out at its end.
std::vector<int16_t> PerformMusic(const Performance& performance, const MovieRecipe& recipe, double seconds) {
  const std::array<Samples, 2>& channels = performance.channels;
  const float gain = performance.gain;
  const size_t length = channels[0].size();
  const auto count = static_cast<size_t>(seconds * kSampleRate);
  const auto start = static_cast<size_t>(std::max(0.0f, recipe.musicFrom) * kSampleRate);
  const auto fadeFrom = static_cast<double>(count) - kMusicFadeOut * kSampleRate;
  std::vector<int16_t> samples(count * 2);
  for (size_t i = 0; i < count; ++i) {
    const float fade = i < fadeFrom ? 1 : static_cast<float>((count - i) / (kMusicFadeOut * kSampleRate));
    for (size_t channel = 0; channel < 2; ++channel) {
      const float sample = channels[channel][(start + i) % length] * gain;
      samples[i * 2 + channel] = static_cast<int16_t>(
          engine::RoundToInt(kMusicCeiling * std::tanh(sample / kMusicCeiling) * fade * INT16_MAX));
    }
  }
  return samples;
}

std::string MakeMovie(MovieFrames& frames, const MovieRecipe& recipe, const Performance* music) {
  MovieEncoder encoder({.width = kMovieWidth,
                        .height = kMovieHeight,
                        .frameRate = kMovieFrameRate,
                        .sampleRate = music ? kSampleRate : 0});
  for (int frame = 0; frame < frames.Count(); ++frame) encoder.AddPicture(frames.Draw(frame));
  if (music) encoder.SetSound(PerformMusic(*music, recipe, frames.Seconds()));
  return encoder.Finish();
}

// The movie's picture for lists, a box filter's reduction of one of its frames, as a PNG.
std::string MakeThumbnail(MovieFrames& frames) {
  const std::span<const uint8_t> frame = frames.Draw(frames.ThumbnailFrame());
  engine::Bitmap thumbnail =
      engine::Bitmap::Blank(kMovieWidth / kThumbnailShrink, kMovieHeight / kThumbnailShrink);
  for (int y = 0; y < thumbnail.height; ++y) {
    for (int x = 0; x < thumbnail.width; ++x) {
      int sums[3] = {};
      for (int dy = 0; dy < kThumbnailShrink; ++dy) {
        for (int dx = 0; dx < kThumbnailShrink; ++dx) {
          const size_t at =
              (static_cast<size_t>(y * kThumbnailShrink + dy) * kMovieWidth + x * kThumbnailShrink + dx) * 4;
          for (int c = 0; c < 3; ++c) sums[c] += frame[at + c];
        }
      }
      uint8_t* pixel = thumbnail.Pixel(x, thumbnail.height - 1 - y);
      for (int c = 0; c < 3; ++c)
        pixel[c] = static_cast<uint8_t>(sums[c] / (kThumbnailShrink * kThumbnailShrink));
      pixel[3] = 255;
    }
  }
  return thumbnail.ToPng();
}

std::string Grey(const std::string& png) {
  std::optional<engine::Bitmap> picture = engine::Bitmap::FromPng(png);
  if (!picture) throw std::runtime_error("a thumbnail cannot be read back");
  for (size_t i = 0; i < picture->rgba.size(); i += 4) {
    uint8_t* pixel = &picture->rgba[i];
    const float grey = (0.299f * pixel[0] + 0.587f * pixel[1] + 0.114f * pixel[2]) * kLockedBrightness;
    pixel[0] = pixel[1] = pixel[2] = static_cast<uint8_t>(std::min(grey, 255.0f));
  }
  return picture->ToPng();
}

// A sprite that is a whole picture of its own.
void AddPicture(Package& package, const std::string& pack, const std::string& address,
                const std::string& png) {
  const std::optional<engine::Bitmap> picture = engine::Bitmap::FromPng(png);
  if (!picture) throw std::runtime_error(address + ": it cannot be read back");
  const std::string page = "atlases/" + pack + "/" + address;
  package.Write(page, png);
  engine::Sprite sprite;
  sprite.pixelSize = engine::Vec2(picture->width, picture->height);
  sprite.atlas = page;
  sprite.atlasSize = {picture->width, picture->height};
  const std::string file = "sprites/" + address + ".json";
  package.Write(file, engine::ToJson(sprite));
  package.Add(address, "sprite", file, {pack, "L_Sprite"});
}

void PackageMovies(Package& package) {
  const Palette palette = ReadPalette(package);
  const Artwork artwork = [&](const std::string& file) {
    return ReadSprites(file.substr(0, file.rfind('.')), ReadAsset(package, file), palette);
  };
  Performances performances;
  std::vector<Job> jobs;
  for (Source& source : package.Take(".movie.json")) {
    Job& job = jobs.emplace_back();
    job.recipe = engine::FromJson<MovieRecipe>(source.ReadText(), {.source = source.path});
    job.input = InputOf(package, source, job.recipe);
    job.address = source.name.substr(0, source.name.size() - std::string_view(".movie.json").size()) + ".mp4";
    job.file = source.pack + "/" + job.address;
    job.thumbnail = job.address.substr(0, job.address.size() - std::string_view(".mp4").size());
    job.source = std::move(source);
  }
  // Each movie is made on a thread of its own, a few at a time; only the making, not the writing.
  for (size_t first = 0; first < jobs.size(); first += kMoviesAtOnce) {
    std::vector<std::future<std::pair<std::string, std::string>>> made;
    for (size_t i = first; i < std::min(jobs.size(), first + kMoviesAtOnce); ++i) {
      made.push_back(std::async(std::launch::async, [&, i] {
        const Job& job = jobs[i];
        try {
          // The shots are drawn once, and only when the movie or its picture is not in the cache.
          std::optional<MovieFrames> frames;
          const auto drawn = [&]() -> MovieFrames& {
            if (!frames) frames.emplace(job.recipe, artwork);
            return *frames;
          };
          std::string movie = package.Cached(job.input, [&] {
            const std::optional<Performance> music =
                job.recipe.music.empty() ? std::nullopt
                                         : std::optional(performances.Of(package, job.recipe.music).get());
            return MakeMovie(drawn(), job.recipe, music ? &*music : nullptr);
          });
          return std::pair(std::move(movie),
                           package.Cached("thumbnail " + job.input, [&] { return MakeThumbnail(drawn()); }));
        } catch (const std::exception& error) {
          throw std::runtime_error(fmt::format("{}: {}", job.source.path.string(), error.what()));
        }
      }));
    }
    for (size_t i = first; i < first + made.size(); ++i) {
      const Job& job = jobs[i];
      const auto [movie, thumbnail] = made[i - first].get();
      package.Write(job.file, movie);
      package.Add(job.address, "VideoClip", job.file, {job.source.pack, "L_Video"});
      AddPicture(package, job.source.pack, job.thumbnail + "_img.png", thumbnail);
      AddPicture(package, job.source.pack, job.thumbnail + "_img_gray.png", Grey(thumbnail));
    }
  }
}

// After the sounds, whose instruments the music shares.
const Step kMovies("videos", PackageMovies);

}  // namespace
}  // namespace packager
