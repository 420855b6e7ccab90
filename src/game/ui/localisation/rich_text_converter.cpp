/*
 * Walks a text from bracket to bracket, reads the word before the colon as a token type, and lets
 * a function for that type turn the arguments into a list of elements, which is then written out
 * as label markup. An empty optional at any stage travels back to the walk, which then copies the
 * bracket unchanged; this is how ordinary markup such as a bold tag passes through. What a token
 * produces is not scanned again, so the combo and skill functions convert their descriptions
 * themselves. Attack weapon and style ending are static and outlive a call, so the order of tokens
 * matters.
 */
#include "game/ui/localisation/rich_text_converter.h"

#include "engine/render/sprite.h"
#include "engine/text/markup.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/settings/rich_text_settings.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/input/bindings/input_origin_settings.h"
#include "game/input/input_controller.h"
#include "generated/ml_key.h"

namespace game {
namespace {

using Converted = std::optional<RichTextConverter::Elements>;
using TokenType = RichTextConverter::TokenType;
using Element = RichTextConverter::Element;
using ElementType = RichTextConverter::ElementType;
using Elements = RichTextConverter::Elements;

constexpr size_t kShortestPropName = 3;
constexpr int kSampleAttack = 10;  // with which a special skill is described outside a run

// The text may give an enumerator's name, in any case and with spaces around it, or its number.
// The first match in the order of the enum wins.
template <class E>
std::optional<E> ParseIgnoringCase(std::string_view text) {
  for (const E value : EnumValues<E>()) {
    if (EqualsIgnoringCase(EnumName(value), Trim(text)) || ParseInt(text) == static_cast<int>(value))
      return value;
  }
  return std::nullopt;
}

Elements IconWithLabel(std::string_view prefix, std::string_view name, std::string_view label,
                       bool showLabel) {
  Elements elements{Element::Sprite(fmt::format("{}{}", prefix, name))};
  if (showLabel) elements.push_back(Element::BoldLabel(std::string(label)));
  return elements;
}

// Takes set/command, with a third field of directions separated by commas. That field counts only
// for axis commands, and direction names that are not recognised are skipped, whereas an unknown
// set or command leaves the whole token as written.
Converted InputToken(std::string_view args, bool showLabel) {
  const std::vector<std::string> fields = Split(args, '/');
  if (fields.size() < 2) return std::nullopt;
  const auto set = ParseIgnoringCase<InputSet>(fields[0]);
  const auto cmd = ParseIgnoringCase<InputCmd>(fields[1]);
  if (!set || !cmd) return std::nullopt;
  std::vector<CmdAxisDirection> dirs;
  if (fields.size() > 2 && InputDefines::IsAxis(*cmd)) {
    for (const std::string& name : Split(fields[2], ',')) {
      if (const auto direction = ParseIgnoringCase<CmdAxisDirection>(name)) dirs.push_back(*direction);
    }
  }
  return RichTextConverter::ConvertToken_Input(*set, *cmd, dirs, showLabel);
}

Converted ComboToken(std::string_view args, bool showLabel) {
  const std::vector<std::string> fields = Split(args, '/');
  if (fields.size() < 2 || fields[0].empty() || fields[1].empty()) return std::nullopt;
  // A field that is absent or not a number counts as 0, so the third one may be left out.
  const auto number = [&](size_t index) {
    return index < fields.size() ? ParseInt(fields[index]).value_or(0) : 0;
  };
  bool isLocked = false;
  const std::string desc =
      GameFunctions::GetComboDesc(number(0), number(1), isLocked, number(2), /*isDetailed=*/true);
  // GetComboDesc reports through isLocked whether the combo is locked; the locked notice then
  // takes the place of the description, which may hold tokens of its own.
  return Elements{Element::BoldLabel(isLocked ? MLString(MLKey::ui_guidebook_lock).Value()
                                              : RichTextConverter::Convert(desc, showLabel))};
}

// The argument is a character's id. The first special-skill power-up with init 1 that lists this
// character decides: if it has no skill the search ends there and the token stays as written.
Converted SpecialSkillToken(std::string_view args, bool showLabel) {
  if (args.empty()) return std::nullopt;
  const int characterId = ParseInt(args).value_or(0);
  for (const PowerUpData* powerUp : DataManager::Instance().powerUpList) {
    if (powerUp->type != PowerUpType::CharcterSpecialSkill || powerUp->init != 1) continue;
    if (std::ranges::count(powerUp->characterArray, characterId) == 0) continue;
    const SkillDataNew* skill = powerUp->Skill();
    if (!skill) break;
    return Elements{Element::Text(RichTextConverter::Convert(
        fmt::format("[{}]: {}", skill->NameML(), skill->GetDesc(kSampleAttack, 1)), showLabel))};
  }
  return std::nullopt;
}

// For "gold" the sprite is "Icon_Prop_Gold" while the label keeps the spelling of the token.
Converted PropToken(std::string_view name, bool showLabel) {
  if (name.size() < kShortestPropName) return std::nullopt;
  std::string capitalised(name);
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // bytes outside ASCII can have.
  capitalised[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return IconWithLabel(RichTextConverter::IconNamePrefix_Prop, capitalised, name, showLabel);
}

Converted StyleToken(std::string_view args) {
  const std::string keyword = ToLower(args);
  // Writes the ending that the last opened style left behind. Only one is kept, so opening a
  // second style replaces the ending of the first.
  if (keyword == "end") return Elements{Element::Text(RichTextConverter::currentStyleEndingString)};
  std::string start;
  if (Deref(DataManager::Instance().richTextSettings)
          .TryGetRichTextStyle(keyword, start, RichTextConverter::currentStyleEndingString))
    return Elements{Element::Text(start)};
  // An unknown style forgets the previous ending, so that a following "end" writes nothing instead
  // of closing a style a second time.
  RichTextConverter::currentStyleEndingString.clear();
  return std::nullopt;
}

Converted LocalisedToken(std::string_view args) {
  // The form is key|"fallback", with the quotes optional. Without a bar the whole argument is the
  // key, as substr then takes everything, and the fallback is empty.
  const size_t bar = args.find('|');
  std::string_view fallback = bar == args.npos ? "" : args.substr(bar + 1);
  if (fallback.starts_with('"')) fallback.remove_prefix(1);
  if (fallback.ends_with('"')) fallback.remove_suffix(1);
  return Elements{Element::Text(MultiLanguage::Instance()->Query(args.substr(0, bar), std::string(fallback),
                                                                 /*notNullOrEmpty=*/true))};
}

// The place of the bracket that closes the one at `open`.
size_t ClosingBracket(std::string_view text, size_t open) {
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    // Nested brackets raise the depth, so in "<a<b>c>" the bracket at 0 is closed by the one at 6,
    // not the one at 4. This lets the arguments of a token contain markup.
    depth += (text[i] == '<') - (text[i] == '>');
    if (depth == 0) return i;
  }
  return text.npos;
}

// "\x41" and "\u4e2d": answers the number of digits read.
size_t AppendCodePoint(std::string& out, std::string_view escape) {
  // The escape starts at the letter after the backslash: "x41" appends "A" and answers 2. Too few
  // digits, or one that is not hexadecimal, answer 0 and leave the output untouched. The length is
  // tested before the digits are read, so the read stays inside the text.
  const size_t digits = escape[0] == 'x' ? 2 : escape[0] == 'u' ? 4 : 0;
  unsigned code = 0;
  const char* first = escape.data() + 1;
  if (digits == 0 || escape.size() <= digits ||
      std::from_chars(first, first + digits, code, 16).ptr != first + digits)
    return 0;
  out += ToUtf8(std::u32string(1, code));
  return digits;
}

// A sequence that means nothing stays as written.
std::string Unescape(std::string_view text) {
  // The two strings are matched by position, so a letter added to one needs its meaning at the
  // same place in the other.
  constexpr std::string_view kLetters = "nrtfvae";
  constexpr std::string_view kMeanings = "\n\r\t\f\v\a\x1B";
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash that ends the text has nothing to escape and is copied.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[++i];
    if (const size_t letter = kLetters.find(next); letter != kLetters.npos) {
      out += kMeanings[letter];
    } else if (const size_t digits = AppendCodePoint(out, text.substr(i))) {
      // The index stands on the letter x or u; this moves it to the last digit, and the loop's own
      // step goes past it.
      i += digits;
    } else {
      // Punctuation and spaces lose their backslash, so an escaped bracket becomes a plain one.
      // Other characters keep it, including an x or u whose digits were not valid.
      if (!std::ispunct(static_cast<unsigned char>(next)) && next != ' ') out += '\\';
      out += next;
    }
  }
  return out;
}

// A prop's picture is the item's own icon unless it has another.
const Sprite* FindInlineSprite(std::string_view name) {
  // The folders are tried in this order, and the first that has the name wins. Failing all three,
  // "Icon_Prop_Gold" is looked up as "Gold" among the icons.
  for (const ResType folder : {ResType::Icon, ResType::ControllerIcon, ResType::KeyboardIcon}) {
    if (const Sprite* sprite = ResourceManager::GetSprite(folder, name)) return sprite;
  }
  constexpr std::string_view kProp = RichTextConverter::IconNamePrefix_Prop;
  return name.starts_with(kProp) ? ResourceManager::GetSprite(ResType::Icon, name.substr(kProp.size()))
                                 : nullptr;
}

// These constants exist for their initialisers: the comma expression makes the call and then
// yields true, so the finder and the styles are registered without anyone having to call for it.
[[maybe_unused]] const bool kFindsSprites = (RichText::SetSpriteFinder(FindInlineSprite), true);
[[maybe_unused]] const bool kDefinesStyles = (RichTextConverter::DefineDefaultStyles(), true);

}  // namespace

