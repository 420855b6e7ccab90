/*
 * Runs one GUI description twice: after RestartLayout the control calls record elements into a
 * tree of groups, and after RestartDraw the same calls walk that tree and take their rectangles
 * from it. In between, the caller has to measure and arrange the root it was given. The walk goes
 * by position, one index for each open group, so both passes must issue the same calls in the same
 * order; a mismatch that is noticed logs a warning and throws QuitDrawException. The functions
 * share the single State behind Made(). An open popup is kept there too and is drawn apart from
 * the tree by __DrawPopupWindow__.
 */
#include "game/devtools/inspector/my_gui_layout.h"

#include "engine/imgui/immediate_gui.h"
#include "game/devtools/inspector/editable_object_drawer.h"

namespace game::MyGUILayout {
namespace {

using Gui = engine::ImmediateGui;

std::shared_ptr<const LayoutMeasure> LineMeasure(float height) {
  return std::make_shared<const LayoutMeasure>(LayoutMeasure::FixedHeight(height));
}
std::shared_ptr<const LayoutMeasure> FieldMeasure(float height) {
  // The setter takes a non-const reference, so the measure needs a name. Bounding the width leaves
  // preferWidth at -1, so the field still stretches, from FieldMinWidth upwards.
  LayoutMeasure measure = LayoutMeasure::FixedHeight(height);
  return std::make_shared<const LayoutMeasure>(
      LayoutMeasureExtension::FlexibleWidth(measure, FieldMinWidth, LayoutMeasure::kUnbounded));
}

State& Made() {
  // Built on the first call and kept from then on. The four standard measures are made here
  // because recording a standard line or field hands out a pointer to one of them.
  static State state = [] {
    State made;
    made._standardLineMeasure = LineMeasure(DefaultEditorLineHeight);
    made._inGameStandardLineMeasure = LineMeasure(DefaultGameLineHeight);
    made._standardFieldMeasure = FieldMeasure(DefaultEditorLineHeight);
    made._inGameStandardFieldMeasure = FieldMeasure(DefaultGameLineHeight);
    made.layoutGroupStack.reserve(32);
    made.layoutIndexStack.reserve(32);
    return made;
  }();
  return state;
}

bool InLayout() { return Made()._inLayoutMode_; }
// Foldout, Toggle, Int and the like reach this in the draw pass, so they can be recorded in either
// mode; the foldout header calls check in both passes.
void RequireGame() {
  if (!Made()._inGame_) throw InGameGUIException();
}
const std::shared_ptr<const LayoutMeasure>& StandardField() {
  return Made()._inGame_ ? Made()._inGameStandardFieldMeasure : Made()._standardFieldMeasure;
}
const std::shared_ptr<const LayoutMeasure>& StandardLine() {
  return Made()._inGame_ ? Made()._inGameStandardLineMeasure : Made()._standardLineMeasure;
}

std::string KeyText(const std::optional<std::string>& key) { return key.value_or(""); }

// Groups being recorded belong to nothing until they are closed.
std::vector<std::unique_ptr<LayoutGroup>>& OpenGroups() {
  // Runs parallel to layoutGroupStack while recording, less the root, which the caller of
  // RestartLayout owns: with the root and two nested groups open, the stack holds 3 pointers and
  // this list 2 owners.
  static std::vector<std::unique_ptr<LayoutGroup>> open;
  return open;
}

}  // namespace

InGameGUIException::InGameGUIException()
    : std::runtime_error("在非游戏模式中使用MyGUI但没有置\"_inGame_\"为true") {}

State& Current() { return Made(); }

float LineHeight() { return Made()._inGame_ ? Made()._gameLineHeight : Made()._editorLineHeight; }
// Null before a pass has started and after QuitDraw has emptied the stack. AddElement relies on it
// being set, so recording needs a RestartLayout first.
LayoutGroup* CurrentGroup() {
  return Made().layoutGroupStack.empty() ? nullptr : Made().layoutGroupStack.back();
}
bool InHorizontalLayout() { return CurrentGroup() && CurrentGroup()->axis == Axis::Horizontal; }
bool InVerticalLayout() { return CurrentGroup() && CurrentGroup()->axis == Axis::Vertical; }
bool Editable() { return Gui::Enabled(); }
void SetEditable(bool editable) { Gui::SetEnabled(editable); }

// ---- Passes

std::unique_ptr<LayoutGroup> RestartLayout(Axis rootAxis) {
  State& state = Made();
  state._inLayoutMode_ = true;
  // The raw pointers go before OpenGroups().clear() below destroys groups they may point to. The
  // index stack can stay as it is, since recording does not read it and RestartDraw clears it.
  state.layoutGroupStack.clear();
  // What an abandoned pass left open is forgotten, so that the stack stays as deep as the groups.
  state.ensureLayoutAxisStack.clear();
  OpenGroups().clear();
  auto root = std::make_unique<LayoutGroup>(rootAxis, "Root", 2);
  root->elements.reserve(32);
  // The stack does not own the root. Returning the unique_ptr leaves its address unchanged, but
  // the caller must keep it alive while controls are recorded into it.
  state.layoutGroupStack.push_back(root.get());
  state.currentKeyName.reset();
  state._indentLevel = 0;
  return root;
}

// The root must be arranged already and must outlive the draw pass, because the stack holds a
// plain pointer to it and the controls read each rect as it stands.
void RestartDraw(LayoutGroup& root) {
  State& state = Made();
  state._inLayoutMode_ = false;
  state.layoutGroupStack.clear();
  state.layoutIndexStack.clear();
  state.ensureLayoutAxisStack.clear();
  state.layoutGroupStack.push_back(&root);
  state.layoutIndexStack.push_back(0);
  state.currentKeyName.reset();
  state._indentLevel = 0;
  // Raises the flag that SetLayoutDirty and QuitDraw lower, so that an aborted pass does not
  // silence the next one.
  state.isArrangementValid = true;
}

// False means that the tree no longer fits what the controls show, for example after a foldout was
// switched, and that the layout has to be recorded again.
bool FinishDraw() { return Made().isArrangementValid; }

// Does not return. The checks that call it can therefore go on to use their element or group
// without a further test.
void QuitDraw() {
  State& state = Made();
  state.layoutGroupStack.clear();
  state.layoutIndexStack.clear();
  state.isArrangementValid = false;
  throw QuitDrawException();
}

// Takes effect at once: for the rest of the draw pass GetNextRect hands out a small placeholder
// and groups are neither entered nor left, so the indices stand still.
void SetLayoutDirty() { Made().isArrangementValid = false; }
// The name stays until it is replaced or a pass restarts. Groups store it when recorded and
// compare it when drawn, so both passes must set it at the same points.
void SetLayoutKeyName(std::optional<std::string> name) { Made().currentKeyName = std::move(name); }

// ---- Elements

void AddElement(std::shared_ptr<const LayoutMeasure> measure, std::string_view name) {
  CurrentGroup()->Add(std::make_unique<LayoutElement>(std::move(measure), std::string(name)));
}
void AddElement(const LayoutMeasure& measure, std::string_view name) {
  AddElement(std::make_shared<const LayoutMeasure>(measure), name);
}
void AddFixedHeightElement(float height, std::string_view name) {
  AddElement(LayoutMeasure::FixedHeight(height), name);
}
void AddStardardLineElement(std::string_view name) { AddElement(StandardLine(), name); }
void AddStardardFieldElement(std::string_view name) { AddElement(StandardField(), name); }

// Looks at the element without moving past it. GetNextRect advances the index for plain controls;
// for a group, the parent's index moves when the group ends.
LayoutElement& GetCurrentElement() {
  State& state = Made();
  LayoutGroup& group = *state.layoutGroupStack.back();
  const int consumed = state.layoutIndexStack.back();
  // Catches more controls drawn than recorded: with 3 elements in the group, a fourth request
  // arrives with consumed at 3 and quits.
  if (consumed >= std::ssize(group.elements)) {
    LogWarning("Layout element [{}] of '{}' out of range", consumed, KeyText(group.name));
    QuitDraw();
  }
  return *group.elements[static_cast<size_t>(consumed)];
}

Rect GetNextRect() {
  // After QuitDraw both stacks are empty, so this test must come before GetCurrentElement reads
  // their last entries.
  if (!Made().isArrangementValid) return {0, 0, 8, 8};
  const Rect rect = GetCurrentElement().rect;
  ++Made().layoutIndexStack.back();
  return rect;
}

// ---- Groups

namespace {

void Enter(LayoutGroup& group, bool showFrame) {
  State& state = Made();
  if ((showFrame || state.debugLayoutFrame) && state._inGame_) {
    const Color previous = SetBackgroundColor(Color{1, 1, 1, 0.5f});
    // Drawn before the group's elements, so that they appear on top of the frame; the background
    // colour is put back before any of them is drawn.
    Gui::BoxAt(group.rect);
    SetBackgroundColor(previous);
  }
  // Both stacks grow and shrink together while drawing. The new 0 stands for the group's first
  // element, while the parent's index still points at the group itself.
  state.layoutGroupStack.push_back(&group);
  state.layoutIndexStack.push_back(0);
}

// Pops the current group in a draw pass, checking that all its elements were drawn.
LayoutGroup& Leave(Axis shownAxis) {
  State& state = Made();
  LayoutGroup& group = *state.layoutGroupStack.back();
  const int consumed = state.layoutIndexStack.back();
  state.layoutGroupStack.pop_back();
  state.layoutIndexStack.pop_back();
  // Catches fewer controls drawn than recorded; too many were already stopped by
  // GetCurrentElement.
  if (consumed != std::ssize(group.elements)) {
    LogWarning("Layout Mismatch: LayoutGroup pop too early: {}/End{}", KeyText(group.name),
               AxisName(shownAxis));
    QuitDraw();
  }
  return group;
}

// EndLayoutGroup has popped the group before this call, so CurrentGroup() is its parent.
void Close(std::unique_ptr<LayoutGroup> group) { CurrentGroup()->Add(std::move(group)); }

}  // namespace

void BeginLayoutGroup(Axis axis, float space, bool showFrame, float left, float right, float top,
                      float bottom) {
  State& state = Made();
  if (state._inLayoutMode_) {
    auto group = std::make_unique<LayoutGroup>(axis, state.currentKeyName, space);
    group->paddingLeft = left;
    group->paddingRight = right;
    group->paddingTop = top;
    group->paddingBottom = bottom;
    // The pointer is taken before the next line moves the owner away. From here on, new elements
    // land in this group.
    state.layoutGroupStack.push_back(group.get());
    OpenGroups().push_back(std::move(group));
    return;
  }
  if (!state.isArrangementValid) return;
  LayoutElement& element = GetCurrentElement();
  auto* group = dynamic_cast<LayoutGroup*>(&element);
  // A FlexLayoutGroup is also a LayoutGroup, so the first cast accepts it; the second rules it
  // out, since it has to be begun with BeginFlexLayoutGroup.
  if (!group || dynamic_cast<FlexLayoutGroup*>(&element)) {
    LogWarning("Layout Mismatch: {} != LayoutGroup.Begin{}", KeyText(element.name), AxisName(axis));
    QuitDraw();
  }
  // An unset key and an empty one count as different here, although KeyText shows both as empty
  // text in the warning.
  if (group->axis != axis || group->name != state.currentKeyName) {
    LogWarning("Layout Mismatch: {}/Begin{} != {}/Begin{}", KeyText(state.currentKeyName), AxisName(axis),
               KeyText(group->name), AxisName(group->axis));
    QuitDraw();
  }
  Enter(*group, showFrame);
}

void EndLayoutGroup(Axis axis) {
  State& state = Made();
  if (state._inLayoutMode_) {
    // The group leaves the stack before Close, which adds it to whatever is on top. The axis is
    // not compared while recording, which lets EndFlexLayoutGroup share this branch with None.
    state.layoutGroupStack.pop_back();
    std::unique_ptr<LayoutGroup> group = std::move(OpenGroups().back());
    OpenGroups().pop_back();
    Close(std::move(group));
    return;
  }
  // If the arrangement became invalid after the matching begin, the group stays on the stacks
  // until the next restart clears them.
  if (!state.isArrangementValid) return;
  LayoutGroup& group = Leave(state.layoutGroupStack.back()->axis);
  if (axis != group.axis) {
    LogWarning("Layout Mismatch: End{} != End{}", AxisName(axis), AxisName(group.axis));
    QuitDraw();
  }
  // Leave has popped the group, so the index on top is the parent's, and it moves past the
  // finished group.
  ++state.layoutIndexStack.back();
}

void BeginFlexLayoutGroup() {
  State& state = Made();
  if (state._inLayoutMode_) {
    auto group = std::make_unique<FlexLayoutGroup>(state.currentKeyName);
    state.layoutGroupStack.push_back(group.get());
    OpenGroups().push_back(std::move(group));
    return;
  }
  if (!state.isArrangementValid) return;
  LayoutElement& element = GetCurrentElement();
  auto* group = dynamic_cast<FlexLayoutGroup*>(&element);
  if (!group || group->name != state.currentKeyName) {
    LogWarning("Layout Mismatch: {}({}) != {}(FlexLayoutGroup)", KeyText(element.name), element.ClassName(),
               KeyText(state.currentKeyName));
    QuitDraw();
  }
  Enter(*group, false);
}

void EndFlexLayoutGroup() {
  State& state = Made();
  if (state._inLayoutMode_) {
    EndLayoutGroup(Axis::None);
    return;
  }
  if (!state.isArrangementValid) return;
  Leave(Axis::None);
  // As with plain groups, this moves the parent's index past the finished group.
  ++state.layoutIndexStack.back();
}

// Opens a group if the current one runs along another axis, and notes what it did for
// EndEnsureLayoutAxis. Asked for Vertical inside a vertical group it pushes None; inside a
// horizontal one it begins a vertical group and pushes Vertical. The draw pass stands in the same
// groups, so it chooses alike.
void EnsureLayoutAxis(Axis axis, float space) {
  State& state = Made();
  if (CurrentGroup() && CurrentGroup()->axis == axis) {
    state.ensureLayoutAxisStack.push_back(Axis::None);
    return;
  }
  BeginLayoutGroup(axis, space);
  state.ensureLayoutAxisStack.push_back(axis);
}

void EndEnsureLayoutAxis(Axis axis) {
  State& state = Made();
  if (state.ensureLayoutAxisStack.empty()) return;
  const Axis opened = state.ensureLayoutAxisStack.back();
  state.ensureLayoutAxisStack.pop_back();
  // None on the stack means that the surrounding group already had the axis, and that group must
  // stay open.
  if (opened == axis) EndLayoutGroup(axis);
}

void BeginIndentBlock(int increaseLevel) {
  BeginHorizontal();
  Space(Made().indentWidth * static_cast<float>(increaseLevel) - HorizontalSpace);
  BeginVertical();
  // PrefixLabel subtracts this level from the label width. EndIndentBlock must therefore be given
  // the same number of levels, or the names after the block no longer line up.
  Made()._indentLevel += increaseLevel;
}

void EndIndentBlock(int decreaseLevel) {
  Made()._indentLevel -= decreaseLevel;
  EndVertical();
  EndHorizontal();
}

void Space(float size) {
  if (InLayout()) {
    // The gap runs along the group's axis: a width in a horizontal group, a height in a vertical
    // one and also in a wrapping group, whose axis is None.
    AddElement(InHorizontalLayout() ? LayoutMeasure::FixedWidth(size) : LayoutMeasure::FixedHeight(size),
               "Space");
    return;
  }
  // The rectangle is not needed, but the call must be made to move the index past the recorded
  // gap.
  GetNextRect();
}

bool Foldout(bool foldout, std::string_view title, bool bold, bool align) {
  if (InLayout()) {
    AddFixedHeightElement(LineHeight(), "Foldout");
    return foldout;
  }
  const Rect rect = GetNextRect();
  RequireGame();
  // The arrow is a square as wide as the line is high, and align shifts it left by half of that.
  // With x 100, width 200 and h 20, the arrow starts at 90 and the label at 110, 190 wide, so the
  // right end stays at 300. Without align they start at 100 and 120.
  const float h = rect.height, o = align ? h / 2 : 0;
  Gui::LabelAt({rect.x - o + h, rect.y, rect.width - h + o, h}, title, {.bold = bold});
  if (Gui::ButtonAt({rect.x - o, rect.y, h, h}, foldout ? "▼" : "▶", {.frameless = true})) {
    // The tree was recorded with the old foldout state, so the controls that follow may no longer
    // match it.
    SetLayoutDirty();
    return !foldout;
  }
  return foldout;
}

bool BeginFoldoutHeaderGroup(bool foldout, std::string_view title) {
  RequireGame();
  return Foldout(foldout, title, false, false);
}
void EndFoldoutHeaderGroup() { RequireGame(); }

// Returns the colour it replaced, so that callers can put it back after drawing.
Color SetBackgroundColor(Color colour) {
  const Color previous = Gui::BackgroundColor();
  Gui::SetBackgroundColor(colour);
  return previous;
}

bool TrySetLineHeight(float editorLineHeight, float gameLineHeight) {
  State& state = Made();
  // Zero or less asks for the default, which is taken as it is; anything else is held between the
  // lowest height and MaxLineHeight.
  const auto clamp = [](float asked, float fallback, float lowest) {
    if (asked <= 0) return fallback;
    return asked < lowest ? lowest : std::min(asked, MaxLineHeight);
  };
  const float editor = clamp(editorLineHeight, DefaultEditorLineHeight, MinLineHeight);
  const float game = clamp(gameLineHeight, DefaultGameLineHeight, MinGameLineHeight);
  bool changed = false;
  if (editor != state._editorLineHeight) {
    state._editorLineHeight = editor;
    // The measures are replaced rather than changed, because elements recorded earlier share the
    // old ones, which stay alive through those elements' own pointers.
    state._standardLineMeasure = LineMeasure(editor);
    state._standardFieldMeasure = FieldMeasure(editor);
    changed = true;
  }
  if (game != state._gameLineHeight) {
    state._gameLineHeight = game;
    state._inGameStandardLineMeasure = LineMeasure(game);
    state._inGameStandardFieldMeasure = FieldMeasure(game);
    changed = true;
  }
  // A tree recorded with the old heights no longer fits, so the rest of the draw pass is given up.
  if (changed) SetLayoutDirty();
  return changed;
}

// ---- Controls

bool ToolButton(std::string_view text, float width) {
  if (InLayout()) {
    AddElement(LayoutMeasure::FixedSize(width, LineHeight()), "ToolButton");
    return false;
  }
  const Rect rect = GetNextRect();
  if (!Gui::ButtonAt(rect, text)) return false;
  // A click here counts as a change of what is shown. Button leaves the arrangement valid instead,
  // so its caller has to call SetLayoutDirty if the click adds or removes controls.
  SetLayoutDirty();
  return true;
}

int ToolButtons(std::span<const std::string> texts, float width) {
  if (InLayout()) {
    // One element stands for the whole row, so width is the total and not that of a single button.
    AddElement(LayoutMeasure::FixedSize(width, LineHeight()), "ToolButtons");
    return -1;
  }
  const int clicked = Gui::ToolbarAt(GetNextRect(), texts);
  if (clicked >= 0) SetLayoutDirty();
  return clicked;
}

bool Button(std::string_view text, bool interactable, float width, float height, Color color) {
  if (InLayout()) {
    // The text's width is the lower bound, which matters for a flexible button: a width of -1
    // stretches with weight 1.
    LayoutMeasure measure{.minWidth = Gui::TextMinWidth(text), .preferWidth = width, .preferHeight = height};
    AddElement(measure, "Button");
    return false;
  }
  const Rect rect = GetNextRect();
  const Color previous = SetBackgroundColor(color);
  bool clicked = false;
  if (interactable) {
    clicked = Gui::ButtonAt(rect, text);
  } else if (Gui::Enabled()) {
    // Draws the button greyed out and then enables the GUI again. Where the GUI was disabled
    // already, the branch below must leave it so, or the controls after this one would become
    // editable.
    Gui::SetEnabled(false);
    Gui::ButtonAt(rect, text);
    Gui::SetEnabled(true);
  } else {
    Gui::ButtonAt(rect, text);
  }
  SetBackgroundColor(previous);
  return clicked;
}
bool Button(std::string_view text) { return Button(text, true, -1, LineHeight(), Gui::BackgroundColor()); }
bool Button(std::string_view text, float width) {
  return Button(text, true, width, LineHeight(), Gui::BackgroundColor());
}

void HelpBox(std::string_view text, MessageType, float width, float height) {
  if (InLayout()) {
    // A negative height is flexible, and minHeight then keeps one line as its lower bound.
    AddElement(LayoutMeasure{.preferWidth = width, .minHeight = LineHeight(), .preferHeight = height},
               "HelpBox");
    return;
  }
  const Rect rect = GetNextRect();
  RequireGame();
  Gui::BoxAt(rect, text);
}

void Label(std::string_view text, bool isBold, float width) {
  if (InLayout()) {
    // A negative width stretches like a standard field whatever its magnitude, 0 fits the text,
    // and a positive width is taken as given. The text is measured in the same weight as it is
    // drawn, since bold letters can be wider.
    if (width < 0) {
      AddElement(StandardField(), "Label");
    } else {
      const float shown = width == 0 ? Gui::TextMinWidth(text, {.bold = isBold}) : width;
      AddElement(LayoutMeasure::FixedSize(shown, LineHeight()), "Label");
    }
    return;
  }
  Gui::LabelAt(GetNextRect(), text, {.bold = isBold});
}

void PrefixLabel(std::string_view text, bool isBold) {
  if (InLayout()) {
    const State& state = Made();
    const LayoutGroup* group = CurrentGroup();
    // A name that starts a line ends where every other line's name ends, whatever the indentation.
    const float width = group && group->axis == Axis::Horizontal && group->elements.empty()
                            ? state.labelWidth - (state.indentWidth * static_cast<float>(state._indentLevel) +
                                                  group->paddingLeft)
                            : state.labelWidth * 0.5f;
    // Taking labelWidth 150, indentWidth 15, level 2 and a left padding of 4, a name that starts a
    // horizontal group is 150 - (30 + 4) = 116 wide; in any other place it is 75.
    AddElement(LayoutMeasure::FixedSize(width, LineHeight()), "PrefixLabel");
    return;
  }
  Gui::LabelAt(GetNextRect(), text, {.bold = isBold});
}

void SelectableLabel(std::string_view text) {
  if (InLayout()) {
    AddStardardFieldElement("SelectableLabel");
    return;
  }
  const Rect rect = GetNextRect();
  RequireGame();
  Gui::LabelAt(rect, text);
}

void LabelField(std::string_view label, std::string_view text) {
  BeginHorizontal();
  PrefixLabel(label, false);
  // The width of -1 lets the text take the space left over beside the name.
  Label(text, false, -1);
  EndHorizontal();
}

bool TextField(std::string_view text, std::string& newText) {
  if (InLayout()) {
    AddStardardFieldElement("TextField");
    newText = text;
    return false;
  }
  // The comparison below needs the old text, so text must not be a view into newText, which this
  // assignment overwrites.
  newText = Gui::TextFieldAt(GetNextRect(), text);
  return newText != text;
}

bool Toggle(bool value, bool& newValue, bool fixedWidth, bool fixedHeight) {
  newValue = value;
  if (InLayout()) {
    // With fixedWidth, a minimum and maximum of 48 pin the width although the preferred size stays
    // flexible. fixedHeight caps the height at 48, with one line as the minimum.
    LayoutMeasure measure{.minWidth = 48,
                          .maxWidth = fixedWidth ? 48.f : LayoutMeasure::kUnbounded,
                          .minHeight = LineHeight(),
                          .maxHeight = fixedHeight ? 48.f : LayoutMeasure::kUnbounded};
    AddElement(measure, "Toggle");
    return false;
  }
  const Rect rect = GetNextRect();
  RequireGame();
  newValue = Gui::ToggleAt(rect, value, value ? "开" : "关");
  return newValue != value;
}

bool LargeToggle(std::string_view text, bool value, bool& newValue) {
  newValue = value;
  if (InLayout()) {
    LayoutMeasure measure = LayoutMeasure::FixedHeight(LineHeight());
    // The part beyond the text's width makes room for the mark that the draw pass puts in front of
    // it.
    measure.minWidth = Gui::TextMinWidth(text) + LineHeight() - 4;
    AddElement(measure, "LargeToggle");
    return false;
  }
  const Rect rect = GetNextRect();
  Color colour = EditableObjectGUILayoutDrawer::GetButtonColor(
      value ? EditableObject::ButtonColor::ToggleOn : EditableObject::ButtonColor::ToggleOff);
  if (!value) colour.a = 0.4f;
  const Color previous = SetBackgroundColor(colour);
  const std::string caption = (value ? "✔ " : "◯ ") + std::string(text);
  const bool clicked = Gui::ButtonAt(rect, caption, {.middleLeft = true});
  SetBackgroundColor(previous);
  if (clicked) newValue = !value;
  return clicked;
}

namespace {
// A number as typed: blanks around it and a plus sign before it are allowed, anything else must be the
// number.
template <class N>
bool ParseNumber(std::string_view typed, N& number) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!typed.empty() && blank(typed.front())) typed.remove_prefix(1);
  while (!typed.empty() && blank(typed.back())) typed.remove_suffix(1);
  // std::from_chars reads a minus sign but no plus, so a plus is cut off first. In \"+-5\" it
  // stays and makes the parse fail, as does a lone plus.
  if (typed.size() > 1 && typed.front() == '+' && typed[1] != '-') typed.remove_prefix(1);
  const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), number);
  // The whole text must be used up: \"12a\" yields 12 but stops before the letter and is refused.
  // A number too large for N is refused through the error code.
  return !typed.empty() && error == std::errc() && end == typed.data() + typed.size();
}
}  // namespace

