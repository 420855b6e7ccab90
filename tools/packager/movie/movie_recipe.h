#pragma once

#include <string>
#include <vector>

#include "engine/core/maths.h"
#include "engine/reflect/described.h"

namespace packager {

// A picture of the game's art put on a shot's canvas.
struct MovieLayer {
  ENGINE_RECORD(MovieLayer)

  std::string art;     // an SVG file under content/assets, such as "L_Common/Role/Halden.svg"
  std::string sprite;  // the id of one of its sprites; "figure" puts a rigged body together; empty: all
  engine::Vec2 at{0};  // canvas pixels from the top left
  float scale = 1;
  float turn = 0;  // degrees, anticlockwise
  float opacity = 1;
  std::string tint;  // a colour that multiplies the picture's, such as "#ffc857"; none: as drawn
};

// Where the camera looks on the canvas.
struct MovieView {
  ENGINE_RECORD(MovieView)

  engine::Vec2 at{960, 540};
  float zoom = 1;
};

// A drawn scene that the camera pans over for a while.
struct MovieShot {
  ENGINE_RECORD(MovieShot)

  float seconds = 5;
  std::vector<std::string> sky;  // colours from top to bottom, under everything
  std::string backdrop;          // a whole SVG file stretched over the canvas
  std::vector<MovieLayer> layers;
  MovieView from;
  MovieView to;
};

// "X.movie.json": shots that cross-fade one into the next, out of black and back into it, over a piece of
// the game's music.
struct MovieRecipe {
  ENGINE_RECORD(MovieRecipe)

  std::string music;  // a ".music.json" file under content/assets
  float musicFrom = 0;
  std::vector<MovieShot> shots;
};

}  // namespace packager
