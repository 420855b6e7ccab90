#pragma once

#include "game/foundation/types/item_types.h"
#include "game/prelude.h"

namespace game {

class ObjPassiveController;
struct FreezeData;

// A role's stats. They are never stored finished: each read passes the base through the role's effects,
// so a buff applies at once. Each setter writes the base.
class RoleData : public Described {
  ENGINE_CLASS(RoleData)
 public:
  int basicHpMax = 0;
  int basicAttack = 0;
  int basicDef = 0;
  float basicResistMagic = 0;
  int basicFreezePoint = 0;
  float basicMoveSpeed = 0;
  float basicAttackRate = 0;
  float moveSpeedScale = 1;  // From equipment.
  const FreezeData* freeze = nullptr;
  float freezeScale = 1;
  OrderedMap<AttributeType, int> attributeInt;
  OrderedMap<AttributeType, float> attributeFloat;
  Ref<ObjPassiveController> rolePassiveController;  // Set by the role; may be empty.

  // Kept for the role's freeze handling.
  int FreezePointMax = 0;
  int LastFreezeLevel = 0;
  float FreezeAccumulate = 0;
  float FreezeAntiAccumulate = 0;
  float LastFreezeTime = 0;

  RoleData();

  void Init(int hp, int attack, float moveSpeed, int def, float attackRate, const FreezeData* freezeData,
            float resistMagic = 0);
  // Puts every stat back to its basic value.
  virtual void InitProperties();
  virtual void Update(float /*deltaTime*/) {}
  // Whatever effects add at this moment becomes part of the bases.
  void Scale(float hpScale, float attackScale, bool heal);

  // Reading this is what moves HP after an effect has changed the maximum.
  int HpMax() { return GetAttributeInt(AttributeType::Hp); }
  void SetHpMax(int value) { attributeInt[AttributeType::Hp] = value; }
  int Hp() const { return _hp; }
  // Clamps to 0..hpMax; a negative maximum stands for the current one.
  virtual void SetHp(int value, int hpMax = -1);
  void RecoverHp(int add) { SetHp(Hp() + add); }
  void RecoverHpRatio(float ratio);
  void DropHp(int drop) { SetHp(Hp() - drop); }

  int MpMax() { return GetAttributeInt(AttributeType::Mp); }
  void SetMpMax(int value) { attributeInt[AttributeType::Mp] = value; }
  int Mp() const { return _mp; }
  void SetMp(int value);
  float FreezePoint() const { return _freezePoint; }
  void SetFreezePoint(float value);

  int Attack() { return GetAttributeInt(AttributeType::Atk); }
  void SetAttack(int value) { attributeInt[AttributeType::Atk] = value; }
  int Def() { return GetAttributeInt(AttributeType::Def); }
  void SetDef(int value) { attributeInt[AttributeType::Def] = value; }
  float ResistMagic() { return GetAttributeFloat(AttributeType::ResistMagic); }
  void SetResistMagic(float value) { attributeFloat[AttributeType::ResistMagic] = value; }
  float MoveSpeed() { return GetAttributeFloat(AttributeType::Speed); }
  void SetMoveSpeed(float value) { attributeFloat[AttributeType::Speed] = value; }
  float AttackRate() { return GetAttributeFloat(AttributeType::AttackSpeed); }
  void SetAttackRate(float value) { attributeFloat[AttributeType::AttackSpeed] = value; }
  float BulletRecoverySpeed() { return GetAttributeFloat(AttributeType::BulletRecoverySpeed); }
  void SetBulletRecoverySpeed(float value) { attributeFloat[AttributeType::BulletRecoverySpeed] = value; }
  int BulletExtraCapacity() { return GetAttributeInt(AttributeType::BulletExtraCapacity); }
  void SetBulletExtraCapacity(int value) { attributeInt[AttributeType::BulletExtraCapacity] = value; }
  int BulletOverrideCapacity() { return GetAttributeInt(AttributeType::BulletOverrideCapacity); }
  void SetBulletOverrideCapacity(int value) { attributeInt[AttributeType::BulletOverrideCapacity] = value; }
  int BulletOverrideConsume() { return GetAttributeInt(AttributeType::BulletOverrideConsume); }
  void SetBulletOverrideConsume(int value) { attributeInt[AttributeType::BulletOverrideConsume] = value; }

  int GetAttributeInt(AttributeType type);
  float GetAttributeFloat(AttributeType type);
  // The input after the role's effects on that stat.
  float GetAttribute(float input, AttributeType type);
  // The same without moving HP: a changed maximum is taken as already dealt with.
  float GetAttributeSimple(float input, AttributeType type);
  // A stat is (addBefore + base) * mult + addAfter.
  virtual void GetAttributeAddAndMult(AttributeType type, float& addBefore, float& mult, float& addAfter);

  // These answer whether the maximum has changed. Effects raise HP along with it; equipment never does.
  bool UpdateHpAfterHpMaxChange(int lastHpMaxInt, int newHpMaxInt);
  bool UpdateHpAfterHpMaxChangeByEquips(int lastHpMaxInt);

  void OnBeforeSerialize();
  void OnAfterDeserialize();

 protected:
  int _hp = 1;
  int _mp = 0;

 private:
  struct Modifier {
    float addBefore = 0;
    float mult = 1;
    float addAfter = 0;

    float MaxHp(float base) const { return std::max(1.f, (addBefore + base) * mult + addAfter); }
  };

  Modifier CurrentHpModifier();

  // The stat's coefficients as last applied, made on first use.
  Modifier LastCoefficients(AttributeType type);
  void SetLastCoefficients(AttributeType type, const Modifier& modifier);

  int freezeId = -1;
  float _freezePoint = 0;
  float _freezeAccumulate = 0;
  std::optional<OrderedMap<AttributeType, float>> lastAttrMult;
  std::optional<OrderedMap<AttributeType, float>> lastAttrAddBefore;
  std::optional<OrderedMap<AttributeType, float>> lastAttrAddAfter;
  // A loaded role's HP already includes its effects: the first reading after a load takes the coefficients
  // as they are and moves no HP.
  bool lastAttrFromLoad = false;
};

}  // namespace game
