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

  // Opens the window's region; false while it is folded, and End must follow either way.
  static bool Begin(std::string_view title, Rect placement, bool* open = nullptr);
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
};

}  // namespace engine
