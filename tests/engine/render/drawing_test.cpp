#include <functional>

#include "engine/animation/skeleton_animation.h"
#include "engine/assets/assets.h"
#include "engine/platform/window.h"
#include "engine/render/batch.h"
#include "engine/render/camera.h"
#include "engine/render/debug_lines.h"
#include "engine/render/graphics.h"
#include "engine/render/lighting.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sorting.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/tile_map.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "support/engine_test.h"

namespace engine {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};

// Draws with the real driver, through a camera that shows about twelve units from top to bottom.
class DrawingTest : public engine::Drawn<EngineTest> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(Graphics::IsStarted());
    Graphics::SetCheapPasses(false);  // the look of a graphics card, whatever draws the tests
    camera = Spawn(R"({"position": [0, 0, -10], "components": [{"type": "Camera"}]})").GetComponent<Camera>();
  }

  static SpriteRenderer& Square(Color color, Vec2 at, float size, std::string layer = "Alive", int order = 0,
                                Transform* parent = nullptr) {
    auto& square = SceneObject::Create("Square", parent).AddComponent<SpriteRenderer>();
    square.sprite = Assets::Load<Sprite>("Sprites/Soft/Square.png");
    square.color = color;
    square.sortingLayer = std::move(layer);
    square.sortingOrder = order;
    square.GetTransform().SetLocalPose(ToVec3(at), RotationZ(0), Vec3(size));
    return square;
  }

  Color Seen(Vec2 point) const {
    const Vec3 pixel = camera->WorldToScreenPoint(ToVec3(point));
    return Graphics::Screenshot().At(FloorToInt(pixel.x), FloorToInt(pixel.y));
  }

  testing::AssertionResult Shows(Vec2 point, Color expected, float tolerance = 0.03f) const {
    const Color seen = Seen(point);
    const Color error = seen - expected;
    if (std::max({std::abs(error.r), std::abs(error.g), std::abs(error.b)}) <= tolerance) {
      return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "it shows #" << seen.ToHex() << ", not #" << expected.ToHex();
  }

  Ref<Camera> camera;
};

TEST_F(DrawingTest, PaintsByLayerThenOrderAndKeepsGroupsTogether) {
  Square(kRed, {-3, 0}, 1, "Effect", -5);
  Square(kGreen, {-3, 0}, 1, "Floor", 5);
  Square(kRed, {0, 0}, 1, "Alive", 1);
  Square(kGreen, {0, 0}, 1, "Alive", 0);
  auto& group = SceneObject::Create("Group").AddComponent<SortingGroup>();
  group.sortingLayer = "Floor";
  Square(kGreen, {3, 0}, 2, "UI", 9, &group.GetTransform());
  Square(kBlue, {3, 0}, 2, "UI", 8, &group.GetTransform());
  Square(kRed, {3, 0}, 1, "Alive");

  for (const float x : {-3, 0, 3}) EXPECT_TRUE(Shows({x, 0}, kRed)) << x;
  EXPECT_TRUE(Shows({3.8f, 0}, kGreen));
}

TEST_F(DrawingTest, SpritesOfOneAtlasTakeOneDrawCallWhateverTheirTintsAndBlending) {
  for (int i = 0; i < 5000; ++i) {
    SpriteRenderer& square = Square(kBlue, Vec2(i % 100 - 50, i / 100 - 25) * 0.1f, 0.05f);
    square.properties.SetFloat("_FillPhase", i % 7 / 7.0f);
    if (i % 2 == 0) square.material = AssetRef<Material>("Materials/Additive.asset");
  }
  Step();
  EXPECT_EQ(Graphics::LastFrame().drawCalls, 1);
  EXPECT_EQ(Graphics::LastFrame().triangles, 10000);
}

TEST_F(DrawingTest, OutlinedLabelsOneAfterAnotherTakeOneDrawCall) {
  Spawn(R"({"components": [{"type": "UIRect"}, {"type": "Canvas"}], "children": [
    {"components": [{"type": "UIRect", "inset": [0, 0, 0, 0]}, {"type": "Image", "color": "#808080"}]},
    {"components": [{"type": "UIRect", "size": [600, 100]}, {"type": "Label", "fontSize": 80, "outline": 0.2,
        "color": "#ffffff", "text": "HHHH"}]},
    {"components": [{"type": "UIRect", "size": [600, 80], "position": [0, -200]}, {"type": "Label",
        "fontSize": 40, "outline": 0.1, "text": "gold 120"}]},
    {"components": [{"type": "UIRect", "size": [600, 80], "position": [0, 200]}, {"type": "Label",
        "fontSize": 40, "text": "no outline"}]}]})");
  Step(2);
  EXPECT_EQ(Graphics::LastFrame().drawCalls, 2);  // the backdrop, then all the text
  // Across the first label, on grey: white faces with dark outlines.
  const Bitmap picture = Graphics::Screenshot();
  float darkest = 1, brightest = 0;
  for (int x = 0; x < picture.width; ++x) {
    const float red = picture.At(x, picture.height / 2).r;
    darkest = std::min(darkest, red);
    brightest = std::max(brightest, red);
  }
  EXPECT_GT(brightest, 0.95f);
  EXPECT_LT(darkest, 0.15f);
}

// Dissolving text is eaten away in a grain, as far as it has dissolved.
TEST_F(DrawingTest, ALabelDissolvesInAGrain) {
  Label& label = *Spawn(R"({"components": [{"type": "UIRect"}, {"type": "Canvas"}], "children": [
    {"components": [{"type": "UIRect", "size": [900, 200]}, {"type": "Label", "fontSize": 160,
        "color": "#ffffff", "text": "HHHH"}]}]})")
                      .GetTransform()
                      .Children()[0]
                      ->GetComponent<Label>();
  const auto inked = [&](float dissolve) {
    label.dissolve = dissolve;
    Step();
    const Bitmap picture = Graphics::Screenshot();
    int count = 0;
    for (size_t red = 0; red < picture.rgba.size(); red += 4) count += picture.rgba[red] > 128 ? 1 : 0;
    return count;
  };
  const int whole = inked(0);
  ASSERT_GT(whole, 10000);
  const int half = inked(0.5f);
  EXPECT_GT(half, whole * 3 / 10);
  EXPECT_LT(half, whole * 7 / 10);
  EXPECT_EQ(inked(1), 0);
  EXPECT_EQ(inked(0), whole);
}

TEST_F(DrawingTest, PropertiesAndShadersChangeOnlyTheirOwnRenderer) {
  PropertyBlock& filled = Square(kRed, {-3, 0}, 1).properties;
  filled.SetColor("_FillColor", kBlue);
  filled.SetFloat("_FillPhase", 0.5f);
  Square(kRed, {-1, 0}, 1).properties.SetFloat("_Alpha", 0.25f);
  const auto shader = Shader::FromSource("uniform vec4 _Paint; vec4 Surface() { return _Paint; }");
  ShaderGlobals::SetColor("_Paint", kGreen);
  Square(Color::White(), {1, 0}, 1).OwnMaterial().ownShader = shader;
  SpriteRenderer& overridden = Square(Color::White(), {3, 0}, 1);
  overridden.OwnMaterial().ownShader = shader;
  overridden.properties.SetColor("_Paint", kBlue);

  EXPECT_TRUE(Shows({-3, 0}, {0.5f, 0, 0.5f}));
  EXPECT_TRUE(Shows({-1, 0}, {0.25f, 0, 0}));
  EXPECT_TRUE(Shows({1, 0}, kGreen));
  EXPECT_TRUE(Shows({3, 0}, kBlue));
}

TEST_F(DrawingTest, MasksCutSprites) {
  SceneObject::Create("Mask").AddComponent<SpriteMask>().sprite =
      Assets::Load<Sprite>("Sprites/Soft/Disc.png");
  Square(kRed, {0, 0}, 3).maskInteraction = MaskInteraction::VisibleInsideMask;
  Square(kBlue, {0, 0}, 2).maskInteraction = MaskInteraction::VisibleOutsideMask;
  EXPECT_TRUE(Shows({0, 0}, kRed));
  EXPECT_TRUE(Shows({0.45f, 0.45f}, kBlue));
  EXPECT_TRUE(Shows({1.3f, 0}, kBlack));
}

