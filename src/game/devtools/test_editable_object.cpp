/*
 * Describes the object's members, layout and option lists to the reflection system, and keeps its
 * single instance in a JSON file. Instance() hands out the kept object and calls Reload while
 * there is none. Reload parses the file into a fresh object and swaps it in only when that
 * succeeds. In the other direction, OnValueChanged passes each reported edit to Save, which writes
 * the whole object.
 */
#include "game/devtools/test_editable_object.h"

#include "engine/core/files.h"
#include "engine/reflect/json.h"
#include "engine/reflect/type.h"
#include "game/flow/game_controller.h"

namespace game {

ENGINE_DESCRIBE(TestEditableObject::TestClass) { ENGINE_FIELDS(value2, value3, value4); }

// The orders place members and layout tokens as the sample shows them, whichever member carries a token.
ENGINE_DESCRIBE(TestEditableObject) {
  type.Base<EditableObject>();
  ENGINE_FIELD(TestHide).Annotate(PropertyAttribute{"测试隐藏", 543});
  ENGINE_FIELD(TestInactive).Annotate(PropertyAttribute{"测试不激活", 545});
  // Has a getter and no setter: the state is worked out from the two toggles at each read. The
  // toggles' orders, 543 and 545, lie before the token at 549, and EditorLabelWidth at 670 lies
  // after the closing token at 665, so all three stay outside the content that this state governs.
  type.Property("Condition_TestHide", [](TestEditableObject& self) { return self.Condition_TestHide(); })
      .Annotate(Companion{})
      .Annotate(LayoutAttribute(Layout::BeginDynamicContent, {}, 549));
  ENGINE_FIELD(int1)
      .Annotate(LayoutAttribute(Layout::BeginGroup, "Group1", 558))
      .Annotate(PropertyAttribute{"Test Int 1", 559})
      .Annotate(IntRangeAttribute(10, 20));
  ENGINE_FIELD(float1).Annotate(PropertyAttribute{"Test Float 1", 563}).Annotate(FloatRangeAttribute(10, 20));
  ENGINE_FIELD(Str1).Annotate(PropertyAttribute{"Test String 1", 567});
  // Four tokens come before the button's own 578: Group1 closes at 569, Group2 opens at 572, a row
  // starts at 574 and its label comes at 576. Func2 at 586 still falls in that row, which ends at
  // 591, just before keyA.
  type.Function("Func1", [](TestEditableObject&) { LogInfo("Do Fun1"); })
      .Annotate(LayoutAttribute(Layout::EndGroup, {}, 569))
      .Annotate(LayoutAttribute(Layout::BeginGroup, "Group2", 572))
      .Annotate(LayoutAttribute(Layout::BeginHorizontal, {}, 574))
      .Annotate(LayoutAttribute(Layout::Label, "Label", 576))
      .Annotate(FunctionAttribute{
          .Name = "Test Function 1", .ValidCase = FunctionValidCase::CustomMethod, .Order = 578});
  type.Function("Func2", [](TestEditableObject&) { LogInfo("Do Fun2"); })
      .Annotate(FunctionAttribute{
          .Name = "Test Function 2", .ValidCase = FunctionValidCase::Playing, .Order = 586});
  ENGINE_FIELD(keyA)
      .Annotate(LayoutAttribute(Layout::EndHorizontal, {}, 591))
      .Annotate(PropertyAttribute{"Test Bool", 594});
  ENGINE_FIELD(badValue).Annotate(PropertyAttribute{"Test Bad Value", 598});
  // The paths choose a half of the pair: "/0" limits the int and "/1" the float.
  ENGINE_FIELD(pair)
      .Annotate(PropertyAttribute{"Test Pair", 602})
      .Annotate(IntRangeAttribute(1, 3, "/0"))
      .Annotate(FloatRangeAttribute(1, 3, "/1"));
  // The star stands for every element, so the range applies to the int of each pair and not to its
  // Layout.
  ENGINE_FIELD(pairs)
      .Annotate(PropertyAttribute{"Test Pairs", 607})
      .Annotate(IntRangeAttribute(1, 3, "/*/0"));
  ENGINE_FIELD(enumValue).Annotate(PropertyAttribute{"Test Enum", 612});
  ENGINE_FIELD(intEnumValue)
      .Annotate(PropertyAttribute{"Test Popup", 616})
      .Annotate(IntOptionsAttribute({}, {}, /*canCache=*/true));
  ENGINE_FIELD(customEnumValue)
      .Annotate(PropertyAttribute{"Test CustomPopup", 624})
      .Annotate(CustomOptionsAttribute("testInt", "/*/", /*canCache=*/true));
  ENGINE_FIELD(dictValue1).Annotate(PropertyAttribute{"Test Dictionary 1", 634});
  ENGINE_FIELD(dictValue2).Annotate(PropertyAttribute{"Test Dictionary 2", 637});
  ENGINE_FIELD(dictValue3).Annotate(PropertyAttribute{"Test Dictionary 3", 640});
  ENGINE_FIELD(list1).Annotate(PropertyAttribute{"Test ValueTuple List", 643});
  ENGINE_FIELD(testClass)
      .Annotate(PropertyAttribute{"Test Class", 658})
      .Annotate(FloatRangeAttribute(0, 10, "/value2"));
  // The sample's own label width, which the base keeps; saved there already.
  type.Property(
          "EditorLabelWidth", [](TestEditableObject& self) { return self.EditorLabelWidth; },
          [](TestEditableObject& self, float width) {
            self.EditorLabelWidth = width;
            self.SetDirty();
          })
      .NotSaved()
      .Annotate(LayoutAttribute(Layout::EndGroup, {}, 663))
      .Annotate(LayoutAttribute(Layout::EndDynamicContent, {}, 665))
      .Annotate(LayoutAttribute(Layout::Section, "END", 668))
      .Annotate(PropertyAttribute{"EditorLabelWidth", 670})
      .Annotate(FloatRangeAttribute(120, 240));
  type.Function("ToolFunction_OpenDebugSettingsFile", [](TestEditableObject&) {})
      .Annotate(FunctionAttribute{.Name = "打开TestEditableObject文件", .Order = 674});

  // Func1 is marked CustomMethod, and this companion, which carries its name, holds only while
  // there is a game controller.
  type.Property("IsValid_Func1", [](TestEditableObject&) { return GameController::Instance() != nullptr; })
      .Annotate(Companion{});
  // The values run from 0, so the member's default of 0 is among them, as "a".
  type.Property("GetOptions_intEnumValue",
                [](TestEditableObject&) { return OptionList().Add("a", 0).Add("b", 1).Add("c", 2); })
      .Annotate(Companion{});
  // Named after the "testInt" key given to customEnumValue, not after a member. Its values run
  // from 1.
  type.Property("GetOptions_testInt",
                [](TestEditableObject&) { return OptionList().Add("a", 1).Add("b", 2).Add("c", 3); })
      .Annotate(Companion{});
}

// Returns the owning pointer by reference, so that Reload can replace the object in place. The
// static inside the function is made at the first call.
std::unique_ptr<TestEditableObject>& TestEditableObject::Kept() {
  static std::unique_ptr<TestEditableObject> kept;
  return kept;
}

TestEditableObject& TestEditableObject::Instance() {
  if (!Kept()) Reload();
  return *Kept();
}

// A successful load destroys the former instance, so a reference taken from Instance() must not be
// held across this call.
void TestEditableObject::Reload() {
  if (const std::optional<std::string> text = ReadTextFile(FilePath.GetPath())) {
    try {
      // Parsing goes into a separate object, so a DataError halfway through leaves the kept one
      // untouched.
      auto loaded = std::make_unique<TestEditableObject>();
      FromJson(*text, *loaded);
      Kept() = std::move(loaded);
    } catch (const DataError& error) {
      LogWarning("TestEditableObject: {}", error.what());
    }
  }
  // Reached after a missing file or a failed parse too. It fills only an empty slot, which is why
  // Instance() can dereference the pointer afterwards.
  if (!Kept()) Kept() = std::make_unique<TestEditableObject>();
}

void TestEditableObject::Save() const {
  const Path file = FilePath.GetPath();
  // The folder has to exist before the file is written. This overload throws when it fails,
  // whereas a failed write below is only logged.
  std::filesystem::create_directories(file.parent_path());
  if (const std::error_code error = WriteFileAtomically(file, ToJson(*this, /*indent=*/true)))
    LogError("TestEditableObject could not be saved: {}", error.message());
}

void TestEditableObject::OnValueChanged(std::string_view) { Save(); }

EditableObject::DynamicContentState TestEditableObject::Condition_TestHide() const {
  // Hiding wins when both toggles are set.
  if (TestHide) return DynamicContentState::Hide;
  return TestInactive ? DynamicContentState::NotEditable : DynamicContentState::Normal;
}

}  // namespace game
