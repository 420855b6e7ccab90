#include "game/ui/localisation/dynamic_font_preload_helper.h"

#include "engine/core/application.h"
#include "engine/text/font.h"
#include "game/data/data_manager.h"
#include "game/data/settings/rich_text_settings.h"
#include "game/foundation/async_helper.h"
#include "game/ui/localisation/multi_language.h"

namespace game {
namespace {

AsyncHandle<> processingHandle;

void UseLanguageFont(const RichTextSettings& settings) {
  const LanguageCode language = MultiLanguage::Instance()->CurrentLanguage()->enumValue;
  Font::SetDefault(settings.uniFonts.semiBoldFont);
  Font::Default().SetFallbacks({settings.GetLanguageFonts(language).semiBoldFont});
}

// In the order in which they are first met.
std::u32string DistinctCharacters() {
  std::u32string characters;
  std::unordered_set<char32_t> seen;
  for (const MultiLanguage::Item& item : MultiLanguage::Instance()->GetAllItems()) {
    for (const char32_t character : ToUtf32(item.value)) {
      if (seen.insert(character).second) characters += character;
    }
  }
  return characters;
}

Routine Preload(const RichTextSettings* settings) {
  // Without a display no glyph is ever drawn.
  const std::u32string characters = Application::IsHeadless() ? U"" : DistinctCharacters();
  const size_t perFrame = std::max(settings->preloadCharacterAmountPerFrame, 1);
  for (size_t first = 0; first < characters.size(); first += perFrame) {
    co_await NextFrame();
    // A font passes the characters that it lacks on to its fallback.
    for (const AssetRef<Font>& font : settings->preloadFonts) {
      if (font->isDynamic) font->AddCharacters(std::u32string_view(characters).substr(first, perFrame));
    }
  }
}

}  // namespace

void DynamicFontPreloadHelper::Init() {
  static ListenerId listener{};
  MultiLanguage* languages = MultiLanguage::Instance();
  if (languages == nullptr) return LogError("MultiLanguage.Instance == null");
  Event<>& changed = languages->onLanguageChanged;
  changed.Unsubscribe(listener);
  listener = changed.Subscribe(StartPreload);
}

void DynamicFontPreloadHelper::StartPreload() {
  processingHandle.Cancel();
  const RichTextSettings& settings = Deref(DataManager::Instance().richTextSettings);
  UseLanguageFont(settings);
  processingHandle = AsyncHelper::StartSimpleCoroutineAsync(Preload(&settings));
}

bool DynamicFontPreloadHelper::IsPreloading() { return processingHandle.IsPending(); }

Task<> DynamicFontPreloadHelper::WaitPreloadFinish() {
  if (IsPreloading()) co_await AsyncHelper::WaitAsync([] { return !IsPreloading(); });
}

}  // namespace game
