#include "engine/render/graphics.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/device/device.h"
#include "engine/render/device/render_queue.h"
#include "engine/render/kept_picture.h"
#include "engine/render/lighting.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

// Light and glow are soft, so small pictures serve, and they keep software rasterisers fast.
constexpr int kLightPictureHeight = 270;
// On the processor each pixel of a pass costs its share: measured in a level under a software renderer, the
// glow took a fifth of a frame's time, and the light picture with its blurs 3 ms of one painting thread at
// 135 rows, 1.6 at 90. Light is soft anyway, so the smaller picture only spreads the shadows' edges a little
// more.
constexpr int kCheapLightPictureHeight = 90;
// On the processor the world costs by its pixels, most of them for the tiles and their light: painted on a
// picture of half the height and stretched over the screen, a level frame took two fifths less processor
// time. The interface keeps the screen's pixels, so its text stays sharp. The stretch stays a drawn quad: the
// driver's own copy (a framebuffer blit) was measured no cheaper. Where the screen is just twice the picture
// each of its pixels takes one of the picture's, unfiltered, which spares half the stretch (3.3 of 6.9 ms
// with one painting thread at 1280 by 720) and looks the same but for edges a shade crisper.
constexpr int kCheapWorldHeightDivisor = 2;
constexpr int kGlowSourceHeight = 360;
constexpr int kGlowHeight = 135;
// The blur's step, in pixels of the light picture: this much at the light, and growing by the other for each
// picture's height away from it.
constexpr float kShadowSoftness = 1.2f;
constexpr float kShadowSpread = 5.0f;

constexpr const char* kBrightPartsSurface = R"(
uniform vec2 _Step;
uniform float _Threshold;
vec3 Bright(vec2 offset) {
  vec3 color = texture(_MainTex, uv + offset * _Step).rgb;
  return color * smoothstep(_Threshold, 1.0, dot(color, vec3(0.36, 0.44, 0.2)) + 0.1);
}
vec4 Surface() {
  return vec4((Bright(vec2(-1, -1)) + Bright(vec2(1, -1)) + Bright(vec2(-1, 1)) + Bright(vec2(1, 1))) / 4.0, 1.0);
})";

// Nine weights in five samples, by letting the filter mix neighbours.
constexpr const char* kBlurSurface = R"(
uniform vec2 _Step;
vec4 Pair(float distance) { return texture(_MainTex, uv + _Step * distance) + texture(_MainTex, uv - _Step * distance); }
vec4 Surface() { return texture(_MainTex, uv) * 0.227 + Pair(1.385) * 0.316 + Pair(3.231) * 0.0705; })";

// The same, spread wider the further it is from a point: a lamp is no point, so the edge of a shadow that it
// casts is sharp at the wall and blurs as it runs away from it.
constexpr const char* kSpreadingBlurSurface = R"(
uniform vec2 _Step;
uniform vec4 _Spread;  // the point, in uv; the growth for each height away, and the width over the height
vec4 Pair(vec2 step, float distance) { return texture(_MainTex, uv + step * distance) + texture(_MainTex, uv - step * distance); }
vec4 Surface() {
  vec2 away = (uv - _Spread.xy) * vec2(_Spread.w, 1.0);
  vec2 step = _Step * (1.0 + _Spread.z * length(away));
  return texture(_MainTex, uv) * 0.227 + Pair(step, 1.385) * 0.316 + Pair(step, 3.231) * 0.0705;
})";

std::shared_ptr<Material> PassMaterial(const char* surface) {
  auto material = std::make_shared<Material>();
  if (surface) material->ownShader = Shader::FromSource(surface);
  material->blend = BlendMode::Opaque;
  return material;
}

// Copies its picture as it stands: stretching the world over the screen this way took a software renderer a
// sixth less time than the plain shader's colouring.
std::shared_ptr<Material> CopyMaterial() {
  auto material = PassMaterial(nullptr);
  material->ownShader = Shader::WholeFromSource("void main() { fragment = texture(_MainTex, uv); }");
  return material;
}

