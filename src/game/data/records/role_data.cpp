/*
 * Turns base stats into the values the game reads, and keeps current HP in step with a maximum
 * that effects can change. Setters write bases into two attribute maps; getters send them through
 * GetAttribute and the role's passive controller, if there is one. For HP, the coefficients
 * applied last are compared with the current ones, so reading the maximum can also write _hp. Code
 * that needs both values should therefore read HpMax before Hp.
 */
#include "game/data/records/role_data.h"

#include "engine/reflect/type.h"
#include "game/data/data_manager.h"
#include "game/data/rows/role_rows.h"
#include "game/effects/obj_passive_controller.h"
#include "game/foundation/helpers/table_strings.h"

namespace game {

ENGINE_DESCRIBE(RoleData) {
  type.Union("IRoleData").Tag("IRoleData", 0);
  ENGINE_FIELD(basicHpMax).Key(0);
  ENGINE_FIELD(basicAttack).Key(1);
  ENGINE_FIELD(basicDef).Key(2);
  ENGINE_FIELD(basicResistMagic).Key(3);
  ENGINE_FIELD(basicFreezePoint).Key(4);
  ENGINE_FIELD(basicMoveSpeed).Key(5);
  ENGINE_FIELD(basicAttackRate).Key(6);
  ENGINE_FIELD(moveSpeedScale).Key(8);
  type.Field("freezeId", &RoleData::freezeId).Key(10);
  ENGINE_FIELD(freezeScale).Key(11);
  ENGINE_FIELD(attributeInt).Key(14);
  ENGINE_FIELD(attributeFloat).Key(15);
  type.Field("_hp", &RoleData::_hp).Key(17);
  type.Field("_mp", &RoleData::_mp).Key(18);
  type.Field("_freezePoint", &RoleData::_freezePoint).Key(19);
  // The role works the capacity out again from its template.
  ENGINE_FIELD(FreezePointMax).Key(20).WriteOnly();
  ENGINE_FIELD(LastFreezeLevel).Key(21);
  type.Field("_freezeAccumulate", &RoleData::_freezeAccumulate).Key(22);
  type.BeforeWrite(&RoleData::OnBeforeSerialize).AfterRead(&RoleData::OnAfterDeserialize);
}

ENGINE_DESCRIBE(FreezeData) {
  ENGINE_FIELDS(id, freezeAttack, freezeDefence, freezeThreshold, freezeRecovery, freezeMax, freezeAnti,
                freezeDefendLevel, freezeInterval, freezeTime, freezeLevel);
}

void FreezeData::Init() {
  freezeThresholdArray = CommonFunctions::StringToArray1(freezeThreshold);
  // The last positive entry wins: thresholds 10, 20, 0 give a freezeMax of 20. Without a positive
  // entry, freezeMax keeps the value it had.
  for (int threshold : freezeThresholdArray) {
    if (threshold > 0) freezeMax = threshold;
  }
}

// Matches the initial _hp of 1, so a role that has not been through Init still has a valid
// maximum.
RoleData::RoleData() { attributeInt[AttributeType::Hp] = 1; }

void RoleData::Init(int hp, int attack, float moveSpeed, int def, float attackRate,
                    const FreezeData* freezeData, float resistMagic) {
  freeze = freezeData;
  basicHpMax = hp;
  basicAttack = attack;
  basicMoveSpeed = moveSpeed;
  basicDef = def;
  basicAttackRate = attackRate;
  basicResistMagic = resistMagic;
  basicFreezePoint = freezeData ? freezeData->freezeMax : 0;
  // The bases must be in place before HP is filled, because SetHp clamps to the maximum. On a new
  // role the old maximum of 1 would leave it with 1 HP.
  InitProperties();
  SetHp(HpMax());
  SetFreezePoint(0);
}

void RoleData::InitProperties() {
  SetHpMax(basicHpMax);
  FreezePointMax = basicFreezePoint;
  SetAttack(basicAttack);
  SetDef(basicDef);
  SetAttackRate(basicAttackRate);
  SetMoveSpeed(basicMoveSpeed);
  SetResistMagic(basicResistMagic);
}

void RoleData::Scale(float hpScale, float attackScale, bool heal) {
  // The scaled result becomes the base: base 100 under a 1.5 multiplier reads 150, and hpScale 2
  // stores 300. The maximum goes first, so that the scaled HP is not clamped to the old one.
  SetHpMax(TruncateToInt(static_cast<float>(HpMax()) * hpScale));
  SetHp(TruncateToInt(static_cast<float>(Hp()) * hpScale));
  SetAttack(TruncateToInt(static_cast<float>(Attack()) * attackScale));
  if (heal) SetHp(HpMax());
}

void RoleData::SetHp(int value, int hpMax) {
  const int max = hpMax < 0 ? HpMax() : hpMax;
  // The inner max keeps the upper bound at 0 or more, since std::clamp needs its bounds in order.
  _hp = std::clamp(value, 0, std::max(max, 0));
}

void RoleData::RecoverHpRatio(float ratio) {
  // The maximum is read before Hp() because that read may move _hp, and the sum below must start
  // from the moved value.
  const int add = RoundToInt(static_cast<float>(HpMax()) * ratio);
  SetHp(Hp() + add);
}

void RoleData::SetMp(int value) { _mp = std::clamp(value, 0, std::max(MpMax(), 0)); }

void RoleData::SetFreezePoint(float value) {
  _freezePoint = std::clamp(value, 0.f, static_cast<float>(std::max(FreezePointMax, 0)));
}

int RoleData::GetAttributeInt(AttributeType type) {
  // Integer stats lose their fraction only after the effects: base 10 with a 1.25 multiplier gives
  // 12.
  return TruncateToInt(GetAttribute(static_cast<float>(ValueOr(attributeInt, type)), type));
}

float RoleData::GetAttributeFloat(AttributeType type) {
  return GetAttribute(ValueOr(attributeFloat, type), type);
}

RoleData::Modifier RoleData::CurrentHpModifier() {
  Modifier modifier;
  // Goes through the virtual method, so coefficients that a subclass supplies count as well.
  GetAttributeAddAndMult(AttributeType::Hp, modifier.addBefore, modifier.mult, modifier.addAfter);
  return modifier;
}

RoleData::Modifier RoleData::LastCoefficients(AttributeType type) {
  if (!lastAttrMult) lastAttrMult.emplace();
  if (!lastAttrAddBefore) lastAttrAddBefore.emplace();
  if (!lastAttrAddAfter) lastAttrAddAfter.emplace();
  // A stat starts from neutral coefficients, so an effect that is present at the first read counts
  // as a change: base 100 with an addAfter of 50 compares 100 with 150.
  if (!lastAttrMult->contains(type)) {
    (*lastAttrMult)[type] = 1;
    (*lastAttrAddBefore)[type] = 0;
    (*lastAttrAddAfter)[type] = 0;
  }
  return {.addBefore = ValueOr(*lastAttrAddBefore, type),
          .mult = ValueOr(*lastAttrMult, type, 1.f),
          .addAfter = ValueOr(*lastAttrAddAfter, type)};
}

void RoleData::SetLastCoefficients(AttributeType type, const Modifier& modifier) {
  // Called for its side effect: it creates the three maps, which the assignments below
  // dereference.
  LastCoefficients(type);
  (*lastAttrMult)[type] = modifier.mult;
  (*lastAttrAddBefore)[type] = modifier.addBefore;
  (*lastAttrAddAfter)[type] = modifier.addAfter;
}

float RoleData::GetAttribute(float input, AttributeType type) {
  ObjPassiveController* controller = rolePassiveController.Get();
  if (!controller) return input;
  if (type != AttributeType::Hp) return controller->GetAttribute(input, type);
  // Reading the maximum is what moves HP along with it when an effect has changed it.
  const Modifier last = LastCoefficients(AttributeType::Hp);
  const Modifier current = CurrentHpModifier();
  const int newMax = FloorToInt(current.MaxHp(input));
  // The exchange clears the flag, so one read skips the adjustment. Reads without a controller
  // have returned earlier and leave the flag waiting until there is one.
  if (std::exchange(lastAttrFromLoad, false)) {
    SetLastCoefficients(AttributeType::Hp, current);
    return static_cast<float>(newMax);
  }
  // Both maxima use the present base, so a new base alone moves no HP: after a change from 100 to
  // 200 under a steady 1.5 multiplier, both are 300.
  const int lastMax = FloorToInt(last.MaxHp(input));
  if (UpdateHpAfterHpMaxChange(lastMax, newMax)) SetLastCoefficients(AttributeType::Hp, current);
  return static_cast<float>(newMax);
}

float RoleData::GetAttributeSimple(float input, AttributeType type) {
  ObjPassiveController* controller = rolePassiveController.Get();
  if (!controller) return input;
  const Modifier current = [&] {
    Modifier modifier;
    GetAttributeAddAndMult(type, modifier.addBefore, modifier.mult, modifier.addAfter);
    return modifier;
  }();
  // With the current coefficients stored as the last ones, the next GetAttribute finds no
  // difference and leaves HP alone.
  SetLastCoefficients(type, current);
  if (type != AttributeType::Hp) return controller->GetAttribute(input, type);
  return current.MaxHp(input);
}

void RoleData::GetAttributeAddAndMult(AttributeType type, float& addBefore, float& mult, float& addAfter) {
  // Neutral values come first, so callers get usable coefficients even without a controller.
  addBefore = 0;
  mult = 1;
  addAfter = 0;
  if (ObjPassiveController* controller = rolePassiveController.Get())
    controller->GetAttributeAddAndMult(type, addBefore, mult, addAfter);
}

bool RoleData::UpdateHpAfterHpMaxChange(int lastHpMaxInt, int newHpMaxInt) {
  if (lastHpMaxInt == newHpMaxInt) return false;
  LogInfo("==0322== UpdateHpAfterHpMaxChange {} {}", lastHpMaxInt, newHpMaxInt);
  if (newHpMaxInt > lastHpMaxInt) {
    // The gain in the maximum is added to HP: 40 of 100 becomes 90 of 150. _hp is written
    // directly, because SetHp would read HpMax again before the new coefficients are stored and
    // end up back here.
    int hp = _hp + (newHpMaxInt - lastHpMaxInt);
    if (_hp >= 1 && hp <= 0) hp = 1;
    _hp = std::min(hp, newHpMaxInt);
  } else if (_hp > newHpMaxInt) {
    // A lower maximum takes only the excess: a fall from 150 to 100 leaves 90 HP as it is and cuts
    // 120 to 100.
    _hp = newHpMaxInt;
  }
  return true;
}

bool RoleData::UpdateHpAfterHpMaxChangeByEquips(int lastHpMaxInt) {
  // The caller passes the maximum from before the equipment changed. The simple read is needed
  // here, as HpMax would raise HP along with the maximum.
  const int newMax = TruncateToInt(
      GetAttributeSimple(static_cast<float>(ValueOr(attributeInt, AttributeType::Hp)), AttributeType::Hp));
  if (newMax == lastHpMaxInt) return false;
  LogInfo("==0322== UpdateHpAfterHpMaxChangeByEquips {} {}", lastHpMaxInt, newMax);
  if (_hp > newMax) _hp = newMax;
  return true;
}

// The pointer is saved as the row's id, with -1 for none; OnAfterDeserialize looks the row up
// again.
void RoleData::OnBeforeSerialize() { freezeId = freeze ? freeze->id : -1; }

void RoleData::OnAfterDeserialize() {
  // The saved HP already counts the effects that were on the role, so their next reading changes nothing.
  lastAttrFromLoad = true;
  if (freezeId != -1 && DataManager::IsLoaded())
    freeze = ValueOr(DataManager::Instance().freezeDatas, freezeId);
}

}  // namespace game
