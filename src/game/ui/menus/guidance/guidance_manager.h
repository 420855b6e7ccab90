#pragma once

#include "game/data/settings/guidance_data.h"
#include "game/foundation/singleton.h"
#include "game/foundation/types/ml_string.h"

namespace game {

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
