// A fight in the dark keeps its monsters in sight: each carries a faint light of its own, and the lock's
// brackets frame the locked monster rather than cover it. A blow's dash is the same whether or not it has
// something to strike. Up close
// it keeps the hero in sight: the brackets fade over her and the numbers struck start beside her.
#include <filesystem>

#include "engine/animation/keyframes.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/animation/skeleton_shadow.h"
#include "engine/core/clock.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/sorting.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/text/world_label.h"
#include "engine/ui/ui_rect.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/ui_index.h"
#include "game/input/devices/game_test_input_device.h"
#include "game/input/input_controller.h"
#include "game/level/generation/pipeline/boss_map.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/level_play.h"
#include "game/level/objects/areas/trigger_collider.h"
#include "game/player/player_entity.h"
#include "game/player/player_lock_on.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/roles/views/enemy.h"
#include "game/ui/run/hud/float_text_entity.h"
#include "game/ui/run/hud/target_cursor.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/motion/speed_controller.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

class FightReadability : public LevelPlay {
 protected:
  // How far the hero's blows, four in a row, carry her.
  static float StepsOfFourBlows(PlayerEntity& hero) {
    GameTestInputDevice& input = Game::Input().GetGameTestInputDevice();
    const Vec2 from = hero.Position2D();
    for (int blow = 0; blow < 4; ++blow) {
      input.ClickCmd(InputCmd::Attack, 0.05f, 0.05f);
      StepSeconds(0.35f);
    }
    StepSeconds(0.6f);
    return Distance(hero.Position2D(), from);
  }
};

TEST_F(FightReadability, MonstersAreLitAndFramedByTheLock) {
  const LevelGeneratorNew* level = Generate(101, 3, {2, 1});
  ASSERT_TRUE(level);
  PlayerEntity& hero = Deref(AloneOnTheLevel());
  StepSeconds(0.5f);
  const float atNothing = StepsOfFourBlows(hero);

  const std::vector<Ref<EnemyEntity>> crowd = SpawnCrowd(*level, 1);
  ASSERT_EQ(crowd.size(), 1u);
  EnemyEntity& monster = Deref(crowd.front().Get());
  StepSeconds(0.3f);
  const SpriteRenderer* light = monster.PrefabInstance().roleLightSprite.Get();
  ASSERT_TRUE(light) << "the monster has a light of its own";
  EXPECT_TRUE(light->Object().IsActive());
  EXPECT_GT(light->size.x, 2 * monster.Size());

  // With the monster a few paces ahead the blows lock it, frame it and carry the hero to it.
  const Vec2 toMonster = Normalized(monster.Position2D() - hero.Position2D());
  hero.SetPosition(monster.Position2D() - toMonster * 3.f);
  hero.FaceDirection(toMonster, {.immediate = true});
  StepSeconds(0.05f);
  const Vec2 from = hero.Position2D();
  Game::Input().GetGameTestInputDevice().ClickCmd(InputCmd::Attack, 0.05f, 0.05f);
  StepSeconds(0.1f);
  ASSERT_EQ(hero.lockOn->lockingTarget.Get(), &monster);
  const TargetCursor& cursor = Deref(Deref(UIIndex::Instance()).lockingEffect.Get());
  ASSERT_TRUE(cursor.Object().IsActive());
  const Camera& camera = Deref(Camera::Main());
  const Vec2 middle(camera.WorldToScreenPoint(monster.Position()));
  const Vec2 edge(camera.WorldToScreenPoint(monster.Position() + Vec3(1.5f * monster.Size(), 0, 0)));
  const Bounds brackets = Deref(cursor.GetComponent<UIRect>()).WorldBounds();
  EXPECT_LT(Distance(Vec2(brackets.center), middle), 2.f) << "centred on the monster";
  EXPECT_GT(brackets.extents.x, Distance(middle, edge)) << "standing outside its body";
  StepSeconds(0.25f);
  StepsOfFourBlows(hero);
  EXPECT_GT(Distance(hero.Position2D(), from), 0.5f * atNothing) << "the blows carry her toward it too";
}

