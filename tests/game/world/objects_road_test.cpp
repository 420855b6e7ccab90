#include <random>

#include "engine/animation/frame_animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "game/effects/effect_status.h"
#include "game/effects/obj_passive_controller.h"
#include "game/world/battle/battle_entity.h"
#include "game/world/battle/destroyable_object.h"
#include "game/world/entity/render_object_status.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/object_sprite.h"
#include "support/allocations.h"
#include "support/engine_test.h"

namespace game {
namespace {

using engine::CountAllocations;

// Checks, from inside the manager's own hook pass, where the near queries use their index, that they answer
// what a walk of the whole set does, in its order, while crates are moved, made and destroyed around them:
// both the walk of a view and the visit that gathers its slots at once.
class NearProbe final : public RenderEntity {
 public:
  static constexpr Vec3 kFarAway{1e12f, -1e12f, 0};

  void FixedStepUpdate() override {
    for (int round = 0; round < 3; ++round) {
      Query();
      Stir();
    }
  }

  // Moves a third of the crates, destroys one and makes one. The first crate is sent far away.
  void Stir() {
    ObjectsManager& objects = *ObjectsManager::Instance();
    if (!crates.empty() && crates.front()) crates.front()->MoveTo(kFarAway);
    for (Ref<RenderEntity>& crate : crates) {
      if (crate && !crate->IsTrash() && random() % 3 == 0) crate->MoveTo(Somewhere());
    }
    if (crates.size() > 4) crates[random() % crates.size()]->DestroyThis(/*immediately=*/true);
    std::erase_if(crates, [](const Ref<RenderEntity>& crate) { return !crate || crate->IsTrash(); });
    RenderObject* made = objects.CreateObject(ResType::PrefabObjects, "Dung/Crate", Somewhere());
    if (made && made->entity) crates.emplace_back(made->entity.Get());
  }

  void Query() {
    ObjectsManager& objects = *ObjectsManager::Instance();
    for (float range : {0.5f, 2.f, 4.f, 7.f, 30.f, -1.f}) {
      // The last one is far beyond the cells that can be counted.
      const Vec3 around = range < 0 ? kFarAway : Somewhere();
      range = std::abs(range);
      std::vector<RenderEntity*> indexed, gathered, walked;
      for (RenderEntity* entity :
           objects.GetObjectsNearExactly(RenderObjectType::DestroyableObject, around, range))
        indexed.push_back(entity);
      objects.ForEachNearExactly(RenderObjectType::DestroyableObject, around, range, PoolVarient::All,
                                 [&](RenderEntity& entity) { gathered.push_back(&entity); });
      const NearObjectsSelector near{.pos = around, .range = range};
      for (RenderEntity* entity : objects.GetActiveObjects(RenderObjectType::DestroyableObject))
        if (near.WhetherSelect(entity)) walked.push_back(entity);
      mismatches += indexed != walked;
      mismatches += gathered != walked;
      found += walked.size();
    }
  }

  Vec3 Somewhere() {
    const float across = x(random);
    return {across, y(random), 0};
  }

  std::vector<Ref<RenderEntity>> crates;
  std::mt19937 random{3};
  std::uniform_real_distribution<float> x{2, 18}, y{5, 15};
  int mismatches = 0;
  size_t found = 0;
};

// A level of 200 × 200 units with a camera that shows about 18 × 10 of it around `(10, 10)`.
class ObjectsRoad : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    camera = &Spawn(R"({"position": [10, 10, -10],
                        "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 5}]})")
                  .GetTransform();
    Spawn(R"({"components": [{"type": "ObjectsManager"}]})");
    objects = ObjectsManager::Instance();
    objects->PreInit();
    objects->Init(200, 200);
  }