bool Int(int /*min*/, int /*max*/, int value, int& newValue) {
  newValue = value;
  if (InLayout()) {
    AddStardardFieldElement("Int");
    return false;
  }
  const Rect rect = GetNextRect();
  RequireGame();
  const std::string edited = Gui::TextFieldAt(rect, std::to_string(value));
  int parsed = 0;
  // Unfinished input such as a lone minus counts as no edit, and newValue keeps the value set at
  // the top.
  if (!ParseNumber(edited, parsed) || parsed == value) return false;
  newValue = parsed;
  return true;
}

bool Float(float min, float max, float value, float& newValue) {
  newValue = value;
  if (InLayout()) {
    AddStardardFieldElement("Float");
    return false;
  }
  const Rect rect = GetNextRect();
  RequireGame();
  // A real range gives a slider; equal or reversed bounds, such as 0 and 0, give the text field.
  if (min < max) {
    newValue = Gui::SliderAt(rect, value, min, max);
    return newValue != value;
  }
  // The default format writes the shortest text that reads back as the same float, so an untouched
  // field parses to an equal value and reports no change.
  const std::string edited = Gui::TextFieldAt(rect, fmt::format("{}", value));
  float parsed = 0;
  if (!ParseNumber(edited, parsed) || parsed == value) return false;
  newValue = parsed;
  return true;
}

