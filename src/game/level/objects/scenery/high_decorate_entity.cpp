/*
 * Shifts tall decorations against the ground by moving the root transforms they hang under as the
 * camera moves. OnCreate builds the roots and has to run before AddObj. AddObj files a decoration
 * under the root of its level and leaves it a reference, so that a later mount goes through AddObj
 * again.
 */
#include "game/level/objects/scenery/high_decorate_entity.h"

#include "engine/reflect/type.h"
#include "engine/render/camera.h"

namespace game {

ENGINE_DESCRIBE(HighDecorateObject) {
  type.Base<RenderObject>();
  ENGINE_FIELDS(level, scaleMin, scaleMax, randomRotate);
}

ENGINE_DESCRIBE(HighDecorateEntity) { type.Base<RenderEntity>(); }

ENGINE_DESCRIBE(HighRenderersRoot) {
  type.Base<Component>();
  ENGINE_FIELDS(targetCamera, scales, zs);
}

std::unique_ptr<RenderEntity> HighDecorateObject::CreateEntity() {
  return std::make_unique<HighDecorateEntity>();
}

HighDecorateEntity::HighDecorateEntity() {
  ObjectType = RenderObjectType::HighObject;
  DontSaveSelf = true;
}

void HighDecorateEntity::MountObj(RenderObject& view, bool applyStatus) {
  RenderEntity::MountObj(view, applyStatus);
  if (root) return root->AddObj(*this, realPosition);
  const auto& settings = dynamic_cast<const HighDecorateObject&>(view);
  // Drawn before the start only, so that mounting again doesn't change angle or scale.
  if (IsStarted()) return;
  if (settings.randomRotate) SetAngle(Random::Range(0.0f, 360.0f));
  if (settings.scaleMin > 0) SetLocalScale(Vec3(Random::Range(settings.scaleMin, settings.scaleMax)));
}

void HighRenderersRoot::OnCreate() {
  for (size_t i = 0; i < std::max(scales.size(), zs.size()); ++i) {
    Transform& root = SceneObject::Create(fmt::format("root_{}", i), &GetTransform()).GetTransform();
    root.SetPosition(Vec3(0, 0, i < zs.size() ? zs[i] : 0));
    roots.emplace_back(&root);
  }
}

void HighRenderersRoot::OnStart() {
  if (!targetCamera) targetCamera = Camera::Main();
}

void HighRenderersRoot::OnLateFrame() {
  if (!targetCamera) return;
  const Vec2 camera = targetCamera->GetTransform().Position2D();
  // With a scale of 1.5 and the camera at 10, the root stands at -5; a camera step of 2 takes it
  // to -6, so on screen it moves 3.
  for (size_t i = 0; i < scales.size(); ++i) roots[i]->SetPosition(camera - camera * scales[i]);
}

void HighRenderersRoot::AddObj(HighDecorateEntity& decoration, Vec3 pos) {
  decoration.RecordPosition(pos);
  decoration.root = this;
  const auto level = static_cast<int>(Deref(decoration.GetObjOrPrefabInstance<HighDecorateObject>()).level);
  Transform& root = *roots.at(Clamp(level, 0, static_cast<int>(roots.size()) - 1));
  decoration.SetParent(&root);
  // The recorded position leaves out the root's shift, so the shift of the moment is added here.
  decoration.MoveTo(root.Position() + Vec3(pos.x, pos.y, 0));
}

}  // namespace game
