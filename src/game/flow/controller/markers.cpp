// Arrows to what is off screen, the weather, the flight of a picked item to its counter, power-ups gained,
// and the panels that the level opens.
#include "engine/animation/animator.h"
#include "engine/camera/follow_camera.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphics/image.h"
#include "game/data/records/item_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/session_player_info.h"
#include "game/effects/summon_unit.h"
#include "game/flow/controller/markers_state.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/managers.h"
#include "game/foundation/panel_host.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/ui_index.h"
#include "game/fx/audio/audio_manager.h"
#include "game/fx/scenery/rain.h"
#include "game/level/objects/map/map_render_controller.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/ui/localisation/text_currency.h"
#include "game/ui/run/hud/player_direction.h"
#include "game/ui/run/panels/panel_enhance_pages.h"
#include "game/ui/run/panels/panel_pause.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

// Points arrows at targets outside the view, starts and ends the rain, flies a picked item's icon
// to a counter, hands out power-up offers and opens panels. ShowOtherPlayerPos and ShowPetPos
// choose the targets, and ShowObjectDirection decides whether an arrow hides, marks a spot or
// points. The pet arrows and the rain are kept in the shared markers state, so later calls work on
// what earlier ones made. Counters and the first arrows come from UIIndex, and a missing one ends
// that step quietly.
constexpr float kArrowMargin = 0.01f;
constexpr float kArrowMarginMore = 0.5f;
constexpr float kPickFlightSeconds = 0.5f;
constexpr float kDiamondCounterSeconds = 5;

// Takes a null arrow, and leaves an arrow that is already hidden untouched, so calling it again
// changes nothing.
void HideArrow(PlayerDirection* arrow) {
  if (arrow && arrow->Object().ActiveSelf()) arrow->Object().SetActive(false);
}

}  // namespace

// ---- Arrows

void GameController::ShowObjectDirection(SceneObject& object, PlayerDirection& arrow, bool showDead,
                                         bool showMoreRange) {
  const float margin = showMoreRange ? kArrowMarginMore : kArrowMargin;
  const Vec3 position = object.GetTransform().Position();
  // An inactive object is handled like one in view. Without showDead the arrow is hidden; with it
  // the arrow stays on as a dead marker at the object's own position.
  if (GameFunctions::IsPositionInView(position, margin) || !object.IsActive()) {
    if (!showDead) {
      HideArrow(&arrow);
      return;
    }
    arrow.Object().SetActive(true);
    arrow.SetDead(true);
    arrow.SetInView(position);
    return;
  }
  arrow.Object().SetActive(true);
  // With no follow camera the direction is taken from the world origin. A target at (3, 4) with
  // the camera at (1, 1) gives (2, 3); without a camera it gives (3, 4).
  const Vec2 from = mainFollowCamera ? Vec2(mainFollowCamera->GetTransform().Position()) : Vec2(0);
  arrow.SetDirection(Vec2(position) - from);
  arrow.SetDead(showDead);
  arrow.UpdatePos();
}

void GameController::ShowOtherPlayerPos() {
  UIIndex* index = UIIndex::Instance();
  PlayerDirection* arrow = index ? index->playerDirection.Get() : nullptr;
  if (!arrow) return;
  // There is one arrow, so it follows the first of the other players. Single player, an empty list
  // or a player without a view falls through to hiding it.
  if (GameFunctions::IsMultiplayer) {
    const std::vector<PlayerEntity*> others = OtherPlayers();
    if (!others.empty() && others.front() && others.front()->OwnView()) {
      ShowObjectDirection(others.front()->OwnView()->Object(), *arrow, false, false);
      return;
    }
  }
  HideArrow(arrow);
}

