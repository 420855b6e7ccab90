/*
 * Splits an SVG file into sprites, each with a plain document of its own. ReadSprites parses the
 * text, and a Flattener indexes the ids, classes and colours of the whole tree before anything is
 * written, so a drawing may refer to what comes later. ReadLayout takes a sprite's measurements
 * from the data- attributes and answers the origin that sets the view for Flattener::Document. The
 * Flattener keeps pointers into the parsed tree, which must outlive it.
 */
#include "packager/art/svg_sheet.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <regex>
#include <set>
#include <sstream>

#include "engine/render/sprite.h"

namespace packager {
namespace {

using engine::Vec2;
using Attributes = std::map<std::string, std::string>;

constexpr int kLargestSide = 4096;
constexpr int kDeepestNesting = 48;  // also ends a <use> that refers to itself

const std::set<std::string> kShapes = {"path", "rect", "circle", "ellipse", "line", "polyline", "polygon"};
const std::set<std::string> kGradients = {"linearGradient", "radialGradient"};
const std::set<std::string> kUndrawn = {"defs", "style", "title", "desc", "metadata", "symbol"};
const std::set<std::string> kGradientCoordinates = {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"};

// libxml keeps a declared namespace prefix apart from the name, so svg:rect is plain rect here.
std::string NameOf(const xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

// Copies and frees a string that libxml allocated. A missing attribute comes as null and turns
// into an empty string.
std::string Take(xmlChar* text) {
  const std::string copy = text ? reinterpret_cast<const char*>(text) : "";
  xmlFree(text);
  return copy;
}

std::vector<const xmlNode*> ChildrenOf(const xmlNode* node) {
  std::vector<const xmlNode*> children;
  for (const xmlNode* child = node->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) children.push_back(child);
  }
  return children;
}

[[noreturn]] void Fail(const xmlNode* node, const std::string& what) {
  throw std::runtime_error(fmt::format("line {}: {}", node->line, what));
}

// Reading stops at the first word that is no number: "4, 8" gives 4 and 8, and "auto" gives
// nothing, so callers check for an empty result.
std::vector<float> Numbers(std::string text) {
  std::ranges::replace(text, ',', ' ');
  std::istringstream stream(text);
  return {std::istream_iterator<float>(stream), {}};
}

// Adds the pairs of a text such as "fill: red; opacity: 0.5".
void ReadDeclarations(const std::string& text, Attributes& into) {
  // The value has to end in something other than a space or a semicolon, which trims "red ;" to
  // "red" and passes over a declaration without a value.
  static const std::regex declaration(R"(([\w-]+)\s*:\s*([^;]*[^;\s]))");
  for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it) {
    into[(*it)[1]] = (*it)[2];
  }
}

// Takes the attribute out of the map, so that it is not written to the output again. An absent one
// gives nullopt, an empty one an empty string.
std::optional<std::string> Extract(Attributes& attributes, const std::string& name) {
  auto entry = attributes.extract(name);
  return entry ? std::optional(entry.mapped()) : std::nullopt;
}

std::string OpeningTag(const std::string& element, const Attributes& attributes) {
  std::string tag = "<" + element;
  for (const auto& [name, value] : attributes) {
    if (!name.starts_with("data-")) tag += fmt::format(" {}=\"{}\"", name, value);
  }
  return tag + ">";
}

// Rewrites a document's drawings without what the rasteriser lacks: <use>, classes, variables, currentColor
// and opacity that multiplies down the tree.
class Flattener {
 public:
  // Index runs once the palette is in place, because variables in the file's own style sheets
  // replace the caller's colours of the same name.
  Flattener(const xmlNode* root, Palette palette) : root(root), palette(std::move(palette)) { Index(root); }

