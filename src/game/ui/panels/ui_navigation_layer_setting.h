#pragma once

#include "game/foundation/types/panel_type.h"
#include "game/ui/navigation/ui_action.h"

namespace game {

class UINavigationLayer;

ENGINE_ENUM(EditableUIActionKind, None = 1, EventList = 100, SendCmd = 201, SendDirectionCmd = 202,
            OpenPanel = 210, PopPanel = 220, ExitLayer = 400, EnterLayer = 401);

// An action that a template can spell out. Each kind reads the one member that it needs.
struct EditableUIAction {
  ENGINE_RECORD(EditableUIAction)

  std::optional<UIAction> GetUIAction(UINavigationLayer& layer) const;

  EditableUIActionKind kind = EditableUIActionKind::None;
  std::vector<Ref<Component>> eventList;  // buttons and menu entries to click
  InputCmd cmd = InputCmd::None;
  MoveDirection direction = MoveDirection::None;
  PanelType panel = PanelType::None;
  int layerIndex = 0;
};

// One navigation layer of a panel that needs no code of its own.
struct UINavigationLayerSetting {
  ENGINE_RECORD(UINavigationLayerSetting)

  struct ElementDefine {
    ENGINE_RECORD(ElementDefine)

    MLString description;
    Ref<Selectable> ui;
    EditableUIAction action;
  };

  struct CmdDefine {
    ENGINE_RECORD(CmdDefine)

    MLString description;
    bool inheriable = false;
    InputCmd cmd = InputCmd::None;
    EditableUIAction action;
  };

  // Binds the elements and commands; the panel's other layers exist already.
  void ApplyTo(UINavigationLayer& layer) const;

  std::string name;
  bool showHint = false;
  bool inheritLowerLayerCmd = false;
  Ref<Selectable> defaultSelection;
  std::vector<ElementDefine> elements;
  std::vector<ElementDefine> virtualElements;
  std::vector<CmdDefine> cmds;
  std::vector<int> linkLayers;
};

}  // namespace game