// Lays a picture painted with its colours multiplied by alpha over what is there, as it stands.
std::shared_ptr<Material> LayOverMaterial() {
  auto material = CopyMaterial();
  material->blend = BlendMode::Alpha;
  return material;
}

// Makes a working picture in the shape of the target, no taller than `height`.
RenderTexture& Fit(std::unique_ptr<RenderTexture>& texture, Vec2i target, int height) {
  height = std::min(height, target.y);
  const int width = std::max(target.x * height / target.y, 1);
  if (!texture || texture->Width() != width || texture->Height() != height) {
    texture = std::make_unique<RenderTexture>(width, height);
  }
  return *texture;
}

// Runs the passes of a frame, and owns what they work with.
class Painter {
 public:
  explicit Painter(std::unique_ptr<Device> device)
      : device(std::move(device)), cheapPasses(this->device->PaintsInSoftware()) {
    // A frame's batches keep the names of these values until the frame is painted, so all of them are
    // there from the start: one added by a later pass would move the others' names.
    for (const char* name : {"_Spread", "_Step", "_Threshold"}) passValues.SetVector(name, Vec4(0));
  }

  void PaintFrame(const std::vector<Overlay*>& overlays) {
    painted.clear();
    const Camera* main = Camera::Main();
    if (main == nullptr || !main->clears) {
      SetTarget(nullptr);
      device->Clear({0, 0, 0, 1});
    }
    cameras = Camera::All();
    for (const Ref<Camera>& camera : cameras) PaintCamera(*camera);
    PaintOverlays(overlays);
    // What no camera painted into in this frame is not kept for the next.
    std::erase_if(keptCameras, [](KeptCamera& kept) { return !std::exchange(kept.seen, false); });
  }

  // Covers the current target.
  void Cover(const Material& material, const Texture* picture, Color color = {1, 1, 1, 1}) {
    batch.Clear();
    batch.SetMaterial(&material, &passValues);
    if (picture) {
      const Vertex corners[] = {{{-1, -1, 0}, {0, 0}, color},
                                {{1, -1, 0}, {1, 0}, color},
                                {{1, 1, 0}, {1, 1}, color},
                                {{-1, 1, 0}, {0, 1}, color}};
      batch.AddQuad(picture, corners);
    } else {
      batch.AddSprite(material.mainTexture ? *material.mainTexture : Sprite::White(), Vec2(-1), Vec2(1),
                      color);
    }
    device->Submit(batch, Mat4(1));
  }

  // Keeps the target known, so that painting into another picture in the middle of a pass can return to it.
  void SetTarget(const RenderTexture* texture) {
    if (texture && texture != interfacePicture.get() && std::ranges::find(painted, texture) == painted.end())
      painted.push_back(texture);
    currentTarget = texture;
    device->SetTarget(texture);
  }

  void PaintInto(RenderTexture& picture, const Batch& drawn, const Mat4& viewProjection,
                 std::span<const Graphics::PaintedAgain> again) {
    const RenderTexture* before = currentTarget;
    SetTarget(&picture);
    device->Clear({0, 0, 0, 0});
    device->Submit(drawn, viewProjection);
    for (const Graphics::PaintedAgain& pass : again)
      device->Submit(drawn, pass.viewProjection, nullptr, pass.within);
    SetTarget(before);
  }

  std::unique_ptr<Device> device;
  bool cheapPasses;

