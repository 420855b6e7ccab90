#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/reflect/json.h"
#include "engine/reflect/outside_json.h"
#include "engine/reflect/scalars.h"
#include "engine/scene/template.h"

namespace engine {
namespace {

using value_of::As;

constexpr int kMaxDepth = kMaxJsonDepth;

// Throws plain errors that say what is wrong, and leaves `path` saying where.
class JsonReader {
 public:
  explicit JsonReader(const JsonOptions& options) : options(options) {}

  void Run(FunctionRef<void()> read) {
    try {
      read();
    } catch (const std::exception& error) {
      std::string where = options.source;
      if (!where.empty() && !path.empty()) where += ": ";
      where += std::string_view(path).substr(path.starts_with('.'));
      throw DataError(where.empty() ? error.what() : fmt::format("{}: {}", where, error.what()));
    }
  }

  void Read(const Json& json, void* value, const ValueInfo& info) {
    if (json.is_null() && options.nullOnlyForOptional && !CanBeNull(info)) {
      throw std::runtime_error("expected a value, found null");
    }
    switch (info.kind) {
      case ValueKind::Bool: As<bool>(value) = Expect(json, json.is_boolean(), "true or false"); break;
      case ValueKind::Integer: ReadInteger(json, value, info); break;
      case ValueKind::Float:
        info.size == 4 ? As<float>(value) = Number(json) : As<double>(value) = Number(json);
        break;
      case ValueKind::String: As<std::string>(value) = Text(json); break;
      case ValueKind::Enum: StoreInteger(value, info, EnumValue(json, info.enumeration())); break;
      case ValueKind::Floats: ReadComponents(json, ComponentsOf<float>(value, info)); break;
      case ValueKind::Integers: ReadComponents(json, ComponentsOf<int>(value, info)); break;
      case ValueKind::Color: ReadColor(json, As<Color>(value)); break;
      case ValueKind::DateTime: ReadDateTime(json, As<DateTime>(value)); break;
      case ValueKind::Record: ReadRecord(json, value, info.type(), /*namesType=*/false); break;
      case ValueKind::Pair: ReadPair(json, value, info, 0); break;
      case ValueKind::Bytes:
      case ValueKind::List: ReadList(json, value, info); break;
      case ValueKind::Map: ReadMap(json, value, info); break;
      case ValueKind::Grid: ReadGrid(json, value, info); break;
      case ValueKind::Optional:
        info.clear(value);
        if (!json.is_null())
          info.add(value, 0, [&](void*, void* element) { Read(json, element, *info.element); });
        break;
      case ValueKind::Pointer: ReadPointer(json, value, info); break;
      case ValueKind::SceneRef:
        As<AnyRef>(value) =
            AnyRef(json.is_null() ? nullptr : &ResolveSceneRef(Text(json), options.scope, info.type()));
        break;
      case ValueKind::AssetRef: As<AnyAssetRef>(value) = AnyAssetRef(ExistingAddress(json)); break;
      case ValueKind::AssetPointer: As<void*>(value) = LoadAsset(json, info.type()); break;
    }
  }

  void ReadRecord(const Json& json, void* object, const TypeInfo& type, bool namesType) {
    if (type.readJson && type.readJson(object, json)) {
      // The type has a notation of its own.
    } else if (json.is_object()) {
      ReadMembers(json, object, type, namesType);
    } else if (type.hasShorthand && !(json.is_array() && ArrayListsMembers(type))) {
      ReadField(json, object, type.fields.at(0));
    } else if (!json.is_null()) {
      Expect(json, json.is_array() && json.size() <= type.fields.size(), type.name);
      for (size_t i = 0; i < json.size(); ++i) ReadField(json[i], object, type.fields[i]);
    }
    if (type.afterJsonRead) type.afterJsonRead(object);
    if (type.afterLoad) type.afterLoad(object);
  }

