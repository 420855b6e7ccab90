// Whole scenes drawn with the real driver. Set DUSKMERE_PICTURES to a folder to keep what they drew there.
#include "engine/animation/skeleton_animation.h"
#include "engine/assets/assets.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/lighting.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/tile_map.h"
#include "engine/scene/layers.h"
#include "engine/ui/canvas.h"
#include "support/engine_test.h"

namespace engine {
namespace {

// Builds small scenes in code and JSON, draws them offscreen, then checks chosen pixels and a few
// computed positions and sizes instead of comparing with stored pictures. In the world scenes,
// Take steps a frame and captures it, and Seen turns a world point into a pixel through the camera
// that SetUp spawned. Objects must therefore be in place before Take, and the sampled points must
// lie in view. The panel scene has its own fixture without that camera and reads layout rectangles
// directly.
class PicturesTest : public EngineTest {
 protected:
  void Configure(ApplicationConfig& config) override { config.offscreen = true; }

  void SetUp() override {
    EngineTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so no scene is drawn without a
    // started driver.
    ASSERT_TRUE(Graphics::IsStarted());
    camera = Spawn(R"({"position": [0, 0, -10], "components": [{"type": "Camera"}]})").GetComponent<Camera>();
  }

  // Paints the frame, and keeps it when asked to.
  static Bitmap Take(std::string_view name) {
    Step();
    Bitmap picture = Graphics::Screenshot();
    // A failed save is reported without ending the test, and the picture still goes back for its
    // pixel checks.
    if (const char* folder = std::getenv("DUSKMERE_PICTURES"))
      EXPECT_TRUE(picture.SavePng(fmt::format("{}/{}.png", folder, name)));
    return picture;
  }

  Color Seen(const Bitmap& picture, Vec2 point) const {
    const Vec3 pixel = camera->WorldToScreenPoint(ToVec3(point));
    return picture.At(FloorToInt(pixel.x), FloorToInt(pixel.y));
  }

  // Each call creates a new object, centred on the given point. The component is returned so that
  // a caller can swap its material, as the lit room does.
  static SpriteRenderer& Square(Color color, Vec2 at, float size, std::string layer, int order = 0) {
    auto& square = SceneObject::Create("Square").AddComponent<SpriteRenderer>();
    square.sprite = Assets::Load<Sprite>("Sprites/Soft/Square.png");
    square.color = color;
    square.sortingLayer = std::move(layer);
    square.sortingOrder = order;
    square.GetTransform().SetLocalPose(ToVec3(at), RotationZ(0), Vec3(size));
    return square;
  }

  // The asset store takes ownership of the tile, so the returned reference can be handed to a tile
  // map by address. The cast back to Tile holds because the object just added is one.
  Tile& MakeTile(std::string name, Color color) {
    auto& tile = static_cast<Tile&>(Assets::Add(std::move(name), std::make_unique<Tile>()));
    tile.sprite = Assets::Load<Sprite>("Sprites/Soft/Square.png");
    tile.color = color;
    return tile;
  }

