// Labels whose texts carry links a player can click: the consent body's anchors, and the readable texts'
// links that the label itself lays out and hit-tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/ui_events.h"

namespace engine {
class Camera;
}

namespace sdk {

// Sits beside a label and owns its text: every anchor tag becomes a coloured run, and a click on the run's
// characters raises onHrefClick with that link.
class VelkaroHyperlinkText final : public engine::Component, public engine::ClickListener {
  ENGINE_CLASS(VelkaroHyperlinkText)

 public:
  // One character's cell, in the label's local coordinates.
  struct ClickAreas {
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  };
  struct HyperlinkInfo {
    // The link's first vertex and the vertex after its last, four to a character.
    int startIndex = 0;
    int endIndex = 0;
    std::string linkUrl;  // as written, quotes and all
    std::string linkText;
    std::vector<ClickAreas> clickAreas;
    std::vector<int> lineStartIndices;
  };
  using HrefClickEvent = engine::Event<const HyperlinkInfo&>;

  static constexpr int kVerticesPerCharacter = 4;
  static constexpr std::string_view kClosingColorTag = "</color>";
  static constexpr std::string_view kDefaultColorTag = "<color=#4376e2>";

  HrefClickEvent& onHrefClick() { return hrefClick; }

  const std::string& Text() const { return text; }
  // Sets the text as written; the label shows the processed one.
  void SetText(std::string value);
  // The colour put before each link text becomes that colour's six-digit RGB form.
  void SetHyperLinkColorHtml(float r, float g, float b, float a);
  const std::string& ColorTag() const { return colorTag; }

  // The text with each anchor replaced by its coloured text; fills the link list.
  std::string GetDealedText(std::string_view value);
  const std::vector<HyperlinkInfo>& Links() const { return links; }

  // Fills every link's click areas from the cells of the label's characters, a quad each.
  void ComputeClickAreas(const std::vector<engine::Rect>& cells);
  // The link whose area strictly holds a local point; links are tested in order.
  void HitTest(engine::Vec2 local);

  void OnPointerClick(const engine::PointerEvent& event) override;

 protected:
  void OnCreate() override;

 private:
  engine::Label* FindLabel();

  std::string text;
  std::string colorTag{kDefaultColorTag};
  std::vector<HyperlinkInfo> links;
  HrefClickEvent hrefClick;
};

// Rewrites anchor tags and the kit's own link tag into the label's link tags, keeping each generated id's
// address. A label holds one through `HyperLinkRichText`.
class VelkaroRichTextPreprocessor final : public engine::TextPreprocessor {
 public:
  static constexpr std::string_view PreFix = "qvlink_";
  static constexpr std::string_view LinkPattern =
      R"(<a href\s*=\s*(.*?)\s*>(.*?)(?=<a|</a|$)|<qvlink\s*(=\s*)?(.*?)\s*>(.*?)(?=<qvlink|</qvlink|$))";

  std::string PreprocessText(std::string_view text) override;
  // The address kept for a generated id; "" for an empty id or one that is not kept.
  std::string GetLinkInfoByLinkId(std::string_view id) const;
  std::string RemoveTagsAndReturnContent(std::string_view text);

  bool isIgnoreEqualSign = true;

 private:
  std::vector<std::pair<std::string, std::string>> linkUrls;
  int counter = 0;
};

// A label whose links come from the preprocessor above; a click on one calls the handlers with its text
// and address.
class HyperLinkRichText final : public engine::Component, public engine::ClickListener {
  ENGINE_CLASS(HyperLinkRichText)

 public:
  struct HyperlinkInfoRichText {
    std::string linkText;
    std::string linkUrl;
  };
  using Handler = std::function<void(const HyperlinkInfoRichText&)>;

  // Registers a handler once: an earlier registration of the same owner is removed first.
  void AddHyperLinkClickListener(const engine::Referable* owner, Handler handler, engine::Camera* camera);
  void RemoveHyperLinkClickListener(const engine::Referable* owner);
  VelkaroRichTextPreprocessor& Preprocessor() { return preprocessor; }

  // What a click on a link of that id and text calls the handlers with.
  void OnLink(const std::string& id, const std::string& linkText);
  void OnPointerClick(const engine::PointerEvent& event) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  struct Listener {
    engine::AnyRef owner;  // a handler whose owner has gone is skipped
    Handler handler;
  };
  engine::Label* label = nullptr;
  engine::Camera* camera = nullptr;
  std::vector<Listener> listeners;
  VelkaroRichTextPreprocessor preprocessor;
};

}  // namespace sdk