// Text set a size larger than the content around it.
void RichTextConverter::DefineDefaultStyles() {
  RichText::DefineStyle("ContentSizeL", "<size=120%>", "</size>");
}

std::string RichTextConverter::Convert(std::string_view rawRichText, bool showLabel, bool unescapeChar) {
  std::string out;
  std::string_view rest = rawRichText;
  for (size_t open = rest.find('<'); open != rest.npos; open = rest.find('<')) {
    const size_t close = ClosingBracket(rest, open);
    // A bracket that is never closed ends the walk, and the remainder is copied as written, with
    // whatever tokens it holds.
    if (close == rest.npos) break;
    const std::optional<std::string> token = ConvertToken(rest.substr(open + 1, close - open - 1), showLabel);
    // A converted token is left out of the copied part and its replacement follows; an unconverted
    // one is copied along with its brackets.
    out += rest.substr(0, token ? open : close + 1);
    out += token.value_or("");
    rest.remove_prefix(close + 1);
  }
  out += rest;
  // Unescaping comes last, so a bracket written as an escape is never taken for the start of a
  // token. Nested conversions leave it off, which keeps backslashes from being resolved twice.
  return unescapeChar ? Unescape(out) : out;
}

std::optional<std::string> RichTextConverter::ConvertToken(std::string_view fullToken, bool showLabel) {
  // Only the first colon separates, so the arguments may contain more of them. "input:
  // Game/Attack" gives the type Input and the arguments "Game/Attack"; without a colon it is no
  // token.
  const size_t colon = fullToken.find(':');
  const auto type =
      colon == fullToken.npos ? std::nullopt : ParseIgnoringCase<TokenType>(fullToken.substr(0, colon));
  return type ? ConvertToken(*type, Trim(fullToken.substr(colon + 1)), showLabel) : std::nullopt;
}

