/*
 * Describes the level records to the reflection layer and implements their few methods. Some
 * records give their fields numeric keys, others use names, and fields left undescribed are
 * runtime state or links. The methods sort out what an item group came from, make copies that can
 * change apart from the original, and shift a whole side room across the map.
 */
#include "game/level/generation/pipeline/level_records.h"

#include "engine/reflect/record.h"
#include "engine/reflect/type.h"
#include "game/data/records/item_data.h"
#include "game/foundation/collection_extension.h"
#include "game/foundation/helpers/geometry.h"
#include "game/level/generation/pipeline/level_save_data.h"
#include "game/roles/role/role_status_data.h"

namespace game {

ENGINE_DESCRIBE(LevelSaveData) { type.Union("LevelSaveData"); }

ENGINE_DESCRIBE(BossMapSaveData) {
  type.Base<LevelSaveData>().Tag("LevelSaveData", 1);
  ENGINE_FIELD(passed).Key(0);
}

ENGINE_DESCRIBE(ItemGroup) {
  type.NamedKeys();
  type.Field("type", &ItemGroup::type);
  ENGINE_FIELD(dropId);
  type.Property("source", &ItemGroup::SavedSource, &ItemGroup::SetSavedSource);
  ENGINE_FIELDS(extraValue, isBonus, datas, points);
}

ENGINE_DESCRIBE(EnemyGroup) {
  ENGINE_FIELD(toGenElite).Key(0);
  ENGINE_FIELD(isTriggerRoom).Key(1);
  ENGINE_FIELD(triggerRoomWave).Key(2);
  ENGINE_FIELD(maxCount).Key(3);
  ENGINE_FIELD(cores).Key(4);
  ENGINE_FIELD(maxStrength).Key(5);
  ENGINE_FIELD(monsterTypes).Key(6);
  ENGINE_FIELD(counts).Key(7);
  ENGINE_FIELD(totalCount).Key(8);
  // The keys skip 9, so a field's number can't be worked out from its position in the list.
  ENGINE_FIELD(center).Key(10);
  ENGINE_FIELD(points).Key(11);
  ENGINE_FIELD(ids).Key(12);
  ENGINE_FIELD(dataIdToObjId).Key(13);
  ENGINE_FIELD(eliteId).Key(14);
  ENGINE_FIELD(monsterDrops).Key(15);
}

ENGINE_DESCRIBE(TriggerRoom) {
  ENGINE_FIELD(points).Key(0);
  ENGINE_FIELD(listPoints).Key(1);
  ENGINE_FIELD(min).Key(4);
  ENGINE_FIELD(max).Key(5);
  ENGINE_FIELD(wave).Key(7);
  ENGINE_FIELD(waveMax).Key(8);
  ENGINE_FIELD(elite).Key(9);
  ENGINE_FIELD(treasureBoxId).Key(11);
  ENGINE_FIELD(waveEnemyGroups).Key(12);
  ENGINE_FIELD(wallPoints).Key(16);
  ENGINE_FIELD(isTriggerByFloor).Key(17);
  ENGINE_FIELD(layerWall1Id).Key(18);
  ENGINE_FIELD(layerWall2Id).Key(19);
  ENGINE_FIELD(layerColId).Key(20);
}

ENGINE_DESCRIBE(ExtraRoomSettingForGen) {
  type.NamedKeys();
  ENGINE_FIELDS(pathType, specialType, extraValue);
}

ENGINE_DESCRIBE(ExtraRoomData) {
  type.NamedKeys();
  ENGINE_FIELDS(center, points, doorPoints, reservedPoints, linkBasePoints, linkBaseIsDirX, linkPoints,
                linkShadowPoints, linkAdjacent1Points, linkAdjacent2Points, pathDirection, trap_ids,
                breakableWallId, setting, enterred);
}

// Untagged, so that no reader could rebuild the status from it.
RawValue ItemGroup::SavedSource() const {
  // A live enemy takes precedence and is encoded afresh at each call. A source that was itself
  // read as a raw value is passed on unchanged, and a room source yields an empty value.
  if (const EnemyStatusData* enemy = SourceEnemy()) return RawValue{EncodeRecord(*enemy)};
  const auto* read = std::get_if<RawValue>(&source);
  return read ? *read : RawValue{};
}

EnemyStatusData* ItemGroup::SourceEnemy() const {
  // Null if the source holds another alternative. The pointer is borrowed: the group's source
  // keeps the ownership.
  const auto* enemy = std::get_if<std::shared_ptr<EnemyStatusData>>(&source);
  return enemy ? enemy->get() : nullptr;
}

std::shared_ptr<ExtraRoomData> ItemGroup::SourceRoom() const {
  const auto* room = std::get_if<std::weak_ptr<ExtraRoomData>>(&source);
  // The group holds its room weakly, so this is null once the room is gone, as well as for other
  // sources.
  return room ? room->lock() : nullptr;
}

std::shared_ptr<EnemyGroup> EnemyGroup::Clone() const {
  auto copy = std::make_shared<EnemyGroup>(*this);
  // The drops in monsterDrops stay shared with the original, since copying the map copies only its
  // pointers.
  copy->monsterTypes = CollectionExtension::CopyWithClones(monsterTypes);
  return copy;
}

std::shared_ptr<TriggerRoom> TriggerRoom::Clone() const {
  auto copy = std::make_shared<TriggerRoom>(*this);
  // The member-wise copy still points at the original's waves until this replaces them.
  copy->waveEnemyGroups = CollectionExtension::CopyWithClones(waveEnemyGroups);
  copy->currentEnemies.clear();
  copy->wallBuilingPoints.clear();
  return copy;
}

void ExtraRoomData::Move(IntVector2 shift) {
  center += shift;
  // Pointers let the loop change the member vectors themselves. The path direction is left out
  // because a shift doesn't turn it: with a shift of (10, -2), a cell at (4, 7) goes to (14, 5),
  // but a direction of (0, 1) stays.
  for (auto* cells : {&points, &doorPoints, &reservedPoints, &linkBasePoints, &linkPoints, &linkShadowPoints,
                      &linkAdjacent1Points, &linkAdjacent2Points}) {
    CommonFunctions::MovePoints(*cells, shift);
  }
}

}  // namespace game
