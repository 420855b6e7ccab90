#include "game/devtools/inspector/editable_object_drawer.h"

#include <nlohmann/json.hpp>

#include "engine/imgui/immediate_gui.h"
#include "engine/reflect/json.h"
#include "engine/reflect/type_info.h"
#include "game/devtools/debug_settings.h"
#include "game/devtools/inspector/reflection_helper.h"

namespace game {
namespace {

using Gui = ImmediateGui;
using Options = EditableObject::OptionList;

std::vector<std::string_view> Segments(std::string_view path) {
  std::vector<std::string_view> segments;
  for (const auto part : std::views::split(path, '/')) {
    if (!part.empty()) segments.emplace_back(part.begin(), part.end());
  }
  return segments;
}

// "*" stands for any one segment; empty segments do not count.
bool PathMatches(std::string_view pattern, std::string_view path) {
  const std::vector<std::string_view> wanted = Segments(pattern), given = Segments(path);
  if (wanted.size() != given.size()) return false;
  for (size_t i = 0; i < wanted.size(); ++i) {
    if (wanted[i] != "*" && wanted[i] != given[i]) return false;
  }
  return true;
}

Color ButtonColour(EditableObject::ButtonColor colour) {
  using enum EditableObject::ButtonColor;
  switch (colour) {
    case Highlight: return {0.9f, 0.9f, 0.9f, 1};
    case Underlight: return {0.4f, 0.4f, 0.4f, 1};
    case Red: return {1, 0.5f, 0.5f, 1};
    case Green: return {0.3f, 1, 0.6f, 1};
    case Blue: return {0.4f, 0.7f, 1, 1};
    case Yellow: return {0.9f, 0.9f, 0.2f, 1};
    case ToggleOn: return {1, 0.75f, 0.3f, 1};
    default: return {0.26f, 0.59f, 0.98f, 1};
  }
}

// Walks one member's value as JSON, drawing a control for each part of it.
class ValueEditor {
 public:
  ValueEditor(EditableObjectHandler& handler, const FieldInfo& field) : handler(handler), field(field) {}

  bool Edit(Json& node, const ValueInfo& info, const std::string& path, std::string_view label) {
    Gui::PushId(path);
    const bool changed = EditNode(node, info, path, label);
    Gui::PopId();
    return changed;
  }

 private:
  // The first constraint of that kind whose path reaches this value.
  template <class Attribute>
  const Attribute* Constraint(const std::string& path) const {
    for (const std::any& annotation : field.annotations) {
      const auto* found = std::any_cast<Attribute>(&annotation);
      if (found && PathMatches(std::string(field.name) + std::string(found->Path), path)) return found;
    }
    return nullptr;
  }

  std::optional<Options> OptionsAt(const std::string& path) {
    for (const std::any& annotation : field.annotations) {
      const auto* wanted = std::any_cast<EditableObject::CustomOptionsAttribute>(&annotation);
      if (!wanted || !PathMatches(std::string(field.name) + std::string(wanted->Path), path)) continue;
      const std::string name =
          wanted->ShortName.empty() ? "GetOptions_" + std::string(field.name) : wanted->FullName();
      return handler.GetCustomOptions(name, wanted->CanCache);
    }
    return std::nullopt;
  }

  bool Choose(Json& node, const Options& options, std::string_view label) {
    const std::string current = node.dump();
    int index = -1;
    for (size_t i = 0; i < options.values.size(); ++i) {
      if (ParseJson(options.values[i], "options").dump() == current) index = static_cast<int>(i);
    }
    if (!Gui::Popup(label, index, options.texts)) return false;
    if (index < 0 || index >= std::ssize(options.values)) return false;
    node = ParseJson(options.values[static_cast<size_t>(index)], "options");
    return true;
  }

  bool EditNode(Json& node, const ValueInfo& info, const std::string& path, std::string_view label) {
    if (std::optional<Options> options = OptionsAt(path)) return Choose(node, *options, label);
    switch (info.kind) {
      case ValueKind::Bool: {
        bool value = node.is_boolean() && node.get<bool>();
        if (!Gui::Toggle(label, value)) return false;
        node = value;
        return true;
      }
      case ValueKind::Integer: {
        int value = node.is_number() ? node.get<int>() : 0;
        if (!Gui::IntField(label, value)) return false;
        node = value;
        return true;
      }
      case ValueKind::Float: {
        float value = node.is_number() ? node.get<float>() : 0;
        const auto* range = Constraint<EditableObject::FloatRangeAttribute>(path);
        const bool changed = range && range->min < range->max
                                 ? Gui::Slider(label, value, range->min, range->max)
                                 : Gui::FloatField(label, value);
        if (!changed) return false;
        node = value;
        return true;
      }
      case ValueKind::String: {
        std::string value = node.is_string() ? node.get<std::string>() : "";
        if (!Gui::TextField(label, value)) return false;
        node = value;
        return true;
      }
      case ValueKind::Enum: {
        Options names;
        for (const EnumInfo::Member& member : info.enumeration().members)
          names.Add(std::string(member.name), std::string(member.name));
        return Choose(node, names, label);
      }
      case ValueKind::Pair: return EditPair(node, info, path, label);
      case ValueKind::List: return EditList(node, info, path, label);
      case ValueKind::Map: return EditMap(node, info, path, label);
      case ValueKind::Record: return EditRecord(node, info, path, label);
      case ValueKind::Floats:
      case ValueKind::Integers:
      case ValueKind::Color: return EditComponents(node, info, label);
      default: Gui::Label(fmt::format("{}: {}", label, node.dump())); return false;
    }
  }

