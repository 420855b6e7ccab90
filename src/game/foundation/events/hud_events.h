#pragma once

#include <string>
#include <variant>

#include "game/foundation/types/panel_type.h"
#include "game/prelude.h"

namespace game {

class MLString;
class RoleEntity;
struct ItemData;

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

// An item taken at a place of the world, shown flying to where the HUD keeps it.
struct PickItemNotice {
  Vec2 position{};
  const ItemData& item;
};

// A boss whose life the HUD shows from now on: the level's own, or a copy split from it.
struct BossShownNotice {
  RoleEntity& boss;
};
struct BossAddedNotice {
  RoleEntity& boss;
  bool isSplit = false;
};

// The mouse's cursor for what the mouse does now.
struct CursorNotice {
  CursorType type = CursorType::Default;
};

// What the play tells the screen, which answers nothing back. Raised where it happens and heard at once, in
// the order raised: the messages by UIController, the skill buttons and the items taken by the run's
// controller, the bosses by their statuses on the HUD, the cursor by UIController. The texts are
// read only while the notice is heard.
using HudNotice = std::variant<SimpleMessageNotice, SimpleMessageMLNotice, SkillButtonsNotice, PickItemNotice,
                               BossShownNotice, BossAddedNotice, CursorNotice>;
inline Event<const HudNotice&> OnHudNotice;

}  // namespace game