// A picture gets the stencil that a mask needs only once a mask is drawn into it: the world's picture on the
// processor, and a camera's own texture.
TEST_F(DrawingTest, MasksCutSpritesInPicturesToo) {
  SceneObject::Create("Mask").AddComponent<SpriteMask>().sprite =
      Assets::Load<Sprite>("Sprites/Soft/Disc.png");
  Square(kRed, {0, 0}, 3).maskInteraction = MaskInteraction::VisibleInsideMask;
  Square(kBlue, {0, 0}, 2).maskInteraction = MaskInteraction::VisibleOutsideMask;
  Graphics::SetCheapPasses(true);
  EXPECT_TRUE(Shows({0, 0}, kRed));
  EXPECT_TRUE(Shows({0.45f, 0.45f}, kBlue));
  EXPECT_TRUE(Shows({1.3f, 0}, kBlack));

  Graphics::SetCheapPasses(false);
  camera->targetTexture = std::make_shared<RenderTexture>(120, 120);
  Step();
  const Bitmap picture = Graphics::ReadBack(*camera->targetTexture);
  const auto at = [&](Vec2 point) {
    const Vec3 pixel = camera->WorldToScreenPoint(ToVec3(point));
    return picture.At(FloorToInt(pixel.x), FloorToInt(pixel.y));
  };
  EXPECT_EQ(at({0, 0}), kRed);
  EXPECT_EQ(at({0.45f, 0.45f}), kBlue);
  EXPECT_EQ(at({1.3f, 0}), kBlack);
}

TEST_F(DrawingTest, AWallShadowsTheGroundOnTheSideAwayFromTheEye) {
  auto& lighting = camera->Object().AddComponent<Lighting>();
  lighting.ambient = Color::White();
  lighting.shadowLayers = {"WallShadowRender"};
  lighting.eye = &SceneObject::Create("Eye").GetTransform();
  Square(Color::White(), {0, 0}, 30).material = AssetRef<Material>("Materials/Lit.asset");
  SceneObject& wall = SceneObject::Create("Wall");
  wall.SetLayer(Layers::IndexOf("WallShadowRender"));
  wall.AddComponent<MeshFilter>().EnsureMesh() = {
      .vertices = {{2, -1, 0}, {2, 1, 0}, {2, 1, -100}, {2, -1, -100}}, .triangles = {0, 1, 2, 0, 2, 3}};
  wall.AddComponent<MeshRenderer>().properties.SetColor("_Color", kBlack);

  EXPECT_TRUE(Shows({1, 0}, Color::White()));
  EXPECT_TRUE(Shows({6, 2}, kBlack));
  EXPECT_TRUE(Shows({6, 4}, Color::White()));
  // The shadow's edge runs along y = x / 2. By the wall it is sharp; further away it softens, as under a lamp
  // that is no point.
  const float nearEdge = Seen({3, 1.5f - 0.4f}).r;
  const float farEdge = Seen({10, 5 - 0.4f}).r;
  EXPECT_LT(nearEdge, 0.05f) << farEdge;
  EXPECT_GT(farEdge, nearEdge + 0.1f);
  Graphics::SetCheapPasses(true);
  EXPECT_TRUE(Shows({6, 2}, kBlack));
  EXPECT_TRUE(Shows({6, 4}, Color::White()));
  Graphics::SetCheapPasses(false);

  lighting.eye->SetPosition(Vec2(4, 0));
  EXPECT_TRUE(Shows({1, 0}, kBlack));
  EXPECT_TRUE(Shows({6, 2.5f}, Color::White()));

  ShaderGlobals::SetKeyword("LIGHT2D_ON", false);
  EXPECT_TRUE(Shows({1, 0}, Color::White()));
}

TEST_F(DrawingTest, BloomSpreadsOnlyWhatIsBright) {
  camera->Object().AddComponent<Bloom>();
  Square(Color::White(), {-3, 0}, 2);
  Square({0.4f, 0.4f, 0.4f}, {3, 0}, 2);
  EXPECT_FALSE(Shows({-1.9f, 0}, kBlack));
  EXPECT_TRUE(Shows({1.9f, 0}, kBlack));
  Graphics::SetCheapPasses(true);
  EXPECT_TRUE(Shows({-1.9f, 0}, kBlack)) << "a processor paints the glow";
  EXPECT_TRUE(Shows({-3, 0}, Color::White()));
}

// Painted on the processor, the world goes on a smaller picture that is stretched over the screen: each thing
// stays where it was, a second camera that does not clear lays its world over the first, and the interface
// keeps the screen's own pixels.
TEST_F(DrawingTest, OnTheProcessorTheWorldIsStretchedUnderAnInterfaceOfFullSharpness) {
  Graphics::SetCheapPasses(true);
  camera->hiddenLayers = {"MiniMap"};
  Spawn(R"({"position": [0, 0, -10], "components": [{"type": "Camera", "depth": 1, "clears": false,
      "layers": ["MiniMap"]}]})");
  Square(kRed, {-3, 0}, 2);
  Square(kBlue, {3, 1}, 2);
  Square(kGreen, {0, -3}, 1).Object().SetLayer(Layers::IndexOf("MiniMap"));
  Spawn(R"({"components": [{"type": "UIRect"}, {"type": "Canvas"}], "children": [
    {"components": [{"type": "UIRect", "size": [2, 100], "position": [1, 0]}, {"type": "Image"}]}]})");
  Step(2);

  EXPECT_TRUE(Shows({-3, 0}, kRed));
  EXPECT_TRUE(Shows({3, 1}, kBlue));
  EXPECT_TRUE(Shows({3, -1.3f}, kBlack));
  EXPECT_TRUE(Shows({0, -3}, kGreen));
  EXPECT_TRUE(Shows({-3.8f, 0.8f}, kRed)) << "the world is stretched to the screen's corners";
  const Bitmap picture = Graphics::Screenshot();
  const int middle = picture.width / 2, row = picture.height / 2;
  for (const int x : {middle, middle + 1}) EXPECT_EQ(picture.At(x, row), Color::White()) << x;
  for (const int x : {middle - 1, middle + 2}) EXPECT_EQ(picture.At(x, row), kBlack) << x;

  // The screen is just twice the world's picture, so each pixel of it covers two by two of the screen's,
  // unfiltered: across the squares' soft edges too, away from the interface.
  ASSERT_EQ(picture.width % 2, 0);
  int differing = 0;
  for (int y = 0; y + 1 < picture.height; y += 2) {
    for (int x = 0; x + 1 < middle - 2; x += 2) {
      const Color pixel = picture.At(x, y);
      differing +=
          pixel != picture.At(x + 1, y) || pixel != picture.At(x, y + 1) || pixel != picture.At(x + 1, y + 1);
    }
  }
  EXPECT_EQ(differing, 0);
}

