/*
 * Renders the pictures of a movie made of shots. The constructor paints each shot once onto a
 * large canvas of floats: sky, then backdrop, then layers. For each frame, Draw looks at one
 * canvas, or at two during a cross-fade, through the moving camera of ViewAt, and ViewInto adds
 * each view to a shared buffer. Draw then applies the fades at both ends of the movie and converts
 * to bytes. It reuses its buffers, so the span it returns holds only until the next call.
 */
#include "packager/movie/movie_frames.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

#include "engine/render/texture.h"

namespace packager {
namespace {

using engine::Bitmap;
using engine::Vec2;

constexpr float kFadeInSeconds = 1.0f;
constexpr float kCrossFadeSeconds = 0.8f;
constexpr float kFadeOutSeconds = 1.2f;
// Canvases are opaque, so they need no alpha; the finished picture has four bytes a pixel.
constexpr int kChannels = 3;

// Where each part of a rigged body goes, in the order in which they are drawn: pixels from the body's centre,
// seen from above with the body facing up, and a turn of its own. The rig of the heroes has the same places.
struct FigurePart {
  const char* name;
  const char* orElse;  // a hand drawn once for both sides
  Vec2 at;
  float turn;
};

constexpr FigurePart kFigure[] = {
    {"cape", nullptr, {0, 6}, 0},         {"body", nullptr, {0, 0}, 0},  {"handL", "hand", {-32, -16}, 0},
    {"offhand", nullptr, {-32, -16}, 20}, {"head", nullptr, {0, -3}, 0}, {"handR", "hand", {32, -16}, 0},
    {"weapon", nullptr, {32, -16}, -10},
};

// Eases in and out, with no slope at either end: 0.25 gives about 0.16, 0.5 stays 0.5. Values
// outside 0 to 1 are clamped.
float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Gives each channel as a fraction: in #1c2240, red is 0x1c, or 28, which makes 28 / 255 = 0.11.
std::array<float, 3> ParseColor(const std::string& text) {
  unsigned value = 0;
  if (text.size() != 7 || text[0] != '#' || std::sscanf(text.c_str() + 1, "%6x", &value) != 1) {
    throw std::runtime_error("expected a colour such as #1c2240, not " + text);
  }
  return {((value >> 16) & 0xff) / 255.0f, ((value >> 8) & 0xff) / 255.0f, (value & 0xff) / 255.0f};
}

// Redraws a sprite's document at another size; its view of the drawing stays.
Bitmap DrawScaled(const SpriteSource& sprite, float scale) {
  // Adding a half before the cut to whole numbers rounds to the nearest: 64 at a scale of 0.4 is
  // 25.6 and becomes 26.
  const engine::Vec2i size = engine::Vec2i(engine::Vec2(sprite.size) * scale + 0.5f);
  std::string svg = sprite.svg;
  // Has to match the start that Flattener::Document writes, character for character. As only the
  // size changes there, the shapes are drawn sharp at the new size instead of being stretched.
  const std::string from = fmt::format(R"(<svg width="{}" height="{}")", sprite.size.x, sprite.size.y);
  if (!svg.starts_with(from)) throw std::runtime_error(sprite.name + ": it cannot be drawn");
  svg.replace(0, from.size(), fmt::format(R"(<svg width="{}" height="{}")", size.x, size.y));
  std::optional<Bitmap> bitmap = Bitmap::FromSvg(svg);
  if (!bitmap) throw std::runtime_error(sprite.name + ": it cannot be drawn");
  return std::move(*bitmap);
}

// Lays a picture over the canvas with its pivot at `at`, turned anticlockwise by `turn` degrees.
void Place(std::vector<float>& canvas, const Bitmap& bitmap, Vec2 pivot, Vec2 at, float turn, float opacity,
           std::array<float, 3> tint = {1, 1, 1}) {
  const float radians = turn * std::numbers::pi_v<float> / 180;
  const float cosine = std::cos(radians);
  const float sine = std::sin(radians);
  // Holds the full size, despite its name. The reach is thus the whole diagonal, enough for any
  // turn about a pivot within the picture.
  const Vec2 half = Vec2(bitmap.width, bitmap.height);
  const float reach = std::hypot(half.x, half.y);
  const int left = std::max(0, static_cast<int>(at.x - reach));
  const int right = std::min(kCanvasWidth, static_cast<int>(at.x + reach) + 1);
  const int top = std::max(0, static_cast<int>(at.y - reach));
  const int bottom = std::min(kCanvasHeight, static_cast<int>(at.y + reach) + 1);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      // Back from the canvas into the picture; on screen, y grows downwards.
      const Vec2 offset = Vec2(x + 0.5f, y + 0.5f) - at;
      // Applies the opposite turn to find the source of a canvas pixel, so the result has no
      // holes. With a turn of 90 degrees, the pixel 10 above the pivot reads 10 to its right,
      // which shows the picture turned anticlockwise.
      const Vec2 local =
          pivot + Vec2(cosine * offset.x - sine * offset.y, sine * offset.x + cosine * offset.y);
      const int u = static_cast<int>(std::floor(local.x));
      const int v = static_cast<int>(std::floor(local.y));
      if (u < 0 || v < 0 || u >= bitmap.width || v >= bitmap.height) continue;
      // The bitmap's rows count from the bottom, while v counts from the top.
      const uint8_t* source = bitmap.Pixel(u, bitmap.height - 1 - v);
      const float alpha = source[3] / 255.0f * opacity;
      if (alpha <= 0) continue;
      float* target = &canvas[(static_cast<size_t>(y) * kCanvasWidth + x) * kChannels];
      // Moves the canvas towards the tinted colour by the share alpha: 0 leaves it as it was, 1
      // replaces it.
      for (int c = 0; c < kChannels; ++c) target[c] += (source[c] / 255.0f * tint[c] - target[c]) * alpha;
    }
  }
}

