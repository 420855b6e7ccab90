/*
 * Makes links inside label text clickable in two separate ways. VelkaroHyperlinkText rewrites
 * anchors as coloured text, records each link's span as vertex indices and tests a click against
 * the cells of its characters. HyperLinkRichText installs a preprocessor on its label instead,
 * which swaps link markup for renderer tags with generated ids and later resolves the clicked id
 * to its address. In both, the stored links are rebuilt whole for each text, so they describe only
 * the text processed last.
 */
#include "sdk/transport/core/link_texts.h"

#include <regex>

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/reflect/type.h"
#include "engine/render/camera.h"

namespace sdk {
namespace {

// The patterns' dot also crosses line ends, which the standard dot does not.
const std::regex& AnchorPattern() {
  // Group 1 is the address, which ends at the first blank or ">"; group 2 is the text, matched
  // lazily so that two anchors in a row stay two links.
  static const std::regex pattern(R"(<a href=([^>\n\s]+)>([\s\S]*?)(</a>))");
  return pattern;
}

const std::regex& TagPattern() {
  static const std::regex pattern(R"(<[\s\S]+?>)");
  return pattern;
}

const std::regex& RendererLinkPattern() {
  // The end of the link is only looked at, not consumed, so a following link tag can still begin
  // the next match.
  static const std::regex pattern(R"(<link\s*=\s*(.*?)\s*>(.*?)(?=<link|</link|$))");
  return pattern;
}

const std::regex& KitLinkPattern() {
  static const std::regex pattern{std::string(VelkaroRichTextPreprocessor::LinkPattern)};
  return pattern;
}

const std::regex& ClosingLinkPattern() {
  static const std::regex pattern(R"(</a[^>]*>|</qvlink[^>]*>)");
  return pattern;
}

// Lengths count characters, not bytes, so that Chinese link texts land on their own quads.
int Length(std::string_view text) { return static_cast<int>(engine::ToUtf32(text).size()); }

// Leaves out ASCII blanks, the no-break space and the ideographic space: "ab c" counts 3.
int WithoutWhiteSpace(std::string_view text) {
  int count = 0;
  for (const char32_t code : engine::ToUtf32(text)) {
    if (!(code == U' ' || code == U'\t' || code == U'\n' || code == U'\r' || code == U'\v' || code == U'\f' ||
          code == 0xA0 || code == 0x3000))
      ++count;
  }
  return count;
}

// Brackets count as part of a tag, so "<b>hi</b>" gives 3 + 4 = 7.
int TagLength(const std::string& text) {
  int total = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), TagPattern()); it != std::sregex_iterator();
       ++it) {
    total += Length(it->str());
  }
  return total;
}

// Every line on its own, as the patterns' "$" means the end of a line.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t from = 0;
  while (true) {
    const size_t end = text.find('\n', from);
    lines.emplace_back(text.substr(from, end == text.npos ? text.npos : end - from));
    if (end == text.npos) return lines;
    from = end + 1;
  }
}

// One leading and one trailing quote, straight or curly.
std::string TrimQuotes(std::string url) {
  // The two ends are treated independently, and each loses one quote at most, so a doubled quote
  // keeps its inner one.
  for (const std::string_view quote : {"\"", "'", "\u201c", "\u2018"}) {
    if (url.starts_with(quote)) {
      // Erases by the quote's own size, as a curly quote takes several bytes in UTF-8.
      url.erase(0, quote.size());
      break;
    }
  }
  for (const std::string_view quote : {"\"", "'", "\u201d", "\u2019"}) {
    if (url.ends_with(quote)) {
      url.erase(url.size() - quote.size());
      break;
    }
  }
  return url;
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. An empty search text would match everywhere and is refused.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  if (what.empty()) return;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

}  // namespace

ENGINE_DESCRIBE(VelkaroHyperlinkText) { type.Base<engine::Component>(); }
ENGINE_DESCRIBE(HyperLinkRichText) { type.Base<engine::Component>(); }

void VelkaroHyperlinkText::OnCreate() {
  // Labels let the pointer through; this one is there to be clicked.
  if (engine::Label* label = FindLabel()) label->blocksPointer = true;
}

engine::Label* VelkaroHyperlinkText::FindLabel() { return Object().GetComponent<engine::Label>(); }

// The unprocessed text is kept, because the label receives a version whose anchors are already
// gone and from which links could not be found again.
void VelkaroHyperlinkText::SetText(std::string value) {
  text = std::move(value);
  std::string dealt = GetDealedText(text);
  if (engine::Label* label = FindLabel()) label->SetText(std::move(dealt));
}