  RenderEntity& Make(Vec3 at) {
    RenderObject* view = objects->CreateObject(ResType::PrefabObjects, "Dung/Crate", at);
    return Deref(Deref(view).entity.Get());
  }
  void LookAt(Vec2 at) {
    camera->SetPosition(Vec3(at, -10));
    objects->CheckCellStatus(true);
    Step(2);
  }
  size_t LiveViews() const {
    size_t mounted = 0;
    for (RenderEntity* entity :
         objects->GetObjects(RenderObjectType::DestroyableObject, /*includeStored=*/true))
      mounted += entity->IsMounted();
    return mounted;
  }

  Transform* camera = nullptr;
  ObjectsManager* objects = nullptr;
};

// Created, stored out of view, remounted with its state, saved and restored, carried to the next level,
// destroyed.
TEST_F(ObjectsRoad, AnObjectLivesItsWholeRoadAndOnlyVisibleOnesHoldViews) {
  RenderEntity& crate = Make({12, 10, 0});
  for (int i = 0; i < 300; ++i) Make({30.f + float(i % 20) * 7, 30.f + float(i / 20) * 7, 0});
  LookAt({10, 10});
  ASSERT_TRUE(crate.IsMounted());
  EXPECT_LE(LiveViews(), 10u) << "far crates must sleep without views";

  crate.SetAngle(33);
  const int id = crate.id;
  LookAt({100, 100});
  EXPECT_FALSE(crate.IsMounted());
  EXPECT_NEAR(crate.Angle(), 33, 1e-3);
  const size_t farViews = LiveViews();
  EXPECT_GT(farViews, 0u);
  EXPECT_LE(farViews, 12u);

  LookAt({10, 10});
  ASSERT_TRUE(crate.IsMounted());
  EXPECT_NEAR(ToEuler(crate.mountedTransform->Rotation()).z, 33, 1e-3);
  EXPECT_EQ(objects->GetObject(id), &crate);

  // Saved, and restored into a fresh level.
  const ObjectsManager::GameSaveData saved = objects->GetGameSaveData();
  objects->Clear();
  objects->PreInit();
  objects->Init(200, 200);
  objects->LoadGameSaveData(saved);
  objects->LateLoadGameSaveData();
  LookAt({10, 10});
  RenderEntity* restored = objects->GetObject(id);
  ASSERT_TRUE(restored);
  EXPECT_NEAR(restored->Angle(), 33, 1e-3);
  EXPECT_EQ(Vec2(restored->Position()), Vec2(12, 10));
  EXPECT_LE(LiveViews(), 10u);

  // Carried across a level while out of view, then destroyed.
  LookAt({150, 150});
  ASSERT_FALSE(restored->IsMounted());
  objects->MarkAsAcrossLevelObject(*restored);
  objects->OnBeforeAcrossLevel();
  objects->PreInit();
  objects->Init(200, 200);
  objects->LoadAcrossLeveObject();
  objects->LateLoadAcrossLeveObject();
  LookAt({10, 10});
  RenderEntity* carried = objects->GetObject(id);
  ASSERT_TRUE(carried);
  EXPECT_TRUE(carried->IsMounted());
  EXPECT_NEAR(carried->Angle(), 33, 1e-3);
  carried->DestroyThis(/*immediately=*/true);
  Step(2);
  EXPECT_EQ(objects->GetActiveObject(id), nullptr);
}

// A hand-made level marks what its template made as not to be saved, while what the heroes brought along
// (their summons) is already registered: that stays in the save, as the heroes' records still list it.
TEST_F(ObjectsRoad, WhatWasCarriedIntoAHandMadeLevelIsStillSaved) {
  RenderEntity& pet = Make({12, 10, 0});
  LookAt({10, 10});
  const int petId = pet.id;
  objects->MarkAsAcrossLevelObject(pet);
  objects->OnBeforeAcrossLevel();
  objects->PreInit();
  objects->Init(200, 200);
  objects->LoadAcrossLeveObject();
  const int templateId = Make({14, 10, 0}).id;
  objects->DontSaveCurrentObjects();
  objects->LateLoadAcrossLeveObject();
  const int laterId = Make({16, 10, 0}).id;
  LookAt({10, 10});

  std::vector<int> saved;
  for (const ObjectsManager::Record& record : objects->GetGameSaveData().objects) saved.push_back(record->id);
  EXPECT_EQ(saved, (std::vector{petId, laterId})) << "the template's crate " << templateId << " stays out";
}

