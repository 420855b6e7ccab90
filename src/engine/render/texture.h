#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/maths.h"

namespace engine {

// Pixels in main memory: 8-bit RGBA, bottom row first.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  static Bitmap Blank(int width, int height);
  static std::optional<Bitmap> FromPng(std::string_view bytes);
  static std::optional<Bitmap> FromSvg(std::string_view svg);
  std::string ToPng() const;
  bool SavePng(const std::string& path) const;

  // Transparent outside the picture.
  Color At(int x, int y) const;
  uint8_t* Pixel(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
  const uint8_t* Pixel(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

enum class TextureFormat {
  Rgba,   // four bytes a pixel, colour already multiplied by alpha
  Alpha,  // one byte a pixel, which shaders read as `.r`
};

// A picture that can be drawn with; (0, 0) is its bottom left. Its pixels reach the graphics card when it is
// first drawn, so textures can be made and written without a display.
class Texture {
 public:
  // Starts transparent.
  Texture(int width, int height, TextureFormat format = TextureFormat::Rgba);
  // A packaged PNG file, which is not read until it is drawn; or, while the first picture is awaited, read on
  // a worker at once.
  Texture(int width, int height, std::string pngPath);
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  virtual ~Texture();

  static const Texture& White();
  // Whether packaged pictures made from now on are read ahead of their first drawing.
  static void SetReadingAhead(bool ahead);

  int Width() const { return width; }
  int Height() const { return height; }

  // Replaces a rectangle with tightly packed rows, bottom row first.
  void Write(int x, int y, int columns, int rows, std::span<const uint8_t> bytes);
  // Changes whenever its pixels may have, and differs between any two textures that were ever made.
  uint64_t ContentStamp() const { return contentStamp; }

  std::string name;
  bool smooth = true;
  bool repeat = false;

 protected:
  void FreeOnCard() const;

 private:
  friend class Device;
  friend class RenderTexture;

  int BytesPerPixel() const { return format == TextureFormat::Rgba ? 4 : 1; }

  int width;
  int height;
  TextureFormat format = TextureFormat::Rgba;
  std::string pngPath;
  mutable std::future<std::optional<Bitmap>> readAhead;
  std::vector<uint8_t> pixels;
  mutable int dirtyFrom = 0;  // rows written since the last upload
  mutable int dirtyTo = 0;
  mutable uint32_t handle = 0;
  mutable uint32_t framebuffer = 0;
  mutable uint32_t stencil = 0;
  mutable uint32_t deviceId = 0;  // the device that the handles belong to
  // Changes whenever its pixels may have, and differs between any two textures that were ever made.
  mutable uint64_t contentStamp = NewStamp();

  static uint64_t NewStamp();
};

// A texture that cameras draw into.
class RenderTexture final : public Texture {
 public:
  RenderTexture(int width, int height, TextureFormat format = TextureFormat::Rgba);

  // Gives its memory on the card back; drawing into it again makes it anew.
  void Release() { FreeOnCard(); }
};

}  // namespace engine
