#pragma once

#include "game/data/definitions/power_up_data.h"
#include "game/data/definitions/skill_data.h"
#include "game/foundation/types/effect_types.h"

namespace game {

class EffectStatus;

// A power-up that somebody owns, with the live effect that it has created.
struct PowerUpStatus {
  ENGINE_RECORD(PowerUpStatus)
  int id = 0;
  int level = 0;
  PowerUpSource source = PowerUpSource::Unknown;
  int sourceId = 0;  // What granted it, such as a rune.
  int effectStatus_id = 0;

  // Derived from the id.
  const PowerUpData* data = nullptr;
  const EffectDataNew* effect = nullptr;  // For passives.
  SkillRef skill;                         // For skills; on a weapon it may be an enhanced copy.

  PowerUpStatus() = default;
  PowerUpStatus(const PowerUpData* data, int level, PowerUpSource source = PowerUpSource::Unknown,
                int sourceId = 0);
  // Throws for an id that the registry does not know.
  PowerUpStatus(int id, int level, PowerUpSource source = PowerUpSource::Unknown, int sourceId = 0);

  int SourceId() const { return sourceId != 0 ? sourceId : id; }
  EffectStatus* CurrentEffectStatus() const;
  void SetCurrentEffectStatus(EffectStatus* status);
  // The live effect's level, which counts every source of the same effect.
  int EffectingLevel() const;
  int MaxLevel() const { return data ? std::max(data->level, 1) : 1; }
  float GetFloat(EffectParameter key) const;
  int GetInt(EffectParameter key) const;
  // Empty without a live effect.
  std::string GetDesc(int atLevel, int levelOld = 0, bool summary = false) const;
  void ChangeLevel(int newLevel) { level = newLevel; }

  void OnAfterDeserialize();

 private:
  void Resolve(const PowerUpData* definition);

  mutable Ref<EffectStatus> effectStatus;
};

using PowerUpStatusList = std::vector<std::shared_ptr<PowerUpStatus>>;

// A talent of the account.
struct TalentStatus {
  ENGINE_RECORD(TalentStatus)
  int id = 0;
  int level = 0;
  bool on = false;

  // Null for a talent that no longer exists.
  const MetaTalentData* Data() const;
  const EffectDataNew* EffectData() const;
};

}  // namespace game
