#pragma once

#include "game/data/records/inventory.h"
#include "game/data/records/power_up_status.h"
#include "game/data/records/role_data.h"

namespace game {

struct CharacterData;

// What a hero remembers about one of their bullets.
struct BulletInfoSaveData {
  ENGINE_RECORD(BulletInfoSaveData)
  int id = 0;
  float createTime = 0;
  AttackActionType fromActionType{};
  int fromEffectId = 0;
  int fromBulletId = 0;
};

// A hero's stats, equipment and power-ups. It also keeps the recoverable mark: the HP that heal-back
// effects, or a rest while switched out, may still restore after a hit.
class PlayerRoleData final : public RoleData {
  ENGINE_CLASS(PlayerRoleData)
 public:
  static constexpr int MaxSkill = 5;
  static constexpr float HpCanRecoverLastTime = 5;    // Seconds before the mark starts to fall.
  static constexpr float HpCanRecoverDropSpeed = 10;  // HP a second
  static constexpr float HpRestRecoverStartTime = 5;  // seconds
  static constexpr float HpRestRecoverSpeed = 5;      // HP a second

  const CharacterData* characterData = nullptr;
  PowerUpStatusList powerUps;  // In the order gained.
  // With the replaced or removed one, and the added one; either may be null.
  Event<PowerUpStatus*, PowerUpStatus*, PowerUpSource> onPowerUpsChanged;
  int basicMpMax = 0;
  float basicMpRecovery = 0;
  int basicLuck = 0;
  float basicEpRecovery = 0;
  float hpRate = 0;
  // HP multipliers from the number of power-ups, own and shared; and the recoverable-HP mark, the HP that
  // heal-back effects may still restore after a hit.
  float PowerUpHpScale() const { return powerUpHpScale; }
  void SetPowerUpHpScale(float value) { powerUpHpScale = value; }
  float PowerUpSharedHpScale() const { return powerUpSharedHpScale; }
  void SetPowerUpSharedHpScale(float value) { powerUpSharedHpScale = value; }
  int HpToRecover() const { return hpToRecover; }
  void SetHpToRecover(int value) { hpToRecover = value; }
  float lastHurtTime = 0;  // Seconds since the last loss.
  int lastHurtHp = 0;      // HP just before it.
  std::vector<BulletInfoSaveData> bulletsInfo;
  OrderedMap<AttributeType, int> attributeIntAddAfter;  // Added after the multiplier.

  PlayerRoleData() = default;
  PlayerRoleData(const PlayerRoleData&) = delete;
  PlayerRoleData& operator=(const PlayerRoleData&) = delete;
  ~PlayerRoleData() override;

  void Init(int hp, int mp, int attack, float moveSpeed, int def, float mpRecovery, float epRecovery,
            float attackRate, int luck, const FreezeData* freezeData);
  void InitProperties() override;
  void Update(float deltaTime) override;
  // The stats and equipment for a hero's copy; no power-ups.
  std::shared_ptr<PlayerRoleData> Clone();
  std::string GetStatsString();

  int characterId() const { return _cid; }
  void SetCharacterId(int id);
  // Null until it is set.
  const std::shared_ptr<EquippingData>& Equipping() const { return _equippingData; }
  void SetEquipping(std::shared_ptr<EquippingData> equipping);
  // Works the bases out again from the basic values and the equipment.
  void OnEquipChanged();

  float MpRecovery() { return GetAttributeFloat(AttributeType::MpRecovery); }
  void SetMpRecovery(float value) { attributeFloat[AttributeType::MpRecovery] = value; }
  float EpRecovery() { return GetAttributeFloat(AttributeType::EpRecovery); }
  void SetEpRecovery(float value) { attributeFloat[AttributeType::EpRecovery] = value; }
  int Luck() { return GetAttributeInt(AttributeType::Luck); }
  void SetLuck(int value) { attributeInt[AttributeType::Luck] = value; }
  void GetAttributeAddAndMult(AttributeType type, float& addBefore, float& mult, float& addAfter) override;

  void SetHp(int value, int hpMax = -1) override;
  // These leave the recoverable mark alone.
  void SetHpIgnoreRecover(int value);
  void RecoverHpToByRest(int value) { SetHpIgnoreRecover(value); }
  int HpLast() const { return lastHurtHp; }
  float LastHurtTime() const { return lastHurtTime; }
  // A hero out of play rests; entering rest notes the HP the rest climbs from.
  bool IsRest() const { return isRest; }
  void SetRest(bool rest);
  // Fractions add up until they make a whole point.
  void RecoverMp(float add);
  void UpdateMpAfterMpMaxChange() { SetMp(Mp()); }

  std::shared_ptr<PowerUpStatus> AddPowerUp(const PowerUpData* powerUp, int level, PowerUpSource source,
                                            int sourceId = 0);
  std::shared_ptr<PowerUpStatus> AddPowerUp(const PowerUpData* powerUp, int level,
                                            std::shared_ptr<PowerUpStatus> tobeReplace, PowerUpSource source,
                                            int sourceId = 0);
  // Replaces the owned `replaceData`, if any; a rune's copy is replaced only by another rune's.
  std::shared_ptr<PowerUpStatus> AddPowerUp(const PowerUpData* powerUp, int level,
                                            const PowerUpData* replaceData, PowerUpSource source,
                                            int sourceId = 0);
  // An unknown source, and a source id of 0, match any.
  void RemovePowerUp(const PowerUpData* powerUp, PowerUpSource source = PowerUpSource::Unknown,
                     int sourceId = 0);
  // The first owned one, or null.
  std::shared_ptr<PowerUpStatus> FindPowerUp(int powerUpId) const;
  std::shared_ptr<PowerUpStatus> FindPowerUp(PowerUpType type) const;
  // The levels gained during the run, which is what maximum HP grows with.
  int GetPowerUpNum() const;

  void OnAfterDeserialize();

 private:
  float powerUpHpScale = 1;
  float powerUpSharedHpScale = 1;
  int hpToRecover = 0;
  void ApplyEquipAttribute(const EquipData::EquipAttribute& attribute);
  void UpdatePowerUpHpScale();

  int _cid = 0;
  std::shared_ptr<EquippingData> _equippingData;
  ListenerId equipListener{};  // Ends with this record, since the slots may outlive it.
  float mpFloat = 0;
  float maxRecoverHp = 0;  // The mark at the moment of the last loss.
  bool isRest = false;     // Only through SetRest, so the rest always starts from the HP of its moment.
  float startRestHp = 0;
  float restTime = 0;
};

}  // namespace game
