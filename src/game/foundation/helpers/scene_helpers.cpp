#include "game/foundation/helpers/scene_helpers.h"

#include "engine/assets/assets.h"
#include "engine/core/application.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/scenes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/selectable.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_rect.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/helpers/table_strings.h"
#include "game/foundation/ui_index.h"

namespace game::CommonFunctions {
namespace {

// Whether the child's span keeps inside, or meets, the parent's span shrunk by the border.
bool AxisInside(float parentLow, float parentHigh, float childLow, float childHigh, float border) {
  return childLow >= parentLow + border && childHigh <= parentHigh - border;
}
bool AxisOverlaps(float parentLow, float parentHigh, float childLow, float childHigh, float border) {
  return childHigh >= parentLow + border && childLow <= parentHigh - border;
}

// Four corners: bottom left, top left, top right, bottom right. The scrolling panels test rectangles every
// frame, so the buffers are kept and refilled.
using Corners = std::array<Vec3, 4>;
std::unique_ptr<Corners> _corners;
std::unique_ptr<Corners> _contentCorners;
Corners _GetSizeOfRectTransform_corners{};

void FillCorners(const Bounds& bounds, Corners& corners) {
  const Vec2 min = bounds.Min();
  const Vec2 max = bounds.Max();
  corners = {Vec3(min.x, min.y, 0), Vec3(min.x, max.y, 0), Vec3(max.x, max.y, 0), Vec3(max.x, min.y, 0)};
}

template <class AxisTest>
bool TestAxes(UIRect& uiParent, UIRect& uiChild, float border, SnapAxis ignoreAxis, AxisTest test) {
  if (!_corners) _corners = std::make_unique<Corners>();
  if (!_contentCorners) _contentCorners = std::make_unique<Corners>();
  FillCorners(uiParent.WorldBounds(), *_corners);
  FillCorners(uiChild.WorldBounds(), *_contentCorners);
  const Corners& parent = *_corners;
  const Corners& child = *_contentCorners;
  if (!HasAnyFlag(ignoreAxis, SnapAxis::X) && !test(parent[0].x, parent[2].x, child[0].x, child[2].x, border))
    return false;
  return HasAnyFlag(ignoreAxis, SnapAxis::Y) ||
         test(parent[0].y, parent[2].y, child[0].y, child[2].y, border);
}

// Keeps a length centred at `value` inside [-half, half], testing the lower edge first.
float KeepInside(float value, float length, float half) {
  const float low = length / 2 - half;
  return value < low ? low : std::min(value, half - length / 2);
}

// A file name that cannot leave the data folder.
Path PersistentFile(std::string_view file) {
  const Path name(file);
  if (file.empty() || name.has_parent_path() || name.is_absolute() || file == "." || file == ".." ||
      Contains(file, "\\"))
    throw std::invalid_argument(fmt::format("Not a plain file name: \"{}\"", file));
  return Application::Config().dataDir / name;
}

Color ShiftHue(Color input, const std::function<float(float)>& newHue) {
  const float largest = std::max({input.r, input.g, input.b});
  // A colour without light has no hue to move.
  if (!(largest > 0)) return input;
  const Color unit{input.r / largest, input.g / largest, input.b / largest, 1};
  Vec3 hsv = unit.ToHsv();
  hsv.x = newHue(hsv.x);
  const Color shifted = Color::FromHsv(hsv);
  return {shifted.r * largest, shifted.g * largest, shifted.b * largest, input.a};
}

Gradient MapKeys(Gradient gradient, const std::function<Color(Color)>& change) {
  for (Gradient::Key& key : gradient.keys) key.color = change(key.color);
  return gradient;
}

}  // namespace

Vec3 WorldToCanvasAnchorPosition(Vec3 position, const Canvas* canvas) {
  const Camera* camera = Camera::Main();
  if (!canvas || !camera) return {};
  const Vec3 screen = camera->WorldToScreenPoint(position);
  const Vec2 size = UIRect::Of(*canvas).Size();
  const Vec2 screenSize = Window::Size();
  return {screen.x / screenSize.x * size.x - size.x / 2, screen.y / screenSize.y * size.y - size.y / 2, 0};
}

bool IsElementInRect(UIRect& uiParent, UIRect& uiChild, float boarder, SnapAxis ignoreAxis) {
  return TestAxes(uiParent, uiChild, boarder, ignoreAxis, AxisInside);
}

bool IsElementOverlapRect(UIRect& uiParent, UIRect& uiChild, float boarder, SnapAxis ignoreAxis) {
  return TestAxes(uiParent, uiChild, boarder, ignoreAxis, AxisOverlaps);
}

void AlignUI(UIRect& ui, const UIRect& alignTo, float space, AnchorDirection preferredDirection) {
  UIIndex* index = UIIndex::Instance();
  if (!index || !index->canvas) return LogWarning("AlignUI without a canvas");
  UIRect& root = UIRect::Of(*index->canvas);
  const Vec2 at = root.GetTransform().InverseTransformPoint(Vec2(alignTo.GetTransform().Position()));
  const Vec2 half = root.Size() / 2.f;
  const Vec2 size = ui.SizeDelta();
  const Vec2 targetSize = alignTo.SizeDelta();
  Vec2 placed = at;
  switch (preferredDirection) {
    case AnchorDirection::None:
    case AnchorDirection::Left:
    case AnchorDirection::Right: {
      const float distance = size.x / 2 + targetSize.x / 2 + space;
      const bool overflows = at.x + distance + size.x / 2 > half.x;
      const bool toLeft = preferredDirection == AnchorDirection::Left ||
                          (preferredDirection == AnchorDirection::None && overflows);
      placed = {toLeft ? at.x - distance : at.x + distance, KeepInside(at.y, size.y, half.y)};
      break;
    }
    case AnchorDirection::Up:
    case AnchorDirection::Down: {
      const float distance = size.y / 2 + targetSize.y / 2 + space;
      placed = {KeepInside(at.x, size.x, half.x),
                preferredDirection == AnchorDirection::Up ? at.y + distance : at.y - distance};
      break;
    }
    default: break;
  }
  ui.SetAnchoredPosition(placed);
}

Vec2 GetSizeOfRectTransform(const UIRect& rect) {
  FillCorners(rect.LocalBounds(), _GetSizeOfRectTransform_corners);
  const Vec3 size = _GetSizeOfRectTransform_corners[2] - _GetSizeOfRectTransform_corners[0];
  return {std::abs(size.x), std::abs(size.y)};
}

Rect GetScreenSafeArea() { return Window::SafeArea(); }

std::shared_ptr<Texture> CreateTextureFromSprite(const Sprite& sprite) {
  const std::optional<Bitmap> atlas = Bitmap::FromPng(Assets::ReadPackagedFile(sprite.atlas));
  if (!atlas) throw std::runtime_error("The picture " + sprite.atlas + " cannot be read");
  const int width = static_cast<int>(sprite.pixelSize.x);
  const int height = static_cast<int>(sprite.pixelSize.y);
  const int left = RoundToInt(sprite.uvMin.x * static_cast<float>(atlas->width));
  const int bottom = RoundToInt(sprite.uvMin.y * static_cast<float>(atlas->height));
  auto texture = std::make_shared<Texture>(width, height);
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Color color = atlas->At(left + x, bottom + y);
      // Textures hold their colours multiplied by alpha, as the atlas is once it is drawn with.
      uint8_t* pixel = &pixels[(static_cast<size_t>(y) * width + x) * 4];
      pixel[0] = static_cast<uint8_t>(RoundToInt(color.r * color.a * 255));
      pixel[1] = static_cast<uint8_t>(RoundToInt(color.g * color.a * 255));
      pixel[2] = static_cast<uint8_t>(RoundToInt(color.b * color.a * 255));
      pixel[3] = static_cast<uint8_t>(RoundToInt(color.a * 255));
    }
  }
  texture->Write(0, 0, width, height, pixels);
  texture->name = sprite.atlas;
  return texture;
}

