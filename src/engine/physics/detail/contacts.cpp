#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/scene/scene_object.h"

namespace engine {

// An object whose components all leave contacts alone, such as most of a monster's parts, is passed over
// without a look at each.
void PhysicsWorld::Send(SceneObject& receiver, const Contact& contact) {
  if (receiver.takesNoContact) return;
  receiver.takesNoContact = true;
  receiver.ForEachContactTaker([&](Component& component) {
    if (component.lacksContact) return;
    receiver.takesNoContact = false;
    if (!receiver.IsActive() || contact.self->IsExpired() || contact.other->IsExpired()) return;
    Guarded("OnContact", [&] { component.OnContact(contact); });
  });
}

PhysicsWorld::Touch& PhysicsWorld::AddTouch(const ColliderState& a, const ColliderState& b, bool isTrigger) {
  if (a.serial > b.serial) return AddTouch(b, a, isTrigger);
  return touches.emplace_back(
      Touch{.serials = {a.serial, b.serial}, .colliders = {a.collider, b.collider}, .isTrigger = isTrigger});
}

void PhysicsWorld::FindCollisions() {
  for (b2Contact* contact = solver.GetContactList(); contact; contact = contact->GetNext()) {
    if (!contact->IsTouching()) continue;
    const ColliderState& a = StateOf(*contact->GetFixtureA());
    const ColliderState& b = StateOf(*contact->GetFixtureB());
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);

    Touch& touch = AddTouch(a, b, /*isTrigger=*/false);
    touch.normal = FromBox2D(a.serial < b.serial ? manifold.normal : -manifold.normal);
    touch.pointCount = contact->GetManifold()->pointCount;
    for (int i = 0; i < touch.pointCount; ++i) touch.points[i] = FromBox2D(manifold.points[i]);
  }
}

// Tests a pair that a search or a sweep has found, `state` the collider that looks.
void PhysicsWorld::TestPair(const ColliderState& state, const ColliderState& other) {
  if (other.body == state.body || (other.tree == state.tree && other.serial < state.serial)) return;
  if ((state.unheard || other.unheard) && Unheard(state, other)) return;
  if (state.shapes.Overlaps(other.shapes)) AddTouch(state, other, /*isTrigger=*/true);
}

// Every pair has a moving collider and a trigger in it. Of two moving ones, that in the earlier tree
// searches; within a tree, the one enabled first.
void PhysicsWorld::FindTriggerOverlaps() {
  uint32_t swept = 0;
  for (uint32_t left = forests[kMovingTrigger].occupied; left != 0; left &= left - 1) {
    SweepLayer(std::countr_zero(left), swept);
  }
  // Only the states themselves are read here, so only they are fetched ahead.
  constexpr size_t kFetchAhead = 8;
  for (size_t i = 0; i < colliders.size(); ++i) {
    if (i + kFetchAhead < colliders.size()) __builtin_prefetch(colliders[i + kFetchAhead].get());
    const ColliderState& state = *colliders[i];
    if (!state.moving || !state.tree) continue;
    const auto test = [&](const ColliderState& other) { TestPair(state, other); };
    const LayerMask layers = meets[state.layer];
    const b2AABB& box = state.shapes.Box();
    Search(kStillTrigger, layers, box, test);
    if (state.trigger) {
      Search(kStillSolid, layers, box, test);
      const LayerMask later = (kAllLayers << state.layer) & ~(swept & Layers::Bit(state.layer));
      Search(kMovingTrigger, layers & later, box, test);
    } else {
      Search(kMovingTrigger, layers, box, test);
    }
  }
}

// Every pair whose boxes overlap is tested, as the search of the earlier one would have found it.
void PhysicsWorld::SweepLayer(int layer, uint32_t& swept) {
  const auto& members = forests[kMovingTrigger].members[layer];
  if (members.size() <= kFewest || !(meets[layer] & Layers::Bit(layer))) return;
  swept |= Layers::Bit(layer);
  sweep.clear();
  for (const ColliderState* member : members) sweep.emplace_back(member->shapes.Box().lowerBound.x, member);
  std::ranges::sort(sweep, {}, &std::pair<float, const ColliderState*>::first);
  for (auto first = sweep.begin(); first != sweep.end(); ++first) {
    const b2AABB& box = first->second->shapes.Box();
    for (auto second = first + 1; second != sweep.end() && second->first <= box.upperBound.x; ++second) {
      if (!b2TestOverlap(box, second->second->shapes.Box())) continue;
      const auto [earlier, later] =
          std::minmax(first->second, second->second, [](auto* a, auto* b) { return a->serial < b->serial; });
      TestPair(*earlier, *later);
    }
  }
}

// An object that has taken no contact yet may still take one, and so its pairs are looked for.
bool PhysicsWorld::Unheard(const ColliderState& a, const ColliderState& b) {
  const auto deaf = [](const ColliderState& state) {
    if (state.unheard) return true;
    const SceneObject* body = state.body ? &state.body->body->Object() : nullptr;
    return state.collider->Object().takesNoContact && (!body || body->takesNoContact);
  };
  return deaf(a) && deaf(b);
}

void PhysicsWorld::DeliverContacts() {
  // Colliders of several pieces collide once for each; the points break the tie between those.
  std::ranges::sort(touches, {},
                    [](const Touch& t) { return std::tuple(t.Key(), t.points[0].x, t.points[0].y); });
  const auto repeats = std::ranges::unique(touches, {}, &Touch::Key);
  touches.erase(repeats.begin(), repeats.end());

  auto present = touches.begin();
  for (const Touch& earlier : earlierTouches) {
    while (present != touches.end() && present->Key() < earlier.Key()) ++present;
    if (present != touches.end() && present->Key() == earlier.Key()) {
      present->announced = earlier.announced;
    } else if (earlier.announced) {
      Deliver(earlier, ContactPhase::Exit);
    }
  }
  for (Touch& touch : touches) {
    if (!StillHolds(touch)) continue;
    Deliver(touch, std::exchange(touch.announced, true) ? ContactPhase::Stay : ContactPhase::Enter);
  }
  std::swap(touches, earlierTouches);
}

// False once an earlier receiver has disabled either collider, even if it has been enabled again since.
bool PhysicsWorld::StillHolds(const Touch& touch) {
  for (int side : {0, 1}) {
    const Collider* collider = touch.colliders[side];
    if (!collider || !collider->state || collider->state->serial != touch.serials[side]) return false;
  }
  return true;
}

void PhysicsWorld::Deliver(const Touch& touch, ContactPhase phase) {
  for (int side : {0, 1}) {
    const Contact contact{.phase = phase,
                          .isTrigger = touch.isTrigger,
                          .self = touch.colliders[side],
                          .other = touch.colliders[1 - side],
                          .pointCount = phase == ContactPhase::Exit ? 0 : touch.pointCount,
                          .points = touch.points,
                          .normal = side == 0 ? -touch.normal : touch.normal};
    if (!contact.self || !contact.other) return;
    const ColliderState* state = contact.self->state;
    const RigidBody* body = state && state->body ? state->body->body : contact.self->AttachedBody();
    Send(contact.self->Object(), contact);
    if (body && &body->Object() != &contact.self->Object()) Send(body->Object(), contact);
  }
}

}  // namespace engine
