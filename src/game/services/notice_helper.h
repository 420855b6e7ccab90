// How many things wait behind each menu entry, shop tab and shop tile: the count behind its red dot.
#pragma once

#include "game/ui/widgets/menu_tab.h"

namespace game::NoticeHelper {

// The target's own count plus those of its child targets, worked out afresh from the live data on every call.
// `id` is a character for ShopCharacter (0: every character), and 0 otherwise.
int GetNotice(MenuTarget target, int id = 0);

}  // namespace game::NoticeHelper
