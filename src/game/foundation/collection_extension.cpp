#include "game/foundation/collection_extension.h"

#include "engine/ui/graphics/label.h"

namespace game {

std::string CollectionExtension::Connect(std::span<const std::string> texts, char separator, int start,
                                         int count) {
  const size_t from = std::clamp<int64_t>(start, 0, std::ssize(texts));
  const size_t to = std::clamp<int64_t>(int64_t{start} + std::max(count, 0), from, std::ssize(texts));
  return Connect(texts.subspan(from, to - from), separator);
}

void StringUtility::SetNumber(engine::Label& label, int value) {
  // The longest int has eleven characters, within what a string holds without the heap.
  std::string text;
  AppendNumber(text, value);
  if (label.Text() != text) label.SetText(std::move(text));
}

}  // namespace game
