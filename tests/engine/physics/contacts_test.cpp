#include <fmt/ranges.h>

#include <random>

#include "engine/core/clock.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics.h"
#include "engine/physics/tile_map_collider.h"
#include "engine/reflect/type.h"
#include "engine/render/tile_map.h"
#include "support/engine_test.h"

namespace engine {
namespace {

std::vector<std::string> heard;
std::function<void(const Contact&)> onEnter;

// Writes down every contact that its object hears.
class Ear final : public Component {
  ENGINE_CLASS(Ear)

  void OnContact(const Contact& contact) override {
    constexpr const char* kPhases[] = {"enter", "stay", "exit"};
    heard.push_back(fmt::format("{} {} {}", Name(), kPhases[int(contact.phase)], contact.other->Name()));
    if (contact.phase == ContactPhase::Enter && onEnter) onEnter(contact);
  }
};

ENGINE_DESCRIBE(Ear) { type.Base<Component>(); }

// A part that leaves contacts alone.
class Deaf final : public Component {
  ENGINE_CLASS(Deaf)
};

ENGINE_DESCRIBE(Deaf) { type.Base<Component>(); }

class ContactsTest : public EngineTest {
 protected:
  void TearDown() override {
    heard.clear();
    onEnter = nullptr;
    EngineTest::TearDown();
  }

  static SceneObject& Thing(std::string name, Vec2 at, BodyType type, bool trigger, Vec2 velocity = {0, 0}) {
    SceneObject& thing = SceneObject::Create(std::move(name));
    thing.SetLayer(Layers::IndexOf("Object"));  // which meets itself
    thing.GetTransform().SetPosition(at);
    if (type != BodyType::Static) {
      auto& body = thing.AddComponent<RigidBody>();
      body.SetBodyType(type);
      body.SetVelocity(velocity);
    }
    thing.AddComponent<BoxCollider>().isTrigger = trigger;
    thing.AddComponent<Ear>();
    return thing;
  }