// On the processor the interface is painted into a picture of its own, again only where it changed, and laid
// over the world. After each kind of change the screen shows just what a painter that kept nothing paints; a
// frame in which only the world moved paints none of the interface's triangles.
TEST_F(DrawingTest, OnTheProcessorTheInterfaceIsPaintedAgainOnlyWhereItChanged) {
  Graphics::SetCheapPasses(true);
  camera->hiddenLayers = {"MiniMap"};
  auto& map = *Spawn(R"({"position": [0, 0, -5], "components": [{"type": "Camera", "orthographic": true,
      "orthographicSize": 2, "layers": ["MiniMap"]}]})")
                   .GetComponent<Camera>();
  map.targetTexture = std::make_shared<RenderTexture>(64, 64);
  SpriteRenderer& marker = Square(kGreen, {0, 0}, 1);
  marker.Object().SetLayer(Layers::IndexOf("MiniMap"));
  SpriteRenderer& world = Square(kRed, {-3, 0}, 2);
  SceneObject& canvas = Spawn(R"({"components": [{"type": "UIRect"}, {"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [{"type": "UIRect", "size": [500, 300], "position": [-200, 100]},
        {"type": "Image", "color": "#3050a0c0"}], "children": [
      {"name": "Health", "components": [{"type": "UIRect", "size": [460, 80]}, {"type": "Label", "fontSize": 40,
          "outline": 0.2, "text": "779 / 779"}]},
      {"name": "Story", "components": [{"type": "UIRect", "size": [460, 120], "position": [0, -90]},
          {"type": "Label", "fontSize": 24, "text": "The lamps still burn beneath the water. 灯仍在水下燃烧。"}]}]},
    {"name": "Gold", "components": [{"type": "UIRect", "size": [200, 60], "position": [300, -200]},
        {"type": "Label", "fontSize": 40, "text": "0"}]},
    {"name": "Map", "active": false, "components": [{"type": "UIRect", "size": [160, 160], "position": [350, 150]},
        {"type": "RawImage"}]},
    {"name": "Window", "active": false, "components": [{"type": "UIRect", "size": [300, 200], "position": [-100, 0]},
        {"type": "Image", "color": "#a0303080"}]},
    {"name": "List", "components": [{"type": "UIRect", "size": [200, 100], "position": [-400, -250]},
        {"type": "ClipMask"}, {"type": "Image", "color": "#202020"}], "children": [
      {"name": "Row", "components": [{"type": "UIRect", "size": [180, 40], "position": [0, 300]},
          {"type": "Label", "fontSize": 30, "text": "hidden"}]}]}]})");
  const auto find = [&](const char* name) -> SceneObject& {
    return Deref(canvas.GetTransform().FindDescendant(name)).Object();
  };
  Deref(find("Map").GetComponent<RawImage>()).texture = map.targetTexture;
  Step(2);

  const auto showsWhatIsPaintedAfresh = [&](const std::string& when) {
    const Bitmap kept = Graphics::Screenshot();
    ASSERT_TRUE(Graphics::Start());
    Graphics::SetCheapPasses(true);
    const Bitmap fresh = Graphics::Screenshot();
    ASSERT_EQ(kept.rgba.size(), fresh.rgba.size());
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < kept.rgba.size(); ++i) {
      if (kept.rgba[i] == fresh.rgba[i]) continue;
      if (differing++ == 0) first = i / 4;
    }
    EXPECT_EQ(differing, 0u) << when << ", first at " << first % kept.width << ", " << first / kept.width;
  };
  showsWhatIsPaintedAfresh("at first");

  world.GetTransform().SetLocalPosition(Vec3(-2.5f, 0.5f, 0));
  Step();
  EXPECT_TRUE(Graphics::FramePainted());
  // The world's square, its stretch and the copy of the interface.
  EXPECT_LT(Graphics::LastFrame().triangles, 40) << "the still interface was painted again";
  showsWhatIsPaintedAfresh("the world moved");

  Graphic& panel = Deref(find("Panel").GetComponent<Image>());
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"a label's text", [&] { Deref(find("Health").GetComponent<Label>()).SetText("760 / 779"); }},
      {"a number grown longer", [&] { Deref(find("Gold").GetComponent<Label>()).SetText("12500"); }},
      {"a window opened over the rest", [&] { find("Window").SetActive(true); }},
      {"the colour of what lies under a label", [&] { panel.color = kGreen; }},
      {"the order of two siblings", [&] { find("Window").GetTransform().SetAsFirstSibling(); }},
      {"a window closed", [&] { find("Window").SetActive(false); }},
      {"a map that a camera paints shown", [&] { find("Map").SetActive(true); }},
      {"what the map shows moved", [&] { marker.GetTransform().SetLocalPosition(Vec3(0.5f, 0.5f, 0)); }},
      {"the map moved", [&] { find("Map").GetTransform().SetLocalPosition(Vec3(300, 100, 0)); }},
      {"the map hidden", [&] { find("Map").SetActive(false); }},
      {"a row scrolled out of sight changed",
       [&] { Deref(find("Row").GetComponent<Label>()).SetText("gone"); }},
      {"the row scrolled into sight", [&] { find("Row").GetTransform().SetLocalPosition(Vec3(0, 10, 0)); }},
      {"the window's size", [&] { Graphics::SetScreenSize(Graphics::ScreenSize() - Vec2i(40, 20)); }},
  };
  for (const auto& [change, make] : changes) {
    make();
    Step();
    showsWhatIsPaintedAfresh(change);
  }

  // What moves or fades over several frames shows each of them.
  Tweens::LocalMove(find("Panel").GetTransform(), Vec3(100, -50, 0), 0.1f);
  panel.FadeTint({1, 0.5f, 0.5f, 0.5f}, 0.1f);
  for (int frame = 0; frame < 4; ++frame) {
    Step();
    showsWhatIsPaintedAfresh(fmt::format("a tween and a hover's tint, frame {}", frame));
  }
}

TEST_F(DrawingTest, ACameraDrawsItsOwnLayersIntoATextureAndAVanishedWindowIsHarmless) {
  auto& second = *Spawn(R"({"position": [0, 0, -5],
      "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 2, "layers": ["MiniMap"]}]})")
                      .GetComponent<Camera>();
  second.targetTexture = std::make_shared<RenderTexture>(40, 40);
  Square(kGreen, {1, 1}, 1).Object().SetLayer(Layers::IndexOf("MiniMap"));
  Square(kRed, {-1, -1}, 1);
  Step();
  const Bitmap picture = Graphics::ReadBack(*second.targetTexture);
  EXPECT_EQ(picture.At(30, 30), kGreen);
  EXPECT_EQ(picture.At(10, 10), kBlack);
  EXPECT_EQ(Camera::Main(), camera.Get());

  Graphics::SetScreenSize({0, 0});
  EXPECT_EQ(Graphics::Screenshot().width, 0);
  EXPECT_TRUE(std::isfinite(camera->VisibleRect().width));
}

// A camera's own picture, such as the mini-map's, is painted only when it would show something else: a frame
// in which only the world moved leaves it as it was, and after each change the screen shows just what a
// painter that kept nothing paints.
TEST_F(DrawingTest, ACameraPaintsItsOwnPictureAgainOnlyWhenWhatItShowsChanged) {
  camera->hiddenLayers = {"MiniMap"};
  auto& map = *Spawn(R"({"position": [0, 0, -5], "components": [{"type": "Camera", "orthographic": true,
      "orthographicSize": 2, "layers": ["MiniMap"]}]})")
                   .GetComponent<Camera>();
  map.targetTexture = std::make_shared<RenderTexture>(64, 64);
  const auto onMap = [](SpriteRenderer& square) -> SpriteRenderer& {
    square.Object().SetLayer(Layers::IndexOf("MiniMap"));
    return square;
  };
  // Enough cells that painting them shows in the frame's count.
  for (int i = 0; i < 100; ++i) onMap(Square(kBlue, Vec2(i % 10 - 5, i / 10 - 5) * 0.3f, 0.1f));
  SpriteRenderer& marker = onMap(Square(kGreen, {0, 0}, 0.5f));
  SpriteRenderer& world = Square(kRed, {-3, 0}, 2);
  RawImage& shown = Deref(Spawn(R"({"components": [{"type": "UIRect"}, {"type": "Canvas"}], "children": [
    {"components": [{"type": "UIRect", "size": [200, 200], "position": [300, 100]}, {"type": "RawImage"}]}]})")
                              .GetTransform()
                              .Children()[0]
                              ->GetComponent<RawImage>());
  shown.texture = map.targetTexture;

  for (const bool cheap : {false, true}) {
    SCOPED_TRACE(cheap ? "on the processor" : "on a graphics card");
    Graphics::SetCheapPasses(cheap);
    Step(2);
    world.GetTransform().SetLocalPosition(Vec3(-2.5f, cheap ? 0.5f : 0, 0));
    Step();
    EXPECT_TRUE(Graphics::FramePainted());
    EXPECT_LT(Graphics::LastFrame().triangles, 50) << "the still map was painted again";
  }

  const std::pair<const char*, std::function<void()>> changes[] = {
      {"nothing", [] {}},
      {"a marker moved", [&] { marker.GetTransform().SetLocalPosition(Vec3(0.5f, 0.5f, 0)); }},
      {"a marker's colour", [&] { marker.color = kRed; }},
      {"a marker hidden", [&] { marker.Object().SetActive(false); }},
      {"the camera moved", [&] { map.GetTransform().SetLocalPosition(Vec3(0.3f, 0, -5)); }},
      {"the camera's background", [&] { map.backgroundColor = kBlue; }},
      {"its picture let go", [&] { map.targetTexture->Release(); }},
      {"a new picture", [&] { shown.texture = map.targetTexture = std::make_shared<RenderTexture>(64, 64); }},
  };
  for (const auto& [change, make] : changes) {
    for (int frame = 0; frame < 2; ++frame) {
      make();
      Step();
      const Bitmap kept = Graphics::Screenshot();
      ASSERT_TRUE(Graphics::Start());
      Graphics::SetCheapPasses(true);
      EXPECT_EQ(kept.rgba, Graphics::Screenshot().rgba) << change << ", frame " << frame;
      Step(2);  // with a painter that keeps the map again
    }
  }
}