  Ref<Camera> camera;
};

TEST_F(PicturesTest, SortedSpritesOverATileMap) {
  const Tile& light = MakeTile("Light.tile", {0.55f, 0.5f, 0.4f, 1});
  const Tile& dark = MakeTile("Dark.tile", {0.3f, 0.28f, 0.25f, 1});
  SceneObject& floor = SceneObject::Create("Floor");
  floor.AddComponent<TileGrid>().cellSize = {1, 1};
  auto& map = floor.AddComponent<TileMap>();
  floor.AddComponent<TileMapRenderer>().sortingLayer = "Floor";
  // With 20 by 12 cells of one unit, this corner makes the floor span -10 to 10 across and -6 to 6
  // up, centred on the origin.
  floor.GetTransform().SetPosition(Vec2(-10, -6));
  for (int x = 0; x < 20; ++x) {
    for (int y = 0; y < 12; ++y) map.SetTile({x, y}, (x + y) % 2 ? &light : &dark);
  }
  // Written in the opposite order to how they must be painted.
  Square({1, 0, 0, 1}, {0, 0}, 3, "Effect");
  Square({0, 1, 0, 1}, {1, 1}, 3, "Alive", 2);
  Square({0, 0, 1, 1}, {2, 2}, 3, "Alive", 1);
  // An order of 9 must not lift this square over the "Alive" ones, since the layer is compared
  // before the order.
  Square({1, 1, 0, 1}, {3, 3}, 3, "Floor", 9);

  const Bitmap picture = Take("sprites_over_tiles");
  EXPECT_EQ(Seen(picture, {0.2f, 0.2f}), Color(1, 0, 0, 1));
  // Green spans -0.5 to 2.5, blue 0.5 to 3.5 and yellow 1.5 to 4.5, so all three overlap here.
  // Green wins over blue by order 2 against 1.
  EXPECT_EQ(Seen(picture, {2.2f, 2.2f}), Color(0, 1, 0, 1));
  EXPECT_EQ(Seen(picture, {3.2f, 3.2f}), Color(0, 0, 1, 1));
  EXPECT_EQ(Seen(picture, {4.4f, 4.4f}), Color(1, 1, 0, 1));
  // This is the centre of cell (1, 1), whose even sum makes it dark; the next point is in cell (2,
  // 1), an odd sum and so light.
  EXPECT_NEAR(Seen(picture, {-8.5f, -4.5f}).r, 0.3f, 0.02f);
  EXPECT_NEAR(Seen(picture, {-7.5f, -4.5f}).r, 0.55f, 0.02f);
}

TEST_F(PicturesTest, ASkeletonMixingTwoTracks) {
  const auto pose = [&](float armAlpha, Vec2 at) {
    SkeletonAnimation* rig = Spawn(R"({"components": [{"type": "SkeletonAnimation",
        "skeletonAsset": "Monsters/SluiceWarden.asset", "initialAnimation": "Walk"}]})")
                                 .GetComponent<SkeletonAnimation>();
    rig->GetTransform().SetLocalPose(ToVec3(at), RotationZ(0), Vec3(4));
    // At zero the second track is never set, which leaves a rig that plays "Walk" alone.
    if (armAlpha > 0) rig->State().SetAnimation(1, "ReadyAttack", /*loop=*/false)->alpha = armAlpha;
    return Ref<SkeletonAnimation>(rig);
  };
  const Ref<SkeletonAnimation> walking = pose(0, {-4, -2});
  const Ref<SkeletonAnimation> mixed = pose(0.5f, {0, -2});
  const Ref<SkeletonAnimation> striking = pose(1, {4, -2});
  // All three rigs advance by the same time, so their hands differ by the alpha of the second
  // track and not by the moment in the walk.
  StepSeconds(0.4f);
  const Bitmap picture = Take("skeleton_two_tracks");

  const auto hand = [](SkeletonAnimation& rig) {
    Skeleton& skeleton = rig.GetSkeleton();
    return skeleton.BonePlacement(skeleton.Data().FindBone("handR")).origin;
  };
  const Vec2 between = (hand(*walking) + hand(*striking)) / 2.0f;
  EXPECT_NEAR(Distance(hand(*mixed), between), 0, 0.01f);
  // Without this the midpoint check could pass for nothing: if the attack left the hand where the
  // walk has it, all three would agree.
  EXPECT_GT(Distance(hand(*walking), hand(*striking)), 0.05f);
  int drawn = 0;
  // Samples every fourth pixel of one row, and each that is not opaque black adds one.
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
  // The layer must match the name in lightLayers, as the wall meshes must match shadowLayers.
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
    // The same unit square as the visible pillar, in world coordinates because the wall object
    // stays at the origin. For x = 3 it spans 2.5 to 3.5 across and 1.5 to 2.5 up.
    const Vec2 corners[] = {{x - 0.5f, 1.5f}, {x + 0.5f, 1.5f}, {x + 0.5f, 2.5f}, {x - 0.5f, 2.5f}};
    for (int side = 0; side < 4; ++side) {
      const Vec2 a = corners[side], b = corners[(side + 1) % 4];
      // Read before the insert, as the indices count from this side's own four vertices. The third
      // side starts at 8 and gives triangles 8, 9, 10 and 8, 10, 11.
      const int first = mesh.VertexCount();
      mesh.vertices.insert(mesh.vertices.end(), {{a, 0}, {b, 0}, {b, -100}, {a, -100}});
      mesh.triangles.insert(mesh.triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    wall.AddComponent<MeshRenderer>().properties.SetColor("_Color", {0, 0, 0, 1});
  }

  const Bitmap picture = Take("lit_room");
  const float nearLamp = Seen(picture, {0, -1}).r;
  // About 9.4 units from the lamp at the origin, so beyond its range of 9.
  const float farAway = Seen(picture, {-8, -5}).r;
  // The line from the lamp to this point crosses x = 3 at about y = 2.3, inside the pillar. For
  // the point beside it the crossing is at about 0.3, below the pillar.
  const float behindPillar = Seen(picture, {4.5f, 3.5f}).r;
  const float besidePillar = Seen(picture, {4.5f, 0.5f}).r;
  EXPECT_GT(nearLamp, farAway + 0.2f);
  EXPECT_LT(behindPillar, besidePillar - 0.2f);
  EXPECT_LT(behindPillar, 0.05f);  // a shadow is painted black over ambient and lamps alike
}

