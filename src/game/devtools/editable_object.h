#pragma once

#include "game/prelude.h"

namespace game {

// An object that the in-game inspector can edit, through its description. A size of -1 asks for the default.
class EditableObject : public Described {
  ENGINE_CLASS(EditableObject)

  // The inspector calls this after it changed a member.
  virtual void OnValueChanged(std::string_view /*member*/) {}
  // Asks an inspector that shows the object to draw it again.
  void SetDirty() { isDirty = true; }

  float EditorLabelWidth = -1;
  float StandardEditorLineHeight = -1;
  float GameEditorLineHeight = -1;
  bool isDirty = false;
};

}  // namespace game
