#include "game/ui/run/hud/see_through_over_foes.h"

#include "engine/core/application.h"
#include "engine/reflect/type.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "game/flow/game_controller.h"
#include "game/foundation/game_functions.h"
#include "game/level/objects/interactables/bubble_entity.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

constexpr float kLootRadius = 0.5f;  // world units: about a chest's half width

// What it draws: its shown children's rectangles, since a row of slots leaves room between and beside them.
Bounds DrawnBounds(Component& part) {
  std::optional<Bounds> drawn;
  for (const Transform* child : part.GetTransform().Children()) {
    auto* rect = child->GetComponent<UIRect>();
    if (!rect || !rect->Object().IsActive()) continue;
    const Bounds bounds = rect->WorldBounds();
    if (drawn) {
      drawn->Encapsulate(bounds);
    } else {
      drawn = bounds;
    }
  }
  return drawn.value_or(UIRect::Of(part).WorldBounds());
}

}  // namespace

ENGINE_DESCRIBE(SeeThroughOverFoes) {
  type.Base<Component>();
  ENGINE_FIELD(seeThroughAlpha);
  ENGINE_FIELD(fadeSeconds);
}

bool SeeThroughOverFoes::AnyFoeUnder(Bounds screen) {
  const Camera* camera = Camera::Main();
  const PlayerEntity* hero = GameController::MyPlayer();
  if (!camera || !hero) return false;
  bool under = false;
  GameFunctions::ForEachBattleObjectNearExactly(
      RenderObjectType::Enemy, hero->Position(), /*range=*/0, hero->team, {}, [&](BattleEntity& found) {
        if (under || !found.IsMounted()) return;
        const Vec2 middle(camera->WorldToScreenPoint(found.Position()));
        const Vec2 edge(camera->WorldToScreenPoint(found.Position() + Vec3(found.Size(), 0, 0)));
        under = screen.Intersects({middle, Vec2(Distance(middle, edge))});
      });
  return under;
}

bool SeeThroughOverFoes::AnyLootUnder(Bounds screen) {
  const Camera* camera = Camera::Main();
  if (!camera) return false;
  const ObjectsManager& objects = Deref(ObjectsManager::Instance());
  // Chests, stands, items on the floor and the level's other things to use answer the hero with a bubble.
  for (const RenderEntity* thing : objects.GetObjects(RenderObjectType::Default)) {
    if (thing->IsTrash() || !dynamic_cast<const BubbleEntity*>(thing)) continue;
    const Vec2 middle(camera->WorldToScreenPoint(thing->Position()));
    const Vec2 edge(camera->WorldToScreenPoint(thing->Position() + Vec3(kLootRadius, 0, 0)));
    if (screen.Intersects({middle, Vec2(Distance(middle, edge))})) return true;
  }
  return false;
}

void SeeThroughOverFoes::OnFrame() {
  // Nothing is drawn: a headless fight spares the walk over its monsters.
  if (Application::IsHeadless()) return;
  const Bounds drawn = DrawnBounds(*this);
  const bool clear = GameController::IsInGamePhase() && (AnyFoeUnder(drawn) || AnyLootUnder(drawn));
  CanvasGroup& group = Object().GetOrAddComponent<CanvasGroup>();
  const float step = fadeSeconds > 0 ? Clock::UnscaledDeltaTime() / fadeSeconds : 1;
  group.alpha = MoveTowards(group.alpha, clear ? seeThroughAlpha : 1, step * (1 - seeThroughAlpha));
}

// Shown again, it starts opaque: what stood under it then has long moved.
void SeeThroughOverFoes::OnDisable() {
  if (auto* group = GetComponent<CanvasGroup>()) group->alpha = 1;
}

}  // namespace game
