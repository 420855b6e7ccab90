#include "engine/assets/assets.h"
#include "engine/render/batch.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/lighting.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sorting.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/tile_map.h"
#include "support/engine_test.h"

namespace engine {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};

// Draws with the real driver, through a camera that shows about twelve units from top to bottom.
class DrawingTest : public EngineTest {
 protected:
  void Configure(ApplicationConfig& config) override {
    config.headless = false;
    config.offscreen = true;
  }

  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(Graphics::IsStarted());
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

  testing::AssertionResult Shows(Vec2 point, Color expected, float tolerance = 0.03f) const {
    const Vec3 pixel = camera->WorldToScreenPoint(ToVec3(point));
    const Color seen = Graphics::Screenshot().At(FloorToInt(pixel.x), FloorToInt(pixel.y));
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
  EXPECT_TRUE(Shows({6, 2.5f}, kBlack));
  EXPECT_TRUE(Shows({6, 3.5f}, Color::White()));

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

}  // namespace
}  // namespace engine
