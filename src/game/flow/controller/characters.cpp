// The heroes of the level: the local pair and the others, changing a character, and the two halves of
// restoring a saved run.
#include "engine/camera/follow_camera.h"
#include "game/data/data_manager.h"
#include "game/data/records/inventory.h"
#include "game/data/records/item_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/rows/role_rows.h"
#include "game/effects/summon_unit.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/managers.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/panel_host.h"
#include "game/foundation/ui_index.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/objects/interactables/exit_point_entity.h"
#include "game/level/objects/interactables/portal_entity.h"
#include "game/level/objects/items/item_entity.h"
#include "game/level/objects/lights/unit_shadows.h"
#include "game/level/objects/map/map_render_controller.h"
#include "game/level/objects/traps/trap_entity.h"
#include "game/player/player_entity.h"
#include "game/player/player_shift_controller.h"
#include "game/player/views/player.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/storage/records/main_game_save_data.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/panels/panel_loading.h"
#include "game/ui/run/hud/char_statuses.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

// The farthest that a summon is put from its anchor, in cells along each axis.
constexpr int kSummonPlaceRange = 3;
constexpr int kSummonPlaceTries = 1000;
// The extra steps that a path to the anchor may take beyond the straight count of cells.
constexpr int kSummonPathSlack = 2;

// MyPlayers returns a reference, so the empty answer needs an object that outlives the call.
const GameController::Players kNoPlayers;

// The characters' rows that may be played.
std::vector<const CharacterData*> UsableCharacters() {
  std::vector<const CharacterData*> usable;
  for (const CharacterData* row : Game::Data().characterDataList) {
    if (row && row->disable == DisableType::None) usable.push_back(row);
  }
  return usable;
}

}  // namespace

// ---- The player lists

PlayerEntity* GameController::MyPlayer() {
  // The hero in play, which the shifter decides; MyFirstPlayer instead gives the one in slot 0,
  // whoever is in play.
  PlayerShiftController* shifter = MyPlayerShifter();
  return shifter ? shifter->GetMainPlayer() : nullptr;
}

// Null until LateInitCharacters has filled the shifters. A negative index turns into a huge one in
// the cast and fails the range check as well.
PlayerShiftController* GameController::MyPlayerShifter() {
  const GameController* self = Instance();
  if (!self || self->playerShifters.empty()) return nullptr;
  const size_t index = static_cast<size_t>(Game::MyPlayerIndex);
  return index < self->playerShifters.size() ? self->playerShifters[index].Get() : nullptr;
}

// The result refers into allPlayers, so don't hold it across CreateAllPlayerObjects or
// CreatePlayerObject, which clear or resize that list.
const GameController::Players& GameController::MyPlayers() {
  const GameController* self = Instance();
  const size_t index = static_cast<size_t>(Game::MyPlayerIndex);
  if (!self || index >= self->allPlayers.size()) return kNoPlayers;
  return self->allPlayers[index];
}

PlayerEntity* GameController::MyFirstPlayer() {
  const Players& players = MyPlayers();
  return players.empty() ? nullptr : players.front().Get();
}

SessionPlayerInfo* GameController::MyPlayerInfo() { return Game::Session().LocalPlayerInfo(); }

// One hero for each shifter, without the backups. Empty shifters are skipped, so a position in the
// result need not be a player's index.
std::vector<PlayerEntity*> GameController::CurrentPlayers() {
  std::vector<PlayerEntity*> players;
  if (const GameController* self = Instance()) {
    for (const Ref<PlayerShiftController>& shifter : self->playerShifters) {
      if (shifter) players.push_back(shifter->GetMainPlayer());
    }
  }
  return players;
}

std::vector<PlayerEntity*> GameController::OtherPlayers() {
  std::vector<PlayerEntity*> players;
  if (const GameController* self = Instance()) {
    for (size_t i = 0; i < self->playerShifters.size(); ++i) {
      if (static_cast<int>(i) == Game::MyPlayerIndex || !self->playerShifters[i]) continue;
      players.push_back(self->playerShifters[i]->GetMainPlayer());
    }
  }
  return players;
}

// Searches the local player's heroes alone; a hero of somebody else gives -1.
int GameController::GetPlayerIndex(const PlayerEntity* player) const {
  const Players& players = MyPlayers();
  for (size_t i = 0; i < players.size(); ++i) {
    if (players[i].Get() == player) return static_cast<int>(i);
  }
  return -1;
}

