/*
 * Pins down the bookkeeping of a run's session on bare objects, with no engine fixture, scene or
 * level loaded. Most tests build a fresh GameSession, feed it hand-made level settings or choices,
 * and read back the weights, presets and exits it derives from them. One encodes a filled session
 * and decodes it into a second one, to show which state a saved run brings back. The rest cover
 * the spreading of item numbers over a chapter's levels and the per-player record's energies and
 * backup skills. The settings and power-ups are locals or fixture members that the session refers
 * to by pointer, so they must live as long as it reads them.
 */
#include <gtest/gtest.h>

#include "engine/reflect/record.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/rows/level_rows.h"
#include "game/flow/game_session.h"
#include "game/flow/session/level_item_numbers.h"
#include "game/level/generation/pipeline/level_records.h"
#include "game/player/player_entity.h"

namespace game {
namespace {

TEST(GameSession, RestLevelIdsDecodeOnlyInTheirRange) {
  // The range is half open: 10000 up to but not including 20000. The id is changed in place, so
  // 10205 becomes 205, while an id outside the range must come back untouched along with the
  // false.
  const std::tuple<int, bool, int> cases[] = {
      {10000, true, 0}, {19999, true, 9999}, {10205, true, 205}, {9999, false, 9999}, {20000, false, 20000}};
  for (const auto& [id, decoded, result] : cases) {
    int levelId = id;
    EXPECT_EQ(GameSession::TryDecodeRestLevelId(levelId), decoded) << id;
    EXPECT_EQ(levelId, result) << id;
  }
  EXPECT_EQ(GameSession::EncodeRestLevelId(205), 10205);
}

// Three power-ups with ids 10, 11 and 12, all shown in one offer. A test records choices on the
// session and then reads the weight each power-up would have in a later draw.
class OfferWeights : public testing::Test {
 protected:
  OfferWeights() {
    for (int i = 0; i < 3; ++i) {
      powerUps[i].id = 10 + i;
      // The offer holds pointers into powerUps, which is why both are members of the fixture and
      // the array has a fixed size: its elements never move.
      offer.emplace_back().data = &powerUps[i];
    }
  }

  // Weights are looked up by id and by kind of offer; isLevelUp picks which of the two histories
  // is asked.
  float Weight(int index, bool isLevelUp = false) const {
    return session.GetPowerUpDynamicWeight(isLevelUp, powerUps[index].id);
  }

