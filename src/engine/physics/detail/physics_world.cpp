/*
 * Mirrors the scene's bodies and colliders into a Box2D world and per-layer query trees, and runs
 * the step that moves them. Changes of body, layer or body type arrive through a queue, while
 * moves and new shapes are noticed by walks that compare pose versions and revisions. Both ways
 * end in Refresh, which settles the collider's role first, then its shapes, its place in the trees
 * and its fixtures, since each rests on the one before. Step pushes poses and velocities into
 * Box2D, solves, pulls the results back into the transforms, and only then gathers contacts.
 */
#include "engine/physics/detail/physics_world.h"

#include <cstring>
#include <typeinfo>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

// Bit for bit, as the kept turn asks. Worked out in registers: a call to the library's compare cost more
// than the refresh's other tests of a pose that has not turned.
bool SameBits(const PlaneTurn::From& a, const PlaneTurn::From& b) {
  using Words = std::array<uint64_t, sizeof(PlaneTurn::From) / sizeof(uint64_t)>;
  // A size that is no multiple of eight would leave tail bytes out of the comparison.
  static_assert(sizeof(Words) == sizeof(PlaneTurn::From));
  Words left;
  Words right;
  std::memcpy(left.data(), &a, sizeof a);
  std::memcpy(right.data(), &b, sizeof b);
  uint64_t differ = 0;
  for (size_t i = 0; i < left.size(); ++i) differ |= left[i] ^ right[i];
  return differ == 0;
}

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Positions this far out count as not finite, and speeds are cut to it.
constexpr float kFarthest = 1e5f;
// Keeps the division by mass in PushMotion away from zero.
constexpr float kLightestMass = 1e-4f;
// Changes below this are rounding in the transforms, and not worth new shapes or fixtures.
constexpr float kNoticeable = 1e-3f;

// Compares squares, so the limit is 1e-6: a scale going from 1 to 1.0005 on one axis gives 2.5e-7
// and passes unnoticed, while 1.002 gives 4e-6 and counts. With NaN the answer is false, so
// callers must test for finite values themselves.
bool Differ(const glm::mat2& a, const glm::mat2& b) {
  return LengthSquared(a[0] - b[0]) + LengthSquared(a[1] - b[1]) > Square(kNoticeable);
}

// Turns are compared by sine and cosine, so angles a full turn apart count as equal.
bool Differ(const b2Transform& a, const b2Transform& b) {
  return b2DistanceSquared(a.p, b.p) + Square(a.q.s - b.q.s) + Square(a.q.c - b.q.c) > Square(kNoticeable);
}

b2BodyType ToBox2D(BodyType type) {
  return type == BodyType::Dynamic     ? b2_dynamicBody
         : type == BodyType::Kinematic ? b2_kinematicBody
                                       : b2_staticBody;
}

// States are reused, so that pooled objects come and go without allocating.
template <class State>
State& TakeState(std::vector<std::unique_ptr<State>>& live, std::vector<std::unique_ptr<State>>& spare) {
  // A reused state keeps its old fields, so whoever takes one must reset what may not carry over.
  if (spare.empty()) spare.push_back(std::make_unique<State>());
  spare.back()->slot = live.size();
  live.push_back(std::move(spare.back()));
  spare.pop_back();
  return *live.back();
}

// Fills the gap with the last state, so removal costs the same at any size but changes the order
// of the live list. The states themselves stay at their addresses; only the pointers to them
// change places.
template <class State>
void ReturnState(State& state, std::vector<std::unique_ptr<State>>& live,
                 std::vector<std::unique_ptr<State>>& spare) {
  live.back()->slot = state.slot;
  std::swap(live[state.slot], live.back());
  spare.push_back(std::move(live.back()));
  live.pop_back();
}

}  // namespace