// A save taken in the frame in which something is destroyed, as a room that locks while an effect ends,
// leaves it out and says so, whether or not it would have been saved.
TEST_F(ObjectsRoad, WhatIsOnItsWayOutIsLeftOutOfASaveWithAWarning) {
  RenderEntity& staying = Make({12, 10, 0});
  RenderEntity& going = Make({14, 10, 0});
  RenderEntity& neverSaved = Make({16, 10, 0});
  neverSaved.DontSaveSelf = true;
  LookAt({10, 10});
  going.DestroyThis();
  neverSaved.DestroyThis();
  ASSERT_TRUE(going.IsDestroying());
  int warnings = 0;
  const engine::ListenerId listener =
      engine::OnLog().Subscribe([&](engine::LogLevel level, std::string_view message) {
        warnings += level == engine::LogLevel::Warning && message.starts_with("Skip invalid object ");
      });
  std::vector<int> saved;
  for (const ObjectsManager::Record& record : objects->GetGameSaveData().objects) saved.push_back(record->id);
  engine::OnLog().Unsubscribe(listener);
  EXPECT_EQ(saved, std::vector{staying.id});
  EXPECT_EQ(warnings, 2);
}

// A part that was made before its owner's saved state came back, as a hero's body before the record of a
// hero who entered the level standing aside, is out of play with it, and comes back with it without a
// warning.
TEST_F(ObjectsRoad, APartFollowsItsOwnersRestoredStateOutOfPlayAndBack) {
  FailOnWarning("Failed to SetActive");
  RenderEntity& owner = Make({12, 10, 0});
  RenderEntity& part = Make({12, 10, 0});
  LookAt({10, 10});
  part.SetAsSubRenderObject(owner);
  const RenderObjectStatus aside;  // saved while out of play
  owner.Init(&aside);
  EXPECT_FALSE(owner.IsActive());
  EXPECT_FALSE(part.IsActive());
  owner.SetActive(true);
  EXPECT_TRUE(part.IsActive());
}

// Once the level has settled, a frame of the manager's steps and its lazy queries allocate nothing.
TEST_F(ObjectsRoad, StepsAndLazyQueriesAllocateNothing) {
  for (int i = 0; i < 400; ++i) Make({float(i % 40) * 5, float(i / 40) * 5, 0});
  LookAt({10, 10});
  Step(30);
  EXPECT_EQ(CountAllocations([&] {
              objects->OnFrame();
              objects->OnLateFrame();
              objects->OnFixedStep();
            }),
            0);
  size_t seen = 0;
  EXPECT_EQ(CountAllocations([&] {
              for (RenderEntity* entity : objects->GetActiveObjects(RenderObjectType::DestroyableObject))
                seen += entity->id > 0;
              for (RenderEntity* entity :
                   objects->GetObjectsNearExactly(RenderObjectType::DestroyableObject, {10, 10, 0}, 6))
                seen += entity->id > 0;
            }),
            0);
  EXPECT_GT(seen, 0u);
}

// Keys name the same template only when all they say is the same: a template named by its asset and one named
// by a built-in id are different keys, though `Equals` finds no difference between them.
TEST(PrefabKeys, KeysDifferUnlessAllTheyNameIsTheSame) {
  const PrefabInfo byAsset{AssetRef<Template>("Dung/Crate.prefab")};
  const PrefabInfo byId{ResDefine::EnemySkillHint};
  const PrefabInfo byName{ResType::PrefabObjects, "Dung/Crate"};
  EXPECT_TRUE(byAsset.Equals(byId));
  const struct {
    const PrefabInfo& a;
    const PrefabInfo& b;
    bool same;
  } cases[] = {{byAsset, byAsset, true},
               {byAsset, byId, false},
               {byId, byName, false},
               {byName, PrefabInfo{ResType::PrefabObjects, "Dung/Crate"}, true}};
  for (const auto& [a, b, same] : cases) {
    std::unordered_map<PrefabInfo, int> keys{{a, 1}};
    keys.emplace(b, 2);
    EXPECT_EQ(keys.size(), same ? 1u : 2u) << a.ToString() << " / " << b.ToString();
  }
}