class PanelPicturesTest : public EngineTest {
 protected:
  void Configure(ApplicationConfig& config) override { config.offscreen = true; }
};

TEST_F(PanelPicturesTest, WrappedEnglishAndChineseRichTextAtTwoScreenSizes) {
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
    if (const char* folder = std::getenv("DUSKMERE_PICTURES"))
      EXPECT_TRUE(picture.SavePng(fmt::format("{}/panel_{}x{}.png", folder, size.x, size.y)));
    const Canvas& root = Deref(canvas.GetComponent<Canvas>());
    // The tighter side decides: 1280x720 gives 2/3 on both, while 2560x1080 gives 1 from its
    // height, not 1.33 from its width.
    EXPECT_FLOAT_EQ(root.ScaleFactor(), std::min(size.x / 1920.0f, size.y / 1080.0f));
    for (const char* name : {"English", "Chinese"}) {
      const UIRect& text = Deref(Deref(canvas.GetTransform().FindDescendant(name)).GetComponent<UIRect>());
      EXPECT_GT(text.Size().y, 2 * 30) << name << " wraps";
      // The panel's width less 30 of padding on each side. Sizes are in reference units, so this
      // stays 840 at both resolutions.
      EXPECT_FLOAT_EQ(text.Size().x, 900 - 60) << name;
    }
    // The panel is centred and half of it is 450 units, so its left edge falls at 340 pixels in
    // the first size and 830 in the second.
    EXPECT_NEAR(panel.WorldBounds().Min().x, size.x / 2.0f - 450 * root.ScaleFactor(), 1);
  }
  // The offscreen surface keeps the window's first size, so only that one is read back here; a real window
  // under a virtual display draws the larger size whole.
  Window::SetResolution({Window::kFirstSize, 60}, ScreenMode::Windowed);
  Step();
  const Bitmap picture = Graphics::Screenshot();
  // Four pixels in from the corner lands in the padding, on the panel's own colour and clear of
  // the text.
  const Vec2 left = panel.WorldBounds().Min() + Vec2(4, 4);
  EXPECT_NEAR(picture.At(int(left.x), int(left.y)).b, 0x50 / 255.0f, 0.03f);
}

}  // namespace
}  // namespace engine