// Splits the transform's matrix into a pure rotation, taken from the up axis, and whatever is left
// once that rotation is undone. A mirrored object thus keeps a valid rotation and carries the
// mirroring in its stretch.
PlanePose PlanePose::Of(const Transform& transform, PlaneTurn* last) {
  const Mat4& matrix = transform.WorldMatrix();
  const Vec2 position = matrix[3];
  const PlaneTurn::From from{matrix[0], matrix[1], transform.Rotation()};
  PlaneTurn fresh;
  PlaneTurn& turn = last ? *last : fresh;
  const bool kept = turn.known && SameBits(turn.from, from);
  if (!kept) {
    Vec2 up = Normalized(transform.Up());
    // With nothing of the up axis in the plane, a zero sine and cosine would be no rotation at
    // all, so the pose counts as unturned.
    if (up == Vec2(0, 0)) up = {0, 1};
    // A rotation takes (0, 1) to (-s, c), read backwards here: an up of (-1, 0) gives c = 0 and s
    // = 1, a quarter turn anticlockwise.
    turn.q.c = up.y;
    turn.q.s = -up.x;
    const auto unturned = [&](Vec2 axis) { return FromBox2D(b2MulT(turn.q, ToBox2D(axis))); };
    turn.stretch = glm::mat2(unturned(matrix[0]), unturned(matrix[1]));
    turn.from = from;
    turn.known = true;
  }

  PlanePose result;
  result.pose.p = ToBox2D(position);
  result.pose.q = turn.q;
  result.stretch = turn.stretch;
  // The comparison fails for a NaN position as well, and a NaN or infinity in either column
  // survives into the sum.
  result.finite = Length(position) < kFarthest && IsFinite(result.stretch[0] + result.stretch[1]);
  result.turnKept = kept;
  return result;
}

PhysicsWorld& PhysicsWorld::Get() {
  static auto* const world = new PhysicsWorld;  // Outlives every component, whenever those end.
  return *world;
}

PhysicsWorld::PhysicsWorld() {
  // Box2D now asks ShouldCollide about pairs of fixtures, in place of its own category bits.
  solver.SetContactFilter(this);
  meets.fill(kAllLayers);
}

void PhysicsWorld::Reset() {
  settingsLoaded = false;
  meets.fill(kAllLayers);
  touches.clear();
  earlierTouches.clear();
}

void PhysicsWorld::LoadSettings() {
  // The flag is set before any work, because SetLayersMeet below calls back into this method and
  // would otherwise recurse without end.
  if (std::exchange(settingsLoaded, true)) return;
  const auto* settings = Assets::Load<PhysicsSettings>("Engine/Physics.asset");
  if (!settings) return;
  // Once there are settings, only the pairs they name meet; without them all layers keep meeting.
  meets.fill(0);
  for (const auto& [name, others] : settings->meets) {
    for (const std::string& other : others) {
      const int a = Layers::IndexOf(name);
      const int b = Layers::IndexOf(other);
      if (a < 0 || b < 0) LogError("{}: unknown layer in '{}' meets '{}'", settings->address, name, other);
      SetLayersMeet(a, b, true);
    }
  }
}

uint32_t PhysicsWorld::Meets(int layer) {
  LoadSettings();
  return Layers::Bit(layer) ? meets[layer] : 0;
}

void PhysicsWorld::SetLayersMeet(int a, int b, bool meet) {
  LoadSettings();
  if (!Layers::Bit(a) || !Layers::Bit(b)) return;
  // Both rows are written, so the table stays symmetric and ShouldCollide can read just one of
  // them. For layers 2 and 5, row 2 gains the bit of 5 and row 5 the bit of 2.
  meets[a] = meet ? meets[a] | Layers::Bit(b) : meets[a] & ~Layers::Bit(b);
  meets[b] = meet ? meets[b] | Layers::Bit(a) : meets[b] & ~Layers::Bit(a);
  for (const auto& state : colliders) {
    // Box2D keeps its answer for pairs it already tracks until their fixtures are flagged for
    // filtering again.
    for (b2Fixture* fixture : state->fixtures) fixture->Refilter();
  }
}

bool PhysicsWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  return meets[StateOf(*a).layer] & Layers::Bit(StateOf(*b).layer);
}

void PhysicsWorld::Add(RigidBody& body) {
  BodyState& state = TakeState(bodies, spareBodies);
  state.body = &body;
  state.transform = &body.GetTransform();
  state.poseVersion.reset();
  body.state = &state;
  if (colliders.empty()) return;
  // Visited where they stand, without a list: bodies wake by the dozen in a fight.
  body.Object().SearchDown(/*includeInactive=*/false, [&](const SceneObject& each) {
    for (const auto& component : each.components) {
      // Colliders at or below the new body may now belong to it; they are only queued here and
      // look for their body at the next refresh.
      if (Collider* collider = Collider::Of(*component)) ParentChanged(*collider);
    }
    return false;
  });
}

