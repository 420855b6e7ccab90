#include "engine/render/sprite.h"

#include "engine/assets/assets.h"
#include "engine/reflect/json.h"
#include "engine/reflect/type.h"

namespace engine {
namespace {

// An atlas stays on the card while a sprite of it holds it: the sprites of a pack that is let go release
// theirs, and the atlas is read again if one of them is drawn later.
std::shared_ptr<Texture> SharedAtlas(const std::string& file, Vec2i size, bool repeats) {
  static std::map<std::string, std::weak_ptr<Texture>> atlases;
  std::weak_ptr<Texture>& known = atlases[file];
  std::shared_ptr<Texture> atlas = known.lock();
  if (!atlas) {
    atlas = std::make_shared<Texture>(size.x, size.y, file);
    atlas->name = file;
    atlas->repeat = repeats;
    known = atlas;
  }
  return atlas;
}

const AssetLoader kLoader("sprite", [](const AssetEntry& entry) -> std::unique_ptr<Asset> {
  return std::make_unique<Sprite>(
      FromJson<Sprite>(Assets::ReadPackagedFile(entry.file), {.source = entry.address}));
});

}  // namespace

ENGINE_DESCRIBE(Sprite) {
  type.Base<Asset>();
  type.Field("pixelSize", &Sprite::pixelSize);
  type.Field("pivot", &Sprite::pivot);
  type.Field("border", &Sprite::border);
  type.Field("hollow", &Sprite::hollow);
  type.Field("pixelsPerUnit", &Sprite::pixelsPerUnit);
  type.Field("uvMin", &Sprite::uvMin);
  type.Field("uvMax", &Sprite::uvMax);
  type.Field("atlas", &Sprite::atlas);
  type.Field("atlasSize", &Sprite::atlasSize);
  type.Field("repeats", &Sprite::repeats);
  type.Field("outline", &Sprite::outline);
}

const Sprite& Sprite::White() {
  static const Sprite white;
  return white;
}

const Texture& Sprite::GetTexture() const {
  if (atlas.empty()) return Texture::White();
  if (!texture) texture = SharedAtlas(atlas, atlasSize, repeats);
  return *texture;
}

void Sprite::ReleaseTexture() const { texture.reset(); }

std::vector<Vec2> Sprite::PhysicsShape() const {
  if (!outline.empty()) return outline;
  const Vec2 min = Min();
  const Vec2 max = Max();
  return {min, {max.x, min.y}, max, {min.x, max.y}};
}

}  // namespace engine