std::optional<std::string> RichTextConverter::ConvertToken(TokenType type, std::string_view args,
                                                           bool showLabel) {
  return ElementsToString(ConvertTokenInter(type, args, showLabel));
}

std::optional<RichTextConverter::Elements> RichTextConverter::ConvertTokenInter(TokenType type,
                                                                                std::string_view argString,
                                                                                bool showLabel) {
  switch (type) {
    case TokenType::None: break;
    case TokenType::Input: return InputToken(argString, showLabel);
    case TokenType::Combo: return ComboToken(argString, showLabel);
    case TokenType::SpecialSkill: return SpecialSkillToken(argString, showLabel);
    case TokenType::Prop: return PropToken(argString, showLabel);
    case TokenType::Style: return StyleToken(argString);
    case TokenType::ML: return LocalisedToken(argString);
    case TokenType::Action: return IconWithLabel(IconNamePrefix_Action, argString, argString, showLabel);
    case TokenType::Sprite: return Elements{Element::Sprite(std::string(argString))};
    // Returns an empty list rather than no list: the token thus vanishes from the text instead of
    // staying as written. It affects the input tokens converted after it.
    case TokenType::AttackWeapon: SetAttackWeapon(std::string(argString)); return Elements{};
  }
  return std::nullopt;
}

