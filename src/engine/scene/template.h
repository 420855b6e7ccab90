#pragma once

#include "engine/assets/asset.h"
#include "engine/scene/scene_object.h"

namespace engine {

// An object tree to make copies of: a ".prefab" or a ".scene" asset. docs/formats/data.md has the format.
class Template final : public Asset {
  ENGINE_CLASS(Template)

  ~Template() override;

  // For a tree that is no file, as in tests. Throws DataError.
  static std::unique_ptr<Template> FromJson(std::string_view text, std::string_view source = "template");

  // Builds the tree from a packaged file. The catalogue calls this, once the template is listed there.
  void Read(std::string_view text, std::string_view source);

  // To read, not to change.
  SceneObject& Root() const { return *root; }

 private:
  friend class TemplateBuilder;

  Ref<SceneObject> root;
};

inline SceneObject& Instantiate(const Template& original, const Placement& placement = {}) {
  return Instantiate(original.Root(), placement);
}

// Follows a reference as templates write it, starting at `scope`. Throws DataError when it leads nowhere.
Referable& ResolveSceneRef(std::string_view path, SceneObject* scope, const TypeInfo& wanted);

}  // namespace engine