void PhysicsWorld::Remove(RigidBody& body) {
  // Cleared first, so that a collider which still finds this body attached gets no state from it
  // and goes without.
  BodyState& state = *std::exchange(body.state, nullptr);
  for (ColliderState* carried : state.carried) {
    // Must come before DestroyBody, which frees the fixtures and would leave the collider's list
    // dangling.
    DropFixtures(*carried);
    DropProxy(*carried);
    carried->body = nullptr;
    ParentChanged(*carried->collider);
  }
  state.carried.clear();
  if (state.solver) solver.DestroyBody(std::exchange(state.solver, nullptr));
  ReturnState(state, bodies, spareBodies);
}

void PhysicsWorld::Add(Collider& collider) {
  ColliderState& state = TakeState(colliders, spareColliders);
  state.collider = &collider;
  // Matches exact types only: a class derived from one of these goes through the virtual
  // ShapeRevision.
  const std::type_info& type = typeid(collider);
  state.plainRevision = type == typeid(CircleCollider) || type == typeid(BoxCollider) ||
                        type == typeid(PolygonCollider) || type == typeid(EdgeCollider);
  state.transform = &collider.GetTransform();
  state.serial = ++lastSerial;
  // An empty revision equals no number, so the first refresh builds the shapes even if the reused
  // state last held the same count.
  state.revision.reset();
  collider.state = &state;
  ParentChanged(collider);
}

void PhysicsWorld::Remove(Collider& collider) {
  ColliderState& state = *std::exchange(collider.state, nullptr);
  DropFixtures(state);
  DropProxy(state);
  if (state.body) std::erase(std::exchange(state.body, nullptr)->carried, &state);
  state.collider = nullptr;  // It may still be in the queue.
  ReturnState(state, colliders, spareColliders);
}

void PhysicsWorld::Queue(Collider& collider) {
  // However many changes arrive before a flush, the state is queued once. A state returned while
  // queued keeps both flag and entry, so its next collider is served by that same entry.
  if (collider.state && !std::exchange(collider.state->queued, true)) queue.push_back(collider.state);
}

void PhysicsWorld::ParentChanged(Collider& collider) {
  if (collider.state) collider.state->seekBody = true;
  Queue(collider);
}

// Needs a body that has been added. Its colliders are queued because moving and still ones are
// filed in different trees.
void PhysicsWorld::BodyTypeChanged(RigidBody& body) {
  if (body.state->solver) body.state->solver->SetType(ToBox2D(body.bodyType));
  for (ColliderState* carried : body.state->carried) Queue(*carried->collider);
}

// Nothing that Refresh reaches may queue a collider, as the loop would not survive the vector
// growing.
void PhysicsWorld::FlushQueue() {
  for (ColliderState* state : queue) {
    state->queued = false;
    if (state->collider) Refresh(*state);
  }
  queue.clear();
}

// Transforms announce no moves, so after the queue every collider is checked for a new pose
// version.
void PhysicsWorld::SyncTransforms() {
  FlushQueue();
  ForEachAhead(colliders, [&](ColliderState& state) { Refresh(state, /*told=*/false); });
}

void PhysicsWorld::BuildShapes(const Collider& collider, const PlanePose& at, ShapeSet& shapes) {
  shapes.Begin(at.stretch, collider.offset);
  if (at.finite) collider.AddShapes(shapes);
}

// An enabled collider answers with its own refreshed shapes. Any other is built into the shared
// scratch set, which the next such call overwrites.
const ShapeSet& PhysicsWorld::PresentShapes(const Collider& collider) {
  if (collider.state) {
    Refresh(*collider.state);
    return collider.state->shapes;
  }
  const PlanePose at = PlanePose::Of(collider.GetTransform());
  BuildShapes(collider, at, scratch);
  scratch.Place(at.pose);
  return scratch;
}

