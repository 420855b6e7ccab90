/*
 * Edits one line of text from the keyboard and shows it in a label. OnFrame runs ReadKeys before
 * it refreshes the label, so a keystroke shows in the frame in which it is read. Typing and the
 * setters share the filter and limit in SetTextWithoutNotify. BeginTyping and EndTyping bracket
 * the platform's text input, and isTyping lets either be called again without effect.
 */
#include "engine/ui/controls/text_field.h"

#include "engine/core/strings.h"
#include "engine/platform/devices.h"
#include "engine/reflect/type.h"
#include "engine/ui/graphics/label.h"

namespace engine {
namespace {

constexpr float kBlinkSeconds = 1;
constexpr std::string_view kMaskDot = "\u2022";

std::string Repeated(std::string_view piece, size_t count) {
  std::string all;
  all.reserve(piece.size() * count);
  for (size_t i = 0; i < count; ++i) all += piece;
  return all;
}

}  // namespace

ENGINE_DESCRIBE(TextField) {
  type.Base<Selectable>();
  ENGINE_FIELDS(text, label, placeholder, characterLimit, masked, readOnly);
}

void TextField::SetTextWithoutNotify(std::string wanted) {
  std::u32string characters = ToUtf32(wanted);
  // Drops control characters such as tabs and line breaks. Working on code points makes the limit
  // count characters and not bytes: é counts once, though it takes two bytes in UTF-8.
  std::erase_if(characters, [](char32_t code) { return code < U' '; });
  if (characterLimit > 0 && std::ssize(characters) > characterLimit) characters.resize(characterLimit);
  text = ToUtf8(characters);
}

void TextField::SetText(std::string wanted) {
  const std::string before = text;
  SetTextWithoutNotify(std::move(wanted));
  if (text != before) onValueChanged(text);
}

void TextField::BeginTyping() {
  if (isTyping || !IsInteractable() || readOnly) return;
  // Another field loses the selection here and ends its typing. That must come before Begin, or
  // its End would follow the input opened for this one.
  Select();
  isTyping = true;
  const Bounds area = GetRect().WorldBounds();
  TextInput::Begin(Rect::FromMinMax(area.Min(), area.Max()));
}

bool TextField::KeyEndedTypingNow() const { return keyEndedTypingFrame == Clock::FrameCount(); }

void TextField::EndTyping() {
  // The flag falls before onEndEdit is raised, so a handler that disables the field does not raise
  // it a second time.
  if (!std::exchange(isTyping, false)) return;
  TextInput::End();
  onEndEdit(text);
}

void TextField::OnDisable() {
  Selectable::OnDisable();
  EndTyping();
}

void TextField::OnFrame() {
  if (isTyping) ReadKeys();
  if (placeholder) placeholder->SetActive(text.empty() && !isTyping);
  if (!label) return;
  // Keeps markup that the user types from being read as formatting.
  label->richText = false;
  const std::string shown = masked ? Repeated(kMaskDot, ToUtf32(text).size()) : text;
  // The cursor bar shows for the first half of each blink and is added to the label's copy only,
  // not to the text.
  label->SetText(isTyping && Repeat(Clock::UnscaledTime(), kBlinkSeconds) < kBlinkSeconds / 2 ? shown + '|'
                                                                                              : shown);
}

void TextField::ReadKeys() {
  // Typed characters, Backspace and paste are gathered first and stored once, so onValueChanged is
  // raised at most once a frame.
  std::u32string characters = ToUtf32(text + TextInput::Typed());
  if (Keyboard::WentDownOrRepeated(KeyCode::Backspace) && !characters.empty()) characters.pop_back();
  if (Keyboard::IsHeld(KeyCode::LeftControl) && Keyboard::WentDown(KeyCode::V))
    characters += ToUtf32(TextInput::Clipboard());
  SetText(ToUtf8(characters));
  // Escape is not kept: it goes on to close the screen the field is on.
  if (Keyboard::WentDown(KeyCode::Escape)) return EndTyping();
  if (!Keyboard::WentDown(KeyCode::Return) && !Keyboard::WentDown(KeyCode::KeypadEnter)) return;
  // Noted before the events, so that their handlers already get true from KeyEndedTypingNow.
  keyEndedTypingFrame = Clock::FrameCount();
  EndTyping();
  onSubmit(text);
}

}  // namespace engine
