// Every monster that the first chapters' levels can place stands apart from the floor it meets there by its
// body alone, rim aside, on a graphics card's path and on the software renderer's: at the zoom a new player
// starts with, a dark coat on a dark floor reads only by its rim, and a crowd of them as a smear of rims. One
// that stands under the mini-map or the skill bar shows through them as well as on open floor.
#include <functional>

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "game/data/data_manager.h"
#include "game/data/rows/role_rows.h"
#include "game/data/settings/level_setting.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/ui_index.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/level_play.h"
#include "game/level/objects/interactables/treasure_box_entity.h"
#include "game/level/objects/map/mini_map.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/ui/run/hud/char_statuses.h"
#include "game/ui/run/hud/see_through_over_foes.h"
#include "game/ui/run/hud/skill_slot_button.h"
#include "game/ui/run/hud/target_cursor.h"

namespace game {
namespace {

// The mean distance of its pixels' colours from the floor's, 0 to √3: a little under the bilge rat's, whose
// clay coat reads at a glance.
constexpr float kLeastChange = 0.22f;
constexpr float kUnchanged = 0.05f;
constexpr int kFewestPixels = 200;  // fewer: it is not in view there
constexpr int kReach = 24;          // pixels around its middle
constexpr float kInView = 7;        // units from the hero

struct Change {
  float mean = 0;
  int pixels = 0;
};

// What the foe changes in the picture, against the next frame's with it out of the way. The picture's rows
// count from the bottom, as the screen's points do.
Change Compare(const engine::Bitmap& with, const engine::Bitmap& without, engine::Vec2i middle) {
  Change change;
  for (int y = std::max(middle.y - kReach, 0); y < std::min(middle.y + kReach, with.height); ++y) {
    for (int x = std::max(middle.x - kReach, 0); x < std::min(middle.x + kReach, with.width); ++x) {
      const size_t at = (static_cast<size_t>(y) * with.width + x) * 4;
      float squares = 0;
      for (size_t channel = 0; channel < 3; ++channel) {
        const float step = (with.rgba[at + channel] - without.rgba[at + channel]) / 255.f;
        squares += step * step;
      }
      if (std::sqrt(squares) < kUnchanged) continue;
      change.mean += std::sqrt(squares);
      ++change.pixels;
    }
  }
  if (change.pixels > 0) change.mean /= static_cast<float>(change.pixels);
  return change;
}

class FoeContrast : public engine::Drawn<LevelPlay> {
 protected:
  // The hero's lock frames the foe, and fades where it stands over the hero: what is measured is the body.
  static void HideTheLock() {
    for (const auto& cursor :
         {Deref(UIIndex::Instance()).lockingEffect, Deref(UIIndex::Instance()).selectCursor})
      if (TargetCursor* shown = cursor.Get()) shown->Hide();
  }

  // A monster without its rim on a floor cell in view, as the picture shows it.
  static std::optional<Change> SeenOnTheFloor(LevelGeneratorNew& level, const PlayerEntity& hero,
                                              const WeightMonster& monster) {
    const std::deque<Graph2dNode> floor =
        level.map->SearchFloor({level.map->PositionToPoint(hero.Position2D())});
    for (size_t i = 6; i < floor.size(); i += 9) {
      const engine::Vec3 at = ToVec3(level.map->PointToCenterPosition(floor[i].point));
      if (Distance(engine::Vec2(at.x, at.y), hero.Position2D()) > kInView) continue;
      auto* made = level.GenOneEnemy({.position = at,
                                      .prefabInfo = *DataManager::Instance().GetMonsterPrefab(monster),
                                      .dontTryDeactive = true});
      EnemyEntity* foe = GetEntity<EnemyEntity>(made);
      if (!foe) continue;
      StepSeconds(0.6f);  // it has come in
      for (engine::Renderer* part : made->GetComponentsInChildren<engine::Renderer>())
        part->properties.SetColor("_RimColor", engine::Color::Clear());
      // Its own light goes with it: on a pale floor the faint edge of that pool counts as changed pixels
      // and waters the body's change down, the more the paler the floor, though it is no part of the body.
      if (engine::SpriteRenderer* light = foe->PrefabInstance().roleLightSprite.Get())
        light->Object().SetActive(false);
      foe->SetPosition(at);
      foe->StopMove(false);
      Step();
      HideTheLock();
      const engine::Vec3 middle = engine::Camera::Main()->WorldToScreenPoint(at);
      const engine::Bitmap with = engine::Graphics::Screenshot();
      foe->SetPosition(at + engine::Vec3(0, 100, 0));
      Step();
      HideTheLock();
      const engine::Bitmap without = engine::Graphics::Screenshot();
      foe->DestroyThis(/*immediately=*/true);
      Step();
      const Change change = Compare(with, without, {static_cast<int>(middle.x), static_cast<int>(middle.y)});
      if (change.pixels >= kFewestPixels) return change;
    }
    return std::nullopt;
  }