 private:
  // A record with a shorthand is also written as the array of its members, unless its first member is itself
  // written as an array: then the array is that member. (An enumeration's flags may be an array, but a
  // record of several members reads better as its members.)
  static bool ArrayListsMembers(const TypeInfo& type) {
    if (type.fields.size() < 2) return false;
    switch (type.fields.front().value->kind) {
      case ValueKind::Bytes:
      case ValueKind::Floats:
      case ValueKind::Integers:
      case ValueKind::Color:
      case ValueKind::Pair:
      case ValueKind::List:
      case ValueKind::Map:
      case ValueKind::Grid: return false;
      default: return true;
    }
  }

  static bool CanBeNull(const ValueInfo& info) {
    switch (info.kind) {
      case ValueKind::Optional:
      case ValueKind::Pointer:
      case ValueKind::SceneRef:
      case ValueKind::AssetRef:
      case ValueKind::AssetPointer: return true;
      default: return false;
    }
  }

  // What was found is quoted, unless it may be a secret that a service sent.
  const Json& Expect(const Json& json, bool fits, std::string_view expected) const {
    constexpr size_t kLongestQuote = 40;
    if (fits) return json;
    if (!options.quoteInErrors) {
      throw std::runtime_error(fmt::format("expected {}, found {}", expected, json.type_name()));
    }
    const std::string found = json.dump(-1, ' ', /*ensure_ascii=*/true).substr(0, kLongestQuote);
    throw std::runtime_error(fmt::format("expected {}, found {}", expected, found));
  }

  double Number(const Json& json) const { return Expect(json, json.is_number(), "a number"); }
  std::string Text(const Json& json) const {
    return json.is_null() ? "" : Expect(json, json.is_string(), "a text").get<std::string>();
  }

  // Not undone when `read` throws: that is how the error learns its place.
  // The step is written straight onto the path, which keeps its room, so that reading without fault makes
  // no text for it.
  void Inside(std::string_view opening, std::string_view step, std::string_view closing,
              FunctionRef<void()> read) {
    const size_t length = path.size();
    path.append(opening).append(step).append(closing);
    read();
    path.resize(length);
  }

  void InsideIndex(size_t index, FunctionRef<void()> read) {
    std::array<char, 24> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), index).ptr;
    Inside("[", std::string_view(digits.data(), end), "]", read);
  }

  // Whole numbers never pass through a double, which would lose digits of a 64-bit one.
  void ReadInteger(const Json& json, void* value, const ValueInfo& info) const {
    if (json.is_string() && options.integersFromText) return ReadIntegerText(json, value, info);
    if (json.is_number_unsigned() && IsUnsigned64(info))
      return StoreInteger(value, info, json.get<int64_t>());
    const auto [min, max] = IntegerRange(info);
    if (json.is_number_unsigned()) {
      Expect(json, json.get<uint64_t>() <= uint64_t(max), "a whole number in range");
      return StoreInteger(value, info, json.get<int64_t>());
    }
    if (json.is_number_integer()) {
      Expect(json, json.get<int64_t>() >= min && json.get<int64_t>() <= max, "a whole number in range");
      return StoreInteger(value, info, json.get<int64_t>());
    }
    const double number = Number(json);
    const bool fits = number == std::floor(number) && number >= double(min) && number <= double(max);
    Expect(json, fits, "a whole number in range");
    StoreInteger(value, info, json.is_number_float() ? TruncateToInt64(number) : json.get<int64_t>());
  }

  void ReadIntegerText(const Json& json, void* value, const ValueInfo& info) const {
    const std::string text(Trim(json.get_ref<const std::string&>()));
    if (IsUnsigned64(info)) {
      uint64_t number = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
      Expect(json, error == std::errc() && end == text.data() + text.size() && !text.empty(),
             "a whole number");
      return StoreInteger(value, info, static_cast<int64_t>(number));
    }
    const std::optional<int64_t> number = ParseInt64(text);
    const auto [min, max] = IntegerRange(info);
    Expect(json, number && *number >= min && *number <= max, "a whole number in range");
    StoreInteger(value, info, *number);
  }

  std::optional<int> EnumName(std::string_view text, const EnumInfo& info) const {
    if (const std::optional<int> value = info.Parse(text)) return value;
    if (!options.ignoreCase) return std::nullopt;
    const auto found = std::ranges::find_if(
        info.members, [&](const auto& member) { return EqualsIgnoringCase(member.name, Trim(text)); });
    return found == info.members.end() ? std::nullopt : std::optional<int>(found->value);
  }

