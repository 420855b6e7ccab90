#pragma once

#include "game/data/records/power_up_status.h"

namespace game {

// A rune of the account's collection. While equipped, it grants its passives at the start of each run.
struct RuneData {
  ENGINE_RECORD(RuneData)
  using Entry = std::array<int, 2>;  // A power-up id, 0 for one that is still to be drawn, and its level.
  static constexpr int kPassiveRare = 3;  // The rarity of a rune made from an ordinary power-up.
  static constexpr int kFusedRare = 4;

  int id = 0;  // Given when it joins the collection.
  RuneType type = RuneType::None;
  int rare = 0;
  int powerUpId = 0;  // Only in old saves, as is the level.
  int powerUpLevel = 0;
  std::vector<Entry> powerUps;
  bool Favourite = false;

  // Derived by InitDatas.
  PowerUpStatusList powerUpStatuses;
  int Level = 0;

  RuneData() = default;
  // A placeholder for a passive that is still to be drawn.
  RuneData(RuneType type, int rare, int level);
  RuneData(RuneType type, int rare, const PowerUpStatusList& statuses);
  RuneData(RuneType type, int rare, std::vector<Entry> powerUps);
  // A level below 1 stands for the definition's own.
  explicit RuneData(const MetaRuneData& metaRuneData, int level = 0);

  void InitDatas();
  void OnAfterDeserialize() { InitDatas(); }

  bool IsRandom() const;
  bool IsStick() const;
  int GetSellPrice() const;
  // Drawn on the first call; -1 for a rarity that is not sold.
  int GetShopPrice();

  std::string GetIconBgSpriteName() const;
  std::string GetIconUpSpriteName() const;
  std::string GetHideIconUpSpriteName() const;
  std::string GetName() const;
  // In Chinese, the name's pinyin.
  std::string GetNameToSort() const;
  // The description is always the default character's, whichever character is asked for.
  std::string GetDetailDescription(std::string_view nameColorCode = {}, bool showComment = false,
                                   int characterId = 0, bool showName = true, bool showDesc = true) const;
  std::string GetDescription(int characterId = 0) const;
  std::vector<std::string> GetDescList(int characterId = 0) const;
  std::string ToString() const;

  // 0 stands for the character whose runes are being chosen, else for the hero in play.
  static int CheckCharacterId(int characterId);
  static std::string GetDescriptionForOneElement(const PowerUpStatus& powerUpStatus, int characterId);
  // Set by the rune page while it shows a character.
  static inline int selectingCharacterId = 0;

 private:
  int shopPrice = -1;
  mutable std::string cachedNameToSort;
};

using RuneList = std::vector<std::shared_ptr<RuneData>>;

}  // namespace game