  // A bilge rat held still on a floor cell that the screen shows inside the rectangle, after the HUD there
  // has had time to fade. Null when no floor near the hero lies there.
  static EnemyEntity* HoldARatUnder(LevelGeneratorNew& level, const PlayerEntity& hero, Bounds screen) {
    constexpr int kBilgeRat = 101;
    constexpr float kInset = 16;  // pixels, so that the whole rat is under it
    const Bounds inside{screen.center, glm::max(screen.extents - kInset, engine::Vec2(0))};
    for (const Graph2dNode& cell : level.map->SearchFloor({level.map->PositionToPoint(hero.Position2D())})) {
      const engine::Vec3 at = ToVec3(level.map->PointToCenterPosition(cell.point));
      if (!inside.Contains(engine::Vec2(engine::Camera::Main()->WorldToScreenPoint(at)))) continue;
      EnemyEntity* rat = GetEntity<EnemyEntity>(
          level.GenOneEnemy({.position = at,
                             .prefabInfo = *DataManager::Instance().GetMonsterPrefab(kBilgeRat),
                             .dontTryDeactive = true}));
      for (int frame = 0; rat && frame < 60; ++frame) {
        rat->SetPosition(at);
        rat->StopMove(false);
        Step();
      }
      return rat;
    }
    return nullptr;
  }