  // Merges three sources: an attribute of the element wins over a class, a class named earlier
  // over a later one, and the style attribute over them all. With fill="red", a class that sets
  // green and a style that sets blue, the fill is blue; without the style it is red.
  Attributes AttributesOf(const xmlNode* node) const {
    Attributes attributes;
    for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
      attributes[reinterpret_cast<const char*>(attribute->name)] =
          Take(xmlNodeListGetString(node->doc, attribute->children, 1));
    }
    std::istringstream names(Extract(attributes, "class").value_or(""));
    for (std::string name; names >> name;) {
      if (!classes.contains(name)) Fail(node, "there is no class ." + name);
      for (const auto& [property, value] : classes.at(name)) attributes.try_emplace(property, value);
    }
    ReadDeclarations(Extract(attributes, "style").value_or(""), attributes);
    // Comes last, so that a variable is replaced whichever source it came from.
    for (auto& [name, value] : attributes) value = WithColors(node, value);
    return attributes;
  }

  // A document of `size` pixels that shows `view` (x, y, width, height) of the drawings.
  std::string Document(const std::vector<const xmlNode*>& drawings, engine::Vec2i size, engine::Vec4 view) {
    // What is left of the root's attributes goes onto one group around the drawings. Size, view
    // and id belong to the new document instead, and Inherit takes out opacity and color to pass
    // them down.
    Attributes shared = AttributesOf(root);
    for (const char* own : {"width", "height", "viewBox", "id"}) shared.erase(own);
    const Inherited inherited = Inherit(shared, {});
    // The set gathers the ids for one document; without this, a sprite would also carry the
    // gradients of the sprites before it.
    usedGradients.clear();
    NoteGradients(root, shared);
    std::string body = OpeningTag("g", shared);
    for (const xmlNode* drawing : drawings) Write(drawing, inherited, body);
    std::string gradients;
    // Gradients can be written only after the drawings, since Write finds out which ones are used.
    for (const std::string& id : usedGradients) WriteGradient(byId.at(id), gradients);
    // DrawScaled, which resizes sprites for movies, expects the document to start exactly like
    // this, so width and height must stay first and in this form. The closing tag of the group
    // ends the one opened in body.
    return fmt::format(R"(<svg width="{}" height="{}" viewBox="{} {} {} {}"><defs>{}</defs>{}</g></svg>)",
                       size.x, size.y, view.x, view.y, view.z, view.w, gradients, body);
  }

 private:
  // What a node hands down to its children. It is passed by value, so a change in one branch does
  // not reach its siblings.
  struct Inherited {
    float opacity = 1;
    std::string color = "#000";
    int depth = 0;
  };

  void Index(const xmlNode* node) {
    if (NameOf(node) == "style") ReadStyleSheet(Take(xmlNodeGetContent(node)));
    const std::string id = Take(xmlGetProp(node, BAD_CAST "id"));
    // An id has to be unique, because byId is how both use elements and gradients are found.
    if (!id.empty() && !byId.emplace(id, node).second) Fail(node, "the id " + id + " is used twice");
    for (const xmlNode* child : ChildrenOf(node)) Index(child);
  }

  void ReadStyleSheet(const std::string& text) {
    static const std::regex rule(R"(([.:]?[\w-]+)\s*\{([^}]*)\})");
    for (std::sregex_iterator it(text.begin(), text.end(), rule), end; it != end; ++it) {
      const std::string selector = (*it)[1];
      Attributes declarations;
      ReadDeclarations((*it)[2], declarations);
      for (const auto& [name, value] : declarations) {
        // A variable counts under any selector, so ":root { --ink: #123 }" sets the palette's
        // "ink". Other declarations count only under a class, and a class without such a
        // declaration is not recorded at all.
        if (name.starts_with("--")) {
          palette[name.substr(2)] = value;
        } else if (selector.starts_with('.')) {
          classes[selector.substr(1)][name] = value;
        }
      }
    }
  }

