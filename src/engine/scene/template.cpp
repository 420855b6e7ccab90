/*
 * Turns JSON text into a tree of template objects and resolves the references written in such
 * data. Read parses the text, expands its bases and gives the result to TemplateBuilder, which
 * creates the whole tree in one pass and fills in component members in a second. ResolveSceneRef
 * walks a path from a scope object and then picks the object itself or one of its components. Bad
 * data ends in a DataError that says where it was found.
 */
#include "engine/scene/template.h"

#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/assets/inheritance.h"
#include "engine/core/strings.h"
#include "engine/reflect/json.h"
#include "engine/reflect/type.h"

namespace engine {
namespace {

// An object's own members. Its components and children are read apart.
struct Node {
  ENGINE_RECORD(Node)

  std::string name;
  std::string tag;
  std::string layer = "Default";
  bool active = true;
  Vec3 position{0};
  float angle = 0;
  Vec3 rotation{0};
  Vec3 scale{1};
};

ENGINE_DESCRIBE(Node) { ENGINE_FIELDS(name, tag, layer, active, position, angle, rotation, scale); }

// Looks below the start first, then ever further out.
Transform* FindNearest(Transform& start, std::string_view name) {
  // At each level direct children win over deeper ones, and the level's own object comes last.
  // From Gun in Player/Arm/Gun, the name "Player" is matched only once the walk has reached Player
  // itself.
  for (Transform* around = &start; around; around = around->Parent()) {
    if (Transform* child = around->Find(name)) return child;
    if (Transform* below = around->FindDescendant(name)) return below;
    if (around->Name() == name) return around;
  }
  return nullptr;
}

SceneObject* FollowPath(std::string_view path, SceneObject* scope) {
  // A prefab path ignores the scope and answers that asset's root. An asset of another kind makes
  // the cast throw.
  if (path.ends_with(".prefab")) return &dynamic_cast<Template&>(Assets::Require(path)).Root();
  Transform* at = scope ? &scope->GetTransform() : nullptr;
  bool isFirst = true;
  for (const std::string& step : Split(path, '/')) {
    // Going above the root, or missing a step, leaves null, and the rest of the path is not tried.
    if (!at) break;
    if (step == "..") {
      at = at->Parent();
    } else if (!step.empty() && step != ".") {
      // Only the very first step may search widely. "Door" can be found anywhere around the scope,
      // but "./Door" and "../Door" look just among direct children, because the dots have used up
      // the first step. An empty path answers the scope itself.
      at = isFirst ? FindNearest(*at, step) : at->Find(step);
    }
    isFirst = false;
  }
  return at ? &at->Object() : nullptr;
}

}  // namespace

// Makes every object and component first and reads their members afterwards, so that references can point
// anywhere in the tree.
class TemplateBuilder {
 public:
  TemplateBuilder(Template& target, std::string_view source) : target(target), source(source) {}

  void Build(const Json& json) {
    AddObject(json, nullptr, source);
    for (const auto& [component, members, where] : unread) {
      // The component's own object is the scope, so relative references start from where they are
      // written.
      ReadJsonObject(*members, *component, {.source = where, .scope = &component->Object()});
    }
  }

 private:
  void AddObject(const Json& json, Transform* parent, const std::string& where) {
    const Node node = ReadNode(json, where);
    SceneObject& object = *new SceneObject(node.name, parent, /*isTemplate=*/true);
    if (!parent) {
      // Recorded before the children are read, so if a later member throws, the destructor still
      // has a root to end.
      target.root = &object;
      if (!target.name.empty()) object.name = target.name;
    }
    object.tag = node.tag;
    object.activeSelf = node.active;
    object.layer = node.layer == "Default" ? 0 : Layers::IndexOf(node.layer);
    // A negative index means the lookup failed; "Default" is never looked up.
    if (object.layer < 0)
      throw DataError(fmt::format("{}: layer: there is no layer \"{}\"", where, node.layer));
    // The angle adds to the z turn: a rotation of (0, 0, 30) with an angle of 15 turns by 45.
    object.transform->SetLocalPose(node.position, FromEuler(node.rotation + Vec3(0, 0, node.angle)),
                                   node.scale);

    for (const Json& component : ListIn(json, "components", where)) AddComponent(component, object, where);
    for (const Json& child : ListIn(json, "children", where)) {
      // Builds the place named in errors: with the source "level", a Handle under Door reads
      // "level: Door/Handle".
      const char* separator = parent ? "/" : ": ";
      AddObject(child, object.transform, where + separator + TextIn(child, "name"));
    }
  }

