#include "sdk/kit/ui/ui_parts.h"

#include "engine/core/log.h"
#include "engine/scene/transform.h"

namespace sdk {

engine::SceneObject* FindNode(const engine::SceneObject& root, std::string_view path,
                              std::string_view logPrefix) {
  engine::Transform* found = root.GetTransform().Find(path);
  if (!found) {
    engine::LogError("{}{} has no {}", logPrefix, root.name, path);
    return nullptr;
  }
  return &found->Object();
}

}  // namespace sdk