// A template that cannot be made gives nothing and leaves nothing behind.
TEST_F(ObjectsRoad, ATemplateThatCannotBeMadeCreatesNothing) {
  Make({12, 10, 0});
  const size_t registered = objects->GetRegisteredObjects().size();
  ExpectError("Cannot create an object of the template 'PrefabObjects/Dung/NoSuchThing'");
  EXPECT_EQ(objects->CreateObject(ResType::PrefabObjects, "Dung/NoSuchThing", {12, 10, 0}), nullptr);
  EXPECT_EQ(objects->GetRegisteredObjects().size(), registered);
}

// Warming the pool up for a template that cannot be made leaves the pool as it was.
TEST_F(ObjectsRoad, WarmingUpATemplateThatCannotBeMadeMakesNothing) {
  const PrefabInfo missing(ResType::PrefabObjects, "Dung/NoSuchThing");
  AllowError("Cannot create an object of the template 'PrefabObjects/Dung/NoSuchThing'");
  objects->PrepareObject(missing, 3);
  EXPECT_EQ(objects->AcquireRenderObject(missing), nullptr);
}

// A stored object's old view may serve another one since: the stored one saves its own look, and neither its
// end nor its creations reach into that view.
TEST_F(ObjectsRoad, AStoredObjectLeavesTheViewItHadAlone) {
  auto& first = dynamic_cast<BattleEntity&>(Make({12, 10, 0}));
  LookAt({10, 10});
  ASSERT_TRUE(first.IsMounted());
  first.PauseObject();
  const RenderObject* oldView = first.obj.Get();
  LookAt({100, 100});
  ASSERT_FALSE(first.IsMounted());

  auto& second = dynamic_cast<BattleEntity&>(Make({100, 100, 0}));
  ASSERT_EQ(second.obj.Get(), oldView) << "the pool should hand the same view on";
  RigidBody& body = Deref(second.PhysicsBody().Get());
  const BodyType bodyType = body.GetBodyType();
  body.SetVelocity({1, 2});

  EXPECT_EQ(first.GetSpriteController(), nullptr);
  const auto status = first.GetSaveStatus();
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->spriteStatus);
  ExpectError("Cannot create an object of the template 'Dung/NoSuchThing.prefab'");
  ExpectError("Cant find id for <<Dung/NoSuchThing.prefab>>");
  EXPECT_EQ(
      first.CreateSceneObjectAtCurrentPosition(AssetRef<Template>("Dung/NoSuchThing.prefab"), false, false),
      nullptr);

  first.DestroyThis(/*immediately=*/true);
  EXPECT_TRUE(second.IsMounted());
  EXPECT_EQ(body.GetBodyType(), bodyType);
  EXPECT_EQ(body.Velocity(), Vec2(1, 2));
}

// A view given back is marked as pooled, and the next entity that takes it gives it its own name.
TEST_F(ObjectsRoad, APooledViewIsMarkedUntilAnEntityTakesIt) {
  const PrefabInfo crate(ResType::PrefabObjects, "Dung/Crate");
  objects->PrepareObject(crate, 1);
  RenderObject* view = objects->AcquireRenderObject(crate);
  ASSERT_NE(view, nullptr);
  const std::string made = view->Object().name;
  objects->PoolObject(*view);
  EXPECT_EQ(view->Object().name, made + "_pool");

  RenderEntity& taker = Make({10, 10, 0});
  ASSERT_EQ(taker.obj.Get(), view) << "the pool should hand the same view on";
  EXPECT_EQ(view->Object().name, taker.Name());
}

