#pragma once

#include "game/foundation/resources/res_type.h"
#include "game/foundation/weight_object.h"

namespace game {

struct PrefabInfo;
enum class AIState : int;

ENGINE_ENUM(DisableType, None = 0, Unusable = 1, Hide = 2, Developing = 99);
ENGINE_ENUM(ShiftInMoveType, None = 0, Move = 1, MoveAndStop = 2);

// A playable character.
struct CharacterData {
  ENGINE_RECORD(CharacterData)
  int id = 0;
  std::string name;
  std::string desc;
  std::string story;
  DisableType disable = DisableType::None;
  // kFreeEverywhere: every player has the hero. kFreeOffline: so while the game plays offline; where a game
  // service keeps the wallet, the hero is earned with shards or bought in the shop. 0: earned everywhere.
  static constexpr int kFreeEverywhere = 1;
  static constexpr int kFreeOffline = 2;
  int free = 0;
  std::string weapon;  // "type,weight|type,weight"; empty for every type.
  std::string defaultWeapon;
  std::string file;     // Names its texts and pictures.
  int dirSkeleton = 0;  // Not 0: its skeleton lies in the extra folder.
  std::string fileSkeleton;
  int shiftInSkill = 0;
  ShiftInMoveType shiftInMove = ShiftInMoveType::None;
  std::string passive;  // Two for each talent slot.
  std::string fixedPassive;
  int hp = 0;
  int mp = 0;
  float mpRecover = 0;
  float epRecover = 0;
  float moveSpeed = 0;
  float attackSpeed = 0;
  int defend = 0;
  int parry = 0;
  int supportEffect = 0;
  int abilityDamage = 0;
  int abilityAgility = 0;
  int abilityRange = 0;
  int abilitySurvival = 0;
  int movie = 0;
  int basicShootSkill = 0;  // What it shoots with when no skill is given.

  // Derived by Init.
  std::vector<WeightInt> weaponArray;
  std::vector<WeightInt> defaultWeaponArray;
  std::vector<int> passiveArray;
  std::vector<int> fixedPassiveArray;

  void Init();
  std::string NameMLKey() const;
  std::string NameML() const;
  std::string DescML() const;
  ResType GetSkeletonPrefabResType() const {
    return dirSkeleton != 0 ? ResType::CharacterSkeletonExtra : ResType::CharacterSkeleton;
  }
  PrefabInfo GetSkeletonPrefabInfo() const;
  // Usable characters first.
  static bool DefaultComparer(const CharacterData* a, const CharacterData* b) {
    return std::pair(a->disable, a->id) < std::pair(b->disable, b->id);
  }
};

// How easily a role is staggered, and how hard it staggers others.
struct FreezeData {
  ENGINE_RECORD(FreezeData)
  int id = 0;
  int freezeAttack = 0;
  int freezeDefence = 0;
  std::string freezeThreshold;
  float freezeRecovery = 0;
  int freezeMax = 0;     // Init makes it the last positive threshold.
  float freezeAnti = 0;  // The chance of shrugging a stagger off.
  int freezeDefendLevel = 0;
  float freezeInterval = 0;  // The least time between two hard staggers.
  float freezeTime = 0;
  int freezeLevel = 0;

  // Derived by Init.
  std::vector<int> freezeThresholdArray;

  void Init();
};

// What a monster becomes as an elite.
struct MonsterEliteData {
  ENGINE_RECORD(MonsterEliteData)
  int id = 0;
  int monsterId = 0;
  int hp = 0;
  int attack = 0;
  int defence = 0;
  int resistMagic = 0;  // percent
  int groupNum = 0;
  std::string prefabName;
  int freezeTemplate = 0;
  std::string passives;
  std::string skills;
  std::string attackSettings;  // Indices into the elite setting's attacks, as are a copy's.
  std::string copyAttacks;
  std::string ais;

  // Derived by Init and the registry.
  const FreezeData* freezeData = nullptr;
  std::vector<int> passivesArray;
  std::vector<int> skillsArray;
  std::vector<int> attacksArray;
  std::vector<int> copyAttacksArray;
  std::vector<AIState> aisArray;

  void Init();
};

struct MonsterData {
  ENGINE_RECORD(MonsterData)
  int id = 0;
  std::string name;
  int hp = 0;
  int attack = 0;
  int defence = 0;
  int resistMagic = 0;  // percent
  int strength = 0;     // What it counts for when a room is filled.
  int rating = 0;
  int groupMin = 0;
  int groupMax = 0;
  std::string prefabDir;
  std::string prefabName;
  AssetRef<Template> prefab;
  int freezeTemplate = 0;
  int onWall = 0;
  int isBoss = 0;
  float exp = 0;

  // Derived by the registry.
  const FreezeData* freezeData = nullptr;
  const MonsterEliteData* eliteData = nullptr;

  std::string NameML() const;
  std::string FullPrefabName() const { return prefabDir + prefabName; }
  std::string GetFullPrefabNameForLevel(int level) const;
};

}  // namespace game
