#include "sdk/kit/util/reflection_util.h"

#include "engine/core/log.h"

namespace sdk {

const engine::TypeInfo* ReflectionUtil::GetTypeInAllAssembly(std::string_view typeFQN) {
  // Every described class is in one registry under its own name, which ends a full name written with dots
  // or with "::".
  std::string_view name = typeFQN;
  if (const engine::TypeInfo* type = engine::TypeInfo::Find(name)) return type;
  const size_t separator = name.find_last_of(".:");
  if (separator != std::string_view::npos) {
    if (const engine::TypeInfo* type = engine::TypeInfo::Find(name.substr(separator + 1))) return type;
  }
  engine::LogError("Cannot Find Type {}", typeFQN);
  return nullptr;
}

}  // namespace sdk
