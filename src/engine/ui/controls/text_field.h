#pragma once

#include "engine/core/event.h"
#include "engine/ui/controls/selectable.h"

namespace engine {

class Label;

// One line of typed text. A click starts the typing; Enter, Escape or losing the selection ends it.
class TextField final : public Selectable, public ClickListener {
  ENGINE_CLASS(TextField)

  const std::string& Text() const { return text; }
  void SetText(std::string wanted);
  void SetTextWithoutNotify(std::string wanted);

  bool IsTyping() const { return isTyping; }
  // Enter ended the typing in this frame: that press was the field's, and acts on nothing else. Escape ends
  // the typing too, and goes on to whatever Escape does beside the field.
  bool KeyEndedTypingNow() const;
  void BeginTyping();
  void EndTyping();

  void OnPointerClick(const PointerEvent&) override { BeginTyping(); }
  void OnDeselect() override { EndTyping(); }

  Ref<Label> label;
  Ref<SceneObject> placeholder;  // shown while there is no text
  int characterLimit = 0;        // 0: none
  bool masked = false;           // shows a dot for each character, for passwords
  bool readOnly = false;         // shown, selectable, but not typed into
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;
  Event<std::string> onSubmit;  // the typing ended by Enter, after onEndEdit

 protected:
  void OnFrame() override;
  void OnDisable() override;

 private:
  void ReadKeys();

  std::string text;
  bool isTyping = false;
  int keyEndedTypingFrame = -1;
};

}  // namespace engine
