// The walk-in lobby: heroes at their spawn points, the choice of one, the lobby's goods and the way in.
#include "game/flow/ready_game_controller.h"

#include "engine/reflect/type.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/scene/scenes.h"
#include "game/coop/networking_main_game_processor.h"
#include "game/coop/select_char_spawn.h"
#include "game/data/records/inventory.h"
#include "game/flow/game.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/panel_host.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/types/price_info.h"
#include "game/foundation/ui_index.h"
#include "game/input/input_controller.h"
#include "game/level/objects/areas/entrance.h"
#include "game/level/objects/items/shop_item_entity.h"
#include "game/player/player_entity.h"
#include "game/player/views/player.h"
#include "game/ui/menus/panel_char_select_pages.h"
#include "game/ui/panels/panel_loading.h"
#include "game/ui/run/hud/char_statuses.h"
#include "game/ui/run/hud/target_cursor.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

constexpr int kShopDropId = 1005;
constexpr Vec2 kObjectsGridSize{20, 10};
constexpr float kCameraMoveSeconds = 1;
constexpr std::string_view kDungeonScene = "main";

// An unset reference is passed over, so a scene may leave out parts of the lobby or its HUD.
void SetActive(const Ref<SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// For a component it is the object that carries it that is switched.
template <class T>
void SetActive(const Ref<T>& component, bool active) {
  if (component) component->Object().SetActive(active);
}

// Kept above `lower`, which wins over `upper` when the two cross.
float KeepBetween(float value, float lower, float upper) { return std::max(std::min(value, upper), lower); }

}  // namespace

// Lists the members that the scene fills in. The spawns, the goods and the selection are built at
// run time and stay out.
ENGINE_DESCRIBE(ReadyGameController) {
  type.Base<GameController>();
  ENGINE_FIELDS(setActiveGos, charSpawnRoot, entranceToDung, characterSelectDesc, shopPoses, places);
}

ReadyGameController* ReadyGameController::Instance() {
  // The cast gives null both when there is no controller and when the current one runs an ordinary
  // level.
  return dynamic_cast<ReadyGameController*>(GameController::Instance());
}

void ReadyGameController::OnCreate() {
  GameController::OnCreate();
  IsCharacterSelected = false;
  for (const Ref<SceneObject>& object : setActiveGos) SetActive(object, true);
}

Routine ReadyGameController::InitCoroutine() { co_await GameController::InitCoroutine(); }

// InitChars has to come before PreSelect and the panel's Init: the first wraps its index by the
// number of spawns and does nothing on an empty list, the second is handed that list.
void ReadyGameController::InitCoroutineEnd() {
  // The level's own closing step is not run: the lobby opens on its heroes, without the run's HUD.
  UIIndex* index = UIIndex::Instance();
  // A multiplayer lobby puts up the waiting panel and reports itself ready, leaving the phase
  // alone; a single player's lobby sets the phase here and takes down the loading panel.
  if (GameFunctions::IsMultiplayer) {
    if (index && index->panelWaiting) {
      index->panelWaiting->Init();
      index->panelWaiting->PushAndPause(true, false);
    }
    if (NetworkingMainGameProcessor* processor = NetworkingMainGameProcessor::Instance())
      processor->GameReady();
  } else {
    CurrentPhase = Phase::GameBeforePlayerMove;
    if (panelLoading) {
      panelLoading->SetProgress(1);
      panelLoading->Pop();
    }
  }
  InitChars();
  for (size_t i = 0; i < places.size(); ++i) {
    // Only the first place is shown, the others are hidden.
    if (places[i]) places[i]->Show(i == 0);
  }
  ObjectsManager::Instance()->Init(kObjectsGridSize.x, kObjectsGridSize.y, 0, 0, false);
  HidePlayingUIs();
  // The selection starts at -1, so index 0 counts as a change and the cursor is placed.
  PreSelect(0);

  // The entrance and the panel keep the callbacks below, perhaps for longer than this controller
  // lives, so each one tests this reference before using it.
  const Ref<ReadyGameController> self(this);
  if (entranceToDung) {
    entranceToDung->Entered = [self] {
      if (self) self->EnterDung();
    };
  }
  // A panel set in the scene is used as it is; otherwise the panel host supplies one, which also
  // has to be pushed.
  if (!characterSelectDesc) {
    characterSelectDesc =
        PanelHost::Current()->GetPanel<CharacterSelectDesc>(PanelType::CharSelect, UILayer::Normal);
    if (characterSelectDesc) characterSelectDesc->Push();
  }
  // The entrance and the first selection are already in place here, so a lobby without the panel
  // keeps both.
  if (!characterSelectDesc) return;
  characterSelectDesc->Object().SetActive(true);
  characterSelectDesc->onChoose = [self](int characterId) {
    if (self) self->ChooseCha(characterId);
  };
  // A new selection glides the camera to the hero, while the second callback places it at once for
  // the panel's present view rectangle. That placement also stops a glide still under way.
  characterSelectDesc->Init(
      charSpawns,
      [self](int selected) {
        if (self) self->OnSelectedChaIndex(selected);
      },
      [self] {
        if (self && self->characterSelectDesc)
          self->OnSelectChaUIUpdating(self->characterSelectDesc->GetSceneViewRect());
      },
      0);
}

