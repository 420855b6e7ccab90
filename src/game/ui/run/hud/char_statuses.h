#pragma once

#include "game/prelude.h"

namespace engine {
class Animator;
class Image;
class Label;
}  // namespace engine

namespace game {

class PlayerEntity;
class StatusBar;

// The hero's name as the player reads it, in the language of the moment.
std::string HeroName(const PlayerEntity& hero);

// One hero's portrait and bars, with a small bar for each summon that has a life of its own.
class CharStatusUI final : public Component {
  ENGINE_CLASS(CharStatusUI)

  // Null hides it.
  void SetPlayer(PlayerEntity* hero);

  Ref<Image> face;
  Ref<SceneObject> deadMark;
  Ref<StatusBar> hpBar;
  Ref<StatusBar> mpBar;
  Ref<StatusBar> summonBar;  // optional; copied for each summon

 private:
  void OnFrame() override { Refresh(); }

  void Refresh();
  void RefreshSummons();

  Ref<PlayerEntity> player;
  std::vector<Ref<StatusBar>> summonBars;
};

// The pair of heroes in the HUD's corner: the one in play large, the other small.
class CharStatuses final : public Component {
  ENGINE_CLASS(CharStatuses)

  // The first is in play; there need be no second.
  void SetPlayer(PlayerEntity* player0, PlayerEntity* player1 = nullptr);
  // Puts `player` in the large place. When that is another hero than before and the pair is shown, they trade
  // places as "Shift1" when it is the second of the pair and as "Shift2" when it is the first.
  void ShiftTo(PlayerEntity* player);
  // Takes the pair anew from the run controller.
  void CheckCharacters();

  Ref<CharStatusUI> mainStatus;
  Ref<CharStatusUI> backStatus;
  Ref<Animator> animator;             // optional
  Ref<Label> leadFallingHint;         // optional: shown while the hero in play is close to ending the run
  Ref<SceneObject> leadFallingPlate;  // optional: the hint's backing, shown and hidden with it

 private:
  void OnFrame() override { RefreshLeadFalling(); }

  void Bind(PlayerEntity* current);
  void RefreshLeadFalling();

  std::array<Ref<PlayerEntity>, 2> players;
  Ref<PlayerEntity> inFront;
};

// Keeps its label at the chapter and section, and at how much of the level has been explored. The backing
// that its object paints, if any, is shown only under a text.
class LevelLabel final : public Component {
  ENGINE_CLASS(LevelLabel)

  Ref<Label> text;  // optional: its object's own label when not given

 private:
  void OnFrame() override;

  int shownPercent = -1;
};

}  // namespace game