namespace {
// Takes up a standard field in the layout pass in either mode; drawing it outside the game throws.
// The result is false, as there is nothing to edit.
bool NotInGame(std::string_view name, std::string_view shown) {
  if (InLayout()) {
    AddStardardFieldElement(name);
    return false;
  }
  const Rect rect = GetNextRect();
  RequireGame();
  Gui::BoxAt(rect, shown);
  return false;
}
}  // namespace

bool EngineObjectField(std::string_view) {
  return NotInGame("EngineObjectField", "游戏内不支持编辑Object字段");
}
bool SpriteField() { return NotInGame("SpriteField", "游戏内不支持编辑Sprite字段"); }
bool ColorField() { return NotInGame("ColorField", "游戏内暂不支持编辑Color字段"); }
bool GradientField() { return NotInGame("GradientField", "游戏内暂不支持编辑Gradient字段"); }
bool EditorOnlyField(const std::function<bool(Rect)>&) {
  return NotInGame("EditorOnlyField", "游戏内不支持编辑此字段");
}

// ---- Popups

PopupSearchStatus::PopupSearchStatus(std::vector<std::string> givenOptions, const void* parent, Rect field,
                                     int current)
    : options(std::move(givenOptions)), parentWindow(parent), fieldRect(field), selected(current) {
  candidates.resize(options.size());
  // Without a search text each option is its own candidate, in order.
  std::iota(candidates.begin(), candidates.end(), 0);
  float width = options.empty() ? 300.f : 0.f;
  for (const std::string& option : options) width = std::max(width, Gui::TextMinWidth(option));
  // The longest text plus 100, but at least 300: a text of 150 gives 300, one of 260 gives 360.
  size.x = std::max(300.f, options.empty() ? 300.f : 100 + width);
  // Eleven lines, plus one for every 16 options up to four more: 40 options give 13 lines, 64 or
  // more give 15.
  size.y =
      WholeLineHeight() * static_cast<float>(11 + std::min<int>(4, static_cast<int>(options.size()) / 16)) +
      4;
  position.x = fieldRect.x;
  position.y = fieldRect.y + fieldRect.height;
  const float screenHeight = Gui::DisplaySize().y;
  // Moves the window up until its lower edge meets the screen's: at y 900 with height 300 on a
  // screen 1080 high, it goes to 780.
  if (position.y + size.y > screenHeight) position.y = screenHeight - size.y;
}

