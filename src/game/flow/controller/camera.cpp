// The camera of a level: the target that it follows, boss framing, limits, zoom, shakes and flashes.
#include "engine/render/camera.h"

#include "engine/camera/follow_camera.h"
#include "engine/particles/particle_system.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphics/image.h"
#include "game/ai/boss/boss_entity.h"
#include "game/devtools/debug_settings.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/input/input_controller.h"
#include "game/player/player_entity.h"
#include "game/storage/statistics_manager.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/ui_index.h"

namespace game {
namespace {

constexpr Vec2 kCameraTargetMaxDis{8, 5};
constexpr float kZoomSpeed = 1;  // Of the factor, per real second.
constexpr float kStopShakeFadeSeconds = 0.3f;
constexpr float kNoDirection = 0.00001f;
constexpr float kLastGoalWeight = 0.1f;

Vec2 Unit(Vec2 v) {
  const float length = glm::length(v);
  return length > kNoDirection ? v / length : Vec2(0);
}

bool IsNumber(Vec2 v) { return !std::isnan(v.x) && !std::isnan(v.y); }

bool ScreenShakeOn() { return UserDataManager::Options().GetInt(Options::Item::ScreenShake) != 0; }

}  // namespace

// ---- Smoothing and limits

void CameraSmoother::JumpTo(Vec2 goal) {
  position = goal;
  lastGoal = goal;
  placed = true;
}

void CameraSmoother::Step(Vec2 goal, float seconds, float speedFactor) {
  // A frame of no length has no speed to speak of; dividing by it would lose the camera.
  if (seconds <= 0) return;
  const Vec2 toGoal = goal - position;
  const float distance = glm::length(toGoal);
  const float step = std::min(glm::length(goal - lastGoal) + kLastGoalWeight * distance, distance);
  const Vec2 direction = distance > kNoDirection ? toGoal / distance : Vec2(0);
  const float acceleration = CameraSmoothAccerelation * speedFactor;
  const float startMax = CameraStartMaxSpeed * speedFactor;
  const float maxSpeed = CameraMaxSpeed * speedFactor;

  const Vec2 wanted = direction * step / seconds;
  const float wantedSpeed = glm::length(wanted);
  if (wantedSpeed < glm::length(velocity)) {
    velocity = wanted;  // Slowing down is immediate.
  } else {
    if (wantedSpeed <= startMax) {
      velocity = wanted;
    } else {
      if (glm::length(velocity) < startMax) velocity = Unit(wanted) * startMax;
      const float speed = glm::length(velocity);
      velocity = Unit(wanted) * (speed + std::min(acceleration * seconds, wantedSpeed - speed));
    }
    if (glm::length(velocity) > maxSpeed) velocity = Unit(velocity) * maxSpeed;
  }
  const Vec2 next = position + velocity * seconds;
  if (IsNumber(next)) {
    position = next;
  } else {
    // The step goes on from where the camera stood: a position that is no number would stay one for good.
    LogWarning("!");
    velocity = Vec2(0);
  }
  lastGoal = goal;
}

void CameraLimits::Set(Vec2i direction, Vec2 edge) {
  if (direction.x > 0) upper.x = edge.x;
  if (direction.x < 0) lower.x = edge.x;
  if (direction.y > 0) upper.y = edge.y;
  if (direction.y < 0) lower.y = edge.y;
}

void CameraLimits::Clear(Vec2i direction) {
  if (direction.x > 0) upper.x = kInfinity;
  if (direction.x < 0) lower.x = -kInfinity;
  if (direction.y > 0) upper.y = kInfinity;
  if (direction.y < 0) lower.y = -kInfinity;
}

// ---- The target

void GameController::SetPlayerCameraPos(Vec2 playerPos, Vec2 cameraTargetPos, bool updateImmediately,
                                        bool dontSmooth) {
  camera.playerPosition = playerPos;
  camera.playerTarget = cameraTargetPos;
  camera.jumpNext = dontSmooth;
  if (!updateImmediately) return;
  UpdateCameraRealTargetPos();
  if (dontSmooth) UpdateCameraSmoothTarget(true, true);
}

Vec2 GameController::GetCameraCenterWithBoss(Vec2 target, bool& isAllDead) const {
  isAllDead = true;
  if (bosses.empty()) return target;
  Vec2 center = target;
  Vec2 sum{0};
  int count = 0;
  for (const Ref<BossEntity>& boss : bosses) {
    if (!boss) continue;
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
  for (const Ref<BossEntity>& boss : bosses) {
    if (boss && !boss->IsDead()) isAllDead = false;
  }
  return (center + sum) / static_cast<float>(count + 1);
}

void GameController::UpdateCameraRealTargetPos() {
  Vec2 target = camera.playerTarget;
  if (IsCameraLookBoss) {
    bool isAllDead = true;
    const Vec2 center = GetCameraCenterWithBoss(camera.playerTarget, isAllDead);
    if (isAllDead) {
      target = center;
    } else {
      // Shortened along its own direction, first to the height and then to the width allowed.
      Vec2 offset = center - camera.playerPosition;
      if (std::abs(offset.y) > kCameraTargetMaxDis.y) offset *= kCameraTargetMaxDis.y / std::abs(offset.y);
      if (std::abs(offset.x) > kCameraTargetMaxDis.x) offset *= kCameraTargetMaxDis.x / std::abs(offset.x);
      target = camera.playerPosition + offset;
    }
  }
  target = ClampCameraPosWithBounds(target);
  if (IsNumber(target)) camera.realTarget = target;
}

Vec2 GameController::ClampCameraPosWithBounds(Vec2 targetPos) {
  if (!camera.limits.Any()) return targetPos;
  CheckCameraRange();
  return camera.limits.Apply(targetPos, cameraRangeSize);
}

void GameController::UpdateCameraSmoothTarget(bool force, bool dontSmooth) {
  if (!(IsInGamePhase() || force) || !cameraTarget || !camera.realTarget) return;
  const Vec2 goal = *camera.realTarget;
  const bool jump = dontSmooth || std::exchange(camera.jumpNext, false);
  if (jump || !camera.smoother.IsPlaced()) {
    camera.smoother.JumpTo(goal);
    cameraTarget->SetPosition(Vec3(goal, 0));
    if (mainFollowCamera) mainFollowCamera->MoveInstantly(goal);
    return;
  }
  if (IsPause || !IsInGamePhase()) return;
  const float seconds = Clock::UnscaledDeltaTime();
  const DebugSettings& debug = DebugSettings::Instance();
  const float speedFactor = debug.speedUp && debug.speedUpSpeed > 0 ? debug.speedUpSpeed : 1;
  camera.smoother.Step(goal, seconds, speedFactor);
  const Vec2 position = camera.smoother.Position();
  cameraTarget->SetPosition(Vec3(position, 0));
  if (mainFollowCamera) mainFollowCamera->Move(seconds);
  if (auto* particles = cameraTarget->GetComponentInChildren<ParticleSystem>()) particles->Emit(1);
}

void GameController::CheckCameraRange() {
  if (!mainFollowCamera) return;
  const Camera& view = mainFollowCamera->GetCamera();
  const float depth = -mainFollowCamera->GetTransform().Position().z;
  const Vec3 from = view.ViewportToWorldPoint(Vec3(0, 0, depth));
  const Vec3 to = view.ViewportToWorldPoint(Vec3(1, 1, depth));
  cameraRangeFrom = from;
  cameraRangeTo = to;
  cameraRangeSize = Vec2(to) - Vec2(from);
}

void GameController::OnFixedStep() {
  UpdateCameraRealTargetPos();
  UpdateCameraSmoothTarget(false, false);
}

void GameController::OnLateFrame() {
  if (lightFollow && lightPoint) lightFollow->SetPosition(lightPoint->Position());
  if (!IsInGamePhase()) return;
  ShowPlayerLockingEffect();
  CheckShakeScreen();
  CheckCameraRange();
}

void GameController::CheckShakeScreen() {
  if (camera.shakeNextFrame >= 0) ShakeScreen(std::exchange(camera.shakeNextFrame, -1));
}

// ---- Zoom

void GameController::CameraZoom(float scale, float duration, bool isTemporary) {
  camera.zoomed = true;
  if (!isTemporary) camera.fixedScale = scale;
  if (mainFollowCamera)
    mainFollowCamera->SetSize(mainFollowCamera->StartSize() * scale, duration, Ease::InOutSine);
}

void GameController::CameraTryZoomOut(float scale, float duration, bool isTemporary) {
  if (scale > camera.fixedScale) CameraZoom(scale, duration, isTemporary);
}

void GameController::CameraTryZoomIn(float scale, float duration, bool isTemporary) {
  if (scale < camera.fixedScale) CameraZoom(scale, duration, isTemporary);
}

void GameController::CameraZoomEnd(float duration) {
  if (!camera.zoomed || !mainFollowCamera) return;
  mainFollowCamera->SetSize(camera.fixedScale * mainFollowCamera->StartSize(), duration, Ease::InOutSine);
}

void GameController::CheckZooming() {
  const InputController& input = Game::Input();
  const float step = Clock::UnscaledDeltaTime() * kZoomSpeed;
  if (input.GetCmdPressDownOrPressing(InputCmd::ZoomIn)) {
    if (camera.playerZoom <= ZoomMin) return;
    camera.playerZoom -= step;
  } else if (input.GetCmdPressDownOrPressing(InputCmd::ZoomOut) && camera.playerZoom < ZoomMax) {
    camera.playerZoom += step;
  } else {
    return;
  }
  Game::Statistics().CommonRecord(RecordItem::SystemChangeZoomScale, 0, 0, 0);
  optionsNeedSave = true;
  camera.playerZoom = std::clamp(camera.playerZoom, ZoomMin, ZoomMax);
  CameraZoom(camera.playerZoom, 0, false);
  UserDataManager::Options().SetFloat(Options::Item::CameraScale, camera.playerZoom);
}

void GameController::LoadZooming() {
  camera.playerZoom =
      std::clamp(UserDataManager::Options().GetFloat(Options::Item::CameraScale), ZoomMin, ZoomMax);
  CameraZoom(camera.playerZoom, 0, false);
}

// ---- Shakes and flashes

void GameController::ShakeScreen(int preset) {
  if (!ScreenShakeOn() || !mainFollowCamera) return;
  mainFollowCamera->StopShaking();
  mainFollowCamera->Shake(preset);
}

void GameController::ShakeScreenZ(float time, float power) {
  if (ScreenShakeOn()) StartRoutine(ZoomJolt(time, power));
}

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
  Tweens::Kill(*image);
  image->Object().SetActive(true);
  Color color = setting->color;
  color.a *= power;
  image->color = color;
  // A tween calls back only while its target is there, so the image can go by pointer, which allocates
  // nothing.
  Tweens::Alpha(*image, 0, setting->time).OnComplete([image] { image->Object().SetActive(false); });
}

}  // namespace game
