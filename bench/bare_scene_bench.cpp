#include <benchmark/benchmark.h>

#include <cmath>

#include "bench_engine.h"
#include "engine/core/application.h"
#include "engine/render/camera.h"
#include "engine/scene/template.h"
#include "game/ui/panels/ui_controller.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

void StartEmptyScene() {
  StartEngineOnce();
  static const bool made = [] {
    Instantiate(*Template::FromJson(R"({"position": [10, 10, -10],
        "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 5}]})"));
    Instantiate(*Template::FromJson(R"({"components": [{"type": "ObjectsManager"}]})"));
    return true;
  }();
  (void)made;
}

// A level of 400 × 400 units: a dozen crates in view, and the rest asleep in the cells out of it. What sleeps
// must not slow the frame down.
void IdleLevel(benchmark::State& state) {
  // This file's name has it registered, and so run, before those that load the game's scenes.
  if (UIController::Instance()) return state.SkipWithError("a scene of the game is loaded");
  StartEmptyScene();
  ObjectsManager& objects = *ObjectsManager::Instance();
  objects.Clear();
  objects.PreInit();
  objects.Init(400, 400);
  for (int i = 0; i < 12; ++i)
    objects.CreateObject(ResType::PrefabObjects, "Dung/Crate",
                         {4.f + float(i % 6) * 2.5f, 8.f + float(i / 6) * 3, 0});
  const int stored = static_cast<int>(state.range(0));
  // Spread evenly over the far part of the level, whatever their number.
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(stored))));
  const float spacing = 350.f / static_cast<float>(side);
  for (int i = 0; i < stored; ++i) {
    const Vec3 at{40 + static_cast<float>(i % side) * spacing, 40 + static_cast<float>(i / side) * spacing,
                  0};
    objects.CreateObject(ResType::PrefabObjects, "Dung/Crate", at);
  }
  objects.CheckCellStatus(true);
  for (int i = 0; i < 10; ++i) Application::RunFrame();
  for (auto _ : state) Application::RunFrame();
  state.counters["views"] = static_cast<double>(objects.GetAllActiveEntities().size());
}
BENCHMARK(IdleLevel)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game