PlayerEntity* GameController::PlayerDataToPlayer(const PlayerRoleData* data) const {
  for (const Ref<PlayerEntity>& player : MyPlayers()) {
    // Compared by address: a copy of the record with the same contents doesn't match.
    if (player && player->data.get() == data) return player.Get();
  }
  return nullptr;
}

// ---- Creating the characters

Routine GameController::InitCharacters() {
  // One skeleton is prepared per frame, so the loading screen can advance between them.
  for (const CharacterData* row : UsableCharacters()) {
    ObjectsManager::Instance()->PrepareObject(row->GetSkeletonPrefabInfo(), 1);
    StepLoading();
    co_await NextFrame();
  }
  CreateAllPlayerObjects({});
  co_await NextFrame();
}

// Rebuilds allPlayers so that its indices match the session's: an info that is null still gets an
// empty list, and the players after it keep their numbers.
void GameController::CreateAllPlayerObjects(const OnPlayerObjectMade& made) {
  allPlayers.clear();
  // A copy of the list, so the loop doesn't depend on the session's own while the callback runs.
  const auto playerInfos = Game::Session().playerInfos;
  for (size_t i = 0; i < playerInfos.size(); ++i) {
    allPlayers.emplace_back();
    const std::shared_ptr<SessionPlayerInfo>& info = playerInfos[i];
    if (!info) continue;
    for (size_t k = 0; k < info->characterInfos.size(); ++k) {
      // A missing character leaves its slot empty if a later one follows, since CreatePlayerObject
      // grows the list up to the index it is given. If the last one is missing, the list is
      // shorter than characterInfos.
      if (!info->characterInfos[k]) continue;
      PlayerEntity& player =
          CreatePlayerObject(static_cast<int>(i), static_cast<int>(k), *info->characterInfos[k], info);
      if (made) made(player, static_cast<int>(i), static_cast<int>(k), *info);
    }
  }
}

// Fills one slot, either by initialising the hero already there again or by making and registering
// a new one. LateInitCharacters must still connect new heroes to a shifter; ChangeCharacter does
// this itself for the back slot.
PlayerEntity& GameController::CreatePlayerObject(int playerIndex, int characterIndex,
                                                 const SessionCharacterInfo& character,
                                                 const std::shared_ptr<SessionPlayerInfo>& playerInfo) {
  // Both lists grow on demand: character 1 of a player without heroes gives two slots, the first
  // of them empty.
  if (allPlayers.size() <= static_cast<size_t>(playerIndex)) allPlayers.resize(playerIndex + 1);
  Players& slots = allPlayers[playerIndex];
  if (slots.size() <= static_cast<size_t>(characterIndex)) slots.resize(characterIndex + 1);

  const bool isCurrent = characterIndex == playerInfo->CurrentIndex;
  using ControlType = PlayerEntity::ControlType;
  // Ownership is asked first, so the current hero of another player is still under network
  // control. Of the local heroes, the current one obeys the player and the others the system.
  const ControlType control = playerIndex != Game::MyPlayerIndex ? ControlType::NetworkControl
                              : isCurrent                        ? ControlType::PlayerControl
                                                                 : ControlType::SystemControl;
  const int characterId = character.data ? character.data->characterId() : 0;
  Ref<PlayerEntity>& slot = slots[characterIndex];
  if (slot) {
    // A change of character within the level: the entity keeps its id and its record.
    slot->Init(characterId, control, character.data, playerInfo.get(), character.status.get());
    if (!isCurrent) slot->SetRest();
    return *slot;
  }
  Player* view = GameFunctions::CreatePlayerObject(Vec3(0));
  PlayerEntity* entity = view ? view->Entity() : nullptr;
  // The method returns a reference and has no way to report a missing hero, so it throws and the
  // slot stays empty.
  if (!entity) throw std::runtime_error("The player's template made no hero");
  // Counting up first gives each new entity the next number; a slot that is reused takes none.
  ObjectsManager::Instance()->RegisterSpecialObject(*entity, true, ++playerId);
  // ChangeSharedPassive finds a hero's owner through this map.
  playerToPlayerInfo.insert_or_assign(Ref<PlayerEntity>(entity), playerInfo);
  entity->Init(characterId, control, character.data, playerInfo.get(), character.status.get());
  entity->backpack = playerInfo->backpack;
  if (!isCurrent) entity->SetRest();
  // Stored after the setup, so the slot is filled by a hero that has been through Init.
  slot = entity;
  return *entity;
}

