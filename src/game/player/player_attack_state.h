// What a hero keeps of its attacks between frames: where its chain of combo steps stands, the records of the
// actions still open, the upper-body skills joined to an attack, and the wind-up of a charge.
#pragma once

#include <array>
#include <deque>
#include <map>

#include "game/fx/audio/playing_sound.h"
#include "game/player/player_entity.h"
#include "game/prelude.h"
#include "game/world/entity/prefab_info.h"

namespace game {

class EffectStatus;
class RenderEntity;
class RoleEntity;
class SkillState;
class SwordTrailAutoEntity;
struct AttackActionStatus;
struct WeaponComboSetting;
struct WeaponDamageTypeAnimation;

struct PlayerAttackState {
  using AttackRecord = PlayerEntity::AttackRecord;
  using Combo = const WeaponComboSetting*;
  using SkillPtr = PlayerEntity::SkillPtr;
  using SkillUse = PlayerEntity::SkillUse;

  static constexpr int MaxSpecialUpCount = 2;

  // A skill's animation on the upper body, joined to a running attack.
  struct SpecialUp {
    enum class Status { Idle, Begun, Ended } status = Status::Idle;
    int track = -1;
  };
  // A charge level beyond the weapon's own, or a charge that gives MP in place of an attack.
  explicit PlayerAttackState(PlayerEntity& owner) : hero(owner) {}

  // Starting an attack (entity/attack_use.cpp)
  bool UseAttackSkill(int skillNum, const SkillUse& use);
  void ResetBeforeAttack(int skillNum);
  bool ChooseCombo(int skillNum, const SkillUse& use);
  AttackRecord StartComboAction(int skillNum);
  void AddComboWaitHintLinks();
  void RideActiveSkills(const AttackRecord& record);
  void PlayComboStart(const AttackRecord& record);
  void ResetAttackFlags(const SkillUse& use);
  void ReportAttackStart(const AttackRecord& record);

  // Combos and records (entity/combos.cpp, entity/attack_records.cpp)
  void AttackActionEnd(int attackId);
  std::vector<Transform*> ComboHintPoints(int index) const;

  // Charging (entity/charge.cpp, entity/states.cpp)
  void SetUpCharge();
  void ChargeTick(float dt);
  void ShowChargeEffectNow(const PrefabInfo& look, Combo combo);
  void GainMpInsteadOfCharge();

  PlayerEntity& hero;

  // Combos
  Combo _currentWeaponInitialCombo = nullptr;
  std::vector<Combo> currentCombos;  // What could follow at the last choice; charge levels index it.
  std::vector<std::pair<Combo, float>> recentUsedCombos;  // The last step of each finished chain, and when.
  float lastAttackToHeavyTime = 0;
  float nextWaitComboPressTime = -1;  // in the animation
  int nextWaitComboHintIndex = -1;
  float lastComboWaitStartTime = -1;
  bool haveShowedWaitPreHint = false;
  bool haveShowedWaitRealHint = false;
  std::vector<Ref<RenderEntity>> comboWaitPreHints;
  std::vector<Ref<Transform>> comboHintPoses;  // Where the hints of each step show, from the skeleton.
  int _attackId = 0;
  std::deque<int> attackIdQueues;  // Those not yet ended, oldest first.
  std::map<int, std::shared_ptr<AttackActionStatus>> attackIdStatus;
  std::shared_ptr<SkillState> attackSkillState;  // The skill of the current step.
  const WeaponDamageTypeAnimation* _currentAttackDamageTypeAnimation = nullptr;
  bool isAttackFaced = false;
  bool isCurrentAttackNextHeavy = false;
  std::vector<Ref<EffectStatus>> currentHitActivePassive;  // Those that fired on hits of the current step.
  bool currentAttackWalkDisable = false;
  int currentAttackShootCount = 0;
  std::array<SpecialUp, MaxSpecialUpCount> specialUps;
  std::vector<Ref<SwordTrailAutoEntity>> skillUpTrails;
  std::vector<Ref<RoleEntity>> catchingDict;

  // Charge
  float chargePreTime = 0;
  Combo chargePhaseCombo = nullptr;
  int chargeAtUsing = -1;  // The level to release at once when the wind-up ends.
  // A charge level beyond the weapon's own, or Mana gained in place of a heavy attack.
  int extraChargeLevel = 0;
  float extraChargeTime = -1;
  float extraPhasePower = 1;
  float extraChargeMp = 0;  // a second
  int extraChargeMpGained = 0;
  Ref<RenderEntity> chargeEffect;
  std::string lastChargeEffectName;  // What the charge effect was made from.
  AssetRef<Template> lastChargeEffectAsset;
  std::optional<PlayingSound> chargePlayingAudio;
  bool isChargeStarted = false;  // These three are of a charged skill.
  bool isChargeCastEvented = false;
  bool chargeShooted = false;
};

}  // namespace game
