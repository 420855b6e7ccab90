#pragma once

#include <box2d/box2d.h>

#include <array>
#include <bit>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/detail/shape_set.h"
#include "engine/physics/physics.h"
#include "engine/scene/transform.h"

namespace engine {

// The turn and stretch of a transform's last plane pose, and what they were worked out from: most transforms
// that a step moves only move, and keep their turn and scale.
struct PlaneTurn {
  struct From {
    Vec4 right{0};
    Vec4 up{0};
    Quat rotation{0, 0, 0, 0};
  };
  From from;
  b2Rot q;
  glm::mat2 stretch{0};
  bool known = false;
};

// A transform as the plane sees it: a rigid pose, and the scale, mirroring or skew that is left over.
struct PlanePose {
  // Takes the turn and stretch from `last` while the transform's turn and scale are the same, bit for bit.
  static PlanePose Of(const Transform& transform, PlaneTurn* last = nullptr);

  b2Transform pose;
  glm::mat2 stretch;
  bool finite;
  bool turnKept = false;  // taken from `last`
};

// A step's walks read the first line of each state and what it points at; the rest is read when something
// changed. So what the walks read lies in the first 64 bytes, and each state starts a line.
struct alignas(64) BodyState {
  RigidBody* body = nullptr;
  Transform* transform = nullptr;      // its object's, which it keeps for life
  b2Body* solver = nullptr;            // From when it first carries a solid collider.
  b2Transform pose{{0, 0}, b2Rot(0)};  // as last read from the transform or written to it
  std::optional<uint32_t> poseVersion;
  size_t slot = 0;

  std::vector<ColliderState*> carried;
  PlaneTurn turn;
};

struct alignas(64) ColliderState {
  Collider* collider = nullptr;
  const Transform* transform = nullptr;
  b2DynamicTree* tree = nullptr;  // that it belongs in, while its area is not empty
  BodyState* body = nullptr;
  uint64_t serial = 0;  // counts enablings
  std::optional<int> revision;
  std::optional<uint32_t> poseVersion;
  int8_t layer = 0;
  bool trigger = false;
  bool unheard = false;  // as the collider was at the last refresh
  bool moving = false;   // carried by a body that is not static
  bool seekBody = true;
  // Of a kind whose shapes change only by the collider's own count, which is read without its table of
  // calls: that lies on a line that the walks read nothing else of.
  bool plainRevision = false;

  // Its box and pose lead, for the searches and the tests of pairs.
  ShapeSet shapes;
  glm::mat2 stretch{0};
  PlaneTurn turn;
  size_t slot = 0;
  bool queued = false;
  int proxy = b2_nullNode;  // in its tree, while the tree is kept
  size_t fewSlot = 0;       // in its forest's list of the colliders of that tree

  b2Body* ground = nullptr;  // its own static body, when it is solid and has no other
  std::vector<b2Fixture*> fixtures;
  b2Transform onBody{{0, 0}, b2Rot(0)};
};

static_assert(offsetof(BodyState, slot) < 64 && offsetof(ColliderState, plainRevision) < 64);

// Calls `visit` with each state in order. The walks over every state wait on memory far more than they
// compute, so the states a few places ahead are asked for early, and then what they point at.
template <class State, class Visit>
void ForEachAhead(const std::vector<std::unique_ptr<State>>& states, Visit visit) {
  constexpr size_t kFetchAhead = 8;
  constexpr size_t kFollowAhead = 4;
  for (size_t i = 0; i < states.size(); ++i) {
    if (i + kFetchAhead < states.size()) __builtin_prefetch(states[i + kFetchAhead].get());
    if (i + kFollowAhead < states.size()) PrefetchOwner(*states[i + kFollowAhead]);
    visit(*states[i]);
  }
}

inline void PrefetchPose(const Transform& transform) {
  const char* fields = static_cast<const char*>(transform.WalkFields());
  __builtin_prefetch(fields);
  __builtin_prefetch(fields + 64);
}

inline void PrefetchOwner(const BodyState& state) {
  __builtin_prefetch(state.body->MotionFields());
  if (state.solver) __builtin_prefetch(state.solver);
  PrefetchPose(*state.transform);
}

// A collider's flags lie past the component's own fields, its table of calls before them.
inline void PrefetchOwner(const ColliderState& state) {
  if (!state.plainRevision) __builtin_prefetch(state.collider);
  __builtin_prefetch(&state.collider->isTrigger);
  PrefetchPose(*state.transform);
}

// Keeps Box2D and the query trees in step with the scene's bodies and colliders, and finds their contacts.
class PhysicsWorld final : private b2ContactFilter {
 public:
  static PhysicsWorld& Get();

  // Forgets the layer settings and the last contacts; every body and collider has gone by then.
  void Reset();

  void Add(RigidBody& body);
  void Remove(RigidBody& body);
  void Add(Collider& collider);
  void Remove(Collider& collider);

  // Has the collider looked at again before the next query.
  void Queue(Collider& collider);
  void ParentChanged(Collider& collider);
  void BodyTypeChanged(RigidBody& body);

  void SyncTransforms();
  void Step(float seconds);

  uint32_t Meets(int layer);
  void SetLayersMeet(int a, int b, bool meet);

  // Its area at its present transform, whether it is enabled or not. Good until the next call.
  const ShapeSet& PresentShapes(const Collider& collider);

  // Calls `visit` with each collider that the filter lets through and whose box may touch `box`.
  template <typename Visit>
  void ForEachNear(const b2AABB& box, QueryFilter filter, Visit visit);

