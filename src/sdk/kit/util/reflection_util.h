// Finding described classes by name, and those that carry an annotation.
#pragma once

#include <string_view>
#include <vector>

#include "engine/reflect/type_info.h"

namespace sdk {

class ReflectionUtil {
 public:
  // Null, logged, when no class has that name.
  static const engine::TypeInfo* GetTypeInAllAssembly(std::string_view typeFQN);
  // By name. Annotations of base classes count.
  template <class A>
  static std::vector<const engine::TypeInfo*> GetAllTypesWithAttribute(bool inherit = true) {
    (void)inherit;
    std::vector<const engine::TypeInfo*> found;
    for (const engine::TypeInfo* type : engine::TypeInfo::All()) {
      for (const engine::TypeInfo* each = type; each; each = each->base) {
        if (each->Annotation<A>()) {
          found.push_back(type);
          break;
        }
      }
    }
    return found;
  }
};

}  // namespace sdk
