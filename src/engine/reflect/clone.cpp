#include "engine/reflect/clone.h"

namespace engine {

using value_of::As;

namespace {

void CloneElements(const void* from, void* to, const ValueInfo& info, RefMapper mapRef) {
  if (info.clear) info.clear(to);
  if (info.resizeGrid) {
    const auto [width, height] = info.gridSize(from);
    info.resizeGrid(to, width, height);
  }
  size_t index = 0;
  info.forEach(from, [&](const void* key, const void* element) {
    info.add(to, index++, [&](void* keyCopy, void* elementCopy) {
      if (key) CloneValue(key, keyCopy, *info.key, mapRef);
      CloneValue(element, elementCopy, *info.element, mapRef);
    });
  });
}

}  // namespace

void CloneValue(const void* from, void* to, const ValueInfo& info, RefMapper mapRef) {
  if (info.isTrivial || info.kind == ValueKind::Floats || info.kind == ValueKind::Integers) {
    std::memcpy(to, from, info.size);
    return;
  }
  switch (info.kind) {
    case ValueKind::String: As<std::string>(to) = As<std::string>(from); break;
    case ValueKind::AssetRef: As<AnyAssetRef>(to) = As<AnyAssetRef>(from); break;
    case ValueKind::SceneRef: As<AnyRef>(to) = AnyRef(mapRef(As<AnyRef>(from).Target())); break;
    case ValueKind::Record: CloneFields(from, to, info.type(), mapRef); break;
    case ValueKind::Pointer: {
      const auto [target, type] = info.target(from);
      if (void* copy = info.reset(to, type)) CloneFields(target, copy, *type, mapRef);
      break;
    }
    default: CloneElements(from, to, info, mapRef);
  }
}

void CloneFields(const void* from, void* to, const TypeInfo& type, RefMapper mapRef) {
  for (const FieldInfo& field : type.fields) {
    if (!field.isReadBack) continue;
    field.Get(from, [&](const void* value) {
      field.Set(to, [&](void* copy) { CloneValue(value, copy, *field.value, mapRef); });
    });
  }
  if (type.afterLoad) type.afterLoad(to);
}

}  // namespace engine