  // Holds a bilge rat under the mini-map's window, the skill bar and the heroes' panel, tells `check` of
  // each, and takes the rat away again.
  void WithARatUnderEachSeeThroughPart(const std::function<void(SceneObject&, Bounds, EnemyEntity&)>& check) {
    const auto partsOf = [](const UIIndex& hud) {
      return std::array{Deref(hud.miniMapUI).sceneObjectsOn.at(0).Get(), &Deref(hud.skillSlotsGroup).Object(),
                        &Deref(hud.charStatuses).Object()};
    };
    // A level whose floor near the hero lies under each part in turn: the heroes' corner is often wall.
    for (size_t index = 0; index < 3; ++index) {
      bool held = false;
      for (int seed = 2; seed < 8 && !held; ++seed) {
        LevelGeneratorNew* level = const_cast<LevelGeneratorNew*>(Generate(101, seed));
        ASSERT_TRUE(level);
        const PlayerEntity& hero = Deref(AloneOnTheLevel());
        SceneObject* part = partsOf(Deref(UIIndex::Instance()))[index];
        SCOPED_TRACE(part->name);
        ASSERT_TRUE(part->IsActive());
        const Bounds bounds = engine::UIRect::Of(*part).WorldBounds();
        EnemyEntity* rat = HoldARatUnder(*level, hero, bounds);
        if (!rat) continue;
        held = true;
        check(*part, bounds, *rat);
        rat->DestroyThis(/*immediately=*/true);
        Step();
      }
      EXPECT_TRUE(held) << "no floor under part " << index;
    }
  }
};

// The kinds that a level's settings can place on it, each once.
std::vector<const WeightMonster*> KindsOf(int levelId) {
  const LevelSetting& setting = Deref(DataManager::Instance().TryGetLevelSetting(levelId));
  std::vector<const WeightMonster*> kinds;
  for (const std::vector<WeightMonster>* list : {&setting.fixedEnemy, &setting.randomEnemy}) {
    for (const WeightMonster& monster : *list) {
      if (std::ranges::none_of(kinds, [&](const WeightMonster* kind) { return kind->id == monster.id; }))
        kinds.push_back(&monster);
    }
  }
  return kinds;
}

TEST_F(FoeContrast, EveryMonsterOfTheFirstChaptersStandsApartFromItsFloorByItsBody) {
  ASSERT_TRUE(engine::Graphics::IsStarted());
  const bool cheap = engine::Graphics::TakesCheapPasses();
  for (const int levelId : {101, 102, 103, 201, 301}) {
    const LevelGeneratorNew* level = Generate(levelId, 2);
    ASSERT_TRUE(level);
    const PlayerEntity& hero = Deref(AloneOnTheLevel());
    for (const WeightMonster* monster : KindsOf(levelId)) {
      const MonsterData* row = DataManager::Instance().GetMonsterData(*monster);
      for (const bool cheapPasses : {false, true}) {
        SCOPED_TRACE(fmt::format("{} on level {} {}", row ? row->name : std::to_string(monster->id), levelId,
                                 cheapPasses ? "on the processor's path" : "on a card's path"));
        engine::Graphics::SetCheapPasses(cheapPasses);
        const std::optional<Change> seen =
            SeenOnTheFloor(const_cast<LevelGeneratorNew&>(*level), hero, *monster);
        ASSERT_TRUE(seen) << "no floor in view showed it";
        EXPECT_GE(seen->mean, kLeastChange) << "dark on dark, over " << seen->pixels << " pixels";
      }
    }
  }
  engine::Graphics::SetCheapPasses(cheap);
}

TEST_F(FoeContrast, AMonsterUnderTheMiniMapTheSkillBarOrTheHeroesPanelShowsThrough) {
  WithARatUnderEachSeeThroughPart([&](SceneObject& part, Bounds, EnemyEntity& rat) {
    auto* seeThrough = part.GetComponent<SeeThroughOverFoes>();
    ASSERT_TRUE(seeThrough) << "it hides what stands under it";
    auto* group = part.GetComponent<engine::CanvasGroup>();
    ASSERT_TRUE(group);
    EXPECT_FLOAT_EQ(group->alpha, seeThrough->seeThroughAlpha);

    // The fade held where it is, so that the picture changes by the rat alone.
    const float fade = std::exchange(seeThrough->fadeSeconds, 1e9f);
    const engine::Bitmap with = engine::Graphics::Screenshot();
    const engine::Vec3 at = rat.Position();
    const engine::Vec3 middle = engine::Camera::Main()->WorldToScreenPoint(at);
    rat.SetPosition(at + engine::Vec3(0, 100, 0));
    Step();
    const engine::Bitmap without = engine::Graphics::Screenshot();
    const Change change = Compare(with, without, {static_cast<int>(middle.x), static_cast<int>(middle.y)});
    EXPECT_GE(change.mean, kLeastChange) << "over " << change.pixels << " pixels";
    EXPECT_GE(change.pixels, kFewestPixels / 2);

    seeThrough->fadeSeconds = fade;
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 1) << "it stays faded with nothing under it";
  });
}

// A game without a window, as the bot's and the benchmarks' fights run, draws no HUD: a monster under the
// skill bar or the mini-map leaves them as they are, and the fight spends nothing looking for it.
class HeadlessHud : public FoeContrast {
 protected:
  void Configure(engine::ApplicationConfig& config) override { config.headless = true; }
};

TEST_F(HeadlessHud, AMonsterUnderTheHudFadesNothing) {
  WithARatUnderEachSeeThroughPart([](SceneObject& part, Bounds bounds, EnemyEntity&) {
    ASSERT_TRUE(SeeThroughOverFoes::AnyFoeUnder(bounds)) << "the rat stands under it";
    const auto* group = part.GetComponent<engine::CanvasGroup>();
    EXPECT_TRUE(!group || group->alpha == 1) << "faded with nobody to see it";
  });
}

// A chest under the skill bar lets the level show through as a monster does, and the bar comes back once the
// chest has gone.
TEST_F(FoeContrast, AChestUnderTheSkillBarShowsThrough) {
  LevelGeneratorNew& level = const_cast<LevelGeneratorNew&>(Deref(Generate(101, 2)));
  const PlayerEntity& hero = Deref(AloneOnTheLevel());
  SceneObject& bar = Deref(UIIndex::Instance()).skillSlotsGroup->Object();
  const Bounds bounds = engine::UIRect::Of(bar).WorldBounds();
  const Bounds inside{bounds.center, glm::max(bounds.extents - 16.f, engine::Vec2(0))};
  TreasureBoxEntity* chest = nullptr;
  for (const Graph2dNode& cell : level.map->SearchFloor({level.map->PositionToPoint(hero.Position2D())})) {
    const engine::Vec2 at = level.map->PointToCenterPosition(cell.point);
    if (!inside.Contains(engine::Vec2(engine::Camera::Main()->WorldToScreenPoint(ToVec3(at))))) continue;
    chest = level.GenOneTreasure(ToVec3(at), cell.point, /*level=*/-1, /*isHide=*/false, nullptr,
                                 /*cannotSell=*/false, /*dropId=*/0);
    break;
  }
  ASSERT_TRUE(chest) << "no floor under the skill bar";
  StepSeconds(0.5f);
  const auto& group = Deref(bar.GetComponent<engine::CanvasGroup>());
  const auto& seeThrough = Deref(bar.GetComponent<SeeThroughOverFoes>());
  EXPECT_FLOAT_EQ(group.alpha, seeThrough.seeThroughAlpha);
  chest->DestroyThis(/*immediately=*/true);
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(group.alpha, 1) << "it stays faded with nothing under it";
}

}  // namespace
}  // namespace game
