#pragma once

#include "engine/assets/asset.h"
#include "engine/text/text_layout.h"
#include "engine/ui/graphics/graphic.h"

namespace engine {

// Rewrites every text set on a label before it is parsed, as a component that owns the label may need.
class TextPreprocessor {
 public:
  virtual ~TextPreprocessor() = default;
  virtual std::string PreprocessText(std::string_view text) = 0;
};

// A link under the pointer: its id and the text it covers.
struct LinkHit {
  std::string id;
  std::string text;
};

// Rich text on a canvas. Unlike other graphics it lets the pointer through by default.
class Label final : public Graphic {
  ENGINE_CLASS(Label)

  Label() { blocksPointer = false; }

  const std::string& Text() const { return text; }
  void SetText(std::string markup);
  // Not owned: the one who sets it clears it before it goes.
  void SetPreprocessor(TextPreprocessor* value) {
    preprocessor = value;
    parsedRevision = -1;
  }
  TextPreprocessor* Preprocessor() const { return preprocessor; }

  // The width of the longest line without wrapping, and the height at the present width.
  float PreferredWidth();
  float PreferredHeight();
  // The id of the link under a screen point.
  std::optional<std::string> LinkAt(Vec2 point);
  std::optional<LinkHit> LinkHitAt(Vec2 point);
  // The cell of every shown character that is not white space, in order, in the label's local coordinates.
  std::vector<Rect> CharacterCells();
  // The local coordinates of a screen point.
  Vec2 ScreenToLocal(Vec2 point);

  LayoutSizes Measure(int axis) override;
  void Paint(Painter& painter) override;

  AssetRef<Font> font;  // none: the default font
  float fontSize = 28;
  Alignment alignment = Alignment::Center;
  bool bold = false;
  bool wrap = true;
  bool richText = true;
  bool autoSize = false;  // shrinks, down to minFontSize, until the text fits the rectangle
  float minFontSize = 12;
  float letterSpacing = 0;  // ems
  float lineSpacing = 1;
  float outline = 0;   // width of the dark edge in ems, up to about 0.12
  float dissolve = 0;  // 1 eats the glyphs away entirely

 private:
  // A layout, and what it was made for.
  struct Cached {
    TextLayout layout;
    TextStyle style;
    Vec2 room{-1};
  };

  TextStyle Style() const;
  void Parse();
  const TextLayout& Lay(Cached& cache, Vec2 room);
  const TextLayout& ShownLayout();
  Vec2 Origin(const TextLayout& layout) const;

  std::string text;
  TextPreprocessor* preprocessor = nullptr;
  RichText parsed;
  int parsedRevision = -1;
  Cached unwrapped, wrapped, fitted;
};

}  // namespace engine