// Rebuilds the list from the children of the root. Ids 3, 0, 1 and -1 give the order 1, 3, 0:
// positive ids are sorted, zeros follow, and a negative id is left out altogether.
void ReadyGameController::InitChars() {
  charSpawns.clear();
  std::vector<Ref<SelectCharSpawn>> empty;
  if (charSpawnRoot) {
    for (SelectCharSpawn* spawn : charSpawnRoot->GetComponentsInChildren<SelectCharSpawn>(true)) {
      if (spawn->id > 0)
        charSpawns.emplace_back(spawn);
      else if (spawn->id == 0)
        empty.emplace_back(spawn);
    }
  }
  // Stable, so spawns that share an id keep the order in which they were found.
  std::ranges::stable_sort(charSpawns, {}, [](const Ref<SelectCharSpawn>& spawn) { return spawn->id; });
  charSpawns.insert(charSpawns.end(), empty.begin(), empty.end());

  for (const Ref<SelectCharSpawn>& spawn : charSpawns) {
    // An empty spawn is switched off but keeps its index, so the cursor can still land there; its
    // id of 0 then makes confirming do nothing.
    if (spawn->id <= 0) {
      spawn->Object().SetActive(false);
      continue;
    }
    Transform& place = spawn->GetTransform();
    SceneObject* made = ResourceManager::CreateFromPrefab(PrefabInfo(ResType::CharacterSkeleton, "Player"),
                                                          place.Position(), false, {}, place.Parent(), true);
    Player* view = made ? made->GetComponent<Player>() : nullptr;
    ObjectsManager* manager = ObjectsManager::Instance();
    // The spawn is then left without a player, and UpdateCamera aims at the spawn's own position.
    if (!view || !manager) continue;
    // Its entity, as the level gives one to a view that it did not take from a pool.
    manager
        ->CreateEntityFromObject(view, nullptr, /*dontSetParentTransform=*/true, nullptr,
                                 CreateSetting::KeepMount)
        ->SetAsSpecialObject();
    spawn->player = view->Entity();
  }
}

// ---- Choosing

void ReadyGameController::PreSelect(int index) {
  // Compared before wrapping, and the cursor is not placed again for an unchanged index.
  if (index == currentPreSelect) return;
  const int count = static_cast<int>(charSpawns.size());
  if (count == 0) return;
  // In C++ the remainder takes the sign of the dividend, hence the added count: with 4 spawns, -1
  // gives -1, then 3, and stays 3, while 4 gives 0.
  currentPreSelect = ((index % count) + count) % count;
  const Ref<SelectCharSpawn>& spawn = charSpawns[currentPreSelect];
  UIIndex* index_ = UIIndex::Instance();
  if (spawn && index_ && index_->selectCursor)
    index_->selectCursor->ShowAtWorldPos(spawn->GetTransform().Position(), true);
}

// Right and down step forward, left and up step back, with at most one step a call. Confirm is
// read after the step, so it takes the spawn just reached.
void ReadyGameController::CheckPreSelect() {
  InputController& input = Game::Input();
  if (input.GetAxisDown(InputCmd::AxisLeft, CmdAxisDirection::Right) ||
      input.GetAxisDown(InputCmd::AxisLeft, CmdAxisDirection::Down)) {
    PreSelectNext();
  } else if (input.GetAxisDown(InputCmd::AxisLeft, CmdAxisDirection::Left) ||
             input.GetAxisDown(InputCmd::AxisLeft, CmdAxisDirection::Up)) {
    PreSelectPrev();
  }
  if (!input.GetCmdDown(InputCmd::Confirm)) return;
  // Consumed so that the same press does not also trigger whatever reads the command next.
  input.ConsumeCmd(InputCmd::Confirm);
  if (const int id = SelectingCharacterId(); id > 0) ChooseCha(id);
}

void ReadyGameController::OnSelectedChaIndex(int index) {
  // Comes first because UpdateCamera works from the stored selection, not from an index of its
  // own.
  PreSelect(index);
  if (characterSelectDesc) UpdateCamera(characterSelectDesc->GetSceneViewRect(), true);
}

int ReadyGameController::SelectingCharacterId() const {
  // Covers the -1 from before the first selection, and an index left over from a longer list after
  // InitChars has run again.
  if (currentPreSelect < 0 || currentPreSelect >= static_cast<int>(charSpawns.size())) return 0;
  const Ref<SelectCharSpawn>& spawn = charSpawns[currentPreSelect];
  return spawn ? spawn->id : 0;
}

