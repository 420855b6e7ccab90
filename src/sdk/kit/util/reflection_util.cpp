#include "sdk/kit/util/reflection_util.h"

#include "engine/core/log.h"

namespace sdk {

const engine::TypeInfo* ReflectionUtil::GetTypeInAllAssembly(std::string_view typeFQN) {
  // Every described class is in one registry, under its own name; "sdk::" before it is allowed.
  std::string_view name = typeFQN;
  if (name.starts_with("sdk::")) name.remove_prefix(5);
  if (const engine::TypeInfo* type = engine::TypeInfo::Find(name)) return type;
  engine::LogError("Cannot Find Type {}", typeFQN);
  return nullptr;
}

}  // namespace sdk