void PhysicsWorld::Refresh(ColliderState& state, bool told) {
  const Collider& collider = *state.collider;
  state.unheard = collider.unheard;
  // A new body, layer or body type queues the collider; so a walk of them all need not look at its object.
  const bool refiled = (told || state.seekBody || state.trigger != collider.isTrigger) && RefreshRole(state);
  const int revision = state.plainRevision ? collider.revision : collider.ShapeRevision();
  const uint32_t poseVersion = state.transform->PoseVersion();
  // Leaves the usual case, where nothing changed, after a few comparisons.
  if (!refiled && state.revision == revision && state.poseVersion == poseVersion) return;

  const PlanePose at = PlanePose::Of(*state.transform, &state.turn);
  // A kept turn brings the stretch of the last refresh, which the shapes were either built for or differed
  // from too little to notice.
  const bool reshaped =
      state.revision != revision || !at.finite || (!at.turnKept && Differ(at.stretch, state.stretch));
  if (reshaped) {
    BuildShapes(collider, at, state.shapes);
    // Stored only on a rebuild, so slow drift adds up against the built shapes: a scale growing by
    // 0.0004 a step on one axis from 1 is rebuilt at 1.0012, on the third.
    state.stretch = at.stretch;
    // Left empty for a pose that is not finite, so the shapes are built again once it returns,
    // even at the same revision.
    state.revision = at.finite ? std::optional(revision) : std::nullopt;
  }
  // Has to be read before Place overwrites the old pose.
  const b2Vec2 moved = at.pose.p - state.shapes.Pose().p;
  state.poseVersion = poseVersion;
  state.shapes.Place(at.pose);
  RefreshProxy(state, moved);
  RefreshFixtures(state, reshaped);
}

// Answers whether it changed body, layer or kind, and so has to be filed anew.
bool PhysicsWorld::RefreshRole(ColliderState& state) {
  const Collider& collider = *state.collider;
  const bool sought = std::exchange(state.seekBody, false);
  BodyState* body = state.body;
  if (sought) {
    const RigidBody* attached = collider.AttachedBody();
    // An attached body that is not registered here counts as none.
    body = attached ? attached->state : nullptr;
  }
  const bool moving = body && body->body->bodyType != BodyType::Static;
  const int layer = collider.Object().Layer();
  if (body == state.body && moving == state.moving && layer == state.layer &&
      collider.isTrigger == state.trigger) {
    // A search that changes nothing still answers true: removing a static body has already cleared
    // the link and the fixtures, and Refresh must go on to make new ones.
    return sought;
  }

  // Both drops come before the new values are written, since DropProxy finds the collider's list
  // by its old layer, motion and trigger flag.
  DropFixtures(state);
  DropProxy(state);
  if (state.body) std::erase(state.body->carried, &state);
  if (body) body->carried.push_back(&state);
  state.body = body;
  state.moving = moving;
  state.layer = layer;
  state.trigger = collider.isTrigger;
  return true;
}

void PhysicsWorld::RefreshProxy(ColliderState& state, b2Vec2 moved) {
  if (state.shapes.IsEmpty()) return DropProxy(state);
  if (state.tree) {
    // Listed in a tree that is not being kept, so there is no filed box to move.
    if (state.proxy == b2_nullNode) return;
    // Every search sorts what it finds, so the shape of the tree changes no answer: a box still inside the
    // one filed for it stays, where the tree would file it anew to shrink it once it slows down.
    if (state.tree->GetFatAABB(state.proxy).Contains(state.shapes.Box())) return;
    // The tree stretches a box along its motion; a teleport says nothing about where it goes next.
    state.tree->MoveProxy(state.proxy, state.shapes.Box(), moved.LengthSquared() < 1 ? moved : b2Vec2_zero);
    return;
  }
  const Kind kind = KindOf(state);
  Forest& forest = forests[kind];
  state.tree = &forest.trees[state.layer];
  if (kind == kStillSolid || kind == kStillTrigger || forest.kept[state.layer]) {
    state.proxy = state.tree->CreateProxy(state.shapes.Box(), &state);
  }
  auto& members = forest.members[state.layer];
  state.fewSlot = members.size();
  members.push_back(&state);
  forest.occupied |= Layers::Bit(state.layer);
}

