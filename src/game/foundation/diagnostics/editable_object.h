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
class EditableTarget;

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

  // Entries are shown by ascending order; left at its default an annotation takes the next number, so
  // members and layout tokens appear in the order in which the description names them.
  static int NextOrder();

  // Shows the field or property with the label `Name` (the member's own label when empty).
  struct PropertyAttribute {
    std::string_view Name;
    int Order = NextOrder();
    bool HideLabel = false;  // Shown without any label, as the second value of a row.
  };
  // A button that calls a function without parameters. Its text is `Name`, or the function's label.
  struct FunctionAttribute {
    std::string_view Name;
    FunctionValidCase ValidCase = FunctionValidCase::All;
    float ButtonHeight = 1;     // In lines; 0 or less is passed on as the height asked for.
    float ButtonWidth = -0.5f;  // Negative: flexible, with that share.
    ButtonColor Color = ButtonColor::Default;
    int Order = NextOrder();

    bool IsLargeButton() const { return ButtonHeight == 2; }
    void SetLargeButton(bool large) { ButtonHeight = large ? 2 : 1; }
  };
  // The function is called in both passes of the inspector and draws its own controls.
  struct InstantGUIFunctionAttribute;
  // Calls "OnValueChanged_" + the name (the member's own when empty) after each change of the member.
  struct OnValueChangedAttribute {
    std::string_view Name;
  };
  // Puts a layout token into the member list at its own place.
  struct LayoutAttribute {
    explicit LayoutAttribute(Layout token, std::string_view content = {}, int order = NextOrder())
        : Token(token), Content(content), Order(order) {}
    Layout Token;
    std::string_view Content;
    int Order;
  };

  // The whole presentation of a type, given once on its description instead of orders and tokens member by
  // member: member names and layout tokens in the order shown. A token is carried by the member named after
  // it (by the one before when none follows); a dynamic block's opening is carried by the condition that
  // the entry names. Shown members left out of it follow at the end, in their own order.
  struct Arrangement {
    struct Entry {
      std::optional<Layout> token;  // None for a member.
      std::string_view text;        // The member, the token's content, or a block's condition.
    };
    std::vector<Entry> entries;
  };

  // Which value inside the member a constraint applies to: appended to the member's name and compared with
  // each value's path, "*" standing for any one segment. Empty is the member itself.
  struct ConstraintAttribute {
    std::string_view Path;
  };
  // A constraint too, so it has a path.
  struct InstantGUIFunctionAttribute : ConstraintAttribute {
    std::string_view Label;
    int Order = NextOrder();
    bool StartWithVerticalLayout = true;
  };
  struct SpecialAttribute : ConstraintAttribute {
    explicit SpecialAttribute(EditableObject::Special value) : Special(value) {}
    SpecialAttribute(std::string_view path, EditableObject::Special value)
        : ConstraintAttribute{path}, Special(value) {}
    EditableObject::Special Special;
    bool CanCache = false;
  };
  // The value is picked from the options of "GetOptions_" + the short name (the member's own when empty).
  struct CustomOptionsAttribute : ConstraintAttribute {
    static constexpr std::string_view Prefix = "GetOptions_";
    explicit CustomOptionsAttribute(std::string_view shortName = {}, std::string_view path = {},
                                    bool canCache = false)
        : ConstraintAttribute{path}, CanCache(canCache) {
      ShortName(shortName);
    }
    void ShortName(std::string_view shortName) {
      FullName = shortName.empty() ? "" : std::string(Prefix) + std::string(shortName);
    }
    std::string FullName;
    bool CanCache = false;
  };
  // An integer picked by its index in the texts of "GetOptions_" + `name` (the member's own when empty).
  struct IntOptionsAttribute : ConstraintAttribute {
    explicit IntOptionsAttribute(std::string_view shortName = {}, std::string_view path = {},
                                 bool canCache = false)
        : ConstraintAttribute{path}, name(shortName), CanCache(canCache) {}
    std::string_view name;
    bool CanCache = false;
  };
  struct IntRangeAttribute : ConstraintAttribute {
    IntRangeAttribute(int min, int max, std::string_view path = {})
        : ConstraintAttribute{path}, min(min), max(max) {}
    int min, max;
  };
  struct FloatRangeAttribute : ConstraintAttribute {
    FloatRangeAttribute(float min, float max, std::string_view path = {})
        : ConstraintAttribute{path}, min(min), max(max) {}
    float min, max;
  };
  struct SimpleToggleAttribute : ConstraintAttribute {
    explicit SimpleToggleAttribute(std::string_view path = {}) : ConstraintAttribute{path} {}
  };
  struct ElementNameAttribute : ConstraintAttribute {
    ElementNameAttribute(std::string_view path, std::string_view name)
        : ConstraintAttribute{path}, name(name) {}
    std::string_view name;
  };
  struct ElementLabelsAttribute : ConstraintAttribute {
    explicit ElementLabelsAttribute(std::vector<std::string_view> names) : names(std::move(names)) {}
    // On each element of a list of tuples, whose items then stand under their column's name.
    ElementLabelsAttribute At(std::string_view path) && {
      Path = path;
      return std::move(*this);
    }
    std::vector<std::string_view> names;
    std::vector<float> ratios;
  };
  // The constraint part of any annotation above, or null for one that is no constraint.
  static const ConstraintAttribute* AsConstraint(const std::any& annotation);

  // Marks a property that the inspector reads for another member and never shows.
  struct Companion {};

  // Attached to the description of a record type: a member of that type draws itself, given its target.
  struct ICustomDrawer {
    std::function<void(void* value, EditableTarget& target)> OnDraw;
  };

  // A named filter of the members shown.
  struct CustomGroupInfo {
    ENGINE_RECORD(CustomGroupInfo)
    std::string name = "CustomGroup";
    bool showIfContains = true;         // Only the members named are shown; false: only those not named.
    std::vector<std::string> elements;  // Each name once.

    bool Contains(std::string_view member) const {
      return std::ranges::find(elements, member) != elements.end();
    }
    void Add(std::string_view member) {
      if (!Contains(member)) elements.emplace_back(member);
    }
    void Remove(std::string_view member) { std::erase(elements, member); }
  };
  struct CustomGroupSettings {
    ENGINE_RECORD(CustomGroupSettings)
    std::optional<std::vector<CustomGroupInfo>> groupInfos;
    int currenGroupId = 0;  // 0 is the object's default filter; n the custom one at n - 1.
  };
  // An object that offers filters of its members.
  class ICustomGroup {
   public:
    virtual ~ICustomGroup() = default;
    virtual std::optional<CustomGroupSettings>& GroupSettings() = 0;
    virtual const CustomGroupInfo* DefaultGroupInfo() const = 0;
  };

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
  EditableObjectHandler* Handler = nullptr;  // The inspector's, while one shows the object.
};

}  // namespace game
