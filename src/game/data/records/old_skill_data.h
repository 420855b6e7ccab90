#pragma once

#include "game/foundation/types/item_types.h"
#include "game/foundation/types/skill_types.h"
#include "game/prelude.h"

namespace game {

// A skill in the format that equipment carried before skills became power-ups. No table fills it any more:
// it lives only in saved weapons, which keep it so that an old save is written back as it was read.
// Its linked skills must form a tree, since writing follows them without a guard.
struct SkillData {
  ENGINE_RECORD(SkillData)
  ENGINE_NESTED_ENUM(SkillType, None = 0, Windmill = 1, Attack = 2, Sprint = 3, Cast = 4, Buff = 5,
                     Control = 6, Copy = 7, Summon = 8, DevilHand = 9, Transform = 10, CastWeapon = 11,
                     Attract = 12, PetAttack = 13, WeaponDefend = 101, WeaponParry = 102, WeaponRoll = 103,
                     WeaponBlink = 104, ShiftCharacter = 201);
  ENGINE_NESTED_ENUM(UseType, Normal = 0, Active = 1, Charge = 2, ActiveLoop = 3);
  ENGINE_NESTED_ENUM(ShapeType, None = 0, Ring = 1, Circle = 2, Fan = 3, Target = 4, Box = 5);
  ENGINE_NESTED_ENUM(PivotType, Self = 0, Target = 1, SelfBody = 2, Chain = 3, Any = 4, Pet = 5);
  ENGINE_NESTED_ENUM(CollideType, Normal = 0, Pass = 1, Catch = 2);

  int id = 0;
  int disable = 0;
  std::optional<std::string> name;
  std::optional<std::string> desc;
  int metaType = 0;
  int metaLevel = 0;
  int ultra = 0;
  int step = 0;
  int noInterupt = 0;
  int linkSkillId = 0;
  std::shared_ptr<SkillData> linkSkill;
  std::shared_ptr<SkillData> sourceSkill;
  int shiftInAlter = 0;
  std::shared_ptr<SkillData> shiftInAlterSkill;
  std::optional<std::string> animation;
  std::optional<std::vector<std::string>> animationArray;  // `animation` split
  AnimationLoop loop = AnimationLoop::Default;
  std::optional<std::string> weapon;
  std::optional<std::vector<WeaponType>> weaponArray;  // `weapon` split
  SkillType type = SkillType::None;
  UseType useType = UseType::Normal;
  float moveSpeed = 0;
  int keepMoveSpeed = 0;
  CollideType collideType = CollideType::Normal;
  int keepAttackArea = 0;
  float time = 0;
  int count = 0;
  ShapeType shape = ShapeType::None;
  float range1 = 0;
  float range2 = 0;
  PivotType pivot = PivotType::Self;
  int random = 0;
  ShapeType hintShape = ShapeType::None;
  float hintRange1 = 0;
  float hintRange2 = 0;
  PivotType hintPivot = PivotType::Self;
  float hintOffset = 0;
  int effect = 0;
  int passive = 0;
  float powerValue = 0;
  float powerAttackMult = 0;
  float powerLevelMult = 0;
  int mpConsume = 0;
  int mpTimeConsume = 0;
  std::optional<std::string> castPrefab;
  std::optional<std::string> effectSuffix;
  float cd = 0;
  float value1 = 0;
  float value2 = 0;
  int iconId = 0;
  std::optional<std::string> iconName;
  float chargeTime = 0;
  float canControlMove = 0;
  int keepRotation = 0;
  int destroyBullet = 0;
  int screenShake = 0;
  int focus = 0;
  int timeStop = 0;
  std::optional<std::vector<std::shared_ptr<SkillData>>> moreStep;  // further steps

  // Saved for readers of the file, never read back.
  bool HavePower() const { return powerValue > 0 || powerAttackMult > 0 || powerLevelMult > 0; }
};

}  // namespace game
