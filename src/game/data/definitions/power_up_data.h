#pragma once

#include "game/foundation/types/power_up_types.h"
#include "game/foundation/weight_object.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace game {

class PlayerEntity;
struct EffectDataNew;
struct RuneData;
struct SkillDataNew;
struct SkillEnhanceData;

// Something that a hero can gain during a run: a skill, a passive, or an enhancement of a skill.
// Passives need no row in the table, because the registry makes one for each effect in the offer ranges.
struct PowerUpData {
  ENGINE_RECORD(PowerUpData)
  int id = 0;  // Derived from `dataId` when left at 0.
  PowerUpType type = PowerUpType::None;
  int init = 0;            // Above 0: its characters start every run with it.
  std::string characters;  // Empty for everyone.
  std::string needs;       // Groups of power-up ids, one of which must be owned whole.
  std::string replaces;
  std::string conflicts;
  int level = 0;   // The highest level.
  int dataId = 0;  // The effect, skill or enhancement that it grants.
  int disable = 0;
  int backup = 0;  // 1: only for main weapons. 2: only for support weapons.

  // Derived by Init and the registry.
  std::vector<int> characterArray;
  std::vector<std::vector<int>> needArray;
  std::vector<int> replaceArray;
  std::vector<int> conflictArray;

  void Init();
  void InitAsSkillEnhance(const SkillEnhanceData& enhance, const SkillDataNew& skill,
                          const PowerUpData& skillPowerUp);

  bool IsSkill() const { return PowerUpTypeExtension::IsSkill(type); }
  bool IsPassive() const { return PowerUpTypeExtension::IsPassive(type); }
  bool IsMeta() const { return PowerUpTypeExtension::IsMeta(type); }
  bool IsEnhance() const { return PowerUpTypeExtension::IsEnhance(type); }
  bool IsShare() const { return type == PowerUpType::SharePassive; }
  bool IsForCharacter(int characterId) const;

  // What it grants; each is null for the other kinds. An enhancement also answers the skill that it enhances.
  const EffectDataNew* Effect() const;
  const SkillDataNew* Skill() const;
  const SkillEnhanceData* Enhancement() const;

  std::string GetName() const;
  // Never null while the placeholder icon exists.
  const Sprite* GetIcon() const;
  std::string GetDesc(int playerAttack, int toLevel, int fromLevel) const;
  // What taking it would change for this hero, who may be null.
  std::string GetDesc(int levelAdd, PlayerEntity* player) const;
  std::string GetDescAtLevel(int atLevel, int attack) const { return GetDesc(attack, atLevel, 0); }

 private:
  bool inited = false;
};

// A talent that the account buys level by level, and brings into every run.
struct MetaTalentData : PowerUpData {
  ENGINE_RECORD(MetaTalentData)
  std::string comment;
  std::string pricesStr;  // Talent points for each level.
  int order = 0;

  // Derived by Init.
  std::vector<int> prices;

  void Init();
};

// A kind of rune that can be drawn.
struct MetaRuneData : PowerUpData {
  ENGINE_RECORD(MetaRuneData)
  int rate = 0;
  int rare = 0;
  int runeLevel = 0;
  RuneType runeType = RuneType::None;
  int randomLevelMin = 0;
  int randomLevelMax = 0;

  void Init();
  void InitAsNormalPassive() { PowerUpData::Init(); }
  std::string GetRuneNameML() const;
};

// An offer as the run save holds it.
struct WeightPowerUpSerialized {
  ENGINE_RECORD(WeightPowerUpSerialized)
  int powerUpId = 0;
  int replacingId = 0;
  int fromLevel = 0;
  int levelAdd = 0;
  int level = 0;
  int levelRune = 0;
  PowerUpSource source = PowerUpSource::Unknown;
  int weight = 0;
};

// One power-up on offer, with what taking it would do.
struct WeightPowerUp : WeightObject {
  const PowerUpData* data = nullptr;
  const PowerUpData* replace = nullptr;  // The owned power-up that it raises or replaces.
  Ref<PlayerEntity> player;              // Empty for a shared power-up.
  int fromLevel = 0;
  int levelAdd = 0;
  int level = 0;
  int levelRune = 0;
  PowerUpSource source = PowerUpSource::Unknown;

  WeightPowerUp() = default;
  WeightPowerUp(const PowerUpData* data, int weight, Ref<PlayerEntity> player = {});
  // None when the power-up no longer exists. The caller sets `player`.
  static std::optional<WeightPowerUp> FromSerialized(const WeightPowerUpSerialized& saved);
  WeightPowerUpSerialized Serialize() const;
};

struct WeightTheme : WeightObject {
  EffectTheme theme = EffectTheme::None;
};

struct WeightPowerUpWithEnhance : WeightObject {
  const PowerUpData* data = nullptr;
  const PowerUpData* enhance = nullptr;
};

struct WeightEffect : WeightObject {
  const EffectDataNew* data = nullptr;

  // A weight below 1 stands for the effect's own.
  WeightEffect(const EffectDataNew* data, int weight);
};

struct WeightRune : WeightObject {
  const MetaRuneData* data = nullptr;
};

struct WeightFusionRune : WeightObject {
  std::shared_ptr<RuneData> data;
};

}  // namespace game