// A frame that would paint just what the last one did is skipped, and the last picture stays up; whatever
// changes what would be painted paints it again.
TEST_F(DrawingTest, OnlyAFrameThatPaintsSomethingNewIsPainted) {
  SpriteRenderer& square = Square(kRed, {0, 0}, 1);
  Step();
  Step();
  EXPECT_FALSE(Graphics::FramePainted()) << "a still picture was painted again";
  EXPECT_TRUE(Shows({0, 0}, kRed));
  const int triangles = Graphics::LastFrame().triangles;
  Step();
  EXPECT_EQ(Graphics::LastFrame().triangles, triangles) << "a skipped frame lost the last one's count";

  const Vec2i screen = Graphics::ScreenSize();
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"a move", [&] { square.GetTransform().SetLocalPosition(Vec3(0.2f, 0, 0)); }},
      {"a colour", [&] { square.color = kGreen; }},
      {"a value that every shader sees", [] { ShaderGlobals::SetFloat("_AnyValue", 0.5f); }},
      {"the window's size", [&] { Graphics::SetScreenSize(screen - Vec2i(2)); }},
      {"a lost picture", [] { Graphics::Invalidate(); }},
  };
  for (const auto& [change, make] : changes) {
    SCOPED_TRACE(change);
    Step();
    make();
    Step();
    EXPECT_TRUE(Graphics::FramePainted());
    Step();
    EXPECT_FALSE(Graphics::FramePainted());
  }
  ShaderGlobals::Values().Remove("_AnyValue");
  Graphics::SetScreenSize(screen);
  EXPECT_TRUE(Shows({0.2f, 0}, kGreen));
}

TEST_F(EngineTest, ATileMapGrowsBothWaysAndTurnsBigTilesAboutTheirAnchor) {
  auto& sprite = static_cast<Sprite&>(Assets::Add("Wide.png", std::make_unique<Sprite>()));
  sprite.pixelSize = {200, 100};
  sprite.pivot = {0.25f, 0.5f};
  Tile wide;
  wide.sprite = &sprite;
  wide.collider = TileCollider::Grid;

  auto& map = SceneObject::Create("Map").AddComponent<TileMap>();
  map.SetTile({3, 4}, &wide, /*turns=*/1);
  map.SetTile({-40, 90}, &wide);
  map.SetTile({-40, 90}, nullptr);
  EXPECT_EQ(map.GetTile({3, 4}), &wide);
  EXPECT_EQ(map.GetTile({1000, -1000}), nullptr);

  std::vector<Bounds> outlines;
  map.ForEachOutline([&](const std::vector<Vec2>& outline) {
    Bounds& box = outlines.emplace_back(Bounds{outline.front(), {}});
    for (const Vec2& point : outline) box.Encapsulate(point);
  });
  EXPECT_EQ(outlines, std::vector{Bounds::FromMinMax({3, 3}, {4, 5})});
}

// Whole scenes, kept as pictures in the folder that DUSKMERE_PICTURES names, when it is set.
TEST_F(DrawingTest, DebugLinesLieOverEverythingForTheFrameThatGaveThem) {
  Square(kRed, {0, 0}, 2, "UI", 100);
  DebugLines::Line({-3, 0, 0}, {3, 0, 0}, kGreen);
  DebugLines::Box({-0.9f, -0.9f, 0}, {-0.3f, -0.3f, 0}, kGreen);
  EXPECT_TRUE(Shows({0, 0}, kGreen));
  EXPECT_TRUE(Shows({-2.5f, 0}, kGreen));
  EXPECT_TRUE(Shows({0, 0.5f}, kRed));
  EXPECT_TRUE(Shows({-0.6f, -0.6f}, kGreen));
  EXPECT_TRUE(Shows({0.6f, -0.6f}, kRed));
  Step(1);
  EXPECT_TRUE(Shows({0, 0}, kRed));
  EXPECT_EQ(DebugLines::Count(), 0);
}

class PicturesTest : public DrawingTest {
 protected:
  // Paints the frame, and keeps it when asked to.
  static Bitmap Take(std::string_view name) {
    Step();
    Bitmap picture = Graphics::Screenshot();
    Keep(picture, name);
    return picture;
  }

  static void Keep(const Bitmap& picture, std::string_view name) {
    if (const char* folder = std::getenv("DUSKMERE_PICTURES"))
      EXPECT_TRUE(picture.SavePng(fmt::format("{}/{}.png", folder, name)));
  }

  Color Seen(const Bitmap& picture, Vec2 point) const {
    const Vec3 pixel = camera->WorldToScreenPoint(ToVec3(point));
    return picture.At(FloorToInt(pixel.x), FloorToInt(pixel.y));
  }

  // On either path: `leaveOut(false)` and `leaveOut(true)` paint the same picture to the pixel, the second
  // with `fewer` triangles; on the processor's, with `fewerOnTheProcessor` where that is given.
  static void ExpectTheSamePictureFromFewerTriangles(std::string_view name, std::optional<int> fewer,
                                                     const std::function<void(bool)>& leaveOut,
                                                     std::optional<int> fewerOnTheProcessor = std::nullopt) {
    for (const bool cheap : {false, true}) {
      SCOPED_TRACE(cheap ? "on the processor's path" : "on a graphics card's path");
      Graphics::SetCheapPasses(cheap);
      const std::string path = cheap ? "_cheap" : "";
      leaveOut(false);
      const Bitmap whole = Take(fmt::format("{}_whole{}", name, path));
      const int wholeTriangles = Graphics::LastFrame().triangles;
      leaveOut(true);
      const Bitmap spared = Take(fmt::format("{}_spared{}", name, path));
      if (const std::optional<int> expected = cheap ? fewerOnTheProcessor : fewer)
        EXPECT_EQ(wholeTriangles - Graphics::LastFrame().triangles, *expected);
      ASSERT_EQ(spared.rgba.size(), whole.rgba.size());
      EXPECT_TRUE(spared.rgba == whole.rgba) << "the picture changed";
    }
  }

  Tile& MakeTile(std::string name, Color color) {
    auto& tile = static_cast<Tile&>(Assets::Add(std::move(name), std::make_unique<Tile>()));
    tile.sprite = Assets::Load<Sprite>("Sprites/Soft/Square.png");
    tile.color = color;
    return tile;
  }
};

