#pragma once

#include "game/prelude.h"
#include "game/world/entity/prefab_info.h"
#include "game/world/manager/object_pool.h"

namespace game {

class ObjectSprite;
class RenderEntity;

// The scene half of a level object, on the root of its template. Views are pooled by template and serve one
// entity after another, so they hold settings and nothing that belongs to one object.
class RenderObject : public Component {
  ENGINE_CLASS(RenderObject)

  static constexpr uint8_t kKindTag = 1;
  RenderObject() { kindTag = kKindTag; }
  // Null for a component that is no view: a test of its tag, where a failed cast compares type names.
  static const RenderObject* Of(const Component& component) {
    return component.KindTag() == kKindTag ? static_cast<const RenderObject*>(&component) : nullptr;
  }

  // Of several views on one scene object, the one with the highest priority is used.
  virtual int EntityPriority() const { return 0; }
  virtual std::unique_ptr<RenderEntity> CreateEntity();
  // The further templates to have ready along with this one.
  virtual std::vector<AssetRef<Template>> GetAssetReferences() const { return {}; }
  // When it goes back to the pool.
  virtual void OnReset() {}

  void InitPrefabSubObjects();
  // A new entity takes its rotation and scale from its view, so a pooled one gets the template's back.
  void RememberTemplatePose();
  void RestoreTemplatePose();
  bool HasTemplatePose() const { return templatePose.has_value(); }
  // The views of its entity's sub-entities.
  std::vector<RenderObject*> GetSubObjects() const;
  void PrintEntityId() const;

  void OnCreate() override;
  // Its entity, losing it, is back in the manager's walks, which find the loss out.
  void OnDestroy() override;
  void OnContact(const Contact& contact) override;

  Ref<ObjectSprite> spriteController;

  Ref<RenderEntity> entity;  // Stays set after unmounting, until another entity mounts it.
  PrefabInfo prefabInfo;     // Unset for an object that was not made from a template.
  std::vector<Ref<RenderObject>> prefabSubObjects;
  PoolPlace poolPlace;

 private:
  struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };

  std::optional<Pose> templatePose;
};

// A view that is pooled only when its entity is destroyed.
class RenderObjectManual : public RenderObject {
  ENGINE_CLASS(RenderObjectManual)

  std::unique_ptr<RenderEntity> CreateEntity() override;
};

// Several views placed together, which come and go with the camera one by one.
class RenderGroup : public RenderObject {
  ENGINE_CLASS(RenderGroup)

  std::unique_ptr<RenderEntity> CreateEntity() override;
};

}  // namespace game
