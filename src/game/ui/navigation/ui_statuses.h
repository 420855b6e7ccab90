#pragma once

#include "engine/assets/asset.h"
#include "game/prelude.h"

namespace engine {
class Graphic;
class Image;
class Sprite;
class Animator;
}  // namespace engine

namespace game {

ENGINE_ENUM(UIStatusType, Default = 0, Off = 101, On = 102, Highlight = 103, Unselected = 201, Selected = 202,
            PointerDefault = 301, PointerEnter = 302, PointerDown = 303, NotResetted = 401, Resetted = 402,
            CompareGood = 501, CompareBad = 502, CompareEqual = 503, PanelLoadingNormal = 10001,
            PanelLoadingFast = 10002, Undefined = 99999999);

// What a change of look is for. Most changes say it by their members alone; a fade and a group say it by
// their kind, which gives them what they do when nothing more is said.
ENGINE_ENUM(UIStatusElementKind, Any, FadeColor, Group);

// One small change of a widget's look. It does whatever its members name, in the order in which they stand,
// and then the changes of its group.
struct UIStatusElementSetting {
  ENGINE_RECORD(UIStatusElementSetting)

  static constexpr float kFadeSeconds = 0.1f;

  void Apply() const;
  // How long `graphic` takes to turn to `color`: a fade's tenth of a second unless it says otherwise.
  float Duration() const;

  UIStatusElementKind kind = UIStatusElementKind::Any;
  Ref<Image> image;  // takes `sprite`
  AssetRef<Sprite> sprite;
  Ref<Graphic> graphic;  // takes `color`, over `duration` seconds of real time
  Color color{1, 1, 1, 1};
  std::optional<float> duration;
  Ref<Component> component;  // is switched by `enable`: an image or a mask, say
  bool enable = true;
  Ref<SceneObject> go;  // is switched by `active`
  bool active = true;
  Ref<Animator> animator;  // plays `animationName`
  std::string animationName;
  bool restart = false;
  std::vector<UIStatusElementSetting> items;  // of a group
};

// Changes that are made together.
using UIStatusChanges = std::vector<UIStatusElementSetting>;
void ApplyChanges(const UIStatusChanges& changes);

struct UIStatusGroupSetting {
  ENGINE_RECORD(UIStatusGroupSetting)

  UIStatusType type = UIStatusType::Default;
  std::string name;
  UIStatusChanges items;
};

// The named looks of a widget. A look is applied once for each change, not again while it stays current.
class UIStatuses final : public Component {
  ENGINE_CLASS(UIStatuses)

  // These answer whether the look changed.
  bool SetStatus(UIStatusType type);
  bool SetStatusByName(std::string_view name);
  void ApplyDefaultStatus();

  UIStatusType defaultStatus = UIStatusType::Undefined;
  std::vector<UIStatusGroupSetting> settings;

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  bool ApplySetting(size_t index);

  std::optional<size_t> currentSetting;
};

// Switches its object's looks Selected and Unselected with the selection.
class UIStatusesOnSelectableObject final : public Component {
  ENGINE_CLASS(UIStatusesOnSelectableObject)

 protected:
  void OnFrame() override;
};

}  // namespace game