TEST_F(PicturesTest, SortedSpritesOverATileMap) {
  const Tile& light = MakeTile("Light.tile", {0.55f, 0.5f, 0.4f, 1});
  const Tile& dark = MakeTile("Dark.tile", {0.3f, 0.28f, 0.25f, 1});
  SceneObject& floor = SceneObject::Create("Floor");
  floor.AddComponent<TileGrid>().cellSize = {1, 1};
  auto& map = floor.AddComponent<TileMap>();
  floor.AddComponent<TileMapRenderer>().sortingLayer = "Floor";
  floor.GetTransform().SetPosition(Vec2(-10, -6));
  for (int x = 0; x < 20; ++x) {
    for (int y = 0; y < 12; ++y) map.SetTile({x, y}, (x + y) % 2 ? &light : &dark);
  }
  // Written in the opposite order to how they must be painted.
  Square({1, 0, 0, 1}, {0, 0}, 3, "Effect");
  Square({0, 1, 0, 1}, {1, 1}, 3, "Alive", 2);
  Square({0, 0, 1, 1}, {2, 2}, 3, "Alive", 1);
  Square({1, 1, 0, 1}, {3, 3}, 3, "Floor", 9);

  const Bitmap picture = Take("sprites_over_tiles");
  EXPECT_EQ(Seen(picture, {0.2f, 0.2f}), Color(1, 0, 0, 1));
  EXPECT_EQ(Seen(picture, {2.2f, 2.2f}), Color(0, 1, 0, 1));
  EXPECT_EQ(Seen(picture, {3.2f, 3.2f}), Color(0, 0, 1, 1));
  EXPECT_EQ(Seen(picture, {4.4f, 4.4f}), Color(1, 1, 0, 1));
  EXPECT_NEAR(Seen(picture, {-8.5f, -4.5f}).r, 0.3f, 0.02f);
  EXPECT_NEAR(Seen(picture, {-7.5f, -4.5f}).r, 0.55f, 0.02f);
}

// Walls as a level lays them: a dark copy on the ground and a nearer one over it. The lower copy's cells that
// the upper one hides are left out, on either path, without a pixel of difference.
TEST_F(PicturesTest, LowerWallsHiddenByTheUpperOnesAreLeftOutOfAnUnchangedPicture) {
  auto& solid = static_cast<Sprite&>(Assets::Add("Solid.png", std::make_unique<Sprite>()));
  const auto tile = [&](std::string name, Color color, bool opaque) -> const Tile& {
    Tile& made = MakeTile(std::move(name), color);
    made.sprite = &solid;
    made.opaque = opaque;
    return made;
  };
  const Tile& ground = tile("Ground.tile", {0.3f, 0.25f, 0.2f, 1}, true);
  const Tile& top = tile("Top.tile", {0.6f, 0.55f, 0.5f, 1}, true);
  const Tile& glass = tile("Glass.tile", {0.2f, 0.4f, 0.9f, 0.5f}, true);  // see-through by its colour
  const Tile& soft = MakeTile("Soft.tile", {0.9f, 0.2f, 0.2f, 1});         // soft-edged, so not solid
  SceneObject& grid = SceneObject::Create("Walls");
  grid.AddComponent<TileGrid>().cellSize = {1, 1};
  grid.GetTransform().SetPosition(Vec2(-9, -5));
  const auto layer = [&](std::string name, float z, int order) -> TileMapRenderer& {
    SceneObject& object = SceneObject::Create(std::move(name), &grid.GetTransform());
    object.GetTransform().SetLocalPosition(Vec3(0, 0, z));
    object.AddComponent<TileMap>();
    auto& renderer = object.AddComponent<TileMapRenderer>();
    renderer.sortingLayer = "Wall";
    renderer.sortingOrder = order;
    return renderer;
  };
  TileMapRenderer& lower = layer("Lower", 0, 0);
  TileMapRenderer& upper = layer("Upper", -0.6f, 2);
  auto& lowerMap = *lower.GetComponent<TileMap>();
  auto& upperMap = *upper.GetComponent<TileMap>();
  // The upper walls stop a cell short of the lower ones on every side, out near the screen's edges where the
  // nearer layer is seen furthest shifted; inside they have a hole, a glass tile and a soft one.
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 18; ++x) lowerMap.SetTile({x, y}, &ground, (x + y) % 4);
  }
  for (int y = 1; y < 9; ++y) {
    for (int x = 1; x < 17; ++x) upperMap.SetTile({x, y}, &top);
  }
  upperMap.SetTile({8, 5}, nullptr);
  upperMap.SetTile({12, 3}, &glass);
  upperMap.SetTile({5, 6}, &soft);

  // Hidden: the lower cells under all 16 by 8 upper ones, less those for which a cell where the upper walls
  // are not solid lies next to them towards the eye, at the middle of the view (grid cell 9, 5): the 3 by 3
  // around the hole beside it, and the 2 by 2 that reach away from the eye from the glass and the soft tile.
  // On the processor the walls are drawn from pictures of their cells, a quad for each row's run of cells
  // that show, so leaving cells out spares it their pixels rather than triangles.
  ExpectTheSamePictureFromFewerTriangles("walls", 2 * (16 * 8 - 9 - 4 - 4),
                                         [&](bool spare) { lower.cover = spare ? &upperMap : nullptr; });
}

// The packaged frame shows nothing between its borders, so slicing leaves its middle out, at any size and on
// either path, without a pixel of difference; a panel with a filled middle keeps it. On the processor the
// interface is painted again only where it changed, so there its triangles are no count of what it spares.
TEST_F(PicturesTest, AHollowFrameLeavesItsMiddleOutOfAnUnchangedPicture) {
  EXPECT_FALSE(Assets::Load<Sprite>("Sprites/Hud/Plate.png")->hollow);
  Sprite& frame = *Assets::Load<Sprite>("Sprites/Hud/Frame.png");
  ASSERT_TRUE(frame.hollow);
  Square({0.3f, 0.5f, 0.7f, 1}, {0, 0}, 12);
  Spawn(R"({"components": [{"type": "UIRect"}, {"type": "Canvas"}], "children": [
    {"components": [{"type": "UIRect", "size": [700, 420]}, {"type": "Image", "sprite": "Sprites/Hud/Frame.png",
        "borderScale": 1}]},
    {"components": [{"type": "UIRect", "size": [64, 64], "position": [-300, 250]},
        {"type": "Image", "sprite": "Sprites/Hud/Frame.png", "borderScale": 1}]},
    {"components": [{"type": "UIRect", "size": [40, 30], "position": [300, 250]},
        {"type": "Image", "sprite": "Sprites/Hud/Frame.png", "borderScale": 0.4}]}]})");
  ExpectTheSamePictureFromFewerTriangles("frame", 3 * 2, [&](bool spare) { frame.hollow = spare; });
}

// A tile with no see-through pixel replaces what lies under it instead of blending over it: the same picture
// on either path, for less work on the processor. One made see-through by its colour or its map's blends.
TEST_F(PicturesTest, SolidTilesReplaceWhatLiesUnderThemForTheSamePicture) {
  Square(kRed, {0, 0}, 9, "Floor", -1);  // under the map, to show through wherever the tiles would let it
  auto& plain = static_cast<Sprite&>(Assets::Add("Plain.png", std::make_unique<Sprite>()));
  Tile& stone = MakeTile("Stone.tile", {0.5f, 0.45f, 0.4f, 1});
  Tile& glass = MakeTile("Glass.tile", {0.2f, 0.4f, 0.9f, 0.5f});
  for (Tile* tile : {&stone, &glass}) tile->sprite = &plain;
  glass.opaque = true;  // solid in its picture, but not in its colour
  SceneObject& floor = SceneObject::Create("Floor");
  floor.AddComponent<TileGrid>().cellSize = {1, 1};
  floor.GetTransform().SetPosition(Vec2(-3, -2));
  auto& map = floor.AddComponent<TileMap>();
  auto& renderer = floor.AddComponent<TileMapRenderer>();
  renderer.sortingLayer = "Floor";
  for (int x = 0; x < 6; ++x) {
    for (int y = 0; y < 4; ++y) map.SetTile({x, y}, y < 2 ? &stone : &glass, x % 4);
  }

  for (const bool cheap : {false, true}) {
    SCOPED_TRACE(cheap ? "on the processor's path" : "on a graphics card's path");
    Graphics::SetCheapPasses(cheap);
    stone.opaque = false;
    const Bitmap blended = Take(cheap ? "tiles_blended_cheap" : "tiles_blended");
    stone.opaque = true;
    const Bitmap replaced = Take(cheap ? "tiles_replaced_cheap" : "tiles_replaced");
    ASSERT_EQ(replaced.rgba.size(), blended.rgba.size());
    EXPECT_TRUE(replaced.rgba == blended.rgba) << "the picture changed";
    EXPECT_GT(Seen(replaced, {0.5f, 1.5f}).r, Seen(replaced, {0.5f, -1.5f}).r) << "the glass hides the red";
  }

  // The top rows are drawn first.
  const auto blends = [&] {
    Batch batch;
    batch.viewMin = Vec2(-20);
    batch.viewMax = Vec2(20);
    renderer.Draw(batch);
    std::vector<BlendMode> found;
    for (const Batch::Call& call : batch.Calls()) found.push_back(call.state.blend);
    return found;
  };
  EXPECT_EQ(blends(), (std::vector{BlendMode::Alpha, BlendMode::Opaque}));
  map.color.a = 0.9f;
  EXPECT_EQ(blends(), std::vector{BlendMode::Alpha});
}

