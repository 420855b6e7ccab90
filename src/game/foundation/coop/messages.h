#pragma once

#include <optional>
#include <vector>

#include "engine/reflect/described.h"

// What the peers of a shared run tell each other.
namespace game::MessageMainGame {

ENGINE_ENUM(AttributeType, None, Hp, Mp, Atk, Def, Speed, Luck, AttackSpeed, Resistmagic);

ENGINE_ENUM(RoleActionType, None = 0, Move, Speed, Attack, Skill, SwitchWeapon, Pick, Roll, GoState = 9,
            Defend, StopDefend, Target = 14, TargetPos, Aware, Hurt = 101, DropHp, TriggerPassive,
            RecoverHp = 105, RecoverMp, ShowDamageText, PlayAnimation = 201, TakeControl = 301, AllowControl,
            DropControl);

struct EquipAttribute {
  AttributeType Type = AttributeType::None;
  int Value = 0;
};

struct Equip {
  int Id = 0;
  int MetaId = 0;  // its row of the equipment table
  std::vector<EquipAttribute> Attributes;
  int Skill = 0;
  int Passive = 0;
};

struct Item {
  int Id = 0;
  int MetaId = 0;  // the row that generated it
  int Level = 0;
  int Value1 = 0;
  int Value2 = 0;
  int Amount = 0;
  std::optional<MessageMainGame::Equip> Equip;
  float X = 0;
  float Y = 0;
  float SpeedX = 0;
  float SpeedY = 0;
};

// One thing that a role did. What the other members mean depends on the type.
struct RoleAction {
  using ActionType = RoleActionType;

  int Id = 0;  // the role's object id
  ActionType Type = ActionType::None;
  int Target = 0;
  float X = 0;
  float Y = 0;
  int ContextValue1 = 0;
  int ContextValue2 = 0;
};

struct EquipItem {
  int PlayerId = 0;
  MessageMainGame::Item Item;
};

// All that one peer did in one frame.
struct Frame {
  std::vector<RoleAction> RoleActions;
  std::vector<EquipItem> EquipItems;
  bool GameReady = false;
};

}  // namespace game::MessageMainGame
