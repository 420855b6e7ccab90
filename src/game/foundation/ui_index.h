#pragma once

#include "game/foundation/types/input_cmd.h"
#include "game/foundation/types/option_value.h"

namespace engine {
class Button;
class Canvas;
class Image;
class Label;
class UIRect;
}  // namespace engine

namespace game {

class BossStatuses;
class CharStatuses;
class GuidanceGoalList;
class GuidanceNoticeButton;
class MiniMapUI;
class PanelInteractBubble;
class PanelItemDescPassing;
class PanelItemDescShort;
class PanelWaiting;
class PlatformObjects;
class PlayerDirection;
class ShowAppVersion;
class SkillSlotButton;
class SkillSlotsGroup;
class TargetCursor;
class TouchInputController;
class UIActionHints;
class UICursorHint;
class UIGuidanceController;
class UIShowImage;

// Names the parts of the scene's canvas for the rest of the game. The master index gathers the references of
// the others, among them the battle layout that it builds from the player's options.
class UIIndex final : public Component {
  ENGINE_CLASS(UIIndex)

  // The master; none between scenes.
  static UIIndex* Instance();

  // Builds the battle layout and hides what a run starts without. With `isTryReset` it does so only when the
  // layout options changed, and answers whether they did.
  bool Init(bool isTryReset);
  void OnPauseStatusChange(bool isPause);

  bool isMaster = false;
  Ref<PlatformObjects> platformObjects;
  std::vector<Ref<UIIndex>> subIndexes;
  std::vector<Ref<SceneObject>> objsHideOnCreate;

  Ref<Canvas> canvas;
  Ref<UIRect> rootToCreatePlatformUI;
  Ref<Transform> rootToCreatePanel, rootToCreateTopPanel;
  Ref<Transform> rootToCreateEnemyStatus, rootToCreatePlayerStatus;

  Ref<CharStatuses> charStatuses;
  Ref<SceneObject> levelLabel, buttonFace;
  Ref<SceneObject> iconDiamond, iconGold, iconKeySilver, iconKeyGold, iconArrow;
  Ref<TouchInputController> touchInput;
  Ref<SkillSlotsGroup> skillSlotsGroup;
  Ref<SceneObject> virtualJoystick;
  Ref<SceneObject> interactButton, weaponButton, attackButton, pauseButton, resumeButton;

  Ref<SceneObject> noticeBoardPopUp;
  Ref<GuidanceNoticeButton> guidanceNoticeButton;
  Ref<GuidanceGoalList> guidanceGoalRect;
  Ref<UIGuidanceController> uiGuidanceController;

  Ref<Image> screenFlasher, screenFlasherHurt;
  Ref<TargetCursor> lockingEffect, selectCursor;
  Ref<SceneObject> infoTextRoot, infoTextHighRoot;
  Ref<Label> infoText, infoTextHigh;
  Ref<PanelWaiting> panelWaiting;
  Ref<PlayerDirection> playerDirection, petDirection, guidanceDirection;
  Ref<Transform> buffIconRoot;
  AssetRef<Template> buffIconTemplate;
  Ref<SceneObject> coldBar;
  Ref<BossStatuses> bossStatuses;
  Ref<PanelItemDescPassing> panelItemDescPassing;
  Ref<PanelItemDescShort> panelItemDescShort;
  Ref<PanelInteractBubble> panelInteractBubble;
  Ref<UIActionHints> uiActionHints;
  Ref<UICursorHint> uiCursorHint;
  std::vector<Ref<UIShowImage>> logos;
  Ref<SceneObject> loadingIcon;
  Ref<Label> loadingText;
  Ref<ShowAppVersion> appVersionText;
  Ref<MiniMapUI> miniMapUI;

  std::map<InputCmd, Ref<SkillSlotButton>> skillButtonDict;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  auto Parts();
  void CopyNotNullFields(UIIndex& other);
  bool ApplyAspectOption(bool isTryReset);
  bool ApplyLayoutOption(bool isTryReset);
  void HideIdleParts();

  Ref<SceneObject> battleLayout;
  Options::BattleUILayoutType currentBattleUILayout{};
  Options::BattleUILayoutAspect currentBattleUIAspect{};
};

}  // namespace game
