/*
 * Resolves "base" members in JSON, so that a file need hold only what differs from the one it
 * extends. TakeBase removes the member and reads the file it names; the expanders resolve that
 * file's own base first, then merge the nearer file over it, so the nearest value wins. Plain
 * assets merge member by member, while templates also match components by type and children by
 * name.
 */
#include "engine/assets/inheritance.h"

#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/reflect/json.h"

namespace engine {
namespace {

constexpr int kLongestChain = 32;

// Takes "base" out of the object and answers what that file holds; null when there is none.
Json TakeBase(Json& json, std::string_view source, int depth) {
  if (!json.is_object() || !json.contains("base")) return nullptr;
  const std::string address = TextIn(json, "base");
  json.erase("base");
  const AssetEntry* entry = Assets::Find(address);
  if (!entry) throw DataError(fmt::format("{}: base: there is no asset \"{}\"", source, address));
  // The depth starts at 0, so 33 bases in a row are read and the next one throws; a file that
  // leads back to itself ends here too.
  if (depth > kLongestChain) throw DataError(fmt::format("{}: base: \"{}\" extends itself", source, address));
  return ParseJson(Assets::ReadPackagedFile(entry->file), entry->file);
}

void MergeValue(Json& base, const Json& change) {
  // Members of one known class mean nothing to another, so a change of type replaces the whole
  // object. Otherwise {"a": 1, "b": 2} changed by {"b": 3} gives {"a": 1, "b": 3}.
  const bool changesType = change.contains("type") && TextIn(change, "type") != TextIn(base, "type");
  if (!base.is_object() || !change.is_object() || (changesType && TypeInfo::Find(TextIn(base, "type")))) {
    base = change;
    return;
  }
  // A key that the base lacks is created as null, which is no object, so the change is copied in
  // whole.
  for (const auto& [key, value] : change.items()) MergeValue(base[key], value);
}

void MergeObject(Json& base, const Json& change);

// The n-th change with some identity goes to the n-th item with it.
void MergeList(Json& base, const Json& changes, const char* identity, void (*merge)(Json&, const Json&)) {
  if (!base.is_array() || !changes.is_array()) {
    base = changes;
    return;
  }
  // Covers just the items the base began with, so appended ones are not matched. For types A, B,
  // A, two changes of type A go to items 0 and 2.
  std::vector<bool> taken(base.size());
  for (const Json& change : changes) {
    size_t i = 0;
    while (i < taken.size() && (taken[i] || TextIn(base[i], identity) != TextIn(change, identity))) ++i;
    if (i == taken.size()) {
      base.push_back(change);
    } else {
      taken[i] = true;
      merge(base[i], change);
    }
  }
  // Items are dropped after the merge, so that positions still agree with `taken`. The presence of
  // "remove" decides, whatever its value.
  base.erase(
      std::remove_if(base.begin(), base.end(), [](const Json& item) { return item.contains("remove"); }),
      base.end());
}

void MergeObject(Json& base, const Json& change) {
  if (!base.is_object() || !change.is_object()) return MergeValue(base, change);
  for (const auto& [key, value] : change.items()) {
    if (key == "components") {
      MergeList(base[key], value, "type", MergeValue);
    } else if (key == "children") {
      MergeList(base[key], value, "name", MergeObject);
    } else {
      MergeValue(base[key], value);
    }
  }
}

Json ExpandAsset(Json json, std::string_view source, int depth) {
  Json base = TakeBase(json, source, depth);
  if (base.is_null()) return json;
  base = ExpandAsset(std::move(base), source, depth + 1);
  // Merging by member leaves out the type check for the outermost object, so a differing "type"
  // there does not discard the base.
  for (const auto& [key, value] : json.items()) MergeValue(base[key], value);
  return base;
}

Json ExpandTemplate(Json json, std::string_view source, int depth) {
  Json base = TakeBase(json, source, depth);
  if (json.contains("children") && json["children"].is_array()) {
    // Children resolve their own bases now, since the merged result is not searched again. They
    // pass the depth on, so a template that contains itself as a child also meets the limit.
    for (Json& child : json["children"]) child = ExpandTemplate(std::move(child), source, depth);
  }
  if (base.is_null()) return json;
  base = ExpandTemplate(std::move(base), source, depth + 1);
  MergeObject(base, json);
  return base;
}

}  // namespace

Json ExpandAssetBase(Json json, std::string_view source) { return ExpandAsset(std::move(json), source, 0); }
Json ExpandTemplateBases(Json json, std::string_view source) {
  return ExpandTemplate(std::move(json), source, 0);
}

// A missing member, one that is no string and a value that is no object all give "", so list items
// without an identity match one another.
std::string TextIn(const Json& json, const char* member) {
  const auto found = json.find(member);
  return found != json.end() && found->is_string() ? found->get<std::string>() : "";
}

}  // namespace engine