namespace {
bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  // Folds byte by byte. The cast is needed because std::tolower is undefined for negative values,
  // which a plain char can have.
  const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  // An empty part is found at the beginning, which in an empty text is also the end; the last test
  // lets that case match.
  return std::ranges::search(text, part, {}, lower, lower).begin() != text.end() || part.empty();
}
}  // namespace

void PopupSearchStatus::DrawWindow(Rect window) {
  const float lh = LineHeight(), wlh = WholeLineHeight();
  Rect search{window.x + 2, window.y + 2, window.width - 4, lh};
  if (Made()._inGame_) {
    search.width -= lh + 4;
    if (Gui::ButtonAt({size.x - lh - 2, 2, lh, lh}, "╳")) ClosePopupWindow(this);
  }
  // Names the field drawn next, so that the focus request after it can refer to it. Asking on each
  // draw keeps the typing in the search field.
  Gui::SetNextControlName("SearchField");
  const std::string edited = Gui::TextFieldAt(search, searchingText);
  Gui::FocusControl("SearchField");
  // Filters before the content height is worked out, so that this draw already shows the new list.
  if (edited != searchingText) ApplySearch(edited);
  const Rect list{window.x, window.y + wlh + 2, window.width, window.height - wlh};
  const float contentHeight = wlh * static_cast<float>(candidates.size());
  const Rect content{0, 0, contentHeight > list.height ? window.width - 56 : window.width, contentHeight};
  Rect row{1, 1, content.width - 2, lh};
  // Done once for each window, so that later scrolling is kept. The view starts three rows above
  // the first candidate at or past the selected one: at place 10 it starts at 7 row heights.
  if (!scrollPositionInited) {
    const auto first = std::ranges::find_if(candidates, [&](int index) { return index >= selected; });
    if (first != candidates.end())
      scrollPosition.y = wlh * static_cast<float>(first - candidates.begin() - 3);
    scrollPositionInited = true;
  }
  scrollPosition = Gui::BeginScrollView(list, scrollPosition, content);
  const Color previous = Gui::BackgroundColor();
  // Candidates are copied: a pick closes the window while the list is walked.
  for (const int candidate : std::vector(candidates)) {
    // Rows outside the visible stretch are skipped, but they still advance row.y below, so the
    // others keep their places.
    if (row.y + row.height >= scrollPosition.y && row.y <= scrollPosition.y + list.height) {
      const bool current = candidate == selected;
      if (current)
        Gui::SetBackgroundColor(
            EditableObjectGUILayoutDrawer::GetButtonColor(EditableObject::ButtonColor::ToggleOn));
      const std::string& option = options[static_cast<size_t>(candidate)];
      if (Gui::ButtonAt(row, current ? "✔" + option : option, {.middleLeft = true})) {
        // The pick is left in the popup for SearchablePopup to fetch when its field is next drawn.
        // That function looks at hasResult before the Closed state, so a pick is not taken for a
        // cancelled window.
        result = candidate;
        hasResult = true;
        ClosePopupWindow(this);
      }
      if (current)
        Gui::SetBackgroundColor(
            EditableObjectGUILayoutDrawer::GetButtonColor(EditableObject::ButtonColor::Default));
    }
    row.y += wlh;
  }
  Gui::SetBackgroundColor(previous);
  Gui::EndScrollView();
}

