/*
 * Draws an editable object's members as an immediate-mode inspector in three ordered steps:
 * Collect builds the layout tree, Layout measures and arranges it, Draw walks the members again
 * over the finished tree. Collect and Draw share one member walk, so its layout calls have to
 * agree between them; a pass that departs from the tree is quit or the layout is marked dirty.
 * Group filters, foldouts and dynamic blocks decide what the walk presents. Two debug windows at
 * the end each own a drawer and replace it when their object changes.
 */
#include "game/devtools/inspector/editable_object_drawer.h"

#include "engine/imgui/immediate_gui.h"
#include "engine/render/sprite.h"
#include "game/devtools/test_editable_object.h"
#include "game/foundation/diagnostics/debug_settings.h"

namespace game {
namespace {

namespace L = MyGUILayout;
using Gui = ImmediateGui;

bool IsBegin(EditableObject::Layout token) {
  EditableObject::Layout pair;
  return EditableObject::TryGetLayoutPair(token, pair);
}

}  // namespace

// The object is given a plain pointer to the handler this drawer owns. The default group is chosen
// first because UpdateSelectingGroupInfo returns early when the object has no stored group
// settings.
EditableObjectGUILayoutDrawer::EditableObjectGUILayoutDrawer(EditableObject& object, bool isInGameGUI)
    : handler(std::make_unique<EditableObjectHandler>(object, isInGameGUI ? "Game" : "Editor")),
      isInGameGUI(isInGameGUI) {
  object.Handler = handler.get();
  showingDefaultGroup = true;
  if (const auto* grouped = dynamic_cast<EditableObject::ICustomGroup*>(&object))
    selectingGroup = grouped->DefaultGroupInfo();
  UpdateSelectingGroupInfo();
}

// Turns the stored id into the filter in use: id 0 is the default group, id n is groupInfos[n -
// 1]. With two groups, id 2 gives element 1 and id 3 gives null, which leaves the members
// unfiltered. The pointer aims into the vector, so this has to run again after groups are added or
// erased or another id is picked.
void EditableObjectGUILayoutDrawer::UpdateSelectingGroupInfo() {
  auto* grouped = dynamic_cast<EditableObject::ICustomGroup*>(&handler->Object());
  if (!grouped || !grouped->GroupSettings()) return;
  const EditableObject::CustomGroupSettings& settings = *grouped->GroupSettings();
  const int id = settings.currenGroupId;
  showingDefaultGroup = id == 0;
  if (id == 0) {
    selectingGroup = grouped->DefaultGroupInfo();
  } else if (settings.groupInfos && id - 1 < std::ssize(*settings.groupInfos)) {
    selectingGroup = &(*settings.groupInfos)[static_cast<size_t>(id - 1)];
  } else {
    selectingGroup = nullptr;
  }
}

Color EditableObjectGUILayoutDrawer::GetButtonColor(EditableObject::ButtonColor color) {
  using enum EditableObject::ButtonColor;
  switch (color) {
    case Highlight: return {0.9f, 0.9f, 0.9f, 1};
    case Underlight: return {0.4f, 0.4f, 0.4f, 1};
    case Red: return {1, 0.5f, 0.5f, 1};
    case Green: return {0.3f, 1, 0.6f, 1};
    case Blue: return {0.4f, 0.7f, 1, 1};
    case Yellow: return {0.9f, 0.9f, 0.2f, 1};
    case ToggleOn: return {1, 0.75f, 0.3f, 1};
    default:
      if (!_colorInited) {
        _defaultColor = Gui::BackgroundColor();
        _colorInited = true;
      }
      return _defaultColor;
  }
}

// ---- Passes

void EditableObjectGUILayoutDrawer::Collect() {
  if (handler->DirtyCount() != dirtyCount) {
    SetLayoutDirty();
    dirtyCount = handler->DirtyCount();
  }
  EditableObject& object = handler->Object();
  const float labelWidth = std::max(object.EditorLabelWidth, L::LabelMinWidth);
  if (labelWidth != L::Current().labelWidth) {
    L::Current().labelWidth = labelWidth;
    SetLayoutDirty();
  }
  if (L::TrySetLineHeight(object.StandardEditorLineHeight, object.GameEditorLineHeight)) {
    SetLayoutDirty();
  } else if (isElementsValid) {
    return;
  }
  L::Current()._inGame_ = isInGameGUI;
  root = L::RestartLayout(L::Axis::Vertical);
  try {
    CollectOrDrawLayoutElements();
  } catch (const L::QuitDrawException&) {
    // Only a draw pass is quit; a layout pass that sees one is laid out again at the next event.
    root.reset();
    return;
  }
  L::FinishLayout();
  isElementsValid = true;
}

// Widths are measured first because heights can depend on the width given. The content takes the
// larger of its own width and the window's inner width: in a 300 wide window with side margins
// summing to 20, content of 250 gets 280 and content of 400 keeps 400.
void EditableObjectGUILayoutDrawer::Layout(Rect windowRect) {
  if (!root || !isElementsValid || handler->DirtyCount() != dirtyCount) return;
  if (windowRect != lastWindowRect) {
    isArrangementValid = false;
    lastWindowRect = windowRect;
  } else if (isArrangementValid) {
    return;
  }
  const float sides = windowMarginLeft + windowMarginRight;
  root->MeasureDimension(true, 0);
  const LayoutMeasure& measure = root->Measure();
  const float w = measure.preferWidth >= 0 ? measure.preferWidth : measure.minWidth;
  MinWidth = windowMarginLeft + measure.minWidth + windowMarginRight + 1;
  float contentWidth = std::max(w, windowRect.width - sides);
  root->MeasureDimension(false, contentWidth);
  const float h = measure.preferHeight >= 0 ? measure.preferHeight : measure.minHeight;
  if (windowRect.height < h + windowMarginTop + windowMarginDown) {
    MinWidth = scrollBarWidth + measure.minWidth + sides + 1;
    contentWidth -= scrollBarWidth;
  }
  root->ArrangeSubElements(
      {windowRect.x + windowMarginLeft, windowRect.y + windowMarginTop, contentWidth, h});
  // The margins go back on, so this is the full area the content occupies, which the debug windows
  // reserve when a pass is cut short.
  ContentRect = {windowRect.x, windowRect.y, contentWidth + sides, h + windowMarginTop + windowMarginDown};
  isArrangementValid = true;
}

// Returns false only for a pass that was cut short or that FinishDraw rejected, so the caller can
// keep its scroll area. With nothing arranged yet it returns true without drawing.
bool EditableObjectGUILayoutDrawer::Draw() {
  if (!root || !isArrangementValid) return true;
  L::RestartDraw(*root);
  try {
    CollectOrDrawLayoutElements();
  } catch (const L::QuitDrawException&) {
    SetLayoutDirty();
    // The exception jumps over the calls that would restore editing, so it is switched back on
    // here.
    L::SetEditable(true);
    return false;
  } catch (const std::exception& error) {
    // A function of the object that failed: logged, and the pass ends, keeping the tree.
    LogException("The inspector's draw pass");
    L::SetEditable(true);
    return false;
  }
  if (L::FinishDraw()) return true;
  SetLayoutDirty();
  return false;
}

// ---- Member walk

bool EditableObjectGUILayoutDrawer::FilterShows(const EditableObject::CustomGroupInfo& filter,
                                                std::string_view member) const {
  // With showIfContains the elements are the members to show; without it they are the ones to
  // hide. An empty list therefore hides all named members in the first case and shows them in the
  // second, which is what the header's two select buttons rely on.
  return filter.Contains(member) == filter.showIfContains;
}

// With a filter in use, a block that shows none of the filter's members is left out whole; a Begin token
// that nothing closes is left out alone.
bool EditableObjectGUILayoutDrawer::SkipBlockForFilter(size_t& index) {
  const auto& infos = handler->MemberInfos();
  const auto& begin = *std::get<std::unique_ptr<EditableLayout>>(infos[index].drawObj);
  EditableObject::Layout end;
  EditableObject::TryGetLayoutPair(begin.Attribute().Token, end);
  // Counts nested blocks of the same kind, so an inner end is not taken for the outer one. For
  // Begin, Begin, End, End the first End lowers depth from 1 to 0 and goes on; the second returns
  // with index on it, and the caller's loop steps past.
  int depth = 0;
  for (size_t i = index + 1; i < infos.size(); ++i) {
    if (const auto* token = std::get_if<std::unique_ptr<EditableLayout>>(&infos[i].drawObj)) {
      if ((*token)->Attribute().Token == begin.Attribute().Token) ++depth;
      if ((*token)->Attribute().Token == end) {
        if (depth-- > 0) continue;
        index = i;
        return true;
      }
    } else if (infos[i].name && FilterShows(*selectingGroup, *infos[i].name)) {
      // One visible member is enough to keep the whole block; index stays put and the caller
      // presents the token. Unnamed entries do not count.
      return false;
    }
  }
  return true;
}

// The one walk behind both passes. Its state is reset at the start because an earlier pass may
// have been left halfway by an exception, with folding, hiding or depths still set.
void EditableObjectGUILayoutDrawer::CollectOrDrawLayoutElements() {
  L::Current()._inGame_ = isInGameGUI;
  hiding = false;
  editable = true;
  folding = false;
  interDynamicContentDepth = interFoldoutDepth = 0;
  CollectOrDrawHeader();
  foldoutDepth = 0;
  const auto& infos = handler->MemberInfos();
  for (size_t i = 0; i < infos.size(); ++i) {
    const EditableObjectHandler::EditableObjectMemberInfo& info = infos[i];
    if (const auto* token = std::get_if<std::unique_ptr<EditableLayout>>(&info.drawObj)) {
      if (!isEditingCustomGroup && selectingGroup && IsBegin((*token)->Attribute().Token) &&
          SkipBlockForFilter(i))
        continue;
      PresentLayout(**token);
      continue;
    }
    // Tokens are handled above this check because they are what ends a folded or hidden stretch.
    if (folding || hiding) continue;
    bool shown = true;
    if (selectingGroup && info.name) shown = FilterShows(*selectingGroup, *info.name);
    // While a custom group is edited, its hidden members stay listed so that they can be switched
    // back on.
    if (!shown && (!isEditingCustomGroup || showingDefaultGroup)) continue;
    const bool listing = isEditingCustomGroup && !showingDefaultGroup && selectingGroup && info.name;
    if (listing) {
      L::BeginHorizontal();
      const Color previous = L::SetBackgroundColor(
          GetButtonColor(shown ? EditableObject::ButtonColor::Red : EditableObject::ButtonColor::Blue));
      bool flipped = shown;
      if (L::Toggle(shown, flipped, true, false)) {
        auto& filter = const_cast<EditableObject::CustomGroupInfo&>(*selectingGroup);
        // Showing a member means adding it to a list of shown names or removing it from a list of
        // hidden ones. With showIfContains false, ticking compares true with false, so the name is
        // removed; unticking adds it.
        flipped == filter.showIfContains ? filter.Add(*info.name) : filter.Remove(*info.name);
      }
      L::SetBackgroundColor(previous);
    }
    if (const auto* target = std::get_if<std::unique_ptr<EditableTarget>>(&info.drawObj)) {
      DrawPropertyObject(**target, true, -1);
    } else if (const auto* function = std::get_if<std::unique_ptr<EditableFunction>>(&info.drawObj)) {
      DrawFunctionObject(**function);
    } else if (const auto* gui = std::get_if<std::unique_ptr<EditableInstantGUIFunction>>(&info.drawObj)) {
      DrawInstantGUIObject(**gui);
    }
    if (listing) L::EndHorizontal();
  }
}

// The filter id 0 is the object's default filter, which may be none: its name field shows the empty text,
// and deleting at id 0 deletes nothing.
void EditableObjectGUILayoutDrawer::CollectOrDrawHeader() {
  auto* grouped = dynamic_cast<EditableObject::ICustomGroup*>(&handler->Object());
  if (!grouped) return;
  L::SetLayoutKeyName("Header");
  std::optional<EditableObject::CustomGroupSettings>& settings = grouped->GroupSettings();
  if (!settings) settings.emplace();
  if (!settings->groupInfos) settings->groupInfos.emplace();
  std::vector<EditableObject::CustomGroupInfo>& groups = *settings->groupInfos;
  L::BeginHorizontal();
  L::PrefixLabel("显示组");
  // Entry 0 is the default group and the stored groups follow, so the picked index is directly the
  // group id.
  std::vector<std::string> options{grouped->DefaultGroupInfo() ? grouped->DefaultGroupInfo()->name
                                                               : "全部显示"};
  for (const auto& group : groups) options.push_back(group.name);
  int picked = settings->currenGroupId;
  if (L::Popup(options, settings->currenGroupId, customGroupPopupStatus, picked) &&
      picked != settings->currenGroupId) {
    settings->currenGroupId = picked;
    UpdateSelectingGroupInfo();
    handler->Object().OnValueChanged({});
    // The rest of the tree was laid out for the old filter, so the pass is abandoned; Draw catches
    // this and marks the layout dirty.
    L::QuitDraw();
  }
  const bool selected = settings->currenGroupId > 0 && selectingGroup;
  if (isEditingCustomGroup) {
    if (L::ToolButton("完成", 64)) {
      handler->Object().OnValueChanged({});
      isEditingCustomGroup = false;
      L::QuitDraw();
    }
    L::EndHorizontal();
    L::BeginHorizontal();
    const bool wasEditable = L::Editable();
    L::SetEditable(wasEditable && selected);
    std::string renamed;
    if (L::TextField(selected ? selectingGroup->name : "", renamed) && selected)
      const_cast<EditableObject::CustomGroupInfo&>(*selectingGroup).name = renamed;
    if (L::ToolButton("删除组", 64) && settings->currenGroupId > 0) {
      const int removed = settings->currenGroupId - 1;
      if (removed < std::ssize(groups)) {
        groups.erase(groups.begin() + removed);
        // Erasing the last of three groups leaves id 3 above size 2, so it becomes 2; erasing the
        // only group gives 0, the default. Erasing an earlier one keeps the id, which now names
        // the following group.
        if (settings->currenGroupId > std::ssize(groups))
          settings->currenGroupId = static_cast<int>(groups.size());
        UpdateSelectingGroupInfo();
        L::QuitDraw();
      }
    }
    L::SetEditable(wasEditable);
    if (L::ToolButton("新建组", 64)) {
      // Adding may move the vector's elements, so selectingGroup is looked up again right after,
      // with the new last group selected.
      groups.push_back({});
      settings->currenGroupId = static_cast<int>(groups.size());
      UpdateSelectingGroupInfo();
      L::QuitDraw();
    }
    L::EndHorizontal();
    L::BeginHorizontal();
    L::SetEditable(wasEditable && selected);
    auto* filter = selected ? const_cast<EditableObject::CustomGroupInfo*>(selectingGroup) : nullptr;
    if (L::Button("反选") && filter) filter->showIfContains = !filter->showIfContains;
    if (L::Button("全选") && filter) {
      filter->showIfContains = false;
      filter->elements.clear();
    }
    if (L::Button("全不选") && filter) {
      filter->showIfContains = true;
      filter->elements.clear();
    }
    L::SetEditable(wasEditable);
  } else if (L::ToolButton("编辑", 64)) {
    isEditingCustomGroup = true;
    UpdateSelectingGroupInfo();
  }
  L::EndHorizontal();
  L::Space(12);
}

// ---- Entries

std::unique_ptr<EditablePropertyDrawer> EditableObjectGUILayoutDrawer::GetEditablePropertyDrawer(
    EditableTarget& target) {
  const ValueInfo& type = target.ValueType();
  if (const auto* special = target.GetConstraintAttribute<EditableObject::SpecialAttribute>();
      special && special->Special == EditableObject::Special::Ignore)
    return nullptr;
  if (type.kind == ValueKind::Record && type.type().Annotation<EditableObject::ICustomDrawer>())
    return std::make_unique<EditablePropertyDrawer_CustomDrawer>();
  if (EditableCollection* collection = target.Collection()) {
    if (dynamic_cast<EditableListCollection*>(collection))
      return std::make_unique<EditablePropertyDrawer_IList>();
    if (dynamic_cast<EditableDictionaryCollection*>(collection))
      return std::make_unique<EditablePropertyDrawer_IDictionary>();
    if (dynamic_cast<EditableTupleCollection*>(collection))
      return std::make_unique<EditablePropertyDrawer_ITuple>();
    if (dynamic_cast<EditableClassCollection*>(collection))
      return std::make_unique<EditablePropertyDrawer_Class>();
    return std::make_unique<EditablePropertyDrawer_Warning>();
  }
  // Only four-byte integers are taken, here and in the switch, so an eight-byte one without custom
  // options ends at the warning drawer, as does a float of another size.
  const bool isInt = type.kind == ValueKind::Integer && type.size == 4;
  if (target.GetConstraintAttribute<EditableObject::IntOptionsAttribute>()) {
    if (isInt) return std::make_unique<EditablePropertyDrawer_OptionsInt>();
    return std::make_unique<EditablePropertyDrawer_Warning>();
  }
  if (target.GetConstraintAttribute<EditableObject::CustomOptionsAttribute>())
    return std::make_unique<EditablePropertyDrawer_OptionsT>();
  switch (type.kind) {
    case ValueKind::Enum: return std::make_unique<EditablePropertyDrawer_Enum>();
    case ValueKind::Color: return std::make_unique<EditablePropertyDrawer_Color>();
    case ValueKind::SceneRef:
    case ValueKind::AssetRef:
    case ValueKind::AssetPointer:
      if (type.type && &type.type() == &Sprite::StaticType())
        return std::make_unique<EditablePropertyDrawer_Sprite>();
      return std::make_unique<EditablePropertyDrawer_EngineObject>();
    case ValueKind::Bool: return std::make_unique<EditablePropertyDrawer_Bool>();
    case ValueKind::Integer:
      if (isInt) return std::make_unique<EditablePropertyDrawer_Int>();
      break;
    case ValueKind::Float:
      if (type.size == 4) return std::make_unique<EditablePropertyDrawer_Float>();
      break;
    case ValueKind::String: return std::make_unique<EditablePropertyDrawer_String>();
    default: break;
  }
  return std::make_unique<EditablePropertyDrawer_Warning>();
}

void EditableObjectGUILayoutDrawer::DrawPropertyObject(EditableTarget& target, bool drawLabel,
                                                       float labelWidth) {
  // Each target keeps the drawer chosen for it, so the choice is made once, except for ignored
  // values, whose null is looked up again and draws nothing.
  if (!target.Drawer) target.Drawer = GetEditablePropertyDrawer(target);
  if (!target.Drawer) return;
  L::SetLayoutKeyName(std::string(target.SourceName()));
  const bool label = drawLabel && !target.Drawer->DontShowLabel() && target.Name();
  if (label) {
    L::EnsureHorizontalLayout();
    // A negative width selects the prefix label; otherwise the caller's width is used.
    labelWidth < 0 ? L::PrefixLabel(*target.Name(), false) : L::Label(*target.Name(), false, labelWidth);
  }
  const bool vertical = target.Drawer->StartWithVerticalLayout();
  vertical ? L::EnsureVerticalLayout() : L::EnsureHorizontalLayout();
  target.Drawer->OnGUI({}, target);
  vertical ? L::EndEnsureVerticalLayout() : L::EndEnsureHorizontalLayout();
  if (label) L::EndEnsureHorizontalLayout();
}

void EditableObjectGUILayoutDrawer::DrawFunctionObject(const EditableFunction& function) {
  L::SetLayoutKeyName(std::string(function.SourceName()));
  const EditableObject::FunctionAttribute& attribute = function.Attribute();
  float height = attribute.ButtonHeight;
  // ButtonHeight counts lines: a value of 3 with a line height of 18 and a whole line height of 20
  // gives 18 + 2 * 20 = 58. Zero or less is passed on unchanged.
  if (height > 0) height = L::LineHeight() + (height - 1) * L::WholeLineHeight();
  if (L::Button(function.Name(), function.IsValid(), attribute.ButtonWidth, height,
                GetButtonColor(attribute.Color)))
    function.Execute();
}

void EditableObjectGUILayoutDrawer::DrawInstantGUIObject(const EditableInstantGUIFunction& function) {
  L::SetLayoutKeyName(std::string(function.SourceName()));
  const bool label = !function.Label().empty();
  if (label) {
    L::EnsureHorizontalLayout();
    L::PrefixLabel(function.Label(), false);
  }
  const bool vertical = function.Attribute().StartWithVerticalLayout;
  vertical ? L::EnsureVerticalLayout() : L::EnsureHorizontalLayout();
  function.Call();
  vertical ? L::EndEnsureVerticalLayout() : L::EndEnsureHorizontalLayout();
  if (label) L::EndEnsureHorizontalLayout();
}

void EditableObjectGUILayoutDrawer::EndOfGroup() {
  // Only the outermost group was opened as a foldout header, so only the return to depth 0 closes
  // one and adds the gap.
  if (--foldoutDepth == 0) {
    L::EndFoldoutHeaderGroup();
    L::Space(6);
  }
  // A folded group never opened an indent, so there is none to close.
  if (folding) {
    folding = false;
  } else {
    L::EndIndentBlock(1);
  }
}

// Tokens inside a skipped stretch still have to be counted, otherwise an inner end would close the
// outer block. So hiding, read-only and folding are handled in that order before the token itself
// is carried out.
void EditableObjectGUILayoutDrawer::PresentLayout(const EditableLayout& layout) {
  using enum EditableObject::Layout;
  const EditableObject::Layout token = layout.Attribute().Token;
  L::SetLayoutKeyName(layout.Path());
  if (hiding) {
    // In a hidden block holding one nested block, the inner Begin raises the depth to 1, the inner
    // End brings it back to 0, and only the next End, met at 0, stops hiding.
    if (token == EndDynamicContent && interDynamicContentDepth == 0) hiding = false;
    if (token == EndDynamicContent) --interDynamicContentDepth;
    if (token == BeginDynamicContent) ++interDynamicContentDepth;
    return;
  }
  // A read-only block still draws its contents, so this branch only counts and goes on. It stands
  // before the folding check so that dynamic blocks inside a closed group are counted too.
  if (!editable) {
    if (token == EndDynamicContent && interDynamicContentDepth == 0) {
      L::SetEditable(true);
      editable = true;
    }
    if (token == EndDynamicContent) --interDynamicContentDepth;
    if (token == BeginDynamicContent) ++interDynamicContentDepth;
  }
  if (folding) {
    // Groups nested in a folded one are only counted; the End met at depth 0 belongs to the folded
    // group.
    if (token == BeginGroup) ++interFoldoutDepth;
    if (token == EndGroup) {
      if (interFoldoutDepth > 0) {
        --interFoldoutDepth;
      } else {
        EndOfGroup();
      }
    }
    return;
  }
  const std::string_view content = layout.Attribute().Content;
  switch (token) {
    case BeginHorizontal: L::BeginHorizontal(); break;
    case EndHorizontal:
    case EndLine: L::EndHorizontal(); break;
    case BeginVertical: L::BeginVertical(); break;
    case EndVertical: L::EndVertical(); break;
    case BeginLine:
      L::BeginHorizontal();
      L::PrefixLabel(content, false);
      break;
    case BeginGroup: {
      // A group is open until its stored state says otherwise. The foldout's answer takes effect
      // in this same pass: folding makes the walk skip the entries that follow.
      const bool state = handler->GetBoolStatus(layout.Path(), true);
      const bool open = foldoutDepth == 0 ? L::BeginFoldoutHeaderGroup(state, content)
                                          : L::Foldout(state, content, false, false);
      if (open != state) handler->SetBoolStatus(layout.Path(), open);
      folding = !open;
      open ? L::BeginIndentBlock(1) : void(interFoldoutDepth = 0);
      ++foldoutDepth;
      break;
    }
    case EndGroup: EndOfGroup(); break;
    case BeginFlexHorizontal: L::BeginFlexLayoutGroup(); break;
    case EndFlexHorizontal: L::EndFlexLayoutGroup(); break;
    case BeginDynamicContent: {
      const auto state = layout.Content() ? layout.Content()() : EditableObject::DynamicContentState::Normal;
      if (state == EditableObject::DynamicContentState::NotEditable) {
        editable = false;
        interDynamicContentDepth = 0;
        L::SetEditable(false);
      } else if (state == EditableObject::DynamicContentState::Hide) {
        hiding = true;
        interDynamicContentDepth = 0;
      }
      // Hiding or showing changes which elements the tree holds, so a new answer forces a rebuild;
      // Normal and NotEditable count alike as shown.
      if (handler->TryUpdateBoolStatus(layout.Path(), state != EditableObject::DynamicContentState::Hide))
        L::SetLayoutDirty();
      break;
    }
    case EndDynamicContent: break;
    case Label: L::Label(content, false, -1); break;
    case Section:
      L::Space(4);
      L::Label(content, true, -1);
      break;
    case Space: L::Space(4); break;
    case LargeSpace: L::Space(20); break;
  }
}

// ---- The developer settings' window

namespace DebugInspector {
namespace {

constexpr std::string_view kWindow = "DebugSettings";
std::unique_ptr<EditableObjectGUILayoutDrawer> drawer;

void DrawWindow() {
  DebugSettings& settings = DebugSettings::Instance();
  // The settings may have been reloaded since the window opened, which leaves them without their handler.
  if (!drawer || &drawer->Handler().Object() != &settings || settings.Handler != &drawer->Handler())
    drawer = std::make_unique<EditableObjectGUILayoutDrawer>(settings, true);
  settings.CheckLog(Clock::UnscaledDeltaTime());
  bool open = true;
  const bool popupOpen = L::Current().currentPopup != nullptr;
  if (Gui::Begin("DebugSettings", Rect{16, 16, 620, 680}, &open, !popupOpen)) {
    // The three steps depend on one another: Layout needs the tree from Collect, and Draw needs an
    // arrangement.
    drawer->Collect();
    drawer->Layout(Gui::ContentRect());
    // A spoilt pass draws less than the whole; the scrolling stays where it was.
    if (!drawer->Draw()) Gui::ReserveContent(drawer->ContentRect);
  }
  Gui::End();
  L::__DrawPopupWindow__();
  // Closing waits until the window has ended, because Toggle destroys the drawer that the code
  // above uses.
  if (!open) Toggle();
}

}  // namespace

void Toggle() {
  if (IsOpen()) {
    // The window is removed before its drawer is destroyed; the first DrawWindow after reopening
    // creates a new one.
    Gui::RemoveWindow(kWindow);
    drawer.reset();
    L::ClosePopupWindow(nullptr);
    return;
  }
  Gui::AddWindow(std::string(kWindow), DrawWindow);
}

bool IsOpen() { return Gui::HasWindow(kWindow); }
EditableObjectGUILayoutDrawer* Drawer() { return drawer.get(); }

namespace {

constexpr std::string_view kSampleWindow = "TestEditableObject";
std::unique_ptr<EditableObjectGUILayoutDrawer> sampleDrawer;

void DrawSampleWindow() {
  TestEditableObject& sample = TestEditableObject::Instance();
  // A reload replaces the instance: the window follows it.
  if (!sampleDrawer || &sampleDrawer->Handler().Object() != &sample)
    sampleDrawer = std::make_unique<EditableObjectGUILayoutDrawer>(sample, true);
  bool open = true;
  const bool popupOpen = L::Current().currentPopup != nullptr;
  if (Gui::Begin(kSampleWindow, Rect{652, 16, 560, 680}, &open, !popupOpen)) {
    sampleDrawer->Collect();
    sampleDrawer->Layout(Gui::ContentRect());
    if (!sampleDrawer->Draw()) Gui::ReserveContent(sampleDrawer->ContentRect);
  }
  Gui::End();
  L::__DrawPopupWindow__();
  if (!open) ToggleSample();
}

}  // namespace

// Works like Toggle but on its own window and drawer, so both can be open at once.
void ToggleSample() {
  if (IsSampleOpen()) {
    Gui::RemoveWindow(kSampleWindow);
    sampleDrawer.reset();
    L::ClosePopupWindow(nullptr);
    return;
  }
  Gui::AddWindow(std::string(kSampleWindow), DrawSampleWindow);
}

bool IsSampleOpen() { return Gui::HasWindow(kSampleWindow); }
EditableObjectGUILayoutDrawer* SampleDrawer() { return sampleDrawer.get(); }

}  // namespace DebugInspector

}  // namespace game