  // Looks at a value only if it starts with a variable: "var(--ink)" is cut from position 6 up to
  // the bracket at 9, which gives "ink". The palette's text is returned as it stands, without
  // another lookup.
  std::string WithColors(const xmlNode* node, const std::string& value) const {
    constexpr std::string_view kOpening = "var(--";
    if (!value.starts_with(kOpening)) return value;
    const std::string name = value.substr(kOpening.size(), value.find(')') - kOpening.size());
    if (!palette.contains(name)) Fail(node, "there is no colour --" + name);
    return palette.at(name);
  }

  // Takes opacity and color out of the attributes and into the inherited state. An opacity of 0.5
  // within a group of 0.5 becomes 0.25; one that is not a number counts as absent.
  static Inherited Inherit(Attributes& attributes, Inherited inherited) {
    const std::vector<float> opacity = Numbers(Extract(attributes, "opacity").value_or(""));
    if (!opacity.empty()) inherited.opacity *= opacity.front();
    inherited.color = Extract(attributes, "color").value_or(inherited.color);
    // The element's own color is already in place here, so it applies to currentColor on the same
    // element.
    for (auto& [name, value] : attributes) {
      if (value == "currentColor") value = inherited.color;
    }
    ++inherited.depth;
    return inherited;
  }

  // The error names the line of the node that refers, not that of a target.
  const xmlNode* Target(const xmlNode* node, const std::string& id) const {
    if (!byId.contains(id)) Fail(node, "nothing has the id " + id);
    return byId.at(id);
  }

  void NoteGradients(const xmlNode* node, const Attributes& attributes) {
    constexpr std::string_view kOpening = "url(#";
    for (const auto& [name, value] : attributes) {
      if (!value.starts_with(kOpening)) continue;
      const std::string id = value.substr(kOpening.size(), value.find(')') - kOpening.size());
      // A reference to anything but a gradient, such as a mask or a clip path, stops the run
      // rather than vanish from the picture.
      if (!kGradients.contains(NameOf(Target(node, id)))) Fail(node, name + " is not supported");
      usedGradients.insert(id);
    }
  }

  void Write(const xmlNode* node, Inherited inherited, std::string& out) {
    const std::string element = NameOf(node);
    if (kUndrawn.contains(element) || kGradients.contains(element)) return;
    Attributes attributes = AttributesOf(node);
    // A drawing can be written several times through use elements, which would repeat its id.
    attributes.erase("id");
    inherited = Inherit(attributes, inherited);
    if (inherited.depth > kDeepestNesting) Fail(node, "the drawing is nested too deeply");
    NoteGradients(node, attributes);
    if (kShapes.contains(element)) {
      // Groups have lost their opacity to Inherit, so each shape carries the product of its own
      // and that of everything above it.
      attributes["opacity"] = fmt::format("{:.4f}", inherited.opacity);
      out += OpeningTag(element, attributes) + "</" + element + ">";
      return;
    }
    if (element != "g" && element != "use") Fail(node, "<" + element + "> is not supported");
    // Resolve has to run before the group's tag is written, because it changes the attributes: the
    // link and position go, and the transform gains a translation.
    const std::vector<const xmlNode*> content = element == "g" ? ChildrenOf(node) : Resolve(node, attributes);
    out += OpeningTag("g", attributes);
    for (const xmlNode* child : content) Write(child, inherited, out);
    out += "</g>";
  }

  // What a <use> shows; its position moves into its transform.
  std::vector<const xmlNode*> Resolve(const xmlNode* use, Attributes& attributes) const {
    const std::string link = Extract(attributes, "href").value_or("");
    const xmlNode* target = Target(use, link.starts_with('#') ? link.substr(1) : link);
    const std::string x = Extract(attributes, "x").value_or("0");
    const std::string y = Extract(attributes, "y").value_or("0");
    // The shift follows the element's own transform, so it happens within the transformed
    // coordinates, as SVG defines it. Without a transform the text starts out empty.
    attributes["transform"] += fmt::format(" translate({} {})", x, y);
    // A symbol is replaced by its children, since Write draws nothing for the symbol itself.
    return NameOf(target) == "symbol" ? ChildrenOf(target) : std::vector{target};
  }

