// The saved form of a run's session and its players.
#include "engine/reflect/type.h"
#include "game/data/records/inventory.h"
#include "game/flow/game_session.h"
#include "game/world/battle/battle_object_status.h"

namespace game {

// Fields are stored under their member names, so renaming a member also changes the key its saved
// value is found by.
ENGINE_DESCRIBE(LevelPresetData) {
  type.NamedKeys();
  ENGINE_FIELDS(id, dropNum, shopAdsNum);
}

// Numbers identify the fields here, so giving a member another number would pair it with different
// data in existing saves.
ENGINE_DESCRIBE(SkillThemesChooseRecord) {
  ENGINE_FIELD(pickUpOrder).Key(0);
  ENGINE_FIELD(themes).Key(1);
  ENGINE_FIELD(chooseType).Key(2);
  ENGINE_FIELD(pickIndex).Key(3);
  ENGINE_FIELD(unusedRefreshCount).Key(4);
}

ENGINE_DESCRIBE(SessionCharacterInfo) {
  // Key 0 is held back and carries no field, so the numbering starts at 1.
  type.ReserveKey(0);
  ENGINE_FIELD(isBackup).Key(1);
  ENGINE_FIELD(status).Key(2);
}

ENGINE_DESCRIBE(SessionPlayerInfo) {
  type.NamedKeys()
      .BeforeWrite(&SessionPlayerInfo::OnBeforeSerialize)
      .AfterRead([](SessionPlayerInfo& player) {
        // Both hooks run after every read, in this order, and the hash is cleared last, so nothing
        // they leave in it survives. The hash is not among the saved fields below.
        player.OnDeserializedMethod();
        player.OnAfterDeserialize();
        player.powerUpPassiveHash = 0;
      });
  ENGINE_FIELDS(CurrentIndex, UltraEnergy, UltraCapacity, SpecialEnergy, SpecialCapacity, index, networkId,
                name, lastPowerUppedLevel, characterIds, characterInfos, backpack, powerUpStatuses,
                talentStatuses, runeStatuses, characterBackupSkill);
}

ENGINE_DESCRIBE(GameSession) {
  using Weights = OrderedMap<int, float>;
  ENGINE_FIELD(Inited).Key(0);
  ENGINE_FIELD(levelType).Key(1);
  ENGINE_FIELD(LevelId).Key(2);
  ENGINE_FIELD(playerInfos).Key(3);
  ENGINE_FIELD(LastLeftLevelPreset).Key(4);
  ENGINE_FIELD(levelPresets).Key(5);
  ENGINE_FIELD(specialLevelType).Key(6);
  ENGINE_FIELD(gainedRunes).Key(7);
  ENGINE_FIELD(time).Key(8);
  // Key 9 is skipped: time has 8 and sessionId has 10. Closing the gap would move this field and
  // the later ones off their saved numbers.
  ENGINE_FIELD(sessionId).Key(10);
  ENGINE_FIELD(sessionUniqueId).Key(11);
  ENGINE_FIELD(currentSeed).Key(12);
  ENGINE_FIELD(difficultyId).Key(13);
  ENGINE_FIELD(Experience).Key(14);
  ENGINE_FIELD(skillBookRefreshCount).Key(15);
  ENGINE_FIELD(skillThemesChooseRecords).Key(16);
  ENGINE_FIELD(gameMode).Key(17);
  ENGINE_FIELD(skillBookBanCount).Key(18);
  // The getter lends the map without copying it, while the setter takes a map of its own and moves
  // it into the session.
  type.Property(
          "powerUpDynamicWeight",
          [](GameSession& session) -> const Weights& { return session.powerUpDynamicWeight; },
          [](GameSession& session, Weights weights) { session.powerUpDynamicWeight = std::move(weights); })
      .Key(19);
  type.Property(
          "powerLevelUpDynamicWeight",
          [](GameSession& session) -> const Weights& { return session.powerLevelUpDynamicWeight; },
          [](GameSession& session, Weights weights) {
            session.powerLevelUpDynamicWeight = std::move(weights);
          })
      .Key(20);
  ENGINE_FIELD(revivedByAdCount).Key(21);
}

}  // namespace game
