#pragma once

#include <memory>

#include "game/devtools/inspector/editable_object_handler.h"

namespace game {

// Draws an editable object through its description with the immediate-mode GUI: each member by the kind of
// its value, its choices from its companions, its buttons enabled while they may run. After a change the
// member's hook runs, then the object's OnValueChanged. Members are walked from a copy of their value, so an
// entry removed while it is drawn stays readable until the walk ends.
class EditableObjectGUILayoutDrawer {
 public:
  EditableObjectGUILayoutDrawer(EditableObject& object, std::string identityName);

  // Lays out and draws the members, inside a window that the caller has begun.
  void Draw();

  EditableObjectHandler& Handler() { return handler; }
  // Whether the member is drawn now: its block's condition holds, or it is in no block.
  bool Shown(const Annotated& member) const;

 private:
  void DrawField(const FieldInfo& field);
  void DrawFunction(const FunctionInfo& function);
  void Changed(const FieldInfo& field);

  EditableObject& object;
  EditableObjectHandler handler;
};

// The developer settings' window, opened and closed by the inspector's key while the developer tools are on.
namespace DebugInspector {
void Toggle();
bool IsOpen();
}  // namespace DebugInspector

}  // namespace game