void PhysicsWorld::KeepSearchedTrees() {
  for (Forest* forest : {&forests[kMovingSolid], &forests[kMovingTrigger]}) {
    for (int layer = 0; layer < Layers::kCount; ++layer) {
      const int searches = forest->searches[layer];
      bool& kept = forest->kept[layer];
      // The gap between the two limits stops a tree from flipping each step: 65 searches build it,
      // 15 drop it, and 40 leave it as it is.
      if (kept ? searches >= kSearchesToDrop : searches <= kSearchesToKeep) continue;
      kept = !kept;
      b2DynamicTree& tree = forest->trees[layer];
      for (ColliderState* member : forest->members[layer]) {
        if (kept) {
          member->proxy = tree.CreateProxy(member->shapes.Box(), member);
        } else {
          tree.DestroyProxy(std::exchange(member->proxy, b2_nullNode));
        }
      }
    }
  }
  for (Forest& forest : forests) forest.searches.fill(0);
}

void PhysicsWorld::DropProxy(ColliderState& state) {
  if (!state.tree) return;
  if (state.proxy != b2_nullNode) state.tree->DestroyProxy(std::exchange(state.proxy, b2_nullNode));
  state.tree = nullptr;
  Forest& forest = forests[KindOf(state)];
  auto& members = forest.members[state.layer];
  // The last member takes over the freed place and must learn its new index; if the leaver is
  // itself last, this changes nothing.
  members.back()->fewSlot = state.fewSlot;
  members[state.fewSlot] = members.back();
  members.pop_back();
  if (members.empty()) forest.occupied &= ~Layers::Bit(state.layer);
}

void PhysicsWorld::RefreshFixtures(ColliderState& state, bool reshaped) {
  if (state.trigger || state.shapes.IsEmpty()) return DropFixtures(state);

  const b2Transform& pose = state.shapes.Pose();
  b2Transform onBody({0, 0}, b2Rot(0));
  if (state.body) {
    // The body's pose has to be current first, or a collider that moved along with it would seem
    // to have shifted on it.
    PushPose(*state.body);
    // The collider's pose seen from the body: with an unturned body at (10, 0) and the collider at
    // (12, 1), this is (2, 1). It stays the same while both move together, so the fixtures stay
    // too.
    onBody = b2MulT(state.body->pose, pose);
  }
  if (reshaped || Differ(onBody, state.onBody)) DropFixtures(state);
  if (state.ground) state.ground->SetTransform(pose.p, pose.q.GetAngle());
  if (!state.fixtures.empty()) return;

  // A reference, so that a body created below lands in whichever owner lacked one.
  b2Body*& carrier = state.body ? state.body->solver : state.ground;
  if (!carrier) {
    const b2Transform& at = state.body ? state.body->pose : pose;
    b2BodyDef body;
    body.type = state.body ? ToBox2D(state.body->body->bodyType) : b2_staticBody;
    body.position = at.p;
    body.angle = at.q.GetAngle();
    // Box2D never turns bodies; PullMotion applies the angular velocity to the transform instead.
    body.fixedRotation = true;
    carrier = solver.CreateBody(&body);
  }
  b2FixtureDef fixture;
  fixture.friction = std::max(0.f, state.collider->friction);
  fixture.restitution = std::max(0.f, state.collider->bounciness);
  fixture.userData.pointer = reinterpret_cast<uintptr_t>(&state);
  state.onBody = onBody;
  state.shapes.CreateFixtures(*carrier, onBody, fixture, state.fixtures);
}

void PhysicsWorld::DropFixtures(ColliderState& state) {
  if (state.ground) {
    // Destroying the collider's own body frees its fixtures with it. On a shared body only this
    // collider's fixtures may go.
    solver.DestroyBody(std::exchange(state.ground, nullptr));
  } else {
    for (b2Fixture* fixture : state.fixtures) fixture->GetBody()->DestroyFixture(fixture);
  }
  state.fixtures.clear();
}

void PhysicsWorld::PushPose(BodyState& state) {
  const Transform& transform = *state.transform;
  if (state.poseVersion == transform.PoseVersion()) return;
  // Noted before the finite test, so a bad pose is skipped once and the last good one stands until
  // the transform changes again.
  state.poseVersion = transform.PoseVersion();
  const PlanePose at = PlanePose::Of(transform, &state.turn);
  if (!at.finite) return;
  state.pose = at.pose;
  if (!state.solver) return;
  state.solver->SetTransform(at.pose.p, at.pose.q.GetAngle());
  // SetTransform does not wake a sleeping body, which would then hang where it was put.
  state.solver->SetAwake(true);
}