  int EnumValue(const Json& json, const EnumInfo& info) const {
    if (json.is_number_integer()) return json.get<int>();
    if (json.is_array()) {
      int flags = 0;
      for (const Json& flag : json) flags |= EnumValue(flag, info);
      return flags;
    }
    const std::optional<int> value = json.is_string() ? EnumName(Text(json), info) : std::nullopt;
    if (!value) Expect(json, false, fmt::format("a member of {}", info.name));
    return *value;
  }

  // One number stands for all; those left off the end keep their values.
  template <class T>
  void ReadComponents(const Json& json, std::span<T> components) {
    const bool isList = json.is_array() && json.size() >= 2 && json.size() <= components.size();
    if (!isList && !json.is_number()) Expect(json, false, fmt::format("{} numbers", components.size()));
    for (size_t i = 0; i < (isList ? json.size() : components.size()); ++i) {
      Read(isList ? json[i] : json, &components[i], kValueOf<T>);
    }
  }

  void ReadColor(const Json& json, Color& color) {
    color = {};
    if (json.is_array()) return ReadComponents(json, ComponentsOf<float>(&color, kValueOf<Color>));
    const std::optional<Color> parsed = json.is_string() ? Color::Parse(Text(json)) : std::nullopt;
    Expect(json, parsed.has_value(), "a colour");
    color = *parsed;
  }

  void ReadDateTime(const Json& json, DateTime& time) const {
    DateTime::Calendar c;
    const int fields = std::sscanf(Text(json).c_str(), "%4d-%2d-%2d%*c%2d:%2d:%2d.%3d", &c.year, &c.month,
                                   &c.day, &c.hour, &c.minute, &c.second, &c.millisecond);
    Expect(json, fields >= 3, "a date such as \"2030-01-31 12:00:00\"");
    time = DateTime::From(c);
  }

  void ReadMembers(const Json& json, void* object, const TypeInfo& type, bool namesType) {
    for (const auto& [key, member] : json.items()) {
      if (namesType && key == "type") continue;
      if (const FieldInfo* field = FindField(type, key)) {
        ReadField(member, object, *field);
      } else if (const FieldInfo* hidden = key == kFieldNamedType ? type.FindField("type") : nullptr) {
        ReadField(member, object, *hidden);
      } else if (!options.allowUnknownMembers) {
        throw std::runtime_error(fmt::format("{} has no member \"{}\"", type.name, key));
      }
    }
  }

  const FieldInfo* FindField(const TypeInfo& type, std::string_view key) const {
    if (const FieldInfo* field = type.FindField(key); field || !options.ignoreCase) return field;
    const auto found = std::ranges::find_if(type.fields | std::views::reverse, [&](const FieldInfo& field) {
      return EqualsIgnoringCase(field.name, key);
    });
    return found == (type.fields | std::views::reverse).end() ? nullptr : &*found;
  }

  void ReadField(const Json& json, void* object, const FieldInfo& field) {
    Inside(".", field.name, "",
           [&] { field.Set(object, [&](void* value) { Read(json, value, *field.value); }); });
  }

  void ReadPair(const Json& json, void* container, const ValueInfo& info, size_t index) {
    Expect(json, json.is_array() && json.size() == 2, "a pair");
    info.add(container, index, [&](void* first, void* second) {
      Read(json[0], first, *info.key);
      Read(json[1], second, *info.element);
    });
  }

  void ReadElements(const Json& json, void* container, const ValueInfo& info, size_t firstIndex) {
    for (size_t i = 0; i < json.size(); ++i) {
      InsideIndex(i, [&] {
        // A service's null element would reach its caller as an empty value; it is left out instead.
        if (json[i].is_null() && options.nullOnlyForOptional && !CanBeNull(*info.element)) return;
        info.add(container, firstIndex + i,
                 [&](void*, void* element) { Read(json[i], element, *info.element); });
      });
    }
  }