void PopupSearchStatus::ApplySearch(std::string_view text) {
  // Starts again from all options, so a shortened search brings entries back. The candidates stay
  // in ascending order, which the first scroll position in DrawWindow relies on.
  candidates.clear();
  for (int i = 0; i < std::ssize(options); ++i) {
    if (ContainsIgnoringCase(options[static_cast<size_t>(i)], text)) candidates.push_back(i);
  }
  searchingText = text;
}

bool EnumPopup(const engine::EnumInfo& enumeration, int value, std::shared_ptr<PopupSearchStatus>& popup,
               int& newValue) {
  std::vector<const engine::EnumInfo::Member*> members;
  for (const engine::EnumInfo::Member& member : enumeration.members) members.push_back(&member);
  // The stable sort keeps members of equal value in their declared order, so an index means the
  // same member on each call.
  std::ranges::stable_sort(members, {}, &engine::EnumInfo::Member::value);
  if (!Made()._inGame_ && std::ssize(members) <= popupItemMaxAmount) throw InGameGUIException();
  std::vector<std::string> names;
  int index = -1;
  for (size_t i = 0; i < members.size(); ++i) {
    names.emplace_back(members[i]->name);
    // The loop runs on after a match, so the last of several members with that value is shown.
    // Without a match the index stays -1 and the caption is empty.
    if (members[i]->value == value) index = static_cast<int>(i);
  }
  newValue = value;
  int picked = index;
  if (!SearchablePopup(index, names, popup, picked)) return false;
  // SearchablePopup returns true just for a pick inside names, so the index is valid here.
  newValue = members[static_cast<size_t>(picked)]->value;
  return true;
}

