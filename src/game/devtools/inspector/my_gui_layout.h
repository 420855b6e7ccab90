// The inspector's immediate-mode layout. Drawing code describes its controls twice with the same calls: a
// layout pass records one element per control and one group per Begin/End pair, the caller measures and
// arranges that tree, and a draw pass walks it in the same order, drawing each control into its arranged
// rectangle with the engine's GUI. A draw pass that does not match its tree is abandoned by QuitDraw, and the
// caller builds the tree again. All of it runs on the thread that draws the GUI.
#pragma once

#include <exception>
#include <functional>
#include <span>
#include <stack>
#include <stdexcept>

#include "engine/core/maths.h"
#include "game/devtools/inspector/layout_measure.h"
#include "game/foundation/diagnostics/editable_object.h"

namespace game::MyGUILayout {

using engine::Color;
using engine::Vec2;
using Axis = LayoutGroup::Axis;

inline constexpr float MinGameLineHeight = 32;
inline constexpr float MinLineHeight = 32;
inline constexpr float MaxLineHeight = 200;
inline constexpr float DefaultGameLineHeight = 48;
inline constexpr float DefaultEditorLineHeight = 22;
inline constexpr float VerticalSpace = 2;
inline constexpr float HorizontalSpace = 3;
inline constexpr float PaddingSpace = 2;
inline constexpr float FieldMinWidth = 64;
inline constexpr float LabelMinWidth = 120;
inline constexpr int popupItemMaxAmount = 32;

// Ends a draw pass that no longer matches its tree; the caller takes it as a request to lay out again.
class QuitDrawException final : public std::exception {
 public:
  const char* what() const noexcept override { return ""; }
};

// Thrown by a control that draws only inside the game.
class InGameGUIException final : public std::runtime_error {
 public:
  InGameGUIException();
};

enum class MessageType { None = 0, Info = 1, Warning = 2, Error = 3 };

// One open or recently closed search popup. Its field's caller keeps it from the click that opens it until
// it has taken the result or seen it closed.
class PopupSearchStatus {
 public:
  enum class State { None = 0, ToOpen = 1, Opened = 2, ToClose = 3, Closed = 4 };

  PopupSearchStatus(std::vector<std::string> options, const void* parentWindow, Rect fieldRect, int selected);

  Rect WindowRect() const { return {position.x, position.y, size.x, size.y}; }
  Vec2 Size() const { return size; }
  // Draws the search field and the list in the window's own rectangle.
  void DrawWindow(Rect window);
  // Keeps the options that contain the text, in any case; an empty text keeps them all.
  void ApplySearch(std::string_view text);