  static Node ReadNode(const Json& json, const std::string& where) {
    if (!json.is_object()) throw DataError(where + ": expected an object");
    Json own = Json::object();
    for (const auto& [key, value] : json.items()) {
      if (key != "components" && key != "children") own[key] = value;
    }
    // One number scales the plane only: 2 becomes (2, 2, 1). It has to be spread out before
    // ReadJson, as the field is a Vec3.
    if (own.contains("scale") && own["scale"].is_number()) own["scale"] = {own["scale"], own["scale"], 1};
    Node node;
    ReadJson(own, node, {.source = where});
    return node;
  }

  void AddComponent(const Json& json, SceneObject& object, const std::string& where) {
    const std::string typeName = TextIn(json, "type");
    const TypeInfo* type = TypeInfo::Find(typeName);
    // A Transform is refused because the object already has its own.
    std::unique_ptr<Component> component =
        type && type != &Transform::StaticType() ? type->Create<Component>() : nullptr;
    if (!component) throw DataError(fmt::format("{}: components: unknown component \"{}\"", where, typeName));
    // Keeps a pointer into the JSON, so the document must outlive the second pass in Build.
    unread.emplace_back(&object.Attach(std::move(component)), &json, where + ": " + typeName);
  }

  // Answers a reference rather than a copy, since AddComponent keeps the addresses of elements. A
  // missing member gives the shared empty array, and contains is asked first because a const Json
  // must not be indexed by an absent key.
  static const Json& ListIn(const Json& json, const char* member, const std::string& where) {
    static const Json kNone = Json::array();
    if (!json.contains(member)) return kNone;
    if (!json[member].is_array()) throw DataError(fmt::format("{}: {}: expected an array", where, member));
    return json[member];
  }

  Template& target;
  std::string source;
  std::vector<std::tuple<Component*, const Json*, std::string>> unread;
};

ENGINE_DESCRIBE(Template) { type.Base<Asset>(); }

Template::~Template() {
  // There is no root if reading failed before the first object was made.
  if (root) root->End();
}

std::unique_ptr<Template> Template::FromJson(std::string_view text, std::string_view source) {
  auto made = std::make_unique<Template>();
  made->Read(text, source);
  return made;
}

void Template::Read(std::string_view text, std::string_view source) {
  // The expanded JSON is a temporary that lives until Build returns, which is as long as the
  // builder's pointers into it are used.
  TemplateBuilder(*this, source).Build(ExpandTemplateBases(ParseJson(text, source), source));
}

Referable& ResolveSceneRef(std::string_view path, SceneObject* scope, const TypeInfo& wanted) {
  // The part before the colon names the object and the part after it a component type. ":Body" has
  // an empty path, so it means a Body on the scope object.
  const size_t colon = path.find(':');
  SceneObject* object = FollowPath(path.substr(0, colon), scope);
  if (!object) throw DataError(fmt::format("there is no object \"{}\"", path));
  // When an object is wanted, anything after the colon is ignored.
  if (&wanted == &SceneObject::StaticType()) return *object;

  const TypeInfo* named = colon == path.npos ? &wanted : TypeInfo::Find(path.substr(colon + 1));
  for (const auto& component : object->Components()) {
    // The component must fit both the type written and the type wanted; the first in component
    // order wins. An unknown type name leaves named null, so nothing matches and the error below
    // follows.
    if (named && component->GetType().IsA(*named) && component->GetType().IsA(wanted)) return *component;
  }
  throw DataError(fmt::format("\"{}\" has no {}", path, wanted.name));
}

}  // namespace engine
