#include <gmock/gmock.h>

#include <cstring>

#include "engine/assets/assets.h"
#include "engine/core/task.h"
#include "engine/reflect/json.h"
#include "engine/reflect/type.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "support/engine_test.h"

namespace engine {
namespace {

using testing::HasSubstr;

std::string trace;

class Probe final : public Component {
  ENGINE_CLASS(Probe)

  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
  void OnFrame() override {
    if (victim) DestroyImmediately(victim);
    Note("frame");
  }
  void Note(const char* hook) const { trace += fmt::format("{}.{} ", Name(), hook); }

  Ref<SceneObject> victim;
  Ref<Probe> other;
  int number = 0;
};

ENGINE_DESCRIBE(Probe) {
  type.Base<Component>();
  ENGINE_FIELDS(victim, other, number);
}

// Notes its fixed steps and late frames, and may find at its start that it needs one or the other no more.
class Quitter final : public Component {
  ENGINE_CLASS(Quitter)

  void OnStart() override {
    if (leavesFixedSteps) LeaveFixedSteps();
    if (leavesLateFrames) LeaveLateFrames();
  }
  void OnFixedStep() override { trace += Name() + ".fixed "; }
  void OnLateFrame() override { trace += Name() + ".late "; }

  bool leavesFixedSteps = false;
  bool leavesLateFrames = false;
};

ENGINE_DESCRIBE(Quitter) {
  type.Base<Component>();
  ENGINE_FIELDS(leavesFixedSteps, leavesLateFrames);
}

// Waits, through a chain of its own tasks, for an answer that comes after its scene has gone.
class Listener final : public Component {
  ENGINE_CLASS(Listener)

 public:
  Task<> Hear(Task<int> answer, std::shared_ptr<int> token) { heard = co_await Ask(answer, token); }
  Task<int> Ask(Task<int> answer, std::shared_ptr<int>) { co_return co_await answer; }

  int heard = 0;
};

ENGINE_DESCRIBE(Listener) { type.Base<Component>(); }

// A base, a class of it, and a part that is found through an interface it adds.
class Bell : public Component {
  ENGINE_CLASS(Bell)
};
ENGINE_DESCRIBE(Bell) { type.Base<Component>(); }

class LoudBell final : public Bell {
  ENGINE_CLASS(LoudBell)
};
ENGINE_DESCRIBE(LoudBell) { type.Base<Bell>(); }

struct Ringing {
  virtual ~Ringing() = default;
  int tone = 7;
};

class Chime final : public Component, public Ringing {
  ENGINE_CLASS(Chime)
};
ENGINE_DESCRIBE(Chime) { type.Base<Component>(); }

// Counts the notices that it takes; a Bell takes none.
class Ear final : public Component {
  ENGINE_CLASS(Ear)

 public:
  void OnParentChanged() override { ++parents; }
  void OnLayerChanged() override { ++layers; }

  int parents = 0;
  int layers = 0;
};
ENGINE_DESCRIBE(Ear) { type.Base<Component>(); }

// Notes its name at each frame, in the place that its order gives it.
class Turn final : public Component {
  ENGINE_CLASS(Turn)

 public:
  int HookOrder() const override { return order; }
  void OnFrame() override { trace += Name() + " "; }

