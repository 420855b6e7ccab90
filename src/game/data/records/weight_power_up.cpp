/*
 * Turns weighted power-up offers into saved records and back, and settles the weight of effects
 * for random draws. A saved offer names its power-ups by id, and reading it looks them up again in
 * the registry, so the tables have to be loaded first.
 */
#include "engine/reflect/type.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"

namespace game {

namespace {
constexpr int kDefaultEffectWeight = 100;
}  // namespace

ENGINE_DESCRIBE(WeightPowerUpSerialized) {
  ENGINE_FIELD(powerUpId).Key(0);
  ENGINE_FIELD(replacingId).Key(1);
  ENGINE_FIELD(fromLevel).Key(2);
  ENGINE_FIELD(levelAdd).Key(3);
  ENGINE_FIELD(level).Key(4);
  ENGINE_FIELD(levelRune).Key(5);
  ENGINE_FIELD(source).Key(6);
  ENGINE_FIELD(weight).Key(7);
}

WeightPowerUp::WeightPowerUp(const PowerUpData* data, int weight, Ref<PlayerEntity> player)
    : WeightObject{weight}, data(data), player(std::move(player)) {}

std::optional<WeightPowerUp> WeightPowerUp::FromSerialized(const WeightPowerUpSerialized& saved) {
  const DataManager& registry = DataManager::Instance();
  const PowerUpData* data = registry.GetPowerUp(saved.powerUpId);
  // An id that the registry no longer knows gives no offer at all, so callers must handle the
  // empty result.
  if (!data) return std::nullopt;
  WeightPowerUp offer(data, saved.weight);
  // Serialize writes 0 when nothing is replaced.
  if (saved.replacingId > 0) offer.replace = registry.GetPowerUp(saved.replacingId);
  offer.fromLevel = saved.fromLevel;
  offer.levelAdd = saved.levelAdd;
  offer.level = saved.level;
  offer.levelRune = saved.levelRune;
  offer.source = saved.source;
  return offer;
}

WeightPowerUpSerialized WeightPowerUp::Serialize() const {
  return {.powerUpId = data ? data->id : 0,
          .replacingId = replace ? replace->id : 0,
          .fromLevel = fromLevel,
          .levelAdd = levelAdd,
          .level = level,
          .levelRune = levelRune,
          .source = source,
          .weight = weight};
}

WeightEffect::WeightEffect(const EffectDataNew* data, int weight) : WeightObject{weight}, data(data) {
  // A weight of 1 or more is taken as given. Below that the effect's own parameter decides, and an
  // effect without one gets 100.
  if (weight >= 1 || !data) return;
  this->weight = data->HasParam(EffectParameter::SystemRandomWeight)
                     ? data->GetInt(EffectParameter::SystemRandomWeight)
                     : kDefaultEffectWeight;
}

}  // namespace game