 private:
  // Colliders are filed by layer and by these, so that a search opens only trees that can hold an answer.
  enum Kind { kStillSolid, kStillTrigger, kMovingSolid, kMovingTrigger, kKindCount };

  // A tree of a few colliders costs a search more in missed branches than a look at each of its boxes, so
  // the colliders of each tree are also kept in a list. A tree of moving colliders is kept up only while it
  // is searched often: bullets leave their boxes in it, come and go by the dozen a step, and are looked for
  // about once a step.
  static constexpr size_t kFewest = 8;
  static constexpr int kSearchesToKeep = 64;
  static constexpr int kSearchesToDrop = 16;
  struct Forest {
    std::array<b2DynamicTree, Layers::kCount> trees;
    std::array<std::vector<ColliderState*>, Layers::kCount> members;
    std::array<bool, Layers::kCount> kept{};
    std::array<int, Layers::kCount> searches{};  // since the last step
    uint32_t occupied = 0;
  };

  // Two colliders that touch, the earlier enabled first.
  struct Touch {
    auto Key() const { return std::tuple(serials[0], serials[1], isTrigger); }

    std::array<uint64_t, 2> serials;
    std::array<Ref<Collider>, 2> colliders;
    bool isTrigger = false;
    bool announced = false;
    int pointCount = 0;
    std::array<Vec2, 2> points{};
    Vec2 normal{0, 0};  // from the first to the second
  };

  PhysicsWorld();

  static Kind KindOf(const ColliderState& state) { return Kind(2 * state.moving + state.trigger); }
  static ColliderState& StateOf(b2Fixture& fixture) {
    return *reinterpret_cast<ColliderState*>(fixture.GetUserData().pointer);
  }

  template <typename Visit>
  void Search(Kind kind, uint32_t layers, const b2AABB& box, Visit visit);

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void LoadSettings();

  void FlushQueue();
  // Unless `told`, the collider was not queued, and only its pose, shape and trigger flag can have changed.
  void Refresh(ColliderState& state, bool told = true);
  bool RefreshRole(ColliderState& state);
  static void BuildShapes(const Collider& collider, const PlanePose& at, ShapeSet& shapes);
  void RefreshProxy(ColliderState& state, b2Vec2 moved);
  // Keeps up the trees of moving colliders that were searched often since the last step, and no others.
  void KeepSearchedTrees();
  void RefreshFixtures(ColliderState& state, bool reshaped);
  void DropProxy(ColliderState& state);
  void DropFixtures(ColliderState& state);

  void PushPose(BodyState& state);
  void PushMotion(BodyState& state, float seconds);
  void PullMotion(BodyState& state, float seconds);

  void FindCollisions();
  void FindTriggerOverlaps();
  // Of a layer of many moving triggers that meets itself, such as the monsters' hurt areas that push apart:
  // the pairs within it, by a sweep over their boxes from left to right rather than a search for each.
  void SweepLayer(int layer, uint32_t& swept);
  void TestPair(const ColliderState& state, const ColliderState& other);
  Touch& AddTouch(const ColliderState& a, const ColliderState& b, bool isTrigger);
  void DeliverContacts();
  static bool StillHolds(const Touch& touch);
  // Whether no component would hear of a pair of these.
  static bool Unheard(const ColliderState& a, const ColliderState& b);
  static void Deliver(const Touch& touch, ContactPhase phase);
  // To the components of the object that take contacts.
  static void Send(SceneObject& receiver, const Contact& contact);

  b2World solver{{0, 0}};
  std::array<Forest, kKindCount> forests;
  std::array<uint32_t, Layers::kCount> meets;
  bool settingsLoaded = false;

  std::vector<std::unique_ptr<BodyState>> bodies;
  std::vector<std::unique_ptr<ColliderState>> colliders;
  std::vector<std::unique_ptr<BodyState>> spareBodies;
  std::vector<std::unique_ptr<ColliderState>> spareColliders;
  std::vector<ColliderState*> queue;
  uint64_t lastSerial = 0;

  std::vector<Touch> touches;
  std::vector<Touch> earlierTouches;
  std::vector<std::pair<float, const ColliderState*>> sweep;
  ShapeSet scratch;
};

template <typename Visit>
void PhysicsWorld::Search(Kind kind, uint32_t layers, const b2AABB& box, Visit visit) {
  struct Callback {
    bool QueryCallback(int proxy) {
      visit(*static_cast<ColliderState*>(tree.GetUserData(proxy)));
      return true;
    }
    const b2DynamicTree& tree;
    Visit& visit;
  };
  Forest& forest = forests[kind];
  for (uint32_t left = layers & forest.occupied; left != 0; left &= left - 1) {
    const int layer = std::countr_zero(left);
    ++forest.searches[layer];
    const bool treeKept = kind == kStillSolid || kind == kStillTrigger || forest.kept[layer];
    if (const auto& members = forest.members[layer]; members.size() <= kFewest || !treeKept) {
      // The tree's boxes hold these, and every visit tests them first.
      for (ColliderState* member : members) {
        if (b2TestOverlap(member->shapes.Box(), box)) visit(*member);
      }
      continue;
    }
    Callback callback{forest.trees[layer], visit};
    callback.tree.Query(&callback, box);
  }
}

template <typename Visit>
void PhysicsWorld::ForEachNear(const b2AABB& box, QueryFilter filter, Visit visit) {
  FlushQueue();
  Search(kStillSolid, filter.layers, box, visit);
  Search(kMovingSolid, filter.layers, box, visit);
  if (!filter.triggers) return;
  Search(kStillTrigger, filter.layers, box, visit);
  Search(kMovingTrigger, filter.layers, box, visit);
}

}  // namespace engine