std::optional<std::string> RichTextConverter::ElementsToString(const std::optional<Elements>& elements) {
  // No list means not converted and must stay distinct from an empty list, which becomes an empty
  // string.
  if (!elements) return std::nullopt;
  std::string out;
  for (const Element& element : *elements) {
    switch (element.type) {
      case ElementType::None: break;
      case ElementType::Sprite: out += fmt::format("<sprite name=\"{}\">", element.value); break;
      case ElementType::Text: out += element.value; break;
      case ElementType::BoldLabel: out += fmt::format("<b>{}</b>", element.value); break;
      case ElementType::Split: out += '/'; break;
      case ElementType::Space: out += ' '; break;
    }
  }
  return out;
}

RichTextConverter::Elements RichTextConverter::ConvertToken_Input(InputSet set, InputCmd cmd,
                                                                  const std::vector<CmdAxisDirection>& dirs,
                                                                  bool showLabel) {
  const std::vector<InputOriginInfo> controls =
      InputController::Instance()->GetCmdDirsBindingOriginInfos(cmd, dirs, set);
  if (controls.empty()) return {Element::BoldLabel("NONE")};
  Elements elements;
  for (const InputOriginInfo& control : controls) {
    // A slash goes between controls, not before the first, so two bindings read as one/other.
    if (!elements.empty()) elements.push_back(Element::Split());
    // A control whose icon is a Steam one is handled as if it had no icon: an attack shows the
    // remembered weapon, and anything else its description in bold, whatever showLabel says.
    if (control.icon && !InputOriginSettings::IsSteamIcon(control.icon)) {
      elements.push_back(Element::Sprite(control.icon->name));
      if (!control.extraString.empty()) elements.push_back(Element::BoldLabel(control.extraString));
      if (showLabel) elements.push_back(Element::BoldLabel(control.description));
    } else if (cmd == InputCmd::Attack && !_attackWeapon.empty()) {
      // With the weapon "Sword" the sprite is "Icon_Action_Attack_Sword". The label is empty
      // because it is switched off here.
      const Elements weapon = IconWithLabel(IconNamePrefix_Action, "Attack_" + _attackWeapon, {}, false);
      elements.insert(elements.end(), weapon.begin(), weapon.end());
    } else {
      elements.push_back(Element::BoldLabel(control.description));
    }
  }
  return elements;
}

std::string RichTextConverter::ConvertInputCmd(InputCmd cmd, const std::vector<CmdAxisDirection>& dirs,
                                               bool showLabel) {
  return ElementsToString(ConvertToken_Input(InputDefines::GetInputSet(cmd), cmd, dirs, showLabel))
      .value_or("");
}

void RichTextConverter::SetAttackWeapon(std::string name) { _attackWeapon = std::move(name); }

std::string RichTextConverter::Color(std::string_view text, engine::Color color) {
  // Only the first six characters of the hex text go into the tag.
  return Color(text, color.ToHex().substr(0, 6));
}

std::string RichTextConverter::Color(std::string_view text, std::string_view colorStr) {
  return fmt::format("<color={}>{}</color>", colorStr, text);
}

}  // namespace game
