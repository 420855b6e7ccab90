#pragma once

#include <memory>
#include <vector>

#include "game/foundation/types/animation_types.h"
#include "game/foundation/types/panel_type.h"
#include "game/roles/views/enemy.h"

namespace game {

class AiCommanderBoss;

// The view of a boss, and the settings that only bosses have.
class Boss final : public Enemy {
  ENGINE_CLASS(Boss)

 public:
  std::unique_ptr<RenderEntity> CreateEntity() override;
  std::vector<AssetRef<Template>> GetAssetReferences() const override;

  std::shared_ptr<AiCommanderBoss> aiCommanderBoss;  // Each entity gets a clone.
  std::vector<ObjectAnimation> defaultAnimations;    // looped from the start
  std::vector<int> passiveIds;
  PanelType introPanel{};
};

}  // namespace game