void VelkaroHyperlinkText::SetHyperLinkColorHtml(float r, float g, float b, float a) {
  (void)a;  // the tag carries no opacity
  // Out-of-range values are clamped first, so each channel fits two hex digits: 0.5 becomes 127.5,
  // rounds to 128 and prints as 80.
  const auto channel = [](float value) {
    return static_cast<int>(std::round(std::clamp(value, 0.f, 1.f) * 255));
  };
  colorTag = fmt::format("<color=#{:02X}{:02X}{:02X}>", channel(r), channel(g), channel(b));
  // The colour is written into the label's text, so a change shows only after processing the kept
  // text again.
  if (!text.empty()) SetText(text);
}

// For "Hi <a href=u>you</a>" the text before the link has 2 characters without its blank, and the
// link has 3. The link starts at character 2 and ends before 5, each multiplied by
// kVerticesPerCharacter, and the next link counts on from 5.
std::string VelkaroHyperlinkText::GetDealedText(std::string_view value) {
  links.clear();
  const std::string source(value);
  std::string result;
  size_t position = 0;
  int visibleSoFar = 0;
  for (auto it = std::sregex_iterator(source.begin(), source.end(), AnchorPattern());
       it != std::sregex_iterator(); ++it) {
    const std::smatch& match = *it;
    const std::string before = source.substr(position, match.position() - position);
    result += before;
    result += colorTag;
    // Tags stay in the output but are taken off the count, as they are not drawn.
    const int visibleBefore = WithoutWhiteSpace(before) - TagLength(before);

    HyperlinkInfo link;
    link.linkUrl = match[1].str();
    link.linkText = match[2].str();
    const int linkLength = Length(link.linkText) - TagLength(link.linkText);
    const int start = visibleBefore + visibleSoFar;
    link.startIndex = kVerticesPerCharacter * start;
    link.endIndex = kVerticesPerCharacter * (start + linkLength);

    result += link.linkText;
    result += kClosingColorTag;
    visibleSoFar += visibleBefore + linkLength;
    position = match.position() + match.length();
    links.push_back(std::move(link));
  }
  result += source.substr(position);
  return result;
}

// Makes one area per character cell, so a link wrapped over two lines does not also cover the
// space between its parts. Links beyond the last cell get no area, and one that is partly beyond
// it is cut there.
void VelkaroHyperlinkText::ComputeClickAreas(const std::vector<engine::Rect>& cells) {
  const int vertexCount = static_cast<int>(cells.size()) * kVerticesPerCharacter;
  for (HyperlinkInfo& link : links) {
    link.clickAreas.clear();
    if (link.startIndex >= vertexCount) continue;
    const int end = std::min(link.endIndex, vertexCount);
    for (int vertex = link.startIndex; vertex + kVerticesPerCharacter <= end;
         vertex += kVerticesPerCharacter) {
      const engine::Rect& cell = cells[vertex / kVerticesPerCharacter];
      link.clickAreas.push_back({cell.x, cell.x + cell.width, cell.y, cell.y + cell.height});
    }
  }
}

// Borders do not count as hits. The break leaves only the inner loop, so a link is reported once
// at most while the other links are still tested.
void VelkaroHyperlinkText::HitTest(engine::Vec2 local) {
  for (const HyperlinkInfo& link : links) {
    for (const ClickAreas& area : link.clickAreas) {
      if (local.x > area.xMin && local.x < area.xMax && local.y > area.yMin && local.y < area.yMax) {
        hrefClick(link);
        break;
      }
    }
  }
}

// Areas are computed anew at each click, before the test that reads them, so they follow the
// label's present layout.
void VelkaroHyperlinkText::OnPointerClick(const engine::PointerEvent& event) {
  engine::Label* label = FindLabel();
  if (!label) return;
  ComputeClickAreas(label->CharacterCells());
  HitTest(label->ScreenToLocal(event.position));
}

// The check only logs; the text is rewritten either way.
std::string VelkaroRichTextPreprocessor::PreprocessText(std::string_view text) {
  for (const std::string& line : Lines(text)) {
    for (auto it = std::sregex_iterator(line.begin(), line.end(), RendererLinkPattern());
         it != std::sregex_iterator(); ++it) {
      std::string id = (*it)[1].str();
      // Drops the first and last character, where the quotes stand. Emptiness is tested twice
      // because a one-character id is empty after the first cut, and pop_back on an empty string
      // is undefined.
      if (!id.empty()) id.erase(0, 1);
      if (!id.empty()) id.pop_back();
      if (id.starts_with(PreFix)) {
        engine::LogError("A link id must not begin with \"{}\": such links may fail", PreFix);
        break;
      }
    }
  }
  return RemoveTagsAndReturnContent(text);
}