 private:
  void PaintCamera(const Camera& camera) {
    const Texture* light = PaintLight(camera);
    const RenderTexture* target = camera.targetTexture.get();
    const bool shrunk = cheapPasses && target == nullptr;
    if (shrunk) {
      const Vec2i screen = camera.PixelSize();
      target = &Fit(worldPicture, screen, screen.y / kCheapWorldHeightDivisor);
      const bool whole = Vec2i(target->Width(), target->Height()) * kCheapWorldHeightDivisor == screen;
      if (worldPicture->smooth == whole) {
        worldPicture->smooth = !whole;
        worldPicture->Release();
      }
    }
    batch.Clear();
    sharp.Clear();
    const float seen = camera.VisibleRect().height;
    batch.tilePixelsPerUnit = shrunk && seen > 0 ? target->Height() / seen : 0;
    queue.Draw(camera, camera.CullingMask(), batch, shrunk ? &sharp : nullptr);
    batch.tilePixelsPerUnit = 0;
    const bool ownPicture = target && !shrunk;
    if (ownPicture && ShowsAlready(camera, *target, light)) return;
    SetTarget(target);
    // A camera that does not clear paints over what is there; shrunk, it paints over nothing, and that is
    // laid over the screen.
    if (camera.clears || shrunk) device->Clear(camera.clears ? camera.backgroundColor : Color{0, 0, 0, 0});
    device->Submit(batch, camera.ViewProjection(), light);
    const Bloom* bloom = camera.GetComponent<Bloom>();
    const bool glows = bloom && bloom->IsEnabled() && !cheapPasses;
    if (glows) PaintBloom(camera, *bloom);
    if (ownPicture) NotePicture(camera, *target, light || glows || !camera.clears);
    if (shrunk) {
      SetTarget(nullptr);
      Cover(camera.clears ? *stretch : Material::Default(), target);
      // Text at half the pixels and stretched is a blur: it is painted on the screen over the stretch.
      device->Submit(sharp, camera.ViewProjection(), light);
    }
  }

  // A camera that paints into a picture of its own, such as the mini-map's, leaves it as it is while it would
  // paint it just as before: the same triangles of the same pictures, unchanged since and not following the
  // clock, seen the same way. The interface then keeps what shows the picture as well. Painted anew in every
  // frame, the mini-map took a tenth of a level's frame on the processor.
  struct KeptCamera {
    const RenderTexture* target = nullptr;
    uint64_t stamp = 0;  // of the target once painted, or 0 for one not to be kept
    bool seen = false;   // in this frame
    Batch batch;
    Mat4 viewProjection{1};
    Color clear{};
    std::vector<std::pair<const Texture*, uint64_t>> samples;
    std::vector<PropertyBlock::Entry> globals;
  };

  KeptCamera* KeptFor(const RenderTexture& target) {
    const auto found = std::ranges::find(keptCameras, &target, &KeptCamera::target);
    return found == keptCameras.end() ? nullptr : &*found;
  }

  // Whether the batch would paint what the camera's picture shows already.
  bool ShowsAlready(const Camera& camera, const RenderTexture& target, const Texture* light) {
    KeptCamera* kept = KeptFor(target);
    if (kept) kept->seen = true;
    if (kept == nullptr || kept->stamp == 0 || kept->stamp != target.ContentStamp() || light != nullptr ||
        !camera.clears || camera.backgroundColor != kept->clear ||
        camera.ViewProjection() != kept->viewProjection || !batch.DrawsTheSameAs(kept->batch))
      return false;
    const Bloom* bloom = camera.GetComponent<Bloom>();
    if (bloom && bloom->IsEnabled() && !cheapPasses) return false;
    const auto sameGlobal = [](const PropertyBlock::Entry& x, const PropertyBlock::Entry& y) {
      return x.name == y.name && x.value == y.value && x.texture == y.texture;
    };
    if (!std::ranges::equal(kept->globals, ShaderGlobals::Values().Entries(), sameGlobal)) return false;
    for (const auto& [texture, stamp] : kept->samples) {
      if (texture->ContentStamp() != stamp || std::ranges::find(painted, texture) != painted.end())
        return false;
    }
    return std::ranges::none_of(
        batch.Calls(), [&](const Batch::Call& call) { return device->ReadsTheClock(call.state, false); });
  }

  void NotePicture(const Camera& camera, const RenderTexture& target, bool notKept) {
    KeptCamera* kept = KeptFor(target);
    if (kept == nullptr) kept = &keptCameras.emplace_back();
    kept->target = &target;
    kept->seen = true;
    kept->stamp = notKept ? 0 : target.ContentStamp();
    kept->batch = batch;
    kept->viewProjection = camera.ViewProjection();
    kept->clear = camera.backgroundColor;
    kept->samples.clear();
    const auto note = [&](const Texture* texture) {
      if (texture && std::ranges::find(kept->samples, texture, &std::pair<const Texture*, uint64_t>::first) ==
                         kept->samples.end())
        kept->samples.emplace_back(texture, texture->ContentStamp());
    };
    for (const Batch::Call& call : batch.Calls()) note(call.state.texture);
    for (const Batch::Uniform& uniform : batch.Uniforms()) note(uniform.texture);
    for (const PropertyBlock::Entry& global : ShaderGlobals::Values().Entries()) note(global.texture.get());
    kept->globals = ShaderGlobals::Values().Entries();
  }

