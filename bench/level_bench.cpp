// Levels and saves: generating an ordinary level, and the run's save against plain MessagePack of the same
// values.
#include <benchmark/benchmark.h>

#include <msgpack.hpp>

#include "bench_engine.h"
#include "engine/core/application.h"
#include "engine/reflect/record.h"
#include "engine/scene/scene_object.h"
#include "game/flow/game_controller.h"
#include "game/foundation/game_functions.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/storage/records/main_game_save_data.h"
#include "game/storage/user_data_manager.h"

namespace game {
namespace {

constexpr int kOrdinaryLevel = 102;

// The generator's stages alone, run back to back on a level that has just been entered: the scene, the
// heroes and the map view are made beforehand, untimed.
void GenerateLevel(benchmark::State& state) {
  int seed = 2;
  int enemies = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!EnterLevelFromMenu(kOrdinaryLevel, seed)) return state.SkipWithError("the level did not get ready");
    // A fresh copy of the level's generator, made as the scene made the first.
    const LevelGeneratorNew& original = Deref(GameController::Instance()->levelGen);
    LevelGeneratorNew& gen = Deref(Instantiate(original.Object()).GetComponent<LevelGeneratorNew>());
    gen.miniMap = original.miniMap;  // Made once per level, before the stages, so the copy shares it.
    GameFunctions::InitRandomState(seed++);
    Routine stages = gen.InitNewGameCoroutine();
    state.ResumeTiming();
    while (stages.Step()) {
    }
    state.PauseTiming();
    enemies += gen.EnemyCount;
    state.ResumeTiming();
  }
  state.counters["enemies"] =
      static_cast<double>(enemies) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(GenerateLevel)->Unit(benchmark::kMillisecond);

// The save of a level that has been played for a few seconds, as bytes.
const Bytes& MidLevelSave() {
  static const Bytes bytes = [] {
    Bytes out;
    if (!EnterLevelFromMenu(kOrdinaryLevel, 1)) return out;
    GameController& controller = *GameController::Instance();
    for (int frame = 0; frame < 60 * 60 && !controller.IsGameReadyForSave; ++frame) Application::RunFrame();
    for (int frame = 0; frame < 60 * 3; ++frame) Application::RunFrame();
    controller.SaveGame(false);
    UserDataManager::ExistGameSaveData(/*reload=*/true);
    if (const std::shared_ptr<MainGameSaveData> save = UserDataManager::GameSaveData())
      RecordWriter(out).Write(*save);
    if (out.empty()) std::abort();  // no save was made
    return out;
  }();
  return bytes;
}

void SaveEncode(benchmark::State& state) {
  MainGameSaveData save;
  RecordReader(MidLevelSave()).Read(save);
  Bytes out;
  for (auto _ : state) {
    out.clear();
    RecordWriter(out).Write(save);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(SaveEncode)->Unit(benchmark::kMicrosecond);

void SaveDecode(benchmark::State& state) {
  const Bytes& bytes = MidLevelSave();
  for (auto _ : state) {
    MainGameSaveData save;
    RecordReader(bytes).Read(save);
    benchmark::DoNotOptimize(&save);
  }
}
BENCHMARK(SaveDecode)->Unit(benchmark::kMicrosecond);

msgpack::object_handle PlainTree() {
  const Bytes& bytes = MidLevelSave();
  return msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void RawPack(benchmark::State& state) {
  const msgpack::object_handle tree = PlainTree();
  msgpack::sbuffer out;
  for (auto _ : state) {
    out.clear();
    msgpack::pack(out, tree.get());
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(RawPack)->Unit(benchmark::kMicrosecond);

void RawUnpack(benchmark::State& state) {
  const Bytes& bytes = MidLevelSave();
  for (auto _ : state) {
    msgpack::object_handle tree = msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    benchmark::DoNotOptimize(tree.get().type);
  }
}
BENCHMARK(RawUnpack)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game
