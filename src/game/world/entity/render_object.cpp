/*
 * Ties a pooled view to the entity that it serves: it makes the entity that suits each kind of
 * view and passes engine callbacks on to it. `entity` stays set after unmounting, so destruction
 * and contacts first check that the entity is still mounted on this very object. The pose methods
 * recurse through `prefabSubObjects`, so InitPrefabSubObjects has to run before them.
 */
#include "game/world/entity/render_object.h"

#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/reflect/type.h"
#include "engine/render/sprite_renderer.h"
#include "game/foundation/run_control.h"
#include "game/world/entity/render_entity.h"
#include "game/world/sprite/object_sprite.h"

namespace game {

ENGINE_DESCRIBE(RenderObject) {
  type.Base<Component>();
  ENGINE_FIELD(spriteController);
  type.Function("Print Entity ID", &RenderObject::PrintEntityId);
}

ENGINE_DESCRIBE(RenderObjectManual) { type.Base<RenderObject>(); }
ENGINE_DESCRIBE(RenderGroup) { type.Base<RenderObject>(); }

std::unique_ptr<RenderEntity> RenderObject::CreateEntity() { return std::make_unique<RenderEntity>(); }
std::unique_ptr<RenderEntity> RenderObjectManual::CreateEntity() {
  return std::make_unique<RenderEntityManual>();
}
std::unique_ptr<RenderEntity> RenderGroup::CreateEntity() { return std::make_unique<RenderGroupEntity>(); }

void RenderObject::OnCreate() {
  RunControl* controller = RunControl::Current();
  if (!controller) return;
  // Inactive children count too, so a renderer that is switched on later has been checked already.
  for (SpriteRenderer* renderer : GetComponentsInChildren<SpriteRenderer>(/*includeInactive=*/true)) {
    controller->CheckSpriteSortingLayer(*renderer);
  }
}

void RenderObject::OnDestroy() {
  if (entity && entity->mountedSceneObject == &Object()) entity->RejoinWalks();
}

void RenderObject::OnContact(const Contact& contact) {
  RenderEntity* receiver = entity;
  // If the entity has since been mounted on another view, a contact of this one is dropped.
  if (!receiver || receiver->mountedSceneObject != &Object()) return;
  switch (contact.phase) {
    case ContactPhase::Enter:
      return contact.isTrigger ? receiver->TriggerEnter(*contact.other) : receiver->ContactEnter(contact);
    case ContactPhase::Stay:
      return contact.isTrigger ? receiver->TriggerStay(*contact.other) : receiver->ContactStay(contact);
    case ContactPhase::Exit:
      return contact.isTrigger ? receiver->TriggerExit(*contact.other) : receiver->ContactExit(contact);
  }
}

void RenderObject::InitPrefabSubObjects() {
  for (RenderObject* view : GetComponentsInChildren<RenderObject>()) {
    // Skips every view on this object itself, which would otherwise recurse into itself. Entities
    // keep indices into this list, so its order matters; a second call would append the parts
    // again.
    if (&view->Object() != &Object()) prefabSubObjects.emplace_back(view);
  }
}

void RenderObject::RememberTemplatePose() {
  const Transform& transform = GetTransform();
  templatePose = {transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale()};
  for (RenderObject* part : prefabSubObjects) part->RememberTemplatePose();
}

void RenderObject::RestoreTemplatePose() {
  // Without a remembered pose the transform stays as it is, but the parts are still visited.
  if (templatePose)
    GetTransform().SetLocalPose(templatePose->position, templatePose->rotation, templatePose->scale);
  for (RenderObject* part : prefabSubObjects) {
    if (part) part->RestoreTemplatePose();
  }
}

std::vector<RenderObject*> RenderObject::GetSubObjects() const {
  std::vector<RenderObject*> views;
  if (!entity) return views;
  for (const Ref<RenderEntity>& sub : entity->GetSubEntities()) {
    // Subs without a view are left out, so positions can shift: if the second of three has none,
    // the third's view lands at index 1.
    if (sub && sub->obj) {
      views.push_back(sub->obj);
    } else {
      LogWarning("Getting null sub object");
    }
  }
  return views;
}

void RenderObject::PrintEntityId() const {
  if (entity) {
    LogInfo("{} Entity.id = {}", Name(), entity->id);
  } else {
    LogInfo("{} Entity is null", Name());
  }
}

}  // namespace game
