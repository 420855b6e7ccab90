#pragma once

#include "game/prelude.h"

namespace engine {
class Label;
}

namespace game {

class RoleEntity;
class StatusBar;

// The boss's name, and a long bar for it or for each of its parts. It hides when all of them have fallen.
class BossStatuses final : public Component {
  ENGINE_CLASS(BossStatuses)

  // Starts afresh with this boss.
  void Show(RoleEntity& boss);
  // A part that split off shares the name that is shown.
  void AddBoss(RoleEntity& boss, bool isSplit);

  Ref<SceneObject> content;
  Ref<Label> nameText;
  Ref<StatusBar> barTemplate;

 private:
  struct Entry {
    Ref<RoleEntity> boss;
    Ref<StatusBar> bar;
  };

  void OnFrame() override;

  std::vector<Entry> entries;
};

}  // namespace game