  const Texture* PaintLight(const Camera& camera) {
    const Lighting* lighting = camera.GetComponent<Lighting>();
    if (!lighting || !lighting->IsEnabled() || !ShaderGlobals::IsKeywordEnabled("LIGHT2D_ON")) return nullptr;
    const RenderTexture& picture =
        Fit(lightPicture, camera.PixelSize(), cheapPasses ? kCheapLightPictureHeight : kLightPictureHeight);
    const Color ambient = lighting->ambient * (1 / Lighting::kRange);
    SetTarget(&picture);
    device->Clear({ambient.r, ambient.g, ambient.b, 1});

    const Transform* eye = lighting->eye ? lighting->eye.Get() : &camera.GetTransform();
    const Mat4 fromEye = camera.ViewProjectionFrom(Vec2(eye->Position()));
    batch.Clear();
    batch.exposure = 1 / Lighting::kRange;
    queue.Draw(camera, MaskOfLayers(lighting->lightLayers), batch);
    queue.Draw(camera, MaskOfLayers(lighting->shadowLayers), batch);
    device->Submit(batch, fromEye);
    const Vec4 eyeOnPicture = camera.ViewProjection() * Vec4(Vec2(eye->Position()), 0, 1);
    SoftenShadows(picture,
                  eyeOnPicture.w != 0 ? Vec2(eyeOnPicture) / eyeOnPicture.w * 0.5f + 0.5f : Vec2(0.5f));
    batch.Clear();
    batch.SetMaterial(nullptr);
    batch.exposure = 1 / Lighting::kRange;
    queue.Draw(camera, MaskOfLayers(lighting->unshadowedLightLayers), batch);
    device->Submit(batch, fromEye);
    return &picture;
  }

  // Shadows are cast from a single point, so their edges are hard lines, and on a picture this small they
  // step with its pixels; blurred, they fall off over a few cells as under a real lamp, the more the further
  // from it.
  void SoftenShadows(const RenderTexture& picture, Vec2 eye) {
    const RenderTexture& across = Fit(lightBlurred, {picture.Width(), picture.Height()}, picture.Height());
    const Vec2 size(picture.Width(), picture.Height());
    // A smaller picture takes smaller steps, so that the shadows soften as far on the floor.
    const Vec2 texel = kShadowSoftness * (size.y / kLightPictureHeight) / size;
    passValues.SetVector("_Spread", Vec4(eye, kShadowSpread, size.x / size.y));
    passValues.SetVector("_Step", Vec4(texel.x, 0, 0, 0));
    SetTarget(&across);
    Cover(*spreadingBlur, &picture);
    passValues.SetVector("_Step", Vec4(0, texel.y, 0, 0));
    SetTarget(&picture);
    Cover(*spreadingBlur, &across);
  }

  void PaintBloom(const Camera& camera, const Bloom& bloom) {
    const RenderTexture& source = Fit(glowSource, camera.PixelSize(), kGlowSourceHeight);
    const RenderTexture& glow = Fit(glowPictures[0], camera.PixelSize(), kGlowHeight);
    const RenderTexture& halfBlurred = Fit(glowPictures[1], camera.PixelSize(), kGlowHeight);
    const Vec2 texel = 1.0f / Vec2(glow.Width(), glow.Height());
    const auto pass = [&](const Material& material, const Texture& from, const RenderTexture& to, Vec2 step) {
      passValues.SetVector("_Step", Vec4(step, 0, 0));
      SetTarget(&to);
      Cover(material, &from);
    };
    device->CopyTargetTo(source);
    passValues.SetFloat("_Threshold", bloom.threshold);
    pass(*brightParts, source, glow, texel / 4.0f);
    pass(*blur, glow, halfBlurred, {texel.x, 0});
    pass(*blur, halfBlurred, glow, {0, texel.y});
    SetTarget(camera.targetTexture.get());
    Cover(Material::Additive(), &glow, {bloom.intensity, bloom.intensity, bloom.intensity, 1});
  }

