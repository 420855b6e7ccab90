#pragma once

#include "game/foundation/types/input_cmd.h"
#include "game/foundation/types/role_types.h"

namespace game {

class PlayerEntity;
struct SessionPlayerInfo;
class SkillState;

// `Back`: the main hero has stepped out for an assist. `Dual`: both act.
ENGINE_ENUM(PlayerShiftState, None, Main, Back, Changing, Dual);

// One player's pair of heroes: the main one, and an optional back one who is called in to assist. It also
// decides which input starts which action, whenever one of them may act.
class PlayerShiftController final : public Component {
  ENGINE_CLASS(PlayerShiftController)

  static constexpr int SummonBackupSkillId = 4002;
  static constexpr InputCmd CmdSkill = InputCmd::Skill;
  static constexpr InputCmd CmdSecondSkill = InputCmd::Support;

  void Init(std::shared_ptr<SessionPlayerInfo> info, PlayerEntity* player0, PlayerEntity* player1,
            bool isRemote);
  void SetBackPlayer(PlayerEntity* player);
  // Also takes the second hero out of the run's record.
  void SetAsNoBackPlayer();

  // These answer null before Init. The main hero is the one in the slot that the player leads, which a switch
  // changes; the heroes keep their slots.
  PlayerEntity* GetMainPlayer() const;
  PlayerEntity* GetBackPlayer() const;
  PlayerEntity* GetOtherPlayer(const PlayerEntity* player) const;

  // What the back hero would assist with.
  std::shared_ptr<SkillState> GetBackSkillState() const;
  // The pair's own skill, whose cooldown also holds back ShiftPlayer.
  const std::shared_ptr<SkillState>& GetSkillState() const { return skillState; }
  int CurrentIndex() const;

  void BackSkillOrAttack(bool isCharge = false);
  void BackAttackEndByMain();
  void BackAttackEndByBack();
  // The hero standing aside comes in and leads; the other one steps aside and becomes the back hero.
  void ShiftPlayer(bool withSkill);

  // Starts the action of the most recent input that the state allows, and answers whether one started.
  bool CheckActionInState(PlayerEntity& player, RoleState currentState, bool isEnding, bool isInRecovery,
                          bool isEndingAttack);

  void OnFrame() override;

  std::array<Ref<PlayerEntity>, 2> players;
  std::shared_ptr<SessionPlayerInfo> playerInfo;
  PlayerShiftState Status = PlayerShiftState::None;
  bool IsSingle = false;
  bool isRemotePlayer = false;
  bool isInited = false;

 private:
  // Answers the state that the pair is in then, or none when no assist started.
  std::optional<PlayerShiftState> StartAssist(PlayerEntity& main, PlayerEntity& back, bool isCharge);
  bool IsAssisting() const { return Status == PlayerShiftState::Back || Status == PlayerShiftState::Dual; }
  void RefreshHud();
  int MainSlot() const;

  std::shared_ptr<SkillState> skillState;
};

}  // namespace game
