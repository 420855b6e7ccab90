/*
 * Set grows a row of pips as needed, keeps them for reuse, and colours them by the share of shots
 * left.
 */
#include "game/ui/run/hud/player_bullet_bar.h"

#include "engine/reflect/type.h"
#include "engine/ui/graphics/image.h"

namespace game {
namespace {

constexpr int kMostPips = 20;  // Beyond that, each stands for several shots.

}  // namespace

ENGINE_DESCRIBE(PlayerBulletBar) {
  type.Base<Component>();
  ENGINE_FIELDS(pipTemplate, fullColor, emptyColor);
}

void PlayerBulletBar::Set(int amount, int capacity) {
  const int shown = Clamp(capacity, 0, kMostPips);
  while (std::ssize(pips) < shown) {
    const Placement beside{.parent = pipTemplate->GetTransform().Parent()};
    pips.emplace_back(Instantiate(pipTemplate->Object(), beside).GetComponent<Image>());
  }
  for (int i = 0; i < std::ssize(pips); ++i) {
    pips[i]->Object().SetActive(i < shown);
    // Compares i / shown with amount / capacity without dividing: 26 of 50 shots on 20 pips fills
    // 11, since 10 * 50 < 26 * 20.
    pips[i]->color = i * capacity < amount * shown ? fullColor : emptyColor;
  }
}

}  // namespace game