  bool EditPair(Json& node, const ValueInfo& info, const std::string& path, std::string_view label) {
    if (!node.is_array() || node.size() != 2) node = Json::array({nullptr, nullptr});
    Gui::Label(label);
    Gui::SameLine();
    Gui::SetNextWidth(Gui::AvailableWidth() / 2);
    bool changed = EditNode(node[0], *info.key, path + "/0", "##0");
    Gui::SameLine();
    Gui::SetNextWidth(Gui::AvailableWidth());
    changed |= EditNode(node[1], *info.element, path + "/1", "##1");
    return changed;
  }

  bool Fold(std::string_view label, const std::string& path) {
    bool open = handler.GetBoolStatus(path + "/foldout", false);
    if (Gui::Foldout(std::string(label) + "##" + path, open))
      handler.CheckBoolStatus(path + "/foldout", open);
    return open;
  }

  bool EditList(Json& node, const ValueInfo& info, const std::string& path, std::string_view label) {
    if (!node.is_array()) node = Json::array();
    if (!Fold(fmt::format("{} [{}]", label, node.size()), path)) return false;
    Gui::Indent();
    bool changed = false;
    std::optional<size_t> removed;
    for (size_t i = 0; i < node.size(); ++i) {
      Gui::PushId(std::to_string(i));
      if (Gui::Button("╳")) removed = i;
      Gui::SameLine();
      changed |= EditNode(node[i], *info.element, path + "/" + std::to_string(i), std::to_string(i));
      Gui::PopId();
    }
    if (removed) {
      node.erase(*removed);
      changed = true;
    }
    if (Gui::Button("+##add")) {
      node.push_back(node.empty() ? ReflectionHelper::GetDefaultValue(*info.element) : node.back());
      changed = true;
    }
    Gui::Unindent();
    return changed;
  }

  // Entries are walked from a copy, so that one removed here is still read to the end of the walk.
  bool EditMap(Json& node, const ValueInfo& info, const std::string& path, std::string_view label) {
    if (!node.is_object()) {
      Gui::Label(fmt::format("{}: {}", label, node.dump()));
      return false;
    }
    if (!Fold(fmt::format("{} [{}]", label, node.size()), path)) return false;
    Gui::Indent();
    const Json entries = node;
    Json edited = Json::object();
    bool changed = false;
    for (const auto& [key, value] : entries.items()) {
      Gui::PushId(key);
      if (Gui::Button("╳")) {
        changed = true;
        Gui::PopId();
        continue;
      }
      Gui::SameLine();
      Json keyNode = info.key->kind == ValueKind::String || info.key->kind == ValueKind::Enum
                         ? Json(key)
                         : ParseJson(key, "key");
      Json valueNode = value;
      Gui::SetNextWidth(Gui::AvailableWidth() / 3);
      changed |= EditNode(keyNode, *info.key, path + "/" + key + "/key", "##key");
      Gui::SameLine();
      changed |= EditNode(valueNode, *info.element, path + "/" + key + "/value", "##value");
      edited[keyNode.is_string() ? keyNode.get<std::string>() : keyNode.dump()] = valueNode;
      Gui::PopId();
    }
    // A new entry takes the key type's first value, and the value of the last entry.
    if (Gui::Button("+##add")) {
      std::string key = "0";
      if (info.key->kind == ValueKind::Enum) key = std::string(info.key->enumeration().members.front().name);
      if (info.key->kind == ValueKind::String) key = "";
      edited[key] = entries.empty() ? Json("") : entries.back();
      changed = true;
    }
    Gui::Unindent();
    if (changed) node = edited;
    return changed;
  }

  bool EditRecord(Json& node, const ValueInfo& info, const std::string& path, std::string_view label) {
    const TypeInfo& type = info.type();
    if (!node.is_object() || type.fields.empty()) return false;
    if (!Fold(label, path)) return false;
    Gui::Indent();
    bool changed = false;
    for (const FieldInfo& inner : type.fields) {
      if (!node.contains(inner.name)) continue;
      changed |= EditNode(node[std::string(inner.name)], *inner.value, path + "/" + std::string(inner.name),
                          inner.label.empty() ? inner.name : inner.label);
    }
    Gui::Unindent();
    return changed;
  }

  static bool EditComponents(Json& node, const ValueInfo& info, std::string_view label) {
    if (!node.is_array()) return false;
    Gui::Label(label);
    bool changed = false;
    const float width = Gui::AvailableWidth() / static_cast<float>(std::max<size_t>(node.size(), 1)) - 8;
    for (size_t i = 0; i < node.size(); ++i) {
      Gui::SameLine();
      Gui::SetNextWidth(width);
      const std::string id = "##" + std::to_string(i);
      if (info.kind == ValueKind::Integers) {
        int value = node[i].get<int>();
        if (Gui::IntField(id, value)) node[i] = value, changed = true;
      } else {
        float value = node[i].get<float>();
        if (Gui::FloatField(id, value)) node[i] = value, changed = true;
      }
    }
    return changed;
  }