void PhysicsWorld::PushMotion(BodyState& state, float seconds) {
  RigidBody& body = *state.body;
  PushPose(state);
  if (body.bodyType == BodyType::Static) return;

  const float mass = std::max(kLightestMass, body.mass);
  if (body.bodyType == BodyType::Dynamic) {
    // With velocity 2, force 10, mass 2, drag 5 and 0.02 seconds: (2 + 0.1) * 0.9 = 1.89. The
    // floor at zero keeps heavy drag from reversing the motion.
    body.SetVelocity((body.velocity + body.force * (seconds / mass)) *
                     std::max(0.f, 1 - body.drag * seconds));
    body.angularVelocity *= std::max(0.f, 1 - body.angularDrag * seconds);
  }
  body.force = {0, 0};
  if (!state.solver) return;

  // Box2D works the mass out anew, from fixtures that have none, whenever those change.
  if (body.bodyType == BodyType::Dynamic && state.solver->GetMass() != mass) {
    const b2MassData massData{mass, {0, 0}, 0};
    state.solver->SetMassData(&massData);
  }
  state.solver->SetBullet(body.continuous);
  state.solver->SetSleepingAllowed(!body.neverSleep);
  // A move target becomes the speed that covers the distance in one step: from 1 to 1.5 in 0.02
  // seconds is 25 a second.
  const Vec2 velocity =
      body.moveTarget ? (*body.moveTarget - FromBox2D(state.pose.p)) / seconds : body.velocity;
  state.solver->SetLinearVelocity(ToBox2D(ClampLength(velocity, kFarthest)));
}

void PhysicsWorld::PullMotion(BodyState& state, float seconds) {
  RigidBody& body = *state.body;
  if (body.bodyType == BodyType::Static) return;

  const Vec2 before = FromBox2D(state.pose.p);
  Vec2 after = body.moveTarget.value_or(before + body.velocity * seconds);
  if (state.solver) {
    after = FromBox2D(state.solver->GetPosition());
    // The speed made up for a move target is not written back, so the body's own velocity survives
    // the move.
    if (!body.moveTarget) body.velocity = FromBox2D(state.solver->GetLinearVelocity());
  }
  body.moveTarget.reset();

  Transform& transform = *state.transform;
  if (after != before) {
    transform.SetPosition(after);
    state.pose.p = ToBox2D(after);
    // Marks the write as already known, or the next PushPose would take it for an outside move and
    // wake the body. The turn below comes after this on purpose: Box2D has yet to hear of it.
    state.poseVersion = transform.PoseVersion();
  }
  if (body.angularVelocity != 0 && std::isfinite(body.angularVelocity)) {
    transform.Rotate(body.angularVelocity * seconds);
  }
}

void PhysicsWorld::Step(float seconds) {
  // Written this way round to turn away NaN too; zero would end up as a divisor in PushMotion.
  if (!(seconds > 0)) return;
  LoadSettings();
  KeepSearchedTrees();
  FlushQueue();
  ForEachAhead(colliders, [&](ColliderState& state) {
    // Triggers have no fixtures for the solver, so they wait for SyncTransforms below. One whose
    // flag has just changed either way is refreshed now, to gain or lose its fixtures in time.
    if (!state.trigger || !state.collider->isTrigger) Refresh(state, /*told=*/false);
  });
  ForEachAhead(bodies, [&](BodyState& state) { PushMotion(state, seconds); });
  solver.Step(seconds, kVelocityIterations, kPositionIterations);
  ForEachAhead(bodies, [&](BodyState& state) { PullMotion(state, seconds); });

  touches.clear();
  FindCollisions();
  // May destroy fixtures, and their Box2D contacts with them, so collisions are gathered before
  // it. Trigger overlaps come after, when the boxes stand where the bodies have arrived.
  SyncTransforms();
  FindTriggerOverlaps();
  DeliverContacts();
}

}  // namespace engine