  void PaintOverlays(const std::vector<Overlay*>& overlays) {
    const Vec2 screen(Graphics::ScreenSize());
    batch.Clear();
    batch.viewMin = Vec2(0);
    batch.viewMax = screen;
    for (size_t i = 0; i < overlays.size(); ++i) {
      batch.ResetTransform();
      batch.SetMaterial(nullptr);
      batch.SetClip(std::nullopt);
      batch.BeginPiece(overlays[i]);
      Guarded("An overlay", [&] { overlays[i]->DrawOverlay(batch); });
    }
    Mat4 flatten = glm::ortho(0.0f, screen.x, 0.0f, screen.y);
    flatten[2].z = 0;
    if (cheapPasses) return PaintKeptOverlays(flatten);
    SetTarget(nullptr);
    device->Submit(batch, flatten);
  }

  // On the processor the interface, painted whole in each frame, took about 5 ms of a level's 23 with one
  // painting thread. Kept in a picture of its own and painted again only where it changed, it costs the copy
  // of what it covers (nearest pixels, since it is not stretched) and the map that a camera paints anew in
  // every frame, about half as much; a number that changes repaints only its own few pixels.
  void PaintKeptOverlays(const Mat4& flatten) {
    const Vec2i size = Graphics::ScreenSize();
    const RenderTexture* before = interfacePicture.get();
    RenderTexture& picture = Fit(interfacePicture, size, size.y);
    if (&picture != before) {
      picture.smooth = false;  // copied pixel for pixel
      kept.Forget();
    }
    const std::vector<Device::Area>& changes = kept.Update(batch, size, painted, *device);
    if (!changes.empty()) {
      SetTarget(&picture);
      for (const Device::Area& area : changes) {
        device->Clear({0, 0, 0, 0}, area);
        device->Submit(batch, flatten, nullptr, area);
      }
      for (const Device::Area& area : kept.Live()) device->Clear({0, 0, 0, 0}, area);
    }
    SetTarget(nullptr);
    cover.Clear();
    cover.SetMaterial(layOver.get());
    const Vec2 whole(size);
    for (const Device::Area& area : kept.Covered()) {
      const Vec2 min(area.x, area.y), max = min + Vec2(area.z, area.w);
      const Vertex corners[] = {{{min.x, min.y, 0}, min / whole},
                                {{max.x, min.y, 0}, Vec2(max.x, min.y) / whole},
                                {{max.x, max.y, 0}, max / whole},
                                {{min.x, max.y, 0}, Vec2(min.x, max.y) / whole}};
      cover.AddQuad(&picture, corners);
    }
    device->Submit(cover, flatten);
    for (const Device::Area& area : kept.Live()) device->Submit(batch, flatten, nullptr, area);
  }

  Batch batch;
  Batch sharp;  // what is painted on the screen over the world's stretched picture
  Batch cover;  // what lays the interface's picture over the world
  RenderQueue queue;
  const RenderTexture* currentTarget = nullptr;
  std::vector<Ref<Camera>> cameras;
  PropertyBlock passValues;
  std::shared_ptr<Material> brightParts = PassMaterial(kBrightPartsSurface);
  std::shared_ptr<Material> blur = PassMaterial(kBlurSurface);
  std::shared_ptr<Material> spreadingBlur = PassMaterial(kSpreadingBlurSurface);
  std::shared_ptr<Material> stretch = CopyMaterial();
  std::shared_ptr<Material> layOver = LayOverMaterial();
  std::vector<const Texture*> painted;  // in this frame
  std::vector<KeptCamera> keptCameras;
  std::unique_ptr<RenderTexture> interfacePicture;
  KeptPicture kept;
  std::unique_ptr<RenderTexture> lightPicture;
  std::unique_ptr<RenderTexture> lightBlurred;
  std::unique_ptr<RenderTexture> worldPicture;
  std::unique_ptr<RenderTexture> glowSource;
  std::unique_ptr<RenderTexture> glowPictures[2];
};

