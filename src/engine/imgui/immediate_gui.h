// The immediate-mode GUI of the developer tools, drawn over the game with the engine's renderer. Windows are
// functions that lay out their controls afresh each frame; while the GUI has the keyboard or the pointer, the
// game sees none of it.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/maths.h"

namespace engine {

class Batch;

struct GuiTextStyle {
  bool bold = false;
  bool middleLeft = false;  // Buttons centre their text otherwise.
  bool frameless = false;   // A button drawn as a label: its text alone, with no frame.
};

class ImmediateGui {
 public:
  using Draw = std::function<void()>;

  // A window is drawn each frame until it is removed; its function calls the controls below.
  static void AddWindow(std::string name, Draw draw);
  static void RemoveWindow(std::string_view name);
  static bool HasWindow(std::string_view name);

  // Runs one frame of the GUI at once, for tests and benchmarks that draw without the frame loop.
  static void RunFrame(float deltaTime);
  // Paints the last frame's windows into a batch, as the screen's overlay does.
  static void DrawInto(Batch& batch);
  // Whether the last frame took the keyboard or the pointer away from the game.
  static bool HasKeyboard();
  static bool HasPointer();

  // ---- Controls, for the window functions. Each answers whether the user changed it this frame.

  // Opens the window's region; false while it is folded, and End must follow either way. A window that
  // takes no input lets a modal window above it have the pointer and the keyboard.
  static bool Begin(std::string_view title, Rect placement, bool* open = nullptr, bool takesInput = true);
  static void End();

  static void Label(std::string_view text);
  static void BoldLabel(std::string_view text);
  static bool Button(std::string_view text, Vec2 size = {}, std::optional<Color> background = {});
  static bool Toggle(std::string_view text, bool& value);
  static bool IntField(std::string_view label, int& value);
  static bool FloatField(std::string_view label, float& value);
  static bool Slider(std::string_view label, float& value, float min, float max);
  static bool TextField(std::string_view label, std::string& value);
  // A list of choices with a search box, for long lists; `index` -1 shows `empty`.
  static bool Popup(std::string_view label, int& index, std::span<const std::string> options,
                    std::string_view empty = {});
  static bool Foldout(std::string_view text, bool& open);

  static void SameLine(float spacing = -1);
  static void Space(float height);
  static void Indent();
  static void Unindent();
  static void BeginDisabled(bool disabled);
  static void EndDisabled();
  static void PushId(std::string_view id);
  static void PopId();
  static float LineHeight();
  static float AvailableWidth();
  static void SetNextWidth(float width);
  // Named focus: the next control is focused once.
  static void FocusNext();
  static void BeginScroll(std::string_view id, Vec2 size);
  static void EndScroll();
  // From the GUI's pixels, top left first, to the screen's, bottom left first.
  static Vec2 GuiToScreen(Vec2 point);

  // ---- Controls drawn into a rectangle, for layouts that place their controls themselves. Rectangles are
  // in the current window's own units: from its top left corner, moved by its scrolling.

  using TextStyle = GuiTextStyle;

  // The current window's content, in its own units.
  static Rect ContentRect();
  // Keeps the window's scrolling range up to the rectangle, whatever was drawn this frame.
  static void ReserveContent(Rect content);
  static void BoxAt(Rect rect, std::string_view text = {});
  static void LabelAt(Rect rect, std::string_view text, TextStyle style = {});
  static bool ButtonAt(Rect rect, std::string_view text, TextStyle style = {});
  // The toggle's new state.
  static bool ToggleAt(Rect rect, bool value, std::string_view caption);
  // A row of buttons with none selected: the index of the clicked one, or -1.
  static int ToolbarAt(Rect rect, std::span<const std::string> texts);
  // The text as edited this frame.
  static std::string TextFieldAt(Rect rect, std::string_view text);
  static float SliderAt(Rect rect, float value, float min, float max);
  // A scrolling area over `content`, which starts at (0, 0) inside it; answers the scroll offset.
  static Vec2 BeginScrollView(Rect area, Vec2 scroll, Rect content);
  static void EndScrollView();
  // A window above all others, at a rectangle of the display, whose function draws in its own units.
  static void ModalWindow(int id, Rect displayRect, const Draw& content);
  // Named focus: the next control drawn into a rectangle gets the name, and a named control the keyboard.
  static void SetNextControlName(std::string_view name);
  static void FocusControl(std::string_view name);
  // Controls drawn while the GUI is not enabled are shown greyed and do not react.
  static bool Enabled();
  static void SetEnabled(bool enabled);
  // Tints buttons, toggles and boxes; white leaves them as the style has them.
  static Color BackgroundColor();
  static void SetBackgroundColor(Color colour);
  // The narrowest width that shows the text whole in a control of that style.
  static float TextMinWidth(std::string_view text, TextStyle style = {});
  // From the current window's units to the display's, top left first, and the display's size.
  static Vec2 GuiToDisplay(Vec2 point);
  static Vec2 DisplaySize();
  static Vec2 GuiScale();
};

}  // namespace engine
