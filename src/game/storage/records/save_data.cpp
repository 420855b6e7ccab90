/*
 * Describes, checks and changes the account's progress, and carries the random states of the rune
 * draws across saves. Currency changes meet in ChangeBalance, which clamps, reports and saves. A
 * SavedRandomScope swaps the game's generator to an account state and keeps where it got to in a
 * live copy, which SaveRuneRandom puts into the stored fields before a write. Rune ids link runes,
 * newRuneIds and equippedRuneIds, so a removal must clear all three.
 */
#include "game/storage/records/save_data.h"

#include "engine/reflect/record.h"
#include "engine/reflect/type.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/settings/progression_settings.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/storage/statistics_manager.h"
#include "game/storage/user_data_manager.h"

namespace game {
namespace {

// One flag for each kind of draw: a fusion scope inside a gacha scope still switches the state,
// while a second gacha scope does nothing.
bool gachaScopeOpen = false;
bool fusionScopeOpen = false;

void ChangeBalance(int& balance, CurrencyType currency, int change, CurrencyChangeSource source) {
  // Added in 64 bits and then clamped: a balance of 100 changed by -150 becomes 0, and a huge gain
  // stops at kIntMax.
  balance = static_cast<int>(std::clamp<int64_t>(int64_t{balance} + change, 0, kIntMax));
  StatisticsManager::Instance().ReportCurrencyChange(currency, change, balance, source);
  UserDataManager::SaveUserData();
}

// A state never seeded gets a seed hashed from a new GUID. The result is only returned, so the
// caller has to keep it.
RandomState SeededIfNew(const RandomState& stored) {
  if (!stored.State().empty()) return stored;
  return EngineRandomExtensions::Save(
      RandomGenerator(static_cast<int>(std::hash<std::string>()(Random::NewGuid()))).GetState());
}

// Counts that no play can make, which the menus would show or spend as they stand. A talent that the tables
// no longer have is kept: it counts for nothing.
void CheckProgress(const SaveData& save) {
  const std::pair<const char*, int> counts[] = {{"diamonds", save.m_diamond},
                                                {"talent points", save.m_talentPoint},
                                                {"experience", save.m_experience},
                                                {"experience in the level", save.m_experienceInLevel},
                                                {"runs", save.lastSessionId}};
  for (const auto& [name, count] : counts) {
    if (count < 0) throw RecordError(fmt::format("the progress makes no sense: {} {}", count, name));
  }
  if (save.m_playerLevel < 1)
    throw RecordError(fmt::format("the progress makes no sense: player level {}", save.m_playerLevel));
  // The tests above need no tables; those below do, and are left out while none are loaded.
  if (!DataManager::IsLoaded()) return;
  // None is 0: the next run takes the first.
  if (save.difficulty != 0 && !DataManager::Instance().GetDifficultySettingsById(save.difficulty))
    throw RecordError(fmt::format("the progress makes no sense: difficulty {}", save.difficulty));
  for (const int hero : save.lastCharacterIds) {
    if (!DataManager::Instance().GetCharacterData(hero))
      throw RecordError(fmt::format("the progress makes no sense: hero {}", hero));
  }
  for (const TalentStatus& talent : save.TalentStatusList()) {
    if (!DataManager::Instance().IsValidTalent(talent.id)) continue;
    if (talent.level < 0 || talent.level > DataManager::Instance().GetTalentMaxLevel(talent.id))
      throw RecordError(
          fmt::format("the progress makes no sense: talent {} at level {}", talent.id, talent.level));
  }
}

}  // namespace

// An array of one element: the bytes, or nil for a generator never seeded. Like every value record it cannot
// itself be nil.
ENGINE_DESCRIBE(RandomState) {
  const auto write = [](const RandomState& saved, RecordWriter& out) {
    out.WriteArrayHeader(1);
    if (saved.state.empty()) return out.WriteNil();
    out.WriteBytes(saved.state);
  };
  const auto read = [](RandomState& saved, RecordReader& in) {
    if (in.TryReadNil()) throw RecordError("typecode is null, struct not supported");
    const size_t count = in.ReadArrayHeader();
    if (count == 0) return;
    const auto bytes = in.ReadBytes();
    saved.state.assign(bytes.begin(), bytes.end());
    // Checked here, so that a save holding no state is refused as it is read rather than at the first draw.
    if (!saved.state.empty()) EngineRandomExtensions::Load(saved);
    // Skipping the elements past the first leaves the reader at the next value: an array of 3
    // takes two skips.
    for (size_t extra = 1; extra < count; ++extra) in.Skip();
  };
  type.CustomRecord(write, read);
}

// The four words as sixteen bytes, each word little-endian.
RandomState EngineRandomExtensions::Save(const RandomGenerator::State& state) {
  using Raw = std::array<uint8_t, sizeof(RandomGenerator::State)>;
  // bit_cast keeps the machine's own byte order, so the stored layout holds only on a
  // little-endian one; any other must fail to compile.
  static_assert(std::endian::native == std::endian::little);
  const Raw raw = std::bit_cast<Raw>(state);
  return RandomState(std::vector<uint8_t>(raw.begin(), raw.end()));
}

RandomGenerator::State EngineRandomExtensions::Load(const RandomState& saved) {
  // Without this test the memcpy would read past the end of a shorter array.
  if (saved.State().size() != sizeof(RandomGenerator::State))
    throw RecordError("a random state has 16 bytes");
  RandomGenerator::State state{};
  std::memcpy(&state, saved.State().data(), sizeof(state));
  return state;
}

ENGINE_DESCRIBE(SaveData) {
  // The live states have no key below and are not stored themselves, so their draws must be copied
  // into gachaRandom and fusionRandom before the write.
  type.BeforeWrite([](SaveData& save) {
    if (!DebugSettings::Instance().disableRuneRandomSave) save.SaveRuneRandom();
  });
  type.AfterRead([](SaveData& save) {
    CheckProgress(save);
    // Null runes have to go before other methods run, since FindRune and RemoveRune read the id of
    // each rune without a null test.
    std::erase(save.runes, nullptr);
  });
  ENGINE_FIELD(m_appVersion).Key(0);
  ENGINE_FIELD(m_versionEdition).Key(1);
  ENGINE_FIELD(m_diamond).Key(2);
  ENGINE_FIELD(m_talentPoint).Key(3);
  ENGINE_FIELD(m_experience).Key(4);
  ENGINE_FIELD(m_playerLevel).Key(5);
  ENGINE_FIELD(m_experienceInLevel).Key(6);
  ENGINE_FIELD(m_talentStatusList).Key(7);
  ENGINE_FIELD(runes).Key(8);
  ENGINE_FIELD(highestRuneId).Key(9);
  ENGINE_FIELD(newRuneIds).Key(10);
  ENGINE_FIELD(equippedRuneIds).Key(11);
  ENGINE_FIELD(gachaRandom).Key(12);
  ENGINE_FIELD(fusionRandom).Key(13);
  ENGINE_FIELD(lastSessionId).Key(14);
  ENGINE_FIELD(difficulty).Key(15);
  ENGINE_FIELD(gameMode).Key(16);
  ENGINE_FIELD(lastCharacterIds).Key(17);
  ENGINE_FIELD(haveFinishedGuidance).Key(18);
  ENGINE_FIELD(finishedUIGuidances).Key(19);
  ENGINE_FIELD(readGuideBookSections).Key(20);
  ENGINE_FIELD(playedCharacterMovies).Key(21);
  ENGINE_FIELD(haveReadAnnouncementIds).Key(22);
  ENGINE_FIELD(lastVisitedUpdatedVersion).Key(23);
  ENGINE_FIELD(unlockedGuideBookSections).Key(24);
  ENGINE_FIELD(haveConfigInput).Key(25);
  ENGINE_FIELD(gotLevelUpAward).Key(33);
  ENGINE_FIELD(appliedExchanges).Key(34);
}

ExperienceInfo SaveData::Experience() const { return m_experience; }

void SaveData::SetExperience(ExperienceInfo experience) {
  // Level and progress are both derived from the total: 250 in a level that begins at 200 stores
  // 50 as the experience in the level.
  m_experience = experience.Value();
  m_playerLevel = experience.LevelValue();
  m_experienceInLevel = m_experience - experience.Level().MinExpValue();
}

void SaveData::AddDiamond(int amount, CurrencyChangeSource source) {
  ChangeBalance(m_diamond, CurrencyType::Diamond, amount, source);
}
void SaveData::AddTalentPoint(int amount, CurrencyChangeSource source) {
  ChangeBalance(m_talentPoint, CurrencyType::TalentPoint, amount, source);
}

bool SaveData::PayDiamond(int amount, CurrencyChangeSource source) {
  // Without this test the clamp would let a balance of 50 pay a price of 80 and end at 0.
  if (!CanPayDiamond(amount)) return false;
  AddDiamond(-amount, source);
  return true;
}

bool SaveData::PayTalentPoint(int amount, CurrencyChangeSource source) {
  if (m_talentPoint < amount) return false;
  AddTalentPoint(-amount, source);
  return true;
}

TalentStatus& SaveData::GetOrAddTalentStatus(int talentId) {
  const auto found = std::ranges::find(m_talentStatusList, talentId, &TalentStatus::id);
  // The reference points into the vector, so adding another talent can leave it dangling.
  return found != m_talentStatusList.end() ? *found : m_talentStatusList.emplace_back(talentId, 0, true);
}

int SaveData::GetTalentLevelByType(EffectSubType subType) const {
  int level = 0;
  for (const TalentStatus& talent : m_talentStatusList) {
    // A talent without effect data is passed over. Of several that match, the highest level
    // counts, not the sum: 2 and 3 give 3.
    const EffectDataNew* effect = talent.EffectData();
    if (talent.on && effect && effect->subType == subType) level = std::max(level, talent.level);
  }
  return level;
}

void SaveData::AddRune(std::shared_ptr<RuneData> rune, bool dontSetId) {
  // With highestRuneId at 7 the rune becomes 8. One that keeps its own id 12 raises the mark to
  // 12, so the next gets 13.
  if (!dontSetId) rune->id = highestRuneId + 1;
  if (FindRune(rune->id)) return LogError("dup rune id {}", rune->id);
  highestRuneId = std::max(highestRuneId, rune->id);
  newRuneIds.insert(rune->id);
  runes.push_back(std::move(rune));
}

void SaveData::RemoveRune(int runeId) {
  // highestRuneId is not lowered, so AddRune does not number a later rune with the removed id.
  std::erase_if(runes, [&](const auto& rune) { return rune->id == runeId; });
  newRuneIds.erase(runeId);
  // Slots are set to 0, not erased, so the other runes keep their slot numbers.
  for (auto& [character, slots] : equippedRuneIds) std::ranges::replace(slots, runeId, 0);
}

std::shared_ptr<RuneData> SaveData::FindRune(int runeId) const {
  const auto found = std::ranges::find(runes, runeId, &RuneData::id);
  return found == runes.end() ? nullptr : *found;
}

RuneList SaveData::GetEquippedRunes(int characterId) const {
  RuneList equipped;
  // Empty slots leave no gap: slots 5, 0, 9 give a list of two runes, so a place in the list is
  // not a slot number.
  for (const int runeId : equippedRuneIds.GetOr(characterId)) {
    if (auto rune = FindRune(runeId)) equipped.push_back(std::move(rune));
  }
  return equipped;
}

bool SaveData::IsRuneEquippedBy(int characterId, int runeId) const {
  const std::vector<int>* slots = equippedRuneIds.Find(characterId);
  // 0 marks an empty slot and would otherwise match one.
  return runeId != 0 && slots && std::ranges::find(*slots, runeId) != slots->end();
}

std::shared_ptr<RuneData> SaveData::GetEquippedRune(int characterId, int slot) const {
  const std::vector<int>* slots = equippedRuneIds.Find(characterId);
  return slots && slot >= 0 && slot < std::ssize(*slots) ? FindRune((*slots)[slot]) : nullptr;
}

void SaveData::EquipRune(int characterId, int slot, int runeId) {
  std::vector<int>& slots = equippedRuneIds[characterId];
  // The old slot is cleared before the new one is set; the other way round would wipe both. Slots
  // 5, 0 with rune 5 put into slot 1 become 0, 5.
  std::ranges::replace(slots, runeId, 0);
  if (slot >= std::ssize(slots)) slots.resize(slot + 1);
  slots.at(slot) = runeId;
}

void SaveData::SaveRuneRandom() {
  // The live state wins, because the stored one is older once a draw has been made.
  gachaRandom = SeededIfNew(liveGachaRandom.value_or(gachaRandom));
  fusionRandom = SeededIfNew(liveFusionRandom.value_or(fusionRandom));
}

SavedRandomScope::SavedRandomScope(bool& isOpen, std::optional<RandomState>& live, const RandomState& stored)
    : live(live) {
  // exchange sets the flag and gives its old value. If it was set already, openFlag stays null and
  // the destructor does nothing.
  if (std::exchange(isOpen, true)) return;
  openFlag = &isOpen;
  outerState = Random::GetState();
  Random::SetState(EngineRandomExtensions::Load(SeededIfNew(live.value_or(stored))));
}

SavedRandomScope::~SavedRandomScope() {
  if (!openFlag) return;
  *openFlag = false;
  // The generator still holds the account's state here; restoring the outer state first would keep
  // the wrong one.
  live = EngineRandomExtensions::Save(Random::GetState());
  Random::SetState(outerState);
}

// Both kinds of scope hold a reference to the live state in the user data, so that object must
// outlive them.
GachaRandomScope::GachaRandomScope()
    : SavedRandomScope(gachaScopeOpen, UserDataManager::UserData().liveGachaRandom,
                       UserDataManager::UserData().gachaRandom) {}
FusionRandomScope::FusionRandomScope()
    : SavedRandomScope(fusionScopeOpen, UserDataManager::UserData().liveFusionRandom,
                       UserDataManager::UserData().fusionRandom) {}

}  // namespace game