  // The rasteriser reads coordinates within a shape's box only as percentages, and has no default centre.
  void WriteGradient(const xmlNode* node, std::string& out) const {
    Attributes attributes = AttributesOf(node);
    // A gradient without units counts as one in box units, as in SVG.
    if (attributes["gradientUnits"] != "userSpaceOnUse") {
      attributes["gradientUnits"] = "objectBoundingBox";
      for (auto& [name, value] : attributes) {
        // Fractions become percentages, 0.25 turning into 25%, while values that are percentages
        // already stay.
        if (!kGradientCoordinates.contains(name) || value.ends_with('%')) continue;
        const std::vector<float> fraction = Numbers(value);
        if (fraction.empty()) Fail(node, name + " needs a number");
        value = fmt::format("{}%", fraction.front() * 100);
      }
    }
    if (NameOf(node) == "radialGradient") {
      for (const char* name : {"cx", "cy", "r"}) attributes.try_emplace(name, "50%");
    }
    out += OpeningTag(NameOf(node), attributes);
    for (const xmlNode* stop : ChildrenOf(node)) out += OpeningTag("stop", AttributesOf(stop)) + "</stop>";
    out += "</" + NameOf(node) + ">";
  }

  // Borrowed, like the nodes in byId, from the document that ReadSprites owns.
  const xmlNode* root;
  Palette palette;
  // Keyed by the class name without its dot.
  std::map<std::string, Attributes> classes;
  std::map<std::string, const xmlNode*> byId;
  // Filled by NoteGradients during one call of Document. As a set it writes a shared gradient
  // once, and in a stable order.
  std::set<std::string> usedGradients;
};

// The numbers of an attribute, which must be one of the allowed counts; none when it is absent.
std::vector<float> NumbersOf(const xmlNode* node, const Attributes& attributes, const std::string& name,
                             std::initializer_list<size_t> counts) {
  // Absence is fine, but a present attribute without a readable number fails, as a count of 0 is
  // not among those allowed by the callers.
  if (!attributes.contains(name)) return {};
  std::vector<float> numbers = Numbers(attributes.at(name));
  if (std::ranges::count(counts, numbers.size()) == 0) {
    Fail(node, fmt::format("{} needs {} numbers", name, std::max(counts)));
  }
  return numbers;
}

// Reads the data- attributes, and answers where the drawing's origin lies in the picture.
Vec2 ReadLayout(const xmlNode* node, const Attributes& attributes, Vec2 size, SpriteSource& sprite) {
  // Put as a negation so that a size that is not a number fails too.
  if (!(size.x >= 1 && size.y >= 1 && size.x <= kLargestSide && size.y <= kLargestSide)) {
    Fail(node, fmt::format("a sprite needs a size between 1 and {} pixels", kLargestSide));
  }
  sprite.size = engine::Vec2i(glm::round(size));
  const std::vector<float> pivot = NumbersOf(node, attributes, "data-pivot", {2});
  sprite.pivot = pivot.empty() ? size / 2.0f : Vec2(pivot[0], pivot[1]);
  const std::vector<float> border = NumbersOf(node, attributes, "data-border", {1, 4});
  // One number serves all four sides, as the index wraps round. The test for an empty border comes
  // before the remainder, which would otherwise divide by zero.
  for (size_t side = 0; side < 4 && !border.empty(); ++side)
    sprite.border[side] = border[side % border.size()];
  const std::vector<float> density = NumbersOf(node, attributes, "data-pixels-per-unit", {1});
  sprite.pixelsPerUnit = density.empty() ? engine::Sprite::kPixelsPerUnit : density.front();
  if (!(sprite.pixelsPerUnit > 0)) Fail(node, "data-pixels-per-unit must be above 0");
  sprite.repeats = attributes.contains("data-repeat");
  if (attributes.contains("data-tile")) sprite.tileCollider = attributes.at("data-tile");

  // With the origin at the pivot, drawing and outline count from there. For a pivot of (32, 32),
  // the outline point (-10, 5) is stored as (22, 37) from the top left.
  const bool aroundPivot = attributes.contains("data-origin") && attributes.at("data-origin") == "pivot";
  const Vec2 origin = aroundPivot ? sprite.pivot : Vec2(0);
  if (attributes.contains("data-outline")) {
    const std::vector<float> numbers = Numbers(attributes.at("data-outline"));
    if (numbers.size() < 6 || numbers.size() % 2 != 0) Fail(node, "data-outline needs three points or more");
    for (size_t i = 0; i < numbers.size(); i += 2)
      sprite.outline.push_back(origin + Vec2(numbers[i], numbers[i + 1]));
  }
  return origin;
}

SpriteSource ReadWholeFile(const std::string& name, const xmlNode* root, Flattener& flattener) {
  const Attributes attributes = flattener.AttributesOf(root);
  const std::vector<float> box = NumbersOf(root, attributes, "viewBox", {4});
  const std::vector<float> width = NumbersOf(root, attributes, "width", {1});
  const std::vector<float> height = NumbersOf(root, attributes, "height", {1});
  Vec2 size = box.empty() ? Vec2(0) : Vec2(box[2], box[3]);
  // Width and height override the size of the viewBox only as a pair. The view stays that of the
  // viewBox, so a box of 32 by 32 with a width and height of 64 is drawn at double size.
  if (!width.empty() && !height.empty()) size = {width.front(), height.front()};
  SpriteSource sprite;
  sprite.name = name;
  const Vec2 origin = ReadLayout(root, attributes, size, sprite);
  const engine::Vec4 view =
      box.empty() ? engine::Vec4(-origin, size) : engine::Vec4(box[0], box[1], box[2], box[3]);
  sprite.svg = flattener.Document(ChildrenOf(root), sprite.size, view);
  return sprite;
}

}  // namespace