void GameController::ShowPetPos() {
  // The list is seeded once with the arrow from UIIndex, which then serves as the pattern for
  // copies. If it is not there yet, nothing is stored and the next call tries again.
  if (markers->petDirections.empty()) {
    UIIndex* index = UIIndex::Instance();
    if (!index || !index->petDirection) return;
    markers->petDirections.push_back(index->petDirection);
  }
  const PlayerEntity* player = MyPlayer();
  // The conditional gives a temporary list that the const reference keeps alive to the end of the
  // method. Without a player it is empty, so the arrows are all hidden below.
  const auto& summons = player ? player->GetSummons() : std::vector<std::shared_ptr<SummonUnit>>{};
  // The list only grows. One arrow and three summons make two copies; when two summons leave, the
  // three arrows stay and the last two are hidden. The first arrow is tested on each pass because
  // it is the one being copied.
  while (markers->petDirections.size() < summons.size() && markers->petDirections.front()) {
    SceneObject& first = markers->petDirections.front()->Object();
    SceneObject& copy = Instantiate(first, {.parent = first.GetTransform().Parent()});
    markers->petDirections.emplace_back(copy.GetComponent<PlayerDirection>());
  }
  for (size_t i = 0; i < markers->petDirections.size(); ++i) {
    PlayerDirection* arrow = markers->petDirections[i].Get();
    if (!arrow) continue;
    // An arrow beyond the last summon gets a null unit here and is hidden below, which also keeps
    // the index within the summons.
    const SummonUnit* summon = i < summons.size() ? summons[i].get() : nullptr;
    const EnemyEntity* unit = summon ? summon->unit.Get() : nullptr;
    // A dead unit is still shown: IsDead is passed as showDead, so its arrow stays as a marker
    // even when the unit is on screen.
    if (unit && unit->IsMounted() && !unit->IsTrash() && unit->OwnView())
      ShowObjectDirection(unit->OwnView()->Object(), *arrow, unit->IsDead(), false);
    else
      HideArrow(arrow);
  }
}

bool GameController::CheckIsRoleOutsideScreen(const RoleEntity& role, bool asCircle) const {
  // Without asCircle the size is 0 and only the centre of the role is tested.
  const float size = asCircle ? role.Size() : 0;
  const Vec2 at = role.Position2D();
  // The comparisons are strict, so the whole circle must fit and touching an edge counts as
  // outside. With x from 0 to 10 and size 1, a role at x 9 gives 10 > 10, which is false: it is
  // outside.
  const bool inside = cameraRangeFrom.x < at.x - size && cameraRangeTo.x > at.x + size &&
                      cameraRangeFrom.y < at.y - size && at.y + size < cameraRangeTo.y;
  return !inside;
}

// ---- Weather

void GameController::GenRain() {
  SceneObject* made = ResourceManager::CreateFromPrefab(
      ResourceManager::GetResourceGO(ResType::PrefabOtherEffect, "Rain"), Vec3(0));
  // The reference is stored even when it is null, so TryEndRain then has nothing to end. The early
  // return also skips the sound.
  markers->rain = made ? made->GetComponent<Rain>() : nullptr;
  if (!markers->rain) return;
  if (mainFollowCamera) {
    Transform& cameraTransform = mainFollowCamera->GetTransform();
    const Vec3 at = cameraTransform.Position();
    // Set over the camera before it becomes the camera's child, so that it travels along
    // afterwards. The depth comes from the rain alone: a height of 10 gives z -10 wherever the
    // camera is.
    markers->rain->GetTransform().SetPosition(Vec3(at.x, at.y, -markers->rain->height));
    markers->rain->GetTransform().SetParent(&cameraTransform, true);
  }
  AudioManager::PlayRandom2dSfx(AudioUseType::Rain, 0, 0, true);
}

void GameController::TryEndRain() {
  if (markers->rain) markers->rain->End();
}

// ---- A picked item flies to its counter

