/*
 * Tracks pointer, selection and usability for a control, shows the result and finds the next
 * control in a direction. Pointer handlers record flags, State ranks them on demand, and OnLaidOut
 * calls ShowState when the outcome differs from what was last shown. Enabled controls sit in one
 * shared list that FindNearest walks, so a subclass that overrides OnEnable or OnDisable has to
 * call the base.
 */
#include "engine/ui/controls/selectable.h"

#include "engine/animation/animator.h"
#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics/image.h"

namespace engine {
namespace {

// A control off to the side must be this many times nearer to win over one that is straight ahead.
constexpr float kSidewaysPenalty = 3;

// Holds plain pointers and owns nothing. A control is listed from OnEnable to OnDisable, which
// must remove it before it goes away.
std::vector<Selectable*> enabledControls;

}  // namespace

ENGINE_DESCRIBE(StateColors) { ENGINE_FIELDS(normal, highlighted, pressed, selected, disabled, fadeSeconds); }
ENGINE_DESCRIBE(StateSprites) { ENGINE_FIELDS(highlighted, pressed, selected, disabled); }

ENGINE_DESCRIBE(Selectable) {
  type.Base<UIComponent>();
  ENGINE_FIELDS(interactable, transition, targetGraphic, colors, sprites, focusMark, selectOnHover,
                navigation, left, up, right, down);
}

void Selectable::OnEnable() {
  UIComponent::OnEnable();
  enabledControls.push_back(this);
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  // Forgetting the shown state makes the next layout show the current one at once, with no fade
  // from an old look.
  shownState.reset();
}

void Selectable::OnDisable() {
  UIComponent::OnDisable();
  std::erase(enabledControls, this);
  // Cleared so that the control does not come back lit or pressed from before.
  isPointerInside = isPointerResting = isPointerDown = false;
}

bool Selectable::IsInteractable() const {
  // The walk starts at the control's own object. One enabled group that refuses is enough, however
  // far up it is; disabled groups are passed over.
  for (const Transform* node = &GetTransform(); node && interactable; node = node->Parent()) {
    const auto* group = node->GetComponent<CanvasGroup>();
    if (group && group->IsEnabled() && !group->interactable) return false;
  }
  return interactable;
}

bool Selectable::IsSelected() const { return UIEvents::Selected() == &Object(); }

void Selectable::Select() { UIEvents::Select(&Object()); }

ControlState Selectable::State() const {
  // The order is the ranking: an unusable control shows Disabled even while held, and a selected
  // one under the pointer shows Selected, not Highlighted.
  if (!IsInteractable()) return ControlState::Disabled;
  if (isPointerDown) return ControlState::Pressed;
  if (IsSelected()) return ControlState::Selected;
  return IsPointerOver() ? ControlState::Highlighted : ControlState::Normal;
}

Image* Selectable::TargetImage() const {
  return targetGraphic ? targetGraphic.As<Image>() : GetComponent<Image>();
}

// A screen that opens under a resting mouse keeps its own first selection, and lights nothing up until the
// mouse moves.
void Selectable::OnPointerEnter(const PointerEvent& event) {
  isPointerInside = true;
  // No movement means that the control came to the pointer and not the pointer to the control.
  isPointerResting = event.delta == Vec2(0);
  if (selectOnHover && !isPointerResting && IsInteractable()) Select();
}

// The first move counts as coming in, also over a control that was away when the pointer came.
void Selectable::OnPointerMove(const PointerEvent& event) {
  // The exchange ends the resting, so later moves inside the control do nothing here.
  if (!isPointerInside || std::exchange(isPointerResting, false)) OnPointerEnter(event);
}

void Selectable::OnPointerExit(const PointerEvent&) { isPointerInside = isPointerResting = false; }

void Selectable::OnPointerDown(const PointerEvent&) {
  isPointerDown = true;
  isPointerResting = false;
}

void Selectable::OnPointerUp(const PointerEvent&) { isPointerDown = false; }

void Selectable::OnLaidOut() {
  if (focusMark) focusMark->SetActive(IsSelected());
  // A change to None still goes through once, because ShowState then has to take back the old tint
  // and sprite.
  if (transition == ControlTransition::None && shownTransition == transition) return;
  const ControlState state = State();
  // An empty shownState differs from every state, so it also counts as a change, and is shown
  // without a fade.
  if (state != shownState || transition != shownTransition) ShowState(state, /*instantly=*/!shownState);
}

void Selectable::ShowState(ControlState state, bool instantly) {
  shownState = state;
  shownTransition = transition;
  // Picks by position, so the arguments must stand in the order of ControlState: normal,
  // highlighted, pressed, selected, disabled.
  const auto pick = [state](auto... byState) { return std::array{byState...}[static_cast<size_t>(state)]; };
  if (targetGraphic) {
    const Color tint =
        pick(colors.normal, colors.highlighted, colors.pressed, colors.selected, colors.disabled);
    // The tint multiplies the graphic's colour, so white gives that colour back when another
    // transition is in use.
    targetGraphic->FadeTint(transition == ControlTransition::ColorTint ? tint : Color::White(),
                            instantly ? 0 : colors.fadeSeconds);
  }
  if (Image* image = TargetImage()) {
    const auto sprite =
        pick(AssetRef<Sprite>(), sprites.highlighted, sprites.pressed, sprites.selected, sprites.disabled);
    // An empty override lets the image's own sprite show again, as in the normal state.
    image->overrideSprite = transition == ControlTransition::SpriteSwap ? sprite : AssetRef<Sprite>();
  }
  if (transition != ControlTransition::Animation) return;
  if (auto* animator = GetComponent<Animator>()) animator->SetTrigger(EnumName(state));
}

Selectable* Selectable::FindNeighbour(MoveDirection direction, const Filter& accept) const {
  if (direction == MoveDirection::None) return nullptr;
  const auto index = static_cast<size_t>(direction);
  // These arrays follow the order of MoveDirection; None would index past their end and was turned
  // away above. A named neighbour is returned as it stands, without the usability check or the
  // filter that FindNearest applies.
  if (Selectable* named = std::array{left, up, right, down}[index]) return named;

  const Vec2 way = std::array{Vec2(-1, 0), Vec2(0, 1), Vec2(1, 0), Vec2(0, -1)}[index];
  const NeighbourSearch needed = way.x != 0 ? NeighbourSearch::Horizontal : NeighbourSearch::Vertical;
  return navigation == needed || navigation == NeighbourSearch::Nearest ? FindNearest(way, accept) : nullptr;
}

Selectable* Selectable::FindNearest(Vec2 direction, const Filter& accept) const {
  const Bounds from = GetRect().WorldBounds();
  // Two masks that pick one axis each: for left or right, along is (1, 0) and across is (0, 1).
  const Vec2 along = glm::abs(direction);
  const Vec2 across = Vec2(1) - along;
  Selectable* nearest = nullptr;
  float least = kInfinity;
  for (Selectable* other : enabledControls) {
    if (other == this || other->navigation == NeighbourSearch::None || !other->IsInteractable()) continue;
    if (accept && !accept(*other)) continue;
    const Bounds to = other->GetRect().WorldBounds();
    const Vec2 offset = to.center - from.center;
    // The centre must lie further ahead than the larger of the two half sizes. With half widths of
    // 50 and 80, a control whose centre is 80 or less to the right does not count as being to the
    // right.
    if (Dot(offset, direction) <= std::max(Dot(from.extents, along), Dot(to.extents, along))) continue;
    // Free space between the edges, zero where they overlap. Going right between controls of half
    // size 50 by 20, one at offset (200, 0) costs 100 + 2 = 102, while one at (120, 60) costs 20 +
    // 3 * 20 + 1.3 = 81.3 and wins.
    const Vec2 gap = glm::max(glm::abs(offset) - from.extents - to.extents, Vec2(0));
    // Among controls that face this one equally, the best centred wins.
    const float cost = Dot(gap, along) + kSidewaysPenalty * Dot(gap, across) + 0.01f * Length(offset);
    // On equal cost the control that was enabled first stays the choice.
    if (cost < least) {
      least = cost;
      nearest = other;
    }
  }
  return nearest;
}

}  // namespace engine
