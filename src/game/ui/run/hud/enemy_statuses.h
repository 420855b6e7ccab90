#pragma once

#include "game/prelude.h"

namespace game {

class BuffIcon;
class EffectStatus;
class RoleEntity;
class StatusBar;

// The small bar and effect icons that follow a role. These widgets are pooled.
class EnemyStatuses final : public Component {
  ENGINE_CLASS(EnemyStatuses)

  void Init(RoleEntity& owner, bool show, Transform* anchor, bool dontShowHp = false);
  // 0 for an enemy, 1 for a friend.
  void SetColor(int index);
  void SetHpEnable(bool enable);
  void Show();
  void Hide();
  BuffIcon* ShowEffectIcon(EffectStatus& effect);

  Ref<StatusBar> hpBar;
  Ref<Transform> iconRoot;
  AssetRef<Template> iconTemplate;
  std::vector<Color> colors;

 private:
  void OnFrame() override { Refresh(); }

  void Refresh();

  Ref<RoleEntity> role;
};

}  // namespace game