// Runs after CreateAllPlayerObjects, as it works on the heroes in allPlayers. Each session entry
// gets a shifter, even one that is null, because MyPlayerShifter looks them up by the player's
// index.
void GameController::LateInitCharacters() {
  playerShifters.clear();
  const auto& playerInfos = Game::Session().playerInfos;
  for (size_t i = 0; i < playerInfos.size(); ++i) {
    const std::shared_ptr<SessionPlayerInfo>& info = playerInfos[i];
    // Since the loop goes up one at a time, a list that is too short has exactly i entries here,
    // and the new one lands at index i.
    Players& players = allPlayers.size() > i ? allPlayers[i] : allPlayers.emplace_back();
    if (info) {
      // Bounded by both lists, because characterInfos can be longer than the heroes made from it.
      for (size_t k = 0; k < info->characterInfos.size() && k < players.size(); ++k) {
        PlayerEntity* player = players[k].Get();
        if (!player) continue;
        // Every slot but the first starts as a backup, and is marked so before its late setup.
        if (k != 0) player->SetAsBackup(nullptr);
        const auto& character = info->characterInfos[k];
        player->ManualLateInit(character ? character->status.get() : nullptr);
      }
    }
    SceneObject& object = SceneObject::Create(fmt::format("Shifter_{}", i));
    auto& shifter = object.AddComponent<PlayerShiftController>();
    playerShifters.push_back(&shifter);
    // A shifter handles two heroes, the first and its backup; either may be null.
    PlayerEntity* first = players.empty() ? nullptr : players[0].Get();
    PlayerEntity* second = players.size() >= 2 ? players[1].Get() : nullptr;
    shifter.Init(info, first, second, static_cast<int>(i) != Game::MyPlayerIndex);
  }
  // ChangeCharacter uses this copy of the index.
  myPlayerIndex = Game::MyPlayerIndex;
  if (mainFollowCamera) mainFollowCamera->target = cameraTarget;
  // Has to follow the loop: it asks MyPlayer, which goes through the shifters just made.
  FollowMainPlayer();
}

void GameController::FollowMainPlayer() {
  PlayerEntity* main = MyPlayer();
  Player* view = main ? main->obj.Get() : nullptr;
  if (view) {
    // OnLateFrame moves the light to this point each frame, so it must be replaced when another
    // hero becomes the main one.
    lightPoint = view->lightDynamicPoint;
    lightPointForUnit = view->lightForUnitPoint;
    // Moves the light at once instead of leaving it at the old place until the next late frame.
    if (lightFollow && lightPoint) lightFollow->SetPosition(lightPoint->Position());
    if (auto* shadow = view->GetComponentInChildren<UnitShadow>(false)) shadow->SetAsPlayerShadow();
  }
}

// ---- Changing a character

void GameController::ChangeCharacter(int slotIndex, int characterId) {
  const int myIndex = myPlayerIndex;
  // The session changes first, because the record in characterInfos that the hero is built from
  // below must already be the new character's.
  Game::Session().ChangeCharacter(slotIndex, characterId, myIndex);
  SessionPlayerInfo* info = MyPlayerInfo();
  if (!info || static_cast<size_t>(slotIndex) >= info->characterInfos.size()) return;
  const std::shared_ptr<SessionPlayerInfo> shared = Game::Session().playerInfos[myIndex];
  PlayerEntity& player = CreatePlayerObject(myIndex, slotIndex, *info->characterInfos[slotIndex], shared);
  // Slot 0 needs no word to the shifter if its entity is reused; a back hero may be new, so the
  // shifter is told.
  if (slotIndex != 0) {
    if (PlayerShiftController* shifter = MyPlayerShifter()) shifter->SetBackPlayer(&player);
  }
  if (UIIndex* index = UIIndex::Instance(); index && index->charStatuses) {
    index->charStatuses->SetPlayer(MyPlayers().empty() ? nullptr : MyPlayers()[0].Get(), nullptr);
    index->charStatuses->CheckCharacters();
  }
  // Comes last, since the pool is built from the character ids that the session change has set.
  Game::Data().InitPowerUpsPool(info->characterIds, false);
}

