/*
 * Builds the level's map over several frames and then keeps it in step with the camera.
 * InitCoroutine sets the shader values and fills the LevelMap through BuildAll, whose final flag
 * lets UpdateMap start. From then on, the late frame works out the view in cells, shows the
 * partitions there and refreshes the mini map. A change of view or of the player's cell also
 * renews the lists of reachable cells.
 */
#include "game/level/objects/map/map_render_controller.h"

#include "engine/reflect/type.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "game/data/settings/chapter_setting.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/game_state.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/run_context.h"
#include "game/foundation/run_session.h"
#include "game/level/generation/path/map_path_controller.h"
#include "game/level/objects/map/level_map.h"
#include "game/player/player_entity.h"

namespace game {
namespace {

constexpr int kRevealedWallDepth = 2;
constexpr float kPremadeFirstView = 10;  // world units from the origin

Ref<MapRenderController> current;

}  // namespace

ENGINE_DESCRIBE(MapRenderController) {
  type.Base<Component>();
  ENGINE_FIELD(miniMapItemSize);
}

MapRenderController* MapRenderController::Current() { return current; }

void MapRenderController::OnCreate() {
  current = this;
  GameState::OnResolutionChanged.Subscribe(this, [this] { OnResolutionChanged(); });
}

void MapRenderController::OnLateFrame() {
  if (const RunContext* run = RunContext::Current(); !run || !run->InGamePhase() || !map) return;
  // This comes first because UpdateMap reads the view corners that it sets.
  UpdateViewPort();
  UpdateMap();
  UpdateMiniMap();
}

void MapRenderController::ReportStep() const {
  if (OnStep) OnStep();
}

Routine MapRenderController::InitCoroutine() {
  SetLevelMats();
  ClearMiniMap();
  ReportStep();
  co_await NextFrame();
  co_await BuildAll();
  ReportStep();
  co_await NextFrame();
  if (!Deref(RunContext::Current()).NormalLevel()) {
    // A level that is not a normal one gets a fixed first view from the origin, in world units.
    levelMap->UpdateView(Vec2(0), Vec2(kPremadeFirstView));
  } else if (DebugSettings::Instance().showWholeMiniMapAtStart) {
    ShowWholeMiniMap();
  }
  ReportStep();
  co_await NextFrame();
  InitVisitedMiniMap();
}

Routine MapRenderController::BuildAll() {
  // Handed over before the layers are filled, so that the map's own pauses report progress too.
  levelMap->OnStep = OnStep;
  co_await EndOfFrame();
  for (const MapLayer layer : LevelMap::NormalLayer) {
    // The layer's numeric value is its index in the palette grids; layers beyond their end are
    // left unfilled.
    const auto index = static_cast<size_t>(layer);
    if (index >= map->prePaletteTiles.size()) continue;
    co_await levelMap->SetLayerCoroutine(layer, map->prePaletteTiles[index], map->prePaletteRotate.at(index));
  }
  if (!dontBuildWallMesh) co_await levelMap->BuildShadowMeshes();
  co_await EndOfFrame();
  // Set after tiles and shadows are done: an earlier UpdateView would have its partitions switched
  // off again by the shadow routine.
  isBuiltDone = true;
  if (DebugSettings::Instance().showWholeMapAtStart) levelMap->UpdateView(IntVector2(), map->size);
}

void MapRenderController::SetLevelMats() {
  // Kept so that ClearLevelMats resets the parameters of the same chapter, even if the session has
  // moved on.
  settedMatsChapterSetting = RunSession::Current().ChapterSettings();
  if (settedMatsChapterSetting == nullptr) return;
  _paramSetted = true;
  for (const LevelShaderGlobalParam& param : settedMatsChapterSetting->levelShaderGlobalParams) {
    // An empty list would leave the clamp below without a valid index.
    if (param.sectionValues.empty()) continue;
    // Sections count from 1, and later ones reuse the last value: with three values, section 5
    // takes index 2.
    const int index =
        Clamp(RunSession::Current().Section() - 1, 0, static_cast<int>(param.sectionValues.size()) - 1);
    ShaderGlobals::SetFloat(param.setPropertyName, param.sectionValues[index]);
  }
}

void MapRenderController::ClearLevelMats() {
  if (!_paramSetted || settedMatsChapterSetting == nullptr) return;
  for (const LevelShaderGlobalParam& param : settedMatsChapterSetting->levelShaderGlobalParams) {
    ShaderGlobals::SetFloat(param.setPropertyName, param.defaultValue);
  }
}

// Answers a number that grows by one when the view or the player's cell changes, so a caller can
// compare it with the last one it saw. Without a run, camera or map it stays as it is.
int MapRenderController::UpdateViewPort() {
  const RunContext* run = RunContext::Current();
  const Camera* camera = Camera::Main();
  if (run == nullptr || camera == nullptr || !map) return _viewPortDirtySeq;
  const Rect view = camera->VisibleRect();
  minWorldPos = view.Min();
  maxWorldPos = view.Max();
  // Stores the new cell and tells whether it differs from the old one.
  const auto moves = [](IntVector2& cell, IntVector2 to) { return std::exchange(cell, to) != to; };
  viewPortDirty = moves(viewP1, map->ClampPoint(map->PositionToPoint(minWorldPos)));
  // The |= matters: a short-circuiting || would skip the call, and so leave viewP2 old, when the
  // first corner had moved.
  viewPortDirty |= moves(viewP2, map->ClampPoint(map->PositionToPoint(maxWorldPos)));
  playerPointDirty = false;
  if (const BattleEntity* player = run->HeroEntity(); player && run->Paths()) {
    playerPointDirty = moves(lastPlayerP, map->PositionToPoint(player->Position2D()));
    if (viewPortDirty || playerPointDirty) SearchReachableCells();
  }
  return _viewPortDirtySeq += viewPortDirty || playerPointDirty;
}

void MapRenderController::SearchReachableCells() {
  // The search looks a little beyond the view's longer sides.
  const IntVector2 size = viewP2 - viewP1;
  const int halfExcess = (size.x - size.y) / 2;
  // Grows the shorter axis towards a square, up to the limit: for a size of 30x20 the half excess
  // is 5, so y gains up to 5 cells at both ends and x none.
  const IntVector2 growth(Clamp(-halfExcess, 0, ViewPortMapExtraEdgeAppend),
                          Clamp(halfExcess, 0, ViewPortMapExtraEdgeAppend));
  Deref(Deref(RunContext::Current()).Paths())
      .FindPointsHavePathInRect(lastPlayerP, viewP1 - growth, viewP2 + growth, kRevealedWallDepth,
                                playerPathPointsAndWallInView);
  // The copy appends, so the cells of the last search must go first.
  playerPathPointsInView.clear();
  std::ranges::copy_if(playerPathPointsAndWallInView, std::back_inserter(playerPathPointsInView),
                       [&](const VisitedPoint& visited) { return map->IsFloor(visited.point); });
}

void MapRenderController::UpdateMap() {
  if (isBuiltDone && !DebugSettings::Instance().showWholeMapAtStart) levelMap->UpdateView(viewP1, viewP2);
}

Vec2 MapRenderController::ClampPosInView(Vec2 point, float edge) const {
  // Uses the corners from the last UpdateViewPort. The edge must not exceed half the view's size,
  // or the bounds would cross.
  return {Clamp(point.x, minWorldPos.x + edge, maxWorldPos.x - edge),
          Clamp(point.y, minWorldPos.y + edge, maxWorldPos.y - edge)};
}

void MapRenderController::GenKey(Vec2 position) {
  if (!map) return;
  keyGened = true;
  keyPoint = map->PositionToPoint(position);
}

}  // namespace game
