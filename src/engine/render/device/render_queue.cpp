/*
 * Keeps the shared list of enabled renderers and masks, and turns it into draw calls for one
 * camera. Each drawing filters the renderers by layer and view, builds a row of sort keys for each
 * one left, sorts by them and draws in that order, with its masks around a renderer that asks for
 * them. One counter numbers the enablings of renderers and groups alike, so no two keys tie: at
 * equal layer, order and depth, the one enabled later is painted on top.
 */
#include "engine/render/device/render_queue.h"

#include "engine/core/log.h"
#include "engine/render/batch.h"
#include "engine/render/camera.h"
#include "engine/render/sorting.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/tile_map.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

struct Registry {
  // A listed renderer's slot is its index here; a negative slot means it is not listed.
  std::vector<Renderer*> renderers;
  std::vector<Ref<SpriteMask>> masks;
  int64_t enablings = 0;
};

// Never destroyed, because renderers that are still alive at exit take themselves off it.
Registry& Enabled() {
  static Registry& registry = *new Registry;
  return registry;
}

// The nearest enabled group at or above a transform.
const SortingGroup* GroupOf(const Transform* transform) {
  for (; transform; transform = transform->Parent()) {
    const SortingGroup* group = transform->GetComponent<SortingGroup>();
    if (group && group->IsEnabled()) return group;
  }
  return nullptr;
}

// A larger value sorts later and so paints on top: a z of -2 gives 2. NaN would break the strict
// ordering that the sort relies on, so a z that is not finite counts as 0.
float Nearness(const Component& component) {
  const float z = component.GetTransform().Position().z;
  return std::isfinite(z) ? -z : 0;
}

void DrawMasksFor(const Renderer& renderer, Batch& batch) {
  batch.SetMaterial(nullptr);
  for (const Ref<SpriteMask>& mask : Enabled().masks) {
    if (!mask || !mask->sprite.Get()) continue;
    const SortingGroup* group = GroupOf(&mask->GetTransform());
    // A mask inside a group cuts only renderers beneath that group; one outside any group cuts all
    // that ask for masks.
    if (group && !renderer.GetTransform().IsChildOf(group->GetTransform())) continue;
    batch.SetTransform(mask->GetTransform().WorldMatrix());
    batch.AddSprite(*mask->sprite, {1, 1, 1, 1});
  }
}

}  // namespace

void RenderQueue::Add(Renderer& renderer) {
  if (renderer.slot >= 0) return;
  renderer.slot = static_cast<int>(Enabled().renderers.size());
  renderer.enabledAt = ++Enabled().enablings;
  Enabled().renderers.push_back(&renderer);
}

void RenderQueue::Remove(Renderer& renderer) {
  if (renderer.slot < 0) return;
  std::vector<Renderer*>& renderers = Enabled().renderers;
  // The last entry fills the gap, so no other slot changes: taking A from A, B, C leaves C, B. The
  // sort by keys makes up for the lost order. The slot is reset last, since the renderer may
  // itself be the last entry.
  renderers[renderer.slot] = renderers.back();
  renderers.back()->slot = renderer.slot;
  renderers.pop_back();
  renderer.slot = -1;
}

void RenderQueue::Add(SpriteMask& mask) { Enabled().masks.push_back(&mask); }

void RenderQueue::Remove(SpriteMask& mask) { std::erase(Enabled().masks, Ref<SpriteMask>(&mask)); }

// Groups are found by walking up the transforms, so they need no list, only a number.
void RenderQueue::Add(SortingGroup& group) { group.enabledAt = ++Enabled().enablings; }

RenderQueue::Item RenderQueue::MakeItem(Renderer& renderer) {
  const auto keyOf = [](const auto& sorted) {
    return Key{SortingLayers::Rank(sorted.sortingLayer), sorted.sortingOrder, Nearness(sorted),
               sorted.enabledAt};
  };
  Item item{.keys = {}, .renderer = &renderer};
  int groups = 0;
  for (const SortingGroup* group = GroupOf(&renderer.GetTransform()); group;
       group = GroupOf(group->GetTransform().Parent())) {
    // The walk runs outwards, so each group pushes the inner ones back: A inside B ends as B, A,
    // renderer. With four groups the innermost fills the last place, and the renderer's own key
    // overwrites it.
    std::shift_right(item.keys.begin(), item.keys.end(), 1);
    item.keys[0] = keyOf(*group);
    groups = std::min(groups + 1, kDeepestGroups);
  }
  item.keys[groups] = keyOf(renderer);
  return item;
}

void RenderQueue::DrawItem(Renderer& renderer, Batch& batch) {
  if (renderer.maskInteraction != MaskInteraction::None) {
    batch.BeginMask();
    DrawMasksFor(renderer, batch);
    batch.UseMask(renderer.maskInteraction == MaskInteraction::VisibleInsideMask);
  }
  // Set only now, because drawing the masks changes the batch's transform and material.
  batch.SetTransform(renderer.GetTransform().WorldMatrix());
  batch.SetMaterial(&renderer.SharedMaterial(), &renderer.properties);
  Guarded(renderer.Name(), [&] { renderer.Draw(batch); });
  batch.EndMask();
}

// Adds to the batches without clearing them, so several calls can gather in one.
void RenderQueue::Draw(const Camera& camera, uint32_t layerMask, Batch& batch, Batch* sharp) {
  items.clear();
  for (Renderer* renderer : Enabled().renderers) {
    if ((layerMask >> renderer->Object().Layer() & 1) == 0) continue;
    if (renderer->LocalBounds() && !camera.Sees(renderer->WorldBounds(), -Nearness(*renderer))) continue;
    items.push_back(MakeItem(*renderer));
  }
  std::ranges::sort(items, [](const Item& a, const Item& b) { return a.keys < b.keys; });

  const Rect view = camera.VisibleRect();
  batch.viewMin = {view.x, view.y};
  batch.viewMax = {view.x + view.width, view.y + view.height};
  if (sharp == nullptr) {
    for (const Item& item : items) DrawItem(*item.renderer, batch);
    return;
  }
  sharp->viewMin = batch.viewMin;
  sharp->viewMax = batch.viewMax;
  // Where the sharp batch has drawn, a little wider for the eye's angle on what lies nearer.
  constexpr float kMargin = 0.25f;
  std::vector<Bounds> covered;
  for (const Item& item : items) {
    Renderer& renderer = *item.renderer;
    const bool over = [&] {
      if (renderer.WantsScreenPixels()) return true;
      if (covered.empty() || dynamic_cast<const TileMapRenderer*>(&renderer)) return false;
      // Without bounds an overlap cannot be ruled out, so it counts as one.
      if (!renderer.LocalBounds()) return true;
      const Bounds bounds = renderer.WorldBounds();
      return std::ranges::any_of(covered, [&](const Bounds& drawn) { return drawn.Intersects(bounds); });
    }();
    if (!over) {
      DrawItem(renderer, batch);
      continue;
    }
    const size_t first = sharp->Vertices().size();
    DrawItem(renderer, *sharp);
    // What added no vertices covers nothing, and its limits would stay at their inverted starting
    // values.
    if (sharp->Vertices().size() == first) continue;
    Vec2 min(std::numeric_limits<float>::max()), max(-std::numeric_limits<float>::max());
    for (size_t i = first; i < sharp->Vertices().size(); ++i) {
      min = glm::min(min, Vec2(sharp->Vertices()[i].position));
      max = glm::max(max, Vec2(sharp->Vertices()[i].position));
    }
    covered.push_back(Bounds::FromMinMax(min - kMargin, max + kMargin));
  }
}

}  // namespace engine
