// The camera of a level: the target that it follows, boss framing, limits, zoom, shakes and flashes.
#include "engine/render/camera.h"

#include "engine/camera/follow_camera.h"
#include "engine/particles/particle_system.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphics/image.h"
#include "game/ai/boss/boss_entity.h"
#include "game/flow/controller/camera_state.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/ui_index.h"
#include "game/input/input_controller.h"
#include "game/storage/statistics_manager.h"
#include "game/storage/user_data_manager.h"

namespace game {
namespace {

// The time that StopShake gives a constant shake to fade out.
constexpr float kStopShakeFadeSeconds = 0.3f;
// Lengths up to this count as zero, so that no vector is divided by a length near nothing.
constexpr float kNoDirection = 0.00001f;
// The share of the remaining distance that Step adds to the goal's own movement.
constexpr float kLastGoalWeight = 0.1f;

// A vector with next to no length gives zero instead of a division that would yield NaN.
Vec2 Unit(Vec2 v) {
  const float length = glm::length(v);
  return length > kNoDirection ? v / length : Vec2(0);
}

bool IsNumber(Vec2 v) { return !std::isnan(v.x) && !std::isnan(v.y); }

// The option is read at each call, so a change in the settings counts from the next shake on.
bool ScreenShakeOn() { return UserDataManager::Options().GetInt(Options::Item::ScreenShake) != 0; }

}  // namespace

// ---- Smoothing and limits

void CameraSmoother::JumpTo(Vec2 goal) {
  // Both positions become the goal, so the next Step sees no leftover distance and measures the
  // goal's movement from here.
  cameraSmoothTargetPosition = goal;
  cameraLastRealTargetPosition = goal;
  cameraTargetInited = true;
}

void CameraSmoother::Step(Vec2 goal, float seconds, float speedFactor) {
  // A frame of no length has no speed to speak of; dividing by it would lose the camera.
  if (seconds <= 0) return;
  const Vec2 toGoal = goal - cameraSmoothTargetPosition;
  const float distance = glm::length(toGoal);
  // Capped at the distance, so that the wanted step doesn't carry the camera past the goal.
  const float step =
      std::min(glm::length(goal - cameraLastRealTargetPosition) + kLastGoalWeight * distance, distance);
  const Vec2 direction = distance > kNoDirection ? toGoal / distance : Vec2(0);
  const float acceleration = CameraSmoothAccerelation * speedFactor;
  const float startMax = CameraStartMaxSpeed * speedFactor;
  const float maxSpeed = CameraMaxSpeed * speedFactor;

  const Vec2 wanted = direction * step / seconds;
  const float wantedSpeed = glm::length(wanted);
  if (wantedSpeed < glm::length(cameraCurrentSmoothVelocity)) {
    cameraCurrentSmoothVelocity = wanted;  // Slowing down is immediate.
  } else {
    if (wantedSpeed <= startMax) {
      cameraCurrentSmoothVelocity = wanted;
    } else {
      // Speeding up starts from the start speed at once and accelerates from there. With a start
      // speed of 5, an acceleration of 10, a wanted speed of 15 and 0.02 seconds, the result is 5
      // + min(0.2, 10) = 5.2.
      if (glm::length(cameraCurrentSmoothVelocity) < startMax)
        cameraCurrentSmoothVelocity = Unit(wanted) * startMax;
      const float speed = glm::length(cameraCurrentSmoothVelocity);
      cameraCurrentSmoothVelocity =
          Unit(wanted) * (speed + std::min(acceleration * seconds, wantedSpeed - speed));
    }
    if (glm::length(cameraCurrentSmoothVelocity) > maxSpeed)
      cameraCurrentSmoothVelocity = Unit(cameraCurrentSmoothVelocity) * maxSpeed;
  }
  const Vec2 next = cameraSmoothTargetPosition + cameraCurrentSmoothVelocity * seconds;
  if (IsNumber(next)) {
    cameraSmoothTargetPosition = next;
  } else {
    // The step goes on from where the camera stood: a position that is no number would stay one for good.
    LogWarning("!");
    cameraCurrentSmoothVelocity = Vec2(0);
  }
  cameraLastRealTargetPosition = goal;
}

// The sign on each axis picks the edge: positive the upper one, negative the lower one, zero
// leaves the axis alone. Direction (1, 0) with edge (50, 7) sets the upper x to 50 and ignores the
// 7.
void CameraLimits::Set(Vec2i direction, Vec2 edge) {
  for (int axis = 0; axis < 2; ++axis) {
    if (direction[axis] == 0) continue;
    (direction[axis] > 0 ? cameraMaxSetted : cameraMinSetted)[axis] = 1;
    (direction[axis] > 0 ? cameraMaxBounds : cameraMinBounds)[axis] = edge[axis];
  }
}

// Takes back the flag alone; the old edge value stays stored but has no effect until Set raises
// the flag again.
void CameraLimits::Clear(Vec2i direction) {
  for (int axis = 0; axis < 2; ++axis) {
    if (direction[axis] != 0) (direction[axis] > 0 ? cameraMaxSetted : cameraMinSetted)[axis] = 0;
  }
}

// The edges bound what is seen, not the center, so the center keeps half a view away from them.
// With a view 16 wide and edges at 0 and 50, a center of 3 becomes 8 and one of 49 becomes 42.
Vec2 CameraLimits::Apply(Vec2 center, Vec2 viewSize) const {
  const Vec2 half = viewSize / 2.f;
  for (int axis = 0; axis < 2; ++axis) {
    if (cameraMinSetted[axis]) center[axis] = std::max(center[axis], cameraMinBounds[axis] + half[axis]);
  }
  // The upper edges come second and so win where the area is smaller than the view: edges 0 and 10
  // with a view of 16 give first 8, then 2.
  for (int axis = 0; axis < 2; ++axis) {
    if (cameraMaxSetted[axis]) center[axis] = std::min(center[axis], cameraMaxBounds[axis] - half[axis]);
  }
  return center;
}

// ---- The target

void GameController::SetPlayerCameraPos(Vec2 playerPos, Vec2 cameraTargetPos, bool updateImmediately,
                                        bool dontSmooth) {
  // These values wait for the next fixed step unless the caller wants the target updated at once.
  camera->playersRealPositionForCamera = playerPos;
  camera->playersCameraTargetPosition = cameraTargetPos;
  camera->cameraNextUpdateDontSmooth = dontSmooth;
  if (!updateImmediately) return;
  UpdateCameraRealTargetPos();
  // Forced, so that the camera can be placed before the game phase has begun.
  if (dontSmooth) UpdateCameraSmoothTarget(true, true);
}

// Averages the target with each boss that asks for focus: a target at (0, 0) with bosses at (6, 0)
// and (0, 9) gives (2, 3). With no bosses the target comes back unchanged and isAllDead is true.
Vec2 GameController::GetCameraCenterWithBoss(Vec2 target, bool& isAllDead) const {
  isAllDead = true;
  if (bosses.empty()) return target;
  Vec2 center = target;
  Vec2 sum{0};
  int count = 0;
  for (const Ref<BossEntity>& boss : bosses) {
    if (!boss) continue;
    // The first boss of this kind takes the whole frame: the target and the sums so far are
    // dropped, and a count of 0 leaves its position undivided.
    if (boss->ShouldBeFocusCenter) {
      center = boss->Position2D();
      sum = Vec2(0);
      count = 0;
      break;
    }
    if (boss->ShouldBeFocus) {
      sum += boss->Position2D();
      ++count;
    }
  }
  // A loop of its own, because the one above may break off before it has seen every boss.
  for (const Ref<BossEntity>& boss : bosses) {
    if (boss && !boss->IsDead()) isAllDead = false;
  }
  return (center + sum) / static_cast<float>(count + 1);
}

void GameController::UpdateCameraRealTargetPos() {
  Vec2 target = camera->playersCameraTargetPosition;
  if (IsCameraLookBoss) {
    bool isAllDead = true;
    const Vec2 center = GetCameraCenterWithBoss(camera->playersCameraTargetPosition, isAllDead);
    // With no boss alive, the center is taken as it is, without the limit on the distance from the
    // player.
    if (isAllDead) {
      target = center;
    } else {
      // Shortened along its own direction, first to the height and then to the width allowed.
      Vec2 offset = center - camera->playersRealPositionForCamera;
      // With an offset of (12, 8) and limits of (4, 4), the height halves it to (6, 4) and the
      // width then brings it to (4, 2.67). Scaling both axes together keeps the direction towards
      // the bosses.
      if (std::abs(offset.y) > CameraTargetMaxDis.y) offset *= CameraTargetMaxDis.y / std::abs(offset.y);
      if (std::abs(offset.x) > CameraTargetMaxDis.x) offset *= CameraTargetMaxDis.x / std::abs(offset.x);
      target = camera->playersRealPositionForCamera + offset;
    }
  }
  // The limits come last, so boss framing can't pull the view over an edge.
  camera->cameraRealTargetPosition = ClampCameraPosWithBounds(target);
  camera->cameraRealTargetInited = true;
}

void GameController::SetCameraBound(Vec2i direction, Vec2 pos) { camera->limits.Set(direction, pos); }

void GameController::ClearCameraBound(Vec2i direction) { camera->limits.Clear(direction); }

Vec2 GameController::ClampCameraPosWithBounds(Vec2 targetPos) {
  if (!camera->limits.Any()) return targetPos;
  // The view's size changes with the zoom, so it is measured anew before the limits use it.
  CheckCameraRange();
  return camera->limits.Apply(targetPos, cameraRangeSize);
}

void GameController::UpdateCameraSmoothTarget(bool force, bool dontSmooth) {
  // Force lifts the phase condition alone; without a target object or a first real target there is
  // still nothing to place.
  if (!(IsInGamePhase() || force) || !cameraTarget || !camera->cameraRealTargetInited) return;
  const Vec2 goal = camera->cameraRealTargetPosition;
  // The stored request is used up here, except when dontSmooth is passed: the exchange is then not
  // evaluated and the request stays for the next update.
  const bool jump = dontSmooth || std::exchange(camera->cameraNextUpdateDontSmooth, false);
  if (jump || !camera->smoother.IsPlaced()) {
    camera->smoother.JumpTo(goal);
    cameraTarget->SetPosition(Vec3(goal, 0));
    if (mainFollowCamera) mainFollowCamera->MoveInstantly(goal);
    return;
  }
  // A jump or a first placement is done even in a pause; smoothing is not.
  if (IsPause || !IsInGamePhase()) return;
  const float seconds = Clock::UnscaledDeltaTime();
  const DebugSettings& debug = DebugSettings::Instance();
  const float speedFactor = debug.speedUp && debug.speedUpSpeed > 0 ? debug.speedUpSpeed : 1;
  camera->smoother.Step(goal, seconds, speedFactor);
  const Vec2 position = camera->smoother.Position();
  cameraTarget->SetPosition(Vec3(position, 0));
  if (mainFollowCamera) mainFollowCamera->Move(seconds);
  if (auto* particles = cameraTarget->GetComponentInChildren<ParticleSystem>()) particles->Emit(1);
}

void GameController::CheckCameraRange() {
  if (!mainFollowCamera) return;
  const Camera& view = mainFollowCamera->GetCamera();
  // The distance from the camera to the plane at z = 0: a camera at z = -10 gives a depth of 10.
  // The two viewport corners at that depth are the corners of the visible area.
  const float depth = -mainFollowCamera->GetTransform().Position().z;
  const Vec3 from = view.ViewportToWorldPoint(Vec3(0, 0, depth));
  const Vec3 to = view.ViewportToWorldPoint(Vec3(1, 1, depth));
  cameraRangeFrom = from;
  cameraRangeTo = to;
  cameraRangeSize = Vec2(to) - Vec2(from);
}

// The target has to be worked out first, or the smoothing would chase the goal of the step before.
void GameController::OnFixedStep() {
  UpdateCameraRealTargetPos();
  UpdateCameraSmoothTarget(false, false);
}

void GameController::OnLateFrame() {
  // Stands before the phase check, so the light keeps to its point outside the game phase too.
  if (lightFollow && lightPoint) lightFollow->SetPosition(lightPoint->Position());
  if (!IsInGamePhase()) return;
  ShowPlayerLockingEffect();
  CheckShakeScreen();
  CheckCameraRange();
}

void GameController::CheckShakeScreen() {
  // Resetting to -1 plays a request once. Several requests before this call leave one shake, the
  // last asked for.
  if (camera->shakeNextFrame >= 0) ShakeScreen(std::exchange(camera->shakeNextFrame, -1));
}

// ---- Zoom

void GameController::CameraZoom(float scale, float duration, bool isTemporary) {
  // The starting size is read once, before the first change, so that scales relate to it and don't
  // multiply up: a start of 5 with scale 1.2 gives 6, however often it is asked for.
  if (!camera->zoomInited && mainFollowCamera) {
    camera->defaultCameraSize = mainFollowCamera->StartSize();
    camera->zoomInited = true;
  }
  // A temporary zoom leaves this scale alone, which is what CameraZoomEnd returns to.
  if (!isTemporary) camera->fixedCameraScale = scale;
  if (mainFollowCamera)
    mainFollowCamera->SetSize(camera->defaultCameraSize * scale, duration, Ease::InOutSine);
}

// A larger scale shows more of the level. The comparison is with the lasting scale, not with a
// temporary zoom under way.
void GameController::CameraTryZoomOut(float scale, float duration, bool isTemporary) {
  if (scale > camera->fixedCameraScale) CameraZoom(scale, duration, isTemporary);
}

void GameController::CameraTryZoomIn(float scale, float duration, bool isTemporary) {
  if (scale < camera->fixedCameraScale) CameraZoom(scale, duration, isTemporary);
}

void GameController::CameraZoomEnd(float duration) {
  // Before the first zoom the default size is still 0, and the view would shrink to nothing.
  if (!camera->zoomInited || !mainFollowCamera) return;
  mainFollowCamera->SetSize(camera->fixedCameraScale * camera->defaultCameraSize, duration, Ease::InOutSine);
}

void GameController::CheckZooming() {
  const InputController& input = Game::Input();
  const float step = Clock::UnscaledDeltaTime() * ZoomSpeed;
  if (input.GetCmdPressDownOrPressing(InputCmd::ZoomIn)) {
    // At the limit it returns before anything is recorded or saved, so holding the key there has
    // no effect.
    if (camera->zoomCurrentScale <= ZoomMin) return;
    camera->zoomCurrentScale -= step;
  } else if (input.GetCmdPressDownOrPressing(InputCmd::ZoomOut) && camera->zoomCurrentScale < ZoomMax) {
    camera->zoomCurrentScale += step;
  } else {
    return;
  }
  Game::Statistics().CommonRecord(RecordItem::SystemChangeZoomScale, 0, 0, 0);
  optionsNeedSave = true;
  // The last step may overshoot: with a minimum of 0.5, going from 0.51 by 0.02 gives 0.49, which
  // becomes 0.5.
  camera->zoomCurrentScale = std::clamp(camera->zoomCurrentScale, ZoomMin, ZoomMax);
  CameraZoom(camera->zoomCurrentScale, 0, false);
  UserDataManager::Options().SetFloat(Options::Item::CameraScale, camera->zoomCurrentScale);
}

void GameController::LoadZooming() {
  camera->zoomCurrentScale =
      std::clamp(UserDataManager::Options().GetFloat(Options::Item::CameraScale), ZoomMin, ZoomMax);
  CameraZoom(camera->zoomCurrentScale, 0, false);
}

// ---- Shakes and flashes

void GameController::ShakeScreenS() { camera->shakeNextFrame = 2; }

// The numbers are preset indices for Shake and don't rise with the strength; -1 stands for no
// request.
void GameController::ShakeScreenM() { camera->shakeNextFrame = 0; }

void GameController::ShakeScreenL() { camera->shakeNextFrame = 1; }

void GameController::ShakeScreen(int preset) {
  if (!ScreenShakeOn() || !mainFollowCamera) return;
  // The running shake ends first, so the new preset replaces it.
  mainFollowCamera->StopShaking();
  mainFollowCamera->Shake(preset);
}

void GameController::ShakeScreenZ(float time, float power) {
  if (ScreenShakeOn()) StartRoutine(ZoomJolt(time, power));
}

// The four swings add up to zero and share the time equally: a power of 0.4 over 0.2 seconds gives
// -0.4, 0.4, -0.2 and 0.2, each held for 0.05 real seconds. The camera is checked anew after each
// wait.
Routine GameController::ZoomJolt(float time, float power) {
  for (const float amount : {-power, power, -power / 2, power / 2}) {
    if (mainFollowCamera) mainFollowCamera->Zoom(amount);
    co_await RealSeconds(time / 4);
  }
  co_await NextFrame();
}

void GameController::ShakeScreenConstant() {
  if (ScreenShakeOn() && mainFollowCamera) mainFollowCamera->StartConstantShake(0);
}

void GameController::ShakeScreenForTime(float time) {
  ShakeScreenConstant();
  StartRoutine(CallAfter(time, &GameController::StopShake));
}

void GameController::ShakeScreenForTimeUnscale(float time) {
  if (!ScreenShakeOn()) return;
  if (mainFollowCamera) mainFollowCamera->ignoreTimeScale = true;
  ShakeScreenConstant();
  StartRoutine(CallAfter(time, &GameController::StopShakeUnscale));
}

Routine GameController::CallAfter(float seconds, void (GameController::*action)()) {
  co_await Seconds(seconds);
  (this->*action)();
}

void GameController::StopShake() {
  if (mainFollowCamera) mainFollowCamera->StopConstantShake(kStopShakeFadeSeconds);
}

void GameController::StopShakeUnscale() {
  StopShake();
  if (mainFollowCamera) mainFollowCamera->ignoreTimeScale = false;
}

void GameController::Flash(FlashColorType type, float power) {
  if (UserDataManager::Options().GetInt(Options::Item::ScreenFlash) == 0) return;
  const auto setting = std::ranges::find(flashColorSetting, type, &FlashColorSetting::type);
  if (setting == flashColorSetting.end()) return;
  UIIndex* index = UIIndex::Instance();
  if (!index) return;
  Image* image = (type == FlashColorType::Hurt ? index->screenFlasherHurt : index->screenFlasher).Get();
  if (!image) return;
  // The old fade has to end before the image is shown again, or its completion would switch the
  // image off in the middle of the new flash.
  Tweens::Kill(*image);
  image->Object().SetActive(true);
  // A copy, so the power scales this flash and not the setting: an alpha of 0.6 at power 0.5
  // starts at 0.3.
  Color color = setting->color;
  color.a *= power;
  image->color = color;
  // A tween calls back only while its target is there, so the image can go by pointer, which allocates
  // nothing.
  Tweens::Alpha(*image, 0, setting->time).OnComplete([image] { image->Object().SetActive(false); });
}

}  // namespace game
