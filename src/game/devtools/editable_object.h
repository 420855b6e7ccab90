#pragma once

#include "engine/reflect/json.h"
#include "game/prelude.h"

namespace engine {
struct FieldInfo;
struct FunctionInfo;
struct TypeInfo;
}  // namespace engine

namespace game {

class EditableObjectHandler;

// An object that the in-game inspector can edit, through its description. A size of -1 asks for the default.
// The inspector finds what a member needs besides its value by name, on the object's own description:
// "GetOptions_" + name for its choices, "IsValid_" + function for a button's test, "OnValueChanged_" + name
// for its change hook. The hooks are functions; the others are properties marked as companions, which the
// inspector never shows as members.
class EditableObject : public Described {
  ENGINE_CLASS(EditableObject)

  ENGINE_NESTED_ENUM(Special, Default = 0, Ignore = 1, HideCollectionLabel = 9);
  ENGINE_NESTED_ENUM(ButtonColor, Default = 0, Highlight = 1, Underlight = 2, Red = 3, Green = 4, Blue = 5,
                     Yellow = 6, ToggleOn = 7, ToggleOff = 8);
  ENGINE_NESTED_ENUM(FunctionValidCase, All = 0, Playing = 1, Editor = 2, GameInited = 3, GameScene = 4,
                     MainGameScene = 5, TestGameScene = 6, CustomMethod = 16);
  // Every Begin has an even value, and its End the next one.
  ENGINE_NESTED_ENUM(Layout, BeginHorizontal = 0, EndHorizontal = 1, BeginVertical = 2, EndVertical = 3,
                     BeginLine = 4, EndLine = 5, BeginGroup = 6, EndGroup = 7, BeginFlexHorizontal = 8,
                     EndFlexHorizontal = 9, BeginDynamicContent = 10, EndDynamicContent = 11, Label = 12,
                     Section = 13, Space = 14, LargeSpace = 15);
  ENGINE_NESTED_ENUM(DynamicContentState, Hide = 0, NotEditable = 1, Normal = 2);

  // A button that calls a function without parameters. Its text is the function's label.
  struct FunctionAttribute {
    FunctionValidCase ValidCase = FunctionValidCase::All;
    float ButtonHeight = 1;     // In lines; 0 or less is passed on as the height asked for.
    float ButtonWidth = -0.5f;  // Negative: flexible, with that share.
    ButtonColor Color = ButtonColor::Default;
    int Order = 0;

    bool IsLargeButton() const { return ButtonHeight == 2; }
    void SetLargeButton(bool large) { ButtonHeight = large ? 2 : 1; }
  };
  // Calls "OnValueChanged_" + the name (the member's own when empty) after each change of the member.
  struct OnValueChangedAttribute {
    std::string_view Name;
  };
  // Puts a layout token into the member list at its own place.
  struct LayoutAttribute {
    Layout Token = Layout::Space;
    std::string_view Content;
    int Order = 0;
  };
  // The value is picked from "GetOptions_" + the short name (the member's own when empty). `Path` picks a
  // value inside the member; empty is the member itself.
  struct CustomOptionsAttribute {
    std::string_view ShortName;
    std::string_view Path;
    bool CanCache = false;

    std::string FullName() const { return ShortName.empty() ? "" : "GetOptions_" + std::string(ShortName); }
  };
  struct SpecialAttribute {
    Special Value = Special::Default;
    std::string_view Path;
  };
  struct FloatRangeAttribute {
    float min = 0;
    float max = 0;
    std::string_view Path;
  };
  struct IntRangeAttribute {
    int min = 0;
    int max = 0;
    std::string_view Path;
  };
  struct SimpleToggleAttribute {
    std::string_view Path;
  };
  struct ElementLabelsAttribute {
    std::vector<std::string_view> names;
  };
  // The member is part of a block that is shown only while the named condition ("Condition_" + name) holds.
  struct ShownWhile {
    std::string_view condition;
  };
  // A member that draws itself with the immediate-mode GUI, given the object that holds it.
  struct CustomDrawer {
    std::function<void(EditableObject&)> draw;
  };
  // Marks a property that the inspector reads for another member and never shows.
  struct Companion {};

  // The choices of a member: the texts shown, and the values as JSON in the same order.
  struct OptionList {
    ENGINE_RECORD(OptionList)

    template <class T>
    OptionList& Add(std::string text, const T& value) {
      texts.push_back(std::move(text));
      values.push_back(engine::ToJson(value));
      return *this;
    }

    std::vector<std::string> texts;
    std::vector<std::string> values;
  };

  // For a Begin token the matching End, and true; any other token gives itself back, and false.
  static bool TryGetLayoutPair(Layout token, Layout& pair);

  // Whether a button of that validity may run now. CustomMethod asks the object's "IsValid_" + name.
  static bool IsFunctionValid(FunctionValidCase validCase, const Described& object, std::string_view name);
  // The same for a described function; one without a button is always valid.
  static bool IsFunctionValid(const FunctionInfo& function, const Described& object);

  // The companion's value: the option list, the validity or the condition named so. None when the type has
  // no such companion.
  static const FieldInfo* FindCompanion(const TypeInfo& type, std::string_view name);
  std::optional<OptionList> GetOptions(std::string_view fullName) const;
  std::optional<bool> GetCondition(std::string_view name) const;
  // Runs "OnValueChanged_" + the hook's name; false, with an error logged, when there is no such hook.
  bool CallChangeHook(std::string_view hookName);

  // The inspector calls this after it changed a member.
  virtual void OnValueChanged(std::string_view /*member*/) {}
  // Asks an inspector that shows the object to lay it out again.
  void SetDirty();

  float EditorLabelWidth = -1;
  float StandardEditorLineHeight = -1;
  float GameEditorLineHeight = -1;
  bool isDirty = false;
  EditableObjectHandler* Handler = nullptr;  // The inspector's, while one shows the object.
};

}  // namespace game
