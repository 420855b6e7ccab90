// The parts of a screen made from a template, found by their path under its root object.
#pragma once

#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"

namespace sdk {

// The object at `path` under `root`. A missing one is logged as "<prefix><root> has no <path>" and answered
// as none, so that a template that lost a part shows its screen without that part.
engine::SceneObject* FindNode(const engine::SceneObject& root, std::string_view path,
                              std::string_view logPrefix = {});

// The component T of the object at `path`; none where the object or its component is missing.
template <class T>
engine::Ref<T> FindPart(const engine::SceneObject& root, std::string_view path,
                        std::string_view logPrefix = {}) {
  engine::SceneObject* node = FindNode(root, path, logPrefix);
  return engine::Ref<T>(node ? node->GetComponent<T>() : nullptr);
}

}  // namespace sdk