  EditableObjectHandler& handler;
  const FieldInfo& field;
};

}  // namespace

EditableObjectGUILayoutDrawer::EditableObjectGUILayoutDrawer(EditableObject& object, std::string identityName)
    : object(object), handler(object, std::move(identityName)) {}

void EditableObjectGUILayoutDrawer::Draw() {
  const TypeInfo& type = object.GetType();
  for (const FieldInfo& field : type.fields) DrawField(field);
  Gui::Space(8);
  int inRow = 0;
  for (const FunctionInfo& function : type.functions) {
    const auto* button = function.Annotation<EditableObject::FunctionAttribute>();
    if (!button || !Shown(function)) continue;
    if (button->IsLargeButton()) {
      inRow = 0;
    } else if (inRow++ % 3 != 0) {
      Gui::SameLine();
    }
    DrawFunction(function);
  }
}

// A member of a block whose condition fails is left out; a condition the object lacks hides nothing.
bool EditableObjectGUILayoutDrawer::Shown(const Annotated& member) const {
  const auto* block = member.Annotation<EditableObject::ShownWhile>();
  return !block || object.GetCondition(block->condition).value_or(true);
}

void EditableObjectGUILayoutDrawer::DrawField(const FieldInfo& field) {
  if (field.Annotation<EditableObject::Companion>() || !Shown(field)) return;
  if (const auto* special = field.Annotation<EditableObject::SpecialAttribute>();
      special && special->Value == EditableObject::Special::Ignore)
    return;
  if (const auto* custom = field.Annotation<EditableObject::CustomDrawer>()) {
    Gui::PushId(field.name);
    custom->draw(object);
    Gui::PopId();
    return;
  }
  void* whole = object.GetType().WholeObject(object);
  Json value;
  field.Get(whole, [&](const void* place) { value = WriteJsonValue(place, *field.value); });
  const std::string label =
      field.label.empty() ? ReflectionHelper::StandardizeVarName(field.name) : std::string(field.label);
  Gui::BeginDisabled(!field.isReadBack);
  const bool changed = ValueEditor(handler, field).Edit(value, *field.value, std::string(field.name), label);
  Gui::EndDisabled();
  if (!changed || !field.isReadBack) return;
  field.Set(whole, [&](void* place) { ReadJsonValue(value, place, *field.value, {}); });
  Changed(field);
}

// The member's hook first, then the object's.
void EditableObjectGUILayoutDrawer::Changed(const FieldInfo& field) {
  if (const auto* hook = field.Annotation<EditableObject::OnValueChangedAttribute>())
    object.CallChangeHook(hook->Name.empty() ? field.name : hook->Name);
  object.OnValueChanged(field.name);
}

void EditableObjectGUILayoutDrawer::DrawFunction(const FunctionInfo& function) {
  const auto& button = *function.Annotation<EditableObject::FunctionAttribute>();
  const bool valid = EditableObject::IsFunctionValid(function, object);
  const float line = Gui::LineHeight();
  const Vec2 size{button.IsLargeButton() ? -1.f : (button.ButtonWidth > 0 ? button.ButtonWidth : 0),
                  button.ButtonHeight > 0 ? line + (button.ButtonHeight - 1) * (line + 2) : 0};
  Gui::BeginDisabled(!valid);
  const std::string text = std::string(function.label.empty() ? function.name : function.label) + "##" +
                           std::string(function.name);
  const bool pressed = Gui::Button(text, size,
                                   button.Color == EditableObject::ButtonColor::Default
                                       ? std::nullopt
                                       : std::optional(ButtonColour(button.Color)));
  Gui::EndDisabled();
  if (pressed && valid) function(object.GetType().WholeObject(object));
}

namespace DebugInspector {
namespace {

constexpr std::string_view kWindow = "DebugSettings";
std::unique_ptr<EditableObjectGUILayoutDrawer> drawer;

void DrawWindow() {
  DebugSettings& settings = DebugSettings::Instance();
  // The settings may have been reloaded into a new object since the window opened.
  if (!drawer || &drawer->Handler().Object() != &settings)
    drawer = std::make_unique<EditableObjectGUILayoutDrawer>(settings, "Game");
  settings.CheckLog(Clock::UnscaledDeltaTime());
  bool open = true;
  if (Gui::Begin("DebugSettings", Rect{16, 16, 560, 680}, &open)) drawer->Draw();
  Gui::End();
  if (!open) Toggle();
}

}  // namespace

void Toggle() {
  if (IsOpen()) {
    Gui::RemoveWindow(kWindow);
    drawer.reset();
    return;
  }
  Gui::AddWindow(std::string(kWindow), DrawWindow);
}

bool IsOpen() { return Gui::HasWindow(kWindow); }

}  // namespace DebugInspector

}  // namespace game
