/*
 * Keeps a hero's attributes in step with equipment, power-ups and damage. InitProperties copies
 * the basic values into the attributes and OnEquipChanged adds the equipment on top, so an
 * equipment change is a full rebuild, not an adjustment. Adding or removing a power-up changes the
 * list, refreshes the HP multiplier and then tells the listeners. SetHp moves HP and the
 * recoverable mark together, while Update either lets a resting hero climb towards the mark or
 * lets the mark sink back to the current HP.
 */
#include "game/data/records/player_role_data.h"

#include "engine/reflect/type.h"
#include "game/data/data_manager.h"
#include "game/data/rows/role_rows.h"
#include "game/foundation/events/statistics_events.h"

namespace game {

namespace {
constexpr float kBulletRecoverySpeed = 1;
}  // namespace

ENGINE_DESCRIBE(BulletInfoSaveData) {
  type.NamedKeys();
  ENGINE_FIELDS(id, createTime, fromActionType, fromEffectId, fromBulletId);
}

// Members given as a Property are read through their setters, so reading characterId also looks up
// characterData and reading Equipping also subscribes to its changes. A new member needs a key
// number that is not yet taken.
ENGINE_DESCRIBE(PlayerRoleData) {
  type.Base<RoleData>().Tag("IRoleData", 1);
  type.Property("characterId", &PlayerRoleData::characterId, &PlayerRoleData::SetCharacterId).Key(30);
  ENGINE_FIELD(powerUps).Key(32);
  ENGINE_FIELD(basicMpMax).Key(34);
  ENGINE_FIELD(basicMpRecovery).Key(35);
  ENGINE_FIELD(basicLuck).Key(36);
  ENGINE_FIELD(basicEpRecovery).Key(37);
  type.Property("PowerUpHpScale", &PlayerRoleData::PowerUpHpScale, &PlayerRoleData::SetPowerUpHpScale)
      .Key(40);
  type.Property("PowerUpSharedHpScale", &PlayerRoleData::PowerUpSharedHpScale,
                &PlayerRoleData::SetPowerUpSharedHpScale)
      .Key(41);
  type.Property("Equipping", &PlayerRoleData::Equipping, &PlayerRoleData::SetEquipping).Key(42);
  // The role sets it again when it takes its place.
  type.Field("IsRest", &PlayerRoleData::isRest).Key(45).WriteOnly();
  type.Property("HpToRecover", &PlayerRoleData::HpToRecover, &PlayerRoleData::SetHpToRecover).Key(47);
  ENGINE_FIELD(bulletsInfo).Key(48);
  ENGINE_FIELD(attributeIntAddAfter).Key(49);
  type.AfterRead(&PlayerRoleData::OnAfterDeserialize);
}

void PlayerRoleData::Init(int hp, int mp, int attack, float moveSpeed, int def, float mpRecovery,
                          float epRecovery, float attackRate, int luck, const FreezeData* freezeData) {
  // The basics go in before the base Init because the InitProperties override reads them.
  basicMpMax = mp;
  basicMpRecovery = mpRecovery;
  basicEpRecovery = epRecovery;
  basicLuck = luck;
  RoleData::Init(hp, attack, moveSpeed, def, attackRate, freezeData, 0);
  // HP and MP are filled only now, since both maxima depend on the values set above.
  SetHp(HpMax());
  SetMp(MpMax());
  SetFreezePoint(0);
  // The mark starts level with HP, so nothing is recoverable yet. SetHp alone leaves the mark
  // where it was when HP goes down, which matters if Init runs on a record already in use.
  hpToRecover = Hp();
  SetBulletRecoverySpeed(kBulletRecoverySpeed);
  SetBulletExtraCapacity(0);
  SetBulletOverrideConsume(0);
  SetBulletOverrideCapacity(0);
}

void PlayerRoleData::InitProperties() {
  RoleData::InitProperties();
  SetMpMax(basicMpMax);
  SetMpRecovery(basicMpRecovery);
  SetEpRecovery(basicEpRecovery);
  SetLuck(basicLuck);
  SetBulletRecoverySpeed(kBulletRecoverySpeed);
  SetBulletExtraCapacity(0);
  SetBulletOverrideConsume(0);
  SetBulletOverrideCapacity(0);
  // Equipment HP is added to this map with +=, so without the clear an item worth 50 HP would
  // count as 100 after the second rebuild.
  attributeIntAddAfter.clear();
}

void PlayerRoleData::SetCharacterId(int id) {
  _cid = id;
  // Before the tables are loaded only the id is kept and characterData is null, so users of the
  // pointer must check it, as AddPowerUp does for its log line.
  characterData = DataManager::IsLoaded() ? DataManager::Instance().GetCharacterData(id) : nullptr;
}

PlayerRoleData::~PlayerRoleData() {
  if (_equippingData) _equippingData->OnEquipChanged.Unsubscribe(equipListener);
}

// Leaves the old slots before taking the new ones, so that only the current equipment can trigger
// a rebuild. It does not rebuild the stats itself; a caller that passes filled slots calls
// OnEquipChanged afterwards, as Clone does. Null just detaches.
void PlayerRoleData::SetEquipping(std::shared_ptr<EquippingData> equipping) {
  if (_equippingData) _equippingData->OnEquipChanged.Unsubscribe(equipListener);
  _equippingData = std::move(equipping);
  if (_equippingData) equipListener = _equippingData->OnEquipChanged.Subscribe([this] { OnEquipChanged(); });
}

void PlayerRoleData::OnEquipChanged() {
  // Resetting first makes the result depend only on what is worn now. With no equipment set, the
  // bare basic values remain.
  InitProperties();
  if (!_equippingData) return;
  for (const auto& [slot, item] : _equippingData->equip) {
    if (!item || !item->equipData) continue;
    for (const EquipData::EquipAttribute& attribute : item->equipData->attributes)
      ApplyEquipAttribute(attribute);
  }
}

void PlayerRoleData::ApplyEquipAttribute(const EquipData::EquipAttribute& attribute) {
  constexpr float kHundredths = 100;
  switch (attribute.type) {
    // Equipment HP comes after the multipliers, so that effects do not scale it.
    case AttributeType::Hp: attributeIntAddAfter[AttributeType::Hp] += attribute.value; break;
    case AttributeType::Mp:
    case AttributeType::Atk:
    case AttributeType::Def: attributeInt[attribute.type] += attribute.value; break;
    // The value is a percentage: 20 gives a scale of 1.2. It is assigned, not added to the scale.
    case AttributeType::Speed: moveSpeedScale = 1 + static_cast<float>(attribute.value) / kHundredths; break;
    case AttributeType::Luck: SetLuck(Luck() + attribute.value); break;
    case AttributeType::BulletOverrideCapacity:
    case AttributeType::BulletOverrideConsume:
      // The largest override wins whatever the slot order: items with 3 and 5 give 5.
      // InitProperties has put 0 there as the starting point.
      attributeInt[attribute.type] = std::max(ValueOr(attributeInt, attribute.type), attribute.value);
      break;
    default: break;
  }
}

void PlayerRoleData::GetAttributeAddAndMult(AttributeType type, float& addBefore, float& mult,
                                            float& addAfter) {
  RoleData::GetAttributeAddAndMult(type, addBefore, mult, addAfter);
  // The base call fills in the outputs first, and this adds to its result. With a base of 100, a
  // multiplier of 1.5 and 30 from equipment, HP comes to 180, not 195.
  if (const int* add = FindValue(attributeIntAddAfter, type)) addAfter += static_cast<float>(*add);
}

// Compares HP before and after the base call, so the mark follows the change that really took
// place, not the one asked for. A negative hpMax means the current maximum.
void PlayerRoleData::SetHp(int value, int hpMax) {
  const int max = hpMax < 0 ? HpMax() : hpMax;
  const int from = _hp;
  RoleData::SetHp(value, max);
  const int to = _hp;
  if (to == from) return;
  if (to < from) {
    lastHurtHp = from;
    lastHurtTime = 0;
    // A loss leaves hpToRecover alone and notes it as the height from which Update lets the mark
    // fall.
    maxRecoverHp = static_cast<float>(hpToRecover);
    return;
  }
  const int gain = to - from;
  // Healing lifts the mark by the same amount, within the maximum: at HP 60 with a mark of 80, a
  // gain of 10 gives 70 and 90. The upper bound is at least `to`, because std::clamp must not get
  // a low bound above its high one.
  hpToRecover = std::clamp(hpToRecover + gain, to, std::max(max, to));
  maxRecoverHp = std::clamp(maxRecoverHp + static_cast<float>(gain), static_cast<float>(to),
                            static_cast<float>(std::max(max, to)));
}

void PlayerRoleData::SetHpIgnoreRecover(int value) {
  const int max = HpMax();
  // Writes _hp directly, since going through SetHp would raise the mark along with HP. A maximum
  // of 0 gives 0 HP and a rate of 0, without a division.
  _hp = std::clamp(value, 0, std::max(max, 0));
  hpRate = max > 0 ? static_cast<float>(_hp) / static_cast<float>(max) : 0;
}

void PlayerRoleData::Update(float deltaTime) {
  lastHurtTime += deltaTime;
  if (Hp() >= hpToRecover) return;
  if (isRest) {
    restTime += deltaTime;
    if (restTime > HpRestRecoverStartTime) {
      // HP is worked out from the start of the rest, so truncation does not build up from frame to
      // frame. From 40 HP, 9 seconds of rest give 40 + 4 * 5 = 60, capped at the mark.
      const int rested =
          TruncateToInt(startRestHp + (restTime - HpRestRecoverStartTime) * HpRestRecoverSpeed);
      SetHpIgnoreRecover(std::min(hpToRecover, rested));
    }
    // The mark does not fall while the hero rests.
    return;
  }
  if (lastHurtTime <= HpCanRecoverLastTime) return;
  // Also computed from the noted height, not from the last truncated mark. From 100, with HP at
  // 60, the mark is 80 at 7 seconds and meets HP at 9, where it stops.
  const float mark = maxRecoverHp - (lastHurtTime - HpCanRecoverLastTime) * HpCanRecoverDropSpeed;
  if (mark > static_cast<float>(Hp())) {
    hpToRecover = TruncateToInt(mark);
  } else {
    hpToRecover = Hp();
    lastHurtTime = 0;
  }
}

void PlayerRoleData::SetRest(bool rest) {
  isRest = rest;
  if (!rest) return;
  // Calling this with true during a rest starts the wait again from the present HP.
  restTime = 0;
  startRestHp = static_cast<float>(Hp());
}

void PlayerRoleData::RecoverMp(float add) {
  mpFloat += add;
  if (mpFloat < 1) return;
  // Only whole points are paid out and the rest is carried over: three calls with 0.4 give one
  // point and leave about 0.2.
  const float whole = std::floor(mpFloat);
  SetMp(Mp() + TruncateToInt(whole));
  mpFloat -= whole;
}

std::shared_ptr<PowerUpStatus> PlayerRoleData::AddPowerUp(const PowerUpData* powerUp, int level,
                                                          PowerUpSource source, int sourceId) {
  // The typed empty pointer selects the overload that takes a status; a bare nullptr would go to
  // the one that takes replaceData.
  return AddPowerUp(powerUp, level, std::shared_ptr<PowerUpStatus>(), source, sourceId);
}

std::shared_ptr<PowerUpStatus> PlayerRoleData::AddPowerUp(const PowerUpData* powerUp, int level,
                                                          const PowerUpData* replaceData,
                                                          PowerUpSource source, int sourceId) {
  std::shared_ptr<PowerUpStatus> tobeReplace;
  if (replaceData) {
    const bool wantRune = source == PowerUpSource::RuneInit;
    for (const auto& owned : powerUps) {
      if (owned->id == replaceData->id && (owned->source == PowerUpSource::RuneInit) == wantRune) {
        tobeReplace = owned;
        break;
      }
    }
  }
  // When no owned copy matched, the pointer is empty and this is a plain addition.
  return AddPowerUp(powerUp, level, std::move(tobeReplace), source, sourceId);
}

std::shared_ptr<PowerUpStatus> PlayerRoleData::AddPowerUp(const PowerUpData* powerUp, int level,
                                                          std::shared_ptr<PowerUpStatus> tobeReplace,
                                                          PowerUpSource source, int sourceId) {
  const DataManager& registry = DataManager::Instance();
  if (level < 0) {
    LogInfo("AddPowerUp {} {} lv {}", characterData ? characterData->name : std::string(),
            powerUp ? powerUp->id : 0, level);
  }
  if (powerUp) {
    const PowerUpData* inDict = registry.GetPowerUp(powerUp->id);
    if (inDict && inDict != powerUp) {
      LogInfo("powerUpInDict != AddPowerUp {}.{}", powerUp->id, powerUp->GetName());
      // The table's own record takes the place of another object with the same id. An id the table
      // does not know keeps the pointer passed in.
      powerUp = inDict;
    }
  }
  if (tobeReplace) {
    if (level < 0) LogInfo("tobeReplace lv {}", tobeReplace->level);
    const bool bothRune =
        (tobeReplace->source == PowerUpSource::RuneInit) == (source == PowerUpSource::RuneInit);
    // bothRune is also true when neither comes from a rune. The old status therefore stays only
    // when the ids are equal and exactly one of the two is a rune's, which lets both copies exist
    // side by side.
    if (!powerUp || tobeReplace->id != powerUp->id || bothRune) std::erase(powerUps, tobeReplace);
  }
  auto added = std::make_shared<PowerUpStatus>(powerUp, level, source, sourceId);
  powerUps.push_back(added);
  UpdatePowerUpHpScale();
  // Comes after the list and the multiplier are up to date, so listeners see the new state.
  // tobeReplace still holds the old status, which keeps the raw pointer valid during the call.
  onPowerUpsChanged(tobeReplace.get(), added.get(), source);
  if (powerUp) {
    if (powerUp->IsSkill()) {
      OnStatisticsNotice(CountNotice(RecordItem::SkillGainCount, powerUp->dataId));
      OnStatisticsNotice(ChangeSkillNotice{powerUp, tobeReplace ? tobeReplace->data : nullptr, source});
    } else if (powerUp->IsPassive()) {
      OnStatisticsNotice(CountNotice(RecordItem::PowerUpPassiveGainCount, powerUp->dataId));
    }
  }
  return added;
}

void PlayerRoleData::RemovePowerUp(const PowerUpData* powerUp, PowerUpSource source, int sourceId) {
  if (!powerUp) return;
  if (const PowerUpData* inDict = DataManager::Instance().GetPowerUp(powerUp->id);
      inDict && inDict != powerUp) {
    LogInfo("powerUpInDict != RemovePowerUp {}.{}", powerUp->id, powerUp->GetName());
    powerUp = inDict;
  }
  const auto matches = [&](const std::shared_ptr<PowerUpStatus>& owned) {
    if (owned->id != powerUp->id) return false;
    // An unknown source ends the test here, so sourceId is then ignored as well.
    if (source == PowerUpSource::Unknown) return true;
    if (owned->source != source) return false;
    return sourceId == 0 || owned->SourceId() == sourceId;
  };
  const auto found = std::ranges::find_if(powerUps, matches);
  if (found == powerUps.end()) return;
  // This reference keeps the status alive past the erase, for the listeners below. Only the first
  // match is removed.
  const std::shared_ptr<PowerUpStatus> removed = *found;
  powerUps.erase(found);
  UpdatePowerUpHpScale();
  onPowerUpsChanged(removed.get(), nullptr, source);
}

std::shared_ptr<PowerUpStatus> PlayerRoleData::FindPowerUp(int powerUpId) const {
  for (const auto& owned : powerUps) {
    if (owned->id == powerUpId) return owned;
  }
  return nullptr;
}

std::shared_ptr<PowerUpStatus> PlayerRoleData::FindPowerUp(PowerUpType type) const {
  for (const auto& owned : powerUps) {
    // data can be null, because AddPowerUp also accepts a null power-up.
    if (owned->data && owned->data->type == type) return owned;
  }
  return nullptr;
}

int PlayerRoleData::GetPowerUpNum() const {
  int count = 0;
  for (const auto& owned : powerUps) {
    if (!owned->data || owned->data->IsMeta()) continue;
    // A level below 1 still counts as one. The three skill types below then lose one, so their
    // first level is free: a passive at level 3 and a NormalSkill at level 3 give 3 + 2 = 5.
    count += std::max(owned->level, 1);
    switch (owned->data->type) {
      case PowerUpType::RollSkill:
      case PowerUpType::NormalSkill:
      case PowerUpType::CharcterSpecialSkill: --count; break;
      default: break;
    }
  }
  return count;
}

// Has to run after each change to powerUps, since the multiplier is stored and not worked out when
// read.
void PlayerRoleData::UpdatePowerUpHpScale() {
  powerUpHpScale = DataManager::Instance().GetCharacterPowerUpHpScale(_cid, GetPowerUpNum(), false);
}

std::shared_ptr<PlayerRoleData> PlayerRoleData::Clone() {
  auto copy = std::make_shared<PlayerRoleData>();
  copy->Init(basicHpMax, basicMpMax, basicAttack, basicMoveSpeed, basicDef, basicMpRecovery, basicEpRecovery,
             basicAttackRate, basicLuck, freeze);
  copy->SetHp(Hp());
  // The copy gets its own slots object, so changing equipment on one hero does not notify the
  // other.
  auto equipping = std::make_shared<EquippingData>();
  if (_equippingData) {
    equipping->equip = _equippingData->equip;
    equipping->weapon = _equippingData->weapon;
    equipping->equipSkill = _equippingData->equipSkill;
    equipping->currentWeaponSlot = _equippingData->currentWeaponSlot;
  }
  copy->SetEquipping(std::move(equipping));
  // The slots were filled before the copy subscribed, so no event has applied them yet.
  copy->OnEquipChanged();
  copy->SetCharacterId(_cid);
  return copy;
}

std::string PlayerRoleData::GetStatsString() {
  return fmt::format("HP: {}/{}\nMP: {}/{}\nAttack: {}\nDefence: {}\nMove Speed: {}\nAttack Rate: {}\n", Hp(),
                     HpMax(), Mp(), MpMax(), Attack(), Def(), MoveSpeed(), AttackRate());
}

// This class adds no step of its own; its setters have already done their lookups and
// subscriptions during the read.
void PlayerRoleData::OnAfterDeserialize() { RoleData::OnAfterDeserialize(); }

}  // namespace game