// The first dash of an attack, at nothing, moves the hero along her facing at the step's whole dash speed; a
// second one in the same attack, given no speed of its own, stands still.
TEST_F(FightReadability, ABlowAtNothingDashesAtItsStepsWholeSpeed) {
  ASSERT_TRUE(Generate(101, 3, {2, 1}));
  PlayerEntity& hero = Deref(AloneOnTheLevel());
  StepSeconds(0.5f);
  Game::Input().GetGameTestInputDevice().ClickCmd(InputCmd::Attack, 0.05f, 0.05f);
  ASSERT_TRUE(StepUntil([&] { return hero.IsAttacking() && hero.currentUsingCombo; }, 1));
  ASSERT_FALSE(hero.lockOn->lockingTarget) << "nothing to strike";
  const float dashSpeed = hero.currentUsingCombo->dashSpeed;
  ASSERT_GT(dashSpeed, 0) << "the first blow steps forward";
  const TimedEvent data{.name = "Move"};
  const AnimationEventInfo move{
      .animation = ObjectAnimation::Attack, .name = "Move", .eventData = data, .type = AnimationEvent::Move};
  hero.isAttackMoved = false;
  hero.OnAnimationEvent(move);
  const Vec2 velocity = hero.GetSpeedController().GetWillingVelocity();
  EXPECT_NEAR(Length(velocity), dashSpeed, 1e-3f);
  EXPECT_GT(Dot(Normalized(velocity), hero.Up()), 0.999f) << "along her facing";
  hero.OnAnimationEvent(move);
  EXPECT_NEAR(Length(hero.GetSpeedController().GetWillingVelocity()), dashSpeed, 1e-3f)
      << "a dash of no speed leaves the first one running";
}

// With the locked monster standing against the hero, on any side, the brackets round it fade where they stand
// over her, and come back once it is a few steps off; a number struck on it never has its middle over her
// drawing while it rises, nor does one of a few struck at once start over another, and one struck a few steps
// off rises from over the monster as before.
TEST_F(FightReadability, UpCloseTheLockFadesOverTheHeroAndNumbersRiseBesideHer) {
  constexpr float kBracketsOverHer = 0.3f;  // their strength over her
  constexpr float kBracketsFadePerSecond = 6;
  const LevelGeneratorNew* level = Generate(101, 3, {2, 1});
  ASSERT_TRUE(level);
  PlayerEntity& hero = Deref(AloneOnTheLevel());
  const std::vector<Ref<EnemyEntity>> crowd = SpawnCrowd(*level, 1);
  ASSERT_EQ(crowd.size(), 1u);
  EnemyEntity& monster = Deref(crowd.front().Get());
  GameController& controller = Deref(GameController::Instance());
  ObjectsManager& objects = Deref(ObjectsManager::Instance());
  const TargetCursor& cursor = Deref(Deref(UIIndex::Instance()).lockingEffect.Get());
  const float drawn = 2 * hero.Size();  // her drawing round her body
  const auto numbers = [&] {
    std::vector<const FloatTextEntity*> shown;
    for (RenderEntity* entity : objects.GetActiveObjects(RenderObjectType::Effect))
      if (const auto* text = dynamic_cast<const FloatTextEntity*>(entity)) shown.push_back(text);
    return shown;
  };
  // Waits until the numbers of before have gone.
  const auto quiet = [&] { ASSERT_TRUE(StepUntil([&] { return numbers().empty(); }, 3)); };

  for (const Vec2& side : {Vec2(0, -1), Vec2(0, 1), Vec2(-1, 0), Vec2(1, 0), Normalized(Vec2(1, -1))}) {
    SCOPED_TRACE(fmt::format("the monster at {},{} of the hero", side.x, side.y));
    quiet();
    const Vec2 at = hero.Position2D();
    monster.SetPosition(at + side * (hero.Size() + monster.Size() + 0.05f));
    monster.PauseForSeconds(10);
    hero.lockOn->lockingTarget = &monster;
    // They fade at their pace, however many times a frame they are placed.
    Step(1);
    ASSERT_TRUE(cursor.Object().IsActive());
    const float faded = cursor.Opacity();
    float fading = 0;
    while (cursor.Opacity() > kBracketsOverHer + 1e-4f && fading < 1) {
      fading += Clock::UnscaledDeltaTime();
      Step(1);
    }
    EXPECT_NEAR(fading, (faded - kBracketsOverHer) / kBracketsFadePerSecond,
                1.5f * Clock::UnscaledDeltaTime());
    StepSeconds(0.2f);
    EXPECT_LT(cursor.Opacity(), 0.5f) << "the brackets fade over the hero";

    controller.ShowHitText(monster.Position2D(), HitEffectActionType::M, 123);
    for (int frame = 0; frame < 60; ++frame) {
      for (const FloatTextEntity* text : numbers()) {
        const Vec2 middle = glm::abs(text->Position2D() - at);
        EXPECT_FALSE(middle.x < drawn && middle.y < drawn)
            << "a number at " << middle.x << "," << middle.y << " from the hero";
      }
      Step(1);
    }

    // Struck at once, they move apart from each other as anywhere else, and keep apart beside her.
    quiet();
    constexpr int kAtOnce = 6;
    for (int i = 0; i < kAtOnce; ++i)
      controller.ShowHitText(monster.Position2D(), HitEffectActionType::M, 123);
    std::vector<float> columns;
    for (const FloatTextEntity* text : numbers()) columns.push_back(text->Position2D().x);
    ASSERT_EQ(columns.size(), static_cast<size_t>(kAtOnce));
    std::ranges::sort(columns);
    for (size_t i = 1; i < columns.size(); ++i)
      EXPECT_GT(columns[i] - columns[i - 1], 1e-4f) << "two numbers start in one column, over each other";

    quiet();
    monster.SetPosition(at + side * 3.f);
    hero.lockOn->lockingTarget = &monster;
    StepSeconds(0.4f);
    ASSERT_TRUE(cursor.Object().IsActive());
    EXPECT_FLOAT_EQ(cursor.Opacity(), 1) << "the brackets are whole again a few steps off";
    controller.ShowHitText(monster.Position2D(), HitEffectActionType::M, 123);
    Step(1);
    const std::vector<const FloatTextEntity*> far = numbers();
    ASSERT_EQ(far.size(), 1u);
    EXPECT_NEAR(far.front()->Position2D().x, monster.Position2D().x, 1e-3f) << "over the monster";
    hero.SetPosition(at);
  }
}

