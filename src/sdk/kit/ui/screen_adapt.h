// Objects that look different in landscape and in portrait: each adapter keeps one configuration for each,
// written in its template, and applies the one of the current orientation when it is made and whenever the
// screen turns. One manager watches the screen; it is made by the first adapter that needs it and kept
// across scenes, so adapters of the first scene and of later ones all hear every turn.
#pragma once

#include <map>
#include <optional>
#include <typeindex>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/event.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/layout/layout.h"
#include "engine/ui/ui_rect.h"

namespace sdk {

class IAdaptBase {
 public:
  virtual ~IAdaptBase() = default;
  virtual void OnChange() = 0;
  virtual void OnLandscape() = 0;
  virtual void OnPortrait() = 0;
};

class AdaptManager final : public engine::Component {
  ENGINE_CLASS(AdaptManager)

  // The one manager, made on first use.
  static AdaptManager& Instance();
  static bool Exists();
  // The start-up hook; adapters made earlier have made it already.
  static void SetUp();
  // Height below width; a square screen is portrait.
  static bool IsLandscape();

  // Appends the adapter and applies its configuration at once; a second registration does nothing.
  void Register(IAdaptBase* adapter);
  void Remove(IAdaptBase* adapter);
  // To one adapter, or to every one in order when none is given.
  void CallFunction(IAdaptBase* adapter = nullptr);

  std::vector<IAdaptBase*> adaptBases;
  bool currentIsLandscape = true;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
};

class AdaptBehaviour : public engine::Component {
  ENGINE_CLASS(AdaptBehaviour)

  virtual void ApplyLandscapeConfig() {}
  virtual void ApplyPortraitConfig() {}
};

// T is the configuration, T1 the component adapted.
template <class T, class T1>
class AdaptBase : public AdaptBehaviour, public IAdaptBase {
 public:
  std::optional<T> LandscapeConfig;
  std::optional<T> PortraitConfig;

  void OnChange() override {
    if (const std::optional<T>& config = CurrentConfig()) ApplyConfig(*config);
  }
  void OnLandscape() override {}
  void OnPortrait() override {}
  void ApplyLandscapeConfig() override {
    if (LandscapeConfig) ApplyConfig(*LandscapeConfig);
  }
  void ApplyPortraitConfig() override {
    if (PortraitConfig) ApplyConfig(*PortraitConfig);
  }
  void Copy2LandscapeConfig() { CopyProperty(LandscapeConfig.emplace()); }
  void Copy2PortraitConfig() { CopyProperty(PortraitConfig.emplace()); }
  const std::optional<T>& CurrentConfig() const {
    return AdaptManager::IsLandscape() ? LandscapeConfig : PortraitConfig;
  }

  virtual void ApplyConfig(const T&) {}
  virtual void CopyProperty(T&) {}

  // The adapted component of this object, found once.
  T1* mComponent() const {
    if (!_mComponent) _mComponent = engine::Ref<T1>(GetBehaviour<T1>());
    return _mComponent.Get();
  }
  // A component of this object by its type, remembered while it lives.
  template <class C>
  C* GetBehaviour() const {
    engine::Ref<engine::Component>& found = ComponentDict[std::type_index(typeid(C))];
    if (!found) found = engine::Ref<engine::Component>(Object().template GetComponent<C>());
    return static_cast<C*>(found.Get());
  }

  mutable engine::Ref<T1> _mComponent;
  mutable std::map<std::type_index, engine::Ref<engine::Component>> ComponentDict;

 protected:
  void OnCreate() override { AdaptManager::Instance().Register(this); }
  void OnDestroy() override {
    if (AdaptManager::Exists()) AdaptManager::Instance().Remove(this);
  }
};

struct RectTransformAdaptConfig {
  ENGINE_RECORD(RectTransformAdaptConfig)

  bool useIsActive = false;
  bool isActive = true;
  engine::Vec2 anchorMin{0.5f}, anchorMax{0.5f}, sizeDelta{0};
  engine::Vec3 localPosition{0}, anchoredPosition{0}, localEulerAngles{0}, localScale{1};
  engine::Vec2 pivot{0.5f};
};

class RectTransformAdapt final : public AdaptBase<RectTransformAdaptConfig, engine::UIRect> {
  ENGINE_CLASS(RectTransformAdapt)

  void ApplyConfig(const RectTransformAdaptConfig& config) override;
  void CopyProperty(RectTransformAdaptConfig& config) override;
};

struct TransformAdaptConfig {
  ENGINE_RECORD(TransformAdaptConfig)

  bool updateApply = false;
  bool isActive = true;
  engine::Vec3 localPosition{0}, localEulerAngles{0}, localScale{1};
};

// Also holds the transform at its configuration after every frame when the configuration says so.
class TransformAdapt final : public AdaptBase<TransformAdaptConfig, engine::Transform> {
  ENGINE_CLASS(TransformAdapt)

