#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "packager/art/svg_sheet.h"
#include "packager/movie/movie_recipe.h"

namespace packager {

inline constexpr int kMovieWidth = 960;
inline constexpr int kMovieHeight = 540;
inline constexpr int kMovieFrameRate = 24;
// Every shot is drawn on a canvas of this size, the title vista's, which the camera looks at a part of.
inline constexpr int kCanvasWidth = 1920;
inline constexpr int kCanvasHeight = 1080;

// The sprites of an SVG file under content/assets, by its name there.
using Artwork = std::function<std::vector<SpriteSource>(const std::string& file)>;

// Draws the pictures of a movie: each shot once on its canvas, then the camera's view of it, frame by frame,
// out of black, cross-faded into the next shot and back into black at the end.
class MovieFrames {
 public:
  // Throws when the recipe names art that cannot be drawn.
  MovieFrames(const MovieRecipe& recipe, const Artwork& artwork);

  int Count() const { return count; }
  double Seconds() const { return static_cast<double>(count) / kMovieFrameRate; }
  // Four bytes a pixel, top row first; good until the next call.
  std::span<const uint8_t> Draw(int frame);
  // The frame that stands for the movie in a list: well into its second shot, where the hero is.
  int ThumbnailFrame() const;

 private:
  // Opaque, top row first, a float a channel.
  struct Canvas {
    std::vector<float> rgb;
  };

  MovieView ViewAt(size_t shot, float seconds) const;
  void ViewInto(const Canvas& canvas, const MovieView& view, float weight);

  std::vector<MovieShot> shots;
  std::vector<Canvas> canvases;
  std::vector<int> firstFrames;
  int count = 0;
  std::vector<float> mixed;
  std::vector<uint8_t> picture;
};

}  // namespace packager
