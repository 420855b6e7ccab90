// The account package's texts, read from the account term table of the service side (every term in each of
// the game's languages) and following the game's current language.
#pragma once

#include <optional>
#include <string>

#include "sdk/accounts/localization.h"

namespace sdk::accounts {

class ConcreteLocalization final : public ILocalizationAccount {
 public:
  static constexpr const char* ERRPREFIX = "Err/";
  // Where the packaged term table lives.
  static constexpr const char* kTermTable = "L_Pre/Sdk/AccountTerms.json";

  std::string CurrentLanguage() const override;
  void SetCurrentLanguage(const std::string& language) override;
  std::string GetNetLocalization(const std::string& key, const std::string& language,
                                 const std::string& defaultStr) override;
  // The term "Err/" and the code's name, then the built-in text, then the name.
  std::string GetErrorCodeLocalization(LegacyErrCode err, const std::string& defaultStr) override;
  void InjectEvent() override;
  void RemoveEvent() override;
  void LocalizeEvent();

  // Whether the table has the language; a match without the region counts.
  static bool HasLanguage(const std::string& language);
  // The table's text of a term in a language, none when missing or empty.
  static std::optional<std::string> Term(const std::string& key, const std::string& language);
};

}  // namespace sdk::accounts
