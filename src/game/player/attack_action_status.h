#pragma once

#include "game/foundation/types/effect_types.h"
#include "game/player/player_types.h"
#include "game/prelude.h"

namespace game {

class BattleEntity;
class BulletEntity;
class EnemyEntity;
class SkillState;
struct WeaponComboSetting;

// One action of a hero, from its wind-up to the end of its last bullet. It ties hits, bullets, costs and
// effects to the press that caused them.
struct AttackActionStatus {
  using Skills = std::vector<std::shared_ptr<SkillState>>;

  AttackActionStatus(int id, AttackActionType type) : id(id), type(type) {}

  void AddActiveSkill(std::shared_ptr<SkillState> skill) { activeSkills.push_back(std::move(skill)); }
  void AddTriggeredSkill(std::shared_ptr<SkillState> skill) { triggeredSkills.push_back(std::move(skill)); }
  void CopyRelatedSkills(const AttackActionStatus& preStatus);
  bool HasLiveBullets() const;

  void Hit() { haveHit = true; }
  void RecordHit(BattleEntity* target);
  bool CheckHaveHit(BattleEntity* target) const;
  // Remembers that `related` has put the effect on the target, so that it does so once in an action.
  void RecordAddEffect(BattleEntity* target, int effectId, const void* related);
  bool CheckHaveAddEffect(BattleEntity* target, int effectId, const void* related) const;

  int id;
  AttackActionType type;  // A wind-up becomes a charge, and then a light or heavy attack.
  int skillNum = 0;
  const WeaponComboSetting* comboSetting = nullptr;  // Null for skills.
  int heavyLevel = 0;                                // The charge level at its release.
  float extraPhasePower = 0;
  AttackActionLoopState loopState = AttackActionLoopState::None;
  int usedMp = 0;
  float usedEp = 0;
  bool haveHit = false;
  bool isEnding = false;
  bool hasTriggerredSpecialSkill = false;
  Skills activeSkills;  // Switched-on skills that ride on it.
  Skills triggeredSkills;
  std::vector<Ref<BulletEntity>> bullets;
  Ref<EnemyEntity> lastHittedEnemy;

 private:
  struct AddedEffect {
    Ref<BattleEntity> target;
    int effectId;
    const void* related;
  };

  std::vector<Ref<BattleEntity>> hittedTargets;
  std::vector<AddedEffect> effectedTargets;
};

}  // namespace game