bool Popup(std::span<const std::string> options, int selected, std::shared_ptr<PopupSearchStatus>& popup,
           int& newSelected) {
  newSelected = selected;
  if (InLayout()) {
    AddStardardFieldElement("Popup");
    return false;
  }
  if (!Made()._inGame_ && std::ssize(options) <= popupItemMaxAmount) throw InGameGUIException();
  return SearchablePopup(selected, options, popup, newSelected);
}

// A stored index past the end, or a list that shrank while its window was open, shows the empty text; a
// pick outside the list is dropped.
bool SearchablePopup(int index, std::span<const std::string> options,
                     std::shared_ptr<PopupSearchStatus>& popup, int& newIndex) {
  newIndex = index;
  if (InLayout()) {
    AddStardardFieldElement("SearchablePopup");
    return false;
  }
  const bool inside = index >= 0 && index < std::ssize(options);
  const std::string caption = inside ? options[static_cast<size_t>(index)] : std::string();
  const Rect rect = GetNextRect();
  RequireGame();
  const bool clicked = Gui::ButtonAt(rect, caption, {.middleLeft = true});
  Gui::LabelAt({rect.x + rect.width - 24, rect.y + 4, 24, rect.height - 4}, "﹀");
  if (popup) {
    if (popup->hasResult) {
      // Read before the reset, which may destroy the popup.
      const int picked = popup->result;
      popup.reset();
      if (picked < 0 || picked >= std::ssize(options)) return false;
      newIndex = picked;
      return true;
    }
    // Closed without a pick: the user cancelled, or another popup took its place.
    if (popup->state == PopupSearchStatus::State::Closed) popup.reset();
    return false;
  }
  if (clicked) {
    // The options are copied because the window outlives this call, while the span belongs to the
    // caller.
    popup = std::make_shared<PopupSearchStatus>(std::vector<std::string>(options.begin(), options.end()),
                                                nullptr, GUIToScreenRect(rect), index);
    OpenPopupWindow(popup);
  }
  return false;
}

