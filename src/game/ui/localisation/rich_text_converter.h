#pragma once

#include "game/foundation/types/input_cmd.h"
#include "game/prelude.h"

namespace game {

// Expands the game's own tokens, such as "<input: Game/Attack>" or "<prop:gold>", into the markup that labels
// understand. Whatever is not a token, or does not convert, stays as written.
class RichTextConverter {
 public:
  ENGINE_NESTED_ENUM(TokenType, None, Input, Combo, SpecialSkill, Prop, Style, ML, Action, Sprite,
                     AttackWeapon);

  // The pieces a token turns into, written out by `ElementsToString`.
  ENGINE_NESTED_ENUM(ElementType, None, Sprite, Text, BoldLabel, Split, Space);
  struct Element {
    ElementType type = ElementType::None;
    std::string value;

    static Element Sprite(std::string value) { return {ElementType::Sprite, std::move(value)}; }
    static Element Text(std::string value) { return {ElementType::Text, std::move(value)}; }
    static Element BoldLabel(std::string value) { return {ElementType::BoldLabel, std::move(value)}; }
    static Element Split() { return {ElementType::Split, {}}; }
    static Element Space() { return {ElementType::Space, {}}; }
  };
  using Elements = std::vector<Element>;

  static constexpr std::string_view IconNamePrefix_Prop = "Icon_Prop_";
  static constexpr std::string_view IconNamePrefix_Action = "Icon_Action_";

  // `showLabel` writes names beside icons; `unescapeChar` resolves backslash sequences afterwards.
  static std::string Convert(std::string_view rawRichText, bool showLabel = false, bool unescapeChar = false);
  static std::string ConvertRich(std::string_view rawRichText, bool showLabel = false,
                                 bool unescapeChar = false) {
    return Convert(rawRichText, showLabel, unescapeChar);
  }

  // `fullToken` is what stands between the brackets.
  static std::optional<std::string> ConvertToken(std::string_view fullToken, bool showLabel);
  static std::optional<std::string> ConvertToken(TokenType type, std::string_view args, bool showLabel);
  // None when the token does not convert.
  static std::optional<Elements> ConvertTokenInter(TokenType type, std::string_view argString,
                                                   bool showLabel);
  static std::optional<std::string> ElementsToString(const std::optional<Elements>& elements);
  static Elements ConvertToken_Input(InputSet set, InputCmd cmd, const std::vector<CmdAxisDirection>& dirs,
                                     bool showLabel);
  // The glyphs of a command on the device in hand.
  static std::string ConvertInputCmd(InputCmd cmd, const std::vector<CmdAxisDirection>& dirs = {},
                                     bool showLabel = false);

  // The weapon whose icon stands for an attack command that has no glyph.
  static void SetAttackWeapon(std::string name);

  // Remembered across conversions: the weapon of the last AttackWeapon token, the closing markup of the last
  // style opened.
  inline static std::string _attackWeapon;
  inline static std::string currentStyleEndingString;

  // The styles that "<style=name>" stands for in every label, defined again.
  static void DefineDefaultStyles();

  static std::string Color(std::string_view text, engine::Color color);
  static std::string Color(std::string_view text, std::string_view colorStr);
};

}  // namespace game
