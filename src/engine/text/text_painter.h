#pragma once

#include "engine/text/text_layout.h"

namespace engine {

class Batch;

struct TextLook {
  Color color{1, 1, 1, 1};  // a colour tag replaces all but the alpha
  float outline = 0;        // width of the dark edge, in ems
  float dissolve = 0;       // 1 eats the glyphs away entirely
};

// Adds a block of text to a batch, with its top left corner at `origin`. It leaves the default material set.
void PaintText(Batch& batch, const TextLayout& layout, Vec2 origin, const TextLook& look);

}  // namespace engine
