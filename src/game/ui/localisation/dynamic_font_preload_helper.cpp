/*
 * Points the default font at the current language's font, gathers the distinct characters of that
 * language's texts and has the dynamic fonts add them over several frames. A language change
 * starts the work, and one shared handle tells whether it is still running, cancels it and lets
 * others wait for it. The small static helpers hold the arithmetic of collecting and batching; the
 * coroutine only strings them together and decides where a frame ends.
 */
#include "game/ui/localisation/dynamic_font_preload_helper.h"

#include "engine/core/application.h"
#include "engine/text/font.h"
#include "game/data/data_manager.h"
#include "game/data/settings/rich_text_settings.h"
#include "game/foundation/async_helper.h"
#include "game/foundation/localisation/multi_language.h"

namespace game {
namespace {

AsyncHandle<> processingHandle;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// The language that the universal font served before keeps nothing for it.
void ReleaseReplacedFallback(const Font& universal, const AssetRef<Font>& languageFont) {
  // Only the front entry is compared, and this must run before SetFallbacks overwrites the list,
  // or the replaced font could no longer be found. When the language font is unchanged nothing is
  // released.
  const std::vector<AssetRef<Font>>& fallbacks = universal.Fallbacks();
  if (fallbacks.empty() || fallbacks.front() == languageFont) return;
  if (Font* replaced = fallbacks.front().Get()) replaced->Release();
}

}  // namespace

void DynamicFontPreloadHelper::Init() {
  static ListenerId listener{};
  MultiLanguage* languages = MultiLanguage::Instance();
  if (languages == nullptr) return LogError("MultiLanguage.Instance == null");
  Event<>& changed = languages->onLanguageChanged;
  // Dropping the earlier subscription first keeps one listener however often Init runs; otherwise
  // a language change would start several preloads.
  changed.Unsubscribe(listener);
  listener = changed.Subscribe(StartPreload);
}

void DynamicFontPreloadHelper::StartPreload() {
  // The handle is about to be overwritten, so the old run has to be cancelled while it can still
  // be reached.
  processingHandle.Cancel();
  processingHandle = AsyncHelper::StartSimpleCoroutineAsync(IE_Preload());
}

bool DynamicFontPreloadHelper::IsPreloading() { return processingHandle.IsPending(); }

Task<> DynamicFontPreloadHelper::WaitPreloadFinish() {
  // The condition reads the shared handle anew each time, so a preload that replaces the awaited
  // one is waited for as well.
  if (IsPreloading()) co_await AsyncHelper::WaitAsync([] { return !IsPreloading(); });
}

std::vector<Font*> DynamicFontPreloadHelper::FontsToFill(const RichTextSettings& settings) {
  std::vector<Font*> fonts;
  for (const AssetRef<Font>& preload : settings.preloadFonts) {
    Font* font = preload.Get();
    if (!font) continue;
    if (font->isDynamic) fonts.push_back(font);
    // The fallbacks are searched even when the font itself is not dynamic.
    for (const AssetRef<Font>& fallback : font->Fallbacks()) {
      Font* present = fallback.Get();
      if (!present || !present->isDynamic) continue;
      fonts.push_back(present);
      break;
    }
  }
  return fonts;
}

std::vector<char32_t> DynamicFontPreloadHelper::CodePoints(std::u16string_view text) {
  std::vector<char32_t> points;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    points.push_back(IsHighSurrogate(unit) && i + 1 < text.size()
                         ? 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                               (static_cast<char32_t>(text[i + 1]) - 0xDC00)
                         : unit);
  }
  return points;
}

bool DynamicFontPreloadHelper::PausesAt(size_t count) {
  // With a start capacity of 640 this is true at 640, 1280, 2560 and so on, and false at 1000.
  for (size_t capacity = kStartCapacity; capacity <= count; capacity *= 2) {
    if (capacity == count) return true;
  }
  return false;
}

int DynamicFontPreloadHelper::BatchCount(size_t characters, int perFrame) {
  // 250 characters at 100 a frame make 3 batches, and so do 200, the last then being empty. An
  // amount below 1 counts as 1, which avoids a division by zero; Batch must clamp in the same way.
  return static_cast<int>(characters / static_cast<size_t>(std::max(perFrame, 1))) + 1;
}

std::span<const char32_t> DynamicFontPreloadHelper::Batch(std::span<const char32_t> characters, int index,
                                                          int perFrame) {
  const size_t per = static_cast<size_t>(std::max(perFrame, 1));
  // The start is capped at the size, so an index past the end gives an empty span. For 250
  // characters at 100 a frame, index 2 starts at 200 and holds 50. The span points into the
  // caller's storage, which must outlive its use.
  const size_t first = std::min(characters.size(), static_cast<size_t>(index) * per);
  return characters.subspan(first, std::min(per, characters.size() - first));
}

Routine DynamicFontPreloadHelper::IE_Preload() {
  const LanguageCode language = MultiLanguage::Instance()->CurrentLanguage()->enumValue;
  const RichTextSettings& settings = Deref(DataManager::Instance().richTextSettings);
  const AssetRef<Font>& universal = settings.uniFonts.semiBoldFont;
  const AssetRef<Font> languageFont = settings.GetLanguageFonts(language).semiBoldFont;
  Font::SetDefault(universal);
  Font& universalFont = Font::Default();
  ReleaseReplacedFallback(universalFont, languageFont);
  universalFont.SetFallbacks({languageFont});

  // Collected after SetFallbacks, because it reads the fallback lists.
  const std::vector<Font*> fonts = FontsToFill(settings);
  std::vector<char32_t> characters;
  characters.reserve(kStartCapacity);
  std::unordered_set<char32_t> seen;
  seen.reserve(kStartCapacity);
  for (const MultiLanguage::Item& item : MultiLanguage::Instance()->GetAllItems()) {
    if (item.value.empty()) continue;
    for (const char32_t point : CodePoints(ToUtf16(item.value))) {
      // The set drops repeats while the vector keeps the order of first appearance, from which the
      // batches are cut.
      if (!seen.insert(point).second) continue;
      characters.push_back(point);
      if (PausesAt(characters.size())) co_await NextFrame();
    }
  }
  const int perFrame = settings.preloadCharacterAmountPerFrame;
  const int batches = BatchCount(characters.size(), perFrame);
  co_await NextFrame();
  // Without a display no glyph is ever drawn, so there is nothing to bake; the frames pass all the same.
  const bool bakes = !Application::IsHeadless();
  for (int index = 0; index < batches; ++index) {
    for (Font* font : fonts) {
      if (bakes) font->AddCharacters(Batch(characters, index, perFrame));
    }
    // No frame is spent after the last batch, so the preload counts as finished once that one is
    // in.
    if (index + 1 < batches) co_await NextFrame();
  }
}

}  // namespace game
