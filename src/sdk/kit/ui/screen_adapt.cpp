/*
 * Turns the shape of the screen into settings on components. AdaptManager compares width and
 * height each frame and, when the answer flips, walks its list of adapters; each one's OnChange
 * picks the configuration stored for that orientation and hands it to ApplyConfig, which writes
 * into the component. CopyProperty goes the other way, from the live component into a
 * configuration. An adapter is on the list from its creation until its destruction.
 * ScreenAdaptComponent stays outside the list: it polls the same test by itself and changes only
 * its object's scale.
 */
#include "sdk/kit/ui/screen_adapt.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/reflect/type.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/transform.h"

namespace sdk {
namespace {

engine::Ref<AdaptManager>& TheManager() {
  static engine::Ref<AdaptManager> manager;
  return manager;
}

}  // namespace

ENGINE_DESCRIBE(AdaptManager) { type.Base<engine::Component>(); }
ENGINE_DESCRIBE(AdaptBehaviour) { type.Base<engine::Component>(); }
ENGINE_DESCRIBE(RectTransformAdaptConfig) {
  ENGINE_FIELDS(useIsActive, isActive, anchorMin, anchorMax, sizeDelta, localPosition, anchoredPosition,
                localEulerAngles, localScale, pivot);
}
ENGINE_DESCRIBE(TransformAdaptConfig) {
  ENGINE_FIELDS(updateApply, isActive, localPosition, localEulerAngles, localScale);
}
ENGINE_DESCRIBE(CanvasAdaptConfig) { ENGINE_FIELDS(referenceResolution, matchWidthOrHeight); }
ENGINE_DESCRIBE(CallbackAdaptConfig) { ENGINE_FIELDS(param); }
ENGINE_DESCRIBE(AnimatorAdaptConfig) { ENGINE_FIELDS(animParams, animName); }
ENGINE_DESCRIBE(CameraAdaptConfig) { ENGINE_FIELDS(orthographicSize); }
ENGINE_DESCRIBE(ScrollRectConfig) { ENGINE_FIELDS(vertical, horizontal); }
ENGINE_DESCRIBE(GridLayoutGroupAdaptConfig) {
  ENGINE_FIELDS(padding, cellSize, spacing, startCorner, startAxis, childAlignment, constraint,
                constraintCount);
}
ENGINE_DESCRIBE(CameraAdapt) {
  type.Base<AdaptBehaviour>();
  ENGINE_FIELDS(LandscapeConfig, PortraitConfig);
}
ENGINE_DESCRIBE(ScrollRectAdapt) {
  type.Base<AdaptBehaviour>();
  ENGINE_FIELDS(LandscapeConfig, PortraitConfig);
}
ENGINE_DESCRIBE(GridLayoutGroupAdapt) {
  type.Base<AdaptBehaviour>();
  ENGINE_FIELDS(LandscapeConfig, PortraitConfig);
}
ENGINE_DESCRIBE(RectTransformAdapt) {
  type.Base<AdaptBehaviour>();
  ENGINE_FIELDS(LandscapeConfig, PortraitConfig);
}
ENGINE_DESCRIBE(TransformAdapt) {
  type.Base<AdaptBehaviour>();
  ENGINE_FIELDS(LandscapeConfig, PortraitConfig);
}
ENGINE_DESCRIBE(CanvasAdapt) {
  type.Base<AdaptBehaviour>();
  ENGINE_FIELDS(LandscapeConfig, PortraitConfig);
}
ENGINE_DESCRIBE(AnimatorAdapt) {
  type.Base<AdaptBehaviour>();
  ENGINE_FIELDS(LandscapeConfig, PortraitConfig);
}
ENGINE_DESCRIBE(CallbackAdapt) {
  type.Base<AdaptBehaviour>();
  ENGINE_FIELDS(LandscapeConfig, PortraitConfig);
}
ENGINE_DESCRIBE(ScreenAdaptComponent) {
  type.Base<engine::Component>();
  ENGINE_FIELDS(scaleOfLandScape, scaleOfPortrait);
}

// The new manager is not stored here: its OnCreate puts it in TheManager, and later calls find it
// there. Keeping the object across loads keeps the list of registered adapters with it.
AdaptManager& AdaptManager::Instance() {
  if (AdaptManager* manager = TheManager().Get()) return *manager;
  engine::SceneObject& object = engine::SceneObject::Create("ScreenAdaptManager");
  engine::Scenes::KeepAcrossLoads(object);
  return object.AddComponent<AdaptManager>();
}

// Asks without creating. An adapter being destroyed checks this first, because Instance would
// build a new manager merely to remove something from its empty list.
bool AdaptManager::Exists() { return static_cast<bool>(TheManager()); }

void AdaptManager::SetUp() { Instance(); }

bool AdaptManager::IsLandscape() {
  const engine::Vec2i size = engine::Graphics::ScreenSize();
  return size.y < size.x;
}

void AdaptManager::OnCreate() {
  TheManager() = engine::Ref<AdaptManager>(this);
  // Without this, the default of true would make the first OnFrame on a portrait screen look like
  // a turn and notify the adapters again.
  currentIsLandscape = IsLandscape();
}

void AdaptManager::OnDestroy() {
  if (TheManager().Get() == this) TheManager() = {};
}

// Keeps a bare pointer and does not own the adapter, which must call Remove before it dies;
// AdaptBase does so in OnDestroy. The adapter is called back before Register returns, so it must
// be ready to apply its configuration by then.
void AdaptManager::Register(IAdaptBase* adapter) {
  if (std::ranges::find(adaptBases, adapter) != adaptBases.end()) return;
  adaptBases.push_back(adapter);
  CallFunction(adapter);
}

void AdaptManager::Remove(IAdaptBase* adapter) { std::erase(adaptBases, adapter); }

void AdaptManager::CallFunction(IAdaptBase* adapter) {
  // OnChange comes first, and AdaptBase applies the configuration in it, so an override of
  // OnLandscape or OnPortrait finds the new settings in place.
  const auto notify = [this](IAdaptBase& each) {
    each.OnChange();
    if (currentIsLandscape) {
      each.OnLandscape();
    } else {
      each.OnPortrait();
    }
  };
  if (adapter) return notify(*adapter);
  // By index, read afresh at each step: an adapter registered during the walk is reached in it.
  for (size_t i = 0; i < adaptBases.size(); ++i) notify(*adaptBases[i]);
}

void AdaptManager::OnFrame() {
  const bool landscape = IsLandscape();
  if (landscape == currentIsLandscape) return;
  // Stored before the walk because CallFunction reads it to choose between OnLandscape and
  // OnPortrait. Going from 1920x1080 to 1080x1920 notifies once, and the next frame compares
  // equal; going from 1920x1080 to 1280x720 notifies nobody.
  currentIsLandscape = landscape;
  CallFunction();
}

void RectTransformAdapt::ApplyConfig(const RectTransformAdaptConfig& config) {
  // The active state is touched only on request, unlike in TransformAdapt, which sets it with
  // every application.
  if (config.useIsActive) Object().SetActive(config.isActive);
  engine::UIRect& rect = engine::UIRect::Of(Object());
  rect.SetAnchors(config.anchorMin, config.anchorMax);
  rect.SetSizeDelta(config.sizeDelta);
  // The configuration keeps three components but the rectangle takes two, so z is dropped;
  // CopyProperty writes it as 0.
  rect.SetAnchoredPosition({config.anchoredPosition.x, config.anchoredPosition.y});
  GetTransform().SetLocalRotation(engine::FromEuler(config.localEulerAngles));
  GetTransform().SetLocalScale(config.localScale);
  rect.SetPivot(config.pivot);
}

// useIsActive is not set here. Copy2LandscapeConfig and Copy2PortraitConfig start from a fresh
// configuration, so after a copy it is false and the recorded isActive has no effect until someone
// turns it on.
void RectTransformAdapt::CopyProperty(RectTransformAdaptConfig& config) {
  engine::UIRect& rect = engine::UIRect::Of(Object());
  config.isActive = Object().ActiveSelf();
  config.anchorMin = rect.AnchorMin();
  config.anchorMax = rect.AnchorMax();
  config.sizeDelta = rect.SizeDelta();
  config.localPosition = GetTransform().LocalPosition();
  const engine::Vec2 anchored = rect.AnchoredPosition();
  config.anchoredPosition = {anchored.x, anchored.y, 0};
  config.localEulerAngles = engine::ToEuler(GetTransform().LocalRotation());
  config.localScale = GetTransform().LocalScale();
  config.pivot = rect.Pivot();
}

void TransformAdapt::ApplyConfig(const TransformAdaptConfig& config) {
  Object().SetActive(config.isActive);
  GetTransform().SetLocalPose(config.localPosition, engine::FromEuler(config.localEulerAngles),
                              config.localScale);
}

void TransformAdapt::CopyProperty(TransformAdaptConfig& config) {
  config.isActive = Object().ActiveSelf();
  config.localPosition = GetTransform().LocalPosition();
  config.localEulerAngles = engine::ToEuler(GetTransform().LocalRotation());
  config.localScale = GetTransform().LocalScale();
}

// Looks the configuration up afresh each frame, so it follows a turn without waiting for the
// manager. With updateApply set, changes made to the pose or the active state earlier in the frame
// are overwritten.
void TransformAdapt::OnLateFrame() {
  if (const std::optional<TransformAdaptConfig>& config = CurrentConfig(); config && config->updateApply) {
    ApplyConfig(*config);
  }
}

void CanvasAdapt::ApplyConfig(const CanvasAdaptConfig& config) {
  if (engine::CanvasScaler* scaler = mComponent()) {
    scaler->referenceResolution = config.referenceResolution;
    scaler->matchWidthOrHeight = config.matchWidthOrHeight;
  }
  // The canvas fits itself when the screen changes, which may have been before this turn reached us.
  if (auto* canvas = Object().GetComponent<engine::Canvas>()) canvas->FitScreen();
}

// With no scaler the configuration keeps the values it came with; from Copy2LandscapeConfig those
// are the defaults, 1920x1080 and 0.
void CanvasAdapt::CopyProperty(CanvasAdaptConfig& config) {
  if (engine::CanvasScaler* scaler = mComponent()) {
    config.referenceResolution = scaler->referenceResolution;
    config.matchWidthOrHeight = scaler->matchWidthOrHeight;
  }
}

void CameraAdapt::ApplyConfig(const CameraAdaptConfig& config) {
  if (engine::Camera* camera = mComponent()) camera->orthographicSize = config.orthographicSize;
}
void CameraAdapt::CopyProperty(CameraAdaptConfig& config) {
  if (engine::Camera* camera = mComponent()) config.orthographicSize = camera->orthographicSize;
}

void ScrollRectAdapt::ApplyConfig(const ScrollRectConfig& config) {
  if (engine::ScrollView* view = mComponent()) {
    view->vertical = config.vertical;
    view->horizontal = config.horizontal;
  }
}
void ScrollRectAdapt::CopyProperty(ScrollRectConfig& config) {
  if (engine::ScrollView* view = mComponent()) {
    config.vertical = view->vertical;
    config.horizontal = view->horizontal;
  }
}

void GridLayoutGroupAdapt::ApplyConfig(const GridLayoutGroupAdaptConfig& config) {
  if (engine::GridLayout* grid = mComponent()) {
    grid->padding = config.padding;
    grid->cellSize = config.cellSize;
    grid->spacing = config.spacing;
    grid->startCorner = config.startCorner;
    grid->startAxis = config.startAxis;
    grid->alignment = config.childAlignment;
    // The constraint becomes two counts, where 0 means not fixed: FixedColumnCount with 3 gives 3
    // columns and 0 rows, and Flexible gives 0 and 0.
    grid->columns = config.constraint == GridConstraint::FixedColumnCount ? config.constraintCount : 0;
    grid->rows = config.constraint == GridConstraint::FixedRowCount ? config.constraintCount : 0;
    engine::UIRect::Of(*grid).RebuildLayout();
  }
}
void GridLayoutGroupAdapt::CopyProperty(GridLayoutGroupAdaptConfig& config) {
  if (engine::GridLayout* grid = mComponent()) {
    config.padding = grid->padding;
    config.cellSize = grid->cellSize;
    config.spacing = grid->spacing;
    config.startCorner = grid->startCorner;
    config.startAxis = grid->startAxis;
    config.childAlignment = grid->alignment;
    // Reads the counts back into a constraint, columns first, so a grid with both set is recorded
    // as FixedColumnCount. A fixed count of 0 does not survive the round trip: it comes back as
    // Flexible.
    config.constraint = grid->columns > 0 ? GridConstraint::FixedColumnCount
                        : grid->rows > 0  ? GridConstraint::FixedRowCount
                                          : GridConstraint::Flexible;
    if (config.constraint != GridConstraint::Flexible)
      config.constraintCount = grid->columns > 0 ? grid->columns : grid->rows;
  }
}

void AnimatorAdapt::ApplyConfig(const AnimatorAdaptConfig& config) {
  engine::Animator* animator = mComponent();
  if (!animator) {
    engine::LogError("{}: AnimatorAdapt finds no animator", Object().name);
    return;
  }
  for (const std::string& entry : config.animParams) {
    const std::vector<std::string> parts = engine::Split(entry, '|');
    // Returns nothing, so "return fail(...)" both logs and leaves ApplyConfig. Parameters set by
    // earlier entries stay set.
    const auto fail = [&](std::string_view why) {
      engine::LogError("{}: AnimatorAdapt stops at \"{}\": {}", Object().name, entry, why);
    };
    // A trigger needs its third part too, though it is not read: "trigger|Jump" stops here. Parts
    // after the third are ignored.
    if (parts.size() < 3) return fail("it is not type|name|value");
    const std::string type = engine::ToLower(parts[0]);
    const std::string& name = parts[1];
    const std::string_view value = parts[2];
    if (type == "int") {
      const std::optional<int> number = engine::ParseInt(value);
      if (!number) return fail("the value is no whole number");
      animator->SetInteger(name, *number);
    } else if (type == "float") {
      const std::optional<float> number = engine::ParseFloat(value);
      if (!number) return fail("the value is no number");
      animator->SetFloat(name, *number);
    } else if (type == "bool") {
      // Spaces around the word and its case do not matter, so " True " switches the parameter on.
      // The second comparison keeps a misspelt word from passing for false.
      const std::string_view flag = engine::Trim(value);
      const bool on = engine::EqualsIgnoringCase(flag, "true");
      if (!on && !engine::EqualsIgnoringCase(flag, "false"))
        return fail("the value is neither true nor false");
      animator->SetBool(name, on);
    } else if (type == "trigger") {
      animator->SetTrigger(name);
    } else {
      engine::LogError("不支持的类型：{}", parts[0]);
    }
  }
  if (!config.animName.empty()) animator->Play(config.animName);
}

int ScreenAdaptComponent::CurrentOrientation() {
  return AdaptManager::IsLandscape() ? LandscapeLeft : Portrait;
}

// Taken before OnStart, which picks the scale by it, and before the first OnFrame, which would
// otherwise compare with the default LandscapeLeft.
void ScreenAdaptComponent::OnCreate() { mCurrentScreenOrientation = CurrentOrientation(); }

void ScreenAdaptComponent::OnStart() {
  currentLocalScale = mCurrentScreenOrientation == LandscapeLeft ? scaleOfLandScape : scaleOfPortrait;
  GetTransform().SetLocalScale(currentLocalScale);
}

void ScreenAdaptComponent::OnFrame() {
  const int orientation = CurrentOrientation();
  if (orientation == mCurrentScreenOrientation) return;
  mCurrentScreenOrientation = orientation;
  // The listener runs before the scale changes: ScreenOrientation already gives the new value,
  // while currentLocalScale still holds the old one. A scale the listener assigns to the new
  // orientation is used in this same turn.
  if (onOrientationChange) onOrientationChange(orientation);
  currentLocalScale = mCurrentScreenOrientation == Portrait ? scaleOfPortrait : scaleOfLandScape;
  GetTransform().SetLocalScale(currentLocalScale);
}

}  // namespace sdk