const SpriteSource* FindSprite(const std::vector<SpriteSource>& sprites, const std::string& id) {
  for (const SpriteSource& sprite : sprites) {
    // The slash keeps "hand" from matching a sprite called "offhand".
    if (sprite.name.ends_with("/" + id)) return &sprite;
  }
  return nullptr;
}

void PlaceSprite(std::vector<float>& canvas, const SpriteSource& sprite, const MovieLayer& layer, Vec2 at,
                 float turn) {
  const Bitmap bitmap = DrawScaled(sprite, layer.scale);
  const std::array<float, 3> tint =
      layer.tint.empty() ? std::array<float, 3>{1, 1, 1} : ParseColor(layer.tint);
  // The pivot is in pixels of the unscaled sprite, so it has to grow with the picture.
  Place(canvas, bitmap, sprite.pivot * layer.scale, at, turn, layer.opacity, tint);
}

void PlaceLayer(std::vector<float>& canvas, const MovieLayer& layer, const Artwork& artwork) {
  const std::vector<SpriteSource> sprites = artwork(layer.art);
  // An empty name stands for the only sprite of the file, "figure" for a body put together from
  // parts, and anything else for the sprite with that id.
  if (layer.sprite.empty()) {
    if (sprites.size() != 1) throw std::runtime_error(layer.art + " holds more than one sprite: name one");
    return PlaceSprite(canvas, sprites.front(), layer, layer.at, layer.turn);
  }
  if (layer.sprite != "figure") {
    const SpriteSource* sprite = FindSprite(sprites, layer.sprite);
    if (!sprite) throw std::runtime_error(fmt::format("{} has no sprite {}", layer.art, layer.sprite));
    return PlaceSprite(canvas, *sprite, layer, layer.at, layer.turn);
  }
  const float radians = layer.turn * std::numbers::pi_v<float> / 180;
  for (const FigurePart& part : kFigure) {
    const SpriteSource* sprite = FindSprite(sprites, part.name);
    if (!sprite && part.orElse) sprite = FindSprite(sprites, part.orElse);
    // A figure need not have every part; one without a cape is drawn without it.
    if (!sprite) continue;
    // Anticlockwise on screen, where y grows downwards.
    const Vec2 offset = part.at * layer.scale;
    // Turns the part's place about the body's centre, so that the figure turns as a whole: at 90
    // degrees, (32, -16) moves to (-16, -32). The part's own turn is added to that of the layer
    // afterwards.
    const Vec2 turned(std::cos(radians) * offset.x + std::sin(radians) * offset.y,
                      -std::sin(radians) * offset.x + std::cos(radians) * offset.y);
    PlaceSprite(canvas, *sprite, layer, layer.at + turned, layer.turn + part.turn);
  }
}