  GameSession session;
  PowerUpData powerUps[3];
  std::vector<WeightPowerUp> offer;
};

TEST_F(OfferWeights, ARefreshHalvesWhatWasShownOncePerOffer) {
  session.RecordPowerUpChoose(false, offer, SkillBookChooseType::Refresh, 0);
  EXPECT_EQ(Weight(0), 0);  // Out of the refreshed options.
  // A second refresh within the same offer must not halve again. Once the new picking starts, the
  // weight is 0.5, not 0.25, and no longer the 0 that kept the option out of the refreshed offer.
  session.RecordPowerUpChoose(false, offer, SkillBookChooseType::Refresh, 0);
  session.StartNewPowerUpPicking(false);
  EXPECT_FLOAT_EQ(Weight(0), 0.5f);
  EXPECT_FLOAT_EQ(Weight(2), 0.5f);
  EXPECT_FLOAT_EQ(Weight(0, true), 1) << "level-up offers keep their own weights";
}

TEST_F(OfferWeights, ABanishedPowerUpNeverComesBack) {
  session.RecordPowerUpChoose(false, offer, SkillBookChooseType::Banish, 1);
  // Index 1 is the banished one and gets -1, a mark distinct from the 0 of an option that was
  // merely shown beside it.
  EXPECT_EQ(Weight(0), 0);
  EXPECT_EQ(Weight(1), -1);
  // Later choices over the same offer, which still lists the banished power-up, must not overwrite
  // its -1 with a passing 0 or a halved weight.
  session.RecordPowerUpChoose(false, offer, SkillBookChooseType::Pick, 0);
  session.RecordPowerUpChoose(false, offer, SkillBookChooseType::Refresh, 0);
  EXPECT_EQ(Weight(1), -1);
  // Id 99 was never offered, so it has the full weight of 1.
  EXPECT_FLOAT_EQ(session.GetPowerUpDynamicWeight(false, 99), 1);
}

TEST(GameSession, AVariantLevelSharesThePresetOfTheLevelItStandsFor) {
  GameSession session;
  EXPECT_EQ(session.GetLevelPreset(nullptr), nullptr);
  for (const int id : {201, 203}) {
    session.levelPresets[id] = std::make_shared<LevelPresetData>();
    session.levelPresets[id]->id = id;
  }
  LevelMetaSetting plain{.id = 201, .chapter = 2, .section = 1};
  // The shown chapter and section decide here, not the level's own: 2 and 3 lead to preset 203,
  // although the id is 211 and the section 11.
  LevelMetaSetting variant{.id = 211, .chapter = 2, .section = 11, .showChapter = 2, .showSection = 3};
  LevelMetaSetting unplanned{.id = 202, .chapter = 2, .section = 2};
  // The fallback does not search back without limit: 202 finds 201 just before it, but 205 finds
  // nothing even though 203 exists.
  LevelMetaSetting none{.id = 205, .chapter = 2, .section = 5};
  EXPECT_EQ(session.GetLevelPreset(&plain)->id, 201);
  EXPECT_EQ(session.GetLevelPreset(&variant)->id, 203);
  EXPECT_EQ(session.GetLevelPreset(&unplanned)->id, 201) << "the one before it";
  EXPECT_EQ(session.GetLevelPreset(&none), nullptr);
}

TEST(GameSession, TheSpecialExitNeedsASecondLevel) {
  GameSession session;
  EXPECT_EQ(session.Chapter(), 1) << "without a level";
  EXPECT_FALSE(session.HasNextLevel());
  LevelMetaSetting last{.id = 304, .chapter = 3, .section = 4, .nextLevels = {0}};
  session.LevelMeta = &last;
  EXPECT_FALSE(session.HasNextLevel()) << "a first id of 0 ends the run";
  // A second level cannot outlive a first id of 0: either exit then ends the run.
  LevelMetaSetting dead{.id = 304, .chapter = 3, .section = 4, .nextLevels = {0, 401}};
  session.LevelMeta = &dead;
  EXPECT_FALSE(session.HasNextLevel());
  EXPECT_FALSE(session.NextLevel(ExtraRoomSpecialType::ExitSp, false));
  // A refused exit leaves the session on the level it was at, which the unchanged pointer shows.
  EXPECT_EQ(session.LevelMeta, &dead);
  LevelMetaSetting single{.id = 101, .chapter = 1, .section = 1, .nextLevels = {102}};
  // A developer's jump is answered as a player's exit.
  for (const bool isCheat : {false, true}) {
    // Set again in each round, since the round before ends with the session on the other level.
    session.LevelMeta = &dead;
    EXPECT_FALSE(session.HasNextLevel(isCheat));
    EXPECT_FALSE(session.HasNextChapter(isCheat));
    EXPECT_FALSE(session.NextChapter(isCheat));
    session.LevelMeta = &single;
    EXPECT_TRUE(session.HasNextLevel(isCheat));
    EXPECT_TRUE(session.HasNextChapter(isCheat));
    // With 102 as the only next level the ordinary exit is open and the special one locked, so
    // taking the special one fails instead of falling back to 102.
    EXPECT_TRUE(session.IsNextSpLock());
    EXPECT_FALSE(session.NextLevel(ExtraRoomSpecialType::ExitSp, isCheat));
    EXPECT_EQ(session.LevelMeta, &single);
  }
}

TEST(GameSession, SkillThemeRecordsCountTheirPickUps) {
  GameSession session;
  session.RecordSkillThemeChoose({.chooseType = SkillBookChooseType::Refresh}, true);
  session.RecordSkillThemeChoose({.chooseType = SkillBookChooseType::Pick}, false);
  session.RecordSkillThemeChoose({.chooseType = SkillBookChooseType::Pick}, true);
  std::vector<int> orders;
  for (const auto& record : session.skillThemesChooseRecords) orders.push_back(record.pickUpOrder);
  // The order is not the position in the list: the second record still has 1, and the third has 2.
  EXPECT_EQ(orders, (std::vector<int>{1, 1, 2}));
}

// A swap asked for a player or a place that the run does not have finds no one to change.
TEST(GameSession, AChangeOfCharacterForNoSuchPlayerChangesNothing) {
  GameSession session;
  // The session has no players yet, so even index 0 names nobody; the negative values must be
  // refused as well, not used as an index.
  EXPECT_EQ(session.ChangeCharacter(0, 1, 0), nullptr);
  EXPECT_EQ(session.ChangeCharacter(-1, 1, 0), nullptr);
  EXPECT_EQ(session.ChangeCharacter(0, 1, -1), nullptr);
}

TEST(GameSession, ExperienceIsMultipliedUnlessAskedNotTo) {
  GameSession session;
  session.SetExperienceMult(1.5f);
  session.AddExperience(10);
  session.AddExperienceDontMult(10);
  // 10 × 1.5 from the first call plus a plain 10 from the second gives 25.
  EXPECT_FLOAT_EQ(session.Experience, 25);
}

TEST(GameSession, ASaveWithoutWhatResumingReadsCannotBeResumed) {
  GameSession session;
  EXPECT_FALSE(session.CanBeResumed(0)) << "no player";
  // The first argument is the seat. Filling seat 1 alone leaves seat 0 without a player, so the
  // answer depends on which seat asks.
  session.SetPlayer(1, {3});
  EXPECT_FALSE(session.CanBeResumed(0)) << "no player at the local index";
  EXPECT_FALSE(session.CanBeResumed(1)) << "no backpack";
  session.playerInfos[1]->backpack = {};
  session.playerInfos[1]->characterInfos.push_back(std::make_shared<SessionCharacterInfo>());
  EXPECT_FALSE(session.CanBeResumed(1)) << "a character without its saved role";
}

TEST(GameSession, APlayerGetsABackupSkillForEachCharacterAndAName) {
  GameSession session;
  session.SetPlayer(0, {4, 7}, 0, "");
  const SessionPlayerInfo& player = *session.playerInfos[0];
  EXPECT_EQ(player.name, "Unnamed");
  // One number for each of the two character ids, in the same order, each starting at the first
  // backup skill.
  EXPECT_EQ(player.characterBackupSkill, (std::vector<int>{1, 1}));
}

TEST(GameSession, ItsRecordKeepsWhatTheRunSaveNeeds) {
  GameSession session;
  session.Inited = true;
  session.levelType = LevelType::Rest;
  session.LevelId = 205;
  session.sessionUniqueId = "abc";
  // A negative seed, to show that the sign survives the encoding.
  session.currentSeed = -1834967296;
  session.Experience = 12.5f;
  session.gameMode = GameMode::Intense;
  session.revivedByAdCount = 1;
  auto preset = std::make_shared<LevelPresetData>();
  preset->id = 205;
  preset->dropNum[Usage::Gold] = 2.5f;
  preset->shopAdsNum = 1;
  session.levelPresets[205] = preset;
  session.SetPlayer(0, {4, 7}, 0, "Ada");
  session.playerInfos[0]->UltraCapacity = 3;
  PowerUpData powerUp;
  powerUp.id = 77;
  WeightPowerUp offer;
  offer.data = &powerUp;
  session.RecordPowerUpChoose(true, {&offer, 1}, SkillBookChooseType::Banish, 0);
  session.ToLoadGame = true;  // Never saved.

  const Bytes bytes = EncodeRecord(session);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes[0], 0xdc) << "an array of 22";
  // The count takes the two bytes after the marker, high byte first, so 22 stands in the third
  // byte. A field added to or taken from the record changes this number.
  EXPECT_EQ(bytes[2], 22);
  const auto loaded = DecodeRecord<GameSession>(bytes);
  EXPECT_TRUE(loaded.Inited);
  EXPECT_EQ(loaded.levelType, LevelType::Rest);
  EXPECT_EQ(loaded.LevelId, 205);
  EXPECT_EQ(loaded.sessionUniqueId, "abc");
  EXPECT_EQ(loaded.currentSeed, -1834967296);
  EXPECT_FLOAT_EQ(loaded.Experience, 12.5f);
  EXPECT_EQ(loaded.gameMode, GameMode::Intense);
  EXPECT_EQ(loaded.revivedByAdCount, 1);
  EXPECT_FALSE(loaded.ToLoadGame);
  ASSERT_TRUE(loaded.levelPresets.contains(205));
  EXPECT_FLOAT_EQ(loaded.levelPresets.at(205)->dropNum.at(Usage::Gold), 2.5f);
  EXPECT_EQ(loaded.levelPresets.at(205)->shopAdsNum, 1);
  ASSERT_EQ(loaded.playerInfos.size(), 1u);
  EXPECT_EQ(loaded.playerInfos[0]->name, "Ada");
  EXPECT_EQ(loaded.playerInfos[0]->characterIds, (std::vector<int>{4, 7}));
  EXPECT_EQ(loaded.playerInfos[0]->UltraCapacity, 3);
  // The banishment was recorded for level-up offers, so it comes back as -1 there alone; the other
  // kind still answers 1.
  EXPECT_EQ(loaded.GetPowerUpDynamicWeight(true, 77), -1);
  EXPECT_EQ(loaded.GetPowerUpDynamicWeight(false, 77), 1);
}

TEST(LevelItemNumbers, ASpreadGrowsFromItsStartAndAddsUpToTheTotal) {
  const GameConst::CoreDropSettings setting{
      .Usage = Usage::PowerUpScroll, .LerpStart = 1, .LerpEnd = 3, .StartLevel = 1};
  LevelItemNumbers::PresetList levels;
  for (int i = 0; i < 5; ++i) levels.push_back(std::make_shared<LevelPresetData>());
  LevelItemNumbers::SpreadOverLevels(levels, setting, 10);
  // Level 0 lies before StartLevel and gets nothing. The other four have weights rising evenly
  // from 1 to 3: 1, 1.667, 2.333 and 3, which sum to 8. Each takes its share of 10, so the first
  // gets 10 × 1 / 8 = 1.25 and the last 10 × 3 / 8 = 3.75.
  const float expected[] = {0, 1.25f, 2.0833f, 2.9167f, 3.75f};
  for (int i = 0; i < 5; ++i)
    EXPECT_NEAR(levels[i]->dropNum.at(Usage::PowerUpScroll), expected[i], 1e-3) << i;
}

TEST(LevelItemNumbers, ASpreadThatNoLevelTakesPlacesNothing) {
  const GameConst::CoreDropSettings setting{.Usage = Usage::Weapon, .StartLevel = 3};
  LevelItemNumbers::PresetList levels{std::make_shared<LevelPresetData>(),
                                      std::make_shared<LevelPresetData>()};
  LevelItemNumbers::SpreadOverLevels(levels, setting, 4);
  // StartLevel 3 lies past both levels, so the total of 4 is not placed. The entry must still be
  // written as 0, because at() throws on a missing key.
  for (const auto& level : levels) EXPECT_EQ(level->dropNum.at(Usage::Weapon), 0);
}

TEST(LevelItemNumbers, ShopAdsFallOneInEachStretch) {
  EXPECT_TRUE(LevelItemNumbers::ShopAdPositions(0).empty()) << "no ordinary level: nothing to divide";
  EXPECT_EQ(LevelItemNumbers::ShopAdPositions(2), (std::vector<int>{0, 1}));
  // The positions vary from call to call, so the bounds are checked over many draws.
  for (int run = 0; run < 20; ++run) {
    const std::vector<int> positions = LevelItemNumbers::ShopAdPositions(7);
    ASSERT_EQ(positions.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      // Seven levels give three stretches of two, 0–1, 2–3 and 4–5, with one ad in each; the
      // leftover position 6 gets none.
      EXPECT_GE(positions[i], 2 * i);
      EXPECT_LE(positions[i], 2 * i + 1);
    }
  }
}

TEST(SessionPlayerInfo, EnergiesStopAtTheirCapacityAndRefuseWhatIsNotThere) {
  SessionPlayerInfo player;
  player.UltraCapacity = 2;
  player.UltraEnergy = 1.5f;
  player.FillUltraEnergy(1);
  // 1.5 + 1 would be 2.5 and is cut to the capacity of 2. There is no matching floor: taking 3
  // from 2 leaves -1.
  EXPECT_EQ(player.UltraEnergy, 2);
  player.FillUltraEnergy(-3);
  EXPECT_EQ(player.UltraEnergy, -1);
  player.SpecialEnergy = 1;
  // With true as its second argument the call only asks whether the energy would suffice and
  // spends nothing.
  EXPECT_TRUE(player.TryConsumeSpecialEnergy(1, true));
  EXPECT_EQ(player.SpecialEnergy, 1);
  EXPECT_FALSE(player.TryConsumeSpecialEnergy(1.5f));
  // A cost equal to what is left is accepted and brings the energy to exactly 0.
  EXPECT_TRUE(player.TryConsumeSpecialEnergy(1));
  EXPECT_EQ(player.SpecialEnergy, 0);
}

// A run saved before its second character joined holds one backup-skill number; the second character still
// plays its first backup skill, and a hero of neither answers 0.
TEST(SessionPlayerInfo, ACharacterPastTheSavedBackupSkillsPlaysTheFirst) {
  SessionPlayerInfo player;
  for (int i = 0; i < 2; ++i) {
    auto& character = player.characterInfos.emplace_back(std::make_shared<SessionCharacterInfo>());
    character->data = std::make_shared<PlayerRoleData>();
  }
  player.characterBackupSkill = {2};
  PlayerEntity hero;
  // The hero is matched to a character by sharing the same role data object.
  hero.data = player.characterInfos[0]->data;
  EXPECT_EQ(player.GetBackupSkillNum(hero), 2);
  hero.data = player.characterInfos[1]->data;
  EXPECT_EQ(player.GetBackupSkillNum(hero), 1);
  // Fresh role data with the same default contents belongs to neither character, so equal contents
  // do not count as a match.
  hero.data = std::make_shared<PlayerRoleData>();
  EXPECT_EQ(player.GetBackupSkillNum(hero), 0);
}

}  // namespace
}  // namespace game