void SetAlpha(Graphic& graphic, float alpha) { graphic.SetAlpha(alpha); }

void SelectUI(Selectable* ui) {
  if (UIEvents::IsChangingSelection()) return;
  if (ui)
    ui->Select();
  else
    UIEvents::Select(nullptr);
}

Transform* FindChildOfIndexPath(Transform& parent, std::string_view indexPath) {
  Transform* reached = &parent;
  for (const int index : StringToArray1(indexPath, '/')) {
    if (index < 0 || index >= reached->ChildCount()) return nullptr;
    reached = reached->Child(index);
  }
  return reached;
}

std::string GetIndexPathOfTransform(const Transform& transform) {
  std::vector<std::string> steps;
  for (const Transform* step = &transform; step; step = step->Parent()) {
    steps.push_back(std::to_string(step->SiblingIndex()));
  }
  std::ranges::reverse(steps);
  return Join(steps, "/");
}

std::string GetPathOfTransform(const Transform& transform) {
  std::vector<std::string> names;
  for (const Transform* step = &transform; step; step = step->Parent()) names.push_back(step->Name());
  std::ranges::reverse(names);
  return Join(names, "/");
}

std::string GetPathCutHeadOfTransform(const Transform& transform) {
  std::vector<std::string> names;
  for (const Transform* step = &transform; step->Parent(); step = step->Parent())
    names.push_back(step->Name());
  std::ranges::reverse(names);
  return Join(names, "/");
}

bool IsIOSorAndroid() {
  switch (DebugSettings::Instance().fakePlatform) {
    case FakePlatform::PC: return false;
    case FakePlatform::Mobile: return true;
    default: return Application::Config().touch;
  }
}

bool IsRealIOSorAndroid() { return Application::Config().touch; }

float ClampColorChannel(float value, float min, float max) {
  if (min < max) return std::clamp(value, min, max);
  if (min == max) return min;
  if (value >= min || value <= max) return value;
  return value - max < min - value ? max : min;
}

Color HueShiftColorBy(Color input, float shift) {
  return ShiftHue(input, [shift](float hue) { return hue + shift; });
}

Color HueShiftColorTo(Color input, float hue) {
  return ShiftHue(input, [hue](float) { return hue; });
}

Gradient HueShiftMinMaxGraientBy(Gradient input, float shift) {
  return MapKeys(std::move(input), [shift](Color color) { return HueShiftColorBy(color, shift); });
}

Gradient HueShiftMinMaxGraientTo(Gradient input, float hue) {
  return MapKeys(std::move(input), [hue](Color color) { return HueShiftColorTo(color, hue); });
}

Gradient MultMinMaxGradient(Gradient input, Color multColor) {
  return MapKeys(std::move(input), [multColor](Color color) { return color * multColor; });
}

void WriteFileToPersistantPath(std::string_view text, std::string_view file) {
  const Path path = PersistentFile(file);
  if (const std::error_code error = WriteFileAtomically(path, text))
    throw std::runtime_error(fmt::format("Cannot write {}: {}", path.string(), error.message()));
}

void DeleteFileInPersistantPath(std::string_view file) {
  std::error_code ignored;
  std::filesystem::remove(PersistentFile(file), ignored);
}

}  // namespace game::CommonFunctions
