/*
 * Keeps the list of enabled cameras and converts points between the world, the viewport and the
 * pixels of the target. The conversions and the projection matrix all build on Aspect and
 * HalfHeightAt, so a change there moves both what is drawn and where the pointer lands. Distance
 * is measured along the camera's own +z axis, and the ground is the world plane z = 0. Enabling
 * and disabling edit one shared list, which All tidies and sorts before it is read.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/reflect/type.h"
#include "engine/render/graphics.h"
#include "engine/render/lighting.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

constexpr float kRollMargin = 0.5f;  // what a shake that rolls the camera can bring into view

std::vector<Ref<Camera>>& Enabled() {
  static std::vector<Ref<Camera>> cameras;
  return cameras;
}

Mat4 WorldToView(const Transform& transform) {
  // Undoes the position first and then the rotation; for a unit quaternion the conjugate is the
  // inverse. The transform's scale plays no part.
  return glm::translate(glm::mat4_cast(glm::conjugate(transform.Rotation())), -transform.Position());
}

}  // namespace

ENGINE_DESCRIBE(Camera) {
  type.Base<Component>();
  type.Field("orthographic", &Camera::orthographic);
  type.Field("orthographicSize", &Camera::orthographicSize);
  type.Field("fieldOfView", &Camera::fieldOfView);
  type.Field("nearClip", &Camera::nearClip);
  type.Field("farClip", &Camera::farClip);
  type.Field("depth", &Camera::depth);
  type.Field("clears", &Camera::clears);
  type.Field("backgroundColor", &Camera::backgroundColor);
  type.Field("layers", &Camera::layers);
  type.Field("hiddenLayers", &Camera::hiddenLayers);
}

void Camera::OnEnable() { Enabled().push_back(this); }

void Camera::OnDisable() { std::erase(Enabled(), Ref<Camera>(this)); }

const std::vector<Ref<Camera>>& Camera::All() {
  std::vector<Ref<Camera>>& cameras = Enabled();
  // Has to come before sorting, which reads through every reference.
  std::erase_if(cameras, [](const Ref<Camera>& camera) { return !camera; });
  const auto order = [](const Ref<Camera>& camera) {
    // False sorts before true, so cameras that draw into a texture come first, then lower depths
    // before higher ones. The stable sort keeps equal cameras in their present order.
    return std::pair(!camera->targetTexture, camera->depth);
  };
  if (!std::ranges::is_sorted(cameras, {}, order)) std::ranges::stable_sort(cameras, {}, order);
  return cameras;
}

Camera* Camera::Main() {
  for (const Ref<Camera>& camera : All()) {
    if (!camera->targetTexture) return camera;
  }
  return nullptr;
}

Vec2i Camera::PixelSize() const {
  if (targetTexture) return {targetTexture->Width(), targetTexture->Height()};
  // At least one pixel each way, so that Aspect does not divide by zero.
  return glm::max(Graphics::ScreenSize(), Vec2i(1));
}

float Camera::Aspect() const {
  const Vec2 size(PixelSize());
  return size.x / size.y;
}

float Camera::HalfHeightAt(float distance) const {
  // Half the height of the view: 60 degrees at distance 10 gives about 5.77. An orthographic view
  // is equally high at any distance.
  return orthographic ? orthographicSize : distance * std::tan(glm::radians(fieldOfView) / 2);
}

Vec3 Camera::ViewportToWorldPoint(Vec3 point) const {
  // Moves 0..1 to -1..1 and scales it: x 0.75 becomes 0.5, and with aspect 2 and half height 5
  // that is 5 units to the right.
  const Vec2 inView = (Vec2(point) * 2.0f - 1.0f) * Vec2(Aspect(), 1) * HalfHeightAt(point.z);
  return GetTransform().Position() + GetTransform().Rotation() * Vec3(inView, point.z);
}

Vec3 Camera::WorldToViewportPoint(Vec3 point) const {
  const Vec3 inView = glm::conjugate(GetTransform().Rotation()) * (point - GetTransform().Position());
  const float halfHeight = HalfHeightAt(inView.z);
  // In perspective, a point level with the camera has no place on the screen. The middle is
  // returned instead of a division by zero.
  if (halfHeight == 0) return {0.5f, 0.5f, inView.z};
  return {Vec2(inView) / (Vec2(Aspect(), 1) * halfHeight) * 0.5f + 0.5f, inView.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 point) const {
  // Only x and y are in pixels; z is divided by 1 and remains the distance.
  return ViewportToWorldPoint(point / Vec3(PixelSize(), 1));
}

Vec3 Camera::WorldToScreenPoint(Vec3 point) const {
  return WorldToViewportPoint(point) * Vec3(PixelSize(), 1);
}

Vec2 Camera::ScreenToGround(Vec2 point) const {
  // A camera at z = -10 is 10 units from the ground. This distance fits as long as the camera
  // looks straight along the world's z axis.
  return Vec2(ScreenToWorldPoint({point, -GetTransform().Position().z}));
}

Rect Camera::VisibleRect() const {
  const float distance = -GetTransform().Position().z;
  Vec2 min(ViewportToWorldPoint({0, 0, distance}));
  Vec2 max = min;
  // All four corners are needed, because in a rolled camera any of them may be the outermost.
  for (const Vec2& corner : {Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
    const Vec2 point(ViewportToWorldPoint({corner, distance}));
    min = glm::min(min, point);
    max = glm::max(max, point);
  }
  return {min.x, min.y, max.x - min.x, max.y - min.y};
}

bool Camera::Sees(const Bounds& box, float z) const {
  const Vec3 position = GetTransform().Position();
  return box.Intersects({position, Vec2(Aspect(), 1) * HalfHeightAt(z - position.z) + kRollMargin});
}

Mat4 Camera::ViewProjection() const { return ViewProjectionFrom(Vec2(GetTransform().Position())); }

Mat4 Camera::ViewProjectionFrom(Vec2 eye) const {
  const Mat4 view = WorldToView(GetTransform());
  const float distance = -GetTransform().Position().z;
  // In perspective the later division by distance does the rest, so the half height at distance 1
  // is enough.
  const Vec2 scale = 1.0f / (Vec2(Aspect(), 1) * HalfHeightAt(1));
  const float depthRange = farClip - nearClip;
  Mat4 projection(0);
  projection[0].x = scale.x;
  projection[1].y = scale.y;
  if (orthographic) {
    // Maps nearClip to -1 and farClip to 1.
    projection[2].z = 2 / depthRange;
    projection[3] = {0, 0, -(farClip + nearClip) / depthRange, 1};
  } else {
    // The frustum is sheared about the ground: its tip moves to the eye and its base stays.
    const Vec2 shift = distance > 0 ? Vec2(view * Vec4(eye, 0, 1)) * scale : Vec2(0);
    // The shift grows with distance while the next column takes it away once, so the two cancel
    // exactly on the ground. The 1 copies the distance into w. At or behind the ground there is no
    // shift, which also avoids dividing by zero.
    projection[2] = {distance > 0 ? shift / distance : shift, (farClip + nearClip) / depthRange, 1};
    projection[3] = {-shift, -2 * farClip * nearClip / depthRange, 0};
  }
  return projection * view;
}

uint32_t Camera::CullingMask() const {
  // An empty `layers` means all of them, and a hidden layer stays hidden even if it is listed
  // there too.
  uint32_t mask = (layers.empty() ? ~0u : MaskOfLayers(layers)) & ~MaskOfLayers(hiddenLayers);
  if (const Lighting* lighting = GetComponent<Lighting>()) mask &= ~lighting->AllLayers();
  return mask;
}

uint32_t MaskOfLayers(const std::vector<std::string>& names) {
  uint32_t mask = 0;
  for (const std::string& name : names) mask |= Layers::Mask({name});
  return mask;
}

ENGINE_DESCRIBE(Bloom) {
  type.Base<Component>();
  type.Field("threshold", &Bloom::threshold);
  type.Field("intensity", &Bloom::intensity);
}

}  // namespace engine
