#include "engine/assets/assets.h"
#include "engine/scene/template.h"
#include "game/world/entity/render_object.h"
#include "support/engine_test.h"

namespace game {
namespace {

using TemplateReferences = EngineTest;

// A level prepares the effects that its objects name; an empty name there is a gap in the template.
TEST_F(TemplateReferences, EveryNamedEffectOfAnObjectIsThere) {
  for (const AssetEntry& entry : Assets::All()) {
    const auto* prefab = dynamic_cast<const Template*>(Assets::LoadAny(entry.address));
    if (!prefab) continue;
    for (const auto& component : prefab->Root().Components()) {
      const auto* view = dynamic_cast<const RenderObject*>(component.get());
      if (!view) continue;
      const std::vector<AssetRef<Template>> references = view->GetAssetReferences();
      for (size_t i = 0; i < references.size(); ++i) {
        EXPECT_TRUE(references[i]) << entry.address << ": " << component->TypeName() << " reference " << i;
      }
    }
  }
}

}  // namespace
}  // namespace game