  void ApplyConfig(const TransformAdaptConfig& config) override;
  void CopyProperty(TransformAdaptConfig& config) override;

 protected:
  void OnLateFrame() override;
};

struct CanvasAdaptConfig {
  ENGINE_RECORD(CanvasAdaptConfig)

  engine::Vec2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0;  // Read by a scaler that matches the width or the height.
};

class CanvasAdapt final : public AdaptBase<CanvasAdaptConfig, engine::CanvasScaler> {
  ENGINE_CLASS(CanvasAdapt)

  void ApplyConfig(const CanvasAdaptConfig& config) override;
  void CopyProperty(CanvasAdaptConfig& config) override;
};

struct CameraAdaptConfig {
  ENGINE_RECORD(CameraAdaptConfig)

  float orthographicSize = 5;
};

class CameraAdapt final : public AdaptBase<CameraAdaptConfig, engine::Camera> {
  ENGINE_CLASS(CameraAdapt)

  void ApplyConfig(const CameraAdaptConfig& config) override;
  void CopyProperty(CameraAdaptConfig& config) override;
};

struct ScrollRectConfig {
  ENGINE_RECORD(ScrollRectConfig)

  bool vertical = true;
  bool horizontal = false;
};

class ScrollRectAdapt final : public AdaptBase<ScrollRectConfig, engine::ScrollView> {
  ENGINE_CLASS(ScrollRectAdapt)

  void ApplyConfig(const ScrollRectConfig& config) override;
  void CopyProperty(ScrollRectConfig& config) override;
};

ENGINE_ENUM(GridConstraint, Flexible, FixedColumnCount, FixedRowCount);

struct GridLayoutGroupAdaptConfig {
  ENGINE_RECORD(GridLayoutGroupAdaptConfig)

  engine::Padding padding;
  engine::Vec2 cellSize{100};
  engine::Vec2 spacing{0};
  engine::GridCorner startCorner = engine::GridCorner::UpperLeft;
  engine::GridAxis startAxis = engine::GridAxis::Horizontal;
  engine::Alignment childAlignment = engine::Alignment::TopLeft;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;
};

class GridLayoutGroupAdapt final : public AdaptBase<GridLayoutGroupAdaptConfig, engine::GridLayout> {
  ENGINE_CLASS(GridLayoutGroupAdapt)

  void ApplyConfig(const GridLayoutGroupAdaptConfig& config) override;
  void CopyProperty(GridLayoutGroupAdaptConfig& config) override;
};

struct AnimatorAdaptConfig {
  ENGINE_RECORD(AnimatorAdaptConfig)

  // Each "type|name|value": int, float, bool or trigger (whose value is not read), as "int|Blend|0".
  std::vector<std::string> animParams;
  std::string animName;  // The state played after the parameters, when not empty.
};

// Sets its animator's parameters and plays a state; there is nothing to copy back.
class AnimatorAdapt final : public AdaptBase<AnimatorAdaptConfig, engine::Animator> {
  ENGINE_CLASS(AnimatorAdapt)

  // An entry of another type is logged and passed over. One with fewer than three parts or a value that does
  // not read as its type stops the configuration there, with an error: later entries and the state wait.
  void ApplyConfig(const AnimatorAdaptConfig& config) override;
};

// An event with one text, whose listeners the object's owner binds.
class EngineEventString : public engine::Event<const std::string&> {};

struct CallbackAdaptConfig {
  ENGINE_RECORD(CallbackAdaptConfig)

  std::string param;
  // Each orientation has listeners of its own. They are bound in code, never read from a template.
  EngineEventString changeCallback;
};

// Tells the current configuration's listeners its text on every turn.
class CallbackAdapt final : public AdaptBase<CallbackAdaptConfig, engine::Component> {
  ENGINE_CLASS(CallbackAdapt)

  void ApplyConfig(const CallbackAdaptConfig& config) override { config.changeCallback(config.param); }
};

// Switches its object's scale between a landscape and a portrait value.
class ScreenAdaptComponent final : public engine::Component {
  ENGINE_CLASS(ScreenAdaptComponent)

  enum Orientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };

  engine::Vec3 scaleOfLandScape{1}, scaleOfPortrait{1};
  engine::Vec3 currentLocalScale{1};
  std::function<void(int)> onOrientationChange;
  int ScreenOrientation() const { return mCurrentScreenOrientation; }

  // The screen's orientation as the platform tells it; the desktop knows only its window's shape.
  static int CurrentOrientation();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  int mCurrentScreenOrientation = LandscapeLeft;
};

}  // namespace sdk