  void ReadList(const Json& json, void* list, const ValueInfo& info) {
    Expect(json, json.is_array() || json.is_null(), "an array");
    if (info.clear) {
      info.clear(list);
    } else {
      Expect(json, json.size() <= info.fixedCount, fmt::format("at most {} elements", info.fixedCount));
    }
    ReadElements(json, list, info, 0);
  }

  // An object, or an array of pairs for keys that are no text, number or enumeration.
  void ReadMap(const Json& json, void* map, const ValueInfo& info) {
    Expect(json, json.is_structured() || json.is_null(), "an object");
    info.clear(map);
    size_t index = 0;
    for (const auto& [key, element] : json.items()) {
      Inside("[", key, "]", [&] {
        if (json.is_array()) return ReadPair(element, map, info, index++);
        if (!options.strictMapKeys || !IsNumberLike(*info.key))
          return ReadPair(Json::array({KeyJson(key, *info.key), element}), map, info, index++);
        const size_t before = info.count(map);
        ReadPair(Json::array({StrictKeyJson(key, *info.key), element}), map, info, index++);
        if (info.count(map) == before) {
          throw std::runtime_error(fmt::format(
              "failed to parse json property {}: an item with the same key has already been added", key));
        }
      });
    }
  }

  static bool IsNumberLike(const ValueInfo& info) {
    return info.kind == ValueKind::Integer || info.kind == ValueKind::Float || info.kind == ValueKind::Enum ||
           info.kind == ValueKind::Bool;
  }

  static std::string KeyTypeName(const ValueInfo& info) {
    switch (info.kind) {
      case ValueKind::Integer: return fmt::format("{}int{}", info.isSigned ? "" : "u", info.size * 8);
      case ValueKind::Float: return info.size == 4 ? "float" : "double";
      case ValueKind::Enum: return std::string(info.enumeration().name);
      default: return "bool";
    }
  }

  // The whole key must be one: "1", " 2" and "+3" are numbers; "1,000", "1.5" for an integer and "x" none.
  Json StrictKeyJson(const std::string& key, const ValueInfo& info) const {
    const std::string_view text = Trim(key);
    switch (info.kind) {
      case ValueKind::Integer:
        if (info.size == 1) break;  // The services never key by bytes.
        if (const std::optional<int64_t> number = ParseInt64(text)) {
          const auto [min, max] = IntegerRange(info);
          if (*number >= min && *number <= max) return *number;
        } else if (IsUnsigned64(info) && !text.empty()) {
          uint64_t number = 0;
          const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
          if (error == std::errc() && end == text.data() + text.size()) return number;
        }
        break;
      case ValueKind::Float:
        if (const std::optional<double> number = ParseDouble(text)) return *number;
        break;
      case ValueKind::Bool:
        if (EqualsIgnoringCase(text, "true")) return true;
        if (EqualsIgnoringCase(text, "false")) return false;
        break;
      default:
        if (const std::optional<int64_t> number = ParseInt64(text)) return *number;
        if (EnumName(std::string(text), info.enumeration())) return std::string(text);
        break;
    }
    throw std::runtime_error(fmt::format("failed to parse json property {} into {}", key, KeyTypeName(info)));
  }

  // Keys are always written in the invariant form, whatever the device's language.
  static Json KeyJson(const std::string& key, const ValueInfo& info) {
    if (info.kind == ValueKind::Integer) {
      if (const std::optional<int64_t> number = ParseInt64(key)) return *number;
    }
    if (info.kind == ValueKind::Float) {
      if (const std::optional<double> number = ParseDouble(key)) return *number;
    }
    return key;
  }

  void ReadGrid(const Json& json, void* grid, const ValueInfo& info) {
    Expect(json, json.is_array(), "an array of columns");
    const size_t height = json.empty() ? 0 : json[0].size();
    for (const Json& column : json)
      Expect(column, column.is_array() && column.size() == height, "columns of one length");
    info.resizeGrid(grid, static_cast<int>(json.size()), static_cast<int>(height));
    for (size_t x = 0; x < json.size(); ++x)
      InsideIndex(x, [&] { ReadElements(json[x], grid, info, x * height); });
  }