// Gives a weapon to the back hero, first turning that hero into the character who carries its
// type. An item from the level takes precedence over itemData, which is then overwritten. Nothing
// happens for an item without equipment data or a weapon that no usable character carries.
void GameController::ChangeCharacterAndEquipWeapon(ItemEntity* item, std::shared_ptr<ItemData> itemData,
                                                   bool dontDropOldWeapon) {
  if (item) itemData = item->data;
  if (!itemData || !itemData->equipData) return;
  const int characterId = WeaponCarrierId(*itemData);
  PlayerShiftController* shifter = MyPlayerShifter();
  if (characterId == 0 || !shifter) return;

  PlayerEntity* back = shifter->GetBackPlayer();
  const auto currentWeapon = [](const PlayerEntity& player) {
    const auto& equipping = player.data ? player.data->Equipping() : nullptr;
    return equipping ? equipping->CurrentWeapon() : nullptr;
  };
  if (back) {
    // The back hero already holds this very weapon, so it returns before anything is dropped.
    if (currentWeapon(*back) == itemData) return;
    // Dropped before the change of character, which initialises the same entity with another
    // record.
    if (!dontDropOldWeapon) back->DropCurrentWeapon();
  }
  // Slot 1 is the back slot. If the right character is already there, the change is skipped and
  // the weapon alone is swapped.
  if (!back || back->GetCharacterId() != characterId) {
    ChangeCharacter(1, characterId);
    // Asked again because there may have been no back hero before the change.
    back = shifter->GetBackPlayer();
    if (!back) return;
  }
  // An item in the level is picked up as an object; bare data has no object and goes straight into
  // the slot.
  if (item) {
    back->PickEquipToSlot(*item, 0, true);
  } else if (back->data && back->data->Equipping()) {
    back->data->Equipping()->EquipItem(itemData, 0);
  }
}

int GameController::WeaponCarrierId(const ItemData& weapon) {
  if (!weapon.equipData) return 0;
  const int weaponType = static_cast<int>(weapon.equipData->weaponType);
  int characterId = 0;
  for (const CharacterData* row : UsableCharacters()) {
    for (const WeightInt& entry : row->weaponArray) {
      // The search goes on after a match, so the last usable row wins: if characters 3 and 7, in
      // that order, both list the type, the result is 7. With no match it stays 0, which callers
      // read as no carrier.
      if (entry.value == weaponType) characterId = row->id;
    }
  }
  return characterId;
}

void GameController::SetAsNoBackPlayer() {
  if (PlayerShiftController* shifter = MyPlayerShifter()) shifter->SetAsNoBackPlayer();
}

// Keeps the owner's shared passives in step when a power-up changes. Either status may be null,
// for a pure gain or loss, and other types are ignored. A null player means the hero in play.
void GameController::ChangeSharedPassive(PlayerEntity* player, const PowerUpStatus* oldStatus,
                                         const PowerUpStatus* newStatus, PowerUpSource source) {
  if (!player) player = MyPlayer();
  const std::shared_ptr<SessionPlayerInfo>* found = playerToPlayerInfo.Find(Ref<PlayerEntity>(player));
  if (!found || !*found) return;
  SessionPlayerInfo& info = **found;
  const auto isShared = [](const PowerUpStatus* status) {
    return status && status->data && status->data->type == PowerUpType::SharePassive;
  };
  // Removal goes by data alone. When a passive merely changes level, both statuses can share that
  // data, so the old one has to go before the new one is added.
  if (isShared(oldStatus)) info.RemovePowerUp(oldStatus->data);
  if (isShared(newStatus)) info.AddPowerUp(newStatus->data, newStatus->level, source, 0);
}

void GameController::NetworkRealStartGame() {
  if (UIIndex* index = UIIndex::Instance(); index && index->panelWaiting) index->panelWaiting->Pop();
  CurrentPhase = Phase::GameBeforePlayerMove;
  // The cell is noted here, in the phase before the player moves, so it is where the run begins.
  playerStartPoint = MyPlayerCell();
  LogInfo("playerStartPoint {}", playerStartPoint.ToString());
  ObjectsManager::Instance()->CheckCellStatus(true);
}

