#pragma once

#include "game/data/records/game_property_item.h"
#include "game/data/records/rune_data.h"
#include "game/foundation/types/version.h"

namespace game {

struct ExperienceInfo;

// The state of the random generator as a save holds it: its words as bytes, which only
// EngineRandomExtensions writes and reads. Empty: not seeded yet.
struct RandomState {
  ENGINE_RECORD(RandomState)

  RandomState() = default;
  explicit RandomState(std::vector<uint8_t> state) : state(std::move(state)) {}

  const std::vector<uint8_t>& State() const { return state; }

 private:
  std::vector<uint8_t> state;
};

namespace EngineRandomExtensions {
RandomState Save(const RandomGenerator::State& state);
// Throws RecordError when the bytes hold no state.
RandomGenerator::State Load(const RandomState& saved);
}  // namespace EngineRandomExtensions

// The account's progress. Changing a currency through here also records and saves it.
struct SaveData {
  ENGINE_RECORD(SaveData)

  ExperienceInfo Experience() const;
  void SetExperience(ExperienceInfo experience);

  void AddDiamond(int amount, CurrencyChangeSource source);
  bool CanPayDiamond(int amount) const { return m_diamond >= amount; }
  // Both answer false, changing nothing, when the balance does not cover it.
  bool PayDiamond(int amount, CurrencyChangeSource source);
  bool PayTalentPoint(int amount, CurrencyChangeSource source);
  void AddTalentPoint(int amount, CurrencyChangeSource source);

  const std::vector<TalentStatus>& TalentStatusList() const { return m_talentStatusList; }
  // Adds one of level 0 for a talent that has none yet.
  TalentStatus& GetOrAddTalentStatus(int talentId);
  // 0 for a talent that is not learned or is switched off.
  int GetTalentLevelByType(EffectSubType subType) const;

  // Gives the rune the next id, unless it is to keep its own. One whose id is taken is logged and left out.
  void AddRune(std::shared_ptr<RuneData> rune, bool dontSetId = false);
  // Also takes it off whoever wears it.
  void RemoveRune(int runeId);
  std::shared_ptr<RuneData> FindRune(int runeId) const;
  RuneList GetEquippedRunes(int characterId) const;
  bool IsRuneEquippedBy(int characterId, int runeId) const;
  // Null for an empty slot.
  std::shared_ptr<RuneData> GetEquippedRune(int characterId, int slot) const;
  // Moves it there from any other slot of that character. A rune id of 0 empties the slot.
  void EquipRune(int characterId, int slot, int runeId);

  // Keeps the draws made since the last save, so that a restart cannot repeat them.
  void SaveRuneRandom();

  void SetAnnouncementRead(int id) { haveReadAnnouncementIds.insert(id); }
  bool IsAnnouncementRead(int id) const { return haveReadAnnouncementIds.contains(id); }

  Version m_appVersion;
  int m_versionEdition = 0;
  int m_diamond = 0;
  int m_talentPoint = 0;
  int m_experience = 0;
  int m_playerLevel = 1;
  int m_experienceInLevel = 0;
  std::vector<TalentStatus> m_talentStatusList;
  GameCompositePropertyItem gotLevelUpAward;

  RuneList runes;
  int highestRuneId = 0;
  OrderedSet<int> newRuneIds;                         // Not looked at yet.
  OrderedMap<int, std::vector<int>> equippedRuneIds;  // By character, then by slot; 0 is empty.
  RandomState gachaRandom;
  RandomState fusionRandom;

  // What the last run was started with.
  int lastSessionId = 0;
  int difficulty = 0;
  GameMode gameMode = GameMode::None;
  std::vector<int> lastCharacterIds;

  bool haveConfigInput = false;
  bool haveFinishedGuidance = false;
  OrderedSet<int> finishedUIGuidances;
  OrderedSet<int> unlockedGuideBookSections;
  OrderedSet<int> readGuideBookSections;
  OrderedSet<int> playedCharacterMovies;
  OrderedSet<int> haveReadAnnouncementIds;
  Version lastVisitedUpdatedVersion;
  // The online exchanges whose value has reached this progress, newest last: a second answer to one of them
  // gives nothing. Written with the progress itself, so that the two never disagree after a crash.
  std::vector<std::string> appliedExchanges;

  // Where the two rune generators are now, between saves.
  std::optional<RandomState> liveGachaRandom;
  std::optional<RandomState> liveFusionRandom;
};

// While one exists, the game's generator draws from a state that the account keeps. Nesting changes nothing.
class SavedRandomScope {
 public:
  SavedRandomScope(const SavedRandomScope&) = delete;
  ~SavedRandomScope();

 protected:
  SavedRandomScope(bool& isOpen, std::optional<RandomState>& live, const RandomState& stored);

 private:
  bool* openFlag = nullptr;  // Null in a nested scope.
  std::optional<RandomState>& live;
  RandomGenerator::State outerState{};
};

struct GachaRandomScope : SavedRandomScope {
  GachaRandomScope();
};

struct FusionRandomScope : SavedRandomScope {
  FusionRandomScope();
};

}  // namespace game
