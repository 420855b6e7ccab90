/*
 * Creates the views that entities are shown with, and parks used ones so that later requests can
 * take them again. PrepareObjects fills the pool ahead of need: CountNeedPreparePrefabs works out
 * how many views of each template to make, and PrepareObject makes them and passes each to
 * PoolObject. AcquireRenderObject serves all of these paths and remembers the template's pose,
 * which PoolObject puts back later.
 */
#include "engine/particles/particle_system.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/fx/skill_effect.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

constexpr int kViewsPreparedPerFrame = 32;
constexpr std::string_view kPooledMark = "_pool";
// Room in a new view's name for the entity names it will carry, each with its number and the pool's mark, so
// that handing it on from the pool does not grow the name in the middle of a fight.
constexpr size_t kNameRoom = 32;

}  // namespace

RenderObject* ObjectsManager::AcquireRenderObject(const PrefabInfo& prefab, bool usePool) {
  if (!prefab.IsSet()) return nullptr;
  if (RenderObject* pooled = usePool && pool ? pool->Pop(prefab) : nullptr) return pooled;

  SceneObject* object = ResourceManager::CreateFromPrefab(prefab, Vec3(0));
  if (!object) {
    LogError("Cannot create an object of the template '{}'", prefab.ToString());
    return nullptr;
  }
  object->name.reserve(object->name.size() + kNameRoom);
  RenderObject& view = FindOrAddView(*object);
  view.prefabInfo = prefab;
  view.InitPrefabSubObjects();
  view.RememberTemplatePose();
  return &view;
}

RenderObject& ObjectsManager::FindOrAddView(SceneObject& object) {
  const std::vector<RenderObject*> views = object.GetComponents<RenderObject>();
  // Of several views on one object the highest EntityPriority wins, and the first among equals.
  if (!views.empty()) return *std::ranges::max(views, {}, &RenderObject::EntityPriority);

  LogWarning("Created obj '{}' missing RenderObject component", object.name);
  std::unique_ptr<RenderObject> view = std::make_unique<RenderObject>();
  if (auto* particles = object.GetComponent<ParticleSystem>()) {
    auto effect = std::make_unique<SkillEffect>();
    effect->particle = particles;
    // A pooled view must not destroy itself.
    if (particles->stopAction == ParticleStopAction::Destroy)
      particles->stopAction = ParticleStopAction::None;
    view = std::move(effect);
  }
  LogWarning("Add {} component to {}", view->TypeName(), object.name);
  return static_cast<RenderObject&>(object.AddComponent(std::move(view)));
}

bool ObjectsManager::PoolObject(RenderObject& view, bool resetParentTransform) {
  view.OnReset();
  if (view.spriteController) view.spriteController->Release();
  view.Object().SetActive(false);
  // The next mount gives it its entity's name again.
  view.Object().name += kPooledMark;
  Transform* root = GetObjectTypeRoot(RenderObjectType::Default);
  // The template's pose replaces the world pose that the move would keep.
  if (resetParentTransform && root) view.GetTransform().SetParent(root, !view.HasTemplatePose());
  view.RestoreTemplatePose();
  // Pushed last, so that a view enters the pool already reset, inactive and renamed.
  if (pool) pool->Push(view);
  return true;
}

RenderObject* ObjectsManager::GetPrefabInstance(const PrefabInfo& prefab) {
  if (RenderObject* cached = prefabInstances[prefab]) return cached;
  // Made outside the pool, since the instance stays cached here and is shared by later callers. A
  // failure is stored as null, so the next call tries again.
  RenderObject* instance = AcquireRenderObject(prefab, /*usePool=*/false);
  if (instance) instance->Object().SetActive(false);
  prefabInstances[prefab] = instance;
  return instance;
}

void ObjectsManager::PrepareObject(const PrefabInfo& prefab, int amount) {
  for (int made = 0; made < amount; ++made) {
    // Taking from the pool here would hand back the view just pushed, and the pool would not grow.
    RenderObject* view = AcquireRenderObject(prefab, /*usePool=*/false);
    // The same template would fail again, so the rest of the amount is given up.
    if (!view) return;
    PoolObject(*view);
  }
}

Routine ObjectsManager::PrepareObjects(int level) {
  int madeThisFrame = 0;
  for (const auto& [prefab, amount] :
       CountNeedPreparePrefabs(level < 1 ? DefaultPreparePrefabCellCount : level)) {
    LogInfo("Prepare Objects: '{}' [{}]", prefab.ToString(), amount);
    PrepareObject(prefab, amount);
    madeThisFrame += amount;
    // A prefab's batch is never split, and the excess counts against later frames. With batches of
    // 20 and 20, the total of 40 passes 32, so it waits one frame and carries 8 over.
    if (madeThisFrame <= kViewsPreparedPerFrame) continue;
    co_await NextFrame();
    madeThisFrame -= kViewsPreparedPerFrame;
  }
}

// Sums the largest per-cell counts of each prefab, enough for that many of its fullest cells to
// wake together. Sleeping counts of 5, 2 and 7 at level 2 give 7 + 5 = 12.
OrderedMap<PrefabInfo, int> ObjectsManager::CountNeedPreparePrefabs(int level) const {
  OrderedMap<PrefabInfo, std::vector<int>> countsByCell;
  OrderedMap<PrefabInfo, std::vector<AssetRef<Template>>> subAssets;
  for (const CellList& sleeping : sleepObjectsByCell) {
    OrderedMap<PrefabInfo, int> counts;
    for (const RenderEntity* entity : sleeping) {
      if (!entity) {
        LogWarning("Skip null entity in sleepObjectsByCell");
      } else if (!entity->prefabInfo.IsSet()) {
        LogInfo("Skip entity without prefabInfo in sleepObjectsByCell");
      } else {
        ++counts[entity->prefabInfo];
        if (entity->obj && !subAssets.contains(entity->prefabInfo)) {
          subAssets[entity->prefabInfo] = entity->obj->GetAssetReferences();
        }
      }
    }
    for (const auto& [prefab, count] : counts) countsByCell[prefab].push_back(count);
  }

  OrderedMap<PrefabInfo, int> needs;
  for (auto& [prefab, counts] : countsByCell) {
    std::ranges::sort(counts, std::greater());
    // Also pads with zeros when fewer cells hold the prefab, which leaves the sum unchanged.
    counts.resize(std::max(level, 0));
    needs[prefab] = std::accumulate(counts.begin(), counts.end(), 0);
  }
  // Additions go to a copy, so that a prefab which is itself a sub-asset does not pass its
  // enlarged amount on to its own sub-assets.
  OrderedMap<PrefabInfo, int> amounts = needs;
  for (const auto& [prefab, assets] : subAssets) {
    for (const AssetRef<Template>& asset : assets) {
      if (asset) {
        amounts[asset] += PrepareSubPrefabMultiply * needs[prefab];
      } else {
        LogWarning("SubAsset of '{}' is invalid", prefab.ToString());
      }
    }
  }
  return amounts;
}

}  // namespace game