void ReadyGameController::UpdateCamera(Rect viewRect, bool animating) {
  if (currentPreSelect < 0 || currentPreSelect >= static_cast<int>(charSpawns.size())) return;
  Camera* camera = Camera::Main();
  const Ref<SelectCharSpawn>& spawn = charSpawns[currentPreSelect];
  if (!camera || !spawn) return;
  // The hero stands in the middle of the share of the screen that the panel leaves.
  const float height = 2 * camera->orthographicSize;
  // The orthographic size is half the height of the view: a size of 5 at an aspect of 1.6 gives a
  // height of 10 and a width of 16.
  const float width = height * camera->Aspect();
  const Vec3 target = spawn->player ? spawn->player->Position() : spawn->GetTransform().Position();
  const Vec2 center = viewRect.Center();
  Transform& transform = camera->GetTransform();
  const Vec3 to{KeepBetween(target.x + width * center.x, -0.5f * width - width * viewRect.Min().x,
                            0.5f * width - width * viewRect.Max().x),
                KeepBetween(target.y + height * center.y, -0.5f * height - height * viewRect.Min().y,
                            0.5f * height - height * viewRect.Max().y),
                transform.Position().z};
  // A glide still running would go on writing the position and pull the camera away from the new
  // goal.
  cameraTween.Kill();
  if (animating)
    cameraTween = Tweens::Move(transform, to, kCameraMoveSeconds).SetEase(Ease::OutCubic);
  else
    transform.SetPosition(to);
}

// Switches the lobby from choosing to walking: the cursor goes, the HUD returns, the player's
// entity is detached from its parent and put under control, and the goods are laid out. The flag
// set here also lets CheckPause through.
void ReadyGameController::ChooseCha(int /*characterId*/) {
  // The hero of the run is the session's, whichever face was chosen.
  IsCharacterSelected = true;
  if (UIIndex* index = UIIndex::Instance(); index && index->selectCursor) index->selectCursor->Hide();
  ShowPlayingUIs();
  if (PlayerEntity* player = MyPlayer()) {
    player->SetParent(nullptr);
    player->SetAsPlayerControl();
  }
  UpdateSkillButtons();
  InitShop();
}

// ---- The HUD, the goods and the way in

void ReadyGameController::HidePlayingUIs() {
  UIIndex* index = UIIndex::Instance();
  if (!index) return;
  SetActive(index->charStatuses, false);
  for (const Ref<SceneObject>& object :
       {index->interactButton, index->weaponButton, index->attackButton, index->pauseButton,
        index->resumeButton, index->virtualJoystick, index->iconKeyGold, index->iconKeySilver,
        index->iconArrow, index->iconGold, index->levelLabel}) {
    SetActive(object, false);
  }
  // The diamond count stays visible through the selection, as the goods may be priced in diamonds.
  SetActive(index->iconDiamond, true);
}

// Brings back only part of what HidePlayingUIs took away. The interact and resume buttons, the key
// and gold icons and the level label stay hidden.
void ReadyGameController::ShowPlayingUIs() {
  UIIndex* index = UIIndex::Instance();
  if (!index) return;
  SetActive(index->charStatuses, true);
  for (const Ref<SceneObject>& object : {index->weaponButton, index->attackButton, index->pauseButton,
                                         index->virtualJoystick, index->iconArrow}) {
    SetActive(object, true);
  }
}

void ReadyGameController::InitShop() {
  for (size_t i = 0; i < shopPoses.size(); ++i) {
    const Ref<Transform>& place = shopPoses[i];
    if (!place) continue;
    // The first of the goods is paid for by watching an advertisement, the others in diamonds.
    const ShopPriceType price = i == 0 ? ShopPriceType::Ads : ShopPriceType::Diamond;
    ShopItemEntity* item = GameFunctions::GenShopItem(place->Position(), kShopDropId, price);
    // The marker has given its position and is switched off, whether or not an item was made for
    // it.
    place->Object().SetActive(false);
    if (!item) continue;
    // Placed beside the marker and not under it, since the marker's object has just been switched
    // off.
    item->SetParent(place->Parent());
    shopItems.emplace_back(item);
  }
}

// Entering again while the dungeon loads does nothing, so the save and the player are reset once.
// The player goes in with arrows reset, full HP and no MP.
void ReadyGameController::EnterDung() {
  if (isEntering) return;
  DeleteSaveData();
  if (PlayerEntity* player = MyPlayer()) {
    if (player->backpack) player->backpack->ResetArrows();
    player->SetHp(player->HpMax());
    player->SetMp(0);
  }
  isEntering = true;
  Scenes::Load(std::string(kDungeonScene));
}

// ---- Pause and looks

void ReadyGameController::CheckPause() {
  // Until a hero is chosen the request is dropped, which matches the pause button being hidden for
  // that time.
  if (IsCharacterSelected) GameController::CheckPause();
}

void ReadyGameController::DebugCheckHideThings() {
  GameController::DebugCheckHideThings();
  // Set after the base method, so the keyword ends up off whatever that method did with it.
  ShaderGlobals::SetKeyword("LIGHT2D_ON", false);
}

}  // namespace game