// What the hero takes, shown where numbers she strikes pile up round her, is drawn over them, whichever
// came first.
TEST_F(FightReadability, WhatTheHeroTakesIsDrawnOverTheNumbersSheStrikes) {
  ASSERT_TRUE(Generate(101, 3, {2, 1}));
  PlayerEntity& hero = Deref(AloneOnTheLevel());
  GameController& controller = Deref(GameController::Instance());
  ObjectsManager& objects = Deref(ObjectsManager::Instance());
  StepSeconds(0.3f);
  const auto drawnAt = [&](std::string_view text) {
    for (RenderEntity* entity : objects.GetActiveObjects(RenderObjectType::Effect))
      if (const auto* number = dynamic_cast<const FloatTextEntity*>(entity)) {
        const WorldLabel& label = *Deref(number->obj.As<FloatText>()).label;
        if (label.Text() == text)
          return std::pair(SortingLayers::Rank(label.sortingLayer), label.sortingOrder);
      }
    ADD_FAILURE() << "no number " << text;
    return std::pair(0, 0);
  };
  const Vec2 at = hero.Position2D();
  controller.ShowHitText(at + Vec2(0.2f, 0.4f), HitEffectActionType::M, 41);
  controller.ShowFloatText("-12", FloatTextStyle::DamagePlayer, at);
  controller.ShowHitText(at + Vec2(-0.2f, 0.4f), HitEffectActionType::Kill, 43);
  Step(1);
  EXPECT_GT(drawnAt("-12"), drawnAt("41")) << "struck before";
  EXPECT_GT(drawnAt("-12"), drawnAt("43")) << "struck after";
  // A reused number that showed a loss draws in its place again when it shows a blow.
  const auto none = [&] {
    for (RenderEntity* entity : objects.GetActiveObjects(RenderObjectType::Effect))
      if (dynamic_cast<const FloatTextEntity*>(entity)) return false;
    return true;
  };
  ASSERT_TRUE(StepUntil(none, 3));
  for (int i = 0; i < 40; ++i) controller.ShowHitText(at, HitEffectActionType::S, 7);
  Step(1);
  for (RenderEntity* entity : objects.GetActiveObjects(RenderObjectType::Effect))
    if (const auto* number = dynamic_cast<const FloatTextEntity*>(entity))
      EXPECT_EQ(Deref(number->obj.As<FloatText>()).label->sortingOrder, 0);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Drawn as a player sees it, saved under the build folder's pictures for a person to look at.
class FightPictures : public engine::Drawn<LevelPlay> {
 protected:
  static void Picture(const std::string& name) {
    const Path folder = BuildDir() / "pictures" / "fight";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(Graphics::Screenshot().SavePng((folder / (name + ".png")).string()));
  }
  static std::vector<const FloatTextEntity*> Numbers() {
    std::vector<const FloatTextEntity*> shown;
    for (RenderEntity* entity : ObjectsManager::Instance()->GetActiveObjects(RenderObjectType::Effect))
      if (const auto* text = dynamic_cast<const FloatTextEntity*>(entity)) shown.push_back(text);
    return shown;
  }
};

// Ten monsters piled on the hero, who strikes back.
TEST_F(FightPictures, ACrowdOfTenOnTheHero) {
  const LevelGeneratorNew* level = Generate(101, 3, {2, 1});
  ASSERT_TRUE(level);
  PlayerEntity& hero = Deref(AloneOnTheLevel());
  const int health = hero.Hp();
  const std::vector<Ref<EnemyEntity>> crowd = SpawnCrowd(*level, 10);
  ASSERT_EQ(crowd.size(), 10u);
  for (size_t i = 0; i < crowd.size(); ++i)
    crowd[i]->SetPosition(hero.Position2D() + Rotated(Vec2(0, -0.5f - 0.1f * float(i % 3)), 36.f * float(i)));
  GameTestInputDevice& input = Game::Input().GetGameTestInputDevice();
  size_t most = 0;
  for (int frame = 0; frame < 60 * 4; ++frame) {
    if (frame % 20 == 0) input.ClickCmd(InputCmd::Attack, 0.05f, 0.05f);
    hero.SetHp(health);  // she takes every blow and lives
    Step();
    const size_t shown = Numbers().size();
    if (shown > most && frame > 60) {
      most = shown;
      Picture("crowd_of_ten");
    }
  }
  EXPECT_GT(most, 2u) << "numbers land together";
}

// The keeper of the first chapter's end fires its volley at the hero.
TEST_F(FightPictures, TheKeepersVolleyOnTheHero) {
  ASSERT_TRUE(Generate(104, 1, {1, 2}));
  GameController& level = Deref(GameController::Instance());
  ASSERT_TRUE(StepUntil([&] { return level.IsGameReadyForSave; }));
  ASSERT_TRUE(level.bossMap) << "the keeper's arena";
  BossMap& arena = *level.bossMap;
  PlayerEntity& hero = Deref(GameController::MyPlayer());
  const int health = hero.Hp();
  ASSERT_TRUE(arena.triggerBeforeEnter && arena.triggerAfterEnter);
  hero.SetPosition(Deref(arena.triggerBeforeEnter.Get()).GetTransform().Position2D());
  StepSeconds(0.5f);
  hero.SetPosition(Deref(arena.triggerAfterEnter.Get()).GetTransform().Position2D());
  ASSERT_TRUE(StepUntil([&] { return arena.enterred; }, 30));
  ASSERT_FALSE(level.bosses.empty());
  const auto shotsOnHer = [&] {
    int shots = 0;
    for (RenderEntity* shot : ObjectsManager::Instance()->GetObjectsNearExactly(
             RenderObjectType::Bullet, hero.Position(), 1.f, PoolVarient{}))
      if (const BattleEntity* fighter = AsFighter(shot); fighter && fighter->team != hero.team) ++shots;
    return shots;
  };
  int most = 0, pictures = 0;
  for (int frame = 0; frame < 60 * 40 && pictures < 3; ++frame) {
    hero.SetHp(health);
    Step();
    const int shots = shotsOnHer();
    if (shots > most) {
      most = shots;
      Picture(fmt::format("keepers_volley_{}", ++pictures));
    }
  }
  EXPECT_GT(most, 0) << "the volley reaches her";
}

}  // namespace
}  // namespace game
