#pragma once

#include "game/foundation/singleton.h"
#include "game/foundation/types/language.h"
#include "game/prelude.h"

namespace game {

struct GameFilePath;

// The packaged list of keys. Each key is given by its last part and by how it hangs on the key before it.
struct LanguageDefineData {
  ENGINE_RECORD(LanguageDefineData)

  struct Item {
    ENGINE_RECORD(Item)

    std::int8_t hierarchyOffset = 0;  // 0: a child of the key before; -1: its sibling; -2: its parent's, ...
    std::uint16_t index = 0;
    std::string leastKey;
  };

  std::vector<Item> items;
};

// The packaged texts of one language, by slot.
struct LanguageData {
  ENGINE_RECORD(LanguageData)

  std::string language;
  std::vector<std::string> values;
};

// The table of all keys with their texts in the current language. Slots are ordered by key hash and keep
// their place when the language changes.
class MultiLanguage final : public SingletonClass<MultiLanguage> {
 public:
  struct Item {
    std::uint32_t hashcode = 0;
    std::string key;
    std::string value;
  };

  // Loads the preferred language, so the options come first.
  MultiLanguage();

  static const Language* FallbackLanguage() { return Language::En(); }
  // The key definitions, beside one file of texts for each language.
  static const GameFilePath DefineFilePath;
  static GameFilePath GetDataFilePath(const std::string& languageKey);
  static LanguageCode GetPreferLanguage();
  // The hash of the units from `start` up to `end`, counted in UTF-16 units of the key; -1 is its end.
  static std::uint32_t CalculateKeyHashCode(std::string_view key, int start = 0, int end = -1);

  // The fallback language until one has been loaded.
  const Language* CurrentLanguage() const { return currentLanguage; }
  const std::vector<const Language*>& GetSupportSystemLanguages() const { return supportLanguages; }
  const Language* ConvertToAvailableLanguage(LanguageCode code) const;
  // The locale whose rules go with the current language.
  const std::string& Culture() const { return culture; }

  bool Reload(bool invokeEvent);
  // These two always tell the listeners, whatever `invokeEvent` says.
  bool SetPreferLanguage(LanguageCode preferLanguage, bool invokeEvent = true);
  bool SetLanguage(const Language* language, bool invokeEvent = true);
  bool Load(const Language* language, bool rebuildDefine, bool invokeLanguageChanged);
  // Answers false, keeping the old table, when the slots are not a permutation.
  bool BuildTree(const LanguageDefineData& data);

  // Both answer -1 for a key that is not in the table. A key may start with "#".
  int FindItemIndexByKeyHashCode(std::uint32_t hashcode) const;
  int FindItemIndexByKey(std::string_view key) const;
  std::string GetKey(int itemIndex, bool includePrefix) const;
  const std::string& GetValue(int itemIndex) const;
  const std::vector<Item>& GetAllItems() const { return items; }

  std::optional<std::string> Query(std::string_view key) const;
  std::string Query(std::string_view key, const std::string& defaultValue, bool notNullOrEmpty) const;
  bool TryQuery(std::string_view key, std::string& value) const;

  const Language* currentLanguage = FallbackLanguage();
  std::vector<const Language*> supportLanguages;
  Event<> onLanguageChanged;

 private:
  bool LoadDefine();
  bool LoadData(const Language& language);
  void SetLanguageCultureInfo(const Language& language);

  std::vector<Item> items;
  std::string culture;
};

}  // namespace game