  std::vector<std::string> options;
  std::string searchingText;
  Vec2 position{};
  Vec2 size{};
  Vec2 scrollPosition{};
  std::vector<int> candidates;
  const void* parentWindow = nullptr;
  const void* selfWindow = nullptr;
  Rect fieldRect{};
  State state = State::None;
  bool hasResult = false;
  int result = 0;
  int selected = 0;
  bool scrollPositionInited = false;
};

// ---- State, process-wide.

struct State {
  bool _inLayoutMode_ = false;
  bool _inGame_ = false;
  std::vector<LayoutGroup*> layoutGroupStack;
  std::vector<int> layoutIndexStack;
  bool isArrangementValid = false;
  int _indentLevel = 0;
  bool debugLayoutFrame = false;
  float _gameLineHeight = DefaultGameLineHeight;
  float _editorLineHeight = DefaultEditorLineHeight;
  float indentWidth = 20;
  float labelWidth = 180;
  std::shared_ptr<const LayoutMeasure> _standardLineMeasure, _inGameStandardLineMeasure;
  std::shared_ptr<const LayoutMeasure> _standardFieldMeasure, _inGameStandardFieldMeasure;
  std::optional<std::string> currentKeyName;
  std::vector<Axis> ensureLayoutAxisStack;
  std::shared_ptr<PopupSearchStatus> currentPopup;
};
State& Current();

float LineHeight();
inline float WholeLineHeight() { return LineHeight() + 2; }
LayoutGroup* CurrentGroup();
bool InHorizontalLayout();
bool InVerticalLayout();
bool Editable();
void SetEditable(bool editable);

// ---- Passes.

std::unique_ptr<LayoutGroup> RestartLayout(Axis rootAxis);
inline void FinishLayout() {}
void RestartDraw(LayoutGroup& root);
bool FinishDraw();
[[noreturn]] void QuitDraw();
void SetLayoutDirty();
void SetLayoutKeyName(std::optional<std::string> name);

// ---- Elements (layout pass) and rectangles (draw pass).

void AddElement(std::shared_ptr<const LayoutMeasure> measure, std::string_view name);
void AddElement(const LayoutMeasure& measure, std::string_view name);
void AddFixedHeightElement(float height, std::string_view name);
void AddStardardLineElement(std::string_view name);
void AddStardardFieldElement(std::string_view name);
LayoutElement& GetCurrentElement();
Rect GetNextRect();

// ---- Groups.

void BeginLayoutGroup(Axis axis, float space, bool showFrame = false, float left = 0, float right = 0,
                      float top = 0, float bottom = 0);
void EndLayoutGroup(Axis axis);
inline void BeginHorizontal() { BeginLayoutGroup(Axis::Horizontal, HorizontalSpace); }
inline void EndHorizontal() { EndLayoutGroup(Axis::Horizontal); }
inline void BeginVertical() { BeginLayoutGroup(Axis::Vertical, VerticalSpace); }
inline void EndVertical() { EndLayoutGroup(Axis::Vertical); }
inline void BeginHorizontalBox(bool showFrame, float left, float right, float top, float bottom,
                               float space) {
  BeginLayoutGroup(Axis::Horizontal, space, showFrame, left, right, top, bottom);
}
inline void EndHorizontalBox() { EndLayoutGroup(Axis::Horizontal); }
// The margins come top, bottom, left, right.
inline void BeginVerticalBox(bool showFrame, float top, float bottom, float left, float right, float space) {
  BeginLayoutGroup(Axis::Vertical, space, showFrame, left, right, top, bottom);
}
inline void EndVerticalBox() { EndLayoutGroup(Axis::Vertical); }
void BeginFlexLayoutGroup();
void EndFlexLayoutGroup();
void EnsureLayoutAxis(Axis axis, float space);
void EndEnsureLayoutAxis(Axis axis);
inline void EnsureHorizontalLayout() { EnsureLayoutAxis(Axis::Horizontal, HorizontalSpace); }
inline void EndEnsureHorizontalLayout() { EndEnsureLayoutAxis(Axis::Horizontal); }
inline void EnsureVerticalLayout() { EnsureLayoutAxis(Axis::Vertical, VerticalSpace); }
inline void EndEnsureVerticalLayout() { EndEnsureLayoutAxis(Axis::Vertical); }
void BeginIndentBlock(int increaseLevel);
void EndIndentBlock(int decreaseLevel);
void Space(float size);
bool Foldout(bool foldout, std::string_view title, bool bold = false, bool align = false);
bool BeginFoldoutHeaderGroup(bool foldout, std::string_view title);
void EndFoldoutHeaderGroup();
Color SetBackgroundColor(Color colour);
bool TrySetLineHeight(float editorLineHeight, float gameLineHeight);

// ---- Controls. Value controls give the new value through `newValue` and answer whether it changed; in the
// layout pass they give back their input and answer false.

bool ToolButton(std::string_view text, float width);
int ToolButtons(std::span<const std::string> texts, float width);
bool Button(std::string_view text, bool interactable, float width, float height, Color color);
bool Button(std::string_view text);
bool Button(std::string_view text, float width);
void HelpBox(std::string_view text, MessageType type = MessageType::None, float width = -1,
             float height = -1);
void Label(std::string_view text, bool isBold = false, float width = -1);
void PrefixLabel(std::string_view text, bool isBold = false);
void SelectableLabel(std::string_view text);
void LabelField(std::string_view label, std::string_view text);
bool TextField(std::string_view text, std::string& newText);
bool Toggle(bool value, bool& newValue, bool fixedWidth = false, bool fixedHeight = false);
bool LargeToggle(std::string_view text, bool value, bool& newValue);
bool Int(int min, int max, int value, int& newValue);
bool Float(float min, float max, float value, float& newValue);
// Kinds the game cannot edit: each shows why, and gives the value back.
bool EngineObjectField(std::string_view valueType);
bool SpriteField();
bool ColorField();
bool GradientField();
bool EditorOnlyField(const std::function<bool(Rect)>& draw);

// ---- Popups. The window is drawn after the inspector's passes, so a pick reaches the field's caller on a
// later draw pass through the status that the caller keeps.

bool EnumPopup(const engine::EnumInfo& enumeration, int value, std::shared_ptr<PopupSearchStatus>& popup,
               int& newValue);
bool Popup(std::span<const std::string> options, int selected, std::shared_ptr<PopupSearchStatus>& popup,
           int& newSelected);
bool SearchablePopup(int index, std::span<const std::string> options,
                     std::shared_ptr<PopupSearchStatus>& popup, int& newIndex);
Rect GUIToScreenRect(Rect rect);
void OpenPopupWindow(const std::shared_ptr<PopupSearchStatus>& status);
void ClosePopupWindow(const PopupSearchStatus* status);
// The host calls it once per GUI event, after the inspector's passes.
void __DrawPopupWindow__();

}  // namespace game::MyGUILayout
