/*
 * Finds account texts by term and language in a table that is read once, and falls back to the
 * caller's default when there is none. The current language, its change event and the one
 * subscription to it are shared by the whole process, not held per object. Setting a language
 * stores it and then raises the event, which reaches Localization only after InjectEvent.
 */
#include "sdk/accounts/concrete_localization.h"

#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/ordered_map.h"
#include "engine/core/strings.h"
#include "engine/reflect/json.h"
#include "engine/reflect/type.h"

namespace sdk::accounts {
namespace {

// Each term in each language, by the client's language names.
struct AccountTermTable {
  ENGINE_RECORD(AccountTermTable)
  std::vector<std::string> languages;
  // Term, then language, then text. The inner keys have to be spelled as in languages, because the
  // final lookup is exact.
  engine::OrderedMap<std::string, engine::OrderedMap<std::string, std::string>> terms;
};

// A missing table leaves every text at its built-in default.
const AccountTermTable& Table() {
  // Built on first use and never reread. A failed read is kept as well, so the content must be
  // available before the first lookup.
  static const AccountTermTable table = [] {
    try {
      return engine::FromJson<AccountTermTable>(
          engine::Assets::ReadPackagedFile(ConcreteLocalization::kTermTable),
          {.source = ConcreteLocalization::kTermTable});
    } catch (const std::exception& error) {
      engine::LogWarning("The account texts have no term table: {}", error.what());
      return AccountTermTable{};
    }
  }();
  return table;
}

// The table's own name of a language; a name with a region ("English-US") matches its language.
std::optional<std::string> Known(const std::string& language) {
  // Cuts at the first separator: "English-US" becomes "English", and a name without one stays
  // whole.
  const auto strip = [](std::string_view name) { return name.substr(0, name.find_first_of("-_ (")); };
  // Full names are tried first, so that "English-UK" is not caught by an "English-US" listed
  // before it. Only if that fails does the first entry with the same stem win.
  for (const std::string& known : Table().languages) {
    if (engine::EqualsIgnoringCase(known, language)) return known;
  }
  for (const std::string& known : Table().languages) {
    if (engine::EqualsIgnoringCase(strip(known), strip(language))) return known;
  }
  return std::nullopt;
}

std::string& Current() {
  static std::string current = "Chinese";
  return current;
}

engine::Event<>& LanguageChanged() {
  static engine::Event<> changed;
  return changed;
}

// One slot for all instances: a later InjectEvent replaces the earlier subscription, whichever
// object made it.
std::optional<engine::ListenerId>& Hooked() {
  static std::optional<engine::ListenerId> hooked;
  return hooked;
}

}  // namespace

ENGINE_DESCRIBE(AccountTermTable) {
  type.Field("languages", &AccountTermTable::languages);
  type.Field("terms", &AccountTermTable::terms);
}

std::string ConcreteLocalization::CurrentLanguage() const { return Current(); }

void ConcreteLocalization::SetCurrentLanguage(const std::string& language) {
  const std::string chosen = Known(language).value_or(language);
  // Compared after resolving, so asking for "English-US" while its table entry "English" is
  // current raises no event.
  if (chosen == Current()) return;
  // Stored before the event, since listeners that read the current language must see the new one.
  Current() = chosen;
  LanguageChanged()();
}

std::string ConcreteLocalization::GetNetLocalization(const std::string& key, const std::string& language,
                                                     const std::string& defaultStr) {
  // A language the tables lack has no translation, so its text is the default the caller gave.
  return Term(key, language.empty() ? Current() : language).value_or(defaultStr);
}

std::string ConcreteLocalization::GetErrorCodeLocalization(LegacyErrCode err, const std::string& defaultStr) {
  const std::string name(engine::EnumName(err));
  // A non-empty defaultStr wins over the built-in message; that message and the code's name are
  // reached only when the text is still empty.
  std::string text = GetNetLocalization(ERRPREFIX + name, "", defaultStr);
  if (text.empty()) text = ErrCodeLocalize::GetMessage(err);
  if (text.empty()) text = name;
  return text;
}

void ConcreteLocalization::InjectEvent() {
  RemoveEvent();
  // The listener captures this, so RemoveEvent has to run before the object is destroyed.
  Hooked() = LanguageChanged().Subscribe([this] { LocalizeEvent(); });
}

void ConcreteLocalization::RemoveEvent() {
  if (Hooked()) LanguageChanged().Unsubscribe(*Hooked());
  Hooked().reset();
}

void ConcreteLocalization::LocalizeEvent() { Localization::Instance().OnLocalizeEvent(); }

bool ConcreteLocalization::HasLanguage(const std::string& language) { return Known(language).has_value(); }

std::optional<std::string> ConcreteLocalization::Term(const std::string& key, const std::string& language) {
  const auto term = Table().terms.find(key);
  if (term == Table().terms.end()) return std::nullopt;
  // The name is resolved to the table's spelling first; an unknown one is tried as given.
  const auto text = term->second.find(Known(language).value_or(language));
  // An empty entry counts as untranslated, which lets the caller's default appear instead of a
  // blank text.
  if (text == term->second.end() || text->second.empty()) return std::nullopt;
  return text->second;
}

}  // namespace sdk::accounts
