/*
 * Parses a label's markup, lays it out and paints it, and answers which link or characters lie
 * where. Painting and the queries by point go through ShownLayout, which picks one of the cached
 * layouts; Lay calls Parse first and remakes a layout only when its room or style has changed. The
 * current rectangle enters into that choice, so the width has to be settled before the height is
 * measured.
 */
#include "engine/ui/graphics/label.h"

#include "engine/core/strings.h"
#include "engine/reflect/type.h"
#include "engine/text/font.h"
#include "engine/text/text_painter.h"
#include "engine/ui/graphics/painter.h"

namespace engine {
namespace {

// Each try is 6% smaller than the last: 28, 26.32, 24.74 and so on.
constexpr float kShrinkStep = 0.94f;
constexpr float kFitTolerance = 0.5f;
const Vec2 kNoLimit(TextLayout::kUnlimited);

}  // namespace

ENGINE_DESCRIBE(Label) {
  type.Base<Graphic>();
  type.Property("text", &Label::Text, &Label::SetText);
  ENGINE_FIELDS(font, fontSize, alignment, bold, wrap, richText, autoSize, minFontSize, letterSpacing,
                lineSpacing, outline, dissolve);
}

void Label::SetText(std::string markup) {
  if (text == markup) return;
  text = std::move(markup);
  // Only marks the parsed text as stale; the work waits for the next Lay.
  parsedRevision = -1;
}

TextStyle Label::Style() const {
  // Built anew for each Lay, so a change to one of these public fields is noticed without a
  // setter.
  return {font.Get(), fontSize, letterSpacing, lineSpacing, AlignmentPoint(alignment).x, bold};
}

void Label::Parse() {
  // Stores the current font revision while comparing the old one, so a font change also forces a
  // new parse and new layouts.
  if (std::exchange(parsedRevision, Font::Revision()) == Font::Revision()) return;
  // `shown` has to outlive the view in `source`. The member `text` stays as it was set, so Text()
  // returns it unprocessed.
  const std::string shown = preprocessor ? preprocessor->PreprocessText(text) : std::string();
  const std::string_view source = preprocessor ? std::string_view(shown) : std::string_view(text);
  // A label that shows one changing text after another, as a floating number does, reads it into the same
  // storage each time.
  if (richText) {
    RichText::Parse(source, parsed);
  } else {
    RichText::Plain(source, parsed);
  }
  // Their layouts keep their storage for the next.
  for (Cached* cache : {&unwrapped, &wrapped, &fitted}) cache->room = Vec2(-1);
}

// A room of limited height shrinks the text into it.
const TextLayout& Label::Lay(Cached& cache, Vec2 room) {
  Parse();
  TextStyle style = Style();
  if (cache.room == room && cache.style == style) return cache.layout;
  // The key is the style asked for, not the shrunk one; otherwise a shrunk text would be laid out
  // again on every call.
  cache.room = room;
  cache.style = style;
  while (true) {
    TextLayout::Set(parsed, style, wrap ? room.x : TextLayout::kUnlimited, cache.layout);
    const bool fits = glm::all(glm::lessThanEqual(cache.layout.size, room + kFitTolerance));
    // The smallest size is accepted even if the text still overflows. From 28 down to 12 this
    // takes at most 15 layouts, the last at exactly 12.
    if (fits || room.y == kNoLimit.y || !(style.size > std::max(minFontSize, 1.f))) return cache.layout;
    style.size = std::max(style.size * kShrinkStep, minFontSize);
  }
}

float Label::PreferredWidth() { return Lay(unwrapped, kNoLimit).size.x; }

float Label::PreferredHeight() {
  const float width = GetRect().Size().x;
  // A width of zero, as before the first arrangement, counts as no limit rather than as a very
  // narrow column.
  const bool wraps = wrap && width > 0 && width < PreferredWidth();
  return (wraps ? Lay(wrapped, {width, kNoLimit.y}) : Lay(unwrapped, kNoLimit)).size.y;
}

const TextLayout& Label::ShownLayout() {
  const Vec2 size = GetRect().Size();
  if (size.x <= 0) return Lay(unwrapped, kNoLimit);
  if (autoSize) return Lay(fitted, size);
  return wrap && size.x < PreferredWidth() ? Lay(wrapped, {size.x, kNoLimit.y}) : Lay(unwrapped, kNoLimit);
}

LayoutSizes Label::Measure(int axis) {
  return {-1, axis == kAxisX ? PreferredWidth() : PreferredHeight(), -1};
}

Vec2 Label::Origin(const TextLayout& layout) const {
  const Bounds area = GetRect().LocalBounds();
  // The upper left corner of the text, with y pointing up. A 60 by 20 text centred in an area from
  // (0, 0) to (100, 50) starts at (20, 35).
  return area.Min() + (area.Size() - layout.size) * AlignmentPoint(alignment) + Vec2(0, layout.size.y);
}

namespace {

Rect CellOf(const PlacedCharacter& character) {
  // Spans the full advance and line height, so a point between the strokes of a glyph still hits
  // it.
  return Rect::FromMinMax(character.pen - Vec2(0, character.size * Font::kDescent),
                          character.pen + Vec2(character.advance, character.size * Font::kAscent));
}

bool IsWhiteSpace(char32_t code) { return code <= U' ' || code == 0xA0 || code == 0x3000; }

}  // namespace

std::optional<std::string> Label::LinkAt(Vec2 point) {
  std::optional<LinkHit> hit = LinkHitAt(point);
  return hit ? std::optional(std::move(hit->id)) : std::nullopt;
}

std::optional<LinkHit> Label::LinkHitAt(Vec2 point) {
  const TextLayout& layout = ShownLayout();
  const Vec2 local = GetRect().ScreenToLocal(point) - Origin(layout);
  for (const PlacedCharacter& character : layout.characters) {
    const int link = character.source->link;
    if (link < 0 || !CellOf(character).Contains(local)) continue;
    LinkHit hit{parsed.links[link], {}};
    // Collected from the parsed text by link index, so a link that wraps over several lines is
    // returned whole.
    for (const StyledCharacter& source : parsed.characters) {
      if (source.link == link) hit.text += ToUtf8(std::u32string_view(&source.code, 1));
    }
    return hit;
  }
  return std::nullopt;
}

std::vector<Rect> Label::CharacterCells() {
  const TextLayout& layout = ShownLayout();
  const Vec2 origin = Origin(layout);
  std::vector<Rect> cells;
  for (const PlacedCharacter& character : layout.characters) {
    if (!character.source || IsWhiteSpace(character.source->code)) continue;
    const Rect cell = CellOf(character);
    cells.push_back(Rect::FromMinMax(cell.Min() + origin, cell.Max() + origin));
  }
  return cells;
}

Vec2 Label::ScreenToLocal(Vec2 point) { return GetRect().ScreenToLocal(point); }

void Label::Paint(Painter& painter) {
  if (text.empty()) return;
  const TextLayout& layout = ShownLayout();
  // Goes straight to the batch, so what Painter::Keep cuts away from other shapes is not cut from
  // text.
  PaintText(painter.batch, layout, Origin(layout), {painter.color, outline, dissolve});
}

}  // namespace engine
