#pragma once

#include "engine/render/renderer.h"
#include "engine/text/text_layout.h"

namespace engine {

// Rich text that stands in the world, sorted among the sprites.
class WorldLabel final : public Renderer {
  ENGINE_CLASS(WorldLabel)

  const std::string& Text() const { return text; }
  void SetText(std::string_view markup);

  void Draw(Batch& batch) override;
  bool WantsScreenPixels() const override { return true; }

  AssetRef<Font> font;
  float fontSize = 32;                      // in sprite pixels, a hundred to the unit
  float wrapWidth = 0;                      // likewise; 0: no wrapping
  Alignment alignment = Alignment::Center;  // which point of the text lies on the object
  bool bold = true;
  Color color{1, 1, 1, 1};
  float outline = 0.1f;  // ems

 private:
  std::string text;
  RichText parsed;
  TextLayout layout;
  TextStyle laidStyle;
  int laidRevision = -1;
};

}  // namespace engine
