#pragma once

#include "engine/platform/key_code.h"
#include "game/foundation/diagnostics/editable_object.h"
#include "game/storage/game_file.h"

namespace game {

// An editable object with a member of every kind that the inspector draws, kept in a JSON file of its own,
// which every edit in the inspector writes.
class TestEditableObject final : public EditableObject {
  ENGINE_CLASS(TestEditableObject)

  // Its first value is its own: neither shown nor saved.
  struct TestClass {
    ENGINE_RECORD(TestClass)
    float value2 = 0;
    bool value3 = false;
    std::string value4;

   private:
    [[maybe_unused]] int value1 = 0;
  };

  TestEditableObject() { EditorLabelWidth = 180; }

  static inline const GameFilePath FilePath =
      GameFilePath::FromCommonLocalStorage("TestEditableObject", "json");

  // Read from the file on first use; with no file, the defaults.
  static TestEditableObject& Instance();
  // From the file when there is one; otherwise the instance stays as it is, or is made with the defaults.
  static void Reload();
  void Save() const;

  void OnValueChanged(std::string_view member) override;
  DynamicContentState Condition_TestHide() const;

  bool TestHide = false;
  bool TestInactive = false;
  int int1 = 0;
  float float1 = 0;
  std::string Str1;
  bool keyA = false;
  double badValue = 0;
  std::pair<int, float> pair{};
  std::vector<std::pair<int, Layout>> pairs;
  Layout enumValue = Layout::BeginHorizontal;
  int intEnumValue = 0;
  std::vector<int> customEnumValue;
  OrderedMap<KeyCode, int> dictValue1;
  OrderedMap<std::string, std::string> dictValue2;
  OrderedMap<int, Layout> dictValue3;
  std::vector<std::pair<KeyCode, Layout>> list1;
  std::unique_ptr<TestClass> testClass;  // None until made in the inspector.

 private:
  static std::unique_ptr<TestEditableObject>& Kept();
};

}  // namespace game
