#pragma once

#include "game/data/records/power_up_status.h"

namespace game {

class BattleObjectStatus;
class PlayerEntity;
class PlayerRoleData;
struct BackpackData;

// One character of a player's pair.
struct SessionCharacterInfo {
  ENGINE_RECORD(SessionCharacterInfo)

  // The role data that `status` holds; null when it holds none.
  std::shared_ptr<PlayerRoleData> SavedRoleData() const;

  std::shared_ptr<PlayerRoleData> data;  // Saved only as part of `status`.
  bool isBackup = false;
  std::shared_ptr<BattleObjectStatus> status;  // Null until the first save or change of level.
};

// One player's share of a run: the characters, the backpack, the two energies, and the power-ups that belong
// to the player and not to one character.
struct SessionPlayerInfo {
  ENGINE_RECORD(SessionPlayerInfo)

  void FillUltraEnergy(float value) { UltraEnergy = std::min<float>(UltraEnergy + value, UltraCapacity); }
  void FillSpecialEnergy(float value) {
    SpecialEnergy = std::min<float>(SpecialEnergy + value, SpecialCapacity);
  }
  bool TryConsumeUltraEnergy(float value, bool checkOnly = false);
  bool TryConsumeSpecialEnergy(float value, bool checkOnly = false);

  // Takes passives only, and answers null for anything else.
  std::shared_ptr<PowerUpStatus> AddPowerUp(const PowerUpData* powerUp, int level, PowerUpSource source,
                                            int sourceId = 0);
  void RemovePowerUp(const PowerUpData* powerUp);
  void RemoveMetaPowerUp(std::shared_ptr<PowerUpStatus> status);
  void CheckHpScale();
  // Of shared passives, counting their levels.
  int GetPowerUpNum() const;

  // Talents, then runes.
  PowerUpStatusList GetMetaPowerUps() const;
  // The latest of that kind; null without any.
  PowerUpStatus* GetOneTalentByMetaType(EffectSubType subType) const;
  const PowerUpStatusList& GetAllTalentsByMetaType(EffectSubType subType) const;
  bool HasTalentByMetaType(EffectSubType subType) const { return GetOneTalentByMetaType(subType) != nullptr; }

  // 0 for a character that is not this player's.
  int GetBackupSkillNum(const PlayerEntity& player) const;

  // A counter that changes whenever the power-ups do.
  int GetPassiveHash() const { return powerUpPassiveHash; }
  void GenHash();

  int index = 0;
  int networkId = 0;
  std::string name;
  int lastPowerUppedLevel = 0;
  std::vector<int> characterIds;  // The main character, then the backups.
  std::vector<std::shared_ptr<SessionCharacterInfo>> characterInfos;
  std::vector<int> characterBackupSkill;
  int CurrentIndex = 0;  // The character being controlled.
  std::shared_ptr<BackpackData> backpack;

  PowerUpStatusList powerUpStatuses;  // Shared passives.
  PowerUpStatusList talentStatuses;
  PowerUpStatusList runeStatuses;

  float UltraEnergy = 0;
  int UltraCapacity = 1;
  float SpecialEnergy = 0;
  int SpecialCapacity = 1;

 private:
  void AddSharedPassive(const std::shared_ptr<PowerUpStatus>& status);
  void AddMetaPassive(const std::shared_ptr<PowerUpStatus>& status);
  // The writer's hook has nothing to bring up to date: every saved member is kept as it changes.
  void OnBeforeSerialize() {}
  // The reader's two after-read hooks: the first looks at nothing, the second rebuilds the lookups by kind.
  void OnDeserializedMethod() const;
  void OnAfterDeserialize();
  void OnPowerUpsChanged();
  std::vector<PlayerRoleData*> Roles() const;

  std::map<EffectSubType, std::shared_ptr<PowerUpStatus>> powerUpByMetaType;  // the latest of each kind
  std::map<EffectSubType, PowerUpStatusList> powerUpListByMetaType;
  int powerUpPassiveHash = 0;
};

}  // namespace game
