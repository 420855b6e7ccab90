/*
 * Shows and edits values in the inspector, with one drawer class for each kind of value. The
 * simple drawers read the target, show a label when it is not editable, and otherwise write back
 * only when their control reports a change. Tuples, lists, dictionaries and classes pass their
 * parts through DrawSub to the object drawer, so nested values recurse. The same OnGUI code serves
 * the layout and the draw pass, which is why lists and dictionaries abandon a draw when their
 * elements turn out to have changed.
 */
#include "game/devtools/inspector/editable_property_drawer.h"

#include <nlohmann/json.hpp>

#include "engine/imgui/immediate_gui.h"
#include "game/devtools/inspector/editable_object_drawer.h"
#include "game/devtools/inspector/editable_object_handler.h"
#include "game/devtools/inspector/reflection_helper.h"

namespace game {
namespace {

namespace L = MyGUILayout;

// Strings are shown without the quotes that dump would add; numbers, arrays and objects appear as
// their JSON text.
std::string ValueText(const Json& value) {
  if (value.is_null()) return "Null";
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
  return value.dump();
}

void DrawSub(EditableTarget& target, bool label, float width = -1) {
  EditableObjectGUILayoutDrawer::DrawPropertyObject(target, label, width);
}

}  // namespace

// An unseen foldout starts open. The state is stored only when it changes, and the new one is
// returned at once, so the caller already draws by it.
bool EditablePropertyDrawer::DrawFoldout(std::string_view title, EditableTarget& target,
                                         std::string_view statusName, bool bold) {
  const bool open = target.GetPersistentBoolValue(statusName, true);
  const bool shown = L::Foldout(open, title, bold, false);
  if (shown != open) target.SetPersistentBoolValue(statusName, shown);
  return shown;
}

void EditablePropertyDrawer_Warning::OnGUI(Rect, EditableTarget& target) {
  L::HelpBox("不支持编辑" + ValueTypeName(target.ValueType()) + "类型的变量");
}

void EditablePropertyDrawer_String::OnGUI(Rect, EditableTarget& target) {
  // A null reads as empty text and stays null until the field reports an edit, which stores a
  // plain string.
  const std::string text = target.GetValue<std::optional<std::string>>().value_or("");
  if (!target.Editable()) return L::Label(text);
  std::string edited;
  if (L::TextField(text, edited)) target.SetValue(edited);
}

void EditablePropertyDrawer_Bool::OnGUI(Rect, EditableTarget& target) {
  const bool value = target.GetValue<bool>();
  if (!target.Editable()) return L::Label(value ? "True" : "False");
  bool edited = value;
  const bool changed = target.GetConstraintAttribute<EditableObject::SimpleToggleAttribute>()
                           ? L::Toggle(value, edited, true, true)
                           : L::LargeToggle(target.Name().value_or(""), value, edited);
  if (changed) target.SetValue(edited);
}

void EditablePropertyDrawer_Int::OnGUI(Rect, EditableTarget& target) {
  const int value = target.GetValue<int>();
  if (!target.Editable()) return L::Label(std::to_string(value));
  const auto* range = target.GetConstraintAttribute<EditableObject::IntRangeAttribute>();
  int edited = value;
  // Without a range annotation the bounds are 1 and 0, a minimum above the maximum, to stand for
  // no range. The float drawer does the same.
  if (L::Int(range ? range->min : 1, range ? range->max : 0, value, edited)) target.SetValue(edited);
}

void EditablePropertyDrawer_Float::OnGUI(Rect, EditableTarget& target) {
  const float value = target.GetValue<float>();
  if (!target.Editable()) return L::Label(fmt::format("{}", value));
  const auto* range = target.GetConstraintAttribute<EditableObject::FloatRangeAttribute>();
  float edited = value;
  if (L::Float(range ? range->min : 1, range ? range->max : 0, value, edited)) target.SetValue(edited);
}

void EditablePropertyDrawer_Enum::OnGUI(Rect, EditableTarget& target) {
  const Json value = target.GetValue();
  if (!target.Editable()) return L::Label(ValueText(value));
  const EnumInfo& enumeration = target.ValueType().enumeration();
  // The value may come as a number or as a member's name, and a name that does not parse gives -1.
  // A pick is written back by name, whichever form was read.
  const int current = value.is_number()
                          ? value.get<int>()
                          : enumeration.Parse(value.is_string() ? value.get<std::string>() : "").value_or(-1);
  int edited = current;
  if (L::EnumPopup(enumeration, current, window, edited))
    target.SetValue(std::string(enumeration.NameOf(edited)));
}

// An index outside the texts shows the empty text; a pick outside them is dropped by the popup.
void EditablePropertyDrawer_OptionsInt::OnGUI(Rect, EditableTarget& target) {
  std::vector<std::string> texts;
  // A missing companion or one of the wrong kind throws; caught here, its message takes the
  // control's place and the rest of the window can still be drawn.
  try {
    texts = target.Handler().GetCustomOptionsInIndex(target);
  } catch (const std::exception& error) {
    return L::HelpBox(error.what());
  }
  const int value = target.GetValue<int>();
  if (!target.Editable()) {
    return L::Label(value >= 0 && value < std::ssize(texts) ? texts[static_cast<size_t>(value)] : "");
  }
  int edited = value;
  if (L::Popup(texts, value, window, edited)) target.SetValue(edited);
}

void EditablePropertyDrawer_OptionsT::OnGUI(Rect, EditableTarget& target) {
  std::vector<std::string> texts;
  std::vector<Json> values;
  try {
    texts = target.Handler().GetCustomOptions(target, values);
  } catch (const std::exception& error) {
    return L::HelpBox(error.what());
  }
  const Json value = target.GetValue();
  if (!target.Editable()) return L::Label(ValueText(value));
  // The first equal value wins, so a later duplicate is never shown as the selected one; -1 means
  // that the current value is not among the options.
  int selected = -1;
  for (size_t i = 0; i < values.size() && selected < 0; ++i) {
    if (values[i] == value) selected = static_cast<int>(i);
  }
  int edited = selected;
  // Nothing makes the two lists equally long: with four texts and three values, picking index 3
  // writes nothing.
  if (L::Popup(texts, selected, window, edited) && edited >= 0 && edited < std::ssize(values))
    target.SetValue(values[static_cast<size_t>(edited)]);
}

void EditablePropertyDrawer_ITuple::OnGUI(Rect, EditableTarget& target) {
  // The cast is unchecked, so this drawer may only be given a target whose collection is a
  // tuple's. The list, dictionary and class drawers rest on the same rule for their kinds.
  auto& tuple = static_cast<EditableTupleCollection&>(*target.Collection());
  const auto* labels = target.GetConstraintAttribute<EditableObject::ElementLabelsAttribute>();
  for (int i = 0; i < tuple.ElementCount(); ++i) {
    // Labels may be fewer than elements: with two labels for three elements, the third is drawn
    // without one.
    if (labels && i < std::ssize(labels->names)) L::Label(labels->names[static_cast<size_t>(i)], false, 0);
    DrawSub(tuple.GetSubElement(i), false);
  }
}

void EditablePropertyDrawer_IList::OnGUI(Rect, EditableTarget& target) {
  auto& list = static_cast<EditableListCollection&>(*target.Collection());
  L::BeginHorizontal();
  const bool open = DrawFoldout(fmt::format("{} [{}]", target.Name().value_or(""), list.ElementCount()),
                                target, "foldout", false);
  if (open && target.Editable()) {
    if (inEditingMode) {
      if (L::ToolButton("Clear", 64)) list.Clear();
      // The count is tested before the button is made, so an empty list shows no "-" and the index
      // cannot become -1.
      if (list.ElementCount() > 0 && L::ToolButton("-", 64)) list.RemoveSubElement(list.ElementCount() - 1);
      if (L::ToolButton("+", 64))
        list.InsertSubElement(list.ElementCount(), ReflectionHelper::GetDefaultValue(list.ElementType()));
      if (L::ToolButton("✔", 64)) inEditingMode = false;
    } else if (L::ToolButton("✍️", 64)) {
      inEditingMode = true;
    }
  }
  L::EndHorizontal();
  // Returning only after EndHorizontal keeps the groups balanced when the list is closed.
  if (!open) return;
  // When ReSync reports a change during the draw pass, the layout was made for other elements, so
  // the pass is abandoned and the next event lays out again. In layout mode the work simply goes
  // on with the new elements.
  if (list.ReSync() && !L::Current()._inLayoutMode_) L::QuitDraw();
  L::BeginVerticalBox(true, 2, 2, L::Current().indentWidth, 2, 2);
  if (list.ElementCount() > 0) {
    const auto* special = target.GetConstraintAttribute<EditableObject::SpecialAttribute>();
    const bool labels = !(special && special->Special == EditableObject::Special::HideCollectionLabel);
    const float width = list.ElementCount() > 9 ? 32 : 16;
    if (inEditingMode) {
      static const std::vector<std::string> tools{"+", "-", "↑", "↓"};
      // The count is read anew at each turn, because a button in the row can change the list while
      // the loop runs; with a stored count, i could run past the end.
      for (int i = 0; i < list.ElementCount(); ++i) {
        L::BeginHorizontal();
        DrawSub(list.GetSubElement(i), labels, width);
        // The cases follow the order of tools, so the two must be changed together. "+" inserts
        // after this row, and the arrows do nothing at the list's ends.
        switch (L::ToolButtons(tools, 208)) {
          case 0: list.InsertSubElement(i + 1, ReflectionHelper::GetDefaultValue(list.ElementType())); break;
          case 1: list.RemoveSubElement(i); break;
          case 2:
            if (i > 0) list.SwapSubElement(i, i - 1);
            break;
          case 3:
            if (i < list.ElementCount() - 1) list.SwapSubElement(i, i + 1);
            break;
          default: break;
        }
        L::EndHorizontal();
      }
    } else {
      for (int i = 0; i < list.ElementCount(); ++i) DrawSub(list.GetSubElement(i), labels, width);
    }
  } else {
    L::Label(list.CollectionValue().is_null() ? "Null" : "Empty");
  }
  L::EndVerticalBox();
}

// The entries are walked from a copy of their sub-targets: "╳" removes one, and a key edit moves one, while
// the walk goes on, and the removed one stays alive until the walk ends.
void EditablePropertyDrawer_IDictionary::OnGUI(Rect, EditableTarget& target) {
  auto& dictionary = static_cast<EditableDictionaryCollection&>(*target.Collection());
  L::BeginHorizontal();
  foldout = DrawFoldout(fmt::format("{} [{}]", target.Name().value_or(""), dictionary.ElementCount()), target,
                        "foldout", false);
  if (foldout) {
    if (inEditingMode) {
      L::ToolButton("Clear", 64);
      if (L::ToolButton("+", 64)) {
        // The presets are made at the first "+" and kept, so each click goes on from the last key:
        // starting from 0, three clicks offer 0, 1 and 2. The key advances without regard to
        // whether it was already in the dictionary.
        if (!presetKey) {
          presetKey =
              std::make_unique<Json>(ReflectionHelper::GetDefaultValue(dictionary.DictionaryKeyType()));
          presetValue =
              std::make_unique<Json>(ReflectionHelper::GetDefaultValue(dictionary.DictionaryValueType()));
        }
        dictionary.AddDictionaryElement(*presetKey, *presetValue);
        *presetKey = ReflectionHelper::GetNextValue(*presetKey, dictionary.DictionaryKeyType());
      }
      if (L::ToolButton("✔", 64)) inEditingMode = false;
    } else if (target.Editable() && L::ToolButton("✍️", 64)) {
      inEditingMode = true;
    }
  }
  L::EndHorizontal();
  if (!foldout) return;
  if (dictionary.ReSync() && !L::Current()._inLayoutMode_) L::QuitDraw();
  L::BeginVerticalBox(true, 2, 2, L::Current().indentWidth, 2, 2);
  const auto* special = target.GetConstraintAttribute<EditableObject::SpecialAttribute>();
  const auto* labels = target.GetConstraintAttribute<EditableObject::ElementLabelsAttribute>();
  // A Special annotation other than HideCollectionLabel puts the type names above the columns and
  // takes precedence over element labels, which need at least two names, for key and value.
  if (special && special->Special != EditableObject::Special::HideCollectionLabel) {
    L::BeginHorizontal();
    L::Label(ValueTypeName(dictionary.DictionaryKeyType()));
    L::Label(ValueTypeName(dictionary.DictionaryValueType()));
    L::EndHorizontal();
  } else if (labels && labels->names.size() >= 2) {
    L::BeginHorizontal();
    L::Label(labels->names[0]);
    L::Label(labels->names[1]);
    L::EndHorizontal();
  }
  if (!dictionary.CollectionValue()) {
    L::HelpBox("Null");
  } else if (dictionary.ElementCount() == 0) {
    L::HelpBox("Empty");
  } else {
    for (const std::shared_ptr<EditableSubTarget>& entry : dictionary.SubElements()) {
      auto& parts = static_cast<EditableDictionaryKVPairCollection&>(*entry->Collection());
      L::BeginHorizontal();
      DrawSub(parts.keyPropertyObject(), false);
      DrawSub(parts.valuePropertyObject(), false);
      if (inEditingMode && L::ToolButton("╳", 64)) dictionary.RemoveDictionaryElement(entry->ElementKey());
      L::EndHorizontal();
    }
  }
  L::EndVerticalBox();
}

void EditablePropertyDrawer_Class::OnGUI(Rect, EditableTarget& target) {
  auto& object = static_cast<EditableClassCollection&>(*target.Collection());
  L::BeginHorizontal();
  foldout = DrawFoldout(target.Name().value_or(""), target, "foldout", false);
  // Only a pointer can be made or deleted here; a class held by value gets neither button.
  const bool canBeNone = target.ValueType().kind == ValueKind::Pointer;
  if (canBeNone && object.IsNullValue()) {
    if (L::ToolButton("New", 64)) object.NewValue();
  } else if (canBeNone) {
    if (L::ToolButton("Delete", 64)) object.DeleteValue();
  }
  L::EndHorizontal();
  if (!foldout) return;
  L::BeginIndentBlock(1);
  // Asked again after the buttons, since New or Delete may just have changed the answer; the
  // fields are walked only for a value that is there now.
  if (object.IsNullValue()) {
    L::HelpBox("Null");
  } else {
    for (const std::unique_ptr<EditableSubTarget>& field : object.Elements()) {
      L::BeginHorizontal();
      L::PrefixLabel(ReflectionHelper::StandardizeVarName(field->Name().value_or("")));
      DrawSub(*field, false);
      L::EndHorizontal();
    }
  }
  L::EndIndentBlock(1);
}

void EditablePropertyDrawer_EngineObject::OnGUI(Rect, EditableTarget& target) {
  L::EngineObjectField(ValueTypeName(target.ValueType()));
}
// The sprite, colour and gradient drawers leave their target unused, so they neither read nor
// write its value.
void EditablePropertyDrawer_Sprite::OnGUI(Rect, EditableTarget&) { L::SpriteField(); }
void EditablePropertyDrawer_Color::OnGUI(Rect, EditableTarget&) { L::ColorField(); }
void EditablePropertyDrawer_Gradient::OnGUI(Rect, EditableTarget&) {
  L::EditorOnlyField([](Rect) { return false; });
}

EditablePropertyDrawer_IDictionary::EditablePropertyDrawer_IDictionary() = default;
EditablePropertyDrawer_IDictionary::~EditablePropertyDrawer_IDictionary() = default;

void EditablePropertyDrawer_CustomDrawer::OnGUI(Rect, EditableTarget& target) {
  const auto* drawer = target.ValueType().type().Annotation<EditableObject::ICustomDrawer>();
  EditableObject& owner = target.Owner();
  void* whole = owner.GetType().WholeObject(owner);
  // OnDraw receives the value's address with const cast away and can write through it; such a
  // write does not pass through target.SetValue unless the drawer calls that itself.
  target.Source().Get(whole, [&](const void* value) { drawer->OnDraw(const_cast<void*>(value), target); });
}

namespace ReflectionHelper {
// Strings grow by one letter, as "key", "keya", "keyaa". Kinds without a rule come back unchanged,
// so the next "+" offers the same key again.
Json GetNextValue(const Json& value, const ValueInfo& info) {
  switch (info.kind) {
    case ValueKind::Integer: return value.get<int64_t>() + 1;
    case ValueKind::String: return value.get<std::string>() + "a";
    case ValueKind::Enum: {
      const EnumInfo& enumeration = info.enumeration();
      const std::optional<int> current = enumeration.Parse(value.get<std::string>());
      std::vector<int> values;
      for (const EnumInfo::Member& member : enumeration.members) values.push_back(member.value);
      std::ranges::sort(values);
      // The last member is followed by the first; what is no member stays.
      if (!current || !std::ranges::binary_search(values, *current)) return value;
      // The values were sorted because members may be declared in any order. With 0, 2 and 5, 2 is
      // followed by 5, and 5 has nothing above it and wraps to 0; members that share a value are
      // passed over together.
      const auto next = std::ranges::upper_bound(values, *current);
      return Json(std::string(enumeration.NameOf(next == values.end() ? values.front() : *next)));
    }
    default: return value;
  }
}
}  // namespace ReflectionHelper

}  // namespace game