struct GraphicsState {
  std::unique_ptr<Painter> painter;
  bool painted = false;
  Vec2i screenSize{1280, 720};
  std::vector<Overlay*> overlays;
};

// Never destroyed: at exit there is no context left to give anything back to.
GraphicsState& State() {
  static GraphicsState& state = *new GraphicsState;
  return state;
}

bool CanPaint() { return State().painter && State().screenSize.x > 0 && State().screenSize.y > 0; }

class DrawingSystem final : public System {
 public:
  void Run(Stage stage) override {
    if (stage == Stage::Draw) Graphics::DrawFrame();
  }
  void Stop() override { Graphics::Stop(); }
};

}  // namespace

ENGINE_SYSTEM(DrawingSystem, 10);

void Graphics::ClearScreen(Color color) { Device::ClearScreen(color); }

bool Graphics::Start() {
  Stop();
  if (std::unique_ptr<Device> device = Device::Create()) {
    State().painter = std::make_unique<Painter>(std::move(device));
  }
  return IsStarted();
}

void Graphics::Stop() { State().painter.reset(); }

bool Graphics::IsStarted() { return State().painter != nullptr; }

void Graphics::SetScreenSize(Vec2i pixels) { State().screenSize = pixels; }

Vec2i Graphics::ScreenSize() { return State().screenSize; }

void Graphics::AddOverlay(Overlay& overlay) {
  RemoveOverlay(overlay);
  State().overlays.push_back(&overlay);
}

void Graphics::RemoveOverlay(Overlay& overlay) { std::erase(State().overlays, &overlay); }

void Graphics::DrawFrame() {
  State().painted = false;
  if (!CanPaint()) return;
  std::vector<Overlay*>& overlays = State().overlays;
  if (!std::ranges::is_sorted(overlays, {}, &Overlay::OverlayOrder)) {
    std::ranges::stable_sort(overlays, {}, &Overlay::OverlayOrder);
  }
  PaintFrame(/*force=*/false);
}

void Graphics::PaintFrame(bool force) {
  Painter& painter = *State().painter;
  painter.device->BeginFrame();
  try {
    painter.PaintFrame(State().overlays);
  } catch (...) {
    painter.device->EndFrame(/*force=*/true);
    throw;
  }
  State().painted = painter.device->EndFrame(force);
}

bool Graphics::FramePainted() { return IsStarted() && State().painted; }

void Graphics::Invalidate() {
  if (IsStarted()) State().painter->device->Invalidate();
}

bool Graphics::TakesCheapPasses() { return IsStarted() && State().painter->cheapPasses; }

void Graphics::SetCheapPasses(bool cheap) {
  if (IsStarted()) State().painter->cheapPasses = cheap;
}

const Graphics::Statistics& Graphics::LastFrame() {
  static const Statistics none;
  return IsStarted() ? State().painter->device->statistics : none;
}

void Graphics::Blit(const Material& material, RenderTexture& target) {
  if (!IsStarted()) return;
  Painter& painter = *State().painter;
  painter.SetTarget(&target);
  painter.device->Clear({0, 0, 0, 0});
  painter.Cover(material, nullptr);
  painter.SetTarget(nullptr);
}

void Graphics::PaintInto(RenderTexture& target, const Batch& batch, const Mat4& viewProjection,
                         std::span<const PaintedAgain> again) {
  if (IsStarted()) State().painter->PaintInto(target, batch, viewProjection, again);
}

Bitmap Graphics::Screenshot() {
  if (!CanPaint()) return {};
  DrawFrame();
  if (!State().painted) PaintFrame(/*force=*/true);
  Bitmap picture = State().painter->device->ReadTarget();
  for (size_t alpha = 3; alpha < picture.rgba.size(); alpha += 4) picture.rgba[alpha] = 255;
  return picture;
}

Bitmap Graphics::ReadBack(const RenderTexture& texture) {
  if (!IsStarted()) return {};
  Device& device = *State().painter->device;
  device.SetTarget(&texture);
  Bitmap picture = device.ReadTarget();
  device.SetTarget(nullptr);
  return picture;
}

}  // namespace engine