  int order = 0;
};
ENGINE_DESCRIBE(Turn) {
  type.Base<Component>();
  ENGINE_FIELDS(order);
}

class Scene : public EngineTest {
 protected:
  static std::string TakeTrace() { return std::exchange(trace, ""); }
};

TEST_F(Scene, HooksFollowActivation) {
  SceneObject& root =
      Spawn(R"({"active": false, "children": [{"name": "a", "components": [{"type": "Probe"}]}]})");
  Step();
  EXPECT_EQ(TakeTrace(), "");
  root.SetActive(true);
  EXPECT_EQ(TakeTrace(), "a.create a.enable ");
  Step();
  root.SetActive(false);
  root.SetActive(true);
  Destroy(&root);
  Destroy(&root);
  Step(2);
  EXPECT_EQ(TakeTrace(), "a.start a.frame a.disable a.enable a.frame a.disable a.destroy ");
}

// One that leaves a hook at its start is called there no more, also once enabled again, while the others keep
// their order and its other hook goes on.
TEST_F(Scene, AComponentThatLeavesAHookIsNotCalledThereAgain) {
  SceneObject& root = Spawn(R"({"children": [
      {"name": "a", "components": [{"type": "Quitter", "leavesLateFrames": true}]},
      {"name": "b", "components": [{"type": "Quitter"}]},
      {"name": "c", "components": [{"type": "Quitter", "leavesFixedSteps": true}]}]})");
  Step();
  TakeTrace();
  Step();
  const std::string frame = "a.fixed b.fixed b.late c.late ";
  EXPECT_EQ(TakeTrace(), frame);
  root.SetActive(false);
  root.SetActive(true);
  Step();
  EXPECT_EQ(TakeTrace(), frame);
}

// Asked again and again, as the answers for each class are remembered, a search still finds the first part
// that is a T, through a base or an interface, and none where there is none.
TEST_F(Scene, ASearchForAPartFindsTheFirstThatIsOneWhetherByItsClassABaseOrAnInterface) {
  SceneObject& tower = Spawn("{}");
  tower.AddComponent<Probe>();
  LoudBell& loud = tower.AddComponent<LoudBell>();
  Bell& bell = tower.AddComponent<Bell>();
  Chime& chime = tower.AddComponent<Chime>();
  SceneObject& shed = Spawn("{}");
  Bell& plain = shed.AddComponent<Bell>();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(tower.GetComponent<Bell>(), &loud);
    EXPECT_EQ(tower.GetComponent<LoudBell>(), &loud);
    EXPECT_EQ(tower.GetComponent<Chime>(), &chime);
    ASSERT_EQ(tower.GetComponent<Ringing>(), static_cast<Ringing*>(&chime));
    EXPECT_EQ(tower.GetComponent<Ringing>()->tone, 7);
    EXPECT_EQ(tower.GetComponent<Listener>(), nullptr);
    EXPECT_THAT(tower.GetComponents<Bell>(), testing::ElementsAre(&loud, &bell));
    EXPECT_EQ(shed.GetComponent<Bell>(), &plain);
    EXPECT_EQ(shed.GetComponent<LoudBell>(), nullptr);
    EXPECT_EQ(shed.GetComponent<Ringing>(), nullptr);
    EXPECT_EQ(chime.GetComponent<Component>(), tower.Components().front().get());
  }
}

TEST_F(Scene, AnObjectCanDestroyItsOwnTreeFromAHook) {
  const Ref<SceneObject> root = &Spawn(R"({"children": [
      {"name": "a", "components": [{"type": "Probe", "victim": ".."}]},
      {"name": "b", "components": [{"type": "Probe"}]}]})");
  const Ref<Probe> probe = root->GetComponentInChildren<Probe>();
  Step(2);
  EXPECT_THAT(TakeTrace(), testing::EndsWith("a.disable a.destroy b.disable b.destroy a.frame "));
  EXPECT_FALSE(root || probe);
}

TEST_F(Scene, ACopysReferencesPointIntoTheCopy) {
  SceneObject& outside = Spawn("{}");
  SceneObject& original =
      Spawn(R"({"components": [{"type": "Probe", "other": "deep", "number": 4}], "children": [
      {"name": "arm", "children": [{"name": "deep", "components": [{"type": "Probe"}]}]}]})");
  original.GetComponent<Probe>()->victim = &outside;
  const SceneObject& copy = Instantiate(original, {.parent = &original.GetTransform()});
  const Probe& probe = *copy.GetComponent<Probe>();
  EXPECT_EQ(&probe.other->GetTransform(), copy.GetTransform().Find("arm/deep"));
  EXPECT_EQ(probe.victim, &outside);
  EXPECT_EQ(probe.number, 4);
}