  void ReadPointer(const Json& json, void* pointer, const ValueInfo& info) {
    if (json.is_null()) {
      info.reset(pointer, nullptr);
      return;
    }
    const TypeInfo& declared = info.type();
    const auto member = json.find("type");
    const TypeInfo* named =
        member != json.end() && member->is_string() ? TypeInfo::Find(Text(*member)) : nullptr;
    if (named && !(declared.describedOffset && named->IsA(declared))) named = nullptr;
    if (!named && member != json.end() && !declared.FindField("type")) {
      Expect(*member, false, fmt::format("a kind of {}", declared.name));
    }
    const TypeInfo& type = named ? *named : declared;
    if (!type.create) throw std::runtime_error(fmt::format("\"type\" must name a kind of {}", declared.name));
    ReadRecord(json, info.reset(pointer, &type), type, named != nullptr);
  }

  std::string ExistingAddress(const Json& json) const {
    std::string address = Text(json);
    if (!address.empty() && !Assets::Exists(address)) {
      throw std::runtime_error(fmt::format("there is no asset \"{}\"", address));
    }
    return address;
  }

  void* LoadAsset(const Json& json, const TypeInfo& type) const {
    const std::string address = ExistingAddress(json);
    if (address.empty()) return nullptr;
    const Asset& asset = Assets::Require(address);
    Expect(json, asset.GetType().IsA(type), fmt::format("the address of a {}", type.name));
    return type.WholeObject(asset);
  }

  const JsonOptions& options;
  std::string path;
};

}  // namespace

Json ParseJson(std::string_view text, std::string_view source) {
  const auto limitDepth = [&](int depth, Json::parse_event_t, Json&) {
    if (depth > kMaxDepth) throw DataError(fmt::format("{}: nested too deeply", source));
    return true;
  };
  try {
    return Json::parse(text, limitDepth, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const Json::exception& error) {
    const std::string_view message = error.what();  // Begins with the library's own "[code] ".
    throw DataError(fmt::format("{}: {}", source, message.substr(message.find(' ') + 1)));
  }
}

void CheckJsonSyntax(std::string_view text, std::string_view source) { ParseJson(text, source); }

void ReadJsonValue(const Json& json, void* value, const ValueInfo& info, const JsonOptions& options) {
  JsonReader reader(options);
  reader.Run([&] { reader.Read(json, value, info); });
}

void ReadJsonText(std::string_view text, void* value, const ValueInfo& info, const JsonOptions& options) {
  ReadJsonValue(ParseJson(text, options.source), value, info, options);
}

JsonOptions ServiceJsonOptions(std::string source) {
  return {.source = std::move(source),
          .allowUnknownMembers = true,
          .ignoreCase = true,
          .integersFromText = true,
          .nullOnlyForOptional = true,
          .quoteInErrors = false,
          .strictMapKeys = true};
}

bool ReadJsonBody(std::string_view body, void* value, const ValueInfo& info, const JsonOptions& options) {
  if (Trim(body).empty()) return false;
  // A body comes from outside: nested deeper than any record, it would overflow the stack where it is next
  // copied or written.
  const auto limitDepth = [&](int depth, Json::parse_event_t, Json&) {
    if (depth > kMaxDepth) throw DataError(fmt::format("{}: nested too deeply", options.source));
    return true;
  };
  Json json;
  try {
    json = Json::parse(body, limitDepth, /*allow_exceptions=*/true, /*ignore_comments=*/false);
  } catch (const Json::parse_error& error) {
    // The library's message quotes what it read, which may be a secret.
    const std::string message = fmt::format("{}: not valid JSON at byte {}", options.source, error.byte);
    LogError("{}", message);
    throw DataError(message);
  }
  if (json.is_null()) return false;
  try {
    ReadJsonValue(json, value, info, options);
  } catch (const DataError& error) {
    LogError("{}", error.what());
    throw;
  }
  return true;
}

void ReadJsonObject(const Json& json, Described& object, const JsonOptions& options) {
  const TypeInfo& type = object.GetType();
  JsonReader reader(options);
  reader.Run([&] { reader.ReadRecord(json, type.WholeObject(object), type, /*namesType=*/true); });
}

}  // namespace engine