Rect GUIToScreenRect(Rect rect) {
  const Vec2 point = Gui::GuiToDisplay(rect.Min());
  const Vec2 scale = Gui::GuiScale();
  // Dividing by the scale turns display units back into GUI units: the display point (300, 150) at
  // scale 1.5 becomes (200, 100). Width and height are in GUI units already.
  return {point.x / scale.x, point.y / scale.y, rect.width, rect.height};
}

void OpenPopupWindow(const std::shared_ptr<PopupSearchStatus>& status) {
  State& state = Made();
  if (state.currentPopup) {
    LogWarning("Open new popup widow while last still opening");
    // The field that opened the earlier popup holds its own pointer to it, finds it Closed when
    // next drawn, and lets go of it.
    state.currentPopup->state = PopupSearchStatus::State::Closed;
  }
  state.currentPopup = status;
  status->state = state._inGame_ ? PopupSearchStatus::State::Opened : PopupSearchStatus::State::ToOpen;
}

void ClosePopupWindow(const PopupSearchStatus*) {
  State& state = Made();
  if (!state.currentPopup) return;
  // Set before the pointer is dropped, because the field's own pointer is how it learns of the
  // closing. The argument is not looked at; the current popup is the one closed.
  state.currentPopup->state = PopupSearchStatus::State::Closed;
  state.currentPopup.reset();
}

void __DrawPopupWindow__() {
  // This copy keeps the popup alive while DrawWindow runs, since a pick or the close button resets
  // currentPopup in the middle of it.
  const std::shared_ptr<PopupSearchStatus> popup = Made().currentPopup;
  if (!popup || !Made()._inGame_ || popup->state != PopupSearchStatus::State::Opened) return;
  // The contents are laid out from the window's own corner, hence 0, 0. The lambda refers to the
  // local pointer, so it has to run before this function returns.
  Gui::ModalWindow(1234, popup->WindowRect(),
                   [&popup] { popup->DrawWindow({0, 0, popup->Size().x, popup->Size().y}); });
}

}  // namespace game::MyGUILayout