std::vector<float> DrawShot(const MovieShot& shot, const Artwork& artwork) {
  std::vector<float> canvas(static_cast<size_t>(kCanvasWidth) * kCanvasHeight * kChannels, 0.0f);
  if (!shot.sky.empty()) {
    std::vector<std::array<float, 3>> colors;
    for (const std::string& color : shot.sky) colors.push_back(ParseColor(color));
    for (int y = 0; y < kCanvasHeight; ++y) {
      // Spreads the colours evenly from top to bottom. With three of them, a quarter of the way
      // down gives 0.5, halfway between the first and the second.
      const float at =
          colors.size() == 1 ? 0 : static_cast<float>(y) / (kCanvasHeight - 1) * (colors.size() - 1);
      const size_t low = std::min(static_cast<size_t>(at), colors.size() - 1);
      // In the last row, low is already the last colour, so high must not go past it.
      const size_t high = std::min(low + 1, colors.size() - 1);
      const float t = at - static_cast<float>(low);
      for (int x = 0; x < kCanvasWidth; ++x) {
        float* pixel = &canvas[(static_cast<size_t>(y) * kCanvasWidth + x) * kChannels];
        for (int c = 0; c < kChannels; ++c)
          pixel[c] = colors[low][c] + (colors[high][c] - colors[low][c]) * t;
      }
    }
  }
  if (!shot.backdrop.empty()) {
    const std::vector<SpriteSource> sprites = artwork(shot.backdrop);
    if (sprites.size() != 1) throw std::runtime_error(shot.backdrop + ": a backdrop is one whole picture");
    const SpriteSource& backdrop = sprites.front();
    // Fits the backdrop to the canvas's width from the top left corner. If it is too short to
    // reach the bottom, the sky, or black, remains below.
    const float scale = static_cast<float>(kCanvasWidth) / backdrop.size.x;
    Place(canvas, DrawScaled(backdrop, scale), Vec2(0), Vec2(0), 0, 1);
  }
  for (const MovieLayer& layer : shot.layers) PlaceLayer(canvas, layer, artwork);
  return canvas;
}

}  // namespace

MovieFrames::MovieFrames(const MovieRecipe& recipe, const Artwork& artwork) : shots(recipe.shots) {
  if (shots.empty()) throw std::runtime_error("a movie needs a shot");
  for (const MovieShot& shot : shots) {
    // A shot must outlast the fade that brings it in, so that no more than two shots are ever
    // visible together; Draw mixes only the current one and the one before.
    if (!(shot.seconds > kCrossFadeSeconds)) throw std::runtime_error("a shot is too short to fade");
    // Taken before the shot's own length is added, so each shot begins where the previous one
    // ends.
    firstFrames.push_back(count);
    count += static_cast<int>(std::lround(shot.seconds * kMovieFrameRate));
    canvases.push_back({DrawShot(shot, artwork)});
  }
  mixed.resize(static_cast<size_t>(kMovieWidth) * kMovieHeight * kChannels);
  picture.resize(static_cast<size_t>(kMovieWidth) * kMovieHeight * 4);
}