// A pooled view can go with the scene object it was left under: the pool does not answer that it has one.
TEST_F(ObjectsRoad, APooledViewThatWasDestroyedIsNotHandedOut) {
  const PrefabInfo crate(ResType::PrefabObjects, "Dung/Crate");
  RenderObject* view = objects->AcquireRenderObject(crate, /*usePool=*/false);
  ASSERT_NE(view, nullptr);
  ObjectPool pool;
  pool.Push(*view);
  engine::DestroyImmediately(&view->Object());
  RenderObject* popped = view;
  EXPECT_FALSE(pool.TryPop(crate, popped));
  EXPECT_EQ(popped, nullptr);
}

// A walk over the active objects skips those that a step removes and leaves out those that it adds.
TEST_F(ObjectsRoad, AWalkSkipsTheRemovedAndLeavesOutTheAdded) {
  for (int i = 0; i < 4; ++i) Make({8.f + float(i), 10, 0});
  LookAt({10, 10});
  int visited = 0;
  for (RenderEntity* entity : objects->GetActiveObjects(RenderObjectType::DestroyableObject)) {
    ++visited;
    if (visited > 1) continue;
    for (RenderEntity* other : objects->GetObjects(RenderObjectType::DestroyableObject)) {
      if (other != entity) other->DestroyThis(/*immediately=*/true);
    }
    Make({10, 11, 0});
  }
  EXPECT_EQ(visited, 1);
  EXPECT_EQ(objects->GetActiveObjects(RenderObjectType::DestroyableObject).Count(), 2);
}

// A prop's view that a dying prop left without colliders gets them back for the next living prop.
TEST_F(ObjectsRoad, APropsViewStandsAgainForTheNextLivingProp) {
  RenderEntity& dying = Make({12, 10, 0});
  LookAt({10, 10});
  auto& view = dynamic_cast<DestroyableObject&>(*dying.obj);
  const std::vector<Collider*> colliders = view.GetComponentsInChildren<Collider>();
  ASSERT_FALSE(colliders.empty());
  view.SetStanding(false);  // as its end animation does
  LookAt({100, 100});
  ASSERT_FALSE(dying.IsMounted());

  RenderEntity& next = Make({100, 100, 0});
  ASSERT_EQ(next.obj.Get(), &view);
  for (const Collider* collider : colliders) EXPECT_TRUE(collider->IsEnabled());

  // An effect that is not defined finds no place on a prop.
  EXPECT_EQ(dynamic_cast<BattleEntity&>(next).AddEffect(987654), nullptr);
}

// A hand-made level's object that has not started when the run is saved holds only the status it was made
// with, which names no template; its own record is saved instead, or it would be lost on the way back.
TEST_F(ObjectsRoad, AHandMadeObjectNotYetStartedIsSavedWithItsTemplate) {
  const PrefabInfo crate(ResType::PrefabObjects, "Dung/Crate");
  RenderObject* view = objects->AcquireRenderObject(crate);
  ASSERT_NE(view, nullptr);
  view->Object().SetActive(false);
  auto status = std::make_shared<RenderObjectStatus>();
  RenderEntity* made =
      objects->CreateEntityFromPremadeObject(view, nullptr, false, status, CreateObjectSetting::Default);
  ASSERT_NE(made, nullptr);
  ASSERT_FALSE(made->IsStarted());
  const ObjectsManager::Record record = objects->TryGetRenderObjectData(made);
  ASSERT_NE(record, nullptr);
  ASSERT_TRUE(record->prefabInfo.has_value());
  EXPECT_EQ(*record->prefabInfo, crate);
  EXPECT_EQ(record->id, made->id);
}

