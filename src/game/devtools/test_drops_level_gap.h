#pragma once

#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "game/level/generation/pipeline/item_group.h"

namespace game {

// The doorway of a room in the drop test level. The room fills with its level's loot when first entered.
class TestDropsLevelGap final : public Component {
  ENGINE_CLASS(TestDropsLevelGap)

 public:
  void Init(int level, std::vector<std::shared_ptr<ItemGroup>> groups);
  void OnContact(const Contact& contact) override;

 private:
  int levelId = 0;
  std::vector<std::shared_ptr<ItemGroup>> itemGroups;
  bool isTriggerred = false;
};

}  // namespace game