// ---- Restoring a saved run

std::shared_ptr<MainGameSaveData> GameController::LoadGame() {
  std::shared_ptr<MainGameSaveData> save = UserDataManager::GameSaveData();
  if (!save) return nullptr;
  LevelTime = save->LevelTime;
  treasureBoxRoom = save->treasureTriggerRoom;
  activePortals = save->activePortals;
  loadedPlayerHadMoved = save->isPlayerStart;
  // A save without session data leaves the current session in place.
  if (save->sessionData) {
    GameSession::SetAsInstance(save->sessionData);
    // The session that the save holds has just replaced the old one: ask for it anew.
    Game::Session().LoadSession();
  }
  if (levelGen) {
    levelGen->exitRoom = save->exitRoomData;
    levelGen->exitRoomSp = save->exitRoomDataSp;
    // These rooms know their traps by id; LateLoadGame turns the ids into references.
    levelGen->trapRooms = save->trapRooms;
    levelGen->hiddenRooms = save->hiddenRooms;
  }
  return save;
}

// The second half of a restore, for which the level's objects must exist, since portals, doors,
// enemies and traps are looked up by id.
void GameController::LateLoadGame() {
  Managers* managers = Managers::Instance();
  ObjectsManager& objects = *ObjectsManager::Instance();
  // Done before the check of loadedData, so portals reach the minimap even when there is no save
  // to finish.
  for (const auto& [portalId, position] : activePortals) {
    auto* portal = objects.GetObject<PortalEntity>(portalId);
    if (portal && managers && managers->map) managers->map->AddMiniMapPortal(*portal);
  }
  if (!loadedData) return;
  MainGameSaveData& save = *loadedData;
  if (save.exitDoorId == 0) {
    save.sealStoneEnemiesId = save.sealStoneEnemiesIdSp;
    save.exitDoorId = save.exitDoorIdSp;
    save.exitRoomData = save.exitRoomDataSp;
    save.exitEnemyGroup = save.exitEnemyGroupSp;
    save.exitEnemyGroupSp = nullptr;
    save.exitDoorIdSp = 0;
  }
  LoadExitInfo(save.sealStoneEnemiesId, save.exitEnemyGroup, save.exitRoomData, save.exitDoorId,
               ExtraRoomSpecialType::Exit);
  LoadExitInfo(save.sealStoneEnemiesIdSp, save.exitEnemyGroupSp, save.exitRoomDataSp, save.exitDoorIdSp,
               ExtraRoomSpecialType::ExitSp);
  if (levelGen) {
    for (const std::shared_ptr<ExtraRoomData>& room : levelGen->trapRooms) {
      if (!room) continue;
      // Rebuilt from the ids with one entry for each, so the two lists stay parallel even where an
      // id finds no object.
      room->traps.clear();
      for (const int id : room->trap_ids) room->traps.emplace_back(objects.GetObject<TrapEntity>(id));
    }
  }
  // Lets go of the save, so a second call would stop after the portals.
  loadedData = nullptr;
}

void GameController::LoadExitInfo(const std::vector<int>& enemyIds, const std::shared_ptr<EnemyGroup>& group,
                                  const std::shared_ptr<ExtraRoomData>& room, int doorId,
                                  ExtraRoomSpecialType type) {
  // The generator gets its group even if no exit record is found below.
  if (levelGen)
    (type == ExtraRoomSpecialType::Exit ? levelGen->exitEnemyGroup : levelGen->exitEnemyGroupSp) = group;
  // The door's id is the exact key; an id below 1, or one that no door has, falls back to the
  // first exit of the given type.
  ExitRoomInfos* exit = doorId >= 1 ? TryGetExitInfo(doorId) : nullptr;
  if (!exit) exit = TryGetExitInfo(type);
  if (!exit) return;
  if (room) {
    exit->room = room;
    // The type follows the saved room and may differ from the one that the search used.
    exit->type = room->setting.specialType;
  }
  ObjectsManager& objects = *ObjectsManager::Instance();
  for (const int id : enemyIds) {
    if (auto* enemy = objects.GetActiveObject<EnemyEntity>(id)) {
      // An enemy that guards the exit has to be mounted before it is listed.
      if (!enemy->IsMounted()) enemy->EnsureMounted();
      exit->sealStoneEnemies.emplace_back(enemy);
    }
    // Set for each saved id, whether or not its enemy is still active. With ids 12 and 15 both
    // gone, the list stays empty but the exit still counts as having had its guards.
    exit->isExitEliteGenned = true;
  }
  ExitPointEntity* door = exit->door.Get();
  if (!door) return;
  // The lock itself keeps its state; the second value is taken anew from the session.
  if (type == ExtraRoomSpecialType::ExitSp) door->SetLock(door->IsLock, Game::Session().IsNextSpLock());
  // The seal was hit but no guards were saved, so the hit is played again to carry on from there.
  if (door->IsLock && door->HasHit && !exit->isExitEliteGenned) OnExitSealStoneHit(door);
}

