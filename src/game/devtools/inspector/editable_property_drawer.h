// Draws one editable target with the layout's controls and writes the user's edits back through it. There is
// one drawer class per kind of value; each target keeps its own drawer once it is chosen. Drawers run in
// both passes: in the layout pass the controls only record their elements, so writes happen while drawing.
#pragma once

#include "game/devtools/inspector/editable_collection.h"
#include "game/devtools/inspector/my_gui_layout.h"

namespace game {

class EditablePropertyDrawer {
 public:
  virtual ~EditablePropertyDrawer() = default;
  // The drawer shows the target's name itself, or needs no name column.
  virtual bool DontShowLabel() const { return false; }
  virtual bool StartWithVerticalLayout() const { return false; }
  // The rectangle is always empty; no drawer reads it.
  virtual void OnGUI(Rect rect, EditableTarget& target) = 0;

  // Whether the foldout of the target under that status name is open (open by default).
  static bool DrawFoldout(std::string_view title, EditableTarget& target, std::string_view statusName,
                          bool bold);
};

// A kind of value the game cannot edit.
class EditablePropertyDrawer_Warning final : public EditablePropertyDrawer {
 public:
  void OnGUI(Rect rect, EditableTarget& target) override;
};
class EditablePropertyDrawer_String final : public EditablePropertyDrawer {
 public:
  void OnGUI(Rect rect, EditableTarget& target) override;
};
class EditablePropertyDrawer_Bool final : public EditablePropertyDrawer {
 public:
  bool DontShowLabel() const override { return true; }
  void OnGUI(Rect rect, EditableTarget& target) override;
};
class EditablePropertyDrawer_Int final : public EditablePropertyDrawer {
 public:
  void OnGUI(Rect rect, EditableTarget& target) override;
};
class EditablePropertyDrawer_Float final : public EditablePropertyDrawer {
 public:
  void OnGUI(Rect rect, EditableTarget& target) override;
};
class EditablePropertyDrawer_Enum final : public EditablePropertyDrawer {
 public:
  void OnGUI(Rect rect, EditableTarget& target) override;
  std::shared_ptr<MyGUILayout::PopupSearchStatus> window;
};
class EditablePropertyDrawer_OptionsInt final : public EditablePropertyDrawer {
 public:
  void OnGUI(Rect rect, EditableTarget& target) override;
  std::shared_ptr<MyGUILayout::PopupSearchStatus> window;
};
class EditablePropertyDrawer_OptionsT final : public EditablePropertyDrawer {
 public:
  void OnGUI(Rect rect, EditableTarget& target) override;
  std::shared_ptr<MyGUILayout::PopupSearchStatus> window;
};
class EditablePropertyDrawer_ITuple final : public EditablePropertyDrawer {
 public:
  void OnGUI(Rect rect, EditableTarget& target) override;
};
class EditablePropertyDrawer_IList final : public EditablePropertyDrawer {
 public:
  bool DontShowLabel() const override { return true; }
  bool StartWithVerticalLayout() const override { return true; }
  void OnGUI(Rect rect, EditableTarget& target) override;
  bool inEditingMode = false;
};
class EditablePropertyDrawer_IDictionary final : public EditablePropertyDrawer {
 public:
  bool DontShowLabel() const override { return true; }
  bool StartWithVerticalLayout() const override { return true; }
  void OnGUI(Rect rect, EditableTarget& target) override;
  EditablePropertyDrawer_IDictionary();
  ~EditablePropertyDrawer_IDictionary() override;
  bool foldout = true;
  bool inEditingMode = false;
  // None until the first "+"; held apart, so that this header needs no JSON library.
  std::unique_ptr<Json> presetKey;
  std::unique_ptr<Json> presetValue;
};
class EditablePropertyDrawer_Class final : public EditablePropertyDrawer {
 public:
  bool DontShowLabel() const override { return true; }
  bool StartWithVerticalLayout() const override { return true; }
  void OnGUI(Rect rect, EditableTarget& target) override;
  bool foldout = true;
};
class EditablePropertyDrawer_EngineObject final : public EditablePropertyDrawer {
 public:
  void OnGUI(Rect rect, EditableTarget& target) override;
};
class EditablePropertyDrawer_Sprite final : public EditablePropertyDrawer {
 public:
  void OnGUI(Rect rect, EditableTarget& target) override;
};
class EditablePropertyDrawer_Color final : public EditablePropertyDrawer {
 public:
  void OnGUI(Rect rect, EditableTarget& target) override;
};
class EditablePropertyDrawer_Gradient final : public EditablePropertyDrawer {
 public:
  void OnGUI(Rect rect, EditableTarget& target) override;
};
// A value whose type draws itself.
class EditablePropertyDrawer_CustomDrawer final : public EditablePropertyDrawer {
 public:
  bool DontShowLabel() const override { return true; }
  bool StartWithVerticalLayout() const override { return true; }
  void OnGUI(Rect rect, EditableTarget& target) override;
};

namespace ReflectionHelper {
// The value after this one, for keys that must differ: an integer plus one, the next enumeration value, a
// text with "a" appended; anything else stays as it is.
Json GetNextValue(const Json& value, const ValueInfo& info);
}  // namespace ReflectionHelper

}  // namespace game