  // A kinematic trigger crosses a still trigger, a dynamic box crosses a still one, and a kinematic solid
  // crosses a still trigger: every pair must meet, linger and part.
  static std::vector<std::string> Crossings() {
    std::vector<Ref<SceneObject>> made;
    made.push_back(&Thing("Gate", {0, 0}, BodyType::Static, true));
    made.push_back(&Thing("Ghost", {-3, 0}, BodyType::Kinematic, true, {6, 0}));
    made.push_back(&Thing("Post", {0, 5}, BodyType::Static, true));
    made.push_back(&Thing("Crate", {-3, 5}, BodyType::Dynamic, false, {6, 0}));
    made.push_back(&Thing("Door", {0, 10}, BodyType::Static, true));
    made.push_back(&Thing("Lift", {-3, 10}, BodyType::Kinematic, false, {6, 0}));
    heard.clear();
    StepSeconds(2);
    for (const Ref<SceneObject>& thing : made) DestroyImmediately(thing.Get());
    Step();
    return std::exchange(heard, {});
  }
};

TEST_F(ContactsTest, EnterStayAndExitArriveOnceEachInTheSameOrderOnEveryRun) {
  const std::vector<std::string> first = Crossings();
  for (const auto& [self, other] : {std::pair("Gate", "Ghost"),
                                    {"Ghost", "Gate"},
                                    {"Post", "Crate"},
                                    {"Crate", "Post"},
                                    {"Door", "Lift"},
                                    {"Lift", "Door"}}) {
    std::vector<std::string> phases;
    for (const std::string& line : first) {
      if (line.starts_with(fmt::format("{} ", self)) && line.ends_with(fmt::format(" {}", other)))
        phases.push_back(line.substr(line.find(' ') + 1, line.rfind(' ') - line.find(' ') - 1));
    }
    ASSERT_GE(phases.size(), 3u) << self << " with " << other;
    EXPECT_EQ(phases.front(), "enter") << self << " with " << other;
    EXPECT_EQ(phases.back(), "exit") << self << " with " << other;
    EXPECT_EQ(std::ranges::count(phases, "enter"), 1) << self << " with " << other;
    EXPECT_EQ(std::ranges::count(phases, "exit"), 1) << self << " with " << other;
  }
  EXPECT_EQ(Crossings(), first);
}

TEST_F(ContactsTest, AColliderEnabledOverAnotherMeetsItAndSolidsTouchAtPoints) {
  Thing("Ghost", {0, 0}, BodyType::Kinematic, true);
  SceneObject& gate = Thing("Gate", {0.3f, 0}, BodyType::Static, true);
  gate.GetComponent<BoxCollider>()->SetEnabled(false);
  Thing("Wall", {3, 0}, BodyType::Static, false);
  Thing("Crate", {1.5f, 0}, BodyType::Dynamic, false, {3, 0});
  int points = 0;
  onEnter = [&](const Contact& contact) {
    if (contact.self->Name() == "Crate") points = contact.pointCount;
  };
  StepSeconds(0.5f);
  gate.GetComponent<BoxCollider>()->SetEnabled(true);
  StepSeconds(0.1f);
  gate.GetComponent<BoxCollider>()->SetEnabled(false);
  StepSeconds(0.1f);
  const auto count = [](std::string_view line) { return std::ranges::count(heard, std::string(line)); };
  EXPECT_EQ(count("Ghost enter Gate"), 1);
  EXPECT_EQ(count("Ghost exit Gate"), 1);
  EXPECT_EQ(count("Crate enter Wall"), 1);
  EXPECT_EQ(count("Wall enter Crate"), 1);
  EXPECT_GT(count("Crate stay Wall"), 5);
  EXPECT_EQ(points, 2);
}

TEST_F(ContactsTest, AReceiverMayDestroyCreateAndMoveBodies) {
  Thing("Gate", {0, 0}, BodyType::Static, true);
  Thing("Victim", {0, 0.2f}, BodyType::Static, true);
  Ref<SceneObject> mover = &Thing("Mover", {-2, 0}, BodyType::Dynamic, false, {4, 0});
  Ref<SceneObject> spawned;
  onEnter = [&](const Contact& contact) {
    if (contact.self->Name() != "Mover") return;
    if (contact.other->Name() == "Victim") DestroyImmediately(&contact.other->Object());
    if (!spawned) spawned = &Thing("Spawned", {5, 0}, BodyType::Kinematic, true);
    contact.self->GetTransform().SetPosition(Vec2(5, 0));
  };
  StepSeconds(1);
  EXPECT_FALSE(Physics::OverlapPoint({0, 0.2f}, QueryFilter(kAllLayers)) &&
               Physics::OverlapPoint({0, 0.2f})->Name() == "Victim");
  ASSERT_TRUE(spawned);
  EXPECT_NEAR(mover->GetTransform().Position().x, 5 + 4 * (1 - 0.5f), 1.5f);
  EXPECT_TRUE(std::ranges::count(heard, std::string("Spawned enter Mover")) == 1)
      << fmt::format("{}", fmt::join(heard, ", "));
}

// A layer of a few colliders is looked through one by one and a crowd that meets itself is swept, where
// others go through trees: each way, a row meets just its neighbours, and a lower layer still meets the
// crowd.
TEST_F(ContactsTest, ACrowdMeetsWhatAFewMeet) {
  for (const int count : {3, 12}) {
    std::vector<Ref<SceneObject>> made;
    for (int i = 0; i < count; ++i) {
      made.push_back(&Thing(fmt::format("Hurt{}", i), {0.8f * i, 0}, BodyType::Kinematic, true));
      made.back()->SetLayer(Layers::IndexOf("EnemyTrigger"));  // which meets itself
      made.push_back(&Thing(fmt::format("Crate{}", i), {0.8f * i, 5}, BodyType::Static, true));
    }
    made.push_back(&Thing("Hero", {0.8f * (count - 1) + 0.5f, -0.6f}, BodyType::Kinematic, true));
    made.back()->SetLayer(Layers::IndexOf("PlayerTrigger"));  // which meets the hurt areas
    made.push_back(&Thing("Ghost", {-2, 5}, BodyType::Kinematic, true, {4, 0}));
    heard.clear();
    StepSeconds(0.8f * count / 4 + 0.5f);

    std::vector<std::string> expected;
    for (int i = 0; i + 1 < count; ++i) {
      expected.push_back(fmt::format("Hurt{} enter Hurt{}", i, i + 1));
      expected.push_back(fmt::format("Hurt{} enter Hurt{}", i + 1, i));
    }
    expected.push_back(fmt::format("Hero enter Hurt{}", count - 1));
    expected.push_back(fmt::format("Hurt{} enter Hero", count - 1));
    for (int i = 0; i < count; ++i) {
      expected.push_back(fmt::format("Ghost enter Crate{}", i));
      expected.push_back(fmt::format("Crate{} enter Ghost", i));
    }
    std::vector<std::string> entered;
    std::ranges::copy_if(heard, std::back_inserter(entered),
                         [](const std::string& line) { return line.find(" enter ") != std::string::npos; });
    std::ranges::sort(entered);
    std::ranges::sort(expected);
    EXPECT_EQ(entered, expected) << count << " in a row";

    // Asked often, the moving ones are filed in a tree from the next step on, with the same answers.
    const auto found = [&] {
      std::vector<std::string> names;
      for (int repeat = 0; repeat < 10; ++repeat) {
        for (int i = 0; i < count; ++i) {
          const Collider* hit =
              Physics::OverlapPoint({0.8f * i, 0}, Layers::Bit(Layers::IndexOf("EnemyTrigger")));
          names.push_back(hit ? hit->Name() : "nothing");
        }
      }
      return names;
    };
    const std::vector<std::string> before = found();
    EXPECT_EQ(before.back(), fmt::format("Hurt{}", count - 1));
    Step();
    EXPECT_EQ(found(), before) << count << " in a row";
    for (const Ref<SceneObject>& thing : made) DestroyImmediately(thing.Get());
    Step();
  }
}

// A crowd spread over a wide floor, whose sweep from left to right passes many boxes that start within a
// box's width but lie far above or below it, meets in pairs exactly where the boxes of two overlap.
TEST_F(ContactsTest, AScatteredCrowdMeetsWhereItsBoxesOverlap) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> along(0, 14);
  std::vector<Ref<SceneObject>> made;
  std::vector<Vec2> places;
  for (int i = 0; i < 60; ++i) {
    places.push_back({along(random), along(random)});
    made.push_back(&Thing(fmt::format("Hurt{}", i), places.back(), BodyType::Kinematic, true));
    made.back()->SetLayer(Layers::IndexOf("EnemyTrigger"));
  }
  heard.clear();
  StepSeconds(0.1f);
  std::vector<std::string> expected;
  for (int i = 0; i < 60; ++i) {
    for (int j = 0; j < 60; ++j) {
      const Vec2 apart = glm::abs(places[i] - places[j]);
      if (i != j && apart.x < 1 && apart.y < 1) expected.push_back(fmt::format("Hurt{} enter Hurt{}", i, j));
    }
  }
  std::vector<std::string> entered;
  std::ranges::copy_if(heard, std::back_inserter(entered),
                       [](const std::string& line) { return line.find(" enter ") != std::string::npos; });
  std::ranges::sort(entered);
  std::ranges::sort(expected);
  EXPECT_EQ(entered, expected);
  EXPECT_GT(expected.size(), 40u);
  for (const Ref<SceneObject>& thing : made) DestroyImmediately(thing.Get());
  Step();
}

// A crowd of moving triggers is filed in a tree while it is asked for often and taken out of it while it is
// not, and a crowd of still ones stays in its tree: moved in between, each is found where it is, and nowhere
// else.
TEST_F(ContactsTest, ACrowdIsFoundWhereItIsWhetherItsTreeIsKeptOrNot) {
  constexpr int kCount = 12;
  const int layer = Layers::IndexOf("EnemyTrigger");
  std::vector<Ref<SceneObject>> hurts, crates;
  for (int i = 0; i < kCount; ++i) {
    hurts.push_back(&Thing(fmt::format("Hurt{}", i), {0.8f * i, 0}, BodyType::Kinematic, true));
    hurts.back()->SetLayer(layer);
    crates.push_back(&Thing(fmt::format("Crate{}", i), {0.8f * i, -5}, BodyType::Static, true));
  }
  const auto row = [&](float y, const std::string& kind, LayerMask layers) {
    std::vector<std::string> names;
    for (int i = 0; i < kCount; ++i) {
      const Collider* hit = Physics::OverlapPoint({0.8f * i, y}, layers);
      names.push_back(hit ? hit->Name() : "nothing");
    }
    std::vector<std::string> expected;
    for (int i = 0; i < kCount; ++i)
      expected.push_back(kind.empty() ? "nothing" : fmt::format("{}{}", kind, i));
    return names == expected;
  };
  const auto askOften = [&] {
    for (int repeat = 0; repeat < 8; ++repeat) row(0, "", Layers::Bit(layer));
  };
  const auto moveTo = [&](float y) {
    for (int i = 0; i < kCount; ++i) hurts[i]->GetTransform().SetPosition(Vec2(0.8f * i, y));
    Physics::SyncTransforms();
  };
  const auto step = [] { Physics::Step(0.02f); };
  const LayerMask crateLayer = Layers::Bit(Layers::IndexOf("Object"));

  askOften();
  step();  // kept from here on
  moveTo(3);
  EXPECT_TRUE(row(3, "Hurt", Layers::Bit(layer))) << "moved while its tree was kept";
  EXPECT_TRUE(row(0, "", Layers::Bit(layer)));
  step();
  step();  // hardly asked for: dropped
  moveTo(6);
  EXPECT_TRUE(row(6, "Hurt", Layers::Bit(layer))) << "moved while its tree was dropped";
  EXPECT_TRUE(row(3, "", Layers::Bit(layer)));
  askOften();
  step();  // kept again, filed where they are now
  moveTo(9);
  EXPECT_TRUE(row(9, "Hurt", Layers::Bit(layer))) << "moved once its tree was kept again";
  EXPECT_TRUE(row(6, "", Layers::Bit(layer)));
  EXPECT_TRUE(row(-5, "Crate", crateLayer)) << "the still crowd";
  for (auto* made : {&hurts, &crates}) {
    for (const Ref<SceneObject>& thing : *made) DestroyImmediately(thing.Get());
  }
  Step();
}

// An object none of whose components took its contacts is passed over from then on, until one comes that may.
TEST_F(ContactsTest, AComponentAddedWhereNoneTookContactsHearsTheNextOne) {
  Thing("Ghost", {0, 0}, BodyType::Kinematic, true);
  SceneObject& gate = SceneObject::Create("Gate");
  gate.SetLayer(Layers::IndexOf("Object"));
  gate.AddComponent<BoxCollider>().isTrigger = true;
  StepSeconds(0.2f);
  EXPECT_EQ(std::ranges::count(heard, std::string("Gate stay Ghost")), 0);
  gate.AddComponent<Ear>();
  StepSeconds(0.1f);
  EXPECT_GT(std::ranges::count(heard, std::string("Gate stay Ghost")), 0)
      << fmt::format("{}", fmt::join(heard, ", "));
}

// Once the parts before the ear are known to leave contacts alone, only the ear is looked at; removing one of
// them moves the ear up a place, where it must still be heard.
TEST_F(ContactsTest, AnEarStillHearsWhenAPartBeforeItThatLeavesContactsAloneIsRemoved) {
  Thing("Ghost", {0, 0}, BodyType::Kinematic, true);
  SceneObject& gate = SceneObject::Create("Gate");
  gate.SetLayer(Layers::IndexOf("Object"));
  gate.AddComponent<BoxCollider>().isTrigger = true;
  Component& deaf = gate.AddComponent<Deaf>();
  gate.AddComponent<Ear>();
  StepSeconds(0.1f);
  ASSERT_GT(std::ranges::count(heard, std::string("Gate stay Ghost")), 0);
  DestroyImmediately(&deaf);
  heard.clear();
  StepSeconds(0.1f);
  EXPECT_GT(std::ranges::count(heard, std::string("Gate stay Ghost")), 0)
      << fmt::format("{}", fmt::join(heard, ", "));
}

// Its ear stands for a part that ignores contacts while the collider is marked.
TEST_F(ContactsTest, AnUnheardColliderMeetsOnlyWhatTakesContactsAndMeetsTheRestAnewOnceHeard) {
  SceneObject& ghost = Thing("Ghost", {0, 0}, BodyType::Kinematic, true);
  Thing("Post", {0, 0}, BodyType::Static, true);
  SceneObject& gate = SceneObject::Create("Gate");
  gate.SetLayer(Layers::IndexOf("Object"));
  gate.AddComponent<BoxCollider>().isTrigger = true;
  StepSeconds(0.1f);  // by when the gate is known to take no contacts
  ghost.GetComponent<Collider>()->unheard = true;
  heard.clear();
  StepSeconds(0.2f);
  EXPECT_EQ(std::ranges::count(heard, std::string("Ghost stay Gate")), 0)
      << fmt::format("{}", fmt::join(heard, ", "));
  EXPECT_GT(std::ranges::count(heard, std::string("Ghost stay Post")), 0);
  EXPECT_GT(std::ranges::count(heard, std::string("Post stay Ghost")), 0);
  ghost.GetComponent<Collider>()->unheard = false;
  heard.clear();
  StepSeconds(0.1f);
  EXPECT_EQ(std::ranges::count(heard, std::string("Ghost enter Gate")), 1)
      << fmt::format("{}", fmt::join(heard, ", "));
  EXPECT_GT(std::ranges::count(heard, std::string("Ghost stay Post")), 0);
}

TEST_F(ContactsTest, BadShapesCastsAndPositionsNeverAbort) {
  const std::vector<std::vector<Vec2>> polygons = {
      {},
      {{1, 1}},
      {{0, 0}, {1, 1}, {2, 2}},
      {{0, 0}, {0, 0}, {0, 0}, {1e-9f, 0}},
      {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
      {{0, 0}, {NAN, 1}, {1, 0}},
      {{0, 0}, {INFINITY, 0}, {0, 1}},
  };
  for (const auto& points : polygons) {
    SceneObject& thing = SceneObject::Create("Shape");
    thing.AddComponent<RigidBody>();
    thing.AddComponent<PolygonCollider>().SetPoints(points);
    std::vector<Collider*> found;
    Physics::OverlapPolygon(points, {}, found);
  }
  SceneObject& lost = Thing("Lost", {0, 0}, BodyType::Dynamic, false, {1, 0});
  Step();
  lost.GetTransform().SetPosition(Vec2(NAN, 0));
  lost.GetComponent<RigidBody>()->SetVelocity({NAN, INFINITY});
  lost.GetComponent<RigidBody>()->MovePosition({INFINITY, NAN});
  Step(3);
  for (const Vec2& direction : {Vec2(0, 0), Vec2(1, 0), Vec2(NAN, 0)}) {
    for (const float distance : {0.0f, INFINITY, NAN}) {
      std::vector<CastHit> hits;
      (void)Physics::Raycast({0, 0}, direction, distance);
      (void)Physics::CircleCast({0, 0}, 0.5f, direction, distance);
      Physics::RaycastAll({NAN, 0}, direction, distance, {}, hits);
      Physics::CircleCastAll({0, 0}, 0, direction, distance, {}, hits);
    }
  }
  EXPECT_TRUE(Physics::CircleCast({-5, 0}, 0.25f, {1, 0}, 0).has_value() == false);
  EXPECT_EQ(Physics::CircleCast({-5, 5}, 0.25f, {0, 0}, 10), std::nullopt);
  Step(3);
}

// The solver sees a solid a little larger than it is, and pushes apart two that nearly touch; a query within
// a margin finds them, where a plain overlap does not, and two kept beyond it stay where they were put.
TEST_F(ContactsTest, NearlyTouchingSolidsAreFoundWithinAMarginAndPushedApart) {
  SceneObject& crate = Thing("Crate", {0, 0}, BodyType::Dynamic, false);
  SceneObject& near = Thing("Near", {1.01f, 0}, BodyType::Dynamic, false);
  SceneObject& apart = Thing("Apart", {-1.03f, 0}, BodyType::Dynamic, false);
  Physics::SyncTransforms();
  const Collider& box = Deref(crate.GetComponent<Collider>());
  std::vector<Collider*> found;
  Physics::OverlapCollider(box, {}, found);
  EXPECT_EQ(found, std::vector<Collider*>{});
  Physics::OverlapColliderWithin(box, 0.02f, {}, found);
  EXPECT_EQ(found, (std::vector<Collider*>{crate.GetComponent<Collider>(), near.GetComponent<Collider>()}));

  Step(10);
  EXPECT_GT(near.GetTransform().Position2D().x, 1.011f);
  EXPECT_EQ(apart.GetTransform().Position2D().x, -1.03f);
}

// Between steps nobody tells the world of a trigger flag that changes: a wall made a trigger lets a crate
// through, a trigger made solid stops it, and a wall moved away stops nothing.
TEST_F(ContactsTest, AWallsFlagAndPlaceChangedBetweenStepsHoldAtTheNextStep) {
  struct Case {
    const char* change;
    bool trigger;
    bool becomesTrigger;
    Vec2 movedTo;
    bool passes;
  };
  for (const Case& each :
       {Case{"made a trigger", false, true, {2, 0}, true}, Case{"made solid", true, false, {2, 0}, false},
        Case{"moved away", false, false, {2, 30}, true}}) {
    SceneObject& wall = Thing("Wall", {2, 0}, BodyType::Static, each.trigger);
    SceneObject& crate = Thing("Crate", {0, 0}, BodyType::Dynamic, false, {3, 0});
    Step();
    wall.GetComponent<BoxCollider>()->isTrigger = each.becomesTrigger;
    wall.GetTransform().SetPosition(each.movedTo);
    StepSeconds(1.5f);
    EXPECT_EQ(crate.GetTransform().Position2D().x > 2, each.passes) << each.change;
    DestroyImmediately(&wall);
    DestroyImmediately(&crate);
    Step();
  }
}

// A body that only moves keeps its turn from the step before; one that turns, or turns back, or grows, is
// placed anew.
TEST_F(ContactsTest, ABarMeetsWhatItsNewTurnAndSizeReach) {
  SceneObject& bar = Thing("Bar", {0, 0}, BodyType::Kinematic, true);
  bar.GetComponent<BoxCollider>()->SetSize({6, 0.2f});
  Thing("Post", {0, 2}, BodyType::Static, true);
  struct Change {
    float angle;
    Vec2 at;
    Vec3 scale;
    bool meets;
  };
  for (const Change& change :
       {Change{0, {0, 0}, Vec3(1), false}, Change{90, {0, 0}, Vec3(1), true},
        Change{90, {0.3f, 0}, Vec3(1), true}, Change{0, {0.3f, 0}, Vec3(1), false},
        Change{0, {0.3f, 0.8f}, Vec3(1), false}, Change{0, {0.3f, 0.8f}, {1, 8, 1}, true}}) {
    bar.GetTransform().SetAngle(change.angle);
    bar.GetTransform().SetPosition(change.at);
    bar.GetTransform().SetLocalScale(change.scale);
    heard.clear();
    Step();
    EXPECT_EQ(std::ranges::count(heard, "Bar stay Post") + std::ranges::count(heard, "Bar enter Post"),
              change.meets)
        << change.angle << " at " << change.at.x << ", " << change.at.y << " scaled " << change.scale.y
        << ": " << fmt::format("{}", heard);
  }
}

// An area kept as one piece or as several is found where it lies after each change of its outline: one
// piece, many, one again, none.
TEST_F(ContactsTest, AnAreaFoundWhereItLiesAsItsPiecesGoFromOneToManyAndBack) {
  SceneObject& area = SceneObject::Create("Area");
  auto& polygon = area.AddComponent<PolygonCollider>();
  polygon.isTrigger = true;
  const std::vector<Vec2> ell{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
  const std::vector<Vec2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const std::vector<Vec2> probes{{0.5f, 0.5f}, {2.5f, 0.5f}, {0.5f, 2.5f}, {2.5f, 2.5f}};
  struct Case {
    const char* outline;
    std::vector<Vec2> points;
    std::vector<bool> found;  // at each probe
  };
  for (const Case& each :
       {Case{"square", square, {true, false, false, false}}, Case{"ell", ell, {true, true, true, false}},
        Case{"square again", square, {true, false, false, false}},
        Case{"nothing", {}, {false, false, false, false}},
        Case{"ell again", ell, {true, true, true, false}}}) {
    polygon.SetPoints(each.points);
    Step();
    for (size_t i = 0; i < probes.size(); ++i) {
      EXPECT_EQ(Physics::OverlapPoint(probes[i]) == &polygon, each.found[i])
          << each.outline << " at " << probes[i].x << ", " << probes[i].y;
    }
    const Bounds bounds = polygon.WorldBounds();
    if (!each.points.empty()) EXPECT_EQ(bounds.Max().x, each.points[1].x) << each.outline;
  }
}

// A tile map's collider changes with its map's cells, which tell the physics nothing: the next step finds its
// walls where the cells now are, and not where they were.
TEST_F(ContactsTest, ATileMapsWallsAreWhereItsCellsAreAtTheNextStep) {
  SceneObject& walls = SceneObject::Create("Walls");
  TileMap& map = walls.AddComponent<TileMap>();
  const auto& collider = walls.AddComponent<TileMapCollider>();
  Tile wall;
  wall.collider = TileCollider::Grid;
  const auto found = [&](Vec2i cell) {
    return Physics::OverlapPoint(Vec2(map.CellCenterWorld(cell))) == &collider;
  };
  map.SetTile({0, 0}, &wall);
  Step();
  EXPECT_TRUE(found({0, 0}));
  EXPECT_FALSE(found({3, 0}));
  map.SetTile({0, 0}, nullptr);
  map.SetTile({3, 0}, &wall);
  Step();
  EXPECT_FALSE(found({0, 0}));
  EXPECT_TRUE(found({3, 0}));
}

}  // namespace
}  // namespace engine