// On the processor a tile map is drawn from pictures of a few cells square, painted once: close to the
// picture of its tiles drawn one by one, from far fewer triangles. A tile written since, or a nearer view,
// paints them again.
TEST_F(PicturesTest, OnTheProcessorATileMapIsDrawnFromPicturesOfItsCells) {
  Graphics::SetCheapPasses(true);
  Square({0.1f, 0.2f, 0.6f, 1}, {0, 0}, 14, "Floor", -1);
  std::vector<const Tile*> tiles;
  for (int i = 0; i < 5; ++i)
    tiles.push_back(&MakeTile(fmt::format("Stone{}.tile", i), {0.3f + 0.12f * i, 0.5f, 0.7f - 0.1f * i, 1}));
  SceneObject& floor = SceneObject::Create("Floor");
  floor.AddComponent<TileGrid>().cellSize = {1.28f, 1.28f};
  floor.GetTransform().SetPosition(Vec2(-11, -6.5f));
  auto& map = floor.AddComponent<TileMap>();
  map.color = {0.9f, 0.95f, 1, 1};
  auto& renderer = floor.AddComponent<TileMapRenderer>();
  renderer.sortingLayer = "Floor";
  renderer.material = Assets::Load<Material>("Materials/Lit.asset");
  // A room with a ragged edge and a hole, across several pictures' borders.
  for (int y = 0; y < 11; ++y) {
    for (int x = (y * 3) % 4; x < 17 - y % 3; ++x) {
      if (x != 7 || y != 5) map.SetTile({x, y}, tiles[(x * 7 + y * 3) % tiles.size()], (x + y) % 4);
    }
  }
  const auto tilesOneByOne = [&](bool oneByOne) {
    static const std::shared_ptr<Shader> plain =
        Shader::FromSource("vec4 Surface() { return texture(_MainTex, uv, -0.45); }");
    if (!oneByOne) return renderer.SetOwnMaterial(nullptr);
    auto own = renderer.SharedMaterial().Copy();
    own->ownShader = plain;
    renderer.SetOwnMaterial(own);
  };
  const auto compare = [&](std::string_view name) -> Bitmap {
    tilesOneByOne(true);
    const Bitmap each = Take(fmt::format("{}_each", name));
    const int eachTriangles = Graphics::LastFrame().triangles;
    tilesOneByOne(false);
    const Bitmap pictured = Take(fmt::format("{}_pictured", name));
    EXPECT_LT(Graphics::LastFrame().triangles * 3, eachTriangles);
    EXPECT_EQ(each.rgba.size(), pictured.rgba.size());
    if (each.rgba.size() != pictured.rgba.size()) return pictured;
    // Filtered twice, the soft edges of the squares come out a little softer; the rest holds.
    int64_t total = 0, far = 0;
    for (size_t i = 0; i < each.rgba.size(); ++i) {
      const int difference = std::abs(each.rgba[i] - pictured.rgba[i]);
      total += difference;
      far += difference > 8;
    }
    EXPECT_LT(static_cast<double>(total) / each.rgba.size(), 2.0) << name;
    EXPECT_LT(far * 20, std::ssize(each.rgba)) << name;
    return pictured;
  };
  compare("tile_pictures");
  map.SetTile({7, 5}, tiles[0]);
  const Bitmap written = compare("tile_pictures_written");
  EXPECT_NEAR(Seen(written, Vec2(-11, -6.5f) + Vec2(7.5f, 5.5f) * 1.28f).r, 0.3f * 0.9f, 0.03f);
  camera->GetTransform().SetPosition(Vec3(0, 0, -5));
  compare("tile_pictures_nearer");

  // A second camera, further away, asks for pictures of another size in the same frame; those the first
  // camera's batch draws stay until the frame is painted.
  Spawn(R"({"position": [0, 0, -20], "components": [{"type": "Camera", "depth": 1, "clears": false}]})");
  for (int frame = 0; frame < 3; ++frame) Take("tile_pictures_two_cameras");
}

// On the processor a cell that a tile of one colour fills, as the walls' dark tops do, is painted as a plain
// quad that reads no picture: lit as before, and the same picture but along its edge with other tiles, which
// filtering no longer softens.
TEST_F(PicturesTest, OnTheProcessorCellsOfOneColourArePaintedAsPlainQuads) {
  Graphics::SetCheapPasses(true);
  auto& lighting = camera->Object().AddComponent<Lighting>();
  lighting.ambient = {0.4f, 0.4f, 0.5f, 1};
  lighting.lightLayers = {"Light"};
  SceneObject& lamp = SceneObject::Create("Lamp");
  lamp.SetLayer(Layers::IndexOf("Light"));
  lamp.GetTransform().SetPosition(Vec2(-3, 1));
  auto& light = lamp.AddComponent<Light>();
  light.color = {1, 0.8f, 0.5f, 1};
  light.range = 6;
  light.intensity = 1.5f;
  Square(kRed, {0, 0}, 30, "Floor", -1);  // under the map
  auto& solid = static_cast<Sprite&>(Assets::Add("Solid.png", std::make_unique<Sprite>()));
  solid.pixelSize = {128, 128};                                       // a whole cell
  Tile& deep = MakeTile("Deep.tile", Color::FromBytes(77, 89, 128));  // as a picture holds it
  deep.sprite = &solid;
  deep.opaque = true;
  const Tile& stone = MakeTile("Stone.tile", {0.6f, 0.55f, 0.5f, 1});  // soft-edged
  SceneObject& walls = SceneObject::Create("Walls");
  walls.AddComponent<TileGrid>().cellSize = {1.28f, 1.28f};
  walls.GetTransform().SetPosition(Vec2(-11, -6.5f));
  auto& map = walls.AddComponent<TileMap>();
  auto& renderer = walls.AddComponent<TileMapRenderer>();
  renderer.sortingLayer = "Wall";
  renderer.material = Assets::Load<Material>("Materials/Lit.asset");
  // Stone around the edges, across a row and in a cell inside, the rest of one colour.
  for (int y = 0; y < 11; ++y) {
    for (int x = 0; x < 18; ++x) {
      const bool edge = x == 0 || y == 0 || x == 17 || y == 10 || y == 4 || (x == 9 && y == 7);
      map.SetTile({x, y}, edge ? &stone : &deep);
    }
  }
  const auto paint = [&](bool plain) {
    deep.fill = plain ? Color::White() : Color::Clear();
    map.SetTile({0, 0}, &stone);  // so that the pictures are painted again
    return Take(plain ? "plain_quads" : "plain_quads_pictured");
  };
  const Bitmap pictured = paint(false);
  const Bitmap plain = paint(true);
  ASSERT_EQ(plain.rgba.size(), pictured.rgba.size());
  int differing = 0;
  for (size_t i = 0; i < plain.rgba.size(); ++i) differing += std::abs(plain.rgba[i] - pictured.rgba[i]) > 1;
  EXPECT_LT(differing * 100, std::ssize(plain.rgba));
  const Vec2 corner(-11, -6.5f);
  for (const Vec2& cell : {Vec2(3.5f, 6.5f), Vec2(14.5f, 2.5f)}) {
    const Color seen = Seen(plain, corner + cell * 1.28f), before = Seen(pictured, corner + cell * 1.28f);
    EXPECT_NEAR(seen.b, before.b, 1.5f / 255) << cell.x << ", " << cell.y;
    EXPECT_LT(seen.r, 0.4f) << "the red under the map shows";
  }
  EXPECT_GT(Seen(plain, corner + Vec2(6.5f, 5.5f) * 1.28f).r,
            Seen(plain, corner + Vec2(14.5f, 2.5f) * 1.28f).r + 0.1f)
      << "the lamp lights the plain cells";

  Batch batch;
  batch.viewMin = Vec2(-20);
  batch.viewMax = Vec2(20);
  batch.tilePixelsPerUnit = 30;
  batch.SetMaterial(&renderer.SharedMaterial(), &renderer.properties);
  renderer.Draw(batch);
  EXPECT_TRUE(std::ranges::any_of(batch.Calls(), [](const Batch::Call& call) {
    return call.state.blend == BlendMode::Opaque && call.state.lit && call.state.texture == &Texture::White();
  }));
}

