#pragma once

#include "game/world/entity/render_entity.h"
#include "game/world/entity/render_object_status.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class SkillEffect;

ENGINE_ENUM(EffectState, Playing, Ending);

struct SkillEffectStatusData {
  ENGINE_RECORD(SkillEffectStatusData)

  float currentScale = 1;
  EffectState state = EffectState::Playing;
  float currentStateTime = 0;  // Seconds left in the state; 0 while playing without a limit.
  float currentTime = 0;
  bool isParticlePaused = false;
  float particleTime = 0;
};

class SkillEffectStatus final : public RenderObjectStatus {
  ENGINE_CLASS(SkillEffectStatus)

  SkillEffectStatusData statusData;
};

// A visual effect in the level. It takes no part in play, and destroys itself when it has played out.
class SkillEffectEntity : public RenderEntity {
  ENGINE_CLASS(SkillEffectEntity)

  SkillEffectEntity();

  SkillEffect& View() const;
  ParticleSystem* Particle() const;

  // Relative to the template's size, and within its limits.
  void Scale(float scale);
  void SetColor(Color color);
  // From 0, unseen, to 1.
  void SetStrength(float strength);
  // It ends that many seconds from now, whatever its template says.
  void SetTime(float seconds);
  // It stops emitting, fades, and is destroyed after that time; a negative one is the template's.
  void StartDestroy(float seconds = -1);
  bool IsEnding() const { return status.state == EffectState::Ending; }

  void Init(const RenderObjectStatus* loadingStatus) override;
  std::shared_ptr<RenderObjectStatus> GetSaveStatus(std::shared_ptr<RenderObjectStatus> saving = {}) override;
  void MountObj(RenderObject& view, bool applyStatus) override;
  void OnStart() override;
  void FrameUpdate() override;
  void LateFrameUpdate() override;

 protected:
  virtual bool HasPlayedOut() const;

 private:
  void ShowLook();

  SkillEffectStatusData status;
  Color tint = Color::White();
  float strength = 1;
  float fadeTime = 0;
  bool isLoaded = false;
  Quat keptRotation{1, 0, 0, 0};
};

}  // namespace game
