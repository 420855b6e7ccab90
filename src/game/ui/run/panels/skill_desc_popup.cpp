/*
 * Shows a skill in two ways: as a button with its icon and name, and as a popup with its full
 * description beside a control. The popup is filled by InitSkillPanel and then placed by
 * SetSelectableUIAnchor, which measures the window and so should follow the filling. Every way of
 * closing that is bound here goes through Close, which records whether a command or the backdrop
 * caused it.
 */
#include "game/ui/run/panels/skill_desc_popup.h"

#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/ui_rect.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/records/skill_state.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "game/ui/run/panels/card_contents.h"

namespace game {
namespace {

constexpr int kSampleAttack = 10;  // with which skills are described outside a run
constexpr int kFirstLevel = 1;
constexpr float kScreenMargin = 16;

}  // namespace

ENGINE_DESCRIBE(SkillDescButton) {
  type.Base<SelectableUI>();
  ENGINE_FIELDS(icon, nameText);
}

void SkillDescButton::Init(std::shared_ptr<SkillState> skill, const CharacterData* owner) {
  skillState = std::move(skill);
  character = owner;
  // A null skill is allowed: the name becomes empty and the icon is set from a null sprite, which
  // also clears what an earlier Init left on the button.
  const SkillDataNew* data = skillState ? skillState->DataForDescUI() : nullptr;
  if (icon) {
    icon->sprite = AssetRef<Sprite>(skillState ? skillState->GetDescIcon() : nullptr);
  }
  if (nameText) nameText->SetText(data ? data->NameML() : std::string());
}

ENGINE_DESCRIBE(PanelPauseItemDescPopup) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(window, icon, nameText, descText, backdrop);
}

void PanelPauseItemDescPopup::OnInit() {
  isFullCoverPanel = false;
  UINavigationLayer& layer = CreateBaseLayer("item desc popup");
  layer.ManualShowHint = true;
  layer.BindCmd(InputCmd::Cancel, [this] { Close(true); }, MLString::Return);
  layer.BindCmd(InputCmd::Confirm, [this] { Close(true); });
  // A click on the backdrop passes false, which is how IsCloseByCmd tells it from Cancel and
  // Confirm.
  layer.BindVirtualElement(backdrop, [this] { Close(false); });
}

void PanelPauseItemDescPopup::InitSkillPanel(const SkillState& skill, PlayerEntity* /*player*/) {
  UIPanel::Init();
  const SkillDataNew* data = skill.DataForDescUI();
  if (icon) icon->sprite = AssetRef<Sprite>(skill.GetDescIcon());
  if (nameText) nameText->SetText(data ? data->NameML() : std::string());
  if (descText) {
    // The level is raised to at least 1, so a skill at level 0 is described as it would be at
    // level 1, while one at level 3 keeps its 3.
    descText->SetText(data ? RichTextConverter::Convert(CardContents::SkillDesc(
                                 *data, kSampleAttack, std::max(kFirstLevel, skill.Level())))
                           : std::string());
  }
}

void PanelPauseItemDescPopup::SetSelectableUIAnchor(SelectableUI* anchor, Side main, Side vice,
                                                    float offset) {
  anchorSelectableUI = anchor;
  mainSide = main;
  viceSide = vice;
  anchorOffset = offset;
  Place();
}

void PanelPauseItemDescPopup::Place() {
  if (!window || !anchorSelectableUI) return;
  // The text may just have changed the window's size, so the layout is rebuilt before the bounds
  // are read; old extents would misplace it.
  window->RebuildLayout();
  const Bounds target = UIRect::Of(*anchorSelectableUI).WorldBounds();
  const Bounds own = window->WorldBounds();
  Vec2 centre = target.center;
  switch (mainSide) {
    // Extents are half sizes. With the control's lower edge at y = 100, a half height of 40 and an
    // offset of 8, the centre lands at 52 and the window's top edge at 92.
    case Side::Bottom: centre.y = target.Min().y - own.extents.y - anchorOffset; break;
    case Side::Top: centre.y = target.Max().y + own.extents.y + anchorOffset; break;
    case Side::Left: centre.x = target.Min().x - own.extents.x - anchorOffset; break;
    case Side::Right: centre.x = target.Max().x + own.extents.x + anchorOffset; break;
    case Side::Center: break;
  }
  const bool alongX = mainSide == Side::Top || mainSide == Side::Bottom;
  // Lines up the left edges: a control starting at x = 200 and a half width of 150 put the centre
  // at 350.
  if (viceSide == Side::Left && alongX) centre.x = target.Min().x + own.extents.x;
  if (viceSide == Side::Right && alongX) centre.x = target.Max().x - own.extents.x;
  // Kept on the screen, whatever the control's place.
  if (const UIRect* screen = UIRect::Of(*this).ParentRect()) {
    const Bounds area = const_cast<UIRect*>(screen)->WorldBounds();
    const Vec2 low = area.Min() + own.extents + Vec2(kScreenMargin);
    const Vec2 high = area.Max() - own.extents - Vec2(kScreenMargin);
    // A window too large for the screen makes low exceed high: a width of 300 with a half width of
    // 134 and the margin gives 150 and 150, and anything wider crosses them. Ordering the two
    // first keeps the clamp's range valid.
    centre = glm::clamp(centre, glm::min(low, high), glm::max(low, high));
  }
  window->GetTransform().SetPosition(centre);
}

void PanelPauseItemDescPopup::Close(bool byCmd) {
  // Set before Pop, so that whatever runs on closing can already read the reason.
  closeByCmd = byCmd;
  Pop();
}

void PanelPauseItemDescPopup::OnClose() {
  UIPanel::OnClose();
  // Without an anchor, Place returns at once until a new control is given.
  anchorSelectableUI = {};
}

}  // namespace game