// Parts that leave a notice alone are passed over once found out, and never those that take it, however
// many times, nor one added later, below or beside them.
TEST_F(Scene, ANoticeReachesEveryPartThatTakesItAmongPartsThatLeaveItAlone) {
  SceneObject& first = Spawn("{}");
  SceneObject& second = Spawn("{}");
  SceneObject& moved = Spawn(R"({"children": [{"name": "arm"}]})");
  SceneObject& arm = Deref(moved.GetTransform().Find("arm")).Object();
  moved.AddComponent<Bell>();
  Ear& ear = moved.AddComponent<Ear>();
  arm.AddComponent<Bell>();
  for (int round = 0; round < 3; ++round) {
    moved.GetTransform().SetParent(&first.GetTransform());
    moved.GetTransform().SetParent(&second.GetTransform());
    moved.SetLayer(round + 1);
  }
  Ear& late = arm.AddComponent<Ear>();
  moved.GetTransform().SetParent(&first.GetTransform());
  arm.SetLayer(5);
  EXPECT_EQ(ear.parents, 7);
  EXPECT_EQ(ear.layers, 3);
  EXPECT_EQ(late.parents, 1);
  EXPECT_EQ(late.layers, 1);
}

// Parts that come and go between frames, at every place of the list, leave the others in their turns, and
// each one taken off is the one that goes.
TEST_F(Scene, FrameHooksRunByOrderAsPartsComeAndGo) {
  std::vector<SceneObject*> objects;
  const auto add = [&](const char* name, int order) {
    objects.push_back(&Spawn(
        fmt::format(R"({{"name": "{}", "components": [{{"type": "Turn", "order": {}}}]}})", name, order)));
  };
  add("a", 2);
  add("b", 0);
  add("c", 1);
  add("d", 2);
  add("e", 0);
  Step();
  TakeTrace();
  Step();
  EXPECT_EQ(TakeTrace(), "b e c a d ");
  objects[1]->SetActive(false);  // b, at the front
  add("f", 1);
  Step(2);
  EXPECT_THAT(TakeTrace(), testing::EndsWith("e c f a d "));
  objects[3]->SetActive(false);  // d, at the back
  objects[1]->SetActive(true);
  add("g", 0);
  Step(2);
  EXPECT_THAT(TakeTrace(), testing::EndsWith("e b g c f a "));
  Destroy(objects[2]);  // c, in the middle
  objects[0]->SetActive(false);
  objects[3]->SetActive(true);
  Step(2);
  EXPECT_THAT(TakeTrace(), testing::EndsWith("e b g f d "));
}

TEST_F(Scene, ReparentingKeepsTheWorldPose) {
  Transform& parent = Spawn(R"({"position": [1, 2], "angle": 90, "scale": 2})").GetTransform();
  Transform& child = Spawn(R"({"position": [1, 4]})").GetTransform();
  child.SetParent(&parent);
  EXPECT_TRUE(Approximately(child.LocalPosition2D(), {1, 0}));
  EXPECT_NEAR(child.LocalAngle(), 270, 1e-3);
  parent.SetAngle(0);
  EXPECT_TRUE(Approximately(child.Position2D(), {3, 2}));
}