std::string VelkaroRichTextPreprocessor::GetLinkInfoByLinkId(std::string_view id) const {
  if (id.empty()) return "";
  for (const auto& [key, url] : linkUrls) {
    if (key == id) return url;
  }
  return "";
}

// Numbering restarts at 0 with each text, so an id is valid only until the next call. The list is
// cleared before the early return, so an empty text also drops the old addresses.
std::string VelkaroRichTextPreprocessor::RemoveTagsAndReturnContent(std::string_view text) {
  linkUrls.clear();
  if (text.empty()) return std::string(text);
  counter = 0;
  std::string result(text);
  for (const std::string& line : Lines(text)) {
    for (auto it = std::sregex_iterator(line.begin(), line.end(), KitLinkPattern());
         it != std::sregex_iterator(); ++it) {
      const std::smatch& match = *it;
      // The pattern has two forms of link: groups 1 and 2 hold address and text of one, groups 4
      // and 5 those of the other.
      std::string url = match[1].str();
      if (url.empty()) url = match[4].str();
      if (!url.empty()) {
        url = TrimQuotes(std::move(url));
        // The address is the player's to see on screen anyway; it is a page, never a credential.
        engine::LogInfo("移除双引号的:{}", url);
      }
      const std::string linkText = match[2].length() > 0 ? match[2].str() : match[5].str();
      const std::string id = std::string(PreFix) + std::to_string(counter);
      linkUrls.emplace_back(id, url);
      // Replaces every copy of the matched markup. If the same link occurs twice, both copies get
      // the first id; the second match then finds nothing to replace, and its own entry stays
      // unused but harmless, as the address is equal.
      ReplaceAll(result, match.str(), "<link=\"" + id + "\">" + linkText + "</link>");
      ++counter;
    }
  }
  return std::regex_replace(result, ClosingLinkPattern(), "");
}

void HyperLinkRichText::OnCreate() {
  label = Object().GetComponent<engine::Label>();
  if (!label) {
    engine::LogError("A linked text has no label beside it");
    return;
  }
  label->blocksPointer = true;
  // The label gets a pointer to a member of this component, which is why OnDestroy must take it
  // back.
  label->SetPreprocessor(&preprocessor);
}

void HyperLinkRichText::OnDestroy() {
  // A preprocessor that someone else has installed since is left in place.
  if (label && label->Preprocessor() == &preprocessor) label->SetPreprocessor(nullptr);
  listeners.clear();
}

// An owner has one handler at most, as a new one replaces the old. The camera is shared by all
// listeners, and the latest call sets it.
void HyperLinkRichText::AddHyperLinkClickListener(const engine::Referable* owner, Handler handler,
                                                  engine::Camera* pressCamera) {
  RemoveHyperLinkClickListener(owner);
  listeners.push_back({engine::AnyRef(owner), std::move(handler)});
  camera = pressCamera;
}

// Also sweeps out listeners whose owner no longer exists.
void HyperLinkRichText::RemoveHyperLinkClickListener(const engine::Referable* owner) {
  std::erase_if(listeners,
                [&](const Listener& each) { return each.owner.Target() == owner || each.owner.IsExpired(); });
}

void HyperLinkRichText::OnLink(const std::string& id, const std::string& linkText) {
  HyperlinkInfoRichText info{linkText, id};
  if (!id.starts_with(VelkaroRichTextPreprocessor::PreFix)) {
    // A link tag written straight into the text: its id is its address.
    engine::LogInfo("[中台]parse hyper linkUrl :{} linkText:{}", id, linkText);
  } else {
    info.linkUrl = preprocessor.GetLinkInfoByLinkId(id);
    engine::LogInfo("[中台]parse hyper linkUrl :{} linkText:{}", info.linkUrl, linkText);
  }
  // Handlers may add or remove listeners, which would upset a loop over the live list. Expiry is
  // tested just before each call, as an earlier handler may have destroyed a later owner.
  const std::vector<Listener> snapshot = listeners;
  for (const Listener& listener : snapshot) {
    if (listener.handler && !listener.owner.IsExpired()) listener.handler(info);
  }
}

void HyperLinkRichText::OnPointerClick(const engine::PointerEvent& event) {
  if (!label) return;
  if (label->Preprocessor() != &preprocessor) {
    engine::LogWarning("A linked text's label has another preprocessor: the click calls nothing");
    return;
  }
  if (const std::optional<engine::LinkHit> hit = label->LinkHitAt(event.position)) OnLink(hit->id, hit->text);
}

}  // namespace sdk
