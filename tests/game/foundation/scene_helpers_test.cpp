/*
 * Covers a mixed set of scene helpers: colour shifts, files in the data folder, transform paths,
 * textures cut from sprites and rectangle tests. The colour tests work on plain values, while the
 * others run on the engine fixture because they need its data folder, assets or scene objects.
 */
#include "game/foundation/helpers/scene_helpers.h"

#include "engine/assets/assets.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_rect.h"
#include "support/engine_test.h"

namespace game::CommonFunctions {
namespace {

TEST(ColourHelpers, HueShiftsKeepAlphaAndIntensity) {
  const Color red{2, 0, 0, 0.5f};
  // A third of the hue circle leads from red to green. The 2 is brighter than a plain colour's 1
  // and must survive the shift, as must the alpha.
  const Color green = HueShiftColorBy(red, 1 / 3.f);
  EXPECT_NEAR(green.r, 0, 1e-4);
  EXPECT_NEAR(green.g, 2, 1e-4);
  EXPECT_EQ(green.a, 0.5f);
  // This one sets the hue instead of adding to it; red's own hue is 0, so 2/3 gives blue either
  // way.
  const Color blue = HueShiftColorTo(red, 2 / 3.f);
  EXPECT_NEAR(blue.b, 2, 1e-4);
  EXPECT_NEAR(blue.r, 0, 1e-4);

  // A colour without light has no hue: it comes back as it was, not as NaN.
  const Color black{0, 0, 0, 0.7f};
  EXPECT_EQ(HueShiftColorBy(black, 0.3f), black);
  EXPECT_EQ(HueShiftColorTo(black, 0.3f), black);
  // Each key is shifted by itself, so the black key stays as it was while the red one beside it
  // turns green.
  const Gradient shifted = HueShiftMinMaxGraientBy({{{0, black}, {1, red}}}, 1 / 3.f);
  EXPECT_EQ(shifted.keys[0].color, black);
  EXPECT_NEAR(shifted.keys[1].color.g, 2, 1e-4);

  const Gradient dimmed = MultMinMaxGradient({{{0, Color{1, 1, 1, 1}}}}, Color{0.5f, 1, 0, 0.5f});
  EXPECT_EQ(dimmed.keys[0].color, (Color{0.5f, 1, 0, 0.5f}));
}

using PersistentFiles = EngineTest;

TEST_F(PersistentFiles, WritesAndDeletesOnlyPlainNamesInTheDataFolder) {
  WriteFileToPersistantPath("mapping", "pad.txt");
  EXPECT_EQ(ReadTextFile(DataDir() / "pad.txt"), "mapping");
  DeleteFileInPersistantPath("pad.txt");
  // Deleting a file that is already gone is no error.
  DeleteFileInPersistantPath("pad.txt");
  EXPECT_FALSE(std::filesystem::exists(DataDir() / "pad.txt"));
  // The name must be a bare file name: a step upwards, an absolute path and even a subfolder are
  // refused, for deleting as well as for writing.
  for (const char* outside : {"../escape.txt", "/tmp/escape.txt", "sub/file.txt", "..", ""}) {
    EXPECT_THROW(WriteFileToPersistantPath("x", outside), std::invalid_argument) << outside;
    EXPECT_THROW(DeleteFileInPersistantPath(outside), std::invalid_argument) << outside;
  }
}

using SceneHelpers = EngineTest;

TEST_F(SceneHelpers, PathsRunFromTheSceneRoot) {
  SceneObject& root =
      Spawn(R"({"name": "Root", "children": [{"name": "A"}, {"name": "B", "children": [{"name": "C"}]}]})");
  Transform& c = *root.GetTransform().Find("B/C");
  EXPECT_EQ(GetPathOfTransform(c), "Root/B/C");
  EXPECT_EQ(GetPathCutHeadOfTransform(c), "B/C");
  EXPECT_EQ(GetPathOfTransform(root.GetTransform()), "Root");
  EXPECT_EQ(GetPathCutHeadOfTransform(root.GetTransform()), "");
  // Index paths count children from 0 and start below the given transform: "1/0" is B, the second
  // child, then C, its first. An index beyond the children finds nothing.
  EXPECT_EQ(FindChildOfIndexPath(root.GetTransform(), "1/0"), &c);
  EXPECT_EQ(FindChildOfIndexPath(root.GetTransform(), ""), &root.GetTransform());
  EXPECT_EQ(FindChildOfIndexPath(root.GetTransform(), "5"), nullptr);
  // Only the end is compared, since the path starts above B, with a part this test leaves open.
  EXPECT_TRUE(GetIndexPathOfTransform(c).ends_with("/1/0"));
}

// A sprite's own texture is as large as the sprite, whatever the atlas around it; a sprite whose atlas cannot
// be read gives none.
TEST_F(SceneHelpers, ASpritesTextureIsAsLargeAsTheSprite) {
  const Sprite& square = *Assets::Load<Sprite>("Sprites/Soft/Square.png");
  const std::shared_ptr<Texture> texture = CreateTextureFromSprite(square);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Width(), static_cast<int>(square.pixelSize.x));
  EXPECT_EQ(texture->Height(), static_cast<int>(square.pixelSize.y));
  EXPECT_LT(texture->Width(), square.atlasSize.x) << "a part of its atlas";
  Sprite lost;
  lost.atlas = "Nowhere/Lost.png";
  EXPECT_ANY_THROW(CreateTextureFromSprite(lost));
}

TEST_F(SceneHelpers, RectanglesInsideAndOverlapping) {
  SceneObject& parentObject = SceneObject::Create("Parent");
  UIRect& parent = UIRect::Of(parentObject);
  parent.SetSizeDelta({100, 100});
  UIRect& child = UIRect::Of(SceneObject::Create("Child", &parentObject.GetTransform()));
  child.SetSizeDelta({20, 20});
  child.SetAnchoredPosition({30, 0});
  // The parent reaches from -50 to 50 and the child from 20 to 40 across.
  EXPECT_TRUE(IsElementInRect(parent, child));
  // The margin of 15 pulls the parent's edge in to 35: the child's far edge at 40 is now outside,
  // but its near edge at 20 still overlaps.
  EXPECT_FALSE(IsElementInRect(parent, child, 15));
  EXPECT_TRUE(IsElementOverlapRect(parent, child, 15));
  // An axis passed here is left out of the test, so the overhang across no longer counts.
  EXPECT_TRUE(IsElementInRect(parent, child, 15, SnapAxis::X));
  // Now the child spans 60 to 80 upwards, clear of the parent's edge at 50, so it passes only
  // where Y is ignored.
  child.SetAnchoredPosition({30, 70});
  EXPECT_FALSE(IsElementOverlapRect(parent, child));
  EXPECT_TRUE(IsElementOverlapRect(parent, child, 0, SnapAxis::Y));
  EXPECT_TRUE(IsElementInRect(parent, child, 0, SnapAxis::X | SnapAxis::Y));
  EXPECT_EQ(GetSizeOfRectTransform(child), Vec2(20, 20));
}

}  // namespace
}  // namespace game::CommonFunctions
