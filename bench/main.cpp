#include <benchmark/benchmark.h>

#include "bench_engine.h"
#include "engine/core/large_pages.h"

int main(int argc, char** argv) {
  // As the game runs, so that the frames are timed as they run there.
  engine::UseLargeHeapPages(argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  game::StopEngine();
  return 0;
}