// ---- Exit records

GameController::ExitRoomInfos* GameController::TryGetExitInfo(int doorId) {
  for (ExitRoomInfos& exit : exitRoomInfos) {
    if (exit.door && exit.door->id == doorId) return &exit;
  }
  return nullptr;
}

GameController::ExitRoomInfos* GameController::TryGetExitInfo(ExtraRoomSpecialType type) {
  // The first record of the type wins if several share it.
  for (ExitRoomInfos& exit : exitRoomInfos) {
    if (exit.type == type) return &exit;
  }
  return nullptr;
}

void GameController::AddExitInfo(std::shared_ptr<ExtraRoomData> room, ExitPointEntity* door, bool isLocked) {
  ExitRoomInfos& exit = exitRoomInfos.emplace_back();
  // The type is read before the room is moved into the record; afterwards the parameter would be
  // null.
  exit.type = room ? room->setting.specialType : ExtraRoomSpecialType::None;
  exit.room = std::move(room);
  exit.door = door;
  if (isLocked && door) {
    // The door may call after the controller is gone, so the callback holds a Ref and tests it
    // instead of using a bare this. Doors that aren't locked get no callback.
    door->SetSealStoneBeAttackCallback([self = Ref<GameController>(this)](ExitPointEntity& hit) {
      if (self) self->OnExitSealStoneHit(&hit);
    });
  }
}

// ---- What travels to the next level

void GameController::LoadAcrossLevelObject() { ObjectsManager::Instance()->LoadAcrossLeveObject(); }

// Draws random cells around the anchor until one is floor and can be reached by a short path.
// After 1000 misses it logs and returns the last cell drawn.
IntVector2 GameController::FindCellForSummon(IntVector2 anchor) const {
  IntVector2 cell = anchor;
  for (int tries = 0; tries <= kSummonPlaceTries; ++tries) {
    if (tries == kSummonPlaceTries) {
      LogInfo("LateLoadAcrossLevelObject loop {}", tries + 1);
      break;
    }
    const int dx = Random::Range(-kSummonPlaceRange, kSummonPlaceRange + 1);
    const int dy = Random::Range(-kSummonPlaceRange, kSummonPlaceRange + 1);
    cell = IntVector2(anchor.x + dx, anchor.y + dy);
    if (cell == anchor || !map || !map->IsFloor(cell)) continue;
    // Without a generator the distance is -1, which the next check turns down.
    const int distance = levelGen ? levelGen->GetShortest(cell, anchor) : -1;
    // A cell at offset (2, -1) may be at most 2 + 1 + 2 = 5 steps away. This rules out cells that
    // are near on the map but lie behind a wall, with a long way round.
    if (distance >= 0 && distance <= std::abs(dx) + std::abs(dy) + kSummonPathSlack) return cell;
  }
  return cell;
}

void GameController::LateLoadAcrossLevelObject() {
  for (const Players& players : allPlayers) {
    if (players.empty() || !players.front() || !map) continue;
    // The first hero's cell is the anchor for the whole list, so the summons of the backups gather
    // there too.
    const IntVector2 anchor = map->PositionToPoint(players.front()->Position2D());
    for (const Ref<PlayerEntity>& player : players) {
      if (!player) continue;
      for (const std::shared_ptr<SummonUnit>& summon : player->GetSummons()) {
        if (!summon || !summon->unit) continue;
        summon->unit->MoveTo(map->PointToCenterPosition(FindCellForSummon(anchor)));
      }
    }
  }
  ObjectsManager::Instance()->LateLoadAcrossLeveObject();
}

}  // namespace game
