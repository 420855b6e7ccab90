/*
 * Ties an owned power-up's saved numbers to its definition in the tables and to the effect now
 * running for it. Resolve fills all the table pointers, so the constructors and the load hooks go
 * through it. The live effect is saved as an id and looked up again on demand, and the value
 * getters prefer its level to the stored one. TalentStatus keeps no pointers and asks the tables
 * on each call.
 */
#include "game/data/records/power_up_status.h"

#include "engine/reflect/record.h"
#include "engine/reflect/type.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/effects/effect_status.h"

namespace game {

ENGINE_DESCRIBE(PowerUpStatus) {
  ENGINE_FIELD(id).Key(0);
  ENGINE_FIELD(level).Key(1);
  ENGINE_FIELD(source).Key(2);
  ENGINE_FIELD(sourceId).Key(3);
  ENGINE_FIELD(effectStatus_id).Key(4);
  type.AfterRead([](PowerUpStatus& status) {
    // A saved power-up that the tables no longer know cannot be played, so it fails the whole read.
    const PowerUpData* definition = DataManager::Instance().GetPowerUp(status.id);
    if (!definition) throw RecordError(fmt::format("unknown power-up {}", status.id));
    status.Resolve(definition);
  });
}

ENGINE_DESCRIBE(TalentStatus) {
  ENGINE_FIELD(id).Key(0);
  ENGINE_FIELD(level).Key(1);
  ENGINE_FIELD(on).Key(2);
}

PowerUpStatus::PowerUpStatus(const PowerUpData* data, int level, PowerUpSource source, int sourceId)
    : level(level), source(source), sourceId(sourceId) {
  Resolve(data);
}

PowerUpStatus::PowerUpStatus(int id, int level, PowerUpSource source, int sourceId)
    : PowerUpStatus(DataManager::Instance().GetPowerUp(id), level, source, sourceId) {
  // The delegated constructor has already run Resolve, which accepts null, so the check can wait
  // until here. The message uses the parameter, because the member id is still 0 in this case.
  if (!data) throw std::out_of_range(fmt::format("unknown power-up {}", id));
}

void PowerUpStatus::Resolve(const PowerUpData* definition) {
  data = definition;
  // Cleared first, so that resolving again to another kind of definition, or to null, leaves no
  // old effect or skill behind. A null definition keeps the id.
  effect = nullptr;
  skill = {};
  if (!definition) return;
  id = definition->id;
  const DataManager& registry = DataManager::Instance();
  if (definition->IsPassive()) {
    effect = registry.GetEffectPassive(definition->dataId);
  } else if (definition->IsSkill()) {
    skill = registry.GetSkill(definition->dataId);
  }
}

EffectStatus* PowerUpStatus::CurrentEffectStatus() const {
  // A load restores only the id, so the first use finds the effect and keeps it; the reference is
  // mutable for that reason. Id 0 means no effect.
  if (!effectStatus && effectStatus_id != 0) effectStatus = EffectStatus::SavedIDToStatus(effectStatus_id);
  return effectStatus.Get();
}

void PowerUpStatus::SetCurrentEffectStatus(EffectStatus* status) {
  effectStatus = status;
  // Has to change together with the reference: after clearing, an old id would bring the former
  // effect back on the next CurrentEffectStatus call.
  effectStatus_id = status ? status->GetSaveID() : 0;
}

int PowerUpStatus::EffectingLevel() const {
  const EffectStatus* status = CurrentEffectStatus();
  return status ? status->level : level;
}

float PowerUpStatus::GetFloat(EffectParameter key) const {
  return effect ? effect->GetFloat(key, EffectingLevel(), 1, 0, 1) : 0;
}

int PowerUpStatus::GetInt(EffectParameter key) const {
  return effect ? effect->GetInt(key, EffectingLevel(), 1, 0) : 0;
}

std::string PowerUpStatus::GetDesc(int atLevel, int levelOld, bool summary) const {
  const EffectStatus* status = CurrentEffectStatus();
  return status ? status->GetDesc(atLevel, levelOld, summary) : std::string();
}

void PowerUpStatus::OnAfterDeserialize() {
  // Unlike the read hook above, this accepts an unknown id and leaves data null.
  if (DataManager::IsLoaded()) Resolve(DataManager::Instance().GetPowerUp(id));
}

const MetaTalentData* TalentStatus::Data() const {
  if (!DataManager::IsLoaded()) return nullptr;
  return ValueOr(DataManager::Instance().metaTalentDict, id);
}

const EffectDataNew* TalentStatus::EffectData() const {
  const MetaTalentData* row = Data();
  return row ? DataManager::Instance().GetEffectNew(row->dataId) : nullptr;
}

}  // namespace game
