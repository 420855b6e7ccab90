#pragma once

#include "game/foundation/singleton.h"
#include "game/foundation/types/ml_string.h"

namespace game {

// The contents of the guide book.
struct GuidanceData : Asset {
  ENGINE_CLASS(GuidanceData)

  // Its title and lines are the texts "guidance/book/<key>/t", ".../c1", ".../c2" and so on.
  struct Section {
    ENGINE_RECORD(Section)

    int id = 0;  // saves hold it
    std::string key;
    bool isLocked = false;  // until the player has met what it tells of
  };

  std::vector<Section> sections;
};

// Keeps the account's progress through the tutorial and the guide book.
class GuidanceManager final : public SingletonClass<GuidanceManager> {
 public:
  using Section = GuidanceData::Section;

  bool IsFinished() const;
  void SetFinished();
  void Reset();

  std::vector<const Section*> UnlockedSections() const;
  // Announces it, during a run. An unknown or unlocked key changes nothing.
  void UnlockSection(std::string_view key);
  void TestAddNextSection();
  bool IsUnread(const Section& section) const;
  void SetRead(const Section& section);

  // On the page of that key when it is known, else on the page that was open last. Pauses the game.
  void OpenGuideBook(std::string_view key = {});
  void OnLevelStart() { TryShowNoticeButton(true); }
  void TryShowNoticeButton(bool show);
};

}  // namespace game
