#pragma once

#include "game/ui/navigation/selectable_ui.h"
#include "game/ui/navigation/ui_statuses.h"

namespace game {

struct TabImageStatus {
  ENGINE_RECORD(TabImageStatus)

  Ref<Image> image;
  AssetRef<Sprite> spriteOn, spriteOff;
};

// A tab with an on and an off look, a name, a lock and a badge.
class MenuTab : public Component, public SelectionListener, public ClickListener {
  ENGINE_CLASS(MenuTab)

  virtual Selectable* GetSelectable();
  // Whatever is not given stays as the template has it.
  virtual void Init(const MLString& name, AssetRef<Sprite> spriteOn = {}, AssetRef<Sprite> spriteOff = {});
  virtual void SetStatus(bool on);
  bool IsOn() const { return isOn; }
  void SetLock(bool locked);
  // Answers a press on a locked tab.
  void PlayLocking();

  virtual void OnClick();
  void OnSelect() override;
  void OnDeselect() override;
  void OnPointerClick(const PointerEvent& event) override;

  Ref<Label> text;
  Ref<Label> offText;  // shown instead of `text` while off
  UIStatusChanges statusOn, statusOff;
  std::vector<TabImageStatus> imageStatus;
  std::vector<Ref<SceneObject>> onObjects, offObjects;
  std::vector<Ref<Graphic>> images;
  std::vector<Color> onColors, offColors;  // of `images`
  Ref<SceneObject> noticeObject;
  Ref<SceneObject> lockObject;
  std::function<void(MenuTab*)> Selected, Deselected, Clicked;
  bool IsLock = false;

 protected:
  void OnCreate() override;
  void OnEnable() override { SetStatus(isOn); }

 private:
  bool isOn = false;
};

// A lighter tab: a button with two looks.
class TabButton final : public Component {
  ENGINE_CLASS(TabButton)

  void SetStatus(bool selected);

  Ref<Button> button;
  Ref<Label> title;
  UIStatusChanges onStatus, offStatus;
  std::function<void(TabButton*)> onClick;

 protected:
  void OnCreate() override;
};

// An item of a list of things to read, with a badge while it is new.
class NoticeTab : public SelectableUI {
  ENGINE_CLASS(NoticeTab)

  void Init(int id) { Id = id; }
  void SetText(const std::string& text);
  virtual void SetNotice(bool isNew);
  // Its list hears of a selection only when it asked to.
  void OnSelect() override;

  int Id = 0;
  Ref<Label> title;
  Ref<SceneObject> noticeObject;
  bool SendEventOnSelect = false;
};

// clang-format off
ENGINE_ENUM(MenuTarget,
  None = 0, Announcements = 11, Mails = 12, ExchangeCode = 13, AdBonus = 14, Shop = 15, Agreement = 21, Accounts = 22,
  RealName = 31, AgeTip = 32, CustomerService = 41, Community = 42, CommunityEn = 43, CommunityZh = 44,
  Logoff = 51, ChangeLog = 101, GuideBook = 102, Guidance = 103, Gallery = 104, Credits = 105, Options = 106,
  Achievements = 107, MenuOthers = 201, ShopPDiamond = 301, ShopAd = 302, ShopCharacter = 303, DebugTools = 404);
// clang-format on

// A menu's entry to one target: it knows whether the entry is offered, badges it while something there is
// new, and opens the target.
class MenuNoticeElement : public Component {
  ENGINE_CLASS(MenuNoticeElement)

  using Target = MenuTarget;

  bool IsVisible() const;
  bool NeedShowNotice() const;
  virtual void RefreshNotice();
  void OnClick();

  Ref<SceneObject> noticeObject;
  Target target = Target::None;
  int id = 0;  // an item within the target; 0: all of it

 protected:
  void OnCreate() override;
};

}  // namespace game