std::vector<SpriteSource> ReadSprites(const std::string& name, const std::string& text, Palette palette) {
  // Declared before the flattener, so the tree is freed after the last pointer into it is gone.
  const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
      xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
      xmlFreeDoc);
  if (!document) {
    const xmlError* error = xmlGetLastError();
    throw std::runtime_error(error ? fmt::format("line {}: {}", error->line, error->message) : "it is empty");
  }
  const xmlNode* root = xmlDocGetRootElement(document.get());
  Flattener flattener(root, std::move(palette));
  const Attributes shared = flattener.AttributesOf(root);
  const std::string prefix = shared.contains("data-prefix") ? shared.at("data-prefix") : name + "/";

  std::vector<SpriteSource> sprites;
  for (const xmlNode* node : ChildrenOf(root)) {
    if (NameOf(node) != "g" && NameOf(node) != "use") continue;
    Attributes attributes = flattener.AttributesOf(node);
    // Must come before the root's attributes are merged in, or an id on the root would pass for
    // one of the drawing.
    if (!attributes.contains("id")) continue;
    // insert keeps what is there, so the root's attributes act as defaults: a data-size on the
    // root holds for each drawing without its own.
    attributes.insert(shared.begin(), shared.end());
    const std::vector<float> size = NumbersOf(node, attributes, "data-size", {1, 2});
    if (size.empty()) continue;
    SpriteSource& sprite = sprites.emplace_back();
    sprite.name = prefix + attributes.at("id");
    // A single number makes a square, as front and back are then the same.
    const Vec2 origin = ReadLayout(node, attributes, {size.front(), size.back()}, sprite);
    // The view starts at minus the origin and is as large as the sprite, so one unit of the
    // drawing is one pixel.
    sprite.svg = flattener.Document({node}, sprite.size, {-origin, Vec2(sprite.size)});
  }
  // Without a single drawing that has both an id and a size, the file as a whole is the sprite and
  // takes the bare name, without the prefix.
  if (sprites.empty()) sprites.push_back(ReadWholeFile(name, root, flattener));
  return sprites;
}

}  // namespace packager
