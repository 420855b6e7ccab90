#include <benchmark/benchmark.h>

#include "bench_engine.h"
#include "engine/imgui/immediate_gui.h"
#include "engine/render/batch.h"
#include "game/devtools/inspector/editable_object_drawer.h"
#include "game/foundation/diagnostics/debug_settings.h"

namespace game {
namespace {

// One layout and draw pass of the whole developer settings: a window tall enough to show every member,
// painted into a batch as the screen would be. The layout is made anew each frame, as after any change,
// though the window reuses it while nothing changes.
void InspectorFrame(benchmark::State& state) {
  StartEngineOnce();
  EditableObjectGUILayoutDrawer drawer(DebugSettings::Instance(), /*isInGameGUI=*/true);
  ImmediateGui::AddWindow("InspectorFrame", [&drawer] {
    if (ImmediateGui::Begin("DebugSettings", Rect{0, 0, 560, 20000})) {
      drawer.SetLayoutDirty();
      drawer.Collect();
      drawer.Layout(ImmediateGui::ContentRect());
      drawer.Draw();
    }
    ImmediateGui::End();
    MyGUILayout::__DrawPopupWindow__();
  });
  Batch batch;
  for (int i = 0; i < 3; ++i) ImmediateGui::RunFrame(1.f / 60);  // The first frames build the caches.
  for (auto _ : state) {
    ImmediateGui::RunFrame(1.f / 60);
    batch.Clear();
    ImmediateGui::DrawInto(batch);
  }
  state.counters["triangles"] = static_cast<double>(batch.Indices().size() / 3);
  ImmediateGui::RemoveWindow("InspectorFrame");
}
BENCHMARK(InspectorFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game
