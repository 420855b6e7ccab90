/*
 * Turns a described value into JSON by walking its type description instead of code written for
 * each type. WriteJsonValue picks a form by the value's kind, and the writers for records,
 * elements and components call it again for what they hold, so the recursion follows the nesting
 * of the value. Maps and grids are first written as a flat list by WriteElements and then
 * reshaped. Options pass down as given, except for keys and for components. WriteJsonText builds
 * the whole tree before it renders any text.
 */
#include <nlohmann/json.hpp>

#include "engine/core/strings.h"
#include "engine/reflect/json.h"
#include "engine/reflect/scalars.h"

namespace engine {
namespace {

using value_of::As;

// Through its shortest text, so that 0.1f is written as 0.1.
Json FloatJson(float value) { return ParseDouble(fmt::to_string(value)).value_or(0); }

// A type with its own writeJson fills the whole object itself: neither the type's name nor the
// omission of nulls applies to it.
Json WriteRecord(const void* object, const TypeInfo& type, bool nameType, const JsonWriteOptions& options) {
  Json json = Json::object();
  // Runs before the custom writer and before any field is read, so both see what the hook has
  // changed. The hook takes a mutable pointer, hence the cast.
  if (type.beforeJsonWrite) type.beforeJsonWrite(const_cast<void*>(object));
  if (type.writeJson) {
    type.writeJson(object, json);
    return json;
  }
  if (nameType) json["type"] = type.name;
  for (const FieldInfo& field : type.fields) {
    // The type's name already sits under "type", and a member of that name would overwrite it.
    // Without a type name the member keeps its own.
    const std::string name(nameType && field.name == "type" ? kFieldNamedType : field.name);
    field.Get(object, [&](const void* value) {
      Json written = WriteJsonValue(value, *field.value, options);
      // Only members are left out: an empty optional in a list stays as null, so the other
      // elements keep their positions.
      if (!(written.is_null() && options.omitNullMembers)) json[name] = std::move(written);
    });
  }
  return json;
}

Json WriteElements(const void* container, const ValueInfo& info, const JsonWriteOptions& options) {
  // Keys are names of members or numbers in their shortest invariant text, whatever the values' options.
  JsonWriteOptions keyOptions = options;
  keyOptions.enumsAsNumbers = keyOptions.int64AsText = false;
  Json list = Json::array();
  info.forEach(container, [&](const void* key, const void* element) {
    const Json value = WriteJsonValue(element, *info.element, options);
    // Json::array keeps the pair a list, where bare braces could be taken for an object. A map of
    // 1 to true gives [[1, true]].
    list.push_back(key ? Json::array({WriteJsonValue(key, *info.key, keyOptions), value}) : value);
  });
  return list;
}

Json WriteMap(const void* map, const ValueInfo& info, const JsonWriteOptions& options) {
  Json pairs = WriteElements(map, info, options);
  const ValueKind keyKind = info.key->kind;
  // Keys of other kinds, such as records or pairs, cannot be names, so those maps stay lists of
  // [key, value].
  const bool named = keyKind == ValueKind::String || keyKind == ValueKind::Integer ||
                     keyKind == ValueKind::Enum || (keyKind == ValueKind::Float && options.numberKeysAsNames);
  if (!named) return pairs;
  Json object = Json::object();
  // A text key is taken as it is, since dump would put it in quotes, while the number 7 becomes
  // "7". If two keys give the same name, the later pair wins.
  for (const Json& pair : pairs)
    object[pair[0].is_string() ? pair[0].get<std::string>() : pair[0].dump()] = pair[1];
  return object;
}

Json WriteGrid(const void* grid, const ValueInfo& info, const JsonWriteOptions& options) {
  const auto [width, height] = info.gridSize(grid);
  const Json cells = WriteElements(grid, info, options);
  Json columns = Json::array();
  // Cells are taken column by column: with width 2 and height 3, column 0 gets cells 0 to 2 and
  // column 1 gets cells 3 to 5.
  for (int x = 0; x < width; ++x) {
    columns.push_back(Json::array_t(cells.begin() + x * height, cells.begin() + (x + 1) * height));
  }
  return columns;
}

template <class Number>
Json WriteComponents(const void* value, const ValueInfo& info) {
  Json list = Json::array();
  for (const Number& number : ComponentsOf<Number>(value, info))
    list.push_back(WriteJsonValue(&number, kValueOf<Number>));
  return list;
}

}  // namespace

Json WriteJsonValue(const void* value, const ValueInfo& info, const JsonWriteOptions& options) {
  switch (info.kind) {
    case ValueKind::Bool: return As<bool>(value);
    case ValueKind::Integer:
      // Only signed 8-byte integers become text. Many JSON readers hold numbers as doubles, which
      // are exact only up to 2^53.
      if (options.int64AsText && info.isSigned && info.size == 8)
        return std::to_string(LoadInteger(value, info));
      // Above INT64_MAX an unsigned value would come out negative as int64_t, so it is loaded in
      // its own type.
      return IsUnsigned64(info) ? Json(As<uint64_t>(value)) : Json(LoadInteger(value, info));
    case ValueKind::Float: return info.size == 4 ? FloatJson(As<float>(value)) : Json(As<double>(value));
    case ValueKind::String: return As<std::string>(value);
    case ValueKind::Enum:
      if (options.enumsAsNumbers) return LoadInteger(value, info);
      return info.enumeration().ToText(static_cast<int>(LoadInteger(value, info)));
    case ValueKind::Floats:
    case ValueKind::Color: return WriteComponents<float>(value, info);
    case ValueKind::Integers: return WriteComponents<int>(value, info);
    case ValueKind::DateTime: return As<DateTime>(value).Format("yyyy-MM-dd HH:mm:ss.fff");
    case ValueKind::Record: return WriteRecord(value, info.type(), /*nameType=*/false, options);
    // A pair is visited as one keyed element, so the list is [[first, second]] and its only entry
    // is the answer.
    case ValueKind::Pair: return WriteElements(value, info, options)[0];
    case ValueKind::Bytes:
    case ValueKind::List: return WriteElements(value, info, options);
    case ValueKind::Map: return WriteMap(value, info, options);
    case ValueKind::Grid: return WriteGrid(value, info, options);
    case ValueKind::Optional: return info.count(value) ? WriteElements(value, info, options)[0] : Json();
    case ValueKind::Pointer: {
      const auto [target, type] = info.target(value);
      // The type is named only when the target is of another type than the pointer declares, since
      // otherwise the declaration tells it.
      return target ? WriteRecord(target, *type, type != &info.type(), options) : Json();
    }
    case ValueKind::SceneRef: return nullptr;  // Live objects have no lasting name.
    case ValueKind::AssetRef: return As<AnyAssetRef>(value).Address();
    case ValueKind::AssetPointer: {
      void* asset = As<void*>(value);
      return asset ? Json(static_cast<Asset*>(info.type().AsDescribed(asset))->address) : Json();
    }
  }
  return nullptr;
}

std::string WriteJsonText(const void* value, const ValueInfo& info, bool indent) {
  return WriteJsonText(value, info, JsonWriteOptions{.indent = indent});
}

std::string WriteJsonText(const void* value, const ValueInfo& info, const JsonWriteOptions& options) {
  // An indent of -1 puts everything on one line. With replace, bytes that are not UTF-8 become
  // U+FFFD, where the default handler would throw.
  return WriteJsonValue(value, info, options)
      .dump(options.indent ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

// With numberKeysAsNames a map of 0.5f to true gives {"0.5": true} rather than [[0.5, true]].
JsonWriteOptions ServiceJsonWriteOptions() {
  return {.indent = true, .omitNullMembers = true, .enumsAsNumbers = true, .numberKeysAsNames = true};
}

}  // namespace engine