// Adds to mixed instead of replacing it, so that two views with weights that sum to 1 make a
// cross-fade. The caller clears the buffer first.
void MovieFrames::ViewInto(const Canvas& canvas, const MovieView& view, float weight) {
  // Canvas pixels per movie pixel. A zoom of 1 shows the full width of the canvas, 2 half of it;
  // the lower limit avoids a division by zero.
  const float step = static_cast<float>(kCanvasWidth) / kMovieWidth / std::max(view.zoom, 0.01f);
  for (int y = 0; y < kMovieHeight; ++y) {
    // The halves make pixel centres line up. The upper limit lies just below the last row, so the
    // row after v0, which the blend reads, still exists; a view beyond the canvas repeats its
    // edge. The same holds for the columns.
    const float v =
        std::clamp(view.at.y + (y + 0.5f - kMovieHeight / 2.0f) * step - 0.5f, 0.0f, kCanvasHeight - 1.001f);
    const int v0 = static_cast<int>(v);
    const float fv = v - static_cast<float>(v0);
    for (int x = 0; x < kMovieWidth; ++x) {
      const float u =
          std::clamp(view.at.x + (x + 0.5f - kMovieWidth / 2.0f) * step - 0.5f, 0.0f, kCanvasWidth - 1.001f);
      const int u0 = static_cast<int>(u);
      const float fu = u - static_cast<float>(u0);
      const float* a = &canvas.rgb[(static_cast<size_t>(v0) * kCanvasWidth + u0) * kChannels];
      const float* b = a + static_cast<size_t>(kCanvasWidth) * kChannels;
      float* out = &mixed[(static_cast<size_t>(y) * kMovieWidth + x) * kChannels];
      // Blends the four neighbouring pixels, first along the row and then between the rows, which
      // keeps slow camera moves smooth.
      for (int c = 0; c < kChannels; ++c) {
        const float top = a[c] + (a[c + kChannels] - a[c]) * fu;
        const float low = b[c] + (b[c + kChannels] - b[c]) * fu;
        out[c] += (top + (low - top) * fv) * weight;
      }
    }
  }
}

int MovieFrames::ThumbnailFrame() const {
  constexpr float kIntoTheShot = 0.6f;
  // The second shot, or the only one if there is no other.
  const size_t shot = std::min<size_t>(1, shots.size() - 1);
  return firstFrames[shot] + static_cast<int>(shots[shot].seconds * kMovieFrameRate * kIntoTheShot);
}

MovieView MovieFrames::ViewAt(size_t shot, float seconds) const {
  const float start = static_cast<float>(firstFrames[shot]) / kMovieFrameRate;
  // The camera moves on while the next shot fades in over this one.
  const float t = Smooth((seconds - start) / (shots[shot].seconds + kCrossFadeSeconds));
  const MovieView& from = shots[shot].from;
  const MovieView& to = shots[shot].to;
  return {.at = from.at + (to.at - from.at) * t, .zoom = from.zoom + (to.zoom - from.zoom) * t};
}

std::span<const uint8_t> MovieFrames::Draw(int frame) {
  std::fill(mixed.begin(), mixed.end(), 0.0f);
  const float seconds = static_cast<float>(frame) / kMovieFrameRate;
  const float total = static_cast<float>(Seconds());
  // The smaller of the two ramps counts, so a movie too short for both fades does not reach full
  // brightness. Half a second into a long movie, the light is 0.5.
  const float light =
      std::clamp(std::min(seconds / kFadeInSeconds, (total - seconds) / kFadeOutSeconds), 0.0f, 1.0f);
  // Ends at the last shot that has begun by this frame.
  size_t shot = 0;
  while (shot + 1 < shots.size() && frame >= firstFrames[shot + 1]) ++shot;
  const float start = static_cast<float>(firstFrames[shot]) / kMovieFrameRate;
  // The first shot has none before it and is shown in full at once, so the index shot - 1 below is
  // not used for it. Halfway through a fade, at 0.4 seconds, both shots weigh 0.5.
  const float shown = shot == 0 ? 1 : Smooth((seconds - start) / kCrossFadeSeconds);
  if (shown < 1) ViewInto(canvases[shot - 1], ViewAt(shot - 1, seconds), 1 - shown);
  ViewInto(canvases[shot], ViewAt(shot, seconds), shown);
  for (size_t i = 0, pixel = 0; pixel < picture.size(); i += kChannels, pixel += 4) {
    for (int c = 0; c < kChannels; ++c) {
      // The light is applied before the clamp, and the added half rounds to the nearest byte.
      picture[pixel + c] = static_cast<uint8_t>(std::clamp(mixed[i + c] * light, 0.0f, 1.0f) * 255 + 0.5f);
    }
    picture[pixel + 3] = 255;
  }
  return picture;
}

}  // namespace packager
