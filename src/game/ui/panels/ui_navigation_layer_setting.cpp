/*
 * Turns navigation data from a template into live bindings on a UINavigationLayer. UIPanel creates
 * its layers first and then calls ApplyTo for each setting, which copies the flags, links the
 * layers and binds elements and commands. The actions come from GetUIAction, which wraps the
 * chosen kind in a callable that runs later. Those callables may hold a reference to the layer, so
 * the layer must outlive them.
 */
#include "game/ui/panels/ui_navigation_layer_setting.h"

#include "engine/reflect/type.h"
#include "game/ui/navigation/ui_navigator.h"
#include "game/ui/panels/ui_panel.h"
#include "game/ui/widgets/menu_tab.h"

namespace game {
namespace {

// A target that is neither a button nor a menu entry is ignored.
void ClickAll(const std::vector<Ref<Component>>& targets) {
  for (const Ref<Component>& target : targets) {
    if (auto* button = target.As<Button>()) button->Click();
    if (auto* entry = target.As<MenuNoticeElement>()) entry->OnClick();
  }
}

// An empty action stays empty, and its description is then dropped.
std::optional<UIAction> WithHint(std::optional<UIAction> action, const MLString& description) {
  if (action) action->Desc(description);
  return action;
}

}  // namespace

ENGINE_DESCRIBE(EditableUIAction) {
  type.Shorthand();
  ENGINE_FIELDS(kind, eventList, cmd, direction, panel, layerIndex);
}
ENGINE_DESCRIBE(UINavigationLayerSetting::ElementDefine) { ENGINE_FIELDS(description, ui, action); }
ENGINE_DESCRIBE(UINavigationLayerSetting::CmdDefine) { ENGINE_FIELDS(description, inheriable, cmd, action); }
ENGINE_DESCRIBE(UINavigationLayerSetting) {
  ENGINE_FIELDS(name, showHint, inheritLowerLayerCmd, defaultSelection, elements, virtualElements, cmds,
                linkLayers);
}

std::optional<UIAction> EditableUIAction::GetUIAction(UINavigationLayer& layer) const {
  switch (kind) {
    case EditableUIActionKind::None: break;
    // The list is copied into the action, which therefore does not depend on this setting staying
    // alive or unchanged.
    case EditableUIActionKind::EventList: return [targets = eventList] { ClickAll(targets); };
    case EditableUIActionKind::SendCmd:
      return [sent = cmd] { UINavigationSystem::Instance().SimulateCmd(sent); };
    case EditableUIActionKind::SendDirectionCmd:
      return [&layer, sent = direction] { layer.navigator.OnDirectionCmd(sent); };
    case EditableUIActionKind::OpenPanel: return UIAction::OpenPanel(panel);
    case EditableUIActionKind::PopPanel: return [&layer] { layer.panel->Pop(); };
    case EditableUIActionKind::ExitLayer: return [&layer] { layer.Exit(); };
    case EditableUIActionKind::EnterLayer:
      // The index is looked up when the action runs, not when it is bound, so a wrong one shows up
      // only on use, as an exception from GetLayer.
      return [&layer, index = layerIndex] { layer.panel->GetLayer(index).Enter(); };
  }
  return std::nullopt;
}

void UINavigationLayerSetting::ApplyTo(UINavigationLayer& layer) const {
  layer.ManualShowHint = showHint;
  layer.InheritLowerLayerCmd = inheritLowerLayerCmd;
  // Looked up at once, unlike EnterLayer, so the linked layers must exist already and an index out
  // of range throws here.
  for (const int index : linkLayers) layer.linkLayers.emplace_back(&layer.panel->GetLayer(index));
  for (const ElementDefine& element : elements) {
    layer.BindElement(element.ui, WithHint(element.action.GetUIAction(layer), element.description));
  }
  for (const ElementDefine& element : virtualElements) {
    layer.BindVirtualElement(element.ui, [action = element.action.GetUIAction(layer)] {
      // A virtual element always gets a callable, even without an action; the test makes that one
      // do nothing.
      if (action) action->Invoke(nullptr, /*playSound=*/false);
    });
  }
  for (const CmdDefine& define : cmds) {
    layer.BindCmd(define.cmd, WithHint(define.action.GetUIAction(layer), define.description),
                  define.inheriable);
  }
  if (defaultSelection) layer.SetDefaultSelection(defaultSelection.Get());
}

}  // namespace game
