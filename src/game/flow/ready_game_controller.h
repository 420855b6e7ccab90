#pragma once

#include "engine/tween/tween.h"
#include "game/flow/game_controller.h"

namespace game {

class CharacterSelectDesc;
class Entrance;
class SelectCharSpawn;
class ShopItemEntity;
class StartPlace;

// Runs a walk-in lobby: the heroes wait at their spawn points, the player picks one with a cursor or the face
// strip, looks over the lobby's goods and walks through the entrance into the dungeon. Everything else is the
// level's as usual.
class ReadyGameController : public GameController {
  ENGINE_CLASS(ReadyGameController)

 public:
  // Null outside a lobby.
  static ReadyGameController* Instance();

  // The spawns with a hero, by character id, then the empty ones; each hero's view stands at its spawn.
  void InitChars();
  // Wraps around: -1 is the last spawn, the spawn count the first.
  void PreSelect(int index);
  void PreSelectNext() { PreSelect(currentPreSelect + 1); }
  void PreSelectPrev() { PreSelect(currentPreSelect - 1); }
  // The cursor keys and confirm, for a lobby driven without the face strip.
  void CheckPreSelect();
  void OnSelectedChaIndex(int index);
  void OnSelectChaUIUpdating(Rect viewRect) { UpdateCamera(viewRect, false); }
  // `viewRect` is the share of the screen left to the scene.
  void UpdateCamera(Rect viewRect, bool animating);
  // The character id of the pre-selected spawn; 0 before any.
  int SelectingCharacterId() const;
  void ChooseCha(int characterId);
  void ShowPlayingUIs();
  void HidePlayingUIs();
  void InitShop();
  void EnterDung();
  void DebugCheckHideThings() override;

  bool IsCharacterSelected = false;
  int CurrentPreSelect() const { return currentPreSelect; }
  const std::vector<Ref<SelectCharSpawn>>& CharSpawns() const { return charSpawns; }
  const std::vector<Ref<ShopItemEntity>>& ShopItems() const { return shopItems; }

  // Set in the scene.
  std::vector<Ref<SceneObject>> setActiveGos;
  Ref<Transform> charSpawnRoot;
  Ref<Entrance> entranceToDung;
  Ref<CharacterSelectDesc> characterSelectDesc;
  std::vector<Ref<Transform>> shopPoses;
  std::vector<Ref<StartPlace>> places;

 protected:
  void OnCreate() override;
  Routine InitCoroutine() override;
  void InitCoroutineEnd() override;
  void CheckPause() override;

 private:
  std::vector<Ref<SelectCharSpawn>> charSpawns;
  std::vector<Ref<ShopItemEntity>> shopItems;
  Tween cameraTween;
  int currentPreSelect = -1;
  bool isEntering = false;
};

}  // namespace game
