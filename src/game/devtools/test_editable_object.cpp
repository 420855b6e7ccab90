#include "game/devtools/test_editable_object.h"

#include "engine/core/files.h"
#include "engine/reflect/json.h"
#include "engine/reflect/type.h"
#include "game/flow/game_controller.h"

namespace game {

ENGINE_DESCRIBE(TestEditableObject::TestClass) { ENGINE_FIELDS(value1, value2, value3, value4); }

ENGINE_DESCRIBE(TestEditableObject) {
  type.Base<EditableObject>();
  ENGINE_FIELD(TestHide).Label("测试隐藏");
  ENGINE_FIELD(TestInactive).Label("测试不激活");
  ENGINE_FIELD(int1).Label("Test Int 1").Annotate(IntRangeAttribute{10, 20});
  ENGINE_FIELD(float1).Label("Test Float 1").Annotate(FloatRangeAttribute{10, 20});
  ENGINE_FIELD(Str1).Label("Test String 1");
  type.Function("Func1", [](TestEditableObject&) { LogInfo("Do Fun1"); })
      .Label("Test Function 1")
      .Annotate(FunctionAttribute{.ValidCase = FunctionValidCase::CustomMethod});
  type.Function("Func2", [](TestEditableObject&) { LogInfo("Do Fun2"); })
      .Label("Test Function 2")
      .Annotate(FunctionAttribute{.ValidCase = FunctionValidCase::Playing});
  ENGINE_FIELD(keyA).Label("Test Bool");
  ENGINE_FIELD(badValue).Label("Test Bad Value");
  ENGINE_FIELD(pair)
      .Label("Test Pair")
      .Annotate(IntRangeAttribute{1, 3, "/0"})
      .Annotate(FloatRangeAttribute{1, 3, "/1"});
  ENGINE_FIELD(pairs).Label("Test Pairs").Annotate(IntRangeAttribute{1, 3, "/*/0"});
  ENGINE_FIELD(enumValue).Label("Test Enum");
  ENGINE_FIELD(intEnumValue)
      .Label("Test Popup")
      .Annotate(CustomOptionsAttribute{.ShortName = "intEnumValue", .CanCache = true});
  ENGINE_FIELD(customEnumValue)
      .Label("Test CustomPopup")
      .Annotate(CustomOptionsAttribute{.ShortName = "testInt", .Path = "/*/", .CanCache = true});
  ENGINE_FIELD(dictValue1).Label("Test Dictionary 1");
  ENGINE_FIELD(dictValue2).Label("Test Dictionary 2");
  ENGINE_FIELD(dictValue3).Label("Test Dictionary 3");
  ENGINE_FIELD(list1).Label("Test ValueTuple List");
  ENGINE_FIELD(testClass).Label("Test Class").Annotate(FloatRangeAttribute{0, 10, "/value2"});
  type.Function("ToolFunction_OpenDebugSettingsFile", [](TestEditableObject&) {})
      .Label("打开TestEditableObject文件")
      .Annotate(FunctionAttribute{});

  type.Property("IsValid_Func1", [](TestEditableObject&) { return GameController::Instance() != nullptr; })
      .Annotate(Companion{});
  type.Property("Condition_TestHide", [](TestEditableObject& self) { return self.Condition_TestHide(); })
      .Annotate(Companion{});
  type.Property("GetOptions_intEnumValue",
                [](TestEditableObject&) { return OptionList().Add("a", 0).Add("b", 1).Add("c", 2); })
      .Annotate(Companion{});
  type.Property("GetOptions_testInt",
                [](TestEditableObject&) { return OptionList().Add("a", 1).Add("b", 2).Add("c", 3); })
      .Annotate(Companion{});
}

std::unique_ptr<TestEditableObject>& TestEditableObject::Kept() {
  static std::unique_ptr<TestEditableObject> kept;
  return kept;
}

TestEditableObject& TestEditableObject::Instance() {
  if (!Kept()) Reload();
  return *Kept();
}

void TestEditableObject::Reload() {
  if (const std::optional<std::string> text = ReadTextFile(FilePath.GetPath())) {
    try {
      auto loaded = std::make_unique<TestEditableObject>();
      FromJson(*text, *loaded);
      Kept() = std::move(loaded);
    } catch (const DataError& error) {
      LogWarning("TestEditableObject: {}", error.what());
    }
  }
  if (!Kept()) Kept() = std::make_unique<TestEditableObject>();
}

void TestEditableObject::Save() const {
  const Path file = FilePath.GetPath();
  std::filesystem::create_directories(file.parent_path());
  if (const std::error_code error = WriteFileAtomically(file, ToJson(*this, /*indent=*/true)))
    LogError("TestEditableObject could not be saved: {}", error.message());
}

void TestEditableObject::OnValueChanged(std::string_view) { Save(); }

EditableObject::DynamicContentState TestEditableObject::Condition_TestHide() const {
  if (TestHide) return DynamicContentState::Hide;
  return TestInactive ? DynamicContentState::NotEditable : DynamicContentState::Normal;
}

}  // namespace game