void GameController::ShowPickItem(Vec2 position, const ItemData& item) {
  UIIndex* index = UIIndex::Instance();
  if (!index) return;
  SceneObject* icon = ObjectsManager::Instance()->CreateUIObject(
      PrefabInfo(ResType::PrefabUndefined, "PickImage"),
      GameFunctions::WorldToUIAnchorPosition(Vec3(position, 0)), UILayer::Top);
  if (!icon) return;
  // A prefab without an Image still flies, just without the item's sprite.
  if (auto* image = icon->GetComponentInChildren<Image>())
    image->sprite = ResourceManager::GetSprite(ResType::Icon, item.iconName);

  // The fallback target, used for items that are not currency and for currencies without a case
  // below.
  Ref<SceneObject> target = index->buttonFace;
  if (item.type == ItemType::Currency) {
    switch (item.usage) {
      case Usage::Gold: target = index->iconGold; break;
      case Usage::KeySilver: target = index->iconKeySilver; break;
      case Usage::KeyGold: target = index->iconKeyGold; break;
      // Only this icon falls back to the face button when it is missing; for the others a missing
      // icon leaves no target.
      case Usage::Arrow: target = index->iconArrow ? index->iconArrow : index->buttonFace; break;
      case Usage::Diamond: target = index->iconDiamond; break;
      default: break;
    }
  }
  // The icon already exists at this point, so it has to be destroyed or it would stay on the top
  // layer.
  if (!target) {
    Destroy(icon);
    return;
  }
  // The callback runs half a second later, when the icon or the counter may be gone. It therefore
  // holds references that it can test, not raw pointers.
  const Ref<SceneObject> flying(icon);
  const bool isDiamond = target == index->iconDiamond;
  // The end point is read once, so a counter that moves during the flight is not followed. The
  // tween is unscaled, so it does not depend on the game's time scale.
  Tweens::Move(icon->GetTransform(), target->GetTransform().Position(), kPickFlightSeconds)
      .SetUnscaled()
      .OnComplete([flying, target, isDiamond] {
        if (isDiamond && target) {
          if (auto* counter = target->GetComponentInChildren<TextCurrency>())
            counter->ShowForTime(kDiamondCounterSeconds);
        }
        if (flying) Destroy(flying.Get());
        if (target) {
          if (auto* animator = target->GetComponent<Animator>()) animator->Play("Scale");
        }
      });
}

// ---- Power-ups gained

void GameController::OnAddPowerUp(const WeightPowerUp& offer) {
  // An offer with a player goes to that player alone. If the player has no data the offer is
  // dropped; it does not pass on to the shared passives.
  if (offer.player) {
    if (offer.player->data)
      offer.player->data->AddPowerUp(offer.data, offer.level, offer.replace, offer.source, 0);
    return;
  }
  const SessionPlayerInfo* info = MyPlayerInfo();
  const PowerUpStatus* replaced = nullptr;
  if (info && offer.replace) {
    for (const std::shared_ptr<PowerUpStatus>& status : info->powerUpStatuses) {
      // Matches by the identity of the data, and the first match wins. With no match, replaced
      // stays null and the offer is passed on as a plain addition.
      if (status && status->data == offer.replace) {
        replaced = status.get();
        break;
      }
    }
  }
  // A local that lives only until this method returns. Its own source is Unknown; the real one
  // travels as a separate argument.
  const PowerUpStatus added(offer.data, offer.level, PowerUpSource::Unknown, 0);
  ChangeSharedPassive(nullptr, replaced, &added, offer.source);
}

// ---- Panels

void GameController::OpenSelectTalentUI() {
  if (UIPanel* panel = PanelHost::Current()->GetPanel(PanelType::SelectTalents, UILayer::Normal))
    panel->PushAndPause(true, false);
}

// Returns null when the host has no such panel, so the caller has to test the result.
PanelEnhancePages* GameController::OpenEnhanceUI() {
  auto* panel = PanelHost::Current()->GetPanel<PanelEnhancePages>(PanelType::EnhancePages, UILayer::Normal);
  if (panel) panel->PushAndPause(true, false);
  return panel;
}

void GameController::OpenMap() {
  // The guidance level has no map page to open, whoever calls this.
  if (isGuidance()) return;
  if (auto* pause = PanelHost::Current()->GetPanel<PanelPause>(PanelType::Pause, UILayer::Normal))
    pause->OpenMapPageAndPause();
}

void GameController::ChangeMiniMapLevel() {
  Managers* managers = Managers::Instance();
  if (managers && managers->map) managers->map->ChangeMiniMapLevel();
}

void GameController::SwitchMap() {
  if (miniMap) miniMap->SetActive(!miniMap->ActiveSelf());
}

}  // namespace game