// A prop whose end clip removes it fades out over that clip's length and goes when the clip ends.
TEST_F(ObjectsRoad, APropThatEndsWithItsClipFadesOverItAndGoesWhenItEnds) {
  RenderEntity& prop = Make({10, 10, 0});
  LookAt({10, 10});
  auto& view = dynamic_cast<DestroyableObject&>(*prop.obj);
  view.brokenPrefab = {};
  view.endAnimation = "Crumble";
  view.destroyOnEnd = true;
  auto& animator = prop.mountedSceneObject->AddComponent<FrameAnimator>();
  animator.clips.push_back({.name = "Crumble", .frames = std::vector<int>(12, 0), .fps = 24});
  auto& battle = dynamic_cast<BattleEntity&>(prop);
  battle.Die(nullptr);
  const EffectStatus* fade = battle.CheckPassiveController().FindEffect(int(EffectId::FadeOut));
  ASSERT_NE(fade, nullptr);
  EXPECT_FLOAT_EQ(fade->timeMax, 0.5f);
  animator.clipFps = 12;  // slowed down as it plays: it goes when the clip ends, however long that takes
  StepSeconds(0.7f);
  EXPECT_FALSE(prop.IsTrash()) << "the clip is still playing";
  EXPECT_TRUE(StepUntil([&] { return prop.IsTrash(); }, 0.5f));
}

// An entity whose frame step does what the test asks.
class Stepper : public RenderEntity {
 public:
  void FrameUpdate() override {
    ++steps;
    if (onStep) onStep();
  }
  int steps = 0;
  std::function<void()> onStep;
};

// An entity that ends another as the level is left: the other is told once that it goes, not again by the
// level's end.
class Ender : public RenderEntity {
 public:
  void OnBeforeDestroyed() override {
    ++farewells;
    if (other) other->DestroyThis(/*immediately=*/true);
  }
  int farewells = 0;
  Ender* other = nullptr;
};

TEST_F(ObjectsRoad, OneEndedWhileTheLevelIsLeftIsToldOnce) {
  const PrefabInfo crate(ResType::PrefabObjects, "Dung/Crate");
  auto& first =
      dynamic_cast<Ender&>(Deref(objects->CreateEntity(std::make_unique<Ender>(), crate, {9, 10, 0})));
  auto& second =
      dynamic_cast<Ender&>(Deref(objects->CreateEntity(std::make_unique<Ender>(), crate, {11, 10, 0})));
  first.other = &second;
  LookAt({10, 10});
  objects->OnBeforeAcrossLevel();
  EXPECT_EQ(first.farewells, 1);
  EXPECT_EQ(second.farewells, 1);
}

// One on its way out when the heroes leave is not carried along, or it would come back in the next level.
TEST_F(ObjectsRoad, OneOnItsWayOutIsNotCarriedIntoTheNextLevel) {
  RenderEntity& going = Make({10, 10, 0});
  LookAt({10, 10});
  going.DestroyThis();
  ASSERT_TRUE(going.IsTrash());
  objects->MarkAsAcrossLevelObject(going);
  objects->OnBeforeAcrossLevel();
  objects->PreInit();
  objects->Init(200, 200);
  objects->LoadAcrossLeveObject();
  objects->LateLoadAcrossLeveObject();
  EXPECT_FALSE(going.IsMounted());
  for (const RenderEntity* entity :
       objects->GetObjects(RenderObjectType::DestroyableObject, /*includeStored=*/true))
    EXPECT_NE(entity, &going);
}

