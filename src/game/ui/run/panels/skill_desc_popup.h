#pragma once

#include "game/ui/navigation/selectable_ui.h"
#include "game/ui/panels/ui_panel.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

class PlayerEntity;
class SkillState;
struct CharacterData;

// A button that stands for one skill of a hero: its icon and name.
class SkillDescButton final : public SelectableUI {
  ENGINE_CLASS(SkillDescButton)

  void Init(std::shared_ptr<SkillState> skill, const CharacterData* character);

  const std::shared_ptr<SkillState>& Skill() const { return skillState; }
  const CharacterData* Character() const { return character; }

  Ref<Image> icon;
  Ref<Label> nameText;

 private:
  std::shared_ptr<SkillState> skillState;
  const CharacterData* character = nullptr;
};

// The description of a skill beside the control that asked for it. Confirm or cancel closes it, as does a
// click beside it.
class PanelPauseItemDescPopup final : public UIPanel {
  ENGINE_CLASS(PanelPauseItemDescPopup)

  enum class Side { Top, Bottom, Left, Right, Center };

  // Whether the popup follows the selection as it moves. It does not: it waits for its own close.
  static bool WantStayDisplay() { return false; }

  // Without a hero, the skill is told at its first level with a sample attack.
  void InitSkillPanel(const SkillState& skill, PlayerEntity* player);
  // Places the window on the main side of the control, lined up on the vice side (Center: centred), `offset`
  // apart along it.
  void SetSelectableUIAnchor(SelectableUI* anchor, Side mainSide, Side viceSide, float offset);
  SelectableUI* AnchorSelectableUI() const { return anchorSelectableUI.Get(); }
  bool IsCloseByCmd() const { return closeByCmd; }

  Ref<UIRect> window;
  Ref<Image> icon;
  Ref<Label> nameText, descText;
  Ref<Button> backdrop;

 protected:
  void OnInit() override;
  void OnClose() override;

 private:
  void Close(bool byCmd);
  void Place();

  Ref<SelectableUI> anchorSelectableUI;
  Side mainSide = Side::Bottom;
  Side viceSide = Side::Center;
  float anchorOffset = 0;
  bool closeByCmd = false;
};

}  // namespace game
