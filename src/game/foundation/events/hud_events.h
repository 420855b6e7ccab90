#pragma once

#include <string>
#include <variant>

#include "game/prelude.h"

namespace game {

class MLString;

// A short message over the play, in the player's language already.
struct SimpleMessageNotice {
  const std::string& text;
  bool isRed = false;
  bool isHigh = false;
};

// A short message over the play, from the texts.
struct SimpleMessageMLNotice {
  const MLString& text;
  bool isRed = false;
  bool isHigh = false;
};

// The controlled hero's skills changed: the skill buttons show them again.
struct SkillButtonsNotice {};

// What the play tells the screen, which answers nothing back. Raised where it happens and heard at once, in
// the order raised: the messages by UIController, the skill buttons by the run's controller. The texts are
// read only while the notice is heard.
using HudNotice = std::variant<SimpleMessageNotice, SimpleMessageMLNotice, SkillButtonsNotice>;
inline Event<const HudNotice&> OnHudNotice;

}  // namespace game