// A step runs what it collected before its first hook: others that an earlier hook of the same step destroys
// or puts out of play are still run in it, and one that a hook makes is run from the next step on.
TEST_F(ObjectsRoad, AStepRunsWhatItCollectedBeforeItsFirstHook) {
  std::vector<Stepper*> steppers;
  const PrefabInfo crate(ResType::PrefabObjects, "Dung/Crate");
  for (int i = 0; i < 3; ++i) {
    RenderEntity* made = objects->CreateEntity(std::make_unique<Stepper>(), crate, {9.f + float(i), 10, 0});
    steppers.push_back(&dynamic_cast<Stepper&>(Deref(made)));
  }
  LookAt({10, 10});
  int stepped = 0;
  Stepper* late = nullptr;
  for (Stepper* stepper : steppers) {
    ASSERT_TRUE(stepper->IsMounted());
    stepper->steps = 0;
    stepper->onStep = [&, stepper] {
      if (++stepped > 1) return;
      std::vector<Stepper*> others = steppers;
      std::erase(others, stepper);
      others[0]->DestroyThis(/*immediately=*/true);
      others[1]->SetActive(false);
      late = &dynamic_cast<Stepper&>(
          Deref(objects->CreateEntity(std::make_unique<Stepper>(), crate, {10, 11, 0})));
    };
  }
  objects->OnFrame();
  EXPECT_EQ(stepped, 3);
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->steps, 0) << "made during the step";
  objects->OnFrame();
  EXPECT_EQ(late->steps, 1);
  EXPECT_EQ(stepped, 4) << "only the first and the one made in the step are left in play";
}

// An entity whose late step has nothing to do after its first, as a bullet in flight, and that stays in play
// out of view.
class Idler : public RenderEntity {
 public:
  Idler() {
    OutOfViewByFlag = true;
    SetPoolLevel(PoolLevel::Trash);
  }
  void LateFrameUpdate() override { ++lateSteps; }
  int lateSteps = 0;
};

// The late step runs it at every frame though it has nothing to do, stops while it is out of play and runs it
// again when it is back; when its view goes under it, the late step finds the loss.
TEST_F(ObjectsRoad, TheLateStepRunsEveryEntityInPlayAtEveryFrame) {
  auto& idler = static_cast<Idler&>(Deref(objects->CreateEntity(
      std::make_unique<Idler>(), PrefabInfo(ResType::PrefabObjects, "Dung/Crate"), {10, 10, 0})));
  LookAt({10, 10});
  ASSERT_TRUE(idler.IsMounted());
  const int first = idler.lateSteps;
  ASSERT_GT(first, 0);
  Step(3);
  EXPECT_EQ(idler.lateSteps, first + 3);

  idler.SetActive(false);
  Step(2);
  EXPECT_EQ(idler.lateSteps, first + 3) << "out of play";
  idler.SetActive(true);
  Step(2);
  EXPECT_EQ(idler.lateSteps, first + 5);

  engine::DestroyImmediately(idler.mountedSceneObject.Get());
  objects->OnLateFrame();
  EXPECT_TRUE(idler.IsTrash()) << "the late walk should have found that its view went";
}

// The walk that stores what is out of view passes over one whose pool timing keeps it in play, until the
// timing changes.
TEST_F(ObjectsRoad, OneKeptInPlayOutOfViewIsStoredOnceItsTimingLetsIt) {
  auto& idler = Deref(objects->CreateEntity(std::make_unique<Idler>(),
                                            PrefabInfo(ResType::PrefabObjects, "Dung/Crate"), {10, 10, 0}));
  LookAt({10, 10});
  LookAt({100, 100});
  ASSERT_TRUE(idler.IsMounted());
  idler.SetPoolObjectOutOfView(true);
  Step(2);
  EXPECT_FALSE(idler.IsMounted());
}

TEST_F(ObjectsRoad, NearQueriesInsideTheStepsAnswerAsAWalkOfTheSetDoes) {
  std::vector<Ref<RenderEntity>> crates;
  for (int i = 0; i < 150; ++i) crates.emplace_back(&Make({2 + float(i % 15), 5 + float(i / 15), 0}));
  LookAt({10, 10});
  auto& probe = static_cast<NearProbe&>(Deref(objects->CreateEntity(
      std::make_unique<NearProbe>(), PrefabInfo(ResType::PrefabObjects, "Dung/Crate"), {10, 10, 0})));
  probe.crates = crates;
  Step(20);
  EXPECT_GT(probe.found, 100u);
  EXPECT_EQ(probe.mismatches, 0);
}

}  // namespace
}  // namespace game