// A tile of two by two cells, anchored in the top row or the right column of its map, paints cells that the
// map holds nothing in, as the floor's big slabs do at the edge of its part; drawn from pictures, those cells
// show it too, not what lies under the map.
TEST_F(PicturesTest, BigTilesShowPastTheCellsThatTheirMapHolds) {
  Square(kRed, {0, 0}, 20, "Floor", -1);
  auto& big = static_cast<Sprite&>(Assets::Add("Big.png", std::make_unique<Sprite>()));
  big.pixelSize = {200, 200};
  big.pivot = {0.25f, 0.25f};  // at the middle of its bottom left cell
  Tile& slab = MakeTile("Slab.tile", {0.2f, 0.6f, 0.3f, 1});
  slab.sprite = &big;
  slab.opaque = true;
  SceneObject& floor = SceneObject::Create("Floor");
  floor.AddComponent<TileGrid>().cellSize = {1, 1};
  floor.GetTransform().SetPosition(Vec2(-5, -4));
  auto& map = floor.AddComponent<TileMap>();
  floor.AddComponent<TileMapRenderer>().sortingLayer = "Floor";
  for (int y = 0; y < 6; y += 2) {
    for (int x = 0; x < 8; x += 2) map.SetTile({x, y}, &slab);
  }
  ASSERT_EQ(map.Size(), Vec2i(7, 5));
  for (const bool cheap : {false, true}) {
    SCOPED_TRACE(cheap ? "on the processor's path" : "on a graphics card's path");
    Graphics::SetCheapPasses(cheap);
    const Bitmap picture = Take(cheap ? "big_tiles_cheap" : "big_tiles");
    // The top row, the right column and their corner, past the map's cells; then one inside.
    for (const Vec2& cell : {Vec2(2.5f, 5.5f), Vec2(7.5f, 2.5f), Vec2(7.5f, 5.5f), Vec2(3.5f, 3.5f)}) {
      const Color seen = Seen(picture, Vec2(-5, -4) + cell);
      EXPECT_NEAR(seen.r, 0.2f, 0.03f) << cell.x << ", " << cell.y;
      EXPECT_NEAR(seen.g, 0.6f, 0.03f) << cell.x << ", " << cell.y;
    }
  }
}

// A floor of one tile, split between maps as a level splits it into parts, at edges that fall between
// pictures and inside one: drawn from pictures on the processor, no line across it is darker than the tile,
// as none is when its tiles are drawn one by one.
TEST_F(PicturesTest, AFloorSplitBetweenMapsShowsNoSeamsOnEitherPath) {
  auto& solid = static_cast<Sprite&>(Assets::Add("Solid.png", std::make_unique<Sprite>()));
  solid.pixelSize = {128, 128};  // a whole cell
  Tile& moss = MakeTile("Moss.tile", {0.25f, 0.5f, 0.45f, 1});
  moss.sprite = &solid;
  SceneObject& grid = SceneObject::Create("Floor");
  grid.AddComponent<TileGrid>().cellSize = {1.28f, 1.28f};
  grid.GetTransform().SetPosition(Vec2(-12.3f, -7.1f));
  // Parts of 8 by 8 cells and of 5 by 5, whose edges lie between pictures or across them.
  for (const int part : {8, 5}) {
    std::vector<SceneObject*> maps;
    for (int partY = 0; partY * part < 12; ++partY) {
      for (int partX = 0; partX * part < 20; ++partX) {
        SceneObject& object = SceneObject::Create("Part", &grid.GetTransform());
        auto& map = object.AddComponent<TileMap>();
        object.AddComponent<TileMapRenderer>().sortingLayer = "Floor";
        for (int y = partY * part; y < std::min(partY * part + part, 12); ++y) {
          for (int x = partX * part; x < std::min(partX * part + part, 20); ++x) map.SetTile({x, y}, &moss);
        }
        maps.push_back(&object);
      }
    }
    for (const bool cheap : {false, true}) {
      SCOPED_TRACE(
          fmt::format("parts of {}, {}", part, cheap ? "on the processor's path" : "on a graphics card's"));
      Graphics::SetCheapPasses(cheap);
      const Bitmap picture = Take(fmt::format("floor_parts_{}{}", part, cheap ? "_cheap" : ""));
      int darker = 0;
      for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) darker += picture.At(x, y).g < 0.5f - 0.03f;
      }
      EXPECT_EQ(darker, 0);
    }
    for (SceneObject* map : maps) DestroyImmediately(map);
  }
}

// Text in the world, with something before it and something after it that lies over it: on the processor
// the world is painted at half the screen's height, but the text comes out as sharp as on a graphics card's
// path, and what lies over it still does.
TEST_F(PicturesTest, TextInTheWorldIsSharpOnEitherPath) {
  Square({0.2f, 0.3f, 0.4f, 1}, {0, 0}, 14, "Floor");
  Spawn(R"({"position": [-4, 1], "components": [{"type": "WorldLabel", "fontSize": 30,
      "sortingLayer": "Item", "text": "Price 120 价格一百二十"}]})");
  Square(kRed, {-4.6f, 1}, 0.4f, "Alive");  // over the label
  std::vector<Bitmap> pictures;
  for (const bool cheap : {false, true}) {
    Graphics::SetCheapPasses(cheap);
    pictures.push_back(Take(cheap ? "world_text_cheap" : "world_text"));
  }
  const Vec3 middle = camera->WorldToScreenPoint(Vec3(-4, 1, 0));
  int differ = 0, inked = 0;
  for (int y = FloorToInt(middle.y) - 25; y < FloorToInt(middle.y) + 25; ++y) {
    for (int x = FloorToInt(middle.x) - 200; x < FloorToInt(middle.x) + 200; ++x) {
      const Color card = pictures[0].At(x, y), processor = pictures[1].At(x, y);
      inked += card.r > 0.8f && card.b > 0.8f;
      differ += std::abs(card.g - processor.g) > 0.25f;
    }
  }
  EXPECT_GT(inked, 500);
  EXPECT_LT(differ * 50, inked) << "the text is not as sharp";
  EXPECT_EQ(Seen(pictures[1], {-4.6f, 1}), kRed);
}