// A move goes down only to the transforms read since the last one, so the reads, parent changes and
// destructions in between must leave none below it behind.
TEST_F(Scene, AMoveReachesEveryTransformBelowItWhicheverWereReadSince) {
  const auto make = [](Vec2 local, Transform* parent) -> Transform& {
    Transform& made = Spawn("{}").GetTransform();
    made.SetParent(parent, /*keepWorldPose=*/false);
    made.SetLocalPosition(local);
    return made;
  };
  Transform& root = make({1, 0}, nullptr);
  Transform& a = make({0, 1}, &root);
  Transform& b = make({0, 2}, &a);
  Transform& c = make({0, 4}, &b);
  Transform& d = make({10, 0}, &root);
  const auto at = [](const Transform& transform) { return transform.Position2D(); };

  EXPECT_EQ(at(c), Vec2(1, 7));
  root.SetLocalPosition(Vec2(2, 0));
  EXPECT_EQ(at(a), Vec2(2, 1));  // only a is read, so b and c stay stale below it
  root.SetLocalPosition(Vec2(3, 0));
  EXPECT_EQ(at(c), Vec2(3, 7));
  EXPECT_EQ(at(b), Vec2(3, 3));

  b.SetParent(&d, /*keepWorldPose=*/false);  // fresh, it leaves a for d
  root.SetLocalPosition(Vec2(4, 0));
  EXPECT_EQ(at(c), Vec2(14, 6));
  d.SetLocalPosition(Vec2(20, 0));
  EXPECT_EQ(at(c), Vec2(24, 6));

  EXPECT_EQ(at(a), Vec2(4, 1));
  DestroyImmediately(&a.Object());  // fresh, it leaves the root
  root.SetLocalPosition(Vec2(5, 0));
  EXPECT_EQ(at(b), Vec2(25, 2));
  EXPECT_EQ(at(c), Vec2(25, 6));
}

// Children that leave a parent of many, and come back, keep the order in which they were given it; the list,
// its count, places and searches read as if each had been taken out at once, and a move still reaches them.
TEST_F(Scene, ChildrenThatLeaveAndComeBackKeepTheirOrderAndPlaces) {
  Transform& root = Spawn("{}").GetTransform();
  Transform& elsewhere = Spawn("{}").GetTransform();
  std::vector<Transform*> made;
  for (int i = 0; i < 8; ++i) {
    Transform& child = Spawn(fmt::format(R"({{"name": "c{}"}})", i)).GetTransform();
    child.SetParent(&root, /*keepWorldPose=*/false);
    made.push_back(&child);
  }
  const auto names = [&] {
    std::string all;
    for (const Transform* child : root.Children()) all += child->Name() + " ";
    return all;
  };
  made[1]->SetParent(&elsewhere);
  made[4]->SetParent(&elsewhere);
  EXPECT_EQ(root.ChildCount(), 6);
  EXPECT_EQ(made[5]->SiblingIndex(), 3);
  EXPECT_EQ(root.Child(3), made[5]);
  EXPECT_EQ(root.Find("c6"), made[6]);
  made[1]->SetParent(&root);
  EXPECT_EQ(names(), "c0 c2 c3 c5 c6 c7 c1 ");
  for (const int i : {0, 2, 3, 6}) made[i]->SetParent(&elsewhere);  // more gone than left: the list closes up
  EXPECT_EQ(names(), "c5 c7 c1 ");
  made[1]->SetSiblingIndex(0);
  EXPECT_EQ(names(), "c1 c5 c7 ");
  EXPECT_EQ(made[7]->SiblingIndex(), 2);
  made[5]->SetParent(&elsewhere);
  DestroyImmediately(&made[1]->Object());
  EXPECT_EQ(names(), "c7 ");
  EXPECT_EQ(made[7]->SiblingIndex(), 0);
  EXPECT_EQ(made[7]->Position2D(), Vec2(0, 0));
  root.SetPosition(Vec2(3, 1));
  EXPECT_EQ(made[7]->Position2D(), Vec2(3, 1));
  EXPECT_EQ(elsewhere.ChildCount(), 6);
}

