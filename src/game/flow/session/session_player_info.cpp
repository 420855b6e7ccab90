/*
 * Keeps a player's power-ups for a run and passes their effects on to the roles of the player's
 * characters. Shared power-ups go into one list and to the roles; talents and runes go into two
 * others. Those with a meta effect are not given to roles but indexed by effect type, for lookups
 * by the session. The indexes repeat what the lists hold, so adding, removing and loading must
 * keep both in step. Adding or removing ends in OnPowerUpsChanged, which refreshes the health
 * scale and the change counter.
 */
#include "game/data/records/session_player_info.h"

#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/records/player_role_data.h"
#include "game/player/player_entity.h"
#include "game/roles/role/role_status_data.h"
#include "game/world/battle/battle_object_status.h"

namespace game {
namespace {

constexpr int kHashLimit = 99'999'999;

const EffectDataNew* MetaEffect(const PowerUpStatus& status) {
  return status.effect && status.effect->type == EffectTypeNew::Meta ? status.effect : nullptr;
}

}  // namespace

// Null as soon as one link is missing or of another type, which GameSession::CanBeResumed takes as
// a reason to refuse.
std::shared_ptr<PlayerRoleData> SessionCharacterInfo::SavedRoleData() const {
  if (!status) return nullptr;
  const auto role = std::dynamic_pointer_cast<RoleControllerStatusData>(status->statusData);
  return role ? std::dynamic_pointer_cast<PlayerRoleData>(role->roleData) : nullptr;
}

// Spends nothing when the energy falls short. An exact match is enough: 3 of 3 leaves 0. With
// checkOnly it just answers.
bool SessionPlayerInfo::TryConsumeUltraEnergy(float value, bool checkOnly) {
  if (UltraEnergy < value) return false;
  if (!checkOnly) UltraEnergy -= value;
  return true;
}

bool SessionPlayerInfo::TryConsumeSpecialEnergy(float value, bool checkOnly) {
  if (SpecialEnergy < value) return false;
  if (!checkOnly) SpecialEnergy -= value;
  return true;
}

// The pointers are borrowed from characterInfos; use them at once rather than keep them.
std::vector<PlayerRoleData*> SessionPlayerInfo::Roles() const {
  std::vector<PlayerRoleData*> roles;
  for (const auto& character : characterInfos) {
    if (character && character->data) roles.push_back(character->data.get());
  }
  return roles;
}

// Answers null for a power-up that is neither shared nor passive, and nothing is stored then.
std::shared_ptr<PowerUpStatus> SessionPlayerInfo::AddPowerUp(const PowerUpData* powerUp, int level,
                                                             PowerUpSource source, int sourceId) {
  std::shared_ptr<PowerUpStatus> added;
  if (powerUp && powerUp->IsShare()) {
    // A shared power-up is held once: adding it again replaces the old status, so levels do not
    // add up. Level 2 after level 1 gives 2, not 3.
    if (std::ranges::any_of(powerUpStatuses,
                            [&](const auto& status) { return status && status->data == powerUp; })) {
      RemovePowerUp(powerUp);
    }
    added = std::make_shared<PowerUpStatus>(powerUp, level, source, sourceId);
    AddSharedPassive(added);
  } else if (powerUp && powerUp->IsPassive()) {
    added = std::make_shared<PowerUpStatus>(powerUp, level, source, sourceId);
    AddMetaPassive(added);
  }
  OnPowerUpsChanged();
  return added;
}

void SessionPlayerInfo::AddSharedPassive(const std::shared_ptr<PowerUpStatus>& status) {
  powerUpStatuses.push_back(status);
  for (PlayerRoleData* role : Roles())
    role->AddPowerUp(status->data, status->level, status->source, status->sourceId);
}

void SessionPlayerInfo::AddMetaPassive(const std::shared_ptr<PowerUpStatus>& status) {
  (status->data->type == PowerUpType::MetaPassive ? talentStatuses : runeStatuses).push_back(status);
  if (!status->effect) return;
  // Meta effects act through the lookups below, not through a role. The latest one of a type
  // becomes the one that GetOneTalentByMetaType answers.
  if (const EffectDataNew* meta = MetaEffect(*status)) {
    powerUpByMetaType[meta->subType] = status;
    powerUpListByMetaType[meta->subType].push_back(status);
    return;
  }
  for (const auto& character : characterInfos) {
    if (!character || !character->data) continue;
    if (DataManager::Instance().CheckCharCanUsePowerUp(character->data->characterId(), *status->data)) {
      character->data->AddPowerUp(status->data, status->level, status->source, status->sourceId);
    }
  }
}

void SessionPlayerInfo::RemovePowerUp(const PowerUpData* powerUp) {
  if (!powerUp) return;
  if (powerUp->IsShare()) {
    // The roles hold their own entries, which erasing the status from the list here would not
    // touch.
    for (PlayerRoleData* role : Roles()) role->RemovePowerUp(powerUp, PowerUpSource::Unknown);
  }
  std::erase_if(powerUpStatuses, [&](const auto& status) { return status && status->data == powerUp; });
  OnPowerUpsChanged();
}

// Takes the pointer by value: a caller may pass an element of the list that is erased from, and
// the status must outlive that.
void SessionPlayerInfo::RemoveMetaPowerUp(std::shared_ptr<PowerUpStatus> status) {
  if (!status) return;
  const bool isTalent = status->data && status->data->type == PowerUpType::MetaPassive;
  std::erase(isTalent ? talentStatuses : runeStatuses, status);
  if (const EffectDataNew* meta = MetaEffect(*status)) {
    if (const auto list = powerUpListByMetaType.find(meta->subType); list != powerUpListByMetaType.end()) {
      std::erase(list->second, status);
      if (list->second.empty()) {
        // An empty list goes together with its single entry, so that a lookup finds nothing rather
        // than a removed status.
        powerUpListByMetaType.erase(list);
        powerUpByMetaType.erase(meta->subType);
      } else {
        // The newest that is left takes over: with A then B, removing B makes A the answer again.
        powerUpByMetaType[meta->subType] = list->second.back();
      }
    }
  } else if (status->effect) {
    for (PlayerRoleData* role : Roles()) role->RemovePowerUp(status->data, status->source, status->sourceId);
  }
  OnPowerUpsChanged();
}

void SessionPlayerInfo::OnPowerUpsChanged() {
  CheckHpScale();
  GenHash();
}

// Works the scale out afresh from the whole count, so repeated calls do not pile up.
void SessionPlayerInfo::CheckHpScale() {
  const int count = GetPowerUpNum();
  for (PlayerRoleData* role : Roles()) {
    role->SetPowerUpSharedHpScale(
        DataManager::Instance().GetCharacterPowerUpHpScale(role->characterId(), count, true));
  }
}

int SessionPlayerInfo::GetPowerUpNum() const {
  int count = 0;
  for (const auto& status : powerUpStatuses) {
    // A level below 1 still counts as one: levels 0, 1 and 3 make 5. Talents and runes sit in
    // other lists and are not counted.
    if (status && !(status->data && status->data->IsMeta())) count += std::max(status->level, 1);
  }
  return count;
}

PowerUpStatusList SessionPlayerInfo::GetMetaPowerUps() const {
  PowerUpStatusList all = talentStatuses;
  all.insert(all.end(), runeStatuses.begin(), runeStatuses.end());
  return all;
}

PowerUpStatus* SessionPlayerInfo::GetOneTalentByMetaType(EffectSubType subType) const {
  const auto found = powerUpByMetaType.find(subType);
  return found == powerUpByMetaType.end() ? nullptr : found->second.get();
}

const PowerUpStatusList& SessionPlayerInfo::GetAllTalentsByMetaType(EffectSubType subType) const {
  // Static, so the reference stays valid when there is no list to point to.
  static const PowerUpStatusList kNone;
  const auto list = powerUpListByMetaType.find(subType);
  return list == powerUpListByMetaType.end() ? kNone : list->second;
}

// Finds the character by the identity of its role data, not by id. The answer is 0 for an entity
// that is not one of this player's.
int SessionPlayerInfo::GetBackupSkillNum(const PlayerEntity& player) const {
  for (size_t i = 0; i < characterInfos.size(); ++i) {
    if (!characterInfos[i] || !player.data || characterInfos[i]->data != player.data) continue;
    // A save from before a character joined holds a shorter list.
    return i < characterBackupSkill.size() ? characterBackupSkill[i] : 1;
  }
  return 0;
}

// A change counter rather than a digest of the contents: 5 becomes 6, and 99,999,999 goes back to
// 1, so 0 does not come up again.
void SessionPlayerInfo::GenHash() { powerUpPassiveHash = powerUpPassiveHash % kHashLimit + 1; }

void SessionPlayerInfo::OnDeserializedMethod() const {}

// Rebuilds the indexes from the lists. Talents come before runes, as at the start of a run, so a
// rune ends up as the latest where both have the same effect type.
void SessionPlayerInfo::OnAfterDeserialize() {
  powerUpByMetaType.clear();
  powerUpListByMetaType.clear();
  for (const auto& status : GetMetaPowerUps()) {
    if (const EffectDataNew* meta = status ? MetaEffect(*status) : nullptr) {
      powerUpByMetaType[meta->subType] = status;
      powerUpListByMetaType[meta->subType].push_back(status);
    }
  }
}

}  // namespace game