// Before the first picture of a window, atlases are read on workers as soon as they are asked for.
TEST_F(PicturesTest, AnAtlasReadAheadDrawsAsOneReadWhenDrawn) {
  Square({0.9f, 0.4f, 0.1f, 1}, {0, 0}, 3);
  SceneObject::Create("Disc").AddComponent<SpriteRenderer>().sprite =
      Assets::Load<Sprite>("Sprites/Soft/Disc.png");
  const Bitmap whenDrawn = Take("atlas_read_when_drawn");
  EXPECT_NEAR(Seen(whenDrawn, {1, 1}).r, 0.9f, 0.01f);

  for (const char* address : {"Sprites/Soft/Square.png", "Sprites/Soft/Disc.png"})
    Assets::Load<Sprite>(address)->ReleaseTexture();
  Texture::SetReadingAhead(true);
  const Bitmap readAhead = Take("atlas_read_ahead");
  Texture::SetReadingAhead(false);
  EXPECT_EQ(readAhead.rgba, whenDrawn.rgba);
}

TEST_F(PicturesTest, ASkeletonMixingTwoTracks) {
  const auto pose = [&](float armAlpha, Vec2 at) {
    SkeletonAnimation* rig = Spawn(R"({"components": [{"type": "SkeletonAnimation",
        "skeletonAsset": "Monsters/SluiceWarden.asset", "initialAnimation": "Walk"}]})")
                                 .GetComponent<SkeletonAnimation>();
    rig->GetTransform().SetLocalPose(ToVec3(at), RotationZ(0), Vec3(4));
    if (armAlpha > 0) rig->State().SetAnimation(1, "ReadyAttack", /*loop=*/false)->alpha = armAlpha;
    return Ref<SkeletonAnimation>(rig);
  };
  const Ref<SkeletonAnimation> walking = pose(0, {-4, -2});
  const Ref<SkeletonAnimation> mixed = pose(0.5f, {0, -2});
  const Ref<SkeletonAnimation> striking = pose(1, {4, -2});
  StepSeconds(0.4f);
  const Bitmap picture = Take("skeleton_two_tracks");

  const auto hand = [](SkeletonAnimation& rig) {
    Skeleton& skeleton = rig.GetSkeleton();
    return skeleton.BonePlacement(skeleton.Data().FindBone("handR")).origin;
  };
  const Vec2 between = (hand(*walking) + hand(*striking)) / 2.0f;
  EXPECT_NEAR(Distance(hand(*mixed), between), 0, 0.01f);
  EXPECT_GT(Distance(hand(*walking), hand(*striking)), 0.05f);
  int drawn = 0;
  for (int x = 0; x < picture.width; x += 4)
    drawn += picture.At(x, picture.height / 2 - 40) != Color(0, 0, 0, 1);
  EXPECT_GT(drawn, 10);
}

TEST_F(PicturesTest, ALitRoomWhoseWallsCastShadows) {
  auto& lighting = camera->Object().AddComponent<Lighting>();
  lighting.ambient = {0.15f, 0.15f, 0.22f, 1};
  lighting.lightLayers = {"Light"};
  lighting.shadowLayers = {"WallShadowRender"};
  SceneObject& lamp = SceneObject::Create("Lamp");
  lamp.SetLayer(Layers::IndexOf("Light"));
  auto& light = lamp.AddComponent<Light>();
  light.color = {1, 0.8f, 0.5f, 1};
  light.range = 9;
  light.intensity = 1.5f;
  lighting.eye = &lamp.GetTransform();

  Square(Color::White(), {0, 0}, 30, "Floor").material = AssetRef<Material>("Materials/Lit.asset");
  // Two pillars, each an outline extruded away from the camera.
  for (const float x : {-3.0f, 3.0f}) {
    Square({0.5f, 0.45f, 0.4f, 1}, {x, 2}, 1, "Wall").material = AssetRef<Material>("Materials/Lit.asset");
    SceneObject& wall = SceneObject::Create("Wall");
    wall.SetLayer(Layers::IndexOf("WallShadowRender"));
    Mesh& mesh = wall.AddComponent<MeshFilter>().EnsureMesh();
    const Vec2 corners[] = {{x - 0.5f, 1.5f}, {x + 0.5f, 1.5f}, {x + 0.5f, 2.5f}, {x - 0.5f, 2.5f}};
    for (int side = 0; side < 4; ++side) {
      const Vec2 a = corners[side], b = corners[(side + 1) % 4];
      const int first = mesh.VertexCount();
      mesh.vertices.insert(mesh.vertices.end(), {{a, 0}, {b, 0}, {b, -100}, {a, -100}});
      mesh.triangles.insert(mesh.triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    wall.AddComponent<MeshRenderer>().properties.SetColor("_Color", {0, 0, 0, 1});
  }

  const Bitmap picture = Take("lit_room");
  const float nearLamp = Seen(picture, {0, -1}).r;
  const float farAway = Seen(picture, {-8, -5}).r;
  const float behindPillar = Seen(picture, {4.5f, 3.5f}).r;
  const float besidePillar = Seen(picture, {4.5f, 0.5f}).r;
  EXPECT_GT(nearLamp, farAway + 0.2f);
  EXPECT_LT(behindPillar, besidePillar - 0.2f);
  EXPECT_LT(behindPillar, 0.05f);  // a shadow is painted black over ambient and lamps alike
}

TEST_F(PicturesTest, WrappedEnglishAndChineseRichTextAtTwoScreenSizes) {
  SceneObject& canvas = Spawn(R"({"components": [{"type": "UIRect"}, {"type": "Canvas"},
      {"type": "CanvasScaler", "referenceResolution": [1920, 1080]}], "children": [
    {"name": "Panel", "components": [{"type": "UIRect", "size": [900, 0]}, {"type": "Image", "color": "#2a3350"},
        {"type": "ContentFitter", "height": true},
        {"type": "ColumnLayout", "padding": [30, 30, 30, 30], "spacing": 20, "stretch": true}], "children": [
      {"name": "Title", "components": [{"type": "UIRect"}, {"type": "Label", "fontSize": 48,
          "text": "<b>The Drowned Keep</b> <size=30><color=#ffcc66>chapter one</color></size>"}]},
      {"name": "English", "components": [{"type": "UIRect"}, {"type": "Label", "fontSize": 30, "alignment": "TopLeft",
          "text": "Its lamps still burn beneath the water. <i>Carry</i> the <color=red>ember</color> through the flooded halls, and <u>do not</u> let the tide put it out; <s>no</s> every door you open lets the dark in."}]},
      {"name": "Chinese", "components": [{"type": "UIRect"}, {"type": "Label", "fontSize": 30, "alignment": "TopLeft",
          "text": "城堡已经沉入水中，它的灯却仍在燃烧。带着<color=#66ccff>余烬</color>穿过被淹没的大厅，<b>不要</b>让潮水把它熄灭；你打开的每一扇门都会放进黑暗。"}]}]}]})");
  UIRect& panel = Deref(Deref(canvas.GetTransform().FindDescendant("Panel")).GetComponent<UIRect>());
  for (const Vec2i& size : {Vec2i(1280, 720), Vec2i(2560, 1080)}) {
    Window::SetResolution({size, 60}, ScreenMode::Windowed);
    Step(2);
    const Bitmap picture = Graphics::Screenshot();
    ASSERT_EQ(Vec2i(picture.width, picture.height), size);
    Keep(picture, fmt::format("panel_{}x{}", size.x, size.y));
    const Canvas& root = Deref(canvas.GetComponent<Canvas>());
    EXPECT_FLOAT_EQ(root.ScaleFactor(), std::min(size.x / 1920.0f, size.y / 1080.0f));
    for (const char* name : {"English", "Chinese"}) {
      const UIRect& text = Deref(Deref(canvas.GetTransform().FindDescendant(name)).GetComponent<UIRect>());
      EXPECT_GT(text.Size().y, 2 * 30) << name << " wraps";
      EXPECT_FLOAT_EQ(text.Size().x, 900 - 60) << name;
    }
    const Bounds box = panel.WorldBounds();
    EXPECT_NEAR(box.Min().x, size.x / 2.0f - 450 * root.ScaleFactor(), 1);
    for (const Vec2& corner : {box.Min() + Vec2(4, 4), box.Max() - Vec2(4, 4)})
      EXPECT_NEAR(picture.At(int(corner.x), int(corner.y)).b, 0x50 / 255.0f, 0.03f) << size.x;
  }
}

}  // namespace
}  // namespace engine
