#pragma once

#include "game/foundation/types/language.h"
#include "game/foundation/types/panel_type.h"
#include "game/prelude.h"

namespace engine {
class Font;
class Sprite;
}  // namespace engine

namespace game {

ENGINE_ENUM(RichTextFontStyle, Normal = 0, Bold = 1, Italic = 2, Underline = 4, Strikethrough = 64);
ENGINE_FLAGS(RichTextFontStyle);

// A keyword that texts can use in place of markup.
struct RichTextStyle {
  ENGINE_RECORD(RichTextStyle)
  std::string keyword;
  RichTextFontStyle styles = RichTextFontStyle::Normal;  // Only the first that is set counts.
  bool useColor = false;
  Color color;
  std::string overrideStartString;
  std::string overrideEndString;
};

// The fonts of one language; so far only the semi-bold one.
struct FontSet {
  ENGINE_RECORD(FontSet)
  static constexpr int Count = 1;

  // Yields the font of each index once.
  struct Iterator {
    const FontSet* set = nullptr;
    int index = 0;
    const Font* operator*() const { return (*set)[index]; }
    Iterator& operator++() {
      ++index;
      return *this;
    }
    bool operator==(const Iterator&) const = default;
  };

  AssetRef<Font> semiBoldFont;
  // Where set, the font comes from the catalogue by this reference in place of `semiBoldFont`.
  AssetRef<Font> semiBoldFontAsset;

  // The semi-bold font for 0, none for any other index. A reference not yet loaded is loaded on the spot.
  const Font* operator[](int index) const;
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, Count}; }
};

// The styles, fonts and cursors of the interface.
struct RichTextSettings : Asset {
  ENGINE_CLASS(RichTextSettings)

  struct CursorElement {
    ENGINE_RECORD(CursorElement)
    CursorType type = CursorType::Default;
    AssetRef<Sprite> texture;
    Vec2 hotspot{};
  };

  struct LanguageSetting {
    ENGINE_RECORD(LanguageSetting)
    LanguageCode language = LanguageCode::ChineseSimplified;
    LanguageCode inheritLanguage = LanguageCode::Unknown;  // Whose fonts to use instead.
    FontSet fonts;
  };

  std::vector<RichTextStyle> richTextStyles;
  std::vector<CursorElement> cursors;
  int preloadCharacterAmountPerFrame = 50;
  std::vector<AssetRef<Font>> preloadFonts;
  FontSet uniFonts;
  std::vector<LanguageSetting> languageSettings;

  void Init();
  bool TryGetRichTextStyle(std::string_view keyword, std::string& start, std::string& end) const;
  bool TryGetLanguageFonts(LanguageCode language, FontSet& fontSet) const;
  // The first language's fonts for one without a setting.
  FontSet GetLanguageFonts(LanguageCode language) const;

 private:
  std::map<std::string, std::pair<std::string, std::string>, std::less<>> richTextStyleDict;
};

}  // namespace game
