#pragma once

#include <memory>

#include "game/devtools/inspector/editable_object_handler.h"
#include "game/devtools/inspector/editable_property_drawer.h"

namespace game {

// Shows one editable object in an inspector window. For every GUI event its host calls Collect, then Layout
// with the window's content rectangle, then Draw, and after them MyGUILayout::__DrawPopupWindow__. Each
// step does nothing until the one before it has run; after a Draw that answered false the next event runs
// all three again.
class EditableObjectGUILayoutDrawer {
 public:
  EditableObjectGUILayoutDrawer(EditableObject& object, bool isInGameGUI);

  EditableObjectHandler& Handler() { return *handler; }
  bool NeedRepaint() const { return handler->DirtyCount() != dirtyCount; }
  void SetLayoutDirty() { isElementsValid = isArrangementValid = false; }
  void UpdateSelectingGroupInfo();

  // The layout pass, when one is due.
  void Collect();
  // Measures and arranges, when due.
  void Layout(Rect windowRect);
  // False when the draw pass was abandoned or spoilt.
  bool Draw();

  // The tree of the last layout pass, for tests.
  const MyGUILayout::LayoutGroup* Root() const { return root.get(); }

  // The whole content, margins included, and the narrowest window that fits it.
  Rect ContentRect{};
  float MinWidth = 0;

  static Color GetButtonColor(EditableObject::ButtonColor color);
  static std::unique_ptr<EditablePropertyDrawer> GetEditablePropertyDrawer(EditableTarget& target);
  static void DrawPropertyObject(EditableTarget& target, bool drawLabel, float labelWidth);
  static void DrawFunctionObject(const EditableFunction& function);
  static void DrawInstantGUIObject(const EditableInstantGUIFunction& function);
  void PresentLayout(const EditableLayout& layout);

 private:
  void CollectOrDrawLayoutElements();
  void CollectOrDrawHeader();
  void EndOfGroup();
  bool FilterShows(const EditableObject::CustomGroupInfo& filter, std::string_view member) const;
  bool SkipBlockForFilter(size_t& index);

  std::unique_ptr<EditableObjectHandler> handler;
  bool hiding = false;
  bool editable = true;
  int interDynamicContentDepth = 0;
  const EditableObject::CustomGroupInfo* selectingGroup = nullptr;
  bool showingDefaultGroup = true;
  bool isEditingCustomGroup = false;
  bool folding = false;
  int interFoldoutDepth = 0;
  int foldoutDepth = 0;
  bool isInGameGUI;
  bool isElementsValid = false;
  bool isArrangementValid = false;
  int dirtyCount = 0;
  std::unique_ptr<MyGUILayout::LayoutGroup> root;
  Rect lastWindowRect{};
  float scrollBarWidth = 13;
  float windowMarginTop = 2, windowMarginDown = 2, windowMarginLeft = 2, windowMarginRight = 2;
  std::shared_ptr<MyGUILayout::PopupSearchStatus> customGroupPopupStatus;

  // The GUI's own background colour, taken at the colour table's first use.
  static inline bool _colorInited = false;
  static inline Color _defaultColor{1, 1, 1, 1};
};

// The developer settings' window, opened and closed by the inspector's key while the developer tools are on.
namespace DebugInspector {
void Toggle();
bool IsOpen();
// The window's drawer while it is open, for tests.
EditableObjectGUILayoutDrawer* Drawer();
// The sample object's window, opened and closed by its debug function, beside the settings' window.
void ToggleSample();
bool IsSampleOpen();
EditableObjectGUILayoutDrawer* SampleDrawer();
}  // namespace DebugInspector

}  // namespace game
