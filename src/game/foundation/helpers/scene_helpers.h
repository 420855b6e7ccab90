#pragma once

#include "engine/core/curve.h"
#include "game/prelude.h"

namespace engine {
class Canvas;
class Graphic;
class Selectable;
class Sprite;
class Texture;
class UIRect;
}  // namespace engine

namespace game {

ENGINE_ENUM(AnchorDirection, None = 0, Left = 1, Right = 2, Up = 3, Down = 4, Center = 5);
ENGINE_ENUM(SnapAxis, None = 0, X = 1, Y = 2);
ENGINE_FLAGS(SnapAxis);

// Helpers for the interface, the scene tree, colours and small files.
namespace CommonFunctions {

// The anchored position at which the canvas shows a world position; zero without a canvas.
Vec3 WorldToCanvasAnchorPosition(Vec3 position, const engine::Canvas* canvas);
// Both tests shrink the parent by the border on each side.
bool IsElementInRect(engine::UIRect& uiParent, engine::UIRect& uiChild, float boarder = 0,
                     SnapAxis ignoreAxis = SnapAxis::None);
bool IsElementOverlapRect(engine::UIRect& uiParent, engine::UIRect& uiChild, float boarder = 0,
                          SnapAxis ignoreAxis = SnapAxis::None);
// Puts one rectangle beside another. None means on the right, or on the left when it would not fit.
void AlignUI(engine::UIRect& ui, const engine::UIRect& alignTo, float space,
             AnchorDirection preferredDirection);
Vec2 GetSizeOfRectTransform(const engine::UIRect& rect);
Rect GetScreenSafeArea();
void SetAlpha(engine::Graphic& graphic, float alpha);
// A texture of its own, as large as the sprite, holding the sprite's pixels copied from its atlas. Throws
// when the atlas cannot be read.
std::shared_ptr<engine::Texture> CreateTextureFromSprite(const engine::Sprite& sprite);
// Moves the keyboard and gamepad selection, unless it is already moving. Null clears it.
void SelectUI(engine::Selectable* ui);

// Paths run from the scene's root, with "/" between their steps.
Transform* FindChildOfIndexPath(Transform& parent, std::string_view indexPath);
std::string GetIndexPathOfTransform(const Transform& transform);
std::string GetPathOfTransform(const Transform& transform);
std::string GetPathCutHeadOfTransform(const Transform& transform);

// Whether the phone interface is in use: with --touch, unless the developer settings fake a platform.
bool IsIOSorAndroid();
// Whether the program runs as a phone, with --touch, whatever the developer settings fake.
bool IsRealIOSorAndroid();

// A range whose minimum lies above its maximum wraps past 1, as hues do.
float ClampColorChannel(float value, float min, float max);
// These keep the alpha, and the intensity of colours above 1.
Color HueShiftColorBy(Color input, float shift);
Color HueShiftColorTo(Color input, float hue);
Gradient HueShiftMinMaxGraientBy(Gradient input, float shift);
Gradient HueShiftMinMaxGraientTo(Gradient input, float hue);
Gradient MultMinMaxGradient(Gradient input, Color multColor);

// The file is a plain name inside the data folder; anything else throws.
void WriteFileToPersistantPath(std::string_view text, std::string_view file);
void DeleteFileInPersistantPath(std::string_view file);

}  // namespace CommonFunctions

}  // namespace game
