#pragma once

#include "game/foundation/types/meta_types.h"
#include "game/ui/menus/panel_start.h"
#include "game/ui/widgets/scene_object_cache_pool.h"

namespace engine {
class Label;
}

namespace game {

class InputHintButton;
class SelectCharSpawn;
struct CharacterData;
struct DifficultySettings;

// Tells of one hero: who they are, what they are good at, and the weapons, skills and runes they start with.
class CharacterDescBoard final : public Component {
  ENGINE_CLASS(CharacterDescBoard)

  void Init(int characterId);

  Ref<Label> nameText, descText, weaponsText, runesText;
  std::vector<Ref<Image>> abilityBars;  // damage, agility, range, survival
  Ref<SceneObject> skillRow;            // copied for each skill

 private:
  void ShowSkills(const CharacterData& character);

  std::optional<SceneObjectCachePool> skillRows;
};

// The choice of the pair of heroes for a new run.
class PanelCharSelectPages final : public MenuPanel {
  ENGINE_CLASS(PanelCharSelectPages)

  void OnOpen() override;

  // Chosen already, at the end of the tutorial: the next pick of heroes starts the run at it instead of
  // asking again. Taken by that one pick.
  static inline std::optional<int> chosenDifficulty;

  Ref<SceneObject> heroCard;  // copied for each hero
  Ref<CharacterDescBoard> board;
  Ref<Label> prompt;
  Ref<Button> startButton;

 protected:
  void OnInit() override;

 private:
  struct Hero {
    const CharacterData* data;
    Ref<Button> card;
  };

  void AddHero(const CharacterData& character);
  void Pick(const Hero& hero);
  void AskForReview();
  void Back();
  void Refresh();

  std::vector<Hero> heroes;
  std::vector<int> picked;  // the leader first
};

// The last step before a run: the game mode, kept for the runs after it, and the difficulty, which starts it.
class PanelSelectDifficulty final : public UIPanel {
  ENGINE_CLASS(PanelSelectDifficulty)

  void OnOpen() override;
  GameMode ChosenMode() const { return chosenMode; }

  std::vector<int> characterIds;
  Ref<SceneObject> choice;      // copied for each difficulty
  Ref<SceneObject> modeChoice;  // copied for each game mode
  Ref<Label> descText;

 protected:
  void OnInit() override;

 private:
  void ShowModes();
  void ShowDifficulties();
  // Refuses a mode that is still locked.
  void PickMode(GameMode mode);
  void Begin(const DifficultySettings& difficulty);

  std::optional<SceneObjectCachePool> choices, modeChoices;
  GameMode chosenMode = GameMode::Classic;
};

// The lobby's strip of heroes' faces, beside which the heroes themselves stand.
class CharacterSelectDesc final : public UIPanel {
  ENGINE_CLASS(CharacterSelectDesc)

  using UIPanel::Init;
  void Init(const std::vector<Ref<SelectCharSpawn>>& spawns, std::function<void(int)> onSelectedIndex,
            std::function<void()> onViewRectChanged, int firstSelected);
  // The share of the screen that is left to the scene.
  Rect GetSceneViewRect() const;
  void Choose();

  Ref<SceneObject> faceTab;  // copied for each hero
  Ref<CharacterDescBoard> board;
  Ref<UIRect> sceneView;
  std::function<void(int characterId)> onChoose;

 protected:
  void OnInit() override;

 private:
  std::optional<SceneObjectCachePool> faces;
  int selectedCharacterId = 0;
};

}  // namespace game