// A fresh transform that only moves works its world position out itself; it must read to the bit what a
// refresh of the same pose gives, below a turned and scaled parent too, and its version must change.
TEST_F(Scene, AFreshTransformThatOnlyMovesReadsAsARefreshWould) {
  Transform& parent =
      Spawn(R"({"position": [1.3, -2.7], "angle": 33.3, "scale": [1.7, 0.3]})").GetTransform();
  parent.SetLocalRotation(glm::normalize(Quat(0.9f, 0.3f, -0.2f, 0.25f)));
  Transform& fresh = Spawn("{}").GetTransform();
  Transform& refreshed = Spawn("{}").GetTransform();
  for (Transform* child : {&fresh, &refreshed}) child->SetParent(&parent, /*keepWorldPose=*/false);
  for (Transform* child : {&fresh, &refreshed})
    child->SetLocalPose({0.1f, 0.7f, 0.2f}, RotationZ(71), Vec3(1.1f));
  for (const Vec3& to : {Vec3(-3.9f, 0.01f, 0.2f), Vec3(1e6f, -7.77f, 0), Vec3(0.3f, 0.3f, -0.6f),
                         Vec3(-17.1f, 3.3f, 0.7f), Vec3(2.9f, -0.11f, 5.3f)}) {
    const uint32_t before = fresh.PoseVersion();
    fresh.SetLocalPosition(to);
    refreshed.SetLocalScale(Vec3(2));  // a turn or scale makes it stale, to be refreshed whole
    refreshed.SetLocalScale(Vec3(1.1f));
    refreshed.SetLocalPosition(to);
    EXPECT_NE(fresh.PoseVersion(), before);
    EXPECT_EQ(std::memcmp(&fresh.WorldMatrix(), &refreshed.WorldMatrix(), sizeof(Mat4)), 0);
    EXPECT_EQ(fresh.Rotation(), refreshed.Rotation());
    EXPECT_EQ(fresh.WorldScale(), refreshed.WorldScale());
  }
}

TEST_F(Scene, LoadingKeepsItsOrderAndWhatWasKept) {
  Assets::Add("Scenes/test.scene",
              Template::FromJson(R"({"children": [{"name": "s", "components": [{"type": "Probe"}]}]})"));
  const Ref<SceneObject> kept = &Spawn("{}");
  Scenes::KeepAcrossLoads(*kept);
  Scenes::OnUnloaded().Subscribe([](const std::string&) { trace += "unloaded "; });
  Scenes::OnLoaded().Subscribe([](const std::string&) { trace += "loaded "; });
  for (int load = 0; load < 2; ++load) {
    TakeTrace();
    Scenes::Load("test");
    Step();
  }
  EXPECT_EQ(TakeTrace(), "s.disable s.destroy unloaded s.create s.enable loaded s.start s.frame ");
  EXPECT_TRUE(kept);
}

TEST_F(Scene, ATaskChainIsDroppedWholeWhenItsSceneUnloads) {
  Assets::Add("Scenes/test.scene", Template::FromJson("{}"));
  Scenes::Load("test");
  Step();
  const auto token = std::make_shared<int>();
  TaskSource<int> answer;
  const Ref<Listener> listener = Spawn(R"({"components": [{"type": "Listener"}]})").GetComponent<Listener>();
  const Task<> heard = listener->Hear(answer.GetTask(), token);
  EXPECT_EQ(token.use_count(), 3);
  Scenes::Load("test");
  Step();
  EXPECT_FALSE(listener);
  EXPECT_EQ(token.use_count(), 1);
  EXPECT_FALSE(heard.IsPending());
  answer.Complete(7);
  Step();
}

TEST_F(Scene, ABrokenTemplateNamesItsFileAndMember) {
  const std::pair<const char*, const char*> cases[] = {
      {"{\"name\": ", "x.prefab: parse error at line 1"},
      {R"({"components": [{"type": "Nope"}]})", "x.prefab: components: unknown component \"Nope\""},
      {R"({"children": [{"name": "c", "components": [{"type": "Probe", "other": "gone"}]}]})",
       "x.prefab: c: Probe: other: there is no object \"gone\""},
      {R"({"components": [{"type": "Probe", "number": 1.5}]})", "number: expected a whole number"},
      {R"({"components": [{"type": "Probe", "nmber": 1}]})", "Probe has no member \"nmber\""},
      {R"({"base": "Missing.prefab"})", "x.prefab: base: there is no asset"}};
  for (const auto& [json, message] : cases) {
    EXPECT_THAT([&] { Template::FromJson(json, "x.prefab"); },
                testing::ThrowsMessage<DataError>(HasSubstr(message)));
  }
}

}  // namespace
}  // namespace engine
