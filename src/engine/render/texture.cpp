/*
 * Decodes and encodes pictures through SDL, and keeps texture pixels together with the record of
 * what changed in them. Bitmaps hold their bottom row first, so rows are turned over on the way in
 * and out of a surface. A texture made from a size has pixels to write to, while one made from a
 * path only remembers the path, or starts decoding on another thread if reading ahead was on when
 * it was made.
 */
#include "engine/render/texture.h"

#include <SDL_image.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "engine/assets/assets.h"
#include "engine/core/files.h"
#include "engine/render/device/device.h"

namespace engine {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

std::atomic<bool> readingAhead = false;

// Pictures are made on workers (read ahead for the first picture, drawn for the packager's movies), and every
// surface of SDL and its image library holds one of the pixel formats that SDL shares between all surfaces:
// it counts and frees them behind a spin lock of its own, which the thread sanitizer cannot see, and the
// image library counts its users without any lock. So one surface is made, converted or written at a time.
std::mutex& SurfaceLock() {
  static std::mutex lock;
  return lock;
}

// Surfaces hold their top row first.
uint8_t* RowFromBottom(const SDL_Surface& surface, int y) {
  // In a surface 4 rows high, y = 0 gives its row 3. The step is the pitch, since a surface may
  // pad its rows.
  return static_cast<uint8_t*>(surface.pixels) + static_cast<size_t>(surface.h - 1 - y) * surface.pitch;
}

std::optional<Bitmap> ToBitmap(SDL_Surface* decoded) {
  // Takes ownership of the surface, and a failed decode arrives here as null.
  const Surface loaded(decoded, SDL_FreeSurface);
  if (!loaded) return std::nullopt;
  // RGBA32 means the bytes red, green, blue, alpha in memory on any platform, which is the order
  // that Bitmap uses.
  const Surface surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
  if (!surface) return std::nullopt;
  Bitmap bitmap = Bitmap::Blank(surface->w, surface->h);
  for (int y = 0; y < bitmap.height; ++y) {
    std::memcpy(bitmap.Pixel(0, y), RowFromBottom(*surface, y), bitmap.width * 4);
  }
  return bitmap;
}

}  // namespace

Bitmap Bitmap::Blank(int width, int height) {
  return {width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
}

std::optional<Bitmap> Bitmap::FromPng(std::string_view bytes) {
  // Held until the return, so it also covers the conversion and the freeing of surfaces inside
  // ToBitmap.
  const std::scoped_lock locked(SurfaceLock());
  return ToBitmap(
      IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), /*freesrc=*/1));
}

std::optional<Bitmap> Bitmap::FromSvg(std::string_view svg) {
  const std::scoped_lock locked(SurfaceLock());
  SDL_RWops* stream = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (stream == nullptr) return std::nullopt;
  SDL_Surface* surface = IMG_LoadSVG_RW(stream);
  // The SVG loader leaves the stream open, unlike the PNG call above, which is told to close it.
  SDL_RWclose(stream);
  return ToBitmap(surface);
}

std::string Bitmap::ToPng() const {
  // Declared before `surface`, so the surface is freed while the lock is still held.
  const std::scoped_lock locked(SurfaceLock());
  const Surface surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32),
                        SDL_FreeSurface);
  if (!surface) return {};
  for (int y = 0; y < height; ++y) std::memcpy(RowFromBottom(*surface, y), Pixel(0, y), width * 4);
  constexpr size_t kRoomForHeaders = 4096;
  // The memory stream cannot grow, so room is set aside first: a 10 by 10 picture has 400 bytes
  // and gets 4896.
  std::string bytes(rgba.size() * 2 + kRoomForHeaders, '\0');
  SDL_RWops* stream = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  const bool written = IMG_SavePNG_RW(surface.get(), stream, /*freedst=*/0) == 0;
  // The stream's position is the length written, so it is read before closing. A failure leaves an
  // empty string, which SavePng reports as false.
  bytes.resize(written ? SDL_RWtell(stream) : 0);
  SDL_RWclose(stream);
  return bytes;
}

bool Bitmap::SavePng(const std::string& path) const {
  const std::string bytes = ToPng();
  return !bytes.empty() && !WriteFileAtomically(path, bytes);
}

Color Bitmap::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const uint8_t* pixel = Pixel(x, y);
  return {pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f, pixel[3] / 255.0f};
}

Texture::Texture(int width, int height, TextureFormat format)
    : width(std::max(width, 1)), height(std::max(height, 1)), format(format) {
  // `this->` picks the clamped members over the parameters: a width of 0 still gets one column of
  // pixels.
  pixels.resize(static_cast<size_t>(this->width) * this->height * BytesPerPixel());
}

Texture::Texture(int width, int height, std::string pngPath)
    : width(std::max(width, 1)), height(std::max(height, 1)), pngPath(std::move(pngPath)) {
  if (!readingAhead.load(std::memory_order_relaxed)) return;
  // The path is worked out on the calling thread and moved into the task, which does not touch the
  // texture itself. An unreadable file yields nullopt.
  readAhead = std::async(std::launch::async, [path = Assets::PackagedPath(this->pngPath)] {
    const std::optional<std::string> bytes = ReadTextFile(path);
    return bytes ? Bitmap::FromPng(*bytes) : std::nullopt;
  });
}

void Texture::SetReadingAhead(bool ahead) { readingAhead = ahead; }

uint64_t Texture::NewStamp() {
  static std::atomic<uint64_t> last{0};
  // Atomic, so threads never share a stamp. The first one is 1.
  return ++last;
}

Texture::~Texture() { FreeOnCard(); }

const Texture& Texture::White() {
  static const std::unique_ptr<Texture> white = [] {
    auto texture = std::make_unique<Texture>(1, 1);
    constexpr uint8_t kWhite[] = {255, 255, 255, 255};
    texture->Write(0, 0, 1, 1, kWhite);
    texture->smooth = false;
    return texture;
  }();
  return *white;
}

void Texture::Write(int x, int y, int columns, int rows, std::span<const uint8_t> bytes) {
  // An empty write returns before the range check, so it neither throws nor changes the stamp.
  if (columns <= 0 || rows <= 0) return;
  const size_t rowBytes = static_cast<size_t>(columns) * BytesPerPixel();
  if (pixels.empty() || x < 0 || y < 0 || x + columns > width || y + rows > height ||
      bytes.size() < rowBytes * rows) {
    throw std::out_of_range("A write does not fit the texture " + name);
  }
  for (int row = 0; row < rows; ++row) {
    const size_t firstPixel = static_cast<size_t>(y + row) * width + x;
    // The source rows are packed without gaps, while the target rows lie a full texture width
    // apart.
    std::memcpy(&pixels[firstPixel * BytesPerPixel()], &bytes[row * rowBytes], rowBytes);
  }
  // Equal ends mean that nothing is dirty. From 0 and 0, writing rows 2 and 3 and then row 8 gives
  // the range from 2 up to but not including 9, with the untouched rows between them.
  dirtyFrom = dirtyFrom == dirtyTo ? y : std::min(dirtyFrom, y);
  dirtyTo = std::max(dirtyTo, y + rows);
  contentStamp = NewStamp();
}

void Texture::FreeOnCard() const {
  if (const Device* device = Device::Current()) device->Free(*this);
}

RenderTexture::RenderTexture(int width, int height, TextureFormat format)
    : Texture(width, height, std::string()) {
  // The path constructor allocates no pixels and takes no format, so the format is set afterwards.
  this->format = format;
}

}  // namespace engine
